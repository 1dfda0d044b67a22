// Errors about the saver window's X window. Another client may destroy the window at any time,
// and the requests already on their way to it then fail by the hundred: they are noted, not
// reported, and the show closes as for any close from outside.
#pragma once

#include <X11/Xlib.h>

namespace quorex::x11 {

// Xlib reports errors to one handler per process; this installs the one that notes a missing
// window or drawable `window` and hands every other error to the handler installed before it,
// or drops it when `othersToo` is false (Xlib's own handler would end the program).
void NoteErrorsAbout(::Window window, bool othersToo);
// True once an error about the window noted last has arrived.
bool ErrorSeenAbout(::Window window);

}  // namespace quorex::x11
