/*
 * Builds the common frame of an introductory lesson screen and handles its tabs, help and exit.
 * The constructor makes the widgets with provisional places; FormShow loads the language pictures
 * and lines the buttons up each time the screen appears. Leaving by a tab or by the exit button
 * first stops both shared players.
 */
#include "lessons/lesson_screen.h"

#include "lessons/lesson_buttons.h"

#include "frame/controls/image_controls.h"
#include "frame/controls/navi_panel.h"
#include "frame/controls/transparent_button.h"
#include "frame/data/course_items.h"
#include "frame/data/text_catalogue.h"
#include "frame/forms/button_strips.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/sound/sound.h"
#include "frame/text_services.h"
#include "platform/codepage.h"
#include "platform/paths.h"

#include <QPainter>

// Empty until the program sets it; the tab handler tests it before the call.
std::function<void(int step)> TLessonScreen::GoToStep;

namespace {

// Holds a reference to the screen's instruction_, not a copy, so SetInstruction only has to assign
// the string and ask for a repaint. The string must outlive any painting of the pane.
class TInstructionPane : public QWidget {
 public:
  TInstructionPane(QWidget* parent, const std::string& text) : QWidget(parent), text_(text) {}
  void paintEvent(QPaintEvent*) override { DrawTaggedText(text_, this); }

 private:
  const std::string& text_;
};

// Stops and closes both shared players.
void StopPlayers() {
  for (TMediaPlayer* p : {&MainPlayer(), &Form5Player()}) {
    if (p->IsPlaying()) p->Stop();
    if (p->IsOpen()) p->Close();
  }
}

}  // namespace

TLessonScreen::TLessonScreen(int helpText, QWidget* parent) : TForm(parent), helpText_(helpText) {
  SetBoxLook(1024, 768, QColor(0xF4, 0xF1, 0xE8));
  img_tlo = new TImage(this);
  img_tlo->setObjectName(QStringLiteral("img_tlo"));
  img_tlo->setGeometry(0, 0, 1024, 768);
  img_logo = new TImage(this);
  img_logo->setObjectName(QStringLiteral("img_logo"));
  img_logo->setGeometry(0, 0, 1024, 56);
  pb_polecenie = new TInstructionPane(this, instruction_);
  pb_polecenie->setObjectName(QStringLiteral("pb_polecenie"));
  pb_polecenie->setGeometry(40, 110, 900, 56);
  naviPanelLum41 = new TnaviPanelLum4(this);
  naviPanelLum41->setObjectName(QStringLiteral("naviPanelLum41"));
  naviPanelLum41->move(10, 62);
  // The order matters: the derived screen reports its unfinished exercise while its state is still
  // there, then the sound stops, and only then may another step open.
  naviPanelLum41->Wybrano_Zakladke = [this](QObject*) {
    BeforeStepChange();
    StopPlayers();
    if (GoToStep) GoToStep(naviPanelLum41->SelectedTab());
  };
  const TLessonButtons b = MakeLessonButtons(
      this, "lbl_exit", [this] { btn_helpClick(); }, [this] { lbl_exitClick(); }, TLessonColour::Green);
  btn_slownik = b.Dictionary;
  btn_help = b.Help;
  lbl_exit = b.Exit;
}

const TIntroRecord* TLessonScreen::FindIntroRecord(const std::string& id) {
  const TIntroRecord* record = nullptr;
  // Records count from 1, and the index is held below both Count and the size of the table. The
  // loop runs on after a match, which is how the last record of an id wins.
  for (int i = 1; i <= IntroTable.Count && i < static_cast<int>(IntroTable.Items.size()); ++i)
    if (IntroTable.Items[static_cast<size_t>(i)].Id == id) record = &IntroTable.Items[static_cast<size_t>(i)];
  return record;
}

QString TLessonScreen::CourseText(std::string_view bytes) {
  return platform::ToUnicode(bytes, platform::CodePageForCharset(CourseCharset));
}

void TLessonScreen::SetInstruction(const std::string& text) {
  // The pane reads this same string when it paints, so the assignment has to come before the
  // update.
  instruction_ = text;
  pb_polecenie->update();
}

void TLessonScreen::LoadLessonBackground(const std::string& name) {
  const std::string own = DataDir + "gfx\\Wprow_tlo\\" + name;
  img_tlo->LoadFromFile(platform::FileExists(own) ? own : DataDir + "gfx\\Wprow_tlo\\czyste.bmp");
}

void TLessonScreen::SetButtonColours(bool test) {
  test_ = test;
  SetLessonButtonColour({btn_help, btn_slownik, lbl_exit}, test ? TLessonColour::Orange : TLessonColour::Green);
}

void TLessonScreen::lbl_exitClick() {
  StopPlayers();
  PlayUISound("koniec");
  close();
}

void TLessonScreen::btn_helpClick() {
  PlayUISound("butony");
  CallShowInfoBox(GetText(helpText_));
}

void TLessonScreen::FormShow() {
  // The strips are loaded after the screens are made: the buttons take
  // their sizes now, in the bottom right corner.
  SetButtonColours(test_);
  // Places run from right to left, 16 pixels from the edge with gaps of 8. In a window 1024 wide
  // with buttons 40 wide, exit lands at 968, help at 920 and the dictionary at 872.
  int x = width() - 16;
  for (TTransparentButton* b : {lbl_exit, btn_help, btn_slownik}) {
    x -= b->width();
    b->move(x, height() - b->height() - 14);
    x -= 8;
    b->raise();
  }
  SetLessonButtonHints({btn_help, btn_slownik, lbl_exit});
  img_logo->LoadFromFile(ProgramDir + LangDir + "Gfx\\logo_wstep.bmp");
  // The result is remembered, so a successful load is not repeated at later showings, while a
  // failed one is tried again.
  if (!naviPictures_) naviPictures_ = LoadNaviPictures(*naviPanelLum41, DataDir + "Gfx\\navi\\");
  CentreOnScreen();
}
