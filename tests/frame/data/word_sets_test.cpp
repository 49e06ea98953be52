/*
 * Covers the work around word sets: tidying typed answers, naming exercise types, reading a set
 * file, turning its item ids into course table positions and keeping a list of recently opened
 * sets. Reading fills SelectedItems, and MapSelectedItems then looks those ids up in
 * CourseItemTable and writes ExerciseItemList. The opened list goes from NoteOpened through
 * WriteLastOpened to a file of fixed-size records and back through ReadLastOpened. Nearly all of
 * this is global state, so the tests set what they depend on before calling.
 */
#include "frame/data/word_sets.h"

#include "frame/data/course_items.h"
#include "frame/globals.h"
#include "frame/data/settings.h"
#include "platform/exception.h"
#include "platform/paths.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <limits>

using testing_support::Cp1250;
using testing_support::MessageCatcher;
using testing_support::TempDir;

namespace {

TEST(NormalizeAnswer, Cases) {
  // Runs of blanks shrink to one and outer blanks go. A punctuation mark loses the blank before it
  // and gets one after it unless it ends the text, so "ma , kota" becomes "ma, kota". The hyphen
  // counts as such a mark, the apostrophe does not.
  const std::pair<const char*, const char*> cases[] = {
      {"  Ala  ma , kota  ", "Ala ma, kota"},
      {"tak.Nie", "tak. Nie"},
      {"dzień-dobry", "dzień- dobry"},
      {"Co?", "Co?"},
      {"a   b    c", "a b c"},
      {"one ; two", "one; two"},
      {"Hi !", "Hi!"},
      {"", ""},
      {"   ", ""},
      {"I'm fine ,thanks .", "I'm fine, thanks."},
      {"a:b", "a: b"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(NormalizeAnswer(Cp1250(in)), Cp1250(out)) << in;
}

// Only the bracket characters go, not what they enclose, so "<B>" leaves "B". Double blanks are
// reduced as well.
TEST(NormalizeAnswer, RemoveAngleBrackets) {
  EXPECT_EQ(RemoveAngleBrackets("<B>dom</B>"), "Bdom/B");
  EXPECT_EQ(RemoveAngleBrackets("ala <ma>  kota"), "ala ma kota");
}

TEST(ExerciseTypeName, Names) {
  CourseLanguage = 1;
  EXPECT_EQ(ExerciseTypeName(1), Cp1250("Rozpoznawanie ze słuchu"));
  EXPECT_EQ(ExerciseTypeName(13), Cp1250("Zdania - tłumaczenie (a->p)"));
  EXPECT_EQ(ExerciseTypeName(14), Cp1250("Zdania - tłumaczenie (p->a)"));
  EXPECT_EQ(ExerciseTypeName(50), Cp1250("Prezentacja materiału"));
  EXPECT_EQ(ExerciseTypeName(15), "");
  CourseLanguage = 3;
  EXPECT_EQ(ExerciseTypeName(14), Cp1250("Zdania - tłumaczenie (p->f)"));
  // For these languages the two translation types have no name, while type 9 keeps its own.
  for (int language : {4, 5, 6}) {
    CourseLanguage = language;
    EXPECT_EQ(ExerciseTypeName(13), "") << language;
    EXPECT_EQ(ExerciseTypeName(14), "") << language;
    EXPECT_EQ(ExerciseTypeName(9), Cp1250("Ćwiczenie wymowy"));
  }
  CourseLanguage = 1;
}

class WordSetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ExeDir = ProgramDir = dir.path();
    UserDir = dir.path() + "u\\";
    // Writing a file creates the user directory, which must exist before "cw.b" can be saved
    // there.
    dir.Write("u/.keep", "");
    LastOpenedTable.Count = 0;
    // Each test has a new directory, so paths remembered from an earlier one no longer apply.
    platform::ClearPathCache();
  }
  TempDir dir;
};

TEST_F(WordSetsTest, ReadsHeaderAndDistinctIdsUpToThreeHundred) {
  std::string text = "x\r\ny\r\nAt home\r\nWords of the house\r\nNote\r\nObraz.BMP\r\n";
  text += "12\r\n\r\n  13  \r\n12\r\n0\r\n-4\r\n";
  for (int i = 100; i < 500; ++i) text += std::to_string(i) + "\r\n";
  dir.Write("cw_dom/set.bc3", text);
  // A value other than 0 makes the reset by ReadExerciseFile visible.
  CurrentKind = 7;
  ReadExerciseFile(dir.path() + "cw_dom\\set.bc3");
  EXPECT_EQ(CurrentKind, 0);
  EXPECT_EQ(WordSetTitle, "At home");
  EXPECT_EQ(WordSetDescription, "Words of the house");
  EXPECT_EQ(WordSetNote, "Note");
  EXPECT_EQ(WordSetPicture, "Obraz.jpg");
  ASSERT_EQ(SelectedItems.Count, SelectedItemCapacity);
  EXPECT_EQ(SelectedItems.Ids[1], 12);
  EXPECT_EQ(SelectedItems.Ids[2], 13);
  EXPECT_EQ(SelectedItems.Ids[3], 100);
  EXPECT_EQ(SelectedItems.Ids[300], 397);  // the 301st distinct id is not read
}

TEST_F(WordSetsTest, ShortFilesAndBadLines) {
  // A read past the end keeps the previous line's text.
  dir.Write("a.bc3", "one\r\ntwo\r\nTitle\r\nDesc\r\n");
  ReadExerciseFile(dir.path() + "a.bc3");
  EXPECT_EQ(WordSetTitle, "Title");
  EXPECT_EQ(WordSetNote, "Desc");
  EXPECT_EQ(WordSetPicture, "Desc.jpg");
  EXPECT_EQ(SelectedItems.Count, 0);

  dir.Write("b.bc3", "1\r\n2\r\n3\r\n4\r\n5\r\np\r\n10\r\nabc\r\n11\r\n");
  try {
    ReadExerciseFile(dir.path() + "b.bc3");
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("b.bc3, line 8"), std::string::npos) << e.what();
  }
  EXPECT_EQ(SelectedItems.Count, 1);  // the ids before the bad line stay
  EXPECT_THROW(ReadExerciseFile(dir.path() + "none.bc3"), EInOutError);
}

