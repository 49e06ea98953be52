// The table typing screen: a grammar table drawn on the background with
// some cells empty; the learner types the missing forms and checks. Wrong
// cells then show the right answer with "!", and the mouse over the "!"
// shows what the learner typed. Rows with a sound get a speaker.
#pragma once
#include "frame/forms/tform.h"
#include "lessons/grammar/answer_table.h"
#include "lessons/grammar/grammar_sheet.h"

#include <array>
#include <string>

class QLabel;
class QLineEdit;
class TImage;
class TTransparentButton;
class TAnswerGridView;

class TCW_WpisTabForm : public TForm {
  Q_OBJECT
 public:
  explicit TCW_WpisTabForm(QWidget* parent = nullptr);
  void FormCreate() override;

  // Builds the table of the grammar control read last (GrammarControl).
  void BuildAnswerTable(const std::string& id);
  const std::string& LoadedItem() const { return loaded_; }
  const TAnswerTable& Table() const { return table_; }
  const TGrammarSheet& Sheet() const { return sheet_; }
  TCellPos CurrentCell() const { return current_; }
  bool Started() const { return started_; }
  int Beeps() const { return beeps_; }

  // A click on the table at a point of the grid's own coordinates.
  void TableClick(int x, int y);
  void MoveToCell(TCellPos p);
  void btn_OKClick();
  void btn_helpClick();
  void lbl_opdowiedzClick();
  void menu_imageClick();
  // The file a row's speaker plays.
  std::string RowSoundPath(int row) const;
  // The cell area of a cell in the grid's coordinates.
  QRect CellRect(TCellPos p) const;
  // The "!" mark of a wrong cell.
  QRect MarkRect(TCellPos p) const;

  TImage* img_logo = nullptr;
  TImage* img_nag = nullptr;
  TImage* img_pasek = nullptr;
  QWidget* img_tlo = nullptr;  // the background with the table
  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  std::array<TImage*, RowSoundCapacity + 1> img{};  // img_1..img_15, the row speakers
  TTransparentButton* btn_OK = nullptr;
  TTransparentButton* btn_help = nullptr;
  TTransparentButton* btn_slownik = nullptr;
  TTransparentButton* menu_image = nullptr;
  QLabel* lbl_opdowiedz = nullptr;
  QLabel* hintLabel = nullptr;

 protected:
  void FormShow() override;
  void FormClose() override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  friend class TAnswerGridView;
  void ShowExplanation();
  TAnswerTable table_;
  TGrammarSheet sheet_;
  TAnswerGridView* grid_ = nullptr;
  TCellPos current_;
  std::string loaded_;
  bool started_ = false;
  int beeps_ = 0;
};

extern TCW_WpisTabForm* CW_WpisTabForm;
