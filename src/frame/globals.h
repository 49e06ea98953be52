// Folders, languages and character sets fixed at start-up and read
// everywhere. Folders are kept the way course data builds names: they end
// with a backslash, and names are appended with backslashes
// (DataDir + "Gfx\\Main.bmp"); platform::Resolve turns them into real paths.
#pragma once
#include <array>
#include <string>

// Folders.
extern std::string ExeDir;      // the executable's folder
extern std::string ProgramDir;  // a copy of ExeDir
extern std::string DataDir;     // ExeDir + "On_CD\"
extern std::string DataDir2;    // the second copy of DataDir
extern std::string LangDir;     // "Lang_lum\0\" (relative)
extern std::string WorkDir;     // "" for the whole run: recordings lie in the current folder
extern std::string UserDir;     // ExeDir + user id + "\"; empty until sign-in

// Languages: 1 English, 2 German, 3 French, 4 Spanish, 5 Italian, 6 Russian.
extern int InstallLanguage;     // line 3 of "lum_40.ini"
extern int CourseLanguage;      // line 2 of "prof_lum40.txt"
extern std::string CourseFontName;
extern int CourseCharset;       // 238, 0 or 204
extern int InterfaceCharset;    // 238
extern bool PluralSwitch;

extern std::array<int, 4> ResultMarkVoiceCounts;           // [1..3]
extern std::array<std::string, 3> AnimationFolders;        // [1..2]
extern std::array<std::string, 16> TopicNames;             // [1..15], interface bytes

// The letter of a language in file names: a, n, f, h, w, r (1..6); 'a' for
// anything else.
char LanguageLetter(int language);
// The code page of the course language's text.
int CourseCodePage();
// The code page of interface text.
int InterfaceCodePage();
