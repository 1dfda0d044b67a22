// The display mode on a real X server (run by on_xvfb.sh): the show spans a window it is given,
// follows the window's size, leaves the rest of the display alone, and ends with its window.
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

// After the test library, whose names X's macros (None) would replace.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "surface/platform.h"
#include "surface/x11/display_mode.h"
#include "surface/x11/x11_platform.h"

namespace quorex::x11 {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Bounds of the non-black pixels of a window; an empty box starts inverted, e.g. {100, 100, -1,
// -1} for a 100x100 window, so that right < left means nothing is lit.
struct LitArea {
  int left, top, right, bottom;  // of the pixels that are not black; right < left when none
};

// Each test opens its own X connection; the display mode runs on the test's thread while an
// observer thread watches and then ends the show by resizing or destroying windows.
class DisplayModeWindow : public testing::Test {
 protected:
  void SetUp() override {
    // Cleared before each test because the second test sets it and it would otherwise steer the
    // display mode of later tests.
    unsetenv("XSCREENSAVER_WINDOW");
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr) << "needs an X display";
  }
  void TearDown() override {
    // Closing the connection also removes the windows this connection created that a test left
    // behind.
    if (display_) XCloseDisplay(display_);
  }

  ::Window CreateWindow(int x, int y, int width, int height) {
    // No border and a black background, so any pixel that is not black was drawn by the display
    // mode.
    const ::Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), x, y,
                                                static_cast<unsigned>(width),
                                                static_cast<unsigned>(height), 0, 0,
                                                BlackPixel(display_, DefaultScreen(display_)));
    XMapWindow(display_, window);
    // The sync makes the window exist on the server before its id is handed to the display mode.
    XSync(display_, False);
    return window;
  }

  // Rereads the window's size on every call, so the box follows a resize; a failed XGetImage gives
  // the empty box.
  LitArea LitBox(::Window window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window, &attributes);
    XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    LitArea box{attributes.width, attributes.height, -1, -1};
    for (int y = 0; image && y < attributes.height; ++y) {
      for (int x = 0; x < attributes.width; ++x) {
        if (XGetPixel(image, x, y) == 0) continue;
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
               std::max(box.bottom, y)};
      }
    }
    if (image) XDestroyImage(image);
    return box;
  }

  // Waits until the lit pixels reach every edge of a window of this size.
  bool SpansWithin(::Window window, int width, int height, std::chrono::milliseconds deadline) {
    const auto end = Clock::now() + deadline;
    for (;;) {
      const LitArea box = LitBox(window);
      // Kept so that a failed expectation can print the last box seen.
      lastBox_ = box;
      // One pixel of slack at each edge, and nothing beyond the expected size: for 240x120, right
      // must be 238 or 239, so a window still at its old or a larger size fails.
      if (box.left <= 1 && box.top <= 1 && box.right >= width - 2 && box.bottom >= height - 2 &&
          box.right < width && box.bottom < height) {
        return true;
      }
      // The deadline is checked after a look, so at least one look happens; looks are 50 ms apart.
      if (Clock::now() > end) return false;
      std::this_thread::sleep_for(50ms);
    }
  }

  // Runs the display mode here while `observer` watches on the test's own connection.
  int RunWhile(std::vector<std::string_view> arguments, const std::function<void()>& observer) {
    // RunDisplayMode blocks until the show ends, and the observer is what ends it, so the observer
    // needs its own thread.
    std::thread watcher(observer);
    const int status = RunDisplayMode(arguments);
    // Taken before the join, so it marks when the show returned rather than when the observer
    // finished.
    ended_ = Clock::now();
    watcher.join();
    return status;
  }

  // Counts the root's children; equal counts before and during the show mean it made no top-level
  // window. A failed query leaves the count at 0.
  int ChildrenOfRoot() {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count);
    if (children) XFree(children);
    return static_cast<int>(count);
  }

  // The id in decimal, as passed after --window-id.
  static std::string Id(::Window window) { return std::to_string(window); }

  Display* display_ = nullptr;
  LitArea lastBox_{};
  Clock::time_point ended_;
};

