// The introductory course's menu and its two reading screens: the menu of
// lesson tiles, the lesson dialogue (a click plays a line, hovering shows
// its translation) and the lesson text (tagged text with sound hot spots).
// The step screens carry the lesson tab strip; a tab opens that step.
#pragma once
#include "frame/forms/tform.h"
#include "lessons/intro/intro_content.h"

#include <QRect>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class TImage;
class TMLabel;
class TnaviPanelLum4;
class TTransparentButton;

// What the step screens need of the program body: the step of the current
// lesson a tab opens. Set by the dispatch.
extern std::function<void(int step)> OpenLessonStep;

class TWstepneForm : public TForm {
  Q_OBJECT
 public:
  explicit TWstepneForm(QWidget* parent = nullptr);

  void TileClick(int k);
  void TileEnter(int k);
  void TileLeave();
  void btn_wynikiClick();
  void btn_exitClick();
  // Set by the program body: shows the results' lessons tab.
  std::function<void()> ShowLessonResults;

  TImage* img_tlo = nullptr;
  std::array<TMLabel*, 9> Fom{};  // [1..8]
  QWidget* pb_info = nullptr;
  QLabel* lbl_info = nullptr;
  QPushButton *btn_wyniki = nullptr, *btn_exit = nullptr;
  std::string InfoText;  // interface bytes, with "<OBCE>" runs in the course code page

 protected:
  void FormShow() override;
};
extern TWstepneForm* WstepneForm;

class TWprow_Dialog_Form : public TForm {
  Q_OBJECT
 public:
  explicit TWprow_Dialog_Form(QWidget* parent = nullptr);
  void FormCreate() override;

  // Fills the screen for a step; an id without a record keeps what it had.
  void LoadIntroDialogue(const std::string& id);
  void PbPress(const QPoint& p);
  void PbMove(const QPoint& p);
  void btn_playAllClick();
  void TabSelected(int step);
  void StopPlayback();

  const std::vector<TIntroLine>& Lines() const { return lines_; }
  const std::string& Instruction() const { return instruction_; }
  QRect LineRect(int n) const { return rects_[static_cast<size_t>(n)]; }
  void Layout();

  TImage* Img_tlo = nullptr;
  TImage* img_logo = nullptr;
  QWidget* Pb = nullptr;
  QWidget* PB_Polecenie = nullptr;
  QPushButton* btn_playAll = nullptr;
  TTransparentButton *btn_help = nullptr, *btn_exit = nullptr, *btn_slownik = nullptr;
  QLabel* lbl_tlumacz = nullptr;
  QWidget* img_tlumacz = nullptr;
  TnaviPanelLum4* naviPanelLum41 = nullptr;

  void PaintLines(class QPainter& p);

 protected:
  void FormShow() override;
  void FormClose() override;
  void mousePressEvent(class QMouseEvent* e) override;

 private:
  void ClaimLineColours();
  std::string id_, instruction_;
  std::vector<TIntroLine> lines_;
  std::array<QRect, 31> rects_{};
};
extern TWprow_Dialog_Form* Wprow_Dialog_Form;

class TWprow_Tekst_Form : public TForm {
  Q_OBJECT
 public:
  explicit TWprow_Tekst_Form(QWidget* parent = nullptr);
  void FormCreate() override;

  // Fills the screen for a step; a missing text file keeps the lines it had.
  void LoadIntroText(const std::string& id);
  void PbPress(const QPoint& p);
  void PbMove(const QPoint& p);
  void TabSelected(int step);

  const std::vector<std::string>& TextLines() const { return text_; }
  const TIntroTextLayout& Layout() const { return layout_; }
  void DoLayout();

  TImage* img_tlo = nullptr;
  TImage* img_logo = nullptr;
  QWidget* Pb = nullptr;
  QWidget* PB_Polecenie = nullptr;
  TTransparentButton *btn_help = nullptr, *btn_exit = nullptr, *btn_slownik = nullptr;
  TnaviPanelLum4* naviPanelLum41 = nullptr;

  void PaintText(class QPainter& p);
  const std::string& Instruction() const { return instruction_; }

 protected:
  void FormShow() override;
  void FormClose() override;

 private:
  std::string instruction_;
  std::vector<std::string> text_;
  TIntroTextLayout layout_;
};
extern TWprow_Tekst_Form* Wprow_Tekst_Form;
