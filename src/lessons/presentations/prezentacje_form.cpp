/*
 * Shows a presentation and turns mouse and keyboard input into calls of session_, which decides
 * what is right; the form then reveals words, plays sounds and reports. LoadPresentation hands a
 * file to the session, SetPresentationMode clears the screen, and LayoutPresentationMode starts a
 * mode and places its widgets, in that order. Item k, word label k and icon k belong together,
 * counted from 1. A completed run ends in FinishRun, one that is left in
 * ReportUnfinishedPresentation.
 */
#include "lessons/presentations/prezentacje_form.h"

#include "frame/accent_keys.h"
#include "frame/controls/image_controls.h"
#include "frame/controls/transparent_button.h"
#include "frame/data/text_catalogue.h"
#include "frame/forms/button_strips.h"
#include "frame/forms/score_report.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/pause_timer.h"
#include "frame/sound/sound.h"
#include "frame/sound/sound_playback.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

TPrezentacje_Form* Prezentacje_Form = nullptr;

// Mouse tracking is on, but moves without a drag are dropped in mouseMoveEvent. The number k_ is
// passed to every callback, so the form can use the same handlers for all words.
TPresentationWord::TPresentationWord(int k, QWidget* parent) : QLabel(parent), k_(k) {
  setMouseTracking(true);
  setContentsMargins(2, 0, 2, 0);
  SetLook(clBlack, false);
}

// The background colour is set in either case but painted only when opaque is true, so a
// transparent word lets the picture show through.
void TPresentationWord::SetLook(int colour, bool opaque) {
  colour_ = colour;
  opaque_ = opaque;
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, ToQColor(colour));
  pal.setColor(QPalette::Window, QColor(0xFF, 0xF8, 0xDC));
  setPalette(pal);
  setAutoFillBackground(opaque);
}

void TPresentationWord::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // A draggable word starts its drag at the press, without a minimum distance, and doesn't produce
  // a click.
  if (Draggable) {
    dragging_ = true;
    if (OnDragStart) OnDragStart(k_);
    return;
  }
  pressed_ = true;
}

void TPresentationWord::mouseMoveEvent(QMouseEvent* e) {
  if (!dragging_) return;
  // The position is taken in the parent's coordinates, since the label itself moves under the
  // mouse. The word is then centred on the pointer.
  const QPoint p = parentWidget()->mapFromGlobal(e->globalPosition().toPoint());
  move(p.x() - width() / 2, p.y() - height() / 2);
}

void TPresentationWord::mouseReleaseEvent(QMouseEvent* e) {
  if (dragging_) {
    // The flag is cleared before the callback, so the drag is already over while the form judges
    // the drop. The point passed on is the pointer's place, not the label's corner.
    dragging_ = false;
    if (OnDrop) OnDrop(k_, parentWidget()->mapFromGlobal(e->globalPosition().toPoint()));
    return;
  }
  // A click counts only if the button is released inside the label; pulling the mouse away cancels
  // it.
  if (pressed_ && rect().contains(e->position().toPoint()) && OnClick) OnClick(k_);
  pressed_ = false;
}

void TPresentationWord::enterEvent(QEnterEvent*) {
  if (OnEnter) OnEnter(k_);
}

namespace {

// The wait between a right click on an icon and the next word, in milliseconds.
constexpr int kListeningPauseMs = 150;
// The top-left corner of the exercise picture on the form; the tabs are lined up with its x as
// well.
const QPoint kPicture(20, 112);

QFont WordFont() {
  QFont f(QStringLiteral("Verdana"));
  f.setPixelSize(13);
  f.setBold(true);
  return f;
}

QImage Panel(int w, int h, const QColor& c) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(c.darker(140), 2));
  p.setBrush(c);
  // The inset of 1 leaves room for the outer half of the 2-pixel border, which the image edge
  // would otherwise cut off.
  p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), 10, 10);
  return img;
}

QString CourseText(const std::string& bytes) { return platform::ToUnicode(bytes, CourseCodePage()); }

}  // namespace

