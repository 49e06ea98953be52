// The sentence-ordering screen: a sentence's words in shuffled order, which
// the learner drags into place (or parks in the basket) and checks. Started
// from a sentence set of the engine or from a step of an introductory
// lesson. The rules are in sentence_order.h.
#pragma once
#include "frame/forms/tform.h"
#include "lessons/sentences/sentence_order.h"

#include <QImage>
#include <array>
#include <functional>
#include <string>
#include <vector>

enum class TLessonColour;

class QLabel;
class QTimer;
class TImage;
class TnaviPanelLum4;
class TTransparentButton;

class TZdaniaForm : public TForm {
  Q_OBJECT
 public:
  explicit TZdaniaForm(QWidget* parent = nullptr);
  void FormCreate() override;

  // From the engine's sentence set (type code 207): the set's sentences,
  // on the engine's background picture, or on the topic's picture when that
  // is null.
  void StartSentenceLesson(const QImage& background = QImage());
  // From an introductory step (type code 13) with its item id.
  void StartSentenceIntro(const std::string& id);

  // Set by the program body: the engine screen on one of its tabs (1 or 3).
  std::function<void(int tab)> ShowEngineTab;
  // Set by the program body: another step of the current introductory
  // lesson.
  std::function<void(int step)> GoToStep;

  void btn_sprawdzClick();
  void btn_playClick();
  void btn_exitClick();
  void btn_helpClick();
  void TabClick(int tab);
  void K_NagrajDown();
  void K_NagrajUp();
  void Timer1Timer();

  // Drag and drop by word: `fromBasket` picks the source list; a drop on
  // word `target` (1-based) of the sentence, or on the basket (target 0).
  void Drag(bool fromBasket, int index);
  void Drop(bool onBasket, int target);
  // The sentence word (1-based) at a point of pb_tresc; 0 for none.
  int WordAt(const QPoint& p) const;
  int BasketWordAt(const QPoint& p) const;
  const std::vector<QRect>& WordRects() const { return rects_; }

  const TSentenceOrdering& Ordering() const { return ordering_; }
  bool IntroLesson() const { return intro_; }

  TImage* Image1 = nullptr;
  TImage* img_logo = nullptr;
  std::array<TImage*, 4> zak{};  // [1..3]
  TnaviPanelLum4* naviPanelLum41 = nullptr;
  QWidget* pb_tresc = nullptr;
  QWidget* pb_kosz = nullptr;
  QLabel* MLabel1 = nullptr;
  QLabel* shape1 = nullptr;
  QLabel* Shape2 = nullptr;
  QLabel* lbl_odp = nullptr;
  QLabel* lbl_tlumaczenie = nullptr;
  QLabel* lbl_Stat = nullptr;
  QLabel* lbl_polecenie = nullptr;
  QLabel* img_ok = nullptr;
  QLabel* img_bad = nullptr;
  TTransparentButton* btn_sprawdz = nullptr;
  TTransparentButton* btn_next = nullptr;
  TTransparentButton* btn_play = nullptr;
  TTransparentButton* btn_exit = nullptr;
  TTransparentButton* btn_help = nullptr;
  TTransparentButton* btn_slownik2 = nullptr;
  TImage* K_Nagraj = nullptr;
  QTimer* Timer1 = nullptr;

 protected:
  void FormShow() override;
  void FormClose() override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void ShowSentence();
  void ShowStat();
  void ReportSoFar();
  void StopTake();
  void SetButtons(TLessonColour colour);
  void PaintWords(QPainter& p);
  void PaintBasket(QPainter& p);

  TSentenceOrdering ordering_;
  bool intro_ = false;
  std::vector<QRect> rects_, basketRects_;
  int dragged_ = 0;
  bool dragFromBasket_ = false;
  // The record button's pictures, up and held down.
  QImage recordPicture_, recordPressedPicture_;
};

extern TZdaniaForm* ZdaniaForm;
