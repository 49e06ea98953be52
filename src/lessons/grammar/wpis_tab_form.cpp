/*
 * Runs the table typing exercise: a grid widget paints the answer table and passes clicks to the
 * form, which lays one shared line edit over the current answer cell. BuildAnswerTable must run
 * before the form is shown, since FormShow takes the background name and the first cell from what
 * it loaded. Typing goes into the table at each edit, so moving to another cell or checking needs
 * no separate save. The check fixes the table's state; from then on the grid paints corrections,
 * the editor stays away and the "!" marks give hints.
 */
#include "lessons/grammar/wpis_tab_form.h"

#include "frame/accent_keys.h"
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
#include "frame/sound/sound.h"
#include "lessons/grammar/grammar_widgets.h"
#include "lessons/lesson_buttons.h"
#include "platform/codepage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

TCW_WpisTabForm* CW_WpisTabForm = nullptr;

namespace {

constexpr int kFrameX = 20, kFrameY = 60, kAreaW = 984, kAreaH = 648;
// Pixels kept free at the right of a wrong cell for its "!". The painting narrows the answer's
// text by the same amount, so the two don't overlap.
constexpr int kMarkWidth = 14;

}  // namespace

// The background picture with the table drawn on it.
class TAnswerGridView : public QWidget {
 public:
  explicit TAnswerGridView(TCW_WpisTabForm* form) : QWidget(form), form_(form) {
    setObjectName(QStringLiteral("img_tlo"));
    // Without tracking, Qt sends move events only while a button is held, and the hints over the
    // "!" marks would not appear.
    setMouseTracking(true);
  }
  QImage Background;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (!Background.isNull()) p.drawImage(rect(), Background);
    else p.fillRect(rect(), Qt::white);
    const TAnswerTable& t = form_->table_;
    // Before a table is built there is no last row, and the frame below needs one.
    if (t.RowCount() == 0) return;
    for (int r = 0; r < t.RowCount(); ++r) {
      for (int c = 1; c <= t.Columns(); ++c) {
        // Row 0 is the header; columns count from 1.
        const TCellPos pos{r, c};
        const QRect cell = form_->CellRect(pos);
        const TAnswerCell& a = t.Cell(pos);
        p.fillRect(cell, r == 0 ? QColor(0xE4, 0xEC, 0xF8) : a.IsAnswer ? QColor(0xFF, 0xFD, 0xF0) : Qt::white);
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(cell);
        p.setFont(GrammarFont(r == 0));
        // Leaves 5 pixels at the left and 4 at the right, plus the mark's 14 in a wrong cell: of a
        // 150 pixel cell the text gets 141 or 127.
        const QRect text = cell.adjusted(5, 0, -4 - (a.Wrong() ? kMarkWidth : 0), 0);
        if (a.Wrong()) {
          p.setPen(QColor(0xC0, 0x00, 0x00));
          // The correction comes from Answers; the learner's own text stays in the cell's Text,
          // where mouseMoveEvent reads it for the hint.
          p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, GrammarCellText(a.Answers[0]));
          p.setFont(GrammarFont(true));
          p.drawText(form_->MarkRect(pos), Qt::AlignCenter, QStringLiteral("!"));
        } else if (a.IsAnswer) {
          // The editor covers this cell and shows its text. Testing its visibility matters too,
          // because current_ keeps its value after the editor is hidden.
          if (form_->Edit1->isVisible() && form_->current_ == pos) continue;
          p.setPen(t.Checked() ? QColor(0x1E, 0x7A, 0x1E) : Qt::black);
          p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, GrammarText(a.Text, false));
        } else {
          p.setPen(Qt::black);
          p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, GrammarCellText(a.Text));
        }
      }
    }
    // The frame: 3 pixels around, 2 under the header.
    const QRect all = form_->CellRect({0, 1}).united(form_->CellRect({t.RowCount() - 1, t.Columns()}));
    p.setPen(QPen(Qt::black, 2));
    const QRect head = form_->CellRect({0, 1}).united(form_->CellRect({0, t.Columns()}));
    // QRect's bottom is the last pixel row inside it, so the offset of 1 puts the line on the
    // border between the header and row 1.
    p.drawLine(head.bottomLeft() + QPoint(0, 1), head.bottomRight() + QPoint(1, 1));
    p.setPen(QPen(Qt::black, 3));
    p.drawRect(all.adjusted(-1, -1, 1, 1));
  }
  void mousePressEvent(QMouseEvent* e) override {
    // The event's position is in the grid's own coordinates, the ones CellRect uses, so it goes on
    // unchanged.
    if (e->button() == Qt::LeftButton) form_->TableClick(e->position().toPoint().x(), e->position().toPoint().y());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const TAnswerTable& t = form_->table_;
    const QPoint at = e->position().toPoint();
    // Starts below the header and looks for a wrong cell whose mark holds the pointer; the first
    // hit shows the hint and ends the search.
    for (int r = 1; r < t.RowCount(); ++r)
      for (int c = 1; c <= t.Columns(); ++c) {
        const TAnswerCell& a = t.Cell({r, c});
        if (!a.Wrong() || !form_->MarkRect({r, c}).contains(at)) continue;
        QLabel* hint = form_->hintLabel;
        // A dash stands for a cell left empty, which would otherwise give a blank hint.
        hint->setText(a.Text.empty() ? QStringLiteral("—") : GrammarText(a.Text, false));
        hint->adjustSize();
        // Puts the hint's lower edge at the top of the mark, so its height must already fit the
        // new text.
        hint->move(form_->MarkRect({r, c}).topRight() + QPoint(4, -hint->height()));
        hint->show();
        hint->raise();
        return;
      }
    // Reached when the pointer is over no mark, which also takes away a hint shown earlier.
    form_->hintLabel->hide();
  }

 private:
  TCW_WpisTabForm* form_;
};

