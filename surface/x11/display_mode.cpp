// The display mode: the show in a window another program gives it, on the one Linux platform
// with a borrowed saver window. Here the window is looked up and the program's end arranged.
#include "surface/x11/display_mode.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/program.h"
#include "surface/posix/close_signals.h"
#include "surface/x11/display_mode_options.h"
#include "surface/x11/window_errors.h"
#include "surface/x11/x11_platform.h"

namespace quorex::x11 {
namespace {

constexpr int kLatestEndMilliseconds = 30;

// The server has gone, and the window with it: the end asked for, not a failure.
int EndWithServer(Display*) { std::_Exit(0); }

int Refuse(const std::string& message) {
  std::fprintf(stderr, "quorex: %s\n", message.c_str());
  return 2;
}

std::string Hex(::Window window) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%lx", window);
  return text;
}

}  // namespace

int RunDisplayMode(std::span<const std::string_view> arguments) {
  const ParsedDisplayMode parsed = ParseDisplayModeArguments(arguments);
  if (!parsed.error.empty()) return Refuse(parsed.error);
  const WindowChoice choice = ChooseWindow(parsed.options, std::getenv("XSCREENSAVER_WINDOW"));
  if (choice.kind == WindowChoice::Kind::Missing) return Refuse(choice.error);

  // The daemon waits for its modes to go: a SIGTERM ends the show after the frame being drawn,
  // and a frame of many thick figures may not keep it waiting.
  posix::CatchCloseSignals();
  posix::EndSoonAfterCloseSignal(kLatestEndMilliseconds);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "quorex: cannot open display '%s'\n", XDisplayName(nullptr));
    return 1;
  }
  const ::Window window = choice.kind == WindowChoice::Kind::Root ? DefaultRootWindow(display)
                                                                  : ::Window{choice.id};
  NoteErrorsAbout(window, false);  // before the window is looked up: it may be gone already
  XSetIOErrorHandler(&EndWithServer);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) {
    XCloseDisplay(display);
    return Refuse("no window " + Hex(window) + " on this display");
  }
  if (attributes.c_class == InputOnly) {
    XCloseDisplay(display);
    return Refuse("window " + Hex(window) + " cannot be drawn on");
  }
  {
    X11Platform platform({display, window, attributes}, parsed.options);
    RunProgram(platform.Get());
  }
  XCloseDisplay(display);
  return 0;
}

}  // namespace quorex::x11
