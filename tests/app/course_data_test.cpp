// The course tables of the start-up are read one file after the other, on
// the window thread: the error of the first loader in start-up order that
// fails ends the loading, and the crossword warnings come only when every
// loader before them succeeded.
#include "app/startup.h"
#include "frame/data/course_items.h"
#include "frame/globals.h"
#include "frame/data/substitutions.h"
#include "frame/data/text_catalogue.h"
#include "frame/data/word_bank.h"
#include "lessons/dialogues/dialogue_data.h"
#include "platform/exception.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

// The demo course's text files in a folder of their own.
void CopyCourseTexts(const std::string& to) {
  const fs::path from = testing_support::ProgramDir();
  for (const auto& e : fs::directory_iterator(from))
    if (e.is_regular_file() && (e.path().extension() == ".txt" || e.path().extension() == ".ini"))
      fs::copy_file(e.path(), fs::path(to) / e.path().filename());
  fs::create_directories(fs::path(to) / "Lang_lum" / "0");
  fs::copy_file(from / "Lang_lum" / "0" / "teksty.txt", fs::path(to) / "Lang_lum" / "0" / "teksty.txt");
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class CourseData : public ::testing::Test {
 protected:
  void SetUp() override {
    CopyCourseTexts(dir.path());
    ExeDir = ProgramDir = dir.path();
    LangDir = "Lang_lum\\0\\";
    CourseLanguage = 1;
  }
  void TearDown() override {
    // Later tests find the demo course's tables as start-up left them.
    ExeDir = ProgramDir = testing_support::ProgramDir();
    try {
      LoadCourseData();
    } catch (...) {
    }
    ExeDir = exeDir, ProgramDir = programDir, LangDir = langDir, CourseLanguage = courseLanguage;
  }
  testing_support::TempDir dir;
  testing_support::MessageCatcher messages;
  std::string exeDir = ExeDir, programDir = ProgramDir, langDir = LangDir;
  int courseLanguage = CourseLanguage;
};

TEST_F(CourseData, TheFirstFailingLoaderInStartUpOrderIsReported) {
  const std::string d = dir.path();
  const std::string shortCrossword = "***\r\nK_1\r\n5\r\nToo short\r\n10=10=1=CAT=A pet=\r\n";
  const std::string badTexts = "x=y=not a number\r\n";
  struct Case {
    const char* name;
    std::function<void()> spoil;
    const char* error;        // in the message of the error thrown; "" for none
    bool crosswordWarning;    // the crossword loader ran and warned
  } cases[] = {
      // The grammar file comes first, the text catalogue last: the grammar
      // file is named and the crosswords, which come between, say nothing.
      {"grammar, crosswords, texts",
       [&] {
         fs::remove(d + "zda_lum_40_gr.txt");
         Write(d + "krzyzowki.txt", shortCrossword);
         Write(d + "Lang_lum/0/teksty.txt", badTexts);
       },
       "zda_lum_40_gr.txt", false},
      {"crosswords, texts",
       [&] {
         Write(d + "krzyzowki.txt", shortCrossword);
         Write(d + "Lang_lum/0/teksty.txt", badTexts);
       },
       "teksty.txt", true},
      {"dialogues, comprehension",
       [&] {
         fs::remove(d + "dialogi.txt");
         fs::remove(d + "rozumienie.txt");
       },
       "dialogi.txt", false},
      // The word file is the course items' first file and the word bank's
      // only one: the course items name it first.
      {"word file", [&] { Write(d + "Sba_lum40.txt", "01 000001 11 fine=dobrze=\r\nno blanks here\r\n"); },
       "line 2", false},
      {"nothing", [] {}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(d);
    fs::create_directories(d);
    CopyCourseTexts(d);
    c.spoil();
    messages.messages.clear();
    std::string error;
    try {
      LoadCourseData();
    } catch (const std::exception& e) {
      error = e.what();
    }
    if (*c.error)
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    else
      EXPECT_EQ(error, "");
    bool warned = false;
    for (const auto& m : messages.messages) warned = warned || m.text.contains(QStringLiteral("krzyzowce"));
    EXPECT_EQ(warned, c.crosswordWarning);
  }
}

// Read by the sequence or loader by loader, the tables are the same.
TEST_F(CourseData, TablesAreThoseOfAReadingInOrder) {
  LoadCourseItems();
  LoadDialogues();
  LoadSbAll();
  const TCourseItemTable items = CourseItemTable;
  const int dialogues = DialogueCount;
  const std::string lastLine(DialogueTable[static_cast<size_t>(dialogues)].Texts[1]);
  std::vector<std::string> bank;
  for (int i = 1; i <= SbAllTable.Count; ++i) bank.emplace_back(SbAllTable.Text[static_cast<size_t>(i)]);
  std::vector<std::string> texts;
  for (int i = 1; i <= items.Count; ++i) texts.emplace_back(items[i].Text);

  LoadCourseData();
  ASSERT_EQ(CourseItemTable.Count, items.Count);
  for (int i = 1; i <= items.Count; ++i) {
    EXPECT_EQ(CourseItemTable[i].Id, items[i].Id) << i;
    EXPECT_EQ(CourseItemTable[i].Text, texts[static_cast<size_t>(i - 1)]) << i;
  }
  EXPECT_EQ(DialogueCount, dialogues);
  EXPECT_EQ(DialogueTable[static_cast<size_t>(dialogues)].Texts[1], lastLine);
  ASSERT_EQ(SbAllTable.Count, static_cast<int>(bank.size()));
  for (int i = 1; i <= SbAllTable.Count; ++i) EXPECT_EQ(SbAllTable.Text[static_cast<size_t>(i)], bank[static_cast<size_t>(i - 1)]);
  EXPECT_GT(TextCatalogue.Count, 0);
  EXPECT_GT(SubstitutionTable.Count, 0);
}

// Loading the course starts no thread: the process has as many threads
// after it as before.
TEST_F(CourseData, LoadingStartsNoThread) {
  auto threads = [] {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator("/proc/self/task")) n += e.is_directory();
    return n;
  };
  const size_t before = threads();
  for (int i = 0; i < 3; ++i) LoadCourseData();
  EXPECT_EQ(threads(), before);
}

}  // namespace
