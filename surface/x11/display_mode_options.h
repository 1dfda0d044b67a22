// The command line of the display mode, in which a screen-saver daemon runs the show in a
// window of its own: options, the window they name, and the settings they carry. Portable: no
// X or FLTK in it, so that it is tested on its own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorex::x11 {

// The pause between frames, as every xscreensaver display mode has it; 0 draws as fast as /S.
inline constexpr int32_t kDefaultDelayMicroseconds = 10000;

struct DisplayModeOptions {
  bool root = false;                 // --root
  std::optional<uint32_t> windowId;  // --window-id
  std::optional<int32_t> mode;       // --mode
  std::optional<int32_t> lines;      // --lines
  std::optional<int32_t> thickness;  // --thickness
  int32_t delayMicroseconds = kDefaultDelayMicroseconds;  // --delay
};

// A numeric option: its name (without dashes) and the whole numbers it takes.
struct NumberOption {
  std::string_view name;
  int32_t lowest, highest;
};

// --mode, --lines and --thickness take the setup dialog's ranges, --delay up to ten seconds.
extern const std::array<NumberOption, 4> kNumberOptions;

struct ParsedDisplayMode {
  DisplayModeOptions options;
  std::string error;  // one line for stderr; empty when the command line is good
};

// Whether the arguments (without the program's own name) ask for the display mode: the
// first one starts with "-". Every other command line is a Windows-style switch.
bool IsDisplayModeCommandLine(std::span<const std::string_view> arguments);

// --root, --window-id ID, --mode N, --lines N, --thickness N, --delay N, each also with a
// single dash, in any order. A number is plain decimal digits within its option's range; a
// later option wins over an earlier one of the same name, but both must be good.
ParsedDisplayMode ParseDisplayModeArguments(std::span<const std::string_view> arguments);

// Plain decimal digits, nothing else, within lowest..highest.
std::optional<int32_t> ParseWholeNumber(std::string_view text, int32_t lowest, int32_t highest);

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
