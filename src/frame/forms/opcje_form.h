// The options screen: the spoken mark after a result (voice) and the
// animated character with it (picture). The switches change VoiceOn and
// PictureOn at once; B_OK also writes them to "ini.ini", Esc does not.
#pragma once
#include "frame/forms/tform.h"

class QLabel;
class TImage;
class TTransparentButton;

class TOpcjeForm : public TForm {
  Q_OBJECT
 public:
  explicit TOpcjeForm(QWidget* parent = nullptr);
  void FormCreate() override;

  TImage* Image1 = nullptr;
  TImage* img_nag = nullptr;
  TImage* chk_glos = nullptr;   // Tag: 1 on, 0 off
  TImage* chk_obraz = nullptr;  // Tag: 1 on, 0 off
  TImage* fifek_yes = nullptr;  // hidden: the on picture
  TImage* fifek_no = nullptr;   // hidden: the off picture
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  TTransparentButton* B_OK = nullptr;

  void chk_glosClick();
  void chk_obrazClick();
  void B_OKClick();

 protected:
  void FormShow() override;

 private:
  void ShowSwitch(TImage* sw, bool on);
};

extern TOpcjeForm* OpcjeForm;
