#include "lessons/crossword/crossword.h"

#include "support/scripted_random.h"

#include "frame/data/course_items.h"

#include <gtest/gtest.h>

namespace {

// A table of one crossword "t" with the given answers (key column 1).
TCrosswordTable TableOf(const std::vector<const char*>& answers) {
  TCrosswordTable t;
  t.Count = 1;
  t.Items.resize(2);
  TCrossword& c = t.Items[1];
  c.Name = "t";
  c.Title = "A title longer than fifteen";
  c.WordCount = static_cast<int>(answers.size());
  for (int k = 1; k <= c.WordCount; ++k) {
    c.Words[static_cast<size_t>(k)] = {100 + k, 120, 1, answers[static_cast<size_t>(k - 1)],
                                       "a clue that runs on for more than thirty characters"};
  }
  return t;
}

void Type(TCrosswordGame& g, const std::string& word) {
  for (char ch : word) g.Key(static_cast<unsigned char>(ch), 1);
}

TEST(Crossword, LoadLaysOutRowsAndCutsTexts) {
  const TCrosswordTable t = TableOf({"CAT", "HOUSE"});
  TCrosswordGame g;
  ASSERT_TRUE(g.Load(t, "t"));
  EXPECT_EQ(g.WordCount(), 2);
  EXPECT_EQ(g.Title(), "A title longer ");
  EXPECT_EQ(g.Row(1).X, 161);
  EXPECT_EQ(g.Row(2).Y, 120 + 50 + 42);
  EXPECT_EQ(g.Row(1).Clue.size(), 30u);
  EXPECT_EQ(g.Row(3).X, -440);
  EXPECT_FALSE(g.Load(t, "T"));
  EXPECT_EQ(g.WordCount(), 0);
}

TEST(Crossword, TypingLowerCaseSolvesAndWrongWordsStartAgain) {
  const TCrosswordTable t = TableOf({"CAT", "DOG"});
  TCrosswordGame g;
  g.Load(t, "t");
  EXPECT_EQ(g.Key('c', 1), TCrosswordKey::Ignored);  // no row chosen
  ASSERT_TRUE(g.Choose(1));
  EXPECT_EQ(g.Key('1', 1), TCrosswordKey::Ignored);
  EXPECT_EQ(g.Key('c', 1), TCrosswordKey::Typed);
  EXPECT_EQ(g.Key('x', 1), TCrosswordKey::Typed);
  EXPECT_EQ(g.Key(8, 1), TCrosswordKey::Removed);
  EXPECT_EQ(g.Typed(), "C  ");
  EXPECT_EQ(g.Key('a', 1), TCrosswordKey::Typed);
  EXPECT_EQ(g.Key('g', 1), TCrosswordKey::Wrong);
  EXPECT_EQ(g.Errors(), 1);
  EXPECT_EQ(g.CurrentRow(), 1);
  EXPECT_EQ(g.CurrentColumn(), 1);
  EXPECT_EQ(g.Typed(), "   ");
  Type(g, "cat");
  EXPECT_TRUE(g.Row(1).Solved);
  EXPECT_EQ(g.CurrentRow(), 2);
  EXPECT_FALSE(g.Choose(1));
}

TEST(Crossword, SolvingTheLastRowWithRowOneOpenSelectsRowOne) {
  const TCrosswordTable t = TableOf({"AB", "CD", "EF"});
  TCrosswordGame g;
  g.Load(t, "t");
  g.Choose(2);
  Type(g, "CD");
  EXPECT_EQ(g.CurrentRow(), 3);
  Type(g, "EF");
  EXPECT_EQ(g.CurrentRow(), 1);
  EXPECT_TRUE(g.Editing());
}

TEST(Crossword, HintsSkipTwoLetterWordsAndEndAfterThree) {
  testing_support::ScriptedRandom draws({2, 0, 3});  // positions 4, 2, 5 of "HOUSE"
  const TCrosswordTable t = TableOf({"HOUSE", "GO"});
  TCrosswordGame g;
  g.Load(t, "t");
  g.Choose(1);
  g.Key('h', 1);
  ASSERT_TRUE(g.Hint());
  EXPECT_FALSE(g.Editing());
  EXPECT_EQ(g.Row(1).Cells.substr(0, 5), "   S ");
  EXPECT_EQ(g.Row(2).Hints, 0);
  ASSERT_TRUE(g.Hint());
  EXPECT_TRUE(g.HintButtonVisible());
  ASSERT_TRUE(g.Hint());
  EXPECT_FALSE(g.HintButtonVisible());
  EXPECT_FALSE(g.Hint());
  EXPECT_EQ(g.HintsUsed(), 3);
  EXPECT_EQ(g.Row(1).Cells.substr(0, 5), " O SE");
  EXPECT_EQ(g.Row(2).Cells.substr(0, 2), "  ");
  EXPECT_EQ(draws.ranges, (std::vector<int>{4, 4, 4}));

  // Hint cells are skipped while typing and take their letters in the word.
  g.Choose(1);
  EXPECT_EQ(g.CurrentColumn(), 1);
  EXPECT_EQ(g.Key('h', 1), TCrosswordKey::Typed);
  EXPECT_EQ(g.CurrentColumn(), 3);
  EXPECT_EQ(g.Key(8, 1), TCrosswordKey::Removed);
  EXPECT_EQ(g.CurrentColumn(), 1);
  g.Key('h', 1);
  EXPECT_EQ(g.Key('u', 1), TCrosswordKey::Right);
  EXPECT_EQ(g.LastWord(), "HOUSE");
}

TEST(Crossword, ReportsAtTheFinishAndOnLeaving) {
  // The cases of the score routine: 2 wrong words and 3 hints; leaving at 3
  // of 8 with 1 error.
  {
    testing_support::ScriptedRandom draws({0, 0});  // position 2 of "CDE" twice
    const TCrosswordTable t = TableOf({"AB", "CDE"});
    TCrosswordGame g;
    g.Load(t, "t");
    for (int i = 0; i < 3; ++i) g.Hint();
    g.Choose(1);
    Type(g, "AX");
    Type(g, "AY");
    Type(g, "AB");
    Type(g, "CE");
    EXPECT_TRUE(g.Finished());
    const TCrosswordScore f = g.FinishScore();
    EXPECT_EQ(f.Correct, 2);
    EXPECT_EQ(f.Wrong, 5);
    EXPECT_EQ(f.Total, 2);
  }
  {
    const TCrosswordTable t = TableOf({"AA", "BB", "CC", "DD", "EE", "FF", "GG", "HH"});
    TCrosswordGame g;
    g.Load(t, "t");
    g.Choose(1);
    Type(g, "AA");
    Type(g, "XX");
    Type(g, "BB");
    Type(g, "CC");
    TCrosswordScore s;
    ASSERT_TRUE(g.ExitScore(s));
    EXPECT_EQ(s.Correct, 3);
    EXPECT_EQ(s.Wrong, 6);
    EXPECT_EQ(s.Total, 8);
    // The hints taken count against the learner on leaving too.
    g.Hint();
    g.Hint();
    ASSERT_TRUE(g.ExitScore(s));
    EXPECT_EQ(s.Wrong, 8);
  }
}

TEST(Crossword, UpperCasingTable) {
  struct Case {
    unsigned char in;
    int language;
    unsigned char out;
  } cases[] = {
      {'a', 1, 'A'},   {'Z', 1, 'Z'},   {0xB9, 1, 0xB9}, {0xE0, 1, 0xC0}, {0xE4, 1, 0xC4}, {0xE3, 1, 0xE3},
      {0xE5, 1, 0xE5}, {0xF3, 1, 0xD3}, {0xF5, 1, 0xF5}, {0xFD, 1, 0xDD}, {0xFF, 1, 0xFF}, {0xDF, 1, 0xDF},
      {0xB8, 1, 0xB8}, {0xB8, 6, 0xA8}, {0xE3, 6, 0xC3}, {0xFF, 6, 0xDF}, {0xC0, 6, 0xC0}, {'q', 6, 'Q'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CrosswordUpper(c.in, c.language), c.out) << std::hex << int(c.in) << " in " << c.language;
  for (int k : {int{'a'}, int{'Z'}, int{'-'}, 184, 192})
    EXPECT_TRUE(CrosswordAcceptsKey(static_cast<unsigned char>(k))) << k;
  for (int k : {int{'1'}, int{' '}, int{'.'}, 185, 191})
    EXPECT_FALSE(CrosswordAcceptsKey(static_cast<unsigned char>(k))) << k;
}

}  // namespace
