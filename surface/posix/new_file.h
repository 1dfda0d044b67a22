// A file that replaces another all at once: written beside it, flushed, and renamed over it,
// leaving nothing behind when anything fails or a signal ends the program on the way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "surface/posix/file_system.h"

namespace quorex::posix {

// Where the file system allows, the new file has no name until it is complete (O_TMPFILE), so
// nothing is left whatever ends the program; elsewhere it has a name nobody can guess, which the
// close signals' handlers remove should one end the program. Destroyed before Commit, the new
// file goes.
class NewFile {
 public:
  NewFile(FileSystem& files, std::string target);
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile() { Discard(); }

  std::optional<std::string> Create(mode_t mode);  // why it failed, or nothing
  void Put(std::string_view bytes);                // buffered; a failure shows at Commit
  uint64_t Size() const { return written_; }
  // Flushed to the disk and renamed over the target; why it failed, or nothing.
  std::optional<std::string> Commit();

 private:
  std::string TemporaryName() const;
  std::optional<std::string> GiveName();
  void Flush();
  void Discard();

  FileSystem& files_;
  std::string target_, folder_;
  int fd_ = -1;
  std::string named_;  // the new file's name while it has one
  std::string buffer_;
  uint64_t written_ = 0;
  std::optional<std::string> failure_;
};

}  // namespace quorex::posix
