// The canvas primitives drawn with GDI onto one device context at a time (the saver window's or
// its backing bitmap's), making a pen only when the colour or width changes.
#pragma once

#include <windows.h>

#include "surface/canvas_op.h"

namespace quorex::win32 {

class GdiCanvasPainter {
 public:
  GdiCanvasPainter() = default;
  GdiCanvasPainter(const GdiCanvasPainter&) = delete;
  GdiCanvasPainter& operator=(const GdiCanvasPainter&) = delete;
  ~GdiCanvasPainter();

  // Draws on `dc` until End: selects the pen and a hollow brush into it.
  void Begin(HDC dc);
  // Leaves `dc` with stock objects, so that the pen can be replaced and deleted.
  void End();
  bool Painting() const { return dc_ != nullptr; }
  void Paint(const CanvasOp& op, int canvasWidth, int canvasHeight);

 private:
  void UsePen(int32_t color, int width);

  HDC dc_ = nullptr;
  HPEN pen_ = nullptr;
  int32_t penColor_ = -1;
  int penWidth_ = -1;
};

}  // namespace quorex::win32
