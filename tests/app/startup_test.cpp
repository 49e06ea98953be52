/*
 * Runs the real program once on a copy of the demo course, signs in as "Ala", and then drives its
 * windows from inside the process. The tests share that one run: the forms, the course tables, the
 * caught messages and the process-wide variables carry over from one test to the next. So a test
 * usually closes the lesson screens, sets the variables it depends on, calls a click handler or
 * OpenExercise or GoToScreen, and checks which screen is visible and what it was given. Modal
 * windows block their caller, so their answers are queued on a timer before they open. What a test
 * changes it has to put back for those after it.
 */
#include "app/dispatch.h"
#include "app/forms.h"
#include "app/main_form.h"
#include "app/placeholder_forms.h"
#include "lessons/engine/engine_screen.h"
#include "lessons/sentences/zdania_form.h"
#include "app/podklad_form.h"
#include "lessons/alphabet/alfabet_form.h"
#include "lessons/choice/c_def_form.h"
#include "lessons/choice/c_mc_form.h"
#include "lessons/keyboard/klawisze_form.h"
#include "app/program.h"
#include "app/startup.h"
#include "frame/application.h"
#include "frame/globals.h"
#include "frame/forms/question_form.h"
#include "frame/data/settings.h"
#include "frame/data/substitutions.h"
#include "frame/data/text_catalogue.h"
#include "textbook/gramatyka_wybor.h"
#include "textbook/podrecznik_form.h"
#include "html/view/viewer.h"
#include "platform/paths.h"
#include "frame/data/word_bank.h"
#include "platform/paths.h"
#include "support/testsupport.h"
#include "app_support.h"
#include "frame/data/users.h"
#include "frame/forms/stat_form.h"
#include "frame/data/catalogue.h"
#include "frame/data/course_items.h"
#include "frame/data/topic_rows.h"
#include "frame/sound/sound.h"
#include "frame/data/catalogue.h"
#include "frame/navigation.h"
#include "frame/controls/navi_panel.h"
#include "frame/forms/new_user_dialog.h"
#include "frame/forms/topic_lists.h"
#include "frame/forms/wybcw_form.h"
#include "frame/forms/wyniki_form.h"
#include "lessons/comprehension/rozumienie_form.h"
#include "lessons/crossword/cw3_form.h"
#include "lessons/dialogues/dialogue_data.h"
#include "lessons/grammar/wpis_tab_form.h"
#include "lessons/grammar/wpisywanie_form.h"
#include "lessons/presentations/prezentacje_form.h"
#include "frame/forms/information_box.h"
#include "html/print/pdf_probe.h"
#include "html/print/vw_printer.h"
#include "lessons/dialogues/dialogi_form.h"
#include "platform/codepage.h"
#include "platform/printing.h"

#include "frame/controls/transparent_button.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Start-up runs once per process: the forms are created once and live
// until the program ends.
class StartUp : public ::testing::Test {
 protected:
  // Builds the program once for the suite. catcher and folder are pointers into it and are valid
  // only while it lives; result and advice are copies taken after the start-up has finished, so
  // later tests that clear the caught messages cannot change them.
  static void SetUpTestSuite() {
    program = new app_test::ProgramOnCopy(QStringLiteral("Ala"));
    catcher = &program->catcher;
    folder = &program->folder;
    result = program->result;
    advice = program->advice;
  }
  static void TearDownTestSuite() { delete program; }
  // Runs before each test, because the program and its forms are shared and the test before may
  // have left traces in them.
  void SetUp() override { program->StartTestAfresh(); }
  static inline app_test::ProgramOnCopy* program = nullptr;
  static inline testing_support::MessageCatcher* catcher = nullptr;
  // Stays -1 until the start-up has run, so a start that never happened cannot be taken for the
  // success value 0.
  static inline int result = -1;
  static inline testing_support::TempDir* folder = nullptr;
  // Kept apart from the catcher's messages: the advice box is expected once at start-up, while the
  // check of the course settings fails on any message the catcher still holds.
  static inline std::vector<QString> advice;
};

// Pins both the number and the order of creation. The sizes are compared with an ASSERT first, so
// the loop cannot read past the expected names. The names come from Qt's meta-object, so a renamed
// class fails here as well as a moved one.
TEST_F(StartUp, CreatesTheFortyFourFormsInOrder) {
  ASSERT_EQ(result, 0);
  const char* const expected[] = {"TMain_Form",
                                  "TPodkladForm",
                                  "TPodrecznik_Form",
                                  "TPrezentacje_Form",
                                  "TSzukaj_Form",
                                  "TForm20",
                                  "TForm3",
                                  "TForm5",
                                  "TForm4",
                                  "TForm6",
                                  "TForm25",
                                  "TForm27",
                                  "TForm8",
                                  "TCw3Form",
                                  "TForm50",
                                  "TRozumienieForm",
                                  "TForm10",
                                  "TForm9",
                                  "TDialogi_Form",
                                  "TCW_WpisTabForm",
                                  "TCW_Wpisywanie1Form",
                                  "TAlfabetForm",
                                  "TGramatykaWybor",
                                  "TQuestionForm",
                                  "TAlfabet2Form",
                                  "TAlfabet4Form",
                                  "TAnimkaForm",
                                  "TAlfabet3Form",
                                  "TAlfabet6Form",
                                  "TOpcjeForm",
                                  "TAlfabet5Form",
                                  "TWprow_Dialog_Form",
                                  "TWprow_Tekst_Form",
                                  "TC_MC_Form",
                                  "TC_DefForm",
                                  "TZdaniaForm",
                                  "TKlawiszeForm",
                                  "TWstepneForm",
                                  "TWybCwForm",
                                  "TWavWievForm",
                                  "TZdania_13Form",
                                  "TStatForm",
                                  "TWynikiForm",
                                  "TGramSmallForm"};
  const auto& forms = CreateForms();
  ASSERT_EQ(forms.size(), std::size(expected));
  for (size_t i = 0; i < forms.size(); ++i) EXPECT_STREQ(forms[i]->metaObject()->className(), expected[i]) << i;
  EXPECT_EQ(&CreateForms(), &forms);  // a second call creates nothing
  EXPECT_EQ(forms[0], Main_Form);
}

