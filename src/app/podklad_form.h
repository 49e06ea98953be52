// The full-screen black window behind the sign-in, shown for the whole run.
#pragma once
#include "frame/forms/tform.h"

class TPodkladForm : public TForm {
  Q_OBJECT
 public:
  explicit TPodkladForm(QWidget* parent = nullptr);
};

extern TPodkladForm* PodkladForm;
