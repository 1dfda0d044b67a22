/*
 * Maps logical drawing calls to pixel primitives: CanvasScale turns a logical rectangle and a
 * canvas size into per-axis pixel scales, and PixelSurface applies options, colours and the
 * current point before handing one CanvasOp to Paint. SetScale and SetCanvasSize both recompute
 * the scales, so either may come first.
 */
#include "surface/pixel_surface.h"

#include <algorithm>
#include <cmath>

namespace quorex {

void CanvasScale::SetScale(float x1, float y1, float x2, float y2) {
  left_ = x1;
  top_ = y1;
  right_ = x2;
  bottom_ = y2;
  SetCanvasSize(width_, height_);
}

void CanvasScale::SetCanvasSize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  const double spanX = static_cast<double>(right_) - left_;
  const double spanY = static_cast<double>(bottom_) - top_;
  // A zero span gives scale 0; e.g. left 0, right 320 over 640 pixels gives 2 pixels per unit.
  scaleX_ = spanX != 0 ? width_ / spanX : 0;
  scaleY_ = spanY != 0 ? height_ / spanY : 0;
}

void CanvasScale::ToLogical(int px, int py, float& x, float& y) const {
  // The half pixel aims at the centre: at 2 pixels per unit, pixel 3 gives left plus 1.75.
  x = static_cast<float>(left_ + (scaleX_ != 0 ? (px + 0.5) / scaleX_ : 0));
  y = static_cast<float>(top_ + (scaleY_ != 0 ? (py + 0.5) / scaleY_ : 0));
}

void PixelSurface::SetBackgroundColor(int32_t color) {
  background_ = color;
  Paint({CanvasOp::Kind::Fill, 1, color, {}, {}, 0});
}

void PixelSurface::SetPenWidth(int16_t pixels) { penWidth_ = std::max<int>(pixels, 1); }

CanvasOp PixelSurface::Figure(CanvasOp::Kind kind, PixelPoint a, PixelPoint b, int radius,
                              int32_t color) const {
  return {kind, static_cast<int16_t>(penWidth_), color, a, b, radius};
}

void PixelSurface::DrawLine(int16_t options, float x1, float y1, float x2, float y2,
                            int32_t color) {
  // Without FirstPointGiven the line starts at the current point, where the last line ended.
  if (!(options & FirstPointGiven)) {
    x1 = currentX_;
    y1 = currentY_;
  }
  if (!(options & ColorGiven)) color = foreground_;
  const auto kind = (options & Box) ? CanvasOp::Kind::Box : CanvasOp::Kind::Line;
  Paint(Figure(kind, ToPixel(x1, y1), ToPixel(x2, y2), 0, color));
  currentX_ = x2;
  currentY_ = y2;
}

void PixelSurface::DrawCircle(float x, float y, float radius) {
  // A radius of 0 or less draws nothing.
  const double pixels = std::min(std::fabs(radius * scale_.ScaleX()), CanvasScale::kPixelLimit);
  // The negated test also rejects NaN; a circle under half a pixel would round to radius 0.
  if (!(radius > 0) || pixels < 0.5) return;
  Paint(Figure(CanvasOp::Kind::Circle, ToPixel(x, y), {}, static_cast<int>(std::lround(pixels)),
               foreground_));
}

}  // namespace quorex
