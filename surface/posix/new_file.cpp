/*
 * Builds a replacement for a file beside it and puts it in place with one rename. Create opens an
 * unnamed O_TMPFILE file in the target's folder or, failing that, a file under a fresh hidden
 * name; Put fills a 64 KiB buffer that Flush writes out; Commit flushes, syncs, names the unnamed
 * file if needed, renames it over the target and syncs the folder. Every step that makes or
 * removes a name runs with all signals blocked, so the close-signal handlers only ever know names
 * that exist, and Discard, also run by the destructor, closes and removes whatever is left.
 */
#include "surface/posix/new_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "surface/posix/close_signals.h"

namespace quorex::posix {
namespace {

constexpr size_t kBuffer = 64 * 1024;

std::string Reason(int error) { return std::strerror(error); }

// "/etc/app.ini" gives "/etc"; "/app.ini" gives "/" rather than an empty path.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

// Every signal held off in this thread while a few calls must run to their end together.
class SignalsHeld {
 public:
  // The previous mask is kept in before_ and restored by the destructor, so a nested hold restores
  // its own level's mask.
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before_);
  }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

 private:
  sigset_t before_;
};

// 16 hex digits, lowest nibble first, from getrandom; when it cannot fill all 8 bytes at once,
// from the clock, the process id and a counter that changes on each call.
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

}  // namespace

NewFile::NewFile(FileSystem& files, std::string target)
    : files_(files), target_(std::move(target)), folder_(FolderOf(target_)) {}

std::optional<std::string> NewFile::Create(mode_t mode) {
  // An unnamed file is named through /proc at the end: without it, a named one from the start.
  if (access("/proc/self/fd", F_OK) == 0) {
    // When this fails fd_ stays negative, and the loop below makes a named file instead.
    fd_ = files_.Open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  }
  // Only EEXIST, a name already taken, is retried, with a new suffix each time, up to 16 names.
  for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
    SignalsHeld held;  // the name is this file's from its creation until its removal
    named_ = TemporaryName();
    fd_ = files_.Open(named_.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
      // Registered while signals are still held, so no signal can end the program between the
      // file's creation and its registration.
      RemoveIfEndedBySignal(named_.c_str());
    } else {
      named_.clear();
      if (errno != EEXIST) return Reason(errno);
    }
  }
  if (fd_ < 0) return Reason(EEXIST);
  buffer_.reserve(kBuffer);
  // Unlike open's mode, Fchmod is not narrowed by the umask, so the file gets exactly `mode`;
  // until now it has been 0600.
  if (files_.Fchmod(fd_, mode) != 0) return Reason(errno);
  return std::nullopt;
}

void NewFile::Put(std::string_view bytes) {
  // Buffered bytes are counted too, so Size is known before they reach the disk.
  written_ += bytes.size();
  buffer_ += bytes;
  if (buffer_.size() >= kBuffer) Flush();
}

std::optional<std::string> NewFile::Commit() {
  Flush();
  // A write failure from an earlier Flush is reported here; the file is left for the destructor to
  // discard.
  if (failure_) return failure_;
  // The data reaches the disk before the rename can make it the target.
  if (files_.Fsync(fd_) != 0) return Reason(errno);
  {
    SignalsHeld held;  // a name given to the file is taken over by the target, or removed
    std::optional<std::string> failure;
    // An O_TMPFILE file gets a name only now, inside the held signals, so the rename follows at
    // once and a failure unlinks the name in Discard.
    if (named_.empty()) failure = GiveName();
    if (!failure && files_.Close(std::exchange(fd_, -1)) != 0) failure = Reason(errno);
    if (!failure && files_.Rename(named_.c_str(), target_.c_str()) != 0) failure = Reason(errno);
    if (failure) {
      Discard();
      return failure;
    }
    // The name is now the target's: clearing it keeps the destructor from unlinking it, and
    // KeepIfEndedBySignal keeps the handlers from removing it.
    named_.clear();
    KeepIfEndedBySignal();
  }
  // The rename itself reaches the disk with the folder; the new file is in place either way.
  const int folderFd = files_.Open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (folderFd >= 0) {
    // A failed folder sync is not reported.
    files_.Fsync(folderFd);
    files_.Close(folderFd);
  }
  return std::nullopt;
}

std::string NewFile::TemporaryName() const {
  const std::string name = target_.substr(target_.rfind('/') + 1);
  // "/home/u/a.ini" gives "/home/u/.a.ini." followed by the suffix; in "/" the folder adds no
  // second slash.
  return (folder_ == "/" ? "" : folder_) + "/." + name + "." + UnpredictableSuffix();
}

std::optional<std::string> NewFile::GiveName() {
  // Linking the descriptor's /proc entry gives the unnamed file its first name; a taken name is
  // retried up to 16 times, as in Create.
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  for (int attempt = 0; attempt < 16; ++attempt) {
    named_ = TemporaryName();
    if (files_.Link(self.c_str(), named_.c_str()) == 0) return std::nullopt;
    named_.clear();
    if (errno != EEXIST) return Reason(errno);
  }
  return Reason(EEXIST);
}

void NewFile::Flush() {
  for (size_t done = 0; !failure_ && done < buffer_.size();) {
    const ssize_t n = files_.Write(fd_, buffer_.data() + done, buffer_.size() - done);
    // An interrupted write is retried; a write of zero bytes counts as a full disk (ENOSPC).
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failure_ = Reason(n < 0 ? errno : ENOSPC);
    } else {
      done += static_cast<size_t>(n);
    }
  }
  // After a failure the buffer is still dropped and later flushes write nothing, so Put stays
  // cheap until Commit reports it.
  buffer_.clear();
}

void NewFile::Discard() {
  SignalsHeld held;
  if (fd_ >= 0) files_.Close(std::exchange(fd_, -1));
  // An unnamed file disappears when it is closed; a named one is unlinked and then unregistered.
  if (named_.empty()) return;
  files_.Unlink(named_.c_str());
  named_.clear();
  KeepIfEndedBySignal();
}

}  // namespace quorex::posix
