/*
 * Draws the show on a window that belongs to another program, listening only to its structure
 * events. The constructor selects StructureNotifyMask to learn of size changes and of destruction;
 * Close clears that selection once, after which HandleEvent and StillThere do nothing. Draw goes
 * through StillThere, which every 256 figures looks in the queue for the window's DestroyNotify
 * and, on finding it, puts it back so the event loop still ends the show.
 */
#include "surface/x11/borrowed_window.h"

#include "surface/x11/window_errors.h"

namespace quorex::x11 {

BorrowedWindow::BorrowedWindow(X11SaverWindow& owner, Display* display, ::Window window,
                               const XWindowAttributes& attributes)
    : owner_(owner),
      display_(display),
      window_(window),
      width_(attributes.width),
      height_(attributes.height),
      painter_(display, window, attributes.visual, attributes.colormap) {
  // Only the window's size and its end matter; input belongs to whoever owns the window.
  XSelectInput(display_, window_, StructureNotifyMask);
}

void BorrowedWindow::Close() {
  if (closed_) return;
  closed_ = true;
  XSelectInput(display_, window_, NoEventMask);  // harmless when the window has gone
  XFlush(display_);
}

// True once an X error has been recorded about this window.
bool BorrowedWindow::Lost() const { return ErrorSeenAbout(window_); }

void BorrowedWindow::HandleEvent(const XEvent& event) {
  if (closed_) return;
  if (event.type == DestroyNotify && event.xdestroywindow.window == window_) {
    // The owner's destruction asks the show to close, as a close request from the user would.
    owner_.Events().Form_CloseRequested();
  } else if (event.type == ConfigureNotify && event.xconfigure.window == window_ &&
             (event.xconfigure.width != width_ || event.xconfigure.height != height_)) {
    width_ = event.xconfigure.width;
    height_ = event.xconfigure.height;
    // Only a real change of size rescales; a move alone passes by.
    owner_.Resize(width_, height_);
  }
}

bool BorrowedWindow::StillThere() {
  constexpr unsigned kFiguresBetweenNews = 256;
  if (closed_ || gone_) return false;
  if (++figuresSinceNews_ >= kFiguresBetweenNews) {
    figuresSinceNews_ = 0;
    XEvent event;
    if (XCheckTypedWindowEvent(display_, window_, DestroyNotify, &event)) {
      gone_ = true;
      XPutBackEvent(display_, &event);  // the event loop closes the show
      return false;
    }
  }
  return true;
}

void BorrowedWindow::Draw(const CanvasOp& op) {
  if (StillThere()) painter_.Paint(window_, op, width_, height_);
}

}  // namespace quorex::x11
