// Word sets and the services of the word and sentence exercises: reading a
// word-set file into the shared selection of course items, mapping the
// selection to positions in the course item table, the Polish names of the
// exercise kinds, the learner's list of recently opened word sets ("cw.b")
// and the normalisation that makes a typed answer comparable with the model.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int SelectedItemCapacity = 300;

struct TSelectedItems {
  int32_t Count = 0;
  std::array<int32_t, SelectedItemCapacity + 1> Ids{};  // [1..Count], distinct, >= 1
};

extern TSelectedItems SelectedItems;
// Positions in CourseItemTable of the selected items, [1..SelectedItems.Count]
// after MapSelectedItems.
extern std::array<int32_t, SelectedItemCapacity + 1> ExerciseItemList;

// Header values of the word set read last.
extern std::string WordSetTitle;        // line 3
extern std::string WordSetDescription;  // line 4
extern std::string WordSetNote;         // line 5
extern std::string WordSetPicture;      // line 6 with ".bmp" made ".jpg"

extern std::string CurrentWordSetFile;  // set by the chooser
extern unsigned char WordSetLoaded;     // 1 once a set is mapped
// The engine's exercise kind; reading a word set resets it to 0.
extern int CurrentKind;

// Reads a word-set file: lines 1-2 ignored, 3 title, 4 description, 5 note,
// 6 picture, then one item id per line (blank lines skipped, ids below 1
// and repeats dropped, at most 300). A missing file throws EInOutError; a
// line that is not a number throws EConvertError naming the file and line
// (the ids read before it stay).
void ReadExerciseFile(const std::string& path);

// Fills ExerciseItemList with the table positions of SelectedItems; ids
// not in the table leave holes that the last entries fill. Sets
// WordSetLoaded and the repetition flag of the settings.
void MapSelectedItems();

// The Polish name of an engine exercise kind (interface bytes); "" for
// kinds without one.
std::string ExerciseTypeName(int kind);

// ---- Recently opened word sets ("cw.b") ----------------------------------

constexpr int LastOpenedCapacity = 1000;
constexpr int LastOpenedRecordSize = 216;

struct TLastOpened {
  std::string File;  // lower case, up to 200 characters
  double Opened = 0; // date-time serial
  int32_t Number = 0;
  std::array<uint8_t, LastOpenedRecordSize> Raw{};  // the record as read
};

struct TLastOpenedTable {
  int Count = 0;
  std::array<TLastOpened, LastOpenedCapacity + 1> Items;  // [1..Count]
};

extern TLastOpenedTable LastOpenedTable;

std::array<uint8_t, LastOpenedRecordSize> EncodeLastOpened(const TLastOpened& r);
TLastOpened DecodeLastOpened(const uint8_t* bytes);

// Count := 0, then reads UserDir + "cw.b" when it exists. A file that
// cannot be read whole (unreadable, not a multiple of 216 bytes, more than
// 1000 records) keeps the records it could read and is never written back.
void ReadLastOpened();
// Rewrites UserDir + "cw.b" atomically; false when refused (the list did
// not load whole) or when the write failed (with a message).
bool WriteLastOpened();
// Records CurrentWordSetFile (lower-cased in place) as opened now with the
// number; a full list gives up its oldest entry.
void NoteOpened(int number);
// "Ostatnio otwarte: <date time>. " for a path in the list (any letter
// case), else "".
std::string LastOpenedText(const std::string& path);

// The current local date and time as a date-time serial.
double NowDateTimeSerial();
// "yyyy-mm-dd hh:mm:ss" of a date-time serial.
std::string DateTimeText(double serial);

// ---- Answer normalisation ---------------------------------------------------

// Blanks before each separator vanish, one blank follows it, and (for the
// blank itself) runs of blanks collapse to one.
std::string NormalizeAround(std::string_view text, std::string_view separator);
// Trim, then NormalizeAround with " ", ",", ";", ".", "!", ":" and "-".
std::string NormalizeAnswer(std::string_view text);
// Removes every "<" and ">", then collapses runs of blanks.
std::string RemoveAngleBrackets(std::string_view text);
