// Checks the show's pixels on X11 from outside the program's drawing code: a seeded show with a
// still clock must leave on screen exactly what its recorded primitives leave when drawn with
// FLTK's calls into an offscreen pixmap (the way every frame used to reach the screen), before
// and after a window of another X client has covered part of it and gone, also when frames were
// drawn while it was covered. Prints one line per check; the exit status is the number failed.
//   show_pixels_check
#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/program.h"
#include "bench/draw/bench_settings.h"
#include "bench/draw/canvas_recording.h"
#include "bench/draw/hooked_windows.h"
#include "surface/x11/x11_platform.h"

namespace quorex::bench {
namespace {

struct Case {
  const char* name;
  DrawRow row;
  int coverAt;    // the frame after which another client's window covers the middle
  int uncoverAt;  // the frame after which it goes; the show ends here
};

// 1000 lines fill the window's journal of drawings every few dozen frames, so that the backing
// picture is renewed while part of the window is covered.
constexpr Case kCases[] = {
    {"one line", {1, 1, 1}, 40, 40},
    {"1000 lines, drawn on while covered", {1, 1000, 1}, 10, 90},
    {"boxes of width 10", {2, 100, 10}, 30, 60},
    {"circles", {3, 100, 1}, 30, 30},
    {"a trail of wide boxes", {6, 1000, 100}, 5, 12},
};

using Picture = std::vector<unsigned long>;

Picture Read(Drawable drawable, int width, int height) {
  XImage* image = XGetImage(fl_display, drawable, 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  Picture picture;
  if (!image) return picture;
  picture.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
  }
  XDestroyImage(image);
  return picture;
}

Picture ReadScreen(int width, int height) {
  XSync(fl_display, False);
  return Read(RootWindow(fl_display, fl_screen), width, height);
}

// The recorded frames drawn as every frame used to be: FLTK's calls into an offscreen pixmap.
Picture DrawnOffscreen(const RecordedFrames& frames, int width, int height) {
  Fl_Offscreen offscreen = fl_create_offscreen(width, height);
  fl_begin_offscreen(offscreen);
  for (const auto& frame : frames) {
    for (const CanvasOp& op : frame) {
      fl_color(static_cast<uchar>(op.color & 0xFF), static_cast<uchar>((op.color >> 8) & 0xFF),
               static_cast<uchar>((op.color >> 16) & 0xFF));
      const int pen = op.penWidth > 1 ? op.penWidth : 0;
      fl_line_style(pen ? FL_SOLID | FL_CAP_ROUND : FL_SOLID, pen);
      if (op.kind == CanvasOp::Kind::Fill) fl_rectf(0, 0, width, height);
      if (op.kind == CanvasOp::Kind::Line) fl_line(op.a.x, op.a.y, op.b.x, op.b.y);
      if (op.kind == CanvasOp::Kind::Box) {
        fl_rect(std::min(op.a.x, op.b.x), std::min(op.a.y, op.b.y),
                std::abs(op.a.x - op.b.x) + 1, std::abs(op.a.y - op.b.y) + 1);
      }
      if (op.kind == CanvasOp::Kind::Circle) {
        fl_arc(op.a.x - op.radius, op.a.y - op.radius, 2 * op.radius + 1, 2 * op.radius + 1, 0,
               360);
      }
    }
  }
  fl_line_style(FL_SOLID, 0);
  fl_end_offscreen();
  Picture picture = Read(offscreen, width, height);
  fl_delete_offscreen(offscreen);
  return picture;
}

// Another X client's window over the middle of the screen, mapped until destroyed.
class CoveringClient {
 public:
  CoveringClient(int width, int height) : display_(XOpenDisplay(nullptr)) {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(display_, DefaultScreen(display_));
    window_ = XCreateWindow(display_, DefaultRootWindow(display_), width / 4, height / 4,
                            static_cast<unsigned>(width / 2), static_cast<unsigned>(height / 2),
                            0, CopyFromParent, InputOutput, CopyFromParent,
                            CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display_, window_);
    XSync(display_, False);
  }
  ~CoveringClient() {
    XDestroyWindow(display_, window_);
    XSync(display_, False);
    XCloseDisplay(display_);
  }

 private:
  Display* display_;
  ::Window window_;
};

// Lets the show's window handle what the server sent it, for a while, drawing nothing.
void DeliverEvents() {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < end) Fl::wait(0.02);
}

int failures = 0;

void Check(bool passed, const std::string& what) {
  std::printf("  %s: %s\n", passed ? "ok" : "FAILED", what.c_str());
  if (!passed) ++failures;
}

size_t Differences(const Picture& a, const Picture& b) {
  if (a.size() != b.size()) return std::max(a.size(), b.size());
  size_t count = 0;
  for (size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
  return count;
}

void CheckPictures(const Picture& shown, const Picture& expected, const std::string& what) {
  const size_t differences = Differences(shown, expected);
  Check(!shown.empty() && differences == 0,
        what + (differences ? " (" + std::to_string(differences) + " pixels differ)" : ""));
}

void RunCase(const Case& c, Platform& real, int width, int height) {
  Picture beforeCover, afterCover;
  std::unique_ptr<CoveringClient> cover;
  auto afterYield = [&](int64_t frame) {
    if (frame == c.coverAt) {
      beforeCover = ReadScreen(width, height);
      cover = std::make_unique<CoveringClient>(width, height);
      DeliverEvents();
      Check(Differences(ReadScreen(width, height), beforeCover) > 0,
            std::string(c.name) + ": another client's window covers part of the show");
    }
    if (frame < c.uncoverAt) return true;
    cover.reset();
    DeliverEvents();
    afterCover = ReadScreen(width, height);
    return false;
  };
  test::TestPlatform fixed;
  StoreRow(fixed, c.row);
  HookedWindows windows(real.windows, afterYield);
  Platform platform{windows, fixed.settings, fixed.random, fixed.clock, real.system, "/S"};
  RunProgram(platform);

  CheckPictures(beforeCover, DrawnOffscreen(RecordFrames(c.row, width, height, c.coverAt), width,
                                            height),
                std::string(c.name) + ": the screen holds exactly the recorded primitives");
  CheckPictures(afterCover, DrawnOffscreen(RecordFrames(c.row, width, height, c.uncoverAt),
                                           width, height),
                std::string(c.name) + ": the whole picture is back once the window has gone");
}

}  // namespace
}  // namespace quorex::bench

int main() {
  quorex::x11::X11Platform platform("/S");
  int x = 0, y = 0, width = 0, height = 0;
  Fl::screen_xywh(x, y, width, height, 0);
  for (const quorex::bench::Case& c : quorex::bench::kCases) {
    quorex::bench::RunCase(c, platform.Get(), width, height);
  }
  return quorex::bench::failures;
}
