/*
 * Builds and runs three screens of the introductory course: the menu of lesson tiles, the dialogue
 * step and the text step. The two steps share one frame, whose paint pane hands painting and mouse
 * events back to the form. Loading a step fills the form's lines, then computes their places, then
 * asks for a repaint; painting and mouse tests rely on those stored places. Dialogue playback runs
 * through shared globals (PlaybackMode, DialogueSource, CurrentLine and the DialogueLines
 * colours), so the dialogue screen claims them again before it starts a line. Moves to another
 * screen go through hooks that may be unset.
 */
#include "lessons/intro/wprow_forms.h"

#include "frame/controls/image_controls.h"
#include "frame/controls/navi_panel.h"
#include "frame/controls/transparent_button.h"
#include "frame/data/course_items.h"
#include "frame/data/text_catalogue.h"
#include "frame/forms/dictionary.h"
#include "frame/forms/button_strips.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/sound/sound.h"
#include "frame/sound/sound_playback.h"
#include "frame/strings.h"
#include "frame/text_services.h"
#include "lessons/lesson_buttons.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

// Empty until it is assigned, and calling an empty std::function throws; the tab handlers
// therefore test it first.
std::function<void(int step)> OpenLessonStep;
TWstepneForm* WstepneForm = nullptr;
TWprow_Dialog_Form* Wprow_Dialog_Form = nullptr;
TWprow_Tekst_Form* Wprow_Tekst_Form = nullptr;

namespace {

QString Course(std::string_view s) { return platform::ToUnicode(s, CourseCodePage()); }

// Changes a to z only, so bytes of the course code page above 127 stay as they are and the locale
// plays no part.
std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

QFont Verdana(int size, bool bold = false) {
  QFont f(QStringLiteral("Verdana"));
  f.setPointSize(size);
  f.setBold(bold);
  return f;
}

// A widget that hands its painting and mouse to the form's functions.
class TPaintPane : public QWidget {
 public:
  TPaintPane(QWidget* parent, std::function<void(QPainter&)> paint) : QWidget(parent), paint_(std::move(paint)) {
    // Without tracking, Qt reports moves only while a button is held, and the hand cursor and the
    // translation under the mouse would not follow a plain hover.
    setMouseTracking(true);
  }
  std::function<void(const QPoint&)> OnPress, OnMove;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paint_(p);
  }
  // The base handler is not called, so the event stays accepted and Qt does not pass it on to the
  // form. A click in the pane thus never reaches the form's own mousePressEvent.
  void mousePressEvent(QMouseEvent* e) override {
    if (OnPress) OnPress(e->position().toPoint());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (OnMove) OnMove(e->position().toPoint());
  }

 private:
  std::function<void(QPainter&)> paint_;
};

// The instruction pane: the step's instruction drawn with its tags.
class TInstructionPane : public QWidget {
 public:
  // Keeps a pointer to the form's string, not a copy: a form that loads a new instruction only has
  // to call update(), and the string has to live as long as the pane is painted.
  TInstructionPane(QWidget* parent, const std::string* text) : QWidget(parent), text_(text) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    DrawTaggedText(*text_, p, width());
  }

 private:
  const std::string* text_;
};

QPushButton* Button(QWidget* parent, const char* name, const char8_t* caption, int x, int y, int w = 100) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setGeometry(x, y, w, 30);
  b->setCursor(Qt::PointingHandCursor);
  return b;
}

TnaviPanelLum4* MakeTabStrip(TForm* form, const std::function<void(int)>& selected) {
  auto* navi = new TnaviPanelLum4(form);
  navi->setObjectName(QStringLiteral("naviPanelLum41"));
  navi->move(10, 62);
  // The tab is read when the strip reports a choice. The handler is captured by copy, because the
  // reference passed in may be gone by then.
  navi->Wybrano_Zakladke = [navi, selected](QObject*) { selected(navi->SelectedTab()); };
  return navi;
}

