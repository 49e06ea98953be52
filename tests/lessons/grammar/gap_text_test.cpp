#include "lessons/grammar/gap_text.h"

#include "support/scripted_random.h"

#include "frame/random_source.h"

#include <gtest/gtest.h>

namespace {

// With hide set a gap starts with empty text, as the learner should see it; without it the gap
// shows its source text.
TGapText Parsed(const std::string& text, bool hide = true) {
  TGapText g;
  g.Parse(text, hide);
  return g;
}

TEST(GapText, WordsGapsNotesAndTranslations) {
  // "$" starts a gap, a backslash parts the alternatives and "+" is a blank. Inside a gap ">>"
  // becomes a full stop and "<<" a comma. "*note" joins the word before it, and a translation with
  // nothing but blanks adds no word, which leaves eight.
  TGapText g = Parsed("I $am\\'m+not>>\\x<<y here *note [TLUM_] [TLUM_  Jestem tu. ] end [TLUM_   ] last");
  const auto& w = g.Words();
  ASSERT_EQ(w.size(), 8u);
  EXPECT_EQ(w[0].Text, "I");
  ASSERT_TRUE(w[1].Gap);
  EXPECT_EQ(w[1].Text, "");
  ASSERT_EQ(w[1].AlternativeCount, 3);
  EXPECT_EQ(w[1].Alternatives[0], "am");
  EXPECT_EQ(w[1].Alternatives[1], "'m not.");
  EXPECT_EQ(w[1].Alternatives[2], "x,y");
  EXPECT_EQ(w[2].Text, "here");
  EXPECT_EQ(w[2].Note, "note");
  // A translation takes three entries, its text between an opening and a closing italic mark.
  EXPECT_EQ(w[3].Text, "<i>");
  EXPECT_EQ(w[4].Text, "Jestem tu.");
  EXPECT_TRUE(w[4].Translation);
  EXPECT_EQ(w[5].Text, "</i>");
  EXPECT_EQ(w[6].Text, "end");
  EXPECT_EQ(w[7].Text, "last");
  EXPECT_EQ(g.GapCount(), 1);

  // Without the hide flag the gap keeps its text; at most 4 alternatives.
  TGapText shown = Parsed("$a+b\\c\\d\\e\\f");
  EXPECT_EQ(shown.Words()[0].Text, "");
  shown = Parsed("$a+b\\c\\d\\e\\f", false);
  // The shown text keeps all five alternatives, though just the first four are stored for
  // checking.
  EXPECT_EQ(shown.Words()[0].Text, "a b\\c\\d\\e\\f");
  EXPECT_EQ(shown.Words()[0].AlternativeCount, GapAlternatives);
  EXPECT_EQ(shown.Words()[0].Alternatives[3], "e");
}

TEST(GapText, CheckInTypingAndChoiceMode) {
  struct Case {
    TGapMode mode;
    const char* typed;
    bool right;
  } cases[] = {
      {TGapMode::Typing, "is", true},        {TGapMode::Typing, "'s", true},
      {TGapMode::Typing, "  's ", true},     {TGapMode::Typing, "Is", false},
      {TGapMode::Typing, "", false},         {TGapMode::Choice, "is", true},
      {TGapMode::Choice, "'s", false},       {TGapMode::Typing, "a lot", false},
  };
  for (const Case& c : cases) {
    TGapText g = Parsed("My name $is\\'s Kate, $a+lot\\much.");
    // Indexes count words and gaps together from 0: "My", "name", then the first gap at 2, "Kate,"
    // and the second gap at 4. Typing accepts "'s" as another form; choice accepts the right
    // alternative alone.
    g.SetAnswer(2, c.typed);
    g.SetAnswer(4, "a lot");
    g.Check(c.mode);
    EXPECT_EQ(g.Words()[2].RightFlag, c.right) << c.typed;
    EXPECT_EQ(g.RightCount(), c.right ? 2 : 1);
    EXPECT_TRUE(g.Words()[4].RightFlag) << "\"+\" is a blank";
    if (!c.right) {
      // The rejected answer moves to WrongAnswer exactly as typed, and the gap's text is emptied.
      EXPECT_EQ(g.Words()[2].WrongAnswer, c.typed);
      EXPECT_EQ(g.Words()[2].Text, "");
    }
  }
}

TEST(GapText, CheckedOnceAndAnsweredCounts) {
  TGapText g = Parsed("$a $b");
  g.SetAnswer(0, "x");
  // A later answer replaces the earlier one, so the gap counts as answered once.
  g.SetAnswer(0, "a");
  g.SetAnswer(2, "b");  // not a word of the text
  EXPECT_EQ(g.AnsweredCount(), 1);
  g.Check(TGapMode::Typing);
  EXPECT_EQ(g.RightCount(), 1);
  EXPECT_FALSE(g.AllRight());
  // The text has been checked already, so this late answer cannot raise the count from 1.
  g.SetAnswer(1, "b");
  g.Check(TGapMode::Typing);
  EXPECT_EQ(g.RightCount(), 1);
}

TEST(GapText, TooManyWordsShowTheMessageOnceAndKeep400) {
  std::string text;
  for (int i = 1; i <= 401; ++i) text += "w" + std::to_string(i) + " ";
  // The note must not stick to "w400", the last word kept, and the gap past the limit must not be
  // counted.
  text += "*lost $extra";
  TGapText g;
  std::vector<std::string> shown;
  g.OnMessage = [&](const std::string& m) { shown.push_back(m); };
  g.Reset();
  g.Parse(text, true);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Za duzo wyrazow!!!");
  ASSERT_EQ(g.Words().size(), 400u);
  EXPECT_EQ(g.Words().back().Text, "w400");
  EXPECT_EQ(g.Words().back().Note, "");
  EXPECT_EQ(g.GapCount(), 0);
}

TEST(GapText, ChoiceExchangeFollowsTheDraws) {
  // A draw of n means place n + 1, so 0 stands for the first alternative. All five draws are used
  // up, which shows that no gap drew more often than expected.
  testing_support::ScriptedRandom draws({0, 1, 1, 0, 1});
  TGapText g = Parsed("$a\\b\\c $d\\e $f $g\\h");
  g.ShuffleChoices();
  const auto& w = g.Words();
  // Gap 1: 1 equals the start value and is drawn again; 2 is taken.
  EXPECT_EQ(w[0].Right, 2);
  EXPECT_EQ(w[0].Alternatives[0], "b");
  EXPECT_EQ(w[0].RightAlternative(), "a");
  // Gap 2: 2 is the previous draw and is drawn again; then 1.
  EXPECT_EQ(w[1].Right, 1);
  EXPECT_EQ(w[2].Right, 1);  // one alternative: no draw
  EXPECT_EQ(w[3].Right, 2);  // previous 1: 2 is taken at once
  EXPECT_EQ(w[3].Alternatives[0], "h");
  EXPECT_EQ(draws.Left(), 0u);
}

TEST(GapText, ChoiceExchangeEndsForAnyAlternativeCounts) {
  // A gap with one alternative always ends at place 1, so a gap with two after it has to take 2.
  // The texts put such gaps side by side, where redrawing until the place differs could otherwise
  // go on without end.
  const char* texts[] = {"$a", "$a $b", "$a\\b $c $d\\e", "$a\\b $c\\d $e\\f\\g\\h $i", "$x $a\\b\\c\\d $y"};
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    RandomSource().Seed(seed);
    for (const char* text : texts) {
      TGapText g = Parsed(text);
      g.ShuffleChoices();
      int previous = 1;
      for (const TGapWord& w : g.Words()) {
        ASSERT_GE(w.Right, 1);
        ASSERT_LE(w.Right, w.AlternativeCount);
        if (w.AlternativeCount >= 2) {
          EXPECT_NE(w.Right, previous);
        }
        previous = w.Right;
      }
    }
  }
}

