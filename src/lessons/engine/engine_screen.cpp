/*
 * Shows a word or sentence set as a tabbed screen, with a clickable item list on the first tab and
 * practice questions on the others. A tab click resets the session and asks for its next item;
 * ShowQuestion then shows the controls for that question's way of answering. The learner's action
 * goes into session_, and when the session accepts it, ShowFeedback or RevealAnswer shows the
 * outcome. Sounds that follow an answer run through queue_, and waiting_ holds back answers while
 * more of them are to come. The word list and long questions are painted by hand in two boxes, and
 * voice takes go through the shared player and one temporary wav file.
 */
#include "lessons/engine/engine_screen.h"

#include "frame/accent_keys.h"
#include "frame/controls/image_controls.h"
#include "frame/controls/myimagelist.h"
#include "frame/controls/transparent_button.h"
#include "frame/data/course_items.h"
#include "frame/data/settings.h"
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
#include "frame/sound/sound_playback.h"
#include "frame/strings.h"
#include "frame/type_codes.h"
#include "lessons/engine/exercise_table.h"
#include "lessons/engine/question_layout.h"
#include "lessons/engine/screen_parts.h"
#include "lessons/lesson_buttons.h"
#include "lessons/voice/recorder.h"
#include "lessons/voice/wav_wiev_form.h"
#include "platform/codepage.h"
#include "platform/paths.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

TForm4* Form4 = nullptr;

namespace {

// Left edges by tab number. Tabs count from 1, so slot 0 is only a filler.
constexpr int kTabLeftWords[] = {0, 10, 211, 413, 615, 817};
constexpr int kTabLeftSentences[] = {0, 10, 211, 414};
constexpr int kTabTop = 92;

constexpr int kPolecenieTop = 135;
constexpr int kQuestionLeft = 46;
// Heights of answers 1 to 4 below kPolecenieTop, slot 0 unused: answer 1 sits at 135 + 66 = 201
// and answer 4 at 135 + 186 = 321.
constexpr int kChoiceOffsets[] = {0, 66, 106, 144, 186};
// Longest take in milliseconds. Timer1 runs this long and then stops the recording by itself.
constexpr int kRecordMs = 15000;

// Course texts are bytes in the course's code page. The list's painting and its hit test both
// decode through here, so the measured width matches the drawn text.
QString CourseQ(const std::string& bytes) { return platform::ToUnicode(bytes, CourseCodePage()); }

QLabel* Panel(QWidget* parent, const char* name, const QRect& r) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(r);
  l->setStyleSheet(QStringLiteral("background: rgba(255,255,255,200); border: 1px solid #8090a0; border-radius: 8px;"));
  return l;
}

}  // namespace