// The id goes into the file name as given: "WprowDial_" and "L1" look for WprowDial_L1.jpg. If
// that file does not exist, the plain czyste.bmp is used.
std::string Background(const std::string& prefix, const std::string& id) {
  const std::string own = DataDir + "gfx\\Wprow_tlo\\" + prefix + id + ".jpg";
  return platform::FileExists(own) ? own : DataDir + "gfx\\Wprow_tlo\\czyste.bmp";
}

void StopMainPlayer() {
  TMediaPlayer& player = MainPlayer();
  if (player.IsPlaying()) player.Stop();
  if (player.IsOpen()) player.Close();
}

// The speaker icon of the hot spots: TForm5's, or a drawn one when the
// course has none.
QImage SpeakerIcon() {
  // The picture is asked for at each call, so one that is loaded later is picked up; the drawn
  // icon is made once, on first need. The layout takes the size of the hot spots from this image.
  if (Form5 && Form5->img_glosnik && !Form5->img_glosnik->Picture().isNull()) return Form5->img_glosnik->Picture();
  static QImage drawn = [] {
    QImage img(18, 18, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1E, 0x5A, 0xB4));
    const QPointF body[] = {{2, 6}, {6, 6}, {11, 2}, {11, 16}, {6, 12}, {2, 12}};
    p.drawPolygon(body, 6);
    p.setPen(QPen(QColor(0x1E, 0x5A, 0xB4), 1.6));
    p.setBrush(Qt::NoBrush);
    // Qt counts angles in sixteenths of a degree from three o'clock, so the two arcs run from -60
    // to +60 degrees and bulge to the right.
    p.drawArc(QRectF(9, 5, 6, 8), -60 * 16, 120 * 16);
    p.drawArc(QRectF(9, 2, 9, 14), -60 * 16, 120 * 16);
    return img;
  }();
  return drawn;
}

// Builds what both lesson reading screens share into the form's fields
// (`background` is the form's background picture): background, logo,
// instruction pane, the paint box, the dictionary, help and exit buttons
// and the lesson tab strip.
template <class Form>
void BuildLessonFrame(Form* form, TImage*& background, const char* name, const std::string* instruction,
                      int boxHeight, int helpText, std::function<void(QPainter&)> paint, std::function<void()> onExit) {
  form->SetBoxLook(1024, 768, QColor(0xEE, 0xF2, 0xF8));
  form->setObjectName(QString::fromLatin1(name));
  // Created before the other widgets, since later siblings stack above earlier ones; made last, it
  // would cover them.
  background = new TImage(form);
  background->setGeometry(0, 0, 1024, 768);
  background->Stretch = true;
  form->img_logo = new TImage(form);
  form->img_logo->move(0, 0);
  form->img_logo->SetAutoSize(true);
  form->PB_Polecenie = new TInstructionPane(form, instruction);
  form->PB_Polecenie->setGeometry(60, 110, 900, 40);
  auto* box = new TPaintPane(form, std::move(paint));
  box->setGeometry(60, 170, 900, boxHeight);
  // Form is a template parameter, so the same two lines reach PbPress and PbMove of whichever form
  // is being built.
  box->OnPress = [form](const QPoint& pt) { form->PbPress(pt); };
  box->OnMove = [form](const QPoint& pt) { form->PbMove(pt); };
  form->Pb = box;
  const TLessonButtons buttons = MakeLessonButtons(
      form, "btn_exit",
      [helpText] {
        PlayUISound("butony");
        CallShowInfoBox(GetText(helpText));
      },
      std::move(onExit));
  form->btn_slownik = buttons.Dictionary;
  form->btn_help = buttons.Help;
  form->btn_exit = buttons.Exit;
  form->naviPanelLum41 = MakeTabStrip(form, [form](int step) { form->TabSelected(step); });
}

// Runs at each showing, not once at building, so the logo path is put together from the LangDir in
// force at that moment.
template <class Form>
void ShowLessonFrame(Form* form) {
  SetLessonButtonHints({form->btn_help, form->btn_slownik, form->btn_exit});
  form->img_logo->LoadFromFile(ProgramDir + LangDir + "Gfx\\logo_wstep.bmp");
  form->naviPanelLum41->show();
  form->CentreOnScreen();
}

}  // namespace

