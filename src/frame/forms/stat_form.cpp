/*
 * Builds the score box once and refills it for each showing: the constructor lays out three labels
 * and a button, SetCounts writes the figures, and showing the form loads the backdrop that closing
 * drops. Showing leaves the labels as they are, so SetCounts has to run before it; until then they
 * read zero.
 */
#include "frame/forms/stat_form.h"

#include "frame/controls/image_controls.h"
#include "frame/controls/transparent_button.h"
#include "frame/forms/button_strips.h"
#include "frame/globals.h"
#include "frame/sound/sound.h"

#include <QKeyEvent>
#include <QLabel>

TStatForm* StatForm = nullptr;

static constexpr int kStripOk = 2;  // "but\ok.bmp"

TStatForm::TStatForm(QWidget* parent) : TForm(parent) {
  OnEscapeKey = [this] { close(); };
  setObjectName(QStringLiteral("StatForm"));
  SetBoxLook(450, 200, QColor(0xF5, 0xEF, 0xE0));

  Image1 = AddBackdrop(450, 200);

  QFont f(QStringLiteral("Verdana"));
  f.setPixelSize(17);
  f.setBold(true);
  QLabel** labels[] = {&Label1, &Label2, &Label3};
  // The lines stand 34 pixels apart, at y 36, 70 and 104; the last ends at 132, clear of the
  // button at 150.
  for (int i = 0; i < 3; ++i) {
    QLabel* l = new QLabel(this);
    l->setGeometry(60, 36 + i * 34, 330, 28);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: #1F3A5F; background: transparent;"));
    *labels[i] = l;
  }
  SetCounts(0, 0, 0);

  B_OK = new TTransparentButton(this);
  B_OK->setObjectName(QStringLiteral("B_OK"));
  B_OK->SetImageList(&SharedButtonStrips());
  B_OK->SetBitmapNormal(kStripOk);
  B_OK->move(180, 150);
  B_OK->setToolTip(QStringLiteral("Wyjście"));
  B_OK->OnClick = [this](QObject*) { B_OKClick(); };
}

void TStatForm::FormCreate() { B_OK->SetHandCursor(); }

void TStatForm::SetCounts(int correct, int wrong, int percent) {
  Label1->setText(QStringLiteral("Poprawne: %1").arg(correct));
  Label2->setText(QStringLiteral("Błędne: %1").arg(wrong));
  Label3->setText(QStringLiteral("Wynik: %1 %").arg(percent));
}

void TStatForm::FormShow() {
  // The button follows its strip, which Form5 may load after this form.
  B_OK->SetBitmapNormal(kStripOk);
  // Loaded at each show because FormClose clears the picture.
  Image1->LoadFromFile(DataDir + "Gfx\\informacja.bmp");
  CentreOnScreen();
}

void TStatForm::FormClose() { Image1->ClearPicture(); }

void TStatForm::B_OKClick() {
  PlayUISound("koniec");
  close();
}
