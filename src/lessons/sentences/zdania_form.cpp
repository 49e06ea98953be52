/*
 * Shows one shuffled sentence at a time and turns drags and button presses into calls on
 * ordering_, which holds the words, counts and flags that the screen is redrawn from. A start
 * method must fill ordering_ before ShowStat and ShowSentence read it. Painting stores the word
 * rectangles in rects_ and basketRects_, and hit tests read them, so a press is matched with the
 * layout last drawn. A drag runs from Drag through the mouse moves in eventFilter to Drop, with
 * dragged_ (1-based, 0 for none) as its state. Voice takes run beside this, and both the button
 * release and Timer1 end them through StopTake.
 */
#include "lessons/sentences/zdania_form.h"

#include "frame/controls/image_controls.h"
#include "frame/controls/navi_panel.h"
#include "frame/controls/transparent_button.h"
#include "frame/data/course_items.h"
#include "frame/data/text_catalogue.h"
#include "frame/data/word_sets.h"
#include "frame/forms/dictionary.h"
#include "frame/forms/button_strips.h"
#include "frame/forms/answer_popup.h"
#include "frame/forms/score_report.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/pictures.h"
#include "frame/sound/sound.h"
#include "frame/strings.h"
#include "frame/text_services.h"
#include "frame/type_codes.h"
#include "lessons/engine/engine_session.h"
#include "lessons/engine/screen_parts.h"
#include "lessons/lesson_buttons.h"
#include "lessons/voice/recorder.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

TZdaniaForm* ZdaniaForm = nullptr;

namespace {

constexpr int kRecordMs = 15000;
// Entry 0 is a filler so that the tab number is the index: tab 2 stands at x = 211.
constexpr int kTabLeft[] = {0, 10, 211, 414};
constexpr int kTabTop = 92;

QFont WordFont() { return VerdanaFont(14); }

// ordering_ keeps its words as bytes; they are decoded with the course's code page only for
// display. Instructions and translations go through platform::Ui instead.
QString Course(const std::string& bytes) { return platform::ToUnicode(bytes, CourseCodePage()); }

}  // namespace

