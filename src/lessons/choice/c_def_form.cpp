/*
 * Runs a matching exercise in which term labels are dragged into slots beside painted definitions.
 * Both load functions end in Fill, which stores the pairs and calls LayoutDefinitions to reset and
 * shuffle the board and place the labels. PaintDefinitions wraps the text and, as a side effect,
 * gives the slots their final position and height, so the geometry is settled only after a paint.
 * The event filter handles dragging and hands the drop to DropLabel, while board_ records which
 * label lies in which slot. btn_sprawdzClick evaluates once and locks the labels until the next
 * layout.
 */
#include "lessons/choice/c_def_form.h"

#include "frame/controls/image_controls.h"
#include "frame/controls/navi_panel.h"
#include "frame/controls/transparent_button.h"
#include "frame/data/course_items.h"
#include "frame/forms/form5.h"
#include "frame/forms/score_report.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/random_source.h"
#include "frame/sound/sound.h"
#include "frame/strings.h"
#include "frame/text_services.h"
#include "lessons/choice/screen_pictures.h"
#include "lessons/lesson_buttons.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

TC_DefForm* C_DefForm = nullptr;

namespace {

// Hands its painting to the form, which owns the pairs and has to move the slots to match the
// wrapped text.
class TDefinitionsBox : public QWidget {
 public:
  explicit TDefinitionsBox(TC_DefForm* form) : QWidget(form), form_(form) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    form_->PaintDefinitions(p);
  }

 private:
  TC_DefForm* form_;
};

QFont DefinitionFont() {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPointSize(10);
  return f;
}

}  // namespace

TC_DefForm::TC_DefForm(QWidget* parent) : TLessonScreen(99, parent) {
  setObjectName(QStringLiteral("C_DefForm"));
  DxRamka = new TDefinitionsBox(this);
  DxRamka->setObjectName(QStringLiteral("DxRamka"));
  const QImage mark = ExclamationPicture();
  QImage arrow(18, 14, QImage::Format_ARGB32);
  // A new QImage has uninitialised pixels, so it must be cleared before the arrow is drawn.
  arrow.fill(Qt::transparent);
  {
    // The inner block ends the painter before the image is turned into pixmaps.
    QPainter p(&arrow);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x60, 0xA0));
    const QPointF tri[] = {{17, 7}, {6, 0}, {6, 14}};
    p.drawRect(QRectF(0, 4.5, 7, 5));
    p.drawPolygon(tri, 3);
  }
  // The widgets are created once for the full capacity and reused by every exercise;
  // LayoutDefinitions shows as many as there are pairs. Index 0 of the arrays stays null, so k can
  // be used directly as label or slot number.
  for (int k = 1; k <= DefinitionCapacity; ++k) {
    // A slot: a light box with a thin frame, seen on light and dark
    // backgrounds alike.
    auto* slot = new QFrame(this);
    slot->setFrameStyle(QFrame::Box | QFrame::Plain);
    slot->setLineWidth(1);
    slot->setObjectName(QStringLiteral("podkl_%1").arg(k));
    slot->setAutoFillBackground(true);
    QPalette pal = slot->palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xF0));
    pal.setColor(QPalette::WindowText, QColor(0x8A, 0x9F, 0xB8));
    slot->setPalette(pal);
    slot->hide();
    podkl[static_cast<size_t>(k)] = slot;
    auto* m = new QLabel(this);
    m->setObjectName(QStringLiteral("mys_%1").arg(k));
    m->setPixmap(QPixmap::fromImage(arrow));
    m->resize(arrow.size());
    m->hide();
    mys[static_cast<size_t>(k)] = m;
    auto* l = new QLabel(this);
    l->setObjectName(QStringLiteral("lbl_%1").arg(k));
    l->setFont(DefinitionFont());
    l->installEventFilter(this);
    l->hide();
    lbl[static_cast<size_t>(k)] = l;
    auto* i = new QLabel(this);
    i->setObjectName(QStringLiteral("img_%1").arg(k));
    i->setPixmap(QPixmap::fromImage(mark));
    i->resize(mark.size());
    i->installEventFilter(this);
    i->hide();
    img[static_cast<size_t>(k)] = i;
  }
  hintLabel = new QLabel(this);
  hintLabel->setObjectName(QStringLiteral("hintLabel"));
  hintLabel->setStyleSheet(QStringLiteral("background:#FFFFE1; border:1px solid #808080; padding:1px 3px;"));
  hintLabel->setFont(DefinitionFont());
  hintLabel->hide();
  lbl_komentarz = new QLabel(this);
  lbl_komentarz->setObjectName(QStringLiteral("lbl_komentarz"));
  lbl_komentarz->hide();
  btn_sprawdz = StripButton(this, "btn_sprawdz", strip::Check, [this] { btn_sprawdzClick(); });
  btn_sprawdz->move(470, 690);
}

