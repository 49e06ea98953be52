// Screens that are still to be built: each is a window of its own class
// and size, created once at start-up like every other form. Until its
// screen is built, a form shows only its exit label; its loader remembers
// what it was asked to show, so that the menus and the dispatch routine can
// already open it. A screen moves to a file of its own when it is built.
#pragma once
#include "frame/forms/tform.h"
#include "lessons/dialogues/dialogi_form.h"
#include "lessons/intro/wprow_forms.h"

#include <string>
#include <vector>

class TnaviPanelLum4;
class TTransparentButton;

class TPlaceholderScreen : public TForm {
  Q_OBJECT
 public:
  TPlaceholderScreen(int width, int height, bool tabbed, QWidget* parent = nullptr);

  // The screen's loader: remembers the item (an id, a name or a file) it is
  // to show.
  void Load(const std::string& item);
  const std::string& LoadedItem() const { return loaded_; }
  int LoadCount() const { return loads_; }

  // Plays "koniec" and closes the screen.
  void lbl_exitClick();

  TTransparentButton* lbl_exit = nullptr;
  // The lesson's tab strip (the 13 tabbed screens only).
  TnaviPanelLum4* naviPanelLum41 = nullptr;

 protected:
  void FormShow() override;

 private:
  std::string loaded_;
  int loads_ = 0;
};

class TZdania_13Form : public TPlaceholderScreen {
  Q_OBJECT
 public:
  explicit TZdania_13Form(QWidget* parent = nullptr) : TPlaceholderScreen(1024, 768, false, parent) {}
};
extern TZdania_13Form* Zdania_13Form;
