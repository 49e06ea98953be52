// Shared helpers for the tests.
#pragma once
#include "platform/dialogs.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// A fresh folder under the system temp folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }  // with a trailing "/"
  // Writes a file (creating folders on the way); `rel` uses "/".
  void Write(const std::string& rel, const std::string& bytes) const;
  std::string Read(const std::string& rel) const;
  // Makes a named pipe (creating folders on the way) that no one writes to:
  // a reader that opens it without care waits forever.
  void MakePipe(const std::string& rel) const;

 private:
  std::string path_;
};

// Ends the test program with a message naming `what` when it has not gone
// `seconds` after it was made: a call that would wait forever (on a named
// pipe, say) fails the run instead of holding it. One at a time.
class HangGuard {
 public:
  explicit HangGuard(const std::string& what, unsigned seconds = 20);
  ~HangGuard();
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;
};

// The names of the entries of a folder (files and folders), sorted.
std::vector<std::string> FilesIn(const std::string& folder);

// Collects every message box instead of showing it; answers questions with
// `answer`. Restores the previous handler when it goes.
class MessageCatcher {
 public:
  explicit MessageCatcher(bool answer = true);
  ~MessageCatcher();
  std::vector<platform::Message> messages;
  bool answer;

 private:
  platform::MessageHandler previous_;
};

// The source tree, the program folder with the demo course, and a folder
// for pictures the tests render.
std::string SourceDir();
std::string ProgramDir();
// The program folder of a demo course beside the English one: "" for
// English, "-fr" or "-ru" ("program-fr/").
std::string CourseProgramDir(const std::string& suffix);
std::string OutputDir();

// Latin-1/UTF-8 literal helpers: a UTF-8 literal in code page 1250 bytes.
std::string Cp1250(const char* utf8);

// Runs `f`, which must throw E with `where` ("gga.txt, line 3") in its
// message.
template <class E, class F>
void ExpectErrorNaming(F&& f, const std::string& where) {
  try {
    f();
    ADD_FAILURE() << "no error naming " << where;
  } catch (const E& e) {
    EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << e.what();
  }
}

// Keeps a copy of a global and puts it back when it goes, whatever the
// test's end (on the heap: some tables are large).
template <class T>
class Kept {
 public:
  explicit Kept(T& global) : global_(global), saved_(std::make_unique<T>(global)) {}
  ~Kept() { global_ = *saved_; }
  Kept(const Kept&) = delete;
  Kept& operator=(const Kept&) = delete;

 private:
  T& global_;
  std::unique_ptr<T> saved_;
};

}  // namespace testing_support
