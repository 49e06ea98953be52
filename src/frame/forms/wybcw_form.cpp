/*
 * Runs the exercise chooser: picking a topic reads its control file into Rows, the list box is
 * painted from Rows, and mouse moves and clicks are matched against rectangles recorded by that
 * painting. The order matters, because a row's width comes from its measured title and is recorded
 * only by a paint that finds RecordRects set. A click sets two globals and hands the row's id to
 * the dispatch routine.
 */
#include "frame/forms/wybcw_form.h"

#include "frame/data/catalogue.h"
#include "frame/controls/image_controls.h"
#include "frame/controls/myimagelist.h"
#include "frame/controls/transparent_button.h"
#include "frame/forms/button_strips.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/sound/sound.h"
#include "frame/data/text_catalogue.h"
#include "frame/forms/topic_lists.h"
#include "frame/forms/wyniki_form.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"

#include <QMouseEvent>
#include <QPainter>

TWybCwForm* WybCwForm = nullptr;

static constexpr int kStripExit = 16;  // "but\x_pomar_menus.bmp"

// ---- TWybCwForm ------------------------------------------------------------

TWybCwForm::TWybCwForm(QWidget* parent) : TForm(parent), resultsStrip_(std::make_unique<TMyImageList>()) {
  setObjectName(QStringLiteral("WybCwForm"));
  SetBoxLook(1024, 768, QColor(0x1F, 0x3A, 0x5F));

  img_tlo = new TImage(this);
  img_tlo->setGeometry(0, 0, 1024, 768);

  QFont f(QStringLiteral("Verdana"));
  f.setPointSize(11);
  f.setBold(true);
  for (int t = 1; t <= 15; ++t) {
    TMLabel* l = new TMLabel(this);
    l->setGeometry(40, 140 + (t - 1) * 34, 260, 28);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    l->Tag = t;
    l->OnClick = [this, t](QObject*) { TopicLabelClick(t); };
    TopicLabels[t] = l;
  }
  static const char* const names[] = {"lbl_podroze", "lbl_praca",    "lbl_sport",     "lbl_zakupy",    "lbl_szkola",
                                      "lbl_czas",    "lbl_czlowiek", "lbl_jedzenie",  "lbl_geografia", "lbl_media",
                                      "lbl_miasto",  "lbl_kultura",  "lbl_pieniadze", "lbl_dom",       "lbl_czaswolny"};
  // The names run in topic order, so names[0] belongs to label 1.
  for (int t = 1; t <= 15; ++t) TopicLabels[t]->setObjectName(QString::fromLatin1(names[t - 1]));

  img_dzial = new TImage(this);
  img_dzial->move(330, 100);
  img_dzial->SetAutoSize(true);

  panel_PaintBox1 = new TPaintBox(this);
  panel_PaintBox1->setObjectName(QStringLiteral("panel_PaintBox1"));
  panel_PaintBox1->setGeometry(330, 170, 660, 540);
  panel_PaintBox1->OnPaint = [this](QPainter& p) { panel_PaintBox1Paint(p); };
  panel_PaintBox1->OnMouseMove = [this](QObject*, Qt::KeyboardModifiers, int x, int y) {
    panel_PaintBox1MouseMove(x, y);
  };
  panel_PaintBox1->OnMouseDown = [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    panel_PaintBox1MouseDown(x, y);
  };

  // These two images stay hidden: they only hold the marks, which the list's painting copies in
  // front of each row.
  rob_yes = new TImage(this);
  rob_yes->SetAutoSize(true);
  rob_yes->SetPicture(DoneMark(true));
  rob_yes->hide();
  rob_no = new TImage(this);
  rob_no->SetAutoSize(true);
  rob_no->SetPicture(DoneMark(false));
  rob_no->hide();

  lbl_exit = new TTransparentButton(this);
  lbl_exit->setObjectName(QStringLiteral("lbl_exit"));
  lbl_exit->SetImageList(&SharedButtonStrips());
  lbl_exit->SetBitmapNormal(kStripExit);
  lbl_exit->move(890, 722);
  lbl_exit->OnClick = [this](QObject*) { lbl_exitClick(); };

  btn_wyniki = new TTransparentButton(this);
  btn_wyniki->setObjectName(QStringLiteral("btn_wyniki"));
  btn_wyniki->move(40, 700);
  btn_wyniki->OnClick = [this](QObject*) { btn_wynikiClick(); };
  btn_wyniki->OnMouseEnter = [](QObject*) { PlayUISound("akt_obsz"); };
}

TWybCwForm::~TWybCwForm() = default;

void TWybCwForm::FormCreate() {
  lbl_exit->SetHandCursor();
  btn_wyniki->SetHandCursor();
  for (int t = 1; t <= 15; ++t) {
    TopicLabels[t]->setCursor(Qt::PointingHandCursor);
    // A topic the course leaves unnamed gets the built-in caption. The captions are set here and
    // not on later shows, so TopicNames has to be filled before FormCreate runs.
    TopicLabels[t]->setText(TopicNames[t].empty() ? TopicCaption(t) : platform::Ui(TopicNames[t]));
  }
  // The results button wears the main menu's "Wyniki" strip.
  WearIconStrip(*btn_wyniki, *resultsStrip_, "Ikony\\b_wyniki.bmp");
}

