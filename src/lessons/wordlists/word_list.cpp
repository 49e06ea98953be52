/*
 * Shows the entries of the selected set over a background picture, with a column of clickable
 * exercise names beside them. The constructor builds the widgets and wires their handlers,
 * FormCreate loads the fixed pictures, and FormShow redoes what depends on the set. SelectedItems
 * gives the rows: PaintList draws them and stores their rectangles in rows_, which RowAt uses to
 * turn a mouse position into a row for the hover translation and for the click that plays a
 * recording. MenuClick stores the chosen kind and starts the engine screen through a callback.
 */
#include "lessons/wordlists/word_list.h"

#include "frame/controls/image_controls.h"
#include "frame/controls/myimagelist.h"
#include "frame/data/course_items.h"
#include "frame/data/text_catalogue.h"
#include "frame/data/word_sets.h"
#include "frame/forms/button_strips.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/sound/sound.h"
#include "lessons/engine/exercise_table.h"
#include "lessons/engine/screen_parts.h"
#include "lessons/lesson_buttons.h"
#include "platform/codepage.h"
#include "platform/paths.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

TForm50* Form50 = nullptr;

namespace {

// One line of the exercise menu. FormShow shows an entry only when its sentences flag equals
// sentences_, so the entries form two menus of which one is visible at a time.
struct MenuEntry {
  const char* name;
  int kind;
  bool sentences;
};
// The constructor pushes one label per entry in this order, and FormShow pairs MenuEntries[i] with
// kMenu[i] by index alone. Skipping or reordering labels would show the wrong ones.
constexpr MenuEntry kMenu[] = {{"m1", 1, false},  {"m2", 2, false}, {"m3", 3, false},  {"m4", 4, false},
                               {"m5", 5, false},  {"m6", 6, false}, {"m9", 9, false},  {"m9b", 9, true},
                               {"m9c", 9, false}, {"m13", 13, true}, {"m14", 14, true}};

}  // namespace

