/*
 * Declares a form that sets its client area to 1024 by 768, and its shared pointer.
 */
#pragma once
#include "frame/tform.h"

class TWynikiForm : public TForm {
  Q_OBJECT
 public:
  explicit TWynikiForm(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(1024, 768); }
};

extern TWynikiForm* WynikiForm;
