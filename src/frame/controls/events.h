// Event types and colour values shared by the custom controls.
#pragma once
#include <QColor>
#include <Qt>
#include <functional>

class QObject;

// An event handler that receives the control that raised it.
using TNotifyEvent = std::function<void(QObject* Sender)>;
// Mouse handlers: the button, the keyboard modifiers and the point in the
// control's coordinates.
using TMouseEvent = std::function<void(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(QObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y)>;

// A colour value as course code keeps it: 0x00BBGGRR (so 0xFF0000 is blue).
using TColor = int;
constexpr TColor clBlack = 0;
constexpr TColor clBlue = 0xFF0000;
inline QColor ToQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
inline TColor FromQColor(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }
