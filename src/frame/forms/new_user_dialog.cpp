/*
 * Asks for a new user's name, has it checked and adds it to the user list. Each change of the edit
 * decides whether B_OK is visible, and that visibility also decides whether Enter works. K_OKClick
 * then passes the text through CheckNewUserName and hands the resulting name to AddUser. The modal
 * result is 1 after an addition and 2 after a cancel.
 */
#include "frame/forms/new_user_dialog.h"

#include "frame/controls/image_controls.h"
#include "frame/controls/myimagelist.h"
#include "frame/forms/button_strips.h"
#include "frame/controls/transparent_button.h"
#include "frame/globals.h"
#include "frame/data/users.h"
#include "platform/codepage.h"

#include <QKeyEvent>
#include <QLineEdit>

TForm10* Form10 = nullptr;

TForm10::TForm10(QWidget* parent) : TForm(parent), icons_(std::make_unique<TMyImageList>()) {
  setObjectName(QStringLiteral("Form10"));
  setWindowFlag(Qt::FramelessWindowHint);
  SetClientSize(450, 200);

  Image1 = AddBackdrop(450, 200);
  img_nag = AddHeader(9, 12);

  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setGeometry(24, 76, 402, 30);
  Edit1->setFrame(false);
  Edit1->setMaxLength(25);
  QFont f(QStringLiteral("Verdana"));
  f.setPixelSize(16);
  Edit1->setFont(f);
  connect(Edit1, &QLineEdit::textChanged, this, [this](const QString&) { Edit1Change(); });
  // Esc and Enter reach the dialog from the edit; the edit itself
  // swallows Enter.
  PreviewKeysOf(Edit1);
  OnEscapeKey = [this] { K_KoniecClick(); };
  OnEnterKey = [this] {
    if (B_OK->isVisible()) K_OKClick();
  };

  B_OK = new TTransparentButton(this);
  B_OK->setObjectName(QStringLiteral("B_OK"));
  B_OK->OnClick = [this](QObject*) { K_OKClick(); };
  B_OK->hide();
  B_Zamknij = new TTransparentButton(this);
  B_Zamknij->setObjectName(QStringLiteral("B_Zamknij"));
  B_Zamknij->setToolTip(QStringLiteral("Koniec"));
  B_Zamknij->OnClick = [this](QObject*) { K_KoniecClick(); };
}

TForm10::~TForm10() = default;

// The strips come first because the positions depend on the button widths. With strips 60 wide,
// B_Zamknij goes to 450 - 24 - 60 = 366 and B_OK to 366 - 12 - 60 = 294.
void TForm10::FormCreate() {
  img_nag->LoadFromFile(ExeDir + LangDir + "gfx\\nag_nowyuzytkownik.bmp");
  WearIconStrip(*B_OK, *icons_, "Ikony\\OK.bmp");
  WearIconStrip(*B_Zamknij, *icons_, "Ikony\\Anuluj.bmp");
  B_Zamknij->move(width() - 24 - B_Zamknij->width(), 150);
  B_OK->move(B_Zamknij->x() - 12 - B_OK->width(), 150);
  B_OK->SetHandCursor();
  B_Zamknij->SetHandCursor();
}

void TForm10::FormShow() {
  Image1->LoadFromFile(DataDir + "Gfx\\nowy_uzytkownik.bmp");
  Edit1->clear();
  // Clearing an edit that is already empty sends no textChanged, so the rule for B_OK is applied
  // by hand here.
  Edit1Change();
  CentreOnScreen();
  Edit1->setFocus();
}

void TForm10::FormClose() { Image1->ClearPicture(); }

// Blanks at the ends do not count: " a " has length 1 and hides the button, "ab" shows it.
void TForm10::Edit1Change() { B_OK->setVisible(Edit1->text().trimmed().size() >= 2); }

void TForm10::K_OKClick() {
  std::string name;
  const TNewUserCheck check = CheckNewUserName(Edit1->text(), name);
  if (check == TNewUserCheck::TooShort) return;
  if (check != TNewUserCheck::Ok) {
    ShowInformationText(NewUserMessage(check));
    // Another name would not help when the list is full or damaged, so the dialog closes. After
    // other refusals the edit is emptied for a new try.
    if (check == TNewUserCheck::ListFull || check == TNewUserCheck::ListDamaged) {
      close();
      return;
    }
    Edit1->clear();
    Edit1->setFocus();
    return;
  }
  int id = 0;
  std::string error;
  // When the addition fails, the dialog stays open with the typed name still in the edit.
  if (!AddUser(name, id, &error)) {
    ShowInformationText(error);
    return;
  }
  SetModalResult(1);
  close();
}

void TForm10::K_KoniecClick() {
  SetModalResult(2);
  close();
}