TEST_F(DisplayModeWindow, SpansTheWindowFollowsItsSizeAndEndsWithIt) {
  const ::Window window = CreateWindow(10, 20, 240, 120);
  const std::string id = Id(window);
  const int windowsBefore = ChildrenOfRoot();
  bool spannedFirst = false, spannedResized = false, pointerFree = false;
  int windowsDuring = -1;
  Clock::time_point destroyed;

  const int status = RunWhile({"--window-id", id, "--mode", "1", "--lines", "20"}, [&] {
    spannedFirst = SpansWithin(window, 240, 120, 5s);
    windowsDuring = ChildrenOfRoot();
    // Succeeds only when no other client holds the pointer, so it shows the display mode took no
    // grab.
    pointerFree = XGrabPointer(display_, window, False, 0, GrabModeAsync, GrabModeAsync, None,
                               None, CurrentTime) == GrabSuccess;
    XUngrabPointer(display_, CurrentTime);
    // Resized after the first span, so the second check proves the drawing grew to 360x200.
    XResizeWindow(display_, window, 360, 200);
    XSync(display_, False);
    spannedResized = SpansWithin(window, 360, 200, 5s);
    // Taken just before the destroy, so that ended_ minus this, checked below 2 s, is how quickly
    // the show noticed its window was gone.
    destroyed = Clock::now();
    XDestroyWindow(display_, window);
    XSync(display_, False);
  });

  EXPECT_TRUE(spannedFirst) << "lit " << lastBox_.left << "," << lastBox_.top << " to "
                            << lastBox_.right << "," << lastBox_.bottom;
  EXPECT_TRUE(spannedResized) << "lit " << lastBox_.left << "," << lastBox_.top << " to "
                              << lastBox_.right << "," << lastBox_.bottom;
  EXPECT_EQ(windowsDuring, windowsBefore) << "the show creates no window";
  EXPECT_TRUE(pointerFree) << "the show holds no grab";
  EXPECT_EQ(status, 0) << "the window's end is the show's end, not a failure";
  EXPECT_LT(ended_ - destroyed, 2s);
}