// Makes all the widgets once, as children of the form, so Qt deletes them with it. Pictures from
// the language folder are loaded in FormCreate, and the strip buttons get their places in
// PlaceButtons.
TForm4::TForm4(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("Form4"));
  SetClientSize(1024, 768);
  setFocusPolicy(Qt::StrongFocus);
  // The session hands over only the three counts; ReportScore adds the exercise's id and type
  // code.
  session_.Report = [this](int c, int w, int t) { ReportScore(c, w, t); };

  Image1 = new TImage(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(0, 0, 1024, 768);
  Image1->Stretch = true;
  // The background picture covers the whole window: nothing under it is
  // filled first (ResetEngine, while there is one).
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  img_logo = new TImage(this);
  img_logo->setObjectName(QStringLiteral("img_logo"));
  img_logo->setGeometry(0, 0, 1024, 56);
  img_nag = new TImage(this);
  img_nag->setObjectName(QStringLiteral("img_nag"));
  img_nag->setGeometry(10, 60, 220, 26);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  // Never shown here: ResetEngine only stores the path of the background picture in its text.
  Label1->hide();

  img_bg = Panel(this, "img_bg", QRect(24, 130, 736, 560));
  img_stat = Panel(this, "img_stat", QRect(776, 130, 224, 80));
  L_Stat1 = new QLabel(this);
  L_Stat1->setObjectName(QStringLiteral("L_Stat1"));
  L_Stat1->setGeometry(790, 134, 200, 72);
  QFont statFont(QStringLiteral("Verdana"));
  statFont.setPointSize(10);
  L_Stat1->setFont(statFont);

  for (int i = 1; i <= 5; ++i) {
    zak[static_cast<size_t>(i)] = new TImage(this);
    TImage* t = zak[static_cast<size_t>(i)];
    t->setObjectName(QStringLiteral("zak_%1").arg(i));
    t->Tag = i;
    t->SetAutoSize(true);
    t->Transparent = true;
    t->setCursor(Qt::PointingHandCursor);
    // The tab number is captured by value, since i is gone by the time of the click.
    t->OnClick = [this, i](QObject*) { zakClick(i); };
    t->hide();
  }

  // The word list.
  // The word list: one row per item of the set, in the set's order.
  auto* list = new TScreenBox(this);
  list->OnPaint = [this](QPainter& p) { PaintWordList(p); };
  list->OnMove = [this](QPoint at) { WordListMouseMove(at.x(), at.y()); };
  list->OnDown = [this](QPoint at) { WordListMouseDown(at.x(), at.y()); };
  list->OnUp = [this](QPoint at) { WordListMouseUp(at.x(), at.y()); };
  // Leaving the box is passed on as a move to (-1, -1). That x fails the test for the text area,
  // so the translation strip hides and the arrow cursor returns.
  list->OnLeave = [this] { WordListMouseMove(-1, -1); };
  dxramka_mat = list;
  dxramka_mat->setObjectName(QStringLiteral("dxramka_mat"));
  dxramka_mat->setGeometry(40, 140, 700, 540);
  tlumacz_tlo = new QLabel(this);
  tlumacz_tlo->setObjectName(QStringLiteral("tlumacz_tlo"));
  tlumacz_tlo->setGeometry(520, 700, 260, 34);
  lbl_tlumaczenie = new QLabel(tlumacz_tlo);
  lbl_tlumaczenie->setObjectName(QStringLiteral("lbl_tlumaczenie"));
  lbl_tlumaczenie->setGeometry(10, 4, 240, 26);
  QFont trFont(QStringLiteral("Verdana"));
  trFont.setPointSize(11);
  trFont.setBold(true);
  lbl_tlumaczenie->setFont(trFont);
  tlumacz_tlo->hide();

  // The question page.
  L_Polecenie = new TMLabel(this);
  L_Polecenie->setObjectName(QStringLiteral("L_Polecenie"));
  L_Polecenie->setGeometry(kQuestionLeft, kPolecenieTop, 700, 26);
  QFont instr(QStringLiteral("Verdana"));
  instr.setPointSize(12);
  instr.setBold(true);
  L_Polecenie->setFont(instr);
  // Once the question is answered this line holds the feedback, and a click on it opens the typed
  // answer. Before that a click does nothing.
  L_Polecenie->OnClick = [this](QObject*) {
    if (session_.Answered()) ShowTypedAnswer();
  };
  I_Tlo_Slowko = new QLabel(this);
  I_Tlo_Slowko->setObjectName(QStringLiteral("I_Tlo_Slowko"));
  I_Tlo_Slowko->hide();
  L_Slowko = new QLabel(this);
  L_Slowko->setObjectName(QStringLiteral("L_Slowko"));
  L_Slowko->setGeometry(kQuestionLeft + 40, kPolecenieTop + 30, 660, 34);
  // The frame that long question texts are drawn on.
  auto* frame = new TScreenBox(this);
  frame->OnPaint = [this](QPainter& p) { PaintQuestion(p); };
  dxramka = frame;
  dxramka->setObjectName(QStringLiteral("dxramka"));
  dxramka->setGeometry(kQuestionLeft, 160, 690, 200);
  for (int i = 1; i <= 4; ++i) {
    auto* l = new TMLabel(this);
    l->setObjectName(QStringLiteral("L_Odp%1").arg(i));
    l->Tag = i;
    l->setGeometry(kQuestionLeft + 50, kPolecenieTop + kChoiceOffsets[i], 620, 30);
    l->setCursor(Qt::PointingHandCursor);
    l->OnClick = [this, i](QObject*) { CheckChosenAnswer(i); };
    L_Odp[static_cast<size_t>(i)] = l;
    auto* m = new QLabel(QString::number(i), this);
    // The object names change case between markers 2 and 3, so a lookup by name must use exactly
    // these spellings.
    m->setObjectName(i <= 2 ? QStringLiteral("Wyr%1").arg(i) : QStringLiteral("wyr%1").arg(i));
    m->setGeometry(kQuestionLeft + 14, kPolecenieTop + kChoiceOffsets[i], 26, 26);
    m->setAlignment(Qt::AlignCenter);
    m->setStyleSheet(QStringLiteral("background:#2060a0; color:white; border-radius:13px; font: bold 11pt 'Verdana';"));
    Wyr[static_cast<size_t>(i)] = m;
  }
  E_Wpisana = new QLineEdit(this);
  E_Wpisana->setObjectName(QStringLiteral("E_Wpisana"));
  E_Wpisana->setGeometry(kQuestionLeft + 50, kPolecenieTop + 80, 460, 34);
  E_Wpisana->setFont(CourseFont(14, false));
  // Lets eventFilter take Enter, Escape and F5 before the field handles them.
  E_Wpisana->installEventFilter(this);
  AttachAccentKeys(E_Wpisana);
  L_Poprawna = new QLabel(this);
  L_Poprawna->setObjectName(QStringLiteral("L_Poprawna"));
  L_Poprawna->setGeometry(kQuestionLeft, 380, 660, 34);
  img_ok = new QLabel(QStringLiteral("\u2714"), this);
  img_ok->setObjectName(QStringLiteral("img_ok"));
  img_bad = new QLabel(QStringLiteral("\u2718"), this);
  img_bad->setObjectName(QStringLiteral("img_bad"));
  for (QLabel* v : {img_ok, img_bad}) {
    v->setGeometry(kQuestionLeft, 372, 48, 48);
    v->setAlignment(Qt::AlignCenter);
  }
  img_ok->setStyleSheet(QStringLiteral("color:#1a8f2a; font: bold 30pt 'DejaVu Sans';"));
  img_bad->setStyleSheet(QStringLiteral("color:#c0392b; font: bold 30pt 'DejaVu Sans';"));
  L_Kom = new QLabel(this);
  L_Kom->setObjectName(QStringLiteral("L_Kom"));
  L_Kom->setGeometry(kQuestionLeft, 430, 690, 150);
  L_Kom->setWordWrap(true);
  L_Kom->setTextFormat(Qt::PlainText);  // a note or a comment may hold "<"
  L_Kom->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  B_OK = StripButton(this, "B_OK", strip::Ok, [this] { B_OKClick(); });
  B_Sprawdz = StripButton(this, "B_Sprawdz", strip::Check, [this] { RevealAnswer(); });
  B_Umiesz = StripButton(this, "B_Umiesz", strip::Known, [this] { SelfAssess(true); });
  B_Nie_umiesz = StripButton(this, "B_Nie_umiesz", strip::NotKnown, [this] { SelfAssess(false); });
  TransparentButton1 = StripButton(
      this, "TransparentButton1", strip::Speaker, [this] { PlayClick(); }, u8"Odtwórz nagranie");
  btn_analizator = StripButton(
      this, "btn_analizator", strip::Analyser,
      [this] {
        // The player is closed first so that no sound runs on behind the comparison. The model
        // voice is the question's answer sound or, when there is none, the item's own recording.
        Form5Player().Close();
        ShowVoiceComparison(session_.Question().answerSound.empty() ? RecordingPath(session_.Question().item)
                                                                    : session_.Question().answerSound);
      },
      u8"Analizator mowy");
  K_nag_a = new TImage(this);
  K_nag_a->setObjectName(QStringLiteral("K_nag_a"));
  K_nag_b = new TImage(this);
  K_nag_b->setObjectName(QStringLiteral("K_nag_b"));
  for (TImage* k : {K_nag_a, K_nag_b}) {
    k->setGeometry(880, 240, 40, 40);
    k->Transparent = true;
    k->setToolTip(QStringLiteral("Nagraj"));
    // Only the press is handled: releasing the button does not end the take, which runs until
    // Timer1 fires.
    k->OnMouseDown = [this](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
      if (b == Qt::LeftButton) StartItemRecording();
    };
  }
  K_nag_b->hide();
  img_glosnik2 = StripButton(this, "img_glosnik2", strip::Speaker, [this] { PlayItemRecording(); });
  img_glosnik2->hide();

  menu_image = StripButton(this, "menu_image", strip::Menu, [this] { menu_imageClick(); });
  btn_help = StripButton(this, "btn_help", strip::HelpBlue, [this] { btn_helpClick(); });
  btn_slownik = StripButton(this, "btn_slownik", strip::DictionaryBlue, [] { StartDictionary(); });

  Panel_menu = new QFrame(this);
  Panel_menu->setObjectName(QStringLiteral("Panel_menu"));
  Panel_menu->setGeometry(776, 420, 224, 110);
  Panel_menu->setStyleSheet(QStringLiteral("QFrame#Panel_menu { background:#f5efe0; border:1px solid #607080; }"));
  K_Dodaj_Komentarz = StripButton(
      Panel_menu, "K_Dodaj_Komentarz", strip::Ok, [this] { K_Dodaj_KomentarzClick(); }, u8"Dodaj komentarz");
  K_Koniec = StripButton(
      Panel_menu, "K_Koniec", strip::ExitBlue, [this] { close(); }, u8"Koniec");
  auto* capAdd = new QLabel(QStringLiteral("Dodaj komentarz"), Panel_menu);
  capAdd->setGeometry(10, 4, 200, 20);
  auto* capEnd = new QLabel(QStringLiteral("Koniec"), Panel_menu);
  capEnd->setGeometry(10, 56, 200, 20);
  Panel_menu->hide();

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  // One start gives at most one timeout, and StopItemRecording cancels it when the take ends
  // sooner.
  Timer1->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

  // The player reports its end through this shared hook, and the lambda holds this form's pointer.
  // The destructor therefore has to clear it, or a later end of play would call into a deleted
  // form.
  PlaybackScreens().Form5PlayEnded = [this](TMPNotifyValue) { PlayEnded(); };
}

