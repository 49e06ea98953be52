// A key of the on-screen alphabets and keyboards: a label drawn as a
// rounded white key with a coloured border (thicker at the bottom when
// asked), lighter blue under the pointer, its text centred in bold.
#pragma once
#include <QColor>
#include <QLabel>

class TKeyCap : public QLabel {
 public:
  struct Look {
    QColor border;
    int bottom = 2;  // the bottom border's width; the others are 2 pixels
    int radius = 8;
    int fontPixels = 20;
  };
  TKeyCap(const Look& look, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  Look look_;
  bool hover_ = false;
};
