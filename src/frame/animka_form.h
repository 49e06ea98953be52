/*
 * A bare form of 480 by 320 with its global pointer.
 */
#pragma once
#include "frame/tform.h"

class TAnimkaForm : public TForm {
  Q_OBJECT
 public:
  explicit TAnimkaForm(QWidget* parent = nullptr) : TForm(parent) { SetClientSize(480, 320); }
};

extern TAnimkaForm* AnimkaForm;
