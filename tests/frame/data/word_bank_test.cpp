/*
 * Checks two tables read from text files: the word bank, whose lines hold a key, a text, a
 * translation and a wave name, and the substitutions, which pair a key with a value. Tests write a
 * file, load it into the global SbAllTable or SubstitutionTable and inspect the entries, which are
 * counted from 1. The course language picks the word bank file and the install language governs
 * its escapes, so both are set before loading. Since the tables are global, they are emptied again
 * after use.
 */
#include "frame/globals.h"
#include "frame/data/substitutions.h"
#include "frame/data/word_bank.h"
#include "platform/exception.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::TempDir;

namespace {

// The last line gets its line end too, and an empty string in the list becomes a blank line in the
// file.
std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

class WordBankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedProgramDir_ = ProgramDir;
    ProgramDir = dir.path();
    CourseLanguage = 1;
    InstallLanguage = 1;
  }
  // Language 1 is the state the other tests here start from, so a test that switches languages
  // must not leave its choice behind.
  void TearDown() override {
    ProgramDir = savedProgramDir_;
    CourseLanguage = 1;
    InstallLanguage = 1;
    SbAllTable.Count = 0;
    SubstitutionTable = TSubstitutionTable();
  }
  TempDir dir;

 private:
  std::string savedProgramDir_;
};

TEST_F(WordBankTest, FieldsOfOneLine) {
  dir.Write("Sba_lum40.txt", Lines({
                                 "17 k_house n the house=dom==f3=f4=house_01=",
                                 "18   s  a   good morning  =  dzień dobry  =x=y=z= gm_02 =",
                             }));
  LoadSbAll();
  ASSERT_EQ(SbAllTable.Count, 2);
  EXPECT_EQ(SbAllTable.Key[1], "k_house");
  EXPECT_EQ(SbAllTable.Text[1], "the house");
  EXPECT_EQ(SbAllTable.Translation[1], "dom");
  EXPECT_EQ(SbAllTable.WaveName[1], "house_01");
  // Each blank is searched one character after the one before: runs of
  // blanks give empty words, and the text keeps everything after the third.
  EXPECT_EQ(SbAllTable.Key[2], "");
  EXPECT_EQ(SbAllTable.Text[2], "s  a   good morning");
  EXPECT_EQ(SbAllTable.Translation[2], "dzień dobry");
  EXPECT_EQ(SbAllTable.WaveName[2], "gm_02");
}

TEST_F(WordBankTest, FileByCourseLanguageWithoutLetterCase) {
  // The name on disk differs in letter case from the one the loader asks for, and must still be
  // found.
  dir.Write("sbf_LUM40.txt", Lines({"1 k1 n la f#ete=święto=====e1=", "2 k2 n l'#ecole=szkoła==a=b=e2="}));
  CourseLanguage = 3;
  InstallLanguage = 3;  // the escapes follow the install language
  LoadSbAll();
  ASSERT_EQ(SbAllTable.Count, 2);
  // With install language 3 the two characters "#e" become the single byte EA, an e with
  // circumflex.
  EXPECT_EQ(SbAllTable.Text[1], "la f\xEAte");
  EXPECT_EQ(SbAllTable.Translation[1], "święto");
  EXPECT_EQ(SbAllTable.WaveName[1], "");  // "=====e1=": e5 and e6 close an empty field
  EXPECT_EQ(SbAllTable.WaveName[2], "e2");

  EXPECT_EQ(SbAllFileName(6), "Sbr_lum40.txt");
  // Language numbers without a file of their own fall back to the name used for language 1.
  EXPECT_EQ(SbAllFileName(0), "Sba_lum40.txt");
  EXPECT_EQ(SbAllFileName(9), "Sba_lum40.txt");
  CourseLanguage = 2;
  EXPECT_THROW(LoadSbAll(), EInOutError);  // no "Sbn_lum40.txt"
}

// Both "cat" lines stay in the table, as entries 1 and 3, and lookup returns the later one. Letter
// case counts, and 0 means not found, which is free because entries start at 1.
TEST_F(WordBankTest, LookupByKeyLastEntryWins) {
  dir.Write("Sba_lum40.txt", Lines({"1 cat n cat=kot==a=b=w1=", "2 dog n dog=pies==a=b=w2=", "",
                                    "3 cat n kitty=kotek==a=b=w3="}));
  LoadSbAll();
  EXPECT_EQ(SbAllTable.Count, 3);  // the blank line is passed over
  EXPECT_EQ(FindSbAll("cat"), 3);
  EXPECT_EQ(FindSbAll("dog"), 2);
  EXPECT_EQ(FindSbAll("Dog"), 0);
  EXPECT_EQ(FindSbAll("bird"), 0);
}

TEST_F(WordBankTest, CapacityAndReload) {
  std::string big;
  // Key numbers equal entry numbers, so the last key kept shows where reading stopped. The 25
  // lines beyond the capacity are dropped without an error.
  for (int i = 1; i <= SbAllCapacity + 25; ++i)
    big += std::to_string(i) + " k" + std::to_string(i) + " n w" + std::to_string(i) + "=t==a=b=s=\r\n";
  dir.Write("Sba_lum40.txt", big);
  LoadSbAll();
  EXPECT_EQ(SbAllTable.Count, SbAllCapacity);
  EXPECT_EQ(SbAllTable.Key[SbAllCapacity], "k10000");
  EXPECT_EQ(FindSbAll("k10001"), 0);

  dir.Write("Sba_lum40.txt", Lines({"1 only n one=jeden==a=b=s="}));
  LoadSbAll();
  EXPECT_EQ(SbAllTable.Count, 1);
  EXPECT_EQ(FindSbAll("k5"), 0);
  EXPECT_EQ(SbAllTable.Key[2], "");  // no stale entry behind the count
}