TPrezentacje_Form::TPrezentacje_Form(QWidget* parent) : TForm(parent), pause_(MakePause()) {
  setObjectName(QStringLiteral("Prezentacje_Form"));
  SetBoxLook(1024, 768, QColor(0x1F, 0x3A, 0x5F));

  img_tlo = new TImage(this);
  img_tlo->setObjectName(QStringLiteral("img_tlo"));
  img_tlo->setGeometry(0, 0, 1024, 768);
  img_tlo->setMouseTracking(true);
  // The translation label is made further down. The handler reads the member only when the mouse
  // moves, so the order of creation doesn't matter here.
  img_tlo->OnMouseMove = [this](QObject*, Qt::KeyboardModifiers, int, int) { lbl_Tlumacz->hide(); };
  img_tlo->OnMouseDown = [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    StopPresentationAudio();
  };
  img_logo = new TImage(this);
  img_logo->setObjectName(QStringLiteral("img_logo"));
  img_logo->setGeometry(20, 8, 200, 60);
  img_nag = new TImage(this);
  img_nag->setObjectName(QStringLiteral("img_nag"));
  img_nag->setGeometry(240, 24, 360, 30);

  img_bg = new TImage(this);
  img_bg->setObjectName(QStringLiteral("img_bg"));
  img_bg->setGeometry(818, 112, 196, 300);
  img_bg->SetPicture(Panel(196, 300, QColor(0xF5, 0xEF, 0xE0)));
  img_bg->hide();

  img_cwicz = new TImage(this);
  img_cwicz->setObjectName(QStringLiteral("img_cwicz"));
  img_cwicz->setGeometry(kPicture.x(), kPicture.y(), 780, 560);
  img_cwicz->setMouseTracking(true);
  img_cwicz->OnMouseMove = [this](QObject*, Qt::KeyboardModifiers, int, int) { lbl_Tlumacz->hide(); };
  img_cwicz->OnMouseDown = [this](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
    if (b == Qt::LeftButton) PictureMouseDown(x, y);
  };

  img_Panel = new TImage(this);
  img_Panel->setObjectName(QStringLiteral("img_Panel"));
  img_Panel->setGeometry(820, 140, 190, 330);
  img_Panel->hide();

  img_tlo_wpis = new TImage(this);
  img_tlo_wpis->setObjectName(QStringLiteral("img_tlo_wpis"));
  img_tlo_wpis->SetPicture(Panel(164, 32, QColor(0xE8, 0xB9, 0x30)));
  img_tlo_wpis->resize(164, 32);
  img_tlo_wpis->hide();

  // The full set of icons and words is made once and reused by every presentation. Those past the
  // item count stay hidden, and slot 0 of both arrays is not filled.
  for (int k = 1; k <= PresentationCapacity; ++k) {
    auto* icon = new TImage(this);
    icon->setObjectName(QStringLiteral("img_%1").arg(k));
    icon->Tag = k;
    icon->resize(40, 40);
    icon->Transparent = true;
    icon->OnClick = [this, k](QObject*) { IconClick(k); };
    icon->hide();
    Icons[static_cast<size_t>(k)] = icon;
    auto* word = new TPresentationWord(k, this);
    word->setObjectName(QStringLiteral("wyr_%1").arg(k));
    word->setFont(WordFont());
    word->OnClick = [this](int i) { WordClick(i); };
    word->OnEnter = [this](int i) { WordHover(i); };
    word->OnDragStart = [this](int i) { WordDragStart(i); };
    word->OnDrop = [this](int i, QPoint p) { WordDrop(i, p); };
    word->hide();
    Words[static_cast<size_t>(k)] = word;
  }

  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->resize(160, 24);
  // The form has to see Tab and Enter before the edit does, because Qt would use Tab to move the
  // focus.
  Edit1->installEventFilter(this);
  Edit1->hide();
  AttachAccentKeys(Edit1);

  lbl_Tlumacz = new QLabel(this);
  lbl_Tlumacz->setObjectName(QStringLiteral("lbl_Tlumacz"));
  lbl_Tlumacz->setStyleSheet(
      QStringLiteral("background: #FFFFE1; color: #202020; border: 1px solid #8A8F98; padding: 2px 4px;"));
  lbl_Tlumacz->setFont(WordFont());
  lbl_Tlumacz->hide();

  for (int m = 1; m <= 4; ++m) {
    auto* tab = new TFOM_Cb(this);
    tab->setObjectName(QStringLiteral("FOM_Cb%1").arg(m));
    tab->Tag = m;
    tab->setGeometry(kPicture.x() + (m - 1) * 160, 74, 150, 34);
    tab->OnClick = [this, m](QObject*) { TabClick(m); };
    Tabs[static_cast<size_t>(m)] = tab;
  }

  auto button = [this](const char* name, const QString& caption, QRect g, std::function<void()> onClick) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(g);
    // Without focus the buttons can be clicked while the cursor stays in the typing box.
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    connect(b, &QPushButton::clicked, this, std::move(onClick));
    return b;
  };
  btn_prez_All =
      button("btn_prez_All", QStringLiteral("Czytaj wszystko"), {838, 140, 156, 34}, [this] { btn_prez_AllClick(); });
  Sluch_start = button("Sluch_start", QStringLiteral("Start"), {838, 140, 156, 34}, [this] { Sluch_startClick(); });
  Sluch_powtorz =
      button("Sluch_powtorz", QStringLiteral("Czytaj"), {838, 184, 156, 34}, [this] { Sluch_powtorzClick(); });
  Sluch_Nast =
      button("Sluch_Nast", QStringLiteral("Następny przykład"), {838, 228, 156, 34}, [this] { Sluch_NastClick(); });
  btn_left = button("btn_left", QStringLiteral("Poprzednia"), {20, 690, 120, 30}, [this] { btn_leftClick(); });
  btn_right = button("btn_right", QStringLiteral("Następna"), {150, 690, 120, 30}, [this] { btn_rightClick(); });
  Button1 = button("Button1", QStringLiteral("Load"), {700, 690, 100, 30}, [this] { Button1Click(); });
  for (QPushButton* b : {btn_prez_All, Sluch_start, Sluch_powtorz, Sluch_Nast}) b->hide();

  buttons_ = MakeLessonButtons(
      this, "btn_Exit", [this] { btn_helpClick(); }, [this] { ExitClick(); });
  btn_help = buttons_.Help;
  btn_slownik = buttons_.Dictionary;
  btn_Exit = buttons_.Exit;
  lbl_exit = new TMLabel(this);
  lbl_exit->setObjectName(QStringLiteral("lbl_exit"));
  lbl_exit->setText(QStringLiteral("Wyjście"));
  lbl_exit->setStyleSheet(QStringLiteral("color: white;"));
  lbl_exit->setGeometry(900, 740, 100, 20);
  lbl_exit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbl_exit->OnClick = [this](QObject*) { ExitClick(); };
}

