// A platform's windows with a hook after each yield that may end the show, as a key press would.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "surface/window_system.h"

namespace quorex::bench {

class HookedWindows final : public WindowSystem {
 public:
  // `afterYield` gets the number of yields so far and returns whether the show goes on.
  HookedWindows(WindowSystem& platform, std::function<bool(int64_t)> afterYield)
      : platform_(platform), afterYield_(std::move(afterYield)) {}

  std::unique_ptr<SaverWindow> CreateSaverWindow(SaverWindowEvents& events) override {
    events_ = &events;
    return platform_.CreateSaverWindow(events);
  }
  std::unique_ptr<SetupWindow> CreateSetupWindow(const DialogDescription& description,
                                                 SetupWindowEvents& events) override {
    return platform_.CreateSetupWindow(description, events);
  }
  void DoEvents() override {
    platform_.DoEvents();
    if (!done_ && !afterYield_(++yields_)) {
      done_ = true;
      events_->Form_KeyDown(0, 0);
    }
  }
  void RunUntilNoWindows() override { platform_.RunUntilNoWindows(); }
  int32_t MsgBox(const std::string& text, int32_t style, const std::string& caption) override {
    return platform_.MsgBox(text, style, caption);
  }

 private:
  WindowSystem& platform_;
  std::function<bool(int64_t)> afterYield_;
  SaverWindowEvents* events_ = nullptr;
  int64_t yields_ = 0;
  bool done_ = false;
};

}  // namespace quorex::bench
