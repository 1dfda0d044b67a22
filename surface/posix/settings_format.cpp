/*
 * Reads and rewrites the settings text as a stream of lines. Meaning sorts a line into header,
 * entry or other; ParseSettings and FormatSettings handle whole files, while KeyReader,
 * InsertionFinder and KeyWriter are handlers fed by a LineStream, which names each key line by its
 * index in the key list. A rewrite is two passes over the same bytes: InsertionFinder finds where
 * absent keys go, then KeyWriter echoes all other bytes, replaces or drops the keys' lines and
 * adds the absent ones there. Unescape turns every Escape result back into the original text.
 */
#include "surface/posix/settings_format.h"

#include <algorithm>
#include <optional>

namespace quorex::posix {
namespace {

// A backslash becomes two and a newline becomes backslash n; every other byte, blanks and '='
// included, is written as it is.
std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash before any other character gives that character, and a backslash that ends the
    // text stays itself.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[++i];
    out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
  }
  return out;
}

// What one line is to the reader. A header the writer could not write again opens no section
// (its name is empty), so the keys under it are skipped.
struct LineMeaning {
  enum class Kind { Header, Entry, Other } kind = Kind::Other;
  std::string_view name;   // the section of a header, the key of an entry
  std::string_view value;  // an entry's text, still escaped
};

LineMeaning Meaning(std::string_view body) {
  // "[Main]" opens the section Main; "[a=b]" is still a header, but with an empty name.
  if (body.size() >= 2 && body.front() == '[' && body.back() == ']') {
    const std::string_view name = body.substr(1, body.size() - 2);
    return {LineMeaning::Kind::Header, ValidName(name) ? name : std::string_view(), {}};
  }
  const size_t equals = body.find('=');
  // The key is everything before the first '=', unchanged, so " k =1" has key " k ", and "k=a=b"
  // has text "a=b".
  if (equals == std::string_view::npos || !ValidName(body.substr(0, equals))) return {};
  return {LineMeaning::Kind::Entry, body.substr(0, equals), body.substr(equals + 1)};
}

std::string EntryLine(const SettingText& setting) {
  return setting.key + "=" + Escape(setting.text);
}

}  // namespace

bool ValidName(std::string_view name) {
  return !name.empty() && name.find_first_of("[]=\n\r") == std::string_view::npos;
}

std::vector<FileLine> SplitLines(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::vector<FileLine> lines;
  while (!text.empty()) {
    // npos is the largest size_t, so min picks whichever of LF and CR comes first.
    const size_t stop = std::min(text.find('\n'), text.find('\r'));
    if (stop == std::string_view::npos) {
      lines.push_back({text, {}});
      break;
    }
    // "a\r\nb\rc" splits into a with CR LF, b with CR and c with no ending; a final ending makes
    // no empty last line.
    const size_t ending = text.substr(stop).starts_with("\r\n") ? 2 : 1;
    lines.push_back({text.substr(0, stop), text.substr(stop, ending)});
    text.remove_prefix(stop + ending);
  }
  return lines;
}

SectionValues ParseSettings(std::string_view text) {
  SectionValues values;
  std::string_view section;
  for (const FileLine& line : SplitLines(text)) {
    const LineMeaning meaning = Meaning(line.body);
    if (meaning.kind == LineMeaning::Kind::Header) {
      section = meaning.name;
    } else if (meaning.kind == LineMeaning::Kind::Entry && !section.empty()) {
      values[std::string(section)][std::string(meaning.name)] = Unescape(meaning.value);
    }
  }
  return values;
}

// Sections and keys come out in map order, each line ending in LF; invalid names are left out.
std::string FormatSettings(const SectionValues& values) {
  std::string text;
  for (const auto& [section, keys] : values) {
    if (!ValidName(section)) continue;
    text += "[" + section + "]\n";
    for (const auto& [key, value] : keys) {
      if (ValidName(key)) text += key + "=" + Escape(value) + "\n";
    }
  }
  return text;
}

bool LineOwner::Owns(std::string_view body) {
  const LineMeaning meaning = Meaning(body);
  // Every header sets current, even one with an empty name, so entries after a header of another
  // section are not owned.
  if (meaning.kind == LineMeaning::Kind::Header) current = meaning.name;
  if (meaning.kind != LineMeaning::Kind::Entry || current != section) return false;
  return std::any_of(texts.begin(), texts.end(),
                     [&](const SettingText& setting) { return setting.key == meaning.name; });
}

void KeyReader::Key(int key) {
  std::optional<std::string>& text = texts_[static_cast<size_t>(key)];
  // emplace empties the text, so a key given again keeps only its last text.
  text.emplace();
  reading_ = &*text;
  backslash_ = false;
}

void KeyReader::Value(std::string_view escaped) {
  // backslash_ carries over between calls, so an escape split between two pieces of one value is
  // still read whole.
  for (size_t i = 0; reading_ && i < escaped.size(); ++i) {
    const char c = escaped[i];
    if (backslash_) {
      reading_->push_back(c == 'n' ? '\n' : c == 'r' ? '\r' : c);
      backslash_ = false;
    } else if (c == '\\') {
      backslash_ = true;
      continue;
    } else {
      reading_->push_back(c);
    }
    // An escape pair counts as one byte: with longest_ 3, "abcd" keeps "abc".
    if (reading_->size() >= longest_) reading_ = nullptr;  // the rest is not kept
  }
}

void KeyReader::End(const LineEnd&) {
  // As in Unescape, so both reads of a file agree.
  if (reading_ && backslash_) reading_->push_back('\\');  // a last lone backslash is itself
  reading_ = nullptr;
  backslash_ = false;
}

