#include "surface/win32/win32_saver_window.h"

#include <windowsx.h>

#include "surface/win32/win32_window_class.h"

#include <algorithm>

namespace quorex::win32 {
namespace {

constexpr char kClassName[] = "QuorexSaver";
constexpr UINT_PTR kExitTimer = 1;
// Posted when another program hides the window: it is shown again once the hiding call is over.
constexpr UINT kShowAgain = WM_APP + 1;

int16_t ShiftState() {
  int16_t shift = 0;
  if (GetKeyState(VK_SHIFT) < 0) shift |= 1;
  if (GetKeyState(VK_CONTROL) < 0) shift |= 2;
  if (GetKeyState(VK_MENU) < 0) shift |= 4;
  return shift;
}

}  // namespace

Win32SaverWindow::Win32SaverWindow(SaverWindowEvents& events, int& openWindows)
    : events_(events), openWindows_(openWindows) {
  RegisterWindowClass(kClassName, nullptr);
  width_ = GetSystemMetrics(SM_CXSCREEN);
  height_ = GetSystemMetrics(SM_CYSCREEN);
  hwnd_ = CreateWindowExA(WS_EX_TOPMOST, kClassName, "Form1", WS_POPUP, 0, 0, width_, height_,
                          nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
  ++openWindows_;

  HDC screen = GetDC(hwnd_);
  memory_ = CreateCompatibleDC(screen);
  bitmap_ = CreateCompatibleBitmap(screen, width_, height_);
  ReleaseDC(hwnd_, screen);
  oldBitmap_ = SelectObject(memory_, bitmap_);
  SetCanvasSize(width_, height_);
  SetBackgroundColor(GetBackgroundColor());
}

Win32SaverWindow::~Win32SaverWindow() {
  Destroy();
  painter_.End();
  SelectObject(memory_, oldBitmap_);
  DeleteObject(bitmap_);
  DeleteDC(memory_);
}

void Win32SaverWindow::Show() {
  covers_.Show(hwnd_);
  ShowWindow(hwnd_, SW_SHOWMAXIMIZED);
  SetForegroundWindow(hwnd_);
  SetFocus(hwnd_);
  Present();
}

// A show hidden by another program would run unseen with the screen saver held off: the window
// comes back on top, with the keyboard, and WM_PAINT restores its picture.
void Win32SaverWindow::ShowAgain() {
  if (IsWindowVisible(hwnd_) && !IsIconic(hwnd_)) return;
  ShowWindow(hwnd_, SW_SHOWMAXIMIZED);
  SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(hwnd_);
  // Hidden by SetWindowPos, the window kept the focus, where the display under wine lost it:
  // the focus is set anew.
  SetFocus(nullptr);
  SetFocus(hwnd_);
}

// Windows raises a timer's interval below 10 ms to 10 ms: the window keeps the 1 ms interval
// itself, ticking from the message loop's wait. The system's timer still wakes loops that do not
// ask when the next tick is due.
void Win32SaverWindow::SetTimerEnabled(bool enabled) {
  if (!hwnd_) return;
  timerEnabled_ = enabled;
  if (enabled) {
    SetTimer(hwnd_, kExitTimer, 1, nullptr);
    nextTick_ = Counter() + TickInterval();
  } else {
    KillTimer(hwnd_, kExitTimer);
  }
}

DWORD Win32SaverWindow::DeliverDueTick() {
  if (!hwnd_ || !timerEnabled_) return INFINITE;
  const int64_t now = Counter();
  if (now >= nextTick_) {
    nextTick_ = now + TickInterval();
    events_.tmrExitNotify_Timer();
    if (!hwnd_ || !timerEnabled_) return INFINITE;
    return 1;
  }
  const int64_t perMillisecond = std::max<int64_t>(TickInterval(), 1);
  return static_cast<DWORD>((nextTick_ - now + perMillisecond - 1) / perMillisecond);
}

int64_t Win32SaverWindow::Counter() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

int64_t Win32SaverWindow::TickInterval() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart / 1000;
}

void Win32SaverWindow::Destroy() {
  if (!hwnd_) return;
  HWND closing = hwnd_;
  hwnd_ = nullptr;  // no event is raised from here on
  KillTimer(closing, kExitTimer);
  covers_.Close();
  if (screen_) {
    painter_.End();
    ReleaseDC(closing, screen_);
    screen_ = nullptr;
  }
  DestroyWindow(closing);
  --openWindows_;
}

void Win32SaverWindow::Present() {
  if (hwnd_) canvas_.EndFrame();
}

void Win32SaverWindow::Paint(const CanvasOp& op) {
  if (!hwnd_) return;
  canvas_.Draw(op);
  if (op.kind == CanvasOp::Kind::Fill) EndPaintingOnWindow();  // "fills the whole area at once"
}

void Win32SaverWindow::PaintOnWindow(const CanvasOp& op) {
  if (!screen_) {
    screen_ = GetDC(hwnd_);
    painter_.Begin(screen_);
  }
  painter_.Paint(op, width_, height_);
}

void Win32SaverWindow::EndPaintingOnWindow() {
  if (!screen_) return;
  painter_.End();
  ReleaseDC(hwnd_, screen_);
  screen_ = nullptr;
  GdiFlush();  // GDI may hold drawings back in a batch of the thread's
}

void Win32SaverWindow::PaintOnBacking(const std::vector<CanvasOp>& ops) {
  painter_.Begin(memory_);
  for (const CanvasOp& op : ops) painter_.Paint(op, width_, height_);
  painter_.End();
  if (screen_) painter_.Begin(screen_);  // within a frame
}

// Where part of the window is covered or waits to be painted, its picture is not whole.
bool Win32SaverWindow::CopyWindowToBacking() {
  if (GetUpdateRect(hwnd_, nullptr, FALSE) || !WholeWindowVisible()) return false;
  HDC screen = GetDC(hwnd_);
  BitBlt(memory_, 0, 0, width_, height_, screen, 0, 0, SRCCOPY);
  ReleaseDC(hwnd_, screen);
  return true;
}

// WM_PAINT: what needs painting, from the backing bitmap.
void Win32SaverWindow::Repaint() {
  PAINTSTRUCT paint;
  HDC screen = BeginPaint(hwnd_, &paint);
  canvas_.CatchUp();
  const RECT& part = paint.rcPaint;
  BitBlt(screen, part.left, part.top, part.right - part.left, part.bottom - part.top, memory_,
         part.left, part.top, SRCCOPY);
  EndPaint(hwnd_, &paint);
}

bool Win32SaverWindow::WholeWindowVisible() const {
  HDC screen = GetDC(hwnd_);
  HRGN visible = CreateRectRgn(0, 0, 0, 0);
  RECT box{};
  const bool whole = GetRandomRgn(screen, visible, SYSRGN) == 1 &&
                     GetRgnBox(visible, &box) == SIMPLEREGION && box.right - box.left >= width_ &&
                     box.bottom - box.top >= height_;
  DeleteObject(visible);
  ReleaseDC(hwnd_, screen);
  return whole;
}

LRESULT CALLBACK Win32SaverWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
  auto* window = reinterpret_cast<Win32SaverWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!window || window->hwnd_ != hwnd) return DefWindowProcA(hwnd, message, wParam, lParam);
  return window->Handle(message, wParam, lParam);
}

