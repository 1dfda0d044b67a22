// The saver window on GDI: a top-most borderless window over the primary screen. Drawings go
// straight to the window; a backing bitmap, brought up to date only when needed, repaints it on
// WM_PAINT. Hidden by another program, the window comes back on top.
#pragma once

#include <windows.h>

#include <cstdint>

#include "surface/canvas_journal.h"
#include "surface/pixel_surface.h"
#include "surface/win32/win32_cover_window.h"
#include "surface/win32/win32_canvas_painter.h"

namespace quorex::win32 {

class Win32SaverWindow final : public PixelSurface {
 public:
  Win32SaverWindow(SaverWindowEvents& events, int& openWindows);
  ~Win32SaverWindow() override;

  void Show() override;
  void SetTimerEnabled(bool enabled) override;
  void Destroy() override;

  void Present();  // ends this frame's drawing on the window
  HWND Handle() const { return hwnd_; }
  // Delivers the timer's tick when it is due; returns the milliseconds to the next, INFINITE
  // while the timer is off.
  DWORD DeliverDueTick();

 protected:
  void FillCanvas(int32_t color) override;
  void CanvasLine(PixelPoint from, PixelPoint to, int32_t color) override;
  void CanvasBox(PixelPoint corner1, PixelPoint corner2, int32_t color) override;
  void CanvasCircle(PixelPoint centre, int radius, int32_t color) override;

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  static int64_t Counter();
  static int64_t TickInterval();  // 1 ms in counter units
  void Draw(const CanvasOp& op);
  void Flush();
  void Paint();
  void ShowAgain();  // after another program has hidden the window
  void CatchUpBacking();
  void RenewBacking();
  bool WholeWindowVisible() const;

  SaverWindowEvents& events_;
  int& openWindows_;
  HWND hwnd_ = nullptr;
  HDC memory_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
  HDC screen_ = nullptr;       // the window's, during a frame
  bool timerEnabled_ = false;
  int64_t nextTick_ = 0;
  CanvasJournal journal_;      // drawn on the window, not yet on the bitmap
  GdiCanvasPainter painter_;
  int width_ = 0, height_ = 0;
  Win32Covers covers_;  // the other monitors, while shown
};

}  // namespace quorex::win32
