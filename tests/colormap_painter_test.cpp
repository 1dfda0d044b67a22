// The painter on an 8-bit PseudoColor display (run by on_xvfb.sh --depth 8): however many
// colours the show asks for, it takes a bounded part of the shared colour map, draws each colour
// near what was asked and never black in its place, and gives the map back at the end.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

// After the test library, whose names X's macros (None) would replace.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "surface/colors.h"
#include "surface/x11/xlib_painter.h"

namespace quorex::x11 {
namespace {

class ColormapPainter : public testing::Test {
 protected:
  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr) << "needs an X display";
    ASSERT_EQ(DefaultVisual(display_, DefaultScreen(display_))->c_class, PseudoColor)
        << "needs an 8-bit PseudoColor screen";
    colormap_ = DefaultColormap(display_, DefaultScreen(display_));
    const int screen = DefaultScreen(display_);
    canvas_ = XCreatePixmap(display_, DefaultRootWindow(display_), 8, 8,
                            static_cast<unsigned>(DefaultDepth(display_, screen)));
  }
  void TearDown() override {
    if (!display_) return;
    XFreePixmap(display_, canvas_);
    XCloseDisplay(display_);
  }

  // The cells another program could still take for itself, counted from a second connection.
  int CellsLeftForOthers() {
    Display* other = XOpenDisplay(nullptr);
    const Colormap map = DefaultColormap(other, DefaultScreen(other));
    std::vector<unsigned long> taken;
    unsigned long pixel = 0;
    while (XAllocColorCells(other, map, False, nullptr, 0, &pixel, 1)) taken.push_back(pixel);
    XCloseDisplay(other);  // gives them back
    return static_cast<int>(taken.size());
  }

  // The colour of the pixel at (0, 0) of the canvas.
  XColor Shown() {
    XImage* image = XGetImage(display_, canvas_, 0, 0, 1, 1, AllPlanes, ZPixmap);
    XColor shown{};
    shown.pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    XQueryColor(display_, colormap_, &shown);
    return shown;
  }

  Display* display_ = nullptr;
  Colormap colormap_ = 0;
  Pixmap canvas_ = 0;
};

int Distance(unsigned short shown, uint8_t wanted) { return std::abs(shown / 257 - wanted); }

TEST_F(ColormapPainter, TakesABoundedPaletteDrawsNearColoursAndGivesTheMapBack) {
  const int before = CellsLeftForOthers();
  ASSERT_GT(before, 150) << "a fresh 8-bit map has most of its cells free";
  int during = 0, black = 0, far = 0;
  {
    XlibPainter painter(display_, canvas_, DefaultVisual(display_, DefaultScreen(display_)),
                        colormap_);
    uint32_t seed = 12345;
    for (int i = 0; i < 1000; ++i) {
      seed = seed * 1103515245 + 12345;
      const auto color = static_cast<int32_t>((seed >> 8) & 0xFFFFFF) | 0x010101;  // never black
      painter.Paint(canvas_, {CanvasOp::Kind::Fill, 1, color, {}, {}, 0}, 8, 8);
      const XColor shown = Shown();
      black += shown.red == 0 && shown.green == 0 && shown.blue == 0 &&
               (RedOf(color) > 32 || GreenOf(color) > 32 || BlueOf(color) > 32);
      // Half a step of the cube, with rounding.
      far += std::max({Distance(shown.red, RedOf(color)), Distance(shown.green, GreenOf(color)),
                       Distance(shown.blue, BlueOf(color))}) > 33;
    }
    during = CellsLeftForOthers();
  }
  XSync(display_, False);
  EXPECT_EQ(black, 0) << "a colour the map could not give is never drawn black";
  EXPECT_EQ(far, 0) << "colours drawn within half a step of the palette";
  EXPECT_GE(during, before - 125) << "at most the palette's cells taken";
  EXPECT_GT(during, 0) << "other programs still get colours";
  EXPECT_EQ(CellsLeftForOthers(), before) << "the palette given back";
}

// A full map: every entry of the palette falls back on colours the map already holds.
TEST_F(ColormapPainter, AFullMapStillGivesColoursOtherThanBlack) {
  Display* other = XOpenDisplay(nullptr);
  const Colormap map = DefaultColormap(other, DefaultScreen(other));
  std::vector<unsigned long> taken;
  unsigned long pixel = 0;
  while (XAllocColorCells(other, map, False, nullptr, 0, &pixel, 1)) taken.push_back(pixel);
  for (size_t i = 0; i < taken.size(); ++i) {  // a grey ramp in every free cell
    XColor grey{};
    grey.pixel = taken[i];
    grey.red = grey.green = grey.blue = static_cast<unsigned short>(i * 65535 / taken.size());
    grey.flags = DoRed | DoGreen | DoBlue;
    XStoreColor(other, map, &grey);
  }
  XSync(other, False);
  {
    XlibPainter painter(display_, canvas_, DefaultVisual(display_, DefaultScreen(display_)),
                        colormap_);
    painter.Paint(canvas_, {CanvasOp::Kind::Fill, 1, 0xFFFFFF, {}, {}, 0}, 8, 8);
    const XColor white = Shown();
    EXPECT_GT(white.red / 257 + white.green / 257 + white.blue / 257, 600) << "white stays light";
    painter.Paint(canvas_, {CanvasOp::Kind::Fill, 1, 0x808080, {}, {}, 0}, 8, 8);
    const XColor grey = Shown();
    EXPECT_GT(grey.red / 257, 64) << "grey is not drawn black";
  }
  XCloseDisplay(other);
}

}  // namespace
}  // namespace quorex::x11
