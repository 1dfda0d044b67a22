// The settings page of xscreensaver-settings (packaging/linux/quorex.xml) against the program's
// own tables: the page writes the display mode's command line and leaves each default off it,
// so its captions, ranges and defaults must be the setup dialog's.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings.h"
#include "setup/setup_controls.h"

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
  ASSERT_EQ(numbers.size(), std::size(cases));
  for (size_t i = 0; i < numbers.size(); ++i) {
    const SettingDefinition& definition = Definition(cases[i].setting);
    SCOPED_TRACE(std::string(definition.key));
    EXPECT_EQ(numbers[i].at("arg"), cases[i].arg);
    EXPECT_EQ(numbers[i].at("low"), std::to_string(definition.lowest));
    EXPECT_EQ(numbers[i].at("high"), std::to_string(definition.highest));
    EXPECT_EQ(numbers[i].at("default"), definition.dialogDefault);
  }
}

}  // namespace
}  // namespace quorex