void InsertionFinder::End(const LineEnd& line) {
  if (line.key >= 0) {
    // A key's first line stays (with its new text); later ones go.
    if (!seen_[static_cast<size_t>(line.key)]) at_ = line.offset;
    seen_[static_cast<size_t>(line.key)] = true;
  } else if (line.inSection && line.kind != LineKind::Other) {
    // Added keys follow the section's last header or key; comments and blank lines after it
    // stay after them.
    at_ = line.offset;
  }
}

// An empty first ending becomes LF, a literal that outlives the view.
KeyWriter::KeyWriter(const std::string& section, const std::vector<SettingText>& texts,
                     std::optional<uint64_t> insertAt, std::string_view firstEnding, Output out)
    : section_(section),
      texts_(texts),
      insertAt_(insertAt),
      firstEnding_(firstEnding.empty() ? "\n" : firstEnding),
      out_(std::move(out)),
      written_(texts.size(), false) {}

void KeyWriter::End(const LineEnd& line) {
  // A key's later lines set dropped_ for Put and write nothing.
  if (line.key >= 0 && written_[static_cast<size_t>(line.key)]) {
    dropped_ = true;
  } else if (line.key >= 0) {
    written_[static_cast<size_t>(line.key)] = true;
    Put(EntryLine(texts_[static_cast<size_t>(line.key)]));
    Put(line.ending);
    lastLineOpen_ = line.ending.empty();
  } else {
    lastLineOpen_ = line.ending.empty();
  }
  // Added keys follow the line InsertionFinder chose and take its ending: after "[Main]" ending in
  // CR LF, they end in CR LF too.
  if (insertAt_ == line.offset) AddLines(Missing(), line.ending);
}

// A dropped line may bring a lone CR and an LF together, which would make one line ending of
// two: the CR's line then ends in CR LF, and the LF's line stays a line of its own.
void KeyWriter::Put(std::string_view bytes) {
  if (bytes.empty()) return;
  // For the lines x with CR, a dropped repeat, then an empty line with LF, the output is x, CR,
  // LF, LF: the extra LF keeps the empty line.
  if (dropped_ && endsInCR_ && bytes.front() == '\n') out_("\n");
  dropped_ = false;
  endsInCR_ = bytes.back() == '\r';
  out_(bytes);
}

void KeyWriter::Finish(std::string_view lastEnding) {
  // With an insertion point the keys were added in End; otherwise a new block for the section goes
  // at the end.
  if (insertAt_) return;
  std::vector<std::string> lines = Missing();
  lines.insert(lines.begin(), "[" + section_ + "]");
  AddLines(lines, lastEnding);
}

void KeyWriter::AddLines(const std::vector<std::string>& lines, std::string_view ending) {
  if (lines.empty()) return;
  if (ending.empty()) ending = firstEnding_;
  // For "[S]\nk=1" with no final ending, adding j=2 writes "\n" and then "j=2\n".
  if (lastLineOpen_) Put(ending);  // a last line without its ending gets one
  lastLineOpen_ = false;
  for (const std::string& line : lines) {
    Put(line);
    Put(ending);
  }
}

std::vector<std::string> KeyWriter::Missing() {
  std::vector<std::string> lines;
  for (size_t i = 0; i < texts_.size(); ++i) {
    if (!written_[i]) lines.push_back(EntryLine(texts_[i]));
    // Every key is marked written, so a later line of one is dropped and a second call returns
    // nothing.
    written_[i] = true;
  }
  return lines;
}

std::vector<SettingText> DistinctTexts(const std::vector<SettingText>& texts) {
  std::vector<SettingText> distinct;
  for (const SettingText& setting : texts) {
    const auto same = std::find_if(distinct.begin(), distinct.end(),
                                   [&](const SettingText& d) { return d.key == setting.key; });
    if (same == distinct.end()) {
      // {a=1, b=2, a=3} gives {a=3, b=2}.
      distinct.push_back(setting);
    } else {
      same->text = setting.text;
    }
  }
  return distinct;
}

std::vector<std::string_view> KeysOf(const std::vector<SettingText>& texts) {
  std::vector<std::string_view> keys;
  for (const SettingText& setting : texts) keys.push_back(setting.key);
  return keys;
}

std::vector<std::optional<std::string>> ReadKeys(std::string_view text, std::string_view section,
                                                 const std::vector<std::string_view>& keys,
                                                 size_t longest) {
  // The same KeyReader the store uses, fed the whole text in one piece.
  KeyReader reader(keys.size(), longest);
  LineStream stream(section, keys, reader);
  stream.Feed(text);
  stream.Finish();
  return reader.Texts();
}

std::string RewriteSettings(std::string_view old, const std::string& section,
                            const std::vector<SettingText>& texts) {
  const std::vector<SettingText> distinct = DistinctTexts(texts);
  InsertionFinder finder(distinct.size());
  LineStream survey(section, KeysOf(distinct), finder);
  survey.Feed(old);
  survey.Finish();

  std::string text;
  // Both passes see the same keys in the same order, so InsertionFinder's position and the line
  // indexes match what the writer meets.
  KeyWriter writer(section, distinct, finder.At(), survey.FirstEnding(),
                   [&](std::string_view bytes) { text += bytes; });
  LineStream rewrite(section, KeysOf(distinct), writer);
  rewrite.Feed(old);
  rewrite.Finish();
  writer.Finish(rewrite.LastEnding());
  return text;
}

}  // namespace quorex::posix
