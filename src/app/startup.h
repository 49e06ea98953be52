// Loading all course data at start-up, in a fixed order.
#pragma once
#include <string>

// Runs the loaders of the main window's creation handler in order. A loader
// that throws stops the sequence; the exception goes to the caller, which
// reports it.
void RunStartUpSequence();

// The course tables of the start-up sequence, every loader from
// LoadCourseItems to LoadTextCatalogue (ExeDir, ProgramDir, CourseLanguage
// and LangDir set), one after the other; a loader that throws ends the
// sequence and its exception goes to the caller.
void LoadCourseData();

// The folder start-up treats as the program's own; empty (the default)
// means the executable's folder. Tests point it at a course.
void SetStartUpFolder(const std::string& folder);

// Rewrites the signed-in learner's catalogue ("cw_info.txt").
void SaveLearnerCatalogue();
