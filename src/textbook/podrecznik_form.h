// The textbook and help window: the grammar textbook's pages and the help
// page in the program's HTML viewer, with its own page history for the
// back button, printing, sounds that pages link to, and the presentation
// program and the course catalogue page started from links.
#pragma once
#include "frame/forms/tform.h"
#include "platform/printing.h"
#include "textbook/page_history.h"

#include <functional>
#include <string>

class QRect;
class THTMLViewer;
class TImage;
class TTransparentButton;

// The window's page history (its current page is the page shown).
extern TPageHistory TextbookHistory;
// Put in front of every name pushed; a search result sets it, every
// followed link empties it.
extern std::string TextbookFolderPrefix;
// 1 once the help page was opened; the window then swallows every shortcut
// key.
extern int HelpShown;

// The history gets prefix + name when that file exists (an "#anchor" after
// the file's name is kept in the entry); names of missing files are not
// pushed.
void PushTextbookHistory(const std::string& name);

// A viewer of the textbook windows at `place` on `parent`, with their
// settings, whose link clicks go to `onHotSpotClick`.
THTMLViewer* MakeTextbookViewer(QWidget* parent, const QRect& place,
                                std::function<void(const std::string& src, bool& handled)> onHotSpotClick);
// Loads a page (a name may end in "#anchor") into a textbook viewer; a
// failure is shown in an error box and the page shown before stays.
void LoadTextbookPage(THTMLViewer& viewer, const std::string& path);

class TPodrecznik_Form : public TForm {
  Q_OBJECT
 public:
  explicit TPodrecznik_Form(QWidget* parent = nullptr);
  void FormCreate() override;

  // An opener: the history holds this one page, the viewer shows it (from
  // the top when toTop) and, in a window that is up already, the window
  // takes the look of that page. The caller shows the window.
  void OpenPage(const std::string& path, bool toTop);
  // The openers of a textbook page (ProgramDir + "Podrecz\" + id) and of
  // the help page (DataDir + "Htm\Pomoc.htm", HelpShown := 1).
  void OpenTextbookPage(const std::string& id);
  void OpenHelp();
  // Shows the window in front, with the keyboard in its page.
  void Present();

  // Loads a history entry into the viewer (an error shows in a box) and
  // gives the page the keyboard; the window keeps its look.
  void ShowEntry(const std::string& path);

  TImage* img_tlo = nullptr;
  TTransparentButton* btn_back = nullptr;
  TTransparentButton* btn_print = nullptr;
  TTransparentButton* btn_slownik = nullptr;
  TTransparentButton* btn_exit = nullptr;
  THTMLViewer* FrameViewer1 = nullptr;

  void btn_backClick();
  void btn_exitClick();
  void btn_printClick();
  void btn_slownikClick();
  void FrameViewer1HotSpotClick(const std::string& src, bool& handled);
  // While HelpShown is 1 every shortcut key is handled (true).
  bool FormShortCut(int key) override;

  // Whether the help look is on (else the textbook look). The look is
  // chosen for the page an opener shows, and kept while the learner follows
  // links and goes back.
  bool HelpLook() const { return helpLook_; }

  // Prints the document shown on the selected printer; the outcome names
  // the PDF written when no printer took it, or why nothing was printed.
  std::function<platform::TPrintOutcome()> PrintDocument;

 protected:
  void FormShow() override;
  void FormClose() override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  // The help look for a page whose file name lacks "Po_", else the
  // textbook look.
  void ChooseLook();

  bool helpLook_ = false;
};

extern TPodrecznik_Form* Podrecznik_Form;
