// The course pictures of the screens, and the message that names one that
// cannot be loaded.
#pragma once
#include <QImage>
#include <string>

class QWidget;

// Loads a course picture file (BMP, JPEG, PNG...) found through
// platform::Resolve. A picture that cannot be loaded gives a null image, and
// the loader's message (the file and what is wrong with it) shows in an
// error box.
QImage LoadCoursePicture(const std::string& fileName);

// The same for a picture of the screen `screen` (a window), which may load
// it again at a click, a tab or a key: a picture that fails is named in the
// first load of each opening of the screen only. Until the screen is hidden
// (closed) it then gives a null image at once, without reading the file
// again; the next opening tries the file afresh.
QImage LoadScreenPicture(const std::string& fileName, QWidget* screen);

// Shows a picture loader's message (or several, one a line) in an error box.
void ShowPictureError(const std::string& error);
