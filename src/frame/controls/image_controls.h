// Picture and label controls with mouse-enter and mouse-leave events, the
// picture switch, the auto-repeating image button, the transparent bitmap and
// the hyperlink label.
#pragma once
#include "frame/controls/events.h"

#include <QImage>
#include <QLabel>
#include <QWidget>
#include <memory>
#include <string>

// A picture on a form. Transparent leaves out the colour of the picture's
// bottom-left pixel; Stretch scales it to the control, Center centres it;
// AutoSize makes the control the picture's size. OnMouseMove hears every
// move of the pointer over the control, with or without a button down.
class TImage : public QWidget {
  Q_OBJECT
 public:
  explicit TImage(QWidget* parent = nullptr);
  const QImage& Picture() const { return picture_; }
  void SetPicture(const QImage& picture);
  // Loads a course picture file (through platform::Resolve). A file that is
  // missing or damaged leaves the picture empty and returns false; it is
  // named in an error box the first time in an opening of the control's
  // window (LoadScreenPicture), not again when the window loads it anew at
  // a click or a tab. TryLoadFromFile shows no box, for a caller with a
  // message of its own.
  bool LoadFromFile(const std::string& fileName);
  bool TryLoadFromFile(const std::string& fileName);
  void ClearPicture() { SetPicture(QImage()); }
  bool Stretch = false;
  bool Center = false;
  bool Transparent = false;
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool on);
  int Tag = 0;

  TNotifyEvent OnClick;
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  virtual void Click();
  bool doubleClicks_ = true;

 private:
  QImage picture_;
  QPixmap shown_;
  bool autoSize_ = false;
  bool leftDown_ = false;
};

// Labels and pictures that report the mouse entering and leaving.
class TMLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TMLabel(QWidget* parent = nullptr);
  TNotifyEvent OnMouseEnter, OnMouseLeave, OnClick;
  int Tag = 0;

 protected:
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  bool leftDown_ = false;
};
using TBriskOnMouse = TMLabel;

class TMImage : public TImage {
  Q_OBJECT
 public:
  using TImage::TImage;
  TNotifyEvent OnMouseEnter, OnMouseLeave;

 protected:
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
};
using TBriskOnMouseImage = TMImage;

// A picture switch: shows Rysunek when off and Rysunek_Checked when on.
// Rysunek_Om is the hover picture that forms show in their own handlers.
class TFOM_Cb : public TMImage {
  Q_OBJECT
 public:
  explicit TFOM_Cb(QWidget* parent = nullptr);
  const QImage& Rysunek() const { return rysunek_; }
  const QImage& Rysunek_Om() const { return rysunekOm_; }
  const QImage& Rysunek_Checked() const { return rysunekChecked_; }
  void SetRysunek(const QImage& b) { rysunek_ = b; }
  void SetRysunek_Om(const QImage& b) { rysunekOm_ = b; }
  void SetRysunek_Checked(const QImage& b) { rysunekChecked_ = b; }
  bool Aktywny() const { return aktywny_; }
  void SetAktywny(bool on);

 private:
  QImage rysunek_, rysunekOm_, rysunekChecked_;
  bool aktywny_ = false;
};

// A timer the repeating button runs on; tests put a fake one in its place.
class TRepeatTimer {
 public:
  virtual ~TRepeatTimer() = default;
  virtual void SetInterval(int ms) = 0;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  std::function<void()> OnTimer;
};
// Makes the timers of repeating buttons (a QTimer by default); returns the
// previous maker.
using TRepeatTimerMaker = std::function<std::unique_ptr<TRepeatTimer>()>;
TRepeatTimerMaker SetRepeatTimerMaker(TRepeatTimerMaker maker);

// An image button that clicks again and again while it is held down: the
// first repeat after InitRepeatpause ms, then every Repeatpause ms; the
// release clicks once more.
class TFCSImage1 : public TMImage {
  Q_OBJECT
 public:
  explicit TFCSImage1(QWidget* parent = nullptr);
  ~TFCSImage1() override;
  unsigned InitRepeatpause = 250;
  unsigned Repeatpause = 75;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void Tick();
  std::unique_ptr<TRepeatTimer> timer_;
};

// A bitmap centred in the control and drawn without its transparent colour:
// TransparentColor, or the picture's top-left pixel when Auto is set.
class TBmpTransparent : public QWidget {
  Q_OBJECT
 public:
  explicit TBmpTransparent(QWidget* parent = nullptr);
  const QImage& Picture() const { return picture_; }
  void SetPicture(const QImage& p);
  bool Auto() const { return auto_; }
  void SetAuto(bool a);
  TColor TransparentColor() const { return transparentColor_; }
  void SetTransparentColor(TColor c);
  TNotifyEvent OnClick;
  // Every move of the pointer over the control, with or without a button.
  TMouseMoveEvent OnMouseMove;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  QImage picture_;
  bool auto_ = false;
  TColor transparentColor_ = 32896;
};

enum tLinkType { ltfile, ltftp, ltgopher, lthttp, lthttps, ltmailto, ltnews, lttelnet, ltwais };

// A hyperlink label: a left press opens prefix + HyperLink through the
// desktop's URL handler.
class TLinkLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TLinkLabel(QWidget* parent = nullptr);
  tLinkType LinkType = lthttp;
  const QString& HyperLink() const { return hyperLink_; }
  void SetHyperLink(const QString& link);
  // The address a press opens.
  QString Target() const;
  static QString Prefix(tLinkType t);

 protected:
  void mousePressEvent(QMouseEvent* e) override;

 private:
  QString hyperLink_;
};
