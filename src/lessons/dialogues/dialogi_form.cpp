/*
 * Runs one dialogue in five modes, chosen by tabs: 1 listening, 2 recording, 3 translating a line,
 * 4 finding hidden lines and 5 filling gaps by dragging words. Load checks the dialogue, FormShow
 * enters mode 1, and SetDialogueMode leaves one mode and starts the next. StartDialogueMode copies
 * the dialogue into the shared DialogueLines, marks what is hidden, and has LayoutDialogue turn
 * the lines into placed words that painting and mouse tests use. Sound goes through the shared
 * PlaybackMode and CurrentLine. A round's score is reported when it is complete or, depending on
 * the mode, when it is left unfinished.
 */
#include "lessons/dialogues/dialogi_form.h"

#include "frame/controls/events.h"
#include "frame/controls/image_controls.h"
#include "frame/controls/transparent_button.h"
#include "frame/data/text_catalogue.h"
#include "frame/forms/dictionary.h"
#include "frame/forms/score_report.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/random_source.h"
#include "frame/sound/sound.h"
#include "frame/sound/sound_playback.h"
#include "frame/strings.h"
#include "frame/text_services.h"
#include "frame/type_codes.h"
#include "lessons/dialogues/dialogue_data.h"
#include "lessons/lesson_buttons.h"
#include "lessons/voice/recorder.h"
#include "lessons/voice/wav_writer.h"
#include "platform/codepage.h"
#include "platform/paths.h"

#include <QLabel>
#include <QFontMetrics>
#include <algorithm>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

TDialogi_Form* Dialogi_Form = nullptr;

namespace {

// The height of one text row, which is also one scroll bar step; changing it changes the layout,
// the scrolling and the label slots together.
constexpr int kLineStep = 22;
constexpr int kRoleWidth = 20;
constexpr int kGapWidth = 44, kGapHeight = 18;

QFont LineFont() {
  QFont f(QStringLiteral("Verdana"));
  f.setPointSize(10);
  f.setBold(true);
  return f;
}

QString Course(std::string_view s) { return platform::ToUnicode(s, CourseCodePage()); }

std::string Ui(const char8_t* utf8) { return platform::UiBytes(std::u8string_view(utf8)); }

}  // namespace

// ---- The small widgets of the screen ------------------------------------------

class TDialoguePaintBox : public QWidget {
 public:
  // Mouse tracking is needed because PaintBoxMove must follow the pointer with no button held.
  explicit TDialoguePaintBox(TDialogi_Form* form) : QWidget(form), form_(form) { setMouseTracking(true); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    form_->PaintDialogue(p);
  }
  void mousePressEvent(QMouseEvent* e) override { form_->PaintBoxPress(e->position().toPoint()); }
  void mouseMoveEvent(QMouseEvent* e) override { form_->PaintBoxMove(e->position().toPoint()); }
  void wheelEvent(QWheelEvent* e) override {
    // One text row for each wheel event, however large its delta. setValue raises valueChanged but
    // not actionTriggered, so the wheel does not stop playback.
    form_->ScrollBar1->setValue(form_->ScrollBar1->value() + (e->angleDelta().y() < 0 ? 1 : -1));
  }

 private:
  TDialogi_Form* form_;
};

class TInstructionPane : public QWidget {
 public:
  explicit TInstructionPane(TDialogi_Form* form) : QWidget(form), form_(form) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    form_->PaintInstruction(p);
  }

 private:
  TDialogi_Form* form_;
};

// A mode tab: its picture and its active picture; drawn plainly when the
// course lacks them.
class TDialogueTab : public QWidget {
 public:
  TDialogueTab(QWidget* parent, int mode) : QWidget(parent), mode_(mode) {
    setCursor(Qt::PointingHandCursor);
    resize(150, 34);
  }
  std::function<void(int)> OnClick;
  QImage normal, active;
  bool Active = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QImage& img = Active ? active : normal;
    if (!img.isNull()) {
      // The picture is stretched over the whole tab; the drawn version below is used when the
      // image for the current state is missing.
      p.drawImage(rect(), img);
      return;
    }
    static const char8_t* const names[] = {u8"",         u8"Słuchanie", u8"Nagrywanie", u8"Tłumaczenie",
                                           u8"Szukanie", u8"Luki"};
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Active ? QColor(0xF0, 0xA0, 0x30) : QColor(0x3A, 0x5A, 0x9A));
    p.setPen(Qt::white);
    p.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 8, 8);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSize(10);
    f.setBold(true);
    p.setFont(f);
    p.drawText(rect(), Qt::AlignCenter, QString::number(mode_) + ". " + QString::fromUtf8(names[mode_]));
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && OnClick) OnClick(mode_);
  }

 private:
  int mode_;
};

// A line's voice toggle or record button: the normal or the active picture.
class TLineButton : public QWidget {
 public:
  TLineButton(QWidget* parent, bool record) : QWidget(parent), record_(record) {
    resize(20, 20);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QString::fromUtf8(record ? u8"Nagraj" : u8"Włącz/wyłącz nagranie"));
    hide();
  }
  bool Active = false;
  std::function<void()> OnPress, OnRelease;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
    p.setBrush(Active ? QColor(0xE0, 0x30, 0x30) : QColor(0xF4, 0xF4, 0xF4));
    p.drawEllipse(QRectF(2, 2, 16, 16));
    p.setPen(Qt::NoPen);
    p.setBrush(Active ? Qt::white : QColor(0x30, 0x30, 0x30));
    if (record_) {
      p.drawEllipse(QRectF(7, 7, 6, 6));
    } else {
      const QPointF tri[] = {{8, 6}, {8, 14}, {14, 10}};
      p.drawPolygon(tri, 3);
    }
  }
  // Qt keeps sending the mouse to the pressed widget, so the release arrives even when the pointer
  // has left the button, and a recording held with it can end.
  void mousePressEvent(QMouseEvent*) override {
    if (OnPress) OnPress();
  }
  void mouseReleaseEvent(QMouseEvent*) override {
    if (OnRelease) OnRelease();
  }

 private:
  bool record_;
};

