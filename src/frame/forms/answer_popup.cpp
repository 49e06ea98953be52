/*
 * Shows the learner's answer in a small window that closes itself when the user turns elsewhere.
 * The constructor builds the controls, FormCreate takes the caption from the text catalogue, and
 * SetAnswer converts the text from the course's code page, so the course language must be set
 * before it is called.
 */
#include "frame/forms/answer_popup.h"

#include "frame/controls/image_controls.h"
#include "frame/controls/transparent_button.h"
#include "frame/forms/button_strips.h"
#include "frame/globals.h"
#include "frame/data/text_catalogue.h"
#include "platform/codepage.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>

TForm6* Form6 = nullptr;

// The place of this strip in TForm5::ButtonStrips, counted from 0; it has to follow changes of
// that order.
static constexpr int kStripOk = 2;  // "but\ok.bmp"

TForm6::TForm6(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("Form6"));
  setWindowTitle(QStringLiteral("Twoja odpowiedź"));
  SetClientSize(420, 130);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xF5, 0xEF, 0xE0));
  setPalette(pal);

  Image1 = AddBackdrop(420, 130);
  L_Odp = new QLabel(this);
  L_Odp->setGeometry(16, 14, 388, 66);
  L_Odp->setWordWrap(true);
  QFont f(QStringLiteral("Verdana"));
  f.setPixelSize(15);
  L_Odp->setFont(f);

  B_OK = new TTransparentButton(this);
  B_OK->setObjectName(QStringLiteral("B_OK"));
  B_OK->SetImageList(&SharedButtonStrips());
  B_OK->SetBitmapNormal(kStripOk);
  B_OK->move(120, 90);
  B_OK->setToolTip(QStringLiteral("Wyjście"));
  B_OK->OnClick = [this](QObject*) { close(); };
}

void TForm6::FormCreate() {
  const std::string caption = GetText(88);
  // An empty text keeps the title set in the constructor.
  if (!caption.empty()) setWindowTitle(platform::Ui(caption));
  B_OK->SetHandCursor();
}

// The answer is course-language text: it is read in the course's code page.
void TForm6::SetAnswer(const std::string& text) { L_Odp->setText(platform::ToUnicode(text, CourseCodePage())); }

void TForm6::FormShow() {
  // The button follows its strip, which Form5 may load after this form.
  B_OK->SetBitmapNormal(kStripOk);
}

void TForm6::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    close();
    return;
  }
  TForm::keyPressEvent(e);
}

void TForm6::changeEvent(QEvent* e) {
  TForm::changeEvent(e);
  // Gaining activation raises the same event, so the window must be found inactive; a hidden one
  // has nothing to close.
  if (e->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow()) close();
}