TEST_F(StartUp, MainWindowIsBorderless1024x768AndShowsItsBackground) {
  ASSERT_NE(Main_Form, nullptr);
  EXPECT_TRUE(Main_Form->isVisible());
  EXPECT_TRUE(Main_Form->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(Main_Form->size(), QSize(1024, 768));
  EXPECT_EQ(Main_Form->windowTitle(), QStringLiteral("Lexavo"));
  EXPECT_EQ(Main_Form->pos(), QPoint(0, 0));  // centred on the 1024x768 screen
  EXPECT_TRUE(PodkladForm->isVisible());
  // A disabled widget gets no mouse or keyboard input in Qt, so the window behind stays on screen
  // without taking clicks meant for the program.
  EXPECT_FALSE(PodkladForm->isEnabled());
  // The lesson strips show 10 tabs at once for English.
  ASSERT_EQ(InstallLanguage, 1);
  for (TForm* f : TabbedScreens()) EXPECT_EQ(TabStripOf(f)->Ile_zakl_wysw(), 10) << f->metaObject()->className();

  // grab() paints the window into a picture without reading the screen. The pixel at (512, 400)
  // lies near the middle of the 1024x768 window; if it had the palette's window colour, only the
  // plain backdrop would have been painted there.
  const QImage shot = Main_Form->grab().toImage();
  shot.save(QString::fromStdString(testing_support::OutputDir() + "main_window.png"));
  // The course's background is drawn, not an empty window.
  EXPECT_NE(shot.pixelColor(512, 400), Main_Form->palette().color(QPalette::Window));
}

TEST_F(StartUp, StartUpSettingsComeFromTheCourse) {
  // Both sides are brought to slashes, so only the folder counts and not the separators. The paths
  // below are compared as they stand, with the backslashes the program's own paths use.
  EXPECT_EQ(platform::ToSlashes(ExeDir), platform::ToSlashes(folder->path()));
  EXPECT_EQ(DataDir, ExeDir + "On_CD\\");
  EXPECT_EQ(LangDir, "Lang_lum\\0\\");
  EXPECT_EQ(WorkDir, "");
  EXPECT_EQ(InterfaceCharset, 238);
  EXPECT_EQ(CourseLanguage, 1);
  // Topic names are held as Windows-1250 bytes, while the literals here are UTF-8. The "ó" of the
  // first name is the single byte F3 in the table but C3 B3 in UTF-8, so without the conversion
  // the comparison would fail.
  EXPECT_EQ(TopicNames[1], testing_support::Cp1250("Podróże"));
  EXPECT_EQ(TopicNames[15], testing_support::Cp1250("Czas wolny i rozrywka"));
  // No start-up file was missing or malformed.
  for (const auto& m : catcher->messages) ADD_FAILURE() << m.text.toStdString();
}

// Checks lower bounds, not exact counts: new rows in the course do not break it, but a loader that
// stopped early or never ran does. EXPECT lets the loop go on, so one run names every table that
// is too short.
TEST_F(StartUp, EveryCourseTableIsFilled) {
  struct Table {
    const char* name;
    int count;
    int atLeast;
  };
  const Table tables[] = {
      {"group names", GroupNameTable.Count, 5},
      {"answer variants", SubstitutionPairs.Count, 10},
      {"course items", CourseItemTable.Count, 250},
      {"grammar items", GrammarItemTable.Count, 40},
      {"dialogues", DialogueCount, 10},
      {"presentation translations", SubstitutionTable.Count, 5},
      {"crosswords", CrosswordTable.Count, 10},
      {"comprehension", ComprehensionTable.Count, 10},
      {"lesson steps", IntroTable.Count, 5},
      {"lesson sentences", IntroSentenceTable.Count, 10},
      {"lessons", IntroLessonTable.Count, 3},
      {"word bank", SbAllTable.Count, 150},
      {"text catalogue", TextCatalogue.Count, 80},
  };
  for (const auto& t : tables) EXPECT_GE(t.count, t.atLeast) << t.name;
  EXPECT_FALSE(GetText(1).empty());
}

// The number before "=" in usr.t is also the name of the learner's folder: "1=Ala" goes with
// UserDir ending in "1\". Comparing the whole file shows too that exactly one learner was written.
TEST_F(StartUp, TheNewUserIsSignedInAndSeesTheAdviceOnce) {
  EXPECT_EQ(CurrentUserName, "Ala");
  EXPECT_EQ(UserDir, ExeDir + "1\\");
  EXPECT_EQ(folder->Read("usr.t"), "1=Ala\r\n");
  EXPECT_EQ(folder->Read("1/usr_ini.ini"), "1\r\n");
  EXPECT_FALSE(folder->Read("1/cw_info.txt").empty());
  ASSERT_EQ(advice.size(), 1u);
  EXPECT_TRUE(TForm20::IsFirstUseAdvice(advice[0]));
  EXPECT_FALSE(Form9->isVisible());
}

TEST_F(StartUp, ExitAsksAndOnlyYesEndsTheProgram) {
  ApplicationResetTerminate();
  // Must be called before the click, because the click does not return until the question is
  // answered. The zero timer fires inside the question's own event loop and sets Tag and the modal
  // result together: tag 1 gives result 1, the yes, and tag 0 gives result 2.
  auto answer = [](int tag) {
    QTimer::singleShot(0, [tag] {
      QuestionForm->Tag = tag;
      QuestionForm->SetModalResult(tag == 1 ? 1 : 2);
    });
  };
  answer(0);
  Main_Form->lbl_exitClick();
  EXPECT_FALSE(ApplicationTerminated());
  EXPECT_TRUE(Main_Form->isVisible());
  answer(1);
  Main_Form->lbl_exitClick();
  EXPECT_TRUE(ApplicationTerminated());
  // The terminate flag belongs to the whole process; left set, it would be seen by the tests that
  // follow.
  ApplicationResetTerminate();
}

// Closes every message box that comes up while it lives, keeping the texts.
class BoxCloser {
 public:
  // The timer fires only while an event loop runs, which is the case inside a modal box, so the
  // box is closed from within the call that opened it. The text is read before the close. The
  // connection ends with timer_, so the lambda cannot run on a destroyed object.
  BoxCloser() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (Form20->IsModal() && Form20->isVisible()) {
        texts.push_back(Form20->Label1->text());
        Form20->close();
      }
    });
    timer_.start(5);
  }
  // One entry for each closed box, oldest first, so a test can check the number of boxes as well
  // as their wording.
  std::vector<QString> texts;

 private:
  QTimer timer_;
};

// What a screen was asked to show: the placeholders remember the item; the
// built screens keep what their loaders were given.
std::string LoadedItemOf(TForm* f) {
  // The cast gives null for a screen that is not a placeholder, and the built screens are then
  // compared one by one. A screen known to neither gives an empty string, which looks the same as
  // a screen that was given no item.
  if (auto* p = qobject_cast<TPlaceholderScreen*>(f)) return p->LoadedItem();
  if (f == Cw3Form) return Cw3Form->LoadedItem();
  if (f == CW_WpisTabForm) return CW_WpisTabForm->LoadedItem();
  if (f == CW_Wpisywanie1Form) return CW_Wpisywanie1Form->LoadedItem();
  return {};
}

