#include "surface/posix/settings_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace quorex::posix {
namespace {

constexpr int kMostLinkHops = 40;
// A writer holds the lock only while it rewrites the file; waiting longer means something is
// wrong, and the user is told instead of kept waiting.
constexpr auto kLockWait = std::chrono::seconds(3);
constexpr auto kLockRetry = std::chrono::milliseconds(10);

std::string Reason(int error) { return std::strerror(error); }

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

bool IsFolder(const std::string& path) {
  struct stat status {};
  return !path.empty() && path[0] == '/' && stat(path.c_str(), &status) == 0 &&
         S_ISDIR(status.st_mode);
}

std::optional<std::string> PasswordDatabaseHome() {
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

// Never a shared folder such as /tmp: another user could own what this user's settings go to.
std::optional<std::string> Home() {
  const char* home = std::getenv("HOME");
  if (home && IsFolder(home)) return std::string(home);
  const std::optional<std::string> fromDatabase = PasswordDatabaseHome();
  if (fromDatabase && IsFolder(*fromDatabase)) return fromDatabase;
  return std::nullopt;
}

class Descriptor {
 public:
  Descriptor(FileSystem& files, int fd) : files_(files), fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) files_.Close(fd_);
  }

 private:
  FileSystem& files_;
  int fd_;
};

struct OldFile {
  std::optional<std::string> failure;
  mode_t mode = 0600;  // a new file's
  std::string text;
};

// The whole file when it is a regular file of at most `largest` bytes; absent is empty.
// Nothing is opened before it is known to be a regular file, and the open never waits.
OldFile ReadWhole(FileSystem& files, const std::string& path, size_t largest) {
  OldFile old;
  struct stat status {};
  if (files.Stat(path.c_str(), &status) != 0) {
    if (errno != ENOENT) old.failure = Reason(errno);
    return old;
  }
  const auto regular = [&]() -> std::optional<std::string> {
    if (S_ISDIR(status.st_mode)) return Reason(EISDIR);
    if (!S_ISREG(status.st_mode)) return "not a regular file";
    if (static_cast<uintmax_t>(status.st_size) > largest) return Reason(EFBIG);
    return std::nullopt;
  };
  if ((old.failure = regular())) return old;
  const int fd = files.Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  if (fd < 0) {
    old.failure = Reason(errno);
    return old;
  }
  Descriptor closer(files, fd);
  if (files.Fstat(fd, &status) != 0) {
    old.failure = Reason(errno);
    return old;
  }
  if ((old.failure = regular())) return old;
  old.mode = status.st_mode & 07777;
  old.text.reserve(static_cast<size_t>(status.st_size));
  char chunk[65536];
  for (;;) {
    const ssize_t n = files.Read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      old.failure = Reason(errno);
      return old;
    }
    if (n == 0) break;
    old.text.append(chunk, static_cast<size_t>(n));
    if (old.text.size() > largest) {  // it grew while being read
      old.failure = Reason(EFBIG);
      return old;
    }
  }
  return old;
}

// Creates the missing folders of `folder`, private to the user.
std::optional<std::string> MakeFolders(FileSystem& files, const std::string& folder) {
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    struct stat status {};
    if (files.Stat(part.c_str(), &status) != 0) {
      if (errno != ENOENT) return Reason(errno);
      if (files.Mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return Reason(errno);
    }
    if (slash == std::string::npos) return std::nullopt;
  }
}

// An exclusive lock on a file of its own, held until destroyed, so that of two writers one
// rewrites the file after the other has renamed its own into place.
class FileLock {
 public:
  explicit FileLock(FileSystem& files) : files_(files) {}
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock() {
    if (fd_ >= 0) files_.Close(fd_);  // closing releases the lock
  }

  std::optional<std::string> Take(const std::string& path) {
    fd_ = files_.Open(path.c_str(),
                      O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd_ < 0) return Reason(errno);
    struct stat status {};
    if (files_.Fstat(fd_, &status) != 0) return Reason(errno);
    if (!S_ISREG(status.st_mode)) return "its lock is not a regular file";
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    while (files_.TryLock(fd_) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) return Reason(errno);
      if (std::chrono::steady_clock::now() >= deadline) return "another program holds its lock";
      std::this_thread::sleep_for(kLockRetry);
    }
    return std::nullopt;
  }

 private:
  FileSystem& files_;
  int fd_ = -1;
};

