#include "surface/x11/fltk_window_watch.h"

#include <FL/Fl.H>

#include <algorithm>

namespace quorex::x11 {
namespace {

// A window destroyed while mapped is unmapped first; the server reports both at once, so after a
// round trip its destruction, if any, is in the queue.
bool DestructionFollows(::Window xid) {
  XSync(fl_display, False);
  XEvent destroyed;
  return XCheckTypedWindowEvent(fl_display, xid, DestroyNotify, &destroyed);
}

}  // namespace

WindowWatch::WindowWatch(std::function<void()> onClosed)
    : onClosed_(std::move(onClosed)),
      protocols_(XInternAtom(fl_display, "WM_PROTOCOLS", False)),
      deleteWindow_(XInternAtom(fl_display, "WM_DELETE_WINDOW", False)) {
  Fl::add_system_handler(&Handle, this);
}

WindowWatch::~WindowWatch() { Fl::remove_system_handler(&Handle); }

void WindowWatch::Add(Fl_Window& window, bool holdsInput) {
  windows_.push_back({fl_xid(&window), holdsInput});
}

// Sees every X event before FLTK does; returns 1 for the events it takes from FLTK. FLTK would
// ignore a close request while the show holds the grab.
int WindowWatch::Handle(void* event, void* self) {
  auto& watch = *static_cast<WindowWatch*>(self);
  const XEvent& x = *static_cast<const XEvent*>(event);
  ::Window xid = 0;
  switch (x.type) {
    case DestroyNotify: xid = x.xdestroywindow.window; break;
    case UnmapNotify: xid = x.xunmap.window; break;
    case ClientMessage:
      if (!watch.IsCloseRequest(x.xclient)) return 0;
      xid = x.xclient.window;
      break;
    default: return 0;
  }
  const auto watched = std::find_if(watch.windows_.begin(), watch.windows_.end(),
                                    [xid](const Watched& w) { return w.xid == xid; });
  if (watched == watch.windows_.end()) return 0;

  if (x.type == UnmapNotify && !DestructionFollows(xid)) {
    watch.Restore(*watched);
    return 1;
  }
  watch.windows_.clear();  // the show closes: nothing is left to restore
  const auto report = watch.onClosed_;  // the report may delete the watch
  report();
  return 1;
}

bool WindowWatch::IsCloseRequest(const XClientMessageEvent& message) const {
  return message.message_type == protocols_ && message.format == 32 &&
         static_cast<Atom>(message.data.l[0]) == deleteWindow_;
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

}  // namespace quorex::x11
