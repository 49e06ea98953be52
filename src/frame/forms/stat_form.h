// The score window: the counts of correct and wrong answers and the percent
// of a finished exercise, shown modally by ShowScore. B_OK (or Esc) closes
// it; a test that drives it can click B_OK from the form's shown() signal.
#pragma once
#include "frame/forms/tform.h"

class QLabel;
class TImage;
class TTransparentButton;

class TStatForm : public TForm {
  Q_OBJECT
 public:
  explicit TStatForm(QWidget* parent = nullptr);
  void FormCreate() override;

  TImage* Image1 = nullptr;
  QLabel* Label1 = nullptr;  // "Poprawne: n"
  QLabel* Label2 = nullptr;  // "Błędne: n"
  QLabel* Label3 = nullptr;  // "Wynik: p %"
  TTransparentButton* B_OK = nullptr;

  // Fills the three labels.
  void SetCounts(int correct, int wrong, int percent);
  void B_OKClick();

 protected:
  void FormShow() override;
  void FormClose() override;
};

extern TStatForm* StatForm;
