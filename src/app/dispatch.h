// From a choice to a running screen: OpenExercise opens an exercise or a
// textbook page by its exercise id, GoToScreen opens one step of an
// introductory lesson. Both set CurrentExerciseId and ExerciseTypeCode
// (frame/navigation.h), which the screens and the score routine read.
#pragma once
#include <string>
#include <vector>

class TForm;
class TnaviPanelLum4;

// The screens the dispatch routine can open.
enum class TScreenKind {
  Textbook,         // a textbook page ("Po_")
  Presentation,     // "P_"
  Dialogue,         // "D_"
  ExitOnly,         // "R_": the screen with only an exit label
  Crossword,        // "K_"
  Comprehension,    // "S_"
  DefinitionsTest,  // the id contains "test"
  GrammarTyping,    // "cw" with "cw_grz": the control file picks the screen
  WordEngine,       // other ids beginning "cw"
};

// One screen an id opens, with the type code set for it (-1: the code is
// left as it was) and the item its loader gets (the id with the prefix
// taken off, or the file name).
struct TDispatchStep {
  TScreenKind screen;
  int typeCode;
  std::string item;
};

// The screens an exercise id opens, in order. "Po_" and "P_" stand alone
// (after either, the later rules still run, on the id without "P_"); the
// other rules form one chain in which the first match wins. An id that
// matches no rule gives no step. sentenceSet selects 205 over 200.
std::vector<TDispatchStep> PlanExercise(const std::string& id, bool sentenceSet);

// The grammar typing screen chosen by characters 6 and 7 of a control
// file's first line: 30 table typing (210), 31 gap-fill by typing (211), 35
// gap-fill by choice (212); 0 for anything else (nothing is opened).
int GrammarTypeCode(int controlValue);

// The screen of an introductory step's type code; nullptr for a code that
// opens no screen of its own (6 and 7 go through OpenExercise).
TForm* IntroScreenFor(int typeCode, int installLanguage);

// The 13 screens with a lesson tab strip, the lesson dialogue first.
std::vector<TForm*> TabbedScreens();
// A screen's lesson tab strip; nullptr for a screen without one.
TnaviPanelLum4* TabStripOf(TForm* screen);

// Opens an exercise by id. A loader's failure is reported in a message box
// and the screens opened before it stay.
void OpenExercise(const std::string& id);
void GoToScreen(int lesson, int step);
void ResetNavigationTabs(int lesson);
void CopyTabSelection(TnaviPanelLum4* source, TnaviPanelLum4* target);

// The introductory-course screen now shown by GoToScreen (or none).
extern TForm* CurrentScreen;
extern int CurrentLesson;
extern int CurrentStep;
// 1 once the help page was opened (kept by the textbook window).
extern int HelpShown;

// The address of the maker's web page.
extern const char* const MakerWebPage;

// Opens the help page in the textbook window.
void OpenHelpPage();

// Connects the frame's menus (topic chooser, results screen, message box)
// to these routines.
void InstallDispatch();
