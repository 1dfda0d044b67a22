/*
 * Paints canvas operations onto one device context at a time with GDI. Begin selects a hollow
 * brush and the cached pen into the context; Paint fills the whole canvas with a short-lived brush
 * or draws lines, boxes and circles with a pen made again only when its colour or width changes;
 * End puts the stock black pen back so the cached pen is no longer selected and can be deleted, as
 * the destructor does.
 */
#include "surface/win32/win32_canvas_painter.h"

#include <algorithm>

namespace quorex::win32 {
namespace {

// Only the low 24 bits are kept, so 0x12FF0000 becomes 0xFF0000.
COLORREF ToColorRef(int32_t color) { return static_cast<COLORREF>(color & 0xFFFFFF); }

}  // namespace

GdiCanvasPainter::~GdiCanvasPainter() {
  End();
  if (pen_) DeleteObject(pen_);
}

void GdiCanvasPainter::Begin(HDC dc) {
  End();
  dc_ = dc;
  SelectObject(dc_, GetStockObject(NULL_BRUSH));
  if (pen_) SelectObject(dc_, pen_);
}

void GdiCanvasPainter::End() {
  if (!dc_) return;
  SelectObject(dc_, GetStockObject(BLACK_PEN));
  dc_ = nullptr;
}

void GdiCanvasPainter::UsePen(int32_t color, int width) {
  if (pen_ && color == penColor_ && width == penWidth_) return;
  HPEN pen = CreatePen(PS_SOLID, width, ToColorRef(color));
  // The new pen is selected before the old one is deleted, so the context never holds a deleted
  // pen.
  SelectObject(dc_, pen);
  if (pen_) DeleteObject(pen_);
  pen_ = pen;
  penColor_ = color;
  penWidth_ = width;
}

void GdiCanvasPainter::Paint(const CanvasOp& op, int canvasWidth, int canvasHeight) {
  if (op.kind == CanvasOp::Kind::Fill) {
    HBRUSH brush = CreateSolidBrush(ToColorRef(op.color));
    RECT all{0, 0, canvasWidth, canvasHeight};
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
    return;
  }
  UsePen(op.color, op.penWidth);
  switch (op.kind) {
    case CanvasOp::Kind::Line:
      MoveToEx(dc_, op.a.x, op.a.y, nullptr);
      LineTo(dc_, op.b.x, op.b.y);
      SetPixelV(dc_, op.b.x, op.b.y, ToColorRef(op.color));  // LineTo leaves out the last pixel
      break;
    case CanvasOp::Kind::Box:
      // Rectangle leaves out the right and bottom edges; one more pixel includes both corners.
      Rectangle(dc_, std::min(op.a.x, op.b.x), std::min(op.a.y, op.b.y),
                std::max(op.a.x, op.b.x) + 1, std::max(op.a.y, op.b.y) + 1);
      break;
    case CanvasOp::Kind::Circle:
      // Ellipse leaves out its right and bottom edges too: centre (10, 10) with radius 3 gives the
      // box 7..14, drawing pixels 7 to 13.
      Ellipse(dc_, op.a.x - op.radius, op.a.y - op.radius, op.a.x + op.radius + 1,
              op.a.y + op.radius + 1);
      break;
    case CanvasOp::Kind::Fill:
      break;
  }
}

}  // namespace quorex::win32
