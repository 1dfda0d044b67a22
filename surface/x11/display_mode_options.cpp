#include "surface/x11/display_mode_options.h"

namespace quorex::x11 {
namespace {

constexpr char kUsage[] =
    " (options: --root, --window-id ID, --mode N, --lines N, --thickness N)";

// "--name" and "-name" alike; the name without its dashes, or empty for no option.
std::string_view OptionName(std::string_view argument) {
  if (argument.starts_with("--")) return argument.substr(2);
  if (argument.starts_with("-")) return argument.substr(1);
  return {};
}

std::optional<std::string>* NumberOption(DisplayModeOptions& options, std::string_view name) {
  if (name == "mode") return &options.mode;
  if (name == "lines") return &options.lines;
  if (name == "thickness") return &options.thickness;
  return nullptr;
}

std::optional<uint32_t> DigitValue(char c, uint32_t base) {
  uint32_t digit = base;
  if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
  if (c >= 'a' && c <= 'f') digit = static_cast<uint32_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') digit = static_cast<uint32_t>(c - 'A' + 10);
  if (digit >= base) return std::nullopt;
  return digit;
}

}  // namespace

bool IsDisplayModeCommandLine(std::span<const std::string_view> arguments) {
  return !arguments.empty() && arguments.front().starts_with("-");
}

ParsedDisplayMode ParseDisplayModeArguments(std::span<const std::string_view> arguments) {
  ParsedDisplayMode parsed;
  DisplayModeOptions& options = parsed.options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    const std::string_view name = OptionName(argument);
    if (name == "root") {
      options.root = true;
      continue;
    }
    std::optional<std::string>* number = NumberOption(options, name);
    if (!number && name != "window-id") {
      parsed.error = "unknown option '" + std::string(argument) + "'" + kUsage;
      return parsed;
    }
    if (i + 1 == arguments.size()) {
      parsed.error = "option '" + std::string(argument) + "' needs a value" + kUsage;
      return parsed;
    }
    const std::string_view value = arguments[++i];
    if (number) {
      *number = std::string(value);  // converted later, exactly as a stored setting
      continue;
    }
    options.windowId = ParseWindowId(value);
    if (!options.windowId) {
      parsed.error = "bad window id '" + std::string(value) + "'";
      return parsed;
    }
  }
  return parsed;
}

std::optional<uint32_t> ParseWindowId(std::string_view text) {
  uint32_t base = 10;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  constexpr uint64_t kLargestId = 0x1FFFFFFF;
  uint64_t value = 0;
  for (const char c : text) {
    const std::optional<uint32_t> digit = DigitValue(c, base);
    if (!digit) return std::nullopt;
    value = value * base + *digit;
    if (value > kLargestId) return std::nullopt;
  }
  if (value == 0) return std::nullopt;
  return static_cast<uint32_t>(value);
}

WindowChoice ChooseWindow(const DisplayModeOptions& options, const char* environmentWindow) {
  WindowChoice choice;
  if (options.windowId) {
    choice.kind = WindowChoice::Kind::Window;
    choice.id = *options.windowId;
  } else if (environmentWindow && *environmentWindow) {
    if (const std::optional<uint32_t> id = ParseWindowId(environmentWindow)) {
      choice.kind = WindowChoice::Kind::Window;
      choice.id = *id;
    } else {
      choice.error = "bad window id '" + std::string(environmentWindow) + "' in XSCREENSAVER_WINDOW";
    }
  } else if (options.root) {
    choice.kind = WindowChoice::Kind::Root;
  } else {
    choice.error = std::string("no window to draw on") + kUsage;
  }
  return choice;
}

}  // namespace quorex::x11
