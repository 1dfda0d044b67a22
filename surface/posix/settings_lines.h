// The settings file read as a stream of lines in bounded memory: lines end at LF, CR LF or a
// lone CR, a leading UTF-8 byte-order mark is skipped, and what a line is to the format is known
// from a few of its bytes, however long it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorex::posix {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

enum class LineKind { Header, Entry, Other };

struct LineEnd {
  LineKind kind;
  int key;                  // the index of the line's key when it is an entry of the section, else -1
  bool inSection;           // the line is in the section (a header: it opens the section)
  std::string_view ending;  // "\n", "\r\n", "\r", or "" for a last line without one
  uint64_t offset;          // where the line's ending ends in the stream
};

// What a pass over the file does with its lines. Blank lines raise nothing but Echo.
class LineHandler {
 public:
  virtual ~LineHandler() = default;
  virtual void Key(int /*key*/) {}                      // an entry of the section's key begins
  virtual void Value(std::string_view /*escaped*/) {}  // a piece of that entry's text, as stored
  virtual void End(const LineEnd& /*line*/) {}
  // Every byte of the stream, in order, except those of the keys' entries (ending included).
  virtual void Echo(std::string_view /*bytes*/) {}
};

// Splits the bytes fed to it into lines and tells `handler` what they are. The section and key
// names must be valid names and outlive the stream.
class LineStream {
 public:
  LineStream(std::string_view section, std::vector<std::string_view> keys, LineHandler& handler);
  void Feed(std::string_view bytes);
  void Finish();  // the end of the stream
  // The first line's ending ("" while there is none): the ending of lines the file gains.
  std::string_view FirstEnding() const { return firstEnding_; }
  std::string_view LastEnding() const { return lastEnding_; }  // of the last line so far

 private:
  enum class KeyPart { Unknown, Entry, NotEntry };

  void Take(const char* from, const char* to);
  void Decide();
  void Track(std::string_view bytes);
  void EndLine(std::string_view ending);

  std::string_view section_;
  std::vector<std::string_view> keys_;
  LineHandler& handler_;
  size_t headLimit_;  // the bytes of a line kept until it is known whose it is

  uint64_t offset_ = 0;
  bool firstLine_ = true;
  std::string_view firstEnding_, lastEnding_;
  bool inSection_ = false;
  bool pendingCR_ = false;  // a CR ended the last bytes fed: LF may follow it

  // The line being read.
  std::string head_;
  size_t bomLength_ = 0;
  bool open_ = false;
  bool decided_ = false;
  int key_ = -1;
  char first_ = 0, last_ = 0;
  uint64_t length_ = 0;  // without the byte-order mark
  KeyPart keyPart_ = KeyPart::Unknown;
  size_t equalsAt_ = 0;  // where the first "=" is, for an entry
};

}  // namespace quorex::posix
