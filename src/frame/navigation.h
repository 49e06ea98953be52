// The globals that the menus, the dispatch routine, the exercise screens and
// the score routine share, and the hooks through which the frame's menus
// (topic chooser, results screen) reach the dispatch routine of the
// application without depending on it. The application sets the hooks at
// start-up; an unset hook does nothing.
#pragma once
#include <functional>
#include <string>

// The exercise being shown and its screen type code (frame/type_codes.h).
extern std::string CurrentExerciseId;
extern int ExerciseTypeCode;

// The topic chosen in the topic chooser or on the results screen, 1..15.
extern int CurrentTopic;
// 1 when the entry chosen in a topic menu belongs to a sentence group ("Z").
extern int SentenceSetFlag;
// 1 after a step of an introductory lesson is opened, 0 when a menu opens
// an exercise.
extern int IntroLessonMode;

// The running counts of the exercise screens, read by the result-mark path.
extern int CorrectCount;
extern int WrongCount;
// Which screen finished last: "prez", "krzyz", "rozum" or another value.
extern std::string ScreenKindTag;

// Opens an exercise or textbook page by its exercise id.
extern std::function<void(const std::string& id)> OpenExerciseHook;
// Empties the lesson tab strips and gives them the tabs of a lesson.
extern std::function<void(int lesson)> ResetNavigationTabsHook;
// Opens one step of an introductory lesson.
extern std::function<void(int lesson, int step)> GoToScreenHook;

// Shows an information text (interface bytes) in the program's message box
// and waits until it is closed.
extern std::function<void(const std::string& text)> ShowInfoBoxHook;

// Call the hooks when set (an unset ShowInfoBoxHook gives a plain message
// box).
void CallOpenExercise(const std::string& id);
void CallShowInfoBox(const std::string& text);
void CallResetNavigationTabs(int lesson);
void CallGoToScreen(int lesson, int step);
