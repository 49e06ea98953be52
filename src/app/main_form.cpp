#include "app/main_form.h"

#include "app/dispatch.h"
#include "app/placeholder_forms.h"
#include "app/startup.h"
#include "frame/forms/opcje_form.h"
#include "frame/forms/dictionary.h"
#include "frame/forms/wybcw_form.h"
#include "frame/forms/wyniki_form.h"
#include "frame/application.h"
#include "frame/globals.h"
#include "frame/forms/question_form.h"
#include "frame/sound/sound.h"
#include "frame/data/settings.h"
#include "frame/data/text_catalogue.h"
#include "platform/codepage.h"
#include "frame/controls/image_controls.h"
#include "frame/controls/navi_panel.h"
#include "frame/controls/myimagelist.h"
#include "frame/pictures.h"
#include "frame/controls/transparent_button.h"
#include "frame/forms/button_strips.h"
#include "platform/dialogs.h"
#include "textbook/gramatyka_wybor.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QUrl>
#include <QLabel>
#include <QPixmap>
#include <QStringList>

TMain_Form* Main_Form = nullptr;

namespace {

TMLabel* MakeMenuArea(QWidget* parent, const char* name, int x) {
  auto* l = new TMLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(x, 160, 301, 389);
  l->setAttribute(Qt::WA_TranslucentBackground);
  return l;
}

TTransparentButton* MakeButton(QWidget* parent, const char* name, TMyImageList* list, int strip, int x, int y) {
  auto* b = new TTransparentButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->move(x, y);
  b->SetImageList(list);
  b->SetBitmapNormal(strip);
  return b;
}

QLabel* MakeHidden(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->hide();
  return l;
}

// The main window's shortcut keys work from every window of the program:
// such a key, pressed in any control of a window, goes first to that
// window's own shortcut handler and then, unless taken, to the main
// window's, before the control sees it. While a modal window is up the main
// window takes no input, and the key is left to the window it was pressed
// in.
class TMainShortCuts : public QObject {
 public:
  explicit TMainShortCuts(TMain_Form* main) : QObject(main), main_(main) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (!TMain_Form::IsShortCutKey(key) || QApplication::activeModalWidget() || !main_->isEnabled()) return false;
    auto* form = qobject_cast<TForm*>(static_cast<QWidget*>(watched)->window());
    if (!form) return false;
    if (form != main_ && form->FormShortCut(key)) return true;
    return main_->FormShortCut(key);
  }

 private:
  TMain_Form* main_;
};

}  // namespace

const std::vector<TMain_Form::StripSource>& TMain_Form::IconStrips() {
  static const std::vector<StripSource> strips = {
      {"D_play.bmp", 2},   {"D_Play.bmp", 2},    {"D_Play.bmp", 2},    {"D_play.bmp", 2},   {"D_playA.bmp", 2},
      {"D_playB.bmp", 2},  {"_right.bmp", 2},    {"_left.bmp", 2},     {"D_Play.bmp", 2},   {"P_back.bmp", 2},
      {"P_szuk.bmp", 2},   {"P_druku.bmp", 2},   {"D_play.bmp", 2},    {"Sz_Ok.bmp", 2},    {"Start.bmp", 2},
      {"Nastep.bmp", 2},   {"Sz_Exit.bmp", 2},   {"Anuluj.bmp", 2},    {"wyjscie.bmp", 3},  {"Sprawdz.bmp", 3},
      {"Podreczn.bmp", 3}, {"OK.bmp", 2},        {"PPlay.bmp", 2},     {"b_wyniki.bmp", 2}, {"b_slownik.bmp", 2},
      {"b_pomoc.bmp", 2},  {"b_serwisy.bmp", 2}, {"b_katalog.bmp", 2},
  };
  return strips;
}

