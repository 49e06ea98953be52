/*
 * Shows a crossword and passes the learner's clicks and keys to the game object, which holds the
 * state. LoadCrossword fills the game and places one row widget, number, bullet and clue for each
 * word. A click on a row chooses it, a one-letter box is put over the cell to be typed, and the
 * event filter turns its key presses into course code-page bytes. After a change the rows are
 * repainted from the game, so the widgets keep no letters of their own. The score is reported at
 * the finish, or on leaving a started crossword.
 */
#include "lessons/crossword/cw3_form.h"

#include "frame/accent_keys.h"
#include "frame/application.h"
#include "frame/controls/image_controls.h"
#include "frame/controls/transparent_button.h"
#include "frame/data/course_items.h"
#include "frame/data/text_catalogue.h"
#include "frame/forms/dictionary.h"
#include "frame/forms/button_strips.h"
#include "frame/forms/score_report.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/pictures.h"
#include "frame/random_source.h"
#include "frame/sound/sound.h"
#include "lessons/lesson_buttons.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

TCw3Form* Cw3Form = nullptr;

namespace {

constexpr int kCell = CrosswordCell;
const QColor kKeyFill(0xF2, 0xC9, 0x94);  // the key cell (0x94C9F2 as the course files give it)
const QColor kKeyPen(204, 0, 51);

QFont CourseFont(int pixelSize, bool bold) {
  QFont f(QString::fromStdString(CourseFontName.empty() ? std::string("Arial") : CourseFontName));
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  return f;
}

// The view covers exactly one byte, so no terminating zero is needed behind the character.
QString CourseLetter(char c) { return platform::ToUnicode(std::string_view(&c, 1), CourseCodePage()); }

// The hint button's pictures: how many hints are left.
QImage HintPicture(int left) {
  QImage img(120, 36, QImage::Format_RGB32);
  img.fill(QColor(0xE8, 0xB9, 0x30));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x1F, 0x3A, 0x5F), 2));
  p.drawRoundedRect(QRectF(1, 1, 117, 33), 6, 6);
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPixelSize(14);
  f.setBold(true);
  p.setFont(f);
  p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("Podpowiedź (%1)").arg(left));
  return img;
}

QImage Bullet() {
  QImage img(10, 10, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xC0, 0x39, 0x2B));
  p.drawEllipse(QRectF(1, 1, 8, 8));
  return img;
}

}  // namespace

// One row of the crossword: its cells on the row picture, the key cell, the
// hint letters, the solved word or the letters typed so far.
class TCrosswordRowView : public QWidget {
 public:
  TCrosswordRowView(TCw3Form* form, int row) : QWidget(form), form_(form), row_(row) {
    setObjectName(QStringLiteral("Line_%1").arg(row));
    setCursor(Qt::PointingHandCursor);
  }
  QImage Picture;

 protected:
  void paintEvent(QPaintEvent*) override {
    const TCrosswordGame& g = form_->Game();
    const TCrosswordRow& r = g.Row(row_);
    QPainter p(this);
    if (!Picture.isNull()) p.drawImage(0, 0, Picture);
    else p.fillRect(rect(), Qt::white);
    p.setPen(QPen(Qt::black, 1));
    for (int c = 0; c < r.Length(); ++c) p.drawRect(c * kCell, 0, kCell, kCell);
    // The key cell.
    if (r.Key >= 1) {
      // The grid comes before this and the letters after it, because the fill covers whatever is
      // already painted in the cell.
      p.setBrush(kKeyFill);
      p.setPen(QPen(kKeyPen, 1));
      p.drawRect(QRect(QPoint(kCell * r.Key - kCell, 0), QPoint(kCell * r.Key + 1 - 1, 22 - 1)));
      p.setBrush(Qt::NoBrush);
    }
    const bool current = g.Editing() && g.CurrentRow() == row_;
    for (int c = 1; c <= r.Length(); ++c) {
      char letter = ' ';
      // A solved word wins over hint letters and these over typed ones; typed letters show just in
      // the row being edited.
      if (r.Solved) letter = r.Answer[static_cast<size_t>(c - 1)];
      else if (r.HintAt(c)) letter = r.Cells[static_cast<size_t>(c - 1)];
      else if (current && c - 1 < static_cast<int>(g.Typed().size())) letter = g.Typed()[static_cast<size_t>(c - 1)];
      if (letter == ' ') continue;
      const bool key = c == r.Key;
      // A laid-out row is 22 pixels high, which gives letters of 22 / 2 + 2 = 13 pixels, bold in
      // the key column.
      p.setFont(CourseFont(height() / 2 + 2, key));
      p.setPen(r.Solved ? QColor(0x1F, 0x3A, 0x9F) : r.HintAt(c) ? QColor(0x4C, 0x9A, 0x2A) : Qt::black);
      p.drawText(QRect((c - 1) * kCell, key ? 0 : 1, kCell, kCell), Qt::AlignCenter, CourseLetter(letter));
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) form_->LineClick(row_);
  }

