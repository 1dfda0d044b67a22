// The monitors of a desk and which of them get a cover while the show runs on the primary one.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace quorex {

// A monitor's area in pixels, in the desktop's coordinates (left or top may be negative).
struct Monitor {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Monitor&) const = default;
};

// Every monitor but the primary, once each. Left out: monitors lying within the primary's area
// (mirrored displays show the show already) and empty ones. `primary` indexes `monitors`; an
// index out of range means the first.
std::vector<Monitor> MonitorsToCover(std::span<const Monitor> monitors, std::size_t primary);

// The monitors as a platform lists them, and which one is the primary.
struct Desk {
  std::vector<Monitor> monitors;
  std::size_t primary = 0;
  const Monitor& Primary() const { return monitors[primary]; }  // needs a monitor
  std::vector<Monitor> Covered() const { return MonitorsToCover(monitors, primary); }
};

}  // namespace quorex
