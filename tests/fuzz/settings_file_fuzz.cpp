// The Linux settings file's text on any bytes: what the reader makes of it survives a round
// trip, and a rewrite with any new texts gives exactly those texts and keeps every other line.
#include <string_view>

#include "fuzz_input.h"
#include "surface/posix/settings_format.h"

namespace {

using quorex::SettingText;
using namespace quorex::posix;

// The lines of `text` that the writer of `texts` does not own.
std::vector<FileLine> OtherLines(std::string_view text, const std::vector<SettingText>& texts) {
  std::vector<FileLine> kept;
  LineOwner owner{"Options", texts, {}};
  for (const FileLine& line : SplitLines(text)) {
    if (!owner.Owns(line.body)) kept.push_back(line);
  }
  return kept;
}

void CheckRewrite(std::string_view old, const std::vector<SettingText>& texts) {
  const std::string result = RewriteSettings(old, "Options", texts);
  SectionValues expected = ParseSettings(old);
  for (const SettingText& setting : texts) expected["Options"][setting.key] = setting.text;
  if (ParseSettings(result) != expected) __builtin_trap();

  const std::vector<FileLine> before = OtherLines(old, texts);
  std::vector<FileLine> after = OtherLines(result, texts);
  // A file without the section gains its header at the end, after every other line.
  if (after.size() == before.size() + 1 && after.back().body == "[Options]") after.pop_back();
  if (after.size() != before.size()) __builtin_trap();
  for (size_t i = 0; i < before.size(); ++i) {
    if (after[i].body != before[i].body) __builtin_trap();
    // Endings are kept byte for byte; only the file's last line may gain a newline.
    const bool last = before[i].end.find('\n') == std::string_view::npos;
    if (last ? !after[i].end.starts_with(before[i].end) : after[i].end != before[i].end) {
      __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const SectionValues values = ParseSettings(bytes);
  if (ParseSettings(FormatSettings(values)) != values) __builtin_trap();

  // The first three lines are the new texts, the rest the old file.
  const auto parts = Texts(data, size, 4);
  CheckRewrite(parts[3], {{"Action", parts[0]}, {"LineCount", parts[1]}, {"LineWidth", parts[2]}});
  CheckRewrite(bytes, {{"LineWidth", parts[0]}});
  return 0;
}