TEST_F(WordBankTest, ShortLinesReadAsFarAsTheirBlanksAndEqualsGo) {
  struct Case {
    const char* line;
    const char *key, *text, *translation, *wave;
  };
  // A field is filled only if the separators on both its sides exist. The first line has two
  // blanks, enough for the key but not for a text; the second has five "=", so its wave name is
  // never closed; the third has no "=" to end its text.
  const Case cases[] = {
      {"1 key text-without-third-blank=t==a=b=s=", "key", "", "", ""},
      {"1 key n text=translation==a=b=no-final-equals", "key", "text", "translation", ""},
      {"1 key n text without any field", "key", "", "", ""},
      {"1 key", "", "", "", ""},
      {"nothing-but-one-word", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The odd line sits between two good ones to show that it still takes entry 2 and does not
    // shift or stop the line after it.
    dir.Write("Sba_lum40.txt", Lines({"1 ok n fine=dobrze==a=b=s=", c.line, "3 last n end=koniec==a=b=e="}));
    LoadSbAll();
    ASSERT_EQ(SbAllTable.Count, 3);
    EXPECT_EQ(SbAllTable.Key[2], c.key);
    EXPECT_EQ(SbAllTable.Text[2], c.text);
    EXPECT_EQ(SbAllTable.Translation[2], c.translation);
    EXPECT_EQ(SbAllTable.WaveName[2], c.wave);
    EXPECT_EQ(SbAllTable.Key[3], "last");  // the lines after it are read
    EXPECT_EQ(SbAllTable.WaveName[3], "e");
  }
}

TEST_F(WordBankTest, SubstitutionsKeyAndRestOfLine) {
  // The blank line is skipped, so three entries come before "k1" and entry 100 is "k97". Only the
  // first "=" separates, which leaves "a=b" as the value of "k_eq".
  std::vector<std::string> lines = {"k_house=dom rodzinny", "", "k_eq=a=b", "=pusty klucz"};
  for (int i = 1; i <= 120; ++i) lines.push_back("k" + std::to_string(i) + "=v" + std::to_string(i));
  dir.Write("podmiany.txt", Lines(lines));
  ReadSubstitutions();
  ASSERT_EQ(SubstitutionTable.Count, SubstitutionCapacity);
  EXPECT_EQ(SubstitutionTable.Items[1].Key, "k_house");
  EXPECT_EQ(SubstitutionTable.Items[1].Value, "dom rodzinny");
  EXPECT_EQ(SubstitutionTable.Items[2].Key, "k_eq");
  EXPECT_EQ(SubstitutionTable.Items[2].Value, "a=b");
  EXPECT_EQ(SubstitutionTable.Items[3].Key, "");
  EXPECT_EQ(SubstitutionTable.Items[100].Key, "k97");

  // An empty file is valid and clears the earlier entries, unlike a missing file, which throws.
  dir.Write("podmiany.txt", "");
  ReadSubstitutions();
  EXPECT_EQ(SubstitutionTable.Count, 0);

  // A line without "=" is read on: an empty key, the whole line as value.
  dir.Write("podmiany.txt", Lines({"a=b", "bez znaku", "c=d"}));
  ReadSubstitutions();
  ASSERT_EQ(SubstitutionTable.Count, 3);
  EXPECT_EQ(SubstitutionTable.Items[2].Key, "");
  EXPECT_EQ(SubstitutionTable.Items[2].Value, "bez znaku");
  EXPECT_EQ(SubstitutionTable.Items[3].Key, "c");
}

TEST(WordBankMissing, SubstitutionFileMissingIsAnOpenError) {
  TempDir dir;
  const std::string saved = ProgramDir;
  ProgramDir = dir.path();
  EXPECT_THROW(ReadSubstitutions(), EInOutError);
  ProgramDir = saved;
}

TEST(WordBankDemo, TheEnglishCourseLoads) {
  const std::string saved = ProgramDir;
  ProgramDir = testing_support::ProgramDir();
  CourseLanguage = 1;
  InstallLanguage = 1;
  LoadSbAll();
  ReadSubstitutions();
  ProgramDir = saved;
  EXPECT_GE(SbAllTable.Count, 150);
  for (int i = 1; i <= SbAllTable.Count; ++i) {
    EXPECT_FALSE(SbAllTable.Key[i].empty()) << i;
    EXPECT_FALSE(SbAllTable.Text[i].empty()) << i;
    EXPECT_FALSE(SbAllTable.Translation[i].empty()) << i;
    EXPECT_FALSE(SbAllTable.WaveName[i].empty()) << i;
    // Lookup returns the last entry with a key, so an earlier duplicate would get a higher index
    // than its own and fail here.
    EXPECT_EQ(FindSbAll(SbAllTable.Key[i]), i) << "duplicate key " << SbAllTable.Key[i];
  }
  // A substitution is expected to refer to a key that the word bank holds.
  for (int i = 1; i <= SubstitutionTable.Count; ++i)
    EXPECT_GT(FindSbAll(SubstitutionTable.Items[i].Key), 0) << SubstitutionTable.Items[i].Key;
  SbAllTable.Count = 0;
  SubstitutionTable = TSubstitutionTable();
}

}  // namespace
