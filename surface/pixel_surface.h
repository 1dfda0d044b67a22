// The drawing operations of the saver window, mapped once onto a platform's pixel canvas.
// A platform implements only Paint, which draws one canvas primitive; option decoding, the
// current point, colours and the logical-to-pixel mapping live here for every platform alike.
#pragma once

#include <cstdint>

#include "surface/canvas_op.h"
#include "surface/saver_window.h"

namespace quorex {

// A canvas's logical coordinate system: the logical corners and the pixel size they span.
class CanvasScale {
 public:
  // (x1, y1) becomes the top-left corner, (x2, y2) the bottom-right.
  void SetScale(float x1, float y1, float x2, float y2);
  // Call when the canvas is created or changes size; keeps the logical scale.
  void SetCanvasSize(int width, int height);

  // The pixel a logical point falls on; far-away points saturate well outside the canvas.
  // Inline: every line drawn maps two points.
  PixelPoint ToPixel(float x, float y) const {
    return {ToPixelCoordinate((x - static_cast<double>(left_)) * scaleX_),
            ToPixelCoordinate((y - static_cast<double>(top_)) * scaleY_)};
  }
  // The logical point at the centre of a pixel, for mouse positions.
  void ToLogical(int px, int py, float& x, float& y) const;
  // Pixels per logical x unit.
  double ScaleX() const { return scaleX_; }

  // Far beyond any screen, yet safe for 16-bit X11 coordinates after adding a pen width.
  static constexpr double kPixelLimit = 16000;

 private:
  static int ToPixelCoordinate(double value) {
    if (!(value > -kPixelLimit)) return static_cast<int>(-kPixelLimit);  // also NaN
    if (value > kPixelLimit) return static_cast<int>(kPixelLimit);
    // floor, without the library call it costs on processors without SSE4.1
    const int truncated = static_cast<int>(value);
    return value < truncated ? truncated - 1 : truncated;
  }

  float left_ = 0, top_ = 0, right_ = 1, bottom_ = 1;
  int width_ = 1, height_ = 1;
  double scaleX_ = 1, scaleY_ = 1;
};

class PixelSurface : public SaverWindow {
 public:
  void SetBackgroundColor(int32_t color) override;
  int32_t GetBackgroundColor() const override { return background_; }
  void SetForegroundColor(int32_t color) override { foreground_ = color; }
  void SetPenWidth(int16_t pixels) override;
  void SetScale(float x1, float y1, float x2, float y2) override { scale_.SetScale(x1, y1, x2, y2); }
  void DrawLine(int16_t options, float x1, float y1, float x2, float y2, int32_t color) override;
  void DrawCircle(float x, float y, float radius) override;

  PixelPoint ToPixel(float x, float y) const { return scale_.ToPixel(x, y); }
  void ToLogical(int px, int py, float& x, float& y) const { scale_.ToLogical(px, py, x, y); }
  int PenWidth() const { return penWidth_; }

 protected:
  // Call when the canvas is created or changes size; keeps the logical scale.
  void SetCanvasSize(int width, int height) { scale_.SetCanvasSize(width, height); }
  // Draws one primitive on the canvas.
  virtual void Paint(const CanvasOp& op) = 0;

 private:
  CanvasOp Figure(CanvasOp::Kind kind, PixelPoint a, PixelPoint b, int radius, int32_t color) const;

  CanvasScale scale_;
  int32_t background_ = 0xC0C0C0;  // light grey until the show sets black
  int32_t foreground_ = 0;
  int penWidth_ = 1;
  float currentX_ = 0, currentY_ = 0;
};

}  // namespace quorex