// ---- The menu ------------------------------------------------------------------------

TWstepneForm::TWstepneForm(QWidget* parent) : TForm(parent) {
  SetBoxLook(1024, 768, QColor(0x20, 0x4A, 0x6E));
  setObjectName(QStringLiteral("WstepneForm"));
  img_tlo = new TImage(this);
  img_tlo->setGeometry(0, 0, 1024, 768);
  img_tlo->Stretch = true;
  for (int k = 1; k <= 8; ++k) {
    auto* tile = new TMLabel(this);
    tile->Tag = k;
    tile->setObjectName(QStringLiteral("Fom_%1").arg(k));
    // Four tiles a row, 230 pixels apart across and 190 down. Tile 6: column 5 % 4 = 1 and row 5 /
    // 4 = 1, so it stands at 290, 360.
    tile->setGeometry(60 + ((k - 1) % 4) * 230, 170 + ((k - 1) / 4) * 190, 210, 170);
    tile->setAlignment(Qt::AlignCenter);
    tile->setFont(Verdana(16, true));
    tile->setText(QStringLiteral("Lekcja %1").arg(k));
    tile->setStyleSheet(QStringLiteral("background:#F2B33D;color:#1B2A44;border:2px solid #FFF4D6;border-radius:14px;"));
    tile->setCursor(Qt::PointingHandCursor);
    tile->OnClick = [this, k](QObject*) { TileClick(k); };
    tile->OnMouseEnter = [this, k](QObject*) { TileEnter(k); };
    tile->OnMouseLeave = [this](QObject*) { TileLeave(); };
    // Stays hidden until FormShow knows how many lessons there are.
    tile->hide();
    Fom[static_cast<size_t>(k)] = tile;
  }
  pb_info = new TPaintPane(this, [this](QPainter& p) {
    // The information text word by word: "<OBCE>" switches to the course's
    // code page, "</OBCE>" back.
    p.setFont(Verdana(12, true));
    p.setPen(Qt::white);
    QFontMetrics fm(p.font());
    bool foreign = false;
    int x = 0, y = 0;
    // Works on a copy that the loop eats up word by word; wrapping is worked out anew at each
    // paint, so a changed InfoText needs no separate layout step.
    std::string rest = DecodeSpecialChars(InfoText);
    while (!rest.empty()) {
      const std::string word = FirstWord(rest);
      rest.erase(0, std::min(rest.size(), word.size() + 1));
      const std::string tag = UpperAscii(word);
      if (tag == "<OBCE>" || tag == "</OBCE>") {
        foreign = tag == "<OBCE>";
        continue;
      }
      const QString shown = foreign ? Course(word + " ") : platform::Ui(word + " ");
      const int w = fm.horizontalAdvance(shown);
      if (x + w > pb_info->width()) {
        x = 0;
        y += 20;
      }
      // drawText takes the baseline, while y is the top of the line; the ascent makes up the
      // difference.
      p.drawText(QPoint(x, y + fm.ascent()), shown);
      x += w;
    }
  });
  pb_info->setGeometry(60, 570, 900, 70);
  pb_info->hide();
  lbl_info = new QLabel(this);
  lbl_info->hide();
  btn_wyniki = Button(this, "btn_wyniki", u8"Wyniki", 760, 700);
  btn_exit = Button(this, "btn_exit", u8"Wyjście", 880, 700);
  connect(btn_wyniki, &QPushButton::clicked, this, [this] { btn_wynikiClick(); });
  connect(btn_exit, &QPushButton::clicked, this, [this] { btn_exitClick(); });
}

