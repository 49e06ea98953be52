/*
 * Runs the grammar menu, with a list of chapters on the left and a list of exercises on the right.
 * FormCreate reads both tables from text files, and the paint methods lay out their rows and draw
 * them. The first paint after a show also records where the rows lie in the tables. The mouse
 * methods find the row under the pointer from those tables, so a list must have been painted
 * before its rows can be hit. A click on an exercise opens it by its Id.
 */
#include "textbook/gramatyka_wybor.h"

#include "frame/controls/image_controls.h"
#include "frame/controls/myimagelist.h"
#include "frame/controls/transparent_button.h"
#include "frame/data/catalogue.h"
#include "frame/data/text_catalogue.h"
#include "frame/forms/button_strips.h"
#include "frame/forms/topic_lists.h"
#include "frame/forms/wyniki_form.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/sound/sound.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "textbook/grammar_lists.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <algorithm>

// These tables hold the rows read from file and also the rectangles recorded at paint time, so
// replacing a table calls for a new recording.
std::vector<TTopicRow> GrammarChapterTable;
std::vector<TTopicRow> GrammarExerciseTable;
TGramatykaWybor* GramatykaWybor = nullptr;

// Drawing and measuring both take their font from here, which keeps the laid-out widths equal to
// the drawn ones.
QFont GrammarListFont(bool bold) {
  QFont f(QStringLiteral("Verdana"));
  f.setPointSize(10);
  f.setBold(bold);
  return f;
}

namespace {

constexpr int kStripExit = 15;  // "but\x_nieb_menus.bmp"

// A list's font (Verdana 10, white, no background) set on the canvas, and
// its measures.
class TListFont : public TTextMeasurer {
 public:
  // Besides building the metrics this changes the painter, so it must be made before any text is
  // drawn.
  TListFont(QPainter& canvas, bool bold) : m_(GrammarListFont(bold)) {
    canvas.setFont(GrammarListFont(bold));
    canvas.setPen(Qt::white);
    canvas.setBrush(Qt::NoBrush);
  }
  // Measures the text after the same conversion that the paint methods apply before drawing.
  int Width(const std::string& text) const override { return m_.horizontalAdvance(platform::Ui(text)); }
  int Height() const override { return m_.height(); }
  int Ascent() const { return m_.ascent(); }

 private:
  QFontMetrics m_;
};

// A list that cannot be read costs a message and comes back empty, so the window can still be made
// and the other list still be used.
std::vector<TTopicRow> ReadListOrSayWhy(const std::string& name, int capacity) {
  try {
    return ReadGrammarList(ProgramDir + name, capacity);
  } catch (const std::exception&) {
    platform::ShowMessage(QStringLiteral("Nie można odczytać pliku \"%1\": menu gramatyki pokaże tę listę pustą.")
                              .arg(platform::Ui(ProgramDir + name)),
                          platform::MessageKind::Error);
    return {};
  }
}

}  // namespace

