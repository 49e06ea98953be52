#include "frame/application.h"

#include <QCoreApplication>

namespace {
bool g_terminated = false;
}

void ApplicationTerminate() {
  g_terminated = true;
  if (QCoreApplication::instance()) QCoreApplication::quit();
}

bool ApplicationTerminated() { return g_terminated; }

void ApplicationResetTerminate() { g_terminated = false; }
