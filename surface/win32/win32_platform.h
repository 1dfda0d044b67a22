// The Win32 platform: GDI saver window with a backing bitmap on the primary monitor, black covers
// over the other monitors, a dialog of real Windows controls, the registry as settings store, and
// the user32 calls.
//
// Implements: WindowSystem, SaverWindow (through PixelSurface), SetupWindow, SettingsStore,
// RandomSource, Clock, SystemCalls. Needs: a message loop only through DoEvents and
// RunUntilNoWindows. Leaves out: previews ("/P" draws nothing by design).
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "surface/platform.h"

namespace quorex::win32 {

// The argument text: the command line without the program's name and the blanks after it.
std::string ArgumentText(const char* commandLine);

// The window the setup dialog belongs to: Screen Saver Settings starts it as "/c:" followed by
// the decimal handle of its own window. Null for any other text, and for a number that names no
// window of this desktop: the dialog then has no owner.
HWND SettingsOwner(std::string_view argumentText);

class Win32Platform {
 public:
  Win32Platform();
  ~Win32Platform();
  Platform& Get();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace quorex::win32
