// The voice comparison window: the model recording's outline above the
// learner's own, a button held down to record, buttons to play either, and
// switches for the mean curves. Modal and frameless; dragged by its title
// strip.
#pragma once
#include "frame/forms/tform.h"

#include <string>

class QLabel;
class QTimer;
class TFCSImage1;
class TFOM_Cb;
class TImage;
class TMyWavViewer;
class TTransparentButton;

class TWavWievForm : public TForm {
  Q_OBJECT
 public:
  explicit TWavWievForm(QWidget* parent = nullptr);
  ~TWavWievForm() override;
  void FormCreate() override;

  // Shows the model's outline and the window, modally.
  void ShowVoiceComparison(const std::string& modelFile);
  // What ShowVoiceComparison does before the window comes up.
  void PrepareComparison(const std::string& modelFile);

  TImage* Img_tlo = nullptr;
  QLabel* lbl_drag = nullptr;
  TTransparentButton* btn_exit = nullptr;
  TTransparentButton* btn_oryginal = nullptr;
  TTransparentButton* btn_odtworz = nullptr;
  TFCSImage1* btn_nagraj = nullptr;
  TFOM_Cb* FOM_Cb1 = nullptr;
  TFOM_Cb* FOM_Cb2 = nullptr;
  TMyWavViewer* Wiev1 = nullptr;
  TMyWavViewer* Wiev2 = nullptr;
  // The longest take: when it runs out the take ends as a release would.
  QTimer* Timer1 = nullptr;

  void btn_oryginalClick();
  void btn_odtworzClick();
  void btn_nagrajMouseDown(Qt::MouseButton button);
  void btn_nagrajMouseUp(Qt::MouseButton button);
  void Timer1Timer();
  void FOM_Cb1Click();
  void FOM_Cb2Click();
  void btn_exitClick();

  const std::string& WorkFolder() const { return workFolder_; }
  const std::string& ModelFile() const { return modelFile_; }
  bool Recorded() const { return recorded_; }
  // The learner's take: work folder + "temp1" (the recorder adds ".Wav").
  std::string TakeName() const { return workFolder_ + "temp1"; }

 protected:
  void FormShow() override;
  void FormClose() override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void EndTake();
  std::string workFolder_;
  std::string modelFile_;
  bool recorded_ = false;
  bool taking_ = false;
  bool dragging_ = false;
  int dragX_ = 0, dragY_ = 0;
};

extern TWavWievForm* WavWievForm;

// Opens the comparison window for a model recording.
void ShowVoiceComparison(const std::string& modelFile);