// The screens that CloseScreens shuts and that the visibility checks walk through. The menus and
// the results window (WstepneForm, GramatykaWybor, WybCwForm, WynikiForm) are not among them, so a
// test that opens one has to close it itself. A new exercise screen belongs here, or it could stay
// open unnoticed.
std::vector<TForm*> AllScreens() {
  return {Podrecznik_Form, Prezentacje_Form,   Dialogi_Form,   Cw3Form,       RozumienieForm,    C_DefForm,
          Form4,           CW_Wpisywanie1Form, CW_WpisTabForm, Zdania_13Form, Wprow_Dialog_Form, Wprow_Tekst_Form,
          C_MC_Form,       ZdaniaForm,         KlawiszeForm,   AlfabetForm,   Alfabet4Form};
}

// Closes the screens whether they are open or not, then runs the events still queued, so that work
// left by one screen does not happen in the middle of the next check. It does not itself reset
// IntroLessonMode or CurrentScreen; tests that depend on those set them.
void CloseScreens() {
  for (auto* s : AllScreens()) s->close();
  QApplication::processEvents();
}

// Walks one table of ids through OpenExercise, where the form of the id decides the screen: a
// prefix such as "P_" or "D_", or the folder and file name of an exercise set. After the loop it
// checks what the calls left in the shared variables.
TEST_F(StartUp, OpenExerciseOpensTheScreenOfEachDemoId) {
  struct Case {
    const char* id;
    // Put into SentenceSetFlag before the call. Two rows open the same Form4: with 0 the type code
    // becomes 200, with 1 it becomes 205.
    int sentenceSet;
    TForm* screen;  // nullptr: nothing opens
    int typeCode;   // -7: left as it was
    // Compared only for the textbook, for placeholder screens and for the three built screens
    // LoadedItemOf knows; for other screens the value has no effect on the result.
    std::string item;
  };
  const Case cases[] = {
      {"Po_have_got.htm", 0, Podrecznik_Form, 209, ProgramDir + "Podrecz\\Po_have_got.htm"},
      {"P_kuchnia.txt", 0, Prezentacje_Form, 60, ""},
      {"D_14", 0, Dialogi_Form, 70, DataDir + "Gfx\\Dial_tlo\\tlo_14.jpg"},
      {"K_dom", 0, Cw3Form, 208, "dom"},
      {"S_dom", 0, RozumienieForm, 213, ""},
      {"cw_zestawy\\cw_test_dom.bc3", 0, C_DefForm, 220, "cw_zestawy\\cw_test_dom.bc3"},
      {"cw_zestawy\\cw_dom_slowka.bc3", 0, Form4, 200, "cw_zestawy\\cw_dom_slowka.bc3"},
      {"cw_zestawy\\cw_dom_zdania.bc3", 1, Form4, 205, "cw_zestawy\\cw_dom_zdania.bc3"},
      {"cw_grz\\teksty\\cw_grz_dom.txt", 0, CW_Wpisywanie1Form, 211, "cw_grz\\teksty\\cw_grz_dom.txt"},
      {"cw_grz\\tabele\\cw_grz_have_got.txt", 0, CW_WpisTabForm, 210, "cw_grz\\tabele\\cw_grz_have_got.txt"},
      {"R_zdania", 0, Zdania_13Form, -7, "R_zdania"},
      {"nothing", 0, nullptr, -7, ""},
  };
  IntroLessonMode = 0;
  catcher->messages.clear();
  for (const auto& c : cases) {
    CloseScreens();
    // Set again for each case, since the call before left its own code behind. Without it,
    // "R_zdania", which sets no code, would show the 210 of the row above and could not be told
    // from a call that had set it.
    ExerciseTypeCode = -7;
    SentenceSetFlag = c.sentenceSet;
    OpenExercise(c.id);
    EXPECT_EQ(CurrentExerciseId, c.id);
    EXPECT_EQ(ExerciseTypeCode, c.typeCode) << c.id;
    // Checks both sides at once: the wanted screen is open and the rest are closed. Where the case
    // has nullptr, no screen equals it, so each one must be hidden.
    for (auto* s : AllScreens())
      EXPECT_EQ(s->isVisible(), s == c.screen) << c.id << " " << s->metaObject()->className();
    if (c.screen == Podrecznik_Form) {
      // QFileInfo compares the files the two paths lead to, not their spelling, so a difference in
      // separators or in the way the path is written does not matter.
      EXPECT_EQ(QFileInfo(QString::fromStdString(Podrecznik_Form->FrameViewer1->GetCurrentFileName())),
                QFileInfo(QString::fromStdString(platform::Resolve(c.item))))
          << c.id;
      EXPECT_FALSE(Podrecznik_Form->HelpLook());
    } else if (auto* placeholder = qobject_cast<TPlaceholderScreen*>(c.screen)) {
      EXPECT_EQ(placeholder->LoadedItem(), c.item) << c.id;
    } else if (c.screen == Cw3Form || c.screen == CW_WpisTabForm || c.screen == CW_Wpisywanie1Form) {
      EXPECT_EQ(LoadedItemOf(c.screen), c.item) << c.id;
    }
  }
  // Still 14 although eight cases ran after "D_14": the number is taken from the id, and opening
  // other kinds of exercise leaves it alone.
  EXPECT_EQ(CurrentDialogue, 14);
  EXPECT_EQ(RozumienieForm->ComprehensionFolder, DataDir + "Rozumienie\\dom\\");
  // Twelve ids were opened but only the first is a textbook page, so the history holds one entry.
  // Its entries are counted from 1.
  EXPECT_EQ(TextbookHistory.Count(), 1);
  EXPECT_EQ(TextbookHistory.Entry(1), ProgramDir + "Podrecz\\Po_have_got.htm");
  // The gap-fill text from a menu has the menu look and is no lesson screen.
  EXPECT_FALSE(CW_Wpisywanie1Form->naviPanelLum41->isVisibleTo(CW_Wpisywanie1Form));
  EXPECT_TRUE(catcher->messages.empty());

  // A dialogue id without a number is reported, and nothing opens.
  CloseScreens();
  OpenExercise("D_x");
  EXPECT_FALSE(Dialogi_Form->isVisible());
  EXPECT_EQ(catcher->messages.size(), 1u);
  catcher->messages.clear();
  SentenceSetFlag = 0;
  CloseScreens();
}

