/*
 * Turns off Qt's scaling through the environment it reads at start-up, then takes a snapshot of
 * the primary screen for the two checks.
 */
#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace platform {

void UseDevicePixels() {
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  qunsetenv("QT_SCALE_FACTOR");
  qunsetenv("QT_SCREEN_SCALE_FACTORS");
  qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
}

ScreenInfo PrimaryScreen() {
  ScreenInfo info;
  // With no screen the defaults stay: 0 x 0 counts as too small, 96 dpi passes.
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    info.width = s->geometry().width();
    info.height = s->geometry().height();
    info.logicalDpi = s->logicalDotsPerInch();
    info.devicePixelRatio = s->devicePixelRatio();
  }
  return info;
}

bool ScreenTooSmall(const ScreenInfo& s) { return s.width < 1024 || s.height < 768; }

// Rounded first, so 95.9 passes; 96 at ratio 1.25 gives 120 and does not.
bool ScreenNot96Dpi(const ScreenInfo& s) { return std::lround(s.logicalDpi * s.devicePixelRatio) != 96; }

}  // namespace platform
