/*
 * Shows the multiple-choice questions of one introductory lesson record and scores them in a
 * single check. LoadIntroChoice parses and shuffles the questions, sizes marks_ and rects_ to
 * match and shows the screen. PaintQuestions lays out the text and records the answer rectangles
 * in rects_, so presses and the hand cursor find answers only after a paint. The first paint after
 * a load also measures the full height and sets how far the list can scroll. btn_OKClick hands the
 * marks to CheckChoice, after which presses change nothing.
 */
#include "lessons/choice/c_mc_form.h"

#include "frame/controls/navi_panel.h"
#include "frame/controls/transparent_button.h"
#include "frame/data/course_items.h"
#include "frame/forms/button_strips.h"
#include "frame/forms/score_report.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/random_source.h"
#include "frame/sound/sound.h"
#include "frame/strings.h"
#include "lessons/choice/screen_pictures.h"
#include "lessons/lesson_buttons.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

TC_MC_Form* C_MC_Form = nullptr;

namespace {

// Passes paint and mouse events on to the form, which holds the questions and marks; the form is
// also its Qt parent.
class TQuestionBox : public QWidget {
 public:
  // Without mouse tracking Qt sends move events only while a button is held, and the cursor would
  // not follow the pointer.
  explicit TQuestionBox(TC_MC_Form* form) : QWidget(form), form_(form) { setMouseTracking(true); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    form_->PaintQuestions(p);
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) form_->PressAt(e->position().toPoint());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    bool over = false;
    // Entry 1 is the question text, so answers start at 2. Once checked, the arrow stays
    // everywhere.
    if (!form_->Evaluated())
      for (int q = 0; q < static_cast<int>(form_->Questions().size()); ++q)
        for (int a = 2; a <= form_->Questions()[static_cast<size_t>(q)].Count; ++a)
          over = over || form_->AnswerRect(q, a).contains(e->position().toPoint());
    setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }

 private:
  TC_MC_Form* form_;
};

}  // namespace

TC_MC_Form::TC_MC_Form(QWidget* parent) : TLessonScreen(119, parent) {
  setObjectName(QStringLiteral("C_MC_Form"));
  pb_tresc = new TQuestionBox(this);
  pb_tresc->setObjectName(QStringLiteral("pb_tresc"));
  pb_tresc->setGeometry(60, 180, 860, 490);
  btn_up = new QToolButton(this);
  btn_up->setArrowType(Qt::UpArrow);
  btn_up->setGeometry(936, 190, 32, 32);
  btn_dn = new QToolButton(this);
  btn_dn->setArrowType(Qt::DownArrow);
  btn_dn->setGeometry(936, 630, 32, 32);
  QObject::connect(btn_up, &QToolButton::clicked, this, [this] { btn_upClick(); });
  QObject::connect(btn_dn, &QToolButton::clicked, this, [this] { btn_dnClick(); });
  btn_OK = StripButton(this, "btn_OK", strip::Check, [this] { btn_OKClick(); });
  btn_OK->move(470, 690);
  img_checked = ChoiceBoxPicture(ChoiceBox::Checked);
  img_normal = ChoiceBoxPicture(ChoiceBox::Normal);
  img_bad = ChoiceBoxPicture(ChoiceBox::Bad);
  tmp_wykrzykniczek = ExclamationPicture();
}

bool TC_MC_Form::LoadIntroChoice(const std::string& id) {
  const TIntroRecord* record = FindIntroRecord(id);
  if (!record) {
    platform::ShowMessage(platform::Ui("Nie odnaleziono MC w Wprowadzajacych!!! Id=" + id));
    return false;
  }
  SetButtonColours(false);
  LoadLessonBackground("WprowMc_" + id + ".bmp");
  const std::string_view ins = record->Instruction;
  // Without a '=' find gives npos, and substr then takes the whole instruction.
  SetInstruction(std::string(ins.substr(0, ins.find('='))));
  // The first three characters are dropped: "abcOne=T_two#" is read as "One=T_two#". Content of
  // three characters or fewer gives no questions.
  const std::string_view content = record->Content.size() > 3 ? record->Content.substr(3) : std::string_view();
  questions_ = ParseChoice(content);
  Randomize();
  for (TChoiceQuestion& q : questions_) ShuffleAnswers(q);
  // Both lists need one element per question, because PaintQuestions indexes them by question
  // number.
  marks_.assign(questions_.size(), TChoiceMarks{});
  rects_.assign(questions_.size(), {});
  btn_OK->show();
  // Makes the next paint clear the selections, work out scrollMax_ and show or hide btn_dn.
  firstPaint_ = true;
  evaluated_ = false;
  scroll_ = 0;
  scrollMax_ = 0;
  btn_up->hide();
  naviPanelLum41->show();
  show();
  raise();
  pb_tresc->update();
  return true;
}

QRect TC_MC_Form::AnswerRect(int question, int entry) const {
  if (question < 0 || question >= static_cast<int>(rects_.size()) || entry < 2 || entry > ChoiceAnswerCapacity + 1)
    return {};
  return rects_[static_cast<size_t>(question)][static_cast<size_t>(entry)];
}