void TWybCwForm::ReadTopicControlFile(const std::string& path) {
  Rows.clear();
  try {
    // The leading :: reaches the free function; the method of the same name would hide it. Rows
    // was cleared first, so a throw leaves the list empty and not on the previous topic.
    Rows = ::ReadTopicControlFile(path, TopicChooserCapacity);
  } catch (const std::exception& e) {
    platform::ShowMessage(platform::MessageText(e.what()), platform::MessageKind::Error);
  }
}

void TWybCwForm::TopicLabelClick(int topic) {
  if (topic < 1 || topic > 15) return;
  CurrentTopic = topic;
  ReadTopicControlFile(ProgramDir + TopicControlFile(topic));
  img_dzial->LoadFromFile(ExeDir + LangDir + "Gfx\\dzial_" + std::to_string(topic) + ".bmp");
  // The new rows need new rectangles, which the next paint records.
  RecordRects = true;
  panel_PaintBox1->hide();
  panel_PaintBox1->show();
  panel_PaintBox1->update();
}

void TWybCwForm::panel_PaintBox1Paint(QPainter& canvas) {
  QFont f(QStringLiteral("Verdana"));
  f.setPointSize(10);
  canvas.setFont(f);
  canvas.setPen(Qt::white);
  canvas.setBrush(Qt::NoBrush);
  if (Rows.empty()) {
    RecordRects = false;
    return;
  }
  const int markW = rob_yes->Picture().width();
  const TTopicListLayout layout = LayoutTopicList(Rows, 4, 16, 18);
  size_t h = 0;
  for (size_t k = 0; k < Rows.size(); ++k) {
    const int y = layout.RowY[k];
    // Headings are used up in step with the changes of group: for rows in groups A, A, B the first
    // heading goes before row 0 and the second before row 2. The test on h stops this when the
    // layout has no heading left.
    if (h < layout.Headings.size() && (k == 0 || Rows[k].Group != Rows[k - 1].Group)) {
      const TListHeading& head = layout.Headings[h++];
      QFont bold = f;
      bold.setBold(true);
      canvas.setFont(bold);
      canvas.setPen(QColor(255, 255, 0));
      const QFontMetrics m(bold);
      canvas.drawText(markW + 5, head.Y + m.ascent(), platform::Ui(head.TextId ? GetText(head.TextId) : ""));
      canvas.setFont(f);
      canvas.setPen(Qt::white);
    }
    const QString title = platform::Ui(Rows[k].Title);
    const QFontMetrics m(f);
    canvas.drawText(markW + 5, y + m.ascent(), title);
    canvas.drawImage(0, y + 1, WasDone(Rows[k].Id) ? rob_yes->Picture() : rob_no->Picture());
    if (RecordRects) {
      // The rectangle begins at the title, at x 32 for a mark 27 pixels wide, so the mark in front
      // is outside it.
      Rows[k].SetRect(markW + 5, y, m.horizontalAdvance(title) + 2 + markW, m.height());
    }
  }
  RecordRects = false;
}

void TWybCwForm::panel_PaintBox1MouseMove(int x, int y) {
  panel_PaintBox1->setCursor(HitTopicRow(Rows, x, y) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TWybCwForm::panel_PaintBox1MouseDown(int x, int y) {
  const int k = HitTopicRow(Rows, x, y);
  if (k < 0) return;
  IntroLessonMode = 0;
  // Both globals are set before the exercise opens, and the flag is written for other groups too,
  // so that a 1 left by a "Z" row does not carry over to the next exercise.
  SentenceSetFlag = Rows[k].Group == "Z" ? 1 : 0;
  // A copy: the screen that opens may repaint this list.
  const std::string id = Rows[k].Id;
  CallOpenExercise(id);
}

void TWybCwForm::lbl_exitClick() {
  PlayUISound("koniec");
  close();
}

void TWybCwForm::btn_wynikiClick() {
  TWynikiForm& w = TheWynikiForm();
  // ShowResultsTab shows the panels of its tab but hides none of another, so they are all hidden
  // first. For tab 2 it also shows the form when that is hidden.
  w.HideResultsPanels();
  w.ShowResultsTab(2);
  w.show();
}

void TWybCwForm::FormShow() {
  // Set again at each show, since the shared strips may be loaded after this form was constructed.
  lbl_exit->SetBitmapNormal(kStripExit);
  lbl_exit->setToolTip(platform::Ui(GetText(114)));
  img_tlo->LoadFromFile(DataDir + "Gfx\\Main_cw.bmp");
  // Each show starts over on topic 1 and reads its file again, whatever topic was open before.
  TopicLabelClick(1);
  CentreOnScreen();
}

void TWybCwForm::FormClose() { img_tlo->ClearPicture(); }