TForm4::~TForm4() {
  // The player's end no longer reaches this screen.
  PlaybackScreens().Form5PlayEnded = nullptr;
}

// The paths are built from ProgramDir and LangDir, so both must be set before this runs.
void TForm4::FormCreate() {
  const std::string lang = ProgramDir + LangDir;
  img_logo->LoadFromFile(lang + "Gfx\\form4_gora.bmp");
  img_nag->LoadFromFile(lang + "gfx\\nag_cwiczenia.bmp");
  K_nag_a->LoadFromFile(lang + "gfx\\k_nagraj.bmp");
  K_nag_b->LoadFromFile(lang + "gfx\\k_nagrajb.bmp");
  for (QWidget* w : std::initializer_list<QWidget*>{B_OK, B_Sprawdz, B_Umiesz, B_Nie_umiesz, TransparentButton1,
                                                    btn_analizator, menu_image, btn_help, btn_slownik, K_nag_a,
                                                    img_glosnik2, K_Dodaj_Komentarz, K_Koniec})
    w->setCursor(Qt::PointingHandCursor);
}

// Either the flag or one of two type codes is enough. zakClick writes one of these codes when it
// opens a sentence tab on this form, so the answer stays true as the learner changes tabs.
bool TForm4::IsSentenceSet() const {
  return SentenceSetFlag == 1 || ExerciseTypeCode == TypeCode::SentenceSet ||
         ExerciseTypeCode == TypeCode::SentenceTranslation;
}

void TForm4::PlaceButtons() {
  // The strips may have been loaded after this form was made.
  for (TTransparentButton* b : {B_OK, B_Sprawdz, B_Umiesz, B_Nie_umiesz, TransparentButton1, btn_analizator,
                                img_glosnik2, menu_image, btn_help, btn_slownik, K_Dodaj_Komentarz, K_Koniec})
    b->SetBitmapNormal(b->BitmapNormal());
  // These three can share one place because a question shows at most one of them at a time:
  // B_Sprawdz gives way to B_Umiesz, and B_OK belongs to choice and typing questions.
  B_OK->move(kQuestionLeft, 600);
  B_Sprawdz->move(kQuestionLeft, 600);
  B_Umiesz->move(kQuestionLeft, 600);
  // Placed by the measured width of its neighbour, so the bitmaps must have been set again before
  // this point.
  B_Nie_umiesz->move(kQuestionLeft + B_Umiesz->width() + 16, 600);
  TransparentButton1->move(790, 244);
  btn_analizator->move(836, 244);
  // The bottom row is built from the right: the menu button ends 20 pixels before the edge, and
  // each further button ends 8 pixels before the previous one. The order of these three moves
  // therefore matters.
  menu_image->move(1024 - menu_image->width() - 20, 722);
  btn_help->move(menu_image->x() - btn_help->width() - 8, 722);
  btn_slownik->move(btn_help->x() - btn_slownik->width() - 8, 722);
  K_Dodaj_Komentarz->move(10, 24);
  K_Koniec->move(10, 76);
}

// The screen's own pictures (tabs, strips) are read once in an opening of
// the screen and kept through its tabs. One that cannot be loaded is named
// once and stays an empty picture until the screen opens again.
const QImage& TForm4::Picture(const std::string& path) {
  // References into a std::map stay valid while other entries are added. LoadExerciseTabPictures
  // relies on this when it holds two of them at once. They end when FormClose clears the map.
  QImage& picture = pictures_[path];
  if (picture.isNull()) picture = LoadScreenPicture(path, this);
  return picture;
}

