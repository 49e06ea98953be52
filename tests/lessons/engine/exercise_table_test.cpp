// The exercise table: which positions of a word set each kind asks, how
// many right answers they owe, and how positions move when the engine
// shuffles them.
#include "lessons/engine/exercise_table.h"

#include "lessons/engine/engine_support.h"
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <set>

using engine_test::Item;

namespace {

// Gathers the kinds IsOpen reports at one position, trying every slot from 1 to EngineKindSlots. A
// set lets a test compare the whole outcome at once, so a kind opened by mistake fails just as a
// missing one does.
std::set<int> OpenKinds(int pos) {
  std::set<int> open;
  for (int k = 1; k <= EngineKindSlots; ++k)
    if (IsOpen(pos, k)) open.insert(k);
  return open;
}

// The engine works on globals, so settings changed by one test would reach the next without the
// reset on both sides. The reset covers the language, the switches and the user settings, but not
// the course table or the selection; a test has to fill or empty those itself.
class ExerciseTableTest : public ::testing::Test {
 protected:
  void SetUp() override { engine_test::ResetSettings(); }
  void TearDown() override { engine_test::ResetSettings(); }
};

// The same two mapped items are rebuilt under both languages. Language 2 opens kind 7 for the noun
// that carries its article, and language 1 opens it for neither.
TEST_F(ExerciseTableTest, GermanArticleOpensKind7OnlyInAGermanCourse) {
  const std::string dir = testing_support::SourceDir() + "/tests/lessons/engine/course_de/";
  CourseItemTable.Count = 0;  // the reader appends
  ReadWordFile(dir + "sbn_lum40.txt");
  ReadExerciseFile(dir + "cw_rzeczowniki.bc3");
  MapSelectedItems();
  ASSERT_EQ(SelectedItems.Count, 2);

  struct {
    int language;
    int open;
  } cases[] = {{2, 1}, {1, 0}};
  for (const auto& c : cases) {
    // The language has to be set before Wypeln_Tab_Cw, because the open kinds are worked out while
    // the table is filled.
    CourseLanguage = c.language;
    Wypeln_Tab_Cw();
    EXPECT_EQ(OpenPositionCount(7), c.open) << "language " << c.language;
    if (c.open == 1) {
      EXPECT_TRUE(IsOpen(1, 7));  // "der Tisch"
      EXPECT_FALSE(IsOpen(2, 7));  // "Haus"
    }
  }
}

TEST_F(ExerciseTableTest, EachItemOpensTheKindsItsDataAllows) {
  const std::set<int> words = {2, 4, 6, 13, 14};
  // A recording adds the kinds 1, 3, 5 and 9 to those of a plain word.
  const std::set<int> spoken = {1, 2, 3, 4, 5, 6, 9, 13, 14};
  // The ids 59999 and 60000 stand on either side of the border between words and sentences: the
  // first opens the word kinds, the second just 9. Item fields are given in order, so the fifth is
  // the recording and the sixth the plural.
  struct {
    const char* what;
    Item item;
    bool pluralSwitch;
    std::set<int> open;
  } cases[] = {
      {"sentence with a recording, as the sentence reader leaves it", {60001, 1, "Where is it?", "", "60001"}, false, {9}},
      {"the first sentence id", {60000, 1, "Hello there.", "", "60000"}, false, {9}},
      {"sentence without a recording", {60002, 1, "Hi.", "", ""}, false, {}},
      {"sentence with a second translation", {60003, 1, "Yes.", "Tak.", "60003"}, false, {9, 13, 14}},
      // Markup leaves 13 and 14 as they were: open for a sentence, closed for a word.
      {"sentence with markup and a second translation", {60004, 1, "<Yes>.", "Tak.", "60004"}, false, {9, 13, 14}},
      {"word with a recording", {59999, 1, "house", "dom", "10001"}, false, spoken},
      {"word without a recording", {2, 1, "house", "dom", ""}, false, words},
      {"word with markup", {3, 1, "to <cook>", "gotować", "10030"}, false, {1, 2, 3, 4, 5, 6, 9}},
      {"word without a second translation", {4, 1, "house", "", ""}, false, {2, 4, 6}},
      {"word with a plural, switch on", {5, 1, "house", "dom", "", "houses"}, true, {2, 4, 6, 8, 13, 14}},
      {"word with a plural, switch off", {6, 1, "house", "dom", "", "houses"}, false, words},
      {"English noun with an article", {7, 1, "der Tisch", "stół", ""}, false, words},
  };
  for (const auto& c : cases) {
    PluralSwitch = c.pluralSwitch;
    // UseSet stores its first item at index 1, which is why the kinds are read at position 1.
    engine_test::UseSet({c.item});
    Wypeln_Tab_Cw();
    EXPECT_EQ(OpenKinds(1), c.open) << c.what;
  }
}

TEST_F(ExerciseTableTest, OpenRecordsStartAtTheRepetitionMode) {
  // Options 2, 1 and 0 owe 4, 2 and 1 right answers. Option 2 drops to 1 when no repetitions are
  // required and RepetitionSetFlag is clear; with the flag set it still owes 4.
  struct {
    int option;
    bool mapped;  // mapping the set sets RepetitionSetFlag
    bool noRepetitionsRequired;
    int owed;
  } cases[] = {
      {2, true, true, 4}, {1, true, true, 2}, {0, true, true, 1}, {2, false, true, 1}, {2, false, false, 4},
  };
  for (const auto& c : cases) {
    engine_test::ResetSettings();
    UserSettings.RepetitionOption = c.option;
    UserSettings.NoRepetitionsRequired = c.noRepetitionsRequired;
    engine_test::UseSet({{1, 1, "house", "dom", "10001"}, {60001, 1, "Hi.", "", "60001"}});
    // This must follow UseSet, whose mapping would otherwise set the flag again and turn the
    // expected 1 of the fourth case into 4.
    RepetitionSetFlag = c.mapped;
    Wypeln_Tab_Cw();
    for (int pos = 1; pos <= 2; ++pos)
      for (int k : OpenKinds(pos)) {
        const TKindRecord& r = ItemKindTable[pos][k];
        EXPECT_EQ(r.repetitions, c.owed) << "option " << c.option << " kind " << k;
        EXPECT_EQ(r.attempts, 0);
        EXPECT_FALSE(r.done);
      }
  }
}

TEST_F(ExerciseTableTest, AnUnmappedPositionOwesNothing) {
  engine_test::UseSet({{1, 1, "house", "dom", "10001"}});
  // The count is raised by hand over a position whose list entry is 0. Such a position still
  // counts in EngineItemCount but gets 0 repetitions in every kind.
  SelectedItems.Count = 2;
  ExerciseItemList[2] = 0;
  Wypeln_Tab_Cw();
  EXPECT_EQ(EngineItemCount, 2);
  EXPECT_FALSE(OpenKinds(1).empty());
  for (int k = 1; k <= EngineKindSlots; ++k) EXPECT_EQ(ItemKindTable[2][k].repetitions, 0) << k;
}

TEST_F(ExerciseTableTest, ARebuildForgetsTheShuffleAndTheCounts) {
  engine_test::UseSet({{1, 1, "house", "dom", "10001"}, {2, 1, "door", "drzwi", ""}, {60001, 1, "Hi.", "", "60001"}});
  Wypeln_Tab_Cw();
  CurrentKind = 9;
  // Values that a fresh table does not hold, so the test can follow the row through the swap and
  // see the rebuild clear it.
  ItemKindTable[1][9].attempts = 3;
  ItemKindTable[1][9].done = true;
  // Copies taken before the swap, since the rows in the table itself change places.
  const TKindRow first = ItemKindTable[1], third = ItemKindTable[3];

  // A word with a recording and a sentence open different kinds, so a swap that moved the items
  // but not their rows would show. ExerciseItemList keeps the mapped order and serves as the
  // reference.
  SwapEnginePositions(1, 3);
  EXPECT_EQ(EngineItemList[1], ExerciseItemList[3]);
  EXPECT_EQ(EngineItemList[3], ExerciseItemList[1]);
  EXPECT_EQ(ItemKindTable[3][9].attempts, 3);
  EXPECT_TRUE(ItemKindTable[3][9].done);
  EXPECT_EQ(OpenKinds(1), std::set<int>({9}));  // the sentence's row came along
  for (int k = 1; k <= EngineKindSlots; ++k) {
    EXPECT_EQ(ItemKindTable[3][k].repetitions, first[k].repetitions);
    EXPECT_EQ(ItemKindTable[1][k].repetitions, third[k].repetitions);
  }

  Wypeln_Tab_Cw();
  EXPECT_EQ(CurrentKind, 0);
  for (int pos = 1; pos <= 3; ++pos) EXPECT_EQ(EngineItemList[pos], ExerciseItemList[pos]);
  EXPECT_EQ(ItemKindTable[1][9].attempts, 0);
  EXPECT_FALSE(ItemKindTable[1][9].done);
}

TEST_F(ExerciseTableTest, ChooserLinesNameTheOpenKinds) {
  engine_test::UseSet({{1, 1, "house", "dom", ""}, {60001, 1, "Hi.", "", "60001"}});
  Wypeln_Tab_Cw();
  std::vector<std::string> lines;
  // The lines are turned into Qt text first, so that the Polish letters can be compared with the
  // literals here.
  for (const std::string& l : CountOpenKinds()) lines.push_back(platform::Ui(l).toStdString());
  EXPECT_EQ(lines, (std::vector<std::string>{"2 - Rozumienie tekstu", "4 - Wybór tłumaczenia",
                                             "6 - Wpisywanie tlumaczenia", "9 - Ćwiczenie wymowy",
                                             "13 - Zdania - tłumaczenie (a->p)", "14 - Zdania - tłumaczenie (p->a)"}));
  // OpenCounts is indexed by kind and counts positions: one sentence has a recording, so kind 9
  // has 1, while the word without one leaves kind 1 at 0.
  EXPECT_EQ(KindList.OpenCounts[9], 1);
  EXPECT_EQ(KindList.OpenCounts[1], 0);
  EXPECT_EQ(KindList.Kinds[15], 0);

  // The kind is read from the number that starts the line, with one digit or two; the words after
  // it do not matter, and a line without a number gives 0.
  struct {
    const char* line;
    int kind;
  } cases[] = {{"9 - Ćwiczenie wymowy", 9}, {"13 - Zdania - tłumaczenie (a->p)", 13}, {"1 - x", 1}, {"", 0}, {"x", 0}};
  for (const auto& c : cases) EXPECT_EQ(KindOfChooserLine(platform::UiBytes(c.line)), c.kind) << c.line;
}

TEST_F(ExerciseTableTest, AnEmptySetHasNoKind) {
  SelectedItems.Count = 0;
  Wypeln_Tab_Cw();
  EXPECT_EQ(EngineItemCount, 0);
  EXPECT_TRUE(CountOpenKinds().empty());
}

}  // namespace
