// The kinds chooser "Rodzaje ćwiczeń": lists the exercise kinds that still
// have open positions in the current word set and opens the engine screen
// on the chosen one. It stands ready as a modal window; every show rebuilds
// the exercise table.
#pragma once
#include "frame/forms/tform.h"

#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class TTransparentButton;

class TForm8 : public TForm {
  Q_OBJECT
 public:
  explicit TForm8(QWidget* parent = nullptr);

  // Refills ListBox1 with the kinds that have open positions (the table
  // must be built); with none left, the caption becomes "Koniec!" and the
  // form closes.
  void Ustaw_cw();

  // B_OK, Enter and a double click: takes the selected line's kind as
  // CurrentKind and, when the set has items, shows the engine screen.
  void K_OKClick();
  // B_Zamknij.
  void K_KoniecClick();

  // Set by the program body: shows the engine screen modally, and closes
  // the word-set chooser.
  std::function<void()> ShowEngineScreen;
  std::function<void()> CloseWordSetChooser;

  QListWidget* ListBox1 = nullptr;
  TTransparentButton* B_OK = nullptr;
  TTransparentButton* B_Zamknij = nullptr;
  QCheckBox* CB_Bez_powtorki = nullptr;
  QLabel* Label1 = nullptr;

 protected:
  void FormShow() override;
  void changeEvent(QEvent* e) override;

 private:
  bool showing_ = false;
};

extern TForm8* Form8;
