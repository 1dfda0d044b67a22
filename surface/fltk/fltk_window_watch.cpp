#include "surface/fltk/fltk_window_watch.h"

#include <FL/Fl.H>

#include <algorithm>

namespace quorex::fltk {
namespace {

// A window destroyed while mapped is unmapped first; the server reports both at once, so after a
// round trip its destruction, if any, is in the queue.
bool DestructionFollows(::Window xid) {
  XSync(fl_display, False);
  XEvent destroyed;
  return XCheckTypedWindowEvent(fl_display, xid, DestroyNotify, &destroyed);
}

}  // namespace

WindowWatch::WindowWatch(std::function<void()> onDestroyed)
    : onDestroyed_(std::move(onDestroyed)) {
  Fl::add_system_handler(&Handle, this);
}

WindowWatch::~WindowWatch() { Fl::remove_system_handler(&Handle); }

void WindowWatch::Add(Fl_Window& window, bool holdsInput) {
  windows_.push_back({fl_xid(&window), holdsInput});
}

// Sees every X event before FLTK does; returns 1 for the events it takes from FLTK.
int WindowWatch::Handle(void* event, void* self) {
  auto& watch = *static_cast<WindowWatch*>(self);
  const XEvent& x = *static_cast<const XEvent*>(event);
  if (x.type != DestroyNotify && x.type != UnmapNotify) return 0;
  const ::Window xid = x.type == DestroyNotify ? x.xdestroywindow.window : x.xunmap.window;
  const auto watched = std::find_if(watch.windows_.begin(), watch.windows_.end(),
                                    [xid](const Watched& w) { return w.xid == xid; });
  if (watched == watch.windows_.end()) return 0;

  if (x.type == DestroyNotify || DestructionFollows(xid)) {
    watch.windows_.clear();  // the show closes: nothing is left to restore
    const auto report = watch.onDestroyed_;  // the report may delete the watch
    report();
    return 1;
  }
  watch.Restore(*watched);
  return 1;
}

void WindowWatch::Restore(const Watched& window) {
  XMapRaised(fl_display, window.xid);
  if (window.holdsInput) {
    // An unmapped window loses its grabs; FLTK still routes as if it held them.
    XGrabPointer(fl_display, window.xid, True,
                 ButtonPressMask | ButtonReleaseMask | ButtonMotionMask | PointerMotionMask,
                 GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    XGrabKeyboard(fl_display, window.xid, True, GrabModeAsync, GrabModeAsync, CurrentTime);
  }
  XFlush(fl_display);
}

}  // namespace quorex::fltk
