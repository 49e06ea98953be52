// The sign-in dialog: the learner picks a name from the user list or
// creates a new user; signing in prepares the user folder, shows the
// first-use advice once and loads the learner's catalogue.
#pragma once
#include "frame/forms/tform.h"

#include <memory>

class QListWidget;
class TImage;
class TMLabel;
class TMyImageList;
class TTransparentButton;

class TForm9 : public TForm {
  Q_OBJECT
 public:
  explicit TForm9(QWidget* parent = nullptr);
  ~TForm9() override;

  void FormCreate() override;

  TImage* Image1 = nullptr;
  TImage* img_nag = nullptr;
  TImage* button1 = nullptr;
  TMLabel* Label1 = nullptr;
  QListWidget* ComboBox1 = nullptr;
  TTransparentButton* B_OK = nullptr;
  TTransparentButton* B_Zamknij = nullptr;

  // Fills the list from UserTable; with names, the last is selected.
  void FillList();
  void ComboBox1Click();
  // Signs the selected user in; the dialog closes when it succeeded.
  void K_OKClick();
  // Closes the dialog and ends the program.
  void K_KoniecClick();
  // Opens the new-user dialog; a user made there is signed in at once.
  void Button1Click();

 protected:
  void FormShow() override;
  void FormClose() override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void ApplyOkRule();
  std::unique_ptr<TMyImageList> icons_;
};

extern TForm9* Form9;
