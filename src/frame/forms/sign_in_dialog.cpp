/*
 * Signs a learner in from the user list or leads to the dialog that adds a new one. FormCreate
 * loads the list and fills ComboBox1, whose rows run in the order of UserTable. ApplyOkRule shows
 * B_OK only for a usable row, and Enter and double-click obey that visibility too. K_OKClick
 * prepares the user's folder and flags, closes with result 1 and loads the catalogue; cancelling
 * ends the whole application.
 */
#include "frame/forms/sign_in_dialog.h"

#include "frame/application.h"
#include "frame/data/catalogue.h"
#include "frame/controls/image_controls.h"
#include "frame/controls/myimagelist.h"
#include "frame/controls/transparent_button.h"
#include "frame/forms/button_strips.h"
#include "frame/forms/new_user_dialog.h"
#include "frame/globals.h"
#include "frame/strings.h"
#include "frame/data/text_catalogue.h"
#include "frame/data/users.h"
#include "platform/atomicfile.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"

#include <QKeyEvent>
#include <QListWidget>

TForm9* Form9 = nullptr;

TForm9::TForm9(QWidget* parent) : TForm(parent), icons_(std::make_unique<TMyImageList>()) {
  setObjectName(QStringLiteral("Form9"));
  setWindowFlag(Qt::FramelessWindowHint);
  SetClientSize(450, 330);

  Image1 = AddBackdrop(450, 330);
  img_nag = AddHeader(9, 12);
  img_nag->hide();

  Label1 = new TMLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(24, 44, 402, 20);
  Label1->hide();

  ComboBox1 = new QListWidget(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setGeometry(24, 72, 402, 160);
  ComboBox1->setFrameShape(QFrame::NoFrame);
  QFont f(QStringLiteral("Verdana"));
  f.setPixelSize(14);
  ComboBox1->setFont(f);
  connect(ComboBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem*) { ComboBox1Click(); });
  // A double-click signs in directly, under the same condition as Enter.
  connect(ComboBox1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
    if (B_OK->isVisible()) K_OKClick();
  });
  // The dialog's keys work while the list has the focus.
  PreviewKeysOf(ComboBox1);
  OnEscapeKey = [this] { K_KoniecClick(); };
  OnEnterKey = [this] {
    if (B_OK->isVisible()) K_OKClick();
  };

  button1 = new TImage(this);
  button1->setObjectName(QStringLiteral("button1"));
  button1->move(24, 244);
  button1->SetAutoSize(true);
  button1->Transparent = true;
  button1->OnClick = [this](QObject*) { Button1Click(); };

  B_OK = new TTransparentButton(this);
  B_OK->setObjectName(QStringLiteral("B_OK"));
  B_OK->OnClick = [this](QObject*) { K_OKClick(); };
  B_Zamknij = new TTransparentButton(this);
  B_Zamknij->setObjectName(QStringLiteral("B_Zamknij"));
  B_Zamknij->setToolTip(QStringLiteral("Koniec"));
  B_Zamknij->OnClick = [this](QObject*) { K_KoniecClick(); };
}

TForm9::~TForm9() = default;

void TForm9::FormCreate() {
  img_nag->LoadFromFile(ExeDir + LangDir + "gfx\\nag_logowanie.bmp");
  img_nag->show();
  button1->LoadFromFile(ExeDir + LangDir + "gfx\\btn_nowyuzytkownik.bmp");
  Label1->setText(platform::Ui(GetText(91)));
  WearIconStrip(*B_OK, *icons_, "Ikony\\OK.bmp");
  WearIconStrip(*B_Zamknij, *icons_, "Ikony\\Anuluj.bmp");
  // Placed from the right edge once the strips have set the widths: with strips 60 wide, B_Zamknij
  // goes to 450 - 24 - 60 = 366 and B_OK to 366 - 12 - 60 = 294.
  B_Zamknij->move(width() - 24 - B_Zamknij->width(), 286);
  B_OK->move(B_Zamknij->x() - 12 - B_OK->width(), 286);
  // Temporaries that a killed save of the list left beside it.
  platform::RemoveStrayTemporaries(ExeDir);
  // Must come before the damage check and FillList, which both use what it read.
  LoadUserList();
  // A damaged list is reported once; the users read are listed all the same.
  if (!UserListDamage().empty())
    platform::ShowMessage(platform::MessageText(UserListDamage()), platform::MessageKind::Error);
  FillList();
  B_OK->SetHandCursor();
  B_Zamknij->SetHandCursor();
  button1->setCursor(Qt::PointingHandCursor);
}

