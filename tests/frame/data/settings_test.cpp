/*
 * The start-up and options readers are run on files written to a temporary program folder, and the
 * globals they fill are checked. StartUpSettings chains the readers and reports trouble through a
 * message, an end request and a hook, while the later tests call single readers to pin down their
 * fields, limits and errors. The readers find their files through ExeDir, UserDir and
 * CourseLanguage, so these must be set before a call. Start-up also changes the current folder,
 * which is why the fixture saves the process state and puts it back.
 */
#include "frame/globals.h"
#include "frame/data/settings.h"
#include "platform/exception.h"
#include "platform/paths.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <functional>
#include <regex>
#include <string>
#include <vector>

using testing_support::MessageCatcher;
using testing_support::TempDir;

namespace {

// The last line gets a break too, so a list of n entries makes a file of exactly n lines. The
// tests that name a line or shorten a file rely on that.
std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

const char* const kLumIni = "[Lexavo 4.0]\r\nZ:\\\r\n3;\r\n1;\r\n2;\r\n3;\r\nKot;\r\nPies;\r\n";
const char* const kProfile = "Lexavo - angielski\r\n1\r\n0\r\n-\r\n-\r\n-\r\n";

// Each test gets its own program folder; the current folder and the globals
// the readers fill are put back afterwards.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char buf[PATH_MAX];
    // StartUpSettings moves the process into the test folder. Without the old folder at hand the
    // later tests would run from a place that no longer exists, so a failure here stops the test.
    ASSERT_NE(::getcwd(buf, sizeof buf), nullptr);
    cwd_ = buf;
    savedProgramFolder_ = platform::ProgramFolder();
    savedFolders_ = {ExeDir, ProgramDir, DataDir, DataDir2, UserDir};
    savedLanguages_ = {InstallLanguage, CourseLanguage, CourseCharset};
    savedPlural_ = PluralSwitch;
    // The end request outlives a call to StartUpSettings, so one left by an earlier test would be
    // taken for the result of this one.
    ResetStartUpEnd();
    SetStartUpEndHook({});
    ExeDir = dir.path();
    // An empty user folder means that nobody has signed in, and ReadOptionsFile then looks in the
    // program folder.
    UserDir.clear();
    CourseLanguage = 1;
    InstallLanguage = 1;
    RepetitionSetFlag = false;
  }
  void TearDown() override {
    // The current folder is left first, because the temporary folder is removed when the fixture's
    // members are destroyed, after TearDown.
    ASSERT_EQ(::chdir(cwd_.c_str()), 0);
    platform::SetProgramFolder(savedProgramFolder_);
    ResetStartUpEnd();
    SetStartUpEndHook({});
    RepetitionSetFlag = false;
    UserSettings = TUserSettings();
    GroupNameTable = TGroupNameTable();
    SubstitutionPairs = TSubstitutionPairs();
    // The index order must match the list filled in SetUp: ExeDir, ProgramDir, DataDir, DataDir2,
    // UserDir. A folder added to one place has to be added to the other.
    ExeDir = savedFolders_[0];
    ProgramDir = savedFolders_[1];
    DataDir = savedFolders_[2];
    DataDir2 = savedFolders_[3];
    UserDir = savedFolders_[4];
    InstallLanguage = savedLanguages_[0];
    CourseLanguage = savedLanguages_[1];
    CourseCharset = savedLanguages_[2];
    PluralSwitch = savedPlural_;
    // The font name is not saved in SetUp. It is set to the one name ReadProfile is seen to give,
    // since a test below clears it.
    CourseFontName = "Verdana";
  }
  // The slash is added so that the result can be compared with dir.path(), which ends in one. If
  // the folder cannot be read the result is empty and such a comparison fails.
  std::string CurrentFolder() const {
    char buf[PATH_MAX];
    return ::getcwd(buf, sizeof buf) ? std::string(buf) + "/" : std::string();
  }
  TempDir dir;
  // Collects the messages a reader shows, so that a test can count them and compare their texts.
  MessageCatcher messages;

 private:
  std::string cwd_;
  std::string savedProgramFolder_;
  std::array<std::string, 5> savedFolders_;
  std::array<int, 3> savedLanguages_{};
  bool savedPlural_ = false;
};

// ---- StartUpSettings, "lum_40.ini", "prof_lum40.txt" -------------------------

