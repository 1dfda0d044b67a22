// The Win32 services besides windows.
#pragma once

#include "surface/seeded_random.h"
#include "surface/services.h"

namespace quorex::win32 {

// Random numbers from a SeededRandom, which Randomize seeds from the performance counter and the
// process id.
class ClockRandom final : public RandomSource {
 public:
  void Randomize() override;
  float Rnd() override;

 private:
  SeededRandom generator_;
};

// Timer gives the seconds since local midnight.
class LocalClock final : public Clock {
 public:
  float Timer() override;
};

// Both calls pass straight through to user32.
class User32Calls final : public SystemCalls {
 public:
  int32_t SystemParametersInfoA(uint32_t action, uint32_t param, void* pvParam,
                                uint32_t winIni) override;
  int32_t ShowCursor(int32_t show) override;
};

}  // namespace quorex::win32
