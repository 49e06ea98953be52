/*
 * Keeps the learner's results in a table of fixed-size records, counted from 1, and stores it as
 * one file. BuildCatalogue fills the table from the control files and intro lessons, LoadCatalogue
 * reads it back, and RecordResult changes one record and saves the whole table. The flag g_whole
 * ties them together: it is false during a fill and stays false when the fill fails, and
 * SaveCatalogue then writes nothing, so a partial table cannot replace the learner's file.
 */
#include "frame/catalogue.h"

#include "frame/course_items.h"
#include "frame/globals.h"
#include "frame/record_bytes.h"
#include "frame/strings.h"
#include "platform/atomicfile.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/exception.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <span>
#include <vector>

TExerciseInfoTable ExerciseInfoTable;

namespace {

// Field offsets of a record.
constexpr size_t kId = 0, kIdMax = 100;
// A text field is a length byte and then room for its maximum: the id takes bytes 0 to 100, so the
// data starts at 101 and ends at 351, just before the type code.
constexpr size_t kData = 101, kDataMax = 250;
constexpr size_t kType = 352;
constexpr size_t kDate = 356;
constexpr size_t kPercent = 364;
constexpr size_t kAttempts = 368;
constexpr size_t kPrefix = 373, kPrefixMax = 12;

bool g_whole = false;  // the table is a whole catalogue that may be saved

const char* const kFileName = "cw_info.txt";

// Longer text is cut to max. Bytes behind the text keep what they held, so the length byte alone
// tells where it ends. max must fit in that byte.
void PutString(uint8_t* rec, size_t at, size_t max, const std::string& s) {
  const size_t n = std::min(max, s.size());
  rec[at] = static_cast<uint8_t>(n);
  std::memcpy(rec + at + 1, s.data(), n);
}

using record_bytes::GetDouble;
using record_bytes::GetLE32;
using record_bytes::PutDouble;
using record_bytes::PutLE32;

// The name is appended directly, so UserDir must end with a separator.
std::string CataloguePath() { return UserDir + kFileName; }

void TellLoadFailure(const std::string& why) {
  platform::ShowMessage(QString::fromUtf8("Nie udało się wczytać pliku wyników „cw_info.txt” (") +
                            platform::Ui(why) +
                            QString::fromUtf8("). Plik pozostaje bez zmian, a wyniki tej sesji nie będą w nim "
                                              "zapisywane."),
                        platform::MessageKind::Warning);
}

// The type codes of a control line's group letter, in record order.
std::span<const int> TypeCodesOf(char letter) {
  // Static, because the returned span points into these arrays. One control line gives a record
  // per code: a 'D' line adds four with the same id. 'G' is absent since its code comes from the
  // exercise file.
  static const int d[] = {70, 71, 73, 74}, p[] = {60, 61, 62, 63}, s[] = {200, 201, 202, 203, 204},
                   z[] = {205, 206, 207}, k[] = {208}, h[] = {209}, r[] = {213}, t[] = {220};
  switch (letter) {
    case 'D': return d;
    case 'P': return p;
    case 'S': return s;
    case 'Z': return z;
    case 'K': return k;
    case 'H': return h;
    case 'R': return r;
    case 'T': return t;
    default: return {};
  }
}

bool Append(std::string_view id, std::string_view data, int typeCode, const std::string& prefix) {
  if (ExerciseInfoTable.Count >= ExerciseInfoCapacity) return false;
  static const TExerciseInfo blank;
  // The count is raised first, so the first record lands in Items[1].
  TExerciseInfo& r = ExerciseInfoTable.Items[static_cast<size_t>(++ExerciseInfoTable.Count)];
  // Slots are reused when the table is filled again; starting from a blank record removes the
  // bytes of the former one.
  r.Raw = blank.Raw;
  r.Id.assign(id.substr(0, kIdMax));
  r.Data.assign(data.substr(0, kDataMax));
  r.TypeCode = static_cast<uint8_t>(typeCode);
  r.LastDate = 0;
  r.LastPercent = 0;
  r.Attempts = 0;
  r.Prefix.assign(prefix, 0, kPrefixMax);
  return true;
}

// The type code of a "G" line from characters 6 and 7 of its exercise
// file's first line; 0 when they name no known screen.
int GrammarTypeCode(const std::string& id) {
  platform::LineReader r;
  const std::string path = ExeDir + id;
  // The exception leaves BuildCatalogue too, with g_whole still false.
  if (!r.Open(path)) throw EInOutError("Cannot open file \"" + path + "\"");
  const std::string sub = Copy(r.Next(), 6, 2);
  if (sub == "30") return 210;
  if (sub == "31") return 211;
  if (sub == "35") return 212;
  return 0;
}

}  // namespace

// Byte 354 lies between the type code and the date, outside the named fields, so it travels
// through Raw.
TExerciseInfo::TExerciseInfo() { Raw[354] = 1; }

