#include "frame/pictures.h"

#include "platform/dialogs.h"
#include "platform/picture.h"

#include <QEvent>
#include <QWidget>

#include <set>

namespace {

// The pictures that failed in the present opening of a screen: a child of
// the screen's window, emptied when the window is hidden.
class TFailedPictures : public QObject {
 public:
  explicit TFailedPictures(QWidget* screen) : QObject(screen) { screen->installEventFilter(this); }
  std::set<std::string> files;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == parent() && e->type() == QEvent::Hide && !e->spontaneous()) files.clear();
    return false;
  }
};

TFailedPictures* FailedPicturesOf(QWidget* screen, bool make) {
  for (QObject* child : screen->children())
    if (auto* failed = dynamic_cast<TFailedPictures*>(child)) return failed;
  return make ? new TFailedPictures(screen) : nullptr;
}

}  // namespace

void ShowPictureError(const std::string& error) {
  platform::ShowMessage(platform::MessageText(error), platform::MessageKind::Error);
}

QImage LoadCoursePicture(const std::string& fileName) {
  std::string error;
  QImage image = platform::LoadPicture(fileName, &error);
  if (image.isNull()) ShowPictureError(error);
  return image;
}

QImage LoadScreenPicture(const std::string& fileName, QWidget* screen) {
  if (!screen) return LoadCoursePicture(fileName);
  screen = screen->window();
  if (const TFailedPictures* failed = FailedPicturesOf(screen, false); failed && failed->files.count(fileName))
    return QImage();
  std::string error;
  QImage image = platform::LoadPicture(fileName, &error);
  if (image.isNull()) {
    // Noted before the box shows: the box runs the events, and a paint or a
    // timer of the screen may load the same picture meanwhile.
    FailedPicturesOf(screen, true)->files.insert(fileName);
    ShowPictureError(error);
  }
  return image;
}