void TForm4::LoadExerciseTabPictures(int set, int active) {
  // All five are hidden first because a word set shown earlier may have left tabs 4 and 5 up,
  // which a sentence set does not use.
  for (int i = 1; i <= 5; ++i) zak[static_cast<size_t>(i)]->hide();
  const int count = set == 2 ? 3 : 5;
  // For a sentence set with tab 1 active, the loop reads zda_1.bmp and zda_1a.bmp, gives tab 1 the
  // second one and puts it at x 10.
  const std::string stem = ProgramDir + LangDir + (set == 2 ? "Gfx\\zda_" : "Gfx\\slow_");
  for (int i = 1; i <= count; ++i) {
    // Both pictures of a tab are read at once, so that one that fails is
    // named as the screen opens and not at a later tab.
    const QImage& normal = Picture(stem + IntToStr(i) + ".bmp");
    const QImage& chosen = Picture(stem + IntToStr(i) + "a.bmp");
    TImage* t = zak[static_cast<size_t>(i)];
    t->SetPicture(i == active ? chosen : normal);
    t->move(set == 2 ? kTabLeftSentences[i] : kTabLeftWords[i], kTabTop);
    t->show();
  }
  // The question tabs need the page panel and the score panel. For tab 1 the callers show img_bg
  // themselves.
  if (active != 1) {
    img_bg->show();
    img_stat->show();
  }
}

// Brings the screen back to its starting state before a tab is filled. It has to run before
// NextItem, since it resets the session that NextItem draws from.
void TForm4::ResetEngine() {
  recordingRow_ = -1;
  img_glosnik2->hide();
  Panel_menu->hide();
  tlumacz_tlo->hide();
  // The course font is set again only when the course names another one
  // (a font change makes every label lay itself out anew).
  if (fontName_ != CourseFontName) {
    // The starting value of fontName_ is no real font name, so the first call gets here and sets
    // the fonts.
    fontName_ = CourseFontName;
    for (int i = 1; i <= 4; ++i) L_Odp[static_cast<size_t>(i)]->setFont(CourseFont(14, true));
    L_Poprawna->setFont(CourseFont(14, true));
    L_Slowko->setFont(CourseFont(16, true));
    E_Wpisana->setFont(CourseFont(14, false));
  }

  std::string picture = DataDir + "cw_tla\\" + WordSetPicture;
  // The empty name is tested as well as the file, because the path would then be only the folder.
  // In both cases the plain picture is used.
  if (WordSetPicture.empty() || !platform::FileExists(picture)) picture = DataDir + "cw_tla\\czysty_4.bmp";
  Label1->setText(platform::Ui(picture));
  // The set's picture is read at the opening and kept through the tabs (one
  // that cannot be loaded is named then, not at every tab); closing the
  // screen lets go of it.
  if (picture != backgroundPath_ || backgroundPicture_.isNull()) {
    backgroundPath_ = picture;
    backgroundPicture_ = LoadScreenPicture(picture, this);
  }
  Image1->SetPicture(backgroundPicture_);
  // Without its picture the window fills its own background, so that no
  // page shown before stays behind the panels.
  const bool covered = !backgroundPicture_.isNull();
  setAttribute(Qt::WA_OpaquePaintEvent, covered);
  setAttribute(Qt::WA_NoSystemBackground, covered);
  session_.Reset();
  queue_.clear();
  // Goes together with emptying the queue: if waiting_ stayed true with nothing playing, no end of
  // play would come to lift it and answers would stay blocked.
  waiting_ = false;
  E_Wpisana->clear();
  Wyr[4]->hide();
}

// Hides all the controls a question may have used, so that ShowQuestion can start from an empty
// page and show only what the new one needs.
void TForm4::HideQuestionPage() {
  for (QWidget* w : std::initializer_list<QWidget*>{L_Polecenie, L_Slowko, dxramka, E_Wpisana, L_Poprawna, L_Kom,
                                                    img_ok, img_bad, B_OK, B_Sprawdz, B_Umiesz, B_Nie_umiesz,
                                                    TransparentButton1, btn_analizator, K_nag_a, K_nag_b})
    w->hide();
  for (int i = 1; i <= 4; ++i) {
    L_Odp[static_cast<size_t>(i)]->hide();
    Wyr[static_cast<size_t>(i)]->hide();
  }
}

void TForm4::SetLabelText(QLabel* l, const std::string& bytes, bool polish) {
  // Polish texts are in Windows-1250, the others in the course's own code page. The wrong flag
  // would garble accented letters.
  l->setText(LineBreaks(platform::ToUnicode(bytes, polish ? 1250 : CourseCodePage())));
}

void TForm4::ShowStat() {
  L_Stat1->setText(LineBreaks(platform::Ui(session_.StatText())));
  L_Stat1->show();
}

void TForm4::NextItem() {
  // When the session has no item to give, the page stays as it was; after a tab click that is a
  // hidden one.
  if (session_.NextItem()) ShowQuestion();
}

