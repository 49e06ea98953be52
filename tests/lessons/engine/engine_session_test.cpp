// The engine's session: the order of positions, the counts, the wrong
// choices, the checking of answers and when the score is reported.
#include "lessons/engine/engine_session.h"
#include "lessons/engine/exercise_table.h"
#include "lessons/engine/question_layout.h"

#include "frame/navigation.h"
#include "frame/random_source.h"
#include "lessons/engine/engine_support.h"
#include "support/scripted_random.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

// A comment line as the expectations print it.
void PrintTo(const TCommentLine& l, std::ostream* os) {
  static const char* const scripts[] = {"Polish", "Course", "Typed"};
  *os << scripts[static_cast<int>(l.script)] << " \"" << l.text << "\"";
}

using engine_test::Item;
using testing_support::ScriptedRandom;

namespace {

struct Reports {
  std::vector<std::array<int, 3>> calls;
  void Attach(TEngineSession& s) {
    s.Report = [this](int c, int w, int t) { calls.push_back({c, w, t}); };
  }
};

TCommentLine Polish(std::string s) { return {TCommentScript::Polish, std::move(s)}; }
TCommentLine Foreign(std::string s) { return {TCommentScript::Course, std::move(s)}; }
TCommentLine Typed(std::string s) { return {TCommentScript::Typed, std::move(s)}; }

std::vector<Item> Words(int n) {
  static const char* const texts[] = {"apple", "bread", "cheese", "dog", "egg", "fish", "grape", "ham"};
  static const char* const tr[] = {"jabłko", "chleb", "ser", "pies", "jajko", "ryba", "winogrono", "szynka"};
  std::vector<Item> items;
  for (int i = 0; i < n; ++i) {
    Item it;
    it.id = i + 1;
    it.text = texts[i];
    it.altTranslation = tr[i];
    it.recording = "1";
    items.push_back(it);
  }
  return items;
}

class EngineSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_test::ResetSettings();
    SubstitutionPairs = TSubstitutionPairs();
  }
  void TearDown() override { engine_test::ResetSettings(); }

  // Builds the table for `kind` and starts it.
  void Start(int kind) {
    Wypeln_Tab_Cw();
    CurrentKind = kind;
    session.Reset();
  }

  TEngineSession session;
  Reports reports;
};

TEST_F(EngineSessionTest, ASetOfFourKeepsItsOrderAndASetOfFiveIsShuffled) {
  {
    ScriptedRandom none;  // any draw fails the test
    engine_test::UseSet(Words(4));
    Start(6);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(EngineItemList[static_cast<size_t>(i)], i);
  }
  {
    // n = Round(0.6 * 5) = 3, raised to 5 swaps; each draw differs from i
    // and from the previous draw (1 before the first): the scripted 0 (=1)
    // for i = 1 is drawn again.
    ScriptedRandom draws({0, 1, 2, 0, 3, 4, 3});
    engine_test::UseSet(Words(5));
    Start(6);
    EXPECT_EQ(draws.Left(), 0u);
    std::multiset<int> items(EngineItemList.begin() + 1, EngineItemList.begin() + 6);
    EXPECT_EQ(items, (std::multiset<int>{1, 2, 3, 4, 5}));
    bool moved = false;
    for (int i = 1; i <= 5; ++i) moved = moved || EngineItemList[static_cast<size_t>(i)] != i;
    EXPECT_TRUE(moved);
  }
}