bool TC_DefForm::LoadIntroDefinitions(const std::string& id) {
  const TIntroRecord* record = FindIntroRecord(id);
  if (!record) {
    platform::ShowMessage(platform::Ui("Nie odnaleziono MC w Wprowadzajacych!!! Id=" + id));
    return false;
  }
  SetButtonColours(false);
  naviPanelLum41->show();
  LoadLessonBackground("WprowDef_" + id + ".bmp");
  const std::string_view ins = record->Instruction;
  // Only the part before the first '=' is shown. Without one, find returns npos and substr keeps
  // the whole text.
  SetInstruction(std::string(ins.substr(0, ins.find('='))));
  // The first three characters of the content are skipped; the length test keeps substr from
  // throwing on a shorter text.
  Fill(ParseDefinitions(record->Content.size() > 3 ? record->Content.substr(3) : std::string_view()));
  // The slots are drawn here as in the word-set test: a lesson background
  // is a picture of its own and shows no slots where the labels drop.
  for (int k = 1; k <= DefinitionCapacity; ++k) podkl[static_cast<size_t>(k)]->setAutoFillBackground(true);
  show();
  raise();
  return true;
}

bool TC_DefForm::LoadDefinitionsTest() {
  Randomize();
  // The pairs are drawn before anything on the screen changes, so a failed load leaves the
  // previous state in place.
  std::vector<TDefinitionPair> pairs = DrawDefinitionsTest();
  if (pairs.empty()) {
    platform::ShowMessage(QString::fromUtf8(reinterpret_cast<const char*>(
        u8"Ten zestaw nie ma słów do testu definicji.")));
    return false;
  }
  SetButtonColours(true);
  naviPanelLum41->hide();
  img_tlo->LoadFromFile(DataDir + "gfx\\Test" + std::to_string(RandomIn(1, 3)) + ".bmp");
  SetInstruction(std::string());
  Fill(std::move(pairs));
  for (int k = 1; k <= DefinitionCapacity; ++k) podkl[static_cast<size_t>(k)]->setAutoFillBackground(true);
  show();
  raise();
  return true;
}

void TC_DefForm::Fill(std::vector<TDefinitionPair> pairs) {
  pairs_ = std::move(pairs);
  // The widget arrays and home_ have room for DefinitionCapacity entries, so surplus pairs are cut
  // off before the layout indexes them.
  if (pairs_.size() > static_cast<size_t>(DefinitionCapacity)) pairs_.resize(DefinitionCapacity);
  LayoutDefinitions();
}

void TC_DefForm::LayoutDefinitions() {
  evaluated_ = false;
  btn_sprawdz->show();
  const int count = static_cast<int>(pairs_.size());
  board_.Reset(count);
  for (int k = 1; k <= DefinitionCapacity; ++k) {
    const auto i = static_cast<size_t>(k);
    lbl[i]->hide();
    podkl[i]->hide();
    mys[i]->hide();
    img[i]->hide();
    lbl[i]->setCursor(Qt::PointingHandCursor);
  }
  // The shuffle has to come before the texts are set, because Own(k) tells which pair label k
  // belongs to. If Own(1) is 3, label 1 shows the term of pairs_[2] and its right slot is 3.
  board_.Shuffle();
  widest_ = 0;
  for (int k = 1; k <= count; ++k) {
    QLabel* l = lbl[static_cast<size_t>(k)];
    l->setText(CourseText(DecodeSpecialChars(pairs_[static_cast<size_t>(board_.Own(k) - 1)].Term)));
    l->setStyleSheet(QStringLiteral("color:black; background:#E8F0FF; border:1px solid #7090C0; padding:0 2px;"));
    l->adjustSize();
    // The widest term sets the width shared by all slots and with it the left edge of the
    // definitions box.
    widest_ = std::max(widest_, l->width());
  }
  int x = 35, y = 180;
  for (int k = 1; k <= count; ++k) {
    QLabel* l = lbl[static_cast<size_t>(k)];
    // Labels flow from x = 35 and wrap before passing 760: at x = 700 a label 80 wide would end at
    // 780, so it starts a new row 24 pixels lower.
    if (x + l->width() > 760) {
      x = 35;
      y += 24;
    }
    // Kept so that DropLabel can send a label back here when it misses the slots.
    home_[static_cast<size_t>(k)] = QPoint(x, y);
    l->move(x, y);
    x += l->width() + 20;
  }
  const int top = y + 44;
  // The columns line up from widest_. With 100, a slot covers 35 to 141, the arrow starts at 149
  // and the box at 180, always ending at x = 940. Its bottom edge is at 678, just above the check
  // button at 690.
  DxRamka->setGeometry(widest_ + 80, top, 940 - (widest_ + 80), 768 - 90 - top);
  lbl_komentarz->clear();
  lbl_komentarz->hide();
  lbl_komentarz->move(35, lbl_komentarz->y());
  for (int k = 1; k <= count; ++k) {
    const auto i = static_cast<size_t>(k);
    lbl[i]->show();
    lbl[i]->raise();
    // All slots are stacked at the top for now; their real rows are known only once
    // PaintDefinitions has wrapped the text.
    podkl[i]->setGeometry(35, top, widest_ + 6, 20);
    podkl[i]->show();
    mys[i]->move(widest_ + 49, top);
    mys[i]->show();
  }
  DxRamka->update();
  // repaint() paints at once if the box is visible, which puts the slots in place without waiting
  // for the event loop. On a form still hidden, the paint comes with show().
  DxRamka->repaint();
}

