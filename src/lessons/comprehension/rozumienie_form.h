// The listening comprehension screen: a short recorded sample in the course
// language and three Polish answers, one of them right. After each answer
// the sample's text, the right answer and a mark show; after the last
// question the score is reported.
#pragma once
#include "frame/forms/tform.h"
#include "lessons/comprehension/comprehension_session.h"
#include "lessons/lesson_buttons.h"

#include <array>
#include <memory>
#include <string>

class QLabel;
class QPushButton;
class TImage;
class TMLabel;
class TPause;
class TTransparentButton;

class TRozumienieForm : public TForm {
  Q_OBJECT
 public:
  explicit TRozumienieForm(QWidget* parent = nullptr);
  ~TRozumienieForm() override;
  void FormCreate() override;

  // Fills the questions of exercise `name` from the comprehension table;
  // returns their count.
  int LoadComprehensionItems(const std::string& name);
  // Opens exercise "S_" + name: the questions, the sample folder
  // (DataDir + "Rozumienie\" + name + "\"), the form. A name without
  // questions is reported in a message and the screen stays closed.
  bool OpenComprehension(const std::string& name);
  // Shows the current question and plays its sample.
  void ShowComprehensionQuestion();

  std::string ComprehensionFolder;
  const TComprehensionSession& Session() const { return session_; }

  TImage* img_tlo = nullptr;
  TImage* img_logo = nullptr;
  TImage* img_nag = nullptr;
  std::array<TMLabel*, 4> Labels{};  // [1..3]: Label1..Label3
  TMLabel* Label1 = nullptr;
  TMLabel* Label2 = nullptr;
  TMLabel* Label3 = nullptr;
  std::array<TImage*, 4> Bullets{};  // [1..3]: bul_1..bul_3
  QLabel* lbl_angielskie2 = nullptr;
  QLabel* lbl_polskie = nullptr;
  TImage* img_ok = nullptr;
  TImage* img_bad = nullptr;
  TImage* btn_next = nullptr;
  QPushButton* btn_play = nullptr;
  QPushButton* btn_analizator = nullptr;
  TTransparentButton* btn_help = nullptr;
  TTransparentButton* btn_exit = nullptr;
  TTransparentButton* btn_slownik = nullptr;

  // Answer 1..3 (a click on its label, or its key).
  void AnswerClick(int n);
  void btn_nextClick();
  void btn_playClick();
  void btn_analizatorClick();
  void btn_helpClick();
  void btn_exitClick();

 protected:
  void FormShow() override;
  void FormClose() override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  std::string SamplePath() const;
  void ShowResult();
  TComprehensionSession session_;
  std::unique_ptr<TPause> pause_;
  TLessonButtons buttons_;
};

extern TRozumienieForm* RozumienieForm;
