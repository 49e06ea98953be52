/*
 * Drives the question dialog, the options window and the strip loader with synthetic mouse and key
 * events and checks the flags, files and sounds that result. The fixture loads the strips and
 * texts once for the suite, then points the program and data folders back at the demo course
 * before each test, because tests redirect these globals to temporary folders. Sounds go to a
 * recording player, so a test reads what was played from a list. A modal window blocks its caller,
 * so the answer to it is queued before it opens.
 */
#include "frame/controls/image_controls.h"
#include "frame/controls/myimagelist.h"
#include "frame/controls/transparent_button.h"
#include "frame/data/course_items.h"
#include "frame/forms/button_strips.h"
#include "frame/globals.h"
#include "frame/pictures.h"
#include "frame/forms/opcje_form.h"
#include "frame/forms/question_form.h"
#include "frame/sound/sound.h"
#include "frame/data/text_catalogue.h"
#include "platform/paths.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

namespace ts = testing_support;

namespace {

// Both events are delivered synchronously, so the widget's handlers have finished when this
// returns. The release carries no held button, as a real one does.
void Click(QWidget* w) {
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  QMouseEvent down(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &down);
  QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &up);
}

void Key(QWidget* w, int key) {
  QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// Records the interface sounds that are played.
class RecordingPlayer : public TMediaPlayer {
 public:
  bool Open() override { return open = platform::FileExists(FileName); }
  // Opens the file on demand. A file that does not exist leaves the list unchanged, so the list
  // holds just the sounds that could be found.
  void Play() override {
    if (open || Open()) played.push_back(FileName);
  }
  void Stop() override {}
  void Close() override { open = false; }
  bool IsOpen() const override { return open; }
  bool IsPlaying() const override { return false; }
  int Length() const override { return 0; }
  std::vector<std::string> played;
  bool open = false;
};

// The demo course as the program folder, with the shared strips and the
// text catalogue loaded once.
class DialogsTest : public ::testing::Test {
 protected:
  // The folders have to be set before FormCreate and LoadTextCatalogue, which read from them.
  // LangDir is set here alone, so a test that changes it must put it back.
  static void SetUpTestSuite() {
    ExeDir = ProgramDir = ts::ProgramDir();
    DataDir = ExeDir + "On_CD\\";
    LangDir = "Lang_lum\\0\\";
    TForm5 f5;
    f5.FormCreate();
    LoadTextCatalogue();
  }
  void SetUp() override {
    ExeDir = ProgramDir = ts::ProgramDir();
    DataDir = ExeDir + "On_CD\\";
    SetPlayers(&player, &player);
  }
  // The player is a member of the fixture and dies with it, so the global pointers are dropped
  // first.
  void TearDown() override { SetPlayers(nullptr, nullptr); }
  RecordingPlayer player;
  ts::MessageCatcher messages;
};

}  // namespace

TEST_F(DialogsTest, QuestionFormAnswersByItsButtonsAndEscLeavesTheCallersTag) {
  TQuestionForm q;
  q.FormCreate();
  struct Case {
    std::function<void()> act;
    int tag;
  } cases[] = {
      {[&] { Click(q.B_OK); }, 1},
      {[&] { Click(q.B_Zamknij); }, -1},
      {[&] { Key(&q, Qt::Key_Escape); }, 0},
  };
  for (const Case& c : cases) {
    // Zero is the caller's own value: Esc must leave it, while the buttons overwrite it with 1 or
    // -1.
    q.Tag = 0;
    q.SetQuestion(GetText(1));
    // The zero timer fires once ShowModal runs its event loop; an act called directly would come
    // before the window is up.
    QTimer::singleShot(0, &q, c.act);
    q.ShowModal();
    EXPECT_FALSE(q.isVisible());
    EXPECT_EQ(q.Tag, c.tag);
  }
  // Three rounds give two sounds, so Esc plays none.
  EXPECT_EQ(player.played.size(), 2u) << "both buttons play \"koniec\"";
  q.show();
  EXPECT_TRUE(q.grab().save(QString::fromStdString(ts::OutputDir() + "question_form.png")));
  q.close();
  EXPECT_NE(q.Label1->text(), "") << "question text from the catalogue";

  // The caller may also hand over the question as a property.
  q.setProperty("question", QStringLiteral("Czy na pewno?"));
  EXPECT_EQ(q.Label1->text(), "Czy na pewno?");
}

