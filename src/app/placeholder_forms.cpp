#include "app/placeholder_forms.h"

#include "frame/controls/navi_panel.h"
#include "frame/controls/transparent_button.h"
#include "frame/forms/form5.h"
#include "frame/sound/sound.h"

#include <QPalette>

TZdania_13Form* Zdania_13Form = nullptr;

TPlaceholderScreen::TPlaceholderScreen(int width, int height, bool tabbed, QWidget* parent) : TForm(parent) {
  SetBoxLook(width, height, QColor(0x20, 0x2C, 0x48));
  lbl_exit = new TTransparentButton(this);
  lbl_exit->setObjectName(QStringLiteral("lbl_exit"));
  lbl_exit->SetImageList(&SharedButtonStrips());
  lbl_exit->SetBitmapNormal(37);
  lbl_exit->SetHandCursor();
  lbl_exit->OnClick = [this](QObject*) { lbl_exitClick(); };
  if (tabbed) {
    naviPanelLum41 = new TnaviPanelLum4(this);
    naviPanelLum41->setObjectName(QStringLiteral("naviPanelLum41"));
    naviPanelLum41->hide();
  }
}

void TPlaceholderScreen::Load(const std::string& item) {
  loaded_ = item;
  ++loads_;
}

void TPlaceholderScreen::lbl_exitClick() {
  PlayUISound("koniec");
  close();
}

void TPlaceholderScreen::FormShow() {
  // The shared strips are loaded after the screens are made: the exit label
  // takes its size from its strip now and sits in the bottom right.
  lbl_exit->SetBitmapNormal(lbl_exit->BitmapNormal());
  lbl_exit->move(width() - lbl_exit->width() - 16, height() - lbl_exit->height() - 16);
  CentreOnScreen();
}
