// The demo courses' pictures as the windows show them: bitmap buttons leave
// out their whole transparent colour, dialog backgrounds are square to
// their corners, the sign-in windows show a prompt and a frame around their
// borderless list and edit, the step tabs hold their numbers in the middle,
// and the message box keeps its text clear of its right edge.
#include "frame/controls/image_controls.h"
#include "frame/controls/navi_panel.h"
#include "frame/data/text_catalogue.h"
#include "frame/data/users.h"
#include "frame/forms/button_strips.h"
#include "frame/forms/information_box.h"
#include "frame/forms/new_user_dialog.h"
#include "frame/forms/sign_in_dialog.h"
#include "frame/globals.h"
#include "platform/codepage.h"
#include "support/testsupport.h"

#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

#include <tuple>

namespace ts = testing_support;

namespace {

const char* const kCourses[] = {"", "-fr", "-ru"};

// Points the frame's folders at a course for the test's life.
class AtCourse {
 public:
  explicit AtCourse(const std::string& course) : saved_{ExeDir, ProgramDir, DataDir, LangDir} {
    ExeDir = ProgramDir = ts::CourseProgramDir(course);
    DataDir = ExeDir + "On_CD\\";
    LangDir = "Lang_lum\\0\\";
  }
  ~AtCourse() { std::tie(ExeDir, ProgramDir, DataDir, LangDir) = saved_; }
  AtCourse(const AtCourse&) = delete;
  AtCourse& operator=(const AtCourse&) = delete;

 private:
  std::tuple<std::string, std::string, std::string, std::string> saved_;
};

int Grey(QRgb c) { return qGray(c); }

TEST(DemoPictures, ButtonStripsLeaveNoFringeOfTheirTransparentColour) {
  // The strips leave out the colour of their bottom-left pixel, magenta; a
  // smoothed edge blended with it stays as pink dots.
  const QRgb key = qRgb(0xFF, 0x00, 0xFF);
  int strips = 0;
  for (const char* course : kCourses) {
    const QString root = QString::fromStdString(ts::CourseProgramDir(course));
    for (const char* folder : {"Ikony", "but", "Lang_lum/0/but", "On_CD/Gfx/navi"}) {
      QDirIterator it(root + folder, {"*.bmp"}, QDir::Files);
      while (it.hasNext()) {
        const QString file = it.next();
        const QImage img = QImage(file).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(img.isNull()) << file.toStdString();
        ++strips;
        if ((img.pixel(0, img.height() - 1) & 0xFFFFFF) != (key & 0xFFFFFF)) continue;
        int fringe = 0;
        QPoint first;
        for (int y = 0; y < img.height(); ++y)
          for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if ((p & 0xFFFFFF) == (key & 0xFFFFFF)) continue;
            if (qRed(p) >= 0xD0 && qBlue(p) >= 0xD0 && qGreen(p) <= 0x60 && !fringe++) first = QPoint(x, y);
          }
        EXPECT_EQ(fringe, 0) << file.toStdString() << " first at " << first.x() << "," << first.y();
      }
    }
  }
  EXPECT_GT(strips, 100);
}

TEST(DemoPictures, DialogBackgroundsAreFramedToTheirSquareCorners) {
  // The windows are plain rectangles: a frame with rounded corners would
  // leave the corners outside it showing.
  for (const char* course : kCourses)
    for (const char* name : {"logowanie.bmp", "nowy_uzytkownik.bmp", "informacja.bmp", "pytanie.bmp"}) {
      const std::string file = ts::CourseProgramDir(course) + "On_CD/Gfx/" + name;
      const QImage img = QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
      ASSERT_FALSE(img.isNull()) << file;
      const QRgb edge = img.pixel(img.width() / 2, 0);
      const int w = img.width(), h = img.height();
      int off = 0;
      for (int x = 0; x < w; ++x) off += (img.pixel(x, 0) != edge) + (img.pixel(x, h - 1) != edge);
      for (int y = 0; y < h; ++y) off += (img.pixel(0, y) != edge) + (img.pixel(w - 1, y) != edge);
      EXPECT_EQ(off, 0) << file << ": the outermost pixels are not one frame";
      EXPECT_GT(std::abs(Grey(edge) - Grey(img.pixel(w / 2, h / 2))), 40) << file << ": no frame to see";
    }
}

// The results screen shows its tab pictures as a panel on its backdrop:
// square like the dialogs, each corner looks as the edges beside it do (a
// rounded frame would leave light corners outside it). JPEG pictures: a few
// grey levels apart count as alike.
TEST(DemoPictures, ResultsPanelsAreFramedToTheirSquareCorners) {
  for (const char* course : kCourses)
    for (const char* name : {"wyniki_1.jpg", "wyniki_2.jpg", "wyniki_3.jpg"}) {
      const std::string file = ts::CourseProgramDir(course) + "On_CD/Gfx/" + name;
      const QImage img = QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
      ASSERT_FALSE(img.isNull()) << file;
      const int w = img.width(), h = img.height();
      EXPECT_GT(std::abs(Grey(img.pixel(w / 2, 0)) - Grey(img.pixel(w / 2, h / 2))), 40) << file << ": no frame to see";
      for (const QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)}) {
        const int dx = corner.x() == 0 ? 1 : -1, dy = corner.y() == 0 ? 1 : -1;
        // Along the diagonal into the panel, as deep as the frame runs.
        for (int k = 0; k < 8; ++k) {
          const int x = corner.x() + dx * k, y = corner.y() + dy * k;
          EXPECT_LE(std::abs(Grey(img.pixel(x, y)) - Grey(img.pixel(w / 2, y))), 16)
              << file << ": corner pixel " << x << "," << y << " unlike the frame beside it";
        }
      }
    }
}

