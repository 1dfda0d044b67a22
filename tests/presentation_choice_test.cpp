// The saver window's choice between drawing straight on the window and drawing on its backing
// picture: learnt from the frames' costs, kept while it stays the cheaper, tried again now and then.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "surface/presentation_choice.h"

namespace quorex {
namespace {

using Way = PresentationChoice::Way;

// Seconds a frame costs with a way, at a frame number.
using CostModel = std::function<double(Way, int)>;

struct Outcome {
  int backingFrames = 0;  // of the frames after the first `settle`
  Way last = Way::Direct;
};

// Runs `frames` frames, each costing what the model says for the way in use; the first frame
// after a change of way costs ten times more, as a renewal of the backing picture would.
Outcome RunFrames(const CostModel& cost, int frames, int settle) {
  PresentationChoice choice;
  Outcome run;
  Way previous = choice.Current();
  for (int frame = 0; frame < frames; ++frame) {
    const Way way = choice.Current();
    const double seconds = cost(way, frame) * (way != previous ? 10 : 1);
    previous = way;
    if (frame >= settle && way == Way::Backing) ++run.backingFrames;
    run.last = choice.FrameEnded(seconds);
  }
  return run;
}

constexpr int kFrames = 3 * PresentationChoice::kFramesBetweenTrials;
constexpr int kSettle = 4 * PresentationChoice::kTrialFrames;
// Trials of the other way after settling: at most one per interval, each a few frames long.
constexpr int kTrialAllowance = 4 * (PresentationChoice::kTrialFrames + 1);

TEST(PresentationChoice, KeepsTheCheaperWayApartFromRareTrials) {
  struct Case {
    std::string name;
    double direct, backing;
    bool backingChosen;
  };
  const Case cases[] = {
      {"light frames on a large screen: copies cost more", 0.0001, 0.003, false},
      {"heavy frames where the window's drawing is slow", 0.009, 0.0035, true},
      {"nearly equal, the bitmap just cheaper", 0.0010, 0.0009, true},
  };
  for (const Case& c : cases) {
    const Outcome run = RunFrames(
        [&](Way way, int) { return way == Way::Direct ? c.direct : c.backing; }, kFrames, kSettle);
    const int steady = kFrames - kSettle;
    if (c.backingChosen) {
      EXPECT_GE(run.backingFrames, steady - kTrialAllowance) << c.name;
    } else {
      EXPECT_LE(run.backingFrames, kTrialAllowance) << c.name;
    }
  }
}

TEST(PresentationChoice, FollowsACostThatChangesDuringTheShow) {
  // Direct is cheaper for the first interval, then ten times dearer.
  const int change = PresentationChoice::kFramesBetweenTrials;
  const Outcome run = RunFrames(
      [&](Way way, int frame) {
        if (way == Way::Backing) return 0.002;
        return frame < change ? 0.0005 : 0.02;
      },
      change + 2 * PresentationChoice::kFramesBetweenTrials, 0);
  EXPECT_EQ(run.last, Way::Backing);
}

TEST(PresentationChoice, TriesBothWaysBeforeChoosing) {
  PresentationChoice choice;
  bool triedBacking = false;
  for (int frame = 0; frame < 3 * PresentationChoice::kTrialFrames; ++frame) {
    triedBacking |= choice.FrameEnded(0.001) == Way::Backing;
  }
  EXPECT_TRUE(triedBacking);
}

}  // namespace
}  // namespace quorex
