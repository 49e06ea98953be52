#include "app/podklad_form.h"

TPodkladForm* PodkladForm = nullptr;

TPodkladForm::TPodkladForm(QWidget* parent) : TForm(parent) {
  setWindowFlag(Qt::FramelessWindowHint);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);
  setEnabled(false);
  setWindowState(Qt::WindowMaximized);
}
