/*
 * Runs the keyboard exercise screen over one TKeyboardSet. Clicks on the drawn keys and presses of
 * real ones both end in KeyClick, which types a letter or checks the word. A check shows the mark
 * and solution, then starts a pause whose end brings the next word; after the last word the score
 * goes out instead. Input is ignored while the pause runs, and reported_ keeps the score to one
 * per set. LoadKeyboardItems begins every set, the repeated ones included.
 */
#include "lessons/keyboard/klawisze_form.h"

#include "lessons/key_cap.h"

#include "frame/controls/image_controls.h"
#include "frame/data/course_items.h"
#include "frame/forms/score_report.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/pause_timer.h"
#include "frame/random_source.h"
#include "frame/sound/sound.h"
#include "frame/strings.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

TKlawiszeForm* KlawiszeForm = nullptr;

namespace {

// How long the mark and the solution stay up before the next word.
constexpr int kPauseMs = 1500;

QString Utf8(const char8_t* text) { return QString::fromUtf8(reinterpret_cast<const char*>(text)); }

QPixmap Mark(bool right) {
  QPixmap pm(44, 44);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(right ? QColor(0x4C, 0x9A, 0x2A) : QColor(0xC0, 0x39, 0x2B));
  p.drawEllipse(2, 2, 40, 40);
  p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  if (right) {
    const QPointF tick[] = {{12, 23}, {19, 30}, {32, 14}};
    p.drawPolyline(tick, 3);
  } else {
    p.drawLine(QPointF(14, 14), QPointF(30, 30));
    p.drawLine(QPointF(30, 14), QPointF(14, 30));
  }
  return pm;
}

// The virtual-key code of a key event: by the key's place for the Russian
// keys, otherwise by the key.
int VirtualKeyOf(const QKeyEvent* e, int installLanguage) {
  // A place missing from the table gives 0 and falls through to the key's own code below.
  if (installLanguage == 6)
    if (const int vk = VirtualKeyFromScanCode(e->nativeScanCode())) return vk;
  const int k = e->key();
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
  switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_QuoteLeft: return 192;
    case Qt::Key_BracketLeft: return 219;
    case Qt::Key_BracketRight: return 221;
    case Qt::Key_Semicolon: return 186;
    case Qt::Key_Apostrophe: return 222;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Period: return 190;
    default: return 0;
  }
}

}  // namespace

TKlawiszeForm::TKlawiszeForm(QWidget* parent) : TLessonScreen(98, parent) {
  setObjectName(QStringLiteral("KlawiszeForm"));
  setFocusPolicy(Qt::StrongFocus);
  for (int lang = 1; lang <= 6; ++lang)
    for (const TKeyPlace& k : KeyboardLayout(lang)) {
      // One key serves all layouts that use its name, such as lbl_a; LayoutKeyboard moves it to
      // the place the current course needs.
      if (keys_.count(k.Name)) continue;
      auto* l = new TKeyCap({QColor(0x7A, 0x8C, 0xA8), 4, 6, 20}, this);
      l->setObjectName(QString::fromStdString(k.Name));
      l->setCursor(Qt::PointingHandCursor);
      l->resize(k.Tag == KeyEnterTag ? 74 : 50, 50);
      // The Tag property is what eventFilter and keyPressEvent read; a label without it isn't
      // treated as a key.
      l->setProperty("tag", k.Tag);
      l->installEventFilter(this);
      l->hide();
      keys_[k.Name] = l;
    }
  lbl_wyraz = new QLabel(this);
  lbl_wyraz->setObjectName(QStringLiteral("lbl_wyraz"));
  lbl_wyraz->setGeometry(200, 200, 600, 56);
  lbl_wyraz->setStyleSheet(QStringLiteral("QLabel { background:white; border:2px solid #3C7DC4; border-radius:6px;"
                                          " padding-left:10px; font-family:'DejaVu Sans'; font-size:30px; color:#1F3A5F; }"));
  img_ok = new QLabel(this);
  img_ok->setPixmap(Mark(true));
  img_ok->setGeometry(814, 206, 44, 44);
  img_bad = new QLabel(this);
  img_bad->setPixmap(Mark(false));
  img_bad->setGeometry(814, 206, 44, 44);
  lbl_ok = new QLabel(this);
  lbl_ok->setObjectName(QStringLiteral("lbl_ok"));
  lbl_ok->setStyleSheet(QStringLiteral("font-family:'DejaVu Sans'; font-size:20px; font-weight:bold; color:#1F5A1F;"));
  lbl_ok->move(204, 266);
  lbl_ok2 = new QLabel(this);
  lbl_ok2->setObjectName(QStringLiteral("lbl_ok2"));
  lbl_ok2->setStyleSheet(QStringLiteral("font-family:'DejaVu Sans'; font-size:20px; color:#333333;"));
  btn_powtorz = new QPushButton(Utf8(u8"Odtwórz"), this);
  btn_powtorz->setGeometry(300, 580, 160, 36);
  btn_nastepne = new QPushButton(Utf8(u8"Jeszcze raz"), this);
  btn_nastepne->setGeometry(560, 580, 160, 36);
  for (QPushButton* b : {btn_powtorz, btn_nastepne}) {
    // Clicking these buttons must not take the focus from the form, or typing would stop reaching
    // keyPressEvent.
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
  }
  QObject::connect(btn_powtorz, &QPushButton::clicked, this, [this] { btn_powtorzClick(); });
  QObject::connect(btn_nastepne, &QPushButton::clicked, this, [this] { btn_nastepneClick(); });
}

