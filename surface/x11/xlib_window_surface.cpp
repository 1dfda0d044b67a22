/*
 * Draws the show's figures straight onto a window another program owns, through one graphics
 * context made in the constructor and freed by Destroy. Each figure first passes WindowStillThere,
 * which every 256 figures looks in the server's queue for the window's DestroyNotify; once it
 * finds one it marks the surface gone and puts the event back, where HandleEvent turns it into a
 * close request. UsePen changes the context's colour and line width only when they differ from the
 * last ones set. Pixels are built from the visual's channel masks on TrueColor and DirectColor,
 * and otherwise allocated from the window's colour map once per colour. A ConfigureNotify with a
 * new size rescales the canvas and clears it to the background.
 */
#include "surface/x11/xlib_window_surface.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "surface/colors.h"

namespace quorex::x11 {
namespace {

// An 8-bit component placed into a visual's channel mask, its top bits kept.
unsigned long Channel(uint8_t value, unsigned long mask) {
  // A visual without this channel gets no bits for it.
  if (mask == 0) return 0;
  // Example with a 5-bit red mask 0xF800: shift 11, bits 5, so 0xFF becomes 0xFF >> 3 = 31, and 31
  // << 11 gives 0xF800; a 10-bit mask instead moves the value up 2 bits and leaves the low bits
  // zero.
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  const unsigned long scaled = bits >= 8 ? static_cast<unsigned long>(value) << (bits - 8)
                                         : static_cast<unsigned long>(value) >> (8 - bits);
  return (scaled << shift) & mask;
}

}  // namespace

XlibWindowSurface::XlibWindowSurface(Display* display, ::Window window,
                                     const XWindowAttributes& attributes,
                                     SaverWindowEvents& events, bool& open)
    : display_(display),
      window_(window),
      visual_(attributes.visual),
      colormap_(attributes.colormap),
      events_(events),
      open_(open),
      width_(attributes.width),
      height_(attributes.height) {
  // Only the window's size and its end matter; input belongs to whoever owns the window.
  XSelectInput(display_, window_, StructureNotifyMask);
  // The context starts with X's defaults; UsePen sets its foreground and line attributes before
  // each figure.
  gc_ = XCreateGC(display_, window_, 0, nullptr);
  // Keeps GraphicsExpose and NoExpose events from any copy through this context out of the event
  // queue.
  XSetGraphicsExposures(display_, gc_, False);
  // The base class needs the pixel size before the first figure is mapped onto the window.
  SetCanvasSize(width_, height_);
  // Tells the owner the surface is live; Destroy sets it back to false.
  open_ = true;
}

XlibWindowSurface::~XlibWindowSurface() { Destroy(); }

void XlibWindowSurface::Destroy() {
  // A null context marks the surface as destroyed, so an explicit Destroy followed by the
  // destructor frees the context only once.
  if (!gc_) return;
  XSelectInput(display_, window_, NoEventMask);  // harmless when the window has gone
  XFreeGC(display_, gc_);
  gc_ = nullptr;
  timer_ = false;
  open_ = false;
  XFlush(display_);
}

void XlibWindowSurface::HandleEvent(const XEvent& event) {
  if (!gc_) return;
  // Events of other windows on the same connection are ignored.
  if (event.type == DestroyNotify && event.xdestroywindow.window == window_) {
    events_.Form_CloseRequested();
  } else if (event.type == ConfigureNotify && event.xconfigure.window == window_ &&
             (event.xconfigure.width != width_ || event.xconfigure.height != height_)) {
    // The -300..300 system spans the new size; what was drawn at the old scale goes.
    width_ = event.xconfigure.width;
    height_ = event.xconfigure.height;
    // Size first, then the fill, so the background covers the whole new area.
    SetCanvasSize(width_, height_);
    FillCanvas(GetBackgroundColor());
  }
}

bool XlibWindowSurface::WindowStillThere(int32_t color) {
  // A frame of 1000 lines, for example, checks the queue three times, at its 256th, 512th and
  // 768th figure.
  constexpr unsigned kFiguresBetweenNews = 256;
  // Once the window is gone every later figure returns at once without a request to the server.
  if (!gc_ || gone_) return false;
  if (++figuresSinceNews_ >= kFiguresBetweenNews) {
    figuresSinceNews_ = 0;
    XEvent event;
    // Takes the event off the queue without waiting; nothing is removed when none is there.
    if (XCheckTypedWindowEvent(display_, window_, DestroyNotify, &event)) {
      gone_ = true;
      // Put back so HandleEvent still sees the DestroyNotify and requests the close.
      XPutBackEvent(display_, &event);  // the event loop closes the show
      return false;
    }
  }
  UsePen(color);
  return true;
}

void XlibWindowSurface::UsePen(int32_t color) {
  // The cached colour starts at -1, so the first figure always sets the foreground.
  if (color != color_) XSetForeground(display_, gc_, PixelOf(color));
  color_ = color;
  // As in the FLTK saver window: width 0 is X's fast one-pixel line; wider pens get round caps
  // so that short segments show.
  const int width = PenWidth() > 1 ? PenWidth() : 0;
  // The cached width starts at -1, so the first figure always sets the line attributes.
  if (width != lineWidth_) {
    XSetLineAttributes(display_, gc_, static_cast<unsigned>(width), LineSolid,
                       width ? CapRound : CapButt, JoinMiter);
  }
  lineWidth_ = width;
}

unsigned long XlibWindowSurface::PixelOf(int32_t color) {
  if (visual_->c_class == TrueColor || visual_->c_class == DirectColor) {
    return Channel(RedOf(color), visual_->red_mask) | Channel(GreenOf(color), visual_->green_mask) |
           Channel(BlueOf(color), visual_->blue_mask);
  }
  // Each colour is asked of the server once; a failed allocation is cached as pixel 0 as well and
  // is not retried.
  if (const auto found = allocated_.find(color); found != allocated_.end()) return found->second;
  XColor wanted{};
  // Multiplying by 257 spreads 0..255 over X's 16-bit range: 255 * 257 = 65535.
  wanted.red = static_cast<unsigned short>(RedOf(color) * 257);
  wanted.green = static_cast<unsigned short>(GreenOf(color) * 257);
  wanted.blue = static_cast<unsigned short>(BlueOf(color) * 257);
  wanted.flags = DoRed | DoGreen | DoBlue;
  // A colour the map cannot give is drawn with pixel 0.
  const unsigned long pixel = XAllocColor(display_, colormap_, &wanted) ? wanted.pixel : 0;
  allocated_.emplace(color, pixel);
  return pixel;
}

void XlibWindowSurface::FillCanvas(int32_t color) {
  if (!WindowStillThere(color)) return;
  XFillRectangle(display_, window_, gc_, 0, 0, static_cast<unsigned>(width_),
                 static_cast<unsigned>(height_));
}

void XlibWindowSurface::CanvasLine(PixelPoint from, PixelPoint to, int32_t color) {
  if (!WindowStillThere(color)) return;
  XDrawLine(display_, window_, gc_, from.x, from.y, to.x, to.y);
}

void XlibWindowSurface::CanvasBox(PixelPoint a, PixelPoint b, int32_t color) {
  if (!WindowStillThere(color)) return;
  // The corners may come in either order: a = (10, 40) and b = (30, 5) give the origin (10, 5)
  // with width 20 and height 35.
  XDrawRectangle(display_, window_, gc_, std::min(a.x, b.x), std::min(a.y, b.y),
                 static_cast<unsigned>(std::abs(a.x - b.x)),
                 static_cast<unsigned>(std::abs(a.y - b.y)));
}

void XlibWindowSurface::CanvasCircle(PixelPoint centre, int radius, int32_t color) {
  if (!WindowStillThere(color)) return;
  // The circle's bounding box: centre (50, 50) and radius 10 give a 20 x 20 box at (40, 40); X
  // counts angles in 64ths of a degree, so 360 * 64 is the whole circle.
  XDrawArc(display_, window_, gc_, centre.x - radius, centre.y - radius,
           static_cast<unsigned>(2 * radius), static_cast<unsigned>(2 * radius), 0, 360 * 64);
}

}  // namespace quorex::x11
