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
  if (cube_.empty()) TakeCube();
  const auto level = [](uint8_t value) { return (value * (kCubeLevels - 1) + 127) / 255; };
  return cube_[static_cast<size_t>(
      (level(RedOf(color)) * kCubeLevels + level(GreenOf(color))) * kCubeLevels +
      level(BlueOf(color)))];
}

// Shared read-only cells: a colour the map already holds costs no cell. An entry the full map
// cannot give takes the nearest entry it gave, or with none given the nearest colour in the map.
void XlibPainter::TakeCube() {
  const auto component = [](int index) {
    return static_cast<unsigned short>(index * 65535 / (kCubeLevels - 1));
  };
  std::vector<XColor> entries;
  std::vector<bool> given;
  for (int r = 0; r < kCubeLevels; ++r) {
    for (int g = 0; g < kCubeLevels; ++g) {
      for (int b = 0; b < kCubeLevels; ++b) {
        XColor entry{};
        entry.red = component(r);
        entry.green = component(g);
        entry.blue = component(b);
        entry.flags = DoRed | DoGreen | DoBlue;
        XColor wanted = entry;
        const bool ok = XAllocColor(display_, colormap_, &wanted) != 0;
        if (ok) cells_.push_back(wanted.pixel);
        entry.pixel = ok ? wanted.pixel : 0;
        entries.push_back(entry);
        given.push_back(ok);
      }
    }
  }
  std::vector<XColor> candidates;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (given[i]) candidates.push_back(entries[i]);
  }
  if (candidates.empty()) {
    // Every cell of the map is someone's read-write cell: the nearest of the colours they hold.
    candidates.resize(static_cast<size_t>(std::max(visual_->map_entries, 1)));
    for (size_t i = 0; i < candidates.size(); ++i) candidates[i].pixel = i;
    XQueryColors(display_, colormap_, candidates.data(), static_cast<int>(candidates.size()));
  }
  const auto distance = [](const XColor& a, const XColor& b) {
    const auto d = [](unsigned short x, unsigned short y) {
      const double difference = (static_cast<double>(x) - y) / 257;
      return difference * difference;
    };
    return d(a.red, b.red) + d(a.green, b.green) + d(a.blue, b.blue);
  };
  for (size_t i = 0; i < entries.size(); ++i) {
    if (given[i]) {
      cube_.push_back(entries[i].pixel);
      continue;
    }
    const auto nearest = std::min_element(
        candidates.begin(), candidates.end(), [&](const XColor& a, const XColor& b) {
          return distance(a, entries[i]) < distance(b, entries[i]);
        });
    cube_.push_back(nearest->pixel);
  }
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
