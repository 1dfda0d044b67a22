// Monitors besides the primary get covers for the show's life; input on a cover is the show's
// input, judged by the same rules.
#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "show_fixture.h"
#include "surface/monitors.h"

namespace quorex {
namespace {

using test::InputEvent;

// Turns a case's description into a gtest parameter name, which may hold only letters, digits and
// underscores: each other character becomes an underscore, so "primary in the middle, not first"
// gives "primary_in_the_middle__not_first". The cast to unsigned char keeps isalnum defined for
// bytes above 127.
std::string TestName(std::string name) {
  for (char& ch : name) {
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
}

// One desk: its monitors in order, the index of the primary, and the monitors expected to get
// covers, in the order expected. The cases expect an out-of-range primary to mean the first
// monitor, and no cover for a copy of the primary, a monitor inside it, a second copy of a covered
// monitor or a monitor of no size.
struct CoverChoiceCase {
  std::string name;
  std::vector<Monitor> monitors;
  size_t primary;
  std::vector<Monitor> covered;
};

class CoverChoice : public testing::TestWithParam<CoverChoiceCase> {};

TEST_P(CoverChoice, EveryOtherMonitorOnceAndNothingOverThePrimary) {
  const CoverChoiceCase& c = GetParam();
  EXPECT_EQ(MonitorsToCover(c.monitors, c.primary), c.covered) << c.name;
}

// kLeft lies entirely at negative coordinates, left of and above the primary; kRight starts
// exactly at the primary's right edge, 800, so neither overlaps it.
const Monitor kLeft{-1024, -100, 1024, 768};
const Monitor kPrimary{0, 0, 800, 600};
const Monitor kRight{800, 0, 640, 480};

INSTANTIATE_TEST_SUITE_P(
    Desks, CoverChoice,
    testing::Values(
        CoverChoiceCase{"no monitor", {}, 0, {}},
        CoverChoiceCase{"one monitor", {kPrimary}, 0, {}},
        CoverChoiceCase{"two side by side", {kPrimary, kRight}, 0, {kRight}},
        CoverChoiceCase{"primary in the middle, not first", {kLeft, kPrimary, kRight}, 1,
                        {kLeft, kRight}},
        CoverChoiceCase{"primary out of range means the first", {kPrimary, kRight}, 7, {kRight}},
        CoverChoiceCase{"a mirror of the primary", {kPrimary, kPrimary, kRight}, 0, {kRight}},
        CoverChoiceCase{"a smaller mirror within the primary", {kPrimary, {0, 0, 640, 480}}, 0, {}},
        CoverChoiceCase{"two heads mirroring one monitor", {kPrimary, kRight, kRight}, 0, {kRight}},
        CoverChoiceCase{"a monitor of no size", {kPrimary, {800, 0, 0, 480}}, 0, {}},
        CoverChoiceCase{"overlapping the primary in part", {kPrimary, {700, 0, 640, 480}}, 0,
                        {{700, 0, 640, 480}}}),
    [](const auto& testCase) { return TestName(testCase.param.name); });

// Three monitors: the primary (800x600, a logical unit 4/3 pixels across and 1 pixel down),
// a cover to its right (cover 0) and one to its left and higher up (cover 1).
class CoveredDesk : public ShowFixture {
 protected:
  // The primary is listed first, so covers are expected in the order of the other monitors: kRight
  // is cover 0 and kLeft cover 1.
  CoveredDesk() {
    tp.windows.monitors = {kPrimary, kRight, kLeft};
    tp.windows.primaryMonitor = 0;
  }
};

// Both covers are expected to appear right after "Show" in the log. At the end they are expected
// to close after the last Tick and the SystemParametersInfoA call, before Destroy, leaving the
// saver with no covers.
TEST_F(CoveredDesk, CoversOpenWithTheShowAndCloseWithTheWindow) {
  RunShow(2);
  const auto& log = tp.log.lines;
  const auto show = std::find(log.begin(), log.end(), "Show");
  ASSERT_NE(show, log.end());
  EXPECT_EQ(std::vector<std::string>(show + 1, show + 3),
            (std::vector<std::string>{"Cover shown (800, 0, 640x480)",
                                      "Cover shown (-1024, -100, 1024x768)"}));
  // The last six log lines; this assumes the log holds at least six, which the find above does not
  // check.
  const std::vector<std::string> closing(log.end() - 6, log.end());
  EXPECT_EQ(closing, (std::vector<std::string>{"Tick", "SystemParametersInfoA(17, 1, 0, 0)",
                                               "Cover closed (800, 0, 640x480)",
                                               "Cover closed (-1024, -100, 1024x768)", "Destroy",
                                               "No windows"}));
  EXPECT_TRUE(tp.windows.saver->covers.empty());
}

// Cover order follows the monitor list and skips the primary wherever it stands, so kLeft's cover
// comes first here.
TEST_F(CoveredDesk, ThePrimaryNeedNotBeTheFirstMonitor) {
  tp.windows.monitors = {kLeft, kRight, kPrimary};
  tp.windows.primaryMonitor = 2;
  RunShow(1);
  EXPECT_EQ(tp.LogLines("Cover shown"),
            (std::vector<std::string>{"Cover shown (-1024, -100, 1024x768)",
                                      "Cover shown (800, 0, 640x480)"}));
}

struct CoverInputCase {
  std::string name;
  std::vector<InputEvent> events;  // one per yield, from the first
  bool ends;
  // The LastMouseX and LastMouseY expected once the show is over, in logical units of the primary;
  // (0, 0) when no move was seen.
  std::pair<int32_t, int32_t> reference;
};

class CoverInput : public CoveredDesk, public testing::WithParamInterface<CoverInputCase> {};

TEST_P(CoverInput, FollowsTheSaverWindowsRules) {
  const CoverInputCase& c = GetParam();
  // Event i is queued for yield i + 1, so the first event arrives at the first yield.
  for (size_t i = 0; i < c.events.size(); ++i) tp.windows.At(static_cast<int64_t>(i + 1), c.events[i]);
  tp.windows.maxYields = 200;  // a show that does not end is closed from outside here
  RunShow(1000);
  // A show counts as ended only when it asked to exit itself; being stopped by the 200-yield limit
  // counts as not ending.
  EXPECT_EQ(saver->ExitRequested == True && !tp.windows.yieldLimitHit, c.ends) << c.name;
  EXPECT_EQ(std::make_pair(saver->LastMouseX, saver->LastMouseY), c.reference) << c.name;
  // One more frame end than events means the show stopped at the yield of the event that ended it,
  // drawing nothing after it.
  if (c.ends) {
    EXPECT_EQ(frameEnds.size(), c.events.size() + 1) << "ends after the last input";
  }
}

// Cover 0 pixel (200, 100) is (1000, 100) on the primary's pixel grid: (450.375, -199.5) in
// logical units, (450, -200) whole. Cover 1 pixel (0, 0) is (-1024, -100): (-1067.625, -399.5),
// whole (-1068, -400).
INSTANTIATE_TEST_SUITE_P(
    Inputs, CoverInput,
    testing::Values(
        CoverInputCase{"a first move on a cover only records, beyond 300",
                       {InputEvent::Mouse(200, 100).OnCover(0)}, false, {450, -200}},
        CoverInputCase{"left of and above the primary",
                       {InputEvent::Mouse(0, 0).OnCover(1)}, false, {-1068, -400}},
        CoverInputCase{"the same pixel again",
                       {InputEvent::Mouse(200, 100).OnCover(0), InputEvent::Mouse(200, 100).OnCover(0)},
                       false, {450, -200}},
        CoverInputCase{"a second position on the cover ends",
                       {InputEvent::Mouse(200, 100).OnCover(0), InputEvent::Mouse(202, 100).OnCover(0)},
                       true, {450, -200}},
        CoverInputCase{"from the saver window onto a cover ends",
                       {InputEvent::Mouse(10, 10), InputEvent::Mouse(0, 0).OnCover(1)}, true,
                       {10, 10}},
        CoverInputCase{"from a cover onto the other cover ends",
                       {InputEvent::Mouse(200, 100).OnCover(0), InputEvent::Mouse(0, 0).OnCover(1)},
                       true, {450, -200}},
        CoverInputCase{"a click on a cover ends", {InputEvent::Click().OnCover(0)}, true, {0, 0}},
        CoverInputCase{"a key on a cover ends", {InputEvent::Key().OnCover(1)}, true, {0, 0}}),
    [](const auto& testCase) { return TestName(testCase.param.name); });

// Both covers deliver a close at the same yield. The test expects one exit call, one Destroy, each
// cover closed exactly once, no Tick and no click handled, and the pointer count back at 0.
TEST_F(CoveredDesk, ACloseFromACoverRunsTheClosePathOnceAndEndsTheLoop) {
  tp.windows.At(2, InputEvent::Close().OnCover(1));
  tp.windows.At(2, InputEvent::Close().OnCover(0));
  tp.windows.At(3, InputEvent::Click().OnCover(0));  // no cover is left to raise it
  RunShow(1000);
  EXPECT_EQ(frameEnds.size(), 2u) << "no frame after the close";
  EXPECT_EQ(tp.LogLines("SystemParametersInfoA(17, 1").size(), 1u);
  EXPECT_EQ(tp.LogLines("Cover closed").size(), 2u);
  EXPECT_EQ(tp.LogLines("Destroy").size(), 1u);
  EXPECT_TRUE(tp.LogLines("Tick").empty());
  EXPECT_TRUE(tp.LogLines("Click").empty());
  EXPECT_FALSE(tp.windows.saver->drawnAfterDestroy);
  EXPECT_EQ(tp.system.cursorCount, 0) << "the pointer is shown again";
}

// A close on the saver window itself, not on a cover, is expected to take both covers down with
// it, through a single exit call.
TEST_F(CoveredDesk, ACloseOfTheSaverWindowClosesTheCoversWithIt) {
  tp.windows.At(2, InputEvent::Close());
  RunShow(1000);
  EXPECT_EQ(tp.LogLines("Cover closed").size(), 2u);
  EXPECT_EQ(tp.LogLines("SystemParametersInfoA(17, 1").size(), 1u);
  EXPECT_TRUE(tp.windows.saver->covers.empty());
}

}  // namespace
}  // namespace quorex
