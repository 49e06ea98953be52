#include "platform/atomicfile.h"

#include "support/testsupport.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using testing_support::FilesIn;

TEST(AtomicFile, ReplacesContentAndKeepsPermissions) {
  testing_support::TempDir dir;
  dir.Write("User/cw_info.txt", "old");
  ::chmod((dir.path() + "User/cw_info.txt").c_str(), 0600);
  std::string error;
  ASSERT_TRUE(platform::WriteFileAtomic(dir.path() + "user\\CW_INFO.TXT", "new bytes", &error)) << error;
  EXPECT_EQ(dir.Read("User/cw_info.txt"), "new bytes");
  struct stat st {};
  ASSERT_EQ(::stat((dir.path() + "User/cw_info.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(AtomicFile, FailureLeavesTheOldFileAndSaysWhy) {
  testing_support::TempDir dir;
  std::string error;
  EXPECT_FALSE(platform::WriteFileAtomic(dir.path() + "Missing\\x.txt", "data", &error));
  EXPECT_NE(error.find("x.txt"), std::string::npos);
  // What failed and the system's reason, in the learner's words.
  EXPECT_EQ(error.rfind(reinterpret_cast<const char*>(u8"nie można zapisać pliku "), 0), 0u) << error;
  EXPECT_NE(error.find(reinterpret_cast<const char*>(u8": nie ma takiego pliku ani katalogu")), std::string::npos)
      << error;

  // The rename fails (the target is a folder): no temporary stays behind.
  ASSERT_EQ(::mkdir((dir.path() + "folder.txt").c_str(), 0755), 0);
  EXPECT_FALSE(platform::WriteFileAtomic(dir.path() + "folder.txt", "data", &error));
  EXPECT_NE(error.find("folder.txt"), std::string::npos);
  EXPECT_NE(error.find(reinterpret_cast<const char*>(u8"nie można zastąpić pliku ")), std::string::npos) << error;
  EXPECT_NE(error.find(reinterpret_cast<const char*>(u8"pod tą nazwą jest katalog")), std::string::npos) << error;
  EXPECT_FALSE(std::string_view(error).ends_with("directory")) << error;
  EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"folder.txt"});

  if (::geteuid() == 0) GTEST_SKIP() << "root can write into a read-only folder";
  dir.Write("ro/f.txt", "old");
  ::chmod((dir.path() + "ro").c_str(), 0500);
  EXPECT_FALSE(platform::WriteFileAtomic(dir.path() + "ro/f.txt", "new", &error));
  ::chmod((dir.path() + "ro").c_str(), 0700);
  EXPECT_EQ(dir.Read("ro/f.txt"), "old");
}

// A child process rewrites the file over and over with two different
// contents and is killed at a random moment. What is left must be one of
// the two contents whole, never a mix or a truncated file; beside it at
// most the killed save's temporary file, which the next save removes.
TEST(AtomicFile, KilledWriterLeavesOldOrNewFileWholeAndNoFilesPileUp) {
  testing_support::TempDir dir;
  const std::string a(200000, 'a');
  const std::string b(130000, 'b');
  const std::string path = dir.path() + "cw_info.txt";
  ASSERT_TRUE(platform::WriteFileAtomic(path, a));
  // Another file's temporary and names that only look alike are not touched.
  const std::vector<std::string> others = {"cw_info.txt.tmp1234567", "cw_info.txt.tmpzzzzzzzz", "usr.t.tmp0badcafe"};
  for (const auto& o : others) dir.Write(o, "x");
  // A temporary of the target left by an earlier crash goes at the next save.
  dir.Write("cw_info.txt.tmp0000abcd", "stale");
  ASSERT_TRUE(platform::WriteFileAtomic(path, a));
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "cw_info.txt.tmp0000abcd"));
  std::mt19937 rng(12345);
  for (int round = 0; round < 40; ++round) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int i = 0;; ++i) platform::WriteFileAtomic(path, (i % 2) ? a : b);
    }
    ::usleep(std::uniform_int_distribution<int>(0, 30000)(rng));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const std::string now = dir.Read("cw_info.txt");
    ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
    const size_t files = FilesIn(dir.path()).size();
    ASSERT_LE(files, others.size() + 2) << "round " << round;
    // The next save leaves the target alone beside the other files.
    ASSERT_TRUE(platform::WriteFileAtomic(path, now));
    std::vector<std::string> expected = others;
    expected.push_back("cw_info.txt");
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(FilesIn(dir.path()), expected) << "round " << round;
  }
}

// The sweep of a folder removes the writer's temporaries of any target and
// nothing that only looks like one.
TEST(AtomicFile, SweepRemovesOnlyTheWritersTemporaries) {
  testing_support::TempDir dir;
  const std::vector<std::string> stray = {"usr.t.tmp0badcafe", "usr_ini.ini.tmp01234567", "cw_info.txt.tmpffffffff"};
  const std::vector<std::string> kept = {
      "usr.t",        "cw_info.txt.tmp1234567", "cw.b.tmpzzzzzzzz", "cw.b.tmp0BADCAFE",
      ".tmp01234567", "a.tmp012345678",         "notes.tmp"};
  for (const auto& f : stray) dir.Write(f, "x");
  for (const auto& f : kept) dir.Write(f, "x");
  dir.Write("folder.tmp01234567/inside", "x");  // a folder is never removed
  EXPECT_EQ(platform::RemoveStrayTemporaries(dir.path()), 3);
  std::vector<std::string> expected = kept;
  expected.push_back("folder.tmp01234567");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FilesIn(dir.path()), expected);
  EXPECT_EQ(platform::RemoveStrayTemporaries(dir.path() + "missing"), 0);
}

}  // namespace
