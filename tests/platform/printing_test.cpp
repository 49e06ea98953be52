#include "platform/printing.h"

#include "support/testsupport.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing_support::FilesIn;

std::string Name(const std::string& path) { return std::filesystem::path(path).filename().string(); }

unsigned Mode(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST(PrintJobs, TheJobsFolderIsTheUsersOwnAndPrivate) {
  testing_support::TempDir dir;
  struct Case {
    const char* name;
    void (*make)(const testing_support::TempDir& dir, const std::string& name);
    bool taken;
  };
  const Case cases[] = {
      {"missing", [](const testing_support::TempDir&, const std::string&) {}, true},
      {"open to all",
       [](const testing_support::TempDir& d, const std::string& n) {
         const std::string p = d.path() + n;
         ::mkdir(p.c_str(), 0777);
         ::chmod(p.c_str(), 0777);
       },
       true},
      {"a link to a folder",
       [](const testing_support::TempDir& d, const std::string& n) {
         d.Write("elsewhere/x", "x");
         ::symlink((d.path() + "elsewhere").c_str(), (d.path() + n).c_str());
       },
       false},
      {"a file", [](const testing_support::TempDir& d, const std::string& n) { d.Write(n, "x"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.path() + c.name;
    c.make(dir, c.name);
    std::string error;
    const std::string folder = platform::OwnPrivateFolder(path, &error);
    if (c.taken) {
      EXPECT_EQ(folder, path) << error;
      EXPECT_EQ(Mode(path), 0700u);
    } else {
      EXPECT_EQ(folder, "");
      EXPECT_NE(error.find(path), std::string::npos) << error;
    }
  }
  // The program's own one.
  const std::string jobs = platform::PrintJobFolder();
  ASSERT_NE(jobs, "");
  EXPECT_EQ(Mode(jobs), 0700u);
}

TEST(PrintJobs, AJobsFileGoesWithItAndOnlyFilesNobodyHoldsAreStale) {
  testing_support::TempDir dir;
  const std::string folder = dir.path() + "jobs";
  ASSERT_EQ(platform::OwnPrivateFolder(folder), folder);
  dir.Write("jobs/notes.txt", "not a job");
  dir.Write("jobs/job-12.pdf", "not named as jobs are");
  const std::vector<std::string> others = FilesIn(folder);
  {
    platform::TPrintJobFile job(folder);
    ASSERT_NE(job.Path(), "");
    EXPECT_EQ(FilesIn(folder).size(), others.size() + 1);
  }
  EXPECT_EQ(FilesIn(folder), others);

  // A program killed in the middle of a job leaves its file, held by nobody.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(ready[0]);
    platform::TPrintJobFile job(folder);
    const char c = job.Path().empty() ? 'n' : 'y';
    (void)!::write(ready[1], &c, 1);
    if (c != 'y') ::_exit(1);
    for (;;) ::pause();
  }
  // The child goes whatever this test's end: a failed check returns early.
  struct Reaped {
    pid_t pid;
    ~Reaped() {
      if (pid <= 0) return;
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  } child{pid};
  ::close(ready[1]);  // a child that dies before it writes ends the read
  char c = 0;
  const ssize_t got = ::read(ready[0], &c, 1);
  ::close(ready[0]);
  ASSERT_EQ(got, 1);
  ASSERT_EQ(c, 'y');
  platform::TPrintJobFile running(folder);
  // While both jobs run, neither is stale.
  EXPECT_EQ(platform::RemoveStalePrintJobs(folder), 0);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  child.pid = 0;
  EXPECT_EQ(FilesIn(folder).size(), others.size() + 2);
  EXPECT_EQ(platform::RemoveStalePrintJobs(folder), 1);
  std::vector<std::string> left = others;
  left.push_back(Name(running.Path()));
  std::sort(left.begin(), left.end());
  EXPECT_EQ(FilesIn(folder), left);
}

// A named pipe under a job's name is not waited on when the jobs folder is
// cleared: it goes as any file nobody holds.
TEST(PrintJobs, APipeUnderAJobsNameIsNotWaitedOn) {
  testing_support::TempDir dir;
  const std::string folder = dir.path() + "jobs";
  ASSERT_EQ(platform::OwnPrivateFolder(folder), folder);
  dir.MakePipe("jobs/job-abcdef.pdf");
  dir.Write("jobs/job-ghijkl.pdf", "left by a killed print");
  testing_support::HangGuard guard("clearing a jobs folder with a pipe");
  EXPECT_EQ(platform::RemoveStalePrintJobs(folder), 2);
  EXPECT_TRUE(FilesIn(folder).empty());
}

// A job's PDF goes on only when it is there whole: its end present, and
// its cross-reference section where the end says (bytes lost anywhere
// before it move the section).
TEST(PrintJobs, OnlyAWholePdfIsWrittenWhole) {
  testing_support::TempDir dir;
  const std::string folder = dir.path() + "jobs";
  ASSERT_EQ(platform::OwnPrivateFolder(folder), folder);
  const std::string body = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n";
  const std::string table = "xref\n0 2\n0000000000 65535 f \n0000000009 00000 n \ntrailer\n<< /Size 2 /Root 1 0 R >>\n";
  const std::string xrefAt = std::to_string(body.size());
  struct Case {
    const char* name;
    std::string bytes;
    bool whole;
  };
  const Case cases[] = {
      {"whole", body + table + "startxref\n" + xrefAt + "\n%%EOF\n", true},
      {"whole, a cross-reference stream", body + "2 0 obj\n<< /Type /XRef >>\nendobj\nstartxref\n" + xrefAt + "\n%%EOF",
       true},
      {"cut in its last line", body + table + "startxref\n" + xrefAt + "\n%%EO", false},
      {"cut before its end", body + table, false},
      {"bytes lost before the table", body.substr(0, 20) + table + "startxref\n" + xrefAt + "\n%%EOF\n", false},
      {"the table past the end", body + "startxref\n999999\n%%EOF\n", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::TPrintJobFile job(folder);
    ASSERT_NE(job.Path(), "");
    std::FILE* f = std::fopen(job.Path().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
    std::fclose(f);
    EXPECT_EQ(job.WrittenWhole(), c.whole);
    if (c.whole) continue;
    // Nothing refuses a write here: the reason says the file is cut, and
    // the file is left as it was.
    EXPECT_EQ(job.WhyNotWhole(), job.Path() + ": plik urywa się przed końcem");
    struct stat st {};
    ASSERT_EQ(::stat(job.Path().c_str(), &st), 0);
    EXPECT_EQ(st.st_size, static_cast<off_t>(c.bytes.size()));
  }
}

// Clearing at start looks into the program's own jobs folder and makes none
// for a learner who never prints.
TEST(PrintJobs, ClearingAtStartMakesNoFolder) {
  testing_support::TempDir dir;
  const QByteArray saved = qgetenv("TMPDIR");
  qputenv("TMPDIR", QByteArray::fromStdString(dir.path()));
  EXPECT_EQ(platform::RemoveStalePrintJobs(), 0);
  EXPECT_TRUE(FilesIn(dir.path()).empty());
  const std::string folder = platform::PrintJobFolder();
  ASSERT_NE(folder, "");
  EXPECT_EQ(folder.rfind(dir.path(), 0), 0u) << folder;
  dir.Write(Name(folder) + "/job-abcdef.pdf", "left by a killed print");
  EXPECT_EQ(platform::RemoveStalePrintJobs(), 1);
  if (saved.isEmpty()) qunsetenv("TMPDIR");
  else qputenv("TMPDIR", saved);
}

}  // namespace
