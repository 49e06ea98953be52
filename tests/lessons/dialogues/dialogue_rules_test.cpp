/*
 * Tests the rules behind the dialogue exercises without the screen: splitting off the speaker,
 * choosing, marking and filling gaps, picking translated and hidden lines, scoring the finding
 * round and building the print page. Lists of lines carry an empty entry at index 0, so that line
 * numbers start at 1. Where the result is random, the draw is mostly repeated many times and only
 * what must hold for every outcome is checked. The label shuffle uses scripted draws instead, and
 * the print page is compared with a stored snapshot.
 */
#include "lessons/dialogues/dialogue_rules.h"

#include "frame/random_source.h"
#include "support/scripted_random.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace {

// Words(3) gives "word1 word2 word3". The numbers keep the words of a line distinct, and a
// different stem keeps lines distinct from each other, so equal answers never reduce the number of
// gaps.
std::string Words(int n, const std::string& stem = "word") {
  std::string s;
  for (int i = 1; i <= n; ++i) s += (i > 1 ? " " : "") + stem + std::to_string(i);
  return s;
}

TEST(DialogueRules, SpeakerSplit) {
  // The speaker keeps its colon, while the space after it belongs to neither part.
  EXPECT_EQ(SplitSpeaker("Ann: Hello, Tom!").Speaker, "Ann:");
  EXPECT_EQ(SplitSpeaker("Ann: Hello, Tom!").Text, "Hello, Tom!");
  EXPECT_EQ(SplitSpeaker("No speaker here").Speaker, "");
  EXPECT_EQ(SplitSpeaker("No speaker here").Text, "No speaker here");
  EXPECT_EQ(SplitSpeaker("Ann:").Text, "");
}

TEST(DialogueRules, GapsByWordsAndNeverMoreThanTwenty) {
  // The number of gaps steps up at 4, 11 and 21 words and stays at 3 from there on, as the 200
  // words show.
  for (auto [words, gaps] : std::vector<std::pair<int, int>>{{0, 0}, {3, 0}, {4, 1}, {10, 1}, {11, 2}, {20, 2}, {21, 3}, {200, 3}})
    EXPECT_EQ(GapsForWords(words), gaps) << words;
  Randomize();
  const std::vector<std::string> texts{"", Words(3), Words(4), Words(11), Words(21)};
  const auto gaps = ChooseGaps(texts, 1);
  std::vector<int> perLine(5, 0);
  for (const TGap& g : gaps) ++perLine[static_cast<size_t>(g.Line)];
  EXPECT_EQ(perLine, (std::vector<int>{0, 0, 1, 2, 3}));
  // Ten lines of 21 words would make 30 gaps: cut to 20, answers distinct.
  std::vector<std::string> many{""};
  for (int l = 1; l <= 10; ++l) many.push_back(Words(21, "l" + std::to_string(l) + "w"));
  for (int round = 0; round < 20; ++round) {
    const auto cut = ChooseGaps(many, 1);
    EXPECT_EQ(cut.size(), 20u);
    std::set<std::string> answers;
    // The answers are compared after stripping, because words that differ only in their closing
    // punctuation would count as the same answer.
    for (const TGap& g : cut) answers.insert(GapAnswer(g.Word));
    EXPECT_EQ(answers.size(), cut.size());
  }
}

TEST(DialogueRules, GapWordsEndAndSkipWhatCannotBeAGap) {
  Randomize();
  // French: only words of 3 characters or more; a line with none drops its gap.
  const std::vector<std::string> french{"", "Je ne le sais pas du tout, non", "Il y a un t - ..."};
  for (int round = 0; round < 50; ++round) {
    const auto gaps = ChooseGaps(french, 3);
    ASSERT_EQ(gaps.size(), 1u);
    EXPECT_GE(gaps[0].Word.size(), 3u) << gaps[0].Word;
    EXPECT_EQ(gaps[0].Line, 1);
  }
  // Repeated words cannot give two gaps with the same answer; tags, "-" and "..." are never gaps.
  const std::vector<std::string> same{"", "yes yes yes yes yes yes yes yes yes yes yes yes", "- ... <BR> - ok"};
  const auto gaps = ChooseGaps(same, 1);
  // The first line is long enough for two gaps but has only one distinct answer, so it gives one.
  // The second gives its single usable word.
  ASSERT_EQ(gaps.size(), 2u);
  EXPECT_EQ(gaps[0].Word, "yes");
  EXPECT_EQ(gaps[1].Word, "ok");
}