// Every presentation, crossword and comprehension row of every topic opens
// its screen without a message: the files they name exist and hold what
// their screens need.
TEST_F(StartUp, EveryTopicsPresentationsCrosswordsAndListeningOpenWithoutAMessage) {
  IntroLessonMode = 0;
  SentenceSetFlag = 0;
  catcher->messages.clear();
  int walked = 0;
  for (int topic = 1; topic <= 15; ++topic) {
    const auto rows = ReadTopicControlFile(ProgramDir + TopicControlFile(topic), TopicChooserCapacity);
    for (const TTopicRow& row : rows) {
      if (row.Group != "P" && row.Group != "R" && row.Group != "K") continue;
      const std::string where = TopicControlFile(topic) + ": " + row.Id;
      // The screen is picked by the prefix of the id and not by the row's group, because listening
      // rows with "S_" stand under one of the three groups let through above. An id with another
      // prefix stops the test, as there would be no screen to check.
      TForm* screen = row.Id.starts_with("P_")   ? static_cast<TForm*>(Prezentacje_Form)
                      : row.Id.starts_with("K_") ? static_cast<TForm*>(Cw3Form)
                      : row.Id.starts_with("S_") ? static_cast<TForm*>(RozumienieForm)
                      : row.Id.starts_with("R_") ? static_cast<TForm*>(Zdania_13Form)
                                                 : nullptr;
      ASSERT_NE(screen, nullptr) << where;
      CloseScreens();
      OpenExercise(row.Id);
      ++walked;
      EXPECT_TRUE(screen->isVisible()) << where;
      // Messages are reported with the row that caused them and then cleared; otherwise one bad
      // row would be blamed on all the rows after it.
      for (const auto& m : catcher->messages) ADD_FAILURE() << where << ": " << m.text.toStdString();
      catcher->messages.clear();
      if (screen != Prezentacje_Form) continue;
      // Each word is in the word bank with a recording, and each object and
      // its word's place lie on the picture.
      const auto& session = Prezentacje_Form->Session();
      // Items are numbered from 1 to Count() inclusive, as the loop below reads them.
      EXPECT_GE(session.Count(), 4) << where;
      Prezentacje_Form->grab().save(QString::fromStdString(testing_support::OutputDir() + "walk_" + row.Id + ".png"));
      for (int k = 1; k <= session.Count(); ++k) {
        const TPresentationItem& it = session.Item(k);
        EXPECT_TRUE(platform::FileExists(DataDir + "bsslow3\\" + WordAudioFolder(it.SoundName) + it.SoundName + ".wav"))
            << where << " " << it.Key;
        // The object has to lie wholly within 780x560. An item at Left 700 with Width 80 ends
        // exactly at 780 and passes; with Width 81 it fails.
        EXPECT_TRUE(it.Left >= 0 && it.Top >= 0 && it.Left + it.Width <= 780 && it.Top + it.Height <= 560)
            << where << " " << it.Key;
        // The word's place is a point with 24 pixels of height kept below it: AnswerY 536 ends at
        // 560 and passes, 537 does not. Its width is not part of the check.
        EXPECT_TRUE(it.AnswerX >= 0 && it.AnswerY >= 0 && it.AnswerX < 780 && it.AnswerY + 24 <= 560)
            << where << " " << it.Key;
      }
    }
  }
  // Keeps the test from passing on nothing: if the topic files gave no rows, the loop would check
  // none of them. 45 is an average of three rows for each of the 15 topics.
  EXPECT_GE(walked, 45);
  CloseScreens();
}

TEST_F(StartUp, LessonStepsShareOneScreenAtATimeAndOneSelectedTab) {
  ASSERT_GE(IntroLessonTable.Count, 1);
  const TIntroLesson& lesson = IntroLessonTable.Lessons[1];
  // The steps used further down are fixed by number, so the course is checked first: step 7 must
  // be the alphabet and step 8 the gap text. Should the lesson be rearranged, the test stops here
  // and not in a puzzling check later.
  ASSERT_EQ(lesson.StepTypes[7], 99);
  ASSERT_EQ(lesson.StepTypes[8], 6);
  CloseScreens();
  // Has to come before the steps: it forgets the current screen and gives the tab strips as many
  // tabs as the lesson has steps.
  ResetNavigationTabs(1);
  EXPECT_EQ(CurrentScreen, nullptr);
  EXPECT_EQ(ZdaniaForm->naviPanelLum41->Count(), lesson.StepCount);
  EXPECT_EQ(AlfabetForm->naviPanelLum41->Count(), lesson.StepCount);

  // The arguments are the lesson and then the step, both counted from 1. A step sets the screen,
  // the type code, the exercise id and the lesson mode together, and those four are checked here.
  GoToScreen(1, 1);
  EXPECT_EQ(CurrentScreen, Wprow_Dialog_Form);
  EXPECT_TRUE(Wprow_Dialog_Form->isVisible());
  EXPECT_EQ(ExerciseTypeCode, 20);
  EXPECT_EQ(CurrentExerciseId, lesson.StepIds[1]);
  EXPECT_EQ(IntroLessonMode, 1);
  GoToScreen(1, 2);
  EXPECT_EQ(CurrentScreen, Wprow_Tekst_Form);
  EXPECT_TRUE(Wprow_Tekst_Form->isVisible());
  EXPECT_FALSE(Wprow_Dialog_Form->isVisible());
  EXPECT_FALSE(Wprow_Tekst_Form->TextLines().empty());
  // The strips of screens that are not open must follow as well, so that whichever opens next
  // already shows the right tab.
  for (TForm* s : std::initializer_list<TForm*>{Wprow_Dialog_Form, ZdaniaForm, C_MC_Form, KlawiszeForm, Alfabet6Form})
    EXPECT_EQ(TabStripOf(s)->SelectedTab(), 2) << s->metaObject()->className();

  // The alphabet step opens the alphabet of the install language.
  const int savedLanguage = InstallLanguage;
  // Changed only for the alphabet step and put back below. Only EXPECT checks stand between the
  // two, because an ASSERT that failed here would leave the test and keep language 4 for the later
  // ones.
  InstallLanguage = 4;
  GoToScreen(1, 7);
  EXPECT_EQ(CurrentScreen, Alfabet4Form);
  EXPECT_TRUE(Alfabet4Form->isVisible());
  EXPECT_FALSE(Wprow_Tekst_Form->isVisible());
  InstallLanguage = savedLanguage;

  // A gap-text step goes through OpenExercise, which gives it the lesson
  // look and makes it the lesson's screen.
  GoToScreen(1, 8);
  EXPECT_EQ(ExerciseTypeCode, 211);
  EXPECT_EQ(CurrentScreen, CW_Wpisywanie1Form);
  EXPECT_TRUE(CW_Wpisywanie1Form->naviPanelLum41->isVisibleTo(CW_Wpisywanie1Form));
  EXPECT_FALSE(Alfabet4Form->isVisible());
  // Back to the menu state: while the lesson mode is on, OpenExercise gives the gap text its
  // lesson look, and a later test that expects the menu look would fail.
  IntroLessonMode = 0;
  CloseScreens();
}

