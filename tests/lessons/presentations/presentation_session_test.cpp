/*
 * Checks the parsing of presentation files and the exercise session run on the result. Parsing
 * tests feed text lines to ParsePresentation and compare items and problem messages; one then
 * fills the items from the word bank and substitution tables. Session tests load a presentation
 * built by Row, choose a mode with Start (1 reading, 2 dragging, 3 typing, 4 listening), send
 * answers and take the report, which is handed out once. Expected coordinates rest on Row's
 * layout, and the dragging tests script the random draws so that the exchanges are known
 * beforehand.
 */
#include "lessons/presentations/presentation_session.h"

#include "frame/data/substitutions.h"
#include "frame/data/word_bank.h"
#include "frame/globals.h"
#include "support/scripted_random.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using testing_support::ScriptedRandom;
using testing_support::TempDir;

namespace {

std::vector<std::string> Head(const char* flags = "1111") {
  std::vector<std::string> l = {"Obrazek=kuchnia.jpg"};
  const char* names[] = {"Tlumaczenie=", "Wyrazy_pok=", "Obszary_a=", "Ikony_zap=", "Flaga_5__=", "Flaga_6__="};
  for (int i = 0; i < 6; ++i) l.push_back(std::string(names[i]) + (i < 4 && flags[i] == '1' ? "1" : "0"));
  return l;
}

// An item line: nine fields, each closed by ";=".
std::string ItemLine(const std::string& key, int ax, int ay, int l, int t, int w, int h) {
  // The two "-" fields only hold places 2 and 3. The numbers follow as answer x, answer y, left,
  // top, width, height, which is the order the parser expects.
  std::string s = key + ";=-;=-;=";
  for (int v : {ax, ay, l, t, w, h}) s += std::to_string(v) + ";=";
  return s;
}

// n items in a row, 100 pixels apart; keys k1..kn with words w1..wn.
TPresentation Row(int n, const char* flags = "1111") {
  // Item i has its icon at (100i, 300) and its rectangle from (100i, 100) to (100i + 80, 180), so
  // item 2 covers x 200 to 280 and neighbours leave a gap. The tests' click and drop points are
  // worked out from this. The texts are set by hand because the word bank is not consulted here; n
  // = 0 gives a presentation without items.
  std::vector<std::string> lines = Head(flags);
  for (int i = 1; i <= n; ++i) lines.push_back(ItemLine("k" + std::to_string(i), 100 * i, 300, 100 * i, 100, 80, 80));
  std::vector<std::string> problems;
  TPresentation p = ParsePresentation(lines, "t.txt", problems);
  for (int i = 1; i <= p.Count(); ++i) p.Item(i).Text = "w" + std::to_string(i);
  return p;
}

// ---- the file --------------------------------------------------------------

TEST(PresentationFile, HeadFlagsAndTheCharacterBeforeEachEquals) {
  // The flag lines hold no equals sign, so the label cannot be what locates the value. The digit
  // stands at the 13th, 12th or 11th character, just as after the labels in Head. A character
  // other than 1, or a line that ends too soon, reads as off.
  std::vector<std::string> lines = {"XXXXXXX= kuchnia.jpg ", "............1", "...........0", "..........1 ",
                                    "..........x", "..........1", ".........."};
  // Whatever character stands before an equals sign is dropped, so "12x" gives 12. Blanks around a
  // field are trimmed, and a tenth field is ignored without a message.
  lines.push_back(" cooker#=ab#=cd#= 12x= -5x=7x=8x=9x=10x=extra=");
  std::vector<std::string> problems;
  const TPresentation p = ParsePresentation(lines, "Prezent\\k.txt", problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(p.Picture, "kuchnia.jpg");
  EXPECT_TRUE(p.Flags[1]);
  EXPECT_FALSE(p.Flags[2]);
  EXPECT_TRUE(p.Flags[3]);
  EXPECT_FALSE(p.Flags[4]);
  EXPECT_TRUE(p.Flags[5]);
  EXPECT_FALSE(p.Flags[6]);
  ASSERT_EQ(p.Count(), 1);
  const TPresentationItem& i = p.Item(1);
  EXPECT_EQ(i.Key, "cooker");
  EXPECT_EQ(i.AnswerX, 12);
  EXPECT_EQ(i.AnswerY, -5);
  EXPECT_EQ(i.Left, 7);
  EXPECT_EQ(i.Top, 8);
  EXPECT_EQ(i.Width, 9);
  EXPECT_EQ(i.Height, 10);
}

TEST(PresentationFile, BadLinesAreSkippedNamingFileAndLineAndTwentyAreKept) {
  std::vector<std::string> lines = Head();
  lines.push_back(ItemLine("a", 1, 2, 3, 4, 5, 6));
  lines.push_back("short;=1;=2;=");                                    // line 9
  lines.push_back("bad;=-;=-;=1;=2;=three;=4;=5;=6;=");                // line 10
  lines.push_back("");                                                  // a blank line says nothing
  for (int i = 0; i < 21; ++i) lines.push_back(ItemLine("n" + std::to_string(i), i, 0, 0, 0, 1, 1));
  std::vector<std::string> problems;
  const TPresentation p = ParsePresentation(lines, "Prezent\\x.txt", problems);
  ASSERT_EQ(p.Count(), 20);
  EXPECT_EQ(p.Item(1).Key, "a");
  EXPECT_EQ(p.Item(20).Key, "n18");
  ASSERT_EQ(problems.size(), 4u);
  EXPECT_EQ(problems[0].rfind("Prezent\\x.txt, wiersz 9:", 0), 0u) << problems[0];
  EXPECT_EQ(problems[1].rfind("Prezent\\x.txt, wiersz 10:", 0), 0u) << problems[1];
  EXPECT_EQ(problems[2].rfind("Prezent\\x.txt, wiersz 31:", 0), 0u) << problems[2];
  EXPECT_EQ(problems[3].rfind("Prezent\\x.txt, wiersz 32:", 0), 0u) << problems[3];
}

// Positions and sizes past any screen are held at 32767 either way, so
// that an object's far edge is a number the hit test can reach.
TEST(PresentationFile, ExtremeNumbersAreHeldToTheScreen) {
  std::vector<std::string> lines = Head();
  // Three leading equals signs make three empty fields, which are accepted. The numbers then start
  // with answer x = 7, and the huge one lands in Top.
  lines.push_back("===7;=2;=2;=2147483647;=4;=7;=");
  lines.push_back(ItemLine("b", -2147483647 - 1, 65535, 2147483647, -40000, 2147483647, 32767));
  std::vector<std::string> problems;
  const TPresentation p = ParsePresentation(lines, "t.txt", problems);
  EXPECT_TRUE(problems.empty());
  ASSERT_EQ(p.Count(), 2);
  const TPresentationItem& a = p.Items[0];
  EXPECT_EQ(a.Left, 2);
  EXPECT_EQ(a.Top, 32767);
  EXPECT_EQ(a.Width, 4);
  EXPECT_EQ(a.Height, 7);
  const TPresentationItem& b = p.Items[1];
  EXPECT_EQ(b.AnswerX, -32767);
  EXPECT_EQ(b.AnswerY, 32767);
  EXPECT_EQ(b.Left, 32767);
  EXPECT_EQ(b.Top, -32767);
  EXPECT_EQ(b.Width, 32767);
  EXPECT_EQ(b.Height, 32767);
  TPresentationSession s;
  s.Load(p);
  // Item 1 spans x 2 to 6 and y 32767 to 32774, both ends included. Item 2 reaches x = 32767 +
  // 32767 = 65534; with unlimited values that sum would overflow an int.
  EXPECT_EQ(s.HitItem(6, 32767 + 7), 1);
  EXPECT_EQ(s.HitItem(6, 32767 + 8), 0);
  EXPECT_EQ(s.HitItem(65534, 0), 2);
}

TEST(PresentationFile, WordBankLastMatchWinsThenSubstitutions) {
  TempDir dir;
  const std::string saved = ProgramDir;
  ProgramDir = dir.path();
  CourseLanguage = 1;
  // k1 stands twice in the bank and k2 twice in the substitutions, to show that the later line
  // wins in both. k3 is in neither, and k9 belongs to no item.
  dir.Write("Sba_lum40.txt",
            "1 k1 n cook=kucharz====w_old=\r\n"
            "2 k1 n cooker=kuchenka====w_new=\r\n"
            "3 k2 n sink=zlew====w_sink=\r\n");
  dir.Write("podmiany.txt", "k2=zlew kuchenny\r\nk2=zlewozmywak\r\nk9=nic\r\n");
  LoadSbAll();
  ReadSubstitutions();
  TPresentation p = Row(3);
  // Row has already filled the texts; they are emptied so that the checks see only what the lookup
  // wrote, and k3's text can be seen to stay empty.
  for (auto& item : p.Items) item.Text.clear();
  std::vector<std::string> problems;
  LookUpPresentationSounds(p, problems);
  EXPECT_EQ(p.Item(1).SoundName, "w_new");
  EXPECT_EQ(p.Item(1).Text, "cooker");
  EXPECT_EQ(p.Item(1).Translation, "kuchenka");
  // The substitution replaces the bank's "zlew" but leaves the sound name from the bank alone.
  EXPECT_EQ(p.Item(2).Translation, "zlewozmywak");
  EXPECT_EQ(p.Item(2).SoundName, "w_sink");
  // k3 is not in the bank: its message, and the item stays without text.
  EXPECT_EQ(problems, std::vector<std::string>{"W pliku SbAll nie odnaleziono danego wavea ="});
  EXPECT_EQ(p.Item(3).Text, "");
  // Both tables are global, so they are emptied to keep these words out of later tests.
  SbAllTable.Count = 0;
  SubstitutionTable = TSubstitutionTable();
  ProgramDir = saved;
}

// ---- the session -----------------------------------------------------------

// Five exchanges of items 2 and 3 (an odd number: they end exchanged).
const std::vector<int> kSwap2And3 = {1, 2, 1, 2, 1, 2, 1, 2, 1, 2};

TEST(PresentationMarks, ByErrors) {
  // Each pair is the marks for correct and for wrong. The cases sit on both sides of the steps: up
  // to 1 error, 2 to 5, and 6 or more.
  const std::pair<int, std::pair<int, int>> cases[] = {
      {0, {10, 0}}, {1, {10, 0}}, {2, {5, 5}}, {5, {5, 5}}, {6, {1, 9}}, {40, {1, 9}}};
  for (const auto& [errors, marks] : cases) EXPECT_EQ(PresentationMarks(errors), marks) << errors;
}

// Blanks around an answer are trimmed but case counts. Item 2 is left open by the jump, so after
// item 3 the search wraps back to it, and no final report exists until it is solved. Two wrong
// answers give marks 5 and 5.
TEST(PresentationSession, TypingRunWithTwoErrorsReportsOnceWithItsMarks) {
  TPresentationSession s;
  s.Load(Row(3));
  s.Start(3);
  EXPECT_EQ(s.TypingItem(), 1);
  EXPECT_EQ(s.Type("W1"), TPresentationAnswer::Wrong);  // exact, case-sensitive
  EXPECT_EQ(s.Type(" w1 "), TPresentationAnswer::Right);
  EXPECT_EQ(s.TypingItem(), 2);
  EXPECT_EQ(s.Type("x"), TPresentationAnswer::Wrong);
  EXPECT_TRUE(s.JumpTo(3));
  EXPECT_FALSE(s.JumpTo(1));  // done already
  EXPECT_EQ(s.Type("w3"), TPresentationAnswer::Right);
  EXPECT_EQ(s.TypingItem(), 2);
  EXPECT_FALSE(s.TakeFinalReport());
  EXPECT_EQ(s.Type("w2"), TPresentationAnswer::Right);
  const auto r = s.TakeFinalReport();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->TypeCode, 63);
  EXPECT_EQ(r->Correct, 3);
  EXPECT_EQ(r->Wrong, 2);
  EXPECT_EQ(r->Total, 3);
  EXPECT_TRUE(r->SetsMarks);
  EXPECT_EQ(r->MarkCorrect, 5);
  EXPECT_EQ(r->MarkWrong, 5);
  EXPECT_FALSE(s.TakeFinalReport());
  EXPECT_FALSE(s.Leave());
  EXPECT_EQ(s.Type("w1"), TPresentationAnswer::Ignored);
}

TEST(PresentationSession, TabWrapsPastTheLastAndReturnsAtOnceWhenNothingIsOpen) {
  TPresentationSession s;
  s.Load(Row(3));
  s.Start(3);
  ASSERT_TRUE(s.JumpTo(2));
  ASSERT_EQ(s.Type("w2"), TPresentationAnswer::Right);
  EXPECT_EQ(s.TypingItem(), 3);
  EXPECT_TRUE(s.NextTypingItem(s.TypingItem()));
  EXPECT_EQ(s.TypingItem(), 1);  // wrapped, 2 is done
  EXPECT_TRUE(s.NextTypingItem(s.TypingItem()));
  EXPECT_EQ(s.TypingItem(), 3);
  // The order matters: item 3 is the current one, and solving it moves on to item 1, the last
  // still open.
  s.Type("w3");
  s.Type("w1");
  EXPECT_TRUE(s.Finished());
  EXPECT_FALSE(s.NextTypingItem(s.TypingItem()));  // Tab after the end

  // With no items the current item is 0, and the search for an open one must give up rather than
  // go round for ever.
  TPresentationSession empty;
  empty.Load(Row(0));
  empty.Start(3);
  EXPECT_EQ(empty.TypingItem(), 0);
  EXPECT_FALSE(empty.NextTypingItem(0));
  empty.Start(1);
  EXPECT_FALSE(empty.NextTypingItem(0));  // only in typing mode
}

TEST(PresentationSession, LeavingReportsStartedRunsOnceAndNeverReading) {
  TPresentationSession s;
  s.Load(Row(3));
  s.Start(1);
  s.Touch();
  EXPECT_FALSE(s.Leave());
  s.Start(3);
  EXPECT_FALSE(s.Leave());  // not started
  s.Type("bad");
  const auto r = s.Leave();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->TypeCode, 63);
  EXPECT_EQ(r->Wrong, 1);
  EXPECT_EQ(r->Total, 3);
  // A run left halfway is reported with its counts but sets no marks, unlike a finished typing
  // run.
  EXPECT_FALSE(r->SetsMarks);
  EXPECT_FALSE(s.Leave());  // once
  s.Start(4);
  s.Touch();
  EXPECT_FALSE(s.Leave());  // listening not started
  s.StartListening();
  // The remainder picks a neighbouring, hence wrong, icon: item 1 gives 2 and item 3 gives 1. One
  // wrong answer is enough for leaving to report the run.
  s.ClickIcon(s.ListeningItem() % 3 + 1);
  EXPECT_TRUE(s.Leave());
}

