/*
 * Implements FileSystem by forwarding each method to its POSIX call with the arguments unchanged,
 * so a derived class can replace any one call while the rest stay real. PosixFiles hands out one
 * shared instance of the plain calls.
 */
#include "surface/posix/file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>

namespace quorex::posix {

int FileSystem::Open(const char* path, int flags, mode_t mode) { return open(path, flags, mode); }
int FileSystem::Stat(const char* path, struct stat* status) { return stat(path, status); }
int FileSystem::Lstat(const char* path, struct stat* status) { return lstat(path, status); }
int FileSystem::Fstat(int fd, struct stat* status) { return fstat(fd, status); }
ssize_t FileSystem::ReadLink(const char* path, char* buffer, size_t size) {
  return readlink(path, buffer, size);
}
ssize_t FileSystem::Read(int fd, void* buffer, size_t size) { return read(fd, buffer, size); }
ssize_t FileSystem::Write(int fd, const void* buffer, size_t size) {
  return write(fd, buffer, size);
}
int FileSystem::Fsync(int fd) { return fsync(fd); }
int FileSystem::Fchmod(int fd, mode_t mode) { return fchmod(fd, mode); }
int FileSystem::Close(int fd) { return close(fd); }
int FileSystem::Rename(const char* from, const char* to) { return rename(from, to); }
int FileSystem::Link(const char* from, const char* to) {
  // linkat with AT_SYMLINK_FOLLOW resolves a symbolic link at `from`, which plain link does not
  // promise on every system.
  return linkat(AT_FDCWD, from, AT_FDCWD, to, AT_SYMLINK_FOLLOW);
}
int FileSystem::Seek(int fd, off_t offset) {
  // lseek returns the resulting offset, so success is exactly that offset coming back.
  return lseek(fd, offset, SEEK_SET) == offset ? 0 : -1;
}
int FileSystem::Unlink(const char* path) { return unlink(path); }
int FileSystem::Mkdir(const char* path, mode_t mode) { return mkdir(path, mode); }
// With LOCK_NB, a lock held through another open file description fails at once with EWOULDBLOCK
// instead of blocking.
int FileSystem::TryLock(int fd) { return flock(fd, LOCK_EX | LOCK_NB); }

FileSystem& PosixFiles() {
  // A function-local static, built on first use and living until exit.
  static FileSystem files;
  return files;
}

}  // namespace quorex::posix