// The file a chain of symlinks ends at (which need not exist yet).
std::optional<std::string> FollowLinks(FileSystem& files, std::string path, std::string& failure) {
  for (int hop = 0; hop < kMostLinkHops; ++hop) {
    struct stat status {};
    if (files.Lstat(path.c_str(), &status) != 0) {
      if (errno == ENOENT) return path;
      failure = Reason(errno);
      return std::nullopt;
    }
    if (!S_ISLNK(status.st_mode)) return path;
    std::string link(PATH_MAX, '\0');
    const ssize_t length = files.ReadLink(path.c_str(), link.data(), link.size());
    if (length < 0 || static_cast<size_t>(length) >= link.size()) {
      failure = Reason(length < 0 ? errno : ENAMETOOLONG);
      return std::nullopt;
    }
    link.resize(static_cast<size_t>(length));
    path = !link.empty() && link[0] == '/' ? link : FolderOf(path) + "/" + link;
  }
  failure = Reason(ELOOP);
  return std::nullopt;
}

std::string UnpredictableSuffix() {
  static unsigned counter = 0;
  uint64_t bits = 0;
  if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
    bits = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           (static_cast<uint64_t>(getpid()) << 32) ^ ++counter;
  }
  static const char digits[] = "0123456789abcdef";
  std::string suffix;
  for (int i = 0; i < 16; ++i, bits >>= 4) suffix += digits[bits & 15];
  return suffix;
}

std::optional<std::string> FillAndClose(FileSystem& files, int fd, const std::string& text,
                                        mode_t mode) {
  std::optional<std::string> failure;
  if (files.Fchmod(fd, mode) != 0) failure = Reason(errno);
  for (size_t done = 0; !failure && done < text.size();) {
    const ssize_t n = files.Write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failure = Reason(n < 0 ? errno : ENOSPC);
    } else {
      done += static_cast<size_t>(n);
    }
  }
  if (!failure && files.Fsync(fd) != 0) failure = Reason(errno);
  if (files.Close(fd) != 0 && !failure) failure = Reason(errno);
  return failure;
}

// A new file created exclusively beside `target` (a name nobody can guess, no symlink
// followed), filled, flushed to the disk and renamed over the target.
std::optional<std::string> ReplaceFile(FileSystem& files, const std::string& target,
                                       const std::string& text, mode_t mode) {
  const std::string folder = FolderOf(target);
  const std::string name = target.substr(target.rfind('/') + 1);
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temporary = (folder == "/" ? "" : folder) + "/." + name + "." + UnpredictableSuffix();
    fd = files.Open(temporary.c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) return Reason(errno);
  }
  if (fd < 0) return Reason(EEXIST);
  std::optional<std::string> failure = FillAndClose(files, fd, text, mode);
  if (!failure && files.Rename(temporary.c_str(), target.c_str()) != 0) failure = Reason(errno);
  if (failure) {
    files.Unlink(temporary.c_str());
    return failure;
  }
  // The rename itself reaches the disk with the folder; the new file is in place either way.
  const int folderFd = files.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (folderFd >= 0) {
    files.Fsync(folderFd);
    files.Close(folderFd);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> SettingsPath(const std::string& application) {
  std::string config;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') {
    config = xdg;
  } else if (const std::optional<std::string> home = Home()) {
    config = *home + "/.config";
  } else {
    return std::nullopt;
  }
  return config + "/" + application + "/settings.ini";
}

std::optional<std::string> SettingsFile::Read(const std::string& application,
                                              const std::string& section,
                                              const std::string& key) {
  const std::optional<std::string> path = SettingsPath(application);
  if (!path) return std::nullopt;
  const OldFile file = ReadWhole(files_, *path, largestFile_);
  if (file.failure) return std::nullopt;
  const SectionValues values = ParseSettings(file.text);
  const auto inSection = values.find(section);
  if (inSection == values.end()) return std::nullopt;
  const auto found = inSection->second.find(key);
  if (found == inSection->second.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> SettingsFile::Write(const std::string& application,
                                               const std::string& section,
                                               const std::vector<SettingText>& texts) {
  const std::optional<std::string> path = SettingsPath(application);
  if (!path) return "~/.config/" + application + "/settings.ini: the user has no home folder";
  bool valid = ValidName(section);
  for (const SettingText& setting : texts) valid = valid && ValidName(setting.key);
  if (!valid) return *path + ": " + Reason(EINVAL);

  if (auto failure = MakeFolders(files_, FolderOf(*path))) return *path + ": " + *failure;
  FileLock lock(files_);
  if (auto failure = lock.Take(*path + ".lock")) return *path + ": " + *failure;
  std::string failure;
  const std::optional<std::string> target = FollowLinks(files_, *path, failure);
  if (!target) return *path + ": " + failure;
  // A file that cannot be read whole is never replaced: what it holds besides these keys
  // would be lost.
  const OldFile old = ReadWhole(files_, *target, largestFile_);
  if (old.failure) return *target + ": " + *old.failure;
  const std::string text = RewriteSettings(old.text, section, texts);
  if (text.size() > largestFile_) return *target + ": " + Reason(EFBIG);
  if (auto replaced = ReplaceFile(files_, *target, text, old.mode)) {
    return *target + ": " + *replaced;
  }
  return std::nullopt;
}

}  // namespace quorex::posix
