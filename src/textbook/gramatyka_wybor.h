// The grammar menu: the textbook's chapters on the left, the grammar
// exercises in two columns on the right, each exercise with a done or
// not-done mark from the learner's catalogue. A click on an exercise opens
// it through the dispatch routine; btn_wyniki opens the results screen on
// its grammar tab.
#pragma once
#include "frame/forms/tform.h"
#include "frame/data/topic_rows.h"

#include <memory>
#include <string>
#include <vector>

class QFont;
class QLabel;
class QPainter;
class TImage;
class TMyImageList;
class TPaintBox;
class TTransparentButton;

// The font the lists are painted in: Verdana 10, the chapters bold.
QFont GrammarListFont(bool bold);

// The lists as read at the menu's creation (also what the results screen's
// grammar tab lists).
extern std::vector<TTopicRow> GrammarChapterTable;
extern std::vector<TTopicRow> GrammarExerciseTable;

class TGramatykaWybor : public TForm {
  Q_OBJECT
 public:
  explicit TGramatykaWybor(QWidget* parent = nullptr);
  ~TGramatykaWybor() override;
  // Reads both lists. A list file that cannot be read is named in a message
  // box and leaves its list empty; the menu works on without it.
  void FormCreate() override;

  TImage* img_tlo = nullptr;
  TPaintBox* Podrecznik_pb = nullptr;
  TPaintBox* cwiczenia_pb1 = nullptr;
  TImage* rob_yes = nullptr;
  TImage* rob_no = nullptr;
  QLabel* panel_lbl_info = nullptr;
  TTransparentButton* lbl_exit = nullptr;
  TTransparentButton* btn_wyniki = nullptr;

  // Whether the next paint of each list records its rectangles.
  bool RecordChapters = false;
  bool RecordExercises = false;

  void Podrecznik_pbPaint(QPainter& canvas);
  void Podrecznik_pbMouseMove(int x, int y);
  void cwiczenia_pb1Paint(QPainter& canvas);
  void cwiczenia_pb1MouseMove(int x, int y);
  void cwiczenia_pb1MouseDown(int x, int y);
  void img_tloMouseMove();
  void lbl_exitClick();
  void btn_wynikiClick();
  void btn_wynikiMouseEnter();

 protected:
  void FormShow() override;
  void FormClose() override;

 private:
  std::unique_ptr<TMyImageList> resultsStrip_;
};

extern TGramatykaWybor* GramatykaWybor;
