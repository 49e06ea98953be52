// The main window: the course's main menu and the owner of the shared
// player. Its creation handler loads all course data before anything is
// shown.
#pragma once
#include "frame/tform.h"

#include <string>
#include <vector>

class QLabel;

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

  QLabel* img_tlo = nullptr;
  QLabel* btn_wstepne = nullptr;
  QLabel* btn_cwiczenia = nullptr;
  QLabel* btn_gramatyka = nullptr;
  QLabel* btn_wyniki = nullptr;
  QLabel* lbl_slownik = nullptr;
  QLabel* lbl_pomoc = nullptr;
  QLabel* lbl_serwisy = nullptr;
  QLabel* lbl_katalog = nullptr;
  QLabel* lbl_exit = nullptr;
  QLabel* lbl_M_Help = nullptr;
  QLabel* panel_lbl_close_dzial = nullptr;
  QLabel* LinkLabel1 = nullptr;

 protected:
  void FormShow() override;
  void FormClose() override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool FormShortCut(int key);
};

extern TMain_Form* Main_Form;
