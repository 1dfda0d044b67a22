/*
 * Finds the per-user settings path and walks a path one component at a time, refusing any folder
 * or link another user could change. Walk keeps a queue of names still to visit and the folder
 * reached so far. A link's target names go to the front of the queue, and ".." drops the last name
 * of the folder actually reached. Each step either goes on, stops with the file's path through
 * Found, or stops with a reason through Fail, all written into result_.
 */
#include "surface/posix/settings_path.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

namespace quorex::posix {
namespace {

// The number of links followed in one walk before it fails with ELOOP.
constexpr int kMostLinkHops = 40;

bool IsFolder(const std::string& path) {
  struct stat status {};
  return !path.empty() && path[0] == '/' && stat(path.c_str(), &status) == 0 &&
         S_ISDIR(status.st_mode);
}

std::optional<std::string> PasswordDatabaseHome() {
  // Starts from the system's suggested size, or 16 KiB, and doubles the buffer on ERANGE until it
  // reaches 1 MiB.
  const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
         buffer.size() < (size_t{1} << 20)) {
    buffer.resize(buffer.size() * 2);
  }
  if (!found || !found->pw_dir) return std::nullopt;
  return std::string(found->pw_dir);
}

std::optional<std::string> Home() {
  const char* home = std::getenv("HOME");
  if (home && IsFolder(home)) return std::string(home);
  const std::optional<std::string> fromDatabase = PasswordDatabaseHome();
  if (fromDatabase && IsFolder(*fromDatabase)) return fromDatabase;
  return std::nullopt;
}

// The names of `path` between its slashes, "." left out, put before `rest`.
void PrependComponents(const std::string& path, std::deque<std::string>& rest) {
  std::vector<std::string> names;
  // Splitting "a//./b/" gives "a" and "b": empty names and "." are dropped, while ".." is kept for
  // Follow.
  for (size_t start = 0; start <= path.size();) {
    const size_t slash = std::min(path.find('/', start), path.size());
    const std::string name = path.substr(start, slash - start);
    if (!name.empty() && name != ".") names.push_back(name);
    start = slash + 1;
  }
  rest.insert(rest.begin(), names.begin(), names.end());
}

bool OthersMayWrite(const struct stat& status) { return (status.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

class Walk {
 public:
  Walk(FileSystem& files, bool makeFolders)
      : files_(files), makeFolders_(makeFolders), user_(geteuid()) {}

  TrustedFile Follow(const std::string& path) {
    PrependComponents(path, rest_);
    while (!rest_.empty()) {
      const std::string name = rest_.front();
      rest_.pop_front();
      if (name == "..") {
        // A folder_ of "/home/u" becomes "/home". At the root, "" stays "", since rfind gives npos
        // and min keeps the size 0.
        folder_.resize(std::min(folder_.size(), folder_.rfind('/')));
        continue;
      }
      if (!Step(name)) return result_;
    }
    // Reached when the path ends in a folder or "..", so no Step saw a last name.
    result_.path = folder_.empty() ? "/" : folder_;  // the path names a folder
    return result_;
  }

 private:
  // Takes one name in the current folder; false when the walk is over.
  bool Step(const std::string& name) {
    const bool last = rest_.empty();
    // The file's folder is checked before its last name, even when that name is a link; a link
    // target's own last name is then checked again in its folder.
    if (last && !FileFolderIsPrivate()) return false;
    const std::string here = folder_ + "/" + name;
    struct stat status {};
    if (files_.Lstat(here.c_str(), &status) != 0) {
      if (errno != ENOENT) return Fail(std::strerror(errno));
      // A missing last name is a success, for a file a save will create.
      if (last) return Found(here);
      if (!makeFolders_) {
        result_.missingFolder = true;
        return Fail(std::strerror(ENOENT));
      }
      // EEXIST is let through for a folder made meanwhile, and the fresh Lstat then checks it like
      // any other folder.
      if (files_.Mkdir(here.c_str(), 0700) != 0 && errno != EEXIST) return Fail(std::strerror(errno));
      if (files_.Lstat(here.c_str(), &status) != 0) return Fail(std::strerror(errno));
    }
    if (S_ISLNK(status.st_mode)) return FollowLink(here, status);
    if (last) return Found(here);
    if (!S_ISDIR(status.st_mode)) return Fail(std::strerror(ENOTDIR));
    // Root-owned folders on the way are accepted, unlike the file's own folder.
    if (status.st_uid != user_ && status.st_uid != 0) {
      return Fail("the folder " + here + " belongs to another user");
    }
    // Others may add names to a sticky folder but not rename or remove the user's own.
    if (OthersMayWrite(status) && !(status.st_mode & S_ISVTX)) {
      return Fail("other users may write the folder " + here);
    }
    folder_ = here;
    return true;
  }

  bool FollowLink(const std::string& here, const struct stat& status) {
    if (status.st_uid != user_ && status.st_uid != 0) {
      return Fail("the link " + here + " belongs to another user");
    }
    if (++hops_ > kMostLinkHops) return Fail(std::strerror(ELOOP));
    std::string target(PATH_MAX, '\0');
    const ssize_t length = files_.ReadLink(here.c_str(), target.data(), target.size());
    if (length < 0) return Fail(std::strerror(errno));
    // A result that fills the whole buffer may be cut short, so it is refused.
    if (static_cast<size_t>(length) >= target.size()) return Fail(std::strerror(ENAMETOOLONG));
    if (length == 0) return Fail(std::strerror(ENOENT));
    target.resize(static_cast<size_t>(length));
    // An absolute target restarts from the root. A relative one resolves from the link's own
    // folder, which folder_ still holds.
    if (target[0] == '/') folder_.clear();
    PrependComponents(target, rest_);
    return true;
  }

  // The folder the file itself is in: the user's alone, or others could put any file there.
  bool FileFolderIsPrivate() {
    const std::string folder = folder_.empty() ? "/" : folder_;
    struct stat status {};
    if (files_.Lstat(folder.c_str(), &status) != 0) return Fail(std::strerror(errno));
    // Here only the user passes, not root, and a sticky bit does not help.
    if (status.st_uid != user_) return Fail("the folder " + folder + " belongs to another user");
    if (OthersMayWrite(status)) return Fail("other users may write the folder " + folder);
    return true;
  }

  bool Found(const std::string& here) {
    result_.path = here;
    // Returning false ends the walk. With no failure set, the caller uses path.
    return false;
  }
  bool Fail(std::string why) {
    result_.failure = std::move(why);
    return false;
  }

  FileSystem& files_;
  bool makeFolders_;
  uid_t user_;
  std::deque<std::string> rest_;
  std::string folder_;  // the folder reached so far, every link followed ("" is the root)
  int hops_ = 0;
  TrustedFile result_;
};

}  // namespace

std::optional<std::string> SettingsPath(const std::string& application) {
  std::string config;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // Only an absolute XDG_CONFIG_HOME is used; a relative one falls back to the home folder as if
  // it were unset.
  if (xdg && xdg[0] == '/') {
    config = xdg;
  } else if (const std::optional<std::string> home = Home()) {
    config = *home + "/.config";
  } else {
    return std::nullopt;
  }
  return config + "/" + application + "/settings.ini";
}

TrustedFile FollowTrusted(FileSystem& files, const std::string& path, bool makeFolders) {
  return Walk(files, makeFolders).Follow(path);
}

}  // namespace quorex::posix
