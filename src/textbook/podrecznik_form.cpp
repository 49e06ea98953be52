/*
 * Shows textbook and help pages in one window and keeps TextbookHistory in step with what the
 * viewer displays. An opener starts a fresh history, loads the page and only then shows the
 * window, because the look is chosen from the file name the viewer holds. Links are sorted by
 * kind: pages are added to the history and left to the viewer to load, while sounds, programs and
 * the catalogue go to the services. The back button steps through the history and closes the
 * window at its first page.
 */
#include "textbook/podrecznik_form.h"

#include "frame/controls/image_controls.h"
#include "frame/controls/transparent_button.h"
#include "frame/data/text_catalogue.h"
#include "frame/data/users.h"
#include "frame/forms/dictionary.h"
#include "frame/forms/button_strips.h"
#include "frame/globals.h"
#include "frame/sound/sound.h"
#include "frame/strings.h"
#include "html/view/viewer.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QKeyEvent>
#include <algorithm>

TPageHistory TextbookHistory;
std::string TextbookFolderPrefix;
int HelpShown = 0;
TPodrecznik_Form* Podrecznik_Form = nullptr;

namespace {

// Frames of the shared button strips: back, print, dictionary, exit.
struct TLook {
  const char* background;
  int back, print, dictionary, exit;
};
constexpr TLook kHelpLook{"gfx\\Pomoc_tlo.bmp", 32, 30, 31, 34};
constexpr TLook kTextbookLook{"gfx\\Podr_tlo.bmp", 33, 27, 21, 20};

TTransparentButton* MakeButton(QWidget* parent, const char* name, int x, int y) {
  auto* b = new TTransparentButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->SetImageList(&SharedButtonStrips());
  b->setGeometry(x, y, 33, 33);
  return b;
}

}  // namespace

// The prefix and name are joined with nothing between them, so a folder prefix must bring its own
// separator. A full path needs an empty prefix.
void PushTextbookHistory(const std::string& name) {
  const std::string path = TextbookFolderPrefix + name;
  if (PageFileExists(path)) TextbookHistory.Push(path);
}

THTMLViewer* MakeTextbookViewer(QWidget* parent, const QRect& place,
                                std::function<void(const std::string& src, bool& handled)> onHotSpotClick) {
  auto* v = new THTMLViewer(parent);
  v->setObjectName(QStringLiteral("FrameViewer1"));
  v->setGeometry(place);
  v->SetDefBackground(0x00FFFFFF);
  v->SetBorderStyle(htNone);
  // The viewer keeps no history of its own; going back is done through TPageHistory.
  v->SetHistoryMaxCount(0);
  v->SetDefFontName("Times New Roman");
  v->SetDefPreFontName("Courier New");
  v->SetNoSelect(true);
  v->SetScrollBars(ssVertical);
  v->SetCharSet(platform::CentralEuropeanCharset);
  v->SetPrintMargins(2.0, 2.0, 2.0, 2.0);
  v->SetPrintScale(1.0);
  v->setCursor(Qt::PointingHandCursor);
  v->OnHotSpotClick = std::move(onHotSpotClick);
  return v;
}

void LoadTextbookPage(THTMLViewer& viewer, const std::string& path) {
  std::string error = viewer.LoadHtmlFile(path);
  // The reload is tried only after a successful load, so at most one error is shown, the first.
  if (error.empty()) error = viewer.ReloadDocument();
  if (!error.empty()) platform::ShowMessage(platform::MessageText(error), platform::MessageKind::Error);
}

TPodrecznik_Form::TPodrecznik_Form(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("Podrecznik_Form"));
  SetBoxLook(1024, 768, QColor(0x1F, 0x3A, 0x5F));

  img_tlo = new TImage(this);
  img_tlo->setObjectName(QStringLiteral("img_tlo"));
  img_tlo->setGeometry(0, 0, 1024, 768);

  btn_back = MakeButton(this, "btn_back", 100, 742);
  btn_print = MakeButton(this, "btn_print", 60, 742);
  btn_slownik = MakeButton(this, "btn_slownik", 20, 742);
  // Hidden from the start, yet it is still given its frames, hint and place along with the others.
  btn_slownik->hide();
  btn_exit = MakeButton(this, "btn_exit", 988, 745);
  btn_back->OnClick = [this](QObject*) { btn_backClick(); };
  btn_print->OnClick = [this](QObject*) { btn_printClick(); };
  btn_slownik->OnClick = [this](QObject*) { btn_slownikClick(); };
  btn_exit->OnClick = [this](QObject*) { btn_exitClick(); };

  FrameViewer1 = MakeTextbookViewer(this, QRect(16, 116, 993, 613), [this](const std::string& src, bool& handled) {
    FrameViewer1HotSpotClick(src, handled);
  });
  // Held as a replaceable function, so the print button can be driven without a printer.
  PrintDocument = [this] { return PrintShownPages(*FrameViewer1); };
}

void TPodrecznik_Form::FormCreate() {
  for (TTransparentButton* b : {btn_exit, btn_back, btn_print, btn_slownik}) b->SetHandCursor();
}

void TPodrecznik_Form::OpenPage(const std::string& path, bool toTop) {
  // Start throws away the earlier pages, so the back button on a freshly opened page closes the
  // window.
  TextbookHistory.Start(path);
  ShowEntry(path);
  if (toTop) FrameViewer1->SetDocPosition(0);
  // A window that is up already is shown anew with this page.
  if (isVisible()) ChooseLook();
}

void TPodrecznik_Form::OpenTextbookPage(const std::string& id) {
  // The page is loaded before Present shows the window, so FormShow finds the right file name for
  // the look.
  OpenPage(ProgramDir + "Podrecz\\" + id, true);
  Present();
}

