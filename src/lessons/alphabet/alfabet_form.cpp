/*
 * Builds an alphabet screen from a language number and plays a recording for each key clicked. The
 * constructor creates the letter keys from AlphabetLetters, and for language 3 a second row of
 * accent keys, and installs the screen as their event filter. The filter turns a key's place in
 * its vector into a number counted from 1, which selects the sound file, so the order of letters
 * and akc must stay that of the tables. Pictures are loaded in FormShow, and the background is
 * dropped again in FormClose.
 */
#include "lessons/alphabet/alfabet_form.h"

#include "lessons/key_cap.h"

#include "frame/controls/image_controls.h"
#include "frame/controls/navi_panel.h"
#include "frame/controls/transparent_button.h"
#include "frame/forms/button_strips.h"
#include "frame/globals.h"
#include "frame/sound/sound.h"
#include "lessons/alphabet/alphabet_rules.h"
#include "lessons/lesson_buttons.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

TAlfabetForm* AlfabetForm = nullptr;
TAlfabet2Form* Alfabet2Form = nullptr;
TAlfabet3Form* Alfabet3Form = nullptr;
TAlfabet4Form* Alfabet4Form = nullptr;
TAlfabet5Form* Alfabet5Form = nullptr;
TAlfabet6Form* Alfabet6Form = nullptr;

namespace {

constexpr int kPerRow = 10, kKey = 64, kGap = 12;

QLabel* Key(QWidget* parent, const QString& name, const QString& text, int size) {
  auto* l = new TKeyCap({QColor(0x3C, 0x7D, 0xC4), 2, 8, size}, parent);
  l->setObjectName(name);
  l->setText(text);
  l->setCursor(Qt::PointingHandCursor);
  return l;
}

}  // namespace

TAlfabetScreen::TAlfabetScreen(int language, QWidget* parent) : TLessonScreen(95, parent), language_(language) {
  const auto& letters_ = AlphabetLetters(language);
  // Spanish, Italian and Russian screens name their letters Label1...
  const bool labelNames = language >= 4;
  // Rounds up to whole rows: 26 letters give (26 + 9) / 10 = 3.
  const int rows = (static_cast<int>(letters_.size()) + kPerRow - 1) / kPerRow;
  // Fewer than four rows are centred in the space of four: three rows start at 200 + 76 / 2 = 238.
  // Language 3 starts higher to leave room for the accent row at 540; its four rows end at 482.
  const int top = language == 3 ? 190 : 200 + (4 - rows) * (kKey + kGap) / 2;
  for (size_t i = 0; i < letters_.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    // size() counts UTF-8 bytes, not characters, so Ä and CH both count as two and keep the large
    // font.
    QLabel* l = Key(this, (labelNames ? QStringLiteral("Label%1") : QStringLiteral("lbl_%1")).arg(n),
                    QString::fromUtf8(letters_[i]), letters_[i].size() > 2 ? 22 : 30);
    const int col = static_cast<int>(i) % kPerRow, row = static_cast<int>(i) / kPerRow;
    // Centres a full row on x = 512: ten keys with their gaps take 748 pixels, so the first starts
    // at 138. A shorter last row stays left-aligned.
    l->setGeometry(512 - (kPerRow * (kKey + kGap) - kGap) / 2 + col * (kKey + kGap), top + row * (kKey + kGap), kKey, kKey);
    l->installEventFilter(this);
    letters.push_back(l);
  }
  if (language == 3) {
    static const char8_t* const accents[] = {u8"à", u8"â", u8"ç", u8"è", u8"é", u8"ê",
                                             u8"ë", u8"î", u8"ï", u8"ô", u8"ù", u8"û"};
    for (int k = 1; k <= 12; ++k) {
      // The number k is also the argument of AccentSoundName, so reordering the accents means
      // changing its cases too.
      QLabel* a = Key(this, QStringLiteral("akc_%1").arg(k), QString::fromUtf8(reinterpret_cast<const char*>(accents[k - 1])), 24);
      a->setGeometry(512 - (12 * 52 - 8) / 2 + (k - 1) * 52, 540, 44, 44);
      a->installEventFilter(this);
      akc.push_back(a);
    }
  }
  btn_play_all = StripButton(this, "btn_play_all", strip::PlayAll, [this] { btn_play_allClick(); });
  btn_play_song = StripButton(this, "btn_play_song", strip::Song, [this] { btn_play_songClick(); });
  img_naglowek = new TImage(this);
  img_naglowek->setObjectName(QStringLiteral("img_naglowek"));
  img_naglowek->SetAutoSize(true);
  img_naglowek->move(40, 112);
}

void TAlfabetScreen::LetterClick(int tag) { PlayFile(LetterSoundPath(tag), false); }

void TAlfabetScreen::btn_play_allClick() { PlayFile(ProgramDir + "Wav\\alfabet\\V_all.wav", false); }

void TAlfabetScreen::btn_play_songClick() { PlayFile(ProgramDir + "Wav\\alfabet\\song.wav", false); }

void TAlfabetScreen::AccentClick(int button) {
  const std::string name = AccentSoundName(button);
  // Without this test an unknown number would pass the bare folder to PlayFile.
  if (!name.empty()) PlayFile(ProgramDir + "Wav\\alfabet\\" + name, false);
}

bool TAlfabetScreen::eventFilter(QObject* o, QEvent* e) {
  // The type is tested first because the cast is valid only for mouse events.
  if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    for (size_t i = 0; i < letters.size(); ++i)
      if (o == letters[i]) {
        LetterClick(static_cast<int>(i) + 1);
        return true;
      }
    for (size_t i = 0; i < akc.size(); ++i)
      if (o == akc[i]) {
        AccentClick(static_cast<int>(i) + 1);
        return true;
      }
  }
  return TLessonScreen::eventFilter(o, e);
}

void TAlfabetScreen::FormShow() {
  TLessonScreen::FormShow();
  img_tlo->LoadFromFile(DataDir + "Gfx\\alfabet.bmp");
  img_naglowek->LoadFromFile(ProgramDir + LangDir + "gfx\\nag_alfabet.bmp");
  btn_play_all->SetBitmapNormal(strip::PlayAll);
  btn_play_song->SetBitmapNormal(strip::Song);
  btn_play_song->setVisible(SongButtonShown(language_, InstallLanguage));
  // isVisible() must be read after setVisible, and it is true only while the form itself is
  // visible. With both buttons shown they stand 10 pixels either side of x = 512; alone, this one
  // is centred there.
  btn_play_all->move(btn_play_song->isVisible() ? 512 - btn_play_all->width() - 10 : 512 - btn_play_all->width() / 2,
                     640);
  btn_play_song->move(522, 640);
  naviPanelLum41->raise();
}

void TAlfabetScreen::FormClose() { img_tlo->ClearPicture(); }
