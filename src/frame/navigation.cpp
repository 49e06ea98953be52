/*
 * Holds the state shared by the menus and the exercise screens, and passes their requests on
 * through hooks that are tested before each call, since calling an empty std::function throws.
 */
#include "frame/navigation.h"

#include "platform/codepage.h"
#include "platform/dialogs.h"

std::string CurrentExerciseId;
int ExerciseTypeCode = 0;
int CurrentTopic = 1;
int SentenceSetFlag = 0;
int IntroLessonMode = 0;
int CorrectCount = 0;
int WrongCount = 0;
std::string ScreenKindTag;

std::function<void(const std::string& id)> OpenExerciseHook;
std::function<void(int lesson)> ResetNavigationTabsHook;
std::function<void(int lesson, int step)> GoToScreenHook;
std::function<void(const std::string& text)> ShowInfoBoxHook;

void CallOpenExercise(const std::string& id) {
  if (OpenExerciseHook) OpenExerciseHook(id);
}

void CallResetNavigationTabs(int lesson) {
  if (ResetNavigationTabsHook) ResetNavigationTabsHook(lesson);
}

void CallGoToScreen(int lesson, int step) {
  if (GoToScreenHook) GoToScreenHook(lesson, step);
}

// The one call with a fallback: without a hook the text still reaches the learner, converted by
// platform::Ui for the plain box.
void CallShowInfoBox(const std::string& text) {
  if (ShowInfoBoxHook)
    ShowInfoBoxHook(text);
  else
    platform::ShowMessage(platform::Ui(text));
}
