// One canvas primitive in pixels, as a platform draws it: the unit of painting, journalling
// and replaying for every platform alike.
#pragma once

#include <cstdint>

namespace quorex {

struct PixelPoint {
  int x;
  int y;
};

struct CanvasOp {
  enum class Kind : uint8_t { Fill, Line, Box, Circle } kind;
  int16_t penWidth;
  int32_t color;
  PixelPoint a;  // Line: from; Box: a corner; Circle: the centre
  PixelPoint b;  // Line: to; Box: the opposite corner
  int radius;
};

}  // namespace quorex
