// The canvas primitives drawn with Xlib onto a window or a pixmap of the same screen and depth,
// through one graphics context whose colour and pen are set only when they change. On a
// colour-mapped visual (8-bit PseudoColor) the colours come from a small colour cube taken from
// the shared colour map once and given back at the end, so that the show's changing colours
// neither fill the map nor turn black when it is full.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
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
  void TakeCube();

  // Levels per channel of the cube: 125 cells, half of an 8-bit map, with the 16 standard
  // colours' components among them.
  static constexpr int kCubeLevels = 5;

  Display* display_;
  Visual* visual_;
  Colormap colormap_;
  GC gc_;
  int32_t color_ = -1;
  int lineWidth_ = -1;
  std::vector<unsigned long> cube_;   // a colour-mapped visual's pixel per cube entry
  std::vector<unsigned long> cells_;  // the cells taken from the colour map
};

}  // namespace quorex::x11
