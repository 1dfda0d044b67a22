/*
 * Builds the desk from FLTK's list of heads, or the whole screen when FLTK lists none, then asks
 * RandR for the primary monitor and maps it onto one of those heads. RandR 1.5 and newer is asked
 * for its flagged monitor first, and from 1.3 on for the primary output's CRTC. Without the
 * extension, or with no answer from it, desk.primary keeps the value Desk gives it. The RandR
 * geometry is only matched, never added as a head, so the index always points into desk.monitors.
 */
#include "surface/x11/fltk_monitors.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/extensions/Xrandr.h>

#include <optional>

namespace quorex::x11 {
namespace {

// RandR 1.5 lists monitors with a primary flag; older servers name a primary output only.
std::optional<Monitor> RandrMonitorFlaggedPrimary(Window root) {
  int count = 0;
  // True asks for active monitors only.
  XRRMonitorInfo* list = XRRGetMonitors(fl_display, root, True, &count);
  std::optional<Monitor> primary;
  for (int i = 0; i < count && !primary; ++i) {
    if (list[i].primary) primary = Monitor{list[i].x, list[i].y, list[i].width, list[i].height};
  }
  // The list is freed on every path, whether or not a primary was found.
  if (list) XRRFreeMonitors(list);
  return primary;
}

std::optional<Monitor> RandrPrimaryOutput(Window root) {
  const RROutput output = XRRGetOutputPrimary(fl_display, root);
  // An output of 0 means that no primary output is set.
  if (!output) return std::nullopt;
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(fl_display, root);
  if (!resources) return std::nullopt;
  std::optional<Monitor> primary;
  if (XRROutputInfo* info = XRRGetOutputInfo(fl_display, resources, output)) {
    // An output with no CRTC is not being displayed and has no geometry.
    if (info->crtc) {
      if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(fl_display, resources, info->crtc)) {
        primary = Monitor{crtc->x, crtc->y, static_cast<int>(crtc->width),
                          static_cast<int>(crtc->height)};
        XRRFreeCrtcInfo(crtc);
      }
    }
    XRRFreeOutputInfo(info);
  }
  // Freed last, since the output and CRTC queries read from it.
  XRRFreeScreenResources(resources);
  return primary;
}

std::optional<Monitor> RandrPrimary() {
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(fl_display, &event, &error) ||
      !XRRQueryVersion(fl_display, &major, &minor)) {
    return std::nullopt;
  }
  const Window root = RootWindow(fl_display, fl_screen);
  // Version 1.5 gives 105 and 1.3 gives 103.
  const int version = major * 100 + minor;
  if (version >= 105) {
    // A 1.5 server with no flagged monitor falls through to the primary output.
    if (auto flagged = RandrMonitorFlaggedPrimary(root)) return flagged;
  }
  if (version >= 103) return RandrPrimaryOutput(root);
  return std::nullopt;
}

// The head RandR's primary lies on: the one of the same area, else the one holding its centre.
std::size_t HeadOf(const std::vector<Monitor>& heads, const Monitor& primary) {
  for (std::size_t i = 0; i < heads.size(); ++i) {
    if (heads[i] == primary) return i;
  }
  // The centre, e.g. (2880, 540) for a 1920x1080 monitor at (1920, 0).
  const int x = primary.left + primary.width / 2, y = primary.top + primary.height / 2;
  for (std::size_t i = 0; i < heads.size(); ++i) {
    const Monitor& head = heads[i];
    if (x >= head.left && x < head.left + head.width && y >= head.top &&
        y < head.top + head.height) {
      return i;
    }
  }
  // No head holds the centre, so the first head is used.
  return 0;
}

}  // namespace

Desk ReadDesk() {
  Desk desk;
  const int count = Fl::screen_count();
  for (int i = 0; i < count; ++i) {
    Monitor head;
    Fl::screen_xywh(head.left, head.top, head.width, head.height, i);
    desk.monitors.push_back(head);
  }
  if (desk.monitors.empty()) {
    // With no screens from FLTK, the whole screen is one head, so the desk is never empty.
    desk.monitors.push_back({0, 0, Fl::w(), Fl::h()});
  }
  if (const auto primary = RandrPrimary()) desk.primary = HeadOf(desk.monitors, *primary);
  return desk;
}

}  // namespace quorex::x11
