// The settings page of xscreensaver-settings (packaging/linux/quorex.xml) against the program's
// own tables: the page writes the display mode's command line and leaves each default off it,
// so its captions, ranges and defaults must be the setup dialog's, and what the program takes
// when a number is left off.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings.h"
#include "setup/setup_controls.h"
#include "surface/x11/display_mode_options.h"
#include "surface/x11/display_mode_settings.h"

namespace quorex {
namespace {

using Attributes = std::map<std::string, std::string>;

struct Element {
  std::string tag;
  Attributes attributes;
};

std::vector<Element> ReadPage() {
  std::ifstream file(QUOREX_SETTINGS_PAGE);
  std::stringstream text;
  text << file.rdbuf();
  const std::string page = text.str();
  const std::regex element(R"(<([a-z_-]+)((?:\s+[a-z_-]+="[^"]*")*)\s*/?>)");
  const std::regex attribute(R"(([a-z_-]+)="([^"]*)\")");
  std::vector<Element> elements;
  for (std::sregex_iterator e(page.begin(), page.end(), element), end; e != end; ++e) {
    Element found{(*e)[1], {}};
    const std::string attributes = (*e)[2];
    for (std::sregex_iterator a(attributes.begin(), attributes.end(), attribute); a != end; ++a) {
      found.attributes[(*a)[1]] = (*a)[2];
    }
    elements.push_back(found);
  }
  return elements;
}

std::vector<Attributes> All(const std::vector<Element>& elements, const std::string& tag) {
  std::vector<Attributes> found;
  for (const Element& element : elements) {
    if (element.tag == tag) found.push_back(element.attributes);
  }
  return found;
}

// A fresh account's store: nothing in it.
class EmptyStore final : public SettingsStore {
 public:
  std::optional<std::string> Read(const std::string&, const std::string&,
                                  const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> Write(const std::string&, const std::string&,
                                   const std::vector<SettingText>&) override {
    return "the page's check writes nothing";
  }
};

// What the display mode reads for a key when the page leaves every number off.
std::string ProgramDefault(Setting setting) {
  EmptyStore store;
  x11::DisplayModeSettings settings(x11::ParseDisplayModeArguments(
                                        std::vector<std::string_view>{"--root"}).options,
                                    store);
  return settings.Read(kApplication, kSection, std::string(Definition(setting).key)).value();
}

TEST(SettingsPage, NamesTheProgramAndRunsItAsADisplayMode) {
  const std::vector<Element> page = ReadPage();
  const std::vector<Attributes> saver = All(page, "screensaver");
  ASSERT_EQ(saver.size(), 1u) << "page " << QUOREX_SETTINGS_PAGE << " not read";
  // The settings program finds the page by the command's name.
  EXPECT_EQ(saver[0].at("name"), "quorex");
  EXPECT_EQ(saver[0].at("_label"), "Quorex");
  const std::vector<Attributes> command = All(page, "command");
  ASSERT_EQ(command.size(), 1u);
  EXPECT_EQ(command[0].at("arg"), "--root");
}

TEST(SettingsPage, OffersTheSixModesWithTheDialogsCaptionsAndLeavesTheDefaultOff) {
  const std::vector<Attributes> options = All(ReadPage(), "option");
  ASSERT_EQ(options.size(), kModeCaptions.size());
  const size_t defaultMode = std::stoul(std::string(Definition(Setting::Action).dialogDefault));
  for (size_t i = 0; i < options.size(); ++i) {
    const size_t mode = i + 1;
    EXPECT_EQ(options[i].at("_label"), kModeCaptions[i]) << "mode " << mode;
    if (mode == defaultMode) {
      EXPECT_FALSE(options[i].contains("arg-set")) << "the default mode " << mode;
      EXPECT_EQ(std::to_string(mode), ProgramDefault(Setting::Action));
    } else {
      EXPECT_EQ(options[i].at("arg-set"), "--mode " + std::to_string(mode)) << "mode " << mode;
    }
  }
}

TEST(SettingsPage, NumbersHaveTheDialogsRangesAndDefaults) {
  const struct {
    Setting setting;
    std::string arg;
  } cases[] = {{Setting::LineCount, "--lines %"}, {Setting::LineWidth, "--thickness %"}};
  const std::vector<Attributes> numbers = All(ReadPage(), "number");
  ASSERT_EQ(numbers.size(), std::size(cases) + 1) << "the two numbers and the frame rate";
  for (size_t i = 0; i < std::size(cases); ++i) {
    const SettingDefinition& definition = Definition(cases[i].setting);
    SCOPED_TRACE(std::string(definition.key));
    EXPECT_EQ(numbers[i].at("arg"), cases[i].arg);
    EXPECT_EQ(numbers[i].at("low"), std::to_string(definition.lowest));
    EXPECT_EQ(numbers[i].at("high"), std::to_string(definition.highest));
    EXPECT_EQ(numbers[i].at("default"), definition.dialogDefault);
    EXPECT_EQ(numbers[i].at("default"), ProgramDefault(cases[i].setting))
        << "a fresh account's display mode draws what the page shows";
  }
}

// xscreensaver's usual "Frame rate" slider: the pause between frames in microseconds, shown
// inverted (a short pause is a high rate), its default the program's own.
TEST(SettingsPage, HasTheFrameRateSliderOfEveryDisplayMode) {
  const std::vector<Attributes> numbers = All(ReadPage(), "number");
  ASSERT_FALSE(numbers.empty());
  const Attributes& slider = numbers.back();
  EXPECT_EQ(slider.at("id"), "delay");
  EXPECT_EQ(slider.at("type"), "slider");
  EXPECT_EQ(slider.at("arg"), "--delay %");
  EXPECT_EQ(slider.at("_label"), "Frame rate");
  EXPECT_EQ(slider.at("_low-label"), "Low");
  EXPECT_EQ(slider.at("_high-label"), "High");
  EXPECT_EQ(slider.at("convert"), "invert");
  EXPECT_EQ(slider.at("low"), "0");
  EXPECT_EQ(slider.at("high"), "100000");
  EXPECT_EQ(slider.at("default"), std::to_string(x11::kDefaultDelayMicroseconds));
  EXPECT_EQ(x11::ParseDisplayModeArguments(std::vector<std::string_view>{"--root"})
                .options.delayMicroseconds,
            x11::kDefaultDelayMicroseconds);
  // Every position of the slider is a command line the program takes.
  for (const std::string& end : {slider.at("low"), slider.at("high")}) {
    const std::vector<std::string_view> line{"--root", "--delay", end};
    EXPECT_EQ(x11::ParseDisplayModeArguments(line).error, "") << end;
  }
}

}  // namespace
}  // namespace quorex
