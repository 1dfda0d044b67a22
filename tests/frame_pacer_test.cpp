// The display mode's frame pacing on a clock of the test's own: how long each frame's yield
// waits, in what slices, and when it stops early.
#include <chrono>
#include <vector>

#include <gtest/gtest.h>

#include "surface/posix/frame_pacer.h"

namespace quorex::posix {
namespace {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;

class FakeClock final : public MonotonicClock {
 public:
  nanoseconds Now() override { return now; }
  nanoseconds now = 5s;  // any start: the pacer counts from its own construction
};

// A frame loop on the fake clock: each frame takes its drawing time, then the yield waits, the
// wait passing exactly the time asked for plus the given oversleep.
class Pacing : public testing::Test {
 protected:
  // Draws one frame of the given length and waits it out; returns the time the wait took.
  nanoseconds Frame(FramePacer& pacer, nanoseconds drawing) {
    clock.now += drawing;
    const nanoseconds before = clock.now;
    pacer.WaitOutFrame(
        [&](nanoseconds slice) {
          slices.push_back(slice);
          clock.now += slice + oversleep;
        },
        [&] { return ++stopChecks >= stopAfter; });
    return clock.now - before;
  }

  FakeClock clock;
  nanoseconds oversleep = 0ns;
  std::vector<nanoseconds> slices;
  int stopChecks = 0;
  int stopAfter = 1'000'000;
};

TEST_F(Pacing, AFastFrameWaitsOutTheRestOfItsInterval) {
  FramePacer pacer(clock, 10ms);
  EXPECT_EQ(Frame(pacer, 3ms), 7ms);
  EXPECT_EQ(slices, std::vector<nanoseconds>{7ms});
  EXPECT_EQ(Frame(pacer, 0ms), 10ms);
  EXPECT_EQ(Frame(pacer, 9999us), 1us);
}

TEST_F(Pacing, ASlowFrameIsFollowedByNoWaitAndNoRushToCatchUp) {
  FramePacer pacer(clock, 10ms);
  EXPECT_EQ(Frame(pacer, 35ms), 0ns);
  EXPECT_TRUE(slices.empty());
  EXPECT_EQ(stopChecks, 0);
  // No debt from the slow frame: the next one ends half an interval after it at the earliest.
  EXPECT_EQ(Frame(pacer, 2ms), 3ms);
  // A frame exactly as long as its interval waits nothing either; the rate is back.
  EXPECT_EQ(Frame(pacer, 10ms), 0ns);
  EXPECT_EQ(Frame(pacer, 4ms), 6ms);
  EXPECT_EQ(Frame(pacer, 1ms), 9ms);
}

TEST_F(Pacing, ALateFrameIsMadeUpByTheNextWait) {
  FramePacer pacer(clock, 10ms);
  EXPECT_EQ(Frame(pacer, 13ms), 0ns);  // 3 ms late
  EXPECT_EQ(Frame(pacer, 1ms), 6ms);   // ends on the beat again, 20 ms after the start
  EXPECT_EQ(Frame(pacer, 1ms), 9ms);
}

TEST_F(Pacing, ABusySystemWakingTheWaitLateKeepsTheRate) {
  // Every wait ends 4 ms late, as on a machine with more work than cores, so that every other
  // frame of 7 ms ends past its deadline.
  oversleep = 4ms;
  FramePacer pacer(clock, 10ms);
  const nanoseconds start = clock.now;
  for (int frame = 0; frame < 1000; ++frame) Frame(pacer, 7ms);
  EXPECT_GE(clock.now - start, 10s);
  EXPECT_LE(clock.now - start, 10s + oversleep);
}

TEST_F(Pacing, OversleepingDoesNotSlowTheRateDown) {
  oversleep = 80us;  // the system wakes the wait a little late
  FramePacer pacer(clock, 10ms);
  const nanoseconds start = clock.now;
  for (int frame = 0; frame < 1000; ++frame) Frame(pacer, 1ms);
  // A thousand frames in ten seconds, off by one oversleep at most, not by a thousand.
  EXPECT_GE(clock.now - start, 10s);
  EXPECT_LE(clock.now - start, 10s + oversleep);
}

TEST_F(Pacing, LongWaitsAreCutIntoSlicesThatLookForAnEnd) {
  FramePacer pacer(clock, std::chrono::microseconds(10'000'000));
  EXPECT_EQ(Frame(pacer, 1ms), 9999ms);
  ASSERT_EQ(slices.size(), 500u);
  for (const nanoseconds slice : slices) EXPECT_LE(slice, FramePacer::kLongestSlice);
  EXPECT_EQ(stopChecks, 500) << "an end looked for after every slice";
}

TEST_F(Pacing, AnEndRequestStopsTheWaitAtOnce) {
  FramePacer pacer(clock, std::chrono::microseconds(10'000'000));
  stopAfter = 3;
  EXPECT_EQ(Frame(pacer, 1ms), 3 * FramePacer::kLongestSlice);
  EXPECT_EQ(slices.size(), 3u);
}

TEST_F(Pacing, ZeroIntervalNeverWaits) {
  FramePacer pacer(clock, 0us);
  for (const nanoseconds drawing : std::vector<nanoseconds>{0ns, 1us, 50ms}) {
    EXPECT_EQ(Frame(pacer, drawing), 0ns);
  }
  EXPECT_TRUE(slices.empty());
  EXPECT_EQ(stopChecks, 0);
}

}  // namespace
}  // namespace quorex::posix
