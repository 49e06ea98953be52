/*
 * Declares a form with a 1024 by 768 client area and the shared pointer to it.
 */
#pragma once
#include "frame/tform.h"

class TWybCwForm : public TForm {
  Q_OBJECT
 public:
  explicit TWybCwForm(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(1024, 768); }
};

extern TWybCwForm* WybCwForm;
