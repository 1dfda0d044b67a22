/*
 * Answers the show's reads of its three settings (action, line count and line width) from the
 * command line's numbers, or from the user's store when none was given. The dialog defaults fill
 * any gap in either source. Every other key and every write goes straight to the wrapped store.
 */
#include "surface/x11/display_mode_settings.h"

namespace quorex::x11 {

std::optional<std::string> DisplayModeSettings::Read(const std::string& application,
                                                     const std::string& section,
                                                     const std::string& key) {
  const std::optional<Setting> setting = SettingOf(key);
  // Keys of another application or section, and keys other than the three, pass through unchanged,
  // nullopt included.
  if (!setting || application != kApplication || section != kSection) {
    return stored_.Read(application, section, key);
  }
  const std::string pageDefault(Definition(*setting).dialogDefault);
  // With no number on the command line the store wins, and only a key missing from it takes the
  // default.
  if (!AnyNumberGiven()) return stored_.Read(application, section, key).value_or(pageDefault);
  const std::optional<int32_t>& given = Given(*setting);
  return given ? std::to_string(*given) : pageDefault;
}

std::optional<std::string> DisplayModeSettings::Write(const std::string& application,
                                                      const std::string& section,
                                                      const std::vector<SettingText>& texts) {
  return stored_.Write(application, section, texts);
}

bool DisplayModeSettings::AnyNumberGiven() const {
  return options_.mode || options_.lines || options_.thickness;
}

std::optional<Setting> DisplayModeSettings::SettingOf(const std::string& key) {
  for (const Setting setting : {Setting::Action, Setting::LineCount, Setting::LineWidth}) {
    if (Definition(setting).key == key) return setting;
  }
  return std::nullopt;
}

const std::optional<int32_t>& DisplayModeSettings::Given(Setting setting) const {
  switch (setting) {
    case Setting::Action: return options_.mode;
    case Setting::LineCount: return options_.lines;
    // LineWidth leaves the switch, so every path returns a reference to one of the option members.
    case Setting::LineWidth: break;
  }
  return options_.thickness;
}

}  // namespace quorex::x11
