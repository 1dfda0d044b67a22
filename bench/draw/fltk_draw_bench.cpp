// The drawing benchmark on X11: the show on the Linux platform beside the direct-draw limit,
// the same primitives issued with Xlib straight onto a full-screen window.
//   fltk_draw_bench [SECONDS-PER-RUN [ROW [TURNS]]]
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/draw/draw_bench.h"
#include "surface/x11/fltk_platform.h"

namespace quorex::bench {
namespace {

// The shift that moves an 8-bit channel into its place in a TrueColor visual's mask.
unsigned long Channel(unsigned value, unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  int bits = 0;
  while (mask & (1UL << bits)) ++bits;
  return static_cast<unsigned long>(bits >= 8 ? value << (bits - 8) : value >> (8 - bits))
         << shift;
}

class XlibBaseline final : public Baseline {
 public:
  XlibBaseline() : display_(XOpenDisplay(nullptr)) {
    if (!display_) {
      std::fprintf(stderr, "no X display\n");
      std::exit(1);
    }
    const int screen = DefaultScreen(display_);
    width_ = DisplayWidth(display_, screen);
    height_ = DisplayHeight(display_, screen);
    visual_ = DefaultVisual(display_, screen);
  }
  ~XlibBaseline() override { XCloseDisplay(display_); }
  int Width() const override { return width_; }
  int Height() const override { return height_; }

  double Replay(const RecordedFrames& frames) override {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.event_mask = KeyPressMask | ButtonPressMask | PointerMotionMask | ExposureMask;
    window_ = XCreateWindow(display_, DefaultRootWindow(display_), 0, 0,
                            static_cast<unsigned>(width_), static_cast<unsigned>(height_), 0,
                            CopyFromParent, InputOutput, CopyFromParent,
                            CWOverrideRedirect | CWEventMask, &attributes);
    gc_ = XCreateGC(display_, window_, 0, nullptr);
    XMapRaised(display_, window_);
    XSync(display_, False);
    Frame(frames.front());
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 1; i < frames.size(); ++i) Frame(frames[i]);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    XFreeGC(display_, gc_);
    XDestroyWindow(display_, window_);
    XSync(display_, False);
    return elapsed.count();
  }

 private:
  // What a show's frame and yield do, straight on Xlib: the drawing, one round trip, the events.
  void Frame(const std::vector<CanvasOp>& ops) {
    color_ = -1;
    lineWidth_ = -1;
    for (const CanvasOp& op : ops) Draw(op);
    XSync(display_, False);
    XEvent event;
    while (XPending(display_)) XNextEvent(display_, &event);
  }

  void Use(const CanvasOp& op) {
    if (op.color != color_) {
      const auto c = static_cast<unsigned>(op.color);
      XSetForeground(display_, gc_,
                     Channel(c & 0xFF, visual_->red_mask) |
                         Channel((c >> 8) & 0xFF, visual_->green_mask) |
                         Channel((c >> 16) & 0xFF, visual_->blue_mask));
      color_ = op.color;
    }
    const int width = op.penWidth > 1 ? op.penWidth : 0;
    if (op.kind != CanvasOp::Kind::Fill && width != lineWidth_) {
      XSetLineAttributes(display_, gc_, static_cast<unsigned>(width), LineSolid,
                         width ? CapRound : CapButt, JoinMiter);
      lineWidth_ = width;
    }
  }

  void Draw(const CanvasOp& op) {
    Use(op);
    switch (op.kind) {
      case CanvasOp::Kind::Fill:
        XFillRectangle(display_, window_, gc_, 0, 0, static_cast<unsigned>(width_),
                       static_cast<unsigned>(height_));
        break;
      case CanvasOp::Kind::Line:
        XDrawLine(display_, window_, gc_, op.a.x, op.a.y, op.b.x, op.b.y);
        break;
      case CanvasOp::Kind::Box:
        XDrawRectangle(display_, window_, gc_, std::min(op.a.x, op.b.x), std::min(op.a.y, op.b.y),
                       static_cast<unsigned>(std::abs(op.a.x - op.b.x)),
                       static_cast<unsigned>(std::abs(op.a.y - op.b.y)));
        break;
      case CanvasOp::Kind::Circle:
        XDrawArc(display_, window_, gc_, op.a.x - op.radius, op.a.y - op.radius,
                 static_cast<unsigned>(2 * op.radius), static_cast<unsigned>(2 * op.radius), 0,
                 360 * 64);
        break;
    }
  }

  Display* display_;
  Visual* visual_ = nullptr;
  int width_ = 0, height_ = 0;
  ::Window window_ = 0;
  GC gc_ = nullptr;
  int32_t color_ = -1;
  int lineWidth_ = -1;
};

}  // namespace
}  // namespace quorex::bench

int main(int argc, char** argv) {
  quorex::x11::FltkPlatform platform("/S");
  quorex::bench::XlibBaseline baseline;
  quorex::Platform& real = platform.Get();
  return quorex::bench::RunDrawBench("X11", real.windows, real.system, baseline, argc, argv);
}
