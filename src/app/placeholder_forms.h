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

class TPodrecznik_Form : public TPlaceholderScreen {
  Q_OBJECT
 public:
  explicit TPodrecznik_Form(QWidget* parent = nullptr) : TPlaceholderScreen(1024, 768, false, parent) {}
  // The page history: entry 1 is the page shown.
  std::vector<std::string> TextbookHistory;
  int TextbookHistoryCount = 0;
  // Starts the history with one page and loads it.
  void LoadPage(const std::string& path);
};
extern TPodrecznik_Form* Podrecznik_Form;

class TSzukaj_Form : public TPlaceholderScreen {
  Q_OBJECT
 public:
  explicit TSzukaj_Form(QWidget* parent = nullptr) : TPlaceholderScreen(1024, 768, false, parent) {}
};
extern TSzukaj_Form* Szukaj_Form;



class TAlfabetForm : public TPlaceholderScreen {
  Q_OBJECT
 public:
  explicit TAlfabetForm(QWidget* parent = nullptr) : TPlaceholderScreen(1024, 768, true, parent) {}
};
extern TAlfabetForm* AlfabetForm;

class TAlfabet2Form : public TPlaceholderScreen {
  Q_OBJECT
 public:
  explicit TAlfabet2Form(QWidget* parent = nullptr) : TPlaceholderScreen(1024, 768, true, parent) {}
};
extern TAlfabet2Form* Alfabet2Form;

class TAlfabet4Form : public TPlaceholderScreen {
  Q_OBJECT
 public:
  explicit TAlfabet4Form(QWidget* parent = nullptr) : TPlaceholderScreen(1024, 768, true, parent) {}
};
extern TAlfabet4Form* Alfabet4Form;

class TAlfabet3Form : public TPlaceholderScreen {
  Q_OBJECT
 public:
  explicit TAlfabet3Form(QWidget* parent = nullptr) : TPlaceholderScreen(1024, 768, true, parent) {}
};
extern TAlfabet3Form* Alfabet3Form;

class TAlfabet6Form : public TPlaceholderScreen {
  Q_OBJECT
 public:
  explicit TAlfabet6Form(QWidget* parent = nullptr) : TPlaceholderScreen(1024, 768, true, parent) {}
};
extern TAlfabet6Form* Alfabet6Form;

class TAlfabet5Form : public TPlaceholderScreen {
  Q_OBJECT
 public:
  explicit TAlfabet5Form(QWidget* parent = nullptr) : TPlaceholderScreen(1024, 768, true, parent) {}
};
extern TAlfabet5Form* Alfabet5Form;

class TC_MC_Form : public TPlaceholderScreen {
  Q_OBJECT
 public:
  explicit TC_MC_Form(QWidget* parent = nullptr) : TPlaceholderScreen(1024, 768, true, parent) {}
};
extern TC_MC_Form* C_MC_Form;

class TC_DefForm : public TPlaceholderScreen {
  Q_OBJECT
 public:
  explicit TC_DefForm(QWidget* parent = nullptr) : TPlaceholderScreen(1024, 768, true, parent) {}
};
extern TC_DefForm* C_DefForm;

class TKlawiszeForm : public TPlaceholderScreen {
  Q_OBJECT
 public:
  explicit TKlawiszeForm(QWidget* parent = nullptr) : TPlaceholderScreen(1024, 768, true, parent) {}
};
extern TKlawiszeForm* KlawiszeForm;

class TZdania_13Form : public TPlaceholderScreen {
  Q_OBJECT
 public:
  explicit TZdania_13Form(QWidget* parent = nullptr) : TPlaceholderScreen(1024, 768, false, parent) {}
};
extern TZdania_13Form* Zdania_13Form;

class TGramSmallForm : public TPlaceholderScreen {
  Q_OBJECT
 public:
  explicit TGramSmallForm(QWidget* parent = nullptr) : TPlaceholderScreen(480, 320, false, parent) {}
};
extern TGramSmallForm* GramSmallForm;

