#include "lessons/intro/intro_content.h"

#include "frame/globals.h"

#include <gtest/gtest.h>

namespace {

// Every character 10 pixels wide, bold ones 12: easy sums.
int Width(std::string_view text, const TTextStyle& style) {
  return static_cast<int>(text.size()) * (style.Bold ? 12 : 10);
}

TIntroTextLayout Lay(const std::vector<std::string>& lines, int boxWidth = 1000) {
  return LayoutIntroText(lines, boxWidth, 16, 16, Width);
}

const TTextRun* RunOf(const TIntroTextLayout& l, const std::string& text) {
  for (const TTextRun& r : l.Runs)
    if (r.Text == text) return &r;
  return nullptr;
}

TEST(IntroContent, InstructionAndDialogueContent) {
  EXPECT_EQ(IntroInstruction("Listen to it.=rest"), "Listen to it.");
  EXPECT_EQ(IntroInstruction("No equals"), "No equals");
  InstallLanguage = 1;
  const auto lines = ParseIntroDialogue("w1=A=Hello!=Cześć!=w2=B= Hi = Hej =  ");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].Sound, "w1");
  EXPECT_EQ(lines[0].Role, "A");
  EXPECT_EQ(lines[1].Text, " Hi ");  // fields are not trimmed
  EXPECT_EQ(lines[1].Translation, " Hej ");
  // A fragment without its four "=" ends the content instead of looping.
  EXPECT_EQ(ParseIntroDialogue("w1=A=Hello=Cześć=w2=B=cut off").size(), 1u);
  EXPECT_TRUE(ParseIntroDialogue("   ").empty());
  std::string many;
  for (int i = 0; i < 30; ++i) many += "s=A=t=p=";
  EXPECT_EQ(ParseIntroDialogue(many).size(), static_cast<size_t>(kMaxIntroDialogueLines));
}

TEST(IntroContent, PunctuationStandsTightAfterATag) {
  const auto l = Lay({"See <B> this </B> , and ( <I> that </I> )"});
  const TTextRun* see = RunOf(l, "See ");
  const TTextRun* bold = RunOf(l, "this ");
  const TTextRun* comma = RunOf(l, ", ");
  ASSERT_TRUE(see && bold && comma);
  EXPECT_TRUE(bold->Style.Bold);
  EXPECT_EQ(bold->X, 40);
  EXPECT_EQ(comma->X, 40 + 5 * 12 - 10);  // back by a blank: right against the bold word
  EXPECT_FALSE(comma->Style.Bold);
  const TTextRun* paren = RunOf(l, "( ");
  const TTextRun* that = RunOf(l, "that ");
  ASSERT_TRUE(paren && that);
  EXPECT_EQ(that->X, paren->X + 10);  // "(" stands tight before the tagged word
  EXPECT_TRUE(that->Style.Italic);
}

TEST(IntroContent, TabsBreaksAndRunOnLines) {
  // "[TAB" + one character + 120 + one character puts the next word at 120.
  auto l = Lay({"A [TAB=120] B"});
  EXPECT_EQ(RunOf(l, "B ")->X, 120);
  // Without a number the tag is ignored.
  l = Lay({"A [TAB] B [TAB=x] C"});
  EXPECT_EQ(RunOf(l, "B ")->X, 20);
  EXPECT_EQ(RunOf(l, "C ")->X, 40);
  // File lines run on; "<BR>" breaks; "<BRBACK_1" goes one line up.
  l = Lay({"one", "two <BR> three", "<BRBACK_1 up <BRBACK_ <PL> pl </PL>"});
  EXPECT_EQ(RunOf(l, "two ")->X, 40);
  EXPECT_EQ(RunOf(l, "two ")->Y, 0);
  EXPECT_EQ(RunOf(l, "three ")->Y, 18);
  EXPECT_EQ(RunOf(l, "up ")->Y, 0);
  EXPECT_EQ(RunOf(l, "up ")->X, 60);
  EXPECT_TRUE(RunOf(l, "pl ")->Style.Polish);
  // A word that would reach the edge wraps.
  l = Lay({"aaaa bbbb"}, 90);
  EXPECT_EQ(RunOf(l, "bbbb ")->X, 0);
  EXPECT_EQ(RunOf(l, "bbbb ")->Y, 18);
  // A column past any screen is held at its edge: the next word wraps.
  for (const char* line : {"[TAB=2147483647] >", "a [TAB=32768] >"}) {
    l = Lay({line});
    ASSERT_NE(RunOf(l, "> "), nullptr) << line;
    EXPECT_EQ(RunOf(l, "> ")->X, 0) << line;
    EXPECT_EQ(RunOf(l, "> ")->Y, 18) << line;
  }
}

TEST(IntroContent, BoldWordsAndHotSpots) {
  auto l = Lay({"x [BOLD_word] [BOLD2_two] y [HS_WAV_bell] z [HS_OTHER] w"});
  const TTextRun* word = RunOf(l, "word");
  ASSERT_TRUE(word);
  EXPECT_TRUE(word->Style.Bold);
  EXPECT_EQ(word->X, 10);  // back by a blank after "x "
  const TTextRun* two = RunOf(l, "two");
  EXPECT_EQ(two->X, 10 + 48 - 10);
  EXPECT_EQ(RunOf(l, "y ")->X, 48 + 36 + 10);
  ASSERT_EQ(l.HotSpots.size(), 1u);
  EXPECT_EQ(l.HotSpots[0].SoundFile, "bell.wav");
  EXPECT_EQ(l.HotSpots[0].Left, 114);
  EXPECT_TRUE(l.HotSpots[0].Contains(130, 16));
  EXPECT_EQ(RunOf(l, "z ")->X, 114 + 21);
  EXPECT_EQ(RunOf(l, "w ")->X, 114 + 21 + 20);  // another "[HS_" is skipped
  // Past 80 hot spots the icons still show but answer no click.
  std::vector<std::string> lines;
  for (int i = 0; i < 90; ++i) lines.push_back("[HS_WAV_s" + std::to_string(i) + "]");
  l = Lay(lines, 100000);
  EXPECT_EQ(l.Icons.size(), 90u);
  EXPECT_EQ(l.HotSpots.size(), static_cast<size_t>(kMaxIntroHotSpots));
}

}  // namespace
