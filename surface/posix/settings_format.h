// The text of the Linux settings file: "[Section]" lines and "Key=text" lines, the text kept
// exactly as written (blanks included) with backslash, newline and carriage return escaped.
// Lines end at LF, CR LF or a lone CR; a leading UTF-8 byte-order mark is not part of the text.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "surface/posix/settings_lines.h"
#include "surface/services.h"

namespace quorex::posix {

using SectionValues = std::map<std::string, std::map<std::string, std::string>>;

// Reads any bytes; lines it cannot understand are skipped, so a damaged file keeps what it
// still holds and never fails. A key given twice keeps its last text. Holds the whole file:
// for tests, the store itself reads through KeyReader.
SectionValues ParseSettings(std::string_view text);
std::string FormatSettings(const SectionValues& values);

// True for a section or key name that a file can hold.
bool ValidName(std::string_view name);

// One line of a file: its content and its ending ("\n", "\r\n", "\r", or "" at the end of the
// file), so that the two together are the line's bytes. A leading byte-order mark belongs to no
// line.
struct FileLine {
  std::string_view body;
  std::string_view end;
};
std::vector<FileLine> SplitLines(std::string_view text);

// True when `line` (without its ending) in `section` is a line RewriteSettings replaces.
struct LineOwner {
  const std::string& section;
  const std::vector<SettingText>& texts;
  std::string current;  // the section the lines so far have opened
  bool Owns(std::string_view body);
};

// The texts of some keys of one section, each cut to its first `longest` bytes; a key given
// twice keeps its last text. What it holds is bounded whatever the file.
class KeyReader final : public LineHandler {
 public:
  KeyReader(size_t keys, size_t longest) : texts_(keys), longest_(longest) {}
  void Key(int key) override;
  void Value(std::string_view escaped) override;
  void End(const LineEnd& line) override;
  const std::vector<std::optional<std::string>>& Texts() const { return texts_; }

 private:
  std::vector<std::optional<std::string>> texts_;
  size_t longest_;
  std::string* reading_ = nullptr;  // the text being read, while it has room
  bool backslash_ = false;
};

// A rewrite's first pass: where the keys not in the file go, after the section's last header or
// key line (the end of that line in the stream); nothing when the file has no such section.
class InsertionFinder final : public LineHandler {
 public:
  explicit InsertionFinder(size_t keys) : seen_(keys, false) {}
  void End(const LineEnd& line) override;
  std::optional<uint64_t> At() const { return at_; }

 private:
  std::vector<bool> seen_;
  std::optional<uint64_t> at_;
};

// A rewrite's second pass: every line goes to `out` byte for byte, but the keys' lines: each key's
// first line takes its new text (and keeps its ending), later ones are dropped, and keys not in the
// file follow the line InsertionFinder found, or a new section block at the end. Added lines end
// as the line before them does (so a lone CR never meets a following LF), or, after a last line
// without an ending, as the first line does (LF when it has none).
class KeyWriter final : public LineHandler {
 public:
  using Output = std::function<void(std::string_view)>;
  KeyWriter(const std::string& section, const std::vector<SettingText>& texts,
            std::optional<uint64_t> insertAt, std::string_view firstEnding, Output out);
  void End(const LineEnd& line) override;
  void Echo(std::string_view bytes) override { Put(bytes); }
  // At the end of the stream, whose last line ended in `lastEnding`.
  void Finish(std::string_view lastEnding);

 private:
  void Put(std::string_view bytes);
  void AddLines(const std::vector<std::string>& lines, std::string_view ending);
  std::vector<std::string> Missing();

  std::string section_;
  const std::vector<SettingText>& texts_;  // outlives the writer
  std::optional<uint64_t> insertAt_;
  std::string_view firstEnding_;
  Output out_;
  std::vector<bool> written_;
  bool lastLineOpen_ = false;  // the file's last line has no ending
  bool endsInCR_ = false;      // the last byte put out is a CR
  bool dropped_ = false;       // a line was dropped since
};

// The distinct keys of `texts`, each with its last text, in the order they first appear.
std::vector<SettingText> DistinctTexts(const std::vector<SettingText>& texts);
std::vector<std::string_view> KeysOf(const std::vector<SettingText>& texts);

// The same passes over a text held whole (tests and the fuzzer compare them with the above).
std::vector<std::optional<std::string>> ReadKeys(std::string_view text, std::string_view section,
                                                 const std::vector<std::string_view>& keys,
                                                 size_t longest);
std::string RewriteSettings(std::string_view old, const std::string& section,
                            const std::vector<SettingText>& texts);

}  // namespace quorex::posix