void TWstepneForm::FormShow() {
  btn_exit->setToolTip(platform::Ui(GetText(114)));
  img_tlo->LoadFromFile(DataDir + "Gfx\\Main_wstepne.bmp");
  lbl_info->hide();
  // The tiles of the lessons there are; eight at most have a tile.
  const int n = std::min(IntroLessonTable.Count, 8);
  for (int k = 1; k <= 8; ++k) {
    Fom[static_cast<size_t>(k)]->setVisible(k <= n);
    if (k <= n) {
      const std::string& name = IntroLessonTable.Lessons[static_cast<size_t>(k)].Name;
      // A lesson without a name keeps the caption the tile already has, which is "Lekcja" and its
      // number from the constructor unless an earlier showing replaced it.
      if (!name.empty()) Fom[static_cast<size_t>(k)]->setText(platform::Ui(name));
    }
  }
  CentreOnScreen();
}

void TWstepneForm::TileClick(int k) {
  // The tabs are reset before the move to step 1 of lesson k.
  if (ResetNavigationTabsHook) ResetNavigationTabsHook(k);
  if (GoToScreenHook) GoToScreenHook(k, 1);
}

void TWstepneForm::TileEnter(int k) {
  // Tiles 1 to 8 use the texts 102 to 109. The update() matters when the mouse goes straight to
  // another tile while the pane is still visible.
  InfoText = GetText(101 + k);
  pb_info->update();
  pb_info->show();
}

void TWstepneForm::TileLeave() { pb_info->hide(); }

void TWstepneForm::btn_wynikiClick() {
  if (ShowLessonResults) ShowLessonResults();
}

void TWstepneForm::btn_exitClick() {
  PlayUISound("koniec");
  close();
}

// ---- The lesson dialogue -------------------------------------------------------------

TWprow_Dialog_Form::TWprow_Dialog_Form(QWidget* parent) : TForm(parent) {
  // The pane is 420 high and ends at 590, which leaves room for the translation strip at 610. The
  // last number, 97, is the help text.
  BuildLessonFrame(this, Img_tlo, "Wprow_Dialog_Form", &instruction_, 420, 97, [this](QPainter& p) { PaintLines(p); },
                   [this] {
                     PlayUISound("koniec");
                     close();
                   });
  img_tlumacz = new QWidget(this);
  img_tlumacz->setGeometry(60, 610, 900, 30);
  img_tlumacz->setStyleSheet(QStringLiteral("background:#FFFBE0;border:1px solid #C9B45A;"));
  img_tlumacz->hide();
  lbl_tlumacz = new QLabel(this);
  lbl_tlumacz->setGeometry(70, 610, 880, 30);
  lbl_tlumacz->hide();
  btn_playAll = Button(this, "btn_playAll", u8"Odtwórz dialog", 60, 680, 160);
  connect(btn_playAll, &QPushButton::clicked, this, [this] { btn_playAllClick(); });
}

void TWprow_Dialog_Form::FormCreate() {
  SetLessonButtonColour({btn_help, btn_slownik, btn_exit}, TLessonColour::Blue);
  TPlaybackScreens& s = PlaybackScreens();
  // These functions hold this form's pointer in a shared object, so the form must live as long as
  // they may be called. They read lines_ at the time of the call and so follow each newly loaded
  // dialogue.
  s.RepaintIntroDialogue = [this] { Pb->update(); };
  s.IntroLineCount = [this] { return static_cast<int>(lines_.size()); };
  // Line numbers count from 1: with 5 lines, 5 gives lines_[4], while 0 and 6 give an empty name.
  s.IntroLineSound = [this](int n) {
    return n >= 1 && n <= static_cast<int>(lines_.size()) ? lines_[static_cast<size_t>(n - 1)].Sound : std::string();
  };
  LoadNaviPictures(*naviPanelLum41, DataDir + "Gfx\\navi\\");
}

void TWprow_Dialog_Form::FormShow() { ShowLessonFrame(this); }

void TWprow_Dialog_Form::FormClose() { StopPlayback(); }

