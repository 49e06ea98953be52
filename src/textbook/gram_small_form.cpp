/*
 * Shows grammar pages in a small window with a background picture, an HTML viewer and buttons for
 * back and exit. OpenPage empties the shared history and loads a first page. After that, clicks in
 * the viewer come to FrameViewer1HotSpotClick, which plays sound links and pushes page links onto
 * the history. The back button steps through that history and is visible only after a page link
 * has been followed.
 */
#include "textbook/gram_small_form.h"

#include "frame/controls/image_controls.h"
#include "frame/controls/transparent_button.h"
#include "frame/forms/button_strips.h"
#include "frame/globals.h"
#include "frame/sound/sound.h"
#include "frame/strings.h"
#include "html/view/viewer.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "textbook/podrecznik_form.h"

#include <algorithm>
#include <tuple>

TPageHistory GrammarPopupHistory;
TGramSmallForm* GramSmallForm = nullptr;

namespace {

constexpr int kStripBack = 32;  // "but\wstecz_zolte.bmp"
constexpr int kStripExit = 34;  // "but\x_zolty.bmp"

}  // namespace

TGramSmallForm::TGramSmallForm(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("GramSmallForm"));
  SetBoxLook(800, 600, QColor(0x1A, 0x8C, 0x8C));

  img_tlo = new TImage(this);
  img_tlo->setObjectName(QStringLiteral("img_tlo"));
  img_tlo->setGeometry(0, 0, 800, 600);

  btn_exit = new TTransparentButton(this);
  btn_exit->setObjectName(QStringLiteral("btn_exit"));
  btn_exit->SetImageList(&SharedButtonStrips());
  btn_exit->SetBitmapNormal(kStripExit);
  btn_exit->move(767, 575);
  btn_exit->setToolTip(platform::Text(u8"Powrót"));
  btn_exit->OnClick = [this](QObject*) { btn_exitClick(); };

  btn_back = new TTransparentButton(this);
  btn_back->setObjectName(QStringLiteral("btn_back"));
  btn_back->SetImageList(&SharedButtonStrips());
  btn_back->SetBitmapNormal(kStripBack);
  btn_back->move(12, 575);
  btn_back->setToolTip(platform::Text(u8"Powrót"));
  btn_back->OnClick = [this](QObject*) { btn_backClick(); };

  // The viewer reports link clicks through this callback, and handled carries the answer back to
  // it.
  FrameViewer1 = MakeTextbookViewer(this, QRect(12, 87, 773, 470), [this](const std::string& src, bool& handled) {
    FrameViewer1HotSpotClick(src, handled);
  });
}

void TGramSmallForm::FormCreate() {
  btn_exit->SetHandCursor();
  btn_back->SetHandCursor();
}

void TGramSmallForm::OpenPage(const std::string& path) {
  // Drops the pages of an earlier opening; the page given here is loaded without being pushed.
  GrammarPopupHistory.Clear();
  LoadTextbookPage(*FrameViewer1, path);
  show();
  raise();
}

// Loads the picture at each show, as FormClose drops it. The strips are set before the buttons are
// placed, because the places depend on button size: in a window 800 wide, an exit button 40 wide
// goes to min(767, 760) = 760.
void TGramSmallForm::FormShow() {
  img_tlo->LoadFromFile(DataDir + "Gfx\\mala_gramatyka.bmp");
  // The strips are loaded after the forms are made.
  btn_exit->SetBitmapNormal(kStripExit);
  btn_back->SetBitmapNormal(kStripBack);
  // The buttons keep their places unless their strips would reach past the
  // window's edges.
  for (auto [b, x, y] : {std::tuple{btn_exit, 767, 575}, std::tuple{btn_back, 12, 575}})
    b->move(std::min(x, width() - b->width()), std::min(y, height() - b->height()));
  // No link has been followed yet; the first page link brings the button back.
  btn_back->hide();
  CentreOnScreen();
}

void TGramSmallForm::FormClose() { img_tlo->ClearPicture(); }

void TGramSmallForm::FrameViewer1HotSpotClick(const std::string& src, bool& handled) {
  if (ClassifyTextbookLink(src) == TTextbookLink::Sound) {
    const std::string file = TextbookSoundFile(src);
    if (!file.empty() && TextbookServices().PlaySound) TextbookServices().PlaySound(file);
    // Set even when there is no file or no player, so a sound link is not passed on as a page.
    handled = true;
    return;
  }
  // For a page link only the history and the button change here; handled is left as it came and
  // the page is not loaded by this method.
  GrammarPopupHistory.Push(ProgramDir + "Podrecz\\" + src);
  btn_back->show();
}

void TGramSmallForm::btn_backClick() {
  PlayUISound("butony");
  if (GrammarPopupHistory.Back()) LoadTextbookPage(*FrameViewer1, Trim(GrammarPopupHistory.Current()));
  // Checked after the step back, whether or not Back moved.
  if (GrammarPopupHistory.Count() < 2) btn_back->hide();
}

void TGramSmallForm::btn_exitClick() {
  PlayUISound("koniec");
  close();
}
