/*
 * Opens black top-most popups over the monitors that Desk's Covered returns, for one show, and
 * passes their input to the saver window. Show registers the class, collects every monitor through
 * AddMonitor and opens a cover on each; each cover keeps the saver window's handle in its user
 * data, which CoverProcedure reads. Close clears that handle before destroying the cover, so a
 * late message gets only default handling. A cover hidden from outside posts itself a message and
 * shows itself again, top-most, once that message is handled.
 */
#include "surface/win32/win32_cover_window.h"

#include <windowsx.h>

#include "surface/monitors.h"
#include "surface/win32/win32_window_class.h"

namespace quorex::win32 {
namespace {

constexpr char kClassName[] = "QuorexCover";
// Posted when another program hides a cover: it is shown again once the hiding call is over.
constexpr UINT kShowAgain = WM_APP + 1;

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM desk) {
  auto& found = *reinterpret_cast<Desk*>(desk);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  // A monitor whose information cannot be read is skipped, and enumeration goes on.
  if (!GetMonitorInfoA(monitor, &info)) return TRUE;
  const RECT& area = info.rcMonitor;
  // The index is taken before the push, so it is the position this monitor is about to get.
  if (info.dwFlags & MONITORINFOF_PRIMARY) found.primary = found.monitors.size();
  found.monitors.push_back(
      {area.left, area.top, area.right - area.left, area.bottom - area.top});
  return TRUE;
}

std::vector<Monitor> OtherMonitors() {
  Desk desk;
  EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&desk));
  return desk.Covered();
}

// Input on a cover is the saver window's input.
LRESULT CALLBACK CoverProcedure(HWND cover, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto saver = reinterpret_cast<HWND>(GetWindowLongPtrA(cover, GWLP_USERDATA));
  // Without a saver window handle (after Close) the cover behaves as a plain window.
  if (!saver) return DefWindowProcA(cover, message, wParam, lParam);
  switch (message) {
    case WM_MOUSEACTIVATE:
      // Clicking a cover never activates it, so the saver window keeps the focus.
      return MA_NOACTIVATE;
    case WM_WINDOWPOSCHANGED:
      if (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW) {
        PostMessageA(cover, kShowAgain, 0, 0);
      }
      return DefWindowProcA(cover, message, wParam, lParam);
    case kShowAgain:  // a closed show's covers no longer get here
      if (!IsWindowVisible(cover)) {
        SetWindowPos(cover, HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
      }
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_XBUTTONUP: {
      POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // With a saver window whose client area starts at (0, 0) and a cover at left 1024, the point
      // (10, 5) becomes (1034, 5).
      MapWindowPoints(cover, saver, &at, 1);
      // Coordinates left of or above the saver window are negative; MAKELPARAM keeps their low 16
      // bits, which GET_X_LPARAM and GET_Y_LPARAM read back as signed.
      return SendMessageA(saver, message, wParam, MAKELPARAM(at.x, at.y));
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CLOSE:
      return SendMessageA(saver, message, wParam, lParam);
    default:
      return DefWindowProcA(cover, message, wParam, lParam);
  }
}

HWND OpenCover(const Monitor& monitor, HWND saver) {
  HWND cover = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kClassName,
                               "Cover", WS_POPUP, monitor.left, monitor.top, monitor.width,
                               monitor.height, nullptr, nullptr, GetModuleHandleA(nullptr),
                               nullptr);
  if (!cover) return nullptr;
  SetWindowLongPtrA(cover, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(saver));
  // Until this point the class's registered procedure handled the cover's creation messages.
  SetWindowLongPtrA(cover, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CoverProcedure));
  ShowWindow(cover, SW_SHOWNOACTIVATE);
  return cover;
}

}  // namespace

Win32Covers::~Win32Covers() { Close(); }

void Win32Covers::Show(HWND saver) {
  // A second Show while covers are open opens no more.
  if (!covers_.empty()) return;
  RegisterWindowClass(kClassName, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  for (const Monitor& monitor : OtherMonitors()) {
    if (HWND cover = OpenCover(monitor, saver)) covers_.push_back(cover);
  }
}

void Win32Covers::Close() {
  for (HWND cover : covers_) {
    SetWindowLongPtrA(cover, GWLP_USERDATA, 0);  // no more input reaches the closing show
    DestroyWindow(cover);
  }
  covers_.clear();
}

}  // namespace quorex::win32
