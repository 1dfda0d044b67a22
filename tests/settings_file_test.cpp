// The Linux settings file on a real file system: what it reads, how it rewrites, and that every
// failing step leaves the old file as it was.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <new>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cctype>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <malloc.h>
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "surface/posix/close_signals.h"
#include "surface/posix/settings_file.h"
#include "surface/posix/settings_format.h"

// The bytes this program holds on the heap while `counting`, and the most it held: what the
// store's passes over a large file keep.
namespace {
// While this flag is set, the replaced global operator new and operator delete below keep
// heldBytes as the usable size of blocks made minus blocks freed, and mostHeldBytes as its peak.
// The counters are atomic because other threads may allocate at the same time. A test resets both
// to zero before a phase, so freeing a block made before the reset can take heldBytes below zero.
std::atomic<bool> counting{false};
std::atomic<int64_t> heldBytes{0}, mostHeldBytes{0};
}  // namespace

// Every allocation of the test program comes here. A zero-size request is turned into one byte so
// each call gets its own block, and failure throws std::bad_alloc as the standard operator new
// must. malloc_usable_size gives what the heap actually handed out, which can exceed the requested
// size, so the tally follows real heap use.
void* operator new(size_t size) {
  void* block = std::malloc(size ? size : 1);
  if (!block) throw std::bad_alloc();
  if (counting) {
    const int64_t held = heldBytes += static_cast<int64_t>(malloc_usable_size(block));
    int64_t most = mostHeldBytes;
    // Raises the peak without a lock: a failed compare_exchange_weak reloads `most`, so the loop
    // ends once the peak is at least `held` or this store wins. With held 5000 and a peak of 4000,
    // the peak becomes 5000; if another thread has meanwhile set 6000, `most` is reloaded as 6000
    // and the loop stops.
    while (held > most && !mostHeldBytes.compare_exchange_weak(most, held)) {
    }
  }
  return block;
}
// Blocks come from malloc in operator new above, so free matches them. The size is subtracted only
// while counting, which balances a block freed during a phase against its allocation.
void operator delete(void* block) noexcept {
  if (block && counting) heldBytes -= static_cast<int64_t>(malloc_usable_size(block));
  std::free(block);
}
// The sized form forwards to the unsized one so both kinds of delete are tallied the same way.
void operator delete(void* block, size_t) noexcept { operator delete(block); }

