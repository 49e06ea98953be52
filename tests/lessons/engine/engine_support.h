// Course items made by hand and the built demo course, for the tests of the
// word and sentence engine.
#pragma once
#include "frame/data/course_items.h"
#include "frame/globals.h"
#include "frame/data/settings.h"
#include "frame/data/word_sets.h"
#include "support/testsupport.h"

#include <string>
#include <vector>

namespace engine_test {

// One course item; the texts are literals, which outlive the table.
struct Item {
  int id = 1;
  int partOfSpeech = 1;
  const char* text = "word";
  const char* altTranslation = "słowo";
  const char* recording = "";
  const char* plural = "";
  const char* alternatives = "";
  int group = 1;
  const char* note = "";
  const char* translation = nullptr;  // when set, differs from the second translation
};

inline TCourseItem Make(const Item& i) {
  TCourseItem it;
  it.Id = i.id;
  it.PartOfSpeech = i.partOfSpeech;
  it.Text = i.text;
  it.Translation = it.AltTranslation = i.altTranslation;
  it.Recording = i.recording;
  it.Work1 = i.plural;
  it.Field3 = i.alternatives;
  it.Group = i.group;
  it.Field4 = i.note;
  if (i.translation) it.Translation = i.translation;
  return it;
}

// English course, no plural switch, settings as a fresh "ustaw.txt" gives.
inline void ResetSettings() {
  CourseLanguage = 1;
  PluralSwitch = false;
  UserSettings = TUserSettings();
  RepetitionSetFlag = false;
}

// Puts the items in the course table and selects and maps all of them as
// the word set.
inline void UseSet(const std::vector<Item>& items) {
  CourseItemTable.Items.assign(items.size() + 1, TCourseItem());
  CourseItemTable.Count = static_cast<int>(items.size());
  SelectedItems.Count = 0;
  for (size_t k = 0; k < items.size(); ++k) {
    CourseItemTable.Items[k + 1] = Make(items[k]);
    SelectedItems.Ids[k + 1] = items[k].id;
    ++SelectedItems.Count;
  }
  MapSelectedItems();
}

// The built English demo course: its folders, profile, settings and items.
inline void LoadDemoCourse() {
  ExeDir = ProgramDir = testing_support::ProgramDir();
  DataDir = ExeDir + "On_CD\\";
  LangDir = "Lang_lum\\0\\";
  UserDir.clear();
  testing_support::MessageCatcher quiet;
  ReadProfile();
  ReadOptionsFile();
  RepetitionSetFlag = false;
  LoadCourseItems();
}

// Reads and maps a word set of the demo course.
inline void UseDemoSet(const std::string& file) {
  ReadExerciseFile(ExeDir + "cw_zestawy\\" + file);
  MapSelectedItems();
}

}  // namespace engine_test
