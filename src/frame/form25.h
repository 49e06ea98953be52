/*
 * A plain TForm that sets its client area to 480 by 320.
 */
#pragma once
#include "frame/tform.h"

class TForm25 : public TForm {
  Q_OBJECT
 public:
  explicit TForm25(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(480, 320); }
};

extern TForm25* Form25;