void TForm4::ShowQuestion() {
  const TEngineQuestion& q = session_.Question();
  // The setup is used without a null test, so this may run only while the session has a current
  // question. The callers check NextItem or Asking first.
  const TKindSetup& k = *q.setup;
  HideQuestionPage();
  dxramka_mat->hide();
  // Undoes the sideways shift that ShowFeedback gave the answer label.
  L_Poprawna->move(kQuestionLeft, L_Poprawna->y());
  L_Polecenie->setStyleSheet(QStringLiteral("color: black;"));
  L_Polecenie->setText(platform::Ui(GetText(q.instruction)));
  L_Polecenie->move(kQuestionLeft, kPolecenieTop);
  L_Polecenie->show();
  ShowStat();
  L_Kom->setFont(CourseFont(11, false));
  L_Kom->setText(CommentLabelText(q.comment));
  L_Kom->setVisible(!q.comment.empty());

  // The flag is kept in a member because PaintQuestion reads it at each later repaint. A long text
  // goes into the painted frame, a short one into L_Slowko. Kinds 1, 3 and 5 leave a short text
  // out here, and it appears only with the answer.
  longQuestion_ = !q.shown.empty() && IsLongQuestion(q.shown, q.kind);
  if (longQuestion_) {
    dxramka->show();
    dxramka->update();
  } else if (q.kind != 1 && q.kind != 3 && q.kind != 5) {
    SetLabelText(L_Slowko, q.shown, k.questionPolish);
    // The label cannot colour part of its text, so the marks are taken out: "a <b> c" is shown as
    // "a b c". In the painted frame the marked flag goes to the layout instead.
    if (q.marked) L_Slowko->setText(L_Slowko->text().remove(QLatin1Char('<')).remove(QLatin1Char('>')));
    L_Slowko->show();
  }

  // The kind's setup, not the kind number, decides which controls the learner gets.
  switch (k.way) {
    case TAnswerWay::Choice:
      for (int i = 1; i <= 4; ++i) {
        const std::string& c = q.choices[static_cast<size_t>(i)];
        SetLabelText(L_Odp[static_cast<size_t>(i)], c, k.answerPolish);
        // An empty choice hides both the label and its marker. CheckChosenAnswer reads the
        // visibility of marker 4, so with three choices the key 4 is refused.
        L_Odp[static_cast<size_t>(i)]->setVisible(!c.empty());
        Wyr[static_cast<size_t>(i)]->setVisible(!c.empty());
      }
      // The form itself takes the focus so that digits and Enter arrive in keyPressEvent.
      setFocus();
      break;
    case TAnswerWay::Typing:
      E_Wpisana->clear();
      E_Wpisana->show();
      E_Wpisana->setFocus();
      break;
    case TAnswerWay::Reveal:
      // Only the first step: RevealAnswer later swaps this button for the two self-assessment
      // buttons.
      B_Sprawdz->show();
      setFocus();
      break;
    case TAnswerWay::SelfAssess:
      B_Umiesz->show();
      B_Nie_umiesz->show();
      setFocus();
      break;
  }
  K_nag_a->show();
  TransparentButton1->setVisible(!q.questionSound.empty());
  // Kinds 6 and 14 do not offer the comparison while the question is open; for kind 14
  // RevealAnswer brings it up. For other kinds the item must have a recording.
  btn_analizator->setVisible(q.kind != 14 && q.kind != 6 && !RecordingPath(q.item).empty());
  // Played without touching waiting_, so the learner may answer while the question is still being
  // spoken.
  if (!q.questionSound.empty()) PlayFile(q.questionSound, false);
}

// The session has the last word: if Choose refuses, nothing on the page changes. Otherwise the
// choices make way for the feedback.
void TForm4::CheckChosenAnswer(int choice) {
  if (waiting_) return;
  if (choice == 4 && !Wyr[4]->isVisible()) return;
  if (!session_.Choose(choice)) return;
  for (int i = 1; i <= 4; ++i) {
    L_Odp[static_cast<size_t>(i)]->hide();
    Wyr[static_cast<size_t>(i)]->hide();
  }
  ShowFeedback();
}

void TForm4::CheckTypedAnswer() {
  // Visibility serves as state here: the field is shown only while a typed answer is awaited. In
  // Qt a child of a hidden form is not visible either, so a call then does nothing.
  if (waiting_ || !E_Wpisana->isVisible()) return;
  // The session takes the answer as bytes in the course's code page, and the text has to be read
  // before the field is cleared below.
  const std::string typed = platform::FromUnicode(E_Wpisana->text(), CourseCodePage());
  if (!session_.Type(typed)) return;
  // With the field hidden, the next Enter no longer checks the answer but reaches the B_OK branch
  // in keyPressEvent.
  E_Wpisana->hide();
  E_Wpisana->clear();
  ShowFeedback();
}

void TForm4::ShowFeedback() {
  const TEngineQuestion& q = session_.Question();
  // 1 shows the tick and 2 the cross; any other value shows neither.
  const int verdict = session_.Verdict();
  img_ok->setVisible(verdict == 1);
  img_bad->setVisible(verdict == 2);
  // The answer moves right to make room for the mark, which stands 52 pixels before it. Verdict 2
  // puts the answer at 240 and the cross at 188; verdict 1 puts them at 80 and 28.
  L_Poprawna->move(verdict == 2 ? 240 : verdict == 1 ? 80 : L_Poprawna->x(), L_Poprawna->y());
  img_ok->move(L_Poprawna->x() - 52, img_ok->y());
  img_bad->move(L_Poprawna->x() - 52, img_bad->y());
  SetLabelText(L_Poprawna, session_.RightAnswer(), q.setup->answerPolish);
  // The instruction line is reused for the feedback text, in red when the answer was not correct.
  // ShowQuestion sets its text and colour back.
  L_Polecenie->setText(platform::Ui(GetText(session_.FeedbackText())));
  L_Polecenie->setStyleSheet(session_.Correct() ? QStringLiteral("color: black;") : QStringLiteral("color: #ff0000;"));
  L_Polecenie->show();
  L_Poprawna->show();
  B_OK->show();
  // For these kinds the question text was held back until now, and it is decoded as Polish.
  if (q.kind == 1 || q.kind == 5) {
    SetLabelText(L_Slowko, q.shown, true);
    L_Slowko->show();
  }
  L_Kom->setText(CommentLabelText(session_.FeedbackComment()));
  L_Kom->show();
  ShowStat();
  TransparentButton1->setVisible(!q.answerSound.empty());
  setFocus();
  // Replaces whatever was still queued, so sounds of an earlier answer cannot follow this one.
  queue_.assign(session_.FeedbackPlays().begin(), session_.FeedbackPlays().end());
  PlayQueued();
}

// Plays the queued sounds one after another: each waits for the end of
// the one before, and input waits with it.
void TForm4::PlayQueued() {
  while (!queue_.empty()) {
    const std::string path = queue_.front();
    queue_.pop_front();
    if (!platform::FileExists(path)) continue;
    // Set before PlayFile so that the end-of-play call finds the right value. With two sounds the
    // first plays with waiting_ true; its end starts the second with waiting_ false, so input
    // opens as the last one starts. Files that do not exist are skipped.
    waiting_ = !queue_.empty();
    PlayFile(path, false);
    return;
  }
  waiting_ = false;
}

void TForm4::PlayEnded() {
  // Other sounds from the same player end here too, and with waiting_ false they are ignored.
  if (waiting_) PlayQueued();
}

