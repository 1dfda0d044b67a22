#include "surface/x11/xlib_painter.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "surface/colors.h"

namespace quorex::x11 {
namespace {

// An 8-bit component placed into a visual's channel mask, its top bits kept.
unsigned long Channel(uint8_t value, unsigned long mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  const unsigned long scaled = bits >= 8 ? static_cast<unsigned long>(value) << (bits - 8)
                                         : static_cast<unsigned long>(value) >> (8 - bits);
  return (scaled << shift) & mask;
}

}  // namespace

XlibPainter::XlibPainter(Display* display, Drawable model, Visual* visual, Colormap colormap)
    : display_(display),
      visual_(visual),
      colormap_(colormap),
      gc_(XCreateGC(display, model, 0, nullptr)) {
  XSetGraphicsExposures(display_, gc_, False);
}

XlibPainter::~XlibPainter() {
  XFreeGC(display_, gc_);
  if (!cells_.empty()) {
    XFreeColors(display_, colormap_, cells_.data(), static_cast<int>(cells_.size()), 0);
  }
}

void XlibPainter::UseColor(int32_t color) {
  if (color != color_) XSetForeground(display_, gc_, PixelOf(color));
  color_ = color;
}

// Width 0 is X's fast one-pixel line; wider pens get round caps so that short segments show.
void XlibPainter::UsePen(int penWidth) {
  const int width = penWidth > 1 ? penWidth : 0;
  if (width != lineWidth_) {
    XSetLineAttributes(display_, gc_, static_cast<unsigned>(width), LineSolid,
                       width ? CapRound : CapButt, JoinMiter);
  }
  lineWidth_ = width;
}

unsigned long XlibPainter::PixelOf(int32_t color) {
  if (visual_->c_class == TrueColor || visual_->c_class == DirectColor) {
    return Channel(RedOf(color), visual_->red_mask) | Channel(GreenOf(color), visual_->green_mask) |
           Channel(BlueOf(color), visual_->blue_mask);
  }
  if (const auto found = allocated_.find(color); found != allocated_.end()) return found->second;
  XColor wanted{};
  wanted.red = static_cast<unsigned short>(RedOf(color) * 257);
  wanted.green = static_cast<unsigned short>(GreenOf(color) * 257);
  wanted.blue = static_cast<unsigned short>(BlueOf(color) * 257);
  wanted.flags = DoRed | DoGreen | DoBlue;
  unsigned long pixel = 0;
  if (XAllocColor(display_, colormap_, &wanted)) {
    pixel = wanted.pixel;
    cells_.push_back(pixel);
  }
  allocated_.emplace(color, pixel);
  return pixel;
}

// The shapes are those of FLTK's calls on X, which drew the show before: a box's outline and a
// circle's bounding square run through both corner pixels.
void XlibPainter::Paint(Drawable target, const CanvasOp& op, int width, int height) {
  UseColor(op.color);
  if (op.kind == CanvasOp::Kind::Fill) {
    XFillRectangle(display_, target, gc_, 0, 0, static_cast<unsigned>(width),
                   static_cast<unsigned>(height));
    return;
  }
  UsePen(op.penWidth);
  switch (op.kind) {
    case CanvasOp::Kind::Line:
      XDrawLine(display_, target, gc_, op.a.x, op.a.y, op.b.x, op.b.y);
      break;
    case CanvasOp::Kind::Box:
      XDrawRectangle(display_, target, gc_, std::min(op.a.x, op.b.x), std::min(op.a.y, op.b.y),
                     static_cast<unsigned>(std::abs(op.a.x - op.b.x)),
                     static_cast<unsigned>(std::abs(op.a.y - op.b.y)));
      break;
    case CanvasOp::Kind::Circle:
      XDrawArc(display_, target, gc_, op.a.x - op.radius, op.a.y - op.radius,
               static_cast<unsigned>(2 * op.radius), static_cast<unsigned>(2 * op.radius), 0,
               360 * 64);
      break;
    case CanvasOp::Kind::Fill:
      break;
  }
}

}  // namespace quorex::x11