TForm50::TForm50(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("Form50"));
  SetClientSize(1024, 768);
  OnEscapeKey = [this] { close(); };
  Image1 = new TImage(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(0, 0, 1024, 768);
  Image1->Stretch = true;
  img_logo = new TImage(this);
  img_logo->setObjectName(QStringLiteral("img_logo"));
  img_logo->move(0, 0);
  img_logo->SetAutoSize(true);
  img_nag = new TImage(this);
  img_nag->setObjectName(QStringLiteral("img_nag"));
  img_nag->move(10, 64);
  img_nag->SetAutoSize(true);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->hide();
  auto* list = new TScreenBox(this);
  list->OnPaint = [this](QPainter& p) { PaintList(p); };
  list->OnMove = [this](QPoint at) { ListMouseMove(at); };
  list->OnDown = [this](QPoint at) { ListClick(at); };
  // The member is a plain QWidget pointer, so the paint and mouse handlers are set through the
  // local pointer, which has the TScreenBox type.
  dxramka = list;
  dxramka->setObjectName(QStringLiteral("dxramka"));
  dxramka->setGeometry(40, 110, 640, 560);
  dxramka->setStyleSheet(QStringLiteral("background: rgba(255,255,255,210);"));
  // Makes Qt paint the style sheet's background on this custom widget, so the translucent white
  // lies between the picture and the text.
  dxramka->setAttribute(Qt::WA_StyledBackground);
  lbl_tlumaczenie = NamedLabel(this, "lbl_tlumaczenie", QRect(40, 680, 640, 30), VerdanaFont(12, true));
  lbl_tlumaczenie->setStyleSheet(QStringLiteral("color: #203050;"));

  I_S = new TImage(this);
  I_S->setObjectName(QStringLiteral("I_S"));
  I_z_a = new TImage(this);
  I_z_a->setObjectName(QStringLiteral("I_z_a"));
  for (TImage* i : {I_S, I_z_a}) {
    i->move(720, 110);
    i->SetAutoSize(true);
    i->Transparent = true;
  }
  const QFont menuFont = VerdanaFont(11, true);
  int y = 170;
  for (const MenuEntry& m : kMenu) {
    auto* l = new TMLabel(this);
    l->setObjectName(QString::fromLatin1(m.name));
    l->Tag = m.kind;
    l->setFont(menuFont);
    l->setText(platform::Ui(ExerciseTypeName(m.kind)));
    l->setCursor(Qt::PointingHandCursor);
    l->setGeometry(740, y, 270, 24);
    y = m.sentences ? y : y + 30;
    // The handler captures this copy by value, so every label keeps its own kind after the loop
    // has moved on.
    const int kind = m.kind;
    l->OnClick = [this, kind](QObject*) { MenuClick(kind); };
    l->OnMouseEnter = [this, l](QObject*) { MenuEnter(l); };
    MenuEntries.push_back(l);
  }
  img_selektorek = new QLabel(QStringLiteral("\u25B6"), this);
  img_selektorek->setObjectName(QStringLiteral("img_selektorek"));
  img_selektorek->setStyleSheet(QStringLiteral("color: #e07020; font: bold 12pt 'DejaVu Sans';"));
  img_selektorek->resize(16, 18);
  img_selektorek->hide();
  Image2 = new TImage(this);
  Image2->setObjectName(QStringLiteral("Image2"));
  Image2->SetAutoSize(true);
  Image2->Transparent = true;
  Image2->move(840, 720);
  Image2->setCursor(Qt::PointingHandCursor);
  Image2->OnClick = [this](QObject*) { Image2Click(); };
  l_menu = new TImage(this);
  l_menu->setObjectName(QStringLiteral("l_menu"));
  l_menu->SetAutoSize(true);
  l_menu->Transparent = true;
  l_menu->move(900, 720);
  l_menu->setCursor(Qt::PointingHandCursor);
  l_menu->OnClick = [this](QObject*) { close(); };
  BitBtn1 = new QPushButton(QStringLiteral("BitBtn1"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->hide();
}

void TForm50::FormCreate() {
  const std::string lang = ProgramDir + LangDir;
  img_logo->LoadFromFile(lang + "Gfx\\logo.bmp");
  img_nag->LoadFromFile(lang + "gfx\\nag_cwiczenia.bmp");
  Image2->LoadFromFile(lang + "gfx\\btn_pomoc.bmp");
  I_S->LoadFromFile(lang + "gfx\\i_s.bmp");
  l_menu->LoadFromFile(lang + "gfx\\btn_menu.bmp");
  static const char* const letters[] = {"a", "a", "n", "f", "h", "w", "r"};
  // An install language outside 1 to 6 is taken as 1, which keeps the index inside the seven
  // letters. Language 2 loads "i_z_n.bmp" and language 6 "i_z_r.bmp"; slot 0 is never used, as the
  // numbers count from 1.
  const int language = InstallLanguage >= 1 && InstallLanguage <= 6 ? InstallLanguage : 1;
  I_z_a->LoadFromFile(lang + "gfx\\i_z_" + letters[language] + ".bmp");
}

void TForm50::FormShow() {
  CentreOnScreen();
  lbl_tlumaczenie->clear();
  std::string picture = DataDir + "gfx\\second.bmp";
  const std::string own = DataDir + "cw_tla\\" + WordSetPicture;
  // The set's own picture replaces the general one only when it is named and present. Without the
  // test for an empty name, the path checked would be the folder itself.
  if (!WordSetPicture.empty() && platform::FileExists(own)) picture = own;
  Label1->setText(platform::Ui(picture));
  // When the file cannot be loaded the image is cleared, so the picture of a set shown earlier
  // does not stay behind.
  if (!Image1->LoadFromFile(picture)) Image1->ClearPicture();
  // Starts again at each showing; one sentence anywhere in the set is enough to switch the whole
  // menu to the sentence entries.
  sentences_ = false;
  for (int row = 1; row <= SelectedItems.Count; ++row)
    if (const TCourseItem* it = SetItemAt(row); it && IsSentenceId(it->Id)) sentences_ = true;
  for (size_t i = 0; i < MenuEntries.size(); ++i) MenuEntries[i]->setVisible(kMenu[i].sentences == sentences_);
  I_z_a->setVisible(sentences_);
  I_S->setVisible(!sentences_);
  img_selektorek->hide();
  dxramka->update();
  Wypeln_Tab_Cw();
  CountOpenKinds();
}

void TForm50::PaintList(QPainter& p) {
  const QFont f = CourseFont(13, true);
  p.setFont(f);
  p.setPen(Qt::black);
  const QFontMetrics fm(f);
  rowHeight_ = fm.height() + 2;
  // The rectangles are rebuilt on every paint, so hit testing matches what was last drawn. After a
  // change to the set they stay old until the next paint, which is why FormShow asks for an
  // update.
  rows_.clear();
  const TMyImageList& strips = SharedButtonStrips();
  for (int row = 1; row <= SelectedItems.Count; ++row) {
    const TCourseItem* it = SetItemAt(row);
    const int y = (row - 1) * rowHeight_;
    const QString text = it ? platform::ToUnicode(ListedText(*it), CourseCodePage()) : QString();
    // A row without an item still gets a rectangle, 30 pixels wide for its empty text. This keeps
    // rows_[i] standing for row i + 1; skipping it would shift all later rows.
    rows_.push_back(QRect(0, y, fm.horizontalAdvance(text) + 30, rowHeight_));
    if (!it) continue;
    // The text starts at 30, leaving room for the speaker. drawText takes the baseline, hence the
    // ascent added to the top of the row.
    p.drawText(30, y + fm.ascent() + 1, text);
    if (!it->Recording.empty()) {
      p.save();
      p.translate(1, y + 1);
      // The speaker is scaled to fit the row, up to a factor of 22/32. A row height of 20 gives 18
      // / 32 = 0.5625. The scaling lies between save and restore, or it would also shrink the rows
      // that follow.
      const double s = std::min(rowHeight_ - 2, 22) / 32.0;
      p.scale(s, s);
      strips.DrawFrame(p, QRect(0, 0, strips.FrameWidth(strip::Speaker), strips.FrameHeight(strip::Speaker)),
                       strip::Speaker, 0);
      p.restore();
    }
  }
}

// Searches the rectangles of the last paint, so it finds nothing before the first one. A point to
// the right of a row's text is in no rectangle and also gives 0.
int TForm50::RowAt(const QPoint& pt) const {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].contains(pt)) return static_cast<int>(i + 1);
  return 0;
}

