// A helper of the end-to-end tests that looks at the setup dialog as a user's eyes and Screen
// Saver Settings would:
//   dialog_probe fit             builds the program's dialog in this process (a font cannot be
//                                read across processes) and measures every caption in its
//                                control's font against the room the control gives it; exit 1
//                                when one does not fit
//   dialog_probe owner PROGRAM ARGUMENTS
//                                opens a window standing for Screen Saver Settings, starts
//                                PROGRAM with ARGUMENTS (%u becomes that window's handle), and
//                                reports the dialog's owner, the window's enabled state while
//                                the dialog is open and after it has closed, and the dialog's
//                                place on the screen
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "setup/setup_controls.h"
#include "tests/helpers/win32/pump_messages.h"
#include "surface/win32/win32_setup_window.h"

namespace {

constexpr char kDialogCaption[] = "Quorex - Setup";

HWND WaitForDialog(DWORD process, DWORD milliseconds) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < milliseconds) {
    for (HWND window = FindWindowA(nullptr, kDialogCaption); window;
         window = FindWindowExA(nullptr, window, nullptr, kDialogCaption)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(window, &owner);
      if ((process == 0 || owner == process) && IsWindowVisible(window)) return window;
    }
    PumpFor(50);
  }
  return nullptr;
}

// The room a control gives its caption, in pixels: an option button's text stands to the right
// of its round mark and the gap after it; a frame's caption sits between two short rules.
int CaptionRoom(HWND control, const char* kind, int dpi) {
  RECT client{};
  GetClientRect(control, &client);
  const LONG style = GetWindowLongA(control, GWL_STYLE);
  if (std::strcmp(kind, "Button") == 0 || std::strcmp(kind, "BUTTON") == 0) {
    switch (style & BS_TYPEMASK) {
      case BS_AUTORADIOBUTTON:
      case BS_RADIOBUTTON: return client.right - MulDiv(13 + 5, dpi, 96);
      case BS_GROUPBOX: return client.right - MulDiv(2 * 8, dpi, 96);
      default: return client.right - MulDiv(2 * 4, dpi, 96);
    }
  }
  if (_stricmp(kind, "Edit") == 0) return client.right - MulDiv(2 * 2, dpi, 96);
  return client.right;
}

struct FitReport {
  bool allFit = true;
  int dpi = 96;
};

BOOL CALLBACK MeasureControl(HWND control, LPARAM parameter) {
  auto& report = *reinterpret_cast<FitReport*>(parameter);
  char kind[64] = {}, text[256] = {}, face[LF_FACESIZE] = {};
  GetClassNameA(control, kind, sizeof(kind));
  SendMessageA(control, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text));
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
  GetTextFaceA(dc, sizeof(face), face);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SIZE extent{};
  GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &extent);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  RECT client{};
  GetClientRect(control, &client);
  const int room = CaptionRoom(control, kind, report.dpi);
  const bool groupBox = (GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX &&
                        _stricmp(kind, "Button") == 0;
  // A frame's caption stands on its top edge; every other caption must fit inside.
  const bool fits = extent.cx <= room && (groupBox || metrics.tmHeight <= client.bottom);
  report.allFit = report.allFit && fits;
  char quoted[260];
  std::snprintf(quoted, sizeof(quoted), "\"%s\"", text);
  std::printf("%-7s %-42s font %s %ld px high: extent %ld of %d px wide, %ld px high: %s\n",
              kind, quoted, face, metrics.tmHeight, extent.cx, room, client.bottom,
              fits ? "fits" : "DOES NOT FIT");
  return TRUE;
}

class NoEvents final : public quorex::SetupWindowEvents {
 public:
  void optAction_Click(int16_t) override {}
  void cmdOK_Click() override {}
};

int Fit() {
  NoEvents events;
  quorex::win32::Win32SetupWindow window(quorex::SetupDialogDescription(), events);
  window.SetText(quorex::kLineCountBox, "1000");
  window.SetText(quorex::kLineWidthBox, "100");
  HWND dialog = FindWindowA(nullptr, kDialogCaption);
  if (!dialog) {
    std::printf("no dialog\n");
    return 2;
  }
  ShowWindow(dialog, SW_SHOW);
  PumpFor(200);
  FitReport report;
  HDC screen = GetDC(nullptr);
  report.dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  std::printf("screen: %d DPI\n", report.dpi);
  EnumChildWindows(dialog, MeasureControl, reinterpret_cast<LPARAM>(&report));
  return report.allFit ? 0 : 1;
}

LRESULT CALLBACK SettingsProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

int Owner(const char* program, const char* argumentFormat) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = SettingsProcedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "ProbeScreenSaverSettings";
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  RegisterClassA(&windowClass);
  HWND settings = CreateWindowExA(0, windowClass.lpszClassName, "Screen Saver Settings",
                                  WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 400, 300, nullptr,
                                  nullptr, windowClass.hInstance, nullptr);
  PumpFor(200);

  char arguments[256];
  std::snprintf(arguments, sizeof(arguments), argumentFormat,
                static_cast<unsigned>(reinterpret_cast<UINT_PTR>(settings)));
  char commandLine[1024];
  std::snprintf(commandLine, sizeof(commandLine), "\"%s\" %s", program, arguments);
  std::printf("command: %s\n", arguments);
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    std::printf("cannot start %s\n", program);
    return 2;
  }
  HWND dialog = WaitForDialog(process.dwProcessId, 15000);
  if (!dialog) {
    std::printf("no dialog\n");
    TerminateProcess(process.hProcess, 1);
    return 2;
  }
  PumpFor(300);
  const HWND owner = GetWindow(dialog, GW_OWNER);
  std::printf("owner: %s\n", owner == settings ? "settings" : owner ? "other" : "none");
  std::printf("settings enabled while open: %d\n", IsWindowEnabled(settings) ? 1 : 0);
  RECT place{};
  GetWindowRect(dialog, &place);
  const int left = (GetSystemMetrics(SM_CXSCREEN) - (place.right - place.left)) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - (place.bottom - place.top)) / 2;
  std::printf("centred: %d\n", std::abs(place.left - left) <= 1 && std::abs(place.top - top) <= 1);

  PostMessageA(dialog, WM_CLOSE, 0, 0);
  DWORD waited = 0;
  while (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT && waited < 10000) {
    PumpFor(50);
    waited += 50;
  }
  DWORD exitCode = STILL_ACTIVE;
  GetExitCodeProcess(process.hProcess, &exitCode);
  std::printf("exit: %lu\n", exitCode);
  std::printf("settings enabled after: %d\n", IsWindowEnabled(settings) ? 1 : 0);
  if (exitCode == STILL_ACTIVE) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  DestroyWindow(settings);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "fit") == 0) return Fit();
  if (argc == 4 && std::strcmp(argv[1], "owner") == 0) return Owner(argv[2], argv[3]);
  std::printf("usage: dialog_probe fit | owner PROGRAM ARGUMENTS\n");
  return 2;
}
