// The saver window on X11, whichever way its X window was obtained: the program's own
// full-screen window (owned) or one another program gives it (borrowed). Both are drawn on with
// the one Xlib painter; they differ in how the window is obtained and what it does with input.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <memory>

#include "surface/pixel_surface.h"

namespace quorex::x11 {

// The X window the show draws in, as the program holds it.
class HeldWindow {
 public:
  virtual ~HeldWindow() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void Show() = 0;
  virtual void Draw(const CanvasOp& op) = 0;
  // Ends the frame's drawing; the yield's round trip then brings it to the screen.
  virtual void EndFrame() = 0;
  virtual void SetPointerVisible(bool visible) = 0;
  // An event of the X connection, for windows whose events the toolkit does not deliver.
  virtual void HandleEvent(const XEvent& event) = 0;
  // True once the window has gone without the show closing it.
  virtual bool Lost() const = 0;
  // Lets go of the window; afterwards it draws nothing and reports nothing.
  virtual void Close() = 0;
};

class X11SaverWindow final : public PixelSurface {
 public:
  // `hold` obtains the X window for this saver window; `open` is true while it is open.
  X11SaverWindow(SaverWindowEvents& events, bool& open,
                 const std::function<std::unique_ptr<HeldWindow>(X11SaverWindow&)>& hold);
  ~X11SaverWindow() override;

  void Show() override { held_->Show(); }
  void SetTimerEnabled(bool enabled) override { timer_ = enabled && open_; }
  void Destroy() override;

  bool TimerEnabled() const { return timer_; }
  SaverWindowEvents& Events() { return events_; }
  HeldWindow& Held() { return *held_; }
  // The window took a new size: the logical system spans it, and the picture starts anew.
  void Resize(int width, int height);

 protected:
  void Paint(const CanvasOp& op) override;

 private:
  SaverWindowEvents& events_;
  bool& open_;
  bool timer_ = false;
  std::unique_ptr<HeldWindow> held_;
};

}  // namespace quorex::x11
