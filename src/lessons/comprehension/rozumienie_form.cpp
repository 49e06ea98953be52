/*
 * Puts the listening questions of a TComprehensionSession on the screen and plays their samples
 * through the shared Form5Player. OpenComprehension loads the questions and shows the form, and
 * FormShow brings up the first one. A click or a key goes to AnswerClick, which calls ShowResult
 * at once for a right answer and after a pause for a wrong one. btn_nextClick then shows the next
 * question or the final score. The session decides what counts, so the widgets must follow its
 * state.
 */
#include "lessons/comprehension/rozumienie_form.h"

#include "frame/controls/image_controls.h"
#include "frame/controls/transparent_button.h"
#include "frame/data/text_catalogue.h"
#include "frame/forms/button_strips.h"
#include "frame/forms/score_report.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/pause_timer.h"
#include "frame/sound/sound.h"
#include "frame/strings.h"
#include "lessons/lesson_buttons.h"
#include "lessons/voice/wav_wiev_form.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

TRozumienieForm* RozumienieForm = nullptr;

namespace {

// How long a wrong answer waits before the result appears, in milliseconds.
constexpr int kWrongPauseMs = 1500;
constexpr int kAnswerTop = 330;
constexpr int kAnswerStep = 56;
// The same height as the first answer, since the result takes the place of the answers that
// ShowResult hides.
constexpr int kResultTop = 330;

// The marks after an answer: a green tick and a red cross.
QImage Mark(bool right) {
  QImage img(48, 48, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(right ? QColor(0x4C, 0x9A, 0x2A) : QColor(0xC0, 0x39, 0x2B));
  p.drawEllipse(2, 2, 44, 44);
  p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  if (right) {
    p.drawPolyline(QPolygonF() << QPointF(13, 25) << QPointF(21, 33) << QPointF(35, 15));
  } else {
    p.drawLine(15, 15, 33, 33);
    p.drawLine(33, 15, 15, 33);
  }
  return img;
}

QImage Bullet() {
  QImage img(16, 16, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xE8, 0x83, 0x3A));
  p.drawEllipse(2, 2, 12, 12);
  return img;
}

// The size is in pixels, like the fixed widget positions, so the text keeps its proportion to
// them.
QFont TextFont(int px, bool bold) {
  QFont f(QStringLiteral("Verdana"));
  f.setPixelSize(px);
  f.setBold(bold);
  return f;
}

}  // namespace

