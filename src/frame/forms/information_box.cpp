/*
 * Shows a message modally, with a close button and, for texts other than the first-use advice, a
 * link that closes the box and opens the help page. The constructor lays out the widgets, and
 * FormCreate then fills in the pictures and the link text. FormShow decides from the text already
 * in Label1 whether the link appears, so the message must be set before the box is shown. The
 * backdrop picture is loaded at each show and dropped at each close.
 */
#include "frame/forms/information_box.h"

#include "frame/controls/image_controls.h"
#include "frame/controls/myimagelist.h"
#include "frame/forms/button_strips.h"
#include "frame/controls/transparent_button.h"
#include "frame/globals.h"
#include "frame/data/text_catalogue.h"
#include "frame/data/users.h"
#include "platform/codepage.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

TForm20* Form20 = nullptr;
std::function<void()> TForm20::OpenHelpPage;

// Compares whole texts after the same platform::Ui conversion that SetMessage applies; comparing
// with the raw bytes would not match what Label1 holds.
bool TForm20::IsFirstUseAdvice(const QString& text) {
  for (int language = 1; language <= 6; ++language)
    if (text == platform::Ui(FirstUseAdvice(language))) return true;
  return false;
}

TForm20::TForm20(QWidget* parent) : TForm(parent), icons_(std::make_unique<TMyImageList>()) {
  OnEscapeKey = [this] { close(); };
  OnEnterKey = [this] {
    if (B_OK->isVisible()) close();
  };
  setObjectName(QStringLiteral("Form20"));
  SetBoxLook(450, 200, QColor(0xF5, 0xEF, 0xE0), QColor(0x20, 0x20, 0x20));

  Image1 = AddBackdrop(450, 200);
  img_nag = AddHeader(9, 26);

  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(24, 58, 402, 119);
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont f(QStringLiteral("Verdana"));
  f.setPixelSize(13);
  Label1->setFont(f);

  lbl_pomoc = new QLabel(this);
  lbl_pomoc->setObjectName(QStringLiteral("lbl_pomoc"));
  lbl_pomoc->move(24, 180);
  QFont u(QStringLiteral("Verdana"));
  u.setPixelSize(11);
  u.setUnderline(true);
  lbl_pomoc->setFont(u);
  // A plain QLabel has no click signal, so eventFilter turns a mouse release on it into
  // lbl_pomocClick.
  lbl_pomoc->installEventFilter(this);

  B_OK = new TTransparentButton(this);
  B_OK->setObjectName(QStringLiteral("B_OK"));
  B_OK->move(410, 17);
  B_OK->setToolTip(QString::fromUtf8(u8"Wyjście"));
  B_OK->OnClick = [this](QObject*) { B_OKClick(); };
}

TForm20::~TForm20() = default;

// The strip is put on before the width check because it can change the width of B_OK. A strip 60
// wide at x 410 would end at 470 in the 450 box, so the button moves to 450 - 60 - 6 = 384.
void TForm20::FormCreate() {
  img_nag->LoadFromFile(ExeDir + LangDir + "gfx\\nag_informacja.bmp");
  lbl_pomoc->setText(platform::Ui(GetText(87)));
  lbl_pomoc->adjustSize();
  // The close button is the "Anuluj.bmp" icon of the main window's strips.
  WearIconStrip(*B_OK, *icons_, "Ikony\\Anuluj.bmp");
  B_OK->Style = tbs_Highlighted | tbs_Pressed;
  // A wide strip would run past the box: keep the button inside it.
  if (B_OK->x() + B_OK->width() > width()) B_OK->move(width() - B_OK->width() - 6, 17);
  B_OK->SetHandCursor();
  lbl_pomoc->setCursor(Qt::PointingHandCursor);
}

void TForm20::SetMessage(const std::string& text) { Label1->setText(platform::Ui(text)); }

void TForm20::ShowText(const std::string& text) {
  SetMessage(text);
  ShowModal();
}

void TForm20::FormShow() {
  lbl_pomoc->setVisible(!IsFirstUseAdvice(Label1->text()));
  Image1->LoadFromFile(DataDir + "Gfx\\informacja.bmp");
  CentreOnScreen();
}

void TForm20::FormClose() { Image1->ClearPicture(); }

void TForm20::B_OKClick() { close(); }

// The box is closed before the help page opens. With no OpenHelpPage set, the click just closes
// the box.
void TForm20::lbl_pomocClick() {
  close();
  if (OpenHelpPage) OpenHelpPage();
}

// Takes only a left-button release on the link; other events go on to TForm.
bool TForm20::eventFilter(QObject* o, QEvent* e) {
  if (o == lbl_pomoc && e->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    lbl_pomocClick();
    return true;
  }
  return TForm::eventFilter(o, e);
}