 private:
  TCw3Form* form_;
  int row_;
};

TCw3Form::TCw3Form(QWidget* parent) : TForm(parent) {
  SetBoxLook(1024, 768, QColor(0x1F, 0x3A, 0x5F));
  Image1_2 = new TImage(this);
  Image1_2->setObjectName(QStringLiteral("Image1_2"));
  Image1_2->setGeometry(0, 0, 1024, 768);
  Image1_2->Stretch = true;
  img_logo = new TImage(this);
  img_logo->setObjectName(QStringLiteral("img_logo"));
  img_logo->setGeometry(0, 0, 300, 60);
  img_nag = new TImage(this);
  img_nag->setObjectName(QStringLiteral("img_nag"));
  img_nag->setGeometry(330, 18, 220, 26);
  lbl_title = new QLabel(this);
  lbl_title->setObjectName(QStringLiteral("lbl_title"));
  lbl_title->setGeometry(360, 80, 400, 30);
  lbl_title->setStyleSheet(QStringLiteral("color: #1F3A5F; font: bold 20px 'Liberation Sans';"));
  // The widgets are made once for the largest crossword, hidden, and reused by each LoadCrossword.
  // Index 0 of the arrays stays null so that a row's number is its index.
  for (int k = 1; k <= CrosswordRows; ++k) {
    rows_[k] = new TCrosswordRowView(this, k);
    // Both arrays point to the same widget: rows_ gives access to Picture, Line serves code that
    // needs a plain QWidget.
    Line[k] = rows_[k];
    Line[k]->hide();
    Cyfra[k] = new QLabel(QString::number(k), this);
    Cyfra[k]->setObjectName(QStringLiteral("Cyfra_%1").arg(k));
    Cyfra[k]->setStyleSheet(QStringLiteral("color: #1F3A5F; font: bold 13px 'Liberation Sans';"));
    Cyfra[k]->resize(18, 21);
    Cyfra[k]->hide();
    Opis[k] = new QLabel(this);
    Opis[k]->setObjectName(QStringLiteral("Opis_%1").arg(k));
    Opis[k]->resize(280, 21);
    Opis[k]->hide();
    bul[k] = new TImage(this);
    bul[k]->setObjectName(QStringLiteral("bul_%1").arg(k));
    bul[k]->SetPicture(Bullet());
    bul[k]->resize(10, 10);
    bul[k]->hide();
  }
  Edit_Krz = new QLineEdit(this);
  Edit_Krz->setObjectName(QStringLiteral("Edit_Krz"));
  // One pixel less than a cell, so the cell's border lines stay visible around the box.
  Edit_Krz->resize(kCell - 1, kCell - 1);
  Edit_Krz->setFrame(false);
  Edit_Krz->setStyleSheet(QStringLiteral("background: #FFF6C8;"));
  Edit_Krz->installEventFilter(this);
  // Ctrl and a letter types the course's accented letters.
  AttachAccentKeys(Edit_Krz);
  Edit_Krz->hide();
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setGeometry(740, 660, 200, 26);
  Edit1->setReadOnly(true);
  // Since it cannot take the focus, a click here does not draw the keyboard away from Edit_Krz.
  Edit1->setFocusPolicy(Qt::NoFocus);
  button2 = new TImage(this);
  button2->setObjectName(QStringLiteral("button2"));
  button2->setGeometry(740, 610, 120, 36);
  button2->setCursor(Qt::PointingHandCursor);
  button2->OnClick = [this](QObject*) { button2Click(); };
  const TLessonButtons b = MakeLessonButtons(this, "btn_exit", [this] { btn_helpClick(); }, [this] { btn_exitClick(); });
  MoveLessonButtons(b, {870, 700}, {800, 700}, {940, 700});
  btn_help = b.Help;
  btn_slownik = b.Dictionary;
  btn_exit = b.Exit;
}