// Shows the answer without judging it: the learner then rates themselves with the two buttons that
// replace B_Sprawdz. Hiding that button also makes a second call return at the first test.
void TForm4::RevealAnswer() {
  if (waiting_ || !B_Sprawdz->isVisible()) return;
  if (!session_.RevealAnswer()) return;
  const TEngineQuestion& q = session_.Question();
  L_Polecenie->hide();
  SetLabelText(L_Poprawna, session_.RightAnswer(), q.setup->answerPolish);
  // These kinds get their question text here, decoded in the course's code page, together with the
  // feedback comment.
  if (q.kind == 3 || q.kind == 9) {
    SetLabelText(L_Slowko, q.shown, false);
    L_Slowko->show();
    L_Kom->setText(CommentLabelText(session_.FeedbackComment()));
    L_Kom->show();
  }
  L_Poprawna->show();
  B_Sprawdz->hide();
  B_Umiesz->show();
  B_Nie_umiesz->show();
  TransparentButton1->setVisible(!q.answerSound.empty());
  // ShowQuestion hid the analyser for kind 14; from here on it is offered if there is an answer
  // sound to compare with.
  if (q.kind == 14) btn_analizator->setVisible(!q.answerSound.empty());
  queue_.assign(session_.FeedbackPlays().begin(), session_.FeedbackPlays().end());
  PlayQueued();
}

void TForm4::SelfAssess(bool known) {
  if (waiting_ || !B_Umiesz->isVisible()) return;
  // Read before the session takes the rating, because that call may already move on to another
  // question.
  const bool kind9 = session_.Question().kind == 9;
  if (!session_.SelfAssess(known)) return;
  // Kind 9 keeps both rating buttons on the page.
  if (!kind9) {
    B_Umiesz->hide();
    B_Nie_umiesz->hide();
  }
  ShowStat();
  // The page is redrawn only when the session has moved on to a question that is still open.
  if (session_.Asking() && !session_.Answered()) ShowQuestion();
}

void TForm4::B_OKClick() {
  if (waiting_) return;
  if (!session_.Answered()) {
    CheckTypedAnswer();
    return;
  }
  if (!session_.Next()) return;
  // Hidden here as well as in ShowQuestion, since at the end of the practice ShowQuestion is not
  // called and a long text would stay on the page.
  dxramka->hide();
  if (session_.Asking()) ShowQuestion();
}

void TForm4::ReportScore(int correct, int wrong, int total) {
  // The id and type code are read at the moment of the call, so the globals must still describe
  // the exercise the counts belong to.
  ShowScore(CurrentExerciseId, ExerciseTypeCode, correct, wrong, total);
}

void TForm4::zakClick(int tab) {
  img_glosnik2->hide();
  // Has to come before ExerciseTypeCode is changed below, so that the score goes to the tab being
  // left.
  session_.ReportOnLeave(ExerciseTypeCode);
  // Kept in a local because the code further down overwrites ExerciseTypeCode, which IsSentenceSet
  // looks at.
  const bool sentences = IsSentenceSet();
  if (sentences && tab == 2) {
    // Tab 2 of a sentence set is a screen of its own. The picture is handed over before close(),
    // because FormClose empties backgroundPicture_.
    if (StartSentenceLesson) StartSentenceLesson(backgroundPicture_);
    close();
    ExerciseTypeCode = TypeCode::SentenceOrdering;
    return;
  }
  // A sentence set has three tabs, so 4 and 5 are turned away before anything changes.
  if (sentences && tab > 3) return;
  Wypeln_Tab_Cw();
  CountOpenKinds();
  dxramka_mat->hide();
  HideQuestionPage();
  if (tab == 1) {
    // Zero stands for the list, where no question is asked; btn_helpClick tells the two states
    // apart by it.
    CurrentKind = 0;
    btn_analizator->hide();
    LoadExerciseTabPictures(sentences ? 2 : 1, 1);
    ExerciseTypeCode = sentences ? TypeCode::SentenceSet : TypeCode::WordSet;
    ResetEngine();
    dxramka_mat->show();
    dxramka_mat->update();
    img_bg->show();
    L_Stat1->hide();
    return;
  }
  // A word set's tabs 2 to 5 ask kinds 1, 2, 5 and 6.
  static const int kinds[] = {0, 0, 1, 2, 5, 6};
  // Read by tab number together with kinds: tab 4 gives kind 5 and WordDictation. The two tables
  // must stay in step.
  static const int codes[] = {
      0, 0, TypeCode::WordRecognition, TypeCode::WordTranslation, TypeCode::WordDictation, TypeCode::WordTyping};
  if (sentences) {
    // Only tab 3 gets here for a sentence set, as 1 and 2 returned earlier and higher ones were
    // refused.
    CurrentKind = 14;
    ExerciseTypeCode = TypeCode::SentenceTranslation;
  } else {
    CurrentKind = kinds[tab];
    ExerciseTypeCode = codes[tab];
  }
  LoadExerciseTabPictures(sentences ? 2 : 1, tab);
  ResetEngine();
  NextItem();
}

// Each showing starts on tab 1 with the list, whatever tab was open when the screen was last
// closed.
void TForm4::FormShow() {
  PlaceButtons();
  CentreOnScreen();
  SetLessonButtonHints({btn_help, btn_slownik, menu_image});
  ResetEngine();
  CurrentKind = 0;
  HideQuestionPage();
  L_Stat1->hide();
  const bool sentences = IsSentenceSet();
  LoadExerciseTabPictures(sentences ? 2 : 1, 1);
  img_bg->show();
  img_stat->hide();
  dxramka_mat->show();
  QFont f = CourseFont(12, true);
  // Same font and same 2 extra pixels as in PaintWordList, so the mouse finds the right row even
  // before the first paint.
  rowHeight_ = QFontMetrics(f).height() + 2;
  const std::string strip = ProgramDir + LangDir + (sentences ? "Gfx\\zdania_tlum.bmp" : "Gfx\\slowka_tlum.bmp");
  const QImage pic = Picture(strip);
  // Width of the translation text; the strip is 20 wider, 10 on each side. A sentence set gets a
  // strip of 460 from x 300, a word set one of 260 from x 500.
  const int w = sentences ? 440 : 240;
  tlumacz_tlo->setPixmap(QPixmap::fromImage(pic));
  tlumacz_tlo->setGeometry(sentences ? 300 : 500, 700, w + 20, 34);
  lbl_tlumaczenie->setGeometry(10, 4, w, 26);
  dxramka_mat->update();
}