// The marker belongs to the menu, so it is hidden as soon as the mouse moves over the list. The
// hand cursor and the translation appear only over a row that has an item.
void TForm50::ListMouseMove(const QPoint& pt) {
  img_selektorek->hide();
  const int row = RowAt(pt);
  const TCourseItem* it = SetItemAt(row);
  if (it) {
    lbl_tlumaczenie->setText(platform::Ui(it->Translation.str()));
    dxramka->setCursor(Qt::PointingHandCursor);
  } else {
    lbl_tlumaczenie->clear();
    dxramka->setCursor(Qt::ArrowCursor);
  }
}

void TForm50::ListClick(const QPoint& pt) {
  const int row = RowAt(pt);
  if (!SetItemAt(row)) return;
  // The row is used as the index without subtracting 1, because this list is addressed from 1 like
  // the rows.
  PlayFile(RecordingPath(ExerciseItemList[static_cast<size_t>(row)]), false);
}

void TForm50::MenuEnter(QWidget* entry) {
  // The two tens cancel out, so the marker's right edge touches the entry's left edge. For m1 at
  // (740, 170) and a marker 16 wide this gives (724, 175).
  img_selektorek->move(entry->x() - 10 - img_selektorek->width() + 10, entry->y() + 5);
  img_selektorek->show();
  img_selektorek->raise();
}

void TForm50::MenuClick(int kind) {
  Wypeln_Tab_Cw();
  CountOpenKinds();
  CurrentKind = kind;
  // Without items or without a callback nothing opens, though CurrentKind already holds the new
  // kind. It is set before the call so that the engine screen can read it.
  if (EngineItemCount >= 1 && ShowEngineScreen) ShowEngineScreen();
}

void TForm50::Image2Click() { CallShowInfoBox(GetText(73)); }
