// What the program needs to know about the display.
#pragma once

namespace platform {

struct ScreenInfo {
  int width = 0;             // logical pixels
  int height = 0;
  double logicalDpi = 96;    // as Qt reports it
  double devicePixelRatio = 1;
};

// The primary screen (needs a QGuiApplication).
ScreenInfo PrimaryScreen();

// The program needs at least 1024 x 768.
bool ScreenTooSmall(const ScreenInfo& s);

// The interface is drawn for 96 dpi. Qt keeps the logical dpi at 96 and
// scales by the device pixel ratio instead, so a ratio other than 1 (or a
// logical dpi other than 96) means the system font is not at 96 dpi.
bool ScreenNot96Dpi(const ScreenInfo& s);

}  // namespace platform
