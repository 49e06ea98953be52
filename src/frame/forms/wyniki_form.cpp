/*
 * Shows results on three tabs: introductory lessons, exercises by topic and grammar. The tabs
 * follow one path: scores are gathered from the catalogue into a vector, painting draws the vector
 * and records the rows' rectangles, and the mouse handlers look a point up in those rectangles to
 * show details or open the item. On a change of tab HideResultsPanels comes before ShowResultsTab,
 * which only adds panels. LastTab and CurrentTopic keep what is open, so that the scores can be
 * gathered afresh when the window becomes active again.
 */
#include "frame/forms/wyniki_form.h"

#include "frame/data/catalogue.h"
#include "frame/controls/image_controls.h"
#include "frame/controls/transparent_button.h"
#include "frame/data/course_items.h"
#include "frame/forms/button_strips.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/sound/sound.h"
#include "frame/data/text_catalogue.h"
#include "frame/forms/topic_lists.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

#include <algorithm>

TWynikiForm* WynikiForm = nullptr;

// Builds the form at the first call and runs FormCreate right after construction, the only place
// where the topic labels get their text. Later calls return the same object, with its last tab.
TWynikiForm& TheWynikiForm() {
  if (!WynikiForm) {
    WynikiForm = new TWynikiForm;
    WynikiForm->FormCreate();
  }
  return *WynikiForm;
}

// A replaceable source of the grammar rows. The default one turns an unreadable file into an empty
// list without a message, unlike the topic lists, which report it.
std::function<std::vector<TTopicRow>()> GrammarExerciseEntries = [] {
  try {
    return ReadTopicControlFile(ProgramDir + "Sterujace\\16_gramatyka.txt", 60);
  } catch (const std::exception&) {
    return std::vector<TTopicRow>{};
  }
};

QFont ResultsListFont() {
  QFont f(QStringLiteral("Verdana"));
  f.setPointSize(10);
  return f;
}

namespace {

constexpr int kStripExit = 16;  // "but\x_pomar_menus.bmp"
constexpr int kStripHelp = 40;  // "but\help_wyniki.bmp"
constexpr int kRowStep = 20;
constexpr int kGrammarColumnSize = 22;

QImage DrawBarPicture(bool full) {
  // The frame is two pixels larger each way than the full bar, 102 x 12 against 100 x 10, which
  // leaves a border of one pixel all round. At 100 pixels wide, the bar has one pixel for each
  // percent.
  QImage img(full ? 100 : 102, full ? 10 : 12, QImage::Format_RGB32);
  QPainter p(&img);
  if (full) {
    QLinearGradient g(0, 0, 0, 10);
    g.setColorAt(0, QColor(0x8C, 0xD0, 0x5A));
    g.setColorAt(1, QColor(0x3E, 0x86, 0x1F));
    p.fillRect(img.rect(), g);
  } else {
    img.fill(QColor(0xFF, 0xFF, 0xFF));
    p.setPen(QColor(0x8A, 0x8F, 0x98));
    p.drawRect(0, 0, img.width() - 1, img.height() - 1);
  }
  return img;
}

// Detail texts end their lines with a carriage return; labels break at "\n".
QString DetailText(const std::string& text) {
  QString s = platform::Ui(text);
  // The last return goes first, or the label would end in an empty line: "a\rb\r" becomes "a\nb".
  if (s.endsWith(QLatin1Char('\r'))) s.chop(1);
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

}  // namespace

TWynikiForm::TWynikiForm(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("WynikiForm"));
  SetBoxLook(1024, 768, QColor(0xF5, 0xEF, 0xE0));

  img_tlo = new TImage(this);
  img_tlo->setGeometry(0, 0, 1024, 768);
  img_bg = new TImage(this);
  img_bg->setGeometry(20, 140, 984, 580);
  img_bg->Stretch = true;
  img_bg->OnMouseMove = [this](QObject*, Qt::KeyboardModifiers, int, int) {
    lbl_zakladki->hide();
    lbl_zakladki_wstepne->hide();
  };