TEST_F(EngineSessionTest, ARightAnswerOfTwoOwedComesBackOnceAndAWrongOneLeavesTheCount) {
  engine_test::UseSet(Words(2));
  Start(6);
  reports.Attach(session);
  for (int i = 1; i <= 2; ++i) ItemKindTable[static_cast<size_t>(i)][6].repetitions = 2;

  std::vector<int> asked;
  ASSERT_TRUE(session.NextItem());
  while (session.Asking()) {
    const int pos = session.Pointer();
    asked.push_back(pos);
    const int owed = ItemKindTable[static_cast<size_t>(pos)][6].repetitions;
    // The first question of position 1 is answered wrongly.
    const bool wrong = asked.size() == 1;
    ASSERT_TRUE(session.Type(wrong ? "nonsense" : session.Question().expected));
    EXPECT_EQ(ItemKindTable[static_cast<size_t>(pos)][6].repetitions, wrong ? owed : owed - 1);
    ASSERT_TRUE(session.Next());
  }
  EXPECT_EQ(asked, (std::vector<int>{1, 2, 1, 2, 1}));
  EXPECT_EQ(CorrectCount, 4);
  EXPECT_EQ(WrongCount, 1);
  EXPECT_EQ(ItemKindTable[1][6].attempts, 3);
  EXPECT_TRUE(ItemKindTable[1][6].done);
  ASSERT_EQ(reports.calls.size(), 1u);
  EXPECT_EQ(reports.calls[0], (std::array<int, 3>{4, 1, 2}));
}

TEST_F(EngineSessionTest, AFinishedKindIgnoresEveryFurtherAnswerUntilItStartsAgain) {
  engine_test::UseSet(Words(1));
  Start(9);  // self-assessment at once
  reports.Attach(session);
  ASSERT_TRUE(session.NextItem());
  ASSERT_TRUE(session.SelfAssess(true));
  ASSERT_EQ(reports.calls.size(), 1u);
  EXPECT_TRUE(session.Finished());
  EXPECT_FALSE(session.SelfAssess(true));
  EXPECT_FALSE(session.SelfAssess(false));
  EXPECT_FALSE(session.Next());
  EXPECT_FALSE(session.ReportOnLeave(209, 1, 300));
  EXPECT_EQ(reports.calls.size(), 1u);
  EXPECT_EQ(CorrectCount, 1);
  EXPECT_EQ(WrongCount, 0);

  Start(9);
  EXPECT_FALSE(session.Finished());
  ASSERT_TRUE(session.NextItem());
  EXPECT_TRUE(session.SelfAssess(false));
}

TEST_F(EngineSessionTest, LeavingAKindReportsOnlyAfterAnAnswerAndOnlyOnce) {
  engine_test::UseSet(Words(3));
  Start(5);
  reports.Attach(session);
  ASSERT_TRUE(session.NextItem());
  EXPECT_FALSE(session.ReportOnLeave(203));  // nothing answered yet
  ASSERT_TRUE(session.Type("x"));
  EXPECT_FALSE(session.ReportOnLeave(200));  // the word list's code reports nothing
  EXPECT_TRUE(session.ReportOnLeave(203));
  EXPECT_FALSE(session.ReportOnLeave(203));
  ASSERT_EQ(reports.calls.size(), 1u);
  EXPECT_EQ(reports.calls[0], (std::array<int, 3>{0, 1, 3}));
}

TEST_F(EngineSessionTest, KindSevenChoosesWithThreePlacesAndTheFourthDoesNothing) {
  CourseLanguage = 2;
  engine_test::UseSet({Item{.id = 1, .text = "der Tisch", .altTranslation = "stół"}});
  Start(7);
  ASSERT_TRUE(session.NextItem());
  const TEngineQuestion& q = session.Question();
  EXPECT_EQ(q.shown, " Tisch");  // from the fourth character
  EXPECT_EQ(q.rightChoice, 1);
  EXPECT_EQ(q.choices[3], "das");
  EXPECT_TRUE(q.choices[4].empty());
  EXPECT_FALSE(session.Choose(4));
  EXPECT_FALSE(session.Answered());
  EXPECT_TRUE(session.Choose(2));
  EXPECT_FALSE(session.Correct());
  EXPECT_EQ(session.Typed(), "die");
  EXPECT_FALSE(session.Choose(1));  // answered
}

TEST_F(EngineSessionTest, WrongTypedAnswerPlaysTheBuzzerThenTheAnswerSound) {
  ProgramDir = "P\\";
  engine_test::UseSet(Words(1));
  Start(6);
  ASSERT_TRUE(session.NextItem());
  EXPECT_TRUE(session.Question().questionSound.empty());
  ASSERT_FALSE(session.Question().answerSound.empty());
  ASSERT_TRUE(session.Type("pear"));
  EXPECT_EQ(session.FeedbackText(), 50);
  EXPECT_EQ(session.Verdict(), 2);
  EXPECT_EQ(session.FeedbackPlays(), (std::vector<std::string>{"P\\zla.wav", session.Question().answerSound}));
}

