// The Linux settings store: one file per application under the user's configuration folder,
// read without ever waiting and rewritten atomically under a lock.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "surface/posix/file_system.h"
#include "surface/posix/settings_format.h"
#include "surface/services.h"

namespace quorex::posix {

// Larger files are not read: the store holds nothing then, and a save fails.
inline constexpr size_t kLargestSettingsFile = size_t{128} << 20;

// $XDG_CONFIG_HOME/<application>/settings.ini when that is an absolute path, else
// <home>/.config/<application>/settings.ini, the home being $HOME when it names a folder, else
// the user's home from the password database. Nothing when there is no usable home.
std::optional<std::string> SettingsPath(const std::string& application);

class SettingsFile final : public SettingsStore {
 public:
  explicit SettingsFile(FileSystem& files = PosixFiles(),
                        size_t largestFile = kLargestSettingsFile)
      : files_(files), largestFile_(largestFile) {}

  // Anything but a regular file of at most `largestFile` bytes holds nothing (a FIFO, a device
  // or a folder in its place is never waited on).
  std::optional<std::string> Read(const std::string& application, const std::string& section,
                                  const std::string& key) override;
  // Under an exclusive lock beside the file: reads the old file whole, rewrites only the keys
  // given, and renames a new file (created exclusively beside the target, with the old mode)
  // over the old one, through a symlink to its target. Any failure leaves the old file intact.
  std::optional<std::string> Write(const std::string& application, const std::string& section,
                                   const std::vector<SettingText>& texts) override;

 private:
  FileSystem& files_;
  size_t largestFile_;
};

}  // namespace quorex::posix
