/*
 * Paces frames against a monotonic clock: each WaitOutFrame waits until the deadline the previous
 * call set, in slices that wake on input, then moves the deadline on.
 */
#include "surface/posix/frame_pacer.h"

#include <poll.h>

#include <algorithm>
#include <ctime>

namespace quorex::posix {

std::chrono::nanoseconds SteadyClock::Now() {
  return std::chrono::steady_clock::now().time_since_epoch();
}

FramePacer::FramePacer(MonotonicClock& clock, std::chrono::microseconds interval)
    : clock_(clock), interval_(interval), deadline_(clock.Now() + interval_) {}

void FramePacer::WaitOutFrame(const WaitForInput& waitForInput, const StopWaiting& stopWaiting) {
  // A zero or negative interval means no pacing.
  if (interval_ <= interval_.zero()) return;
  const std::chrono::nanoseconds frameEnd = clock_.Now();
  const std::chrono::nanoseconds waitUntil = deadline_;
  // A slow frame pushes the next deadline to half an interval after it; e.g. interval 10, deadline
  // 100, frame ending at 130: no wait, next deadline 135.
  deadline_ = std::max(deadline_ + interval_, frameEnd + interval_ / 2);
  for (std::chrono::nanoseconds now = frameEnd; now < waitUntil; now = clock_.Now()) {
    // Slices of at most kLongestSlice keep the stop check regular.
    waitForInput(std::min<std::chrono::nanoseconds>(waitUntil - now, kLongestSlice));
    if (stopWaiting()) return;
  }
}

void WaitForInputOn(int descriptor, std::chrono::nanoseconds most) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(most);
  // e.g. 1.5 seconds becomes 1 second and 500000000 nanoseconds.
  const timespec timeout{static_cast<time_t>(seconds.count()),
                         static_cast<long>((most - seconds).count())};
  pollfd input{descriptor, POLLIN, 0};
  ppoll(&input, 1, &timeout, nullptr);  // a signal ends it early: the caller looks at the flags
}

}  // namespace quorex::posix
