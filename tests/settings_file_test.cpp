// The Linux settings file on a real file system: what it reads, how it rewrites, and that every
// failing step leaves the old file as it was.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "surface/posix/settings_file.h"

namespace quorex::posix {
namespace {

namespace fs = std::filesystem;

const std::vector<SettingText> kSet = {{"Action", "4"}, {"LineCount", "12abc"}, {"LineWidth", " 7"}};

class SettingsFileTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("quorex-settings-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(Path().parent_path(), fs::perms::owner_all, ignored);
    fs::remove_all(folder_);
  }
  fs::path Path() const { return folder_ / "Quorex" / "settings.ini"; }
  void WriteRaw(const std::string& bytes, const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  void WriteRaw(const std::string& bytes) { WriteRaw(bytes, Path()); }
  static std::string ReadRaw(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static unsigned Mode(const fs::path& path) {
    struct stat status {};
    lstat(path.c_str(), &status);
    return status.st_mode & 07777;
  }
  // The names in the settings folder besides the file and its lock: leftovers of a failure.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Path().parent_path())) {
      const std::string name = entry.path().filename();
      if (name != "settings.ini" && name != "settings.ini.lock") names.push_back(name);
    }
    return names;
  }
  std::optional<std::string> Get(const std::string& key) { return store.Read("Quorex", "Options", key); }

  fs::path folder_;
  SettingsFile store;
};

TEST_F(SettingsFileTest, KeepsTextsExactlyAsWritten) {
  for (const std::string text : {"2.5", "12abc", " 7", "", "a=b", "back\\slash", "two\nlines", "[x]"}) {
    EXPECT_EQ(store.Write("Quorex", "Options", {{"LineCount", text}}), std::nullopt);
    EXPECT_EQ(Get("LineCount"), text) << text;
  }
  EXPECT_EQ(store.Write("Quorex", "Options", {{"Action", "3"}}), std::nullopt);
  EXPECT_EQ(Get("Action"), "3");
  EXPECT_EQ(Get("LineCount"), "[x]") << "other keys are kept";
  EXPECT_EQ(SettingsPath("Quorex"), Path().string());
}

TEST_F(SettingsFileTest, AMissingFolderFileOrKeyGivesNothing) {
  EXPECT_EQ(Get("Action"), std::nullopt);
  WriteRaw("");
  EXPECT_EQ(Get("Action"), std::nullopt);
  WriteRaw("[Other]\nAction=5\n");
  EXPECT_EQ(Get("Action"), std::nullopt);
}

TEST_F(SettingsFileTest, ADamagedFileKeepsWhatItStillHolds) {
  WriteRaw(std::string("\xff\xfe garbage\n[Options]\r\nAction=4\r\nno equals sign\n=empty key\n") +
           "LineWidth=9" + std::string(1, '\0') + "junk\n[broken\nLineCount=7");
  EXPECT_EQ(Get("Action"), "4");
  EXPECT_EQ(Get("LineCount"), "7");
  EXPECT_EQ(Get("LineWidth"), std::string("9\0junk", 6));
  EXPECT_EQ(store.Write("Quorex", "Options", {{"LineCount", "8"}}), std::nullopt);
  EXPECT_EQ(Get("Action"), "4") << "a write keeps readable values";
}

TEST_F(SettingsFileTest, ARewriteKeepsEveryOtherLineTheModeAndTheFolderPrivate) {
  setenv("XDG_CONFIG_HOME", (folder_ / "new" / "config").c_str(), 1);
  const fs::path path = folder_ / "new" / "config" / "Quorex" / "settings.ini";
  ASSERT_EQ(store.Write("Quorex", "Options", kSet), std::nullopt);
  EXPECT_EQ(Mode(folder_ / "new"), 0700u);
  EXPECT_EQ(Mode(path.parent_path()), 0700u);
  EXPECT_EQ(Mode(path), 0600u) << "a new file is the user's alone";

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
  EXPECT_TRUE(ReadRaw(Path()) == "[Options]\nAction=4\nLineCount=12abc\nLineWidth= 7\n" +
                                     filler + "[Tail]\nKey=kept\n");

  SettingsFile small(PosixFiles(), 1000);
  const std::string tooLarge = "[Options]\nAction=2\n" + std::string(1000, ';') + "\n";
  WriteRaw(tooLarge);
  EXPECT_EQ(small.Read("Quorex", "Options", "Action"), std::nullopt);
  EXPECT_EQ(small.Write("Quorex", "Options", kSet), Path().string() + ": File too large");
  EXPECT_EQ(ReadRaw(Path()), tooLarge);
  WriteRaw("[Options]\nAction=2\n" + std::string(975, ';') + "\n");  // the rewrite would pass it
  EXPECT_NE(small.Write("Quorex", "Options", kSet), std::nullopt);
}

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
  if (geteuid() == 0) GTEST_SKIP() << "root writes anyway; the injected failures cover it";
  WriteRaw("[Options]\nAction=2\n");
  fs::permissions(Path().parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(store.Write("Quorex", "Options", kSet), Path().string() + ": Permission denied");
  EXPECT_EQ(Get("Action"), "2");
}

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
  std::string failing;
  int error = EIO;
  std::function<void(const char*)> beforeExclusiveCreate;

