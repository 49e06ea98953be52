/*
 * Declares a form that only sets its client size, 480 by 320.
 */
#pragma once
#include "frame/tform.h"

class TStatForm : public TForm {
  Q_OBJECT
 public:
  explicit TStatForm(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(480, 320); }
};

extern TStatForm* StatForm;
