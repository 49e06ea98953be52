// The small grammar window: short grammar pages in an 800 x 600 window,
// with its own page history for the back button and sound links. It is
// made at start-up and stands ready; nothing in the program opens it yet.
#pragma once
#include "frame/forms/tform.h"
#include "textbook/page_history.h"

#include <string>

class THTMLViewer;
class TImage;
class TTransparentButton;

// The pages reached by links (its current page is the one shown); the
// first page shown is not in it.
extern TPageHistory GrammarPopupHistory;

class TGramSmallForm : public TForm {
  Q_OBJECT
 public:
  explicit TGramSmallForm(QWidget* parent = nullptr);
  void FormCreate() override;

  // Shows a first page (the history starts empty) and the window.
  void OpenPage(const std::string& path);

  TImage* img_tlo = nullptr;
  TTransparentButton* btn_back = nullptr;
  TTransparentButton* btn_exit = nullptr;
  THTMLViewer* FrameViewer1 = nullptr;

  void btn_backClick();
  void btn_exitClick();
  void FrameViewer1HotSpotClick(const std::string& src, bool& handled);

 protected:
  void FormShow() override;
  void FormClose() override;
};

extern TGramSmallForm* GramSmallForm;