// A word label of the gap mode: dragged with the mouse, dropped on a gap.
class TWordLabel : public QLabel {
 public:
  TWordLabel(QWidget* parent, int tag) : QLabel(parent), Tag(tag) {
    setCursor(Qt::OpenHandCursor);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xF2, 0xB0));
    setPalette(pal);
    setFrameShape(QFrame::Box);
    hide();
  }
  // The label's 1-based number, equal to the number of the gap it belongs to; DropLabel receives
  // it.
  int Tag;
  int LineNo = 0;
  std::string Word;
  std::function<void(TWordLabel*)> OnDragStart;
  std::function<void(TWordLabel*, QPoint centre)> OnDrop;  // centre in the parent

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    grab_ = e->position().toPoint();
    dragging_ = true;
    raise();
    if (OnDragStart) OnDragStart(this);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    // The label's centre follows the pointer, so the point reported on dropping is close to where
    // the learner let go.
    if (dragging_) move(mapToParent(e->position().toPoint()) - QPoint(width() / 2, height() / 2));
  }
  void mouseReleaseEvent(QMouseEvent*) override {
    if (!dragging_) return;
    dragging_ = false;
    // The drop is judged by the label's centre, in the parent's coordinates; the form converts it
    // for the paint box.
    if (OnDrop) OnDrop(this, geometry().center());
  }

 private:
  QPoint grab_;
  bool dragging_ = false;
};

// ---- The form -------------------------------------------------------------------

TDialogi_Form::TDialogi_Form(QWidget* parent) : TForm(parent) {
  SetBoxLook(1024, 768, QColor(0xE8, 0xEE, 0xF6));
  setObjectName(QStringLiteral("Dialogi_Form"));
  img_tlo = new TImage(this);
  img_tlo->setGeometry(0, 0, 1024, 768);
  img_tlo->Stretch = true;
  img_gora = new TImage(this);
  img_gora->setGeometry(0, 0, 1024, 50);
  img_naglowek = new TImage(this);
  img_naglowek->move(0, 0);
  img_naglowek->SetAutoSize(true);
  for (int m = 1; m <= 5; ++m) {
    FOM_Cb[m] = new TDialogueTab(this, m);
    FOM_Cb[m]->move(40 + (m - 1) * 156, 58);
    FOM_Cb[m]->OnClick = [this](int mode) { TabClick(mode); };
  }
  pb_polecenie = new TInstructionPane(this);
  pb_polecenie->setGeometry(100, 100, 700, 40);
  PaintBox1 = new TDialoguePaintBox(this);
  PaintBox1->setGeometry(100, 150, 700, 440);
  ScrollBar1 = new QScrollBar(Qt::Vertical, this);
  ScrollBar1->setGeometry(802, 150, 16, 440);
  ScrollBar1->hide();
  // The learner's scrolling stops playback; the sequences' own scrolling
  // to the line being played does not.
  connect(ScrollBar1, &QScrollBar::actionTriggered, this, [this] {
    if (!PlaybackMode.empty()) StopDialogueAudio();
  });
  // The voice and record buttons are children of the form, not of the paint box, so each scroll
  // step has to move them as well as repaint the text.
  connect(ScrollBar1, &QScrollBar::valueChanged, this, [this] {
    UpdateLineButtons();
    PaintBox1->update();
  });
  img_Panel = new QWidget(this);
  img_Panel->setGeometry(830, 146, 180, 450);
  img_Panel->setAutoFillBackground(true);
  QPalette panel = img_Panel->palette();
  panel.setColor(QPalette::Window, QColor(0xC8, 0xD6, 0xEA));
  img_Panel->setPalette(panel);
  img_Panel->hide();
  homeLeft_ = 840;
  // One set of buttons, word label and label slot for each possible line or gap number, 1 to 25;
  // index 0 is left out so that the number is the index.
  for (int k = 1; k <= 25; ++k) {
    // The home heights of the word labels: slot 1 is at 150, slot 3 at 150 + 2 * 22 = 194.
    designTop_[k] = 150 + (k - 1) * kLineStep;
    Lek[k] = new TLineButton(this, false);
    Nag[k] = new TLineButton(this, true);
    Lek[k]->OnPress = [this, k] { VoiceToggle(k); };
    Nag[k]->OnPress = [this, k] { RecordPress(k); };
    Nag[k]->OnRelease = [this, k] { RecordRelease(k); };
    lbl[k] = new TWordLabel(this, k);
    // Picking up a label already counts as starting the exercise, even if it is dropped outside a
    // gap.
    lbl[k]->OnDragStart = [this](TWordLabel*) { started_ = true; };
    // Converts the centre from form to paint box coordinates: with the box at (100, 150), a drop
    // at (300, 250) is tested at (200, 100).
    lbl[k]->OnDrop = [this](TWordLabel* l, QPoint c) { DropLabel(l->Tag, c - PaintBox1->pos()); };
  }
  Image6 = new QWidget(this);
  Image6->setGeometry(100, 596, 700, 28);
  Image6->setAutoFillBackground(true);
  QPalette tip = Image6->palette();
  tip.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE0));
  Image6->setPalette(tip);
  Image6->hide();
  lbl_tlumacz = new QLabel(this);
  lbl_tlumacz->setGeometry(108, 596, 690, 28);
  lbl_tlumacz->hide();
  img_nagryw = new QLabel(this);
  img_nagryw->setGeometry(20, 596, 700, 28);
  img_nagryw->setText(
      QString::fromUtf8(u8"● Przytrzymaj przycisk nagrywania przy kwestii i mów; ▶ wybiera twoje nagranie."));
  img_nagryw->hide();
  // Each button starts hidden; StartDialogueMode and LeaveDialogueMode decide which of them show.
  // The print button is shown at once as it serves each mode.
  auto button = [this](const char* name, const char8_t* caption, int x, int y, int w) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, y, w, 30);
    b->setCursor(Qt::PointingHandCursor);
    b->hide();
    return b;
  };
  btn_playAll = button("btn_playAll", u8"Odtwórz dialog", 100, 636, 140);
  btn_play_A = button("btn_play_A", u8"Odtwórz rolę A", 250, 636, 140);
  btn_play_B = button("btn_play_B", u8"Odtwórz rolę B", 400, 636, 140);
  btn_play_C = button("btn_play_C", u8"Odtwórz rolę C", 550, 636, 140);
  btn_start = button("btn_start", u8"Start", 100, 636, 140);
  btn_odtworz = button("btn_odtworz", u8"Odtwórz dialog", 250, 636, 140);
  btn_nastepne = button("btn_nastepne", u8"Jeszcze raz", 400, 636, 140);
  btn_print = button("btn_print", u8"Drukuj", 560, 710, 100);
  btn_print->move(740, 704);
  btn_print->show();
  const TLessonButtons lesson = MakeLessonButtons(
      this, "btn_exit", [this] { btn_helpClick(); }, [this] { btn_exitClick(); });
  btn_help = lesson.Help;
  btn_slownik = lesson.Dictionary;
  btn_exit = lesson.Exit;
  connect(btn_playAll, &QPushButton::clicked, this, [this] { btn_playAllClick(); });
  connect(btn_play_A, &QPushButton::clicked, this, [this] { PlayRole(1); });
  connect(btn_play_B, &QPushButton::clicked, this, [this] { PlayRole(2); });
  connect(btn_play_C, &QPushButton::clicked, this, [this] { PlayRole(3); });
  connect(btn_start, &QPushButton::clicked, this, [this] { StartDialogueMode(mode_); });
  connect(btn_nastepne, &QPushButton::clicked, this, [this] { btn_nastepneClick(); });
  connect(btn_odtworz, &QPushButton::clicked, this, [this] { btn_odtworzClick(); });
  connect(btn_print, &QPushButton::clicked, this, [this] { btn_printClick(); });
  // Both reporting methods go through this function object, so it can be replaced or emptied
  // without touching them.
  ReportScore = [](const std::string& id, int type, int c, int w, int total) { ShowScore(id, type, c, w, total); };
  // In voice_, 1 stands for the course recording of a line and 2 for the learner's own.
  voice_.fill(1);
}

