// The new-user dialog: a name of at least two letters that no listed user
// has (in any letter case) is added to the user list.
#pragma once
#include "frame/forms/tform.h"

#include <memory>

class QLineEdit;
class TImage;
class TMyImageList;
class TTransparentButton;

class TForm10 : public TForm {
  Q_OBJECT
 public:
  explicit TForm10(QWidget* parent = nullptr);
  ~TForm10() override;

  void FormCreate() override;

  TImage* Image1 = nullptr;
  TImage* img_nag = nullptr;
  QLineEdit* Edit1 = nullptr;
  TTransparentButton* B_OK = nullptr;
  TTransparentButton* B_Zamknij = nullptr;

  void Edit1Change();
  // Adds the typed name and closes; a refused name shows why and the
  // dialog stays open.
  void K_OKClick();
  void K_KoniecClick();

 protected:
  void FormShow() override;
  void FormClose() override;

 private:
  std::unique_ptr<TMyImageList> icons_;
};

extern TForm10* Form10;
