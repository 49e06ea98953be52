/*
 * Fills a modal list with the exercise kinds that still have open positions and passes the picked
 * one on to the engine screen. Every show rebuilds the exercise table first and the list after it,
 * because the lines are counted from that table. A pick is turned from the line's text back into a
 * kind number and stored in CurrentKind before the engine screen opens. With no open kind left,
 * the form closes itself.
 */
#include "lessons/engine/kinds_chooser.h"

#include "frame/controls/transparent_button.h"
#include "frame/forms/button_strips.h"
#include "frame/data/word_sets.h"
#include "lessons/engine/exercise_table.h"
#include "lessons/lesson_buttons.h"
#include "platform/codepage.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMetaObject>

#include <algorithm>

TForm8* Form8 = nullptr;

namespace {

constexpr int kWidth = 340;
constexpr int kHeight = 330;

}  // namespace

TForm8::TForm8(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("Form8"));
  setWindowTitle(QStringLiteral("Rodzaje ćwiczeń"));
  SetClientSize(kWidth, kHeight);
  OnEscapeKey = [this] { close(); };
  // Enter counts only while B_OK is visible; Ustaw_cw hides the button when no kind is left to
  // choose.
  OnEnterKey = [this] {
    if (B_OK->isVisible()) K_OKClick();
  };

  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setGeometry(12, 12, kWidth - 24, 236);
  QFont f(QStringLiteral("Verdana"));
  f.setPixelSize(13);
  ListBox1->setFont(f);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { K_OKClick(); });
  PreviewKeysOf(ListBox1);

  CB_Bez_powtorki = new QCheckBox(this);
  CB_Bez_powtorki->setObjectName(QStringLiteral("CB_Bez_powtorki"));
  CB_Bez_powtorki->setGeometry(12, 254, 20, 20);
  CB_Bez_powtorki->hide();
  Label1 = new QLabel(QStringLiteral("Nie wyznaczaj powtórek"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(34, 254, 200, 20);
  Label1->hide();

  B_OK = StripButton(this, "B_OK", strip::Ok, [this] { K_OKClick(); });
  B_Zamknij = StripButton(this, "B_Zamknij", strip::Cancel, [this] { K_KoniecClick(); }, u8"Koniec");
}

void TForm8::FormShow() {
  // The buttons follow the strips, which Form5 may have loaded after this
  // form was made.
  B_OK->SetBitmapNormal(strip::Ok);
  B_Zamknij->SetBitmapNormal(strip::Cancel);
  // The taller button sets the common top edge. The two stand 12 pixels either side of the middle:
  // in the width of 340, B_OK ends at x 158 and B_Zamknij starts at 182.
  const int y = kHeight - 12 - std::max(B_OK->height(), B_Zamknij->height());
  B_OK->move(kWidth / 2 - 12 - B_OK->width(), y);
  B_Zamknij->move(kWidth / 2 + 12, y);
  CentreOnScreen();

  if (CloseWordSetChooser) CloseWordSetChooser();
  CB_Bez_powtorki->setChecked(false);
  CB_Bez_powtorki->hide();
  Label1->hide();
  showing_ = true;
  Wypeln_Tab_Cw();
  Ustaw_cw();
  showing_ = false;
}

void TForm8::changeEvent(QEvent* e) {
  TForm::changeEvent(e);
  // Qt sends this event on gaining and on losing activation; isActiveWindow picks the gain.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) ListBox1->setFocus();
}

void TForm8::Ustaw_cw() {
  ListBox1->clear();
  for (const std::string& line : CountOpenKinds()) ListBox1->addItem(platform::Ui(line));
  if (ListBox1->count() > 0) ListBox1->setCurrentRow(0);
  if (ListBox1->count() == 0) {
    B_OK->hide();
    ListBox1->hide();
    setWindowTitle(QStringLiteral("Koniec!"));
    // A form cannot close while it is being shown: it closes as soon as the
    // show is over.
    if (showing_)
      QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    else
      close();
  } else {
    // The same form is shown repeatedly, so whatever an earlier empty list hid or renamed is put
    // back here.
    B_OK->show();
    ListBox1->show();
    setWindowTitle(QStringLiteral("Rodzaje ćwiczeń"));
  }
}

void TForm8::K_OKClick() {
  const QListWidgetItem* item = ListBox1->currentItem();
  if (!item) return;
  // Only the first two characters count: "3 - ..." gives 3 and "12 - ..." gives 12.
  CurrentKind = KindOfChooserLine(platform::FromUnicode(item->text(), 1250));
  if (EngineItemCount >= 1 && ShowEngineScreen) ShowEngineScreen();
}

void TForm8::K_KoniecClick() { close(); }
