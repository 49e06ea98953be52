// The textbook search window: a word, the titles of the pages that hold
// it, and the page a double click opens in the textbook window. It is made
// at start-up and stands ready; nothing in the program shows it yet.
#pragma once
#include "frame/forms/tform.h"
#include "textbook/textbook_search.h"

#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QListWidget;
class TImage;
class TMyImageList;
class TTransparentButton;

class TSzukaj_Form : public TForm {
  Q_OBJECT
 public:
  explicit TSzukaj_Form(QWidget* parent = nullptr);
  ~TSzukaj_Form() override;
  void FormCreate() override;

  TImage* Image1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QListWidget* ListBox2 = nullptr;  // the hits' titles, line for line with Hits()
  TTransparentButton* btn_szukaj = nullptr;
  TTransparentButton* btn_Ok = nullptr;
  TTransparentButton* btn_exit = nullptr;

  void btn_szukajClick();
  void btn_OkClick();
  void btn_exitClick();
  void ListBox2Click();
  void ListBox2DblClick();
  void ListBox2MouseMove(int x, int y);

  // The pages the last search found.
  const std::vector<TSearchHit>& Hits() const { return hits_; }

  // The system beep after a search that found nothing.
  static std::function<void()> Beep;

 protected:
  void FormShow() override;
  void FormClose() override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  std::unique_ptr<TMyImageList> icons_;
  std::vector<TSearchHit> hits_;
};

extern TSzukaj_Form* Szukaj_Form;
