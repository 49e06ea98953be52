/*
 * Sends synthetic Qt events to the picture controls and checks what comes back as state, handler
 * counts, caught messages or pixels drawn over white. Strip gives each frame its own colour, so a
 * single pixel tells which frame was drawn, and white means that nothing was. The image list tests
 * come first, because the buttons take both size and frames from such a list. Tests of failing
 * files damage them in a temporary folder and count the messages. The repeat timer and the URL
 * handlers are process-wide hooks, so the tests that replace them put them back before they end.
 */
#include "frame/controls/image_controls.h"
#include "frame/controls/myimagelist.h"
#include "frame/controls/transparent_button.h"
#include "platform/exception.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>

using namespace testing_support;

namespace {

// A strip of `frames` frames, each filled with its own colour; the
// bottom-left pixel is magenta (the transparent colour).
QImage Strip(int frameW, int h, int frames) {
  // Colours repeat after four frames. Strip(20, 10, 3) is 60 pixels wide: red at x 0 to 19, green
  // at 20 to 39, blue at 40 to 59.
  static const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
  QImage img(frameW * frames, h, QImage::Format_RGB32);
  for (int f = 0; f < frames; ++f)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < frameW; ++x) img.setPixel(f * frameW + x, y, colours[f % 4].rgb());
  // Set after the fill, which would otherwise cover it. Only frame 0 gets this pixel, so the
  // transparent colour can be checked on that frame alone.
  img.setPixel(0, h - 1, QColor(Qt::magenta).rgb());
  return img;
}

// sendEvent delivers at once and does not take ownership, so the event may live on the stack and
// the handlers have run when this returns.
void Enter(QWidget* w) {
  QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(w, &e);
}
void Leave(QWidget* w) {
  QEvent e(QEvent::Leave);
  QApplication::sendEvent(w, &e);
}
void Mouse(QWidget* w, QEvent::Type t, QPoint at = {2, 2}) {
  // Qt's buttons() describes the state after the event: a release names the left button as its
  // cause but reports none still held.
  QMouseEvent e(t, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// The colour at the centre of the button when it is drawn over white.
QColor Shown(QWidget* w) {
  QImage img(w->size(), QImage::Format_RGB32);
  img.fill(Qt::white);
  // DrawChildren without DrawWindowBackground keeps Qt from filling the widget's background, so
  // the white stays wherever the control itself paints nothing.
  w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
  return img.pixelColor(w->width() / 2, w->height() / 2);
}

}  // namespace

TEST(MyImageList, WidthNotAMultipleOfTheFrameCountIsRefusedWithTheCourseMessage) {
  TMyImageList list;
  try {
    // 65 pixels in 2 frames leave a remainder of 1.
    list.AddFromImage(QImage(65, 10, QImage::Format_RGB32), 2, 0, 0);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Dlugosc obrazka nie dzieli sie przez podana liczbe klatek");
  }
  // Zero frames must end in the same exception type instead of reaching a division by zero.
  EXPECT_THROW(list.AddFromImage(QImage(64, 10, QImage::Format_RGB32), 0, 0, 0), Exception);
  EXPECT_THROW(list.AddFromFile("/no/such/folder\\x.bmp", 2, 0, 0), Exception);
  // A refused strip leaves no entry behind, so the first good one below gets index 0. Its frame
  // width is 60 / 3 = 20.
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.AddFromImage(Strip(20, 10, 3), 3, 5, 7), 0);
  EXPECT_EQ(list.FrameWidth(0), 20);
  EXPECT_EQ(list.FrameHeight(0), 10);
  EXPECT_EQ(list.Left(0), 5);
  EXPECT_EQ(list.Top(0), 7);
}

