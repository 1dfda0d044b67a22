/*
 * Reads and writes the program's settings through a SettingsStore under fixed application and
 * section names; the show's reading falls back to a setting's show default and turns the text into
 * a whole number.
 */
#include "app/settings.h"

#include "app/number_conversions.h"
#include "app/numeric_value.h"

namespace quorex {

std::string ReadSetting(SettingsStore& store, const std::string& application,
                        const std::string& section, const std::string& key,
                        const std::string& fallback) {
  return store.Read(application, section, key).value_or(fallback);
}

std::optional<std::string> WriteSetting(SettingsStore& store, const std::string& application,
                                        const std::string& section,
                                        const std::vector<SettingText>& texts) {
  return store.Write(application, section, texts);
}

int32_t ReadShowSetting(SettingsStore& store, Setting setting) {
  // Definition indexes kSettings by the enum's position, so Setting::LineCount gives the row with
  // key "LineCount" and show default "1".
  const SettingDefinition& definition = Definition(setting);
  const std::string text = ReadSetting(store, kApplication, kSection, std::string(definition.key),
                                       std::string(definition.showDefault));
  return RoundToLong(NumericValue(text));
}

}  // namespace quorex
