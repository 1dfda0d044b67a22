// The settings file's text: reading any bytes, and a rewrite that changes only its own lines.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "surface/posix/settings_format.h"

namespace quorex::posix {
namespace {

using namespace std::string_literals;

TEST(SettingsFormat, SkipsSectionsItCouldNotWriteAgain) {
  const SectionValues values = ParseSettings("[Options][Options]\nAction=4\n[Options]\nLineCount=3\n");
  EXPECT_EQ(values, (SectionValues{{"Options", {{"LineCount", "3"}}}}));
  EXPECT_EQ(ParseSettings(FormatSettings(values)), values);
}

TEST(SettingsFormat, RoundTripsEveryByte) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  const SectionValues values = {{"Options", {{"Action", all}, {"LineCount", " 7"}}}};
  EXPECT_EQ(ParseSettings(FormatSettings(values)), values);
}

const std::vector<SettingText> kNewSet = {{"Action", "4"}, {"LineCount", "12abc"},
                                          {"LineWidth", " 7"}};

struct RewriteCase {
  const char* what;
  std::string old, expected;
};

class Rewrite : public testing::TestWithParam<RewriteCase> {};

TEST_P(Rewrite, ChangesOnlyItsOwnLines) {
  const std::string result = RewriteSettings(GetParam().old, "Options", kNewSet);
  EXPECT_EQ(result, GetParam().expected) << GetParam().what;
  const auto options = ParseSettings(result).at("Options");
  for (const SettingText& setting : kNewSet) EXPECT_EQ(options.at(setting.key), setting.text);
}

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
        RewriteCase{"a last line ending in a carriage return", "[Options]\r",
                    "[Options]\r\nAction=4\nLineCount=12abc\nLineWidth= 7\n"},
        RewriteCase{"damaged lines and odd bytes are kept",
                    "\xff\xfe junk\n[broken\n=x\nAction\n[Options]\nA\0B=1\n"s,
                    "\xff\xfe junk\n[broken\n=x\nAction\n[Options]\nA\0B=1\n"
                    "Action=4\nLineCount=12abc\nLineWidth= 7\n"s},
        RewriteCase{"keys not in the file follow the section's last line", "[Options]\nLineCount=1\n",
                    "[Options]\nLineCount=12abc\nAction=4\nLineWidth= 7\n"}));

TEST(Rewrite, EscapesWhatWouldBreakALine) {
  const std::vector<SettingText> texts = {{"LineCount", "a\\b\nc\rd"}};
  EXPECT_EQ(RewriteSettings("", "Options", texts), "[Options]\nLineCount=a\\\\b\\nc\\rd\n");
  EXPECT_EQ(ParseSettings(RewriteSettings("", "Options", texts)).at("Options").at("LineCount"),
            "a\\b\nc\rd");
}

}  // namespace
}  // namespace quorex::posix