TPrezentacje_Form::~TPrezentacje_Form() = default;

void TPrezentacje_Form::FormCreate() {
  img_logo->LoadFromFile(ProgramDir + LangDir + "Gfx\\logo.bmp");
  img_nag->LoadFromFile(ProgramDir + LangDir + "gfx\\nag_prezentacja.bmp");
  for (int m = 1; m <= 4; ++m) {
    TFOM_Cb* tab = Tabs[static_cast<size_t>(m)];
    TImage loader;
    // Each tab has two pictures: the plain one serves the normal and the hover look, the one
    // ending in "a" the chosen tab.
    const std::string stem = ProgramDir + LangDir + "Gfx\\prez_zak_" + std::to_string(m);
    loader.LoadFromFile(stem + ".bmp");
    tab->SetRysunek(loader.Picture());
    tab->SetRysunek_Om(loader.Picture());
    loader.LoadFromFile(stem + "a.bmp");
    tab->SetRysunek_Checked(loader.Picture());
    tab->SetAktywny(false);
    tab->setCursor(Qt::PointingHandCursor);
  }
  TImage icon;
  icon.LoadFromFile(ProgramDir + "Ikony\\ZnakZap.bmp");
  for (int k = 1; k <= PresentationCapacity; ++k) {
    TImage* img = Icons[static_cast<size_t>(k)];
    img->SetPicture(icon.Picture());
    // Without a picture the icon keeps the 40 by 40 pixels from the constructor, so it can still
    // be clicked and still gives dragging mode a target size.
    if (!icon.Picture().isNull()) img->resize(icon.Picture().size());
  }
  // Setting the strips again gives the buttons their sizes if the strips were loaded after the
  // constructor ran.
  SetLessonButtonColour(buttons_, TLessonColour::Blue);
  lbl_exit->setCursor(Qt::PointingHandCursor);

  // Lets the playback code ask for the number of words and their sounds and colour a word, without
  // knowing the form. The functions hold `this`, so they may be called only while the form exists;
  // a word number out of range gives an empty sound name.
  TPlaybackScreens& s = PlaybackScreens();
  s.WordCount = [this] { return session_.Count(); };
  s.WordSound = [this](int k) { return k >= 1 && k <= session_.Count() ? session_.Item(k).SoundName : std::string(); };
  s.SetWordColour = [this](int k, TColor c) { SetWordColour(k, c); };
}

