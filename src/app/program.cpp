#include "app/program.h"

#include <QApplication>
#include <QWidget>

int RunProgram(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Lexavo"));
  QWidget w;
  w.setWindowTitle(QStringLiteral("Lexavo"));
  w.setFixedSize(1024, 768);
  w.show();
  return app.exec();
}
