// The Linux settings file's text on any bytes: what the reader makes of it survives a round
// trip, the store's streaming reader agrees with it, a rewrite with any new texts gives exactly
// those texts and keeps every other line, and the streaming passes hold little beyond the input.
#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "fuzz_input.h"
#include "surface/posix/settings_format.h"

namespace {

using quorex::SettingText;
using namespace quorex::posix;

// The heap the passes hold while `counting`, and the most they held.
bool counting = false;
int64_t held = 0, mostHeld = 0;

void OnMalloc(const volatile void*, size_t size) {
  if (!counting) return;
  held += static_cast<int64_t>(size);
  mostHeld = std::max(mostHeld, held);
}
void OnFree(const volatile void* block) {
  if (counting && block) held -= static_cast<int64_t>(__sanitizer_get_allocated_size(const_cast<const void*>(block)));
}

// The store's passes (read, then the two of a rewrite into a sink that keeps nothing) hold a
// few kilobytes and the texts they read or write, never a multiple of the file.
void CheckBoundedPasses(std::string_view old, const std::vector<SettingText>& texts) {
  static const bool hooked = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
  if (!hooked) __builtin_trap();
  const std::vector<std::string_view> keys = KeysOf(texts);
  size_t textBytes = 0;
  for (const SettingText& setting : texts) textBytes += setting.key.size() + setting.text.size();
  held = mostHeld = 0;
  counting = true;
  {
    const auto read = ReadKeys(old, "Options", keys, old.size() + 1);
    InsertionFinder finder(texts.size());
    LineStream survey("Options", keys, finder);
    survey.Feed(old);
    survey.Finish();
    uint64_t written = 0;
    KeyWriter writer("Options", texts, finder.At(), survey.FirstEnding(),
                     [&](std::string_view bytes) { written += bytes.size(); });
    LineStream rewrite("Options", keys, writer);
    rewrite.Feed(old);
    rewrite.Finish();
    writer.Finish(rewrite.LastEnding());
  }
  counting = false;
  if (mostHeld > 8192 + 2 * static_cast<int64_t>(old.size() + textBytes)) __builtin_trap();
}

void FeedInPieces(LineStream& stream, std::string_view text, size_t piece) {
  for (size_t at = 0; at < text.size(); at += piece) stream.Feed(text.substr(at, piece));
  stream.Finish();
}

// A rewrite fed in small pieces, as a file is read in chunks, gives what one fed whole gives.
void CheckRewriteInPieces(std::string_view old, const std::vector<SettingText>& texts, size_t piece) {
  const std::vector<std::string_view> keys = KeysOf(texts);
  InsertionFinder finder(texts.size());
  LineStream survey("Options", keys, finder);
  FeedInPieces(survey, old, piece);
  std::string result;
  KeyWriter writer("Options", texts, finder.At(), survey.FirstEnding(),
                   [&](std::string_view bytes) { result += bytes; });
  LineStream rewrite("Options", keys, writer);
  FeedInPieces(rewrite, old, piece);
  writer.Finish(rewrite.LastEnding());
  if (result != RewriteSettings(old, "Options", texts)) __builtin_trap();
}

// The streaming reader finds what the reader of the whole file finds, fed whole or in pieces.
void CheckStreamingReader(std::string_view text, size_t piece) {
  const std::vector<std::string_view> keys = {"Action", "LineCount", "LineWidth"};
  const auto read = ReadKeys(text, "Options", keys, text.size() + 1);
  KeyReader pieces(keys.size(), text.size() + 1);
  LineStream stream("Options", keys, pieces);
  FeedInPieces(stream, text, piece);
  if (pieces.Texts() != read) __builtin_trap();
  const SectionValues whole = ParseSettings(text);
  const auto section = whole.find("Options");
  for (size_t k = 0; k < keys.size(); ++k) {
    std::optional<std::string> expected;
    if (section != whole.end()) {
      const auto found = section->second.find(std::string(keys[k]));
      if (found != section->second.end()) expected = found->second;
    }
    if (read[k] != expected) __builtin_trap();
  }
}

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
  const size_t piece = 1 + size % 7;
  CheckStreamingReader(bytes, piece);

  // The first three lines are the new texts, the rest the old file.
  const auto parts = Texts(data, size, 4);
  CheckRewrite(parts[3], {{"Action", parts[0]}, {"LineCount", parts[1]}, {"LineWidth", parts[2]}});
  CheckRewrite(bytes, {{"LineWidth", parts[0]}});
  CheckRewriteInPieces(parts[3], {{"Action", parts[0]}, {"LineCount", parts[1]}}, piece);
  CheckBoundedPasses(parts[3], {{"Action", parts[0]}, {"LineCount", parts[1]}, {"LineWidth", parts[2]}});
  return 0;
}
