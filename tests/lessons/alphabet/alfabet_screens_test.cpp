/*
 * Drives the alphabet screens through mouse clicks and direct handler calls, then checks the lines
 * in the player's log and which widgets are visible. The log keeps growing, so it is cleared
 * between actions to tie a match to the latest one. InstallLanguage is shared state that decides
 * which screen the course step opens and whether the song button shows.
 */
#include "app/dispatch.h"
#include "frame/controls/transparent_button.h"
#include "lessons/alphabet/alfabet_form.h"
#include "lessons/intro_course_fixture.h"

#include <QLabel>
#include <QTest>

namespace {

using intro_test::IntroCourse;

bool Logged(const std::vector<std::string>& log, const std::string& line) {
  return std::find(log.begin(), log.end(), line) != log.end();
}

// Passing 0 to rfind allows a match only at the start, so a "stop" line does not count as playing.
bool AnyPlay(const std::vector<std::string>& log) {
  for (const auto& l : log)
    if (l.rfind("play ", 0) == 0) return true;
  return false;
}

}  // namespace

TEST_F(IntroCourse, AlphabetLettersPlayTheirRecordings) {
  AlfabetForm->show();
  ASSERT_EQ(AlfabetForm->letters.size(), 26u);
  // Widgets count from 0 and recordings from 1, so index 4 must play V_5.wav.
  QTest::mouseClick(AlfabetForm->letters[4], Qt::LeftButton);
  EXPECT_TRUE(Logged(player->log, "play " + ProgramDir + "Wav\\alfabet\\V_5.wav"));
  player->log.clear();
  AlfabetForm->btn_play_allClick();
  EXPECT_TRUE(Logged(player->log, "play " + ProgramDir + "Wav\\alfabet\\V_all.wav"));

  // Leaving stops the shared player.
  player->log.clear();
  AlfabetForm->lbl_exitClick();
  EXPECT_TRUE(Logged(player->log, "stop"));
  EXPECT_TRUE(Logged(player->log, "play " + ProgramDir + "Wav\\koniec.wav"));
  EXPECT_FALSE(AlfabetForm->isVisible());

  // The English course has no German umlaut recording: nothing plays.
  player->log.clear();
  Alfabet2Form->show();
  ASSERT_EQ(Alfabet2Form->letters.size(), 30u);
  // Index 26 is the first entry after the 26 plain letters.
  QTest::mouseClick(Alfabet2Form->letters[26], Qt::LeftButton);
  EXPECT_FALSE(AnyPlay(player->log));
  Alfabet2Form->close();
  EXPECT_TRUE(catcher->messages.empty());
}

TEST_F(IntroCourse, AlphabetStepShowsTheScreenOfTheInstallLanguage) {
  const int saved = InstallLanguage;
  struct Case {
    int install;
    TAlfabetScreen* screen;
  };
  // Navigation has to be prepared before GoToScreen runs in the loop.
  ResetNavigationTabs(1);
  for (const Case& c : {Case{4, Alfabet4Form}, Case{6, Alfabet6Form}, Case{3, Alfabet3Form}, Case{1, AlfabetForm}}) {
    InstallLanguage = c.install;
    GoToScreen(1, 7);
    EXPECT_EQ(CurrentScreen, c.screen) << c.install;
    EXPECT_TRUE(c.screen->isVisible());
  }
  // The song button: English and German for English installations only,
  // French always, never the others.
  for (int install : {1, 2}) {
    InstallLanguage = install;
    for (TAlfabetScreen* s : std::initializer_list<TAlfabetScreen*>{AlfabetForm, Alfabet2Form, Alfabet3Form,
                                                                      Alfabet4Form, Alfabet5Form, Alfabet6Form}) {
      // Qt reports a child as invisible while its window is hidden, so the screen must be open
      // before its button is checked.
      s->show();
      // With install 2, language 1 gives false and language 3 still gives true.
      const bool expected = s->Language() == 3 || (s->Language() <= 2 && install == 1);
      EXPECT_EQ(s->btn_play_song->isVisible(), expected) << s->Language() << " " << install;
      s->close();
    }
  }
  InstallLanguage = saved;
}

TEST_F(IntroCourse, AlphabetScreensAsTheLearnerSeesThem) {
  InstallLanguage = 1;
  for (TAlfabetScreen* s : std::initializer_list<TAlfabetScreen*>{AlfabetForm, Alfabet3Form, Alfabet6Form}) {
    s->show();
    Shoot(s, "alphabet_" + std::to_string(s->Language()) + ".png");
    s->close();
  }
  // A wrong count ends the test here, before akc[6] is read.
  ASSERT_EQ(Alfabet3Form->akc.size(), 12u);
  player->log.clear();
  QTest::mouseClick(Alfabet3Form->akc[6], Qt::LeftButton);
  EXPECT_FALSE(AnyPlay(player->log));  // the English course has no accent sounds
  EXPECT_EQ(Alfabet6Form->letters.size(), 33u);
  EXPECT_EQ(Alfabet6Form->letters[0]->objectName(), QStringLiteral("Label1"));
}
