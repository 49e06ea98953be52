/*
 * Runs the gap-fill exercise in two modes: typing into a gap, or picking from a list that opens
 * under it. LoadGapText reads the sheet, parses the items into gap_ and sets the look; Layout then
 * turns the words into boxes, which the text view paints and tests for clicks. editing_ and
 * choosing_ hold the word being worked on, -1 for none. Unlike a picked answer, a typed one
 * reaches gap_ only through CommitEdit, so that has to run before another gap opens and before the
 * check. After a change of answers the boxes are laid out again.
 */
#include "lessons/grammar/wpisywanie_form.h"

#include "frame/accent_keys.h"
#include "frame/controls/image_controls.h"
#include "frame/controls/navi_panel.h"
#include "frame/controls/transparent_button.h"
#include "frame/data/course_items.h"
#include "frame/data/text_catalogue.h"
#include "frame/forms/dictionary.h"
#include "frame/forms/form5.h"
#include "frame/forms/score_report.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/sound/sound.h"
#include "frame/strings.h"
#include "lessons/grammar/answer_table.h"
#include "lessons/grammar/grammar_widgets.h"
#include "lessons/lesson_buttons.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

TCW_Wpisywanie1Form* CW_Wpisywanie1Form = nullptr;

namespace {

// The boxes' coordinates leave this margin out: painting and WordRect add it, the mouse handlers
// subtract it. Changing one side alone would shift the clicks away from the words.
constexpr int kMargin = 10;  // the text box's inner margin

// A translation is italic whatever its own style says; bold comes from the style alone.
QFont BoxFont(const TGapStyle& s, bool translation) { return GrammarFont(s.Bold, s.Italic || translation); }

}  // namespace

