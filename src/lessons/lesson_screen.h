// What the screens of an introductory lesson share: the background, the
// logo, the instruction pane, the help, dictionary and exit buttons and the
// lesson's tab strip.
#pragma once
#include "frame/forms/tform.h"

#include <functional>
#include <string>
#include <string_view>

class QLabel;
class QString;
class TImage;
struct TIntroRecord;
class TnaviPanelLum4;
class TTransparentButton;

class TLessonScreen : public TForm {
  Q_OBJECT
 public:
  // helpText: the catalogue text the help button shows.
  TLessonScreen(int helpText, QWidget* parent = nullptr);

  TImage* img_tlo = nullptr;
  TImage* img_logo = nullptr;
  QWidget* pb_polecenie = nullptr;  // the instruction, drawn with its tags
  TTransparentButton* btn_help = nullptr;
  TTransparentButton* btn_slownik = nullptr;
  TTransparentButton* lbl_exit = nullptr;
  TnaviPanelLum4* naviPanelLum41 = nullptr;

  // The instruction (course bytes with tags).
  void SetInstruction(const std::string& text);
  const std::string& Instruction() const { return instruction_; }

  // The background: DataDir + "gfx\Wprow_tlo\" + name when it exists, else
  // "czyste.bmp" there.
  void LoadLessonBackground(const std::string& name);

  // The button pictures of the shared strips: the lesson's green ones or
  // the test's orange ones.
  void SetButtonColours(bool test);

  // Runs when the learner chooses a tab: opens that step of the lesson
  // shown (set by the program at start-up).
  static std::function<void(int step)> GoToStep;

  virtual void lbl_exitClick();
  void btn_helpClick();

  // The last lesson record of an id; nullptr when there is none.
  static const TIntroRecord* FindIntroRecord(const std::string& id);
  // Course bytes as text to show, in the course's code page.
  static QString CourseText(std::string_view bytes);

 protected:
  // Before the tab strip moves to another step (reports of an unfinished
  // exercise).
  virtual void BeforeStepChange() {}
  void FormShow() override;

 private:
  int helpText_;
  bool test_ = false;
  bool naviPictures_ = false;
  std::string instruction_;
};