namespace quorex::posix {
namespace {

namespace fs = std::filesystem;

// The three texts most tests write. "12abc" and " 7" are not clean numbers, so a read-back shows
// the text is kept as written. The rewrite tests expect them in this order: Action=4,
// LineCount=12abc, LineWidth= 7.
const std::vector<SettingText> kSet = {{"Action", "4"}, {"LineCount", "12abc"}, {"LineWidth", " 7"}};

class SettingsFileTest : public testing::Test {
 protected:
  // mkdtemp edits the trailing XXXXXX of the name in place, hence the writable data(). Pointing
  // XDG_CONFIG_HOME at the new folder makes the store's file the one Path() names, as
  // KeepsTextsExactlyAsWritten checks through SettingsPath.
  void SetUp() override {
    // A folder of its own, whatever the test's name holds (a parameterised test's has a slash).
    std::string name = (fs::temp_directory_path() / "quorex-settings-XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    folder_ = name;
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
  }
  // Gives the owner full rights on the settings folder again first, since
  // AFolderTheUserMayNotWriteFailsTheSaveAndKeepsTheFile leaves it read-and-enter only, and
  // remove_all cannot delete entries of a folder it may not write. The error code swallows the
  // case where the folder was never made.
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(Path().parent_path(), fs::perms::owner_all, ignored);
    fs::remove_all(folder_);
  }
  fs::path Path() const { return folder_ / "Quorex" / "settings.ini"; }
  // Makes the missing folders, then writes in binary mode so CR, LF and NUL reach the file
  // unchanged. The temporary stream is flushed and closed at the end of the statement, before any
  // later line reads the file.
  void WriteRaw(const std::string& bytes, const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  void WriteRaw(const std::string& bytes) { WriteRaw(bytes, Path()); }
  // Reads the whole file byte for byte through its buffer, so tests can compare exact bytes, line
  // endings included.
  static std::string ReadRaw(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The zeroed stat gives 0 when lstat fails. Masking with 07777 drops the file-type bits and
  // keeps the permissions plus the set-id and sticky bits, so a folder made 0700 compares equal to
  // 0700u.
  static unsigned Mode(const fs::path& path) {
    struct stat status {};
    lstat(path.c_str(), &status);
    return status.st_mode & 07777;
  }
  // The names in the settings folder besides the file and its lock: leftovers of a failure.
  std::vector<std::string> Leftovers() const { return Leftovers(Path().parent_path()); }
  // Any other name counts, such as a temporary file left by a failed write.
  // std::filesystem::directory_iterator throws when the folder is missing.
  static std::vector<std::string> Leftovers(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename();
      if (name != "settings.ini" && name != "settings.ini.lock") names.push_back(name);
    }
    return names;
  }
  // What a program started now reads.
  static std::optional<std::string> Get(const std::string& key) {
    // Makes a new SettingsFile for each call, because a store reads its file once and keeps the
    // values (see AStoreReadsItsFileOnceAndKeepsWhatItWrites), so the fixture's own store would
    // not show later changes.
    return SettingsFile().Read("Quorex", "Options", key);
  }

  fs::path folder_;
  SettingsFile store;
};

// Each text is written alone and read back by a fresh store: an empty text, an equals sign, a
// backslash, an embedded newline and brackets must all come back unchanged. The last one written,
// "[x]", must survive the later write of Action alone.
TEST_F(SettingsFileTest, KeepsTextsExactlyAsWritten) {
  for (const std::string text : {"2.5", "12abc", " 7", "", "a=b", "back\\slash", "two\nlines", "[x]"}) {
    EXPECT_EQ(store.Write("Quorex", "Options", {{"LineCount", text}}), std::nullopt);
    EXPECT_EQ(Get("LineCount"), text) << text;
  }
  EXPECT_EQ(store.Write("Quorex", "Options", {{"Action", "3"}}), std::nullopt);
  EXPECT_EQ(Get("Action"), "3");
  EXPECT_EQ(Get("LineCount"), "[x]") << "other keys are kept";
  // The path the program reports must be the one built from XDG_CONFIG_HOME in SetUp.
  EXPECT_EQ(SettingsPath("Quorex"), Path().string());
}

// Three stages in one test: no settings folder at all, then an empty file, then a file whose
// Action lies in another section. Each must give no value.
TEST_F(SettingsFileTest, AMissingFolderFileOrKeyGivesNothing) {
  EXPECT_EQ(Get("Action"), std::nullopt);
  WriteRaw("");
  EXPECT_EQ(Get("Action"), std::nullopt);
  WriteRaw("[Other]\nAction=5\n");
  EXPECT_EQ(Get("Action"), std::nullopt);
}

// The file mixes invalid UTF-8 bytes, CRLF endings, a line without an equals sign, an empty key, a
// NUL inside a value, a header without its closing bracket and a last line without a newline. The
// expectations say CR is dropped from line ends and the NUL stays part of the value. The broken
// header does not end the Options section, so LineCount=7 after it is still found.
TEST_F(SettingsFileTest, ADamagedFileKeepsWhatItStillHolds) {
  WriteRaw(std::string("\xff\xfe garbage\n[Options]\r\nAction=4\r\nno equals sign\n=empty key\n") +
           "LineWidth=9" + std::string(1, '\0') + "junk\n[broken\nLineCount=7");
  EXPECT_EQ(Get("Action"), "4");
  EXPECT_EQ(Get("LineCount"), "7");
  // The length form of the constructor is needed: built from the pointer alone, the string would
  // stop at the NUL and hold only "9".
  EXPECT_EQ(Get("LineWidth"), std::string("9\0junk", 6));
  // After LineCount is rewritten, the Action the damaged file still held must read back unchanged.
  EXPECT_EQ(store.Write("Quorex", "Options", {{"LineCount", "8"}}), std::nullopt);
  EXPECT_EQ(Get("Action"), "4") << "a write keeps readable values";
}

// The first write goes to a configuration folder two levels deep that does not exist yet. Every
// folder made on the way is expected to be 0700, and the new file 0600.
TEST_F(SettingsFileTest, ARewriteKeepsEveryOtherLineTheModeAndTheFolderPrivate) {
  setenv("XDG_CONFIG_HOME", (folder_ / "new" / "config").c_str(), 1);
  const fs::path path = folder_ / "new" / "config" / "Quorex" / "settings.ini";
  ASSERT_EQ(store.Write("Quorex", "Options", kSet), std::nullopt);
  EXPECT_EQ(Mode(folder_ / "new"), 0700u);
  EXPECT_EQ(Mode(path.parent_path()), 0700u);
  EXPECT_EQ(Mode(path), 0600u) << "a new file is the user's alone";

  // The second write must replace Action=2 in place and put the two new keys right after it,
  // ending the lines it writes with CRLF as the file does. The comment, the blank line and the
  // other section must stay byte for byte, and the 0644 mode set by hand must be kept rather than
  // reset to 0600.
  const std::string others = "; kept\r\n\r\n[Other]\r\nAction=1\r\n";
  WriteRaw("[Options]\r\nAction=2\r\n" + others, path);
  chmod(path.c_str(), 0644);
  ASSERT_EQ(store.Write("Quorex", "Options", kSet), std::nullopt);
  EXPECT_EQ(ReadRaw(path),
            "[Options]\r\nAction=4\r\nLineCount=12abc\r\nLineWidth= 7\r\n" + others);
  EXPECT_EQ(Mode(path), 0644u);
}

TEST_F(SettingsFileTest, ALargeFileIsKeptWholeAndOneBeyondTheLimitIsNeverReplaced) {
  // Several megabytes: a section after the first megabyte survives the rewrite.
  const std::string filler = "; " + std::string(5 << 20, 'x') + "\n";
  WriteRaw("[Options]\nAction=1\n" + filler + "[Tail]\nKey=kept\n");
  ASSERT_EQ(store.Write("Quorex", "Options", kSet), std::nullopt);
  // EXPECT_TRUE on == is used so a failure does not print megabytes of text.
  EXPECT_TRUE(ReadRaw(Path()) == "[Options]\nAction=4\nLineCount=12abc\nLineWidth= 7\n" +
                                     filler + "[Tail]\nKey=kept\n");

  // This store's size limit is 1000 bytes. tooLarge is 19 + 1000 + 1 = 1020 bytes, so reading
  // gives nothing, and the write must refuse with the path and the message and leave the bytes as
  // they were.
  SettingsFile small(PosixFiles(), 1000);
  const std::string tooLarge = "[Options]\nAction=2\n" + std::string(1000, ';') + "\n";
  WriteRaw(tooLarge);
  EXPECT_EQ(small.Read("Quorex", "Options", "Action"), std::nullopt);
  EXPECT_EQ(small.Write("Quorex", "Options", kSet), Path().string() + ": File too large");
  EXPECT_EQ(ReadRaw(Path()), tooLarge);
  // This file is 19 + 975 + 1 = 995 bytes, under the limit. The rewrite swaps the 9 bytes of
  // "Action=2\n" for 38 bytes of three lines, giving 1024, which is past 1000, so the write must
  // fail rather than make a file beyond the limit.
  WriteRaw("[Options]\nAction=2\n" + std::string(975, ';') + "\n");  // the rewrite would pass it
  EXPECT_NE(small.Write("Quorex", "Options", kSet), std::nullopt);
}

// The link's relative target is resolved from the settings folder, so it leads to
// folder_/elsewhere/real.ini. The link must stay a link, the target must get the rewrite and keep
// its 0640 mode, and the target's folder must hold a single entry.
TEST_F(SettingsFileTest, ASymlinkedFileIsWrittenThroughToItsTarget) {
  const fs::path target = folder_ / "elsewhere" / "real.ini";
  WriteRaw("; target\n[Options]\nAction=2\n", target);
  chmod(target.c_str(), 0640);
  fs::create_directories(Path().parent_path());
  fs::create_symlink("../elsewhere/real.ini", Path());
  EXPECT_EQ(Get("Action"), "2");
  ASSERT_EQ(store.Write("Quorex", "Options", kSet), std::nullopt);
  EXPECT_TRUE(fs::is_symlink(Path()));
  EXPECT_EQ(ReadRaw(target), "; target\n[Options]\nAction=4\nLineCount=12abc\nLineWidth= 7\n");
  EXPECT_EQ(Mode(target), 0640u);
  EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()),
            1) << "the new file was made beside the target and renamed onto it";
}

// A FIFO, then a folder, then a link to /dev/zero stand where the file should be. Opening a FIFO
// for reading normally waits for a writer, so the FIFO and folder checks are timed to stay under a
// second. Reading /dev/zero would never end, so the read must return, and with nothing; the FIFO
// and the folder must still be there afterwards.
TEST_F(SettingsFileTest, AnythingButARegularFileHoldsNothingAndIsNeverReplaced) {
  fs::create_directories(Path().parent_path());
  ASSERT_EQ(mkfifo(Path().c_str(), 0600), 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Get("Action"), std::nullopt);  // a FIFO without a writer: no waiting
  EXPECT_EQ(store.Write("Quorex", "Options", kSet), Path().string() + ": not a regular file");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_TRUE(fs::is_fifo(Path()));

  fs::remove(Path());
  fs::create_directory(Path());
  EXPECT_EQ(Get("Action"), std::nullopt);
  EXPECT_EQ(store.Write("Quorex", "Options", kSet), Path().string() + ": Is a directory");
  EXPECT_TRUE(fs::is_directory(Path()));

  fs::remove(Path());
  fs::create_symlink("/dev/zero", Path());  // endless bytes
  EXPECT_EQ(Get("Action"), std::nullopt);
}

TEST_F(SettingsFileTest, AFolderTheUserMayNotWriteFailsTheSaveAndKeepsTheFile) {
  // Root's writes ignore permission bits, so the folder below would not stop the save there.
  if (geteuid() == 0) GTEST_SKIP() << "root writes anyway; the injected failures cover it";
  WriteRaw("[Options]\nAction=2\n");
  // The settings folder becomes readable and enterable but not writable, so no new file can be
  // made beside the old one. The save must report the path and "Permission denied", and the old
  // value must still read.
  fs::permissions(Path().parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(store.Write("Quorex", "Options", kSet), Path().string() + ": Permission denied");
  EXPECT_EQ(Get("Action"), "2");
}

// With XDG_CONFIG_HOME unset, a HOME that is missing, empty, relative or not an existing folder
// must give way to the home folder the password database records for the user. The saved HOME is
// put back at the end. XDG_CONFIG_HOME stays unset; fixture tests set it again in SetUp.
TEST(SettingsHome, WithoutAUsableHomeTheSettingsLiveInTheUsersOwnHome) {
  const passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);
  const std::string own = std::string(user->pw_dir) + "/.config/Quorex/settings.ini";
  const char* savedHome = std::getenv("HOME");
  const std::string home = savedHome ? savedHome : "";
  unsetenv("XDG_CONFIG_HOME");
  for (const char* value : {static_cast<const char*>(nullptr), "", "relative/home",
                            "/no/such/home/folder"}) {
    if (value) {
      setenv("HOME", value, 1);
    } else {
      unsetenv("HOME");
    }
    EXPECT_EQ(SettingsPath("Quorex"), own) << (value ? value : "(unset)");
  }
  setenv("HOME", "/", 1);  // a folder: the user's choice counts
  // "/" is used as given, and joining it with "/.config" gives the doubled slash.
  EXPECT_EQ(SettingsPath("Quorex"), "//.config/Quorex/settings.ini");
  setenv("XDG_CONFIG_HOME", "relative", 1);  // only an absolute path counts
  EXPECT_EQ(SettingsPath("Quorex"), "//.config/Quorex/settings.ini");
  if (savedHome) {
    setenv("HOME", home.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
}

// Real calls, except the one named `failing`, which fails with `error`.
class FaultyFiles final : public FileSystem {
 public:
  // Only the operation whose label equals `failing` fails, and it fails on every call. The labels
  // are the strings this class passes to Fails, such as "open lock" or "write nothing".
  std::string failing;
  int error = EIO;
  bool noUnnamedFiles = false;  // as on a file system without O_TMPFILE
  // Called with the path just before every exclusive create and every link, so a test can put
  // something at that name at the last moment.
  std::function<void(const char*)> beforeExclusiveCreate;

  // Sorts each open into a label: an O_EXCL or O_TMPFILE open is "create", any other open with
  // O_CREAT is "open lock", and the rest are "open". O_TMPFILE is compared whole because on Linux
  // its value includes the O_DIRECTORY bit, so a bare & would also match plain folder opens.
  int Open(const char* path, int flags, mode_t mode) override {
    const bool exclusive = (flags & O_EXCL) != 0;
    const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
    if (exclusive && beforeExclusiveCreate) beforeExclusiveCreate(path);
    if (Fails(exclusive || unnamed ? "create" : (flags & O_CREAT) ? "open lock" : "open")) return -1;
    // The injected failure is checked first, so "create" fails with `error` in both ways. Only
    // then is an unnamed create refused with EOPNOTSUPP, which pushes the store onto a named
    // temporary file.
    if (unnamed && noUnnamedFiles) {
      errno = EOPNOTSUPP;
      return -1;
    }
    return FileSystem::Open(path, flags, mode);
  }
  // The hook runs with the destination name, at the moment an unnamed file would get its name.
  int Link(const char* from, const char* to) override {
    if (beforeExclusiveCreate) beforeExclusiveCreate(to);
    return Fails("link") ? -1 : FileSystem::Link(from, to);
  }
  int Seek(int fd, off_t offset) override { return Fails("seek") ? -1 : FileSystem::Seek(fd, offset); }
  int Stat(const char* path, struct stat* s) override { return Fails("stat") ? -1 : FileSystem::Stat(path, s); }
  int Lstat(const char* path, struct stat* s) override { return Fails("lstat") ? -1 : FileSystem::Lstat(path, s); }
  int Fstat(int fd, struct stat* s) override { return Fails("fstat") ? -1 : FileSystem::Fstat(fd, s); }
  ssize_t Read(int fd, void* b, size_t n) override { return Fails("read") ? -1 : FileSystem::Read(fd, b, n); }
  // "write nothing" returns zero without setting errno, and FailingStep expects it reported as
  // ENOSPC. Other writes pass at most 7 bytes per call, so a store that does not loop over short
  // writes cannot write the whole file.
  ssize_t Write(int fd, const void* b, size_t n) override {
    if (failing == "write nothing") return 0;  // a full disk, as some file systems report it
    return Fails("write") ? -1 : FileSystem::Write(fd, b, std::min<size_t>(n, 7));
  }
  int Fsync(int fd) override { return Fails("fsync") ? -1 : FileSystem::Fsync(fd); }
  int Fchmod(int fd, mode_t m) override { return Fails("fchmod") ? -1 : FileSystem::Fchmod(fd, m); }
  // Closes for real before deciding, like close(2) on Linux, where the descriptor is released even
  // when an error is reported, so an injected close failure leaks no descriptor.
  int Close(int fd) override {
    const int result = FileSystem::Close(fd);  // the descriptor goes either way
    return Fails("close") ? -1 : result;
  }
  int Rename(const char* a, const char* b) override { return Fails("rename") ? -1 : FileSystem::Rename(a, b); }
  int Mkdir(const char* p, mode_t m) override { return Fails("mkdir") ? -1 : FileSystem::Mkdir(p, m); }
  int TryLock(int fd) override { return Fails("lock") ? -1 : FileSystem::TryLock(fd); }

 private:
  // errno is set only for the chosen operation; calls that pass through keep whatever the real
  // call sets.
  bool Fails(const std::string& operation) {
    if (operation != failing) return false;
    errno = error;
    return true;
  }
};

// True when the folder's file system makes files without a name until they are linked.
bool HasUnnamedFiles(const fs::path& folder) {
  // Tries an O_TMPFILE open in the folder itself. Any failure, such as a kernel or file system
  // without the flag, counts as no support, and a successful probe is closed at once.
  const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0) close(fd);
  return fd >= 0;
}

struct FailureCase {
  const char* step;
  bool unnamed;  // the new file made without a name first (else with one, as where that fails)
};

class FailingStep : public SettingsFileTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(FailingStep, LeavesTheOldFileAsItWasAndSaysWhy) {
  // Without such files on this file system the store could not take the unnamed way, so the case
  // would test nothing.
  if (GetParam().unnamed && !HasUnnamedFiles(folder_)) GTEST_SKIP() << "no O_TMPFILE here";
  const std::string old = "; mine\n[Options]\nAction=2\nLineCount=40\n[Other]\nX=1\n";
  WriteRaw(old);
  chmod(Path().c_str(), 0640);
  // This first write also creates the lock file. WriteRaw then restores the old text, and the 0640
  // mode survives both, so each step later finds the old file, its mode and an existing lock.
  store.Write("Quorex", "Options", kSet);  // the lock file exists from here on
  WriteRaw(old);
  FaultyFiles files;
  files.failing = GetParam().step;
  files.noUnnamedFiles = !GetParam().unnamed;
  // Every step but one fails with EIO. For "write nothing" the expected text is ENOSPC's, which
  // the store must produce itself, since FaultyFiles sets no errno for that case.
  files.error = files.failing == "write nothing" ? ENOSPC : EIO;
  SettingsFile faulty(files);
  // The result must be the settings path, ": " and the error's text. Afterwards the file's bytes,
  // its 0640 mode and a folder without extra names must all be as before.
  EXPECT_EQ(faulty.Write("Quorex", "Options", kSet), Path().string() + ": " + std::strerror(files.error));
  EXPECT_EQ(ReadRaw(Path()), old);
  EXPECT_EQ(Mode(Path()), 0640u);
  EXPECT_EQ(Leftovers(), std::vector<std::string>{}) << "no temporary file is left";
}

// Every step is tried both with the unnamed way and with a named temporary file; "link" is listed
// only with the unnamed way.
std::vector<FailureCase> FailureCases() {
  std::vector<FailureCase> cases;
  for (const char* step : {"lstat", "open lock", "lock", "open", "fstat", "read", "seek", "create",
                           "fchmod", "write", "write nothing", "fsync", "close", "rename"}) {
    cases.push_back({step, true});
    cases.push_back({step, false});
  }
  cases.push_back({"link", true});
  return cases;
}

// Test names must be identifiers, so spaces and other signs become underscores: "write nothing"
// with an unnamed file becomes write_nothing_unnamed.
INSTANTIATE_TEST_SUITE_P(Steps, FailingStep, testing::ValuesIn(FailureCases()),
                         [](const testing::TestParamInfo<FailureCase>& test) {
                           std::string name = std::string(test.param.step) +
                                              (test.param.unnamed ? "_unnamed" : "_named");
                           for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

// The settings folder does not exist and making it fails with EROFS. The save must report that
// error after the path and leave no folder behind.
TEST_F(SettingsFileTest, AMissingFolderThatCannotBeMadeFailsTheSave) {
  FaultyFiles files;
  files.failing = "mkdir";
  files.error = EROFS;
  EXPECT_EQ(SettingsFile(files).Write("Quorex", "Options", kSet),
            Path().string() + ": " + std::strerror(EROFS));
  EXPECT_FALSE(fs::exists(Path().parent_path()));
}

// For each way, the first exclusive create or link finds a symbolic link to precious.txt placed at
// its name. An exclusive create and link(2) both fail when the name already exists, even as a
// link. The store is expected to choose another name (planted reaches 2), finish the save and
// leave precious.txt unchanged.
TEST_F(SettingsFileTest, ALinkPlacedWhereTheNewFileGoesRedirectsNothing) {
  for (const bool unnamed : {true, false}) {
    if (unnamed && !HasUnnamedFiles(folder_)) continue;
    WriteRaw("[Options]\nAction=2\n");
    const fs::path victim = folder_ / "precious.txt";
    WriteRaw("precious\n", victim);
    // An attacker who guessed the name: a symlink to the victim appears just before the create.
    FaultyFiles files;
    files.noUnnamedFiles = !unnamed;
    int planted = 0;
    std::vector<fs::path> links;
    // planted counts every call, but only the first call plants. links records that first name so
    // it is removed before the next way is tried.
    files.beforeExclusiveCreate = [&](const char* path) {
      if (planted++ == 0) links.emplace_back(path);
      if (planted == 1) fs::create_symlink(victim, path);
    };
    EXPECT_EQ(SettingsFile(files).Write("Quorex", "Options", kSet), std::nullopt) << unnamed;
    EXPECT_EQ(planted, 2) << "the taken name was given up for another";
    EXPECT_EQ(ReadRaw(victim), "precious\n");
    EXPECT_EQ(Get("LineWidth"), " 7");
    for (const fs::path& link : links) fs::remove(link);
  }
}

// While one writer renames its file, the other waits for the lock; two writers racing leave
// one whole set, never a mix, and readers never see a part of a file.
TEST_F(SettingsFileTest, TwoWritersTakeTurnsUnderTheLock) {
  // Makes the file and the lock before either writer starts.
  store.Write("Quorex", "Options", kSet);
  std::atomic<bool> firstRenaming{false}, secondTried{false};
  class Hooked final : public FileSystem {
   public:
    std::function<void()> onRename, onTryLock;
    int Rename(const char* a, const char* b) override {
      if (onRename) onRename();
      return FileSystem::Rename(a, b);
    }
    int TryLock(int fd) override {
      const int result = FileSystem::TryLock(fd);
      if (onTryLock) onTryLock();
      return result;
    }
  } first, second;
  // Holds the first writer inside its rename, up to two seconds, until the second has tried the
  // lock. The deadline keeps the test from hanging if the second never tries.
  first.onRename = [&] {
    firstRenaming = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!secondTried && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  };
  // A try counts only once the first is renaming, so secondTried proves the second reached the
  // lock while the first still held it.
  second.onTryLock = [&] {
    if (firstRenaming) secondTried = true;
  };
  // Thread one's result is not checked. The main thread waits until that writer is inside its
  // rename before starting the second.
  std::thread one([&] { SettingsFile(first).Write("Quorex", "Options", {{"Action", "1"}}); });
  while (!firstRenaming) std::this_thread::yield();
  EXPECT_EQ(SettingsFile(second).Write("Quorex", "Options", {{"LineCount", "2"}}), std::nullopt);
  one.join();
  EXPECT_TRUE(secondTried);
  // The second read the file after the first had renamed its own: both changes are there.
  EXPECT_EQ(Get("Action"), "1");
  EXPECT_EQ(Get("LineCount"), "2");

  // A reader keeps starting fresh stores and reading two keys, while two writers each save three
  // keys 100 times. Every file written holds both keys, so a read missing one would mean the
  // reader saw a part-written file; mixed must stay zero.
  std::atomic<bool> done{false};
  std::atomic<int> mixed{0}, reads{0};
  std::thread reader([&] {
    while (!done) {
      SettingsFile mine;  // a new start each time: a store reads its file once
      const auto a = mine.Read("Quorex", "Options", "Action");
      const auto c = mine.Read("Quorex", "Options", "LineCount");
      ++reads;
      // Both keys come from the same store's single pass, so a missing key means that pass saw a
      // file without it.
      if (!a || !c) ++mixed;
    }
  });
  std::vector<std::thread> writers;
  for (const char* mark : {"5", "6"}) {
    writers.emplace_back([mark] {
      SettingsFile mine;
      for (int round = 0; round < 100; ++round) {
        mine.Write("Quorex", "Options",
                   {{"Action", mark}, {"LineCount", mark}, {"LineWidth", mark}});
      }
    });
  }
  for (auto& writer : writers) writer.join();
  done = true;
  reader.join();
  EXPECT_EQ(mixed, 0) << "of " << reads << " reads";
  // After both writers finish, Action is one writer's mark, and the other two keys must equal it.
  const auto action = Get("Action");
  EXPECT_TRUE(action == "5" || action == "6");
  EXPECT_EQ(Get("LineCount"), action);
  EXPECT_EQ(Get("LineWidth"), action);
}


TEST_F(SettingsFileTest, AStoreReadsItsFileOnceAndKeepsWhatItWrites) {
  WriteRaw("[Options]\nAction=2\nLineCount=40\nOther=x\n");
  class Counting final : public FileSystem {
   public:
    int opens = 0;
    int Open(const char* path, int flags, mode_t mode) override {
      // Only names ending in settings.ini count, which leaves out the lock file settings.ini.lock.
      if (std::string(path).ends_with("settings.ini")) ++opens;
      return FileSystem::Open(path, flags, mode);
    }
  } files;
  SettingsFile mine(files);
  EXPECT_EQ(mine.Read("Quorex", "Options", "Action"), "2");
  EXPECT_EQ(mine.Read("Quorex", "Options", "LineCount"), "40");
  EXPECT_EQ(mine.Read("Quorex", "Options", "LineWidth"), std::nullopt);
  EXPECT_EQ(files.opens, 1) << "the program's three keys come from one pass";
  WriteRaw("[Options]\nAction=5\nOther=y\n");  // another program's change shows at the next start
  // The kept Action still reads 2 after the file changes, while Other, never asked for before,
  // costs a new pass that sees y.
  EXPECT_EQ(mine.Read("Quorex", "Options", "Action"), "2");
  EXPECT_EQ(mine.Read("Quorex", "Options", "Other"), "y") << "another key: a pass of its own";
  ASSERT_EQ(mine.Write("Quorex", "Options", {{"LineWidth", "9"}}), std::nullopt);
  EXPECT_EQ(mine.Read("Quorex", "Options", "LineWidth"), "9");
  // The store's write rewrote the current file, so a fresh store sees the other program's Action=5
  // next to LineWidth=9.
  EXPECT_EQ(Get("Action"), "5");
}

// A settings file of any size, made up as it is read: head, then `filler` over and over, then
// tail. The new file's bytes are counted and hashed, not kept.
class MadeUpFile final : public FileSystem {
 public:
  // Reads of the made-up path come from At(), so an 8 MiB file costs neither disk nor memory. Its
  // descriptor is a real /dev/null one, so closing it and the other calls on it work.
  MadeUpFile(std::string path, std::string head, std::string filler, uint64_t size, std::string tail)
      : path_(std::move(path)), head_(std::move(head)), filler_(std::move(filler)),
        tail_(std::move(tail)), size_(size) {}

  std::string Whole() const {
    std::string text;
    for (uint64_t at = 0; at < size_; ++at) text += At(at);
    return text;
  }
  // Every Write, whatever the descriptor, is counted and folded into hash; nothing reaches a disk.
  // The start value and multiplier match Hash below, so equal byte streams give equal hashes.
  uint64_t written = 0, hash = 14695981039346656037u;

  // Each open of the path starts reading from the first byte, so each pass of the store sees the
  // whole file.
  int Open(const char* path, int flags, mode_t mode) override {
    if (path != path_) return FileSystem::Open(path, flags, mode);
    fd_ = FileSystem::Open("/dev/null", O_RDONLY | O_CLOEXEC, 0);
    position_ = 0;
    return fd_;
  }
  int Lstat(const char* path, struct stat* status) override {
    // Any other path goes to the real file system, so the folders and the lock file are real.
    if (path != path_) return FileSystem::Lstat(path, status);
    return Describe(status);
  }
  int Fstat(int fd, struct stat* status) override {
    return fd == fd_ ? Describe(status) : FileSystem::Fstat(fd, status);
  }
  // Gives bytes up to the requested size from the current position, and 0 at the end, as read(2)
  // does on a regular file.
  ssize_t Read(int fd, void* buffer, size_t size) override {
    if (fd != fd_) return FileSystem::Read(fd, buffer, size);
    char* out = static_cast<char*>(buffer);
    size_t n = 0;
    for (; n < size && position_ < size_; ++n) out[n] = At(position_++);
    return static_cast<ssize_t>(n);
  }
  int Seek(int fd, off_t offset) override {
    if (fd != fd_) return FileSystem::Seek(fd, offset);
    position_ = static_cast<uint64_t>(offset);
    return 0;
  }
  ssize_t Write(int, const void* buffer, size_t size) override {
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211u;
    written += size;
    return static_cast<ssize_t>(size);
  }
  int Close(int fd) override {
    if (fd == fd_) fd_ = -1;
    return FileSystem::Close(fd);
  }

 private:
  // The head fills the first bytes, the tail the last tail_.size() bytes, and the filler repeats
  // in between, counted from the end of the head. With head "ab", tail "yz", filler "x" and size
  // 6, the file reads a b x x y z. The cases keep head plus tail within the size.
  char At(uint64_t at) const {
    if (at < head_.size()) return head_[at];
    if (at >= size_ - tail_.size()) return tail_[at - (size_ - tail_.size())];
    return filler_[(at - head_.size()) % filler_.size()];
  }
  // Reports a 0644 regular file of the effective user with the made-up size, so the store's type
  // and ownership checks see an ordinary file of the user's.
  int Describe(struct stat* status) const {
    *status = {};
    status->st_mode = S_IFREG | 0644;
    status->st_uid = geteuid();
    status->st_size = static_cast<off_t>(size_);
    return 0;
  }

  std::string path_, head_, filler_, tail_;
  uint64_t size_;
  int fd_ = -1;
  uint64_t position_ = 0;
};

// The same fold as MadeUpFile::Write, applied to the expected rewrite.
uint64_t Hash(std::string_view bytes) {
  uint64_t hash = 14695981039346656037u;
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
  return hash;
}

// An empty optional means the store should find no such key.
struct LargeFile {
  const char* what;
  std::string head, filler, tail;
  std::optional<std::string> action, lineCount, lineWidth;  // what the file holds
};

// The passes hold what they keep, never the file: a bound far below the file's size.
TEST_F(SettingsFileTest, AnyLargeFileIsReadAndRewrittenInBoundedMemory) {
  // The file is 8 MiB. kMostHeld allows three of the longest setting texts plus 512 KiB, well
  // under the file's size, so a pass that kept the file whole would go past it.
  constexpr uint64_t kSize = uint64_t{8} << 20;
  constexpr int64_t kMostHeld = 3 * static_cast<int64_t>(kLongestSettingText) + (512 << 10);
  const std::string hugeValue(kLongestSettingText, '7');
  // In "one line without a newline", a single LineCount line of sevens fills the file, and its
  // expected read is hugeValue. In "a huge header", Action=6 sits under a section header megabytes
  // long, so only the earlier Action=1 counts. The lone-CR case expects a CR alone to end a line.
  const std::vector<LargeFile> files = {
      {"newlines", "[Options]\nAction=3\n", "\n", "LineWidth=9\n", "3", {}, "9"},
      {"one line without a newline", "[Options]\nLineCount=", "7", "", {}, hugeValue, {}},
      {"keys over and over", "[Options]\n", "Action=4\nLineCount=2\n", "", "4", "2", {}},
      {"junk lines ending in a lone CR", "\xEF\xBB\xBF[Options]\rAction=5\r", "x=\\\xff junk]\r",
       "\rLineWidth=3", "5", {}, "3"},
      {"a huge header", "[Options]\nAction=1\n[", "O", "]\nAction=6\n", "1", {}, {}},
      {"blank CRLF lines", "[Options]\r\nAction=2\r\n", "\r\n", "", "2", {}, {}},
  };
  for (const LargeFile& file : files) {
    SCOPED_TRACE(file.what);
    fs::create_directories(Path().parent_path());
    MadeUpFile made(Path().string(), file.head, file.filler, kSize, file.tail);
    SettingsFile mine(made);
    // Counting is switched on only around the store's calls, so the test's own strings, such as
    // the 8 MiB from Whole(), are not counted.
    mostHeldBytes = heldBytes = 0;
    counting = true;
    const auto action = mine.Read("Quorex", "Options", "Action");
    const auto lineCount = mine.Read("Quorex", "Options", "LineCount");
    const auto lineWidth = mine.Read("Quorex", "Options", "LineWidth");
    counting = false;
    EXPECT_EQ(action, file.action);
    EXPECT_EQ(lineCount, file.lineCount);
    EXPECT_EQ(lineWidth, file.lineWidth);
    EXPECT_LT(mostHeldBytes, kMostHeld) << "reading";

    mostHeldBytes = heldBytes = 0;
    counting = true;
    const auto failure = mine.Write("Quorex", "Options", kSet);
    counting = false;
    EXPECT_EQ(failure, std::nullopt);
    EXPECT_LT(mostHeldBytes, kMostHeld) << "rewriting";
    // The expected new file is built outside counting. Comparing its length and hash with what was
    // written shows the store wrote exactly that rewrite.
    const std::string expected = RewriteSettings(made.Whole(), "Options", kSet);
    EXPECT_EQ(made.written, expected.size());
    EXPECT_EQ(made.hash, Hash(expected)) << "the new file is the rewrite of the old one";
    // Clears whatever the save left at the path, so the next case starts without a file.
    fs::remove(Path());
  }
}

// Real calls, except that some paths look like another user's or like others may write them.
class ForeignFiles final : public FileSystem {
 public:
  struct Look {
    uid_t owner;
    mode_t permissions;
  };
  // Maps a path, as text, to the owner and permission bits its stat results should show.
  std::map<std::string, Look> looks;

  int Lstat(const char* path, struct stat* status) override {
    return Dress(path, FileSystem::Lstat(path, status), status);
  }
  // Remembers each descriptor's path, so Fstat on it is dressed the same way as Lstat on the name.
  int Open(const char* path, int flags, mode_t mode) override {
    const int fd = FileSystem::Open(path, flags, mode);
    if (fd >= 0) paths_[fd] = path;
    return fd;
  }
  int Fstat(int fd, struct stat* status) override {
    // An unknown descriptor looks up the empty path, which no case lists.
    return Dress(paths_.count(fd) ? paths_[fd] : "", FileSystem::Fstat(fd, status), status);
  }
  int Close(int fd) override {
    paths_.erase(fd);
    return FileSystem::Close(fd);
  }

 private:
  // Changes only successful results for listed paths. It keeps the file-type bits and replaces the
  // owner and permission bits, so a folder still looks like a folder.
  int Dress(const std::string& path, int result, struct stat* status) {
    const auto look = looks.find(path);
    if (result == 0 && look != looks.end()) {
      status->st_uid = look->second.owner;
      status->st_mode = (status->st_mode & S_IFMT) | look->second.permissions;
    }
    return result;
  }
  std::map<int, std::string> paths_;
};

constexpr uid_t kOther = 4242;  // another user's id

struct OwnershipCase {
  const char* what;
  const char* at;       // the path that looks different: "config", "folder", "link" or "file"
  uid_t owner;          // kOther for another user, 1 for the user running the test
  mode_t permissions;
  const char* refusal;  // the start of the reason, or "" where the store works as usual
};

// The configuration folder is reached through a link: <folder>/config -> real.
class Ownership : public SettingsFileTest, public testing::WithParamInterface<OwnershipCase> {};

// The settings live under real/Quorex, reached through the config link that XDG_CONFIG_HOME names,
// and one of the four places looks different in each case. Where a refusal is expected, the read
// still gives 2 only when the file itself looks different. The save's reason starts with the
// file's real path in file cases and with the path through the link otherwise.
TEST_P(Ownership, OnlyWhatTheUserOwnsLeadsToTheSettings) {
  const OwnershipCase& c = GetParam();
  fs::create_directories(folder_ / "real" / "Quorex");
  // Full owner rights make the real folders start as 0700, whatever the umask gave
  // create_directories.
  fs::permissions(folder_ / "real", fs::perms::owner_all);
  fs::permissions(folder_ / "real" / "Quorex", fs::perms::owner_all);
  fs::create_directory_symlink("real", folder_ / "config");
  setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
  const fs::path file = folder_ / "real" / "Quorex" / "settings.ini";
  const std::string old = "[Options]\nAction=2\n";
  WriteRaw(old, file);
  chmod(file.c_str(), 0600);
  const std::map<std::string, fs::path> places = {{"config", folder_ / "real"},
                                                  {"folder", file.parent_path()},
                                                  {"link", folder_ / "config"},
                                                  {"file", file}};
  ForeignFiles files;
  files.looks[places.at(c.at).string()] = {c.owner == 1 ? geteuid() : c.owner, c.permissions};
  const std::string settings = (folder_ / "config" / "Quorex" / "settings.ini").string();
  const auto read = SettingsFile(files).Read("Quorex", "Options", "Action");
  const auto saved = SettingsFile(files).Write("Quorex", "Options", kSet);
  if (std::string(c.refusal).empty()) {
    EXPECT_EQ(read, "2");
    EXPECT_EQ(saved, std::nullopt);
    EXPECT_EQ(Get("LineCount"), "12abc");
    return;
  }
  const bool fileRule = std::string(c.at) == "file";
  EXPECT_EQ(read, fileRule ? std::optional<std::string>("2") : std::nullopt)
      << "the show takes its defaults";
  ASSERT_NE(saved, std::nullopt);
  EXPECT_TRUE(saved->starts_with((fileRule ? file.string() : settings) + ": " + c.refusal))
      << *saved;
  // On a refusal, the file must keep its bytes and its 0600 mode.
  EXPECT_EQ(ReadRaw(file), old);
  EXPECT_EQ(Mode(file), 0600u);
  EXPECT_EQ(Leftovers(file.parent_path()), std::vector<std::string>{})
      << "nothing new in the settings folder";
}

// By these cases, a folder or link on the way may be the user's or root's. A folder on the way
// that others may write is accepted only with the sticky bit. The settings folder itself must be
// the user's and writable by nobody else, sticky or not.
INSTANTIATE_TEST_SUITE_P(
    Cases, Ownership,
    testing::Values(
        OwnershipCase{"all the user's own", "folder", 1, 0700, ""},
        OwnershipCase{"a folder on the way that is root's", "config", 0, 0755, ""},
        OwnershipCase{"a sticky folder on the way others may write", "config", 0, 01777, ""},
        OwnershipCase{"a link on the way that is root's", "link", 0, 0777, ""},
        OwnershipCase{"the settings folder of another user", "folder", kOther, 0700,
                      "the folder"},
        OwnershipCase{"a settings folder others may write", "folder", 1, 0707, "other users may"},
        OwnershipCase{"a settings folder its group may write", "folder", 1, 0770,
                      "other users may"},
        OwnershipCase{"a sticky settings folder others may write", "folder", 1, 01777,
                      "other users may"},
        OwnershipCase{"a folder on the way of another user", "config", kOther, 0755, "the folder"},
        OwnershipCase{"a folder on the way others may write", "config", 0, 0777, "other users may"},
        OwnershipCase{"a link on the way of another user", "link", kOther, 0777, "the link"},
        OwnershipCase{"a file of another user", "file", kOther, 0666, "the file belongs"},
        OwnershipCase{"a read-only file", "file", 1, 0444, "the file is read-only"}),
    [](const testing::TestParamInfo<OwnershipCase>& test) {
      std::string name = test.param.what;
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

// The target is the user's own but has mode 0444. The save must refuse with the target's path, and
// the target must keep its bytes and mode.
TEST_F(SettingsFileTest, ALinkToAFileTheUserMayNotReplaceIsNotWrittenThrough) {
  // settings.ini, the user's own link, leads to a read-only file of the user's.
  const fs::path target = folder_ / "elsewhere" / "real.ini";
  WriteRaw("[Options]\nAction=2\n", target);
  chmod(target.c_str(), 0444);
  fs::create_directories(Path().parent_path());
  fs::create_symlink(target, Path());
  EXPECT_EQ(Get("Action"), "2");
  EXPECT_EQ(store.Write("Quorex", "Options", kSet), target.string() + ": the file is read-only");
  EXPECT_EQ(ReadRaw(target), "[Options]\nAction=2\n");
  EXPECT_EQ(Mode(target), 0444u);
}

// A program whose save is slowed down, run in a child process: a close signal arrives as the
// new file's first bytes are written, and the backstop ends the program mid-write.
[[noreturn]] void SaveSlowlyAfterACloseSignal(bool unnamed) {
  class Slow final : public FileSystem {
   public:
    bool unnamed = true, signalled = false;
    int Open(const char* path, int flags, mode_t mode) override {
      if (!unnamed && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
      }
      return FileSystem::Open(path, flags, mode);
    }
    // The first write raises SIGTERM. Each write then sleeps 20 ms and passes at most 4096 bytes,
    // so rewriting the 1 MiB test file takes about 257 writes, over five seconds.
    ssize_t Write(int fd, const void* buffer, size_t size) override {
      if (!signalled) raise(SIGTERM);
      signalled = true;
      usleep(20000);
      return FileSystem::Write(fd, buffer, std::min<size_t>(size, 4096));
    }
  } files;
  files.unnamed = unnamed;
  // The close signals are caught before the save starts, so SIGTERM does not end the program at
  // once, and the save runs on until the backstop.
  CatchCloseSignals();
  SettingsFile(files).Write("Quorex", "Options", kSet);
  _exit(3);  // the save outlived the backstop
}

class SignalDuringSave : public SettingsFileTest, public testing::WithParamInterface<bool> {};

TEST_P(SignalDuringSave, LeavesTheOldFileAndNoNewOne) {
  const bool unnamed = GetParam();
  if (unnamed && !HasUnnamedFiles(folder_)) GTEST_SKIP() << "no O_TMPFILE here";
  // The megabyte comment line keeps the save writing long enough for the backstop to end it.
  const std::string old = "[Options]\nAction=2\n" + std::string(1 << 20, ';') + "\n";
  WriteRaw(old);
  // The child must die by SIGTERM. Afterwards the old bytes must be intact and the folder free of
  // extra names, in either way.
  EXPECT_EXIT(SaveSlowlyAfterACloseSignal(unnamed), testing::KilledBySignal(SIGTERM), "");
  EXPECT_TRUE(ReadRaw(Path()) == old);
  EXPECT_EQ(Leftovers(), std::vector<std::string>{}) << "no new file is left";
}

INSTANTIATE_TEST_SUITE_P(NewFile, SignalDuringSave, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& test) {
                           return std::string(test.param ? "Unnamed" : "Named");
                         });

struct SignalCase {
  const char* what;
  std::function<void()> act;  // in a child that caught the close signals and then waits
  std::function<bool(int)> ends;
};

// Exit code 4 marks a setup without a backstop signal. After act, the child sleeps 300 × 10 ms,
// three seconds, without looking at the flag, then exits with 5 if a close signal was noted or 6
// if not. A case expected to end by a signal must end during that sleep.
[[noreturn]] void ActOnCaughtSignals(const std::function<void()>& act) {
  CatchCloseSignals();
  if (BackstopSignal() == 0) _exit(4);
  act();
  for (int i = 0; i < 300; ++i) usleep(10000);  // a program busy elsewhere
  _exit(CloseSignalled() ? 5 : 6);
}

// The close signals, the backstop and the signals others send, each in a child process.
TEST(CloseSignals, EachSignalHasItsOwnMeaning) {
  const auto killed = [](int signal) { return testing::KilledBySignal(signal); };
  const std::vector<SignalCase> cases = {
      {"a stray SIGALRM ends the program as SIGALRM does", [] { kill(getpid(), SIGALRM); },
       killed(SIGALRM)},
      {"the backstop's signal from another program is not the backstop",
       [] { kill(getpid(), BackstopSignal()); }, [](int status) {
         // The backstop's signal sent with kill from outside must keep its default action, so the
         // child dies by a real-time signal.
         return WIFSIGNALED(status) && WTERMSIG(status) >= SIGRTMIN &&
                WTERMSIG(status) <= SIGRTMAX;
       }},
      {"SIGTERM: a program that does not end is ended by the backstop",
       [] { kill(getpid(), SIGTERM); }, killed(SIGTERM)},
      {"SIGINT likewise", [] { kill(getpid(), SIGINT); }, killed(SIGINT)},
      {"SIGTERM twice: at once",
       [] {
         kill(getpid(), SIGTERM);
         kill(getpid(), SIGTERM);
       },
       killed(SIGTERM)},
      {"a program with nothing to restore ends with status 0",
       [] {
         // After this call, a close signal is expected to end the program with status 0.
         EndSoonAfterCloseSignal(100);
         kill(getpid(), SIGTERM);
       },
       testing::ExitedWithCode(0)},
  };
  for (const SignalCase& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EXIT(ActOnCaughtSignals(c.act), c.ends, "") << c.what;
    // The 2.5 s bound is below the child's three-second sleep, so a case whose signal failed to
    // end the child cannot pass by waiting it out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500)) << c.what;
  }
}

// A signal a process sends itself with kill is delivered before kill returns when it is not
// blocked, so the flag must already be set. Otherwise the child goes on to the backstop and does
// not exit with 0.
TEST(CloseSignals, TheCloseFlagIsSetForTheEventLoops) {
  EXPECT_EXIT(ActOnCaughtSignals([] {
                if (kill(getpid(), SIGTERM) == 0 && CloseSignalled()) _exit(0);
              }),
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace quorex::posix
