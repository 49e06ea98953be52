// The exercise menu by topic: fifteen topic labels; the chosen topic's
// control file is listed under its group headings, each exercise with a
// done or not-done mark. A click on an exercise opens it through the
// dispatch routine; btn_wyniki opens the results screen on its tab of
// exercises by topic.
#pragma once
#include "frame/forms/tform.h"
#include "frame/forms/topic_lists.h"
#include "frame/data/topic_rows.h"

#include <QImage>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class TImage;
class TMLabel;
class TMyImageList;
class TTransparentButton;

class TWybCwForm : public TForm {
  Q_OBJECT
 public:
  explicit TWybCwForm(QWidget* parent = nullptr);
  ~TWybCwForm() override;
  void FormCreate() override;

  TImage* img_tlo = nullptr;
  TPaintBox* panel_PaintBox1 = nullptr;
  std::array<TMLabel*, 16> TopicLabels{};  // [1..15]: lbl_podroze .. lbl_czaswolny
  TImage* img_dzial = nullptr;
  TTransparentButton* lbl_exit = nullptr;
  TImage* rob_yes = nullptr;
  TImage* rob_no = nullptr;
  TTransparentButton* btn_wyniki = nullptr;

  // The rows of the open topic (up to TopicChooserCapacity) and whether the
  // next paint records their rectangles.
  std::vector<TTopicRow> Rows;
  bool RecordRects = false;

  // Reads a control file into Rows. A file that cannot be read is reported
  // in a message box and leaves the list empty.
  void ReadTopicControlFile(const std::string& path);
  // Chooses topic 1..15 as a click on its label does.
  void TopicLabelClick(int topic);
  void panel_PaintBox1Paint(QPainter& canvas);
  void panel_PaintBox1MouseMove(int x, int y);
  void panel_PaintBox1MouseDown(int x, int y);
  void lbl_exitClick();
  void btn_wynikiClick();

 protected:
  void FormShow() override;
  void FormClose() override;

 private:
  std::unique_ptr<TMyImageList> resultsStrip_;
};

extern TWybCwForm* WybCwForm;