TRozumienieForm::TRozumienieForm(QWidget* parent) : TForm(parent), pause_(MakePause()) {
  setObjectName(QStringLiteral("RozumienieForm"));
  SetBoxLook(1024, 768, QColor(0x1F, 0x3A, 0x5F));

  img_tlo = new TImage(this);
  img_tlo->setObjectName(QStringLiteral("img_tlo"));
  img_tlo->setGeometry(0, 0, 1024, 768);
  img_logo = new TImage(this);
  img_logo->setObjectName(QStringLiteral("img_logo"));
  img_logo->setGeometry(20, 12, 200, 60);
  img_nag = new TImage(this);
  img_nag->setObjectName(QStringLiteral("img_nag"));
  img_nag->setGeometry(240, 28, 360, 30);

  btn_play = new QPushButton(QStringLiteral("Odtwórz nagranie"), this);
  btn_play->setObjectName(QStringLiteral("btn_play"));
  btn_play->setGeometry(158, 150, 170, 34);
  connect(btn_play, &QPushButton::clicked, this, [this] { btn_playClick(); });
  btn_analizator = new QPushButton(QStringLiteral("Analizator mowy"), this);
  btn_analizator->setObjectName(QStringLiteral("btn_analizator"));
  btn_analizator->setGeometry(340, 150, 170, 34);
  connect(btn_analizator, &QPushButton::clicked, this, [this] { btn_analizatorClick(); });
  for (QPushButton* b : {btn_play, btn_analizator}) {
    // Without focus these buttons take no key presses, which are left for keyPressEvent.
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
  }

  lbl_angielskie2 = new QLabel(this);
  lbl_angielskie2->setObjectName(QStringLiteral("lbl_angielskie2"));
  lbl_angielskie2->setGeometry(158, 230, 760, 60);
  lbl_angielskie2->setWordWrap(true);
  lbl_angielskie2->setFont(TextFont(20, true));
  lbl_angielskie2->setStyleSheet(QStringLiteral("color: #1F3A5F;"));

  // Answer n stands at 330 + (n - 1) * 56, so the rows are at 330, 386 and 442, with each bullet 4
  // pixels lower. Widgets are stored under n itself, matching the session's answer numbers.
  for (int n = 1; n <= 3; ++n) {
    auto* bullet = new TImage(this);
    bullet->setObjectName(QStringLiteral("bul_%1").arg(n));
    bullet->SetPicture(Bullet());
    bullet->setGeometry(130, kAnswerTop + (n - 1) * kAnswerStep + 4, 16, 16);
    Bullets[static_cast<size_t>(n)] = bullet;
    auto* label = new TMLabel(this);
    label->setObjectName(QStringLiteral("Label%1").arg(n));
    label->setGeometry(158, kAnswerTop + (n - 1) * kAnswerStep, 760, 44);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(TextFont(17, false));
    label->setStyleSheet(QStringLiteral("color: #202020;"));
    // n is captured by value, so each label keeps its own number after the loop.
    label->OnClick = [this, n](QObject*) { AnswerClick(n); };
    Labels[static_cast<size_t>(n)] = label;
  }
  Label1 = Labels[1];
  Label2 = Labels[2];
  Label3 = Labels[3];

  lbl_polskie = new QLabel(this);
  lbl_polskie->setObjectName(QStringLiteral("lbl_polskie"));
  lbl_polskie->setGeometry(158, kResultTop, 600, 60);
  lbl_polskie->setWordWrap(true);
  lbl_polskie->setFont(TextFont(17, true));
  lbl_polskie->setStyleSheet(QStringLiteral("color: #1A6B1A;"));
  img_ok = new TImage(this);
  img_ok->setObjectName(QStringLiteral("img_ok"));
  img_ok->SetPicture(Mark(true));
  img_ok->setGeometry(100, kResultTop - 8, 48, 48);
  img_bad = new TImage(this);
  img_bad->setObjectName(QStringLiteral("img_bad"));
  img_bad->SetPicture(Mark(false));
  // Ends at 270 + 48 = 318, ten pixels before the text that AnswerClick moves to 328 for a wrong
  // answer; img_ok ends at 148, ten before 158.
  img_bad->setGeometry(270, kResultTop - 8, 48, 48);

  btn_next = new TImage(this);
  btn_next->setObjectName(QStringLiteral("btn_next"));
  btn_next->setGeometry(760, 560, 160, 40);
  btn_next->OnClick = [this](QObject*) { btn_nextClick(); };

  buttons_ = MakeLessonButtons(
      this, "btn_exit", [this] { btn_helpClick(); }, [this] { btn_exitClick(); });
  btn_help = buttons_.Help;
  btn_slownik = buttons_.Dictionary;
  btn_exit = buttons_.Exit;

  // These stay hidden until there is a result. The casts give the list the single element type
  // that the loop needs.
  for (QWidget* w : {static_cast<QWidget*>(lbl_polskie), static_cast<QWidget*>(lbl_angielskie2),
                     static_cast<QWidget*>(img_ok), static_cast<QWidget*>(img_bad), static_cast<QWidget*>(btn_next)})
    w->hide();
}

TRozumienieForm::~TRozumienieForm() = default;

