/*
 * Writes small dialogi.txt files into a temporary folder, loads them with LoadDialogues and checks
 * what arrives in the global DialogueTable and DialogueCount, including the capacity limits and
 * the errors. The final test loads the demo course instead and is skipped where there is none. The
 * loader takes no path, so the globals and the path cache must be set up before it is called.
 * Dialogues, lines and instructions are all counted from 1.
 */
#include "lessons/dialogues/dialogue_data.h"

#include "frame/globals.h"
#include "platform/exception.h"
#include "platform/paths.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

using testing_support::Cp1250;
using testing_support::TempDir;

namespace {

// Fixture files are written the way the course holds them: code page 1250.
void WriteCp(const TempDir& dir, const std::string& name, const std::string& utf8) {
  dir.Write(name, testing_support::Cp1250(utf8.c_str()));
}

class DialogueDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ExeDir = ProgramDir = dir.path();
    InstallLanguage = 1;
    // Each test has a folder of its own, so nothing looked up for an earlier one may be reused.
    platform::ClearPathCache();
  }
  TempDir dir;
};

// In order: Field1, the title, Field3, HeaderNumber, one more field and the five instructions. The
// spaces around the title are there to be trimmed.
const char* const kHeader = "x= At the station =f3=7=f5=Listen.=Record.=Translate.=Find.=Fill.=\r\n";

TEST_F(DialogueDataTest, ReadsHeadersAndLinesUpToTheStar) {
  // The spaces around the second line's fields and around the first star are deliberate: " 2 "
  // must still read as role 2, and " * " must still end the dialogue.
  WriteCp(dir, "dialogi.txt",
            std::string(kHeader) +
                "d1_1=1=Ann: Hello, Tom!=Cześć, Tom!=\r\n"
                "d1_2= 2 =Tom: Hi, Ann. = Cześć, Anno. =\r\n"
                " * \r\n" +
                "h=Second=c=12=e=m1=m2=m3=m4=m5=\r\n"
                "d2_1=3=Clerk: Next, please.=Następny, proszę.=\r\n"
                "*\r\n");
  LoadDialogues();
  ASSERT_EQ(DialogueCount, 2);
  const TDialogue& a = DialogueTable[1];
  EXPECT_EQ(a.Title, "At the station");
  EXPECT_EQ(a.Field1, "x");
  EXPECT_EQ(a.Field3, "f3");
  EXPECT_EQ(a.HeaderNumber, 7);
  EXPECT_EQ(a.Instructions[1], "Listen.");
  EXPECT_EQ(a.Instructions[5], "Fill.");
  ASSERT_EQ(a.LineCount, 2);
  EXPECT_EQ(a.SoundNames[2], "d1_2");
  EXPECT_EQ(a.Roles[2], 2);
  EXPECT_EQ(a.Texts[2], "Tom: Hi, Ann.");
  // Loaded texts stay in code page 1250, so the expected Polish is converted before it is
  // compared.
  EXPECT_EQ(a.Translations[1], Cp1250("Cześć, Tom!"));
  EXPECT_EQ(a.Translations[2], Cp1250("Cześć, Anno."));
  EXPECT_EQ(DialogueTable[2].LineCount, 1);
  EXPECT_EQ(DialogueTable[2].Roles[1], 3);
}

TEST_F(DialogueDataTest, CapacitiesAndAMissingStar) {
  std::string text;
  // 72 dialogues; the first has 30 lines, the last lacks its "*".
  for (int d = 1; d <= 72; ++d) {
    text += "h=T" + std::to_string(d) + "=c=1=e=a=b=c=d=e=\r\n";
    const int lines = d == 1 ? 30 : 2;
    for (int l = 1; l <= lines; ++l) text += "s" + std::to_string(l) + "=1=A: line " + std::to_string(l) + "=pl=\r\n";
    if (d < 72) text += "*\r\n\r\n";  // blank lines between dialogues are passed over
  }
  WriteCp(dir, "dialogi.txt", text);
  LoadDialogues();
  EXPECT_EQ(DialogueCount, DialogueCapacity);
  EXPECT_EQ(DialogueTable[1].LineCount, DialogueLineCapacity);
  EXPECT_EQ(DialogueTable[1].SoundNames[25], "s25");
  EXPECT_EQ(DialogueTable[2].Title, "T2");  // the lines past 25 did not spill into the next dialogue
  // Slot 70 still holding T70 shows that the surplus lines of dialogue 1 were passed over without
  // shifting the dialogues after it.
  EXPECT_EQ(DialogueTable[70].Title, "T70");
}

TEST_F(DialogueDataTest, DialogueWithoutStarEndsWithTheFile) {
  WriteCp(dir, "dialogi.txt", std::string(kHeader) + "a=1=A: one=jeden=\r\nb=2=B: two=dwa=\r\n");
  LoadDialogues();
  ASSERT_EQ(DialogueCount, 1);
  EXPECT_EQ(DialogueTable[1].LineCount, 2);
}

TEST_F(DialogueDataTest, ErrorsNameTheFileAndLine) {
  WriteCp(dir, "dialogi.txt", std::string(kHeader) + "a=1=A: one=jeden=\r\nb=two=B: two=dwa=\r\n*\r\n");
  try {
    LoadDialogues();
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("dialogi.txt, line 3"), std::string::npos) << e.what();
  }
  // Here the bad number is in the header, where HeaderNumber is read.
  WriteCp(dir, "dialogi.txt", "h=T=c=seven=e=a=b=c=d=e=\r\na=1=A=a=\r\n*\r\n");
  EXPECT_THROW(LoadDialogues(), EConvertError);
  ::unlink((dir.path() + "dialogi.txt").c_str());
  // Without this a remembered path could hide that the file has gone.
  platform::ClearPathCache();
  EXPECT_THROW(LoadDialogues(), EInOutError);
}

}  // namespace

namespace {

TEST(DemoCourseDialogues, EveryDialogueOfTheTopicsIsThere) {
  const std::string folder = testing_support::ProgramDir();
  if (!platform::FileExists(folder + "dialogi.txt")) GTEST_SKIP() << "no demo course in " << folder;
  ExeDir = ProgramDir = folder;
  InstallLanguage = 1;
  platform::ClearPathCache();
  LoadDialogues();
  ASSERT_GE(DialogueCount, 15);
  for (int d = 1; d <= DialogueCount; ++d) {
    const TDialogue& dialogue = DialogueTable[static_cast<size_t>(d)];
    EXPECT_GE(dialogue.LineCount, 6) << d;
    EXPECT_FALSE(dialogue.Title.empty()) << d;
    for (int m = 1; m <= 5; ++m) EXPECT_FALSE(dialogue.Instructions[static_cast<size_t>(m)].empty()) << d;
    for (int l = 1; l <= dialogue.LineCount; ++l) {
      // SplitSpeaker needs the colon to tell the speaker from the words spoken.
      EXPECT_NE(dialogue.Texts[static_cast<size_t>(l)].find(": "), std::string::npos) << d << "/" << l;
      EXPECT_TRUE(platform::FileExists(folder + "On_CD/Dialogi/" + std::string(dialogue.SoundNames[static_cast<size_t>(l)]) + ".wav"))
          << dialogue.SoundNames[static_cast<size_t>(l)];
    }
  }
}

}  // namespace