TKlawiszeForm::~TKlawiszeForm() = default;

// Gives null for an unknown name, including the empty one KeyForVirtualKey returns when nothing is
// pressed. It uses find so that a lookup adds no entry to the map.
QLabel* TKlawiszeForm::KeyNamed(const std::string& name) const {
  const auto it = keys_.find(name);
  return it == keys_.end() ? nullptr : it->second;
}

// Hides every key first, because those of the previous course may not belong to this one.
void TKlawiszeForm::LayoutKeyboard() {
  for (auto& [name, key] : keys_) key->hide();
  const int codePage = platform::CodePageForCharset(CourseCharset);
  for (const TKeyPlace& k : KeyboardLayout(CourseLanguage)) {
    // The constructor made a key for each name in the six layouts, so this lookup finds an
    // existing one.
    QLabel* key = keys_[k.Name];
    if (k.Tag == KeyDeleteTag) {
      key->setText(Utf8(u8"\u2190"));
    } else if (k.Tag == KeyEnterTag) {
      key->setText(QStringLiteral("Enter"));
    } else {
      const char c = static_cast<char>(KeyTagByte(k.Tag));
      // The byte becomes a letter only through a code page: 1251 for Russian, otherwise the one of
      // the course's character set.
      key->setText(platform::ToUnicode(std::string_view(&c, 1), CourseLanguage == 6 ? 1251 : codePage));
    }
    key->move(k.Left, k.Top);
    key->show();
  }
}

// An unknown id shows a message and returns before anything is changed, so the set on screen stays
// as it was.
bool TKlawiszeForm::LoadKeyboardItems(const std::string& id) {
  const TIntroRecord* record = FindIntroRecord(id);
  if (!record) {
    platform::ShowMessage(platform::Ui("Nie odnaleziono Klaw w Wprowadzajacych!!! Id=" + id));
    return false;
  }
  // Ended before the set is replaced, so that a pause from the old set can't run out during the
  // new one.
  StopPause();
  reported_ = false;
  LayoutKeyboard();
  img_ok->hide();
  img_bad->hide();
  btn_nastepne->hide();
  LoadLessonBackground("WprowKlaw_" + id + ".bmp");
  const std::string_view ins = record->Instruction;
  // Shows the text before the first "="; without one, find returns npos and substr takes the whole
  // text.
  SetInstruction(std::string(ins.substr(0, ins.find('='))));
  words_ = ParseKeyboardWords(record->Content);
  Randomize();
  // words_ must be filled before this, as the set keeps a pointer to it and positions into it.
  set_.Start(words_);
  show();
  raise();
  NextKeyboardWord();
  return true;
}

// Start or Advance has already emptied the typed word, so ShowTyped blanks the box. The prompt is
// then played, unless the set has no words.
void TKlawiszeForm::NextKeyboardWord() {
  img_ok->hide();
  img_bad->hide();
  lbl_ok->clear();
  lbl_ok2->clear();
  ShowTyped();
  if (set_.Total() > 0) btn_powtorzClick();
}

void TKlawiszeForm::ShowTyped() { lbl_wyraz->setText(CourseText(set_.Typed())); }

bool TKlawiszeForm::Pausing() const { return pause_ && pause_->Running(); }

void TKlawiszeForm::PauseEnd() {
  if (set_.Advance()) NextKeyboardWord();
}

// Does nothing without a pause, so callers needn't test for one.
void TKlawiszeForm::StopPause() {
  if (!pause_) return;
  pause_->Cancel();
  pause_.reset();
}

