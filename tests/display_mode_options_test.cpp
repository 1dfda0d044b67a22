// The display mode's command line: which command lines it takes, its options, the window they
// name, and the settings they carry into the show.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "saver/frm_quorex.h"
#include "surface/x11/display_mode_options.h"
#include "surface/x11/display_mode_settings.h"
#include "surface/test/test_platform.h"

namespace quorex::x11 {
namespace {

using Arguments = std::vector<std::string_view>;

// One entry point for every case below, so each goes through the same parser.
ParsedDisplayMode Parse(const Arguments& arguments) { return ParseDisplayModeArguments(arguments); }

// Only the first argument decides, and any first character '-' counts, even a lone dash or a
// switch the parser later refuses, such as "-s".
TEST(DisplayModeCommandLine, IsTakenWhenTheFirstArgumentStartsWithADash) {
  EXPECT_TRUE(IsDisplayModeCommandLine(Arguments{"--root"}));
  EXPECT_TRUE(IsDisplayModeCommandLine(Arguments{"-root"}));
  EXPECT_TRUE(IsDisplayModeCommandLine(Arguments{"-s"})) << "and refused later as unknown";
  EXPECT_TRUE(IsDisplayModeCommandLine(Arguments{"-"}));
  // The Windows-style switches keep their first-two-characters rule.
  EXPECT_FALSE(IsDisplayModeCommandLine(Arguments{}));
  EXPECT_FALSE(IsDisplayModeCommandLine(Arguments{""}));
  EXPECT_FALSE(IsDisplayModeCommandLine(Arguments{"/S"}));
  // A Windows-style first argument keeps the line on that path even with a display-mode option
  // after it.
  EXPECT_FALSE(IsDisplayModeCommandLine(Arguments{"/s", "--root"}));
  EXPECT_FALSE(IsDisplayModeCommandLine(Arguments{"x-", "--root"}));
  // The dash must be the very first character: a leading space, or a dash later in the word, does
  // not count.
  EXPECT_FALSE(IsDisplayModeCommandLine(Arguments{" -root"}));
}

// One row of expected results; an empty optional means the option was not given.
struct OptionCase {
  Arguments arguments;
  bool root;
  std::optional<uint32_t> windowId;
  std::optional<int32_t> mode, lines, thickness;
  // Without --delay the parser must give kDefaultDelayMicroseconds; the first case pins that value
  // to 10000.
  int32_t delay = kDefaultDelayMicroseconds;
};

class Options : public testing::TestWithParam<OptionCase> {};

TEST_P(Options, AreReadWithEitherDashInAnyOrder) {
  const OptionCase& c = GetParam();
  const ParsedDisplayMode parsed = Parse(c.arguments);
  // ASSERT so a refused line stops the case before its options are compared.
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.root, c.root);
  EXPECT_EQ(parsed.options.windowId, c.windowId);
  EXPECT_EQ(parsed.options.mode, c.mode);
  EXPECT_EQ(parsed.options.lines, c.lines);
  EXPECT_EQ(parsed.options.thickness, c.thickness);
  EXPECT_EQ(parsed.options.delayMicroseconds, c.delay);
}

// Window ids take hexadecimal ("0x2a" is 42) while the numbers take decimal with leading zeros
// ("007" is 7); root, window id and numbers combine in any order.
INSTANTIATE_TEST_SUITE_P(
    DisplayMode, Options,
    testing::Values(
        OptionCase{{"--root"}, true, {}, {}, {}, {}, 10000},
        OptionCase{{"-root"}, true, {}, {}, {}, {}},
        OptionCase{{"--window-id", "0x2a"}, false, 42, {}, {}, {}},
        OptionCase{{"-window-id", "42"}, false, 42, {}, {}, {}},
        OptionCase{{"--mode", "3"}, false, {}, 3, {}, {}},
        OptionCase{{"-mode", "3"}, false, {}, 3, {}, {}},
        OptionCase{{"--lines", "250"}, false, {}, {}, 250, {}},
        OptionCase{{"-lines", "250"}, false, {}, {}, 250, {}},
        OptionCase{{"--thickness", "7"}, false, {}, {}, {}, 7},
        OptionCase{{"-thickness", "7"}, false, {}, {}, {}, 7},
        OptionCase{{"--delay", "20000"}, false, {}, {}, {}, {}, 20000},
        OptionCase{{"-delay", "0"}, false, {}, {}, {}, {}, 0},
        OptionCase{{"--lines", "007"}, false, {}, {}, 7, {}},
        // As the settings program writes it: the user's line with the pane's window appended.
        OptionCase{{"--root", "--lines", "20", "--mode", "6", "--delay", "5000", "--window-id",
                    "0x400007"},
                   true, 0x400007, 6, 20, {}, 5000},
        OptionCase{{"-thickness", "2", "--window-id", "9", "-root", "-mode", "1"},
                   true, 9, 1, {}, 2},
        // A later option wins, as in every xscreensaver display mode (a line edited by hand
        // often gets a second --delay at its end).
        OptionCase{{"--mode", "2", "--mode", "5", "--window-id", "7", "--window-id", "8"},
                   false, 8, 5, {}, {}},
        OptionCase{{"--delay", "0", "--lines", "9", "-delay", "30000", "-lines", "3"}, false, {},
                   {}, 3, {}, 30000}));

// The expected start of the error; the message may go on after it.
struct ErrorCase {
  Arguments arguments;
  std::string error;
};

class RefusedCommandLines : public testing::TestWithParam<ErrorCase> {};

TEST_P(RefusedCommandLines, GiveOneLineNamingTheFault) {
  const ErrorCase& c = GetParam();
  const std::string error = Parse(c.arguments).error;
  EXPECT_TRUE(error.starts_with(c.error)) << error;
  // The error must stay a single line.
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

// The value is the next argument whatever it looks like: "--window-id --root" is refused as a bad
// id, while a number option last on the line needs a value; the "=" form is not read and three
// dashes are unknown.
INSTANTIATE_TEST_SUITE_P(
    DisplayMode, RefusedCommandLines,
    testing::Values(ErrorCase{{"--roots"}, "unknown option '--roots'"},
                    ErrorCase{{"---root"}, "unknown option '---root'"},
                    ErrorCase{{"-s"}, "unknown option '-s'"},
                    ErrorCase{{"-"}, "unknown option '-'"},
                    ErrorCase{{"--root", "root"}, "unknown option 'root'"},
                    ErrorCase{{"--root", "--mode=3"}, "unknown option '--mode=3'"},
                    ErrorCase{{"--root", "--mode"}, "option '--mode' needs a value"},
                    ErrorCase{{"--root", "-lines"}, "option '-lines' needs a value"},
                    ErrorCase{{"--thickness"}, "option '--thickness' needs a value"},
                    ErrorCase{{"--window-id"}, "option '--window-id' needs a value"},
                    ErrorCase{{"--window-id", "0x"}, "bad window id '0x'"},
                    ErrorCase{{"--root", "-window-id", "12ab"}, "bad window id '12ab'"},
                    ErrorCase{{"--window-id", "--root"}, "bad window id '--root'"},
                    ErrorCase{{"--root", "--delay"}, "option '--delay' needs a value"},
                    ErrorCase{{"--root", "--delay=0"}, "unknown option '--delay=0'"},
                    ErrorCase{{"--root", "--lines", "0x10"},
                              "option '--lines' takes a whole number from 1 to 1000, not '0x10'"},
                    ErrorCase{{"--mode", "7", "--root"},
                              "option '--mode' takes a whole number from 1 to 6, not '7'"}));

// Each number's range: both bounds taken, one past each refused with one line that names the
// option as written and its range.
struct BoundCase {
  // The option as written and its inclusive bounds.
  std::string_view option;
  int32_t lowest, highest;
};

class NumberBounds : public testing::TestWithParam<BoundCase> {};

TEST_P(NumberBounds, TakeBothEndsAndRefuseOnePastEach) {
  const BoundCase& c = GetParam();
  // Both bounds must be taken with no error.
  for (const int32_t inside : {c.lowest, c.highest}) {
    const std::string text = std::to_string(inside);
    const ParsedDisplayMode parsed = Parse({"--root", c.option, text});
    EXPECT_EQ(parsed.error, "") << c.option << ' ' << text;
  }
  const std::string range = std::to_string(c.lowest) + " to " + std::to_string(c.highest);
  // Worked out in 64 bits so that one past a bound never overflows int32, whatever the bounds.
  for (const int64_t outside : {int64_t{c.lowest} - 1, int64_t{c.highest} + 1}) {
    const std::string text = std::to_string(outside);
    // The message names the option as it was spelt, "-mode" as well as "--mode".
    EXPECT_EQ(Parse({"--root", c.option, text}).error,
              "option '" + std::string(c.option) + "' takes a whole number from " + range +
                  ", not '" + text + "'");
  }
}

// Delay may be 0; mode, lines and thickness start at 1.
INSTANTIATE_TEST_SUITE_P(DisplayMode, NumberBounds,
                         testing::Values(BoundCase{"--mode", 1, 6}, BoundCase{"-mode", 1, 6},
                                         BoundCase{"--lines", 1, 1000},
                                         BoundCase{"--thickness", 1, 100},
                                         BoundCase{"--delay", 0, 10000000},
                                         BoundCase{"-delay", 0, 10000000}));

// The parser's bounds for mode, lines and thickness must equal those of the store settings Action,
// LineCount and LineWidth; delay has no store setting and is left out.
TEST(NumberBounds, AreTheSetupDialogsForTheThreeSettings) {
  const std::pair<std::string_view, Setting> pairs[] = {
      {"mode", Setting::Action}, {"lines", Setting::LineCount}, {"thickness", Setting::LineWidth}};
  for (const auto& [name, setting] : pairs) {
    const std::string_view wanted = name;
    // kNumberOptions holds names without their dashes.
    const auto option = std::find_if(kNumberOptions.begin(), kNumberOptions.end(),
                                     [&](const NumberOption& o) { return o.name == wanted; });
    // ASSERT because the lookup below would read past the end.
    ASSERT_NE(option, kNumberOptions.end()) << name;
    EXPECT_EQ(option->lowest, Definition(setting).lowest) << name;
    EXPECT_EQ(option->highest, Definition(setting).highest) << name;
  }
}

// Only plain decimal digits: every other way of writing a number is refused for every option,
// the same way as a number out of range.
TEST(NumberForms, OtherThanPlainDecimalDigitsAreRefused) {
  for (const std::string_view option : {"--mode", "--lines", "--thickness", "--delay"}) {
    for (const std::string_view bad :
         {"", "0x10", "0X1", "+5", "-5", "-0", " 5", "5 ", "\t5", "1e2", "2.5", "5.0", "5.",
          "12abc", "abc", "1_0", "1,0", "1'0", "\xef\xbc\x95" /* a full-width 5 */,
          "99999999999999999999", "5\n", "--root"}) {
      // A value is present in each case, so even "" and "--root" give the range message, not
      // "needs a value"; "-5" is taken as the value, not as an option.
      const std::string error = Parse({"--root", option, bad}).error;
      EXPECT_TRUE(error.starts_with("option '" + std::string(option) + "' takes a whole number"))
          << option << " '" << bad << "': " << error;
      // One line for every refused form, the full-width digit and the trailing newline included.
      EXPECT_EQ(error.find('\n'), std::string::npos) << "one line for " << option;
    }
  }
}

// Every value is checked as it comes: an earlier bad one refuses the line although a good later
// one would win.
TEST(RepeatedOptions, MustAllBeGoodThoughTheLastOneWins) {
  EXPECT_EQ(Parse({"--root", "--mode", "9", "--mode", "2"}).error,
            "option '--mode' takes a whole number from 1 to 6, not '9'");
  // The error names the spelling of the bad occurrence, here "-lines".
  EXPECT_EQ(Parse({"--root", "--lines", "5", "-lines", "0x10"}).error,
            "option '-lines' takes a whole number from 1 to 1000, not '0x10'");
}

// Decimal or 0x/0X hexadecimal with leading zeros allowed, up to 0x1FFFFFFF = 536870911, the
// largest X resource id, whose top three bits are always zero.
TEST(WindowIds, AreDecimalOrHexadecimalWithinTheRangeOfXIds) {
  EXPECT_EQ(ParseWindowId("1"), 1u);
  EXPECT_EQ(ParseWindowId("4194311"), 0x400007u);
  EXPECT_EQ(ParseWindowId("0x400007"), 0x400007u);
  EXPECT_EQ(ParseWindowId("0XAbCdEf"), 0xABCDEFu);
  EXPECT_EQ(ParseWindowId("007"), 7u);
  EXPECT_EQ(ParseWindowId("0x1FFFFFFF"), 0x1FFFFFFFu);
  EXPECT_EQ(ParseWindowId("536870911"), 0x1FFFFFFFu);
  // Refused: zero in either base, a bare prefix, signs, spaces, a fraction, one past the top in
  // either base, overflowing digits, other prefixes and a non-ASCII digit.
  for (const std::string_view bad :
       {"", "0", "0x0", "0x", "x1", "-5", "+5", " 5", "5 ", "1.0", "0x20000000", "536870912",
        "99999999999999999999999", "0xFFFFFFFFFFFFFFFF1", "0x-1", "1e3", "0b1", "１"}) {
    EXPECT_EQ(ParseWindowId(bad), std::nullopt) << '"' << bad << '"';
  }
}

TEST(WindowChoice, GivenIdBeforeTheDaemonsWindowBeforeTheRoot) {
  DisplayModeOptions options;
  options.root = true;
  options.windowId = 5;
  // An explicit id wins over both the daemon's variable and --root.
  WindowChoice choice = ChooseWindow(options, "0x77");
  EXPECT_EQ(choice.kind, WindowChoice::Kind::Window);
  EXPECT_EQ(choice.id, 5u);
  // The variable is not parsed while an id is given, so a bad value does no harm.
  EXPECT_EQ(ChooseWindow(options, "junk").id, 5u) << "an unused variable does not matter";

  options.windowId.reset();
  // Without an id the variable's window is taken, in hexadecimal or decimal, even with --root
  // given.
  choice = ChooseWindow(options, "0x77");
  EXPECT_EQ(choice.kind, WindowChoice::Kind::Window);
  EXPECT_EQ(choice.id, 0x77u);
  EXPECT_EQ(ChooseWindow(options, "119").id, 119u);

  // With --root, an unset or empty variable falls back on the root window.
  EXPECT_EQ(ChooseWindow(options, nullptr).kind, WindowChoice::Kind::Root);
  EXPECT_EQ(ChooseWindow(options, "").kind, WindowChoice::Kind::Root) << "empty counts as unset";

  // A bad variable is an error naming it; it does not fall back on the root.
  choice = ChooseWindow(options, "0xzz");
  EXPECT_EQ(choice.kind, WindowChoice::Kind::Missing);
  EXPECT_EQ(choice.error, "bad window id '0xzz' in XSCREENSAVER_WINDOW");

  options.root = false;
  EXPECT_EQ(ChooseWindow(options, "0x77").id, 0x77u) << "the daemon's window needs no --root";
  // With neither an id, a variable nor --root there is no window and the choice carries an error.
  choice = ChooseWindow(options, nullptr);
  EXPECT_EQ(choice.kind, WindowChoice::Kind::Missing);
  EXPECT_TRUE(choice.error.starts_with("no window to draw on")) << choice.error;
}

// The show run on the test platform with the display mode's settings over a user's store.
class DisplayModeShow : public testing::Test {
 protected:
  // The display mode: its settings over the user's store.
  void Run(const Arguments& arguments) {
    // Only accepted command lines reach the show.
    const ParsedDisplayMode parsed = Parse(arguments);
    ASSERT_EQ(parsed.error, "");
    // The command line's numbers laid over the test platform's store; tp.settings itself is left
    // as the user's.
    DisplayModeSettings settings(parsed.options, tp.settings);
    RunOn(settings);
  }
  // The show of /S: the user's store itself.
  void RunShowSwitch() { RunOn(tp.settings); }

  void RunOn(SettingsStore& settings) {
    // Both runs go through the /S show; only the settings object differs.
    Platform platform{tp.windows, settings, tp.random, tp.clock, tp.system, "/S"};
    // A close at 3 ends the show so RunUntilNoWindows returns.
    tp.windows.At(3, test::InputEvent::Close());
    frmQuorex saver(platform);
    // Form_Load reads the settings and opens the saver window.
    saver.Form_Load();
    tp.windows.RunUntilNoWindows();
    // Read after the show ends: the values the saver ran with.
    action = saver.Action;
    lineCount = saver.LineCount;
    lineWidth = saver.LineWidth;
    // Every SetPenWidth call the platform logged, to check the pen the show actually used.
    penWidths = tp.LogLines("SetPenWidth");
  }

  // A fresh platform for each test, its store empty until a test stores into it.
  test::TestPlatform tp;
  int32_t action = 0, lineCount = 0, lineWidth = 0;
  std::vector<std::string> penWidths;
};

TEST_F(DisplayModeShow, WithNothingStoredDrawsWhatTheSettingsPageShows) {
  Run({"--window-id", "0x22"});
  EXPECT_EQ(action, 1);
  // The display mode's lines default is 5 where /S has 1.
  EXPECT_EQ(lineCount, 5) << "the settings page's default, not the 1 line of /S";
  EXPECT_EQ(lineWidth, 1);
}

TEST_F(DisplayModeShow, TheShowSwitchKeepsItsOwnDefaults) {
  RunShowSwitch();
  EXPECT_EQ(action, 1);
  // /S through the user's store alone keeps its own default of 1 line.
  EXPECT_EQ(lineCount, 1);
  EXPECT_EQ(lineWidth, 1);
}

struct StoredCase {
  Arguments arguments;
  // An empty optional leaves that key out of the store.
  std::optional<std::string> storedAction, storedLineCount, storedLineWidth;
  int32_t action, lineCount, lineWidth;
};

class StoredSettings : public DisplayModeShow, public testing::WithParamInterface<StoredCase> {};

// Without --mode, --lines or --thickness the user's store is read as the show reads it (the
// conversion of stored texts and the show's bounds); a key not stored takes the page's default.
TEST_P(StoredSettings, AreReadWithoutNumbersOnTheCommandLine) {
  const StoredCase& c = GetParam();
  // Only the keys a case gives are stored.
  if (c.storedAction) tp.settings.Store("Action", *c.storedAction);
  if (c.storedLineCount) tp.settings.Store("LineCount", *c.storedLineCount);
  if (c.storedLineWidth) tp.settings.Store("LineWidth", *c.storedLineWidth);
  Run(c.arguments);
  EXPECT_EQ(action, c.action);
  EXPECT_EQ(lineCount, c.lineCount);
  EXPECT_EQ(lineWidth, c.lineWidth);
  // Reading through the display-mode settings never writes the store.
  EXPECT_EQ(tp.settings.writes, 0);
}

// Stored texts are read by the show's own rules: leading spaces skipped, a leading number taken
// from "12abc", halves rounded to even (2.5 gives 2, 3.5 gives 4), unreadable text gives 0, lines
// clamped to 0..10000, pen to 1..32767, and an overflowing mode becomes INT32_MAX.
INSTANTIATE_TEST_SUITE_P(
    DisplayMode, StoredSettings,
    testing::Values(StoredCase{{"--root"}, "4", "2.5", " 9", 4, 2, 9},
                    StoredCase{{"--root"}, "3", {}, {}, 3, 5, 1},
                    StoredCase{{"--root"}, {}, "20", {}, 1, 20, 1},
                    StoredCase{{"--root"}, {}, {}, "4", 1, 5, 4},
                    // --delay is no setting of the store: it leaves the store in charge.
                    StoredCase{{"--root", "--delay", "0"}, "6", "7", "2", 6, 7, 2},
                    // The conversion of stored texts: leading number, halves to even.
                    StoredCase{{"--root"}, " 2", "12abc", "3.5", 2, 12, 4},
                    StoredCase{{"--root"}, "x", "abc", {}, 0, 0, 1},
                    // The bounds of stored values: at most 10000 lines, a pen of 1 to 32767.
                    StoredCase{{"--root"}, {}, "99999", "0", 1, 10000, 1},
                    StoredCase{{"--root"}, {}, "-4", "40000", 1, 0, 32767},
                    StoredCase{{"--root"}, "99999999999999999999", {}, {}, INT32_MAX, 5, 1}));

struct NumbersCase {
  Arguments arguments;
  // The values the show must run with.
  int32_t action, lineCount, lineWidth;
};

class CommandLineNumbers : public DisplayModeShow,
                           public testing::WithParamInterface<NumbersCase> {};

// Any number on the command line makes it the whole truth: the store is not read, and a number
// left off takes the settings page's default (mode 1, 5 lines, thickness 1).
TEST_P(CommandLineNumbers, OverrideTheStoreAndTakeThePagesDefaults) {
  // Stored values that match none of the expected ones, so any read from the store shows up as a
  // failure.
  tp.settings.Store("Action", "4");
  tp.settings.Store("LineCount", "300");
  tp.settings.Store("LineWidth", "9");
  const NumbersCase& c = GetParam();
  Run(c.arguments);
  EXPECT_EQ(action, c.action);
  EXPECT_EQ(lineCount, c.lineCount);
  EXPECT_EQ(lineWidth, c.lineWidth);
  // Exactly one pen set, and it is the command line's thickness or the page's 1.
  EXPECT_EQ(penWidths, std::vector<std::string>{"SetPenWidth(" + std::to_string(c.lineWidth) + ")"});
  EXPECT_EQ(tp.settings.writes, 0);
}

// --delay beside a number does not bring the store back; the largest and smallest values pass
// through unchanged.
INSTANTIATE_TEST_SUITE_P(
    DisplayMode, CommandLineNumbers,
    testing::Values(NumbersCase{{"--root", "--mode", "3"}, 3, 5, 1},
                    NumbersCase{{"--root", "--lines", "20"}, 1, 20, 1},
                    NumbersCase{{"--root", "-thickness", "4"}, 1, 5, 4},
                    NumbersCase{{"--root", "--delay", "0", "--mode", "2"}, 2, 5, 1},
                    NumbersCase{{"--root", "--mode", "6", "--lines", "1000", "--thickness", "100"},
                                6, 1000, 100},
                    NumbersCase{{"--root", "--mode", "1", "--lines", "1", "--thickness", "1"},
                                1, 1, 1}));

TEST(DisplayModeSettingsStore, PassesOtherKeysAndWritesToTheUsersStore) {
  test::EventLog log;
  test::InMemorySettings stored(log);
  // The same key under another section, which the override must leave alone.
  stored.values[{"Other", "Options", "LineCount"}] = "77";
  stored.Store("Extra", "x");
  DisplayModeOptions options;
  options.lines = 20;
  DisplayModeSettings settings(options, stored);
  // Only the keys the command line gives are replaced, and their values are read back as text.
  EXPECT_EQ(settings.Read("Quorex", "Options", "LineCount"), "20");
  EXPECT_EQ(settings.Read("Other", "Options", "LineCount"), "77");
  EXPECT_EQ(settings.Read("Quorex", "Options", "Extra"), "x");
  // A write goes through to the user's store and returns no error.
  EXPECT_EQ(settings.Write("Quorex", "Options", {{"Action", "2"}}), std::nullopt);
  EXPECT_EQ(stored.Get("Action"), "2");
}

}  // namespace
}  // namespace quorex::x11
