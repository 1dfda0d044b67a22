// The monitors of the X display: FLTK's list of heads (read from Xinerama) and the primary
// among them, the first head unless RandR names another.
#pragma once

#include <cstddef>
#include <vector>

#include "surface/monitors.h"

namespace quorex::x11 {

struct Desk {
  std::vector<Monitor> monitors;  // never empty
  std::size_t primary = 0;
  const Monitor& Primary() const { return monitors[primary]; }
  std::vector<Monitor> Covered() const { return MonitorsToCover(monitors, primary); }
};

// Needs an open display.
Desk ReadDesk();

}  // namespace quorex::x11