void TForm4::FormClose() {
  // A running take is stopped first. StopItemRecording may start playing it back, so the player is
  // closed only after that.
  if (Timer1->isActive()) StopItemRecording();
  Form5Player().Close();
  L_Poprawna->clear();
  if (UserSettings.EngineCloseFlag) ScreenKindTag.clear();
  Image1->ClearPicture();
  // With the path and the pictures dropped, the next opening reads them again and names any that
  // still cannot be loaded.
  backgroundPath_.clear();
  backgroundPicture_ = QImage();
  pictures_.clear();
  queue_.clear();
  waiting_ = false;
}

void TForm4::menu_imageClick() {
  PlayUISound("koniec");
  session_.ReportOnLeave(ExerciseTypeCode);
  close();
}

void TForm4::btn_helpClick() {
  PlayUISound("butony");
  int text = 0;
  if (CurrentKind == 0) {
    text = IsSentenceSet() ? 117 : 118;
  } else {
    const int k = session_.Question().kind;
    // Text numbers follow the kind: kind 1 gives 55 and kind 6 gives 60; 9, 13 and 14 have their
    // own cases. For any other kind text stays 0 and the help shown last is repeated.
    if (k >= 1 && k <= 6) text = 54 + k;
    if (k == 9) text = 61;
    if (k == 13 || k == 14) text = 62;
  }
  if (text) lastHelp_ = GetText(text);
  CallShowInfoBox(lastHelp_);
}

void TForm4::K_Dodaj_KomentarzClick() {
  Panel_menu->hide();
  const int item = session_.Question().item;
  // Items count from 1. Without a valid item or an editor hook nothing is changed.
  if (item < 1 || item > CourseItemTable.Count || !EditComment) return;
  TCourseItem& it = CourseItemTable[item];
  // The result is written back in each case, which does no harm on cancel because the editor then
  // returns the text it was given.
  SetWorkText(it.Work2, EditComment(it.Work2.str()));
}

void TForm4::PlayClick() {
  const TEngineQuestion& q = session_.Question();
  PlayFile(session_.Answered() ? q.answerSound : q.questionSound, false);
}

void TForm4::ShowTypedAnswer() {
  // An empty answer counts as none typed, and Form6 may not have been made yet.
  if (session_.Typed().empty() || !Form6) return;
  Form6->SetAnswer(session_.Typed());
  Form6->show();
}

// ---- The word list ---------------------------------------------------------

int TForm4::RowAt(int y) const {
  // Zero means no row. The second test also keeps the division below from dividing by zero.
  if (y < 0 || rowHeight_ < 1) return 0;
  // Rows count from 1: at a height of 20, y 0 to 19 is row 1 and y 45 gives 45 / 20 + 1 = 3. A
  // point below the last item gives 0.
  const int row = y / rowHeight_ + 1;
  return row <= SelectedItems.Count ? row : 0;
}

void TForm4::PaintWordList(QPainter& p) {
  QFont f = CourseFont(12, true);
  p.setFont(f);
  p.setPen(Qt::black);
  const QFontMetrics fm(f);
  rowHeight_ = fm.height() + 2;
  const TMyImageList& strips = SharedButtonStrips();
  for (int row = 1; row <= SelectedItems.Count; ++row) {
    const TCourseItem* it = SetItemAt(row);
    // A missing item leaves its row blank rather than moving the others up, so the rows still
    // agree with RowAt.
    if (!it) continue;
    const int y = (row - 1) * rowHeight_;
    if (y > dxramka_mat->height()) break;
    // The strips' 32-pixel icons, scaled to the row.
    const double scale = std::min(rowHeight_ - 2, 20) / 32.0;
    // Draws one strip icon at the scale above. A row height of 20 gives 18 / 32, so a 32-pixel
    // icon becomes 18 pixels; from a height of 22 it stays at 20.
    auto icon = [&](int x, int strip) {
      p.save();
      p.translate(x, y + 1);
      p.scale(scale, scale);
      strips.DrawFrame(p, QRect(0, 0, strips.FrameWidth(strip), strips.FrameHeight(strip)), strip, 0);
      p.restore();
    };
    icon(1, strip::Mic);
    // The speaker appears only for items that have a recording, while the microphone is drawn in
    // each listed row.
    if (!it->Recording.empty()) icon(70, strip::Speaker);
    p.drawText(100, y + fm.ascent() + 1, CourseQ(ListedText(*it)));
  }
}

void TForm4::WordListMouseMove(int x, int y) {
  const int row = RowAt(y);
  const TCourseItem* it = SetItemAt(row);
  bool inText = false;
  if (it) {
    const int w = QFontMetrics(CourseFont(12, true)).horizontalAdvance(CourseQ(ListedText(*it)));
    // The text is drawn from x 100, so the area runs from the speaker icon at 70 to the end of the
    // text: a text 80 wide answers from 70 to 180.
    inText = x >= 70 && x <= w + 100;
  }
  if (inText) {
    lbl_tlumaczenie->setText(platform::Ui(it->Translation.str()));
    lbl_tlumaczenie->show();
    tlumacz_tlo->show();
    dxramka_mat->setCursor(Qt::PointingHandCursor);
  } else {
    tlumacz_tlo->hide();
    dxramka_mat->setCursor(Qt::ArrowCursor);
  }
}

void TForm4::WordListMouseDown(int x, int y) {
  const int row = RowAt(y);
  if (!SetItemAt(row)) return;
  const int top = (row - 1) * rowHeight_;
  // The microphone area is 40 wide and covers the top 20 pixels of the row. The press starts a
  // take and the release in WordListMouseUp ends it; the row is kept to place the replay button
  // beside it.
  if (x >= 0 && x <= 40 && y >= top && y <= top + 20) {
    recordingRow_ = row;
    StartItemRecording();
    return;
  }
  // Runs the hover test for this very point first, so that the visible strip below means the press
  // hit the text.
  WordListMouseMove(x, y);
  if (tlumacz_tlo->isVisible()) PlayFile(RecordingPath(ExerciseItemList[static_cast<size_t>(row)]), false);
}