TEST_F(SettingsTest, StartUpReadsTheSystemFilesOfTheGivenFolder) {
  dir.Write("lum_40.ini", kLumIni);
  dir.Write("prof_lum40.txt", kProfile);
  dir.Write("gga.txt", Lines({"3=1=x=Podróże=podroze="}));
  dir.Write("ss.t", Lines({"colour=color"}));
  std::vector<StartUpEnd> hookCalls;
  // The hook is expected to stay silent here; it is set so that an unwanted end request would show
  // up in hookCalls.
  SetStartUpEndHook([&](StartUpEnd e) { hookCalls.push_back(e); });

  StartUpSettings(dir.path());

  EXPECT_TRUE(messages.messages.empty());
  EXPECT_TRUE(hookCalls.empty());
  EXPECT_EQ(StartUpEndRequest(), StartUpEnd::None);
  EXPECT_EQ(ExeDir, dir.path());
  EXPECT_EQ(ProgramDir, ExeDir);
  EXPECT_EQ(CurrentFolder(), dir.path());
  EXPECT_EQ(platform::ProgramFolder(), dir.path());
  // Line 2 names a drive; the data always lies beside the program.
  EXPECT_EQ(DataDir, dir.path() + "On_CD\\");
  EXPECT_EQ(DataDir2, DataDir);
  EXPECT_EQ(InstallLanguage, 3);
  EXPECT_EQ(ResultMarkVoiceCounts[1], 1);
  EXPECT_EQ(ResultMarkVoiceCounts[2], 2);
  EXPECT_EQ(ResultMarkVoiceCounts[3], 3);
  EXPECT_EQ(AnimationFolders[1], "Kot");
  EXPECT_EQ(AnimationFolders[2], "Pies");
  EXPECT_EQ(CourseLanguage, 1);
  EXPECT_EQ(CourseFontName, "Verdana");
  EXPECT_EQ(CourseCharset, 238);
  EXPECT_FALSE(PluralSwitch);
  // The group file was chosen by the course language, so the profile has to be read before the
  // group names.
  ASSERT_EQ(GroupNameTable.Count, 1);
  EXPECT_EQ(SubstitutionPairs.Count, 1);
}

TEST_F(SettingsTest, FolderWithoutSeparatorGetsOne) {
  dir.Write("lum_40.ini", kLumIni);
  dir.Write("prof_lum40.txt", kProfile);
  std::string folder = dir.path();
  // dir.path() ends with a separator, and taking it off gives the form under test.
  folder.pop_back();
  StartUpSettings(folder);
  // The separator added is a backslash even though the folder is a real one with slashes. Code
  // that passes such names to the system must resolve them first, as the last check does; that
  // check also shows that upper and lower case do not matter.
  EXPECT_EQ(ExeDir, folder + "\\");
  EXPECT_EQ(DataDir, folder + "\\On_CD\\");
  EXPECT_EQ(CurrentFolder(), dir.path());
  // Names built on the folders resolve to the real files.
  EXPECT_FALSE(platform::Resolve(ExeDir + "LUM_40.INI").empty());
}

TEST_F(SettingsTest, MissingLumIniEndsAtOnceAndReadsNothingMore) {
  // The profile asks for language 6, so the value 2 set below would change if start-up read on
  // after the missing lum_40.ini.
  dir.Write("prof_lum40.txt", Lines({"x", "6", "1"}));
  std::vector<StartUpEnd> hookCalls;
  SetStartUpEndHook([&](StartUpEnd e) { hookCalls.push_back(e); });
  CourseLanguage = 2;

  StartUpSettings(dir.path());

  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, QString::fromUtf8("Brak plików systemowych, proszę powtórzyć instalację programu!"));
  EXPECT_EQ(StartUpEndRequest(), StartUpEnd::EndNow);
  // The hook is called once, with the same value the request holds.
  EXPECT_EQ(hookCalls, std::vector<StartUpEnd>{StartUpEnd::EndNow});
  EXPECT_EQ(CourseLanguage, 2) << "the profile must not be read after the end was asked for";
}