void TDialogi_Form::FormCreate() {
  SetLessonButtonColour({btn_help, btn_slownik, btn_exit}, TLessonColour::Blue);
  const std::string gfx = ProgramDir + LangDir + "Gfx\\";
  img_gora->LoadFromFile(gfx + "form4_gora.bmp");
  img_naglowek->LoadFromFile(gfx + "nag_dialog.bmp");
  for (int m = 1; m <= 5; ++m) {
    TImage probe;
    // A missing picture leaves the tab's image null, and the tab then draws itself; it takes the
    // picture's size just when the normal one was found.
    if (probe.LoadFromFile(gfx + "dial_zak_" + IntToStr(m) + ".bmp")) FOM_Cb[m]->normal = probe.Picture();
    if (probe.LoadFromFile(gfx + "dial_zak_" + IntToStr(m) + "a.bmp")) FOM_Cb[m]->active = probe.Picture();
    if (!FOM_Cb[m]->normal.isNull()) FOM_Cb[m]->resize(FOM_Cb[m]->normal.size());
  }
  // Playback reaches the form through these two callbacks. They hold the form's pointer, so they
  // may be called only while the form exists.
  TPlaybackScreens& s = PlaybackScreens();
  s.RepaintDialogue = [this] { PaintBox1->update(); };
  s.SetDialogueScroll = [this](int pos) { ScrollBar1->setValue(pos); };
}

bool TDialogi_Form::Load(const std::string& background) {
  // Dialogues are numbered from 1. Returning false before anything is changed leaves the dialogue
  // shown earlier, its background and its recordings as they were.
  if (CurrentDialogue < 1 || CurrentDialogue > DialogueCount) {
    CallShowInfoBox(Ui(u8"Nie ma dialogu numer ") + IntToStr(CurrentDialogue) + ".");
    return false;
  }
  // Own recordings are kept by line number alone, so they would be offered for the wrong lines
  // once another dialogue is opened. Opening the same dialogue again keeps them.
  if (CurrentDialogue != shownDialogue_) ClearOwnRecordings();
  shownDialogue_ = CurrentDialogue;
  img_tlo->LoadFromFile(background);
  return true;
}

void TDialogi_Form::ClearOwnRecordings() {
  // Forgets the paths but deletes no files; a later take for the same line number uses the same
  // file name.
  for (auto& p : ownPath_) p.clear();
  voice_.fill(1);
}

void TDialogi_Form::FormShow() {
  SetLessonButtonHints({btn_help, btn_slownik, btn_exit});
  lbl_tlumacz->hide();
  Image6->hide();
  DialogueSource = 1;
  QFont f(QStringLiteral("Verdana"));
  f.setPointSize(10);
  for (int k = 1; k <= 25; ++k) lbl[k]->setFont(f);
  for (int m = 1; m <= 5; ++m) FOM_Cb[m]->Active = m == 1;
  mode_ = 1;
  // Clears what an earlier showing may have left on screen. Modes 1 and 2 need no call here:
  // SetDialogueMode leaves mode 1, which hides the play buttons, and starting a mode hides the
  // recording note.
  LeaveDialogueMode(5);
  LeaveDialogueMode(4);
  LeaveDialogueMode(3);
  SetDialogueMode(1);
  CentreOnScreen();
}

void TDialogi_Form::FormClose() { img_tlo->ClearPicture(); }

// The order matters: sound stops while CurrentLine still refers to the old lines, the old mode's
// controls are hidden while mode_ still names it, and the new mode starts last.
void TDialogi_Form::SetDialogueMode(int m) {
  StopDialogueAudio();
  LeaveDialogueMode(mode_);
  mode_ = m;
  using namespace TypeCode;
  static const int codes[] = {0, Dialogue, DialogueRecording, 0, DialogueFindingLines, DialogueFillingGaps};
  // Mode 3 has no code of its own and keeps the exercise type set before it.
  if (m != 3) ExerciseTypeCode = codes[m];
  StartDialogueMode(m);
}