TEST(DialogueRules, AnswerStripping) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Tom.", "Tom"}, {" Tom, ", "Tom"}, {"why?", "why"}, {"now!", "now"}, {"so;", "so"},
      {"end.,", "end."},  // one "." first, then one "," : the "." before the "," stays
      {"wait...", "wait.."}, {"...", ".."}, {"?", ""}, {"plain", "plain"}};
  // Only one full stop is taken off, so "wait..." keeps two, and a lone "?" leaves an empty
  // answer.
  for (const auto& [word, answer] : cases) EXPECT_EQ(GapAnswer(word), answer) << word;
}

TEST(DialogueRules, MarkerRoundTrip) {
  const std::string text = "Tom is here, Tom. Tomorrow too";
  // The word is looked for with its punctuation: "Tom." passes over the "Tom" that opens the text,
  // while plain "Tom" takes it.
  const std::string marked = InsertGapMarker(text, "Tom.");
  EXPECT_EQ(marked, "Tom is here, <!!TU>Tom. Tomorrow too");
  EXPECT_EQ(InsertGapMarker(text, "Tom"), "<!!TU>Tom is here, Tom. Tomorrow too");
  EXPECT_EQ(InsertGapMarker(text, "absent"), text);
  std::string back = marked;
  // Naming a word that does not follow the marker must fail and leave the text as it was; the next
  // call relies on the marker still being there.
  EXPECT_FALSE(RemoveGapMarker(back, "Tomorrow"));
  EXPECT_TRUE(RemoveGapMarker(back, " Tom. "));
  EXPECT_EQ(back, text);
  // The last word has no space after it, so its end is the end of the text.
  std::string last = InsertGapMarker(text, "too");
  EXPECT_TRUE(RemoveGapMarker(last, "too"));
  EXPECT_EQ(last, text);
}

// Found by fuzzing: a word glued to a control character (a tab, a NUL) was
// trimmed when drawn and then not found in its line, so its gap could never
// be marked or filled.
TEST(DialogueRules, EveryGapWordIsMarkedAndFilledAgain) {
  Randomize();
  // Built piece by piece because a NUL inside a single literal would end the string there.
  std::string odd = "Ann: one two";
  odd += '\t';
  odd += "three four";
  odd += '\0';
  odd += "five six seven";
  const std::vector<std::string> texts{"", odd, "x\ty y\tz a\tb c\td", "a <!!TU>eight b eight c d e f"};
  for (int round = 0; round < 50; ++round)
    for (const TGap& g : ChooseGaps(texts, 1)) {
      const std::string& line = texts[static_cast<size_t>(g.Line)];
      std::string marked = InsertGapMarker(line, g.Word);
      // InsertGapMarker returns the text unchanged when it does not find the word, so equality
      // here would mean a gap that cannot be shown.
      ASSERT_NE(marked, line) << g.Word;
      ASSERT_TRUE(RemoveGapMarker(marked, g.Word)) << g.Word;
      EXPECT_EQ(marked, line);
      EXPECT_NE(g.Line, 3);  // a line holding the marker text itself gets no gap
    }
}

TEST(DialogueRules, TranslatedAndHiddenLinesNeverTakeTheLast) {
  Randomize();
  std::vector<std::string> nine{""};
  for (int l = 1; l <= 9; ++l) nine.push_back("pl " + std::to_string(l));
  for (int round = 0; round < 200; ++round) {
    const int r = ChooseTranslatedLine(9);
    EXPECT_GE(r, 1);
    EXPECT_LE(r, 8);
    const auto hidden = ChooseHiddenLines(nine);
    EXPECT_EQ(hidden.size(), 3u);
    EXPECT_EQ(std::set<int>(hidden.begin(), hidden.end()).size(), 3u);
    for (int h : hidden) EXPECT_LT(h, 9);
  }
  // With the last line excluded, a single line leaves nothing to choose, and 0 stands for no line.
  EXPECT_EQ(ChooseTranslatedLine(1), 0);
  EXPECT_EQ(ChooseTranslatedLine(0), 0);
  // Two lines give 2 / 3 = 0 hidden lines.
  EXPECT_TRUE(ChooseHiddenLines({"", "a", "b"}).empty());
  // Equal translations: only one of them may be hidden, and the draw ends.
  std::vector<std::string> dup{""};
  for (int l = 1; l <= 9; ++l) dup.push_back(l < 9 ? "same" : "last");
  EXPECT_EQ(ChooseHiddenLines(dup).size(), 1u);
}

