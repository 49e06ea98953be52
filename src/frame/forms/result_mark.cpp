/*
 * Shows the counts, percent and picture for a finished screen, plays a spoken mark and closes by
 * itself. FormShow does the work: it takes the percent from ResultMarkPercent, then has
 * MarkPicture and MarkVoice choose the files. These two are static and depend only on their
 * arguments, with the random draw passed in. A click also stops and closes the Form5Player player,
 * while the timer and the keys only close the window.
 */
#include "frame/forms/result_mark.h"

#include "frame/controls/image_controls.h"
#include "frame/controls/transparent_button.h"
#include "frame/data/course_items.h"
#include "frame/forms/button_strips.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/score.h"
#include "frame/sound/sound.h"
#include "frame/data/text_catalogue.h"
#include "platform/codepage.h"
#include "platform/paths.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include <cmath>

TForm25* Form25 = nullptr;

static constexpr int kStripOk = 2;  // "but\ok.bmp"

TForm25::TForm25(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("Form25"));
  SetBoxLook(300, 330, Qt::white);

  Image1 = new TImage(this);
  Image1->setGeometry(0, 0, 300, 220);
  Image1->Center = true;
  QFont f(QStringLiteral("Verdana"));
  f.setPixelSize(14);
  f.setBold(true);
  // The loop fills the three members through their addresses, at y 224, 248 and 272. They are
  // declared as QLabel but hold TMLabel objects, which makes the cast for L_Stat3 below valid.
  QLabel** labels[] = {&l_Stat1, &L_Stat2, &L_Stat3};
  for (int i = 0; i < 3; ++i) {
    TMLabel* l = new TMLabel(this);
    l->setGeometry(20, 224 + i * 24, 260, 22);
    l->setFont(f);
    *labels[i] = l;
  }
  static_cast<TMLabel*>(L_Stat3)->OnClick = [this](QObject*) { CloseByClick(); };

  B_OK = new TTransparentButton(this);
  B_OK->setObjectName(QStringLiteral("B_OK"));
  B_OK->SetImageList(&SharedButtonStrips());
  B_OK->SetBitmapNormal(kStripOk);
  B_OK->move(60, 296);
  B_OK->OnClick = [this](QObject*) { CloseByClick(); };
  Image1->OnClick = [this](QObject*) { CloseByClick(); };

  Timer1 = new QTimer(this);
  // The timer repeats, so FormClose has to stop it; otherwise close() would be called every 1.9
  // seconds on a hidden window.
  Timer1->setInterval(1900);
  connect(Timer1, &QTimer::timeout, this, [this] { close(); });
}

void TForm25::FormCreate() { B_OK->SetHandCursor(); }

// The test for a low percent comes first and beats the screen kind: "prez" gives "ok_nie.bmp" at
// 39.9 and "ok_kob.bmp" at 40.
std::string TForm25::MarkPicture(const std::string& screenKind, double p) {
  if (p < 40) return "ok_nie.bmp";
  if (screenKind == "krzyz" || screenKind == "rozum") return "ok_krz.bmp";
  if (screenKind == "prez") return "ok_kob.bmp";
  return "ok.bmp";
}

// For "prez" the percent plays no part. Otherwise the fraction is cut off before the limits are
// tested: 40.9 counts as 40 and gives a "Bad_" file, 70.5 gives "Pok_" and 71 gives "Ok_". A
// truncated value outside 0 to 100 gives an empty name, and FormShow then plays nothing.
std::string TForm25::MarkVoice(const std::string& screenKind, double p, int (*draw)(int)) {
  if (screenKind == "prez") return ProgramDir + "Wav\\pl\\ok_" + std::to_string(draw(15)) + ".wav";
  const double t = std::trunc(p);
  if (t < 0 || t > 100) return {};
  if (t <= 40) return ProgramDir + "Wav\\Pl\\Bad_" + std::to_string(draw(10)) + ".wav";
  if (t <= 70) return ProgramDir + "Wav\\Pl\\Pok_" + std::to_string(draw(8)) + ".wav";
  return ProgramDir + "Wav\\Pl\\Ok_" + std::to_string(draw(15)) + ".wav";
}

void TForm25::FormShow() {
  CentreOnScreen();
  B_OK->SetBitmapNormal(kStripOk);
  Timer1->start();
  l_Stat1->setText(platform::Ui(GetText(70) + " " + std::to_string(CorrectCount)));
  L_Stat2->setText(platform::Ui(GetText(71) + " " + std::to_string(WrongCount)));
  const double p = ResultMarkPercent(CorrectCount, WrongCount, ScreenKindTag);
  const bool counted = ScreenKindTag != "krzyz" && ScreenKindTag != "rozum" && ScreenKindTag != "prez";
  // "krzyz" and "rozum" show the percent only below 40, so 30 is shown and 60 is not; "prez" never
  // shows it. The other kinds always do.
  L_Stat3->setVisible(counted || (p < 40 && ScreenKindTag != "prez"));
  // The percent is cut, not rounded: 66.67 appears as "66 %".
  L_Stat3->setText(QStringLiteral("%1 %").arg(static_cast<long long>(std::trunc(p))));
  const std::string picture = DataDir + "cw_tla\\" + MarkPicture(ScreenKindTag, p);
  // FormClose emptied the picture, so a missing file leaves the area blank instead of showing the
  // mark of an earlier screen.
  if (platform::FileExists(picture)) Image1->LoadFromFile(picture);
  if (VoiceOn != 1) return;
  if (ScreenKindTag == "prez") MainPlayer().Close();
  const std::string voice = MarkVoice(ScreenKindTag, p, MarkRandom);
  if (!voice.empty()) PlayFile(voice, false);
}

void TForm25::CloseByClick() {
  TMediaPlayer& player = Form5Player();
  if (player.IsPlaying()) player.Stop();
  if (player.IsOpen()) player.Close();
  close();
}

void TForm25::FormClose() {
  Timer1->stop();
  Image1->ClearPicture();
}

// Enter and Esc are handled here and not passed on to TForm.
void TForm25::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    close();
    return;
  }
  TForm::keyPressEvent(e);
}