TCW_WpisTabForm::TCW_WpisTabForm(QWidget* parent) : TForm(parent) {
  SetBoxLook(1024, 768, QColor(0x7D, 0x4E, 0xA8));
  img_logo = new TImage(this);
  img_logo->setObjectName(QStringLiteral("img_logo"));
  img_logo->setGeometry(0, 0, 1024, 60);
  img_nag = new TImage(this);
  img_nag->setObjectName(QStringLiteral("img_nag"));
  img_nag->setGeometry(330, 18, 220, 26);
  grid_ = new TAnswerGridView(this);
  grid_->setGeometry(kFrameX, kFrameY, kAreaW, kAreaH);
  img_tlo = grid_;
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(600, 22, 400, 18);
  Label1->setStyleSheet(QStringLiteral("color: white; font: 11px 'Liberation Sans';"));
  Label1->hide();  // the background's name, for the course makers
  img_pasek = new TImage(this);
  img_pasek->setObjectName(QStringLiteral("img_pasek"));
  img_pasek->setGeometry(kFrameX, 724, 520, 26);
  Edit1 = new QLineEdit(grid_);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setFrame(false);
  Edit1->setStyleSheet(QStringLiteral("background: #FFF6C8;"));
  // The filter sees Tab and Enter before the line edit does and turns them into a move to the next
  // answer cell.
  Edit1->installEventFilter(this);
  AttachAccentKeys(Edit1);
  Edit1->hide();
  // Qt sends textEdited for the user's edits but not for setText or clear. So filling the editor
  // in MoveToCell neither writes back to the table nor marks the exercise as started.
  connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
    // current_ names no cell until MoveToCell has accepted one.
    if (!table_.Contains(current_)) return;
    table_.Cell(current_).Text = platform::FromUnicode(text, CourseCodePage());
    started_ = true;
  });
  // Slots count from 1 so that the index equals the table row; slot 0 stays null.
  for (int k = 1; k <= RowSoundCapacity; ++k) {
    img[k] = new TImage(grid_);
    img[k]->setObjectName(QStringLiteral("img_%1").arg(k));
    img[k]->SetPicture(SpeakerPicture(22));
    img[k]->resize(22, 22);
    img[k]->setCursor(Qt::PointingHandCursor);
    img[k]->OnClick = [this, k](QObject*) { PlayFile(RowSoundPath(k), false); };
    img[k]->hide();
  }
  lbl_opdowiedz = new QLabel(grid_);
  lbl_opdowiedz->setObjectName(QStringLiteral("lbl_opdowiedz"));
  lbl_opdowiedz->setCursor(Qt::PointingHandCursor);
  // QLabel has no click signal, so eventFilter watches for the mouse release.
  lbl_opdowiedz->installEventFilter(this);
  lbl_opdowiedz->hide();
  hintLabel = new QLabel(grid_);
  hintLabel->setObjectName(QStringLiteral("hintLabel"));
  hintLabel->setStyleSheet(QStringLiteral("background: #FFFFE1; color: black; border: 1px solid #808080; padding: 2px;"));
  hintLabel->setFont(GrammarFont());
  hintLabel->hide();
  btn_OK = StripButton(this, "btn_OK", strip::CheckGrammar, [this] { btn_OKClick(); });
  btn_OK->move(560, 718);
  const TLessonButtons b = MakeLessonButtons(this, "menu_image", [this] { btn_helpClick(); }, [this] { menu_imageClick(); });
  MoveLessonButtons(b, {870, 716}, {800, 716}, {940, 716});
  btn_help = b.Help;
  btn_slownik = b.Dictionary;
  menu_image = b.Exit;
}

