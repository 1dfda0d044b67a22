// For the tests' helper programs: waits while delivering this thread's messages, so that a window
// of the helper answers the calls another process makes to it (EnableWindow sends WM_ENABLE).
#pragma once

#include <windows.h>

inline void PumpFor(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  do {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    Sleep(10);
  } while (GetTickCount() - start < milliseconds);
}