void TPrezentacje_Form::FormShow() {
  SetLessonButtonHints(buttons_);
  img_tlo->LoadFromFile(DataDir + "Gfx\\Prez_tlo.bmp");
  QFont f(platform::Ui(CourseFontName));
  f.setPixelSize(16);
  Edit1->setFont(f);
  CentreOnScreen();
}

void TPrezentacje_Form::FormClose() {
  // A pause still running would otherwise play the next word after the screen has closed.
  pause_->Cancel();
  // The pictures are dropped while the form is closed: FormShow loads the background again,
  // LoadPresentation the exercise picture and dragging mode its panel.
  img_tlo->ClearPicture();
  img_cwicz->ClearPicture();
  img_Panel->ClearPicture();
}

int TPrezentacje_Form::WordColour(int k) const { return Words[static_cast<size_t>(k)]->Colour(); }

QPoint TPrezentacje_Form::PictureOrigin() const { return img_cwicz->pos(); }

void TPrezentacje_Form::ShowProblems(const std::vector<std::string>& problems) {
  for (const std::string& p : problems) platform::ShowMessage(platform::Ui(p), platform::MessageKind::Error);
}

bool TPrezentacje_Form::OpenPresentation(const std::string& name) {
  // The list holds just this one name, so ArrowButtons hides both arrows: 1 is neither above 1 nor
  // below the count of 1.
  PresentationList = {name};
  PresentationIndex = 1;
  SetPresentationMode(0);
  // A file that can't be read ends here, before the form is shown.
  if (!LoadPresentation(name)) return false;
  LayoutPresentationMode(1);
  for (int m = 1; m <= 4; ++m) Tabs[static_cast<size_t>(m)]->SetAktywny(m == 1);
  ArrowButtons();
  show();
  raise();
  activateWindow();
  return true;
}

bool TPrezentacje_Form::LoadPresentation(const std::string& name) {
  const std::string path = ProgramDir + "Prezent\\" + name;
  const auto lines = platform::ReadLines(path);
  if (!lines) {
    platform::ShowMessage(QStringLiteral("Nie można odczytać pliku prezentacji \"%1\".").arg(platform::Ui(path)),
                          platform::MessageKind::Error);
    return false;
  }
  std::vector<std::string> problems;
  TPresentation p = ParsePresentation(*lines, "Prezent\\" + name, problems);
  LookUpPresentationSounds(p, problems);
  // Problems are only shown: the lines that could be read still make a presentation, even one
  // without items.
  ShowProblems(problems);
  // The path must be built before p is moved into the session, as its Picture can't be relied on
  // afterwards.
  const std::string picture = DataDir + "Prezent_gfx\\" + p.Picture;
  // The session is in mode 0 after this, so the caller has to lay out a mode before the learner
  // can answer anything.
  session_.Load(std::move(p));
  img_cwicz->LoadFromFile(picture);
  return true;
}

void TPrezentacje_Form::SetWordColour(int k, int colour) {
  // The limit is the number of labels, not of items, so that StopPresentationAudio can reset every
  // label whatever presentation is loaded.
  if (k < 1 || k > PresentationCapacity) return;
  TPresentationWord* w = Words[static_cast<size_t>(k)];
  w->SetLook(colour, w->Opaque());
}

// Undoes what btn_prez_AllClick sets up, the word colours and the playback mode, and closes the
// player.
void TPrezentacje_Form::StopPresentationAudio() {
  for (int k = 1; k <= PresentationCapacity; ++k) SetWordColour(k, clBlack);
  PlaybackMode.clear();
  MainPlayer().Close();
}

// Hides everything that belongs to a single mode, but leaves the session's mode alone. The
// argument decides only whether the sound stops too, which happens for 0 and 1; img_bg is left to
// LayoutPresentationMode.
void TPrezentacje_Form::SetPresentationMode(int m) {
  pause_->Cancel();
  for (int k = 1; k <= PresentationCapacity; ++k) {
    Words[static_cast<size_t>(k)]->hide();
    Words[static_cast<size_t>(k)]->Draggable = false;
    Icons[static_cast<size_t>(k)]->hide();
  }
  lbl_Tlumacz->hide();
  img_Panel->hide();
  img_Panel->ClearPicture();
  Edit1->hide();
  img_tlo_wpis->hide();
  btn_prez_All->hide();
  Sluch_start->hide();
  Sluch_powtorz->hide();
  Sluch_Nast->hide();
  if (m == 1 || m == 0) StopPresentationAudio();
}

