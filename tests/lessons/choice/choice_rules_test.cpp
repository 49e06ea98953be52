#include "lessons/choice/choice_rules.h"

#include "frame/data/course_items.h"
#include "frame/data/word_sets.h"
#include "support/scripted_random.h"

#include <gtest/gtest.h>

using testing_support::ScriptedRandom;

TEST(ChoiceParse, WithAndWithoutTheLastHash) {
  for (const char* content : {"Q1=a=T_b=#Q2=T_x=y#", "Q1=a=T_b=#Q2=T_x=y", "Q1=a=T_b#Q2=T_x=y=#  "}) {
    SCOPED_TRACE(content);
    const auto qs = ParseChoice(content);
    ASSERT_EQ(qs.size(), 2u);
    EXPECT_EQ(qs[0].Count, 3);
    EXPECT_EQ(qs[0].Entries[1], "Q1");
    EXPECT_EQ(qs[0].Entries[3], "b");
    EXPECT_EQ(qs[0].Right, 3);
    EXPECT_EQ(qs[1].Count, 3);
    EXPECT_EQ(qs[1].Entries[2], "x");
    EXPECT_EQ(qs[1].Right, 2);
  }
}

TEST(ChoiceParse, EndsAndKeepsItsBounds) {
  std::string many;
  for (int i = 0; i < 14; ++i) many += "Q=a=b=c=d=e=f#";
  const auto qs = ParseChoice(many);
  ASSERT_EQ(qs.size(), 10u);
  EXPECT_EQ(qs[0].Count, 5);
  EXPECT_EQ(qs[0].Entries[5], "d");
  EXPECT_TRUE(ParseChoice("   ").empty());
  EXPECT_EQ(ParseChoice("no marks at all").size(), 1u);
  EXPECT_EQ(ParseChoice("Q=a=b#").front().Right, 0);
}

// Only an answer is marked right by "T_": a question text that begins with
// it is still the question.
TEST(ChoiceParse, AQuestionThatBeginsWithTheMarkIsNoAnswer) {
  const std::pair<const char*, int> cases[] = {{"T_Q=a=b#", 0}, {"T_Q=a=T_b#", 3}, {"T_Q=T_a=b", 2}};
  for (const auto& [content, right] : cases) {
    SCOPED_TRACE(content);
    const auto q = ParseChoice(content).front();
    EXPECT_EQ(q.Count, 3);
    EXPECT_EQ(q.Right, right);
  }
}

// Each exchange draws a (0..3) and an offset (0..2) to a different answer
// b; places are 2 + a and 2 + b. The right answer may be taken from either
// place of an exchange, and goes with its text both ways.
TEST(ChoiceShuffle, TheRightAnswerFollowsItsText) {
  struct Case {
    const char* name;
    const char* content;
    std::vector<int> draws;
    int right;  // where the right answer ends up
  };
  const Case cases[] = {
      // (2,4) (5,2) (3,2) (4,5): taken from the first place, twice.
      {"from the first place", "Q=T_right=w1=w2=w3#", {0, 1, 3, 0, 1, 2, 2, 0}, 5},
      // (2,3) takes it from the second place; (4,5) three times leaves it.
      {"from the second place", "Q=w1=T_right=w2=w3#", {0, 0, 2, 0, 2, 0, 2, 0}, 2},
      // (2,4) takes it from the second place, (2,3) from the first, (5,3)
      // from the second again; (2,3) leaves it.
      {"both ways", "Q=w1=w2=T_right=w3#", {0, 1, 0, 0, 3, 1, 0, 0}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto q = ParseChoice(c.content).front();
    ScriptedRandom random(c.draws);
    ShuffleAnswers(q);
    EXPECT_EQ(random.Left(), 0u);
    EXPECT_EQ(q.Right, c.right);
    EXPECT_EQ(q.Entries[static_cast<size_t>(q.Right)], "right");
    EXPECT_EQ(q.Entries[1], "Q");
  }
}

TEST(ChoiceShuffle, FewerThanTwoAnswersDrawNothing) {
  ScriptedRandom random;
  auto q = ParseChoice("Q=T_only#").front();
  ShuffleAnswers(q);
  EXPECT_TRUE(random.ranges.empty());
  EXPECT_EQ(q.Right, 2);
}

TEST(ChoiceCheck, MarksRightWrongAndUnanswered) {
  const auto qs = ParseChoice("A=T_a1=a2=#B=b1=T_b2=#C=T_c1=c2=#D=d1=d2=#");
  std::vector<TChoiceMarks> marks(qs.size());
  SelectAnswer(marks[0], 3);  // wrong
  SelectAnswer(marks[0], 2);  // changed to the right one
  SelectAnswer(marks[1], 2);  // wrong
  SelectAnswer(marks[3], 2);  // no right answer in the question
  EXPECT_EQ(CheckChoice(qs, marks), 1);
  EXPECT_EQ(marks[0].Selected[2], 1);
  EXPECT_EQ(marks[0].Selected[3], 0);
  EXPECT_EQ(marks[0].Exclamation[2] + marks[0].Wrong[2], 0);
  EXPECT_EQ(marks[1].Wrong[2], 1);
  EXPECT_EQ(marks[1].Exclamation[2], 1);
  EXPECT_EQ(marks[1].Selected[3], 1);
  EXPECT_EQ(marks[1].Exclamation[3], 0);
  // Not answered: "!" at the right answer, which shows selected.
  EXPECT_EQ(marks[2].Exclamation[2], 1);
  EXPECT_EQ(marks[2].Selected[2], 1);
  EXPECT_EQ(marks[2].Wrong[2], 0);
  EXPECT_EQ(marks[3].Wrong[2], 1);
  EXPECT_EQ(marks[3].Selected[3], 0);
}

TEST(DefinitionsParse, PairsAndATrailingFragment) {
  const auto pairs = ParseDefinitions("cat*a small animal#dog*a friend#  tail*without end");
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[1].Term, "dog");
  EXPECT_EQ(pairs[1].Definition, "a friend");
  std::string many;
  for (int i = 0; i < 15; ++i) many += "t*d#";
  EXPECT_EQ(ParseDefinitions(many).size(), 12u);
  EXPECT_TRUE(ParseDefinitions("no star#").empty());
}