TEST_F(DisplayModeWindow, DrawsIntoTheGivenWindowBeforeTheDaemonsAndOnlyThere) {
  const ::Window daemons = CreateWindow(0, 0, 100, 100);
  const ::Window given = CreateWindow(120, 0, 100, 100);
  const std::string daemonsId = Id(daemons);
  // Overwrites any value; the id names a window meant to stand for the daemon's.
  setenv("XSCREENSAVER_WINDOW", daemonsId.c_str(), 1);

  bool givenDrawn = false;
  LitArea daemonsBox{};
  const std::string givenId = Id(given);
  // Both --root and --window-id are given: the given window must win.
  int status = RunWhile({"--root", "--window-id", givenId, "--mode", "2"}, [&] {
    givenDrawn = SpansWithin(given, 100, 100, 5s);
    // Read only after the given window is fully drawn, so a black daemon window is not just an
    // early look.
    daemonsBox = LitBox(daemons);
    XDestroyWindow(display_, given);
    XSync(display_, False);
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(givenDrawn);
  EXPECT_LT(daemonsBox.right, daemonsBox.left) << "the daemon's window stays black";

  bool daemonsDrawn = false;
  // Without --window-id the environment's window is drawn, and destroying it ends this second
  // show.
  status = RunWhile({"--root", "--mode", "3", "--thickness", "3"}, [&] {
    daemonsDrawn = SpansWithin(daemons, 100, 100, 5s);
    XDestroyWindow(display_, daemons);
    XSync(display_, False);
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(daemonsDrawn) << "without --window-id the daemon's window, not the root";
}

TEST_F(DisplayModeWindow, AWindowThatIsGoneOrCannotBeDrawnOnIsRefused) {
  const ::Window gone = CreateWindow(0, 0, 50, 50);
  // Destroyed at once, so its id names no window when the display mode looks it up.
  XDestroyWindow(display_, gone);
  XSync(display_, False);
  const std::string goneId = Id(gone);
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunDisplayMode(std::vector<std::string_view>{"--window-id", goneId}), 2);
  std::string message = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(message.starts_with("quorex: no window 0x")) << message;
  // The only newline is the last character.
  EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line";

  XSetWindowAttributes none{};
  // An InputOnly window needs border width 0, depth 0 and CopyFromParent; it exists but cannot be
  // drawn on.
  const ::Window inputOnly = XCreateWindow(display_, DefaultRootWindow(display_), 0, 0, 50, 50,
                                           0, 0, InputOnly, CopyFromParent, 0, &none);
  XSync(display_, False);
  const std::string inputOnlyId = Id(inputOnly);
  testing::internal::CaptureStderr();
  // The single-dash spelling must reach the same window check.
  EXPECT_EQ(RunDisplayMode(std::vector<std::string_view>{"-window-id", inputOnlyId}), 2);
  message = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(message.ends_with("cannot be drawn on\n")) << message;
  XDestroyWindow(display_, inputOnly);
}

// Empty handlers, so nothing the window receives changes what is drawn.
class NoEvents final : public SaverWindowEvents {
 public:
  void Form_Click() override {}
  void Form_KeyDown(int16_t, int16_t) override {}
  void Form_MouseMove(int16_t, int16_t, float, float) override {}
  void Form_CloseRequested() override {}
  void tmrExitNotify_Timer() override {}
};

// Every kind of figure the modes draw, with the pens they use, in several colours.
void DrawSampler(DrawingSurface& surface) {
  constexpr auto kSegment = static_cast<int16_t>(FirstPointGiven | ColorGiven);
  constexpr auto kFromCurrent = static_cast<int16_t>(ColorGiven);
  constexpr auto kBox = static_cast<int16_t>(FirstPointGiven | ColorGiven | Box);
  surface.SetBackgroundColor(0);
  // Both axes span -300 to 300, so figures at ±280 stay inside and the line to y 320 crosses the
  // edge.
  surface.SetScale(-300, -300, 300, 300);
  int32_t color = 0x3050F0;
  // Pens 1, 2, 3 and 7 place their figures at left = pen * 30 - 250: -220, -190, -160 and -40.
  for (const int16_t pen : {int16_t{1}, int16_t{2}, int16_t{3}, int16_t{7}}) {
    surface.SetPenWidth(pen);
    const auto left = static_cast<float>(pen * 30 - 250);
    surface.DrawLine(kSegment, left, -280, left + 41.5f, -200, color);
    surface.DrawLine(kFromCurrent, 0, 0, left + 10, -150, color ^ 0xFFFF);
    surface.DrawLine(kBox, left, -100, left + 23, -60, color);
    surface.DrawLine(kSegment, left, -40, left, -40, 0xFFFFFF);  // a point
    surface.SetForegroundColor(color + 0x101010 * pen);
    surface.DrawCircle(left, 60, 14.5f + static_cast<float>(pen));
    // A circle smaller than a pixel.
    surface.DrawCircle(left, 150, 0.6f);
    surface.DrawLine(FirstPointGiven, left, 200, -left, 320, 0);  // beyond the edge
    // Mixes the colour for the next pen within 24 bits: 0x3050F0 * 7 + 0x2345 = 0x15259D5, masked
    // to 0x5259D5.
    color = (color * 7 + 0x2345) & 0xFFFFFF;
  }
}

// Pixels row by row, each masked to 24 bits so that only the colour bits are compared; empty when
// XGetImage fails.
std::vector<unsigned long> Pixels(Display* display, ::Window window, int width, int height) {
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  std::vector<unsigned long> pixels;
  for (int y = 0; image && y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
  }
  if (image) XDestroyImage(image);
  return pixels;
}

// A borrowed window shows exactly the pixels of the program's own full-screen window: nothing
// but the way the window was obtained differs between the two ways in.
TEST_F(DisplayModeWindow, ABorrowedWindowShowsThePictureOfTheOwnedOne) {
  const Screen* screen = DefaultScreenOfDisplay(display_);
  const int width = WidthOfScreen(screen), height = HeightOfScreen(screen);
  NoEvents events;

  const ::Window window = CreateWindow(0, 0, width, height);
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window, &attributes);
  std::vector<unsigned long> borrowed;
  {
    // The borrowed way in: this connection and window are handed over; the block ends the platform
    // before the window is destroyed.
    X11Platform platform({display_, window, attributes}, DisplayModeOptions{});
    std::unique_ptr<SaverWindow> saver = platform.Get().windows.CreateSaverWindow(events);
    saver->Show();
    DrawSampler(*saver);
    platform.Get().windows.DoEvents();
    borrowed = Pixels(display_, window, width, height);
    saver->Destroy();
  }
  XDestroyWindow(display_, window);
  XSync(display_, False);

  // The owned way in: the program makes its own full-screen window.
  X11Platform owned("/S");
  WindowSystem& windows = owned.Get().windows;
  std::unique_ptr<SaverWindow> saver = windows.CreateSaverWindow(events);
  saver->Show();
  DrawSampler(*saver);
  windows.DoEvents();
  windows.DoEvents();
  // The root read at full screen size gives the owned window's pixels in the same order as the
  // borrowed window at 0,0.
  const std::vector<unsigned long> fullScreen =
      Pixels(display_, DefaultRootWindow(display_), width, height);
  saver->Destroy();
  windows.DoEvents();

  // Stops the test before the loop could index past the shorter vector.
  ASSERT_EQ(borrowed.size(), fullScreen.size());
  size_t differing = 0, lit = 0;
  for (size_t i = 0; i < fullScreen.size(); ++i) {
    differing += borrowed[i] != fullScreen[i];
    lit += fullScreen[i] != 0;
  }
  // Guards against two empty pictures matching trivially.
  EXPECT_GT(lit, 1000u) << "the sampler draws";
  EXPECT_EQ(differing, 0u) << "of " << lit << " lit pixels";
}

}  // namespace
}  // namespace quorex::x11
