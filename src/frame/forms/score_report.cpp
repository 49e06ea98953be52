/*
 * Reports the end of an exercise, either as a recorded score in StatForm or as a spoken mark with
 * an animation. ShowScore works out the percent, records it and waits in the score window, with
 * g_scoreShown keeping out nested reports. ShowResultAnimation builds on ShowResultMark: the
 * gender that one leaves in the character window picks the animation.
 */
#include "frame/forms/score_report.h"

#include "frame/data/catalogue.h"
#include "frame/data/course_items.h"
#include "frame/data/text_catalogue.h"
#include "frame/forms/animka_form.h"
#include "frame/forms/stat_form.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/score.h"
#include "frame/sound/sound.h"
#include "platform/codepage.h"
#include "platform/paths.h"

#include <QLabel>

#include <cmath>

namespace {

// True while a score window is up for a report.
bool g_scoreShown = false;

}  // namespace

// The window is made at the first report and kept for later ones. The result is recorded before
// the modal wait, so it does not depend on how the window is closed.
void ShowScore(const std::string& id, int typeCode, int correct, int wrong, int total) {
  // One finished attempt is one record: a second report while the learner
  // still has the score window of the first is not counted again.
  if (g_scoreShown) return;
  if (!StatForm) {
    StatForm = new TStatForm;
    StatForm->FormCreate();
  }
  const int percent = ScorePercent(typeCode, correct, wrong, total);
  StatForm->SetCounts(correct, wrong, percent);
  RecordResult(id, typeCode, percent);
  g_scoreShown = true;
  // The destructor clears the flag however the function is left, even by an exception from
  // ShowModal. A flag left true would make later reports return at once.
  struct Reset {
    ~Reset() { g_scoreShown = false; }
  } reset;
  StatForm->ShowModal();
}

void ShowResultMark() {
  TAnimkaForm& f = TheAnimkaForm();
  // Cleared first, so that every early return below leaves no gender from an earlier mark and no
  // animation follows.
  f.MarkGender.clear();
  f.l_Stat1->setText(platform::Ui(GetText(70) + " " + std::to_string(CorrectCount)));
  f.L_Stat2->setText(platform::Ui(GetText(71) + " " + std::to_string(WrongCount)));
  const double p = ResultMarkPercent(CorrectCount, WrongCount, ScreenKindTag);
  f.L_Stat3->setVisible(ScreenKindTag != "krzyz" && ScreenKindTag != "rozum" && ScreenKindTag != "prez");
  f.L_Stat3->setText(QStringLiteral("%1 %").arg(static_cast<long long>(std::trunc(p))));
  if (VoiceOn != 1) return;
  const std::string stem = ResultMarkStem(ScreenKindTag, p, MarkRandom);
  if (stem.empty()) return;
  std::string file;
  // The "w" file is tested second, so it wins when both recordings exist.
  if (platform::FileExists(stem + "m.wav")) file = stem + "m.wav", f.MarkGender = "m";
  if (platform::FileExists(stem + "w.wav")) file = stem + "w.wav", f.MarkGender = "w";
  if (file.empty()) return;
  TMediaPlayer& player = Form5Player();
  player.Close();
  player.FileName = file;
  player.Open();
  player.Play();
}

void ShowResultAnimation() {
  if (VoiceOn == 1) ShowResultMark();
  // The pictures need the voice as well, because the gender is found only while choosing a
  // recording.
  if (PictureOn != 1 || VoiceOn != 1) return;
  TAnimkaForm& f = TheAnimkaForm();
  if (f.MarkGender == "m")
    f.LoadAnimation(AnimationFolders[1]);
  else if (f.MarkGender == "w")
    f.LoadAnimation(AnimationFolders[2]);
  if (!f.MarkGender.empty()) f.ShowModal();
}