TEST_F(SettingsTest, MissingProfileAsksForTerminationButStartUpGoesOn) {
  dir.Write("lum_40.ini", kLumIni);
  dir.Write("gga.txt", Lines({"3=1=x=Podróże=podroze="}));
  dir.Write("ss.t", Lines({"a=b"}));

  // Without a profile the course language stays at the 1 from SetUp, and that is why gga.txt is
  // still the group file read.
  StartUpSettings(dir.path());

  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, QString::fromUtf8("Brak plików systemowych programu!"));
  // This is the milder request: Terminate lets the remaining files load, whereas EndNow in the
  // test above stops the reading.
  EXPECT_EQ(StartUpEndRequest(), StartUpEnd::Terminate);
  EXPECT_EQ(GroupNameTable.Count, 1);
  EXPECT_EQ(SubstitutionPairs.Count, 1);
}

TEST_F(SettingsTest, LumIniConversionErrorsNameFileAndLine) {
  struct Case {
    const char* content;
    const char* where;
  };
  // The last case has five lines. The missing sixth reads as empty, which is no integer, so the
  // error names a line the file does not have.
  const Case cases[] = {
      {"t\r\nd\r\nx;\r\n1;\r\n1;\r\n1;\r\n", "lum_40.ini, line 3"},   // first character not a digit
      {"t\r\nd\r\n\r\n1;\r\n1;\r\n1;\r\n", "lum_40.ini, line 3"},     // empty line 3
      {"t\r\nd\r\n1\r\n1;\r\nzz;\r\n1;\r\n", "lum_40.ini, line 5"},  // not an integer
      {"t\r\nd\r\n1\r\n1;\r\n1;\r\n", "lum_40.ini, line 6"},         // shorter than six lines
  };
  for (const Case& c : cases) {
    dir.Write("lum_40.ini", c.content);
    testing_support::ExpectErrorNaming<EConvertError>([] { ReadLumIni(); }, c.where);
  }
}

TEST_F(SettingsTest, LumIniFirstCharacterOfLine3AndShortAnimationLines) {
  // Lines 7 and 8 are missing: they read as empty.
  dir.Write("lum_40.ini", "t\r\nd\r\n25 x\r\n 4;\r\n0;\r\n12;\r\n");
  ReadLumIni();
  // Only the first character of "25 x" counts, so the language is 2 and the rest of the line is
  // ignored. The voice counts are read as whole numbers up to the semicolon, with blanks trimmed:
  // " 4;" gives 4 and "12;" gives 12.
  EXPECT_EQ(InstallLanguage, 2);
  EXPECT_EQ(ResultMarkVoiceCounts[1], 4);
  EXPECT_EQ(ResultMarkVoiceCounts[3], 12);
  EXPECT_EQ(AnimationFolders[1], "");
  EXPECT_EQ(AnimationFolders[2], "");
}

TEST_F(SettingsTest, ProfileLanguageAndCharset) {
  struct Case {
    std::string content;
    int language;
    int charset;
    bool plural;
  };
  // Language 0 and an empty line both become 1. The character set follows the language: 238 for 1
  // and 2, 0 for 3 to 5, and 204 for 6.
  const Case cases[] = {
      {Lines({"t", "0", "0"}), 1, 238, false},
      {Lines({"t", "", "1"}), 1, 238, true},
      {Lines({"t", "2", "0"}), 2, 238, false},
      {Lines({"t", "3", "0"}), 3, 0, false},
      {Lines({"t", "4", "0"}), 4, 0, false},
      {Lines({"t", "5", "0"}), 5, 0, false},
      {Lines({"t", "6", "1", "-", "-", "-"}), 6, 204, true},
      // A line past the end keeps the previous line's text: line 3 is "1" again.
      {Lines({"t", "1"}), 1, 238, true},
  };
  for (const Case& c : cases) {
    dir.Write("prof_lum40.txt", c.content);
    // Cleared so that the check below proves the reader sets the name for each language, and does
    // not just find it left over.
    CourseFontName.clear();
    ReadProfile();
    EXPECT_EQ(CourseLanguage, c.language) << c.content;
    EXPECT_EQ(CourseCharset, c.charset) << c.content;
    EXPECT_EQ(PluralSwitch, c.plural) << c.content;
    EXPECT_EQ(CourseFontName, "Verdana");
  }
  // A language given as a word is an error and does not fall back to 1 as an empty line does.
  dir.Write("prof_lum40.txt", Lines({"t", "angielski", "0"}));
  EXPECT_THROW(ReadProfile(), EConvertError);
}

// ---- Group names --------------------------------------------------------------

