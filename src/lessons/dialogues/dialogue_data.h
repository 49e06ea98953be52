// The dialogues of the course, read once at start-up from "dialogi.txt".
// (The working lines of the dialogue being played, DialogueLines, live with
// the playback sequences in frame/sound_playback.h.)
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int DialogueCapacity = 70;
constexpr int DialogueLineCapacity = 25;

struct TDialogue {
  int32_t HeaderNumber = 0;  // header field 4 (read, not used)
  std::string_view Field3;   // header field 3 (not used)
  std::string_view Title;    // header field 2
  std::string_view Field5;   // header field 5 (not used)
  std::string_view Field1;   // header field 1 (not used)
  int32_t LineCount = 0;
  std::array<std::string_view, DialogueLineCapacity + 1> SoundNames;    // [1..LineCount]
  std::array<int32_t, DialogueLineCapacity + 1> Roles{};                // 1, 2 or 3
  std::array<std::string_view, DialogueLineCapacity + 1> Texts;         // course language, decoded
  std::array<std::string_view, DialogueLineCapacity + 1> Translations;  // Polish
  std::array<std::string_view, 6> Instructions;  // [1..5]: header fields 6..10, one per mode
};

// [1..DialogueCount]; dialogues are numbered from 1 in file order. The texts
// are views into the file's bytes, valid until the next LoadDialogues.
extern std::array<TDialogue, DialogueCapacity + 1> DialogueTable;
extern int DialogueCount;
// The dialogue shown (the number after "D_" of the exercise id).
extern int CurrentDialogue;

// Reads ProgramDir + "dialogi.txt": per dialogue a header line of ten
// "="-closed fields, then line records of four fields (sound, role, text,
// translation) up to a line "*". At most 70 dialogues of 25 lines are kept;
// further lines of a dialogue are passed over up to its "*", a dialogue
// whose "*" is missing ends with the file, and blank lines between
// dialogues are passed over. A missing file throws EInOutError; a role or
// header number that is not a number throws EConvertError naming the line.
void LoadDialogues();