void TPrezentacje_Form::LayoutPresentationMode(int m) {
  pause_->Cancel();
  // The session must start first: dragging mode exchanges texts and places there, and the widgets
  // below are filled from the result.
  session_.Start(m);
  // Mode 0 has no type code, so the previous exercise's code stays.
  ExerciseTypeCode = PresentationTypeCode(m) ? PresentationTypeCode(m) : ExerciseTypeCode;
  img_bg->hide();
  img_tlo_wpis->hide();
  const QPoint o = PictureOrigin();
  const int n = session_.Count();
  // Fills word k from its item and puts it at its answer place, neither shown nor draggable. The
  // size is adjusted after the text is set, as dragging mode reads the width.
  auto place = [&](int k, bool opaque) {
    TPresentationWord* w = Words[static_cast<size_t>(k)];
    const TPresentationItem& item = session_.Item(k);
    w->setText(CourseText(item.Text));
    w->SetLook(clBlack, opaque);
    w->adjustSize();
    w->move(o.x() + item.AnswerX, o.y() + item.AnswerY);
    w->Draggable = false;
    w->setCursor(Qt::ArrowCursor);
  };
  switch (m) {
    case 1:
      img_bg->show();
      // With flag 2 off the words stay hidden in reading mode; the objects can still be heard by
      // clicking the picture if flag 3 is on.
      if (session_.Data().Flags[2])
        for (int k = 1; k <= n; ++k) {
          place(k, false);
          Words[static_cast<size_t>(k)]->setCursor(Qt::PointingHandCursor);
          Words[static_cast<size_t>(k)]->show();
          Words[static_cast<size_t>(k)]->raise();
        }
      lbl_Tlumacz->hide();
      btn_prez_All->show();
      btn_prez_All->raise();
      break;
    case 2: {
      wideColumn_ = false;
      for (int k = 1; k <= n; ++k) {
        place(k, false);
        TPresentationWord* w = Words[static_cast<size_t>(k)];
        w->Draggable = true;
        w->setCursor(Qt::PointingHandCursor);
        // One word wider than 107 pixels is enough to give the whole column the wide panel: 107
        // still fits the narrow one, 108 doesn't.
        if (w->width() > 107) wideColumn_ = true;
        if (session_.Data().Flags[4]) {
          TImage* icon = Icons[static_cast<size_t>(k)];
          icon->move(o.x() + session_.Item(k).AnswerX, o.y() + session_.Item(k).AnswerY);
          icon->setCursor(Qt::ArrowCursor);
          icon->show();
        }
      }
      img_Panel->LoadFromFile(DataDir + (wideColumn_ ? "Gfx\\Prez_pan2.bmp" : "Gfx\\Prez_pan.bmp"));
      img_Panel->move(820, img_Panel->y());
      if (!img_Panel->Picture().isNull()) img_Panel->resize(img_Panel->Picture().size());
      img_Panel->show();
      // The words go to the column in a second pass, because the column's width is known only
      // after every word has been measured.
      for (int k = 1; k <= n; ++k) {
        Words[static_cast<size_t>(k)]->move(HomePlace(k));
        Words[static_cast<size_t>(k)]->show();
        Words[static_cast<size_t>(k)]->raise();
      }
      break;
    }
    case 3:
    case 4:
      for (int k = 1; k <= n; ++k) {
        // Each word already lies hidden and opaque at its answer place, so RevealWord only has to
        // swap the icon for it.
        place(k, true);
        Words[static_cast<size_t>(k)]->hide();
        TImage* icon = Icons[static_cast<size_t>(k)];
        icon->move(o.x() + session_.Item(k).AnswerX, o.y() + session_.Item(k).AnswerY);
        icon->setCursor(Qt::PointingHandCursor);
        icon->show();
        icon->raise();
      }
      Edit1->hide();
      if (m == 3) {
        // Without items there is no typing item, and no box is shown.
        if (session_.TypingItem() > 0) PlaceTypingBox(session_.TypingItem());
      } else {
        img_bg->show();
        // The session doesn't listen until Start is pressed, so clicks on icons and picture are
        // ignored up to then.
        Sluch_start->show();
        Sluch_start->raise();
      }
      break;
    default: break;
  }
}

