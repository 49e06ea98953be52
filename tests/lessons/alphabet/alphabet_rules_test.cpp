/*
 * Checks the alphabet rules without opening a screen: letter tables, song button, accent sounds
 * and recording paths.
 */
#include "lessons/alphabet/alphabet_rules.h"

#include "frame/globals.h"

#include <gtest/gtest.h>

TEST(AlphabetRules, LetterTablesSongButtonsAndAccents) {
  // Slot 0 is a filler so that the language number is the index: counts[3] is 38.
  const size_t counts[] = {0, 26, 30, 38, 29, 26, 33};
  for (int lang = 1; lang <= 6; ++lang) EXPECT_EQ(AlphabetLetters(lang).size(), counts[lang]) << lang;
  EXPECT_EQ(AlphabetLetters(4)[3], "CH");
  EXPECT_EQ(AlphabetLetters(6)[6], "Ё");
  EXPECT_TRUE(AlphabetLetters(0).empty());

  // Song button: English and German only for English installations,
  // French always, the others never.
  const bool shown[7][7] = {{}, {0, 1, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0}, {0, 1, 1, 1, 1, 1, 1},
                            {}, {},                    {}};
  // Rows are course languages and columns installations; the empty rows 4 to 6 are all false.
  for (int lang = 1; lang <= 6; ++lang)
    for (int inst = 1; inst <= 6; ++inst) EXPECT_EQ(SongButtonShown(lang, inst), shown[lang][inst]) << lang << inst;

  EXPECT_EQ(AccentSoundName(4), "akc_accent_grave.wav");
  EXPECT_EQ(AccentSoundName(12), "akc_accent_circonflexe.wav");
  EXPECT_EQ(AccentSoundName(3), "akc_ce_cedille.wav");
  EXPECT_EQ(AccentSoundName(5), "akc_accent_aigu.wav");
  EXPECT_EQ(AccentSoundName(9), "akc_trema.wav");
  EXPECT_EQ(AccentSoundName(13), "");

  // The path is built from this global, so it must be set first.
  ProgramDir = "C:\\P\\";
  EXPECT_EQ(LetterSoundPath(5), "C:\\P\\Wav\\alfabet\\V_5.wav");
}
