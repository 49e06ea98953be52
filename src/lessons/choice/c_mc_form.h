// The multiple-choice step of an introductory lesson: questions with up to
// four answers each; the learner ticks one answer per question and checks
// them all at once.
#pragma once
#include "lessons/choice/choice_rules.h"
#include "lessons/lesson_screen.h"

#include <QImage>
#include <QRect>
#include <array>
#include <vector>

class QToolButton;

class TC_MC_Form : public TLessonScreen {
  Q_OBJECT
 public:
  explicit TC_MC_Form(QWidget* parent = nullptr);

  // Fills the screen from the lesson record `id` and shows it; false (a
  // message, nothing shown) when there is no such record.
  bool LoadIntroChoice(const std::string& id);

  QWidget* pb_tresc = nullptr;
  QToolButton* btn_up = nullptr;
  QToolButton* btn_dn = nullptr;
  TTransparentButton* btn_OK = nullptr;
  QImage img_checked, img_normal, img_bad, tmp_wykrzykniczek;

  void btn_upClick();
  void btn_dnClick();
  void btn_OKClick();
  // A press at a point of pb_tresc: selects the answer under it.
  void PressAt(const QPoint& p);

  const std::vector<TChoiceQuestion>& Questions() const { return questions_; }
  const std::vector<TChoiceMarks>& Marks() const { return marks_; }
  // The rectangle of an answer (question 0-based, entry 2..5) as last painted.
  QRect AnswerRect(int question, int entry) const;
  bool Evaluated() const { return evaluated_; }
  int Scroll() const { return scroll_; }
  int ScrollMax() const { return scrollMax_; }

  // Paints the questions (the paint box's paint event).
  void PaintQuestions(QPainter& p);

 private:
  std::vector<TChoiceQuestion> questions_;
  std::vector<TChoiceMarks> marks_;
  std::vector<std::array<QRect, ChoiceAnswerCapacity + 2>> rects_;
  bool evaluated_ = false, firstPaint_ = true;
  int scroll_ = 0, scrollMax_ = 0;
};

extern TC_MC_Form* C_MC_Form;
