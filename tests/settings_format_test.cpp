// The settings file's text: reading any bytes, and a rewrite that changes only its own lines.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "surface/posix/settings_format.h"

namespace quorex::posix {
namespace {

using namespace std::string_literals;

// The first header has text after its closing bracket, so that block's Action is dropped while the
// later well-formed block's LineCount is kept; formatting and parsing the result again must give
// the same map.
TEST(SettingsFormat, SkipsSectionsItCouldNotWriteAgain) {
  const SectionValues values = ParseSettings("[Options][Options]\nAction=4\n[Options]\nLineCount=3\n");
  EXPECT_EQ(values, (SectionValues{{"Options", {{"LineCount", "3"}}}}));
  EXPECT_EQ(ParseSettings(FormatSettings(values)), values);
}

// One text holds each of the 256 byte values, including NUL, CR, LF and backslash, and another has
// a leading space; both must come back unchanged through FormatSettings and ParseSettings, so
// values are neither trimmed nor cut at odd bytes.
TEST(SettingsFormat, RoundTripsEveryByte) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  const SectionValues values = {{"Options", {{"Action", all}, {"LineCount", " 7"}}}};
  EXPECT_EQ(ParseSettings(FormatSettings(values)), values);
}

// Shared by every rewrite case: "12abc" and " 7" are not clean numbers, so the expected texts show
// the rewrite stores texts exactly as given.
const std::vector<SettingText> kNewSet = {{"Action", "4"}, {"LineCount", "12abc"},
                                          {"LineWidth", " 7"}};

struct RewriteCase {
  const char* what;
  std::string old, expected;
};

class Rewrite : public testing::TestWithParam<RewriteCase> {};

// After the exact-text check, the result is parsed again; at() throws if the section or a key is
// missing, which fails the test, so each new text must read back unchanged.
TEST_P(Rewrite, ChangesOnlyItsOwnLines) {
  const std::string result = RewriteSettings(GetParam().old, "Options", kNewSet);
  EXPECT_EQ(result, GetParam().expected) << GetParam().what;
  const auto options = ParseSettings(result).at("Options");
  for (const SettingText& setting : kNewSet) EXPECT_EQ(options.at(setting.key), setting.text);
}

// An added line takes the ending of the line before it, and a key's first line is rewritten in
// place while its later duplicates are removed. Keys not yet present go after the last line of the
// section's last block. In the "dropped line" case, "Action=2\n" goes but its LF stays, so
// "Action=4\r" is not read together with the following blank line as one CR LF line.
INSTANTIATE_TEST_SUITE_P(
    Files, Rewrite,
    testing::Values(
        RewriteCase{"nothing yet", "", "[Options]\nAction=4\nLineCount=12abc\nLineWidth= 7\n"},
        RewriteCase{"comments, blank lines and other sections stay in place",
                    "; my settings\n\n[Other]\nAction=1\n\n[Options]\n# mode\nAction=2\n"
                    "LineCount=5\nLineWidth=1\nExtra=x\n\n[Last]\nKey=v\n",
                    "; my settings\n\n[Other]\nAction=1\n\n[Options]\n# mode\nAction=4\n"
                    "LineCount=12abc\nLineWidth= 7\nExtra=x\n\n[Last]\nKey=v\n"},
        RewriteCase{"CRLF lines keep their endings; added lines take the file's",
                    "[Options]\r\nAction=2\r\nOther=1\r\n\r\n",
                    "[Options]\r\nAction=4\r\nOther=1\r\nLineCount=12abc\r\nLineWidth= 7\r\n\r\n"},
        RewriteCase{"a key given twice keeps its first line",
                    "[Options]\nLineWidth=3\n[X]\n[Options]\nLineWidth=9\nAction=1\n",
                    "[Options]\nLineWidth= 7\n[X]\n[Options]\nAction=4\nLineCount=12abc\n"},
        RewriteCase{"a last line without a newline", "; note\n[Other]\nA=1",
                    "; note\n[Other]\nA=1\n[Options]\nAction=4\nLineCount=12abc\nLineWidth= 7\n"},
        RewriteCase{"a last line ending in a lone carriage return: added lines end so too",
                    "[Options]\r", "[Options]\rAction=4\rLineCount=12abc\rLineWidth= 7\r"},
        RewriteCase{"lines ending in a lone carriage return are lines",
                    "; mine\r[Options]\rAction=4\rLineCount=44\rLineWidth=4\r[Other]\rX=1",
                    "; mine\r[Options]\rAction=4\rLineCount=12abc\rLineWidth= 7\r[Other]\rX=1"},
        RewriteCase{"a byte-order mark before the section is kept and the section found",
                    "\xEF\xBB\xBF[Options]\nAction=4\nLineCount=44\nLineWidth=4\n",
                    "\xEF\xBB\xBF[Options]\nAction=4\nLineCount=12abc\nLineWidth= 7\n"},
        RewriteCase{"a byte-order mark before CR LF lines",
                    "\xEF\xBB\xBF; note\r\n[Options]\r\nLineWidth=1\r\n",
                    "\xEF\xBB\xBF; note\r\n[Options]\r\nLineWidth= 7\r\nAction=4\r\n"
                    "LineCount=12abc\r\n"},
        RewriteCase{"endings of every kind in one file",
                    "[Options]\rAction=1\r\nLineCount=2\n\r\n",
                    "[Options]\rAction=4\r\nLineCount=12abc\nLineWidth= 7\n\r\n"},
        RewriteCase{"added lines end as the line before them: a lone CR meets no LF",
                    "[Options]\rA=1\n\n; c\r",
                    "[Options]\rA=1\nAction=4\nLineCount=12abc\nLineWidth= 7\n\n; c\r"},
        RewriteCase{"a section given in several blocks gains no other block",
                    "[Options]\nA=1\n[X]\nB=2\n[Options]\nC=3\n\n; end\n",
                    "[Options]\nA=1\n[X]\nB=2\n[Options]\nC=3\nAction=4\nLineCount=12abc\n"
                    "LineWidth= 7\n\n; end\n"},
        RewriteCase{"a dropped line between a lone CR and an LF joins no two lines",
                    "[Options]\rAction=1\rAction=2\n\nX=1\n",
                    "[Options]\rAction=4\r\n\nX=1\nLineCount=12abc\nLineWidth= 7\n"},
        RewriteCase{"a byte-order mark alone", "\xEF\xBB\xBF",
                    "\xEF\xBB\xBF[Options]\nAction=4\nLineCount=12abc\nLineWidth= 7\n"},
        RewriteCase{"damaged lines and odd bytes are kept",
                    "\xff\xfe junk\n[broken\n=x\nAction\n[Options]\nA\0B=1\n"s,
                    "\xff\xfe junk\n[broken\n=x\nAction\n[Options]\nA\0B=1\n"
                    "Action=4\nLineCount=12abc\nLineWidth= 7\n"s},
        RewriteCase{"keys not in the file follow the section's last line", "[Options]\nLineCount=1\n",
                    "[Options]\nLineCount=12abc\nAction=4\nLineWidth= 7\n"}));

// The expected list has one entry per key, in the order of the keys vector; nullopt means the key
// was not found in the section.
struct ReadCase {
  const char* what;
  std::string text;
  std::vector<std::optional<std::string>> expected;  // Action, LineCount, LineWidth
};

// The store's reading pass, beside the reader that holds the whole file: both agree.
TEST(KeyReader, ReadsOnlyTheKeysOfTheSectionAndCutsLongTexts) {
  const std::vector<std::string_view> keys = {"Action", "LineCount", "LineWidth"};
  // This is 100 characters, longer than the 64-byte cap passed to ReadKeys, so the cut case
  // expects only the first 64.
  const std::string longText(100, '7');
  // Unlike the rewrite, reading keeps the last of repeated sections and keys. A byte-order mark
  // counts only at the very start. A header with a trailing space, "ActionX" and "Action =" do not
  // match. In escapes, a backslash with n gives LF and a doubled backslash gives one backslash,
  // while a trailing lone backslash stays as it is.
  const std::vector<ReadCase> cases = {
      {"nothing", "", {{}, {}, {}}},
      {"a byte-order mark", "\xEF\xBB\xBF[Options]\nAction=4\nLineCount=44\nLineWidth=4\n",
       {"4", "44", "4"}},
      {"lone carriage returns", "[Options]\rAction=4\rLineCount=44\rLineWidth=4\r", {"4", "44", "4"}},
      {"CR LF and a last line without an ending", "[Options]\r\nAction=3\r\nLineWidth=2",
       {"3", {}, "2"}},
      {"a byte-order mark only at the start counts", "[X]\n\xEF\xBB\xBF[Options]\nAction=4\n",
       {{}, {}, {}}},
      {"repeated sections and keys: the last text",
       "[Options]\nAction=1\n[X]\nAction=9\n[Options]\nAction=2\nAction=3\n", {"3", {}, {}}},
      {"escapes", "[Options]\nLineCount=a\\nb\\\\c\\", {{}, "a\nb\\c\\", {}}},
      {"a text longer than kept is cut", "[Options]\nLineCount=" + longText + "\n",
       {{}, std::string(64, '7'), {}}},
      {"keys of other sections and damaged headers",
       "[Options][Options]\nAction=4\n[Options \nLineCount=1\n[Other]\nLineWidth=2\n", {{}, {}, {}}},
      {"a key whose name goes on", "[Options]\nActionX=4\nAction =5\n", {{}, {}, {}}},
  };
  // Each case goes through both readers: ReadKeys with a 64-byte cap, and the whole-file
  // ParseSettings with the same cap applied by substr.
  for (const ReadCase& c : cases) {
    EXPECT_EQ(ReadKeys(c.text, "Options", keys, 64), c.expected) << c.what;
    const SectionValues whole = ParseSettings(c.text);
    for (size_t k = 0; k < keys.size(); ++k) {
      const auto section = whole.find("Options");
      std::optional<std::string> text;
      // The count check guards the at() call, so a missing section or key leaves text as nullopt.
      if (section != whole.end() && section->second.count(std::string(keys[k]))) {
        text = section->second.at(std::string(keys[k])).substr(0, 64);
      }
      EXPECT_EQ(text, c.expected[k]) << c.what << ", whole-file reader, " << keys[k];
    }
  }
}

// A backslash, LF and CR in a text are written as two-character escapes, so the value stays on one
// line, and parsing the rewrite gives back the original bytes.
TEST(Rewrite, EscapesWhatWouldBreakALine) {
  const std::vector<SettingText> texts = {{"LineCount", "a\\b\nc\rd"}};
  EXPECT_EQ(RewriteSettings("", "Options", texts), "[Options]\nLineCount=a\\\\b\\nc\\rd\n");
  EXPECT_EQ(ParseSettings(RewriteSettings("", "Options", texts)).at("Options").at("LineCount"),
            "a\\b\nc\rd");
}

}  // namespace
}  // namespace quorex::posix
