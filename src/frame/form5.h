/*
 * A TForm with the inherited constructors and no size of its own.
 */
#pragma once
#include "frame/tform.h"

class TForm5 : public TForm {
  Q_OBJECT
 public:
  using TForm::TForm;
};

extern TForm5* Form5;
