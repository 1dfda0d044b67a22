// The saver window of the display mode: a window someone else owns (a screen-saver daemon's,
// the preview pane of its settings program, or the root window), drawn on directly with
// Xlib. The pens and shapes are those of the FLTK saver window, so the pictures are alike.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <unordered_map>

#include "surface/pixel_surface.h"

namespace quorex::x11 {

class XlibWindowSurface final : public PixelSurface {
 public:
  // `attributes` are the window's as fetched at start; `open` is true while this surface is.
  XlibWindowSurface(Display* display, ::Window window, const XWindowAttributes& attributes,
                    SaverWindowEvents& events, bool& open);
  ~XlibWindowSurface() override;

  // The window is the owner's: showing it maps nothing, grabs nothing and hides no pointer.
  void Show() override {}
  void SetTimerEnabled(bool enabled) override { timer_ = enabled; }
  // Lets go of the window and frees what was made for it; the window itself stays.
  void Destroy() override;

  bool TimerEnabled() const { return timer_; }
  SaverWindowEvents& Events() { return events_; }
  // A change of the window's size rescales the picture; its destruction closes the show.
  void HandleEvent(const XEvent& event);

 protected:
  void FillCanvas(int32_t color) override;
  void CanvasLine(PixelPoint from, PixelPoint to, int32_t color) override;
  void CanvasBox(PixelPoint corner1, PixelPoint corner2, int32_t color) override;
  void CanvasCircle(PixelPoint centre, int radius, int32_t color) override;

 private:
  // False once the window is known to be gone; looks at the server's news every so many
  // figures, so that a long frame ends quickly when the window goes.
  bool WindowStillThere(int32_t color);
  void UsePen(int32_t color);
  unsigned long PixelOf(int32_t color);

  Display* display_;
  ::Window window_;
  Visual* visual_;
  Colormap colormap_;
  SaverWindowEvents& events_;
  bool& open_;
  GC gc_ = nullptr;
  int width_, height_;
  int32_t color_ = -1;
  int lineWidth_ = -1;
  bool timer_ = false;
  bool gone_ = false;
  unsigned figuresSinceNews_ = 0;
  std::unordered_map<int32_t, unsigned long> allocated_;  // colours of a colormapped visual
};

}  // namespace quorex::x11