void TC_DefForm::PaintDefinitions(QPainter& p) {
  p.setFont(DefinitionFont());
  p.setPen(Qt::black);
  const QFontMetrics fm = p.fontMetrics();
  const int width = DxRamka->width();
  int y = 0;
  for (size_t k = 1; k <= pairs_.size(); ++k) {
    const int start = y;
    int x = 0;
    std::string rest = DecodeSpecialChars(pairs_[k - 1].Definition);
    // Places one word per round. The loop ends because each round erases the word it took, so
    // FirstWord must not return an empty text for a trimmed, non-empty rest.
    while (!Trim(rest).empty()) {
      rest = TrimLeft(rest);
      const std::string word = FirstWord(rest);
      rest.erase(0, word.size());
      const QString text = CourseText(word + " ");
      const int w = fm.horizontalAdvance(text);
      // The test x > 0 keeps a word wider than the box on the line it starts, instead of leaving
      // an empty line before it.
      if (x + w > width && x > 0) {
        y += 17;
        x = 0;
      }
      p.drawText(x, y + 2 + fm.ascent(), text);
      x += w;
    }
    // A definition that starts at 0 and ends with y = 34 has 34 / 17 + 1 = 3 lines. Its slot is 53
    // high, from 2 to 55, and the next definition starts at 58.
    const int lines = (y - start) / 17 + 1;
    QWidget* slot = podkl[k];
    // The slots are children of the form, not of the box, so the box's own offset has to be added.
    const int slotTop = DxRamka->y() + start + 2;
    // Geometry is touched only when it differs. Moving widgets during each paint could trigger
    // further paints; this way a repeated paint with the same text changes nothing.
    if (slot->y() != slotTop || slot->height() != 17 * lines + 2) {
      slot->setGeometry(slot->x(), slotTop, slot->width(), 17 * lines + 2);
      mys[k]->move(mys[k]->x(), slotTop + (slot->height() - mys[k]->height()) / 2);
      // A label already lying in the slot has to follow it to the new place.
      for (int l = 1; l <= board_.Count(); ++l)
        if (board_.SlotOf(l) == static_cast<int>(k)) CentreOnSlot(l, static_cast<int>(k));
    }
    y += 24;
  }
}

void TC_DefForm::CentreOnSlot(int label, int slot) {
  QLabel* l = lbl[static_cast<size_t>(label)];
  const QRect r = podkl[static_cast<size_t>(slot)]->geometry();
  l->move(r.center() - QPoint(l->width() / 2, l->height() / 2));
}

void TC_DefForm::DropLabel(int label, const QPoint& centre) {
  if (label < 1 || label > board_.Count()) return;
  PlayUISound("upusc");
  int target = 0;
  // The first slot that contains the point and is free, or already holds this same label, wins. An
  // occupied slot is passed over, so target stays 0 there just as for a drop outside the slots,
  // and the label returns home if Drop refuses it.
  for (int s = 1; s <= board_.Count() && !target; ++s) {
    if (!podkl[static_cast<size_t>(s)]->geometry().contains(centre)) continue;
    if (board_.LabelIn(s) == 0 || board_.LabelIn(s) == label) target = s;
  }
  if (board_.Drop(label, target))
    CentreOnSlot(label, target);
  else
    lbl[static_cast<size_t>(label)]->move(home_[static_cast<size_t>(label)]);
}

