// A window someone else owns, held by the display mode: a screen-saver daemon's, the preview
// pane of its settings program, or the root window. Input belongs to the owner; the show
// follows the window's size and ends with the window.
#pragma once

#include <X11/Xlib.h>

#include "surface/x11/x11_saver_window.h"
#include "surface/x11/xlib_painter.h"

namespace quorex::x11 {

class BorrowedWindow final : public HeldWindow {
 public:
  // `attributes` are the window's as fetched at start.
  BorrowedWindow(X11SaverWindow& owner, Display* display, ::Window window,
                 const XWindowAttributes& attributes);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  // The window is the owner's: showing it maps nothing, grabs nothing and hides no pointer.
  void Show() override {}
  void Draw(const CanvasOp& op) override;
  // Drawn straight on the window: nothing is left to present.
  void EndFrame() override {}
  void SetPointerVisible(bool) override {}
  // A change of the window's size rescales the picture; its destruction closes the show.
  void HandleEvent(const XEvent& event) override;
  bool Lost() const override;
  // Frees what was made for the window; the window itself stays.
  void Close() override;

 private:
  // False once the window is known to be gone; looks at the server's news every so many
  // figures, so that a long frame ends quickly when the window goes.
  bool StillThere();

  X11SaverWindow& owner_;
  Display* display_;
  ::Window window_;
  int width_, height_;
  XlibPainter painter_;
  bool closed_ = false;
  bool gone_ = false;
  unsigned figuresSinceNews_ = 0;
};

}  // namespace quorex::x11
