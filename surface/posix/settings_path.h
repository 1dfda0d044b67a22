// Where the settings file is, and the walk to it that trusts only what is the user's own: a
// folder or link another user could change would let that user choose what a save replaces.
#pragma once

#include <optional>
#include <string>

#include "surface/posix/file_system.h"

namespace quorex::posix {

// $XDG_CONFIG_HOME/<application>/settings.ini when that is an absolute path, else
// <home>/.config/<application>/settings.ini, the home being $HOME when it names a folder, else
// the user's home from the password database. Nothing when there is no usable home.
std::optional<std::string> SettingsPath(const std::string& application);

struct TrustedFile {
  std::string path;                     // every link followed: the file itself (it may not exist)
  std::optional<std::string> failure;   // why the walk stopped; then `path` is not to be used
  bool missingFolder = false;           // the failure is a folder on the way that does not exist
};

// Follows `path` from the root, component by component, under these rules:
// - a link on the way belongs to the user or to root;
// - a folder on the way belongs to the user or to root, and others may not write it, unless it
//   is sticky (as /tmp is), so that what it holds cannot be renamed away by others;
// - the folder the file itself is in (and so a link's target is in) belongs to the user and
//   neither group nor others may write it.
// With `makeFolders`, missing folders are created, private to the user.
TrustedFile FollowTrusted(FileSystem& files, const std::string& path, bool makeFolders);

}  // namespace quorex::posix
