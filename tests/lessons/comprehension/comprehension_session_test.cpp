#include "lessons/comprehension/comprehension_session.h"

#include "support/scripted_random.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using testing_support::ScriptedRandom;
using Outcome = TComprehensionSession::Outcome;
using State = TComprehensionSession::State;

namespace {

// A table of entries (name, question count); every question's answers are
// "R", "W1", "W2".
TComprehensionTable Table(std::initializer_list<std::pair<const char*, int>> entries) {
  TComprehensionTable t;
  t.Items.resize(1);
  for (const auto& [name, n] : entries) {
    TComprehension c;
    c.Name = name;
    c.QuestionCount = std::min(n, ComprehensionQuestionCapacity);
    for (int q = 1; q <= c.QuestionCount; ++q) c.Questions[static_cast<size_t>(q)] = {"s.wav", "Text", "-", "R", "W1", "W2"};
    t.Items.push_back(c);
    ++t.Count;
  }
  return t;
}

TEST(ComprehensionSession, EveryEntryOfTheNameUpToTwentyAndExactlyTwoAnswersExchanged) {
  const TComprehensionTable t = Table({{"demo", 15}, {"other", 3}, {"demo", 15}});
  TComprehensionSession s;
  EXPECT_EQ(s.Load(t, "demo"), 20);
  EXPECT_EQ(s.Load(t, "none"), 0);

  // Draws of a and b (0-based): 1<->2, a repeat then 2<->3, 1<->3.
  ScriptedRandom r({0, 1, 2, 2, 1, 2, 0, 2});
  TComprehensionSession three;
  ASSERT_EQ(three.Load(Table({{"x", 3}}), "x"), 3);
  EXPECT_EQ(r.Left(), 0u);
  const struct {
    std::array<const char*, 3> answers;
    int right;
  } expected[] = {{{"W1", "R", "W2"}, 2}, {{"R", "W2", "W1"}, 1}, {{"W2", "W1", "R"}, 3}};
  for (int q = 1; q <= 3; ++q) {
    const TComprehensionItem& item = three.Question(q);
    for (int a = 1; a <= 3; ++a) EXPECT_EQ(item.Answers[static_cast<size_t>(a)], expected[q - 1].answers[static_cast<size_t>(a - 1)]) << q;
    EXPECT_EQ(item.Right, expected[q - 1].right) << q;
    EXPECT_EQ(item.Answers[static_cast<size_t>(item.Right)], "R");
  }
}

// The right answer drawn as the second of the two exchanged places: it
// moves to the first drawn place.
TEST(ComprehensionSession, TheRightAnswerDrawnSecondMovesToTheFirstDrawnPlace) {
  ScriptedRandom r({1, 0, 2, 0});  // 2<->1, 3<->1
  TComprehensionSession s;
  ASSERT_EQ(s.Load(Table({{"x", 2}}), "x"), 2);
  EXPECT_EQ(s.Question(1).Right, 2);
  EXPECT_EQ(s.Question(1).Answers[1], "W1");
  EXPECT_EQ(s.Question(2).Right, 3);
  EXPECT_EQ(s.Question(2).Answers[1], "W2");
  for (int q = 1; q <= 2; ++q) EXPECT_EQ(s.Question(q).Answers[static_cast<size_t>(s.Question(q).Right)], "R");
  EXPECT_EQ(s.Answer(2), Outcome::Right);
}

TEST(ComprehensionSession, AnswersPauseAfterWrongAndReportAtTheEnd) {
  ScriptedRandom r({1, 2, 1, 2, 1, 2, 1, 2});  // 2<->3: the right answer stays first
  TComprehensionSession s;
  ASSERT_EQ(s.Load(Table({{"d", 4}}), "d"), 4);
  EXPECT_FALSE(s.Leave());  // nothing answered
  EXPECT_EQ(s.Answer(1), Outcome::Right);
  EXPECT_EQ(s.Phase(), State::Answered);
  EXPECT_EQ(s.Answer(2), Outcome::Ignored);  // a second click changes nothing
  EXPECT_EQ(s.RightCount(), 1);
  EXPECT_EQ(s.WrongCount(), 0);
  EXPECT_FALSE(s.Next());
  EXPECT_EQ(s.Current(), 2);
  EXPECT_EQ(s.Answer(3), Outcome::Wrong);
  EXPECT_EQ(s.Phase(), State::Waiting);
  EXPECT_FALSE(s.Next());  // the result is not shown yet
  EXPECT_EQ(s.Answer(1), Outcome::Ignored);
  s.EndPause();
  EXPECT_EQ(s.Phase(), State::Answered);
  EXPECT_FALSE(s.LastRight());
  EXPECT_FALSE(s.Next());
  s.Answer(1);
  s.Next();
  s.Answer(1);
  const auto report = s.Next();
  ASSERT_TRUE(report);
  EXPECT_EQ(report->Correct, 3);
  EXPECT_EQ(report->Wrong, 1);
  EXPECT_EQ(report->Total, 4);
  EXPECT_FALSE(s.Next());
  EXPECT_FALSE(s.Leave());
}

TEST(ComprehensionSession, LeavingMidwayReportsWithTheFullCountOnce) {
  ScriptedRandom r({0, 1, 0, 1, 0, 1});
  TComprehensionSession s;
  ASSERT_EQ(s.Load(Table({{"d", 3}}), "d"), 3);
  s.Answer(1);  // wrong: answers 1 and 2 were exchanged
  const auto report = s.Leave();
  ASSERT_TRUE(report);
  EXPECT_EQ(report->Correct, 0);
  EXPECT_EQ(report->Wrong, 1);
  EXPECT_EQ(report->Total, 3);
  EXPECT_FALSE(s.Leave());
}

}  // namespace