void TPrezentacje_Form::PlaceTypingBox(int k) {
  const TPresentationItem& item = session_.Item(k);
  const QPoint o = PictureOrigin();
  // The yellow frame is 164 by 32 and the edit 160 by 24, which leaves 2 pixels at the sides and 4
  // above and below. With the picture at (20, 112) and an answer place of (100, 50), the edit lies
  // at (120, 166) and the frame at (118, 162).
  Edit1->move(o.x() + item.AnswerX, o.y() + item.AnswerY + 4);
  img_tlo_wpis->move(Edit1->x() - 2, Edit1->y() - 4);
  img_tlo_wpis->show();
  img_tlo_wpis->raise();
  Edit1->clear();
  Edit1->show();
  // The edit is raised after its frame, or the frame would cover it.
  Edit1->raise();
  Edit1->setFocus();
}

void TPrezentacje_Form::ShowReport(const TPresentationReport& r) {
  ShowScore(CurrentExerciseId, r.TypeCode, r.Correct, r.Wrong, r.Total);
}

void TPrezentacje_Form::FinishRun() {
  // The session gives the report out once, so a second call for the same run does nothing.
  const auto r = session_.TakeFinalReport();
  if (!r) return;
  ScreenKindTag = "prez";
  // The marks are stored before ShowReport runs; dragging leaves the two counts as they were.
  if (r->SetsMarks) {
    CorrectCount = r->MarkCorrect;
    WrongCount = r->MarkWrong;
  }
  if (session_.Mode() == 4) {
    // Listening can be started again from here, so Start takes the place of the two buttons of the
    // run.
    Sluch_start->show();
    Sluch_powtorz->hide();
    Sluch_Nast->hide();
  }
  ShowReport(*r);
}

void TPrezentacje_Form::ReportUnfinishedPresentation() {
  if (const auto r = session_.Leave()) ShowReport(*r);
}

void TPrezentacje_Form::RevealWord(int k) {
  Icons[static_cast<size_t>(k)]->hide();
  Words[static_cast<size_t>(k)]->show();
  Words[static_cast<size_t>(k)]->raise();
}

void TPrezentacje_Form::PlayItem(int k) {
  // The number 0 plays nothing, so the results of HitItem, EndPause and NextListeningItem can be
  // passed in without a test.
  if (k >= 1 && k <= session_.Count()) PlayWordAudio(session_.Item(k).SoundName, false);
}

// ---- tabs and buttons ------------------------------------------------------

void TPrezentacje_Form::TabClick(int mode) {
  if (mode < 1 || mode > 4) return;
  // Every tab click reports a started, unfinished exercise, the active
  // tab's too; only another tab changes the mode.
  ReportUnfinishedPresentation();
  if (Tabs[static_cast<size_t>(mode)]->Aktywny()) return;
  for (int m = 1; m <= 4; ++m) Tabs[static_cast<size_t>(m)]->SetAktywny(m == mode);
  // This is the mode being left, not the new one: leaving reading mode stops its sound before the
  // new layout.
  SetPresentationMode(session_.Mode());
  LayoutPresentationMode(mode);
}

void TPrezentacje_Form::btn_prez_AllClick() {
  if (session_.Mode() != 1 || session_.Count() == 0) return;
  // This must come before the lines below, since it clears PlaybackMode and turns all words black
  // again.
  StopPresentationAudio();
  PresentationWordIndex = 1;
  PlaybackMode = "Wyrazy";
  PlayItem(1);
  SetWordColour(1, clBlue);
}

void TPrezentacje_Form::Sluch_startClick() {
  // Clearing and laying out again hides the words revealed by an earlier run and brings their
  // icons back.
  SetPresentationMode(4);
  LayoutPresentationMode(4);
  // The layout has just shown Start, so it can be hidden only after it.
  Sluch_start->hide();
  Sluch_powtorz->show();
  Sluch_Nast->show();
  Sluch_powtorz->raise();
  Sluch_Nast->raise();
  PlayItem(session_.StartListening());
}