  QFont tabFont(QStringLiteral("Verdana"));
  tabFont.setPointSize(12);
  tabFont.setBold(true);
  // The empty first entry lets the tab number, 1 to 3, index the table directly.
  static const char8_t* const tabNames[] = {u8"", u8"Kurs wstępny", u8"Ćwiczenia", u8"Gramatyka"};
  for (int t = 1; t <= 3; ++t) {
    TMLabel* l = new TMLabel(this);
    l->setObjectName(QStringLiteral("zak_%1").arg(t));
    l->setGeometry(40 + (t - 1) * 220, 100, 200, 34);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(tabFont);
    l->setText(QString::fromUtf8(tabNames[t]));
    l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    l->Tag = t;
    l->OnClick = [this, t](QObject*) {
      // The old tab's panels have to go before the new ones appear, since the lists overlap on the
      // screen.
      HideResultsPanels();
      ShowResultsTab(t);
    };
    zak[t] = l;
  }

  QFont topicFont(QStringLiteral("Verdana"));
  topicFont.setPointSize(10);
  topicFont.setBold(true);
  static const char* const names[] = {"lbl_podroze", "lbl_praca",    "lbl_sport",     "lbl_zakupy",    "lbl_szkola",
                                      "lbl_czas",    "lbl_czlowiek", "lbl_jedzenie",  "lbl_geografia", "lbl_media",
                                      "lbl_miasto",  "lbl_kultura",  "lbl_pieniadze", "lbl_dom",       "lbl_czaswolny"};
  for (int t = 1; t <= 15; ++t) {
    TMLabel* l = new TMLabel(this);
    l->setObjectName(QString::fromLatin1(names[t - 1]));
    l->setGeometry(50, 170 + (t - 1) * 32, 250, 26);
    l->setFont(topicFont);
    l->Tag = t;
    l->OnClick = [this, t](QObject*) { TopicLabelClick(t); };
    TopicLabels[t] = l;
  }

  img_dzial = new TImage(this);
  img_dzial->move(330, 160);
  img_dzial->SetAutoSize(true);