TEST_F(DialogsTest, QuestionStillAsksAndAnswersWhenTheClosingSoundIsMissing) {
  ts::TempDir empty;
  ProgramDir = ExeDir = empty.path();  // no "Wav\koniec.wav" here
  TQuestionForm q;
  q.Tag = 0;
  PlayUISound("koniec");
  QTimer::singleShot(0, &q, [&] { Click(q.B_OK); });
  q.ShowModal();
  EXPECT_EQ(q.Tag, 1);
  EXPECT_TRUE(player.played.empty());
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(DialogsTest, OptionsSwitchesChangeTheFlagsAtOnceAndOnlyOkWritesThem) {
  ts::TempDir dir;
  TOpcjeForm o;
  o.FormCreate();
  // Redirected after FormCreate, so the form is built from the demo course while "ini.ini" goes to
  // the temporary folder.
  ProgramDir = dir.path();
  VoiceOn = 1;
  PictureOn = 0;
  // The flags were set after FormCreate, so the Tags below show that the form takes them over when
  // it is shown.
  o.show();
  EXPECT_EQ(o.chk_glos->Tag, 1);
  EXPECT_EQ(o.chk_obraz->Tag, 0);
  EXPECT_TRUE(o.chk_obraz->isVisible());
  EXPECT_EQ(o.Label1->text(), QString::fromUtf8("Komentarz głosowy po ćwiczeniu"));
  const QPixmap shot = o.grab();
  EXPECT_TRUE(shot.save(QString::fromStdString(ts::OutputDir() + "options_screen.png")));

  Click(o.chk_obraz);
  EXPECT_EQ(PictureOn, 1);
  Click(o.chk_glos);
  EXPECT_EQ(VoiceOn, 0);
  EXPECT_FALSE(o.chk_obraz->isVisible()) << "voice off hides the picture switch";
  EXPECT_FALSE(o.Label2->isVisible());
  EXPECT_EQ(PictureOn, 1) << "and leaves its value";

  Key(&o, Qt::Key_Escape);
  EXPECT_FALSE(o.isVisible());
  EXPECT_EQ(dir.Read("ini.ini"), "") << "Esc writes nothing";
  EXPECT_EQ(VoiceOn, 0) << "the change stays for this run";

  o.show();
  EXPECT_EQ(o.chk_glos->Tag, 0);
  EXPECT_FALSE(o.chk_obraz->isVisible());
  Click(o.chk_glos);
  EXPECT_TRUE(o.chk_obraz->isVisible());
  Click(o.B_OK);
  EXPECT_FALSE(o.isVisible());
  // Voice went 1, 0, 1 and picture 0, 1, so both lines hold 1.
  EXPECT_EQ(dir.Read("ini.ini"), "1\r\n1\r\n");
}

TEST_F(DialogsTest, Form5LoadsTheFortyOneStripsAndKeepsIndexesWhenOneIsMissing) {
  {
    // The form gets a list of its own before FormCreate fills it, which keeps the shared strips
    // out of the test.
    TForm5 f;
    TMyImageList list;
    f.MyImageList1 = &list;
    f.FormCreate();
    EXPECT_EQ(list.Count(), 41);
    for (int i = 0; i < 41; ++i) EXPECT_NE(list.Strip(i), nullptr) << TForm5::ButtonStrips()[i].file;
    const auto& umiem = TForm5::ButtonStrips()[4];
    EXPECT_EQ(list.FrameWidth(4),
              LoadCoursePicture(ProgramDir + (umiem.inLanguageFolder ? LangDir : "") + umiem.file).width())
        << "umiem.bmp has one frame";
    EXPECT_TRUE(messages.messages.empty());
  }
  ts::TempDir dir;
  QImage strip(100, 20, QImage::Format_RGB32);
  strip.fill(Qt::blue);
  // Creates the "but" folder, since QImage::save makes no folders.
  dir.Write("but/x.txt", "");
  // The name differs in letter case from the table's, so this also covers a lookup that ignores
  // case.
  ASSERT_TRUE(strip.save(QString::fromStdString(dir.path() + "but/Nastep.BMP"), "BMP"));
  ProgramDir = dir.path();
  TForm5 f;
  TMyImageList list;
  f.MyImageList1 = &list;
  f.FormCreate();
  EXPECT_EQ(list.Count(), 41);
  // The strip is 100 pixels wide, so 50 means two frames. Its neighbours 13 and 15 have no file
  // and still take a place, 33 pixels wide; skipping them would shift the later indexes.
  EXPECT_EQ(list.FrameWidth(14), 50) << "\"but\\nastep.bmp\" keeps index 14";
  EXPECT_EQ(list.FrameWidth(13), 33);
  EXPECT_EQ(list.FrameWidth(15), 33);
  ASSERT_EQ(messages.messages.size(), 1u) << "one message names the missing files";
  EXPECT_TRUE(messages.messages[0].text.contains("glosnik.bmp"));
}