void TC_MC_Form::PaintQuestions(QPainter& p) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(13);
  const int codePage = platform::CodePageForCharset(CourseCharset);
  const int width = pb_tresc->width();
  // One scroll step moves everything up by 24 pixels; with scroll_ at 2 the first line starts at
  // -24.
  int y = 24 - 24 * scroll_;
  for (size_t qi = 0; qi < questions_.size(); ++qi) {
    const TChoiceQuestion& q = questions_[qi];
    TChoiceMarks& m = marks_[qi];
    if (firstPaint_) m.Selected.fill(0);
    for (int e = 1; e <= q.Count; ++e) {
      const auto k = static_cast<size_t>(e);
      int x = 15;
      bool bold = false, italic = false;
      if (e >= 2) {
        if (evaluated_ && m.Exclamation[k]) p.drawImage(x - 15, y - 2, tmp_wykrzykniczek);
        // Wrong is tested first because a wrong choice keeps its Selected mark after the check.
        const QImage& box = m.Wrong[k] ? img_bad : (m.Selected[k] ? img_checked : img_normal);
        p.drawImage(x, y - 2, box);
        x += 25;
      }
      const int left = x - (e >= 2 ? 25 : 0), top = y;
      int maxX = x;
      std::string rest = q.Entries[k];
      while (!Trim(rest).empty()) {
        rest = TrimLeft(rest);
        std::string word = FirstWord(rest);
        rest.erase(0, word.size());
        const std::string lower = platform::ToLower(word, 1250);
        // A word that begins with '<' and holds a '>' is never painted: the known tags change the
        // line or the style, others are skipped.
        if (word.size() > 1 && word[0] == '<' && word.find('>') != std::string::npos) {
          if (lower == "<br>") {
            y += 18;
            x = 40;
          } else if (lower == "<b>") {
            bold = true;
          } else if (lower == "</b>") {
            bold = false;
          } else if (lower == "<i>") {
            italic = true;
          } else if (lower == "</i>") {
            italic = false;
          }
          continue;
        }
        font.setBold(bold);
        font.setItalic(italic);
        p.setFont(font);
        const QString text = platform::ToUnicode(word + " ", codePage);
        const int w = p.fontMetrics().horizontalAdvance(text);
        // Wrapped lines go on at x 40, where the text of an answer starts, to the right of its
        // box.
        if (x + w > width) {
          y += 24;
          x = 40;
        }
        p.setPen(Qt::black);
        // Words above the top edge are not drawn, but x and y still advance, so the layout is the
        // same at every scroll position.
        if (y >= 0) p.drawText(x, y + p.fontMetrics().ascent(), text);
        x += w;
        maxX = std::max(maxX, x);
      }
      // Covers the box and every line of the answer, out to the widest one. It reaches just past
      // the next answer's top; there PressAt, searching from the first answer, takes the upper
      // one.
      if (e >= 2) rects_[qi][k] = QRect(QPoint(left, top), QPoint(maxX, y + 25));
      y += 24;
    }
    y += 24;
  }
  if (firstPaint_) {
    const int height = pb_tresc->height();
    // Measured with scroll_ at 0, so y is the full height. With y at 615 and a height of 490 the
    // excess is 125, which gives 125 / 25 + 1 = 6 steps; an excess of 25 or less gives no
    // scrolling.
    if (y - height > 25) {
      scrollMax_ = (y - height) / 25 + 1;
      btn_dn->show();
    } else {
      btn_dn->hide();
    }
    firstPaint_ = false;
  }
}

void TC_MC_Form::PressAt(const QPoint& p) {
  if (evaluated_) return;
  for (size_t q = 0; q < questions_.size(); ++q)
    for (int a = 2; a <= questions_[q].Count; ++a)
      if (AnswerRect(static_cast<int>(q), a).contains(p)) {
        SelectAnswer(marks_[q], a);
        pb_tresc->update();
        return;
      }
}

void TC_MC_Form::btn_upClick() {
  if (scroll_ > 0) --scroll_;
  btn_up->setVisible(scroll_ > 0);
  btn_dn->show();
  pb_tresc->update();
}

void TC_MC_Form::btn_dnClick() {
  if (scroll_ < scrollMax_) ++scroll_;
  btn_dn->setVisible(scroll_ < scrollMax_);
  btn_up->show();
  pb_tresc->update();
}

void TC_MC_Form::btn_OKClick() {
  // A second check would count the right answers that CheckChoice has marked as selected, and so
  // raise the score.
  if (evaluated_) return;
  evaluated_ = true;
  btn_OK->hide();
  const int right = CheckChoice(questions_, marks_);
  const int count = static_cast<int>(questions_.size());
  pb_tresc->update();
  // Whatever is not right counts as wrong, unanswered questions too: 3 right of 5 is reported as
  // 3, 2 and 5.
  ShowScore(CurrentExerciseId, ExerciseTypeCode, right, count - right, count);
}