void TRozumienieForm::FormCreate() {
  img_logo->LoadFromFile(ProgramDir + LangDir + "Gfx\\logo.bmp");
  img_nag->LoadFromFile(ProgramDir + LangDir + "gfx\\nag_rozumienie.bmp");
  btn_next->LoadFromFile(ProgramDir + LangDir + "gfx\\btn_next.bmp");
  // Without a picture the button keeps the 160 by 40 area from the constructor and can still be
  // clicked.
  if (!btn_next->Picture().isNull()) btn_next->resize(btn_next->Picture().size());
  SetLessonButtonColour(buttons_, TLessonColour::Blue);
  btn_next->setCursor(Qt::PointingHandCursor);
  lbl_angielskie2->setFont(TextFont(20, true));
}

int TRozumienieForm::LoadComprehensionItems(const std::string& name) {
  // A pause still running from the previous questions would call ShowResult and reveal an answer
  // of the new ones.
  pause_->Cancel();
  return session_.Load(ComprehensionTable, name);
}

bool TRozumienieForm::OpenComprehension(const std::string& name) {
  // With no questions the form is not shown, and the caller gets false.
  if (LoadComprehensionItems(name) == 0) {
    platform::ShowMessage(
        QStringLiteral("Ćwiczenie \"%1\" nie ma pytań w pliku \"rozumienie.txt\".").arg(platform::Ui(name)),
        platform::MessageKind::Error);
    return false;
  }
  // Set before show(), because the first question looks for its sample in this folder.
  ComprehensionFolder = DataDir + "Rozumienie\\" + name + "\\";
  show();
  raise();
  activateWindow();
  return true;
}

void TRozumienieForm::FormShow() {
  SetLessonButtonHints(buttons_);
  img_tlo->LoadFromFile(DataDir + "Gfx\\Rozumienie1.jpg");
  btn_next->hide();
  lbl_polskie->hide();
  lbl_angielskie2->hide();
  CentreOnScreen();
  // Shows the session's current question, which is the first one after a load.
  if (session_.Count() > 0) ShowComprehensionQuestion();
}

void TRozumienieForm::FormClose() {
  // Keeps a pending wrong-answer pause from calling ShowResult on a closed form. The background is
  // dropped too, and FormShow loads it again.
  pause_->Cancel();
  img_tlo->ClearPicture();
}

// Needs a loaded question, as Question() indexes the list without a check; the callers test
// Count() first.
std::string TRozumienieForm::SamplePath() const { return ComprehensionFolder + "Sample\\" + session_.Question().Sound; }

void TRozumienieForm::ShowComprehensionQuestion() {
  if (session_.Count() == 0) return;
  const TComprehensionItem& q = session_.Question();
  for (int n = 1; n <= 3; ++n) {
    TMLabel* label = Labels[static_cast<size_t>(n)];
    label->Tag = n == q.Right ? 1 : 0;
    label->setCursor(Qt::PointingHandCursor);
    label->setText(platform::Ui(q.Answers[static_cast<size_t>(n)]));
    label->show();
    Bullets[static_cast<size_t>(n)]->show();
  }
  img_ok->hide();
  img_bad->hide();
  lbl_polskie->hide();
  lbl_angielskie2->hide();
  // Both result texts are filled in while hidden, so ShowResult only has to show them. The
  // sample's text is in the course code page, while the answers go through platform::Ui.
  lbl_angielskie2->setText(platform::ToUnicode(Trim(q.Text), CourseCodePage()));
  lbl_polskie->setText(platform::Ui(q.Answers[static_cast<size_t>(q.Right)]));
  TMediaPlayer& player = Form5Player();
  // Closed before the file test, so the previous question's sample is gone even when this one is
  // missing and only a beep sounds.
  player.Close();
  if (platform::FileExists(SamplePath())) {
    player.FileName = SamplePath();
    player.Open();
    player.Play();
  } else {
    QApplication::beep();
  }
}