TEST_F(WordSetsTest, MappingFillsHolesFromTheEnd) {
  CourseItemTable.Count = 0;
  // Entry 0 is a placeholder, because positions count from 1. Id 20 is entered twice, at positions
  // 2 and 5.
  CourseItemTable.Items.assign(1, TCourseItem{});
  for (int id : {10, 20, 30, 40, 20}) {
    CourseItemTable.Items.push_back(TCourseItem{});
    CourseItemTable.Items.back().Id = id;
    ++CourseItemTable.Count;
  }
  struct Case {
    std::vector<int> ids;
    std::vector<int> mapped;
  };
  const Case cases[] = {
      {{10, 20, 30}, {1, 2, 3}},
      {{10, 99, 30, 98, 40}, {1, 4, 3}},  // 40 fills the first hole, 98's hole is cut off
      {{99, 98}, {}},
      {{99}, {}},
      {{}, {}},
      {{20, 97}, {2}},  // the first table entry of an id counts
  };
  for (const Case& c : cases) {
    SelectedItems.Count = static_cast<int>(c.ids.size());
    for (size_t i = 0; i < c.ids.size(); ++i) SelectedItems.Ids[i + 1] = c.ids[i];
    // Both flags start at the opposite value, so each case proves that mapping sets them, even
    // with no ids left.
    WordSetLoaded = 0;
    RepetitionSetFlag = false;
    MapSelectedItems();
    EXPECT_EQ(WordSetLoaded, 1);
    EXPECT_TRUE(RepetitionSetFlag);
    // Mapping lowers SelectedItems.Count to the number of ids found, so the count read here is the
    // new one.
    std::vector<int> got(ExerciseItemList.begin() + 1, ExerciseItemList.begin() + 1 + SelectedItems.Count);
    EXPECT_EQ(got, c.mapped) << "case of " << c.ids.size() << " ids";
  }
}

