// A bitmap button drawn from a frame strip of an image list: frame 0 normal,
// 1 highlighted (or pressed, for a two-frame strip), 2 pressed.
#pragma once
#include "frame/controls/events.h"

#include <QWidget>

class TMyImageList;

enum TStylFlag { tbs_Highlighted = 1, tbs_Pressed = 2, tbs_DefPos = 4 };
using TStyl = int;  // a set of TStylFlag

class TTransparentButton : public QWidget {
  Q_OBJECT
 public:
  explicit TTransparentButton(QWidget* parent = nullptr);

  int BitmapNormal() const { return bitmapNormal_; }
  void SetBitmapNormal(int index);
  int Stan() const { return stan_; }
  void SetStan(int stan);
  TMyImageList* ImageList() const { return imageList_; }
  void SetImageList(TMyImageList* list);
  TStyl Style = tbs_Highlighted | tbs_Pressed;
  bool HideNormal = false;
  int Tag = 0;

  TNotifyEvent OnClick, OnMouseEnter, OnMouseLeave;
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;

  // The frame drawn for a state: the state itself, except that a pressed
  // button without tbs_Highlighted shows frame 1 (normal/pressed strips).
  static int FrameFor(int stan, TStyl style);
  // Sets the hand cursor (as screens do for their buttons).
  void SetHandCursor();
  // Clicks the button from code, as a press and release would.
  void Click();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  void FitToStrip();
  int bitmapNormal_ = 0;
  int stan_ = 0;
  TMyImageList* imageList_ = nullptr;
  bool leftDown_ = false;
};
