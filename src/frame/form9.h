/*
 * A plain TForm that sets its client area to 480 by 320.
 */
#pragma once
#include "frame/tform.h"

class TForm9 : public TForm {
  Q_OBJECT
 public:
  explicit TForm9(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(480, 320); }
};

extern TForm9* Form9;
