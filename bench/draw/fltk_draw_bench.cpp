// The drawing benchmark on X11: the show on the Linux platform beside the direct-draw limit,
// the same primitives issued with Xlib straight onto a full-screen window.
//   fltk_draw_bench [SECONDS-PER-RUN [ROW [TURNS]]]
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/draw/draw_bench.h"
#include "surface/x11/x11_platform.h"
#include "surface/x11/xlib_painter.h"

namespace quorex::bench {
namespace {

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
    colormap_ = DefaultColormap(display_, screen);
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
    painter_ = std::make_unique<quorex::x11::XlibPainter>(display_, window_, visual_, colormap_);
    XMapRaised(display_, window_);
    XSync(display_, False);
    Frame(frames.front());
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 1; i < frames.size(); ++i) Frame(frames[i]);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    painter_.reset();
    XDestroyWindow(display_, window_);
    XSync(display_, False);
    return elapsed.count();
  }

 private:
  // What a show's frame and yield do, straight on Xlib: the drawing, one round trip, the events.
  void Frame(const std::vector<CanvasOp>& ops) {
    for (const CanvasOp& op : ops) painter_->Paint(window_, op, width_, height_);
    XSync(display_, False);
    XEvent event;
    while (XPending(display_)) XNextEvent(display_, &event);
  }

  Display* display_;
  Visual* visual_ = nullptr;
  int width_ = 0, height_ = 0;
  Colormap colormap_ = 0;
  ::Window window_ = 0;
  std::unique_ptr<quorex::x11::XlibPainter> painter_;  // the platform's painter, on a bare window
};

}  // namespace
}  // namespace quorex::bench

int main(int argc, char** argv) {
  quorex::x11::X11Platform platform("/S");
  quorex::bench::XlibBaseline baseline;
  quorex::Platform& real = platform.Get();
  return quorex::bench::RunDrawBench("X11", real.windows, real.system, baseline, argc, argv);
}
