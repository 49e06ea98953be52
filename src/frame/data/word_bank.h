// The word bank of the course language ("Sba_lum40.txt" for English; the
// letter after "Sb" names the language): words and phrases with their
// translations and recordings, found by key. Held in parallel tables.
#pragma once
#include "frame/data/course_text.h"

#include <array>
#include <string>
#include <string_view>

constexpr int SbAllCapacity = 10000;

struct TSbAllTable {
  int Count = 0;
  // [1..Count]; texts in the file's bytes, valid until the next LoadSbAll
  std::array<TCourseText, SbAllCapacity + 1> Key;
  std::array<TCourseText, SbAllCapacity + 1> Text;         // course language, escapes decoded
  std::array<TCourseText, SbAllCapacity + 1> Translation;  // Polish
  std::array<TCourseText, SbAllCapacity + 1> WaveName;
};

extern TSbAllTable SbAllTable;

// The word-bank file name of a course language (1..6; anything else is
// English).
std::string SbAllFileName(int language);

// Reads ProgramDir + SbAllFileName(CourseLanguage). A line is
//   number key word text=translation=f=f=f=wave=
// (three blank-separated words, then the text up to the first "=", then
// six "="-closed fields: translation, three not used, the wave name).
// Each blank and "=" is searched after the one before; a line short of
// some of them gives empty fields from the first one missing on. Blank lines
// are passed over; lines past the 10,000th are not read. Throws EInOutError
// when the file cannot be opened.
void LoadSbAll();

// The index (1..Count) of the last entry whose key equals `key` exactly,
// 0 when none does.
int FindSbAll(std::string_view key);
