// The drawing benchmark on GDI: the show on the Windows platform beside the direct-draw limit,
// the same primitives drawn with GDI's own calls straight onto a full-screen window.
//   gdi_draw_bench [SECONDS-PER-RUN [ROW [TURNS]]]
#include <windows.h>

#include <chrono>

#include "bench/draw/draw_bench.h"
#include "surface/win32/win32_canvas_painter.h"
#include "surface/win32/win32_platform.h"

namespace quorex::bench {
namespace {

constexpr char kClassName[] = "QuorexBaseline";

class GdiBaseline final : public Baseline {
 public:
  GdiBaseline() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);
    width_ = GetSystemMetrics(SM_CXSCREEN);
    height_ = GetSystemMetrics(SM_CYSCREEN);
  }
  int Width() const override { return width_; }
  int Height() const override { return height_; }

  double Replay(const RecordedFrames& frames) override {
    window_ = CreateWindowExA(WS_EX_TOPMOST, kClassName, "Baseline", WS_POPUP, 0, 0, width_,
                              height_, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ShowWindow(window_, SW_SHOWMAXIMIZED);
    Frame(frames.front());
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 1; i < frames.size(); ++i) Frame(frames[i]);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    DestroyWindow(window_);
    return elapsed.count();
  }

 private:
  // What a show's frame and yield do, straight on GDI and the message queue.
  void Frame(const std::vector<CanvasOp>& ops) {
    HDC screen = GetDC(window_);
    painter_.Begin(screen);
    for (const CanvasOp& op : ops) painter_.Paint(op, width_, height_);
    painter_.End();
    ReleaseDC(window_, screen);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }

  int width_ = 0, height_ = 0;
  HWND window_ = nullptr;
  win32::GdiCanvasPainter painter_;  // GDI's calls for each primitive, a pen per colour
};

}  // namespace
}  // namespace quorex::bench

int main(int argc, char** argv) {
  quorex::win32::Win32Platform platform;
  quorex::bench::GdiBaseline baseline;
  quorex::Platform& real = platform.Get();
  return quorex::bench::RunDrawBench("GDI (wine)", real.windows, real.system, baseline, argc,
                                     argv);
}
