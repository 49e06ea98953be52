/*
 * Searches the textbook for a word, lists the titles found and opens the chosen page in the
 * textbook window. hits_ and the rows of ListBox2 run in parallel, so a row's number is the index
 * of its hit; when nothing is found, hits_ is empty and the list holds a single notice row.
 * Choosing a hit sets TextbookFolderPrefix, pushes the page onto TextbookHistory, and has
 * Podrecznik_Form load and show it before this window closes. The results outlive the closing and
 * are offered again at the next showing.
 */
#include "textbook/szukaj_form.h"

#include "frame/accent_keys.h"
#include "frame/controls/image_controls.h"
#include "frame/controls/myimagelist.h"
#include "frame/forms/button_strips.h"
#include "frame/controls/transparent_button.h"
#include "frame/globals.h"
#include "frame/strings.h"
#include "platform/codepage.h"
#include "textbook/podrecznik_form.h"
#include "textbook/textbook_search.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QToolTip>

TSzukaj_Form* Szukaj_Form = nullptr;
// Replaceable, so a search can run without sound; an empty function is allowed and is checked
// before the call.
std::function<void()> TSzukaj_Form::Beep = [] { QApplication::beep(); };

namespace {

// The notice is recognised by its text throughout this window, so the row must be filled from here
// and not from a second literal.
const QString& NotFound() {
  static const QString text = QStringLiteral("Nie znaleziono.");
  return text;
}

QListWidget* MakeList(QWidget* parent, const char* name) {
  auto* l = new QListWidget(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return l;
}

}  // namespace

TSzukaj_Form::TSzukaj_Form(QWidget* parent) : TForm(parent), icons_(new TMyImageList) {
  setObjectName(QStringLiteral("Szukaj_Form"));
  SetBoxLook(338, 256, QColor(0x1F, 0x3A, 0x5F));

  Image1 = new TImage(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(0, 0, 338, 256);

  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setGeometry(16, 12, 233, 22);
  AttachAccentKeys(Edit1);
  connect(Edit1, &QLineEdit::returnPressed, this, [this] { btn_szukajClick(); });

  ListBox2 = MakeList(this, "ListBox2");
  ListBox2->setGeometry(16, 44, 233, 201);
  ListBox2->setMouseTracking(true);
  // Without tracking, move events would come only while a button is held, and the hints would not
  // follow the mouse. The events go to the viewport, which is why the filter is set there as well.
  ListBox2->viewport()->setMouseTracking(true);
  ListBox2->viewport()->installEventFilter(this);
  connect(ListBox2, &QListWidget::itemClicked, this, [this] { ListBox2Click(); });
  connect(ListBox2, &QListWidget::itemDoubleClicked, this, [this] { ListBox2DblClick(); });

  struct {
    // A reference to the member pointer, so the loop below fills btn_szukaj, btn_Ok and btn_exit
    // themselves.
    TTransparentButton*& button;
    const char* name;
    int y;
    const char16_t* hint;
  } buttons[] = {{btn_szukaj, "btn_szukaj", 12, u"Szukaj"},
                 {btn_Ok, "btn_Ok", 60, u"Pokaż"},
                 {btn_exit, "btn_exit", 212, u"Wyjście"}};
  for (auto& b : buttons) {
    b.button = new TTransparentButton(this);
    b.button->setObjectName(QString::fromLatin1(b.name));
    b.button->move(272, b.y);
    b.button->setToolTip(QString::fromUtf16(b.hint));
  }
  btn_szukaj->OnClick = [this](QObject*) { btn_szukajClick(); };
  btn_Ok->OnClick = [this](QObject*) { btn_OkClick(); };
  btn_exit->OnClick = [this](QObject*) { btn_exitClick(); };
}

TSzukaj_Form::~TSzukaj_Form() = default;

void TSzukaj_Form::FormCreate() {
  // Frames 10, 13 and 16 of the main window's icon strips.
  const char* strips[] = {"Ikony\\P_szuk.bmp", "Ikony\\Sz_Ok.bmp", "Ikony\\Sz_Exit.bmp"};
  TTransparentButton* owners[] = {btn_szukaj, btn_Ok, btn_exit};
  for (int i = 0; i < 3; ++i) {
    WearIconStrip(*owners[i], *icons_, strips[i]);
    owners[i]->SetHandCursor();
  }
  // The buttons stand in the column right of the list, flush with the
  // window's right edge.
  btn_szukaj->move(width() - 12 - btn_szukaj->width(), 8);
  btn_Ok->move(width() - 4 - btn_Ok->width(), 44);
  btn_exit->move(width() - 4 - btn_exit->width(), 215);
}

void TSzukaj_Form::FormShow() {
  Image1->LoadFromFile(ProgramDir + "Gfx\\Szuk_tlo.bmp");
  // Hidden even when old results are kept: it appears again only after a click on a result.
  btn_Ok->hide();
  Edit1->setFocus();
  // Results of an earlier search are kept with their word; an empty list or the notice starts
  // afresh. hits_ is cleared along with the list to keep the two in step.
  const bool keep = ListBox2->count() > 0 && ListBox2->item(0)->text() != NotFound();
  if (!keep) {
    hits_.clear();
    ListBox2->clear();
    Edit1->clear();
  }
  CentreOnScreen();
}

void TSzukaj_Form::FormClose() { Image1->ClearPicture(); }

void TSzukaj_Form::btn_szukajClick() {
  // Override cursors stack, so this must be matched by the restore at the end. A return added in
  // between would leave the wait cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::string word = platform::FromUnicode(Edit1->text(), TextbookCodePage);
  // Trim only tests for a blank word; the search gets the text as typed, spaces included.
  if (!Trim(word).empty()) {
    ListBox2->clear();
    hits_ = RunTextbookSearch(word);
    for (const TSearchHit& hit : hits_) ListBox2->addItem(platform::ToUnicode(hit.Title, TextbookCodePage));
  }
  // The refilled list has no chosen row yet, so there is nothing for the button to show.
  btn_Ok->hide();
  // Nothing found (a blank word leaves the last search's hits as they were).
  if (hits_.empty()) {
    ListBox2->clear();
    ListBox2->addItem(NotFound());
    if (Beep) Beep();
  }
  QApplication::restoreOverrideCursor();
}

void TSzukaj_Form::ListBox2Click() {
  const QListWidgetItem* item = ListBox2->currentItem();
  if (item && item->text() != NotFound()) btn_Ok->show();
}

void TSzukaj_Form::btn_OkClick() {
  // Shares the double-click's path, so both ways of opening a result behave alike.
  if (ListBox2->count() > 0 && ListBox2->currentRow() >= 0) ListBox2DblClick();
}

void TSzukaj_Form::ListBox2DblClick() {
  const int i = ListBox2->currentRow();
  // The notice row has no hit behind it, and the last test keeps the index inside hits_ whatever
  // the list holds.
  if (i < 0 || ListBox2->item(i)->text() == NotFound() || static_cast<size_t>(i) >= hits_.size()) return;
  const TSearchHit& hit = hits_[static_cast<size_t>(i)];
  // Must be set before the push, which puts it in front of the name. Nothing is added between
  // Folder and Name, so Folder has to end in a separator unless it is empty.
  TextbookFolderPrefix = ProgramDir + "Podrecz\\" + hit.Folder;
  // The name as on disk finds the page whatever its letters.
  PushTextbookHistory(hit.Name);
  if (Podrecznik_Form) {
    // The page is pushed and not started anew, so the back button can return to the page shown
    // before the search. Loading comes before Present so that a hidden window picks its look from
    // this page.
    Podrecznik_Form->ShowEntry(Trim(TextbookHistory.Current()));
    Podrecznik_Form->Present();
  }
  close();
}

void TSzukaj_Form::ListBox2MouseMove(int, int y) {
  // The hint shows the whole line under the mouse when it is too wide for
  // the list.
  QListWidgetItem* item = ListBox2->itemAt(QPoint(4, y));
  if (!item) return;
  const bool wide =
      !hits_.empty() && QFontMetrics(ListBox2->font()).horizontalAdvance(item->text()) > ListBox2->width() - 40;
  item->setToolTip(wide ? item->text() : QString());
}

void TSzukaj_Form::btn_exitClick() { close(); }

bool TSzukaj_Form::eventFilter(QObject* o, QEvent* e) {
  if (o == ListBox2->viewport() && e->type() == QEvent::MouseMove) {
    const auto* m = static_cast<QMouseEvent*>(e);
    ListBox2MouseMove(m->position().toPoint().x(), m->position().toPoint().y());
  }
  // The event is passed on after the hint is set, so the list still handles its own mouse moves.
  return TForm::eventFilter(o, e);
}