TEST(PresentationSession, ListeningOrderIsAPermutationAndARunEndsOnce) {
  TPresentationSession s;
  s.Load(Row(6));
  const int first = s.StartListening();
  std::vector<int> order = s.Order();
  ASSERT_EQ(order.size(), 6u);
  EXPECT_EQ(first, order[0]);
  // The order is random, so it is sorted before comparing: each item must occur exactly once,
  // whatever the draw.
  std::sort(order.begin(), order.end());
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // A wrong icon, then the right ones: icons pause, picture hits go on.
  EXPECT_EQ(s.ClickIcon(first % 6 + 1), TPresentationAnswer::Wrong);
  EXPECT_EQ(s.ClickIcon(first), TPresentationAnswer::Right);
  EXPECT_TRUE(s.Paused());
  // During the pause even the icon of the coming word is ignored. EndPause moves on and returns
  // that word's item.
  EXPECT_EQ(s.ClickIcon(s.Order()[1]), TPresentationAnswer::Ignored);
  EXPECT_EQ(s.EndPause(), s.Order()[1]);
  for (int i = 1; i < 6; ++i) {
    const int k = s.ListeningItem();
    // The point is the middle of item k's rectangle, which starts at (100k, 100) and is 80 wide
    // and high.
    ASSERT_EQ(s.ClickPicture(100 * k + 40, 140), TPresentationAnswer::Right) << k;
    EXPECT_FALSE(s.Paused());
    // A right hit on the picture moves on to the next word at once.
    if (!s.Finished()) EXPECT_NE(s.ListeningItem(), k);
  }
  EXPECT_TRUE(s.Finished());
  EXPECT_FALSE(s.Listening());
  const auto r = s.TakeFinalReport();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->TypeCode, 61);
  EXPECT_EQ(r->Correct, 6);
  EXPECT_EQ(r->Wrong, 1);
  EXPECT_EQ(r->MarkCorrect, 10);
  // A finished run takes no more answers and reports nothing more.
  EXPECT_EQ(s.ClickPicture(140, 140), TPresentationAnswer::Ignored);
  EXPECT_EQ(s.ClickIcon(1), TPresentationAnswer::Ignored);
  EXPECT_FALSE(s.TakeFinalReport());
  EXPECT_FALSE(s.Leave());
}