TGramatykaWybor::TGramatykaWybor(QWidget* parent) : TForm(parent), resultsStrip_(std::make_unique<TMyImageList>()) {
  setObjectName(QStringLiteral("GramatykaWybor"));
  SetBoxLook(1024, 768, QColor(0x1F, 0x3A, 0x5F));

  img_tlo = new TImage(this);
  img_tlo->setObjectName(QStringLiteral("img_tlo"));
  img_tlo->setGeometry(0, 0, 1024, 768);
  // Qt sends move events without a pressed button only when tracking is on, and the handler needs
  // them to hide the info label.
  img_tlo->setMouseTracking(true);
  img_tlo->OnMouseMove = [this](QObject*, Qt::KeyboardModifiers, int, int) { img_tloMouseMove(); };

  Podrecznik_pb = new TPaintBox(this);
  Podrecznik_pb->setObjectName(QStringLiteral("Podrecznik_pb"));
  Podrecznik_pb->setGeometry(141, 178, 224, 347);
  Podrecznik_pb->OnPaint = [this](QPainter& p) { Podrecznik_pbPaint(p); };
  Podrecznik_pb->OnMouseMove = [this](QObject*, Qt::KeyboardModifiers, int x, int y) { Podrecznik_pbMouseMove(x, y); };

  cwiczenia_pb1 = new TPaintBox(this);
  cwiczenia_pb1->setObjectName(QStringLiteral("cwiczenia_pb1"));
  cwiczenia_pb1->setGeometry(454, 178, 555, 419);
  cwiczenia_pb1->OnPaint = [this](QPainter& p) { cwiczenia_pb1Paint(p); };
  cwiczenia_pb1->OnMouseMove = [this](QObject*, Qt::KeyboardModifiers, int x, int y) { cwiczenia_pb1MouseMove(x, y); };
  cwiczenia_pb1->OnMouseDown = [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    cwiczenia_pb1MouseDown(x, y);
  };

  // The two mark images stay hidden; they only hold the pictures that cwiczenia_pb1Paint draws
  // beside the rows.
  rob_yes = new TImage(this);
  rob_yes->setObjectName(QStringLiteral("rob_yes"));
  rob_yes->SetAutoSize(true);
  rob_yes->SetPicture(DoneMark(true));
  rob_yes->hide();
  rob_no = new TImage(this);
  rob_no->setObjectName(QStringLiteral("rob_no"));
  rob_no->SetAutoSize(true);
  rob_no->SetPicture(DoneMark(false));
  rob_no->hide();

  panel_lbl_info = new QLabel(this);
  panel_lbl_info->setObjectName(QStringLiteral("panel_lbl_info"));
  panel_lbl_info->hide();

  lbl_exit = new TTransparentButton(this);
  lbl_exit->setObjectName(QStringLiteral("lbl_exit"));
  lbl_exit->SetImageList(&SharedButtonStrips());
  lbl_exit->SetBitmapNormal(kStripExit);
  lbl_exit->move(988, 745);
  lbl_exit->OnClick = [this](QObject*) { lbl_exitClick(); };

  btn_wyniki = new TTransparentButton(this);
  btn_wyniki->setObjectName(QStringLiteral("btn_wyniki"));
  // This button gets its pictures later, in FormCreate, not from the shared strips.
  btn_wyniki->move(39, 709);
  btn_wyniki->OnClick = [this](QObject*) { btn_wynikiClick(); };
  btn_wyniki->OnMouseEnter = [this](QObject*) { btn_wynikiMouseEnter(); };
}

// Defined here, where TMyImageList is a complete type, as the unique_ptr needs that to delete it.
TGramatykaWybor::~TGramatykaWybor() = default;

// Reads the tables once, when the form is created. The function given to GrammarExerciseEntries
// returns a copy of the exercise table as it stands at the time of the call.
void TGramatykaWybor::FormCreate() {
  lbl_exit->SetHandCursor();
  btn_wyniki->SetHandCursor();
  // The results button wears the main menu's "Wyniki" strip.
  WearIconStrip(*btn_wyniki, *resultsStrip_, "Ikony\\b_wyniki.bmp");
  GrammarChapterTable = ReadListOrSayWhy("Sterujace\\15_podrecznik.txt", GrammarChapterCapacity);
  GrammarExerciseTable = ReadListOrSayWhy("Sterujace\\16_gramatyka.txt", GrammarExerciseCapacity);
  // The results screen's grammar tab lists the same exercises.
  GrammarExerciseEntries = [] { return GrammarExerciseTable; };
}

void TGramatykaWybor::FormShow() {
  // Set before the move below, which depends on the label's size. In a window 1024 wide, a label
  // 50 wide goes to min(988, 974) = 974.
  lbl_exit->SetBitmapNormal(kStripExit);
  // The exit label keeps its place unless its strip would reach past the
  // window's edges.
  lbl_exit->move(std::min(988, width() - lbl_exit->width()), std::min(745, height() - lbl_exit->height()));
  // Fetched at each show rather than in the constructor, so the text is the one GetText gives at
  // that moment.
  lbl_exit->setToolTip(platform::Ui(GetText(114)));
  img_tlo->LoadFromFile(DataDir + "Gfx\\main_gram.bmp");
  panel_lbl_info->hide();
  // Both flags ask the next paint of each list to record its row rectangles; that paint then
  // clears its flag.
  RecordChapters = true;
  RecordExercises = true;
  CentreOnScreen();
}