void TPrezentacje_Form::Sluch_powtorzClick() {
  // During the pause the current item is the one already answered, so there is nothing to repeat.
  if (session_.Listening() && !session_.Paused()) PlayItem(session_.ListeningItem());
}

void TPrezentacje_Form::Sluch_NastClick() {
  // Skipping a word costs no error; it is asked again once the order wraps round.
  if (session_.Listening() && !session_.Paused()) PlayItem(session_.NextListeningItem());
}

void TPrezentacje_Form::ArrowButtons() {
  const int count = static_cast<int>(PresentationList.size());
  btn_left->setVisible(PresentationIndex > 1);
  btn_right->setVisible(PresentationIndex < count);
}

void TPrezentacje_Form::GoToPresentation(int index) {
  PresentationIndex = index;
  SetPresentationMode(session_.Mode());
  // SetPresentationMode stops the sound only for modes 0 and 1, so it is stopped here for the
  // others.
  StopPresentationAudio();
  if (LoadPresentation(PresentationList[static_cast<size_t>(PresentationIndex - 1)])) LayoutPresentationMode(1);
  for (int m = 1; m <= 4; ++m) Tabs[static_cast<size_t>(m)]->SetAktywny(m == 1);
  ArrowButtons();
}

void TPrezentacje_Form::btn_leftClick() {
  if (PresentationIndex > 1) GoToPresentation(PresentationIndex - 1);
}

void TPrezentacje_Form::btn_rightClick() {
  if (PresentationIndex < static_cast<int>(PresentationList.size())) GoToPresentation(PresentationIndex + 1);
}

void TPrezentacje_Form::Button1Click() {
  const QString folder = QString::fromStdString(platform::Resolve(ProgramDir + "Prezent"));
  const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Load"), folder);
  if (file.isEmpty()) return;
  SetPresentationMode(0);
  session_.Start(0);
  // Only the file's name is passed on, as code page 1250 bytes; LoadPresentation looks for it in
  // the "Prezent" folder.
  if (LoadPresentation(platform::FromUnicode(QFileInfo(file).fileName(), 1250))) {
    LayoutPresentationMode(1);
    for (int m = 1; m <= 4; ++m) Tabs[static_cast<size_t>(m)]->SetAktywny(m == 1);
  }
}

void TPrezentacje_Form::btn_helpClick() {
  PlayUISound("butony");
  const int mode = session_.Mode();
  // Each mode has its own help text: reading 26, dragging 27, typing 28, listening 29. Mode 0 has
  // none.
  if (mode >= 1 && mode <= 4) CallShowInfoBox(GetText(25 + mode));
}

void TPrezentacje_Form::ExitClick() {
  pause_->Cancel();
  StopPresentationAudio();
  PlayUISound("koniec");
  // The report is made before the form closes, and only for a run that was begun and not finished.
  ReportUnfinishedPresentation();
  close();
}

// ---- the picture, the icons and the words --------------------------------------

void TPrezentacje_Form::IconClick(int k) {
  switch (session_.Mode()) {
    case 3:
      // A click on an icon moves the box there, and text typed so far is lost because
      // PlaceTypingBox clears the edit.
      if (session_.JumpTo(k)) PlaceTypingBox(k);
      return;
    case 4: {
      const auto a = session_.ClickIcon(k);
      if (a == TPresentationAnswer::Wrong) {
        PlayUISound("No");
      } else if (a == TPresentationAnswer::Right) {
        PlayUISound("Ok");
        RevealWord(k);
        if (session_.Finished()) FinishRun();
        else pause_->Start(kListeningPauseMs, [this] { ListeningPauseEnd(); });
      }
      return;
    }
    default: return;
  }
}

void TPrezentacje_Form::ListeningPauseEnd() { PlayItem(session_.EndPause()); }

void TPrezentacje_Form::PictureMouseDown(int x, int y) {
  switch (session_.Mode()) {
    case 1:
      StopPresentationAudio();
      // A point outside every rectangle gives 0, and nothing is played.
      if (session_.Data().Flags[3]) PlayItem(session_.HitItem(x, y));
      return;
    case 4: {
      // ClickPicture returns only the verdict, so the item under the point is looked up separately
      // to know which word to reveal.
      const int hit = session_.HitItem(x, y);
      const auto a = session_.ClickPicture(x, y);
      if (a == TPresentationAnswer::Wrong) {
        PlayUISound("No");
      } else if (a == TPresentationAnswer::Right) {
        RevealWord(hit);
        if (session_.Finished()) FinishRun();
        else PlayItem(session_.ListeningItem());
      }
      return;
    }
    default: return;
  }
}

