// The display mode is a platform of its own: its saver window wraps the given window, its
// settings come from the command line, its system calls do nothing (the daemon owns the
// pointer and the X screen saver), and its event loop follows the window's size and end.
#include "surface/x11/display_mode.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/program.h"
#include "surface/x11/display_mode_options.h"
#include "surface/x11/display_mode_settings.h"
#include "surface/x11/fltk_message_box.h"
#include "surface/x11/fltk_setup_window.h"
#include "surface/posix/close_signals.h"
#include "surface/posix/frame_pacer.h"
#include "surface/posix/posix_services.h"
#include "surface/posix/settings_file.h"
#include "surface/x11/xlib_window_surface.h"
#include "surface/platform.h"

namespace quorex::x11 {
namespace {

constexpr int kLatestEndMilliseconds = 30;

// Xlib reports errors to one handler per process; it only notes that the window has gone,
// where Xlib's own handler would end the program.
::Window watchedWindow = 0;
bool windowLost = false;

int NoteError(Display*, XErrorEvent* error) {
  if ((error->error_code == BadWindow || error->error_code == BadDrawable) &&
      error->resourceid == watchedWindow) {
    windowLost = true;
  }
  return 0;
}

// The server has gone, and the window with it: the end asked for, not a failure.
int EndWithServer(Display*) { std::_Exit(0); }

class DisplayModeWindowSystem final : public WindowSystem {
 public:
  DisplayModeWindowSystem(Display* display, ::Window window, const XWindowAttributes& attributes,
                          std::chrono::microseconds frameInterval)
      : display_(display), window_(window), attributes_(attributes),
        pacer_(steadyClock_, frameInterval) {}

  std::unique_ptr<SaverWindow> CreateSaverWindow(SaverWindowEvents& events) override {
    auto surface =
        std::make_unique<XlibWindowSurface>(display_, window_, attributes_, events, saverOpen_);
    saver_ = surface.get();
    return surface;
  }

  // The core runs only the show here; the dialog and the box are the FLTK platform's.
  std::unique_ptr<SetupWindow> CreateSetupWindow(const DialogDescription& description,
                                                 SetupWindowEvents& events) override {
    return std::make_unique<FltkSetupWindow>(description, events);
  }
  int32_t MsgBox(const std::string& text, int32_t style, const std::string& caption) override {
    ShowMessageBox(text, style == Exclamation, caption);
    return 1;
  }

  // Waiting for the server to finish the frame keeps the show from queuing frames ahead of the
  // screen, and brings the errors of a vanished window in now.
  void DoEvents() override {
    XSync(display_, False);
    DeliverEvents();
    // Frame pacing (--delay): the rest of the frame's interval, awake to the window's end and
    // to a close signal.
    const int connection = ConnectionNumber(display_);
    pacer_.WaitOutFrame([connection](auto most) { posix::WaitForInputOn(connection, most); },
                        [this] { DeliverEvents(); return !saverOpen_; });
  }

  void DeliverEvents() {
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
      if (saverOpen_) saver_->HandleEvent(event);
    }
    if (saverOpen_ && (posix::CloseSignalled() || windowLost)) saver_->Events().Form_CloseRequested();
  }

  void RunUntilNoWindows() override {
    while (saverOpen_) {
      if (saver_->TimerEnabled()) {
        poll(nullptr, 0, 1);  // the close timer's interval
        saver_->Events().tmrExitNotify_Timer();
        continue;
      }
      pollfd connection{ConnectionNumber(display_), POLLIN, 0};
      poll(&connection, 1, 50);
      DoEvents();
    }
  }

 private:
  Display* display_;
  ::Window window_;
  XWindowAttributes attributes_;
  XlibWindowSurface* saver_ = nullptr;
  bool saverOpen_ = false;
  posix::SteadyClock steadyClock_;
  posix::FramePacer pacer_;
};

// The daemon hides the pointer and decides on the X screen saver; the show touches neither.
class NoSystemCalls final : public SystemCalls {
 public:
  int32_t SystemParametersInfoA(uint32_t, uint32_t, void*, uint32_t) override { return 0; }
  int32_t ShowCursor(int32_t show) override { return displayCount_ += show ? 1 : -1; }

 private:
  int32_t displayCount_ = 0;
};

struct DisplayModePlatform {
  DisplayModePlatform(Display* display, ::Window window, const XWindowAttributes& attributes,
                      const DisplayModeOptions& options)
      : windows(display, window, attributes,
                std::chrono::microseconds(options.delayMicroseconds)),
        settings(options, stored),
        platform{windows, settings, random, clock, system, "/S"} {}
  DisplayModeWindowSystem windows;
  posix::SettingsFile stored;
  DisplayModeSettings settings;
  posix::TimeRandom random;
  posix::LocalClock clock;
  NoSystemCalls system;
  Platform platform;
};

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
  XSetErrorHandler(&NoteError);
  XSetIOErrorHandler(&EndWithServer);
  const ::Window window = choice.kind == WindowChoice::Kind::Root ? DefaultRootWindow(display)
                                                                  : ::Window{choice.id};
  watchedWindow = window;
  windowLost = false;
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
    DisplayModePlatform platform(display, window, attributes, parsed.options);
    RunProgram(platform.platform);
  }
  XCloseDisplay(display);
  return 0;
}

}  // namespace quorex::x11
