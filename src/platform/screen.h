// What the program needs to know about the display.
#pragma once

namespace platform {

struct ScreenInfo {
  int width = 0;  // logical pixels
  int height = 0;
  double logicalDpi = 96;  // as Qt reports it
  double devicePixelRatio = 1;
};

// Turns Qt's high-dpi scaling off: windows and the screen are measured in
// the display's own pixels (the main window is 1024 x 768 whatever the
// system font). Must run before the QGuiApplication is made.
void UseDevicePixels();

// The primary screen (needs a QGuiApplication).
ScreenInfo PrimaryScreen();

// The program needs at least 1024 x 768.
bool ScreenTooSmall(const ScreenInfo& s);

// The interface is drawn for 96 dpi: a logical dpi other than 96 (or, where
// a platform scales anyway, a device pixel ratio other than 1) means the
// system font is not at 96 dpi.
bool ScreenNot96Dpi(const ScreenInfo& s);

}  // namespace platform
