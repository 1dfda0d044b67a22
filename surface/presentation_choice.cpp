/*
 * Keeps a moving average of frame seconds for each way, runs short trials of the other way, and
 * keeps whichever average is lower.
 */
#include "surface/presentation_choice.h"

namespace quorex {

void PresentationChoice::Switch(Way way) {
  way_ = way;
  framesInWay_ = 0;
}

PresentationChoice::Way PresentationChoice::FrameEnded(double seconds) {
  ++framesInWay_;
  // The first frame after a change pays for the change itself.
  if (framesInWay_ > 1) {
    double& cost = cost_[Index(way_)];
    // With weight 0.25, an average of 0.010 and a frame of 0.014 give 0.011. The first sample sets
    // the average outright.
    cost = cost < 0 ? seconds : cost + kWeight * (seconds - cost);
  }
  if (way_ != chosen_) {  // on trial
    if (framesInWay_ > kTrialFrames) {
      if (cost_[Index(way_)] < cost_[Index(chosen_)]) chosen_ = way_;
      Switch(chosen_);
    }
    return way_;
  }
  if (framesInWay_ <= kTrialFrames) return way_;
  const bool untried = cost_[Index(Other(way_))] < 0;
  if (untried || ++framesSinceTrial_ >= kFramesBetweenTrials) {
    framesSinceTrial_ = 0;
    Switch(Other(way_));
  }
  return way_;
}

}  // namespace quorex
