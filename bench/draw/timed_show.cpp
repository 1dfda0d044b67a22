#include "bench/draw/timed_show.h"

#include <chrono>
#include <memory>

#include "app/program.h"
#include "bench/draw/bench_settings.h"
#include "bench/draw/hooked_windows.h"

namespace quorex::bench {
using SteadyClock = std::chrono::steady_clock;

// Heavy rows draw a few frames a second: a run of one or two frames would be all noise.
constexpr int64_t kMinimumFrames = 8;

TimedFrames TimeShow(const DrawRow& row, WindowSystem& windows, SystemCalls& system,
                     double seconds) {
  test::TestPlatform fixed;
  StoreRow(fixed, row);
  TimedFrames result;
  SteadyClock::time_point start;
  // A stopwatch on the yields, and a key press at the end.
  HookedWindows timed(windows, [&](int64_t yields) {
    const auto now = SteadyClock::now();
    if (yields == 1) start = now;
    result.frames = yields;
    result.seconds = std::chrono::duration<double>(now - start).count();
    return result.seconds < seconds || yields < kMinimumFrames;
  });
  Platform platform{timed, fixed.settings, fixed.random, fixed.clock, system, "/S"};
  RunProgram(platform);
  return result;
}

}  // namespace quorex::bench