// Fixed widths of 8 a byte, or 10 in bold, make the expected positions computable without a real
// font.
int Measure(const std::string& text, const TGapStyle& style) {
  return static_cast<int>(text.size()) * (style.Bold ? 10 : 8);
}

TEST(GapLayout, MarksLinesTabsAndSpots) {
  TGapText g = Parsed("<B>Bold</B> plain <I>it</I> @ <PL>pl</PL> <BR> [TAB a [TAB250] b [HS_WAV_hello] [HS_x] $ab\\abcdefgh [TLUM_jeden dwa]");
  const auto boxes = LayoutGapText(g.Words(), 300, Measure);
  ASSERT_EQ(boxes.size(), 11u);
  auto at = [&](size_t i) { return boxes[i]; };
  EXPECT_EQ(at(0).Text, "Bold");
  EXPECT_TRUE(at(0).Style.Bold);
  EXPECT_EQ(at(0).W, 40);
  EXPECT_EQ(at(1).Text, "plain");
  EXPECT_FALSE(at(1).Style.Bold);
  // "Bold" is 4 letters of 10, so it ends at 40, and a blank of 8 follows.
  EXPECT_EQ(at(1).X, 48);
  EXPECT_TRUE(at(2).Style.Italic);
  EXPECT_EQ(at(3).Text, "pl");
  EXPECT_TRUE(at(3).Style.Polish);
  EXPECT_EQ(at(3).Y, GapLineHeight);  // after "@"
  EXPECT_EQ(at(4).Text, "a");
  EXPECT_EQ(at(4).Y, 2 * GapLineHeight);  // after "<BR>"
  EXPECT_EQ(at(4).X, GapTabWidth);
  EXPECT_FALSE(at(4).Style.Polish);
  EXPECT_EQ(at(5).X, 250);
  EXPECT_EQ(at(6).kind, TGapBox::Spot);
  EXPECT_EQ(at(6).Text, "hello");
  EXPECT_EQ(at(6).Y, 2 * GapLineHeight);
  EXPECT_EQ(at(7).kind, TGapBox::Spot);
  EXPECT_EQ(at(7).Text, "");
  EXPECT_EQ(at(7).Y, 3 * GapLineHeight);  // wrapped at 300
  EXPECT_EQ(at(8).kind, TGapBox::Gap);
  // The gap is as wide as "abcdefgh", 8 letters of 8, plus 12, so its width does not give away
  // that the right answer is the shorter "ab".
  EXPECT_EQ(at(8).W, 8 * 8 + 12);  // the longest alternative
  EXPECT_EQ(at(9).Text, "jeden");
  EXPECT_TRUE(at(9).Style.Italic);
  EXPECT_EQ(at(10).Text, "dwa");
  for (const TGapBox& b : boxes) EXPECT_LE(b.X + b.W, 300) << b.Text;
}

}  // namespace
