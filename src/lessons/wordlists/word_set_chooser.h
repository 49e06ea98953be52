// The word-set chooser: the topic groups of "gga.txt" and the word-set
// files of the chosen group's folder, each with a short description. It
// stands ready; no screen of the course opens it.
#pragma once
#include "frame/forms/tform.h"

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class TTransparentButton;

class TForm3 : public TForm {
  Q_OBJECT
 public:
  explicit TForm3(QWidget* parent = nullptr);
  void FormCreate() override;

  // Lists the files of the group chosen in CB_Gr_Tem.
  void ListFiles();
  // A click on a file: its description in L_Opis.
  void PlikiClick();
  // B_OK, Enter and a double click: opens the chosen ".bc3" set.
  void B_OKClick();
  void B_ZamknijClick();

  QComboBox* CB_Gr_Tem = nullptr;
  QListWidget* Pliki = nullptr;
  QLabel* L_Opis = nullptr;
  TTransparentButton* B_OK = nullptr;
  TTransparentButton* B_Zamknij = nullptr;

 protected:
  void FormShow() override;
  void changeEvent(QEvent* e) override;

 private:
  void RememberGroup();
  std::vector<std::string> folders_;  // per CB_Gr_Tem line, relative to the program folder
  std::string folder_, secondFolder_;
  int rememberedGroup_ = -1;
  bool wasActive_ = false;
};

extern TForm3* Form3;