TEST_F(SettingsTest, GroupNamesFieldsShortLinesAndLookup) {
  // The fields are id, flag, one unused, name and folder, each closed by "=". These names are
  // written without conversion and come back byte for byte.
  dir.Write("gga.txt", Lines({
                           "  12 = 1 =x= Podróże =podroze=  ",
                           "short=1",    // 7 characters or fewer: skipped
                           "",
                           "7==unused=Praca=praca=extra",
                           "12=0=x=Duplikat=dup=",
                       }));
  ReadGroupNames();
  // The second entry with id 12 is stored as well; duplicates are settled in the lookup and not in
  // the reading.
  ASSERT_EQ(GroupNameTable.Count, 3);
  const TGroupNameEntry& a = GroupNameTable.Items[1];
  EXPECT_EQ(a.Id, 12);
  EXPECT_EQ(a.Flag, 1);
  EXPECT_EQ(a.Name, "Podróże");
  EXPECT_EQ(a.Folder, "podroze");
  EXPECT_EQ(GroupNameTable.Items[2].Id, 7);
  EXPECT_EQ(GroupNameTable.Items[2].Flag, 0);  // an empty flag field is 0
  EXPECT_EQ(GroupNameTable.Items[2].Name, "Praca");

  std::string out = "unchanged";
  GroupName(12, out);
  EXPECT_EQ(out, "Podróże");  // the first of two entries with the id
  GroupName(7, out);
  EXPECT_EQ(out, "Praca");
  out = "unchanged";
  GroupName(99, out);
  // An unknown id leaves the caller's text alone, so a caller that wants an empty name must clear
  // the string first.
  EXPECT_EQ(out, "unchanged");
}