void TWprow_Dialog_Form::LoadIntroDialogue(const std::string& id) {
  lbl_tlumacz->hide();
  img_tlumacz->hide();
  Img_tlo->LoadFromFile(Background("WprowDial_", id));
  DialogueSource = 0;
  // The first record with the id counts here, whereas LoadIntroText uses the last one. The
  // background has already changed by the time an unknown id returns.
  const int r = FirstIntroRecord(id);
  if (!r) return;  // keeps the dialogue it had
  const TIntroRecord& rec = IntroTable.Items[static_cast<size_t>(r)];
  id_ = id;
  instruction_ = IntroInstruction(rec.Instruction);
  lines_ = ParseIntroDialogue(rec.Content);
  // Needs the new lines_, whose number it hands to the shared table. Layout also has to come
  // before the repaint, because PaintLines takes each line's top from rects_.
  ClaimLineColours();
  Layout();
  Pb->update();
  PB_Polecenie->update();
}

// The line colours are the shared line table's: the sequences colour only
// the lines it counts, so this screen gives it its own count.
void TWprow_Dialog_Form::ClaimLineColours() {
  DialogueLines.Count = std::min(static_cast<int>(lines_.size()), kMaxDialogueLines);
  // Blackens the whole table, not just the counted lines, so no colour from earlier playback is
  // left over.
  for (int n = 1; n <= kMaxDialogueLines; ++n) DialogueLines.Line[static_cast<size_t>(n)].Colour = clBlack;
}

// Has to cut and wrap exactly as PaintLines does: same font, left edge 25, 18 pixels a row, and a
// new row once the width is reached. If one changes alone, the mouse areas no longer lie over the
// drawn words.
void TWprow_Dialog_Form::Layout() {
  QFontMetrics fm(Verdana(10));
  int y = 0;
  rects_.fill(QRect());
  for (size_t i = 0; i < lines_.size(); ++i) {
    int x = 25, right = 25;
    const int top = y;
    // The list of words the lambda returns lives until the loop ends, since a range-for keeps its
    // temporary alive.
    for (const std::string& w : [&] {
           std::vector<std::string> words;
           std::string rest = lines_[i].Text;
           while (!rest.empty()) {
             std::string word = FirstWord(rest);
             rest.erase(0, std::min(rest.size(), word.size() + 1));
             words.push_back(word);
           }
           return words;
         }()) {
      const int width = fm.horizontalAdvance(Course(w + " "));
      if (x + width >= Pb->width()) {
        y += 18;
        x = 25;
      }
      x += width;
      right = std::max(right, x);
    }
    // Index 0 stays empty; line i has its rect at i + 1. A line starting at y = 36 that wraps once
    // gets a bottom of 72, and the next line starts at 72 as well.
    rects_[i + 1] = QRect(QPoint(25, top), QPoint(right, y + 18));
    y += 18;
  }
}

void TWprow_Dialog_Form::PaintLines(QPainter& p) {
  p.setFont(Verdana(10));
  QFontMetrics fm(p.font());
  for (size_t i = 0; i < lines_.size(); ++i) {
    const QRect r = rects_[i + 1];
    // Role "a" or "A" gets the blue figure, any other role the orange one. Save and restore keep
    // the figure's brush, pen and smoothing away from the text.
    const bool a = UpperAscii(lines_[i].Role) == "A";
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(a ? QColor(0x2A, 0x6F, 0xD6) : QColor(0xE0, 0x7A, 0x1F));
    p.drawEllipse(QRectF(6, r.top() + 1, 8, 8));
    p.drawRoundedRect(QRectF(3, r.top() + 9, 14, 8), 4, 4);
    p.restore();
    // The colour table may be shorter than the dialogue; lines past its end are drawn black
    // instead of being read from beyond it.
    const TColor colour = i + 1 <= kMaxDialogueLines ? DialogueLines.Line[i + 1].Colour : clBlack;
    p.setPen(ToQColor(colour));
    int x = 25, y = r.top();
    std::string rest = lines_[i].Text;
    while (!rest.empty()) {
      const std::string w = FirstWord(rest);
      rest.erase(0, std::min(rest.size(), w.size() + 1));
      const QString shown = Course(w + " ");
      const int width = fm.horizontalAdvance(shown);
      if (x + width >= Pb->width()) {
        y += 18;
        x = 25;
      }
      p.drawText(QPoint(x, y + fm.ascent()), shown);
      x += width;
    }
  }
}