// The lesson menu's first tile opens the lesson's dialogue step, and the
// dialogue's tab strip reaches the text step.
TEST_F(StartUp, LessonTileOpensTheDialogueAndItsTabReachesTheText) {
  // Goes the learner's way, main menu, lesson menu, tile, tab, where the test above calls
  // GoToScreen directly. The type codes tell the steps apart: 20 for the dialogue and 48 for the
  // text.
  CloseScreens();
  Main_Form->btn_wstepneClick();
  ASSERT_TRUE(WstepneForm->isVisible());
  WstepneForm->TileClick(1);
  EXPECT_EQ(CurrentScreen, Wprow_Dialog_Form);
  EXPECT_TRUE(Wprow_Dialog_Form->isVisible());
  EXPECT_EQ(ExerciseTypeCode, 20);
  EXPECT_FALSE(Wprow_Dialog_Form->Lines().empty());
  EXPECT_EQ(Wprow_Dialog_Form->naviPanelLum41->Count(), IntroLessonTable.Lessons[1].StepCount);
  Wprow_Dialog_Form->TabSelected(2);
  EXPECT_EQ(CurrentScreen, Wprow_Tekst_Form);
  EXPECT_TRUE(Wprow_Tekst_Form->isVisible());
  EXPECT_FALSE(Wprow_Dialog_Form->isVisible());
  EXPECT_EQ(ExerciseTypeCode, 48);
  EXPECT_FALSE(Wprow_Tekst_Form->Layout().HotSpots.empty());
  EXPECT_EQ(Wprow_Tekst_Form->naviPanelLum41->SelectedTab(), 2);
  IntroLessonMode = 0;
  WstepneForm->close();
  CloseScreens();
}

TEST_F(StartUp, MenuOpensItsAreasAndTheHelpPage) {
  CloseScreens();
  Main_Form->btn_wstepneClick();
  EXPECT_TRUE(WstepneForm->isVisible());
  Main_Form->btn_gramatykaClick();
  EXPECT_TRUE(GramatykaWybor->isVisible());
  // Cleared first, so that the 1 checked after the click can only come from that click.
  HelpShown = 0;
  Main_Form->lbl_pomocClick();
  EXPECT_EQ(HelpShown, 1);
  EXPECT_TRUE(Podrecznik_Form->isVisible());
  EXPECT_EQ(TextbookHistory.Count(), 1);
  EXPECT_EQ(TextbookHistory.Entry(1), DataDir + "Htm\\Pomoc.htm");
  EXPECT_TRUE(Podrecznik_Form->HelpLook());
  // F1 opens the help page over a textbook page, in the help look.
  Podrecznik_Form->OpenTextbookPage("Po_to_be.htm");
  EXPECT_FALSE(Podrecznik_Form->HelpLook());
  // sendEvent handles the key before it returns, so the checks can follow at once without running
  // the event loop.
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(Main_Form, &f1);
  EXPECT_TRUE(Podrecznik_Form->HelpLook());
  // The help page is entry 1 again although a textbook page was opened in between.
  EXPECT_EQ(TextbookHistory.Entry(1), DataDir + "Htm\\Pomoc.htm");
  Main_Form->btn_wynikiClick();
  EXPECT_TRUE(WynikiForm->isVisible());
  EXPECT_EQ(WynikiForm->LastTab, 1);
  // CloseScreens does not reach the menus and the results window, so they are closed by name.
  for (TForm* f : std::initializer_list<TForm*>{WstepneForm, GramatykaWybor, Podrecznik_Form, WynikiForm}) f->close();
}

// F1 pressed in any window that is not modal, in whichever of its controls,
// reaches the main window and opens the help page, unless that window's own
// shortcut handler takes it first (the textbook window, once help was
// shown). Under a modal window it does nothing.
TEST_F(StartUp, F1OpensTheHelpPageFromEveryWindowThatIsNotModal) {
  CloseScreens();
  // The control that would get the key: one that takes the focus, else the
  // window itself.
  auto keyTarget = [](TForm* form) -> QWidget* {
    // isVisibleTo(form) asks whether the control would be seen with the form shown, so controls on
    // hidden panels are passed over; in practice they could not hold the focus. The first match is
    // enough.
    for (QWidget* w : form->findChildren<QWidget*>())
      if (w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(form)) return w;
    return form;
  };
  auto pressF1 = [](QWidget* w) {
    // The key goes straight to the given widget, whatever has the real focus, so the test does not
    // depend on window activation. The return value tells whether somebody kept the key.
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(w, &f1);
    return f1.isAccepted();
  };
  struct Case {
    const char* window;
    // A function and not a ready pointer, because the window must be opened in its turn, after the
    // one before was closed and HelpShown was reset.
    std::function<TForm*()> open;
  };
  const Case cases[] = {
      {"exercise chooser",
       [] {
         Main_Form->btn_cwiczeniaClick();
         return static_cast<TForm*>(WybCwForm);
       }},
      {"dialogue D_1",
       [] {
         OpenExercise("D_1");
         return static_cast<TForm*>(Dialogi_Form);
       }},
      {"grammar menu",
       [] {
         Main_Form->btn_gramatykaClick();
         return static_cast<TForm*>(GramatykaWybor);
       }},
      {"results",
       [] {
         Main_Form->btn_wynikiClick();
         return static_cast<TForm*>(WynikiForm);
       }},
      {"keyboard exercise of lesson 1",  // it leaves F1 to the main window
       [] {
         ResetNavigationTabs(1);
         GoToScreen(1, 5);
         return static_cast<TForm*>(KlawiszeForm);
       }},
      {"textbook page before help was shown",
       [] {
         OpenExercise("Po_have_got.htm");
         return static_cast<TForm*>(Podrecznik_Form);
       }},
  };
  for (const Case& c : cases) {
    // Both lines come before the window is opened: with HelpShown at 1 the textbook window keeps
    // F1 for itself, and a help page left open from the case before would make the checks pass
    // without a key.
    HelpShown = 0;
    Podrecznik_Form->close();
    TForm* form = c.open();
    ASSERT_TRUE(form->isVisible()) << c.window;
    // The key is tried first in a control inside the window and then on the window itself, since
    // the two take different ways to the main window. In a window with no control for the focus
    // both are the same widget.
    for (QWidget* target : {keyTarget(form), static_cast<QWidget*>(form)}) {
      HelpShown = 0;
      // Emptied before each key, so a count of 1 proves that this key press added the help page.
      TextbookHistory.Clear();
      EXPECT_TRUE(pressF1(target)) << c.window << " " << target->metaObject()->className();
      EXPECT_EQ(HelpShown, 1) << c.window;
      EXPECT_TRUE(Podrecznik_Form->isVisible()) << c.window;
      EXPECT_TRUE(Podrecznik_Form->HelpLook()) << c.window;
      EXPECT_EQ(TextbookHistory.Count(), 1) << c.window;
      EXPECT_EQ(TextbookHistory.Entry(1), DataDir + "Htm\\Pomoc.htm") << c.window;
      if (form == Podrecznik_Form) break;  // it now shows help: the case below
    }
    form->close();
  }
  // The keyboard case went through GoToScreen, which turned the lesson mode on and made its screen
  // the current one; both are undone before more exercises are opened.
  IntroLessonMode = 0;
  CurrentScreen = nullptr;

  // Once help was shown, the textbook window keeps its shortcut keys: F1
  // over a textbook page leaves it there.
  OpenExercise("Po_have_got.htm");
  // Set after the page is open, so the window shows a textbook page while the program already
  // counts help as shown.
  HelpShown = 1;
  pressF1(keyTarget(Podrecznik_Form));
  EXPECT_FALSE(Podrecznik_Form->HelpLook());
  EXPECT_EQ(TextbookHistory.Entry(1), ProgramDir + "Podrecz\\Po_have_got.htm");
  Podrecznik_Form->close();

  // Under a modal box neither the box nor a window behind it opens help.
  HelpShown = 0;
  Main_Form->btn_cwiczeniaClick();
  bool ranModal = false;
  // Queued before ShowModal, which does not return until the box closes; the close at the end of
  // the lambda is what lets the test go on. ranModal proves that the keys were sent while the box
  // was modal, since HelpShown would be 0 as well if the lambda had never run.
  QTimer::singleShot(0, [&] {
    ranModal = Form20->IsModal();
    pressF1(Form20);
    pressF1(keyTarget(WybCwForm));
    Form20->close();
  });
  Form20->SetMessage("x");
  Form20->ShowModal();
  EXPECT_TRUE(ranModal);
  EXPECT_EQ(HelpShown, 0);
  EXPECT_FALSE(Podrecznik_Form->isVisible());
  WybCwForm->close();
}

