// The monitors of the X display: FLTK's list of heads (read from Xinerama) and the primary
// among them, the first head unless RandR names another.
#pragma once

#include "surface/monitors.h"

namespace quorex::x11 {

// Needs an open display; lists at least one monitor.
Desk ReadDesk();

}  // namespace quorex::x11