void TPodrecznik_Form::Present() {
  show();
  raise();
  // The window that opened the page (a topic list) would keep the keys.
  activateWindow();
  FrameViewer1->setFocus();
}

void TPodrecznik_Form::OpenHelp() {
  // Set before the page is loaded and the window shown, so keys are already swallowed when the
  // help appears.
  HelpShown = 1;
  OpenPage(DataDir + "Htm\\Pomoc.htm", false);
  ShowAboveDialogs();
}

// Leaves TextbookHistory alone; the caller must already have made path its current page.
void TPodrecznik_Form::ShowEntry(const std::string& path) {
  LoadTextbookPage(*FrameViewer1, path);
  FrameViewer1->setFocus();
}

void TPodrecznik_Form::ChooseLook() {
  // The test is case-sensitive and needs the underscore: "Po_12.htm" gets the textbook look, while
  // "Pomoc.htm" gets the help look. It reads the viewer's file name, so a page must be loaded
  // first.
  helpLook_ = FrameViewer1->GetCurrentFileName().find("Po_") == std::string::npos;
  const TLook& look = helpLook_ ? kHelpLook : kTextbookLook;
  img_tlo->LoadFromFile(DataDir + look.background);
  btn_back->SetBitmapNormal(look.back);
  btn_print->SetBitmapNormal(look.print);
  btn_slownik->SetBitmapNormal(look.dictionary);
  btn_exit->SetBitmapNormal(look.exit);
}

void TPodrecznik_Form::FormShow() {
  btn_slownik->setToolTip(platform::Ui(GetText(112)));
  btn_print->setToolTip(platform::Ui(GetText(115)));
  btn_back->setToolTip(platform::Ui(GetText(116)));
  btn_exit->setToolTip(platform::Ui(GetText(114)));
  // Comes before the placing below, so that the button sizes are read with the chosen frames
  // already set.
  ChooseLook();
  // The buttons keep their places unless their strips would reach past the
  // window's bottom edge.
  const auto place = [this](TTransparentButton* b, int x, int y) {
    // In a window 768 high, a button 30 high asked for y 742 moves up to 738; one 20 high could go
    // as low as 748 and so stays at 742.
    b->move(std::min(x, width() - b->width()), std::min(y, height() - b->height()));
  };
  place(btn_back, 100, 742);
  place(btn_print, 60, 742);
  place(btn_slownik, 20, 742);
  place(btn_exit, 988, 745);
  CentreOnScreen();
  FrameViewer1->setFocus();
}

// The background is dropped while the window is closed; ChooseLook loads it again at the next
// showing.
void TPodrecznik_Form::FormClose() { img_tlo->ClearPicture(); }

void TPodrecznik_Form::btn_backClick() {
  PlayUISound("butony");
  // With pages A and B in the history, the first click shows A and the second closes the window.
  // Back has already removed the page left, so Current is the one to load.
  if (TextbookHistory.Back()) ShowEntry(Trim(TextbookHistory.Current()));
  else close();
}

void TPodrecznik_Form::btn_exitClick() {
  PlayUISound("koniec");
  close();
}

void TPodrecznik_Form::btn_printClick() {
  PlayUISound("butony");
  // Without a print function a default outcome is reported, so the learner still gets a message.
  const platform::TPrintOutcome outcome = PrintDocument ? PrintDocument() : platform::TPrintOutcome{};
  ShowInformationText(platform::PrintOutcomeMessage(outcome, u8"Nie udało się wydrukować strony."));
}

void TPodrecznik_Form::btn_slownikClick() { StartDictionary(); }

void TPodrecznik_Form::FrameViewer1HotSpotClick(const std::string& src, bool& handled) {
  TTextbookServices& services = TextbookServices();
  switch (ClassifyTextbookLink(src)) {
    case TTextbookLink::Program:
      // Only the presentation program beside the course is ever started;
      // the link's own text is never run.
      if (!services.StartProgram || !services.StartProgram(PresentationProgram()))
        platform::ShowMessage(platform::Text(u8"Nie można uruchomić programu prezentacji: nie ma go w folderze "
                                             u8"programu albo nie jest programem (") +
                              platform::Ui(platform::ToSlashes(PresentationProgram())) + QStringLiteral(")."));
      // Tells the viewer that the click is dealt with, so it does not try to load the program's
      // name as a page.
      handled = true;
      return;
    case TTextbookLink::Sound:
      // A missing sound is passed over silently, unlike a program that cannot be started, which is
      // reported in a box.
      if (const std::string file = TextbookSoundFile(src); !file.empty() && services.PlaySound)
        services.PlaySound(file);
      handled = true;
      return;
    case TTextbookLink::Page:
      // ExpandLinkFileName supplies the whole name, so a folder left over from a search must not
      // be put in front of it. handled is left as it came, since nothing here loads the page: that
      // is the viewer's part.
      TextbookFolderPrefix.clear();
      PushTextbookHistory(FrameViewer1->ExpandLinkFileName(src));
      return;
    case TTextbookLink::Catalogue: {
      const std::string file = DataDir + "info\\index.htm";
      if (!services.OpenDocument || !services.OpenDocument(file))
        platform::ShowMessage(platform::Text(u8"Nie można otworzyć strony katalogu: ") +
                              platform::Ui(platform::ToSlashes(file)));
      return;
    }
  }
}

// The key itself does not matter, only whether help has been opened.
bool TPodrecznik_Form::FormShortCut(int) { return HelpShown == 1; }

void TPodrecznik_Form::keyPressEvent(QKeyEvent* e) {
  // Keys are accepted here without reaching TForm, except Key_unknown, which takes the normal
  // path.
  if (FormShortCut(e->key()) && e->key() != Qt::Key_unknown) {
    e->accept();
    return;
  }
  TForm::keyPressEvent(e);
}