namespace {

void EncodeInto(const TExerciseInfo& info, uint8_t* p) {
  // Raw goes first and the fields are written over it. The other way round would bring back old
  // field values; without Raw, the bytes between the fields would be lost on a load and save.
  std::memcpy(p, info.Raw.data(), ExerciseInfoRecordSize);
  PutString(p, kId, kIdMax, info.Id);
  PutString(p, kData, kDataMax, info.Data);
  p[kType] = info.TypeCode;
  PutDouble(p + kDate, info.LastDate);
  p[kPercent] = info.LastPercent;
  PutLE32(p + kAttempts, info.Attempts);
  PutString(p, kPrefix, kPrefixMax, info.Prefix);
}

}  // namespace

std::array<uint8_t, ExerciseInfoRecordSize> EncodeExerciseInfo(const TExerciseInfo& info) {
  std::array<uint8_t, ExerciseInfoRecordSize> rec{};
  EncodeInto(info, rec.data());
  return rec;
}

namespace {

void DecodeInto(const uint8_t* bytes, TExerciseInfo& r) {
  std::memcpy(r.Raw.data(), bytes, ExerciseInfoRecordSize);
  // The stored length is limited to the field: a length byte of 255 still gives an id of 100
  // bytes, so a damaged record cannot pull in its neighbours.
  r.Id.assign(reinterpret_cast<const char*>(bytes + kId + 1), std::min<size_t>(kIdMax, bytes[kId]));
  r.Data.assign(reinterpret_cast<const char*>(bytes + kData + 1), std::min<size_t>(kDataMax, bytes[kData]));
  r.TypeCode = bytes[kType];
  r.LastDate = GetDouble(bytes + kDate);
  r.LastPercent = bytes[kPercent];
  r.Attempts = GetLE32(bytes + kAttempts);
  r.Prefix.assign(reinterpret_cast<const char*>(bytes + kPrefix + 1), std::min<size_t>(kPrefixMax, bytes[kPrefix]));
}

}  // namespace

TExerciseInfo DecodeExerciseInfo(const uint8_t* bytes) {
  TExerciseInfo r;
  DecodeInto(bytes, r);
  return r;
}

// Judges a line by its first letter alone; 0 marks a line that BuildCatalogue skips.
int ParseControlCode(std::string_view line) {
  if (line.empty()) return 0;
  switch (line[0]) {
    case 'D': return 100;
    case 'P': return 101;
    case 'S': return 102;
    case 'Z': return 103;
    case 'K': return 104;
    case 'H': return 105;
    case 'G': return 106;
    case 'R': return 107;
    case 'T': return 130;
    default: return 0;
  }
}

void BuildCatalogue() {
  // Cleared before the first step that can throw.
  g_whole = false;
  ExerciseInfoTable.Count = 0;
  std::vector<std::string> names = platform::ListByMask(ProgramDir + "Sterujace\\*.txt");
  if (names.size() > static_cast<size_t>(ControlFileCapacity)) names.resize(ControlFileCapacity);
  // Outlives the loop because the intro steps below have no file of their own and take the prefix
  // of the last control file.
  std::string lastPrefix;
  for (const std::string& name : names) {
    const auto us = name.find('_');
    const std::string prefix = us == std::string::npos ? std::string() : name.substr(0, us);
    lastPrefix = prefix;
    TCourseTextLines r;
    const std::string path = ProgramDir + "Sterujace\\" + name;
    if (!r.Open(path)) throw EInOutError("Cannot open file \"" + path + "\"");
    r.Next();  // the header
    while (!r.AtEnd()) {
      const std::string_view line = r.Next();
      if (ParseControlCode(line) == 0) continue;
      // Splits at the first two '=' signs: "D=a1=b" gives id "a1" and data "b", while "D=a1"
      // leaves the data empty. Further '=' signs stay in the data.
      const size_t p1 = line.find('=');
      const size_t p2 = p1 == std::string_view::npos ? p1 : line.find('=', p1 + 1);
      std::string_view id, data;
      if (p2 != std::string_view::npos) {
        id = line.substr(p1 + 1, p2 - p1 - 1);
        data = line.substr(p2 + 1);
      } else if (p1 != std::string_view::npos) {
        id = line.substr(p1 + 1);
      }
      if (line[0] == 'G') {
        const int code = GrammarTypeCode(std::string(id));
        // A screen that is not known gives no record.
        if (code) Append(id, data, code, prefix);
      } else {
        for (int code : TypeCodesOf(line[0])) Append(id, data, code, prefix);
      }
    }
  }
  // Both limits count, here and for the steps: a count above the capacity must not lead past the
  // arrays.
  for (int l = 1; l <= IntroLessonTable.Count && l <= IntroLessonCapacity; ++l) {
    const TIntroLesson& lesson = IntroLessonTable.Lessons[static_cast<size_t>(l)];
    for (int s = 1; s <= lesson.StepCount && s <= IntroStepCapacity; ++s) {
      int code = lesson.StepTypes[static_cast<size_t>(s)];
      // Step types 6 and 7 are stored as 211 and 212, the codes GrammarTypeCode gives for "31" and
      // "35", so both sources share one numbering.
      if (code == 6) code = 211;
      if (code == 7) code = 212;
      Append(lesson.StepIds[static_cast<size_t>(s)], std::string(), code, lastPrefix);
    }
  }
  g_whole = true;
}

