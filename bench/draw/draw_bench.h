// The drawing benchmark shared by the platforms: each row's show beside a baseline that issues
// the same primitives straight to the platform's drawing calls, in one run.
#pragma once

#include "bench/draw/canvas_recording.h"
#include "surface/platform.h"

namespace quorex::bench {

// The platform's direct-draw limit, with nothing of the program in between: the same primitives
// straight onto a full-screen window, then one round trip to the screen and the pending events
// delivered, once per frame, as the show's yield does.
class Baseline {
 public:
  virtual ~Baseline() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Draws frame 0 untimed, then every later frame; returns the seconds those took.
  virtual double Replay(const RecordedFrames& frames) = 0;
};

// Prints one table row per setting. The arguments, all optional: the seconds each run lasts,
// the number of the one row to measure (0 for all) and the number of turns.
int RunDrawBench(const char* platformName, WindowSystem& windows, SystemCalls& system,
                 Baseline& baseline, int argc, char** argv);

}  // namespace quorex::bench
