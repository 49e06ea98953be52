/*
 * Puts a question to the learner and leaves the answer in Tag for the caller to read after the
 * modal wait. The text reaches Label1 either through SetQuestion or through a dynamic property
 * handled in event. Both buttons play a sound, set Tag and close. Nothing here resets Tag, so the
 * caller has to preset it before each show.
 */
#include "frame/forms/question_form.h"

#include "frame/controls/image_controls.h"
#include "frame/controls/transparent_button.h"
#include "frame/forms/button_strips.h"
#include "frame/globals.h"
#include "frame/sound/sound.h"
#include "platform/codepage.h"

#include <QDynamicPropertyChangeEvent>
#include <QKeyEvent>
#include <QLabel>

TQuestionForm* QuestionForm = nullptr;

// Indexes of the shared button strips the form uses.
static constexpr int kStripOk = 2;      // "but\ok.bmp"
static constexpr int kStripCancel = 3;  // "but\anuluj.bmp"

TQuestionForm::TQuestionForm(QWidget* parent) : TForm(parent) {
  // Tag keeps its value on Esc. Preset to 0, it tells Esc (0) from B_Zamknij (-1); a 1 left from
  // an earlier question would read as yes.
  OnEscapeKey = [this] { close(); };
  setObjectName(QStringLiteral("QuestionForm"));
  SetBoxLook(450, 200, QColor(0xF5, 0xEF, 0xE0));

  Image1 = AddBackdrop(450, 200);
  img_nag = AddHeader(9, 26);

  Label1 = new QLabel(this);
  Label1->setGeometry(24, 62, 402, 80);
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont f(QStringLiteral("Verdana"));
  f.setPixelSize(15);
  f.setBold(true);
  Label1->setFont(f);

  B_OK = new TTransparentButton(this);
  B_OK->setObjectName(QStringLiteral("B_OK"));
  B_OK->SetImageList(&SharedButtonStrips());
  B_OK->SetBitmapNormal(kStripOk);
  B_OK->move(120, 150);
  B_OK->OnClick = [this](QObject*) { B_OKClick(); };

  B_Zamknij = new TTransparentButton(this);
  B_Zamknij->setObjectName(QStringLiteral("B_Zamknij"));
  B_Zamknij->SetImageList(&SharedButtonStrips());
  B_Zamknij->SetBitmapNormal(kStripCancel);
  B_Zamknij->move(250, 150);
  B_Zamknij->setToolTip(QStringLiteral("Koniec"));
  B_Zamknij->OnClick = [this](QObject*) { B_ZamknijClick(); };
}

void TQuestionForm::FormCreate() {
  img_nag->LoadFromFile(ExeDir + LangDir + "gfx\\nag_pytanie.bmp");
  B_OK->SetHandCursor();
  B_Zamknij->SetHandCursor();
}

// Converts the interface bytes for display, whereas the "question" property is taken as a ready
// QString.
void TQuestionForm::SetQuestion(const std::string& text) { Label1->setText(platform::Ui(text)); }

// Qt sends this event after the property has been stored, so property() already gives the new
// text. The event still goes on to TForm, which keeps the normal handling of all event kinds.
bool TQuestionForm::event(QEvent* e) {
  // Callers may also hand the question over as the "question" property.
  if (e->type() == QEvent::DynamicPropertyChange &&
      static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName() == "question")
    Label1->setText(property("question").toString());
  return TForm::event(e);
}

void TQuestionForm::FormShow() {
  // The buttons follow the strips, which Form5 may have loaded after this
  // form was made.
  B_OK->SetBitmapNormal(kStripOk);
  B_Zamknij->SetBitmapNormal(kStripCancel);
  Image1->LoadFromFile(DataDir + "Gfx\\pytanie.bmp");
  CentreOnScreen();
}

// Drops the backdrop while the form is hidden; FormShow loads it again.
void TQuestionForm::FormClose() { Image1->ClearPicture(); }

void TQuestionForm::B_OKClick() {
  PlayUISound("koniec");
  // The answer is stored before close(), so it is in place when the caller's modal wait ends.
  Tag = 1;
  close();
}

void TQuestionForm::B_ZamknijClick() {
  PlayUISound("koniec");
  Tag = -1;
  close();
}
