#include "surface/x11/x11_platform.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/extensions/scrnsaver.h>
#include <poll.h>

#include <cstdlib>
#include <optional>

#include "surface/posix/close_signals.h"
#include "surface/posix/frame_pacer.h"
#include "surface/posix/posix_services.h"
#include "surface/posix/settings_file.h"
#include "surface/x11/borrowed_window.h"
#include "surface/x11/display_mode_settings.h"
#include "surface/x11/fltk_message_box.h"
#include "surface/x11/fltk_owned_window.h"
#include "surface/x11/fltk_setup_window.h"
#include "surface/x11/x11_saver_window.h"

namespace quorex::x11 {
namespace {

constexpr int kCloseTimerMilliseconds = 1;
constexpr int kIdleWaitMilliseconds = 50;

class X11WindowSystem final : public WindowSystem {
 public:
  // Without a window to borrow, the saver window is the program's own. A frame interval of 0
  // never waits, as the show's own loop is meant to run.
  X11WindowSystem(std::optional<WindowToBorrow> borrowed, std::chrono::microseconds frameInterval)
      : borrowed_(borrowed), pacer_(steadyClock_, frameInterval) {}

  std::unique_ptr<SaverWindow> CreateSaverWindow(SaverWindowEvents& events) override {
    auto window = std::make_unique<X11SaverWindow>(
        events, saverOpen_, [this](X11SaverWindow& saver) -> std::unique_ptr<HeldWindow> {
          if (!borrowed_) return std::make_unique<OwnedWindow>(saver);
          return std::make_unique<BorrowedWindow>(saver, borrowed_->display, borrowed_->window,
                                                  borrowed_->attributes);
        });
    saver_ = window.get();
    return window;
  }

  std::unique_ptr<SetupWindow> CreateSetupWindow(const DialogDescription& description,
                                                 SetupWindowEvents& events) override {
    return std::make_unique<FltkSetupWindow>(description, events);
  }

  // One pass that never waits for input: this frame reaches the screen, then every pending
  // event is delivered. Waiting for the server to finish the frame keeps the show from queuing
  // frames ahead of the screen, so that the server, and a key press, never wait behind them;
  // it also brings the errors of a vanished window in now.
  void DoEvents() override {
    if (saverOpen_) saver_->Held().EndFrame();
    XSync(Connection(), False);
    DeliverEvents();
    DeliverCloseRequest();
    if (borrowed_) PaceFrame();
  }

  void RunUntilNoWindows() override {
    if (saverOpen_) saver_->Held().EndFrame();
    while (saverOpen_) {
      if (saver_->TimerEnabled()) {
        poll(nullptr, 0, kCloseTimerMilliseconds);
        saver_->Events().tmrExitNotify_Timer();
        continue;
      }
      WaitForEvents();
      DeliverCloseRequest();
    }
    DeliverEvents();  // lets the closed window go
  }

  int32_t MsgBox(const std::string& text, int32_t style, const std::string& caption) override {
    ShowMessageBox(text, style == Exclamation, caption);
    return 1;
  }

  // The program's own saver window, while it is open.
  X11SaverWindow* OwnedSaver() { return saverOpen_ && !borrowed_ ? saver_ : nullptr; }
  bool Borrowed() const { return borrowed_.has_value(); }

 private:
  Display* Connection() const { return borrowed_ ? borrowed_->display : fl_display; }

  // FLTK delivers the events of its own windows; a borrowed window's come straight from Xlib.
  void DeliverEvents() {
    if (!borrowed_) {
      Fl::check();
      return;
    }
    while (XPending(borrowed_->display)) {
      XEvent event;
      XNextEvent(borrowed_->display, &event);
      if (saverOpen_) saver_->Held().HandleEvent(event);
    }
  }

  void WaitForEvents() {
    if (!borrowed_) {
      Fl::wait(kIdleWaitMilliseconds / 1000.0);
      return;
    }
    pollfd connection{ConnectionNumber(borrowed_->display), POLLIN, 0};
    poll(&connection, 1, kIdleWaitMilliseconds);
    XSync(borrowed_->display, False);
    DeliverEvents();
  }