bool SaveCatalogue() {
  if (!g_whole) return false;
  // One buffer for every save: a score rewrites the whole table each time.
  static std::string bytes;
  // The buffer keeps bytes of the last save, but EncodeInto covers a full record each time, so
  // none of them remain. Record i starts at (i - 1) times the record size.
  bytes.resize(static_cast<size_t>(ExerciseInfoTable.Count) * ExerciseInfoRecordSize);
  auto* out = reinterpret_cast<uint8_t*>(bytes.data());
  for (int i = 1; i <= ExerciseInfoTable.Count; ++i)
    EncodeInto(ExerciseInfoTable.Items[static_cast<size_t>(i)], out + static_cast<size_t>(i - 1) * ExerciseInfoRecordSize);
  std::string error;
  if (platform::WriteFileAtomic(CataloguePath(), bytes, &error)) return true;
  // The table and g_whole are unchanged by a failed write, so the next save tries again with the
  // new results included.
  platform::ShowMessage(QString::fromUtf8("Nie udało się zapisać wyników do pliku „cw_info.txt”: ") +
                            QString::fromStdString(error),
                        platform::MessageKind::Warning);
  return false;
}

bool LoadCatalogue() {
  g_whole = false;
  ExerciseInfoTable.Count = 0;
  const std::string path = CataloguePath();
  if (platform::Resolve(path).empty()) {
    TellLoadFailure("brak pliku");
    return false;
  }
  const auto bytes = platform::ReadFileBytes(path);
  if (!bytes) {
    TellLoadFailure("nie można odczytać pliku");
    return false;
  }
  const size_t records = bytes->size() / ExerciseInfoRecordSize;
  const size_t take = std::min<size_t>(records, ExerciseInfoCapacity);
  const auto* p = reinterpret_cast<const uint8_t*>(bytes->data());
  // Records are decoded before the length checks, so what could be read is available in memory
  // even when the file is then refused for saving.
  for (size_t i = 0; i < take; ++i)
    DecodeInto(p + i * ExerciseInfoRecordSize, ExerciseInfoTable.Items[static_cast<size_t>(++ExerciseInfoTable.Count)]);
  // With records of 548 bytes, a file of 1100 bytes gives two records and 4 bytes left over, and
  // counts as damaged.
  if (bytes->size() % ExerciseInfoRecordSize != 0) {
    TellLoadFailure("plik jest uszkodzony: jego długość nie jest wielokrotnością 548 bajtów");
    return false;
  }
  if (records > take) {
    TellLoadFailure("plik ma więcej niż 1000 rekordów");
    return false;
  }
  g_whole = true;
  return true;
}

bool CatalogueIsWhole() { return g_whole; }

// Needs both id and type code, since one id can have several records. The first match wins. A miss
// shows a message, so use WasDone for a silent question.
int FindExercise(const std::string& id, int typeCode) {
  for (int i = 1; i <= ExerciseInfoTable.Count; ++i) {
    const TExerciseInfo& r = ExerciseInfoTable.Items[static_cast<size_t>(i)];
    if (r.TypeCode == typeCode && r.Id == id) return i;
  }
  platform::ShowMessage(QStringLiteral("Nie odnaleziono cwiczenia o podanym ID w cw_info"));
  return -1;
}

// Looks at the id under any type code: one attempt in one of its records is enough.
bool WasDone(const std::string& id) {
  for (int i = 1; i <= ExerciseInfoTable.Count; ++i) {
    const TExerciseInfo& r = ExerciseInfoTable.Items[static_cast<size_t>(i)];
    if (r.Attempts > 0 && r.Id == id) return true;
  }
  return false;
}

void RecordResult(const std::string& id, int typeCode, int percent) {
  const int i = FindExercise(id, typeCode);
  if (i > 0) {
    TExerciseInfo& r = ExerciseInfoTable.Items[static_cast<size_t>(i)];
    ++r.Attempts;
    r.LastDate = TodayDateSerial();
    // Clamped to fit the record's single byte: 130 becomes 100 and -5 becomes 0.
    r.LastPercent = static_cast<uint8_t>(std::clamp(percent, 0, 100));
  }
  // Runs after a miss as well, then writing the table unchanged.
  SaveCatalogue();
}

// Counts days from 1899-12-30, which is 0; 1970-01-01 gives 25569.
double DateSerial(int year, int month, int day) {
  // Days from the civil date to 1970-01-01 (proleptic Gregorian).
  auto daysFromCivil = [](long y, long m, long d) {
    // January and February count as the end of the year before, so that a leap day comes last. For
    // 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468
    // is 0.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
  };
  return static_cast<double>(daysFromCivil(year, month, day) - daysFromCivil(1899, 12, 30));
}

// Uses the local calendar day and carries no time of day.
double TodayDateSerial() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DateSerial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}
