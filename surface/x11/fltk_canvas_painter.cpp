/*
 * Turns canvas ops into FLTK draw calls on FLTK's current drawable. The last colour and pen width
 * set are cached so that runs of ops in the same style skip redundant state changes.
 */
#include "surface/x11/fltk_canvas_painter.h"

#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdlib>

namespace quorex::x11 {

void FltkCanvasPainter::Reset() {
  color_ = -1;
  // Pen widths are never negative, so the next UsePen always sets the line style.
  lineWidth_ = -1;
}

void FltkCanvasPainter::UseColor(int32_t color) {
  if (color == color_) return;
  // The low byte is red, then green, then blue: 0x0000FF is pure red.
  fl_color(static_cast<uchar>(color & 0xFF), static_cast<uchar>((color >> 8) & 0xFF),
           static_cast<uchar>((color >> 16) & 0xFF));
  color_ = color;
}

void FltkCanvasPainter::UsePen(int penWidth) {
  // Width 0 is X's fast one-pixel line; wider pens get round caps so that short segments show.
  const int width = penWidth > 1 ? penWidth : 0;
  if (width != lineWidth_) fl_line_style(width ? FL_SOLID | FL_CAP_ROUND : FL_SOLID, width);
  lineWidth_ = width;
}

void FltkCanvasPainter::Paint(const CanvasOp& op, int canvasWidth, int canvasHeight) {
  if (op.kind == CanvasOp::Kind::Fill) {
    UseColor(op.color);
    // A fill ignores the points and the pen and covers the whole canvas.
    fl_rectf(0, 0, canvasWidth, canvasHeight);
    return;
  }
  UseColor(op.color);
  UsePen(op.penWidth);
  switch (op.kind) {
    case CanvasOp::Kind::Line:
      fl_line(op.a.x, op.a.y, op.b.x, op.b.y);
      break;
    case CanvasOp::Kind::Box:
      // The corners may come in any order and both are included: a=(5,5), b=(2,8) gives x 2, y 5,
      // 4 by 4.
      fl_rect(std::min(op.a.x, op.b.x), std::min(op.a.y, op.b.y), std::abs(op.a.x - op.b.x) + 1,
              std::abs(op.a.y - op.b.y) + 1);
      break;
    case CanvasOp::Kind::Circle:
      // A box of side 2r+1 centred on a: r=3 at (10,10) gives (7,7), 7 by 7.
      fl_arc(op.a.x - op.radius, op.a.y - op.radius, 2 * op.radius + 1, 2 * op.radius + 1, 0,
             360);
      break;
    case CanvasOp::Kind::Fill:
      break;
  }
}

}  // namespace quorex::x11