void TForm4::WordListMouseUp(int x, int y) {
  const int row = RowAt(y);
  if (!SetItemAt(row)) return;
  const int top = (row - 1) * rowHeight_;
  // A release outside the microphone area leaves the take running until Timer1 ends it. The
  // IsRecording test keeps a late release from stopping a take the timer has already finished.
  if (x >= 0 && x <= 40 && y >= top && y <= top + 20 && IsRecording()) StopItemRecording();
}

// ---- Recording -------------------------------------------------------------

void TForm4::StartItemRecording() {
  recorded_ = false;
  // Closed before recording starts, so that a sound still playing does not run into the take and
  // the previous one is no longer open.
  Form5Player().Close();
  StartRecording();
  // The second microphone picture marks a running take on the question page only; over the list
  // K_nag_a is hidden, so this one stays hidden too.
  K_nag_b->setVisible(K_nag_a->isVisible());
  Timer1->setInterval(kRecordMs);
  Timer1->start();
}

// The timer is stopped first so that it cannot end the take twice, and the recorder is stopped
// before the player opens the file. A good take is played back at once; one that cannot be opened
// or is shorter than ShortestTakeMs only brings up a message.
void TForm4::StopItemRecording() {
  Timer1->stop();
  K_nag_b->hide();
  StopRecording();
  TMediaPlayer& player = Form5Player();
  player.FileName = WorkDir + "tmp1.wav";
  const bool open = player.Open();
  if (open && player.Length() >= ShortestTakeMs) {
    recorded_ = true;
    // Falls back to row 1 when no list row was pressed. Over the list the replay button is centred
    // in this row: row 3 at a height of 24 with a button 16 high puts it 48 + 4 pixels below the
    // top of the list.
    const int row = recordingRow_ >= 1 ? recordingRow_ : 1;
    if (dxramka_mat->isVisible())
      // Between the row's microphone (x 1..21) and the model's speaker
      // (from x 70), whatever the size of the course's strip picture.
      img_glosnik2->move(dxramka_mat->x() + std::max(22, 66 - img_glosnik2->width()),
                         dxramka_mat->y() + (row - 1) * rowHeight_ + (rowHeight_ - img_glosnik2->height()) / 2);
    else img_glosnik2->move(K_nag_a->x() + K_nag_a->width() + 6, K_nag_a->y() + 4);
    img_glosnik2->show();
    img_glosnik2->raise();
    PlayItemRecording();
  } else {
    recorded_ = false;
    player.Close();
    CallShowInfoBox(GetText(54));
  }
}

// All takes share one file, so this plays the latest one, whichever row or question it was made
// for.
void TForm4::PlayItemRecording() { PlayFile(WorkDir + "tmp1.wav", false); }

void TForm4::Timer1Timer() { StopItemRecording(); }

// ---- Keys ------------------------------------------------------------------

bool TForm4::eventFilter(QObject* watched, QEvent* e) {
  if (watched == E_Wpisana && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      CheckTypedAnswer();
      // Ends the event here. If it went on to the form, keyPressEvent could take the same Enter as
      // a press of B_OK and leave the feedback at once.
      return true;
    }
    if (k->key() == Qt::Key_Escape || k->key() == Qt::Key_F5) {
      keyPressEvent(k);
      return true;
    }
  }
  return TForm::eventFilter(watched, e);
}

void TForm4::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  if (key == Qt::Key_Escape) {
    close();
    return;
  }
  if (key == Qt::Key_F5) {
    ShowTypedAnswer();
    return;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // One key serves each stage, told apart by what is visible: reveal the answer, check the typed
    // text, or go on.
    if (B_Sprawdz->isVisible()) RevealAnswer();
    else if (E_Wpisana->isVisible()) CheckTypedAnswer();
    else if (B_OK->isVisible()) B_OKClick();
    return;
  }
  if (key >= Qt::Key_1 && key <= Qt::Key_4) {
    const int n = key - Qt::Key_0;
    // While the rating buttons are up, 1 means known and 2 not known; 3 and 4 fall through to the
    // test for choices.
    if (B_Umiesz->isVisible() && n <= 2) {
      SelfAssess(n == 1);
      return;
    }
    const bool choices = Wyr[1]->isVisible() || Wyr[2]->isVisible();
    if (choices && !session_.Answered()) CheckChosenAnswer(n);
    return;
  }
  TForm::keyPressEvent(e);
}

void TForm4::contextMenuEvent(QContextMenuEvent* e) {
  // The panel's comment button works on the current question, so a right click while nothing is
  // being asked hides the panel instead.
  Panel_menu->setVisible(session_.Asking());
  Panel_menu->raise();
  e->accept();
}

void TForm4::PaintQuestion(QPainter& p) {
  const TEngineQuestion& q = session_.Question();
  if (!longQuestion_) return;
  QFont f = CourseFont(14, false);
  // Unlike ShowQuestion, a repaint can come before there is a question with a setup, so the
  // pointer is tested.
  const bool polish = q.setup && q.setup->questionPolish;
  f.setPointSize(14);
  p.setFont(f);
  const QFontMetrics fm(f);
  const int cp = polish ? 1250 : CourseCodePage();
  // Splits the text into placed pieces that fit the frame's width. Measuring uses the same font
  // and code page as the drawing below, or the breaks would not fit; the line height comes from
  // the bounds of "Wy".
  const auto pieces = LayoutQuestion(
      q.shown, q.marked, dxramka->width(),
      [&](const std::string& s) { return fm.horizontalAdvance(platform::ToUnicode(s, cp)); },
      fm.boundingRect(QStringLiteral("Wy")).height());
  for (const TQuestionPiece& piece : pieces) {
    p.setPen(piece.blue ? QColor(0, 0, 0xFF) : QColor(Qt::black));
    // The piece's y is the top of its line while drawText expects the baseline, so the ascent is
    // added.
    p.drawText(piece.x, piece.y + fm.ascent(), platform::ToUnicode(piece.text, cp));
  }
}
