/*
 * Records the canvas operations a show issues by running the whole program with "/S" on a window
 * system that draws nothing: its canvas appends each paint to the current frame, and each yield
 * opens the next frame. The settings, random numbers and clock come from a fixed test platform
 * loaded with the row.
 */
#include "bench/draw/canvas_recording.h"

#include <memory>

#include "app/program.h"
#include "bench/draw/bench_settings.h"

namespace quorex::bench {
namespace {

class RecordingCanvas final : public PixelSurface {
 public:
  RecordingCanvas(RecordedFrames& frames, int width, int height) : frames_(frames) {
    SetCanvasSize(width, height);
  }
  void Show() override {}
  void SetTimerEnabled(bool) override {}
  void Destroy() override {}

 protected:
  // back() needs at least one frame, which CreateSaverWindow supplies before any canvas exists.
  void Paint(const CanvasOp& op) override { frames_.back().push_back(op); }

 private:
  RecordedFrames& frames_;
};

// Each yield closes a frame; the last one asks the show to end.
class RecordingWindows final : public WindowSystem {
 public:
  RecordingWindows(RecordedFrames& frames, int width, int height, int64_t wanted)
      : frames_(frames), width_(width), height_(height), wanted_(wanted) {}

  std::unique_ptr<SaverWindow> CreateSaverWindow(SaverWindowEvents& events) override {
    events_ = &events;
    frames_.assign(1, {});
    return std::make_unique<RecordingCanvas>(frames_, width_, height_);
  }
  std::unique_ptr<SetupWindow> CreateSetupWindow(const DialogDescription&,
                                                 SetupWindowEvents&) override {
    return nullptr;
  }
  void DoEvents() override {
    // With wanted 3: creation gives 1 frame, yields 1 and 2 raise it to 3, and yield 3 presses a
    // key, so there are 3 frames for 3 yields.
    if (static_cast<int64_t>(frames_.size()) >= wanted_) {
      events_->Form_KeyDown(0, 0);
    } else {
      frames_.emplace_back();
    }
  }
  void RunUntilNoWindows() override {
    // A show that made no saver window leaves events_ null.
    if (events_) events_->tmrExitNotify_Timer();
  }
  int32_t MsgBox(const std::string&, int32_t, const std::string&) override { return 1; }

 private:
  RecordedFrames& frames_;
  int width_, height_;
  int64_t wanted_;
  SaverWindowEvents* events_ = nullptr;
};

}  // namespace

RecordedFrames RecordFrames(const DrawRow& row, int width, int height, int64_t frames) {
  RecordedFrames recorded;
  test::TestPlatform fixed;
  StoreRow(fixed, row);
  RecordingWindows windows(recorded, width, height, frames);
  Platform platform{windows, fixed.settings, fixed.random, fixed.clock, fixed.system, "/S"};
  RunProgram(platform);
  return recorded;
}

}  // namespace quorex::bench
