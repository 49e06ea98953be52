/*
 * Checks the rules of the keyboard exercise without a screen, from a key press to a finished set
 * of words. Key names are the link between the tables: a virtual key code gives a key name, the
 * name gives a tag, and the tag gives a byte that the course's code page turns into a letter. The
 * set tests work on tags directly: Start draws the words, then Type, Check and Advance repeat
 * until the set is finished. Their draws are scripted, so the random source has to exist before
 * Start is called.
 */
#include "lessons/keyboard/keyboard_rules.h"

#include "platform/codepage.h"
#include "support/scripted_random.h"

#include <QString>
#include <gtest/gtest.h>

using testing_support::ScriptedRandom;

namespace {

// A tag stands for one byte, and the letter depends on the page it is read in. The view points at
// a local character, which is enough because the result is a QString of its own.
QString InPage(int tag, int codePage) {
  const char c = static_cast<char>(KeyTagByte(tag));
  return platform::ToUnicode(std::string_view(&c, 1), codePage);
}

// Word 0 has the one-letter answer "A" and the others "CAT", so a test can reach the rule for
// single letters by drawing word 0.
std::vector<TKeyboardWord> Words(int n) {
  std::vector<TKeyboardWord> w;
  for (int i = 0; i < n; ++i) w.push_back({"p" + std::to_string(i), "c", i == 0 ? "A" : "CAT", "kot", "cat"});
  return w;
}

}  // namespace

// Tags 1 to 26 follow the Latin alphabet, but the Russian ones follow the keyboard's rows: 61 is
// "Й", 76 is "А" and 84 is "Я".
TEST(KeyboardTags, TypeTheLettersOfEachCoursePage) {
  struct Case {
    int tag, codePage;
    const char* letter;
  };
  const Case cases[] = {
      {1, 1250, "A"},  {26, 1250, "Z"}, {27, 1250, "Ü"}, {28, 1250, "ß"}, {30, 1250, "Ä"},
      {31, 1252, "Ñ"}, {46, 1252, "É"}, {45, 1252, "Ç"}, {54, 1252, "Û"}, {60, 1251, "Ё"},
      {61, 1251, "Й"}, {76, 1251, "А"}, {84, 1251, "Я"}, {92, 1251, "Ю"}, {90, 1251, "Ь"},
  };
  for (const Case& c : cases) EXPECT_EQ(InPage(c.tag, c.codePage), QString::fromUtf8(c.letter)) << c.tag;
  // Numbers just outside the range give 0 instead of a letter, and so does the Delete tag, which
  // the typing code must therefore handle apart.
  EXPECT_EQ(KeyTagByte(0), 0);
  EXPECT_EQ(KeyTagByte(93), 0);
  EXPECT_EQ(KeyTagByte(KeyDeleteTag), 0);
}

TEST(KeyboardLayout, EveryLanguageHasItsKeysOnTheGrid) {
  // Indexed by language number, so entry 0 is only a filler. The Russian 35, for example, is 33
  // letters with Delete and Enter.
  const size_t counts[] = {0, 28, 32, 40, 34, 34, 35};
  for (int lang = 1; lang <= 6; ++lang) {
    const auto& keys = KeyboardLayout(lang);
    EXPECT_EQ(keys.size(), counts[lang]) << lang;
    for (const TKeyPlace& k : keys) {
      EXPECT_TRUE(k.Top == 310 || k.Top == 368 || k.Top == 424 || k.Top == 484) << k.Name;
      // Keys are taken as 50 pixels wide: none may pass x 880, and two in one row must start at
      // least 50 apart or they would overlap.
      EXPECT_LE(k.Left + 50, 880) << k.Name;
      for (const TKeyPlace& o : keys)
        if (&o != &k && o.Top == k.Top) EXPECT_GE(std::abs(o.Left - k.Left), 50) << k.Name << " " << o.Name;
    }
  }
  // Gives (-1, -1) for a name the layout lacks, as for "lbl_a" in the Russian one.
  auto at = [](int lang, const char* name) {
    for (const TKeyPlace& k : KeyboardLayout(lang))
      if (k.Name == name) return std::pair(k.Left, k.Top);
    return std::pair(-1, -1);
  };
  // The same key can lie elsewhere in another language: "lbl_q" is at x 184 in language 1 but at
  // 132 in language 2.
  EXPECT_EQ(at(1, "lbl_q"), std::pair(184, 368));
  EXPECT_EQ(at(1, "lbl_r"), std::pair(356, 368));
  EXPECT_EQ(at(1, "lbl_m"), std::pair(584, 484));
  EXPECT_EQ(at(2, "lbl_q"), std::pair(132, 368));
  EXPECT_EQ(at(2, "lbl_niem2"), std::pair(756, 368));
  EXPECT_EQ(at(2, "lbl_niem4"), std::pair(728, 424));
  EXPECT_EQ(at(3, "lbl_fra12"), std::pair(786, 310));
  EXPECT_EQ(at(4, "lbl_hiszp6"), std::pair(764, 484));
  EXPECT_EQ(at(5, "lbl_wlo6"), std::pair(768, 484));
  EXPECT_EQ(at(6, "lbl_ros1"), std::pair(84, 368));
  EXPECT_EQ(at(6, "lbl_ros33"), std::pair(652, 484));
  EXPECT_EQ(at(6, "lbl_del"), std::pair(820, 368));
  EXPECT_EQ(at(6, "lbl_enter"), std::pair(796, 424));
  EXPECT_EQ(at(6, "lbl_a"), std::pair(-1, -1));
  EXPECT_TRUE(KeyboardLayout(7).empty());
}

