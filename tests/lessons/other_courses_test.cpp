// The French and Russian demo courses, laid out beside the English one in
// program-fr/ and program-ru/: every start-up loader reads them without a
// message, and their course-language letters reach the tables as bytes of
// the course's code page, whether the file held an escape or the letter.
#include "frame/data/catalogue.h"
#include "frame/data/course_items.h"
#include "frame/globals.h"
#include "frame/data/settings.h"
#include "frame/data/substitutions.h"
#include "frame/data/text_catalogue.h"
#include "frame/data/word_bank.h"
#include "lessons/dialogues/dialogue_data.h"
#include "platform/paths.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testing_support::Kept;

// Every global the start-up loaders fill, and the current folder. (The texts
// of the course tables are views into their loaders' buffers, which the next
// reading reuses: a table put back keeps its counts and numbers, not its
// texts. No later test here reads them.)
struct StartUpState {
  StartUpState() {
    char buf[PATH_MAX];
    if (::getcwd(buf, sizeof buf)) cwd = buf;
  }
  ~StartUpState() {
    if (!cwd.empty()) {
      EXPECT_EQ(::chdir(cwd.c_str()), 0);
    }
    platform::SetProgramFolder(programFolder);
    ResetStartUpEnd();
    SetStartUpEndHook({});
  }
  std::string cwd;
  std::string programFolder = platform::ProgramFolder();
  Kept<std::string> exeDir{ExeDir}, programDir{ProgramDir}, dataDir{DataDir}, dataDir2{DataDir2},
      langDir{LangDir}, workDir{WorkDir}, userDir{UserDir}, fontName{CourseFontName};
  Kept<int> installLanguage{InstallLanguage}, courseLanguage{CourseLanguage}, courseCharset{CourseCharset},
      interfaceCharset{InterfaceCharset}, maxSentenceId{MaxSentenceId}, voiceOn{VoiceOn}, pictureOn{PictureOn},
      dialogueCount{DialogueCount}, currentDialogue{CurrentDialogue};
  Kept<bool> plural{PluralSwitch}, repetition{RepetitionSetFlag};
  Kept<std::array<int, 4>> markVoices{ResultMarkVoiceCounts};
  Kept<std::array<std::string, 3>> animations{AnimationFolders};
  Kept<std::array<std::string, 16>> topics{TopicNames};
  Kept<TGroupNameTable> groups{GroupNameTable};
  Kept<TSubstitutionPairs> pairs{SubstitutionPairs};
  Kept<TUserSettings> settings{UserSettings};
  Kept<TCourseItemTable> items{CourseItemTable};
  Kept<TGrammarItemTable> grammar{GrammarItemTable};
  Kept<TIntroLessonTable> lessons{IntroLessonTable};
  Kept<TIntroTable> intro{IntroTable};
  Kept<TIntroSentenceTable> introSentences{IntroSentenceTable};
  Kept<TCrosswordTable> crosswords{CrosswordTable};
  Kept<TComprehensionTable> comprehension{ComprehensionTable};
  Kept<std::array<TDialogue, DialogueCapacity + 1>> dialogues{DialogueTable};
  Kept<TSubstitutionTable> substitutions{SubstitutionTable};
  Kept<TSbAllTable> wordBank{SbAllTable};
  Kept<TTextCatalogue> catalogue{TextCatalogue};
  Kept<TExerciseInfoTable> exercises{ExerciseInfoTable};
};

struct WordCase {
  const char* key;
  std::string text;  // course code page bytes
};

struct CourseCase {
  const char* name;
  const char* folder;  // beside "program/"
  int language;
  int charset;
  std::vector<WordCase> words;
  std::string dialogueStart;  // the start of the first line of the first dialogue
  int dialogue, line;         // a dialogue line whose translation is checked
  const char* translation;    // UTF-8, with its Polish letters
};

std::string CourseFolder(const char* name) {
  std::string dir = testing_support::ProgramDir();
  const std::string tail = "program/";
  if (dir.size() >= tail.size() && dir.compare(dir.size() - tail.size(), tail.size(), tail) == 0)
    dir.replace(dir.size() - tail.size(), tail.size(), std::string(name) + "/");
  if (!dir.empty() && dir.front() != '/') {
    char buf[PATH_MAX];
    if (::getcwd(buf, sizeof buf)) dir = std::string(buf) + "/" + dir;
  }
  return dir;
}

void PrintTo(const CourseCase& c, std::ostream* os) { *os << c.name; }

class OtherCoursesTest : public ::testing::TestWithParam<CourseCase> {};