void TPrezentacje_Form::WordClick(int k) {
  if (session_.Mode() != 1) return;
  StopPresentationAudio();
  PlayItem(k);
}

void TPrezentacje_Form::WordHover(int k) {
  if (session_.Mode() != 1 || !session_.Data().Flags[1] || k > session_.Count()) return;
  const TPresentationWord* w = Words[static_cast<size_t>(k)];
  lbl_Tlumacz->setText(platform::Ui(session_.Item(k).Translation));
  lbl_Tlumacz->adjustSize();
  // The translation appears 22 pixels below the word's top edge and stays until the mouse moves
  // over the picture or the background.
  lbl_Tlumacz->move(w->x(), w->y() + 22);
  lbl_Tlumacz->show();
  lbl_Tlumacz->raise();
}

void TPrezentacje_Form::WordDragStart(int k) {
  if (session_.Mode() != 2) return;
  // Picking up a word already counts as a start, so leaving after that gives a report even without
  // a drop.
  session_.Touch();
  TPresentationWord* w = Words[static_cast<size_t>(k)];
  w->raise();
  w->SetLook(w->Colour(), true);
}

void TPrezentacje_Form::WordDrop(int k, QPoint formPoint) {
  if (session_.Mode() != 2) return;
  // The drop arrives in form coordinates while the items use picture coordinates: with the picture
  // at (20, 112), the form point (120, 162) becomes (100, 50).
  const QPoint p = formPoint - PictureOrigin();
  // All icons get the same picture and size in FormCreate, so the first one stands for every drop
  // target.
  const QSize icon = Icons[1]->size();
  TPresentationWord* w = Words[static_cast<size_t>(k)];
  const auto a = session_.Drop(k, p.x(), p.y(), icon.width(), icon.height());
  if (a == TPresentationAnswer::Right) {
    const TPresentationItem& item = session_.Item(k);
    // The word snaps to its answer place wherever in the target it was dropped, and can't be
    // dragged again.
    w->move(PictureOrigin() + QPoint(item.AnswerX, item.AnswerY));
    w->SetLook(w->Colour(), true);
    w->Draggable = false;
    w->setCursor(Qt::ArrowCursor);
    Icons[static_cast<size_t>(k)]->hide();
    Icons[static_cast<size_t>(k)]->move(-300, Icons[static_cast<size_t>(k)]->y());
    PlayUISound("Ok");
    if (session_.Finished()) FinishRun();
  } else if (a == TPresentationAnswer::Wrong) {
    w->move(HomePlace(k));
    w->SetLook(w->Colour(), false);
    PlayUISound("No");
  }
}

// ---- typing ----------------------------------------------------------------

void TPrezentacje_Form::TypingTab() {
  // Tab skips the item without an error. If it is the only one open, the box stays there and is
  // just cleared.
  if (session_.NextTypingItem(session_.TypingItem())) PlaceTypingBox(session_.TypingItem());
}

void TPrezentacje_Form::TypingEnter() {
  // The number is kept before the check, because a right answer moves TypingItem() on and
  // RevealWord needs the old one.
  const int k = session_.TypingItem();
  // The item's text is stored in course bytes, so the typed text is converted to the same code
  // page before it is compared.
  const auto a = session_.Type(platform::FromUnicode(Edit1->text(), CourseCodePage()));
  if (a == TPresentationAnswer::Wrong) {
    Edit1->clear();
    PlayUISound("No");
  } else if (a == TPresentationAnswer::Right) {
    PlayUISound("Ok");
    Edit1->hide();
    img_tlo_wpis->hide();
    RevealWord(k);
    if (session_.Finished()) FinishRun();
    else PlaceTypingBox(session_.TypingItem());
  }
}

bool TPrezentacje_Form::eventFilter(QObject* watched, QEvent* e) {
  if (watched == Edit1 && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Tab) {
      TypingTab();
      // Returning true keeps the key from the edit and from Qt's focus handling. Tab leaves before
      // Touch, so moving the box about doesn't start the run, while any other key does.
      return true;
    }
    session_.Touch();
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      TypingEnter();
      return true;
    }
  }
  return TForm::eventFilter(watched, e);
}