void TCw3Form::FormCreate() {
  img_logo->LoadFromFile(ProgramDir + LangDir + "Gfx\\logo.bmp");
  img_nag->LoadFromFile(ProgramDir + LangDir + "gfx\\nag_krzyzowka.bmp");
}

void TCw3Form::LoadCrossword(const std::string& name) {
  loaded_ = name;
  button2->SetPicture(HintPicture(3));
  // Shown again here because Finish and the last hint hide it; Edit1 is shown again below for the
  // same reason.
  button2->show();
  // After the message the layout still runs: the word count is then 0, so the rows, numbers and
  // clues of an earlier crossword are hidden.
  if (!game_.Load(CrosswordTable, name))
    platform::ShowMessage(QStringLiteral("Nie odnaleziono krzyzowki o podanej nazwie!"));
  Randomize();
  QImage rowPicture;
  rowPicture = LoadScreenPicture(DataDir + "Gfx\\Kr_kzyz.bmp", this);
  const int codePage = InterfaceCodePage();
  for (int k = 1; k <= CrosswordRows; ++k) {
    const TCrosswordRow& r = game_.Row(k);
    rows_[k]->Picture = rowPicture;
    Opis[k]->setStyleSheet(QStringLiteral("color: black; font: 13px 'Liberation Sans';"));
    Opis[k]->hide();
    bul[k]->hide();
    Cyfra[k]->hide();
    Line[k]->hide();
    if (k > game_.WordCount()) continue;
    // Clues and the title are in the interface code page, while the letters in the cells use the
    // course code page.
    Opis[k]->setText(QString::number(k) + QStringLiteral(". ") + platform::ToUnicode(r.Clue, codePage));
    Opis[k]->move(720, r.Y + 1);
    Opis[k]->show();
    bul[k]->move(705, r.Y + 6);
    bul[k]->show();
    // The extra pixel makes room for the closing border line: a word of 5 letters gives a widget 5
    // * 21 + 1 = 106 wide and 22 high.
    Line[k]->setGeometry(r.X, r.Y, r.Length() * kCell + 1, kCell + 1);
    Line[k]->setCursor(Qt::PointingHandCursor);
    Line[k]->show();
    Cyfra[k]->move(r.X - 20, r.Y);
    Cyfra[k]->show();
  }
  lbl_title->setText(platform::ToUnicode(game_.Title(), codePage));
  Edit_Krz->hide();
  Edit1->clear();
  Edit1->show();
  Refresh();
}

void TCw3Form::Refresh() {
  for (int k = 1; k <= CrosswordRows; ++k) Line[k]->update();
}

void TCw3Form::PlaceEdit() {
  const int k = game_.CurrentRow();
  if (!game_.Editing() || k < 1) {
    Edit_Krz->hide();
    return;
  }
  const TCrosswordRow& r = game_.Row(k);
  // Column 3 of a row at X 100 puts the box at 100 + 2 * 21 + 1 = 143, just inside the cell's
  // border.
  Edit_Krz->move(r.X + (game_.CurrentColumn() - 1) * kCell + 1, r.Y + 1);
  // The box marks the cell to be typed; the letter itself goes into the game and is painted by the
  // row.
  Edit_Krz->clear();
  Edit_Krz->setFont(CourseFont(12, false));
  Edit_Krz->setEnabled(true);
  Edit_Krz->show();
  Edit_Krz->raise();
  Edit_Krz->setFocus();
}

void TCw3Form::LineClick(int row) {
  // The result is not needed: for a solved row the game keeps its current row, and PlaceEdit then
  // gives the focus back to that row's box or hides it.
  game_.Choose(row);
  PlaceEdit();
  Refresh();
}

