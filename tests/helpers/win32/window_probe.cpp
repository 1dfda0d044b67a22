// A helper of the end-to-end tests that plays another program on the desk while a show runs:
//   window_probe cover LEFT TOP WIDTH HEIGHT MILLISECONDS
//                                shows a top-most window of one plain colour (RGB 37 201 113,
//                                no colour the show draws) over that area for that long, then
//                                closes it
//   window_probe hide CLASS show|pos
//                                hides the first window of CLASS with ShowWindow(SW_HIDE) or
//                                SetWindowPos(SWP_HIDEWINDOW) and reports within how many
//                                milliseconds it is visible again; exit 1 when it stays hidden
//                                for a second, 2 when there is no such window
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/helpers/win32/pump_messages.h"

namespace {

constexpr char kProbeClass[] = "QuorexTestProbe";

int Cover(int left, int top, int width, int height, DWORD milliseconds) {
  WNDCLASSA type{};
  type.lpfnWndProc = DefWindowProcA;
  type.hInstance = GetModuleHandleA(nullptr);
  type.hbrBackground = CreateSolidBrush(RGB(37, 201, 113));
  type.lpszClassName = kProbeClass;
  RegisterClassA(&type);
  HWND window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kProbeClass,
                                "Probe", WS_POPUP, left, top, width, height, nullptr, nullptr,
                                type.hInstance, nullptr);
  if (!window) return 1;
  ShowWindow(window, SW_SHOWNOACTIVATE);
  UpdateWindow(window);
  PumpFor(milliseconds);
  DestroyWindow(window);
  std::printf("covered %dx%d+%d+%d for %lu ms\n", width, height, left, top, milliseconds);
  return 0;
}

int Hide(const char* className, const char* how) {
  HWND window = FindWindowA(className, nullptr);
  if (!window) {
    std::printf("no window of class %s\n", className);
    return 2;
  }
  if (std::strcmp(how, "pos") == 0) {
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    ShowWindow(window, SW_HIDE);
  }
  // The call acts on another process's window, which may take it a moment: the time counts from
  // when it is seen hidden. A window shown again between two looks is never seen hidden
  // ("hidden: 0"); what counts is that it is visible within a second.
  const auto seen = [window] { return IsWindowVisible(window) != FALSE; };
  DWORD start = GetTickCount();
  while (seen() && GetTickCount() - start < 1000) Sleep(1);
  std::printf("hidden: %d\n", seen() ? 0 : 1);
  start = GetTickCount();
  while (GetTickCount() - start < 1000) {
    if (seen()) {
      std::printf("visible again after %lu ms\n", GetTickCount() - start);
      return 0;
    }
    Sleep(1);
  }
  std::printf("still hidden after a second\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 7 && std::strcmp(argv[1], "cover") == 0) {
    return Cover(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                 static_cast<DWORD>(std::atol(argv[6])));
  }
  if (argc == 4 && std::strcmp(argv[1], "hide") == 0) return Hide(argv[2], argv[3]);
  std::printf("usage: window_probe cover LEFT TOP WIDTH HEIGHT MILLISECONDS | "
              "hide CLASS show|pos\n");
  return 2;
}
