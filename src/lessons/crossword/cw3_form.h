// The crossword screen: the rows of the game drawn one under the other with
// their numbers and clues, the one-letter box that moves over the cells, the
// hint button and the exit, help and dictionary buttons. The rows paint
// from the game; typed keys are taken in the course code page.
#pragma once
#include "frame/forms/tform.h"
#include "lessons/crossword/crossword.h"

#include <array>
#include <string>

class QLabel;
class QLineEdit;
class TImage;
class TTransparentButton;
class TCrosswordRowView;

class TCw3Form : public TForm {
  Q_OBJECT
 public:
  explicit TCw3Form(QWidget* parent = nullptr);
  void FormCreate() override;

  // Fills the game from the crossword of this name and lays out the rows.
  void LoadCrossword(const std::string& name);
  const std::string& LoadedItem() const { return loaded_; }
  const TCrosswordGame& Game() const { return game_; }

  void LineClick(int row);
  // A key typed into Edit_Krz (a course code-page byte; 8 is Backspace).
  void Edit_KrzKeyPress(char key);
  void button2Click();
  void btn_exitClick();
  void btn_helpClick();

  TImage* Image1_2 = nullptr;
  TImage* img_logo = nullptr;
  TImage* img_nag = nullptr;
  std::array<QWidget*, CrosswordRows + 1> Line{};  // the rows
  std::array<QLabel*, CrosswordRows + 1> Cyfra{};
  std::array<QLabel*, CrosswordRows + 1> Opis{};
  std::array<TImage*, CrosswordRows + 1> bul{};
  QLineEdit* Edit_Krz = nullptr;
  QLineEdit* Edit1 = nullptr;
  TImage* button2 = nullptr;
  QLabel* lbl_title = nullptr;
  TTransparentButton* btn_exit = nullptr;
  TTransparentButton* btn_help = nullptr;
  TTransparentButton* btn_slownik = nullptr;

 protected:
  void FormShow() override;
  void FormClose() override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Refresh();
  void PlaceEdit();
  void Finish();
  TCrosswordGame game_;
  std::array<TCrosswordRowView*, CrosswordRows + 1> rows_{};
  std::string loaded_;
};

extern TCw3Form* Cw3Form;
