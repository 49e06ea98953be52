// The comment editor: a one-line edit of the learner's comment on the
// engine's current item, shown modally from the engine's menu panel.
#pragma once
#include "frame/forms/tform.h"

#include <string>

class QLineEdit;
class TTransparentButton;

// The comment being edited, in UTF-8 as the learner typed it (it lives
// only for the session, so nothing forces it into a code page): copied in
// before the editor opens and read back afterwards.
extern std::string CommentText;

class TForm27 : public TForm {
  Q_OBJECT
 public:
  explicit TForm27(QWidget* parent = nullptr);

  // B_OK (and Enter while it is visible): keeps Edit1 as the comment.
  void B_OKClick();
  // B_Zamknij and Esc: closes without a change.
  void B_ZamknijClick();

  QLineEdit* Edit1 = nullptr;
  TTransparentButton* B_OK = nullptr;
  TTransparentButton* B_Zamknij = nullptr;

 protected:
  void FormShow() override;

 private:
  void UpdateOk();
};

extern TForm27* Form27;

// Opens the editor on `comment` and returns the comment afterwards (the
// same text when the learner cancelled).
std::string EditItemComment(const std::string& comment);
