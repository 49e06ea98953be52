// The peer of the start-up benchmark: a bare Qt program that shows one
// borderless 1024x768 window with one picture (the file named on the
// command line) and waits.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel window;
  window.setWindowFlag(Qt::FramelessWindowHint);
  window.setFixedSize(1024, 768);
  if (argc > 1) window.setPixmap(QPixmap::fromImage(QImage(QString::fromLocal8Bit(argv[1]))));
  window.show();
  return app.exec();
}
