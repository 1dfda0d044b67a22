// The choice between two ways of bringing frames to the screen, learnt from what the frames cost:
// drawing straight on the window (its backing picture renewed only when needed), or drawing on
// the backing picture and copying what changed. Which is cheaper depends on the platform, the
// screen's size and the show's drawing, so the window tries both and keeps the cheaper, trying
// the other again now and then.
#pragma once

#include <array>
#include <cstdint>

namespace quorex {

class PresentationChoice {
 public:
  enum class Way : uint8_t { Direct, Backing };

  // Frames measured before a choice, and between two trials of the way not chosen.
  static constexpr int kTrialFrames = 4;
  static constexpr int kFramesBetweenTrials = 2048;

  Way Current() const { return way_; }
  // The seconds the frame that just ended took with the current way; returns the way for the
  // next frame.
  Way FrameEnded(double seconds);

 private:
  static constexpr double kWeight = 0.25;  // of the newest frame in a way's average
  static int Index(Way way) { return way == Way::Direct ? 0 : 1; }
  static Way Other(Way way) { return way == Way::Direct ? Way::Backing : Way::Direct; }
  void Switch(Way way);

  std::array<double, 2> cost_{-1, -1};  // each way's average seconds per frame; < 0: unknown
  Way way_ = Way::Direct;
  Way chosen_ = Way::Direct;
  int framesInWay_ = 0;
  int framesSinceTrial_ = 0;
};

}  // namespace quorex
