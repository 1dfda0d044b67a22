/*
 * Splits bytes fed in chunks of any size into lines and tells the handler what each line is, while
 * keeping only a bounded head of each line. Feed finds the breaks and passes each line's bytes to
 * Take. Take fills head_ up to headLimit_, and then Decide says whether the line is an entry of
 * one of the keys. Later bytes stream straight on as Value or Echo. EndLine closes the line,
 * tracks the current section and resets the per-line state, and Finish must follow the last Feed.
 */
#include "surface/posix/settings_lines.h"

#include <algorithm>
#include <cstring>

namespace quorex::posix {
namespace {

const char* Find(const char* from, const char* end, char c) {
  const void* found = std::memchr(from, c, static_cast<size_t>(end - from));
  return found ? static_cast<const char*>(found) : end;
}

// The first LF or CR at or after `from`, or `end`. Most lines are short: a few bytes are looked
// at one by one before the library's search takes over.
const char* NextBreak(const char* from, const char* end) {
  const char* const near = end - from > 64 ? from + 64 : end;
  for (const char* p = from; p < near; ++p) {
    if (*p == '\n' || *p == '\r') return p;
  }
  if (near == end) return end;
  // A CR before the first LF is the break, so the CR search only covers the bytes up to that LF.
  const char* lf = Find(near, end, '\n');
  return Find(near, lf, '\r');
}

}  // namespace

LineStream::LineStream(std::string_view section, std::vector<std::string_view> keys,
                       LineHandler& handler)
    : section_(section), keys_(std::move(keys)), handler_(handler) {
  // Section "Options" and longest key "Speed" give 3 + max(9, 6) = 12. A name longer than every
  // key cannot match, so no byte past those is needed to decide.
  size_t longestKey = 0;
  for (std::string_view key : keys_) longestKey = std::max(longestKey, key.size());
  // Enough for "[section]" or "key=", after a byte-order mark.
  headLimit_ = kByteOrderMark.size() + std::max(section_.size() + 2, longestKey + 1);
  head_.reserve(headLimit_);
}

void LineStream::Feed(std::string_view bytes) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p < end) {
    // A CR that ended the last chunk becomes CR LF if this chunk opens with LF; otherwise this
    // byte is read again as the start of the next line.
    if (pendingCR_) {
      pendingCR_ = false;
      if (*p == '\n') {
        ++p;
        EndLine("\r\n");
      } else {
        EndLine("\r");
      }
      continue;
    }
    // Only LF runs come here, raising Echo and no End. An empty line ended by CR still goes
    // through Take with nothing and then EndLine.
    if (!open_ && *p == '\n') {  // blank lines go through in one piece
      const char* q = p;
      while (q < end && *q == '\n') ++q;
      if (firstLine_) {
        firstEnding_ = "\n";
        firstLine_ = false;
      }
      lastEnding_ = "\n";
      offset_ += static_cast<uint64_t>(q - p);
      handler_.Echo({p, static_cast<size_t>(q - p)});
      p = q;
      continue;
    }
    const char* stop = NextBreak(p, end);
    Take(p, stop);
    if (stop == end) break;
    if (*stop == '\n') {
      p = stop + 1;
      EndLine("\n");
    } else if (stop + 1 == end) {
      p = end;
      pendingCR_ = true;
    } else if (stop[1] == '\n') {
      p = stop + 2;
      EndLine("\r\n");
    } else {
      p = stop + 1;
      EndLine("\r");
    }
  }
}

void LineStream::Finish() {
  if (pendingCR_) {
    pendingCR_ = false;
    EndLine("\r");
  } else if (!decided_ && firstLine_ && head_ == kByteOrderMark) {
    handler_.Echo(head_);  // a byte-order mark alone: no line yet
  } else if (open_) {
    EndLine("");
  }
}

void LineStream::Take(const char* from, const char* to) {
  if (from == to) return;
  open_ = true;
  if (!decided_) {
    // Bytes below headLimit_ wait in head_, not yet echoed, until Decide.
    const size_t n = std::min(headLimit_ - head_.size(), static_cast<size_t>(to - from));
    head_.append(from, n);
    offset_ += n;
    from += n;
    if (head_.size() < headLimit_) return;
    Decide();
  }
  const std::string_view rest(from, static_cast<size_t>(to - from));
  if (rest.empty()) return;
  offset_ += rest.size();
  Track(rest);
  if (key_ >= 0) {
    handler_.Value(rest);
  } else {
    handler_.Echo(rest);
  }
}

// Whose the line is, from its first bytes.
void LineStream::Decide() {
  decided_ = true;
  // Only the first line can start with a byte-order mark. It stays in head_, so Echo passes it on,
  // but it is never part of a key or header.
  bomLength_ = firstLine_ && head_.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  const std::string_view body = std::string_view(head_).substr(bomLength_);
  Track(body);
  // equalsAt_ indexes body: for "Speed=5" it is 5, the key compared is "Speed" and Value gets "5".
  if (inSection_ && keyPart_ == KeyPart::Entry) {
    const std::string_view key = body.substr(0, equalsAt_);
    for (size_t k = 0; k < keys_.size() && key_ < 0; ++k) {
      if (keys_[k] == key) key_ = static_cast<int>(k);
    }
  }
  if (key_ >= 0) {
    handler_.Key(key_);
    handler_.Value(body.substr(equalsAt_ + 1));
  } else {
    handler_.Echo(head_);
  }
}

// Follows the line's bytes (after a byte-order mark): its first and last, its length, and
// whether a name ends at its first "=" (an entry) or a bracket comes before (not one).
void LineStream::Track(std::string_view bytes) {
  if (bytes.empty()) return;
  if (length_ == 0) first_ = bytes.front();
  if (keyPart_ == KeyPart::Unknown) {
    size_t at = 0;
    while (at < bytes.size() && bytes[at] != '=' && bytes[at] != '[' && bytes[at] != ']') ++at;
    if (at < bytes.size()) {
      // "=x" has an empty name and is NotEntry. A bracket before any "=" also settles the line as
      // NotEntry.
      const bool named = bytes[at] == '=' && length_ + at > 0;
      keyPart_ = named ? KeyPart::Entry : KeyPart::NotEntry;
      equalsAt_ = static_cast<size_t>(length_) + at;
    }
  }
  length_ += bytes.size();
  last_ = bytes.back();
}

void LineStream::EndLine(std::string_view ending) {
  if (!decided_) Decide();
  const bool header = first_ == '[' && last_ == ']' && length_ >= 2;
  if (header) {
    const std::string_view body = std::string_view(head_).substr(bomLength_);
    // Each header decides inSection_ until the next header, and only exactly "[section]" sets it.
    // The length test means the whole line lies in head_.
    inSection_ = length_ == section_.size() + 2 && body.substr(1, section_.size()) == section_;
  }
  offset_ += ending.size();
  if (key_ < 0) handler_.Echo(ending);
  const LineKind kind = header                        ? LineKind::Header
                        : keyPart_ == KeyPart::Entry ? LineKind::Entry
                                                     : LineKind::Other;
  handler_.End({kind, key_, inSection_, ending, offset_});
  if (firstLine_) {
    firstEnding_ = ending;
    firstLine_ = false;
  }
  lastEnding_ = ending;
  head_.clear();
  bomLength_ = 0;
  open_ = decided_ = false;
  key_ = -1;
  first_ = last_ = 0;
  length_ = 0;
  keyPart_ = KeyPart::Unknown;
}

}  // namespace quorex::posix
