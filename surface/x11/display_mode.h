// The display mode: the show drawn into a window that a screen-saver daemon (or its settings
// program's preview pane) gives the program, through the same core as "/S".
#pragma once

#include <span>
#include <string_view>

namespace quorex::x11 {

// Runs the display mode for the arguments without the program's own name, until SIGTERM,
// SIGINT or the window's destruction. Returns the exit status: 0 then, 2 for a command line
// or a window that cannot be used, 1 without an X display.
int RunDisplayMode(std::span<const std::string_view> arguments);

}  // namespace quorex::x11
