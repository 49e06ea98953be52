// The learner's answer: a small popup that a caller fills (SetAnswer) and
// shows without waiting. It closes on Esc, Enter, B_OK and whenever it
// loses activation.
#pragma once
#include "frame/forms/tform.h"

#include <string>

class QLabel;
class TImage;
class TTransparentButton;

class TForm6 : public TForm {
  Q_OBJECT
 public:
  explicit TForm6(QWidget* parent = nullptr);
  void FormCreate() override;

  TImage* Image1 = nullptr;
  QLabel* L_Odp = nullptr;
  TTransparentButton* B_OK = nullptr;

  // Sets L_Odp from course-language bytes.
  void SetAnswer(const std::string& text);

 protected:
  void FormShow() override;
  void keyPressEvent(QKeyEvent* e) override;
  void changeEvent(QEvent* e) override;
};

extern TForm6* Form6;