TEST_F(EngineSessionTest, VerbTypedWithToIsRightThroughAnAlternativeAndDropsTheAnswerSound) {
  engine_test::UseSet({Item{.id = 1, .partOfSpeech = 3, .text = "go", .altTranslation = "iść", .recording = "2"}});
  Start(6);
  ASSERT_TRUE(session.NextItem());
  ASSERT_TRUE(session.Type("to  go"));
  EXPECT_TRUE(session.Correct());
  EXPECT_EQ(session.FeedbackText(), 49);
  EXPECT_EQ(session.Verdict(), 0);
  EXPECT_TRUE(session.FeedbackPlays().empty());
  EXPECT_TRUE(session.Question().answerSound.empty());
  EXPECT_EQ(session.FeedbackComment().front(), (TCommentLine{TCommentScript::Course, "go"}));
}

TEST_F(EngineSessionTest, RevealThenSelfAssessScoresWithoutFeedbackPage) {
  engine_test::UseSet(
      {Item{.id = 60001, .text = "I <am> home.", .altTranslation = "Jestem w domu.", .recording = "3"}});
  Start(14);
  ASSERT_TRUE(session.NextItem());
  EXPECT_EQ(session.Question().shown, "Jestem w domu.");
  EXPECT_FALSE(session.SelfAssess(true));  // the buttons are not up yet
  ASSERT_TRUE(session.RevealAnswer());
  EXPECT_EQ(session.RightAnswer(), "I am home.");
  EXPECT_EQ(session.FeedbackPlays(), std::vector<std::string>{session.Question().answerSound});
  ASSERT_TRUE(session.SelfAssess(false));
  EXPECT_EQ(WrongCount, 1);
  EXPECT_TRUE(session.Asking());  // the position is still owed
}