void TRozumienieForm::AnswerClick(int n) {
  switch (session_.Answer(n)) {
    // Also catches clicks during the pause after a wrong answer, when the labels are still on the
    // screen.
    case TComprehensionSession::Outcome::Ignored: return;
    case TComprehensionSession::Outcome::Right:
      // Sets only x, to leave room for the green mark; the wrong case needs more, as the red one
      // stands further right.
      lbl_polskie->move(158, lbl_polskie->y());
      ShowResult();
      return;
    case TComprehensionSession::Outcome::Wrong:
      lbl_polskie->move(328, lbl_polskie->y());
      pause_->Start(kWrongPauseMs, [this] {
        // Has to come before ShowResult: while the session is still Waiting, Next would not
        // advance and the same question would come back, closed to answers.
        session_.EndPause();
        ShowResult();
      });
      return;
  }
}

// Swaps the three answers for the sample's text, the right answer and one of the two marks.
// LastRight still refers to this question, because the session has not moved on.
void TRozumienieForm::ShowResult() {
  lbl_angielskie2->show();
  lbl_polskie->show();
  img_ok->setVisible(session_.LastRight());
  img_bad->setVisible(!session_.LastRight());
  for (int n = 1; n <= 3; ++n) {
    Labels[static_cast<size_t>(n)]->hide();
    Bullets[static_cast<size_t>(n)]->hide();
  }
  btn_next->show();
  btn_next->raise();
}

void TRozumienieForm::btn_nextClick() {
  if (!btn_next->isVisible()) return;
  // Next both advances the session and tells whether it is over: a report comes only after the
  // last question, otherwise the new current question is shown.
  const auto report = session_.Next();
  btn_next->hide();
  if (report) {
    CorrectCount = report->Correct;
    WrongCount = report->Wrong;
    ScreenKindTag = "rozum";
    ShowScore(CurrentExerciseId, ExerciseTypeCode, report->Correct, report->Wrong, report->Total);
    return;
  }
  ShowComprehensionQuestion();
}

// Plays the current sample again from the start. The session is not touched, so it can be repeated
// before or after answering.
void TRozumienieForm::btn_playClick() {
  if (session_.Count() == 0) return;
  TMediaPlayer& player = Form5Player();
  if (player.IsPlaying()) player.Stop();
  if (player.IsOpen()) player.Close();
  if (!platform::FileExists(SamplePath())) {
    QApplication::beep();
    return;
  }
  player.FileName = SamplePath();
  player.Open();
  player.Play();
}

void TRozumienieForm::btn_analizatorClick() {
  if (session_.Count() == 0) return;
  // Closes the player before the comparison is given the same sample.
  Form5Player().Close();
  ShowVoiceComparison(SamplePath());
}

void TRozumienieForm::btn_helpClick() {
  PlayUISound("butony");
  CallShowInfoBox(GetText(74));
}

void TRozumienieForm::btn_exitClick() {
  // Stops a waiting result from appearing while the form is being left.
  pause_->Cancel();
  Form5Player().Close();
  PlayUISound("koniec");
  // Leave gives a report only when something was answered and the run is not finished, so leaving
  // after the last question does not show the score twice.
  if (const auto report = session_.Leave())
    ShowScore(CurrentExerciseId, ExerciseTypeCode, report->Correct, report->Wrong, report->Total);
  close();
}

void TRozumienieForm::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  // Label1 stands for all three answers, which are shown and hidden together, so number keys do
  // nothing while a result is displayed.
  if (key >= Qt::Key_1 && key <= Qt::Key_3 && Label1->isVisible()) {
    // Qt's digit key codes are consecutive, so Key_3 - Key_0 is answer 3.
    AnswerClick(key - Qt::Key_0);
    return;
  }
  // Return and Enter act only while btn_next is visible, so they cannot skip an unanswered
  // question or the pause.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && btn_next->isVisible()) {
    btn_nextClick();
    return;
  }
  TForm::keyPressEvent(e);
}
