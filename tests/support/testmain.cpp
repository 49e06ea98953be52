#include "platform/dialogs.h"
#include "platform/screen.h"

#include <QApplication>
#include <cstdio>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  platform::UseDevicePixels();  // as the program does
  QApplication app(argc, argv);
  // No test may wait on a message box nobody can answer: a message that no
  // test catches is printed and answered "yes".
  platform::SetMessageHandler([](const platform::Message& m) {
    std::fprintf(stderr, "message box: %s\n", m.text.toLocal8Bit().constData());
    return true;
  });
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