// Hides what mode m may have shown. It is safe to call for a mode that is not active, as FormShow
// does, because hiding twice changes nothing.
void TDialogi_Form::LeaveDialogueMode(int m) {
  auto hideLines = [this] {
    for (int k = 1; k <= 25; ++k) {
      Lek[k]->hide();
      Nag[k]->hide();
    }
  };
  auto hidePlay = [this] {
    for (QPushButton* b : {btn_playAll, btn_play_A, btn_play_B, btn_play_C}) b->hide();
  };
  switch (m) {
    case 1: hidePlay(); break;
    case 2:
      hidePlay();
      hideLines();
      img_nagryw->hide();
      break;
    case 3:
      btn_start->hide();
      btn_nastepne->hide();
      hideLines();
      break;
    case 4:
      btn_odtworz->hide();
      btn_nastepne->hide();
      btn_start->hide();
      hideLines();
      break;
    case 5:
      img_Panel->hide();
      btn_nastepne->hide();
      hideLines();
      for (int k = 1; k <= 25; ++k) lbl[k]->hide();
      break;
    default: break;
  }
  // Each change of mode goes back to the course recordings. ownPath_ is kept, so the learner's
  // takes can be chosen again with the voice button.
  for (int n = 1; n <= 25; ++n) {
    voice_[n] = 1;
    Lek[n]->Active = false;
  }
}

// Starts mode m from the beginning, also when the learner asks for another round. It resets
// counters, hidden lines and gaps, copies the lines afresh from the table, lets the mode choose
// what to hide, and then lays out the result.
void TDialogi_Form::StartDialogueMode(int m) {
  started_ = finished_ = false;
  CorrectCount = WrongCount = 0;
  correct_ = wrong_ = 0;
  translated_ = 0;
  hidden_.fill(false);
  gaps_.clear();
  ScrollBar1->setValue(0);
  pb_polecenie->update();
  img_nagryw->hide();
  lbl_tlumacz->hide();
  Image6->hide();
  // The clamp keeps the index inside the table even when no dialogue is chosen; entry 0 is then
  // used.
  const TDialogue& d = DialogueTable[static_cast<size_t>(std::clamp(CurrentDialogue, 0, DialogueCapacity))];
  DialogueLines.Count = std::min(d.LineCount, kMaxDialogueLines);
  highestRole_ = 1;
  QFontMetrics fm(LineFont());
  speakerWidth_ = 0;
  for (int n = 1; n <= DialogueLines.Count; ++n) {
    const size_t k = static_cast<size_t>(n);
    TDialogueLine& l = DialogueLines.Line[k];
    const TSpeakerSplit split = SplitSpeaker(d.Texts[k]);
    l.Role = d.Roles[k];
    l.Speaker = split.Speaker;
    l.Text = split.Text;
    l.Translation = std::string(d.Translations[k]);
    l.SoundName = voice_[k] == 2 ? "save_" + IntToStr(n) + ".wav" : std::string(d.SoundNames[k]);
    l.Colour = clBlack;
    l.ScrollPos = 0;
    highestRole_ = std::max(highestRole_, l.Role);
    // The widest speaker name plus 5 pixels sets one column for the whole dialogue, so the texts
    // start at the same x.
    speakerWidth_ = std::max(speakerWidth_, fm.horizontalAdvance(Course(l.Speaker)) + 5);
  }
  const int count = DialogueLines.Count;
  switch (m) {
    case 1:
    case 2:
      ShowButtons();
      if (m == 2) img_nagryw->show();
      break;
    case 3:
      btn_start->hide();
      btn_nastepne->show();
      Randomize();
      // A result of 0 means no line was chosen; nothing is hidden then and no voice button shows.
      translated_ = ChooseTranslatedLine(count);
      if (translated_ > 0) hidden_[static_cast<size_t>(translated_)] = true;
      break;
    case 4: {
      btn_start->hide();
      btn_odtworz->show();
      btn_nastepne->hide();
      Randomize();
      // An empty element at index 0 makes the vector's indexes match the line numbers, which start
      // at 1. Mode 5 does the same below.
      std::vector<std::string> translations(1);
      for (int n = 1; n <= count; ++n) translations.push_back(DialogueLines.Line[static_cast<size_t>(n)].Translation);
      find_.Start(ChooseHiddenLines(translations));
      // hidden_ copies the state of the round so that layout and painting need not ask find_.
      for (int n = 1; n <= count; ++n) hidden_[static_cast<size_t>(n)] = find_.IsHidden(n);
      break;
    }
    case 5: {
      img_Panel->show();
      btn_nastepne->hide();
      Randomize();
      std::vector<std::string> texts(1);
      for (int n = 1; n <= count; ++n) texts.push_back(DialogueLines.Line[static_cast<size_t>(n)].Text);
      for (const TGap& g : ChooseGaps(texts, InstallLanguage)) {
        std::string& text = DialogueLines.Line[static_cast<size_t>(g.Line)].Text;
        // The marker goes into the copy in DialogueLines, not into DialogueTable, so a new round
        // and the printed page start from the unmarked text.
        text = InsertGapMarker(text, g.Word);
      }
      slotOrder_ = {};
      break;
    }
    default: break;
  }
  // Must follow the switch, because hidden lines and gap markers decide the layout, and come
  // before the label placing, because in mode 5 it also builds the gap list.
  LayoutDialogue();
  if (m == 5) {
    slotOrder_ = ShuffleLabelSlots(GapCount());
    for (int k = 1; k <= GapCount(); ++k) {
      TWordLabel* l = lbl[k];
      // The slot numbers count from 0 and designTop_ from 1: a value of 2 puts the label at
      // designTop_[3], which is 194.
      l->move(homeLeft_, designTop_[slotOrder_[static_cast<size_t>(k - 1)] + 1]);
      l->show();
      l->raise();
    }
  }
  // The search begins by playing the first line to be found; when no line is hidden, nothing
  // plays.
  if (m == 4 && find_.Current() > 0) btn_odtworzClick();
  PaintBox1->update();
}

