/*
 * Installs one process-wide Xlib error handler that records BadWindow or BadDrawable errors naming
 * the watched window in file-level state, and passes every other error to the handler it replaced,
 * or drops it.
 */
#include "surface/x11/window_errors.h"

namespace quorex::x11 {
namespace {

::Window watchedWindow = 0;
bool windowFailed = false;
XErrorHandler others = nullptr;

int NoteError(Display* display, XErrorEvent* error) {
  const bool gone = error->error_code == BadWindow || error->error_code == BadDrawable;
  if (gone && error->resourceid == watchedWindow && watchedWindow != 0) {
    windowFailed = true;
    return 0;
  }
  return others ? others(display, error) : 0;
}

}  // namespace

void NoteErrorsAbout(::Window window, bool othersToo) {
  const XErrorHandler previous = XSetErrorHandler(&NoteError);
  // Skipping the update when the handler is already installed keeps NoteError from recording
  // itself as the handler to forward to, which would recurse.
  if (previous != &NoteError) others = othersToo ? previous : nullptr;
  watchedWindow = window;
  windowFailed = false;
}

bool ErrorSeenAbout(::Window window) { return windowFailed && watchedWindow == window; }

}  // namespace quorex::x11
