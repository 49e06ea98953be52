#include "frame/score.h"

#include "frame/animka_form.h"
#include "frame/catalogue.h"
#include "frame/course_items.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/random_source.h"
#include "frame/sound.h"
#include "frame/stat_form.h"
#include "frame/text_catalogue.h"
#include "platform/codepage.h"
#include "platform/paths.h"

#include <QLabel>
#include <QTimer>

#include <cfenv>
#include <cmath>

namespace {

bool InList(int v, std::initializer_list<int> list) {
  for (int x : list)
    if (x == v) return true;
  return false;
}

std::function<int(int)>& MarkDraw() {
  static std::function<int(int)> draw;
  return draw;
}

// True while a score window is up for a report.
bool g_scoreShown = false;

}  // namespace

int ScorePercent(int typeCode, int correct, int wrong, int total) {
  long long d;
  if (InList(typeCode, {60, 213, 220}))
    d = total;
  else if (InList(typeCode, {13, 61, 62, 63, 70, 71, 73, 74}) || (typeCode >= 201 && typeCode <= 207))
    d = static_cast<long long>(total) + wrong;
  else
    d = static_cast<long long>(correct) + wrong;
  if (d < 1) return 0;
  const long double q = static_cast<long double>(correct) / static_cast<long double>(d) * 100.0L;
  // Ties go to the even neighbour, as the default rounding mode does.
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const long double r = std::nearbyintl(q);
  std::fesetround(saved);
  return static_cast<int>(r);
}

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
  struct Reset {
    ~Reset() { g_scoreShown = false; }
  } reset;
  StatForm->ShowModal();
}

double ResultMarkPercent(int correct, int wrong, const std::string& screenKind) {
  if (screenKind == "prez") return 100;
  const double sum = static_cast<double>(correct) + wrong;
  return sum < 1 ? 0.0 : correct / sum * 100.0;
}

std::string ResultMarkStem(const std::string& screenKind, double p, const std::function<int(int)>& draw) {
  if (screenKind == "prez") return ProgramDir + "Wav\\pl\\ok_" + std::to_string(draw(ResultMarkVoiceCounts[3]));
  const double t = std::trunc(p);
  if (t < 0 || t > 100) return {};
  if (t <= 40) return ProgramDir + "Wav\\Pl\\Bad_" + std::to_string(draw(ResultMarkVoiceCounts[1]));
  if (t <= 70) return ProgramDir + "Wav\\Pl\\Pok_" + std::to_string(draw(ResultMarkVoiceCounts[2]));
  return ProgramDir + "Wav\\Pl\\Ok_" + std::to_string(draw(ResultMarkVoiceCounts[3]));
}

void SetMarkRandom(std::function<int(int)> draw) { MarkDraw() = std::move(draw); }

int MarkRandom(int k) {
  if (k < 1) return 1;
  if (MarkDraw()) return MarkDraw()(k);
  // Reseeded from the clock at every draw.
  Randomize();
  return RandomIn(1, k);
}

void ShowResultMark() {
  TAnimkaForm& f = TheAnimkaForm();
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
  if (PictureOn != 1 || VoiceOn != 1) return;
  TAnimkaForm& f = TheAnimkaForm();
  if (f.MarkGender == "m")
    f.LoadAnimation(AnimationFolders[1]);
  else if (f.MarkGender == "w")
    f.LoadAnimation(AnimationFolders[2]);
  if (!f.MarkGender.empty()) f.ShowModal();
}
