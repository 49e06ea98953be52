/*
 * Checks how an answer table is built from text lines, how typed text is judged and how the cursor
 * moves between answer cells. Build fills the cells; a test then writes the learner's text into a
 * cell and calls Check, which settles the match and the right and wrong counts. Positions are row
 * and column, with the headings in row 0 and columns counted from 1. No screen is needed.
 */
#include "lessons/grammar/answer_table.h"

#include <gtest/gtest.h>

namespace {

// In a line "=" ends a cell, "$" marks an answer cell and "*" ends an accepted form. The first
// line thus gives a fixed "I", the answer "am" and an answer with two forms. In all there are five
// answer cells, two in each of the first two rows and one in the third.
TAnswerTable Verb() {
  TAnswerTable t;
  t.Build({"Osoba", "Twierdzenie", "Przeczenie"},
          {"I=$am=$am not*'m not*=", "you=$are=$are not*aren't*=", "<PL>on=fixed=$is not="}, {"a.wav", "", "c.wav"}, 3);
  return t;
}

TEST(AnswerTable, CellsAnswersAndLength) {
  const TAnswerTable t = Verb();
  EXPECT_EQ(t.RowCount(), 4);
  EXPECT_EQ(t.Cell({0, 2}).Text, "Twierdzenie");
  EXPECT_FALSE(t.Cell({1, 1}).IsAnswer);
  EXPECT_EQ(t.Cell({1, 1}).Text, "I");
  const TAnswerCell& two = t.Cell({1, 3});
  ASSERT_EQ(two.AnswerCount, 2);
  EXPECT_EQ(two.Answers[0], "am not");
  EXPECT_EQ(two.Answers[1], "'m not");
  EXPECT_EQ(t.Cell({3, 3}).AnswerCount, 1);
  EXPECT_EQ(t.Cell({3, 3}).Answers[0], "is not");
  // The language mark stays in the cell's text; Build does not strip it.
  EXPECT_EQ(t.Cell({3, 1}).Text, "<PL>on");
  EXPECT_EQ(t.AnswerCellCount(), 5);
  EXPECT_EQ(t.MaxLength(), 9);  // "aren't" .. "are not" is 7, + 2
  EXPECT_EQ(t.RowSound(1), "a.wav");
  EXPECT_EQ(t.RowSound(2), "");
  EXPECT_EQ(t.RowSound(3), "c.wav");
}

TEST(AnswerTable, CheckAcceptsEachFormAfterNormalising) {
  struct Case {
    TCellPos at;
    const char* typed;
    bool right;
  } cases[] = {
      {{1, 3}, "am not", true},  {{1, 3}, "'m not", true},   {{1, 3}, "am  not", true},
      {{1, 3}, " am not ", true}, {{1, 3}, "Am not", false}, {{1, 3}, "", false},
      {{3, 3}, "is not", true},  {{3, 3}, "isn't", false},
  };
  for (const Case& c : cases) {
    // Every case needs a fresh table, because a table is checked just once. The four cells left
    // empty count as wrong, so a right answer gives 1 and 4, a wrong one 0 and 5.
    TAnswerTable t = Verb();
    t.Cell(c.at).Text = c.typed;
    t.Check();
    EXPECT_EQ(t.Cell(c.at).Wrong(), !c.right) << "typed \"" << c.typed << "\"";
    EXPECT_EQ(t.Cell(c.at).Matched >= 0, c.right);
    EXPECT_EQ(t.RightCount(), c.right ? 1 : 0);
    EXPECT_EQ(t.WrongCount(), c.right ? 4 : 5);
  }
}

TEST(AnswerTable, AllRightGivesBlackPraiseAndOneCheckOnly) {
  TAnswerTable t = Verb();
  t.Cell({1, 2}).Text = "am";
  t.Cell({1, 3}).Text = "'m not";
  t.Cell({2, 2}).Text = "are";
  t.Cell({2, 3}).Text = "aren't";
  t.Cell({3, 3}).Text = "is not";
  t.Check();
  EXPECT_TRUE(t.AllRight());
  EXPECT_EQ(ResultLine(t.AllRight()).Text, "Bardzo dobrze!");
  EXPECT_FALSE(ResultLine(t.AllRight()).Red);
  // Matched is the index of the accepted form, counted from 0: "'m not" is the second.
  EXPECT_EQ(t.Cell({1, 3}).Matched, 1);
  // Text changed after the check does not alter the score, as the second Check has no effect.
  t.Cell({1, 2}).Text = "wrong";
  t.Check();
  EXPECT_EQ(t.RightCount(), 5);
  EXPECT_EQ(ResultLine(false).Text, "Poprawne odpowiedzi:");
  EXPECT_TRUE(ResultLine(false).Red);
}

TEST(AnswerTable, MovingBetweenAnswerCells) {
  const TAnswerTable t = Verb();
  EXPECT_EQ(t.FirstAnswerCell(), (TCellPos{1, 2}));
  // The walk goes row by row, skips the fixed cell {3, 2} and wraps from the last answer cell to
  // the first.
  const TCellPos order[] = {{1, 3}, {2, 2}, {2, 3}, {3, 3}, {1, 2}};
  TCellPos p = t.FirstAnswerCell();
  for (const TCellPos& want : order) {
    p = t.NextAnswerCell(p);
    EXPECT_EQ(p, want);
  }
}

TEST(AnswerTable, FirstAnswerCellOutsideTheFirstRowAndNone) {
  TAnswerTable t;
  t.Build({"h"}, {"fixed=", "$x="}, {}, 1);
  EXPECT_EQ(t.FirstAnswerCell(), (TCellPos{2, 1}));
  // A lone answer cell is its own successor, and a table without any gives an invalid position
  // instead of searching forever.
  EXPECT_EQ(t.NextAnswerCell({2, 1}), (TCellPos{2, 1}));
  t.Build({"h"}, {"fixed="}, {}, 1);
  EXPECT_FALSE(t.FirstAnswerCell().Valid());
  EXPECT_FALSE(t.NextAnswerCell({1, 1}).Valid());
}

TEST(AnswerTable, OversizedTablesStayInBounds) {
  std::vector<std::string> lines, sounds;
  for (int i = 0; i < 40; ++i) {
    lines.push_back("$a*b*c*d*e*f*g*=$x=$y=$z=$w=$v=$u=");
    sounds.push_back("s" + std::to_string(i) + ".wav");
  }
  TAnswerTable t;
  t.Build({"1", "2", "3", "4", "5", "6", "7"}, lines, sounds, 5);
  EXPECT_EQ(t.RowCount(), 16);  // 80 cells of 5
  EXPECT_EQ(t.Cell({1, 1}).AnswerCount, AnswersPerCell);
  EXPECT_EQ(t.Cell({15, 5}).Answers[0], "w");
  EXPECT_EQ(t.RowSound(15), "s14.wav");
  EXPECT_EQ(t.RowSound(16), "");
  EXPECT_FALSE(t.Contains({16, 1}));
  EXPECT_FALSE(t.Contains({1, 6}));
  t.Check();
  EXPECT_EQ(t.WrongCount(), 75);
}

}  // namespace
