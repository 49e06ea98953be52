// The program's information box: set Label1 to the message and show it
// modally. It offers a link to the full help page, except with the first-use
// advice, which already points there.
#pragma once
#include "frame/forms/tform.h"

#include <functional>
#include <memory>
#include <string>

class QLabel;
class TImage;
class TMyImageList;
class TTransparentButton;

class TForm20 : public TForm {
  Q_OBJECT
 public:
  explicit TForm20(QWidget* parent = nullptr);
  ~TForm20() override;
  void FormCreate() override;

  // Sets Label1 from interface bytes.
  void SetMessage(const std::string& text);
  // Sets the message and shows the box modally.
  void ShowText(const std::string& text);

  TImage* Image1 = nullptr;
  TImage* img_nag = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* lbl_pomoc = nullptr;
  TTransparentButton* B_OK = nullptr;

  void B_OKClick();
  void lbl_pomocClick();

  // Opens the full help page in the textbook window (HelpShown := 1, history
  // reset to DataDir + "Htm\Pomoc.htm", load, show); set by the textbook
  // window when it is made.
  static std::function<void()> OpenHelpPage;

  // Whether a text is one of the six first-use advice texts.
  static bool IsFirstUseAdvice(const QString& text);

 protected:
  void FormShow() override;
  void FormClose() override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  std::unique_ptr<TMyImageList> icons_;
};

extern TForm20* Form20;