TEST(PresentationSession, OverlappingRectanglesCountForTheEarlierItem) {
  TPresentation p = Row(2);
  // The last four numbers are left, top, width and height, so the items cover 10 to 60 and 40 to
  // 90 on both axes and share 40 to 60.
  p.Item(1) = {"a", "", "a", "", 0, 0, 10, 10, 50, 50};
  p.Item(2) = {"b", "", "b", "", 0, 0, 40, 40, 50, 50};
  TPresentationSession s;
  s.Load(p);
  EXPECT_EQ(s.HitItem(45, 45), 1);
  EXPECT_EQ(s.HitItem(60, 60), 1);  // bounds inclusive: 10 + 50
  EXPECT_EQ(s.HitItem(61, 61), 2);
  EXPECT_EQ(s.HitItem(90, 90), 2);
  EXPECT_EQ(s.HitItem(91, 90), 0);
  EXPECT_EQ(s.HitItem(5, 5), 0);
}

TEST(PresentationSession, DropsOnRectanglesOnIconsOrNowhere) {
  TPresentationSession s;
  s.Load(Row(3, "1111"));
  {
    // Draws count from 0, so each pair 1, 2 exchanges items 2 and 3. The script must be in force
    // while Start runs, since that is when the exchanges are made.
    ScriptedRandom r(kSwap2And3);  // item 1 keeps its place
    s.Start(2);
  }
  EXPECT_EQ(s.Drop(1, 250, 150, 40, 40), TPresentationAnswer::Wrong);  // in item 2's rectangle
  EXPECT_EQ(s.Drop(1, 180, 180, 40, 40), TPresentationAnswer::Right);  // the rectangle's corner
  // The point is inside the right rectangle, but item 1 is already placed, so the drop counts
  // neither way.
  EXPECT_EQ(s.Drop(1, 120, 120, 40, 40), TPresentationAnswer::Ignored);

  TPresentationSession icons;
  // The third flag lets rectangles take drops and the fourth lets icons do so; here only icons
  // count.
  icons.Load(Row(3, "1101"));
  {
    ScriptedRandom r(kSwap2And3);
    icons.Start(2);
  }
  EXPECT_EQ(icons.Drop(1, 140, 140, 40, 40), TPresentationAnswer::Wrong);  // its rectangle does not count
  // The point lies 40 right of and 40 below the icon's corner, matching the 40 by 40 given as the
  // last two arguments.
  EXPECT_EQ(icons.Drop(1, 140, 340, 40, 40), TPresentationAnswer::Right);  // its icon at (100, 300)

  TPresentationSession none;
  none.Load(Row(3, "1100"));
  {
    ScriptedRandom r(kSwap2And3);
    none.Start(2);
  }
  // With both flags off nothing can take a drop: the word's own rectangle, its own icon and
  // another item's rectangle are all errors, so the run cannot be finished.
  for (auto [x, y] : {std::pair{140, 140}, {110, 310}, {240, 140}})
    EXPECT_EQ(none.Drop(1, x, y, 40, 40), TPresentationAnswer::Wrong);
  EXPECT_EQ(none.ErrorCount(), 3);
  EXPECT_FALSE(none.Finished());
}

