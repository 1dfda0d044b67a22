// The saver window on FLTK: borderless, override-redirect over the whole screen, holding the
// keyboard and pointer while it is shown. Drawings go straight to the window; a backing pixmap,
// brought up to date only when needed, repaints whatever was covered.
#pragma once

#include <FL/Fl_Window.H>
#include <FL/Fl_Device.H>
#include <FL/x.H>

#include <memory>

#include "surface/canvas_journal.h"
#include "surface/x11/fltk_canvas_painter.h"
#include "surface/x11/fltk_cover_window.h"
#include "surface/pixel_surface.h"

namespace quorex::x11 {

class FltkSaverWindow final : public PixelSurface {
 public:
  FltkSaverWindow(SaverWindowEvents& events, bool& open);
  ~FltkSaverWindow() override;

  void Show() override;
  void SetTimerEnabled(bool enabled) override;
  void Destroy() override;

  void Present();  // ends this frame's drawing; the yield's sync brings it to the screen
  void SetPointerVisible(bool visible);
  SaverWindowEvents& Events() { return events_; }

 protected:
  void FillCanvas(int32_t color) override;
  void CanvasLine(PixelPoint from, PixelPoint to, int32_t color) override;
  void CanvasBox(PixelPoint corner1, PixelPoint corner2, int32_t color) override;
  void CanvasCircle(PixelPoint centre, int radius, int32_t color) override;

 private:
  class Frame;
  void Draw(const CanvasOp& op);
  void EndDrawing();
  void Repaint();
  void RepaintFirstExposure();
  void CatchUpBacking();
  void RenewBacking();
  bool CopyWindowToBacking();
  static void Tick(void* self);
  static void ReportPointer(void* self);

  SaverWindowEvents& events_;
  bool& open_;
  Frame* window_ = nullptr;
  Fl_Offscreen offscreen_ = 0;
  int width_ = 0, height_ = 0;
  GC gc_ = nullptr;                       // FLTK's, for the window
  GC copyGc_ = nullptr;                   // reports what it could not copy
  CanvasJournal journal_;                 // drawn on the window, not yet on the pixmap
  FltkCanvasPainter painter_;
  bool drawing_ = false;
  Fl_Surface_Device* surface_ = nullptr;  // what FLTK drew on before this frame
  bool timer_ = false;
  std::unique_ptr<FltkCovers> covers_;  // the other monitors, while shown
};

}  // namespace quorex::x11