// The picture is loaded again by FormShow, so a closed menu need not hold it.
void TGramatykaWybor::FormClose() { img_tlo->ClearPicture(); }

void TGramatykaWybor::Podrecznik_pbPaint(QPainter& canvas) {
  const TListFont m(canvas, true);
  const auto places = LayoutGrammarChapters(GrammarChapterTable, Podrecznik_pb->width(), m);
  // drawText takes the baseline, while p.Y is the top of the line, so the ascent is added: a row
  // at Y = 20 with an ascent of 12 is drawn at 32.
  for (const TGrammarPlace& p : places) canvas.drawText(p.TextX, p.Y + m.Ascent(), platform::Ui(p.Text));
  // Uses the places just drawn, so the area that reacts to the mouse agrees with what is on
  // screen.
  if (RecordChapters) RecordGrammarRects(GrammarChapterTable, places);
  RecordChapters = false;
}

void TGramatykaWybor::cwiczenia_pb1Paint(QPainter& canvas) {
  // With no rows there is nothing to lay out or record, but the flag is still cleared as after a
  // normal paint.
  if (GrammarExerciseTable.empty()) {
    RecordExercises = false;
    return;
  }
  const TListFont m(canvas, false);
  // The marks come from the catalogue at every paint.
  const auto places = LayoutGrammarExercises(GrammarExerciseTable, cwiczenia_pb1->width(), rob_yes->Picture().width(),
                                             m, [](const std::string& id) { return WasDone(id); });
  // The layout was given the width of the rob_yes picture for all rows, so both marks have the
  // same room before the text.
  for (const TGrammarPlace& p : places) {
    canvas.drawImage(p.MarkX, p.MarkY, p.Done ? rob_yes->Picture() : rob_no->Picture());
    canvas.drawText(p.TextX, p.Y + m.Ascent(), platform::Ui(p.Text));
  }
  if (RecordExercises) RecordGrammarRects(GrammarExerciseTable, places);
  RecordExercises = false;
}

// HitTopicRow gives the row's index, or a negative number when the pointer is on no row. Moving
// over this list also hides the info label, as moving over the background does.
void TGramatykaWybor::Podrecznik_pbMouseMove(int x, int y) {
  Podrecznik_pb->setCursor(HitTopicRow(GrammarChapterTable, x, y) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
  if (panel_lbl_info->isVisible()) panel_lbl_info->hide();
}

void TGramatykaWybor::cwiczenia_pb1MouseMove(int x, int y) {
  cwiczenia_pb1->setCursor(HitTopicRow(GrammarExerciseTable, x, y) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Reacts to any mouse button, since the handler set in the constructor drops the button argument.
void TGramatykaWybor::cwiczenia_pb1MouseDown(int x, int y) {
  const int k = HitTopicRow(GrammarExerciseTable, x, y);
  if (k < 0) {
    Podrecznik_pb->setCursor(Qt::ArrowCursor);
    return;
  }
  // Reset before the exercise is opened, so that the code run by CallOpenExercise already finds 0.
  IntroLessonMode = 0;
  // A copy: the screen that opens may repaint this list.
  const std::string id = GrammarExerciseTable[static_cast<size_t>(k)].Id;
  CallOpenExercise(id);
}

void TGramatykaWybor::img_tloMouseMove() {
  if (panel_lbl_info->isVisible()) panel_lbl_info->hide();
}

void TGramatykaWybor::lbl_exitClick() {
  PlayUISound("koniec");
  close();
}

// The panels are hidden and tab 3 is chosen before the window is shown, so it does not first
// appear in the state it was left in. This menu is not closed; raise puts the results in front of
// it.
void TGramatykaWybor::btn_wynikiClick() {
  TWynikiForm& w = TheWynikiForm();
  w.HideResultsPanels();
  w.ShowResultsTab(3);
  w.show();
  w.raise();
}

void TGramatykaWybor::btn_wynikiMouseEnter() { PlayUISound("akt_obsz"); }
