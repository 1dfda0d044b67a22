// The settings of the display mode: the command line's numbers, served as the stored texts
// would be, so that the show converts and bounds them exactly as it does stored settings.
#pragma once

#include "app/settings.h"
#include "surface/x11/display_mode_options.h"
#include "surface/services.h"

namespace quorex::x11 {

// The daemon's settings page writes the command line and leaves a number at its default off
// it: once any of --mode, --lines, --thickness is given, one left off takes the page's
// default (the setup dialog's). A command line with none of them reads the user's store, and
// a key not stored there takes the page's default too, so that the screen shows what the page
// does. (/S keeps the show's own defaults.)
class DisplayModeSettings final : public SettingsStore {
 public:
  DisplayModeSettings(const DisplayModeOptions& options, SettingsStore& stored)
      : options_(options), stored_(stored) {}

  std::optional<std::string> Read(const std::string& application, const std::string& section,
                                  const std::string& key) override;
  // The display mode writes nothing; a write would go to the user's store.
  std::optional<std::string> Write(const std::string& application, const std::string& section,
                                   const std::vector<SettingText>& texts) override;

 private:
  bool AnyNumberGiven() const;
  static std::optional<Setting> SettingOf(const std::string& key);
  const std::optional<int32_t>& Given(Setting setting) const;

  DisplayModeOptions options_;
  SettingsStore& stored_;
};

}  // namespace quorex::x11