void TCW_WpisTabForm::FormCreate() {
  img_logo->LoadFromFile(ProgramDir + LangDir + "Gfx\\form4_goraG.bmp");
  img_nag->LoadFromFile(ProgramDir + LangDir + "gfx\\nag_cwiczenia.bmp");
}

// Rows count from 0 and columns from 1. With the sheet's default sizes, row 2 and column 3 start
// at x 50 + 2 * 150 = 350 and y 15 + 2 * 23 = 61.
QRect TCW_WpisTabForm::CellRect(TCellPos p) const {
  return QRect(sheet_.XOrigin + (p.Col - 1) * sheet_.CellWidth, sheet_.YOrigin + p.Row * sheet_.CellHeight,
               sheet_.CellWidth, sheet_.CellHeight);
}

QRect TCW_WpisTabForm::MarkRect(TCellPos p) const {
  const QRect c = CellRect(p);
  // For a cell over x 50 to 199 the mark covers 185 to 198, which leaves the last pixel column to
  // the cell's border.
  return QRect(c.right() - kMarkWidth, c.top(), kMarkWidth, c.height());
}

// Resets the screen, then makes the header from the first item and one line and one sound from
// each later item. An id without an entry still adds an empty line and sound, so the two lists
// stay in step with the ids. The table must be built before the editor's length limit and first
// cell are asked for.
void TCW_WpisTabForm::BuildAnswerTable(const std::string& id) {
  loaded_ = id;
  sheet_ = TGrammarSheet::From(GrammarControl);
  CorrectCount = WrongCount = 0;
  started_ = false;
  Edit1->hide();
  Edit1->clear();
  // Two pixels smaller than the cell, so the cell's border stays visible around the editor; the
  // minimum of 10 covers very small sizes in the control.
  Edit1->resize(std::max(sheet_.CellWidth - 2, 10), std::max(sheet_.CellHeight - 2, 10));
  QFont f = GrammarFont();
  f.setFamily(QString::fromStdString(CourseFontName.empty() ? std::string("Verdana") : CourseFontName));
  Edit1->setFont(f);
  for (int k = 1; k <= RowSoundCapacity; ++k) img[k]->hide();
  hintLabel->hide();
  lbl_opdowiedz->hide();
  btn_OK->show();
  std::vector<std::string> header, lines, sounds;
  for (size_t i = 0; i < sheet_.ItemIds.size(); ++i) {
    const TGrammarItem* item = FindGrammarItem(sheet_.ItemIds[i]);
    if (i == 0) {
      for (int k = 1; k <= 5; ++k) header.push_back(item ? std::string(item->Texts[static_cast<size_t>(k)]) : std::string());
      continue;
    }
    const TGrammarRow row = GrammarRowOf(item);
    lines.push_back(row.Line);
    sounds.push_back(row.Sound);
  }
  table_.Build(header, lines, sounds, sheet_.CellsPerRow);
  Edit1->setMaxLength(table_.MaxLength());
  // Forgets the cell of the previous table. If the new one has no answer cell, MoveToCell returns
  // early and current_ stays unset.
  current_ = {};
  MoveToCell(table_.FirstAnswerCell());
  grid_->update();
}