void TCw3Form::Edit_KrzKeyPress(char key) {
  // Read before the key is handled, because a right word moves the game on to another row while
  // the solved row is the one to recolour below.
  const int row = game_.CurrentRow();
  const TCrosswordKey result = game_.Key(static_cast<unsigned char>(key), InstallLanguage);
  switch (result) {
    case TCrosswordKey::Ignored:
      break;
    case TCrosswordKey::Typed:
    case TCrosswordKey::Removed:
      PlaceEdit();
      break;
    case TCrosswordKey::Wrong:
      Edit1->clear();
      PlaceEdit();
      break;
    case TCrosswordKey::Right:
      Line[row]->setCursor(Qt::ArrowCursor);
      Opis[row]->setStyleSheet(QStringLiteral("color: blue; font: 13px 'Liberation Sans';"));
      Edit1->setText(platform::ToUnicode(game_.LastWord(), CourseCodePage()));
      PlaceEdit();
      break;
    case TCrosswordKey::Finished:
      Finish();
      break;
  }
  Refresh();
}

void TCw3Form::Finish() {
  // The row solved last did not pass through the Right case, so the clues and cursors are set here
  // for the whole crossword.
  for (int k = 1; k <= game_.WordCount(); ++k) {
    Line[k]->setCursor(Qt::ArrowCursor);
    Opis[k]->setStyleSheet(QStringLiteral("color: blue; font: 13px 'Liberation Sans';"));
  }
  Edit_Krz->hide();
  Edit1->hide();
  button2->hide();
  Refresh();
  ScreenKindTag = "krzyz";
  const TCrosswordScore s = game_.FinishScore();
  CorrectCount = s.Correct;
  // WrongCount takes the wrong words alone, while s.Wrong also counts hints: 2 errors and 1 hint
  // give 2 here and 3 in the report.
  WrongCount = game_.Errors();
  ShowScore(CurrentExerciseId, ExerciseTypeCode, s.Correct, s.Wrong, s.Total);
}

void TCw3Form::button2Click() {
  if (!game_.Hint()) return;
  if (!game_.HintButtonVisible()) button2->hide();
  else button2->SetPicture(HintPicture(CrosswordHintLimit - game_.HintsUsed()));
  // Hint has stopped the typing, so the box must go until the learner chooses a row again.
  Edit_Krz->hide();
  Refresh();
}

void TCw3Form::btn_exitClick() {
  PlayUISound("koniec");
  TCrosswordScore s;
  // ExitScore is false for a crossword that was not started or is already finished, so a finished
  // one is not reported a second time.
  if (game_.ExitScore(s)) ShowScore(CurrentExerciseId, ExerciseTypeCode, s.Correct, s.Wrong, s.Total);
  close();
}

void TCw3Form::btn_helpClick() { CallShowInfoBox(GetText(72)); }

void TCw3Form::FormShow() {
  SetLessonButtonHints({btn_help, btn_slownik, btn_exit});
  for (auto* b : {btn_slownik, btn_help, btn_exit}) b->SetBitmapNormal(b->BitmapNormal());
  Randomize();
  // The background is loaded at each showing because FormClose clears it.
  Image1_2->LoadFromFile(DataDir + "Gfx\\krzyzowka1.jpg");
  Image1_2->lower();
  Edit_Krz->hide();
  CentreOnScreen();
}

void TCw3Form::FormClose() { Image1_2->ClearPicture(); }

// Returning true keeps a key from the line edit. Backspace is passed on as byte 8; characters go
// through the course code page first.
bool TCw3Form::eventFilter(QObject* o, QEvent* e) {
  if (o == Edit_Krz && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Backspace) {
      Edit_KrzKeyPress(8);
      return true;
    }
    // Swallowed so that Tab does not move the focus off the box and Escape does not travel on to
    // the form.
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Escape) return true;
    const QString text = k->text();
    if (text.size() == 1 && text[0].unicode() >= 32) {
      bool lossless = true;
      const std::string bytes = platform::FromUnicode(text, CourseCodePage(), &lossless);
      // A character that the course code page cannot hold as one byte is dropped instead of being
      // entered as a substitute, yet it is still swallowed.
      if (lossless && bytes.size() == 1) Edit_KrzKeyPress(bytes[0]);
      return true;
    }
  }
  return TForm::eventFilter(o, e);
}

void TCw3Form::keyPressEvent(QKeyEvent* e) {
  // Alt+F4 also calls ApplicationTerminate, and unlike the exit button it reports no score.
  if (e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier)) {
    ApplicationTerminate();
    close();
    return;
  }
  TForm::keyPressEvent(e);
}