TEST(DefinitionsBoard, DropsChecksAndShowsTheRightPlaces) {
  TDefinitionBoard b;
  b.Reset(4);
  // Labels 1..4 now show terms 1, 4, 2, 3.
  ScriptedRandom random({0, 0, 1, 2, 1, 1, 2, 0});
  b.Shuffle();
  EXPECT_EQ(random.Left(), 0u);
  int sum = 0;
  for (int k = 1; k <= 4; ++k) sum += b.Own(k);
  EXPECT_EQ(sum, 10);
  EXPECT_EQ(b.RightCount(), 0);  // none placed

  const int own1 = b.Own(1);
  EXPECT_TRUE(b.Drop(1, own1));
  EXPECT_FALSE(b.Drop(2, own1));  // occupied: label 2 goes home
  EXPECT_EQ(b.SlotOf(2), 0);
  EXPECT_EQ(b.LabelIn(own1), 1);
  EXPECT_TRUE(b.Drop(1, own1));  // on its own slot again
  const int other = own1 == 1 ? 2 : 1;
  EXPECT_TRUE(b.Drop(1, other));  // moved: the former slot is free
  EXPECT_EQ(b.LabelIn(own1), 0);
  EXPECT_FALSE(b.Drop(1, 0));
  EXPECT_EQ(b.LabelIn(other), 0);

  b.Drop(3, b.Own(3));
  EXPECT_EQ(b.RightCount(), 1);
  b.ShowRight();
  EXPECT_EQ(b.RightCount(), 4);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(b.LabelIn(b.Own(k)), k);
}

TEST(DefinitionsBoard, OneLabelIsNotShuffled) {
  ScriptedRandom random;
  TDefinitionBoard b;
  b.Reset(1);
  b.Shuffle();
  EXPECT_TRUE(random.ranges.empty());
}

TEST(DefinitionsTest, TakesTheItemsThereAreUpToTen) {
  TCourseItemTable saved = CourseItemTable;
  CourseItemTable = {};
  CourseItemTable.Items.resize(5);
  static const char* texts[] = {"", "one", "two", "three", "four"};
  static const char* polish[] = {"", "jeden", "dwa", "trzy", "cztery"};
  for (int i = 1; i <= 4; ++i) {
    CourseItemTable[i].Id = 100 + i;
    CourseItemTable[i].Text = texts[i];
    CourseItemTable[i].Translation = polish[i];
  }
  CourseItemTable.Count = 4;
  SelectedItems = {};
  SelectedItems.Count = 4;
  SelectedItems.Ids[1] = 101, SelectedItems.Ids[2] = 999, SelectedItems.Ids[3] = 103, SelectedItems.Ids[4] = 104;
  ScriptedRandom random({2, 0, 0});
  const auto pairs = DrawDefinitionsTest();
  ASSERT_EQ(pairs.size(), 3u);  // 999 is not in the course
  EXPECT_EQ(pairs[0].Term, "four");
  EXPECT_EQ(pairs[0].Definition, "cztery");
  EXPECT_EQ(pairs[1].Term, "one");
  EXPECT_EQ(pairs[2].Term, "three");
  SelectedItems = {};
  EXPECT_TRUE(DrawDefinitionsTest().empty());
  CourseItemTable = saved;
}