void TWprow_Dialog_Form::PbMove(const QPoint& pt) {
  // Neighbouring rects share their edge, and the tests reach one pixel further, so at a border the
  // upper line wins because it is tested first.
  for (size_t n = 1; n <= lines_.size(); ++n) {
    const QRect r = rects_[n];
    if (pt.x() >= r.left() && pt.x() <= r.right() + 1 && pt.y() >= r.top() && pt.y() <= r.bottom() + 1) {
      Pb->setCursor(Qt::PointingHandCursor);
      lbl_tlumacz->setText(platform::Ui(lines_[n - 1].Translation));
      img_tlumacz->show();
      lbl_tlumacz->show();
      lbl_tlumacz->raise();
      return;
    }
  }
  Pb->setCursor(Qt::ArrowCursor);
  img_tlumacz->hide();
  lbl_tlumacz->hide();
}

// Leaves PlaybackMode and CurrentLine as they are; callers set or clear them. The range test is
// needed because CurrentLine is shared and indexes the table here.
void TWprow_Dialog_Form::StopPlayback() {
  if (CurrentLine >= 1 && CurrentLine <= kMaxDialogueLines) DialogueLines.Line[static_cast<size_t>(CurrentLine)].Colour = clBlack;
  StopMainPlayer();
  Pb->update();
}

void TWprow_Dialog_Form::PbPress(const QPoint& pt) {
  for (size_t n = 1; n <= lines_.size() && n <= kMaxDialogueLines; ++n) {
    const QRect r = rects_[n];
    if (pt.x() >= r.left() && pt.x() <= r.right() + 1 && pt.y() >= r.top() && pt.y() <= r.bottom() + 1) {
      // Stopping comes first, while CurrentLine still names the old line, so that this line turns
      // black. The mode, line and colour are then set before the new sound starts.
      StopPlayback();
      ClaimLineColours();
      PlaybackMode = "dialog";
      DialogueSource = 0;
      CurrentLine = static_cast<int>(n);
      DialogueLines.Line[n].Colour = clBlue;
      Pb->update();
      PlayDialogueLine(lines_[n - 1].Sound);
      return;
    }
  }
}

void TWprow_Dialog_Form::btn_playAllClick() {
  // An empty dialogue has no lines_[0] to play.
  if (lines_.empty()) return;
  StopPlayback();
  ClaimLineColours();
  PlaybackMode = "dialogi_All";
  DialogueSource = 0;
  CurrentLine = 1;
  DialogueLines.Line[1].Colour = clBlue;
  Pb->update();
  PlayDialogueLine(lines_[0].Sound);
}

void TWprow_Dialog_Form::mousePressEvent(QMouseEvent* e) {
  // Reached by clicks beside the text pane, since the pane keeps its own. Such a click stops the
  // playback without starting a line.
  if (!PlaybackMode.empty()) StopPlayback();
  TForm::mousePressEvent(e);
}

void TWprow_Dialog_Form::TabSelected(int step) {
  // Cleared before the player stops, so whatever looks at the mode from then on finds none set.
  PlaybackMode.clear();
  StopPlayback();
  if (OpenLessonStep) OpenLessonStep(step);
}

// ---- The lesson text -----------------------------------------------------------------

TWprow_Tekst_Form::TWprow_Tekst_Form(QWidget* parent) : TForm(parent) {
  BuildLessonFrame(this, img_tlo, "Wprow_Tekst_Form", &instruction_, 500, 96, [this](QPainter& p) { PaintText(p); },
                   [this] {
                     // The second player is stopped and closed before the closing sound is played.
                     TMediaPlayer& second = Form5Player();
                     if (second.IsPlaying()) second.Stop();
                     second.Close();
                     PlayUISound("koniec");
                     close();
                   });
}

