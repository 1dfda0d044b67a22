// The program's own saver window on FLTK: borderless, override-redirect over the primary
// monitor, black covers over the others, holding the keyboard and pointer while it is shown and
// watched against other X clients. Drawings go straight to the window; a backing pixmap,
// brought up to date only when needed, repaints whatever was covered.
#pragma once

#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <memory>
#include <optional>
#include <vector>

#include "surface/backed_canvas.h"
#include "surface/x11/fltk_cover_window.h"
#include "surface/x11/x11_saver_window.h"
#include "surface/x11/xlib_painter.h"

namespace quorex::x11 {

class OwnedWindow final : public HeldWindow, private BackedCanvas::Target {
 public:
  explicit OwnedWindow(X11SaverWindow& owner);
  ~OwnedWindow() override;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Show() override;
  void Draw(const CanvasOp& op) override;
  void EndFrame() override;
  void SetPointerVisible(bool visible) override;
  // FLTK delivers the window's events to its handlers.
  void HandleEvent(const XEvent&) override {}
  bool Lost() const override;
  void Close() override;

 private:
  class Frame;
  void PaintOnWindow(const CanvasOp& op) override;
  void EndPaintingOnWindow() override {}
  void PaintOnBacking(const std::vector<CanvasOp>& ops) override;
  bool CopyWindowToBacking() override;
  void Repaint();
  void RepaintFirstExposure();
  static void ReportPointer(void* self);

  X11SaverWindow& owner_;
  Frame* window_ = nullptr;
  ::Window xid_ = 0;
  Pixmap backing_ = 0;
  int width_ = 0, height_ = 0;
  GC copyGc_ = nullptr;  // reports what it could not copy
  std::optional<XlibPainter> painter_;
  BackedCanvas canvas_{*this};
  std::unique_ptr<FltkCovers> covers_;  // the other monitors, while shown
};

}  // namespace quorex::x11