TEST_P(OtherCoursesTest, StartUpLoadersReadTheCourse) {
  const CourseCase& c = GetParam();
  StartUpState keep;
  ResetStartUpEnd();
  SetStartUpEndHook({});
  UserDir.clear();
  LangDir = "Lang_lum\\0\\";
  testing_support::MessageCatcher messages;
  ASSERT_NO_THROW({
    StartUpSettings(CourseFolder(c.folder));
    ReadOptionsFile();
    LoadCourseItems();
    LoadDialogues();
    ReadSubstitutions();
    ReadCrosswords();
    ReadComprehension();
    ReadFeedbackFlags();
    ReadIntroRecords();
    ReadIntroSentences();
    ReadLessonIndex();
    LoadSbAll();
    LoadTextCatalogue();
  });
  for (const auto& m : messages.messages) ADD_FAILURE() << "message: " << m.text.toStdString();
  EXPECT_TRUE(messages.messages.empty());

  EXPECT_EQ(InstallLanguage, c.language);
  EXPECT_EQ(CourseLanguage, c.language);
  EXPECT_EQ(CourseCharset, c.charset);
  EXPECT_GE(SbAllTable.Count, 30);
  EXPECT_GE(CourseItemTable.Count, SbAllTable.Count);
  EXPECT_EQ(DialogueCount, 2);
  EXPECT_EQ(CrosswordTable.Count, 1);
  EXPECT_EQ(ComprehensionTable.Count, 2);
  EXPECT_GE(IntroSentenceTable.Count, 4);
  EXPECT_GT(TextCatalogue.Count, 0);
  for (const WordCase& w : c.words) {
    const int i = FindSbAll(w.key);
    ASSERT_GT(i, 0) << w.key;
    EXPECT_EQ(SbAllTable.Text[static_cast<size_t>(i)], w.text) << w.key;
  }
  // The exercises of the topic files, as a first sign-in lists them, and
  // the items their word sets name.
  ASSERT_NO_THROW(BuildCatalogue());
  EXPECT_GE(ExerciseInfoTable.Count, 7);
  for (int id = 12; id <= 28; ++id) EXPECT_GT(IndexOfItemId(id), 0) << id;

  // A word's alternatives and its note hold words, never a stray number:
  // the note shows under every answer, and an alternative is taken as
  // right when typed.
  auto bareNumber = [](const std::string& f) {
    return !f.empty() && f.find_first_not_of("0123456789") == std::string::npos;
  };
  for (int i = 1; i <= CourseItemTable.Count; ++i) {
    const TCourseItem& it = CourseItemTable[i];
    EXPECT_FALSE(bareNumber(it.Field3.str())) << it.Id << " alternatives " << it.Field3.str();
    EXPECT_FALSE(bareNumber(it.Field4.str())) << it.Id << " note " << it.Field4.str();
  }

  ASSERT_GE(DialogueTable[1].LineCount, 1);
  EXPECT_EQ(DialogueTable[1].Texts[1].rfind(c.dialogueStart, 0), 0u) << DialogueTable[1].Texts[1];
  EXPECT_EQ(DialogueTable[static_cast<size_t>(c.dialogue)].Translations[static_cast<size_t>(c.line)],
            testing_support::Cp1250(c.translation));
}

// Word bank lines hold escapes ("caf^e", "#l#j#v") or letters that code
// pages 1250 and 1252 share; dialogues hold the letters themselves.
INSTANTIATE_TEST_SUITE_P(
    Courses, OtherCoursesTest,
    ::testing::Values(
        CourseCase{"French", "program-fr", 3, 0,
                   {{"000012", "le caf\xE9"},
                    {"000009", "la m\xE8re"},
                    {"000006", "la fen\xEAtre"},
                    {"000029", "l'\xE9t\xE9"},
                    {"000036", "le gar\xE7on"},
                    {"000039", "le th\xE9\xE2tre"}},
                   "Marie: Bonjour ! Un billet pour Lyon, s'il vous pla\xEEt.", 1, 2,
                   "W jedną stronę czy powrotny?"},
        CourseCase{"Russian", "program-ru", 6, 204,
                   {{"000001", "\xE4\xEE\xEC"},
                    {"000023", "\xF1\xE0\xEC\xEE\xEB\xB8\xF2"},
                    {"000042", "\xA8\xEB\xEA\xE0 \xF3 \xC1\xEE\xEB\xFC\xF8\xEE\xE3\xEE \xF2\xE5\xE0\xF2\xF0\xE0"},
                    {"000043", "\xD5\xEE\xF0\xEE\xF8\xEE! \xDD\xF2\xEE \xDE\xEB\xFF \xE8 \xC6\xE0\xED\xED\xE0."}},
                   "\xCE\xEB\xFC\xE3\xE0: \xC7\xE4\xF0\xE0\xE2\xF1\xF2\xE2\xF3\xE9\xF2\xE5!", 2, 1,
                   "Dzień dobry! Co podać?"}),
    [](const ::testing::TestParamInfo<CourseCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
