// The file-system calls of the settings file, behind one interface so that tests can make any
// of them fail. Each returns what its POSIX call returns and leaves errno as that call does.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace quorex::posix {

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual int Open(const char* path, int flags, mode_t mode);
  virtual int Stat(const char* path, struct stat* status);
  virtual int Lstat(const char* path, struct stat* status);
  virtual int Fstat(int fd, struct stat* status);
  virtual ssize_t ReadLink(const char* path, char* buffer, size_t size);
  virtual ssize_t Read(int fd, void* buffer, size_t size);
  virtual int Seek(int fd, off_t offset);  // from the start; 0 on success
  virtual ssize_t Write(int fd, const void* buffer, size_t size);
  virtual int Fsync(int fd);
  virtual int Fchmod(int fd, mode_t mode);
  virtual int Close(int fd);
  virtual int Rename(const char* from, const char* to);
  virtual int Link(const char* from, const char* to);  // following `from` if it is a link
  virtual int Unlink(const char* path);
  virtual int Mkdir(const char* path, mode_t mode);
  virtual int TryLock(int fd);  // an exclusive lock, without waiting
};

// The real calls.
FileSystem& PosixFiles();

}  // namespace quorex::posix