TEST(MyImageList, IndexesPastTheEndAndPlaceholdersMeasure33AndDrawNothing) {
  TMyImageList list;
  list.AddPlaceholder();
  list.AddFromImage(Strip(20, 10, 2), 2, 0, 0);
  // The list holds entries 0 and 1: index 0 is the placeholder, 2 is the first past the end and 99
  // is far beyond it.
  for (int index : {0, 2, 99}) {
    EXPECT_EQ(list.FrameWidth(index), 33) << index;
    EXPECT_EQ(list.FrameHeight(index), 33) << index;
    EXPECT_EQ(list.Left(index), 33) << index;
    EXPECT_EQ(list.Top(index), 33) << index;
  }
  list.SetLeft(5, 1);  // ignored
  QImage canvas(40, 40, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  QPainter p(&canvas);
  list.DrawFrame(p, QRect(0, 0, 40, 40), 0, 0);
  list.DrawFrame(p, QRect(0, 0, 40, 40), 7, 0);
  p.end();
  EXPECT_EQ(canvas.pixelColor(5, 5), QColor(Qt::white));

  TTransparentButton b;
  b.SetImageList(&list);
  // Index 9 does not exist, yet the button still takes the 33 x 33 size and paints nothing.
  b.SetBitmapNormal(9);
  EXPECT_EQ(b.size(), QSize(33, 33));
  EXPECT_EQ(Shown(&b), QColor(Qt::white));
}

TEST(MyImageList, DrawFrameTakesTheFrameLeavesOutTheBottomLeftColourAndKeepsToTheClip) {
  TMyImageList list;
  list.AddFromImage(Strip(20, 10, 3), 3, 0, 0);
  QImage canvas(40, 20, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  QPainter p(&canvas);
  // Frame 1 is 20 x 10 and the rectangle 15 x 20. The frame is cut at x 15 and not stretched
  // downwards, so y 15 stays white.
  list.DrawFrame(p, QRect(0, 0, 15, 20), 0, 1);  // clip: only x < 15
  p.end();
  EXPECT_EQ(canvas.pixelColor(5, 5), QColor(Qt::green));
  EXPECT_EQ(canvas.pixelColor(16, 5), QColor(Qt::white)) << "outside the clip";
  EXPECT_EQ(canvas.pixelColor(5, 15), QColor(Qt::white)) << "below the strip";

  canvas.fill(Qt::white);
  QPainter q(&canvas);
  // With room for 40 pixels, drawing the strip without limiting it to one frame would put green at
  // x 25.
  list.DrawFrame(q, QRect(0, 0, 40, 20), 0, 0);
  q.end();
  EXPECT_EQ(canvas.pixelColor(0, 9), QColor(Qt::white)) << "the transparent colour is left out";
  EXPECT_EQ(canvas.pixelColor(25, 5), QColor(Qt::white)) << "never the next frame";
}

// Strips from files measure and draw alike whether the file is a plain
// 24-bit BMP (read when first drawn) or another kind (read at once); a
// frame count that does not divide the width is refused either way.
TEST(MyImageList, StripsFromFilesMeasureAndDrawAsFromPictures) {
  TempDir dir;
  const QImage strip = Strip(20, 10, 3);
  ASSERT_TRUE(strip.save(QString::fromStdString(dir.path() + "plain.bmp"), "BMP"));
  // Three frame colours and magenta fit easily into an 8-bit palette, so this file should show the
  // same colours as the 24-bit one.
  ASSERT_TRUE(strip.convertToFormat(QImage::Format_Indexed8).save(QString::fromStdString(dir.path() + "eight.bmp"), "BMP"));
  for (const char* name : {"plain.bmp", "eight.bmp"}) {
    TMyImageList list;
    // 60 pixels do not divide by 7. The refusal comes when the file is added, before any drawing,
    // and again leaves index 0 free.
    EXPECT_THROW(list.AddFromFile(dir.path() + name, 7, 0, 0), Exception) << name;
    ASSERT_EQ(list.AddFromFile(dir.path() + name, 3, 0, 0), 0) << name;
    EXPECT_EQ(list.FrameWidth(0), 20) << name;
    EXPECT_EQ(list.FrameHeight(0), 10) << name;
    // Frame 2 starts at x 40 in the strip but must land at the left edge of the target, so blue is
    // expected at x 5.
    for (int frame : {0, 2}) {
      QImage canvas(40, 20, QImage::Format_RGB32);
      canvas.fill(Qt::white);
      QPainter p(&canvas);
      list.DrawFrame(p, QRect(0, 0, 40, 20), 0, frame);
      p.end();
      EXPECT_EQ(canvas.pixelColor(5, 5), QColor(frame == 0 ? Qt::red : Qt::blue)) << name;
      // Frame 2 has no magenta pixel, so its corner would rightly be blue.
      if (frame == 0) EXPECT_EQ(canvas.pixelColor(0, 9), QColor(Qt::white)) << name << ": the transparent colour is left out";
      EXPECT_EQ(canvas.pixelColor(25, 5), QColor(Qt::white)) << name;
    }
  }
}

// A strip that is measured at start and decoded at its first drawing: when
// its file went missing or was cut in between, nothing is drawn, and the
// loader's message naming the file (the system's separators) shows once,
// after the painting, however often the strip is drawn.
TEST(MyImageList, AStripWhoseFileFailsAtItsFirstDrawingIsNamedOnceAfterThePainting) {
  const QImage strip = Strip(20, 10, 3);
  struct Case {
    const char* what;
    // Runs between measuring and the first drawing. An ASSERT that fails inside it leaves only the
    // lambda, not the test.
    std::function<void(const std::string& path)> damage;
    const char* message;
  };
  const Case cases[] = {
      {"missing", [](const std::string& path) { QFile::remove(QString::fromStdString(path)); },
       "Nie można otworzyć obrazka: "},
      {"cut to its header",
       [](const std::string& path) {
         QFile f(QString::fromStdString(path));
         ASSERT_TRUE(f.open(QIODevice::ReadOnly));
         // 54 bytes are the 14-byte BMP file header and the 40-byte info header: the measurements
         // survive, but no pixel data does.
         const QByteArray head = f.read(54);
         f.close();
         ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
         f.write(head);
       },
       "Obrazek jest uszkodzony albo niepełny: "},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // QImage::save creates no folders, so Ikony has to exist first. The empty file is then
    // overwritten.
    dir.Write("Ikony/plain.bmp", "");
    ASSERT_TRUE(strip.save(QString::fromStdString(dir.path() + "Ikony/plain.bmp"), "BMP"));
    TMyImageList list;
    ASSERT_EQ(list.AddFromFile(dir.path() + "Ikony\\plain.bmp", 3, 0, 0), 0) << c.what;
    c.damage(dir.path() + "Ikony/plain.bmp");
    // Created after the strip was added, so it collects only what the drawings cause.
    MessageCatcher catcher;
    for (int i = 0; i < 3; ++i) {
      QImage canvas(40, 20, QImage::Format_RGB32);
      canvas.fill(Qt::white);
      QPainter p(&canvas);
      list.DrawFrame(p, QRect(0, 0, 40, 20), 0, 0);
      p.end();
      EXPECT_EQ(canvas.pixelColor(5, 5), QColor(Qt::white)) << c.what;
      EXPECT_TRUE(catcher.messages.empty()) << c.what << ": not while painting";
    }
    // The message waits for the event loop. Three failed drawings must leave exactly one.
    QCoreApplication::processEvents();
    ASSERT_EQ(catcher.messages.size(), 1u) << c.what;
    EXPECT_EQ(catcher.messages[0].text,
              QString::fromUtf8(c.message) + QString::fromStdString(dir.path() + "Ikony/plain.bmp"))
        << c.what;
    EXPECT_EQ(list.FrameWidth(0), 20) << c.what;  // it keeps its place and size
  }
}

// State x style -> Stan after each event, and the frame drawn.
TEST(TransparentButton, StateTable) {
  // With both styles Stan goes 1 on entering, 2 on the press and 0 on release. With
  // tbs_Highlighted alone the press changes nothing, and 1 lasts until the pointer leaves.
  struct Case {
    TStyl style;
    int afterEnter, afterDown, afterUp, afterLeave;
  } cases[] = {
      {tbs_Highlighted | tbs_Pressed, 1, 2, 0, 0},
      {tbs_Pressed, 0, 2, 0, 0},
      {tbs_Highlighted, 1, 1, 1, 0},
      {0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    TTransparentButton b;
    b.Style = c.style;
    b.resize(20, 10);
    int enters = 0, clicks = 0;
    b.OnMouseEnter = [&](QObject*) { ++enters; };
    b.OnClick = [&](QObject*) { ++clicks; };
    Enter(&b);
    EXPECT_EQ(b.Stan(), c.afterEnter) << c.style;
    Mouse(&b, QEvent::MouseButtonPress);
    EXPECT_EQ(b.Stan(), c.afterDown) << c.style;
    Mouse(&b, QEvent::MouseButtonRelease);
    EXPECT_EQ(b.Stan(), c.afterUp) << c.style << ": back to 0 on release though the mouse is still over it";
    Leave(&b);
    EXPECT_EQ(b.Stan(), c.afterLeave) << c.style;
    // The handlers run whatever the style is, even for style 0, whose Stan stays 0 throughout.
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(clicks, 1);
  }
  // Frames: a pressed button without tbs_Highlighted draws frame 1.
  EXPECT_EQ(TTransparentButton::FrameFor(2, tbs_Pressed), 1);
  // With both styles the strip has a highlighted frame between normal and pressed, so state 2
  // keeps frame 2. Without it, pressed moves down to 1.
  EXPECT_EQ(TTransparentButton::FrameFor(2, tbs_Pressed | tbs_Highlighted), 2);
  EXPECT_EQ(TTransparentButton::FrameFor(1, tbs_Highlighted), 1);
  EXPECT_EQ(TTransparentButton::FrameFor(0, tbs_Pressed), 0);
}

TEST(TransparentButton, DrawsTheFrameOfItsStateAndHideNormalShowsOnlyUnderTheMouse) {
  TMyImageList list;
  // Index 0 has three frames and index 1 has two. Red, green and blue stand for frames 0, 1 and 2
  // in the checks below.
  list.AddFromImage(Strip(20, 10, 3), 3, 0, 0);
  list.AddFromImage(Strip(20, 10, 2), 2, 0, 0);
  TTransparentButton three;
  three.SetImageList(&list);
  three.SetBitmapNormal(0);
  EXPECT_EQ(three.size(), QSize(20, 10));
  EXPECT_EQ(Shown(&three), QColor(Qt::red));
  three.SetStan(1);
  EXPECT_EQ(Shown(&three), QColor(Qt::green));
  three.SetStan(2);
  EXPECT_EQ(Shown(&three), QColor(Qt::blue));

  TTransparentButton two;
  two.Style = tbs_Pressed;
  two.SetImageList(&list);
  two.SetBitmapNormal(1);
  Mouse(&two, QEvent::MouseButtonPress);
  EXPECT_EQ(Shown(&two), QColor(Qt::green)) << "pressed two-frame strip shows frame 1";

  TTransparentButton hidden;
  hidden.Style = tbs_Highlighted;
  hidden.HideNormal = true;
  hidden.SetImageList(&list);
  hidden.SetBitmapNormal(0);
  // State 0 paints nothing here, though frame 0 exists and would show red.
  EXPECT_EQ(Shown(&hidden), QColor(Qt::white));
  Enter(&hidden);
  EXPECT_EQ(Shown(&hidden), QColor(Qt::green));
  Leave(&hidden);
  EXPECT_EQ(Shown(&hidden), QColor(Qt::white));
}

TEST(TransparentButton, ADisabledButtonIgnoresTheMouseEntering) {
  TTransparentButton b;
  int enters = 0;
  b.OnMouseEnter = [&](QObject*) { ++enters; };
  b.setEnabled(false);
  // Qt holds back mouse presses from a disabled widget but still delivers Enter events, so the
  // button has to check for itself.
  Enter(&b);
  EXPECT_EQ(b.Stan(), 0);
  EXPECT_EQ(enters, 0);
}

TEST(TransparentButton, DefPosPlacesTheButtonAtItsStripsPosition) {
  TMyImageList list;
  list.AddFromImage(Strip(20, 10, 2), 2, 40, 30);
  QWidget parent;
  TTransparentButton b(&parent);
  b.Style = tbs_DefPos | tbs_Highlighted;
  // Handing over the list is enough to move the button: strip 0 supplies left 40 and top 30,
  // relative to the parent.
  b.SetImageList(&list);
  EXPECT_EQ(b.pos(), QPoint(40, 30));
}

namespace {

// Stands in for the real repeat timer so that ticks come from Fire and no test has to wait. It
// records each interval it is given.
class FakeTimer : public TRepeatTimer {
 public:
  // The control owns the timer through a unique_ptr, so the test gets its raw pointer this way.
  // The pointer is good only while the control keeps the timer.
  explicit FakeTimer(FakeTimer** self) { *self = this; }
  void SetInterval(int ms) override { intervals.push_back(ms); }
  void Start() override { running = true; }
  void Stop() override { running = false; }
  void Fire() {
    // A stopped timer must not tick, as with a real one. The last check of the repeat test rests
    // on this.
    if (running && OnTimer) OnTimer();
  }
  std::vector<int> intervals;
  bool running = false;
};

}  // namespace

TEST(FCSImage1, RepeatsWhileHeldFirstAfterInitPauseThenEveryRepeatPause) {
  FakeTimer* timer = nullptr;
  // The maker is shared by the whole process and captures a local by reference, so the old one is
  // kept and put back at the end of the test.
  auto old = SetRepeatTimerMaker([&] { return std::make_unique<FakeTimer>(&timer); });
  TFCSImage1 img;
  img.resize(20, 20);
  int clicks = 0;
  img.OnClick = [&](QObject*) { ++clicks; };

  // A quick click: the timer never fires; one click on release.
  Mouse(&img, QEvent::MouseButtonPress);
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->running);
  EXPECT_EQ(timer->intervals, std::vector<int>{250});
  Mouse(&img, QEvent::MouseButtonRelease);
  EXPECT_FALSE(timer->running);
  EXPECT_EQ(clicks, 1);

  // Held: three ticks, then the release.
  clicks = 0;
  timer->intervals.clear();
  Mouse(&img, QEvent::MouseButtonPress);
  timer->Fire();
  timer->Fire();
  timer->Fire();
  EXPECT_EQ(clicks, 3);
  // The press sets 250, then each tick sets 75 for the next, so three ticks add three entries.
  EXPECT_EQ(timer->intervals, (std::vector<int>{250, 75, 75, 75}));
  Mouse(&img, QEvent::MouseButtonRelease);
  // The release adds its own click to the three from the ticks.
  EXPECT_EQ(clicks, 4);
  timer->Fire();
  EXPECT_EQ(clicks, 4) << "stopped on release";
  SetRepeatTimerMaker(std::move(old));
}

// A screen loads some pictures again at a click or a tab. A picture that
// fails is named the first time its window loads it in an opening (a load
// before the window shows counts for the opening it precedes); loading it
// again names it no more, another window names it for itself, and after the
// window was hidden (closed) the next opening names it again, or shows it
// once the file is whole again.
TEST(TImage, APictureThatFailsIsNamedOnceInEachOpeningOfItsWindow) {
  TempDir dir;
  const QImage picture = Strip(8, 8, 1);
  ASSERT_TRUE(picture.save(QString::fromStdString(dir.path() + "whole.bmp"), "BMP"));
  const std::string whole = dir.Read("whole.bmp");
  // Half the file keeps the start of the BMP but loses pixel data, so it opens and then fails to
  // load.
  dir.Write("cut.bmp", whole.substr(0, whole.size() / 2));
  const std::string cut = dir.path() + "cut.bmp", missing = dir.path() + "none.bmp";
  QWidget screen, other;
  auto* a = new TImage(&screen);
  auto* b = new TImage(&screen);
  auto* c = new TImage(&other);
  MessageCatcher catcher;
  // A running total that is never reset, so each check below counts all messages since the start.
  auto boxes = [&] { return static_cast<int>(catcher.messages.size()); };

  EXPECT_FALSE(a->LoadFromFile(cut));  // before the first opening
  EXPECT_EQ(boxes(), 1);
  screen.show();
  // Six more failures from two controls add nothing: the message is tied to the window and the
  // file, not to the control.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(a->LoadFromFile(cut));
    EXPECT_FALSE(b->LoadFromFile(cut));
  }
  EXPECT_EQ(boxes(), 1);
  EXPECT_EQ(catcher.messages[0].kind, platform::MessageKind::Error);
  EXPECT_TRUE(a->LoadFromFile(dir.path() + "whole.bmp"));
  EXPECT_FALSE(a->LoadFromFile(missing));  // another file
  EXPECT_FALSE(a->LoadFromFile(missing));
  EXPECT_EQ(boxes(), 2);
  // This control's window is never shown, yet its failure is still reported separately.
  EXPECT_FALSE(c->LoadFromFile(cut));  // another window
  EXPECT_EQ(boxes(), 3);

  // Hiding ends the opening. Of the two failures after it only the first is reported, which makes
  // four.
  screen.hide();
  screen.show();
  EXPECT_FALSE(a->LoadFromFile(cut));
  EXPECT_FALSE(b->LoadFromFile(cut));
  EXPECT_EQ(boxes(), 4);
  EXPECT_EQ(catcher.messages[3].text, catcher.messages[0].text);

  screen.hide();
  // Same path, now with whole contents: the earlier failure must not be remembered in place of
  // reading the file again.
  dir.Write("cut.bmp", whole);
  screen.show();
  EXPECT_TRUE(a->LoadFromFile(cut));
  EXPECT_EQ(a->Picture().size(), QSize(8, 8));
  EXPECT_EQ(boxes(), 4);
}

// Moves of the pointer with no button down, as the window system sends them,
// reach every control that has a mouse-move handler.
TEST(MouseMove, ControlsHearThePointerPassingWithoutAButton) {
  QWidget window;
  window.resize(300, 200);
  TImage* img = new TImage(&window);
  img->setGeometry(20, 20, 100, 100);
  TBmpTransparent* bmp = new TBmpTransparent(&window);
  bmp->setGeometry(150, 20, 100, 100);
  std::vector<std::pair<QObject*, QPoint>> moves;
  auto record = [&](QObject* sender, Qt::KeyboardModifiers, int x, int y) { moves.push_back({sender, {x, y}}); };
  img->OnMouseMove = record;
  bmp->OnMouseMove = record;
  // The window must be on screen before mapToGlobal can give positions that the real pointer can
  // be sent to.
  window.show();
  QApplication::processEvents();
  for (QWidget* w : std::initializer_list<QWidget*>{img, bmp}) {
    // By default Qt sends moves only while a button is held, so this works only if the controls
    // have mouse tracking on. Events are processed after each move to keep the two apart.
    QCursor::setPos(w->mapToGlobal(QPoint(30, 40)));
    QApplication::processEvents();
  }
  // Coordinates are relative to the control: (30, 40) in both, though in the window these are (50,
  // 60) and (180, 60).
  EXPECT_EQ(moves, (std::vector<std::pair<QObject*, QPoint>>{{img, {30, 40}}, {bmp, {30, 40}}}));
}

TEST(FOM_Cb, AktywnyShowsTheCheckedOrThePlainPicture) {
  TFOM_Cb cb;
  cb.SetRysunek(Strip(10, 10, 1));
  // Two frames of 12 make it 24 wide against 10 for the plain picture, so the width alone tells
  // which is shown.
  QImage checked = Strip(12, 12, 2);
  cb.SetRysunek_Checked(checked);
  cb.SetAktywny(true);
  EXPECT_TRUE(cb.Aktywny());
  EXPECT_EQ(cb.Picture(), checked);
  EXPECT_EQ(cb.size(), QSize(24, 12)) << "sized to its picture";
  cb.SetAktywny(false);
  EXPECT_EQ(cb.Picture().width(), 10);
}

TEST(BmpTransparent, CentresThePictureAndLeavesOutTheTransparentColour) {
  QImage pic(10, 10, QImage::Format_RGB32);
  // 32896 is 128 + 128 * 256, with red in the lowest byte, then green, then blue.
  pic.fill(QColor(128, 128, 0));  // the default transparent colour 32896
  for (int y = 3; y < 7; ++y)
    for (int x = 3; x < 7; ++x) pic.setPixel(x, y, QColor(Qt::red).rgb());
  TBmpTransparent b;
  b.resize(30, 30);
  // The 10 x 10 picture is centred in 30 x 30, so it starts at (10, 10). Point (15, 15) is its red
  // pixel (5, 5), (11, 11) its transparent pixel (1, 1), and (0, 0) lies outside it.
  b.SetPicture(pic);
  QImage out(30, 30, QImage::Format_RGB32);
  out.fill(Qt::white);
  b.render(&out, QPoint(), QRegion(), QWidget::DrawChildren);
  EXPECT_EQ(out.pixelColor(15, 15), QColor(Qt::red));
  EXPECT_EQ(out.pixelColor(11, 11), QColor(Qt::white));
  EXPECT_EQ(out.pixelColor(0, 0), QColor(Qt::white));

  pic.setPixel(0, 0, QColor(Qt::blue).rgb());  // Auto: the top-left pixel's colour
  pic.fill(QColor(Qt::blue));
  pic.setPixel(5, 5, QColor(Qt::red).rgb());
  b.SetPicture(pic);
  // Blue differs from the default transparent colour and would be drawn without Auto. With it, the
  // colour at (0, 0) is left out.
  b.SetAuto(true);
  // Wiped first, since the red square of the earlier drawing is still on the canvas.
  out.fill(Qt::white);
  b.render(&out, QPoint(), QRegion(), QWidget::DrawChildren);
  EXPECT_EQ(out.pixelColor(11, 11), QColor(Qt::white));
  EXPECT_EQ(out.pixelColor(15, 15), QColor(Qt::red));
}

// QDesktopServices calls its handler by name through the meta-object, so this needs Q_OBJECT, a
// slot named open and the moc include at the end.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public slots:
  void open(const QUrl& u) { urls << u; }
};