// UserTable counts from 1 and the list rows from 0, so Items[1] becomes row 0. The last row is
// selected, which Button1Click relies on after an addition.
void TForm9::FillList() {
  ComboBox1->clear();
  B_OK->hide();
  for (int i = 1; i <= UserTable.Count; ++i)
    ComboBox1->addItem(platform::Ui(UserTable.Items[static_cast<size_t>(i)].Name));
  if (ComboBox1->count() > 0) ComboBox1->setCurrentRow(ComboBox1->count() - 1);
  ApplyOkRule();
}

// With an empty list there is no current item, so B_OK is hidden, and a name of blanks hides it
// too.
void TForm9::ApplyOkRule() {
  const QListWidgetItem* item = ComboBox1->currentItem();
  B_OK->setVisible(item && !item->text().trimmed().isEmpty());
}

void TForm9::FormShow() {
  Image1->LoadFromFile(DataDir + "Gfx\\logowanie.bmp");
  if (ComboBox1->count() > 0) ComboBox1->setCurrentRow(ComboBox1->count() - 1);
  ApplyOkRule();
  CentreOnScreen();
  ComboBox1->setFocus();
}

void TForm9::FormClose() { Image1->ClearPicture(); }

void TForm9::ComboBox1Click() { ApplyOkRule(); }

// Row 2 means user 3. With nothing selected currentRow() is -1, which gives index 0 and leaves the
// method without any effect.
void TForm9::K_OKClick() {
  const int index = ComboBox1->currentRow() + 1;
  if (index < 1 || index > UserTable.Count) return;
  // A folder that cannot be prepared leaves the dialog open. UserDir is read only after this call
  // has succeeded.
  if (!PrepareUserFolder(index)) return;
  const std::string flagFile = UserDir + "usr_ini.ini";
  // The user's flags are read before AdviceShown is tested, so the test is not made on the state
  // from before this sign-in.
  ReadFlagFile(flagFile);
  if (AdviceShown == 0) {
    ShowInformationText(FirstUseAdvice(InstallLanguage));
    AdviceShown = 1;
    // A flag that cannot be written only brings the advice back at the next
    // sign-in: the sign-in goes on.
    WriteFlagFile(flagFile);
  }
  SetModalResult(1);
  close();
  // close() does not leave the method, so this still runs, after the user's folder and flags have
  // been dealt with.
  LoadCatalogue();
}

// Esc comes here as well, so leaving the sign-in by key or by button ends the program.
void TForm9::K_KoniecClick() {
  SetModalResult(2);
  close();
  ApplicationTerminate();
}

// A higher count, not the modal result, shows that a user was added. Going from 3 to 4 users,
// FillList selects row 3 and K_OKClick signs in user 4, so the new user has to be the last entry
// in UserTable. After a cancel the list is just refilled.
void TForm9::Button1Click() {
  const int before = UserTable.Count;
  Form10->ShowModal();
  update();
  FillList();
  if (UserTable.Count > before) K_OKClick();
}

// itemClicked reports only the mouse. The arrow keys move the row on the press, so at the release
// the rule sees the new row. The event goes on to TForm in either case.
bool TForm9::eventFilter(QObject* o, QEvent* e) {
  if (o == ComboBox1 && e->type() == QEvent::KeyRelease) ApplyOkRule();
  return TForm::eventFilter(o, e);
}