TEST_F(WordSetsTest, LastOpenedListRoundTripAndLetterCase) {
  // There is no "cw.b" yet; that means an empty list, not an error.
  ReadLastOpened();
  EXPECT_EQ(LastOpenedTable.Count, 0);
  CurrentWordSetFile = "C:\\Kurs\\Cw_Dom\\Zestaw.BC3";
  NoteOpened(50);
  EXPECT_EQ(CurrentWordSetFile, "c:\\kurs\\cw_dom\\zestaw.bc3");
  CurrentWordSetFile = "other.bc3";
  NoteOpened(50);
  CurrentWordSetFile = "C:\\KURS\\cw_dom\\zestaw.bc3";
  NoteOpened(7);  // the same set again: updated, not added
  ASSERT_EQ(LastOpenedTable.Count, 2);
  EXPECT_EQ(LastOpenedTable.Items[1].Number, 7);
  ASSERT_TRUE(WriteLastOpened());
  const std::string bytes = dir.Read("u/cw.b");
  // A record takes 216 bytes: a length byte, the file name from byte 1, and the number at byte
  // 212. Existing files depend on this layout.
  ASSERT_EQ(bytes.size(), 2u * 216u);
  EXPECT_EQ(bytes[0], 25);
  EXPECT_EQ(bytes.substr(1, 25), "c:\\kurs\\cw_dom\\zestaw.bc3");
  EXPECT_EQ(static_cast<unsigned char>(bytes[212]), 7);

  // Emptying the list first ensures that the two entries come from the file.
  LastOpenedTable.Count = 0;
  ReadLastOpened();
  ASSERT_EQ(LastOpenedTable.Count, 2);
  const std::string text = LastOpenedText("C:\\Kurs\\CW_DOM\\zestaw.bc3");
  EXPECT_EQ(text.rfind("Ostatnio otwarte: ", 0), 0u) << text;
  // The time is that of the test run, so just its length can be compared.
  EXPECT_EQ(text.size(), std::string("Ostatnio otwarte: 2024-01-01 10:00:00. ").size()) << text;
  EXPECT_EQ(LastOpenedText("unknown.bc3"), "");
  ASSERT_TRUE(WriteLastOpened());
  EXPECT_EQ(dir.Read("u/cw.b"), bytes);
}

TEST_F(WordSetsTest, DateTimeText) {
  // The whole part counts days from 1899-12-30 and the fraction is the part of the day: 0.75 is
  // 18:00. Values that give no usable date fall back to day zero.
  EXPECT_EQ(DateTimeText(45292.0), "2024-01-01 00:00:00");
  EXPECT_EQ(DateTimeText(45292.75), "2024-01-01 18:00:00");
  EXPECT_EQ(DateTimeText(2.5), "1900-01-01 12:00:00");
  // A damaged "cw.b" may hold any double (found by the fuzzer).
  EXPECT_EQ(DateTimeText(1.77632e+209), "1899-12-30 00:00:00");
  EXPECT_EQ(DateTimeText(-1e300), "1899-12-30 00:00:00");
  EXPECT_EQ(DateTimeText(std::numeric_limits<double>::quiet_NaN()), "1899-12-30 00:00:00");
}

TEST_F(WordSetsTest, ABrokenListIsNeverWrittenBack) {
  // Two whole records and 5 stray bytes. The whole ones are read and one message is shown, but
  // saving is then refused, so the file keeps its bytes even after a new set is noted.
  const std::string broken(216 * 2 + 5, 'x');
  dir.Write("u/cw.b", broken);
  MessageCatcher catcher;
  ReadLastOpened();
  EXPECT_EQ(LastOpenedTable.Count, 2);
  ASSERT_EQ(catcher.messages.size(), 1u);
  CurrentWordSetFile = "new.bc3";
  NoteOpened(50);
  EXPECT_FALSE(WriteLastOpened());
  EXPECT_EQ(dir.Read("u/cw.b"), broken);
}

TEST_F(WordSetsTest, AFullListGivesUpItsOldestEntry) {
  LastOpenedTable.Count = LastOpenedCapacity;
  for (int i = 1; i <= LastOpenedCapacity; ++i) {
    LastOpenedTable.Items[static_cast<size_t>(i)] = TLastOpened{};
    LastOpenedTable.Items[static_cast<size_t>(i)].File = "f" + std::to_string(i);
    // Entry 500 gets by far the earliest time, so age and not position decides which one goes. The
    // entries behind it move down by one, which puts "f501" at 500 and frees the last place for
    // the new set.
    LastOpenedTable.Items[static_cast<size_t>(i)].Opened = i == 500 ? 1.0 : 40000.0 + i;
  }
  CurrentWordSetFile = "fresh.bc3";
  NoteOpened(50);
  EXPECT_EQ(LastOpenedTable.Count, LastOpenedCapacity);
  EXPECT_EQ(LastOpenedTable.Items[500].File, "f501");
  EXPECT_EQ(LastOpenedTable.Items[LastOpenedCapacity].File, "fresh.bc3");
}

}  // namespace
