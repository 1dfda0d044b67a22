// The clock, random numbers and the two user32 calls.
#include <windows.h>

#include "surface/seeded_random.h"
#include "surface/win32/win32_services.h"

namespace quorex::win32 {

void ClockRandom::Randomize() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  // The process id goes into the upper half, so two processes seeded at the same counter value get
  // different seeds.
  generator_.Seed(static_cast<uint64_t>(counter.QuadPart) ^
                  (static_cast<uint64_t>(GetCurrentProcessId()) << 32));
}

float ClockRandom::Rnd() { return generator_.NextSingle(); }

float LocalClock::Timer() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  // Seconds since local midnight, with the milliseconds as the fraction: 13:05:07.250 gives 46800
  // + 300 + 7 = 47107, then 47107.25.
  const int seconds = now.wHour * 3600 + now.wMinute * 60 + now.wSecond;
  return static_cast<float>(seconds + now.wMilliseconds / 1000.0);
}

int32_t User32Calls::SystemParametersInfoA(uint32_t action, uint32_t param, void* pvParam,
                                           uint32_t winIni) {
  return ::SystemParametersInfoA(action, param, pvParam, winIni);
}

int32_t User32Calls::ShowCursor(int32_t show) { return ::ShowCursor(show); }

}  // namespace quorex::win32