// Makes an answer cell current and opens the editor on it with the text typed so far. A position
// outside the table, a fixed cell or a checked table leaves everything as it was, so callers may
// pass whatever the table's search returns.
void TCW_WpisTabForm::MoveToCell(TCellPos p) {
  if (!table_.Contains(p) || !table_.Cell(p).IsAnswer || table_.Checked()) return;
  current_ = p;
  TAnswerCell& cell = table_.Cell(p);
  const QRect r = CellRect(p);
  Edit1->move(r.left() + 1, r.top() + 1);
  Edit1->setText(GrammarText(cell.Text, false));
  Edit1->show();
  Edit1->raise();
  Edit1->setFocus();
  grid_->update();
}

void TCW_WpisTabForm::TableClick(int x, int y) {
  if (table_.Checked()) return;
  // Set before the bounds test, so a click beside the table counts as a start too, and closing
  // will show the result animation.
  started_ = true;
  // Integer division rounds towards zero, so a point just left of or above the table would
  // otherwise land in its first column or row. The size tests keep the divisions below from
  // dividing by zero.
  if (x < sheet_.XOrigin || y < sheet_.YOrigin || sheet_.CellWidth < 1 || sheet_.CellHeight < 1) return;
  // With the default sizes a click at (210, 40) gives row (40 - 15) / 23 = 1 and column (210 - 50)
  // / 150 + 1 = 2.
  const TCellPos p{(y - sheet_.YOrigin) / sheet_.CellHeight, (x - sheet_.XOrigin) / sheet_.CellWidth + 1};
  if (!table_.Contains(p)) return;
  if (!table_.Cell(p).IsAnswer) {
    ++beeps_;
    QApplication::beep();
    return;
  }
  table_.Cell(p).Touched = true;
  MoveToCell(p);
}

// Ends the typing and shows the result. The editor's text is already in the table, so hiding it
// loses nothing; the counts and the result line are read after Check.
void TCW_WpisTabForm::btn_OKClick() {
  PlayUISound("butony");
  started_ = true;
  Edit1->hide();
  btn_OK->hide();
  // Speakers appear only now, after the answers are in. The second bound keeps r within img, so
  // rows beyond the capacity get none.
  for (int r = 1; r < table_.RowCount() && r <= RowSoundCapacity; ++r) {
    if (table_.RowSound(r).empty()) continue;
    const QRect last = CellRect({r, table_.Columns()});
    // Just right of the last column and centred on the row: a 22 pixel picture in a 23 pixel row
    // is moved down by (23 - 22) / 2 = 0.
    img[r]->move(last.right() + 5, last.top() + (last.height() - img[r]->height()) / 2);
    img[r]->show();
  }
  table_.Check();
  CorrectCount = table_.RightCount();
  WrongCount = table_.WrongCount();
  lbl_opdowiedz->setFont(GrammarFont(true));
  ShowResultLine(lbl_opdowiedz, table_.AllRight());
  // The result line hangs 16 pixels below the last row, so its place follows the table's length.
  const QRect bottom = CellRect({table_.RowCount() - 1, 1});
  lbl_opdowiedz->move(sheet_.XOrigin, bottom.bottom() + 16);
  lbl_opdowiedz->show();
  grid_->update();
  ShowScore(CurrentExerciseId, ExerciseTypeCode, CorrectCount, WrongCount, table_.AnswerCellCount());
}

