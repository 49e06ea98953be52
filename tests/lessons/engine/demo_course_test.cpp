// Every word set of the English demo course builds its exercise table, and
// the open positions per kind are those counted by hand from the course's
// items: words have kinds 2, 4, 6, 13 and 14, those with a recording 1, 3,
// 5 and 9 too, a word with markup loses 13 and 14 ("to <cook>"); sentences
// have kinds 9, 13 and 14 (they stand in the word file, which gives them
// their second translation). Words 29 and 31 have no recording.
#include "lessons/engine/exercise_table.h"

#include "lessons/engine/answer_check.h"
#include "lessons/engine/engine_session.h"

#include "lessons/engine/engine_support.h"

#include <QDir>
#include <gtest/gtest.h>

#include <array>
#include <set>

namespace {

class DemoCourseTable : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { engine_test::LoadDemoCourse(); }
  static void TearDownTestSuite() { engine_test::ResetSettings(); }
};

struct SetCount {
  const char* file;
  std::array<int, 15> open;  // [1..14]: kinds 1..14; [0] unused
};

// Kinds:                                      1   2   3   4   5   6  7  8   9 10 11 12  13  14
const SetCount kSets[] = {
    {"cw_czas_slowka.bc3", {0, 13, 13, 13, 13, 13, 13, 0, 0, 13, 0, 0, 0, 13, 13}},
    {"cw_czas_zdania.bc3", {0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 6, 6}},
    {"cw_czlowiek_slowka.bc3", {0, 10, 10, 10, 10, 10, 10, 0, 0, 10, 0, 0, 0, 10, 10}},
    {"cw_czlowiek_zdania.bc3", {0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 6, 6}},
    {"cw_dom_slowka.bc3", {0, 29, 31, 29, 31, 29, 31, 0, 0, 29, 0, 0, 0, 30, 30}},
    {"cw_dom_zdania.bc3", {0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 6, 6}},
    {"cw_hobby_slowka.bc3", {0, 5, 5, 5, 5, 5, 5, 0, 0, 5, 0, 0, 0, 5, 5}},
    {"cw_hobby_zdania.bc3", {0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 6, 6}},
    {"cw_jedzenie_slowka.bc3", {0, 20, 20, 20, 20, 20, 20, 0, 0, 20, 0, 0, 0, 20, 20}},
    {"cw_jedzenie_zdania.bc3", {0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 6, 6}},
    {"cw_kultura_slowka.bc3", {0, 5, 5, 5, 5, 5, 5, 0, 0, 5, 0, 0, 0, 5, 5}},
    {"cw_kultura_zdania.bc3", {0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 6, 6}},
    {"cw_media_slowka.bc3", {0, 6, 6, 6, 6, 6, 6, 0, 0, 6, 0, 0, 0, 6, 6}},
    {"cw_media_zdania.bc3", {0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 6, 6}},
    {"cw_miasto_slowka.bc3", {0, 15, 15, 15, 15, 15, 15, 0, 0, 15, 0, 0, 0, 15, 15}},
    {"cw_miasto_zdania.bc3", {0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 6, 6}},
    {"cw_pieniadze_slowka.bc3", {0, 5, 5, 5, 5, 5, 5, 0, 0, 5, 0, 0, 0, 5, 5}},
    {"cw_pieniadze_zdania.bc3", {0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 6, 6}},
    {"cw_podroz_slowka.bc3", {0, 19, 19, 19, 19, 19, 19, 0, 0, 19, 0, 0, 0, 19, 19}},
    {"cw_podroz_zdania.bc3", {0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 6, 6}},
    {"cw_pogoda_slowka.bc3", {0, 10, 10, 10, 10, 10, 10, 0, 0, 10, 0, 0, 0, 10, 10}},
    {"cw_pogoda_zdania.bc3", {0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 6, 6}},
    {"cw_praca_slowka.bc3", {0, 12, 12, 12, 12, 12, 12, 0, 0, 12, 0, 0, 0, 12, 12}},
    {"cw_praca_zdania.bc3", {0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 6, 6}},
    {"cw_sport_slowka.bc3", {0, 10, 10, 10, 10, 10, 10, 0, 0, 10, 0, 0, 0, 10, 10}},
    {"cw_sport_zdania.bc3", {0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 6, 6}},
    {"cw_szkola_slowka.bc3", {0, 15, 15, 15, 15, 15, 15, 0, 0, 15, 0, 0, 0, 15, 15}},
    {"cw_szkola_zdania.bc3", {0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 6, 6}},
    {"cw_test_czas.bc3", {0, 10, 10, 10, 10, 10, 10, 0, 0, 10, 0, 0, 0, 10, 10}},
    {"cw_test_czlowiek.bc3", {0, 10, 10, 10, 10, 10, 10, 0, 0, 10, 0, 0, 0, 10, 10}},
    {"cw_test_dom.bc3", {0, 10, 10, 10, 10, 10, 10, 0, 0, 10, 0, 0, 0, 10, 10}},
    {"cw_test_hobby.bc3", {0, 5, 5, 5, 5, 5, 5, 0, 0, 10, 0, 0, 0, 10, 10}},
    {"cw_test_jedzenie.bc3", {0, 10, 10, 10, 10, 10, 10, 0, 0, 10, 0, 0, 0, 10, 10}},
    {"cw_test_kultura.bc3", {0, 5, 5, 5, 5, 5, 5, 0, 0, 10, 0, 0, 0, 10, 10}},
    {"cw_test_media.bc3", {0, 6, 6, 6, 6, 6, 6, 0, 0, 10, 0, 0, 0, 10, 10}},
    {"cw_test_miasto.bc3", {0, 10, 10, 10, 10, 10, 10, 0, 0, 10, 0, 0, 0, 10, 10}},
    {"cw_test_pieniadze.bc3", {0, 5, 5, 5, 5, 5, 5, 0, 0, 10, 0, 0, 0, 10, 10}},
    {"cw_test_podroz.bc3", {0, 10, 10, 10, 10, 10, 10, 0, 0, 10, 0, 0, 0, 10, 10}},
    {"cw_test_pogoda.bc3", {0, 10, 10, 10, 10, 10, 10, 0, 0, 10, 0, 0, 0, 10, 10}},
    {"cw_test_praca.bc3", {0, 10, 10, 10, 10, 10, 10, 0, 0, 10, 0, 0, 0, 10, 10}},
    {"cw_test_sport.bc3", {0, 10, 10, 10, 10, 10, 10, 0, 0, 10, 0, 0, 0, 10, 10}},
    {"cw_test_szkola.bc3", {0, 10, 10, 10, 10, 10, 10, 0, 0, 10, 0, 0, 0, 10, 10}},
    {"cw_test_zakupy.bc3", {0, 10, 10, 10, 10, 10, 10, 0, 0, 10, 0, 0, 0, 10, 10}},
    {"cw_zakupy_slowka.bc3", {0, 13, 13, 13, 13, 13, 13, 0, 0, 13, 0, 0, 0, 13, 13}},
    {"cw_zakupy_zdania.bc3", {0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 6, 6}},
};

