// The random numbers and the clock of the Linux program, shared by its two ways in.
#pragma once

#include "surface/seeded_random.h"
#include "surface/services.h"

namespace quorex::posix {

// Seeded from the high-resolution clock and the process id: two shows started in the same
// instant, one per monitor, still differ.
class TimeRandom final : public RandomSource {
 public:
  void Randomize() override;
  float Rnd() override { return generator_.NextSingle(); }

 private:
  SeededRandom generator_;
};

class LocalClock final : public Clock {
 public:
  float Timer() override;  // seconds since local midnight
};

}  // namespace quorex::posix