TZdaniaForm::TZdaniaForm(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("ZdaniaForm"));
  SetClientSize(1024, 768);
  setFocusPolicy(Qt::StrongFocus);
  // Captures nothing and reads the two globals when the score is reported, so they must still
  // describe this exercise at that moment.
  ordering_.Report = [](int right, int wrong, int total) {
    ShowScore(CurrentExerciseId, ExerciseTypeCode, right, wrong, total);
  };

  Image1 = new TImage(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(0, 0, 1024, 768);
  Image1->Stretch = true;
  img_logo = new TImage(this);
  img_logo->setObjectName(QStringLiteral("img_logo"));
  img_logo->setGeometry(0, 0, 1024, 56);
  for (int i = 1; i <= 3; ++i) {
    auto* t = new TImage(this);
    t->setObjectName(QStringLiteral("zak_%1").arg(i));
    t->Tag = i;
    t->SetAutoSize(true);
    t->Transparent = true;
    t->setCursor(Qt::PointingHandCursor);
    t->OnClick = [this, i](QObject*) { TabClick(i); };
    t->hide();
    zak[static_cast<size_t>(i)] = t;
  }
  naviPanelLum41 = new TnaviPanelLum4(this);
  naviPanelLum41->setObjectName(QStringLiteral("naviPanelLum41"));
  naviPanelLum41->move(10, 62);
  // The score goes out before GoToStep, because the new step may call a start method, which resets
  // the counts.
  naviPanelLum41->Wybrano_Zakladke = [this](QObject*) {
    if (!intro_) return;
    ReportSoFar();
    if (GoToStep) GoToStep(naviPanelLum41->SelectedTab());
  };
  naviPanelLum41->hide();

  const QFont instr = VerdanaFont(12, true);
  lbl_polecenie = NamedLabel(this, "lbl_polecenie", QRect(60, 150, 700, 28), instr);

  auto* words = new TScreenBox(this);
  // The paint callback is set through the local pointer, since pb_tresc is a plain QWidget*
  // without OnPaint.
  words->OnPaint = [this](QPainter& p) { PaintWords(p); };
  pb_tresc = words;
  pb_tresc->setObjectName(QStringLiteral("pb_tresc"));
  pb_tresc->setGeometry(60, 190, 700, 160);
  pb_tresc->setStyleSheet(QStringLiteral("background: white;"));
  pb_tresc->setAutoFillBackground(true);
  // Both word boxes send their mouse events through the form's eventFilter, which handles dragging
  // between them in one place.
  pb_tresc->installEventFilter(this);
  auto* basket = new TScreenBox(this);
  basket->OnPaint = [this](QPainter& p) { PaintBasket(p); };
  pb_kosz = basket;
  pb_kosz->setObjectName(QStringLiteral("pb_kosz"));
  pb_kosz->setGeometry(60, 520, 700, 130);
  pb_kosz->setAutoFillBackground(true);
  pb_kosz->installEventFilter(this);
  auto* basketCaption = new QLabel(QStringLiteral("Kosz"), this);
  basketCaption->setGeometry(60, 498, 200, 20);
  basketCaption->setFont(instr);

  shape1 = new QLabel(this);
  shape1->setObjectName(QStringLiteral("shape1"));
  shape1->setStyleSheet(QStringLiteral("background: #d02020;"));
  shape1->hide();
  Shape2 = new QLabel(this);
  Shape2->setObjectName(QStringLiteral("Shape2"));
  Shape2->setStyleSheet(QStringLiteral("border: 2px solid #2060c0;"));
  // The frame lies over the word it marks; without this attribute it would take the mouse press
  // meant for that word.
  Shape2->setAttribute(Qt::WA_TransparentForMouseEvents);
  Shape2->hide();
  MLabel1 = new QLabel(this);
  MLabel1->setObjectName(QStringLiteral("MLabel1"));
  MLabel1->setFont(WordFont());
  MLabel1->setStyleSheet(QStringLiteral("background: #fff4c0; border: 1px solid #a08020; padding: 1px 4px;"));
  MLabel1->setAttribute(Qt::WA_TransparentForMouseEvents);
  MLabel1->hide();

  lbl_odp = NamedLabel(this, "lbl_odp", QRect(120, 370, 640, 30), WordFont());
  lbl_tlumaczenie = NamedLabel(this, "lbl_tlumaczenie", QRect(120, 404, 640, 28), VerdanaFont(12, false, true));
  img_ok = new QLabel(QStringLiteral("\u2714"), this);
  img_ok->setObjectName(QStringLiteral("img_ok"));
  img_bad = new QLabel(QStringLiteral("\u2718"), this);
  img_bad->setObjectName(QStringLiteral("img_bad"));
  for (QLabel* v : {img_ok, img_bad}) {
    v->setGeometry(66, 362, 48, 48);
    v->setAlignment(Qt::AlignCenter);
  }
  img_ok->setStyleSheet(QStringLiteral("color:#1a8f2a; font: bold 30pt 'DejaVu Sans';"));
  img_bad->setStyleSheet(QStringLiteral("color:#c0392b; font: bold 30pt 'DejaVu Sans';"));

  lbl_Stat = new QLabel(this);
  lbl_Stat->setObjectName(QStringLiteral("lbl_Stat"));
  lbl_Stat->setGeometry(790, 160, 180, 72);
  lbl_Stat->setStyleSheet(QStringLiteral("background: rgba(255,255,255,200); padding: 4px;"));

  // Check and Next share one handler and, in SetButtons, one position. The waiting flag in
  // ordering_ decides what a press does, and only one of the two is shown at a time.
  btn_sprawdz = StripButton(this, "btn_sprawdz", strip::Check, [this] { btn_sprawdzClick(); });
  btn_next = StripButton(this, "btn_next", strip::Next, [this] { btn_sprawdzClick(); });
  btn_play = StripButton(this, "btn_play", strip::Speaker, [this] { btn_playClick(); }, u8"Odtwórz nagranie");
  const TLessonButtons b = MakeLessonButtons(this, "btn_exit", [this] { btn_helpClick(); }, [this] { btn_exitClick(); },
                                             TLessonColour::Orange, "btn_slownik2");
  btn_exit = b.Exit;
  btn_help = b.Help;
  btn_slownik2 = b.Dictionary;

  K_Nagraj = new TImage(this);
  K_Nagraj->setObjectName(QStringLiteral("K_Nagraj"));
  K_Nagraj->setGeometry(850, 250, 40, 40);
  K_Nagraj->Transparent = true;
  K_Nagraj->setToolTip(QStringLiteral("Nagraj"));
  K_Nagraj->OnMouseDown = [this](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
    if (b == Qt::LeftButton) K_NagrajDown();
  };
  K_Nagraj->OnMouseUp = [this](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
    if (b == Qt::LeftButton) K_NagrajUp();
  };

  Timer1 = new QTimer(this);
  // One timeout ends one take; a repeating timer would go on firing after it.
  Timer1->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

void TZdaniaForm::FormCreate() { LoadNaviPictures(*naviPanelLum41, DataDir + "Gfx\\navi\\"); }

void TZdaniaForm::SetButtons(TLessonColour colour) {
  SetLessonButtonColour({btn_help, btn_slownik2, btn_exit}, colour);
  btn_sprawdz->SetBitmapNormal(strip::Check);
  btn_next->SetBitmapNormal(strip::Next);
  btn_play->SetBitmapNormal(strip::Speaker);
  btn_sprawdz->move(60, 440);
  btn_next->move(60, 440);
  btn_play->move(800, 254);
  // Placed from right to left, as each position needs the x of the button before it. With an exit
  // button 100 wide and a help button 80 wide, exit lands at 904 and help at 816.
  btn_exit->move(1024 - btn_exit->width() - 20, 720);
  btn_help->move(btn_exit->x() - btn_help->width() - 8, 720);
  btn_slownik2->move(btn_help->x() - btn_slownik2->width() - 8, 720);
}

void TZdaniaForm::StartSentenceLesson(const QImage& background) {
  intro_ = false;
  lbl_tlumaczenie->hide();
  btn_next->hide();
  btn_sprawdz->show();
  SetButtons(TLessonColour::Orange);
  naviPanelLum41->hide();
  lbl_Stat->show();
  if (background.isNull())
    Image1->LoadFromFile(ProgramDir + LangDir + "Gfx\\dzial_cw_" + IntToStr(CurrentTopic) + ".bmp");
  else
    Image1->SetPicture(background);

  std::vector<TOrderSentence> sentences;
  // Counts from 1, like the item list it reads, and stops at the list's capacity even if the count
  // is larger.
  for (int i = 1; i <= SelectedItems.Count && i <= SelectedItemCapacity; ++i) {
    const int index = ExerciseItemList[static_cast<size_t>(i)];
    // An entry that points outside the item table is skipped, so fewer sentences than selected
    // items may reach ordering_.
    if (index < 1 || index > CourseItemTable.Count) continue;
    const TCourseItem& it = CourseItemTable[index];
    sentences.push_back({it.Recording.str(), it.Text.str(), it.Translation.str()});
  }
  const std::string lang = ProgramDir + LangDir;
  for (int i = 1; i <= 3; ++i) {
    // Tab 2 stands for this screen and gets the picture zda_2a.bmp; the others get zda_1.bmp and
    // zda_3.bmp. TabClick ignores tab 2 for the same reason.
    zak[static_cast<size_t>(i)]->LoadFromFile(lang + "Gfx\\zda_" + IntToStr(i) + (i == 2 ? "a.bmp" : ".bmp"));
    zak[static_cast<size_t>(i)]->move(kTabLeft[i], kTabTop);
    zak[static_cast<size_t>(i)]->show();
  }
  img_logo->LoadFromFile(lang + "Gfx\\form4_gora.bmp");
  lbl_polecenie->setText(QStringLiteral("Ułóż zdanie z rozsypanych wyrazów."));
  // Has to come before the two calls below: ShowStat reads the fresh counts, and ShowSentence
  // plays the sentence that Start made current.
  ordering_.Start(std::move(sentences));
  ShowStat();
  ShowSentence();
}

void TZdaniaForm::StartSentenceIntro(const std::string& id) {
  intro_ = true;
  SetButtons(TLessonColour::Green);
  naviPanelLum41->show();
  for (int i = 1; i <= 3; ++i) zak[static_cast<size_t>(i)]->hide();
  img_logo->LoadFromFile(ProgramDir + LangDir + "Gfx\\logo_wstep.bmp");
  const std::string own = DataDir + "gfx\\Wprow_tlo\\WprowZda_" + id + ".bmp";
  // A step may have a background of its own, named after its id; without that file the common one
  // is used.
  Image1->LoadFromFile(platform::FileExists(own) ? own : DataDir + "gfx\\Wprow_tlo\\czyste.bmp");
  lbl_tlumaczenie->hide();
  btn_next->hide();
  btn_sprawdz->show();

  const TIntroRecord* record = nullptr;
  // There is no break, so with duplicate ids the last record wins. The sentence search further
  // down stops at the first match.
  for (int i = 1; i <= IntroTable.Count; ++i)
    if (IntroTable.Items[static_cast<size_t>(i)].Id == id) record = &IntroTable.Items[static_cast<size_t>(i)];
  if (!record) {
    platform::ShowMessage(platform::Ui(platform::UiBytes("Nie odnaleziono MC w Wprowadzajacych!!! Id=") + id));
    // Starting with an empty list drops the sentences of an earlier lesson; Count() is then 0 and
    // btn_playClick returns at once.
    ordering_.Start({});
    return;
  }
  // The instruction line ends with its field's "=".
  std::string instruction = Trim(std::string(record->Instruction));
  if (!instruction.empty() && instruction.back() == '=') instruction.pop_back();
  lbl_polecenie->setText(platform::Ui(instruction));
  std::vector<TOrderSentence> sentences;
  // Only a view that is shortened from the front, so the record's text has to stay unchanged while
  // the loop runs.
  std::string_view rest = record->Content;
  // Takes the ids between "=" signs. "a=b=" gives "a", then "b", and the empty rest ends the loop;
  // in "a==b" the empty id is skipped. An id with no "=" after it takes all that is left and is
  // the last one.
  while (!rest.empty()) {
    const size_t eq = rest.find('=');
    const std::string sid = Trim(rest.substr(0, eq));
    rest = eq == std::string_view::npos ? std::string_view() : rest.substr(eq + 1);
    if (sid.empty()) continue;
    for (int i = 1; i <= IntroSentenceTable.Count; ++i) {
      const TIntroSentence& s = IntroSentenceTable.Items[static_cast<size_t>(i)];
      if (s.Id != sid) continue;
      // The id serves as the sound key too: btn_playClick builds the name of the .wav file from
      // it. An id not found in the table adds no sentence.
      sentences.push_back({sid, DecodeSpecialChars(s.Text), std::string(s.Translation)});
      break;
    }
  }
  ordering_.Start(std::move(sentences));
  lbl_Stat->show();
  ShowStat();
  ShowSentence();
}

// Clears what the last check and drag left on the screen, then shows and plays the current
// sentence of ordering_, which it doesn't change. update() only schedules painting, so rects_
// keeps the old layout until the boxes are painted.
void TZdaniaForm::ShowSentence() {
  Timer1->stop();
  img_ok->hide();
  img_bad->hide();
  lbl_odp->clear();
  lbl_tlumaczenie->hide();
  Shape2->hide();
  shape1->hide();
  MLabel1->hide();
  dragged_ = 0;
  pb_tresc->show();
  pb_tresc->update();
  pb_kosz->update();
  if (ordering_.Count() > 0) btn_playClick();
}

void TZdaniaForm::ShowStat() {
  const int total = intro_ ? ordering_.Count() : SelectedItems.Count;
  QString s = platform::Ui(EngineStatText(ordering_.Right(), ordering_.Wrong(), total));
  // The label breaks plain text at line feeds, so carriage returns are replaced.
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  lbl_Stat->setText(s);
}

void TZdaniaForm::btn_playClick() {
  // CurrentSentence() indexes with current_ - 1 and has no check of its own, so an empty exercise
  // must leave here.
  if (ordering_.Count() == 0) return;
  const std::string& key = ordering_.CurrentSentence().soundKey;
  // An introductory sentence has its .wav file directly under the data directory; for a set,
  // RecordingPathOf finds the path from the item's recording name.
  if (intro_)
    PlaySample(DataDir + "zdania_wstep\\" + key + ".wav");
  else
    PlayFile(RecordingPathOf(key, 0), false);
}

void TZdaniaForm::btn_sprawdzClick() {
  // Read before Check(), which acts on this flag and may change it: the old value tells whether
  // the call moved to another sentence or checked the words.
  const bool next = ordering_.WaitingForNext();
  if (!ordering_.Check()) return;
  if (next) {
    btn_next->hide();
    btn_sprawdz->show();
    ShowSentence();
    return;
  }
  const bool right = ordering_.LastRight();
  // A right answer is shown as the learner arranged it, a wrong one is replaced by the stored
  // sentence.
  lbl_odp->setText(Course(right ? ordering_.Answer() : Trim(ordering_.CurrentSentence().sentence)));
  img_ok->setVisible(right);
  img_bad->setVisible(!right);
  lbl_tlumaczenie->setText(platform::Ui(ordering_.CurrentSentence().translation));
  lbl_tlumaczenie->show();
  ShowStat();
  if (ordering_.WaitingForNext()) {
    btn_sprawdz->hide();
    btn_next->show();
  }
  // Once every sentence is solved Check() does nothing, so the button is taken away.
  if (ordering_.Finished()) btn_sprawdz->hide();
}

// Sends the score of an exercise that was started but not finished. It reads ExerciseTypeCode and
// the counts, so it must run before either is changed for the next exercise.
void TZdaniaForm::ReportSoFar() {
  const int code = ExerciseTypeCode;
  // Relies on the numeric order of the type codes: both ends and the codes between them count as
  // exercises of a set.
  const bool fromSet = code >= TypeCode::WordRecognition && code <= TypeCode::SentenceOrdering;
  if (ordering_.Started() && !ordering_.Finished() && (fromSet || code == TypeCode::IntroSentences))
    ShowScore(CurrentExerciseId, code, ordering_.Right(), ordering_.Wrong(), ordering_.Count());
}

void TZdaniaForm::btn_exitClick() {
  PlayUISound("koniec");
  ReportSoFar();
  close();
}

void TZdaniaForm::btn_helpClick() {
  PlayUISound("butony");
  CallShowInfoBox(GetText(100));
}

void TZdaniaForm::TabClick(int tab) {
  if (intro_ || tab == 2) return;
  // Must precede the next line, or the score would be booked under the type of the tab being
  // opened.
  ReportSoFar();
  ExerciseTypeCode = tab == 1 ? TypeCode::SentenceSet : TypeCode::SentenceTranslation;
  if (ShowEngineTab) ShowEngineTab(tab);
  close();
}

// ---- Recording -------------------------------------------------------------

void TZdaniaForm::K_NagrajDown() {
  K_Nagraj->SetPicture(recordPressedPicture_);
  // StopTake opens the new take with this same player, so whatever it still holds is closed first.
  Form5Player().Close();
  // Limits a take to 15 seconds, even if the button is held longer.
  Timer1->setInterval(kRecordMs);
  Timer1->start();
  StartRecording();
}

void TZdaniaForm::K_NagrajUp() {
  // If the timer has already ended the take, the release that follows finds no recording and does
  // nothing.
  if (IsRecording()) StopTake();
}

void TZdaniaForm::Timer1Timer() {
  if (IsRecording()) StopTake();
}

// Ends the take and checks it as the engine does: a take of ShortestTakeMs or more
// is played, a shorter one is refused with text 54.
void TZdaniaForm::StopTake() {
  // After a release at 4 seconds the timer would still have 11 to run; it is stopped with the take
  // it belongs to.
  Timer1->stop();
  K_Nagraj->SetPicture(recordPicture_);
  StopRecording();
  TMediaPlayer& player = Form5Player();
  player.FileName = WorkDir + "tmp1.wav";
  // The recording is stopped by now, so the file can be opened and measured. A file that doesn't
  // open is treated like a take that is too short.
  if (player.Open() && player.Length() >= ShortestTakeMs) {
    PlayFile(WorkDir + "tmp1.wav", false);
  } else {
    player.Close();
    CallShowInfoBox(GetText(54));
  }
}

// ---- Words -------------------------------------------------------------------

void TZdaniaForm::PaintWords(QPainter& p) {
  const QFont f = WordFont();
  p.setFont(f);
  const QFontMetrics fm(f);
  // Built anew at each paint: entry i belongs to word i + 1. WordAt and eventFilter depend on this
  // match.
  rects_.clear();
  int x = 4, y = 4;
  // A new line is 20 pixels lower (more when the font is taller).
  const int lineHeight = std::max(fm.height(), 20);
  const auto& words = ordering_.Words();
  for (size_t i = 0; i < words.size(); ++i) {
    const QString w = Course(words[i]);
    const int width = fm.horizontalAdvance(w + QLatin1Char(' '));
    // Wraps when the word and its blank don't fit: at x = 650 with width 60, 710 exceeds 700, so
    // the word goes to x = 4 one line down. The test x > 4 keeps a word wider than the box from
    // leaving an empty line before it.
    if (x > 4 && x + width > pb_tresc->width()) {
      x = 4;
      y += lineHeight;
    }
    rects_.push_back(QRect(x, y, fm.horizontalAdvance(w), fm.height()));
    // Both lists number their words from 1, so the index alone isn't enough: dragFromBasket_ tells
    // which list shows the greyed word.
    p.setPen(static_cast<int>(i + 1) == dragged_ && !dragFromBasket_ ? QColor(0x80, 0x80, 0x80) : QColor(Qt::black));
    p.drawText(x, y + fm.ascent(), w);
    x += width;
  }
}

void TZdaniaForm::PaintBasket(QPainter& p) {
  p.fillRect(pb_kosz->rect(), QColor(0xF5, 0xEF, 0xE0));
  p.setPen(QColor(0xA0, 0x90, 0x70));
  p.drawRect(pb_kosz->rect().adjusted(0, 0, -1, -1));
  const QFont f = WordFont();
  p.setFont(f);
  const QFontMetrics fm(f);
  // Same layout as in PaintWords, with a margin of 6 and 4 more pixels between lines; entry i
  // belongs to basket word i + 1.
  basketRects_.clear();
  int x = 6, y = 6;
  const auto& words = ordering_.Basket();
  for (size_t i = 0; i < words.size(); ++i) {
    const QString w = Course(words[i]);
    const int width = fm.horizontalAdvance(w + QLatin1Char(' '));
    if (x > 6 && x + width > pb_kosz->width()) {
      x = 6;
      y += fm.height() + 4;
    }
    basketRects_.push_back(QRect(x, y, fm.horizontalAdvance(w), fm.height()));
    p.setPen(static_cast<int>(i + 1) == dragged_ && dragFromBasket_ ? QColor(0x80, 0x80, 0x80) : QColor(Qt::black));
    p.drawText(x, y + fm.ascent(), w);
    x += width;
  }
}

int TZdaniaForm::WordAt(const QPoint& pt) const {
  // Each rectangle is widened by 8 pixels to the right so that the gap after a word still hits it:
  // a word 40 wide at x = 4 answers from 4 to 51. Where two overlap, the earlier word wins.
  for (size_t i = 0; i < rects_.size(); ++i)
    if (rects_[i].adjusted(0, 0, 8, 0).contains(pt)) return static_cast<int>(i + 1);
  return 0;
}

// Needs no widening, as basket words are picked up but are no drop targets of their own.
int TZdaniaForm::BasketWordAt(const QPoint& pt) const {
  for (size_t i = 0; i < basketRects_.size(); ++i)
    if (basketRects_[i].contains(pt)) return static_cast<int>(i + 1);
  return 0;
}

// Picks up a word if the sentence isn't checked yet. Index 0, a miss from the hit tests, is
// refused; of five entries in the sentence only 1 to 4 can be dragged. The floating label gets its
// text here but appears with the first mouse move, so a mere click doesn't flash it.
void TZdaniaForm::Drag(bool fromBasket, int index) {
  const auto& list = fromBasket ? ordering_.Basket() : ordering_.Words();
  // The placeholder is a target only.
  const int last = fromBasket ? static_cast<int>(list.size()) : static_cast<int>(list.size()) - 1;
  if (ordering_.Checked() || index < 1 || index > last) return;
  dragged_ = index;
  dragFromBasket_ = fromBasket;
  MLabel1->setText(Course(list[static_cast<size_t>(index - 1)]));
  MLabel1->adjustSize();
  pb_tresc->update();
  pb_kosz->update();
}

// Ends a drag. From the basket back onto the basket, or onto no word (target 0), nothing moves;
// the other cases go to ordering_. The clean-up below runs for each of them, so no drag stays half
// open.
void TZdaniaForm::Drop(bool onBasket, int target) {
  if (dragged_ == 0) return;
  if (onBasket) {
    if (!dragFromBasket_) ordering_.DropWordOnBasket(dragged_);
  } else if (target >= 1) {
    if (dragFromBasket_)
      ordering_.DropBasketOnWord(dragged_, target);
    else
      ordering_.DropWordOnWord(dragged_, target);
  }
  dragged_ = 0;
  MLabel1->hide();
  shape1->hide();
  pb_tresc->update();
  pb_kosz->update();
}

bool TZdaniaForm::eventFilter(QObject* watched, QEvent* e) {
  // Only the two word boxes are handled here; events of other objects go to the base class.
  if (watched != pb_tresc && watched != pb_kosz) return TForm::eventFilter(watched, e);
  auto* box = static_cast<QWidget*>(watched);
  if (e->type() == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(e);
    const QPoint pt = m->position().toPoint();
    if (m->button() == Qt::LeftButton) Drag(box == pb_kosz, box == pb_kosz ? BasketWordAt(pt) : WordAt(pt));
    return true;
  }
  if (e->type() == QEvent::MouseMove) {
    auto* m = static_cast<QMouseEvent*>(e);
    // The event's position is relative to the box, but the label is a child of the form, so the
    // point is converted first.
    const QPoint inForm = box->mapTo(this, m->position().toPoint());
    if (dragged_) {
      MLabel1->move(inForm + QPoint(13, 10));
      MLabel1->show();
      MLabel1->raise();
    }
    const int k = box == pb_tresc ? WordAt(m->position().toPoint()) : 0;
    if (k >= 1) {
      // Word rectangles are in box coordinates, the markers in form coordinates. With the box at x
      // = 60, a word at 4 becomes 64, and the insertion bar covers 62 to 64.
      const QRect r = rects_[static_cast<size_t>(k - 1)].translated(pb_tresc->pos());
      if (dragged_) {
        shape1->setGeometry(r.left() - 2, r.top(), 3, r.height());
        shape1->show();
        shape1->raise();
      }
      // The end placeholder consists of blanks and gets no frame, though the insertion bar above
      // does mark it, since a word can be dropped there.
      if (TrimView(ordering_.Words()[static_cast<size_t>(k - 1)]).empty()) {
        Shape2->hide();
      } else {
        Shape2->setGeometry(r.adjusted(-3, -2, 3, 2));
        Shape2->show();
      }
    } else {
      Shape2->hide();
      shape1->hide();
    }
    return true;
  }
  if (e->type() == QEvent::MouseButtonRelease) {
    auto* m = static_cast<QMouseEvent*>(e);
    const QPoint inForm = box->mapTo(this, m->position().toPoint());
    // Qt sends the release to the box where the press began, even when the pointer is over the
    // other one. So the target is found from the position in the form, not from `watched`; outside
    // both boxes the drag is dropped without effect.
    if (pb_kosz->geometry().contains(inForm))
      Drop(true, 0);
    else if (pb_tresc->geometry().contains(inForm))
      Drop(false, WordAt(inForm - pb_tresc->pos()));
    else
      Drop(false, 0);
    return true;
  }
  return TForm::eventFilter(watched, e);
}

void TZdaniaForm::keyPressEvent(QKeyEvent* e) {
  // The answer can be opened only after a check, and only if Form6 exists; otherwise the key goes
  // on to the base class.
  if (e->key() == Qt::Key_F5 && ordering_.Checked() && Form6) {
    Form6->SetAnswer(ordering_.Answer());
    Form6->show();
    return;
  }
  // Goes through the exit button's handler, so the score so far is reported here too.
  if (e->key() == Qt::Key_Escape) {
    btn_exitClick();
    return;
  }
  TForm::keyPressEvent(e);
}

void TZdaniaForm::FormShow() {
  // The record button's two pictures are read as the screen opens; a press
  // and a release only swap them, so a picture that fails is named here and
  // never in the middle of a take.
  const std::string lang = ProgramDir + LangDir;
  recordPicture_ = LoadScreenPicture(lang + "gfx\\k_nagraj.bmp", this);
  recordPressedPicture_ = LoadScreenPicture(lang + "gfx\\k_nagrajb.bmp", this);
  K_Nagraj->SetPicture(recordPicture_);
  CentreOnScreen();
}

void TZdaniaForm::FormClose() {
  // Comes before the player is closed, because StopTake may open the player and start playback,
  // which the last line then ends.
  if (IsRecording()) StopTake();
  Timer1->stop();
  Form5Player().Close();
}
