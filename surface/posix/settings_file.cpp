#include "surface/posix/settings_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "app/settings.h"
#include "surface/posix/new_file.h"
#include "surface/posix/settings_format.h"

namespace quorex::posix {
namespace {

// A writer holds the lock only while it rewrites the file; waiting longer means something is
// wrong, and the user is told instead of kept waiting.
constexpr auto kLockWait = std::chrono::seconds(3);
constexpr auto kLockRetry = std::chrono::milliseconds(10);
constexpr size_t kChunk = 64 * 1024;

std::string Reason(int error) { return std::strerror(error); }

std::vector<std::string> ProgramKeys() {
  std::vector<std::string> keys;
  for (const SettingDefinition& setting : kSettings) keys.emplace_back(setting.key);
  return keys;
}

std::vector<std::string_view> Views(const std::vector<std::string>& names) {
  return {names.begin(), names.end()};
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
  int fd = -1;  // -1 when there is no file yet
  struct stat status {};
};

// The regular file at `path`, of at most `largest` bytes, open for reading; absent is no file.
// Nothing is opened before it is known to be a regular file, and the open never waits.
OldFile OpenRegular(FileSystem& files, const std::string& path, size_t largest) {
  OldFile old;
  const auto regular = [&]() -> std::optional<std::string> {
    if (S_ISDIR(old.status.st_mode)) return Reason(EISDIR);
    if (!S_ISREG(old.status.st_mode)) return "not a regular file";
    if (static_cast<uintmax_t>(old.status.st_size) > largest) return Reason(EFBIG);
    return std::nullopt;
  };
  if (files.Lstat(path.c_str(), &old.status) != 0) {
    if (errno != ENOENT) old.failure = Reason(errno);
    return old;
  }
  if ((old.failure = regular())) return old;
  old.fd = files.Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW, 0);
  if (old.fd < 0) {
    old.failure = Reason(errno);
    return old;
  }
  if (files.Fstat(old.fd, &old.status) != 0) {
    old.failure = Reason(errno);
  } else {
    old.failure = regular();
  }
  return old;
}

// Feeds the file from where it is read to the end; `bytes` counts what was fed.
std::optional<std::string> Scan(FileSystem& files, int fd, LineStream& stream, size_t largest,
                                uint64_t& bytes) {
  std::vector<char> chunk(kChunk);
  bytes = 0;
  for (;;) {
    const ssize_t n = files.Read(fd, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Reason(errno);
    if (n == 0) break;
    bytes += static_cast<uint64_t>(n);
    if (bytes > largest) return Reason(EFBIG);  // it grew while being read
    stream.Feed({chunk.data(), static_cast<size_t>(n)});
  }
  stream.Finish();
  return std::nullopt;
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

}  // namespace

std::optional<std::string>* SettingsFile::Kept::TextOf(const std::string& key) {
  const auto found = std::find(keys.begin(), keys.end(), key);
  return found == keys.end() ? nullptr : &texts[static_cast<size_t>(found - keys.begin())];
}

SettingsFile::Kept SettingsFile::ReadKeys(const std::string& application,
                                          const std::string& section,
                                          std::vector<std::string> keys) {
  Kept kept{application, section, std::move(keys), {}};
  kept.texts.resize(kept.keys.size());
  const std::optional<std::string> path = SettingsPath(application);
  if (!path) return kept;
  const TrustedFile file = FollowTrusted(files_, *path, false);
  if (file.failure) return kept;
  const OldFile old = OpenRegular(files_, file.path, largestFile_);
  Descriptor closer(files_, old.fd);
  if (old.failure || old.fd < 0) return kept;
  KeyReader reader(kept.keys.size(), kLongestSettingText);
  LineStream stream(section, Views(kept.keys), reader);
  uint64_t bytes = 0;
  if (!Scan(files_, old.fd, stream, largestFile_, bytes)) kept.texts = reader.Texts();
  return kept;
}

std::optional<std::string> SettingsFile::Read(const std::string& application,
                                              const std::string& section,
                                              const std::string& key) {
  if (!kept_ || !kept_->Of(application, section)) {
    kept_ = ReadKeys(application, section, ProgramKeys());
  }
  if (const std::optional<std::string>* text = kept_->TextOf(key)) return *text;
  return ReadKeys(application, section, {key}).texts[0];  // not one of the program's keys
}

std::optional<std::string> SettingsFile::Write(const std::string& application,
                                               const std::string& section,
                                               const std::vector<SettingText>& texts) {
  const std::optional<std::string> path = SettingsPath(application);
  if (!path) return "~/.config/" + application + "/settings.ini: the user has no home folder";
  bool valid = ValidName(section);
  for (const SettingText& setting : texts) valid = valid && ValidName(setting.key);
  if (!valid) return *path + ": " + Reason(EINVAL);
  const std::vector<SettingText> distinct = DistinctTexts(texts);

  // The walk to the lock makes the missing folders and checks the folder it shares with the
  // file's name.
  const TrustedFile lockFile = FollowTrusted(files_, *path + ".lock", true);
  if (lockFile.failure) return *path + ": " + *lockFile.failure;
  FileLock lock(files_);
  if (auto failure = lock.Take(lockFile.path)) return *path + ": " + *failure;
  const TrustedFile target = FollowTrusted(files_, *path, false);
  if (target.failure) return *path + ": " + *target.failure;

  // A file that cannot be read whole is never replaced: what it holds besides these keys
  // would be lost. Nor is one the user could not write in place: the new file would be theirs.
  const OldFile old = OpenRegular(files_, target.path, largestFile_);
  Descriptor closer(files_, old.fd);
  if (old.failure) return target.path + ": " + *old.failure;
  if (old.fd >= 0 && old.status.st_uid != geteuid()) {
    return target.path + ": the file belongs to another user";
  }
  if (old.fd >= 0 && !(old.status.st_mode & S_IWUSR)) return target.path + ": the file is read-only";

  // Two passes over the old file: where added keys go, then the new file.
  InsertionFinder finder(distinct.size());
  LineStream survey(section, KeysOf(distinct), finder);
  uint64_t surveyed = 0;
  if (old.fd >= 0) {
    if (auto failure = Scan(files_, old.fd, survey, largestFile_, surveyed)) {
      return target.path + ": " + *failure;
    }
    if (files_.Seek(old.fd, 0) != 0) return target.path + ": " + Reason(errno);
  }
  NewFile out(files_, target.path);
  if (auto failure = out.Create(old.fd >= 0 ? old.status.st_mode & 07777 : 0600)) {
    return target.path + ": " + *failure;
  }
  KeyWriter writer(section, distinct, finder.At(), survey.FirstEnding(),
                   [&](std::string_view bytes) { out.Put(bytes); });
  LineStream rewrite(section, KeysOf(distinct), writer);
  if (old.fd >= 0) {
    uint64_t copied = 0;
    if (auto failure = Scan(files_, old.fd, rewrite, largestFile_, copied)) {
      return target.path + ": " + *failure;
    }
    if (copied != surveyed) return target.path + ": another program changed it meanwhile";
  }
  writer.Finish(rewrite.LastEnding());
  if (out.Size() > largestFile_) return target.path + ": " + Reason(EFBIG);
  if (auto failure = out.Commit()) return target.path + ": " + *failure;

  if (kept_ && kept_->Of(application, section)) {
    for (const SettingText& setting : distinct) {
      if (std::optional<std::string>* text = kept_->TextOf(setting.key)) *text = setting.text;
    }
  }
  return std::nullopt;
}

}  // namespace quorex::posix