// The text box: the words, gap boxes and sound spots as laid out.
class TGapTextView : public QWidget {
 public:
  explicit TGapTextView(TCW_Wpisywanie1Form* form) : QWidget(form), form_(form) {
    setObjectName(QStringLiteral("DXRamka"));
    // Needed for tips over words while no mouse button is held.
    setMouseTracking(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // In a lesson the background is a whole screen's picture with panels of
    // its own: the text box hides it; over a grammar background it shows
    // through a little.
    p.fillRect(rect(), QColor(255, 255, 255, form_->LessonLook() ? 255 : 200));
    p.setPen(QColor(0x8A, 0x8F, 0x98));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const auto& words = form_->gap_.Words();
    const bool checked = form_->gap_.Checked();
    for (const TGapBox& b : form_->boxes_) {
      const TGapWord& w = words[static_cast<size_t>(b.WordIndex)];
      // The same rectangle that WordRect returns, so the editor lies exactly on the painted gap.
      const QRect r(b.X + kMargin, b.Y + kMargin, b.W, GapLineHeight - 2);
      if (b.kind == TGapBox::Spot) {
        p.drawImage(r.topLeft(), SpeakerPicture(GapSpotWidth));
        continue;
      }
      p.setFont(BoxFont(b.Style, w.Translation));
      if (b.kind == TGapBox::Word) {
        p.setPen(w.Translation ? QColor(0x55, 0x55, 0x55) : Qt::black);
        // Translations are read in the Polish code page even when their style isn't marked Polish.
        p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, GrammarText(b.Text, b.Style.Polish || w.Translation));
        continue;
      }
      // A gap: its box, the answer; after the check the right one in green,
      // a wrong one corrected in red.
      p.setPen(QColor(0x1F, 0x3A, 0x5F));
      // Pale yellow before the check, then green for a right gap and red for a wrong one.
      p.setBrush(checked ? (w.RightFlag ? QColor(0xE6, 0xF5, 0xE0) : QColor(0xFD, 0xE4, 0xE0)) : QColor(0xFF, 0xFD, 0xF0));
      p.drawRect(r);
      p.setBrush(Qt::NoBrush);
      // The box is already painted; the text is left to the editor lying on top of it.
      if (form_->editing_ == b.WordIndex && form_->Edit1->isVisible()) continue;
      QString text = GrammarText(w.Text, false);
      if (checked && !w.RightFlag) {
        // The right answer takes the place of the learner's, which is still available as the tip
        // from WrongAnswer.
        text = GrammarText(w.RightAlternative(), false);
        p.setPen(QColor(0xC0, 0x00, 0x00));
      } else {
        p.setPen(checked ? QColor(0x1E, 0x7A, 0x1E) : Qt::black);
      }
      p.drawText(r.adjusted(6, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    }
  }
  // Over a corrected gap the learner's own answer shows as the tip; over a
  // word with a note, the note.
  void mouseMoveEvent(QMouseEvent* e) override {
    // Moves the point into the boxes' coordinates, which start inside the margin.
    const QPoint at = e->position().toPoint() - QPoint(kMargin, kMargin);
    QString tip;
    const auto& words = form_->gap_.Words();
    for (const TGapBox& b : form_->boxes_) {
      // Tests the full line height, so the 2 pixels below a painted box still belong to it.
      if (!QRect(b.X, b.Y, b.W, GapLineHeight).contains(at)) continue;
      const TGapWord& w = words[static_cast<size_t>(b.WordIndex)];
      // On a wrong gap the learner's answer goes before the note; a right gap with a note still
      // shows the note.
      if (w.Gap && form_->gap_.Checked() && !w.RightFlag) tip = GrammarText(w.WrongAnswer, false);
      else if (!w.Note.empty()) tip = GrammarText(w.Note, true);
      break;
    }
    // Set on each move, so leaving a word clears its tip with the empty string.
    setToolTip(tip);
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    const QPoint at = e->position().toPoint() - QPoint(kMargin, kMargin);
    for (const TGapBox& b : form_->boxes_) {
      if (!QRect(b.X, b.Y, b.W, GapLineHeight).contains(at)) continue;
      if (b.kind == TGapBox::Gap) form_->GapClick(b.WordIndex);
      if (b.kind == TGapBox::Spot) form_->SpotClick(b.Text);
      return;
    }
  }

 private:
  TCW_Wpisywanie1Form* form_;
};

TCW_Wpisywanie1Form::TCW_Wpisywanie1Form(QWidget* parent) : TForm(parent) {
  SetBoxLook(1024, 768, QColor(0x7D, 0x4E, 0xA8));
  auto image = [this](const char* name, int x, int y, int w, int h) {
    auto* i = new TImage(this);
    i->setObjectName(QString::fromLatin1(name));
    i->setGeometry(x, y, w, h);
    return i;
  };
  img_tlo = image("img_tlo", 20, 60, 984, 648);
  img_tlo->Stretch = true;
  img_logo = image("img_logo", 0, 0, 1024, 60);
  Image4 = image("Image4", 0, 60, 20, 648);
  Image5 = image("Image5", 1004, 60, 20, 648);
  Image1 = image("Image1", 0, 708, 1024, 60);
  img_nag = image("img_nag", 330, 18, 220, 26);
  img_lekcja = image("img_lekcja", 580, 16, 120, 30);
  img_pasek = image("img_pasek", 20, 716, 520, 26);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->hide();  // the background's name, for the course makers
  naviPanelLum41 = new TnaviPanelLum4(this);
  naviPanelLum41->setObjectName(QStringLiteral("naviPanelLum41"));
  naviPanelLum41->setGeometry(10, 62, 994, 44);  // where every lesson screen has its strip
  // Passes the chosen tab on to whoever set OnTabChosen; without a lesson there is nothing to
  // report.
  naviPanelLum41->Wybrano_Zakladke = [this](QObject*) {
    if (OnTabChosen && lesson_ > 0) OnTabChosen(lesson_, naviPanelLum41->SelectedTab());
  };
  naviPanelLum41->hide();
  view_ = new TGapTextView(this);
  DXRamka = view_;
  // A child of the text view, so WordRect's coordinates fit it directly. Panel1 below is a child
  // of the form and needs them translated.
  Edit1 = new QLineEdit(view_);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setFrame(false);
  Edit1->setStyleSheet(QStringLiteral("background: #FFF6C8;"));
  Edit1->setFont(GrammarFont());
  Edit1->installEventFilter(this);
  AttachAccentKeys(Edit1);
  Edit1->hide();
  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameShape(QFrame::Box);
  Panel1->setStyleSheet(QStringLiteral("QFrame#Panel1 { background: #FFFFF0; border: 2px solid #1F3A5F; }"));
  // The labels count from 1, the word's Alternatives from 0, hence the k - 1 wherever the two
  // meet.
  for (int k = 1; k <= GapAlternatives; ++k) {
    panel[k] = new TMLabel(Panel1);
    panel[k]->setObjectName(QStringLiteral("panel_%1").arg(k));
    panel[k]->setFont(GrammarFont());
    panel[k]->setCursor(Qt::PointingHandCursor);
    panel[k]->setStyleSheet(QStringLiteral("padding: 2px 6px;"));
    panel[k]->OnClick = [this, k](QObject*) { panelClick(k); };
  }
  Panel1->hide();
  lbl_opdowiedz = new QLabel(this);
  lbl_opdowiedz->setObjectName(QStringLiteral("lbl_opdowiedz"));
  lbl_opdowiedz->setGeometry(44, 660, 400, 24);
  lbl_opdowiedz->setFont(GrammarFont(true));
  lbl_opdowiedz->setCursor(Qt::PointingHandCursor);
  lbl_opdowiedz->installEventFilter(this);
  lbl_opdowiedz->hide();
  btn_sprawdz = StripButton(this, "btn_sprawdz", strip::CheckGrammar, [this] { btn_sprawdzClick(); });
  btn_sprawdz->move(560, 718);
  btn_gramatyka = StripButton(this, "btn_gramatyka", strip::Grammar, [] {});
  btn_gramatyka->move(730, 716);
  const TLessonButtons b = MakeLessonButtons(this, "lbl_exit", [this] { lbl_opdowiedzClick(); }, [this] { lbl_exitClick(); });
  MoveLessonButtons(b, {870, 716}, {800, 716}, {940, 716});
  btn_help = b.Help;
  btn_slownik = b.Dictionary;
  lbl_exit = b.Exit;
}

void TCW_Wpisywanie1Form::FormCreate() {}

// Loads the exercise of the grammar control read last, so GrammarControl must be filled first. A
// lesson number above 0 gives the lesson look with the tab strip and green buttons; otherwise the
// screen gets the grammar look with blue buttons and the grammar button. The words must be parsed
// before Layout, which ends the load.
void TCW_Wpisywanie1Form::LoadGapText(const std::string& id, TGapMode mode, int lesson) {
  loaded_ = id;
  mode_ = mode;
  lesson_ = lesson;
  sheet_ = TGrammarSheet::From(GrammarControl);
  // The look.
  const std::string folder = ExeDir + LangDir;
  const bool inLesson = lesson > 0;
  // The letter that ends the frame pictures' names, such as form4_goraW.bmp in a lesson and
  // form4_goraG.bmp outside one.
  const char* twin = inLesson ? "W" : "G";
  naviPanelLum41->setVisible(inLesson);
  // Loaded with the first lesson and then kept; grammar exercises never need these pictures.
  if (inLesson && !naviPictures_) naviPictures_ = LoadNaviPictures(*naviPanelLum41, DataDir + "Gfx\\navi\\");
  btn_gramatyka->setVisible(!inLesson);
  img_lekcja->setVisible(inLesson);
  if (inLesson) img_lekcja->LoadFromFile(folder + "gfx\\lekcja_" + IntToStr(lesson) + ".bmp");
  SetLessonButtonColour({btn_help, btn_slownik, lbl_exit}, inLesson ? TLessonColour::Green : TLessonColour::Blue);
  img_nag->LoadFromFile(folder + (inLesson ? "gfx\\nag_wstep.bmp" : "gfx\\nag_gramatyka.bmp"));
  img_logo->LoadFromFile(folder + "Gfx\\form4_gora" + twin + ".bmp");
  Image4->LoadFromFile(folder + "Gfx\\form4_left" + twin + ".bmp");
  Image5->LoadFromFile(folder + "Gfx\\form4_right" + twin + ".bmp");
  Image1->LoadFromFile(folder + "Gfx\\form4_down" + twin + ".bmp");
  if (inLesson) {
    background_ = DataDir + "gfx\\Wprow_tlo\\WprowWpis_" + Copy(id, 22, 5) + ".bmp";
    // Set before the fallback, so the label names the picture that was looked for even when the
    // blank one is shown.
    Label1->setText(platform::Ui(background_));
    if (!platform::FileExists(background_)) background_ = DataDir + "gfx\\Wprow_tlo\\czyste.bmp";
  } else {
    background_ = GrammarBackgroundPath(sheet_.Picture);
    Label1->setText(platform::Ui(background_));
  }
  img_tlo->LoadFromFile(background_);
  // In a lesson the box starts at 116, below the tab strip that ends at 62 + 44 = 106. Both
  // versions end at 646, clear of the result line at 660.
  view_->setGeometry(40, inLesson ? 116 : 80, 944, inLesson ? 530 : 566);
  // The text: read once per load.
  gap_.OnMessage = [](const std::string& m) { platform::ShowMessage(platform::Ui(m)); };
  // All items are parsed into the same gap_, so the previous text has to go first. Ids without an
  // entry are passed over.
  gap_.Reset();
  for (int id_ : sheet_.ItemIds)
    if (const TGrammarItem* item = FindGrammarItem(id_)) gap_.Parse(GrammarTextOf(*item), sheet_.HideGaps);
  // Shuffled here and not when a list opens, so a gap's choices keep their order each time it is
  // clicked.
  if (mode == TGapMode::Choice) gap_.ShuffleChoices();
  ShowTypingHint();
  CorrectCount = WrongCount = 0;
  // Dropped without a commit: the editor may still hold text from the previous exercise, and its
  // word number would now point into the new words.
  editing_ = choosing_ = -1;
  Edit1->hide();
  Panel1->hide();
  lbl_opdowiedz->hide();
  btn_sprawdz->show();
  Layout();
}

// Places the words anew for the view's inner width, 944 - 2 * 10 = 924 pixels, measuring texts in
// the font they are drawn with. It replaces boxes_, so rectangles taken from WordRect earlier may
// no longer fit.
void TCW_Wpisywanie1Form::Layout() {
  const int width = view_->width() - 2 * kMargin;
  boxes_ = LayoutGapText(gap_.Words(), width, [](const std::string& text, const TGapStyle& s) {
    return QFontMetrics(BoxFont(s, false)).horizontalAdvance(GrammarText(text, s.Polish));
  });
  view_->update();
}

// The rectangle of a word's first box in the text view's coordinates, margin included; an empty
// one when the word has no box.
QRect TCW_Wpisywanie1Form::WordRect(int word) const {
  for (const TGapBox& b : boxes_)
    if (b.WordIndex == word) return QRect(b.X + kMargin, b.Y + kMargin, b.W, GapLineHeight - 2);
  return {};
}

// Stores the editor's text in its gap, closes the editor and lays the text out again. With no gap
// open it does nothing, so callers needn't ask first.
void TCW_Wpisywanie1Form::CommitEdit() {
  if (editing_ < 0) return;
  gap_.SetAnswer(editing_, platform::FromUnicode(Edit1->text(), CourseCodePage()));
  editing_ = -1;
  Edit1->hide();
  Layout();
}

// Opens a gap for an answer: the editor in typing mode, the list of alternatives in choice mode.
// After the check, and for words that aren't gaps, nothing happens.
void TCW_Wpisywanie1Form::GapClick(int word) {
  if (gap_.Checked() || word < 0 || word >= static_cast<int>(gap_.Words().size())) return;
  const TGapWord& w = gap_.Words()[static_cast<size_t>(word)];
  if (!w.Gap) return;
  if (mode_ == TGapMode::Typing) {
    // Must come before editing_ changes, or the old text would go into the new gap. It also lays
    // the text out again, so WordRect is asked afterwards.
    CommitEdit();
    editing_ = word;
    const QRect r = WordRect(word);
    // One pixel in on each side keeps the gap's border visible around the editor.
    Edit1->setGeometry(r.adjusted(1, 1, -1, -1));
    Edit1->setText(GrammarText(w.Text, false));
    Edit1->show();
    Edit1->setFocus();
    view_->update();
    return;
  }
  choosing_ = word;
  // The labels are measured first and then all get the widest one's width, at least 80, so each
  // line of the list can be clicked over its full length.
  int widest = 80;
  for (int k = 1; k <= GapAlternatives; ++k) {
    const bool used = k <= w.AlternativeCount;
    panel[k]->setVisible(used);
    if (!used) continue;
    panel[k]->setText(GrammarText(Trim(w.Alternatives[static_cast<size_t>(k - 1)]), false));
    panel[k]->adjustSize();
    widest = std::max(widest, panel[k]->width());
  }
  int y = 4;
  // Lines are 24 high and 26 apart: three alternatives sit at y 4, 30 and 56, y ends at 82 and the
  // panel becomes 86 high.
  for (int k = 1; k <= w.AlternativeCount; ++k) {
    panel[k]->setGeometry(4, y, widest, 24);
    y += 26;
  }
  Panel1->resize(widest + 8, y + 4);
  const QRect r = WordRect(word).translated(view_->pos());
  // Opens below the gap but moves left when it would pass the form's edge: on a 1024 pixel form a
  // list 200 wide starts at 820 at most.
  Panel1->move(std::min(r.left(), width() - Panel1->width() - 4), r.bottom() + 4);
  Panel1->show();
  Panel1->raise();
}

// Stores the alternative under label k, trimmed just as the label shows it, then closes the list.
// Without an open list the click is ignored, so choosing_ is a valid word number when it is used.
void TCW_Wpisywanie1Form::panelClick(int k) {
  if (choosing_ < 0 || k < 1 || k > GapAlternatives) return;
  const TGapWord& w = gap_.Words()[static_cast<size_t>(choosing_)];
  if (k <= w.AlternativeCount) gap_.SetAnswer(choosing_, Trim(w.Alternatives[static_cast<size_t>(k - 1)]));
  choosing_ = -1;
  Panel1->hide();
  Layout();
}

std::string TCW_Wpisywanie1Form::SpotPath(const std::string& name) {
  // The name comes without an extension: "abc" gives sample_wstep\abc.wav under DataDir. An empty
  // name gives an empty path.
  return name.empty() ? std::string() : DataDir + "sample_wstep\\" + name + ".wav";
}

void TCW_Wpisywanie1Form::SpotClick(const std::string& name) {
  if (!name.empty()) PlayFile(SpotPath(name), false);
}

void TCW_Wpisywanie1Form::btn_sprawdzClick() {
  // One check per load: the button goes with it.
  if (gap_.Checked()) return;
  Panel1->hide();
  PlayUISound("butony");
  // Hidden while the text is committed, checked and laid out, so the steps in between don't show.
  view_->hide();
  // Puts the text of a gap still open into gap_; after Check it would come too late to be counted.
  CommitEdit();
  gap_.Check(mode_);
  btn_sprawdz->hide();
  CorrectCount = gap_.RightCount();
  // Gaps left empty count as wrong unless Check marked them right: with 10 gaps and 7 right ones
  // this is 3.
  WrongCount = gap_.GapCount() - gap_.RightCount();
  ShowResultLine(lbl_opdowiedz, gap_.AllRight());
  lbl_opdowiedz->raise();
  // The check can change the words on show, since wrong gaps now display the right answer, so the
  // boxes are worked out again before the view returns.
  Layout();
  view_->show();
  ShowScore(CurrentExerciseId, ExerciseTypeCode, CorrectCount, WrongCount, gap_.GapCount());
}

// Serves the result line, the help button and F5 after the check with the same text.
void TCW_Wpisywanie1Form::lbl_opdowiedzClick() { CallShowInfoBox(GetText(82)); }

void TCW_Wpisywanie1Form::lbl_exitClick() {
  PlayUISound("koniec");
  close();
}

void TCW_Wpisywanie1Form::ShowTypingHint() {
  // The strip tells how to move between typed gaps: in choice mode the
  // gaps are clicked and nothing is typed, so it stays hidden.
  const std::string strip = AccentStripPath(InstallLanguage);
  // The tests run from left to right, so the picture is loaded only in typing mode and for a known
  // language; a failed load hides the strip as well.
  img_pasek->setVisible(mode_ == TGapMode::Typing && !strip.empty() && img_pasek->LoadFromFile(strip));
}

void TCW_Wpisywanie1Form::FormShow() {
  SetLessonButtonHints({btn_help, btn_slownik, lbl_exit});
  for (auto* b : {btn_sprawdz, btn_gramatyka, btn_slownik, btn_help, lbl_exit}) b->SetBitmapNormal(b->BitmapNormal());
  // Picks the strip again at each show, from the mode of the last load and the present install
  // language.
  ShowTypingHint();
  CentreOnScreen();
}

bool TCW_Wpisywanie1Form::eventFilter(QObject* o, QEvent* e) {
  if (o == Edit1 && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      NextGap();
      // Keeps Tab from moving the focus and Enter from reaching the line edit, so both just lead
      // to the next gap.
      return true;
    }
  }
  if (o == lbl_opdowiedz && e->type() == QEvent::MouseButtonRelease) {
    lbl_opdowiedzClick();
    return true;
  }
  return TForm::eventFilter(o, e);
}

// Saves the open gap and opens the next one in text order. There is no wrap: after the last gap
// the editor simply stays closed.
void TCW_Wpisywanie1Form::NextGap() {
  // Remembered first, because CommitEdit sets editing_ back to -1. From word 4 the search starts
  // at 5; with no gap open it starts at 0.
  const int from = editing_;
  CommitEdit();
  const auto& words = gap_.Words();
  for (size_t i = static_cast<size_t>(from + 1); i < words.size(); ++i)
    if (words[i].Gap) {
      GapClick(static_cast<int>(i));
      return;
    }
}

void TCW_Wpisywanie1Form::keyPressEvent(QKeyEvent* e) {
  // Before the check F5 is left to the base form.
  if (e->key() == Qt::Key_F5 && gap_.Checked()) {
    lbl_opdowiedzClick();
    return;
  }
  TForm::keyPressEvent(e);
}