void TDialogi_Form::ShowButtons() {
  btn_playAll->show();
  btn_play_A->show();
  btn_play_B->show();
  btn_play_C->setVisible(highestRole_ != 2);
}

// The scroll position in pixels: bar value 3 means 3 * 22 = 66. It is subtracted when painting and
// testing, so scrolling needs no new layout.
int TDialogi_Form::Offset() const { return kLineStep * ScrollBar1->value(); }

// Breaks the lines into words, marks and boxes at unscrolled paint box positions, and also fills
// the line rectangles, scroll positions, gap list and scroll bar range. Run it again after a
// change to text or hidden_; a change of colour needs just a repaint.
void TDialogi_Form::LayoutDialogue() {
  placed_.clear();
  QFontMetrics fm(LineFont());
  const int boxW = PaintBox1->width(), boxH = PaintBox1->height();
  const int x0 = 1 + kRoleWidth + 3;
  const int textLeft = x0 + speakerWidth_;
  int y = 1;
  std::vector<TGapState> gaps;
  for (int n = 1; n <= DialogueLines.Count; ++n) {
    const size_t k = static_cast<size_t>(n);
    const TDialogueLine& l = DialogueLines.Line[k];
    // There are two marks: role 1 gets the first, and any other role, 3 included, gets the second.
    placed_.push_back({0, y, n, l.Role == 1 ? TPlaced::TKind::RoleA : TPlaced::TKind::RoleB, "", false});
    int x = x0;
    // A hidden line takes one row with a box and leaves out its speaker, which would give it away.
    // Its rectangle covers just the box, so that is the place to click.
    if (mode_ == 4 && hidden_[k]) {
      placed_.push_back({x, y, n, TPlaced::TKind::Gap, "", false});
      lineRect_[k] = QRect(QPoint(x, y), QPoint(x + kGapWidth, y + kGapHeight));
      y += kLineStep;
      // The bar value that brings the line's end into view: with a box 440 high, a line ending at
      // y 463 gives (463 - 440) / 22 + 1 = 2. Lines that fit without scrolling get 0.
      DialogueLines.Line[k].ScrollPos = y >= boxH ? (y - boxH) / kLineStep + 1 : 0;
      continue;
    }
    if (!l.Speaker.empty()) placed_.push_back({x, y, n, TPlaced::TKind::Speaker, l.Speaker, false});
    x = textLeft;
    const bool polish = mode_ == 3 && hidden_[k];
    // In mode 3 the hidden line shows its translation in place of its text, decoded as interface
    // text instead of course text.
    const std::string text = polish ? l.Translation : l.Text;
    int right = x;
    const int top = y;
    for (const std::string& word : DialogueWords(text)) {
      // A <BR> word, in upper or lower case, forces a new row and is not drawn itself.
      if (platform::ToUpper(word, 1252) == "<BR>") {
        y += kLineStep;
        x = textLeft;
        continue;
      }
      if (word.rfind(kGapMarker, 0) == 0) {
        if (x + kGapWidth + 5 > boxW) {
          y += kLineStep;
          x = textLeft;
        }
        TGapState g;
        g.Line = n;
        // Cuts off the six characters of the marker, leaving the word that fills the gap.
        g.Word = word.substr(6);
        g.Rect = QRect(QPoint(x, y), QPoint(x + kGapWidth, y + kGapHeight));
        gaps.push_back(g);
        placed_.push_back({x + 2, y, n, TPlaced::TKind::Gap, "", false});
        x += 2 + kGapWidth + 5;
        continue;
      }
      const std::string drawn = word + " ";
      const QString shown = polish ? platform::Ui(drawn) : Course(drawn);
      const int w = fm.horizontalAdvance(shown);
      // Words wrap 30 pixels before the edge, at x 670 in a box 700 wide. The test includes the
      // trailing space, which is drawn with the word.
      if (x + w >= boxW - 30) {
        y += kLineStep;
        x = textLeft;
      }
      placed_.push_back({x, y, n, TPlaced::TKind::Word, drawn, polish});
      x += w;
      right = std::max(right, x);
    }
    // The rectangle runs from the speaker column to the end of the widest row and over each row
    // the line takes, so a click on a wrapped part still finds the line.
    lineRect_[k] = QRect(QPoint(x0, top), QPoint(right, y + kLineStep - 1));
    y += kLineStep;
    DialogueLines.Line[k].ScrollPos = y >= boxH ? (y - boxH) / kLineStep + 1 : 0;
  }
  if (mode_ == 5) {
    // Gaps keep their numbers: a filled one stays in the list, marked.
    std::vector<TGapState> merged;
    size_t open = 0;
    for (const TGapState& old : gaps_) {
      if (old.Filled) {
        merged.push_back(old);
      } else if (open < gaps.size()) {
        // The text yields just the gaps still open, in order, as a filled one has lost its marker.
        // If gap 2 of 4 is filled, the three found go to numbers 1, 3 and 4, so label k still
        // belongs to gap k.
        merged.push_back(gaps[open++]);
      }
    }
    while (open < gaps.size()) merged.push_back(gaps[open++]);
    // StartDialogueMode empties gaps_, so this is true for the first layout of a round. Later
    // layouts leave the labels' words and sizes alone.
    const bool first = gaps_.empty();
    gaps_ = merged;
    if (first) {
      for (int g = 1; g <= GapCount(); ++g) {
        TWordLabel* l = lbl[g];
        l->LineNo = gaps_[static_cast<size_t>(g - 1)].Line;
        l->Word = gaps_[static_cast<size_t>(g - 1)].Word;
        l->setText(QStringLiteral("  ") + Course(GapAnswer(l->Word)) + QStringLiteral("  "));
        l->adjustSize();
      }
    }
  }
  if (y > boxH) {
    // Rounded up by one step so that the last row can be scrolled fully into view; y is the bottom
    // of the text here.
    ScrollBar1->setMaximum((y - boxH) / kLineStep + 1);
    ScrollBar1->show();
  } else {
    ScrollBar1->setMaximum(0);
    ScrollBar1->hide();
  }
  UpdateLineButtons();
}

