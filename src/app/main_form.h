// The main window: the course's main menu and the owner of the main
// image list. Its creation handler loads all course data before anything is
// shown.
#pragma once
#include "frame/forms/tform.h"

#include <memory>
#include <string>
#include <vector>

class QLabel;
class TLinkLabel;
class TMLabel;
class TMyImageList;
class TTransparentButton;

class TMain_Form : public TForm {
  Q_OBJECT
 public:
  explicit TMain_Form(QWidget* parent = nullptr);
  ~TMain_Form() override;

  void FormCreate() override;

  // The icon strips of the main image list, in order: file name (under
  // ProgramDir + "Ikony\") and frame count.
  struct StripSource {
    const char* file;
    int frames;
  };
  static const std::vector<StripSource>& IconStrips();

  // The exit label: asks, and on "yes" saves the learner's catalogue and
  // ends the application.
  void lbl_exitClick();
  // Opens the help page.
  void lbl_M_HelpClick();
  // F1 opens the help page (true: the key is taken); other keys pass. The
  // program's other windows hand it their keys while no modal window is up.
  bool FormShortCut(int key) override;
  static bool IsShortCutKey(int key);

  // The menu: the introductory course, the exercises by topic, the grammar
  // menu, the results screen, the dictionary, help and the maker's page.
  void btn_wstepneClick();
  void btn_cwiczeniaClick();
  void btn_gramatykaClick();
  void btn_wynikiClick();
  void lbl_slownikClick();
  void lbl_pomocClick();
  void lbl_serwisyClick();
  void lbl_katalogClick();
  void lbl_opcjeClick();
  void lbl_2_podrecznikClick();
  // Every menu control plays "akt_obsz" when the mouse enters it.
  void MenuMouseEnter();

  QLabel* img_tlo = nullptr;
  TMLabel* btn_wstepne = nullptr;
  TMLabel* btn_cwiczenia = nullptr;
  TMLabel* btn_gramatyka = nullptr;
  TTransparentButton* btn_wyniki = nullptr;
  TTransparentButton* lbl_slownik = nullptr;
  TTransparentButton* lbl_pomoc = nullptr;
  TTransparentButton* lbl_serwisy = nullptr;
  TTransparentButton* lbl_katalog = nullptr;
  TTransparentButton* lbl_exit = nullptr;
  QLabel* lbl_M_Help = nullptr;
  QLabel* panel_lbl_close_dzial = nullptr;
  TLinkLabel* LinkLabel1 = nullptr;
  std::unique_ptr<TMyImageList> MyImageList1;

 protected:
  void FormShow() override;
  void FormClose() override;
  void keyPressEvent(QKeyEvent* e) override;
};

extern TMain_Form* Main_Form;