// Any key marks the set as started, even enter or delete on an empty word, and a started set is
// reported when the user leaves it.
void TKlawiszeForm::KeyClick(int tag) {
  if (Pausing()) return;
  set_.MarkStarted();
  if (tag == KeyEnterTag)
    CheckTypedWord();
  else
    set_.Type(tag);
  ShowTyped();
}

void TKlawiszeForm::CheckTypedWord() {
  if (Pausing()) return;
  const TKeyboardSet::TCheck result = set_.Check();
  // An empty or already answered word leaves the marks, the texts and the sound untouched.
  if (result == TKeyboardSet::TCheck::None) return;
  TMediaPlayer& main = MainPlayer();
  if (main.IsPlaying()) main.Stop();
  if (main.IsOpen()) main.Close();
  const bool right = result == TKeyboardSet::TCheck::Right;
  (right ? img_ok : img_bad)->show();
  lbl_ok->setText(CourseText(set_.SolutionText()));
  lbl_ok->adjustSize();
  lbl_ok2->setText(platform::Ui(set_.TranslationText()));
  lbl_ok2->adjustSize();
  // The translation continues the solution's line, so the solution must be sized first for its
  // width to be right.
  lbl_ok2->move(lbl_ok->x() + lbl_ok->width(), lbl_ok->y());
  if (right) PlayFileOnMain(DataDir + "sample_wstep\\" + set_.Current().Confirmation + ".wav", false);
  // Check has already finished the set if this was the last word; then no pause starts, and its
  // mark and solution stay beside the button for another set.
  if (!set_.Finished()) {
    // A fresh pause from the service for every word; the one before has
    // ended (input is ignored while a pause runs).
    pause_ = MakePause();
    pause_->Start(kPauseMs, [this] { PauseEnd(); });
    return;
  }
  btn_nastepne->show();
  Report();
}

// The flag is cleared only by loading a set. The total is the number of words drawn, not answered:
// leaving five words after one right and one wrong reports 1, 1 and 5.
void TKlawiszeForm::Report() {
  if (reported_) return;
  reported_ = true;
  ShowScore(CurrentExerciseId, ExerciseTypeCode, set_.Right(), set_.Wrong(), set_.Total());
}

void TKlawiszeForm::btn_powtorzClick() {
  if (set_.Total() > 0) PlaySample(DataDir + "sample_wstep\\" + set_.Current().Prompt + ".wav");
}

// Loads the same exercise again, which draws a new set and allows a new report.
void TKlawiszeForm::btn_nastepneClick() { LoadKeyboardItems(CurrentExerciseId); }

// A set left halfway is still reported if a key was pressed; an untouched one is left out.
void TKlawiszeForm::BeforeStepChange() {
  StopPause();
  if (set_.Started() && !reported_) Report();
}

// The main player is stopped and closed before the exit sound, and the score goes out before the
// form closes.
void TKlawiszeForm::lbl_exitClick() {
  StopPause();
  TMediaPlayer& main = MainPlayer();
  if (main.IsPlaying()) main.Stop();
  if (main.IsOpen()) main.Close();
  PlayUISound("koniec");
  if (set_.Started() && !reported_) Report();
  close();
}

// F1 is left unaccepted so that it can pass on to the parent; all other keys are taken here, even
// those that press nothing.
void TKlawiszeForm::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) {
    e->ignore();
    return;
  }
  e->accept();
  const int vk = VirtualKeyOf(e, InstallLanguage);
  if (vk == 0) return;
  const std::string name = KeyForVirtualKey(InstallLanguage, vk, e->modifiers() & Qt::ControlModifier, set_.Answered());
  QLabel* key = KeyNamed(name);
  // Keys of all layouts exist at once, hidden or not, so the visibility test limits typing to the
  // course on screen.
  if (key && key->isVisible()) KeyClick(key->property("tag").toInt());
}

// Acts on release of the left button and consumes the event; everything else goes on to the base
// class.
bool TKlawiszeForm::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    auto* key = qobject_cast<QLabel*>(o);
    if (key && key->property("tag").isValid()) {
      KeyClick(key->property("tag").toInt());
      return true;
    }
  }
  return TLessonScreen::eventFilter(o, e);
}

void TKlawiszeForm::FormShow() {
  TLessonScreen::FormShow();
  // Key presses go to the widget with the focus, so the form takes it whenever it is shown.
  setFocus();
}

// Stops the pause and the player again for a closing that didn't come through lbl_exitClick. It
// sends no score itself.
void TKlawiszeForm::FormClose() {
  StopPause();
  MainPlayer().Stop();
  img_tlo->ClearPicture();
}