TEST_F(DemoCourseTable, EveryWordSetHasItsHandCountedKinds) {
  std::set<std::string> counted;
  for (const SetCount& s : kSets) {
    SCOPED_TRACE(s.file);
    counted.insert(s.file);
    engine_test::UseDemoSet(s.file);
    Wypeln_Tab_Cw();
    ASSERT_GT(EngineItemCount, 0);
    for (int k = 1; k <= EngineKindCount; ++k) EXPECT_EQ(OpenPositionCount(k), s.open[k]) << "kind " << k;
    // "ustaw.txt" asks for two right answers of every open position.
    for (int pos = 1; pos <= EngineItemCount; ++pos)
      for (int k = 1; k <= EngineKindCount; ++k)
        if (IsOpen(pos, k)) EXPECT_EQ(ItemKindTable[pos][k].repetitions, 2);
  }
  // The table covers every word set the course has.
  const QDir sets(QString::fromStdString(testing_support::SourceDir() + "/course/en/tree/cw_zestawy"));
  std::set<std::string> present;
  for (const QString& f : sets.entryList({QStringLiteral("*.bc3")}, QDir::Files)) present.insert(f.toStdString());
  EXPECT_EQ(counted, present);
}

// Every tab of every set asks a question: a word set's tabs start kinds 1,
// 2, 5 and 6, a sentence set's "Tłumaczenie" kind 14.
TEST_F(DemoCourseTable, EveryTabOfEverySetAsksAQuestion) {
  for (const SetCount& s : kSets) {
    const bool sentences = std::string(s.file).find("_zdania") != std::string::npos;
    for (int kind : sentences ? std::vector<int>{14} : std::vector<int>{1, 2, 5, 6}) {
      SCOPED_TRACE(std::string(s.file) + " kind " + std::to_string(kind));
      engine_test::UseDemoSet(s.file);
      Wypeln_Tab_Cw();
      CurrentKind = kind;
      TEngineSession session;
      session.Reset();
      ASSERT_TRUE(session.NextItem());
      EXPECT_FALSE(session.Question().shown.empty() && session.Question().questionSound.empty());
      EXPECT_FALSE(session.Question().expected.empty());
    }
  }
}

TEST_F(DemoCourseTable, NoSetOfTheCourseOpensKind8OrTheSentenceChoiceKinds) {
  // Even with the plural switch on: words have no plural form, and
  // sentences lose kinds 1 to 8.
  PluralSwitch = true;
  for (const SetCount& s : kSets) {
    engine_test::UseDemoSet(s.file);
    Wypeln_Tab_Cw();
    for (int k : {8, 10, 11, 12}) EXPECT_EQ(OpenPositionCount(k), 0) << s.file << " kind " << k;
  }
  PluralSwitch = false;
}

// The course's own items and "ss.t" serve the answer rules: a contraction
// taken twice, an English verb's "to " form and a field of two
// alternatives.
TEST_F(DemoCourseTable, CourseAnswersMeetTheAnswerRules) {
  testing_support::MessageCatcher quiet;
  ReadSubstitutionPairs();
  ASSERT_GT(SubstitutionPairs.Count, 0);
  auto item = [](int id) -> const TCourseItem& {
    const int index = IndexOfItemId(id);
    EXPECT_GT(index, 0) << id;
    return CourseItemTable[index > 0 ? index : 1];
  };
  const TCourseItem& late = item(199);
  ASSERT_EQ(late.Text, "I am sorry, I am late");
  const std::vector<std::string> variants = MakeAnswerVariants(late.Text, SubstitutionPairs);
  ASSERT_EQ(variants.size(), 3u);
  EXPECT_EQ(variants[2], "I'm sorry, I'm late");
  struct {
    int id, kind;
    const char* typed;
    int text;
  } cases[] = {
      {199, 5, "I'm sorry, I am late", 48}, {199, 6, "I am sorry,I'm late", 48},
      {198, 6, "go", 48},                   {198, 6, "to go", 49},
      {12, 6, "settee", 49},                {12, 6, "couch", 49},
      {12, 6, "sofa", 48},                  {1, 6, "home", 50},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CheckTypedAnswer(c.typed, item(c.id), c.kind, 1, SubstitutionPairs).FeedbackText, c.text) << c.typed;
}

}  // namespace
