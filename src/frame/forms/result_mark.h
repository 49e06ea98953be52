// A self-closing result-mark window: the counts and percent of the finished
// screen (CorrectCount, WrongCount, ScreenKindTag), a mark picture and a
// spoken mark. It closes after 1.9 s, on Enter or Esc, or on a click on the
// picture, the percent or B_OK.
#pragma once
#include "frame/forms/tform.h"

#include <string>

class QLabel;
class QTimer;
class TImage;
class TTransparentButton;

class TForm25 : public TForm {
  Q_OBJECT
 public:
  explicit TForm25(QWidget* parent = nullptr);
  void FormCreate() override;

  TImage* Image1 = nullptr;
  QLabel* l_Stat1 = nullptr;
  QLabel* L_Stat2 = nullptr;
  QLabel* L_Stat3 = nullptr;
  TTransparentButton* B_OK = nullptr;
  QTimer* Timer1 = nullptr;

  // The mark picture's name under DataDir + "cw_tla\" for a screen kind and
  // percent.
  static std::string MarkPicture(const std::string& screenKind, double p);
  // The spoken mark's file (ProgramDir + "Wav\Pl\..." + ".wav"); "" above
  // 100 %. `draw(k)` gives 1..k.
  static std::string MarkVoice(const std::string& screenKind, double p, int (*draw)(int));

  void CloseByClick();

 protected:
  void FormShow() override;
  void FormClose() override;
  void keyPressEvent(QKeyEvent* e) override;
};

extern TForm25* Form25;