LRESULT Win32SaverWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_XBUTTONUP:
      events_.Form_Click();
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      events_.Form_KeyDown(static_cast<int16_t>(wParam & 0x7FFF), ShiftState());
      break;  // the default handling turns Alt+F4 into WM_CLOSE
    case WM_MOUSEMOVE: {
      float x = 0, y = 0;
      ToLogical(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), x, y);
      const auto buttons = static_cast<int16_t>(
          ((wParam & MK_LBUTTON) ? 1 : 0) | ((wParam & MK_RBUTTON) ? 2 : 0) |
          ((wParam & MK_MBUTTON) ? 4 : 0));
      events_.Form_MouseMove(buttons, ShiftState(), x, y);
      return 0;
    }
    case WM_TIMER:
      if (wParam == kExitTimer) DeliverDueTick();
      return 0;
    case WM_CLOSE:
      events_.Form_CloseRequested();
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      if (wParam) events_.Form_CloseRequested();
      return 0;
    case WM_SYSCOMMAND:
      // The system must not start another screen saver over this one.
      if ((wParam & 0xFFF0) == SC_SCREENSAVE) return 0;
      break;
    case WM_WINDOWPOSCHANGED:
      // Hidden by ShowWindow or SetWindowPos alike; Destroy hides a window no longer handled.
      if (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW) {
        PostMessageA(hwnd_, kShowAgain, 0, 0);
      }
      break;
    case WM_SIZE:  // minimised from outside: as good as hidden
      if (wParam == SIZE_MINIMIZED) PostMessageA(hwnd_, kShowAgain, 0, 0);
      break;
    case kShowAgain:
      ShowAgain();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Repaint();
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd_, message, wParam, lParam);
}

}  // namespace quorex::win32
