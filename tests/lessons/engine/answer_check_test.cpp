// Checking a typed answer: normalisation, the variants of "ss.t", the
// item's alternatives and what the screen is told to show.
#include "lessons/engine/answer_check.h"

#include "lessons/engine/engine_support.h"

#include <gtest/gtest.h>

using engine_test::Item;

namespace {

// Count is raised before it is used as the index, so the pairs are stored from 1 and slot 0 stays
// unused.
TSubstitutionPairs Pairs(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  TSubstitutionPairs p;
  for (const auto& [from, to] : pairs) p.Items[static_cast<size_t>(++p.Count)] = {from, to};
  return p;
}

using Strings = std::vector<std::string>;

// The expected answer is untidy too: both it and the typed text become "yes, please" before they
// are compared. Runs of spaces, outer spaces and the spacing around a comma are evened out, but a
// capital letter or a missing comma still makes the answer wrong.
TEST(AnswerCheck, NormalisedTextsAreComparedExactly) {
  struct {
    const char* typed;
    bool correct;
  } cases[] = {
      {"yes, please", true},     {"yes,  please", true}, {"yes ,please", true}, {"  yes , please ", true},
      {"yes  ,   please", true}, {"Yes, please", false}, {"yes please", false}, {"", false},
  };
  for (const auto& c : cases) {
    const TTypedAnswerCheck r = CheckTypedAnswer(c.typed, "yes ,  please", {}, TSubstitutionPairs());
    EXPECT_EQ(r.Correct, c.correct) << '"' << c.typed << '"';
    EXPECT_FALSE(r.AlternativeOnly);
    EXPECT_EQ(r.Picture, c.correct ? TVerdictPicture::Ok : TVerdictPicture::Bad) << c.typed;
    EXPECT_EQ(r.ShownLeft, c.correct ? 80 : 240);
    EXPECT_EQ(r.FeedbackText, c.correct ? 48 : 50);
    EXPECT_EQ(r.Shown, c.correct ? r.Typed : "yes, please");  // the expected answer, normalised
  }
}

TEST(AnswerCheck, VariantsReplaceFirstAndNextOccurrences) {
  struct {
    const char* answer;
    TSubstitutionPairs pairs;
    Strings variants;
  } cases[] = {
      {"I am sorry, I am late",
       Pairs({{"I am", "I'm"}}),
       {"I'm sorry, I am late", "I am sorry, I'm late", "I'm sorry, I'm late"}},
      // The next occurrence must leave a character after the first.
      {"I amI am", Pairs({{"I am", "I'm"}}), {"I'mI am"}},
      {"do not go",
       Pairs({{"do not", "don't"}, {"go", "walk"}}),
       {"don't go", "do not walk", "don't walk", "do not walk"}},
      {"nothing to replace", Pairs({{"I am", "I'm"}}), {}},
      {"I am here", TSubstitutionPairs(), {}},
  };
  // The whole list is compared, order and repeats included. For one pair the first occurrence is
  // replaced, then the next, then both. A later pair also works on the variants already made,
  // which is how "don't walk" arises, and repeats such as "do not walk" are not weeded out.
  for (const auto& c : cases) EXPECT_EQ(MakeAnswerVariants(c.answer, c.pairs), c.variants) << c.answer;
}

TEST(AnswerCheck, OnceFortyVariantsAreHeldTheFortiethIsReplaced) {
  // Twenty pairs for "a": the first alone makes 41 variants.
  TSubstitutionPairs pairs;
  for (int i = 1; i <= 20; ++i) pairs.Items[static_cast<size_t>(++pairs.Count)] = {"a", std::to_string(i)};
  const Strings v = MakeAnswerVariants("a b a", pairs);
  // The list stops growing at 40. From then on each new variant overwrites the fortieth, which is
  // v[39] here, so the first 39 keep their places and the last slot ends with the final variant of
  // the twentieth pair.
  ASSERT_EQ(v.size(), 40u);
  EXPECT_EQ(v[0], "1 b a");
  EXPECT_EQ(v[1], "a b 1");
  EXPECT_EQ(v[38], "1 b 19");
  EXPECT_EQ(v[39], "20 b 20");                                           // the last variant made
  // "a b 20" is a proper variant, yet it is refused because it no longer stands in the list when
  // the answer is compared.
  EXPECT_FALSE(CheckTypedAnswer("a b 20", "a b a", {}, pairs).Correct);  // was 40th, then replaced
  EXPECT_TRUE(CheckTypedAnswer("1 b 19", "a b a", {}, pairs).Correct);
}

TEST(AnswerCheck, AVariantIsRightWithoutAPicture) {
  const TSubstitutionPairs pairs = Pairs({{"I am", "I'm"}});
  // The double space is normalised away first; the answer then equals the variant with both
  // occurrences replaced.
  const TTypedAnswerCheck r = CheckTypedAnswer("I'm  sorry, I'm late", "I am sorry, I am late", {}, pairs);
  EXPECT_TRUE(r.Correct);
  EXPECT_FALSE(r.AlternativeOnly);
  // A variant gets the same feedback text as the exact answer, 48, and is not marked as an
  // alternative. What sets it apart is that there is no picture and no position, which -1 stands
  // for.
  EXPECT_EQ(r.Picture, TVerdictPicture::None);
  EXPECT_EQ(r.ShownLeft, -1);
  EXPECT_EQ(r.FeedbackText, 48);
  EXPECT_EQ(r.Shown, "I'm sorry, I'm late");  // the learner's form
}

TEST(AnswerCheck, AlternativesFieldIsSplitAtSlashes) {
  struct {
    const char* field;
    Strings alternatives;
  } cases[] = {
      {"couch / settee", {"couch", "settee"}},
      {"  sofa  ", {"sofa"}},
      {"a/b /c", {"a", "b", "c"}},
      {"   ", {}},
      {"", {}},
      {"couch /", {"couch"}},  // an empty piece would accept an empty answer
      {"/ / ", {}},
  };
  for (const auto& c : cases) {
    Item i;
    i.alternatives = c.field;
    // The last two arguments are the kind of exercise and the language. Pieces are trimmed and
    // empty ones dropped, and as these items are not marked as verbs, kind 6 adds nothing to them.
    EXPECT_EQ(BuildAlternatives(engine_test::Make(i), 6, 1), c.alternatives) << '"' << c.field << '"';
  }
  Item dangling;
  dangling.alternatives = "couch /";
  // The same dangling slash taken through the whole check: typing nothing must stay wrong.
  EXPECT_FALSE(CheckTypedAnswer("", engine_test::Make(dangling), 6, 1, TSubstitutionPairs()).Correct);
}

TEST(AnswerCheck, WithoutPairsTheCheckFallsThroughToTheAlternatives) {
  Item sofa;
  sofa.text = "sofa";
  sofa.alternatives = "couch / settee";
  // No pairs means no variants, and the check must then go on to the alternatives instead of
  // ending as wrong.
  const TTypedAnswerCheck r = CheckTypedAnswer("settee", engine_test::Make(sofa), 6, 1, TSubstitutionPairs());
  EXPECT_TRUE(r.Correct);
  EXPECT_TRUE(r.AlternativeOnly);
  // 49 goes with AlternativeOnly: the answer is accepted, but it is not the expected one.
  EXPECT_EQ(r.FeedbackText, 49);
  EXPECT_EQ(r.Picture, TVerdictPicture::None);
  EXPECT_EQ(r.Shown, "settee");
}

TEST(AnswerCheck, AnEnglishVerbInKind6TakesItsToForm) {
  Item go;
  go.text = "go";
  go.partOfSpeech = 3;
  const TCourseItem item = engine_test::Make(go);
  EXPECT_EQ(BuildAlternatives(item, 6, 1), (Strings{"go", "to go"}));
  Item toGo = go;
  toGo.alternatives = "to walk / run";
  // The field's own pieces come first, then the item's text, then the "to" forms of those that
  // lack one. "to walk" already has it and gets no second "to".
  EXPECT_EQ(BuildAlternatives(engine_test::Make(toGo), 6, 1), (Strings{"to walk", "run", "go", "to run", "to go"}));
  // A verb written with markup and no "to": the alternatives are the text
  // without its markup, with and without "to".
  Item cook = go;
  cook.text = "<cook>";
  const TCourseItem marked = engine_test::Make(cook);
  EXPECT_EQ(BuildAlternatives(marked, 6, 1), (Strings{"cook", "to cook"}));
  // The screen expects the text without its markup.
  const Strings alternatives = BuildAlternatives(marked, 6, 1);
  // "cook" is the expected answer and also one of the alternatives. The expected answer is
  // compared first, so the feedback is 48 and not 49.
  EXPECT_EQ(CheckTypedAnswer("cook", "cook", alternatives, TSubstitutionPairs()).FeedbackText, 48);
  EXPECT_EQ(CheckTypedAnswer("to cook", "cook", alternatives, TSubstitutionPairs()).FeedbackText, 49);

  struct {
    const char* typed;
    int kind, language, partOfSpeech;
    int text;  // 48, 49 or 50
  } cases[] = {
      {"go", 6, 1, 3, 48},    {"to go", 6, 1, 3, 49}, {"to  go", 6, 1, 3, 49}, {"To go", 6, 1, 3, 50},
      {"to go", 5, 1, 3, 50}, {"to go", 6, 2, 3, 50}, {"to go", 6, 1, 1, 50},
  };
  // "to go" is accepted only when kind 6, language 1 and part of speech 3 come together; the rows
  // that change one of them give 50. The alternatives are compared as strictly as the answer
  // itself: "to  go" passes once its spaces are evened out, but "To go" does not.
  for (const auto& c : cases) {
    Item i = go;
    i.partOfSpeech = c.partOfSpeech;
    const TTypedAnswerCheck r =
        CheckTypedAnswer(c.typed, engine_test::Make(i), c.kind, c.language, TSubstitutionPairs());
    EXPECT_EQ(r.FeedbackText, c.text) << c.typed << " kind " << c.kind << " language " << c.language;
    EXPECT_EQ(r.Correct, c.text != 50);
    EXPECT_EQ(r.AlternativeOnly, c.text == 49);
  }
}

TEST(AnswerCheck, AGermanPluralInKind8TakesItsArticle) {
  Item tisch;
  tisch.text = "der Tisch";
  tisch.plural = "Tische";
  const TCourseItem item = engine_test::Make(tisch);
  // Kind 8 asks for the plural, while kind 6 asks for the item's text with the article it was
  // written with.
  EXPECT_EQ(ExpectedTypedAnswer(item, 8), "Tische");
  EXPECT_EQ(ExpectedTypedAnswer(item, 6), "der Tisch");
  // The article is put before the plural, not taken from the singular: "der Tisch" leads to "die
  // Tische".
  EXPECT_EQ(BuildAlternatives(item, 8, 2), Strings{"die Tische"});
  EXPECT_EQ(CheckTypedAnswer("Tische", item, 8, 2, TSubstitutionPairs()).FeedbackText, 48);
  EXPECT_EQ(CheckTypedAnswer("die Tische", item, 8, 2, TSubstitutionPairs()).FeedbackText, 49);
  // Under language 1 no article is added, so the same answer is wrong.
  EXPECT_EQ(CheckTypedAnswer("die Tische", item, 8, 1, TSubstitutionPairs()).FeedbackText, 50);
}

TEST(AnswerCheck, NinetyAlternativesAtMost) {
  std::string field;
  // Makes "w1 / w2 / ... / w91", one piece more than the table holds, so w91 is the one left out.
  for (int i = 1; i <= 91; ++i) field += (i > 1 ? " / w" : "w") + std::to_string(i);
  Item many;
  many.alternatives = field.c_str();
  const Strings alternatives = BuildAlternatives(engine_test::Make(many), 5, 1);
  ASSERT_EQ(alternatives.size(), 90u);
  EXPECT_EQ(alternatives.back(), "w90");
  // The verb's additions find the table full.
  many.partOfSpeech = 3;
  EXPECT_EQ(BuildAlternatives(engine_test::Make(many), 6, 1).size(), 90u);
}

}  // namespace
