// The canvas primitives drawn with FLTK's calls onto whatever FLTK currently draws on (the
// saver window or its backing pixmap), setting the colour and pen only when they change.
#pragma once

#include "surface/canvas_journal.h"

namespace quorex::x11 {

class FltkCanvasPainter {
 public:
  // Forgets the colour and pen it set: call whenever FLTK's drawable or graphics context changes.
  void Reset();
  void Paint(const CanvasOp& op, int canvasWidth, int canvasHeight);

 private:
  void UseColor(int32_t color);
  void UsePen(int penWidth);

  int32_t color_ = -1;
  int lineWidth_ = -1;
};

}  // namespace quorex::x11