TEST_F(SettingsTest, GroupFilePerLanguageAndCapacity) {
  std::vector<std::string> many;
  // Ids run along with the line numbers, so entry 100 having id 100 shows that the table keeps the
  // first lines and cuts the end of the 130.
  for (int i = 1; i <= 130; ++i) many.push_back(std::to_string(i) + "=1=x=Grupa " + std::to_string(i) + "=g=");
  dir.Write("ggf.txt", Lines(many));
  dir.Write("gga.txt", Lines({"1=1=x=English=e="}));

  CourseLanguage = 3;
  ReadGroupNames();
  EXPECT_EQ(GroupNameTable.Count, GroupNameCapacity);
  EXPECT_EQ(GroupNameTable.Items[100].Id, 100);

  // The table is full from the French file, so a count of 0 proves that it is emptied even when
  // there is no file to read. The English file lies in the folder and must not be used in its
  // place.
  CourseLanguage = 5;  // Italian has no group file
  ReadGroupNames();
  EXPECT_EQ(GroupNameTable.Count, 0);

  CourseLanguage = 2;  // "ggn.txt" is missing: an empty table, no message
  ReadGroupNames();
  EXPECT_EQ(GroupNameTable.Count, 0);
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(SettingsTest, MalformedGroupLinesNameFileAndLine) {
  dir.Write("gga.txt", Lines({"1=1=x=Dobra=d=", "abc=1=x=Zla=z="}));
  testing_support::ExpectErrorNaming<EConvertError>([] { ReadGroupNames(); }, "gga.txt, line 2");
  // The good line before the error stays in the table, so a caller that catches the error finds a
  // partly filled table.
  EXPECT_EQ(GroupNameTable.Count, 1);

  // Fewer than five "=": the fields that have both ends are read, the rest
  // are empty, and the reading goes on. Without any "=" the id is empty,
  // which is no integer.
  dir.Write("gga.txt", Lines({"1=1=x=Dobra=d=", "", "2=1=x=Brak konca", "3=0=x=Potem=p=", "4 = bez pol"}));
  ReadGroupNames();
  // Five lines give four entries, as the blank one is skipped. In "2=1=x=Brak konca" the name has
  // no closing "=" and is left empty; in "4 = bez pol" just the id is closed, so the flag reads as
  // 0.
  ASSERT_EQ(GroupNameTable.Count, 4);
  EXPECT_EQ(GroupNameTable.Items[2].Id, 2);
  EXPECT_EQ(GroupNameTable.Items[2].Flag, 1);
  EXPECT_EQ(GroupNameTable.Items[2].Name, "");
  EXPECT_EQ(GroupNameTable.Items[3].Name, "Potem");
  EXPECT_EQ(GroupNameTable.Items[4].Id, 4);
  EXPECT_EQ(GroupNameTable.Items[4].Flag, 0);
  dir.Write("gga.txt", Lines({"1=1=x=Dobra=d=", "bez znaku rownosci"}));
  testing_support::ExpectErrorNaming<EConvertError>([] { ReadGroupNames(); }, "gga.txt, line 2");
}

// ---- "ss.t" ---------------------------------------------------------------------

TEST_F(SettingsTest, SubstitutionPairsKeepThirtyAndSkipLinesWithoutEquals) {
  // The first line has no "=" and is skipped. The next three are pairs, split at the first "=", so
  // "a=b=c" gives "a" and "b=c", and an empty left side is allowed.
  std::vector<std::string> lines = {"no pair here", " colour = color ", "=x", "a=b=c"};
  for (int i = 1; i <= 40; ++i) lines.push_back("from" + std::to_string(i) + "=to" + std::to_string(i));
  dir.Write("ss.t", Lines(lines));
  ReadSubstitutionPairs();
  ASSERT_EQ(SubstitutionPairs.Count, SubstitutionPairCapacity);
  EXPECT_EQ(SubstitutionPairs.Items[1].From, " colour ");  // nothing is trimmed
  EXPECT_EQ(SubstitutionPairs.Items[1].To, " color ");
  EXPECT_EQ(SubstitutionPairs.Items[2].From, "");
  EXPECT_EQ(SubstitutionPairs.Items[2].To, "x");
  EXPECT_EQ(SubstitutionPairs.Items[3].From, "a");
  EXPECT_EQ(SubstitutionPairs.Items[3].To, "b=c");
  // Three pairs come before "from1", which is therefore entry 4, and entry 30 is "from27". The
  // rest of the list is cut off.
  EXPECT_EQ(SubstitutionPairs.Items[30].From, "from27");

  dir.Write("ss.t", "");
  ReadSubstitutionPairs();
  EXPECT_EQ(SubstitutionPairs.Count, 0);
  ::unlink((dir.path() + "ss.t").c_str());
  ReadSubstitutionPairs();
  // An empty file and a missing one give the same result, an empty table and no error.
  EXPECT_EQ(SubstitutionPairs.Count, 0);
}

// ---- "ustaw.txt" -------------------------------------------------------------------

void ExpectDefaults(const TUserSettings& u) {
  // Several defaults are not zero: the first line is 6, the pair flags are on and the kind chooser
  // is 12. A record filled with zeros is therefore no substitute for the defaults.
  EXPECT_EQ(u.Line1, 6);
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(u.Lines2to16[i], 0);
  EXPECT_TRUE(u.Line17);
  EXPECT_EQ(u.RepetitionOption, 0);
  for (int i = 1; i <= 7; ++i) {
    EXPECT_TRUE(u.PairFlags[i]);
    EXPECT_EQ(u.PairValues[i], 0);
  }
  EXPECT_EQ(u.RememberedGroup, 0);
  EXPECT_EQ(u.KindChooserValue, 12);
  EXPECT_TRUE(u.EngineCloseFlag);
  EXPECT_FALSE(u.MapItemsFlag);
  EXPECT_EQ(u.Lines37to38, 2);
  EXPECT_DOUBLE_EQ(u.Lines39to40, 1.2);
  EXPECT_TRUE(u.Lines41to44[1]);
  EXPECT_TRUE(u.Lines41to44[2]);
  EXPECT_FALSE(u.Lines41to44[3]);
  EXPECT_FALSE(u.Lines41to44[4]);
  EXPECT_FALSE(u.Line45);
  EXPECT_FALSE(u.Line46);
  EXPECT_TRUE(u.EngineAdviceShown);
  EXPECT_TRUE(u.NoRepetitionsRequired);
}

// A full file; `set` changes single lines (1-based).
std::string Ustaw(std::initializer_list<std::pair<int, std::string>> set) {
  std::vector<std::string> l(48, "0");
  l[0] = "3";
  l[33] = "11";
  l[36] = l[37] = "5";
  l[38] = l[39] = "2.5";
  for (const auto& [line, text] : set) l[static_cast<size_t>(line - 1)] = text;
  return Lines(l);
}

TEST_F(SettingsTest, OptionsFileMissingGivesDefaults) {
  // Both values differ from their defaults, so the test fails if a missing file leaves the old
  // settings in place.
  UserSettings.Line1 = 1;
  UserSettings.NoRepetitionsRequired = false;
  ReadOptionsFile();
  ExpectDefaults(UserSettings);
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(SettingsTest, OptionsFileIsTheProgramFolderOneBeforeSignIn) {
  dir.Write("ustaw.txt", Ustaw({{18, "2"}}));
  dir.Write("u1/ustaw.txt", Ustaw({{18, "1"}}));
  ReadOptionsFile();
  EXPECT_EQ(UserSettings.RepetitionOption, 2);
  UserDir = dir.path() + "u1\\";
  ReadOptionsFile();
  EXPECT_EQ(UserSettings.RepetitionOption, 1);
}

TEST_F(SettingsTest, OptionsFileValuesAndClamps) {
  // One changed line of the base file and the condition the settings must then meet.
  struct Case {
    int line;
    std::string text;
    std::function<bool(const TUserSettings&)> check;
  };
  const std::vector<Case> cases = {
      {1, "4", [](const TUserSettings& u) { return u.Line1 == 4; }},
      {1, "0", [](const TUserSettings& u) { return u.Line1 == 6; }},
      {1, "7", [](const TUserSettings& u) { return u.Line1 == 6; }},
      {2, "2", [](const TUserSettings& u) { return u.Lines2to16[1] == 2; }},
      {16, "3", [](const TUserSettings& u) { return u.Lines2to16[15] == 0; }},
      {5, "", [](const TUserSettings& u) { return u.Lines2to16[4] == 0; }},
      {17, "2", [](const TUserSettings& u) { return !u.Line17; }},
      {18, " 2 ", [](const TUserSettings& u) { return u.RepetitionOption == 2; }},
      {18, "3", [](const TUserSettings& u) { return u.RepetitionOption == 0; }},
      {18, "-1", [](const TUserSettings& u) { return u.RepetitionOption == 0; }},
      {19, " 1 ", [](const TUserSettings& u) { return u.PairFlags[1]; }},
      {19, "", [](const TUserSettings& u) { return u.PairFlags[1]; }},  // empty keeps the default
      {31, "x", [](const TUserSettings& u) { return !u.PairFlags[7]; }},
      {32, "77", [](const TUserSettings& u) { return u.PairValues[7] == 77; }},
      {33, "100", [](const TUserSettings& u) { return u.RememberedGroup == 100; }},
      {33, "101", [](const TUserSettings& u) { return u.RememberedGroup == 1; }},
      {34, "14", [](const TUserSettings& u) { return u.KindChooserValue == 14; }},
      {34, "9", [](const TUserSettings& u) { return u.KindChooserValue == 10; }},
      {34, "15", [](const TUserSettings& u) { return u.KindChooserValue == 10; }},
      {35, "1", [](const TUserSettings& u) { return u.EngineCloseFlag; }},
      {36, "1", [](const TUserSettings& u) { return u.MapItemsFlag; }},
      {37, "2000", [](const TUserSettings& u) { return u.Lines37to38 == 5; }},  // the second line wins
      {38, "1000", [](const TUserSettings& u) { return u.Lines37to38 == 1000; }},
      {38, "1001", [](const TUserSettings& u) { return u.Lines37to38 == 1; }},
      {40, "7.5", [](const TUserSettings& u) { return u.Lines39to40 == 4.0; }},
      {40, "0.5", [](const TUserSettings& u) { return u.Lines39to40 == 1.0; }},
      {40, "3.25", [](const TUserSettings& u) { return u.Lines39to40 == 3.25; }},
      {39, "7.5", [](const TUserSettings& u) { return u.Lines39to40 == 2.5; }},
      {44, "1", [](const TUserSettings& u) { return u.Lines41to44[4]; }},
      {46, "1", [](const TUserSettings& u) { return u.Line46; }},
      {47, "1", [](const TUserSettings& u) { return u.EngineAdviceShown; }},
      {48, "1", [](const TUserSettings& u) { return u.NoRepetitionsRequired; }},
  };
  for (const Case& c : cases) {
    // The file is written whole for each case, so a change made for one case does not reach the
    // next.
    dir.Write("ustaw.txt", Ustaw({{c.line, c.text}}));
    ReadOptionsFile();
    EXPECT_TRUE(c.check(UserSettings)) << "line " << c.line << " = '" << c.text << "'";
  }
  // The base file itself: every flag line is 0, so every flag is off.
  dir.Write("ustaw.txt", Ustaw({}));
  ReadOptionsFile();
  EXPECT_FALSE(UserSettings.Line17);
  EXPECT_FALSE(UserSettings.PairFlags[1]);
  EXPECT_FALSE(UserSettings.Lines41to44[1]);
  EXPECT_FALSE(UserSettings.NoRepetitionsRequired);
  EXPECT_EQ(UserSettings.KindChooserValue, 11);
}

TEST_F(SettingsTest, OptionsFileDecimalCommaFailsNamingTheLine) {
  // The decimal sign is a point whatever the language of the course, so a comma makes the text no
  // number. It is refused and not clamped, because limits apply to numbers that could be read.
  dir.Write("ustaw.txt", Ustaw({{40, "7,5"}}));
  testing_support::ExpectErrorNaming<EConvertError>([] { ReadOptionsFile(); }, "ustaw.txt, line 40");
  dir.Write("ustaw.txt", Ustaw({{34, "dwanaście"}}));
  testing_support::ExpectErrorNaming<EConvertError>([] { ReadOptionsFile(); }, "ustaw.txt, line 34");
}

TEST_F(SettingsTest, ShortOptionsFileRepeatsItsLastLine) {
  // Lines 19 onwards read the text of line 18 ("1") again.
  std::vector<std::string> l(18, "0");
  l[0] = "2";
  l[17] = "1";
  dir.Write("ustaw.txt", Lines(l));
  ReadOptionsFile();
  EXPECT_EQ(UserSettings.Line1, 2);
  EXPECT_EQ(UserSettings.RepetitionOption, 1);
  EXPECT_TRUE(UserSettings.PairFlags[7]);
  EXPECT_EQ(UserSettings.PairValues[7], 1);
  EXPECT_EQ(UserSettings.RememberedGroup, 1);
  EXPECT_EQ(UserSettings.KindChooserValue, 10);
  EXPECT_EQ(UserSettings.Lines37to38, 1);
  EXPECT_DOUBLE_EQ(UserSettings.Lines39to40, 1.0);
  EXPECT_TRUE(UserSettings.Line46);
  EXPECT_TRUE(UserSettings.NoRepetitionsRequired);

  // An empty file: line 1 reads empty, which is no number.
  dir.Write("ustaw.txt", "");
  // There is no earlier line to repeat here, and unlike a missing file an empty one does not give
  // the defaults.
  EXPECT_THROW(ReadOptionsFile(), EConvertError);
}

TEST_F(SettingsTest, RepetitionModeRule) {
  struct Case {
    int option;
    bool noRepetitions;
    bool setFlag;
    int expected;
  };
  // Options 0, 1 and 2 give modes 1, 2 and 4, and an unknown option such as 5 gives 1. When no
  // repetitions are required the mode is 1 as well, unless RepetitionSetFlag is on: option 2 then
  // gives 4 again.
  const Case cases[] = {
      {0, false, false, 1}, {1, false, false, 2}, {2, false, false, 4},
      {1, true, false, 1},  {2, true, false, 1},  {1, true, true, 2},
      {2, true, true, 4},   {0, true, true, 1},   {5, false, true, 1},
  };
  for (const Case& c : cases) {
    // RepetitionMode takes no arguments and works from these three globals, so all of them are set
    // anew for each case.
    UserSettings.RepetitionOption = c.option;
    UserSettings.NoRepetitionsRequired = c.noRepetitions;
    RepetitionSetFlag = c.setFlag;
    EXPECT_EQ(RepetitionMode(), c.expected) << c.option << " " << c.noRepetitions << " " << c.setFlag;
  }
}

TEST(DateFormat, YearMonthDayWithDashes) {
  // Month and day are padded to two digits, so dates written this way sort as text in the order of
  // time.
  EXPECT_EQ(FormatDate(2026, 3, 7), "2026-03-07");
  EXPECT_EQ(FormatDate(1999, 12, 31), "1999-12-31");
  // Today's date changes from run to run, so just its form is checked. regex_match must cover the
  // whole string, which rules out a time or blanks after the date.
  EXPECT_TRUE(std::regex_match(TodayString(), std::regex(R"(\d{4}-\d{2}-\d{2})")));
}

}  // namespace