  auto makeBox = [this](const char* name, QRect r) {
    TPaintBox* b = new TPaintBox(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(r);
    return b;
  };
  pb_lekcje = makeBox("pb_lekcje", QRect(60, 170, 600, 520));
  pb_cwiczenia1 = makeBox("pb_cwiczenia1", QRect(330, 210, 660, 490));
  pb_gramatyka = makeBox("pb_gramatyka", QRect(40, 170, 960, 520));
  pb_lekcje->OnPaint = [this](QPainter& p) { pb_lekcjePaint(p); };
  pb_cwiczenia1->OnPaint = [this](QPainter& p) { pb_cwiczenia1Paint(p); };
  pb_gramatyka->OnPaint = [this](QPainter& p) { pb_gramatykaPaint(p); };
  pb_lekcje->OnMouseMove = [this](QObject*, Qt::KeyboardModifiers, int x, int y) { pb_lekcjeMouseMove(x, y); };
  pb_cwiczenia1->OnMouseMove = [this](QObject*, Qt::KeyboardModifiers, int x, int y) { pb_cwiczenia1MouseMove(x, y); };
  pb_gramatyka->OnMouseMove = [this](QObject*, Qt::KeyboardModifiers, int x, int y) { pb_gramatykaMouseMove(x, y); };
  // Leaving a list is pointing elsewhere: its detail label hides.
  pb_lekcje->OnMouseLeave = [this](QObject*) { lbl_zakladki_wstepne->hide(); };
  pb_cwiczenia1->OnMouseLeave = [this](QObject*) { lbl_zakladki->hide(); };
  pb_lekcje->OnMouseDown = [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    pb_lekcjeMouseDown(x, y);
  };
  pb_cwiczenia1->OnMouseDown = [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    pb_cwiczenia1MouseDown(x, y);
  };
  pb_gramatyka->OnMouseDown = [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    pb_gramatykaMouseDown(x, y);
  };

  // The two bar pictures stay hidden as widgets; DrawBar copies them into the lists.
  wyn_tlo = new TImage(this);
  wyn_tlo->SetAutoSize(true);
  wyn_tlo->SetPicture(DrawBarPicture(false));
  wyn_tlo->hide();
  wyn_proc = new TImage(this);
  wyn_proc->SetAutoSize(true);
  wyn_proc->SetPicture(DrawBarPicture(true));
  wyn_proc->hide();

  QFont detailFont(QStringLiteral("Verdana"));
  detailFont.setPointSize(9);
  for (QLabel** l : {&lbl_zakladki, &lbl_zakladki_wstepne}) {
    *l = new QLabel(this);
    (*l)->setFont(detailFont);
    (*l)->setStyleSheet(QStringLiteral("color: black; background: #FFF6C8; border: 1px solid #8A8F98; padding: 4px;"));
    // The pointer passes through a detail label to the list beneath it, so
    // that the label follows the row pointed at instead of covering it.
    (*l)->setAttribute(Qt::WA_TransparentForMouseEvents);
    (*l)->hide();
  }
  lbl_zakladki->setObjectName(QStringLiteral("lbl_zakladki"));
  lbl_zakladki_wstepne->setObjectName(QStringLiteral("lbl_zakladki_wstepne"));

  btn_exit = new TTransparentButton(this);
  btn_exit->setObjectName(QStringLiteral("btn_exit"));
  btn_exit->SetImageList(&SharedButtonStrips());
  btn_exit->SetBitmapNormal(kStripExit);
  btn_exit->move(890, 728);
  btn_exit->setToolTip(QStringLiteral("Powrót"));
  btn_exit->OnClick = [this](QObject*) { btn_exitClick(); };

  btn_help = new TTransparentButton(this);
  btn_help->setObjectName(QStringLiteral("btn_help"));
  btn_help->SetImageList(&SharedButtonStrips());
  btn_help->SetBitmapNormal(kStripHelp);
  btn_help->move(830, 727);
  btn_help->OnClick = [this](QObject*) { btn_helpClick(); };

  // The child widgets would otherwise appear together with the form; hidden here, they wait for
  // ShowResultsTab.
  HideResultsPanels();
}

void TWynikiForm::FormCreate() {
  CurrentTopic = 1;
  btn_help->SetHandCursor();
  btn_exit->SetHandCursor();
  for (int t = 1; t <= 3; ++t) zak[t]->setCursor(Qt::PointingHandCursor);
  for (int t = 1; t <= 15; ++t) {
    TopicLabels[t]->setCursor(Qt::PointingHandCursor);
    TopicLabels[t]->setText(TopicNames[t].empty() ? TopicCaption(t) : platform::Ui(TopicNames[t]));
  }
}

// Clears the way for any tab by hiding the lists, the topic labels and both detail labels. The
// backdrop and the tab captions stay.
void TWynikiForm::HideResultsPanels() {
  img_dzial->hide();
  pb_lekcje->hide();
  pb_gramatyka->hide();
  pb_cwiczenia1->hide();
  lbl_zakladki->hide();
  lbl_zakladki_wstepne->hide();
  for (int t = 1; t <= 15; ++t) TopicLabels[t]->hide();
}

void TWynikiForm::ShowResultsTab(int tab) {
  if (tab < 1 || tab > 3) return;
  // Kept before anything is shown: showing the form can activate it, and changeEvent then opens
  // the tab named by LastTab.
  LastTab = tab;
  img_bg->LoadFromFile(DataDir + "Gfx\\wyniki_" + std::to_string(tab) + ".jpg");
  if (tab == 1) {
    // The scores are computed before the list is shown, so that its first paint has rows to draw.
    ComputeLessonScores();
    pb_lekcje->show();
    pb_lekcje->update();
  } else if (tab == 2) {
    // The form's show handler starts it on topic 1: a screen that opens this
    // tab on another topic shows the form first, then that topic, so that the
    // topic shown is the one every later activation shows again.
    const int topic = CurrentTopic >= 1 && CurrentTopic <= 15 ? CurrentTopic : 1;
    // With CurrentTopic at 7 and the form hidden, topic holds 7, the show handler sets
    // CurrentTopic to 1, and TopicLabelClick(7) below puts it back.
    if (!isVisible()) show();
    RecordRects = true;
    for (int t = 1; t <= 15; ++t) {
      TopicLabels[t]->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
      TopicLabels[t]->show();
    }
    TopicLabelClick(topic);
    AttachTopicScores();
    pb_cwiczenia1->show();
    img_dzial->show();
  } else {
    ComputeGrammarScores();
    pb_gramatyka->show();
    pb_gramatyka->update();
  }
}

void TWynikiForm::TopicLabelClick(int topic) {
  // A number outside 1..15 changes nothing: the open topic, its rows and the highlight stay.
  if (topic < 1 || topic > 15) return;
  // Set before the file is read, because ReadResultsTopicFile picks the topic's picture by
  // CurrentTopic and not by the path it is given.
  CurrentTopic = topic;
  for (int t = 1; t <= 15; ++t)
    TopicLabels[t]->setStyleSheet(t == topic ? QStringLiteral("color: rgb(255,154,0); background: transparent;")
                                             : QStringLiteral("color: black; background: transparent;"));
  ReadResultsTopicFile(ProgramDir + TopicControlFile(topic));
}

void TWynikiForm::ReadResultsTopicFile(const std::string& path) {
  img_dzial->LoadFromFile(ExeDir + LangDir + "gfx\\temat_" + std::to_string(CurrentTopic) + ".bmp");
  TopicRows.clear();
  try {
    TopicRows = ReadTopicControlFile(path, ResultsTopicCapacity);
    // A successful read forgets the failure, so that the same file is reported again should it
    // fail later.
    failedFile_.clear();
  } catch (const std::exception& e) {
    // The message box takes the activation; its return would recompute the
    // tab and report the same file again and again.
    if (failedFile_ != path) {
      // Noted before the box opens, because the form can be activated again, and this method
      // re-entered, before ShowMessage returns.
      failedFile_ = path;
      platform::ShowMessage(platform::Ui(e.what()), platform::MessageKind::Error);
    }
  }
  // Runs after a failed read too, so that the pairs of the previous topic do not outlive its rows.
  AttachTopicScores();
}

// Rebuilds TopicPairs to match TopicRows index by index; it has to run after every change of the
// rows. The rectangles are recorded anew because the drawn text contains the percent, and "5 %" is
// narrower than "100 %".
void TWynikiForm::AttachTopicScores() {
  TopicPairs.assign(TopicRows.size(), {});
  for (size_t k = 0; k < TopicRows.size(); ++k) TopicPairs[k] = CatalogueResults(TopicRows[k].Id, ResultsPairCapacity);
  RecordRects = true;
  pb_cwiczenia1->update();
}

void TWynikiForm::ComputeLessonScores() {
  // The count is clamped to the table's capacity, which bounds the loop below. Lessons counts from
  // 0 and the table from 1, so Lessons[0] holds the score of table entry 1.
  Lessons.assign(static_cast<size_t>(std::clamp(IntroLessonTable.Count, 0, IntroLessonCapacity)), {});
  for (size_t n = 0; n < Lessons.size(); ++n) {
    const TIntroLesson& lesson = IntroLessonTable.Lessons[n + 1];
    const int steps = std::clamp(lesson.StepCount, 0, IntroStepCapacity);
    TLessonScore& score = Lessons[n];
    score.Steps.assign(static_cast<size_t>(steps), {});
    std::vector<TResultPair> counted;
    for (int s = 1; s <= steps; ++s) {
      const std::string& id = lesson.StepIds[static_cast<size_t>(s)];
      for (const TResultPair& r : CatalogueResults(id, ExerciseInfoCapacity)) {
        // A step with several results keeps the last one in its slot, while all of them count
        // towards the percent: after results a and b the slot holds b, and counted has gained
        // both. A step without results keeps its empty slot and adds nothing.
        score.Steps[static_cast<size_t>(s - 1)] = r;
        counted.push_back(r);
      }
    }
    score.Percent = LessonPercent(counted);
  }
  pb_lekcje->update();
}

void TWynikiForm::ComputeGrammarScores() {
  Grammar.clear();
  // An unset source counts as an empty list; calling an empty std::function would throw.
  std::vector<TTopicRow> entries = GrammarExerciseEntries ? GrammarExerciseEntries() : std::vector<TTopicRow>{};
  // The default source already stops at 60; the cut holds for a replacement too.
  if (entries.size() > 60) entries.resize(60);
  for (TTopicRow& e : entries) {
    TGrammarScore g;
    g.Entry = std::move(e);
    // The id is read from g.Entry, since e has been moved from.
    g.Percent = LastCataloguePercent(g.Entry.Id);
    Grammar.push_back(std::move(g));
  }
  pb_gramatyka->update();
}

void TWynikiForm::DrawBar(QPainter& canvas, int x, int y, int percent) {
  canvas.drawImage(x, y, wyn_tlo->Picture());
  const QImage& full = wyn_proc->Picture();
  // The bar is as many pixels long as the percent, and stays in its frame.
  const int len = std::clamp(percent, 0, full.width());
  // At 45 percent the left 45 columns of the full bar are copied, one pixel inside the frame; at 0
  // or below the frame stays empty, and above 100 the bar is simply full.
  if (len > 0) canvas.drawImage(QRect(x + 1, y + 1, len, full.height()), full, QRect(0, 0, len, full.height()));
}

void TWynikiForm::pb_lekcjePaint(QPainter& canvas) {
  const QFont f = ResultsListFont();
  canvas.setFont(f);
  canvas.setPen(Qt::black);
  const QFontMetrics m(f);
  for (size_t n = 0; n < Lessons.size(); ++n) {
    const int y = static_cast<int>(n) * kRowStep;
    const QString text = QStringLiteral("Lekcja %1, wynik %2 %").arg(n + 1).arg(Lessons[n].Percent);
    canvas.drawText(0, y + m.ascent(), text);
    DrawBar(canvas, 170, y, Lessons[n].Percent);
    TLessonScore& s = Lessons[n];
    // The rectangle follows the text and ends 10 pixels after it. It is recorded at every paint,
    // so it matches the figures last drawn.
    s.Left = 0, s.Top = y, s.Right = m.horizontalAdvance(text) + 10, s.Bottom = y + kRowStep;
    s.Recorded = true;
  }
}

void TWynikiForm::pb_cwiczenia1Paint(QPainter& canvas) {
  const QFont f = ResultsListFont();
  QFont bold = f;
  bold.setBold(true);
  const QFontMetrics m(f), mb(bold);
  const TTopicListLayout layout = LayoutTopicList(TopicRows, 4, 18, kRowStep);
  size_t h = 0;
  for (size_t k = 0; k < TopicRows.size(); ++k) {
    // A heading is drawn where the group differs from the row above, and before the first row. h
    // advances only here, which keeps the headings in step with the groups.
    if (h < layout.Headings.size() && (k == 0 || TopicRows[k].Group != TopicRows[k - 1].Group)) {
      const TListHeading& head = layout.Headings[h++];
      canvas.setFont(bold);
      canvas.setPen(ToQColor(0x808000));
      canvas.drawText(0, head.Y + mb.ascent(), platform::Ui(head.TextId ? GetText(head.TextId) : ""));
    }
    const int y = layout.RowY[k];
    // A row without a matching entry in TopicPairs counts as 0 percent, and nothing is read past
    // the end.
    const int percent = k < TopicPairs.size() ? TopicRowPercent(TopicPairs[k]) : 0;
    const QString text = platform::Ui(TopicRows[k].Title) + QStringLiteral(", wynik %1 %").arg(percent);
    canvas.setFont(f);
    canvas.setPen(Qt::black);
    canvas.drawImage(0, y, DoneMark(WasDone(TopicRows[k].Id)));
    canvas.drawText(40, y + m.ascent(), text);
    DrawBar(canvas, 290, y, percent);
    // Here the rectangle starts at the left edge and takes in the mark as well as the text, hence
    // the added 40, which is where the text begins.
    if (RecordRects) TopicRows[k].SetRect(0, y, m.horizontalAdvance(text) + 40, kRowStep);
  }
  RecordRects = false;
}

void TWynikiForm::pb_gramatykaPaint(QPainter& canvas) {
  const QFont f = ResultsListFont();
  canvas.setFont(f);
  canvas.setPen(Qt::black);
  const QFontMetrics m(f);
  for (size_t g = 0; g < Grammar.size(); ++g) {
    // The first 22 entries, 0 to 21, fill the left column and the rest the right one: entry 22
    // starts again at y 0, and entry 25 stands at y 60.
    const bool second = g >= kGrammarColumnSize;
    const int column = second ? pb_gramatyka->width() / 2 : 0;
    const int y = static_cast<int>(second ? g - kGrammarColumnSize : g) * kRowStep;
    const int barX = second ? 830 : 370;
    TGrammarScore& e = Grammar[g];
    canvas.drawImage(column, y, DoneMark(WasDone(e.Entry.Id)));
    canvas.drawText(column + 40, y + m.ascent(),
                    platform::Ui(e.Entry.Title) + QStringLiteral(", wynik %1 %").arg(e.Percent));
    DrawBar(canvas, barX, y, e.Percent);
    // The row reaches from its column to its bar: 0 to 370 on the left, and 480 to 830 on the
    // right in a box 960 pixels wide.
    e.Entry.SetRect(column, y, barX - column, kRowStep);
    e.Right = barX, e.Bottom = y + kRowStep;
  }
}

int TWynikiForm::LessonAt(int x, int y) const {
  for (size_t n = 0; n < Lessons.size(); ++n) {
    const TLessonScore& s = Lessons[n];
    // Both edges belong to the row, so neighbours share a line: y 20 fits the first and the second
    // lesson, and the first one wins. A lesson not yet painted has no rectangle and is passed
    // over.
    if (s.Recorded && x >= s.Left && x <= s.Right && y >= s.Top && y <= s.Bottom) return static_cast<int>(n);
  }
  return -1;
}

int TWynikiForm::TopicRowAt(int x, int y) const { return HitTopicRow(TopicRows, x, y); }

int TWynikiForm::GrammarAt(int x, int y) const {
  for (size_t g = 0; g < Grammar.size(); ++g)
    if (Grammar[g].Entry.Contains(x, y)) return static_cast<int>(g);
  return -1;
}

// Shows the detail label of the lesson pointed at. A lesson without details still gets the hand
// cursor, since a click opens it, but any label left from another row is hidden.
void TWynikiForm::pb_lekcjeMouseMove(int x, int y) {
  const int n = LessonAt(x, y);
  if (n < 0) {
    pb_lekcje->setCursor(Qt::ArrowCursor);
    lbl_zakladki_wstepne->hide();
    return;
  }
  pb_lekcje->setCursor(Qt::PointingHandCursor);
  const std::string detail = LessonDetail(Lessons[static_cast<size_t>(n)].Steps);
  if (detail.empty()) {
    lbl_zakladki_wstepne->hide();
    return;
  }
  lbl_zakladki_wstepne->setText(DetailText(detail));
  lbl_zakladki_wstepne->adjustSize();
  // Row positions count from the list box and the label's from the form, so the box's own position
  // is added: the third lesson, with Top 40, puts the label at (350, 210).
  lbl_zakladki_wstepne->move(pb_lekcje->x() + 290, pb_lekcje->y() + Lessons[static_cast<size_t>(n)].Top);
  lbl_zakladki_wstepne->show();
  lbl_zakladki_wstepne->raise();
}

void TWynikiForm::pb_cwiczenia1MouseMove(int x, int y) {
  const int k = TopicRowAt(x, y);
  if (k < 0) {
    pb_cwiczenia1->setCursor(Qt::ArrowCursor);
    lbl_zakladki->hide();
    return;
  }
  pb_cwiczenia1->setCursor(Qt::PointingHandCursor);
  const std::string detail =
      k < static_cast<int>(TopicPairs.size()) ? TopicRowDetail(TopicPairs[static_cast<size_t>(k)]) : "";
  if (detail.empty()) {
    lbl_zakladki->hide();
    return;
  }
  lbl_zakladki->setText(DetailText(detail));
  // Sized before it is placed, because the limit below needs the height for the new text.
  lbl_zakladki->adjustSize();
  const int top = pb_cwiczenia1->y() + TopicRows[static_cast<size_t>(k)].Top + kRowStep;
  // The label goes under its row unless it would run off the form. With Top 480 and a label 60
  // pixels high, top is 210 + 480 + 20 = 710, but the limit is 768 - 60 = 708, so it goes to 708.
  lbl_zakladki->move(pb_cwiczenia1->x() + 40, std::min(top, height() - lbl_zakladki->height()));
  lbl_zakladki->show();
  lbl_zakladki->raise();
}

void TWynikiForm::pb_gramatykaMouseMove(int x, int y) {
  pb_gramatyka->setCursor(GrammarAt(x, y) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TWynikiForm::pb_lekcjeMouseDown(int x, int y) {
  const int n = LessonAt(x, y);
  if (n < 0) return;
  // Rows count from 0 and lessons from 1, so a click on the first row passes 1 to both calls.
  CallResetNavigationTabs(n + 1);
  CallGoToScreen(n + 1, 1);
}

void TWynikiForm::pb_cwiczenia1MouseDown(int x, int y) {
  const int k = TopicRowAt(x, y);
  if (k < 0) return;
  IntroLessonMode = 0;
  SentenceSetFlag = TopicRows[static_cast<size_t>(k)].Group == "Z" ? 1 : 0;
  // A copy, because activating this form rebuilds TopicRows, and a reference into it would not
  // survive that if it happened during the call.
  const std::string id = TopicRows[static_cast<size_t>(k)].Id;
  CallOpenExercise(id);
}

void TWynikiForm::pb_gramatykaMouseDown(int x, int y) {
  const int g = GrammarAt(x, y);
  if (g < 0) return;
  IntroLessonMode = 0;
  // Copied for the same reason: ComputeGrammarScores clears Grammar whenever tab 3 is refreshed.
  const std::string id = Grammar[static_cast<size_t>(g)].Entry.Id;
  CallOpenExercise(id);
}

void TWynikiForm::btn_exitClick() {
  PlayUISound("koniec");
  close();
}

void TWynikiForm::btn_helpClick() {
  PlayUISound("butony");
  CallShowInfoBox(GetText(120));
}

// Prepares only the surroundings, the buttons, tooltips and background; the lists are filled by
// ShowResultsTab. Resetting the topic here is why that method saves CurrentTopic before it shows
// the form.
void TWynikiForm::FormShow() {
  CurrentTopic = 1;
  btn_help->SetBitmapNormal(kStripHelp);
  btn_exit->SetBitmapNormal(kStripExit);
  btn_help->setToolTip(platform::Ui(GetText(113)));
  btn_exit->setToolTip(platform::Ui(GetText(114)));
  img_tlo->LoadFromFile(DataDir + "Gfx\\wyniki.bmp");
  CentreOnScreen();
}

void TWynikiForm::FormClose() { img_tlo->ClearPicture(); }

void TWynikiForm::changeEvent(QEvent* e) {
  TForm::changeEvent(e);
  // Back on the screen: the results may have changed meanwhile.
  if (e->type() == QEvent::ActivationChange && isActiveWindow() && LastTab >= 1 && LastTab <= 3)
    ShowResultsTab(LastTab);
}