  int Open(const char* path, int flags, mode_t mode) override {
    const bool exclusive = (flags & O_EXCL) != 0;
    if (exclusive && beforeExclusiveCreate) beforeExclusiveCreate(path);
    if (Fails(exclusive ? "create" : (flags & O_CREAT) ? "open lock" : "open")) return -1;
    return FileSystem::Open(path, flags, mode);
  }
  int Stat(const char* path, struct stat* s) override { return Fails("stat") ? -1 : FileSystem::Stat(path, s); }
  int Lstat(const char* path, struct stat* s) override { return Fails("lstat") ? -1 : FileSystem::Lstat(path, s); }
  int Fstat(int fd, struct stat* s) override { return Fails("fstat") ? -1 : FileSystem::Fstat(fd, s); }
  ssize_t Read(int fd, void* b, size_t n) override { return Fails("read") ? -1 : FileSystem::Read(fd, b, n); }
  ssize_t Write(int fd, const void* b, size_t n) override {
    if (failing == "write nothing") return 0;  // a full disk, as some file systems report it
    return Fails("write") ? -1 : FileSystem::Write(fd, b, std::min<size_t>(n, 7));
  }
  int Fsync(int fd) override { return Fails("fsync") ? -1 : FileSystem::Fsync(fd); }
  int Fchmod(int fd, mode_t m) override { return Fails("fchmod") ? -1 : FileSystem::Fchmod(fd, m); }
  int Close(int fd) override {
    const int result = FileSystem::Close(fd);  // the descriptor goes either way
    return Fails("close") ? -1 : result;
  }
  int Rename(const char* a, const char* b) override { return Fails("rename") ? -1 : FileSystem::Rename(a, b); }
  int Mkdir(const char* p, mode_t m) override { return Fails("mkdir") ? -1 : FileSystem::Mkdir(p, m); }
  int TryLock(int fd) override { return Fails("lock") ? -1 : FileSystem::TryLock(fd); }

 private:
  bool Fails(const std::string& operation) {
    if (operation != failing) return false;
    errno = error;
    return true;
  }
};

class FailingStep : public SettingsFileTest, public testing::WithParamInterface<const char*> {};

TEST_P(FailingStep, LeavesTheOldFileAsItWasAndSaysWhy) {
  const std::string old = "; mine\n[Options]\nAction=2\nLineCount=40\n[Other]\nX=1\n";
  WriteRaw(old);
  chmod(Path().c_str(), 0640);
  store.Write("Quorex", "Options", kSet);  // the lock file exists from here on
  WriteRaw(old);
  FaultyFiles files;
  files.failing = GetParam();
  files.error = files.failing == "write nothing" ? ENOSPC : EIO;
  SettingsFile faulty(files);
  EXPECT_EQ(faulty.Write("Quorex", "Options", kSet), Path().string() + ": " + std::strerror(files.error));
  EXPECT_EQ(ReadRaw(Path()), old);
  EXPECT_EQ(Mode(Path()), 0640u);
  EXPECT_EQ(Leftovers(), std::vector<std::string>{}) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(Steps, FailingStep,
                         testing::Values("stat", "lstat", "open lock", "lock", "open", "fstat",
                                         "read", "create", "fchmod", "write", "write nothing",
                                         "fsync", "close", "rename"));

TEST_F(SettingsFileTest, AMissingFolderThatCannotBeMadeFailsTheSave) {
  FaultyFiles files;
  files.failing = "mkdir";
  files.error = EROFS;
  EXPECT_EQ(SettingsFile(files).Write("Quorex", "Options", kSet),
            Path().string() + ": " + std::strerror(EROFS));
  EXPECT_FALSE(fs::exists(Path().parent_path()));
}

TEST_F(SettingsFileTest, ALinkPlacedWhereTheNewFileGoesRedirectsNothing) {
  WriteRaw("[Options]\nAction=2\n");
  const fs::path victim = folder_ / "precious.txt";
  WriteRaw("precious\n", victim);
  // An attacker who guessed the name: a symlink to the victim appears just before the create.
  FaultyFiles files;
  int planted = 0;
  files.beforeExclusiveCreate = [&](const char* path) {
    if (planted++ == 0) fs::create_symlink(victim, path);
  };
  EXPECT_EQ(SettingsFile(files).Write("Quorex", "Options", kSet), std::nullopt);
  EXPECT_EQ(planted, 2) << "the taken name was given up for another";
  EXPECT_EQ(ReadRaw(victim), "precious\n");
  EXPECT_EQ(Get("LineWidth"), " 7");
}

// While one writer renames its file, the other waits for the lock; two writers racing leave
// one whole set, never a mix, and readers never see a part of a file.
TEST_F(SettingsFileTest, TwoWritersTakeTurnsUnderTheLock) {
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
  first.onRename = [&] {
    firstRenaming = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!secondTried && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  };
  second.onTryLock = [&] {
    if (firstRenaming) secondTried = true;
  };
  std::thread one([&] { SettingsFile(first).Write("Quorex", "Options", {{"Action", "1"}}); });
  while (!firstRenaming) std::this_thread::yield();
  EXPECT_EQ(SettingsFile(second).Write("Quorex", "Options", {{"LineCount", "2"}}), std::nullopt);
  one.join();
  EXPECT_TRUE(secondTried);
  // The second read the file after the first had renamed its own: both changes are there.
  EXPECT_EQ(Get("Action"), "1");
  EXPECT_EQ(Get("LineCount"), "2");

  std::atomic<bool> done{false};
  std::atomic<int> mixed{0}, reads{0};
  std::thread reader([&] {
    SettingsFile mine;
    while (!done) {
      const auto a = mine.Read("Quorex", "Options", "Action");
      const auto c = mine.Read("Quorex", "Options", "LineCount");
      ++reads;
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
  const auto action = Get("Action");
  EXPECT_TRUE(action == "5" || action == "6");
  EXPECT_EQ(Get("LineCount"), action);
  EXPECT_EQ(Get("LineWidth"), action);
}

}  // namespace
}  // namespace quorex::posix
