// Sentence ordering: the shuffles, the drop rules, the basket and the
// checks up to the one report.
#include "lessons/sentences/sentence_order.h"

#include "frame/random_source.h"
#include "support/scripted_random.h"

#include <gtest/gtest.h>

using testing_support::ScriptedRandom;

namespace {

std::vector<std::string> Without(std::vector<std::string> words) {
  words.pop_back();  // the placeholder
  return words;
}

struct OwnRandom {
  OwnRandom() {
    previous = SetRandomSource(nullptr);
    RandomSource().Seed(5);
  }
  ~OwnRandom() { SetRandomSource(previous); }
  TRandomSource* previous;
};

TEST(SentenceOrderTest, ShufflesNeverHang) {
  OwnRandom random;
  TSentenceOrdering o;
  // One sentence: no pair of indexes to swap.
  o.Start({{"1", "bla bla bla", "tr"}});
  EXPECT_EQ(o.Count(), 1);
  // Every order reads the same: the word shuffle gives up.
  EXPECT_EQ(Without(o.Words()), (std::vector<std::string>{"bla", "bla", "bla"}));
  EXPECT_EQ(o.Words().back(), SentencePlaceholder);

  // Two words stay as they are; three never start right (ignoring case).
  for (int round = 0; round < 50; ++round) {
    o.Start({{"1", "Go home.", ""}, {"2", "I like Tea.", ""}});
    for (int i = 1; i <= 2; ++i) {
      o.ShowSentence(i);
      if (o.CurrentSentence().sentence == "Go home.")
        EXPECT_EQ(o.Answer(), "Go home.");
      else
        EXPECT_NE(o.Answer(), "I like Tea.");
    }
  }
}

// An order that differs from the sentence only in the case of its letters
// reads as the sentence: it is shuffled again.
TEST(SentenceOrderTest, AnOrderRightButForCaseIsShuffledAgain) {
  // First shuffle: (0 1) three times gives "a A b"; the second: (0 2) three
  // times gives "b A a".
  ScriptedRandom draws({0, 1, 0, 1, 0, 1, 0, 2, 0, 2, 0, 2});
  TSentenceOrdering o;
  o.Start({{"1", "A a b", "tr"}});
  EXPECT_EQ(draws.Left(), 0u);
  EXPECT_EQ(Without(o.Words()), (std::vector<std::string>{"b", "A", "a"}));
}

TEST(SentenceOrderTest, TablesKeepFifteenSentencesAndFirstWords) {
  OwnRandom random;
  std::vector<TOrderSentence> many;
  for (int i = 0; i < 20; ++i) many.push_back({std::to_string(i), "a b c", ""});
  TSentenceOrdering o;
  o.Start(many);
  EXPECT_EQ(o.Count(), 15);
  std::string longSentence;
  for (int i = 0; i < 250; ++i) longSentence += "w" + std::to_string(i) + " ";
  o.Start({{"1", longSentence, ""}});
  EXPECT_EQ(o.Words().size(), 200u);
}

TEST(SentenceOrderTest, DropsMoveWordsAsTheRulesSay) {
  // Sentence "a b c d"; the shuffle is scripted to one swap of 1 and 2
  // per step ... : four swaps, each of positions 0 and 1, gives "a b c d"
  // back (read as the sentence), so a second round swaps 0 and 1 once more
  // and then 2 and 3 thrice.
  ScriptedRandom draws({0, 1, 0, 1, 0, 1, 0, 1, /* second round */ 0, 1, 2, 3, 2, 3, 2, 3});
  TSentenceOrdering o;
  o.Start({{"1", "a b c d", ""}});
  ASSERT_EQ(Without(o.Words()), (std::vector<std::string>{"b", "a", "d", "c"}));
  struct Case {
    int dragged, target;
    bool moved;
    std::vector<std::string> after;
  } cases[] = {
      {2, 2, false, {"b", "a", "d", "c"}},       // onto itself
      {2, 3, false, {"b", "a", "d", "c"}},       // onto the next word
      {2, 1, true, {"a", "b", "d", "c"}},        // left: to its place
      {3, 5, true, {"a", "b", "c", "d"}},        // onto the placeholder: to the end
      {5, 1, false, {"a", "b", "c", "d"}},       // the placeholder is not dragged
  };
  for (const Case& c : cases) {
    EXPECT_EQ(o.DropWordOnWord(c.dragged, c.target), c.moved) << c.dragged << "->" << c.target;
    EXPECT_EQ(Without(o.Words()), c.after) << c.dragged << "->" << c.target;
  }
  EXPECT_EQ(o.Answer(), "a b c d");
}

TEST(SentenceOrderTest, TheBasketHoldsTwentySixWords) {
  OwnRandom random;
  std::string s;
  for (int i = 0; i < 30; ++i) s += "w" + std::to_string(i) + " ";
  TSentenceOrdering o;
  o.Start({{"1", s, ""}});
  for (int i = 0; i < 26; ++i) ASSERT_TRUE(o.DropWordOnBasket(1));
  EXPECT_FALSE(o.DropWordOnBasket(1));  // the 27th
  EXPECT_EQ(o.Basket().size(), 26u);
  EXPECT_EQ(o.Words().size(), 5u);
  const std::string first = o.Basket()[0];
  EXPECT_TRUE(o.DropBasketOnWord(1, 2));
  EXPECT_EQ(o.Words()[1], first);
  EXPECT_EQ(o.Basket().size(), 25u);
}

TEST(SentenceOrderTest, AWrongSentenceComesBackAndTheScoreIsReportedOnce) {
  OwnRandom random;
  std::vector<std::array<int, 3>> reports;
  TSentenceOrdering o;
  o.Report = [&](int r, int w, int t) { reports.push_back({r, w, t}); };
  o.Start({{"1", "Go home.", ""}, {"2", "Sit down.", ""}});
  const int first = o.Current();
  // Wrong: the two words swapped.
  ASSERT_TRUE(o.DropWordOnWord(2, 1));
  ASSERT_TRUE(o.Check());
  EXPECT_FALSE(o.LastRight());
  EXPECT_TRUE(o.WaitingForNext());
  ASSERT_TRUE(o.Check());  // next
  EXPECT_NE(o.Current(), first);
  ASSERT_TRUE(o.Check());  // right
  EXPECT_TRUE(o.LastRight());
  ASSERT_TRUE(o.Check());  // next: the wrong one again
  EXPECT_EQ(o.Current(), first);
  ASSERT_TRUE(o.Check());
  EXPECT_TRUE(o.Finished());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], (std::array<int, 3>{2, 1, 2}));
  EXPECT_FALSE(o.Check());
  EXPECT_EQ(reports.size(), 1u);
}

}  // namespace
