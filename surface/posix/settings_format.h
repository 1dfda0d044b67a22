// The text of the Linux settings file: "[Section]" lines and "Key=text" lines, the text kept
// exactly as written (blanks included) with backslash, newline and carriage return escaped.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "surface/services.h"

namespace quorex::posix {

using SectionValues = std::map<std::string, std::map<std::string, std::string>>;

// Reads any bytes; lines it cannot understand are skipped, so a damaged file keeps what it
// still holds and never fails. A key given twice keeps its last text.
SectionValues ParseSettings(std::string_view text);
std::string FormatSettings(const SectionValues& values);

// True for a section or key name that a file can hold.
bool ValidName(std::string_view name);

// One line of a file: its content and its ending ("\n", "\r\n", or at the end of the file "" or
// "\r"), so that the two together are the line's bytes.
struct FileLine {
  std::string_view body;
  std::string_view end;
};
std::vector<FileLine> SplitLines(std::string_view text);

// A line holding one of `texts`' keys in `section` belongs to the writer; every other line is
// kept byte for byte and in place. Each written key replaces its first line and drops any later
// one; keys not yet in the file follow the last header or key of the section's last block, which
// is added at the end when the file has none. Section and key names must be valid.
std::string RewriteSettings(std::string_view old, const std::string& section,
                            const std::vector<SettingText>& texts);

// True when `line` (without its ending) in `section` is a line RewriteSettings replaces.
struct LineOwner {
  const std::string& section;
  const std::vector<SettingText>& texts;
  std::string current;  // the section the lines so far have opened
  bool Owns(std::string_view body);
};

}  // namespace quorex::posix