void TC_DefForm::ShowRightDefinitions() {
  board_.ShowRight();
  for (int k = 1; k <= board_.Count(); ++k) {
    lbl[static_cast<size_t>(k)]->raise();
    CentreOnSlot(k, board_.Own(k));
  }
}

void TC_DefForm::btn_sprawdzClick() {
  // Keeps a second call from reporting the score again.
  if (evaluated_) return;
  PlayUISound("butony");
  evaluated_ = true;
  const int count = board_.Count();
  // Counted before ShowRightDefinitions works on the board, so the score is that of the learner's
  // own placement.
  const int right = board_.RightCount();
  for (int s = 1; s <= count; ++s) {
    QLabel* mark = img[static_cast<size_t>(s)];
    if (board_.SlotRight(s)) {
      mark->hide();
      continue;
    }
    const QRect r = podkl[static_cast<size_t>(s)]->geometry();
    mark->move(r.right() - 6, r.center().y() - mark->height() / 2);
    const int in = board_.LabelIn(s);
    // The learner's answer is stored with the mark, since the labels may be moved to their right
    // slots straight after. An empty slot gives "-".
    mark->setProperty("hint", in ? lbl[static_cast<size_t>(in)]->text() : QStringLiteral("-"));
    mark->show();
    mark->raise();
  }
  if (right < count) ShowRightDefinitions();
  for (int s = 1; s <= count; ++s)
    if (!board_.SlotRight(s)) img[static_cast<size_t>(s)]->raise();
  btn_sprawdz->hide();
  // The plain cursor goes with the evaluated_ test in eventFilter, which stops labels from being
  // dragged.
  for (int k = 1; k <= DefinitionCapacity; ++k) lbl[static_cast<size_t>(k)]->setCursor(Qt::ArrowCursor);
  DxRamka->update();
  // Empty slots count as wrong, because the wrong answers are all that are not right: 7 of 10
  // right reports 3 wrong.
  ShowScore(CurrentExerciseId, ExerciseTypeCode, right, count - right, count);
}

bool TC_DefForm::eventFilter(QObject* o, QEvent* e) {
  for (int k = 1; k <= DefinitionCapacity; ++k) {
    const auto i = static_cast<size_t>(k);
    if (o == img[i]) {
      if (e->type() == QEvent::Enter) {
        hintLabel->setText(img[i]->property("hint").toString());
        hintLabel->adjustSize();
        hintLabel->move(img[i]->x() + 20, img[i]->y() + 20);
        hintLabel->show();
        hintLabel->raise();
      } else if (e->type() == QEvent::Leave) {
        hintLabel->hide();
      }
      // The hover is only observed; returning false lets the mark still receive the event.
      return false;
    }
    if (o != lbl[i] || evaluated_) continue;
    // Only the mouse cases hold a mouse event: every other event sent to
    // the label is let through untouched.
    switch (e->type()) {
      case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) return false;
        dragged_ = k;
        lbl[i]->raise();
        return true;
      case QEvent::MouseMove:
        if (dragged_ != k) return false;
        {
          // The event position is relative to the label, which itself moves during the drag, so it
          // is mapped to the form each time. The label is then centred under the pointer, which
          // makes the pointer position the centre that DropLabel expects.
          const QPoint at = lbl[i]->mapToParent(static_cast<QMouseEvent*>(e)->position().toPoint());
          lbl[i]->move(at - QPoint(lbl[i]->width() / 2, lbl[i]->height() / 2));
        }
        return true;
      case QEvent::MouseButtonRelease:
        if (dragged_ != k) return false;
        // Cleared before the drop, so later move events no longer drag the label.
        dragged_ = 0;
        DropLabel(k, lbl[i]->mapToParent(static_cast<QMouseEvent*>(e)->position().toPoint()));
        return true;
      default:
        return false;
    }
  }
  return TLessonScreen::eventFilter(o, e);
}

void TC_DefForm::FormClose() {
  for (int k = 1; k <= DefinitionCapacity; ++k) img[static_cast<size_t>(k)]->hide();
  // LayoutDefinitions hides the marks but not the hint, so a hint still open would otherwise show
  // again with the next exercise.
  hintLabel->hide();
}
