/*
 * Edits one comment in a modal form, with CommentText as the only channel between caller and form.
 * EditItemComment fills it before ShowModal, FormShow copies it into the edit, and B_OKClick alone
 * writes it back, so closing any other way leaves the caller's text.
 */
#include "lessons/engine/comment_editor.h"

#include "frame/controls/transparent_button.h"
#include "lessons/engine/screen_parts.h"
#include "lessons/lesson_buttons.h"
#include "frame/forms/button_strips.h"
#include "frame/globals.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

std::string CommentText;
TForm27* Form27 = nullptr;

namespace {

constexpr int kWidth = 460;
constexpr int kHeight = 150;

// Enter typed into the edit does not reach it (the form takes it).
class TCommentEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      // Leaves the event unaccepted, so Qt offers it to the parent widget.
      e->ignore();
      return;
    }
    QLineEdit::keyPressEvent(e);
  }
};

}  // namespace

TForm27::TForm27(QWidget* parent) : TForm(parent) {
  setObjectName(QStringLiteral("Form27"));
  setWindowTitle(QStringLiteral("Komentarz"));
  SetClientSize(kWidth, kHeight);
  auto* caption = new QLabel(QStringLiteral("Twój komentarz do tego słowa:"), this);
  caption->setGeometry(16, 12, kWidth - 32, 22);
  Edit1 = new TCommentEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setGeometry(16, 40, kWidth - 32, 30);
  connect(Edit1, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
  PreviewKeysOf(Edit1);
  B_OK = StripButton(this, "B_OK", strip::Ok, [this] { B_OKClick(); });
  B_Zamknij = StripButton(this, "B_Zamknij", strip::Cancel, [this] { B_ZamknijClick(); });
  OnEscapeKey = [this] { B_ZamknijClick(); };
  // Enter follows the button's visibility, so it can't store a text that UpdateOk has ruled out.
  OnEnterKey = [this] {
    if (B_OK->isVisible()) B_OKClick();
  };
}

void TForm27::FormShow() {
  PlaceDialogButtons(B_OK, B_Zamknij, kWidth, kHeight);
  CentreOnScreen();
  Edit1->setText(QString::fromStdString(CommentText));
  // Needed besides the textChanged connection, which stays silent when setText brings the same
  // text, as with an empty comment on first opening.
  UpdateOk();
  Edit1->setFocus();
}

void TForm27::UpdateOk() { B_OK->setVisible(!Edit1->text().trimmed().isEmpty()); }

void TForm27::B_OKClick() {
  // Stored as typed: the trimming in UpdateOk serves only its test for blanks.
  CommentText = Edit1->text().toStdString();
  close();
}

void TForm27::B_ZamknijClick() { close(); }

std::string EditItemComment(const std::string& comment) {
  CommentText = comment;
  // Without a form the comment comes back unchanged.
  if (Form27) Form27->ShowModal();
  return CommentText;
}
