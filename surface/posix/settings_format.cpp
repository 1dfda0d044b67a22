#include "surface/posix/settings_format.h"

#include <algorithm>
#include <optional>

namespace quorex::posix {
namespace {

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
  if (body.size() >= 2 && body.front() == '[' && body.back() == ']') {
    const std::string_view name = body.substr(1, body.size() - 2);
    return {LineMeaning::Kind::Header, ValidName(name) ? name : std::string_view(), {}};
  }
  const size_t equals = body.find('=');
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
  std::vector<FileLine> lines;
  while (!text.empty()) {
    const size_t newline = text.find('\n');
    const size_t length = newline == std::string_view::npos ? text.size() : newline + 1;
    std::string_view body = text.substr(0, length);
    if (!body.empty() && body.back() == '\n') body.remove_suffix(1);
    if (!body.empty() && body.back() == '\r') body.remove_suffix(1);
    lines.push_back({body, text.substr(body.size(), length - body.size())});
    text.remove_prefix(length);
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
  if (meaning.kind == LineMeaning::Kind::Header) current = meaning.name;
  if (meaning.kind != LineMeaning::Kind::Entry || current != section) return false;
  return std::any_of(texts.begin(), texts.end(),
                     [&](const SettingText& setting) { return setting.key == meaning.name; });
}

std::string RewriteSettings(std::string_view old, const std::string& section,
                            const std::vector<SettingText>& texts) {
  const std::vector<FileLine> lines = SplitLines(old);
  const std::string newline = !lines.empty() && lines[0].end == "\r\n" ? "\r\n" : "\n";

  // Each output line with its own ending; only the last may lack one.
  std::vector<std::pair<std::string, std::string>> out;
  std::vector<bool> written(texts.size(), false);
  std::optional<size_t> sectionEnd;  // where the section's last block ends in `out`
  LineOwner owner{section, texts, {}};
  for (const FileLine& line : lines) {
    if (owner.Owns(line.body)) {
      const std::string_view key = Meaning(line.body).name;
      for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].key != key || written[i]) continue;
        out.emplace_back(EntryLine(texts[i]), std::string(line.end));
        written[i] = true;
        sectionEnd = out.size();
      }
      continue;  // a later line of a key already written is dropped
    }
    out.emplace_back(std::string(line.body), std::string(line.end));
    // Added keys follow the section's last header or key; comments and blank lines after it
    // stay after them.
    if (owner.current == section && Meaning(line.body).kind != LineMeaning::Kind::Other) {
      sectionEnd = out.size();
    }
  }

  std::vector<std::pair<std::string, std::string>> added;
  if (!sectionEnd) added.emplace_back("[" + section + "]", newline);
  for (size_t i = 0; i < texts.size(); ++i) {
    if (!written[i]) added.emplace_back(EntryLine(texts[i]), newline);
  }
  const size_t at = sectionEnd.value_or(out.size());
  out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());

  std::string text;
  for (size_t i = 0; i < out.size(); ++i) {
    text += out[i].first;
    std::string end = out[i].second;
    // A last line without its newline gets one once lines follow it.
    if (i + 1 < out.size() && end.find('\n') == std::string::npos) end += end == "\r" ? "\n" : newline;
    text += end;
  }
  return text;
}

}  // namespace quorex::posix
