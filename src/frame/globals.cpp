/*
 * Defines the folders, language numbers and character sets that other code reads, with the values
 * they hold until something sets them, and turns a language number into its file-name letter and a
 * character set into its code page.
 */
#include "frame/globals.h"

#include "platform/codepage.h"

std::string ExeDir;
std::string ProgramDir;
std::string DataDir;
std::string DataDir2;
std::string LangDir;
std::string WorkDir;
std::string UserDir;

int InstallLanguage = 1;
int CourseLanguage = 1;
std::string CourseFontName = "Verdana";
int CourseCharset = 238;
int InterfaceCharset = 238;
bool PluralSwitch = false;

std::array<int, 4> ResultMarkVoiceCounts{};
std::array<std::string, 3> AnimationFolders;
std::array<std::string, 16> TopicNames;

char LanguageLetter(int language) {
  static const char letters[] = "anfhwr";
  // The range test comes before the index: language 3 reads letters[2], 'f', while 0 or 7 gives
  // 'a' instead of reading outside the array.
  return language >= 1 && language <= 6 ? letters[language - 1] : 'a';
}

int CourseCodePage() { return platform::CodePageForCharset(CourseCharset); }
int InterfaceCodePage() { return platform::CodePageForCharset(InterfaceCharset); }