  // The display mode's frames keep their interval (--delay), as every display mode's do; the
  // wait ends early for anything that may end the show: an event, a signal, the window's loss.
  void PaceFrame() {
    Display* display = borrowed_->display;
    pacer_.WaitOutFrame(
        [display](std::chrono::nanoseconds most) {
          posix::WaitForInputOn(ConnectionNumber(display), most);
        },
        [this, display] {
          const bool arrived = XPending(display) > 0;
          DeliverEvents();
          DeliverCloseRequest();
          return arrived || !saverOpen_ || posix::CloseSignalled() || saver_->Held().Lost();
        });
  }

  void DeliverCloseRequest() {
    if (saverOpen_ && (posix::CloseSignalled() || saver_->Held().Lost())) {
      saver_->Events().Form_CloseRequested();
    }
  }

  std::optional<WindowToBorrow> borrowed_;
  X11SaverWindow* saver_ = nullptr;
  bool saverOpen_ = false;
  posix::SteadyClock steadyClock_;
  posix::FramePacer pacer_;
};

// The X analogues of the two Windows calls for the program's own window: screen-saver
// activation becomes the X server's screen saver suspended for this client, and the pointer's
// display count hides the pointer over the saver window while it is below 0. A borrowed
// window's owner decides on both; the calls then change nothing.
class X11Calls final : public SystemCalls {
 public:
  explicit X11Calls(X11WindowSystem& windows) : windows_(windows) {}

  int32_t SystemParametersInfoA(uint32_t action, uint32_t param, void*, uint32_t) override {
    if (action != kScreenSaveActive || windows_.Borrowed() || !fl_display) return 0;
    int event = 0, error = 0;
    if (!XScreenSaverQueryExtension(fl_display, &event, &error)) return 0;
    XScreenSaverSuspend(fl_display, param == 0 ? True : False);
    XFlush(fl_display);
    return 1;
  }

  int32_t ShowCursor(int32_t show) override {
    displayCount_ += show ? 1 : -1;
    if (X11SaverWindow* saver = windows_.OwnedSaver()) {
      saver->Held().SetPointerVisible(displayCount_ >= 0);
    }
    return displayCount_;
  }

 private:
  X11WindowSystem& windows_;
  int32_t displayCount_ = 0;
};

}  // namespace

std::string ArgumentText(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return text;
}

struct X11Platform::Parts {
  Parts(std::optional<WindowToBorrow> borrowed, const DisplayModeOptions* given,
        std::string argumentText)
      : windows(borrowed, given ? std::chrono::microseconds(given->delayMicroseconds)
                                : std::chrono::microseconds::zero()),
        platform{windows, Settings(given), random, clock, system, std::move(argumentText)} {}
  SettingsStore& Settings(const DisplayModeOptions* given) {
    if (!given) return stored;
    return options.emplace(*given, stored);
  }
  X11WindowSystem windows;
  posix::SettingsFile stored;
  std::optional<DisplayModeSettings> options;  // the display mode's, read before the file
  posix::TimeRandom random;
  posix::LocalClock clock;
  X11Calls system{windows};
  Platform platform;
};

X11Platform::X11Platform(std::string argumentText)
    : parts_(std::make_unique<Parts>(std::nullopt, nullptr, std::move(argumentText))) {
  posix::CatchCloseSignals();
  // Keys end the show and the dialog takes numbers: an input method serves neither. FLTK opens
  // one with the display all the same, and Xlib's parse of the locale's compose table was two
  // thirds of the start-up's work; an empty table leaves nothing to parse.
  setenv("XCOMPOSEFILE", "/dev/null", 0);
  Fl::disable_im();
  fl_open_display();
}

// The display mode's connection is its own: FLTK's display would add a window of its own to
// the display, where the show in a borrowed window creates none.
X11Platform::X11Platform(const WindowToBorrow& window, const DisplayModeOptions& options)
    : parts_(std::make_unique<Parts>(window, &options, "/S")) {}

X11Platform::~X11Platform() = default;
Platform& X11Platform::Get() { return parts_->platform; }

}  // namespace quorex::x11
