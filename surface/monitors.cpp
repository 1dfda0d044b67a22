/*
 * Chooses the monitors to cover: each non-empty monitor not lying wholly within the primary's
 * area, with duplicates dropped.
 */
#include "surface/monitors.h"

#include <algorithm>

namespace quorex {
namespace {

bool Within(const Monitor& inner, const Monitor& outer) {
  return inner.left >= outer.left && inner.top >= outer.top &&
         inner.left + inner.width <= outer.left + outer.width &&
         inner.top + inner.height <= outer.top + outer.height;
}

}  // namespace

std::vector<Monitor> MonitorsToCover(std::span<const Monitor> monitors, std::size_t primary) {
  std::vector<Monitor> covers;
  if (monitors.empty()) return covers;
  const Monitor& shown = monitors[primary < monitors.size() ? primary : 0];
  for (const Monitor& monitor : monitors) {
    // The primary lies within itself, so this also skips it, as it skips a same-sized clone at the
    // same origin.
    if (monitor.width <= 0 || monitor.height <= 0 || Within(monitor, shown)) continue;
    // Equal entries keep only the first, in input order.
    if (std::find(covers.begin(), covers.end(), monitor) == covers.end()) covers.push_back(monitor);
  }
  return covers;
}

}  // namespace quorex
