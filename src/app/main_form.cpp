#include "app/main_form.h"

#include "app/startup.h"
#include "frame/application.h"
#include "frame/globals.h"
#include "frame/question_form.h"
#include "frame/sound.h"
#include "frame/text_catalogue.h"
#include "platform/codepage.h"
#include "platform/picture.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

TMain_Form* Main_Form = nullptr;

namespace {

QLabel* MakeArea(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(x, y, w, h);
  l->setCursor(Qt::PointingHandCursor);
  l->setAttribute(Qt::WA_TranslucentBackground);
  return l;
}

}  // namespace

const std::vector<TMain_Form::StripSource>& TMain_Form::IconStrips() {
  static const std::vector<StripSource> strips = {
      {"D_play.bmp", 2},   {"D_Play.bmp", 2},    {"D_Play.bmp", 2},    {"D_play.bmp", 2},     {"D_playA.bmp", 2},
      {"D_playB.bmp", 2},  {"_right.bmp", 2},    {"_left.bmp", 2},     {"D_Play.bmp", 2},     {"P_back.bmp", 2},
      {"P_szuk.bmp", 2},   {"P_druku.bmp", 2},   {"D_play.bmp", 2},    {"Sz_Ok.bmp", 2},      {"Start.bmp", 2},
      {"Nastep.bmp", 2},   {"Sz_Exit.bmp", 2},   {"Anuluj.bmp", 2},    {"wyjscie.bmp", 3},    {"Sprawdz.bmp", 3},
      {"Podreczn.bmp", 3}, {"OK.bmp", 2},        {"PPlay.bmp", 2},     {"b_wyniki.bmp", 2},   {"b_slownik.bmp", 2},
      {"b_pomoc.bmp", 2},  {"b_serwisy.bmp", 2}, {"b_katalog.bmp", 2},
  };
  return strips;
}

TMain_Form::TMain_Form(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("Main_Form"));
  setWindowFlag(Qt::FramelessWindowHint);
  setWindowTitle(QStringLiteral("Lexavo"));
  SetClientSize(1024, 768);

  img_tlo = new QLabel(this);
  img_tlo->setObjectName(QStringLiteral("img_tlo"));
  img_tlo->setGeometry(0, 0, 1024, 768);

  btn_wstepne = MakeArea(this, "btn_wstepne", 20, 160, 301, 389);
  btn_cwiczenia = MakeArea(this, "btn_cwiczenia", 360, 160, 301, 389);
  btn_gramatyka = MakeArea(this, "btn_gramatyka", 704, 160, 301, 389);
  btn_wyniki = MakeArea(this, "btn_wyniki", 20, 600, 160, 40);
  lbl_slownik = MakeArea(this, "lbl_slownik", 200, 600, 160, 40);
  lbl_pomoc = MakeArea(this, "lbl_pomoc", 380, 600, 160, 40);
  lbl_serwisy = MakeArea(this, "lbl_serwisy", 560, 600, 160, 40);
  lbl_katalog = MakeArea(this, "lbl_katalog", 740, 600, 160, 40);
  lbl_exit = MakeArea(this, "lbl_exit", 904, 700, 100, 40);
  lbl_M_Help = MakeArea(this, "lbl_M_Help", 0, 0, 10, 10);
  lbl_M_Help->hide();
  panel_lbl_close_dzial = MakeArea(this, "panel_lbl_close_dzial", 0, 0, 10, 10);
  LinkLabel1 = MakeArea(this, "LinkLabel1", 844, 672, 133, 29);

  lbl_exit->installEventFilter(this);
}

TMain_Form::~TMain_Form() = default;

void TMain_Form::FormCreate() {
  InterfaceCharset = 238;
  WorkDir = ExeDir;  // still empty here: recordings go to the current folder
  RunStartUpSequence();
  CentreOnScreen();
}

void TMain_Form::FormShow() {
  std::string error;
  const QImage bg = platform::LoadPicture(DataDir + "Gfx\\Main.bmp", &error);
  img_tlo->setPixmap(QPixmap::fromImage(bg));
  LinkLabel1->clear();
  panel_lbl_close_dzial->hide();
}

void TMain_Form::FormClose() { img_tlo->setPixmap(QPixmap()); }

void TMain_Form::lbl_exitClick() {
  PlayUISound("koniec");
  QuestionForm->Tag = 0;
  QuestionForm->setProperty("question", platform::Ui(GetText(1)));
  QuestionForm->ShowModal();
  if (QuestionForm->Tag == 1) {
    SaveLearnerCatalogue();
    ApplicationTerminate();
  }
}

void TMain_Form::lbl_M_HelpClick() {}

bool TMain_Form::FormShortCut(int key) {
  if (key == Qt::Key_F1) {
    lbl_M_HelpClick();
    return true;
  }
  return false;
}

void TMain_Form::keyPressEvent(QKeyEvent* e) {
  if (FormShortCut(e->key())) {
    e->accept();
    return;
  }
  TForm::keyPressEvent(e);
}

bool TMain_Form::eventFilter(QObject* watched, QEvent* e) {
  if (watched == lbl_exit && e->type() == QEvent::MouseButtonRelease) {
    lbl_exitClick();
    return true;
  }
  return TForm::eventFilter(watched, e);
}
