// The learner's exercise catalogue: one record per exercise and screen type
// code, with the date it was last done, the last percent and the number of
// attempts. Built from the control files of "Sterujace\" and the lessons of
// the introductory course at a user's first sign-in, kept in the user folder
// as "cw_info.txt" (fixed 548-byte records) and rewritten after every score.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int ExerciseInfoCapacity = 1000;
constexpr int ExerciseInfoRecordSize = 548;
// The control files a build takes, in name order.
constexpr int ControlFileCapacity = 30;

struct TExerciseInfo {
  std::string Id;       // up to 100 characters
  std::string Data;     // up to 250: the control line after its second "="
  uint8_t TypeCode = 0; // screen type code
  double LastDate = 0;  // days since 30 December 1899, whole days; 0 until done
  uint8_t LastPercent = 0;
  int32_t Attempts = 0;
  std::string Prefix;   // up to 12: the control file's name before its first "_"
  // The record as it lies in the file, for EncodeExerciseInfo and
  // DecodeExerciseInfo: fields are written over it, so the bytes that carry
  // no meaning are kept as they were read. The catalogue's own table does
  // not use it: it keeps a copy of the whole file for that (a record new to
  // the file starts blank).
  std::array<uint8_t, ExerciseInfoRecordSize> Raw{};

  TExerciseInfo();
};

struct TExerciseInfoTable {
  int32_t Count = 0;
  std::array<TExerciseInfo, ExerciseInfoCapacity + 1> Items;  // [1..Count]
};

extern TExerciseInfoTable ExerciseInfoTable;

// One record to its 548 bytes and back (little-endian, length-prefixed
// code-page strings).
std::array<uint8_t, ExerciseInfoRecordSize> EncodeExerciseInfo(const TExerciseInfo& info);
TExerciseInfo DecodeExerciseInfo(const uint8_t* bytes);

// Empties the table and fills it from ProgramDir + "Sterujace\*.txt" (in
// name order, at most 30 files) and IntroLessonTable. Does not save. A
// control file or a "G" exercise file that cannot be opened throws
// EInOutError; the table then holds what was made and is never saved.
void BuildCatalogue();

// Rewrites UserDir + "cw_info.txt" atomically with records 1..Count. Only
// records whose fields differ from the file's copy are encoded again (also
// when they were changed in the table directly); the rest of each record
// keeps the bytes the file had.
// Refuses (false) while the table is not a whole catalogue: before any
// build or load, or after one that failed. A failed write shows a message
// and leaves the old file; false.
bool SaveCatalogue();

// Reads UserDir + "cw_info.txt". A file that is missing, unreadable, not a
// multiple of 548 bytes or longer than the table's capacity shows a message
// and leaves the file untouched: the table keeps the whole records it could
// read, and is not written back. False in that case.
bool LoadCatalogue();

// True while the table holds a whole catalogue (built or loaded whole).
bool CatalogueIsWhole();

// The index of the first record with this id (exact) and type code; -1 and
// the message "Nie odnaleziono cwiczenia o podanym ID w cw_info" when none.
int FindExercise(const std::string& id, int typeCode);

// True when some record of this id, of any type code, has an attempt.
bool WasDone(const std::string& id);

// Counts an attempt with today's date and the percent as shown (only a value
// outside the record byte's 0..255 is clamped),
// then saves the catalogue (also when the record was not found).
void RecordResult(const std::string& id, int typeCode, int percent);

// The control code of a control-file line from its first character: D 100,
// P 101, S 102, Z 103, K 104, H 105, G 106, R 107, T 130; 0 for any other.
int ParseControlCode(std::string_view line);

// Today's local date as a date serial (whole days since 30 December 1899).
double TodayDateSerial();
// The date serial of a calendar date.
double DateSerial(int year, int month, int day);
