// The saver window on GDI: a top-most borderless window over the primary screen. Drawings go
// straight to the window; a backing bitmap, brought up to date only when needed, repaints it on
// WM_PAINT. Hidden by another program, the window comes back on top.
#pragma once

#include <windows.h>

#include <cstdint>

#include "surface/backed_canvas.h"
#include "surface/pixel_surface.h"
#include "surface/win32/win32_cover_window.h"
#include "surface/win32/win32_canvas_painter.h"

namespace quorex::win32 {

class Win32SaverWindow final : public PixelSurface, private BackedCanvas::Target {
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
  void Paint(const CanvasOp& op) override;

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  static int64_t Counter();
  static int64_t TickInterval();  // 1 ms in counter units
  void PaintOnWindow(const CanvasOp& op) override;
  void EndPaintingOnWindow() override;
  void PaintOnBacking(const std::vector<CanvasOp>& ops) override;
  bool CopyWindowToBacking() override;
  void Repaint();
  void ShowAgain();  // after another program has hidden the window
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
  GdiCanvasPainter painter_;
  BackedCanvas canvas_{*this};
  int width_ = 0, height_ = 0;
  Win32Covers covers_;  // the other monitors, while shown
};

}  // namespace quorex::win32