TEST(LinkLabel, ShowsItsLinkWhenEmptyAndOpensItThroughTheDesktopWithItsPrefix) {
  UrlCatcher catcher;
  // From here on, links of these two schemes go to the catcher and no browser or mail program
  // starts.
  QDesktopServices::setUrlHandler("https", &catcher, "open");
  QDesktopServices::setUrlHandler("mailto", &catcher, "open");
  TLinkLabel l;
  l.LinkType = lthttps;
  l.SetHyperLink("example.org/kurs");
  EXPECT_EQ(l.text(), "example.org/kurs");
  l.resize(100, 20);
  Mouse(&l, QEvent::MouseButtonPress);
  l.LinkType = ltmailto;
  l.setText("Napisz");
  l.SetHyperLink("kurs@example.org");
  EXPECT_EQ(l.text(), "Napisz") << "a caption that is set stays";
  Mouse(&l, QEvent::MouseButtonPress);
  // Unset before the ASSERT, which may leave the test early: the handlers must not outlive the
  // catcher they point to.
  QDesktopServices::unsetUrlHandler("https");
  QDesktopServices::unsetUrlHandler("mailto");
  ASSERT_EQ(catcher.urls.size(), 2);
  EXPECT_EQ(catcher.urls[0], QUrl("https://example.org/kurs"));
  EXPECT_EQ(catcher.urls[1], QUrl("mailto:kurs@example.org"));
}

#include "controls_test.moc"
