// The command line of the display mode, in which a screen-saver daemon runs the show in a
// window of its own: options, the window they name, and the settings they carry. Portable: no
// X or FLTK in it, so that it is tested on its own.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorex::x11 {

struct DisplayModeOptions {
  bool root = false;                        // --root
  std::optional<uint32_t> windowId;         // --window-id
  std::optional<std::string> mode;          // --mode, the text as given
  std::optional<std::string> lines;         // --lines
  std::optional<std::string> thickness;     // --thickness
};

struct ParsedDisplayMode {
  DisplayModeOptions options;
  std::string error;  // one line for stderr; empty when the command line is good
};

// Whether the arguments (without the program's own name) ask for the display mode: the
// first one starts with "-". Every other command line is a Windows-style switch.
bool IsDisplayModeCommandLine(std::span<const std::string_view> arguments);

// --root, --window-id ID, --mode N, --lines N, --thickness N, each also with a single dash, in
// any order; a later option wins over an earlier one of the same name.
ParsedDisplayMode ParseDisplayModeArguments(std::span<const std::string_view> arguments);

// A window id in decimal or in hexadecimal with 0x in front; X ids have 29 bits and 0 is none.
std::optional<uint32_t> ParseWindowId(std::string_view text);

struct WindowChoice {
  enum class Kind { Window, Root, Missing } kind = Kind::Missing;
  uint32_t id = 0;    // for Kind::Window
  std::string error;  // for Kind::Missing
};

// --window-id if given, else the daemon's $XSCREENSAVER_WINDOW (null when unset), else with
// --root the root window.
WindowChoice ChooseWindow(const DisplayModeOptions& options, const char* environmentWindow);

}  // namespace quorex::x11
