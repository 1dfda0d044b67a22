// Frame pacing for the display mode: each frame takes at least its interval, the rest of which
// is waited out after the frame, in short slices so that a close request is not kept waiting.
#pragma once

#include <chrono>
#include <functional>

namespace quorex::posix {

class MonotonicClock {
 public:
  virtual ~MonotonicClock() = default;
  virtual std::chrono::nanoseconds Now() = 0;
};

class SteadyClock final : public MonotonicClock {
 public:
  std::chrono::nanoseconds Now() override;
};

class FramePacer {
 public:
  // The longest single wait, so that whatever ends the show is seen this soon.
  static constexpr std::chrono::milliseconds kLongestSlice{20};

  // Waits for input or for at most the time given, whichever comes first.
  using WaitForInput = std::function<void(std::chrono::nanoseconds)>;
  // Takes the input that has come and says whether to stop waiting.
  using StopWaiting = std::function<bool()>;

  // An interval of zero never waits. The first frame's interval starts now.
  FramePacer(MonotonicClock& clock, std::chrono::microseconds interval);

  // At the end of a frame: waits until its interval is over (a frame that overran it waits
  // nothing). The next interval starts where this one ended, so that a late wake-up or a busy
  // moment of the system is made up by the next wait and the rate holds; but the next frame
  // gets at least half an interval after this one's end, so a slow frame is followed by no
  // rush of frames to catch up.
  void WaitOutFrame(const WaitForInput& waitForInput, const StopWaiting& stopWaiting);

 private:
  MonotonicClock& clock_;
  std::chrono::nanoseconds interval_;
  std::chrono::nanoseconds deadline_;
};

// Waits until the descriptor has input, a signal comes, or the time is up.
void WaitForInputOn(int descriptor, std::chrono::nanoseconds most);

}  // namespace quorex::posix
