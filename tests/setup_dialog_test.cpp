/*
 * Drives the setup dialog through a TestPlatform. Each test puts texts in the fake settings store,
 * runs the program with "/C", and plays the user in a callback that runs while the dialog is
 * shown. It then checks the platform log's "Write" and "MsgBox" lines. The fixture records what
 * the dialog showed on opening before the callback acts. The cases cover how a stored Action picks
 * the checked option, the order and limits of the box checks, a failing store, huge stored texts,
 * the centring arithmetic and the static control description.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "setup/setup_controls.h"
#include "surface/test/test_platform.h"

namespace quorex {
namespace {

using test::TestPlatform;
using test::TestSetupWindow;

class SetupDialog : public testing::Test {
 protected:
  // Opens the dialog through "/C"; `act` is the user while it is shown.
  void Open(std::function<void(TestSetupWindow&)> act = {}) {
    // The callback is set before Run because the platform calls it while the dialog is open; it
    // first copies the checked option and both box texts, so openedWith holds the state before act
    // changes anything.
    tp.windows.user = [this, act](TestSetupWindow& w) {
      openedWith = {w.checkedOption, w.Text(kLineCountBox), w.Text(kLineWidthBox)};
      if (act) act(w);
    };
    tp.Run("/C");
  }
  std::vector<std::string> Writes() const { return tp.LogLines("Write"); }
  std::vector<std::string> Messages() const { return tp.LogLines("MsgBox"); }

  struct Opened {
    // It starts at -2, which no case expects, so if the dialog never opened, every option check
    // fails.
    int16_t option = -2;
    std::string count, width;
  } openedWith;
  TestPlatform tp;
};

const std::string kCountMessage =
    "MsgBox(Line count should be a small positive integer, 48, Quorex)";
const std::string kWidthMessage =
    "MsgBox(Line thickness should be a small positive integer, 48, Quorex)";

// These are the three log lines of a successful OK, in the order Action, LineCount, LineWidth, so
// comparing with them also checks that order.
std::vector<std::string> WritesOf(const std::string& action, const std::string& count,
                                  const std::string& width) {
  return {"Write Quorex/Options/Action = " + action, "Write Quorex/Options/LineCount = " + count,
          "Write Quorex/Options/LineWidth = " + width};
}

// With nothing stored, option 0 is checked while OK writes "1", so the checked index is the mode
// minus one.
TEST_F(SetupDialog, WithNothingStoredOffersModeOneFiveLinesAndThicknessOne) {
  Open([](TestSetupWindow& w) { w.ClickOK(); });
  EXPECT_EQ(openedWith.option, 0);
  EXPECT_EQ(openedWith.count, "5");
  EXPECT_EQ(openedWith.width, "1");
  EXPECT_EQ(Writes(), WritesOf("1", "5", "1"));
  EXPECT_TRUE(Messages().empty());
  // The saver window closes after the dialog, once.
  const auto& log = tp.log.lines;
  // std::find returns end() for an absent line; the count check below separately requires the
  // unload call exactly once.
  const auto closed = std::find(log.begin(), log.end(), "Dialog closed");
  const auto unload = std::find(log.begin(), log.end(), "SystemParametersInfoA(17, 1, 0, 0)");
  EXPECT_LT(closed, unload);
  EXPECT_EQ(tp.LogLines("SystemParametersInfoA(17, 1").size(), 1u);
  EXPECT_TRUE(tp.system.screenSaverActive);
}

// option is the index checked on opening, and written is what OK stores when the user changes
// nothing.
struct StoredActionCase {
  std::string stored;
  int16_t option;
  std::string written;  // by OK without a selection of the user's
};

class StoredAction : public SetupDialog, public testing::WithParamInterface<StoredActionCase> {};

TEST_P(StoredAction, SelectsItsOptionAndOkWritesThatMode) {
  tp.settings.Store("Action", GetParam().stored);
  Open([](TestSetupWindow& w) { w.ClickOK(); });
  EXPECT_EQ(openedWith.option, GetParam().option) << '"' << GetParam().stored << '"';
  EXPECT_EQ(Writes(), WritesOf(GetParam().written, "5", "1"));
}

// "2.5" checks index 2 and writes "3", and " 5x" gives mode 5, so a leading space and trailing
// letters are read past. Zero, out-of-range, non-numeric and overflowing texts fall back to index
// 0 and write "1".
INSTANTIATE_TEST_SUITE_P(
    Stored, StoredAction,
    testing::Values(StoredActionCase{"4", 3, "4"}, StoredActionCase{"2.5", 2, "3"},
                    StoredActionCase{"6", 5, "6"}, StoredActionCase{" 5x", 4, "5"},
                    // No option stands for these: the dialog opens on the first mode.
                    StoredActionCase{"0", 0, "1"}, StoredActionCase{"7", 0, "1"},
                    StoredActionCase{"abc", 0, "1"}, StoredActionCase{"-40000", 0, "1"},
                    StoredActionCase{"99999999999", 0, "1"},
                    StoredActionCase{std::string(400, '9'), 0, "1"}));

struct BoxCase {
  std::string count, width;
  std::optional<std::string> message;  // none: OK writes and closes
};

class OkStep : public SetupDialog, public testing::WithParamInterface<BoxCase> {};

// Index 4 is mode 5, which WritesOf expects. After a refused OK, the dialog must keep both the
// option and the typed count.
TEST_P(OkStep, TestsTheCountThenTheThicknessAndWritesTheTextsAsTyped) {
  const BoxCase& c = GetParam();
  bool stillOpen = false;
  Open([&](TestSetupWindow& w) {
    w.ClickOption(4);
    w.Type(kLineCountBox, c.count);
    w.Type(kLineWidthBox, c.width);
    w.ClickOK();
    stillOpen = w.open;
    if (stillOpen) {  // the dialog stays as the user left it
      EXPECT_EQ(w.checkedOption, 4);
      EXPECT_EQ(w.Text(kLineCountBox), c.count);
    }
  });
  if (c.message) {
    EXPECT_EQ(Messages(), std::vector<std::string>{*c.message}) << c.count << " / " << c.width;
    EXPECT_TRUE(Writes().empty());
    EXPECT_TRUE(stillOpen);
  } else {
    EXPECT_TRUE(Messages().empty()) << c.count << " / " << c.width;
    EXPECT_EQ(Writes(), WritesOf("5", c.count, c.width));
    EXPECT_FALSE(stillOpen);
  }
}

// The count passes from 1 to 1000 and the thickness from 1 to 100. "2.5" and "12abc" pass and are
// written as typed. "0" with "500" shows only the count message, so the count is tested first and
// each OK shows at most one message. A count of 400 nines and a thickness of "1" followed by 400
// zeros are refused.
INSTANTIATE_TEST_SUITE_P(
    Boxes, OkStep,
    testing::Values(BoxCase{"1", "1", {}}, BoxCase{"1000", "100", {}}, BoxCase{"2.5", "1", {}},
                    BoxCase{"12abc", " 7", {}}, BoxCase{"0", "1", kCountMessage},
                    BoxCase{"0.99", "1", kCountMessage}, BoxCase{"1000.5", "1", kCountMessage},
                    BoxCase{"-3", "1", kCountMessage}, BoxCase{"abc", "1", kCountMessage},
                    BoxCase{"", "1", kCountMessage}, BoxCase{"0", "500", kCountMessage},
                    BoxCase{std::string(400, '9'), "1", kCountMessage},
                    BoxCase{"5", "0.5", kWidthMessage}, BoxCase{"5", "100.5", kWidthMessage},
                    BoxCase{"5", "101", kWidthMessage}, BoxCase{"5", "", kWidthMessage},
                    BoxCase{"5", "1" + std::string(400, '0'), kWidthMessage}));

// The first OK reports only the count, the second reports only the thickness once the count is
// fixed, and the third writes with Action still "1".
TEST_F(SetupDialog, AFailedOkCanBeCorrectedAndOkAgain) {
  Open([](TestSetupWindow& w) {
    w.Type(kLineCountBox, "0");
    w.Type(kLineWidthBox, "500");
    w.ClickOK();
    w.Type(kLineCountBox, "9");
    w.ClickOK();
    w.Type(kLineWidthBox, "3");
    w.ClickOK();
  });
  EXPECT_EQ(Messages(), (std::vector<std::string>{kCountMessage, kWidthMessage}));
  EXPECT_EQ(Writes(), WritesOf("1", "9", "3"));
}

TEST_F(SetupDialog, AFailedSaveIsReportedAndTheDialogStaysOpenWithTheUsersValues) {
  tp.settings.Store("LineCount", "40");
  tp.settings.failure = "/home/u/.config/Quorex/settings.ini: Permission denied";
  struct Seen {
    bool open;
    int16_t option;
    std::string count, width;
  } afterFailure{};
  Open([&](TestSetupWindow& w) {
    w.ClickOption(2);
    w.Type(kLineCountBox, "12abc");
    w.Type(kLineWidthBox, " 7");
    w.ClickOK();
    afterFailure = {w.open, w.checkedOption, w.Text(kLineCountBox), w.Text(kLineWidthBox)};
    // Clearing the failure inside the callback lets the second OK, on the same open dialog,
    // succeed.
    tp.settings.failure.reset();  // the user frees the store and presses OK again
    w.ClickOK();
  });
  EXPECT_EQ(Messages(), std::vector<std::string>{
                            "MsgBox(Could not save the settings to /home/u/.config/Quorex/"
                            "settings.ini: Permission denied, 48, Quorex)"});
  EXPECT_TRUE(afterFailure.open);
  EXPECT_EQ(afterFailure.option, 2);
  EXPECT_EQ(afterFailure.count, "12abc");
  EXPECT_EQ(afterFailure.width, " 7");
  // The failed OK stored nothing; the second stored the whole set, after the range checks.
  EXPECT_EQ(tp.LogLines("Write failed").size(), 1u);
  const std::vector<std::string> writes = Writes();
  // The failed attempt also logs a line starting "Write", so four lines are expected and the first
  // is skipped.
  ASSERT_EQ(writes.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(writes.begin() + 1, writes.end()),
            WritesOf("3", "12abc", " 7"));
  EXPECT_FALSE(tp.windows.dialog->open);
}

// Both stored texts are over a mebibyte; the boxes open with the first 1024 bytes, and OK writes
// the cut count text, not the stored one.
TEST_F(SetupDialog, AHugeStoredTextOpensCutAndOkStoresWhatTheBoxHolds) {
  const std::string huge = "5" + std::string(1 << 20, 'x');
  tp.settings.Store("LineCount", huge);
  tp.settings.Store("LineWidth", std::string(1 << 20, '7'));
  Open([](TestSetupWindow& w) {
    w.Type(kLineWidthBox, "3");
    w.ClickOK();
  });
  EXPECT_EQ(openedWith.count, huge.substr(0, 1024));
  EXPECT_EQ(openedWith.width, std::string(1024, '7'));
  EXPECT_EQ(Writes(), WritesOf("1", huge.substr(0, 1024), "3"));
}

// With the store set to fail, an out-of-range count stops OK before any write is tried, so no
// "Write" line appears at all.
TEST_F(SetupDialog, ARangeFailureComesBeforeAnyAttemptToStore) {
  tp.settings.failure = "anywhere: broken";
  Open([](TestSetupWindow& w) {
    w.Type(kLineCountBox, "0");
    w.ClickOK();
  });
  EXPECT_EQ(Messages(), std::vector<std::string>{kCountMessage});
  EXPECT_TRUE(tp.LogLines("Write").empty());
}

// The callback returns without pressing OK, so nothing may be written and the stored Action stays
// "2".
TEST_F(SetupDialog, ClosingAnyOtherWayWritesNothing) {
  tp.settings.Store("Action", "2");
  Open([](TestSetupWindow& w) {
    w.ClickOption(5);
    w.Type(kLineCountBox, "77");
  });
  EXPECT_TRUE(Writes().empty());
  EXPECT_EQ(tp.settings.Get("Action"), "2");
}

struct CentringCase {
  double screenWidth, screenHeight, outerWidth, outerHeight;
  int32_t left, top;
};

class Centring : public SetupDialog, public testing::WithParamInterface<CentringCase> {};

TEST_P(Centring, RoundsTheDifferenceHalvesToEvenThenHalvesItTowardZero) {
  const CentringCase& c = GetParam();
  tp.windows.screenWidth = c.screenWidth;
  tp.windows.screenHeight = c.screenHeight;
  tp.windows.dialogOuterWidth = c.outerWidth;
  tp.windows.dialogOuterHeight = c.outerHeight;
  Open();
  ASSERT_TRUE(tp.windows.dialog->left.has_value());
  EXPECT_EQ(*tp.windows.dialog->left, c.left);
  EXPECT_EQ(*tp.windows.dialog->top, c.top);
}

// For the left edge, 7631.5 - 7530 = 101.5 rounds to 102, which halves to 51, and 100.5 rounds to
// 100, giving 50. For the top edge, 7.5 rounds to 8, giving 4, and -1.5 rounds to -2, giving -1.
// An even difference of -7 halves toward zero to -3.
INSTANTIATE_TEST_SUITE_P(
    Screens, Centring,
    testing::Values(CentringCase{15360, 11520, 7530, 3720, 3915, 3900},
                    CentringCase{7631.5, 3821.5, 7530, 3720, 51, 51},  // 101.5 -> 102 -> 51
                    CentringCase{7630.5, 3727.5, 7530, 3720, 50, 4},   // 100.5 -> 100; 7.5 -> 8
                    CentringCase{6000, 3000, 7530, 3720, -765, -360},  // larger than the screen
                    CentringCase{7523, 3718.5, 7530, 3720, -3, -1}));  // -7 -> -3; -1.5 -> -2 -> -1

TEST(SetupControls, DescribeTheThirteenControlsInTabOrderFromOK) {
  const DialogDescription& dialog = SetupDialogDescription();
  EXPECT_EQ(dialog.caption, "Quorex - Setup");
  ASSERT_EQ(dialog.controls.size(), 13u);
  std::vector<std::string_view> byTab(13);
  // at() throws for a tab index outside 0 to 12, so the table also requires each index to lie
  // within the thirteen controls.
  for (const auto& control : dialog.controls) byTab.at(static_cast<size_t>(control.tabIndex)) = control.name;
  EXPECT_EQ(byTab[0], "cmdOK");
  EXPECT_EQ(byTab[11], "txtLineCount");
  EXPECT_EQ(byTab[12], "txtLineWidth");
  // OK's lower edge is level with that of the frame "Action".
  const auto& frame = dialog.controls[0];
  const auto& ok = dialog.controls[12];
  EXPECT_EQ(frame.top + frame.height, ok.top + ok.height);
}

}  // namespace
}  // namespace quorex