// Puts the voice and record buttons beside their lines and shows those the mode allows. Called
// after a layout, a scroll step or a change of voice, since each of these can move a button or
// change its look.
void TDialogi_Form::UpdateLineButtons() {
  for (int n = 1; n <= 25; ++n) {
    const bool line = n <= DialogueLines.Count;
    const int top = PaintBox1->y() + (line ? lineRect_[static_cast<size_t>(n)].top() : 0) - Offset() - 2;
    Lek[n]->move(70, top);
    Nag[n]->move(40, top);
    // A button is shown only when its line's first row lies in the paint box; otherwise it would
    // float over the controls above or below, as the box does not clip it.
    const bool inView = line && top >= PaintBox1->y() - 4 && top + 16 <= PaintBox1->geometry().bottom();
    Nag[n]->setVisible(mode_ == 2 && inView);
    // Mode 3 offers the voice button for the translated line alone, which lets a take made earlier
    // in mode 2 be compared there.
    Lek[n]->setVisible(inView && ((mode_ == 2) || (mode_ == 3 && n == translated_)));
    Lek[n]->Active = voice_[static_cast<size_t>(n)] == 2;
    Lek[n]->update();
  }
}

QRect TDialogi_Form::LineRect(int n) const { return lineRect_[static_cast<size_t>(n)].translated(0, -Offset()); }

QRect TDialogi_Form::GapRect(int k) const {
  const TGapState& g = gaps_[static_cast<size_t>(k - 1)];
  // A filled gap gets a rectangle far off the screen, so no point in the box can hit it.
  if (g.Filled) return QRect(-9999, 0, 1, 1);
  return g.Rect.translated(0, -Offset());
}

QWidget* TDialogi_Form::WordLabel(int k) const { return lbl[static_cast<size_t>(k)]; }

int TDialogi_Form::LineScrollPos(int n) const { return DialogueLines.Line[static_cast<size_t>(n)].ScrollPos; }

void TDialogi_Form::PaintDialogue(QPainter& p) {
  p.setFont(LineFont());
  const int off = Offset();
  const int boxH = PaintBox1->height();
  for (const TPlaced& w : placed_) {
    const int y = w.Y - off;
    // Skips what lies wholly above or below the box; the list holds the full dialogue, not just
    // the visible rows.
    if (y + kLineStep < 0 || y > boxH) continue;
    const TDialogueLine& l = DialogueLines.Line[static_cast<size_t>(w.Line)];
    switch (w.Kind) {
      case TPlaced::TKind::RoleA:
      case TPlaced::TKind::RoleB: {
        // Saved and restored so that the mark's brush and antialiasing do not carry over to the
        // words painted next.
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(w.Kind == TPlaced::TKind::RoleA ? QColor(0x2A, 0x6F, 0xD6) : QColor(0xE0, 0x7A, 0x1F));
        p.drawEllipse(QRectF(w.X + 6, y + 1, 8, 8));
        p.drawRoundedRect(QRectF(w.X + 3, y + 10, 14, 8), 4, 4);
        p.restore();
        break;
      }
      case TPlaced::TKind::Gap: {
        p.save();
        p.setPen(QColor(0x80, 0x50, 0x10));
        p.setBrush(QColor(0xFF, 0xE0, 0x80));
        p.drawRect(QRect(w.X, y, kGapWidth, kGapHeight));
        p.drawText(QRect(w.X, y, kGapWidth, kGapHeight), Qt::AlignCenter, QStringLiteral("?"));
        p.restore();
        break;
      }
      case TPlaced::TKind::Speaker:
      case TPlaced::TKind::Word:
        // The colour is read from the line at each painting, so marking the line being played
        // takes a repaint and no layout.
        p.setPen(ToQColor(l.Colour));
        // drawText takes the baseline, so the ascent is added to keep Y as the top of the row.
        p.drawText(QPoint(w.X, y + QFontMetrics(p.font()).ascent()), w.Polish ? platform::Ui(w.Text) : Course(w.Text));
        break;
    }
  }
}

void TDialogi_Form::PaintInstruction(QPainter& p) {
  const TDialogue& d = DialogueTable[static_cast<size_t>(std::clamp(CurrentDialogue, 0, DialogueCapacity))];
  DrawTaggedText(d.Instructions[static_cast<size_t>(std::clamp(mode_, 1, 5))], p, pb_polecenie->width());
}

// Takes the highlight off the current line and closes the player. It does not clear PlaybackMode
// itself, so callers that end a sequence for good, such as the tabs and the exit button, do that
// first.
void TDialogi_Form::StopDialogueAudio() {
  if (CurrentLine >= 1 && CurrentLine <= DialogueLines.Count) {
    DialogueLines.Line[static_cast<size_t>(CurrentLine)].Colour = clBlack;
    PaintBox1->update();
  }
  TMediaPlayer& player = MainPlayer();
  if (player.IsPlaying()) player.Stop();
  // Asked separately from playing, because a player that has come to its end may still hold its
  // file open.
  if (player.IsOpen()) player.Close();
}

void TDialogi_Form::PlayLine(int n, const std::string& mode) {
  if (n < 1 || n > DialogueLines.Count) return;
  // Must come before CurrentLine changes: it takes the highlight off the line that CurrentLine
  // still names.
  StopDialogueAudio();
  PlaybackMode = mode;
  CurrentLine = n;
  DialogueLines.Line[static_cast<size_t>(n)].Colour = clBlue;
  PaintBox1->update();
  PlayDialogueLine(DialogueLines.Line[static_cast<size_t>(n)].SoundName);
}

void TDialogi_Form::btn_playAllClick() {
  ScrollBar1->setValue(0);
  DialogueSource = 1;
  PlayLine(1, "dialogi_All");
}

// Starts with the first line of the role and leaves the role in PlaybackMode: role 2 sets
// "dialogi_B" and begins at the first line whose Role is 2.
void TDialogi_Form::PlayRole(int role) {
  ScrollBar1->setValue(0);
  int first = 0;
  for (int n = 1; n <= DialogueLines.Count && !first; ++n)
    if (DialogueLines.Line[static_cast<size_t>(n)].Role == role) first = n;
  if (!first) {
    StopDialogueAudio();  // a role without lines plays nothing
    return;
  }
  static const char* const modes[] = {"", "dialogi_A", "dialogi_B", "dialogi_C"};
  PlayLine(first, modes[role]);
}

