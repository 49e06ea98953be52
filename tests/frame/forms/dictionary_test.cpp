#include "frame/forms/dictionary.h"
#include "frame/globals.h"
#include "frame/text_services.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

using testing_support::MessageCatcher;
using testing_support::TempDir;

namespace {

bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > 20000) return false;
    QCoreApplication::processEvents();
    QThread::msleep(20);
  }
  return true;
}

int LineCount(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  return f.readAll().count('\n');
}

TEST(StartDictionary, StartsTheProgramOnceFromTheProgramFolder) {
  TempDir dir;
  MessageCatcher messages;
  const std::string savedExe = ExeDir, savedName = DictionaryProgramName;
  // A name of this run only, so that parallel runs do not see each other.
  DictionaryProgramName = "slw" + std::to_string(::getpid());
  ExeDir = dir.path();
  // The program notes each start in its working folder, then stays a while.
  dir.Write(DictionaryProgramName, "#!/bin/sh\necho started >> started.txt\nsleep 2\n");
  ::chmod((dir.path() + DictionaryProgramName).c_str(), 0755);

  StartDictionary();
  ASSERT_TRUE(WaitFor([&] { return LineCount(dir.path() + "started.txt") == 1; }));
  ASSERT_TRUE(IsProgramRunning(DictionaryProgramName));
  StartDictionary();  // already running: not started again
  ASSERT_TRUE(WaitFor([&] { return !IsProgramRunning(DictionaryProgramName); }));
  EXPECT_EQ(LineCount(dir.path() + "started.txt"), 1);

  // A missing program is no error.
  DictionaryProgramName = "slx" + std::to_string(::getpid());
  StartDictionary();
  for (const auto& m : messages.messages) EXPECT_FALSE(m.text.contains(QString::fromStdString(DictionaryProgramName)));

  ExeDir = savedExe;
  DictionaryProgramName = savedName;
}

}  // namespace
