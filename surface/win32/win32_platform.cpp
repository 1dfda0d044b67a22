/*
 * Builds the Win32 platform: a window system that makes the saver window and the setup dialog and
 * runs the message loops, plus the functions that cut the program's name off the command line and
 * find the owner window in a "/c:" argument. Win32Platform owns one Parts bundle whose members are
 * built in declaration order, so the argument text exists before the window system and the
 * Platform that take it. The window system keeps a plain pointer to the saver window it made, and
 * an open-window count that the saver window raises when made and lowers in Destroy;
 * RunUntilNoWindows stops when that count reaches zero.
 */
#include "surface/win32/win32_platform.h"

#include <windows.h>

#include "surface/win32/registry_settings.h"
#include "surface/win32/win32_saver_window.h"
#include "surface/win32/win32_services.h"
#include "surface/win32/win32_setup_window.h"

namespace quorex::win32 {
namespace {

class Win32WindowSystem final : public WindowSystem {
 public:
  explicit Win32WindowSystem(std::string_view argumentText) : argumentText_(argumentText) {}

  std::unique_ptr<SaverWindow> CreateSaverWindow(SaverWindowEvents& events) override {
    auto window = std::make_unique<Win32SaverWindow>(events, openWindows_);
    saver_ = window.get();
    return window;
  }

  std::unique_ptr<SetupWindow> CreateSetupWindow(const DialogDescription& description,
                                                 SetupWindowEvents& events) override {
    return std::make_unique<Win32SetupWindow>(description, events, SettingsOwner(argumentText_));
  }

  // The frame's drawings reach the screen, then every pending message is delivered.
  void DoEvents() override {
    if (saver_) saver_->Present();
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) break;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }

  // Waits for messages and for the saver window's next timer tick.
  void RunUntilNoWindows() override {
    if (saver_) saver_->Present();
    MSG message;
    while (openWindows_ > 0) {
      // A due tick is delivered here, and the result is the wait until the next one, so the wait
      // below ends in time for it; INFINITE when there is no saver window or its timer is off.
      const DWORD wait = saver_ ? saver_->DeliverDueTick() : INFINITE;
      // The tick's handler may have destroyed the last window.
      if (openWindows_ == 0) break;
      // MWMO_INPUTAVAILABLE also wakes for input already queued but not yet looked at.
      MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        // Unlike DoEvents, which only stops draining the queue, WM_QUIT ends the whole run here.
        if (message.message == WM_QUIT) return;
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
    }
  }

  int32_t MsgBox(const std::string& text, int32_t style, const std::string& caption) override {
    return MessageBoxA(GetActiveWindow(), text.c_str(), caption.c_str(),
                       static_cast<UINT>(style) | MB_SETFOREGROUND);
  }

 private:
  std::string argumentText_;
  Win32SaverWindow* saver_ = nullptr;
  int openWindows_ = 0;
};

}  // namespace

std::string ArgumentText(const char* commandLine) {
  std::string_view text = commandLine ? commandLine : "";
  size_t at = 0;
  // A quoted name ends at its closing quote. For `"C:\a b\q.scr" /c:123` the text after the quote,
  // less the blank, is "/c:123"; a quote that never closes leaves nothing.
  if (!text.empty() && text[0] == '"') {
    const size_t closing = text.find('"', 1);
    at = closing == std::string_view::npos ? text.size() : closing + 1;
  } else {
    while (at < text.size() && text[at] != ' ' && text[at] != '\t') ++at;
  }
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  return std::string(text.substr(at));
}

HWND SettingsOwner(std::string_view argumentText) {
  if (argumentText.size() < 4 || argumentText[0] != '/' ||
      (argumentText[1] != 'c' && argumentText[1] != 'C') || argumentText[2] != ':') {
    return nullptr;
  }
  uintptr_t handle = 0;
  for (const char c : argumentText.substr(3)) {
    // Any character that is not a digit gives null. The bound keeps handle * 10 + 9 within
    // uintptr_t, so a number too long for it also gives null rather than wrapping.
    if (c < '0' || c > '9' || handle > (UINTPTR_MAX - 9) / 10) return nullptr;
    handle = handle * 10 + static_cast<uintptr_t>(c - '0');
  }
  HWND window = reinterpret_cast<HWND>(handle);
  if (!IsWindow(window)) return nullptr;
  // A handle of a child window is taken up to its top-level window.
  window = GetAncestor(window, GA_ROOT);
  // A window of another desktop has that desktop's window above it, not ours.
  return GetAncestor(window, GA_PARENT) == GetDesktopWindow() ? window : nullptr;
}

struct Win32Platform::Parts {
  // Parts is built in this order: the argument text first, since the window system and the
  // platform are given it.
  std::string argumentText = ArgumentText(GetCommandLineA());
  Win32WindowSystem windows{argumentText};
  RegistrySettings settings;
  ClockRandom random;
  LocalClock clock;
  User32Calls system;
  Platform platform{windows, settings, random, clock, system, argumentText};
};

Win32Platform::Win32Platform() : parts_(std::make_unique<Parts>()) {}
Win32Platform::~Win32Platform() = default;
Platform& Win32Platform::Get() { return parts_->platform; }

}  // namespace quorex::win32
