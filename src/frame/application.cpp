/*
 * Keeps the termination flag and the hint duration for the whole application. A request to end
 * sets the flag as well as calling Qt's quit, because quit does nothing before the message loop
 * runs.
 */
#include "frame/application.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace {
bool g_terminated = false;
int g_hintHidePause = 0;

// Shows every hint for the hint hide pause.
class THintFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip || g_hintHidePause <= 0) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // Hints without text or with a duration of their own are left to Qt.
    if (!w || w->toolTip().isEmpty() || w->toolTipDuration() > 0) return false;
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), w->toolTip(), w, QRect(), g_hintHidePause);
    return true;
  }
};
}  // namespace

void ApplicationTerminate() {
  g_terminated = true;
  if (QCoreApplication::instance()) QCoreApplication::quit();
}

bool ApplicationTerminated() { return g_terminated; }

void ApplicationResetTerminate() { g_terminated = false; }

void SetHintHidePause(int ms) {
  g_hintHidePause = ms;
  static THintFilter* filter = nullptr;
  // Installed once, and not before an application object exists; an earlier call just stores the
  // pause.
  if (!filter && qApp) {
    filter = new THintFilter(qApp);
    qApp->installEventFilter(filter);
  }
}

int HintHidePause() { return g_hintHidePause; }