// Every kind the table holds, asked about one word: what the question says
// and shows, in which language, what it expects and what it plays.
TEST_F(EngineSessionTest, EachKindAsksShowsAndExpectsWhatItsTableLineSays) {
  PluralSwitch = true;
  engine_test::UseSet({Item{.id = 1,
                            .text = "house",
                            .altTranslation = "domek",
                            .recording = "4",
                            .plural = "houses",
                            .note = "n",
                            .translation = "dom"}});
  CourseItemTable[1].SentenceFlag = true;  // gives the descriptions of kinds 1 and 3 a text
  std::string description1, description3;
  ItemDescription(1, 1, description1);
  ItemDescription(1, 3, description3);
  ASSERT_NE(description1, description3);
  const TCommentLines d1 = {Polish(description1)}, d3 = {Polish(description3)};
  struct Case {
    int kind, instruction;
    bool questionPolish, answerPolish;
    std::string shown, expected;
    bool soundAtOnce;
    TCommentLines comment;
  };
  const Case cases[] = {
      {1, 30, true, false, "", "house", true, {}},
      {2, 31, false, true, "house", "dom", true, {}},
      {3, 32, false, true, "", "dom", true, d1},
      {4, 33, true, false, "dom", "house", false, {}},
      {5, 34, true, false, "", "house", true, d3},
      {6, 35, true, false, "dom", "house", false, d3},
      {8, 37, false, true, "house", "houses", false, {Polish("dom"), Polish("n")}},
      {9, 39, false, true, "house", "house", true, {Polish("dom"), Polish("n"), Typed("")}},
      {13, 43, false, true, "house", "domek", true, {}},
      {14, 44, true, false, "domek", "house", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Start(c.kind);
    ASSERT_TRUE(session.NextItem());
    const TEngineQuestion& q = session.Question();
    ASSERT_NE(q.setup, nullptr);
    EXPECT_EQ(q.instruction, c.instruction);
    EXPECT_EQ(q.setup->questionPolish, c.questionPolish);
    EXPECT_EQ(q.setup->answerPolish, c.answerPolish);
    EXPECT_EQ(q.shown, c.shown);
    EXPECT_EQ(q.expected, c.expected);
    EXPECT_FALSE(q.answerSound.empty());
    EXPECT_EQ(!q.questionSound.empty(), c.soundAtOnce);
    EXPECT_EQ(q.comment, c.comment);
  }
  for (int never : {10, 11, 12}) EXPECT_EQ(KindSetup(never), nullptr);
}

// The comment after an answer: each line says how its bytes are written,
// so the screen draws the Polish lines in 1250 whatever the course, the
// foreign text in the course's code page and the learner's comment as typed.
TEST_F(EngineSessionTest, TheCommentAfterAnAnswerKeepsEachLineInItsOwnScript) {
  PluralSwitch = true;  // kind 8 is asked
  engine_test::UseSet({Item{.id = 1,
                            .partOfSpeech = 3,
                            .text = "go",
                            .altTranslation = "iść",
                            .recording = "2",
                            .plural = "went",
                            .note = "uwaga",
                            .translation = "chodzić"}});
  CourseItemTable[1].Work2 = "mój komentarz";
  const TCommentLine note = Polish("uwaga"), mine = Typed("mój komentarz");
  enum Answer { ChooseRight, Reveal, Type };
  struct Case {
    int kind;
    Answer answer;
    const char* typed;
    TCommentLines comment;
  };
  const Case cases[] = {
      {1, ChooseRight, "", {Polish("chodzić"), note, mine}},
      {2, ChooseRight, "", {note, mine}},
      {3, Reveal, "", {note, mine}},
      {5, Type, "go", {Polish("chodzić"), note, mine}},
      {6, Type, "go", {note, mine}},
      {6, Type, "to go", {Foreign("go"), note, mine}},  // right only through an alternative
      {8, Type, "went", {Polish("chodzić"), note, mine}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.typed);
    Start(c.kind);
    ASSERT_TRUE(session.NextItem());
    switch (c.answer) {
      case ChooseRight: ASSERT_TRUE(session.Choose(session.Question().rightChoice)); break;
      case Reveal: ASSERT_TRUE(session.RevealAnswer()); break;
      case Type: ASSERT_TRUE(session.Type(c.typed)); break;
    }
    EXPECT_EQ(session.FeedbackComment(), c.comment);
  }
}

// A word with markup: typed in kinds 5 and 6 without it, the answer is
// right and the right answer shows no brackets; kind 9 says its text holds
// a blank.
TEST_F(EngineSessionTest, TypedKindsCompareAndShowTheForeignTextWithoutItsMarkup) {
  engine_test::UseSet(
      {Item{.id = 30, .partOfSpeech = 3, .text = "to <cook>", .altTranslation = "gotować", .recording = "5"}});
  for (int kind : {5, 6}) {
    SCOPED_TRACE(kind);
    Start(kind);
    ASSERT_TRUE(session.NextItem());
    EXPECT_EQ(session.Question().expected, "to cook");
    ASSERT_TRUE(session.Type("to cook"));
    EXPECT_TRUE(session.Correct());
    EXPECT_EQ(session.FeedbackText(), 48);
    EXPECT_EQ(session.RightAnswer(), "to cook");
    Start(kind);
    ASSERT_TRUE(session.NextItem());
    ASSERT_TRUE(session.Type("to bake"));
    EXPECT_FALSE(session.Correct());
    EXPECT_EQ(session.RightAnswer(), "to cook");
  }
  Start(9);
  ASSERT_TRUE(session.NextItem());
  EXPECT_EQ(session.Question().instruction, 38);
}

// With two right answers owed by each position, a perfect run is 100 %:
// the report and the statistics count what the kind owes in all.
TEST_F(EngineSessionTest, APerfectRunWithRepetitionsIsAHundredPercent) {
  UserSettings.RepetitionOption = 1;
  engine_test::UseSet(Words(3));
  ASSERT_EQ(RepetitionMode(), 2);
  Start(6);
  reports.Attach(session);
  ASSERT_TRUE(session.NextItem());
  while (session.Asking()) {
    ASSERT_TRUE(session.Type(session.Question().expected));
    ASSERT_TRUE(session.Next());
  }
  ASSERT_EQ(reports.calls.size(), 1u);
  EXPECT_EQ(reports.calls[0], (std::array<int, 3>{6, 0, 6}));
  const std::string stat = session.StatText();
  EXPECT_EQ(stat.substr(stat.size() - 6), " 100 %");
}

// The article is the first three letters lower-cased, whatever their case
// in the course text.
TEST_F(EngineSessionTest, KindSevenTakesTheArticleInLowerCase) {
  CourseLanguage = 2;
  const struct {
    const char* text;
    int right;
  } cases[] = {{"Der Tisch", 1}, {"DIE Lampe", 2}, {"das Buch", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    engine_test::UseSet({Item{.id = 1, .text = c.text, .altTranslation = "x"}});
    Start(7);
    ASSERT_TRUE(session.NextItem());
    EXPECT_EQ(session.Question().rightChoice, c.right);
    ASSERT_TRUE(session.Choose(c.right));
    EXPECT_TRUE(session.Correct());
  }
}

// The distractor pool: which items each pass takes, and when a pass runs.
TEST_F(EngineSessionTest, TheDistractorPoolTakesItsPassesInOrder) {
  using V = std::vector<std::string>;
  // Kind 2, group 7: the translations of the group's words (code below 5);
  // a group of 5 or more gets no second pass.
  engine_test::UseSet({Item{.id = 1, .text = "ant", .altTranslation = "mrówka", .group = 7},
                       Item{.id = 2, .text = "bee", .altTranslation = "pszczoła", .group = 7},
                       Item{.id = 3, .partOfSpeech = 5, .text = "a bee!", .altTranslation = "zdanie", .group = 7},
                       Item{.id = 4, .text = "axe", .altTranslation = "siekiera", .group = 8}});
  EXPECT_EQ(FillPool(CourseItemTable[1], 2), (V{"mrówka", "pszczoła"}));
  // Group below 5: the second pass adds every item of the group.
  for (int i = 1; i <= 4; ++i) CourseItemTable[i].Group -= 5;
  EXPECT_EQ(FillPool(CourseItemTable[1], 2), (V{"mrówka", "pszczoła", "mrówka", "pszczoła", "zdanie"}));
  for (int i = 1; i <= 4; ++i) CourseItemTable[i].Group += 5;
  // Kinds 1 and 4: the same initial twice, then the group.
  const V latin = {"ant", "axe", "ant", "axe", "ant", "bee"};
  EXPECT_EQ(FillPool(CourseItemTable[1], 1), latin);
  EXPECT_EQ(FillPool(CourseItemTable[1], 4), latin);
  // Russian: the group first, then the initial, then the group again.
  CourseLanguage = 6;
  EXPECT_EQ(FillPool(CourseItemTable[1], 4), (V{"ant", "bee", "ant", "axe", "ant", "bee"}));
  // A pool of 13 after the group pass takes no further pass.
  std::vector<Item> big;
  static const char* const words[] = {"a1", "b2", "c3",  "d4",  "e5",  "f6",  "g7",
                                      "h8", "i9", "j10", "k11", "l12", "m13", "a14"};
  for (int i = 0; i < 14; ++i)
    big.push_back(Item{.id = i + 1, .text = words[i], .altTranslation = words[i], .group = i < 13 ? 7 : 8});
  engine_test::UseSet(big);
  EXPECT_EQ(FillPool(CourseItemTable[1], 4).size(), 13u);
  CourseLanguage = 1;
  // The same initial twice (4 entries), then the group of 13.
  EXPECT_EQ(FillPool(CourseItemTable[1], 4).size(), 17u);
}

// The wrong choices always end and never repeat a text, whatever the pool:
// few distinct candidates, duplicates, empty entries, a course of 161
// items or fewer.
TEST(DrawChoicesTest, WrongChoicesAlwaysEndAndNeverRepeat) {
  std::mt19937 gen(7);
  TRandomSource* previous = SetRandomSource(nullptr);
  RandomSource().Seed(11);
  const std::vector<std::string> names = {"a", "b", "c", "d", "e"};
  for (int round = 0; round < 400; ++round) {
    const int distinct = static_cast<int>(gen() % 4);  // 0..3 candidates besides the right one
    std::vector<std::string> pool;
    const int poolSize = static_cast<int>(gen() % 12);
    for (int i = 0; i < poolSize; ++i) {
      const int pick = static_cast<int>(gen() % (distinct + 2));
      pool.push_back(pick == 0 ? "R" : pick <= distinct ? names[static_cast<size_t>(pick - 1)] : "");
    }
    std::vector<std::string> course;
    const int courseSize = static_cast<int>(gen() % 162);
    for (int i = 0; i < courseSize; ++i) course.push_back(gen() % 3 == 0 ? "R" : "");
    const int right = 1 + static_cast<int>(gen() % 4);
    const auto places = DrawChoices(right, "R", pool, course, courseSize - 161);
    std::set<std::string> seen;
    int filled = 0;
    for (int p = 1; p <= 4; ++p) {
      const std::string& s = places[static_cast<size_t>(p)];
      if (p == right) {
        EXPECT_EQ(s, "R");
        continue;
      }
      if (s.empty()) continue;
      ++filled;
      EXPECT_NE(s, "R");
      EXPECT_TRUE(seen.insert(s).second) << "repeated " << s;
    }
    std::set<std::string> available;
    for (const std::string& s : pool)
      if (!s.empty() && s != "R") available.insert(s);
    EXPECT_EQ(filled, std::min<int>(3, static_cast<int>(available.size()))) << "round " << round;
  }
  SetRandomSource(previous);
}

TEST(DrawChoicesTest, ALargePoolIsDrawnFromAsTheRulesSay) {
  std::vector<std::string> pool;
  for (int i = 1; i <= 40; ++i) pool.push_back("w" + std::to_string(i));
  // Place 1 takes pool entry 7; place 2 draws entry 7 again, rejected, so
  // its range narrows to 30 and entry 30 is taken; place 4 takes entry 2.
  ScriptedRandom draws({6, 6, 29, 1});
  const auto places = DrawChoices(3, "R", pool, {}, 0);
  EXPECT_EQ(places[1], "w7");
  EXPECT_EQ(places[2], "w30");
  EXPECT_EQ(places[4], "w2");
  EXPECT_EQ(draws.ranges, (std::vector<int>{40, 40, 30, 40}));
}

TEST(QuestionLayoutTest, TokensFlowInLinesWithMarksAndBlueRuns) {
  // Every character 10 pixels wide, lines 20 high, a frame of 120.
  auto measure = [](const std::string& s) { return static_cast<int>(s.size()) * 10; };
  const auto pieces = LayoutQuestion("I <like> tea , very much.@Yes", true, 120, measure, 20);
  std::vector<std::string> texts;
  for (const auto& p : pieces) texts.push_back(p.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"I", "like", "tea", ",", "very", "much.", "Yes"}));
  // "I " 0, "like " 20 blue, "tea" 70 (no blank before ","), "," 100 stays
  // on the line (a mark never starts one), "very " passes 116: next line.
  EXPECT_EQ(pieces[0].x, 0);
  EXPECT_TRUE(pieces[1].blue);
  EXPECT_EQ(pieces[1].x, 20);
  EXPECT_FALSE(pieces[2].blue);
  EXPECT_EQ(pieces[2].x, 70);
  EXPECT_EQ(pieces[3].y, 0);
  EXPECT_EQ(pieces[4].x, 0);
  EXPECT_EQ(pieces[4].y, 20);
  EXPECT_EQ(pieces[6].x, 0);  // "@" starts a line
  EXPECT_EQ(pieces[6].y, 40);

  // Unmarked, "<" and ">" are text; a long text keeps every token.
  std::string many;
  for (int i = 0; i < 80; ++i) many += "w ";
  EXPECT_EQ(LayoutQuestion(many, false, 100, measure, 20).size(), 80u);
  EXPECT_EQ(LayoutQuestion("a < b", false, 100, measure, 20).size(), 3u);
  EXPECT_TRUE(IsLongQuestion(std::string(51, 'x'), 2));
  EXPECT_FALSE(IsLongQuestion(std::string(50, 'x'), 9));
  EXPECT_TRUE(IsLongQuestion("short", 13));
}

}  // namespace
