/*
 * Turns the display mode's command line into options and then picks the window to draw on.
 * ParseDisplayModeArguments walks the arguments once, matching each name against "root", the
 * number table below and "window-id", and stops at the first bad argument with a one-line message.
 * Numbers go through ParseWholeNumber and window ids through ParseWindowId. ChooseWindow then
 * ranks an explicit id above the environment's id above --root. Every message quotes arguments
 * through Quoted, so a control character cannot split the line.
 */
#include "surface/x11/display_mode_options.h"

#include "app/settings.h"

namespace quorex::x11 {

// The first three take their bounds from the settings' definitions, so a number that parses here
// lies within what that setting's definition allows; --delay has its own literal bounds.
const std::array<NumberOption, 4> kNumberOptions = {{
    {"mode", Definition(Setting::Action).lowest, Definition(Setting::Action).highest},
    {"lines", Definition(Setting::LineCount).lowest, Definition(Setting::LineCount).highest},
    {"thickness", Definition(Setting::LineWidth).lowest, Definition(Setting::LineWidth).highest},
    {"delay", 0, 10'000'000},
}};

namespace {

constexpr char kUsage[] =
    " (options: --root, --window-id ID, --mode N, --lines N, --thickness N, --delay N)";

// "--name" and "-name" alike; the name without its dashes, or empty for no option.
std::string_view OptionName(std::string_view argument) {
  // "--" is tested first, so "--root" yields "root" rather than "-root".
  if (argument.starts_with("--")) return argument.substr(2);
  if (argument.starts_with("-")) return argument.substr(1);
  // An argument without a dash yields an empty name, which matches no option and is reported as
  // unknown.
  return {};
}

const NumberOption* FindNumberOption(std::string_view name) {
  for (const NumberOption& option : kNumberOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// A new entry in kNumberOptions needs a branch here too, or its value is range-checked and then
// dropped.
void Keep(DisplayModeOptions& options, std::string_view name, int32_t value) {
  if (name == "mode") options.mode = value;
  if (name == "lines") options.lines = value;
  if (name == "thickness") options.thickness = value;
  if (name == "delay") options.delayMicroseconds = value;
}

// An argument quoted in a message, control characters as "?" so that it stays one line.
std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  // The unsigned cast keeps bytes above 0x7F unchanged; only 0x00 to 0x1F and 0x7F become "?", so
  // "a\tb" is quoted as 'a?b'.
  for (const char c : text) quoted += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
  return quoted + "'";
}

std::string BadNumber(std::string_view argument, const NumberOption& option,
                       std::string_view value) {
  return "option " + Quoted(argument) + " takes a whole number from " +
         std::to_string(option.lowest) + " to " + std::to_string(option.highest) + ", not " +
         Quoted(value);
}

std::optional<uint32_t> DigitValue(char c, uint32_t base) {
  // Starting at base, a value no digit can have, makes any non-digit fail the check below; 'a' in
  // base 10 gives 10 and is rejected.
  uint32_t digit = base;
  if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
  if (c >= 'a' && c <= 'f') digit = static_cast<uint32_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') digit = static_cast<uint32_t>(c - 'A' + 10);
  if (digit >= base) return std::nullopt;
  return digit;
}

}  // namespace

bool IsDisplayModeCommandLine(std::span<const std::string_view> arguments) {
  // {"-root"} and {"--root"} ask for it; {"/s"} and an empty list do not.
  return !arguments.empty() && arguments.front().starts_with("-");
}

ParsedDisplayMode ParseDisplayModeArguments(std::span<const std::string_view> arguments) {
  ParsedDisplayMode parsed;
  DisplayModeOptions& options = parsed.options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    const std::string_view name = OptionName(argument);
    // --root takes no value, so it is handled before the check that a value follows.
    if (name == "root") {
      options.root = true;
      continue;
    }
    const NumberOption* number = FindNumberOption(name);
    if (!number && name != "window-id") {
      parsed.error = "unknown option " + Quoted(argument) + kUsage;
      return parsed;
    }
    if (i + 1 == arguments.size()) {
      parsed.error = "option " + Quoted(argument) + " needs a value" + kUsage;
      return parsed;
    }
    // The ++i consumes the value so the loop resumes after it; the value is not checked for
    // dashes, so "--delay --root" reports '--root' as a bad number.
    const std::string_view value = arguments[++i];
    if (number) {
      const std::optional<int32_t> whole = ParseWholeNumber(value, number->lowest, number->highest);
      if (!whole) {
        parsed.error = BadNumber(argument, *number, value);
        return parsed;
      }
      // A repeated option simply overwrites the earlier value here.
      Keep(options, name, *whole);
      continue;
    }
    // Only window-id reaches this point, since unknown names have already returned.
    options.windowId = ParseWindowId(value);
    if (!options.windowId) {
      parsed.error = "bad window id " + Quoted(value);
      return parsed;
    }
  }
  return parsed;
}

std::optional<int32_t> ParseWholeNumber(std::string_view text, int32_t lowest, int32_t highest) {
  if (text.empty()) return std::nullopt;
  // Before each multiply the value is at most highest, so value * 10 + 9 always fits in 64 bits.
  // Leading zeros pass ("007" is 7), and a sign fails as a non-digit.
  int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > highest) return std::nullopt;
  }
  // Digits only grow the value, so the lower bound can wait until the end.
  if (value < lowest) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::optional<uint32_t> ParseWindowId(std::string_view text) {
  uint32_t base = 10;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  // X ids have 29 bits. Checking after each digit keeps the 64-bit value from overflowing;
  // "0x20000000" fails on its last digit.
  constexpr uint64_t kLargestId = 0x1FFFFFFF;
  uint64_t value = 0;
  for (const char c : text) {
    const std::optional<uint32_t> digit = DigitValue(c, base);
    if (!digit) return std::nullopt;
    value = value * base + *digit;
    if (value > kLargestId) return std::nullopt;
  }
  // Zero is no window, so "0" and "0x0" are rejected; "0x" alone has already failed as empty.
  if (value == 0) return std::nullopt;
  return static_cast<uint32_t>(value);
}

WindowChoice ChooseWindow(const DisplayModeOptions& options, const char* environmentWindow) {
  WindowChoice choice;
  // An explicit id wins even when --root is given too.
  if (options.windowId) {
    choice.kind = WindowChoice::Kind::Window;
    choice.id = *options.windowId;
  } else if (environmentWindow && *environmentWindow) {
    // A bad id in the environment is an error; it does not fall back to --root.
    if (const std::optional<uint32_t> id = ParseWindowId(environmentWindow)) {
      choice.kind = WindowChoice::Kind::Window;
      choice.id = *id;
    } else {
      choice.error = "bad window id " + Quoted(environmentWindow) + " in XSCREENSAVER_WINDOW";
    }
  } else if (options.root) {
    choice.kind = WindowChoice::Kind::Root;
  } else {
    choice.error = std::string("no window to draw on") + kUsage;
  }
  return choice;
}

}  // namespace quorex::x11
