// The canvas primitives drawn with Xlib onto a window or a pixmap of the same screen and depth,
// through one graphics context whose colour and pen are set only when they change.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "surface/canvas_op.h"

namespace quorex::x11 {

class XlibPainter {
 public:
  // `model` is a drawable of the screen and depth to be drawn on; `visual` and `colormap` are
  // those of the window shown.
  XlibPainter(Display* display, Drawable model, Visual* visual, Colormap colormap);
  ~XlibPainter();
  XlibPainter(const XlibPainter&) = delete;
  XlibPainter& operator=(const XlibPainter&) = delete;

  // Fill covers width x height pixels from the top-left corner.
  void Paint(Drawable target, const CanvasOp& op, int width, int height);

 private:
  void UseColor(int32_t color);
  void UsePen(int penWidth);
  unsigned long PixelOf(int32_t color);

  Display* display_;
  Visual* visual_;
  Colormap colormap_;
  GC gc_;
  int32_t color_ = -1;
  int lineWidth_ = -1;
  std::unordered_map<int32_t, unsigned long> allocated_;  // colours of a colormapped visual
  std::vector<unsigned long> cells_;                      // the colour cells allocated
};

}  // namespace quorex::x11
