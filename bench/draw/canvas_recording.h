// The pixel primitives a show issues, recorded frame by frame, so that a baseline can issue
// exactly the same ones straight to a platform's drawing calls.
#pragma once

#include <cstdint>
#include <vector>

#include "bench/draw/draw_rows.h"
#include "surface/canvas_op.h"

namespace quorex::bench {

// The operations drawn before each yield; element 0 also holds the show's opening fill.
using RecordedFrames = std::vector<std::vector<CanvasOp>>;

// Runs the show of `row` on a canvas of the given size with the benchmark's fixed seed and
// clock, for `frames` yields.
RecordedFrames RecordFrames(const DrawRow& row, int width, int height, int64_t frames);

}  // namespace quorex::bench
