// The Linux settings store: one file per application under the user's configuration folder,
// read in one bounded pass without ever waiting and rewritten atomically under a lock.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "surface/posix/file_system.h"
#include "surface/posix/settings_path.h"
#include "surface/services.h"

namespace quorex::posix {

// Larger files are not read: the store holds nothing then, and a save fails. A settings file
// holds a few hundred bytes; at this size a pass over the worst file (short key lines, one after
// another) still takes only about 50 ms, so a show reacts to a key at once whatever the file.
inline constexpr size_t kLargestSettingsFile = size_t{16} << 20;
// The most bytes of one stored text that are kept: a full text box (32,767 characters) of the
// widest UTF-8 characters. A longer text, which only another program can have stored, is cut.
inline constexpr size_t kLongestSettingText = 4 * 32767;

class SettingsFile final : public SettingsStore {
 public:
  explicit SettingsFile(FileSystem& files = PosixFiles(),
                        size_t largestFile = kLargestSettingsFile)
      : files_(files), largestFile_(largestFile) {}

  // The first read of a section takes the texts of the program's keys in one pass and keeps
  // them; later reads (and the store's own writes) are served from what it keeps. Anything but
  // a regular file of at most `largestFile` bytes, reached only through what the user owns
  // (see FollowTrusted), holds nothing: a FIFO, a device or a folder is never waited on.
  std::optional<std::string> Read(const std::string& application, const std::string& section,
                                  const std::string& key) override;
  // Under an exclusive lock beside the file: streams the old file into a new one beside its
  // target, rewriting only the keys given, and renames the new file over the old one. A file the
  // user could not write in place (another user's, or read-only) is never replaced. Any failure
  // leaves the old file intact and no new one behind.
  std::optional<std::string> Write(const std::string& application, const std::string& section,
                                   const std::vector<SettingText>& texts) override;

 private:
  struct Kept {
    std::string application, section;
    std::vector<std::string> keys;
    std::vector<std::optional<std::string>> texts;

    bool Of(const std::string& app, const std::string& sect) const {
      return application == app && section == sect;
    }
    // The kept text of `key`; null for a key not kept.
    std::optional<std::string>* TextOf(const std::string& key);
  };
  Kept ReadKeys(const std::string& application, const std::string& section,
                std::vector<std::string> keys);

  FileSystem& files_;
  size_t largestFile_;
  std::optional<Kept> kept_;
};

}  // namespace quorex::posix