// Whether a borderless control `g` of the window shot `shot` sits in a
// frame that stands out from the window around it, with a prompt (dark
// text) in the band of `band` above it.
void ExpectFramedWithPrompt(const QImage& shot, const QRect& g, int bandTop, const std::string& what) {
  int framed = 0, samples = 0;
  for (int x = g.left() + 8; x < g.right() - 8; x += 16) {
    ++samples;
    // Two pixels out is the frame, eight out the window's own background.
    framed += std::abs(Grey(shot.pixel(x, g.top() - 2)) - Grey(shot.pixel(x, g.top() - 8))) > 40 &&
              std::abs(Grey(shot.pixel(x, g.bottom() + 2)) - Grey(shot.pixel(x, g.bottom() + 8))) > 30;
  }
  EXPECT_EQ(framed, samples) << what << ": no frame above and below the control";
  for (int y = g.top() + 8; y < g.bottom() - 8; y += 8)
    EXPECT_GT(std::abs(Grey(shot.pixel(g.left() - 2, y)) - Grey(shot.pixel(g.left() - 8, y))), 40)
        << what << ": no frame left of the control at y " << y;
  int ink = 0;
  for (int y = bandTop; y < g.top() - 3; ++y)
    for (int x = g.left(); x < g.right(); ++x) ink += Grey(shot.pixel(x, y)) < 110;
  EXPECT_GT(ink, 60) << what << ": no prompt above the control";
}

TEST(DemoPictures, SignInWindowsShowAPromptAndAFrameAroundTheirControls) {
  ts::MessageCatcher quiet;
  const TUserTable savedUsers = UserTable;
  for (const char* course : kCourses) {
    AtCourse at(course);
    LoadTextCatalogue();
    TForm10 user;
    TForm9 signIn;  // reads the course's user list
    const struct {
      TForm* form;
      QWidget* control;
      QWidget* header;
      std::string name;
    } dialogs[] = {{&user, user.Edit1, user.img_nag, "new_user"},
                   {&signIn, signIn.ComboBox1, signIn.img_nag, "sign_in"}};
    for (const auto& d : dialogs) {
      d.form->FormCreate();
      d.form->show();
      const QImage shot = d.form->grab().toImage();
      shot.save(QString::fromStdString(ts::OutputDir() + "demo_" + d.name + course + ".png"));
      ExpectFramedWithPrompt(shot, d.control->geometry(), d.header->geometry().bottom() + 2, d.name + course);
      d.form->close();
    }
  }
  UserTable = savedUsers;
}

TEST(DemoPictures, StepTabsHoldTheirNumbersInTheMiddle) {
  for (const char* course : kCourses) {
    QWidget back;
    back.resize(420, 44);
    back.setAutoFillBackground(true);
    QPalette pal;
    // Dark behind the tabs' corners, so that only the numbers are light.
    pal.setColor(QPalette::Window, Qt::black);
    back.setPalette(pal);
    TnaviPanelLum4 panel(&back);
    panel.setGeometry(0, 0, 420, 44);
    ASSERT_TRUE(LoadNaviPictures(panel, ts::CourseProgramDir(course) + "On_CD\\Gfx\\navi\\"));
    for (int i = 0; i < 5; ++i) panel.DodajZakladke(1);
    panel.SetIle_zakl_wysw(10);
    panel.SelectTab(1);
    const QImage shot = back.grab().toImage();
    shot.save(QString::fromStdString(ts::OutputDir() + "demo_step_tabs" + course + ".png"));
    const QSize tab = panel.Sizes().Normal;
    for (int t = 2; t <= 5; ++t) {
      // The white number on a tab drawn 4 pixels below the strip's top.
      const TZakladka& z = panel.Model().Tab(t);
      const QRect r(panel.x() + z.X, panel.y() + z.Y + 4, tab.width(), tab.height());
      QRect ink;
      for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
          if (Grey(shot.pixel(x, y)) > 200) ink |= QRect(x, y, 1, 1);
      ASSERT_FALSE(ink.isEmpty()) << "tab " << t;
      const std::string where = std::string("course") + course + " tab " + std::to_string(t);
      EXPECT_LE(std::abs((ink.top() + ink.bottom()) - (r.top() + r.bottom())), 3) << where << ": not in the middle";
      EXPECT_LE(std::abs((ink.left() + ink.right()) - (r.left() + r.right())), 3) << where << ": not in the middle";
      EXPECT_GE(ink.height() * 10, r.height() * 3) << where << ": small on its tab";
    }
  }
}

TEST(DemoPictures, TheMessageBoxKeepsItsTextClearOfItsRightEdge) {
  AtCourse at("");
  LoadTextCatalogue();
  TForm20 box;
  box.FormCreate();
  int rightmost = 0;
  for (int language = 1; language <= 6; ++language) {
    box.SetMessage(FirstUseAdvice(language));
    box.show();
    const QImage shot = box.grab().toImage();
    if (language == 3) shot.save(QString::fromStdString(ts::OutputDir() + "demo_advice_fr.png"));
    const QRect text = box.Label1->geometry();
    for (int y = text.top(); y <= text.bottom(); ++y)
      for (int x = text.left(); x < shot.width(); ++x)
        if (Grey(shot.pixel(x, y)) < 110) rightmost = std::max(rightmost, x);
    box.close();
  }
  // As far from the right edge as the text starts from the left one, give
  // or take the last letter.
  EXPECT_GT(rightmost, 300);
  EXPECT_LE(rightmost, box.width() - box.Label1->x() + 4);
}

}  // namespace