void TWprow_Tekst_Form::FormCreate() {
  SetLessonButtonColour({btn_help, btn_slownik, btn_exit}, TLessonColour::Blue);
  LoadNaviPictures(*naviPanelLum41, DataDir + "Gfx\\navi\\");
}

void TWprow_Tekst_Form::FormShow() { ShowLessonFrame(this); }

void TWprow_Tekst_Form::FormClose() {}

void TWprow_Tekst_Form::LoadIntroText(const std::string& id) {
  img_tlo->LoadFromFile(Background("WprowTxt_", id));
  instruction_.clear();
  std::string file;
  // Runs through the whole table without leaving early, so the last match wins: with the id in
  // records 3 and 7, the instruction and file of 7 are used. An unknown id leaves the instruction
  // empty.
  for (int i = 1; i <= IntroTable.Count; ++i) {
    const TIntroRecord& rec = IntroTable.Items[static_cast<size_t>(i)];
    if (TrimView(rec.Id) != TrimView(id)) continue;
    instruction_ = IntroInstruction(rec.Instruction);
    file = Trim(rec.Content);
  }
  const auto lines = file.empty() ? std::nullopt : platform::ReadLines(ProgramDir + "Teksty\\" + file);
  // The lines are replaced only when a file was read, otherwise text_ keeps what it held; lines
  // past the first 200 are left out.
  if (lines)
    text_.assign(lines->begin(), lines->begin() + std::min<ptrdiff_t>(std::ssize(*lines), kMaxIntroTextLines));
  DoLayout();
  Pb->update();
  PB_Polecenie->update();
}

void TWprow_Tekst_Form::DoLayout() {
  const QImage icon = SpeakerIcon();
  // The width function must pick font and code page as PaintText does, or the words drawn would
  // overlap or drift apart. The result depends on the pane's width and the icon's size, so a
  // change of either needs a new layout.
  layout_ = LayoutIntroText(text_, Pb->width(), icon.width(), icon.height(),
                            [](std::string_view text, const TTextStyle& style) {
                              QFont f = Verdana(10, style.Bold);
                              f.setItalic(style.Italic);
                              const QString s = style.Polish ? platform::Ui(text) : Course(text);
                              return QFontMetrics(f).horizontalAdvance(s);
                            });
}

void TWprow_Tekst_Form::PaintText(QPainter& p) {
  // One ascent, that of the regular font, serves every run, so bold and italic words stand on the
  // same baseline as plain ones.
  QFontMetrics base(Verdana(10));
  for (const TTextRun& r : layout_.Runs) {
    QFont f = Verdana(10, r.Style.Bold);
    f.setItalic(r.Style.Italic);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QPoint(r.X, r.Y + base.ascent()), r.Style.Polish ? platform::Ui(r.Text) : Course(r.Text));
  }
  const QImage icon = SpeakerIcon();
  // Draws from Icons, while the mouse functions below look at HotSpots: an icon past the 80th is
  // visible but keeps the arrow cursor and plays nothing.
  for (const THotSpot& h : layout_.Icons) p.drawImage(QPoint(h.Left, h.Top), icon);
}

void TWprow_Tekst_Form::PbMove(const QPoint& pt) {
  for (const THotSpot& h : layout_.HotSpots)
    if (h.Contains(pt.x(), pt.y())) {
      Pb->setCursor(Qt::PointingHandCursor);
      return;
    }
  Pb->setCursor(Qt::ArrowCursor);
}

void TWprow_Tekst_Form::PbPress(const QPoint& pt) {
  for (const THotSpot& h : layout_.HotSpots)
    if (h.Contains(pt.x(), pt.y())) {
      // SoundFile already ends in ".wav": "[HS_WAV_dom]" in the text plays dom.wav from the
      // sample_wstep folder.
      PlaySample(DataDir + "sample_wstep\\" + h.SoundFile);
      return;
    }
}

void TWprow_Tekst_Form::TabSelected(int step) {
  StopMainPlayer();
  if (OpenLessonStep) OpenLessonStep(step);
}