// Returns the number of the line under a paint box point, or 0 for none. The rectangles are
// shifted by the scroll offset, so p is a position on the screen, not in the text.
int TDialogi_Form::LineAt(const QPoint& p) const {
  for (int n = 1; n <= DialogueLines.Count; ++n)
    if (LineRect(n).contains(p)) return n;
  return 0;
}

// What a click does depends on the mode: mode 5 leaves the mouse to the word labels, mode 4 takes
// it as an answer, mode 3 treats the hidden line apart, and otherwise the clicked line is played.
void TDialogi_Form::PaintBoxPress(const QPoint& p) {
  if (mode_ == 5) return;
  started_ = true;
  const int n = LineAt(p);
  if (!n) {
    if (!PlaybackMode.empty()) StopDialogueAudio();
    return;
  }
  if (mode_ == 4) {
    const TFindLinesRound::TPress r = find_.Press(n);
    // An ignored press changes no counter and plays no sound.
    if (r == TFindLinesRound::TPress::Ignored) return;
    if (r == TFindLinesRound::TPress::Wrong) {
      ++wrong_;
      PlayFile(ExeDir + "Wav\\no.wav", false);
      return;
    }
    // Uncovered before the new layout, since the full text may take more rows than the box did and
    // move the lines below it.
    hidden_[static_cast<size_t>(n)] = false;
    ++correct_;
    PlayFile(ExeDir + "Wav\\ok.wav", false);
    LayoutDialogue();
    PaintBox1->update();
    if (!find_.Finished()) {
      // Goes straight on to the next hidden line while any is left; the round ends below once the
      // last one is found.
      btn_odtworzClick();
      return;
    }
    btn_nastepne->show();
    btn_odtworz->hide();
    StopDialogueAudio();
    // The total is the number of lines hidden at the start, as by now none is hidden any more.
    FinishRound(find_.HiddenAtStart());
    return;
  }
  if (mode_ == 3 && hidden_[static_cast<size_t>(n)]) {
    // A click on the translated line plays nothing until the learner's own take is chosen for it,
    // so the answer is not given away.
    if (voice_[static_cast<size_t>(n)] != 2) return;
    StopDialogueAudio();
    const TDialogue& d = DialogueTable[static_cast<size_t>(CurrentDialogue)];
    // PlaybackMode carries the course recording's name behind the colon, while the learner's take
    // is the one started here. The name comes from the table because SoundName now points to the
    // own take.
    PlaybackMode = "PotemLektor:" + std::string(d.SoundNames[static_cast<size_t>(n)]);
    CurrentLine = n;
    DialogueLines.Line[static_cast<size_t>(n)].Colour = clBlue;
    PaintBox1->update();
    PlayDialogueLine("save_" + IntToStr(n) + ".wav");
    return;
  }
  PlayLine(n, "dialog");
}

void TDialogi_Form::PaintBoxMove(const QPoint& p) {
  if (mode_ == 5) return;
  const int n = LineAt(p);
  PaintBox1->setCursor(n ? Qt::PointingHandCursor : Qt::ArrowCursor);
  // The translation shows under the pointer only in mode 1; in the other modes it could give away
  // an answer.
  const bool tip = n && mode_ == 1;
  if (tip) lbl_tlumacz->setText(platform::Ui(DialogueLines.Line[static_cast<size_t>(n)].Translation));
  Image6->setVisible(tip);
  lbl_tlumacz->setVisible(tip);
  if (tip) lbl_tlumacz->raise();
}

void TDialogi_Form::mousePressEvent(QMouseEvent* e) {
  // Reached by clicks on the form outside its own controls; they stop a running sequence.
  if (!PlaybackMode.empty()) StopDialogueAudio();
  TForm::mousePressEvent(e);
}

void TDialogi_Form::RecordPress(int n) {
  if (mode_ != 2) return;
  // Playback stops first so that the dialogue does not sound into the recording.
  StopDialogueAudio();
  recording_ = true;
  StartMciRecording();
  Nag[n]->Active = true;
  Nag[n]->update();
}

void TDialogi_Form::RecordRelease(int n) {
  // Ignores a release that has no recording behind it, such as one in a mode where RecordPress did
  // nothing.
  if (!recording_) return;
  const std::string stem = ProgramDir + "save_" + IntToStr(n);
  StopMciRecording(stem);
  recording_ = false;
  Nag[n]->Active = false;
  Nag[n]->update();
  // A take that failed leaves no file, and a missing file has no length.
  const int length = RecordingLengthMs(stem + ".Wav");
  // Only a take of at least ShortestDialogueTakeMs replaces the line's sound and switches its
  // voice to 2. A shorter one leaves path, voice and SoundName as they were.
  if (length >= ShortestDialogueTakeMs) {
    ownPath_[static_cast<size_t>(n)] = stem;
    DialogueLines.Line[static_cast<size_t>(n)].SoundName = "save_" + IntToStr(n) + ".wav";
    voice_[static_cast<size_t>(n)] = 2;
    UpdateLineButtons();
  } else if (!ReportLastTakeError()) {
    CallShowInfoBox(GetText(76));
  }
}

void TDialogi_Form::VoiceToggle(int n) {
  const size_t k = static_cast<size_t>(n);
  // Without an own take there is nothing to switch to, so the button stays on the course
  // recording.
  if (ownPath_[k].empty() || n > DialogueLines.Count) return;
  if (voice_[k] == 2) {
    voice_[k] = 1;
    DialogueLines.Line[k].SoundName = std::string(DialogueTable[static_cast<size_t>(CurrentDialogue)].SoundNames[k]);
  } else {
    voice_[k] = 2;
    DialogueLines.Line[k].SoundName = "save_" + IntToStr(n) + ".wav";
  }
  UpdateLineButtons();
}

