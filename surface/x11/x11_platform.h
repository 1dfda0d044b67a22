// The Linux platform on X11 and FLTK 1.3. Its saver window is either the program's own
// (override-redirect over the primary monitor, covers over the others, keyboard and pointer
// held, the X screen saver suspended in place of the Windows activation switch) or a window
// it borrows (the display mode: a daemon's, a preview pane's, the root; input and the system
// are the owner's). The setup dialog and message boxes are FLTK's, the settings a file under
// the XDG config folder.
//
// Implements: WindowSystem, SaverWindow (through PixelSurface), SetupWindow, SettingsStore,
// RandomSource, Clock, SystemCalls. Needs: an X display (DISPLAY). Turns SIGTERM and SIGINT
// into the saver window's close request.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>

#include "surface/platform.h"
#include "surface/x11/display_mode_options.h"

namespace quorex::x11 {

// The arguments joined by single blanks.
std::string ArgumentText(int argc, char** argv);

// A window another program owns, on an open display, as the display mode found it.
struct WindowToBorrow {
  Display* display;
  ::Window window;
  XWindowAttributes attributes;
};

class X11Platform {
 public:
  // The program's own windows, for the switches of the Windows program.
  explicit X11Platform(std::string argumentText);
  // The show in a borrowed window, with the display mode's options before the settings file.
  X11Platform(const WindowToBorrow& window, const DisplayModeOptions& options);
  ~X11Platform();
  Platform& Get();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace quorex::x11