// Follows each press right through to its letter: code 81 gives "lbl_ros2", whose tag 61 is "Й" in
// page 1251. The lower-case 'w' must work like a capital code.
TEST(KeyboardKeys, RussianKeysByTheirPlace) {
  struct Case {
    int vk;
    const char* key;
    const char* letter;
  };
  // The keys of a Russian keyboard in the places of the Latin ones.
  const Case cases[] = {{192, "lbl_ros1", "Ё"},  {81, "lbl_ros2", "Й"},  {'w', "lbl_ros3", "Ц"},
                        {221, "lbl_ros13", "Ъ"}, {65, "lbl_ros14", "Ф"}, {186, "lbl_ros23", "Ж"},
                        {222, "lbl_ros24", "Э"}, {90, "lbl_ros25", "Я"}, {190, "lbl_ros33", "Ю"}};
  for (const Case& c : cases) {
    const std::string key = KeyForVirtualKey(6, c.vk, false, false);
    EXPECT_EQ(key, c.key) << c.vk;
    EXPECT_EQ(InPage(TagOfKey(key), 1251), QString::fromUtf8(c.letter)) << c.vk;
  }
  // Delete is still found when the word is answered, unlike a letter key, which then gives no
  // name.
  EXPECT_EQ(KeyForVirtualKey(6, 8, false, true), "lbl_del");
  EXPECT_EQ(KeyForVirtualKey(6, 13, false, false), "lbl_enter");
  EXPECT_EQ(KeyForVirtualKey(6, '1', false, false), "");
  // The X11 key codes of the same places.
  EXPECT_EQ(VirtualKeyFromScanCode(49), 192);
  EXPECT_EQ(VirtualKeyFromScanCode(24), 'Q');
  EXPECT_EQ(VirtualKeyFromScanCode(60), 190);
  EXPECT_EQ(VirtualKeyFromScanCode(36), 13);
  // A scan code with no key in the exercise gives 0.
  EXPECT_EQ(VirtualKeyFromScanCode(10), 0);
}

// The place of a letter in the string is its key's number less one: French 'Q' is at 0 and gives
// "lbl_fra1", 'L' is at 11 and gives "lbl_fra12". One letter may mean different keys, as 'E' is
// the third in French, the second in Spanish and the first in Italian.
TEST(KeyboardKeys, CtrlKeysAndLettersByLanguage) {
  // Every Ctrl key of each language, in the order of its keys on screen,
  // by capital and by lower-case code.
  struct Language {
    int install;
    const char* letters;
    const char* stem;
  };
  const Language languages[] = {{3, "QWERDYFUIOPL", "lbl_fra"}, {4, "NEAIOU", "lbl_hiszp"}, {5, "EWAIOU", "lbl_wlo"}};
  for (const Language& l : languages) {
    for (int i = 0; l.letters[i]; ++i) {
      const char letter = l.letters[i];
      const std::string key = l.stem + std::to_string(i + 1);
      EXPECT_EQ(KeyForVirtualKey(l.install, letter, true, false), key) << l.install << " Ctrl+" << letter;
      // Adding 32 turns an ASCII capital into its small letter, 'Q' 81 into 'q' 113.
      EXPECT_EQ(KeyForVirtualKey(l.install, letter + 32, true, false), key) << l.install << " Ctrl+" << letter;
    }
  }
  // With Ctrl held, a letter that has no special key gives nothing; it does not fall back to the
  // plain letter.
  EXPECT_EQ(KeyForVirtualKey(1, 'N', true, false), "");
  EXPECT_EQ(KeyForVirtualKey(4, 'Z', true, false), "");
  EXPECT_EQ(KeyForVirtualKey(1, 'q', false, false), "lbl_q");
  EXPECT_EQ(KeyForVirtualKey(1, 46, false, false), "lbl_del");
  EXPECT_EQ(KeyForVirtualKey(1, 'Q', false, true), "");  // answered
  EXPECT_EQ(KeyForVirtualKey(2, '5', false, false), "");
  EXPECT_EQ(TagOfKey("lbl_hiszp1"), 31);
  EXPECT_EQ(TagOfKey("lbl_z"), 26);
}