TMain_Form::TMain_Form(QWidget* parent) : TForm(parent), MyImageList1(new TMyImageList) {
  setObjectName(QStringLiteral("Main_Form"));
  setWindowFlag(Qt::FramelessWindowHint);
  SetClientSize(1024, 768);
  if (qApp) qApp->installEventFilter(new TMainShortCuts(this));

  img_tlo = new QLabel(this);
  img_tlo->setObjectName(QStringLiteral("img_tlo"));
  img_tlo->setGeometry(0, 0, 1024, 768);

  btn_wstepne = MakeMenuArea(this, "btn_wstepne", 20);
  btn_cwiczenia = MakeMenuArea(this, "btn_cwiczenia", 360);
  btn_gramatyka = MakeMenuArea(this, "btn_gramatyka", 704);
  // The row of bitmap buttons under the menu, and the exit button.
  btn_wyniki = MakeButton(this, "btn_wyniki", MyImageList1.get(), 23, 20, 580);
  lbl_slownik = MakeButton(this, "lbl_slownik", MyImageList1.get(), 24, 184, 580);
  lbl_pomoc = MakeButton(this, "lbl_pomoc", MyImageList1.get(), 25, 348, 580);
  lbl_serwisy = MakeButton(this, "lbl_serwisy", MyImageList1.get(), 26, 512, 580);
  lbl_katalog = MakeButton(this, "lbl_katalog", MyImageList1.get(), 27, 676, 580);
  lbl_exit = MakeButton(this, "lbl_exit", &SharedButtonStrips(), 37, 900, 700);
  lbl_exit->OnClick = [this](QObject*) { lbl_exitClick(); };

  lbl_M_Help = MakeHidden(this, "lbl_M_Help");
  panel_lbl_close_dzial = MakeHidden(this, "panel_lbl_close_dzial");
  LinkLabel1 = new TLinkLabel(this);
  LinkLabel1->setObjectName(QStringLiteral("LinkLabel1"));
  LinkLabel1->setGeometry(844, 672, 133, 29);
  LinkLabel1->LinkType = lthttp;
  LinkLabel1->SetHyperLink(QString::fromLatin1(MakerWebPage).mid(8));  // without "https://"

  btn_wstepne->OnClick = [this](QObject*) { btn_wstepneClick(); };
  btn_cwiczenia->OnClick = [this](QObject*) { btn_cwiczeniaClick(); };
  btn_gramatyka->OnClick = [this](QObject*) { btn_gramatykaClick(); };
  btn_wyniki->OnClick = [this](QObject*) { btn_wynikiClick(); };
  lbl_slownik->OnClick = [this](QObject*) { lbl_slownikClick(); };
  lbl_pomoc->OnClick = [this](QObject*) { lbl_pomocClick(); };
  lbl_serwisy->OnClick = [this](QObject*) { lbl_serwisyClick(); };
  lbl_katalog->OnClick = [this](QObject*) { lbl_katalogClick(); };
  for (TMLabel* l : {btn_wstepne, btn_cwiczenia, btn_gramatyka})
    l->OnMouseEnter = [this](QObject*) { MenuMouseEnter(); };
  for (TTransparentButton* b : {btn_wyniki, lbl_slownik, lbl_pomoc, lbl_serwisy, lbl_katalog})
    b->OnMouseEnter = [this](QObject*) { MenuMouseEnter(); };
}

TMain_Form::~TMain_Form() = default;

void TMain_Form::FormCreate() {
  // Start-up: the interface character set, then every course file in order.
  InterfaceCharset = 238;
  SetHintHidePause(4000);
  WorkDir = ExeDir;  // still empty here: recordings go to the current folder
  RunStartUpSequence();
  if (StartUpEndRequest() == StartUpEnd::EndNow) return;  // a system file is missing: nothing more

  for (QWidget* w :
       std::initializer_list<QWidget*>{lbl_exit, lbl_M_Help, lbl_pomoc, btn_wstepne, btn_gramatyka, btn_cwiczenia,
                                       btn_wyniki, panel_lbl_close_dzial, lbl_slownik, lbl_katalog, lbl_serwisy})
    w->setCursor(Qt::PointingHandCursor);

  // The icon strips; a strip that cannot be loaded keeps its place so that
  // later strips keep their indexes, and the missing files are named once.
  QStringList failed;
  for (const auto& s : IconStrips()) {
    try {
      MyImageList1->AddFromFile(ProgramDir + "Ikony\\" + s.file, s.frames, 0, 0);
    } catch (const std::exception& e) {
      MyImageList1->AddPlaceholder();
      failed << platform::MessageText(e.what());
    }
  }
  for (auto* b : {btn_wyniki, lbl_slownik, lbl_pomoc, lbl_serwisy, lbl_katalog}) b->SetBitmapNormal(b->BitmapNormal());
  if (!failed.isEmpty()) platform::ShowMessage(failed.join(QLatin1Char('\n')), platform::MessageKind::Error);
  CentreOnScreen();
}

