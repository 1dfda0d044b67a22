/*
 * Seeds the program's random numbers from the clock and process id, and reads the local time of
 * day.
 */
#include "surface/posix/posix_services.h"

#include <chrono>
#include <ctime>
#include <unistd.h>

namespace quorex::posix {

void TimeRandom::Randomize() {
  const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  // The process id goes to the high bits, above the clock's fastest-changing ones.
  generator_.Seed(static_cast<uint64_t>(now) ^ (static_cast<uint64_t>(getpid()) << 40));
}

float LocalClock::Timer() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // 01:02:03.5 local time gives 3723.5.
  const int seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  return static_cast<float>(seconds + static_cast<double>(now.tv_nsec) / 1e9);
}

}  // namespace quorex::posix