TEST(PresentationSession, DraggingExchangesAndLeavingRestoresTheFileOrder) {
  TPresentationSession s;
  s.Load(Row(3));
  {
    // a = 1, b drawn as 1 again then 3; then four exchanges of 2 and 3.
    ScriptedRandom r({0, 0, 2, 1, 2, 1, 2, 1, 2, 1, 2});
    s.Start(2);
    // Five exchanges need ten draws and the repeated 1 costs one more, so all eleven numbers must
    // be used up.
    EXPECT_EQ(r.Left(), 0u);
  }
  // 1 and 3 exchanged once, 2 and 3 four times (back as they were).
  EXPECT_EQ(s.Item(1).Text, "w3");
  EXPECT_EQ(s.Item(1).Key, "k1");   // keys stay
  EXPECT_EQ(s.Item(1).Left, 300);
  EXPECT_EQ(s.Item(1).AnswerX, 300);  // the icon goes with the word
  EXPECT_EQ(s.Item(3).Text, "w1");
  EXPECT_EQ(s.Item(3).Left, 100);
  EXPECT_EQ(s.Item(3).AnswerX, 100);
  // Starting another mode undoes the exchanges, so reading shows words and rectangles as the file
  // has them.
  s.Start(1);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(s.Item(k).Text, "w" + std::to_string(k));
    EXPECT_EQ(s.Item(k).Left, 100 * k);
  }
  // With one item there is nothing to exchange: no draw at all.
  TPresentationSession one;
  // Two different items could never be drawn from one, so the drawing has to be skipped
  // altogether.
  one.Load(Row(1));
  ScriptedRandom none;
  one.Start(2);
  EXPECT_TRUE(none.ranges.empty());
}

TEST(PresentationSession, DraggingRunEndsWithoutMarks) {
  TPresentationSession s;
  s.Load(Row(3));
  {
    ScriptedRandom r(kSwap2And3);
    s.Start(2);
  }
  // After the odd number of exchanges item 2 holds w3 with its rectangle at x 300, and item 3
  // holds w2 at x 200. The first drop below is therefore the one error, and the other three are
  // right.
  EXPECT_EQ(s.Item(2).Text, "w3");
  s.Drop(2, 240, 140, 40, 40);  // where word 2 was
  s.Drop(2, 340, 140, 40, 40);  // word 2 now names the third object
  s.Drop(3, 240, 140, 40, 40);
  s.Drop(1, 140, 140, 40, 40);
  const auto r = s.TakeFinalReport();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->TypeCode, 62);
  EXPECT_EQ(r->Correct, 3);
  EXPECT_EQ(r->Wrong, 1);
  EXPECT_FALSE(r->SetsMarks);
}

}  // namespace