void TMain_Form::FormShow() {
  // The menu's entries are painted in its background: without the picture
  // the learner is told which file failed, and the menu works blind.
  const QImage bg = LoadCoursePicture(DataDir + "Gfx\\Main.bmp");
  img_tlo->setPixmap(QPixmap::fromImage(bg));
  LinkLabel1->clear();
  panel_lbl_close_dzial->hide();
  // The shared strips are loaded after this form was created: the exit
  // button takes its size from its strip now and sits in the bottom right.
  lbl_exit->SetBitmapNormal(lbl_exit->BitmapNormal());
  lbl_exit->move(1024 - lbl_exit->width() - 16, 768 - lbl_exit->height() - 16);
  // How many lesson tabs the strips show at once: fewer for the languages
  // whose tabs carry longer names.
  int shown = 0;
  if (InstallLanguage >= 1 && InstallLanguage <= 3) shown = 10;
  if (InstallLanguage >= 4 && InstallLanguage <= 6) shown = 15;
  if (shown > 0)
    for (TForm* f : TabbedScreens())
      if (TnaviPanelLum4* strip = TabStripOf(f)) strip->SetIle_zakl_wysw(shown);
}

void TMain_Form::FormClose() { img_tlo->setPixmap(QPixmap()); }

void TMain_Form::lbl_exitClick() {
  PlayUISound("koniec");
  QuestionForm->Tag = 0;
  QuestionForm->SetQuestion(GetText(1));
  QuestionForm->ShowModal();
  if (QuestionForm->Tag == 1) {
    SaveLearnerCatalogue();
    ApplicationTerminate();
  }
}

void TMain_Form::lbl_M_HelpClick() { OpenHelpPage(); }

void TMain_Form::MenuMouseEnter() { PlayUISound("akt_obsz"); }

void TMain_Form::btn_wstepneClick() {
  PlayUISound("otworz");
  WstepneForm->show();
  WstepneForm->raise();
}

void TMain_Form::btn_cwiczeniaClick() {
  PlayUISound("otworz");
  WybCwForm->show();
  WybCwForm->raise();
}

void TMain_Form::btn_gramatykaClick() {
  PlayUISound("otworz");
  GramatykaWybor->show();
  GramatykaWybor->raise();
  panel_lbl_close_dzial->hide();
}

void TMain_Form::btn_wynikiClick() {
  WynikiForm->HideResultsPanels();
  WynikiForm->ShowResultsTab(1);
  WynikiForm->show();
  WynikiForm->raise();
}

void TMain_Form::lbl_slownikClick() { StartDictionary(); }

void TMain_Form::lbl_pomocClick() { OpenHelpPage(); }

void TMain_Form::lbl_serwisyClick() { QDesktopServices::openUrl(QUrl(QString::fromLatin1(MakerWebPage))); }

void TMain_Form::lbl_katalogClick() {}

void TMain_Form::lbl_opcjeClick() { OpcjeForm->ShowModal(); }

void TMain_Form::lbl_2_podrecznikClick() {
  GramatykaWybor->show();
  GramatykaWybor->raise();
  panel_lbl_close_dzial->hide();
}

bool TMain_Form::IsShortCutKey(int key) { return key == Qt::Key_F1; }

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