// The grammar menu from the main menu: its exercises open the table-typing
// and gap-fill screens, a result shows as a mark, and its buttons lead to
// the results' grammar tab and back to the main menu.
TEST_F(StartUp, GrammarMenuOpensItsExercisesThroughTheDispatch) {
  CloseScreens();
  Main_Form->btn_gramatykaClick();
  ASSERT_TRUE(GramatykaWybor->isVisible());
  ASSERT_GE(GrammarExerciseTable.size(), 30u);
  const QImage first = GramatykaWybor->grab().toImage();  // records the rectangles
  // Clicks a row the way a mouse would. The row's rectangle is known only once the menu has been
  // painted, which is why the grab comes first. The point is 3 pixels in from the left and half
  // way down: a row at Top 100 with Height 20 is clicked at y 110, in the coordinates of
  // cwiczenia_pb1.
  auto click = [](const std::string& id) {
    for (const TTopicRow& r : GrammarExerciseTable) {
      if (r.Id != id) continue;
      EXPECT_TRUE(r.Recorded) << id;
      const QPoint p(r.Left + 3, r.Top + r.Height / 2);
      QWidget* box = GramatykaWybor->cwiczenia_pb1;
      QMouseEvent e(QEvent::MouseButtonPress, p, box->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(box, &e);
      return;
    }
    ADD_FAILURE() << id << " is not in the menu";
  };
  struct Case {
    const char* id;
    TForm* screen;
    int typeCode;
  };
  const Case cases[] = {{"cw_grz\\tabele\\cw_grz_have_got.txt", CW_WpisTabForm, 210},
                        {"cw_grz\\teksty\\cw_grz_present_continuous.txt", CW_Wpisywanie1Form, 211},
                        {"cw_grz\\teksty\\cw_grz_much_many.txt", CW_Wpisywanie1Form, 212}};
  for (const Case& c : cases) {
    CloseScreens();
    // Set to the wrong value on purpose: the check for 0 after the click then shows that the menu
    // itself turns the lesson mode off.
    IntroLessonMode = 1;
    click(c.id);
    EXPECT_EQ(IntroLessonMode, 0) << c.id;
    EXPECT_EQ(CurrentExerciseId, c.id);
    EXPECT_EQ(ExerciseTypeCode, c.typeCode) << c.id;
    EXPECT_TRUE(c.screen->isVisible()) << c.id;
    EXPECT_EQ(LoadedItemOf(c.screen), c.id);
  }
  // The gap-fill screen opened from this menu has the menu look.
  EXPECT_FALSE(CW_Wpisywanie1Form->naviPanelLum41->isVisibleTo(CW_Wpisywanie1Form));
  CloseScreens();

  // A finished exercise wears its mark when the menu is painted again.
  const std::string done = "cw_grz\\tabele\\cw_grz_have_got.txt";
  // The exercise must still be undone here, or the picture taken at the start would already carry
  // the mark and the comparison below would find no difference.
  EXPECT_FALSE(WasDone(done));
  RecordResult(done, 210, 75);
  EXPECT_TRUE(WasDone(done));
  EXPECT_NE(GramatykaWybor->grab().toImage(), first);

  GramatykaWybor->btn_wyniki->Click();
  EXPECT_TRUE(WynikiForm->isVisible());
  // The grammar menu leads to tab 3 of the results, while the main menu's own button opens them on
  // tab 1.
  EXPECT_EQ(WynikiForm->LastTab, 3);
  WynikiForm->close();
  GramatykaWybor->lbl_exit->Click();
  EXPECT_FALSE(GramatykaWybor->isVisible());
  EXPECT_TRUE(Main_Form->isVisible());
}

TEST_F(StartUp, NewUserDialogRefusesTakenAndUnwritableNames) {
  const std::string list = folder->Read("usr.t");
  // Must exist before the first K_OKClick: a refusal shows a modal box, and the click would not
  // return unless something closed it.
  BoxCloser boxes;
  Form10->show();
  Form10->Edit1->setText(QStringLiteral("a"));
  EXPECT_FALSE(Form10->B_OK->isVisible());  // one letter
  // Spaces around the name and the case of its letters do not make it new: " aLA " counts as the
  // "Ala" already in the list.
  Form10->Edit1->setText(QStringLiteral(" aLA "));
  EXPECT_TRUE(Form10->B_OK->isVisible());
  Form10->K_OKClick();
  EXPECT_TRUE(Form10->isVisible());  // stays open, emptied
  EXPECT_TRUE(Form10->Edit1->text().isEmpty());
  // Cyrillic letters have no place in Windows-1250, so the name is refused for its characters and
  // not as a duplicate.
  Form10->Edit1->setText(QString::fromUtf8("Юля"));
  Form10->K_OKClick();
  EXPECT_TRUE(Form10->isVisible());
  ASSERT_EQ(boxes.texts.size(), 2u);
  EXPECT_EQ(boxes.texts[0], QString::fromUtf8("Użytkownik o takim imieniu już istnieje. Wpisz inne imię."));
  EXPECT_TRUE(boxes.texts[1].contains(QString::fromUtf8("znaki")));
  // Neither refusal may touch the list of learners, so the file is compared byte for byte with its
  // state at the start.
  EXPECT_EQ(folder->Read("usr.t"), list);
  Form10->close();
}

TEST_F(StartUp, SignInEndButtonAndEscEndTheProgram) {
  ASSERT_TRUE(Form9->ComboBox1->count() >= 1);
  // 0 stands for the end button and the other value for the Esc key, both of which must lead to
  // the same end. The flag is reset in each round, or the second would pass on the first one's
  // result.
  for (int key : {0, int(Qt::Key_Escape)}) {
    ApplicationResetTerminate();
    Form9->show();
    if (key == 0) {
      Form9->K_KoniecClick();
    } else {
      QKeyEvent esc(QEvent::KeyPress, key, Qt::NoModifier);
      QApplication::sendEvent(Form9->ComboBox1, &esc);
    }
    EXPECT_FALSE(Form9->isVisible()) << key;
    EXPECT_TRUE(ApplicationTerminated()) << key;
  }
  ApplicationResetTerminate();
  // Enter signs in only while OK is shown: with the list emptied nothing
  // happens.
  Form9->show();
  Form9->ComboBox1->clear();
  // Called by hand so that the form reacts to the emptied list and hides OK before Enter is tried.
  Form9->ComboBox1Click();
  EXPECT_FALSE(Form9->B_OK->isVisible());
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(Form9->ComboBox1, &enter);
  EXPECT_TRUE(Form9->isVisible());
  // The form is shared, so its names are put back before it is hidden.
  Form9->FillList();
  Form9->hide();
}

// The lesson look's background is the step's own picture when it exists,
// else "czyste.bmp", without a word. A picture that cannot be loaded (the
// fallback missing too, a cut lesson picture) is named once, with the
// system's separators, and the text loads all the same.
TEST_F(StartUp, TheGapTextBackgroundFallsBackSilentlyAndAPictureThatFailsIsNamedOnce) {
  CloseScreens();
  ResetNavigationTabs(1);
  const std::string id = IntroLessonTable.Lessons[1].StepIds[8];
  ReadGrammarControl(ExeDir + id);  // as opening the step reads it
  const QString own = QString::fromStdString(folder->path() + "On_CD/Gfx/Wprow_tlo/WprowWpis_cwicz.bmp");
  const QString blank = QString::fromStdString(folder->path() + "On_CD/Gfx/Wprow_tlo/czyste.bmp");
  const std::string lessonPicture = "Lang_lum/0/gfx/lekcja_1.bmp";
  const std::string lessonBytes = folder->Read(lessonPicture);
  // An ASSERT, because with the step's own picture still in place the fallback would not be tried
  // at all.
  ASSERT_TRUE(QFile::rename(own, own + QStringLiteral(".away")));
  catcher->messages.clear();
  CW_Wpisywanie1Form->LoadGapText(id, TGapMode::Typing, 1);
  EXPECT_TRUE(catcher->messages.empty());
  EXPECT_EQ(CW_Wpisywanie1Form->BackgroundPath(), DataDir + "gfx\\Wprow_tlo\\czyste.bmp");

  struct Case {
    const char* what;
    // The two halves belong together: undo restores what damage took away, so the next case has
    // one fault again and so exactly one message.
    std::function<void()> damage, undo;
    const char* message;  // its start, then the file
  };
  const Case cases[] = {
      {"gfx/Wprow_tlo/czyste.bmp", [&] { QFile::rename(blank, blank + QStringLiteral(".away")); },
       [&] { QFile::rename(blank + QStringLiteral(".away"), blank); }, "Nie można otworzyć obrazka: "},
      {"gfx/lekcja_1.bmp", [&] { folder->Write(lessonPicture, lessonBytes.substr(0, lessonBytes.size() / 3)); },
       [&] { folder->Write(lessonPicture, lessonBytes); }, "Obrazek jest uszkodzony albo niepełny: "},
  };
  // The step's own picture stays away throughout. In the first case the fallback is gone too; in
  // the second it is back, and the lesson picture is cut to a third of its bytes.
  for (const Case& c : cases) {
    c.damage();
    catcher->messages.clear();
    CW_Wpisywanie1Form->LoadGapText(id, TGapMode::Typing, 1);
    ASSERT_EQ(catcher->messages.size(), 1u) << c.what;
    const QString& m = catcher->messages[0].text;
    EXPECT_TRUE(m.startsWith(QString::fromUtf8(c.message) + QString::fromStdString(folder->path()))) << m.toStdString();
    // The file's name either ends the message or is followed by a space and more text, so a longer
    // name that merely begins the same is not accepted.
    EXPECT_TRUE(m.endsWith(QString::fromUtf8(c.what)) || m.contains(QString::fromUtf8(c.what) + QLatin1Char(' ')))
        << m.toStdString();
    EXPECT_FALSE(m.contains(QLatin1Char('\\'))) << m.toStdString();
    EXPECT_FALSE(CW_Wpisywanie1Form->Text().Words().empty()) << c.what;
    CW_Wpisywanie1Form->grab().save(QString::fromStdString(testing_support::OutputDir() + "gap_text_failed_" +
                                                           std::to_string(&c - cases) + ".png"));
    c.undo();
  }
  ASSERT_TRUE(QFile::rename(own + QStringLiteral(".away"), own));
  catcher->messages.clear();
  // A last load with all the files back must be silent, which shows that the failures above left
  // nothing behind in the screen.
  CW_Wpisywanie1Form->LoadGapText(id, TGapMode::Typing, 1);
  EXPECT_TRUE(catcher->messages.empty());
  CloseScreens();
}

TEST_F(StartUp, GapTextStepOfALessonWritesItsRecord) {
  CloseScreens();
  ResetNavigationTabs(1);
  int scores = 0;
  // Checking the answers opens the score window, which waits for its OK. The click is put on a
  // zero timer so that it comes after the window has finished showing. The lambda holds a
  // reference to scores, so it must be disconnected before the test ends, as StatForm lives on.
  auto answer = QObject::connect(StatForm, &TForm::shown, [&] {
    ++scores;
    QTimer::singleShot(0, [] { StatForm->B_OK->Click(); });
  });
  const TIntroLesson& lesson = IntroLessonTable.Lessons[1];
  ASSERT_EQ(lesson.StepTypes[8], 6);
  const std::string id = lesson.StepIds[8];
  // Records are found by id and type code together and are counted from 1, so a smaller value
  // means the exercise has none. The attempts are read before the step opens, to be compared after
  // it.
  const int record = FindExercise(id, 211);
  ASSERT_GE(record, 1);
  const int before = ExerciseInfoTable.Items[static_cast<size_t>(record)].Attempts;
  GoToScreen(1, 8);
  ASSERT_EQ(CurrentScreen, CW_Wpisywanie1Form);
  EXPECT_TRUE(CW_Wpisywanie1Form->LessonLook());
  EXPECT_EQ(CW_Wpisywanie1Form->BackgroundPath(), DataDir + "gfx\\Wprow_tlo\\WprowWpis_cwicz.bmp");
  EXPECT_EQ(TabStripOf(CW_Wpisywanie1Form)->SelectedTab(), 8);
  const auto& words = CW_Wpisywanie1Form->Text().Words();
  for (size_t i = 0; i < words.size(); ++i)
    if (words[i].Gap) {
      // The gap is chosen first because one edit field serves them all: text set before the click
      // would go to the gap chosen earlier. The first alternative is an accepted answer, so the
      // whole exercise comes out right.
      CW_Wpisywanie1Form->GapClick(static_cast<int>(i));
      CW_Wpisywanie1Form->Edit1->setText(QString::fromStdString(words[i].Alternatives[0]));
    }
  CW_Wpisywanie1Form->grab().save(QString::fromStdString(testing_support::OutputDir() + "gap_text_lesson_step.png"));
  CW_Wpisywanie1Form->btn_sprawdzClick();
  EXPECT_EQ(scores, 1);
  // Both gaps are right, 2 of 2, which gives the 100 percent checked in the record below.
  EXPECT_EQ(CorrectCount, 2);
  EXPECT_EQ(ExerciseInfoTable.Items[static_cast<size_t>(record)].Attempts, before + 1);
  EXPECT_EQ(ExerciseInfoTable.Items[static_cast<size_t>(record)].LastPercent, 100);
  QObject::disconnect(answer);
  // A tab of its strip moves to that step.
  TnaviPanelLum4* strip = TabStripOf(CW_Wpisywanie1Form);
  // Selecting the tab and telling the screen about it are two calls here; the second runs the
  // strip's handler, which moves the lesson to step 2.
  strip->SelectTab(2);
  strip->Wybrano_Zakladke(strip);
  EXPECT_EQ(CurrentScreen, Wprow_Tekst_Form);
  EXPECT_FALSE(CW_Wpisywanie1Form->isVisible());
  IntroLessonMode = 0;
  CloseScreens();
}

// The dialogue screen prints its page through its hidden viewer: the PDF
// holds the title, every line with its translation, and the logo.
TEST_F(StartUp, TheDialoguePrintsItsPageWithItsLinesAndLogo) {
  if (!pdfprobe::Available()) GTEST_SKIP() << "poppler-utils are not installed";
  CloseScreens();
  OpenExercise("D_14");
  ASSERT_TRUE(Dialogi_Form->isVisible());
  // The chosen printer and the box hook belong to the whole process, so both are handed to a Kept
  // before anything below changes them.
  testing_support::Kept<TPrinterDevice> printer(SelectedPrinter());
  testing_support::Kept<decltype(ShowInfoBoxHook)> hook(ShowInfoBoxHook);
  const std::string pdf = folder->path() + "dialog.pdf";
  SelectedPrinter().OutputFile = pdf;
  std::vector<std::string> boxes;
  // The hook takes the text in place of a box on the screen, so printing does not stop to wait for
  // a click.
  ShowInfoBoxHook = [&](const std::string& text) { boxes.push_back(text); };
  Dialogi_Form->btn_printClick();
  // A PDF file chosen for the printer is named.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], testing_support::Cp1250("Wydruk zapisano w pliku PDF: ") + pdf);
  const std::vector<QString> pages = pdfprobe::PageTexts(pdf);
  ASSERT_FALSE(pages.empty());
  QString all;
  for (const QString& p : pages) all += p;
  // Runs of spaces and line breaks become one space, since the page wraps its text where the
  // course file does not. The expected texts are simplified in the same way.
  all = all.simplified();
  const TDialogue& d = DialogueTable[14];
  EXPECT_TRUE(all.contains(platform::ToUnicode(d.Title, 1250))) << all.toStdString();
  EXPECT_TRUE(all.contains(QStringLiteral("Tytuł dialogu:")));
  for (int n = 1; n <= d.LineCount; ++n) {
    const QString text = platform::ToUnicode(d.Texts[static_cast<size_t>(n)], 1250).simplified();
    // Cuts off the speaker: "Anna: Hello there" leaves "Hello there". Without a colon indexOf
    // gives -1, so mid starts at 0 and the whole line is kept. Only the first 20 characters are
    // looked for, and a shorter line is compared whole.
    const QString said = text.mid(text.indexOf(u':') + 1).trimmed();
    EXPECT_TRUE(all.contains(said.left(20))) << n << " " << said.toStdString();
    EXPECT_TRUE(all.contains(platform::Ui(d.Translations[static_cast<size_t>(n)]).simplified().left(20))) << n;
  }
  // The logo: a navy picture at the top right of the first page.
  const QImage page = pdfprobe::PageImage(pdf, 1, folder->path() + "dialog");
  ASSERT_FALSE(page.isNull());
  int navy = 0;
  for (int y = 0; y < 250; ++y)
    for (int x = page.width() / 2; x < page.width(); ++x) {
      const QColor c = page.pixelColor(x, y);
      // Counts a pixel when blue is strong and clearly above red: (0, 0, 128) counts, white does
      // not since 255 is not above 295, and black fails on the first test. More than 5000 such
      // pixels is an area of about 71x71, far beyond stray coloured edges of letters.
      if (c.blue() > 80 && c.blue() > c.red() + 40) ++navy;
    }
  EXPECT_GT(navy, 5000);
  page.save(QString::fromStdString(testing_support::OutputDir() + "dialogue_print.png"));

  // Without any printer in the system, a new PDF in the learner's folder.
  if (platform::DefaultPrinterName().isEmpty()) {
    // With no file chosen and no printer present, the program has to pick the PDF's name itself;
    // the test learns it from the message.
    SelectedPrinter().OutputFile.clear();
    boxes.clear();
    Dialogi_Form->btn_printClick();
    ASSERT_EQ(boxes.size(), 1u);
    const std::string prefix = testing_support::Cp1250("Wydruk zapisano w pliku PDF: ");
    // rfind with position 0 matches only at the start. It is an ASSERT because the path is cut out
    // of the message right after the prefix.
    ASSERT_EQ(boxes[0].rfind(prefix, 0), 0u) << boxes[0];
    const std::string file = boxes[0].substr(prefix.size());
    EXPECT_EQ(file.rfind(platform::Resolve(UserDir) + "/wydruk_", 0), 0u) << file;
    // The same dialogue must give the same number of pages as the print to the chosen file.
    EXPECT_EQ(pdfprobe::Pages(file), static_cast<int>(pages.size()));
    QFile::remove(QString::fromStdString(file));
  }
  CloseScreens();
}

}  // namespace
