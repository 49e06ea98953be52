/*
 * Declares a form that adds nothing to TForm but its own type.
 */
#pragma once
#include "frame/tform.h"

class TForm20 : public TForm {
  Q_OBJECT
 public:
  using TForm::TForm;
};

extern TForm20* Form20;
