/*
 * Declares a form that differs from TForm only in its type.
 */
#pragma once
#include "frame/tform.h"

class TOpcjeForm : public TForm {
  Q_OBJECT
 public:
  using TForm::TForm;
};

extern TOpcjeForm* OpcjeForm;