// Plays the line to be found without colouring it or scrolling to it, as either would show where
// it is. Also called by the code itself, at the start of mode 4 and after each line found.
void TDialogi_Form::btn_odtworzClick() {
  const int n = find_.Current();
  if (!n) return;
  StopDialogueAudio();
  PlaybackMode = "NIC";
  CurrentLine = n;
  PlayDialogueLine(DialogueLines.Line[static_cast<size_t>(n)].SoundName);
}

void TDialogi_Form::btn_nastepneClick() { StartDialogueMode(mode_); }

void TDialogi_Form::FinishRound(int total) {
  CorrectCount = correct_;
  WrongCount = wrong_;
  // Set before reporting; ReportUnfinishedDialogue passes it on, so leaving afterwards can tell
  // that the round is complete.
  finished_ = true;
  if (ReportScore) ReportScore(CurrentExerciseId, ExerciseTypeCode, CorrectCount, WrongCount, total);
}

// Handles label k dropped at paint box point p. Just its own gap, number k, takes it; a drop on
// another gap counts as wrong even if the same word would fit there.
void TDialogi_Form::DropLabel(int k, const QPoint& p) {
  if (mode_ != 5 || k < 1 || k > GapCount()) return;
  started_ = true;
  TWordLabel* l = lbl[k];
  TGapState& g = gaps_[static_cast<size_t>(k - 1)];
  const QRect r = GapRect(k);
  // One pixel is allowed past the right and bottom edges: a gap laid out at x 100 has its right
  // edge at 144 and accepts x from 100 to 145.
  if (!g.Filled && p.x() >= r.left() && p.x() <= r.right() + 1 && p.y() >= r.top() && p.y() <= r.bottom() + 1) {
    std::string& text = DialogueLines.Line[static_cast<size_t>(g.Line)].Text;
    // The marker must be gone before the layout below, or the word would be laid out as an open
    // gap again.
    if (!RemoveGapMarker(text, g.Word))
      CallShowInfoBox("Blad przy wyszukiwaniu <!!TU>+Wyraz - x1 zwrocil -1 !!!\n\n" + text);
    // Also set before the layout, which keeps filled gaps in their places and gives the open ones
    // the other numbers.
    g.Filled = true;
    l->hide();
    LayoutDialogue();
    PaintBox1->update();
    PlayFile(ExeDir + "Wav\\ok.wav", false);
    ++correct_;
    const bool all = std::all_of(gaps_.begin(), gaps_.end(), [](const TGapState& s) { return s.Filled; });
    if (all) {
      for (int j = 1; j <= 25; ++j) lbl[j]->hide();
      img_Panel->hide();
      btn_nastepne->show();
      FinishRound(GapCount());
    }
    return;
  }
  // A label that misses goes back to the slot it was given at the start of the round.
  l->move(homeLeft_, designTop_[slotOrder_[static_cast<size_t>(k - 1)] + 1]);
  PlayFile(ExeDir + "Wav\\no.wav", false);
  ++wrong_;
}

void TDialogi_Form::ReportUnfinishedDialogue() {
  if (!ReportsOnLeaving(mode_, started_, finished_)) return;
  // Mode 4 counts lines hidden at the start; otherwise the total is the number of gaps, filled
  // ones included.
  const int total = mode_ == 4 ? find_.HiddenAtStart() : GapCount();
  finished_ = true;  // reported once
  if (ReportScore) ReportScore(CurrentExerciseId, ExerciseTypeCode, correct_, wrong_, total);
}

void TDialogi_Form::TabClick(int mode) {
  PlaybackMode.clear();
  // Every tab click reports a started, unfinished exercise, the active
  // tab's too; only another tab changes the mode.
  ReportUnfinishedDialogue();
  if (mode == mode_ && FOM_Cb[mode]->Active) return;
  for (int m = 1; m <= 5; ++m) {
    FOM_Cb[m]->Active = m == mode;
    FOM_Cb[m]->update();
  }
  SetDialogueMode(mode);
}

// The help texts of modes 1 to 5 are numbers 77 to 81 of the catalogue.
void TDialogi_Form::btn_helpClick() { CallShowInfoBox(GetText(76 + std::clamp(mode_, 1, 5))); }

void TDialogi_Form::btn_exitClick() {
  PlaybackMode.clear();
  StopDialogueAudio();
  PlayUISound("koniec");
  // Reported before the form closes, while the mode and its counters still describe the round
  // being left.
  ReportUnfinishedDialogue();
  close();
}

// Builds the page from the table, not from DialogueLines, so hidden lines and gaps of the current
// exercise do not appear in print.
QString TDialogi_Form::PrintPage() const {
  const TDialogue& d = DialogueTable[static_cast<size_t>(std::clamp(CurrentDialogue, 0, DialogueCapacity))];
  TPrintPage page;
  page.DataDir = DataDir;
  page.LogoPath = ExeDir + LangDir + "Gfx\\logo_druk.jpg";
  // A topic number outside 1 to 15 leaves the name empty instead of reading past the list.
  page.TopicName = CurrentTopic >= 1 && CurrentTopic <= 15 ? TopicNames[static_cast<size_t>(CurrentTopic)] : "";
  page.Title = std::string(d.Title);
  page.CourseCodePage = CourseCodePage();
  for (int n = 1; n <= d.LineCount; ++n) {
    const TSpeakerSplit s = SplitSpeaker(d.Texts[static_cast<size_t>(n)]);
    page.Lines.push_back({s.Speaker, s.Text, std::string(d.Translations[static_cast<size_t>(n)])});
  }
  return BuildDialoguePrintPage(page);
}

void TDialogi_Form::btn_printClick() {
  PlayUISound("butony");
  const QString page = PrintPage();
  // PrintHtml may be unset; it is tested before the call, and the learner then gets a message
  // instead.
  if (!PrintHtml) {
    CallShowInfoBox(Ui(u8"Drukowanie nie jest jeszcze dostępne w tej wersji programu."));
    return;
  }
  CallShowInfoBox(platform::PrintOutcomeMessage(PrintHtml(page), u8"Nie udało się wydrukować dialogu."));
}