TEST(KeyboardWords, GroupsOfFiveFieldsAndTheirBounds) {
  // The third group has three of its five fields and is dropped whole, while the two before it are
  // kept.
  const auto w = ParseKeyboardWords("p1=c1=CAT=kot=cat=p2=c2=DOG=pies=dog=  p3=c3=HALF=");
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[1].Prompt, "p2");
  EXPECT_EQ(w[1].Answer, "DOG");
  EXPECT_EQ(w[1].Translation, "pies");
  std::string many;
  // Five groups more than the limit of 40; the surplus is left out without an error.
  for (int i = 0; i < 45; ++i) many += "a=b=C=d=e=";
  EXPECT_EQ(ParseKeyboardWords(many).size(), 40u);
}

TEST(KeyboardSet, TypingCheckingAndTheEnd) {
  const auto words = Words(3);
  // Each number picks from the words still left: 1 from {0, 1, 2}, then 1 from {0, 2} which is
  // word 2, then 0 from {0}. That puts the one-letter word last.
  ScriptedRandom random({1, 1, 0});
  TKeyboardSet set;
  set.Start(words);
  EXPECT_EQ(set.Total(), 3);  // never more than there are
  EXPECT_EQ(set.Drawn(), (std::vector<int>{1, 2, 0}));
  // Enter and Delete on an empty word do nothing.
  set.Type(KeyDeleteTag);
  EXPECT_EQ(set.Typed(), "");
  EXPECT_EQ(set.Check(), TKeyboardSet::TCheck::None);
  EXPECT_FALSE(set.Answered());
  // Types C, A, T, T and takes the last letter back.
  for (int tag : {3, 1, 20, 20, KeyDeleteTag}) set.Type(tag);
  EXPECT_EQ(set.Typed(), "CAT");
  EXPECT_EQ(set.Check(), TKeyboardSet::TCheck::Right);
  EXPECT_EQ(set.SolutionText(), "cat");
  EXPECT_EQ(set.TranslationText(), " - kot");
  set.Type(1);
  EXPECT_EQ(set.Typed(), "CAT");  // answered: typing is over
  ASSERT_TRUE(set.Advance());
  // Only "C" is typed for "CAT", so the beginning of a word does not count as right.
  set.Type(3);
  EXPECT_EQ(set.Check(), TKeyboardSet::TCheck::Wrong);  // case and letters exact
  ASSERT_TRUE(set.Advance());
  EXPECT_EQ(set.Current().Answer, "A");
  set.Type(1);
  EXPECT_EQ(set.Check(), TKeyboardSet::TCheck::Right);
  EXPECT_EQ(set.TranslationText(), "");  // one letter: no translation
  // Checking the last word is enough to finish the set; Advance then has nowhere to go and returns
  // false.
  EXPECT_TRUE(set.Finished());
  EXPECT_FALSE(set.Advance());
  // Two right and one wrong: the checks on an empty word were not counted.
  EXPECT_EQ(set.Right() + set.Wrong(), 3);
}

// Blanks around the answer field of the word file are no part of the word.
TEST(KeyboardSet, AnAnswerWithBlanksAroundItIsTypedRight) {
  // Runs from the raw word file to the check, so it holds wherever on that way the blanks are
  // dropped.
  const auto words = ParseKeyboardWords("p1=c1=  CAT =kot=cat=");
  ASSERT_EQ(words.size(), 1u);
  ScriptedRandom random({0});
  TKeyboardSet set;
  set.Start(words);
  for (int tag : {3, 1, 20}) set.Type(tag);
  EXPECT_EQ(set.Check(), TKeyboardSet::TCheck::Right);
  EXPECT_EQ(set.Right(), 1);
}

TEST(KeyboardSet, FiveOfManyAndNoneOfNone) {
  const auto words = Words(8);
  ScriptedRandom random({7, 0, 0, 0, 0});
  TKeyboardSet set;
  set.Start(words);
  EXPECT_EQ(set.Total(), 5);
  // The range shrinks by one with each draw because a drawn word is taken out, so no word comes
  // twice, and drawing stops after five.
  EXPECT_EQ(random.ranges, (std::vector<int>{8, 7, 6, 5, 4}));
  const std::vector<TKeyboardWord> none;
  // Starting the same set again with no words leaves it finished at once, and a check has nothing
  // to judge.
  set.Start(none);
  EXPECT_TRUE(set.Finished());
  EXPECT_EQ(set.Check(), TKeyboardSet::TCheck::None);
}