TEST(DialogueRules, FindingRoundScoresAndCycles) {
  TFindLinesRound round;
  round.Start({2, 5, 7});
  EXPECT_EQ(round.Current(), 2);
  EXPECT_EQ(round.Press(4), TFindLinesRound::TPress::Ignored);  // not hidden
  EXPECT_EQ(round.Press(5), TFindLinesRound::TPress::Wrong);
  // Taking out 2 leaves 5 and 7, and the position still moves on by one, so 7 is asked for before
  // 5.
  EXPECT_EQ(round.Press(2), TFindLinesRound::TPress::Right);
  EXPECT_FALSE(round.IsHidden(2));
  EXPECT_EQ(round.Current(), 7);  // the entry goes, and the position moves on
  EXPECT_EQ(round.Press(7), TFindLinesRound::TPress::Right);
  EXPECT_EQ(round.Current(), 5);  // back to the first past the end
  EXPECT_EQ(round.Press(5), TFindLinesRound::TPress::Right);
  EXPECT_TRUE(round.Finished());
  EXPECT_EQ(round.Correct(), 3);
  EXPECT_EQ(round.Wrong(), 1);
  EXPECT_EQ(round.HiddenAtStart(), 3);
  EXPECT_EQ(round.Current(), 0);
  TFindLinesRound none;
  none.Start({});
  // A round that began with no lines does not count as finished, although it has no current line
  // either.
  EXPECT_FALSE(none.Finished());
  EXPECT_EQ(none.Current(), 0);
}

TEST(DialogueRules, LabelSlotsArePermuted) {
  testing_support::ScriptedRandom draws;
  // Each exchange takes two draws. An even number of exchanges of the same pair cancels out, so
  // the slots end in their starting order; an odd number would give 1, 0, 2.
  for (int i = 0; i < 20; ++i) draws.Add({0, 0});  // always slots 0 and 1
  EXPECT_EQ(ShuffleLabelSlots(3), (std::vector<int>{0, 1, 2}));  // 20 exchanges of the same pair
  EXPECT_EQ(ShuffleLabelSlots(1), (std::vector<int>{0}));
  Randomize();
  // The random source is global and draws is local to this test, so the scripted source must not
  // stay set for later tests.
  SetRandomSource(nullptr);
}

TEST(DialogueRules, LeavingReportsOnlyUnfinishedScoredModes) {
  for (int mode = 1; mode <= 5; ++mode) {
    // Only modes 4 and 5 are scored, and the second and third arguments can each suppress the
    // report on their own.
    EXPECT_EQ(ReportsOnLeaving(mode, true, false), mode >= 4) << mode;
    EXPECT_FALSE(ReportsOnLeaving(mode, false, false));
    EXPECT_FALSE(ReportsOnLeaving(mode, true, true));
  }
}

TEST(DialogueRules, PrintPageSnapshot) {
  TPrintPage page;
  page.DataDir = "/course/On_CD/";
  page.LogoPath = "/course/Lang_lum/0/Gfx\\logo_druk.jpg";
  page.TopicName = testing_support::Cp1250("Podróże");
  page.Title = "At the station";
  page.Lines = {{"Ann:", "Hello, Tom!", testing_support::Cp1250("Cześć, Tom!")},
                {"Tom:", "Hi.", testing_support::Cp1250("Dzień dobry.")}};
  const QString html = BuildDialoguePrintPage(page);
  const std::string snapshot = testing_support::SourceDir() + "tests/lessons/dialogues/print_page.html";
  // Read as binary so that line ends are compared exactly. A snapshot that cannot be opened reads
  // as empty and fails the comparison.
  std::ifstream in(snapshot, std::ios::binary);
  std::stringstream want;
  want << in.rdbuf();
  // The stored file ends with a line break that the page itself does not have.
  EXPECT_EQ(html.toStdString() + "\n", want.str()) << "snapshot " << snapshot;
}

}  // namespace