std::string TCW_WpisTabForm::RowSoundPath(int row) const {
  const std::string sound = table_.RowSound(row);
  // A row without sound gives an empty path, not the bare folder.
  return sound.empty() ? std::string() : DataDir + "Bsgram\\" + sound;
}

void TCW_WpisTabForm::ShowExplanation() {
  CallShowInfoBox(platform::UiBytes(u8"Symbol \"!\" oznacza, że nie wpisano odpowiedzi lub wpisano błędną.") + "\r" +
                  platform::UiBytes(u8"Po najechaniu kursorem na \"!\" pojawia się odpowiedź wpisana przez użytkownika."));
}

void TCW_WpisTabForm::lbl_opdowiedzClick() { ShowExplanation(); }

void TCW_WpisTabForm::btn_helpClick() {
  PlayUISound("butony");
  CallShowInfoBox(platform::UiBytes(
      u8"Wpisz właściwe formy wyrazów, a następnie naciśnij przycisk \"sprawdź\". W przypadku wpisania błędnej "
      u8"odpowiedzi, pojawia się symbol \"!\" i prawidłowa odpowiedź. Po najechaniu na wykrzyknik widoczna jest "
      u8"Twoja odpowiedź."));
}

void TCW_WpisTabForm::menu_imageClick() {
  PlayUISound("koniec");
  close();
}

// Loads what belongs to the visible screen: the background, and the strip for the install
// language. An unchecked table shown again opens at the cell it was left in, otherwise at the
// first answer cell.
void TCW_WpisTabForm::FormShow() {
  SetLessonButtonHints({btn_help, btn_slownik, menu_image});
  for (auto* b : {btn_OK, btn_slownik, btn_help, menu_image}) b->SetBitmapNormal(b->BitmapNormal());
  const std::string background = GrammarBackgroundPath(sheet_.Picture);
  grid_->Background = LoadScreenPicture(background, this);
  Label1->setText(platform::Ui(background));
  const std::string strip = AccentStripPath(InstallLanguage);
  img_pasek->setVisible(!strip.empty());
  if (strip.empty())
    img_pasek->ClearPicture();
  else
    img_pasek->LoadFromFile(strip);
  CentreOnScreen();
  if (!table_.Checked()) {
    MoveToCell(current_.Valid() ? current_ : table_.FirstAnswerCell());
    // The learner types at once: the window that opened this one keeps the
    // keyboard unless this one asks for it.
    activateWindow();
  }
}

// Clearing the editor doesn't touch the table, so typed answers stay until the next build.
// Resetting started_ keeps the animation from coming again when the form is reopened and closed
// without any work; FormShow loads the background anew.
void TCW_WpisTabForm::FormClose() {
  Edit1->clear();
  if (started_) ShowResultAnimation();
  started_ = false;
  grid_->Background = QImage();
}

bool TCW_WpisTabForm::eventFilter(QObject* o, QEvent* e) {
  if (o == Edit1 && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      if (Edit1->isVisible()) MoveToCell(table_.NextAnswerCell(current_));
      // Swallowed even when the editor is hidden, so Tab does not move the focus as Qt would.
      return true;
    }
  }
  if (o == lbl_opdowiedz && e->type() == QEvent::MouseButtonRelease) {
    lbl_opdowiedzClick();
    return true;
  }
  return TForm::eventFilter(o, e);
}

void TCW_WpisTabForm::keyPressEvent(QKeyEvent* e) {
  // The explanation is about the "!" marks, so before the check F5 goes on to the base form.
  if (e->key() == Qt::Key_F5 && table_.Checked()) {
    ShowExplanation();
    return;
  }
  TForm::keyPressEvent(e);
}
