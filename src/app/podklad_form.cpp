#include "app/podklad_form.h"

#include <QGuiApplication>
#include <QScreen>

TPodkladForm* PodkladForm = nullptr;

TPodkladForm::TPodkladForm(QWidget* parent) : TForm(parent) {
  setWindowFlag(Qt::FramelessWindowHint);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);
  setEnabled(false);
  // The whole screen, also where no window manager maximises it.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->geometry());
  setWindowState(Qt::WindowMaximized);
}
