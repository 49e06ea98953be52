/*
 * Writes small text catalogues to a temporary directory, loads them and checks what comes back for
 * each number. LoadTextCatalogue finds its file through the global ProgramDir and LangDir and
 * fills the global TextCatalogue, which GetText then searches, so loading has to come before
 * lookup. The fixture restores both paths and empties the table after a test. The last test loads
 * the course's own catalogue instead and does that restoring by hand.
 */
#include "frame/globals.h"
#include "frame/data/text_catalogue.h"
#include "platform/exception.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::TempDir;

namespace {

class TextCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedProgramDir_ = ProgramDir;
    savedLangDir_ = LangDir;
    ProgramDir = dir.path();
    LangDir = "Lang_lum\\0\\";
  }
  void TearDown() override {
    ProgramDir = savedProgramDir_;
    LangDir = savedLangDir_;
    TextCatalogue = TTextCatalogue();
  }
  // The forward slashes here and the backslashes in LangDir must lead to the same file, or the
  // loader would not find what was written.
  void Write(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    dir.Write("Lang_lum/0/teksty.txt", s);
  }
  TempDir dir;

 private:
  std::string savedProgramDir_, savedLangDir_;
};

TEST_F(TextCatalogueTest, IdFieldAndText) {
  Write({
      "1=pytanie=Czy na pewno chcesz zakończyć pracę z programem?",
      "12=x=Tekst = z równością",
      "13=tylko jedno pole",   // one "=": nothing is cut off
      "5=a=pierwszy",
      "5=b=drugi",
      "7==",                   // an empty text
  });
  LoadTextCatalogue();
  EXPECT_EQ(TextCatalogue.Count, 6);
  EXPECT_EQ(GetText(1), "Czy na pewno chcesz zakończyć pracę z programem?");
  EXPECT_EQ(GetText(12), "Tekst = z równością");
  EXPECT_EQ(GetText(13), "13=tylko jedno pole");
  EXPECT_EQ(GetText(5), "pierwszy");
  EXPECT_EQ(GetText(7), "");
  EXPECT_EQ(GetText(151), "");
  EXPECT_EQ(GetText(99), "");

  // The two-argument form must overwrite its target even when the number is unknown, so that a
  // caller does not show the previous text.
  std::string out = "stale";
  GetText(99, out);
  EXPECT_EQ(out, "");
  GetText(12, out);
  EXPECT_EQ(out, "Tekst = z równością");
}

TEST_F(TextCatalogueTest, ReadsNoMoreThanItsCapacity) {
  std::vector<std::string> lines;
  // Numbers equal line positions, so text 150 is the last one kept and 151 is dropped without an
  // error.
  for (int i = 1; i <= 200; ++i) lines.push_back(std::to_string(i) + "=f=tekst " + std::to_string(i));
  Write(lines);
  LoadTextCatalogue();
  EXPECT_EQ(TextCatalogue.Count, TextCatalogueCapacity);
  EXPECT_EQ(GetText(150), "tekst 150");
  EXPECT_EQ(GetText(151), "");
}

TEST_F(TextCatalogueTest, ReloadForgetsEarlierLines) {
  Write({"1=a=jeden", "2=a=dwa"});
  LoadTextCatalogue();
  Write({"1=a=inny"});
  LoadTextCatalogue();
  EXPECT_EQ(TextCatalogue.Count, 1);
  EXPECT_EQ(GetText(1), "inny");
  EXPECT_EQ(GetText(2), "");
}

TEST_F(TextCatalogueTest, MissingFileAndMalformedLines) {
  // Nothing has been written yet, so the file cannot be opened.
  EXPECT_THROW(LoadTextCatalogue(), EInOutError);

  struct Case {
    std::vector<std::string> lines;
    // The part of the message that names the file and the line, counted from 1.
    const char* where;
  };
  const Case cases[] = {
      {{"1=a=dobry", "dwa=a=zly"}, "teksty.txt, line 2"},
      {{"1=a=dobry", "", "3=a=dobry"}, "teksty.txt, line 2"},  // an empty line
      {{"bez znaku rownosci"}, "teksty.txt, line 1"},
      {{"=a=bez numeru"}, "teksty.txt, line 1"},
  };
  for (const Case& c : cases) {
    Write(c.lines);
    testing_support::ExpectErrorNaming<EConvertError>([] { LoadTextCatalogue(); }, c.where);
  }
}

TEST(TextCatalogueDemo, EveryCatalogueTextOfTheCourseIsThere) {
  const std::string saveP = ProgramDir, saveL = LangDir;
  ProgramDir = testing_support::ProgramDir();
  LangDir = "Lang_lum\\0\\";
  LoadTextCatalogue();
  // The paths matter just during loading; the checks below read the table in memory.
  ProgramDir = saveP;
  LangDir = saveL;
  std::vector<int> ids = {1, 19, 20, 21, 22, 23, 24, 101, 70, 71, 75, 87, 88, 91, 93, 94, 120,
                          112, 113, 114, 115, 116, 43, 44, 45, 46, 47, 48, 49, 50, 54, 117, 118,
                          73, 72, 74, 76, 82, 95, 96, 97, 98, 99, 100, 119};
  for (int i = 63; i <= 69; ++i) ids.push_back(i);
  for (int i = 30; i <= 39; ++i) ids.push_back(i);
  for (int i = 55; i <= 62; ++i) ids.push_back(i);
  for (int i = 26; i <= 29; ++i) ids.push_back(i);
  for (int i = 77; i <= 81; ++i) ids.push_back(i);
  for (int i = 102; i <= 109; ++i) ids.push_back(i);
  // An unknown number also gives an empty text, so this catches a missing line as well as a blank
  // one.
  for (int id : ids) EXPECT_FALSE(GetText(id).empty()) << "catalogue text " << id;
  EXPECT_EQ(GetText(1), testing_support::Cp1250("Czy na pewno chcesz zakończyć pracę z programem?"));
  TextCatalogue = TTextCatalogue();
}

}  // namespace
