// The yes/no question. The caller sets the question (Label1) and Tag, shows
// the form modally and takes Tag 1 as yes: B_OK sets 1, B_Zamknij -1, Esc
// closes and leaves Tag as the caller set it.
#pragma once
#include "frame/forms/tform.h"

#include <string>

class QLabel;
class TImage;
class TTransparentButton;

class TQuestionForm : public TForm {
  Q_OBJECT
 public:
  explicit TQuestionForm(QWidget* parent = nullptr);
  void FormCreate() override;

  // Sets Label1 from interface bytes.
  void SetQuestion(const std::string& text);

  TImage* Image1 = nullptr;
  QLabel* Label1 = nullptr;
  TTransparentButton* B_Zamknij = nullptr;
  TTransparentButton* B_OK = nullptr;
  TImage* img_nag = nullptr;

  void B_OKClick();
  void B_ZamknijClick();

 protected:
  void FormShow() override;
  void FormClose() override;
  bool event(QEvent* e) override;
};

extern TQuestionForm* QuestionForm;
