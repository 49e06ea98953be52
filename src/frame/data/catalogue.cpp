#include "frame/data/catalogue.h"

#include "frame/data/course_items.h"
#include "frame/globals.h"
#include "frame/strings.h"
#include "frame/type_codes.h"
#include "frame/data/record_bytes.h"
#include "platform/atomicfile.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/exception.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <ctime>
#include <span>
#include <vector>

TExerciseInfoTable ExerciseInfoTable;

namespace {

// Field offsets of a record.
constexpr size_t kId = 0, kIdMax = 100;
constexpr size_t kData = 101, kDataMax = 250;
constexpr size_t kType = 352;
constexpr size_t kDate = 356;
constexpr size_t kPercent = 364;
constexpr size_t kAttempts = 368;
constexpr size_t kPrefix = 373, kPrefixMax = 12;

bool g_whole = false;  // the table is a whole catalogue that may be saved

// Record i of the file lies at (i - 1) * 548 in both buffers, which keep
// their size from one use to the next.
//  g_base: the file as it was read; its first g_baseRecords records are
//    valid, and a record past them has a blank base. A record is written
//    as its fields over its base, so the bytes that carry no meaning are
//    kept.
//  g_image: the file as it was last written (g_imageRecords records), each
//    record being its base with some fields written over it. A save writes
//    again only the records whose fields differ from those the image holds
//    (a score: its own record), so the rest costs a comparison.
platform::FileBuffer g_base;
std::string g_image;
size_t g_baseRecords = 0, g_imageRecords = 0;

uint8_t* Record(std::string& buffer, size_t index) {  // 1-based
  return reinterpret_cast<uint8_t*>(buffer.data()) + (index - 1) * ExerciseInfoRecordSize;
}

const uint8_t* Record(const platform::FileBuffer& buffer, size_t index) {
  return reinterpret_cast<const uint8_t*>(buffer.begin()) + (index - 1) * ExerciseInfoRecordSize;
}

const uint8_t* BlankRecord() {
  static const TExerciseInfo blank;
  return blank.Raw.data();
}

const char* const kFileName = "cw_info.txt";

void PutString(uint8_t* rec, size_t at, size_t max, const std::string& s) {
  const size_t n = std::min(max, s.size());
  rec[at] = static_cast<uint8_t>(n);
  std::memcpy(rec + at + 1, s.data(), n);
}

bool SameString(const uint8_t* rec, size_t at, size_t max, const std::string& s) {
  const size_t n = std::min(max, s.size());
  return rec[at] == n && std::memcmp(rec + at + 1, s.data(), n) == 0;
}

void GetString(const uint8_t* rec, size_t at, size_t max, std::string& s) {
  s.assign(reinterpret_cast<const char*>(rec + at + 1), std::min<size_t>(max, rec[at]));
}

using record_bytes::GetDouble;
using record_bytes::GetLE32;
using record_bytes::GetLE64;
using record_bytes::PutDouble;
using record_bytes::PutLE32;

std::string CataloguePath() { return UserDir + kFileName; }

void TellLoadFailure(std::u8string_view why) {
  platform::ShowMessage(QString::fromUtf8(u8"Nie udało się wczytać pliku wyników „cw_info.txt” (") +
                            platform::Text(why) +
                            QString::fromUtf8(u8"). Plik pozostaje bez zmian, a wyniki tej sesji nie będą w nim "
                                              "zapisywane."),
                        platform::MessageKind::Warning);
}

// The type codes of a control line's group letter, in record order.
std::span<const int> TypeCodesOf(char letter) {
  using namespace TypeCode;
  static const int d[] = {Dialogue, DialogueRecording, DialogueFindingLines, DialogueFillingGaps},
                   p[] = {Presentation, PresentationListening, PresentationDragging, PresentationTyping},
                   s[] = {WordSet, WordRecognition, WordTranslation, WordDictation, WordTyping},
                   z[] = {SentenceSet, SentenceTranslation, SentenceOrdering}, k[] = {Crossword}, h[] = {TextbookPage},
                   r[] = {Comprehension}, t[] = {DefinitionsTest};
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

// A new record at the end of the table.
void Append(std::string_view id, std::string_view data, int typeCode, std::string_view prefix) {
  if (ExerciseInfoTable.Count >= ExerciseInfoCapacity) return;
  TExerciseInfo& r = ExerciseInfoTable.Items[static_cast<size_t>(++ExerciseInfoTable.Count)];
  r.Id.assign(id.substr(0, kIdMax));
  r.Data.assign(data.substr(0, kDataMax));
  r.TypeCode = static_cast<uint8_t>(typeCode);
  r.LastDate = 0;
  r.LastPercent = 0;
  r.Attempts = 0;
  r.Prefix.assign(prefix.substr(0, kPrefixMax));
}

// The type code of a "G" line from characters 6 and 7 of its exercise
// file's first line; 0 when they name no known screen.
int GrammarTypeCode(std::string_view id) {
  TCourseTextLines r;
  std::string path;
  path.reserve(ExeDir.size() + id.size());
  path.append(ExeDir).append(id);
  if (!r.Open(path)) throw CannotOpenFile(path);
  const std::string_view first = r.Next();
  const std::string_view sub = first.size() > 5 ? first.substr(5, 2) : std::string_view();
  if (sub == "30") return TypeCode::TableTyping;
  if (sub == "31") return TypeCode::GapTyping;
  if (sub == "35") return TypeCode::GapChoice;
  return 0;
}

}  // namespace

TExerciseInfo::TExerciseInfo() { Raw[354] = 1; }

namespace {

// The fields over the record's bytes, which keep everything else.
void PutFields(const TExerciseInfo& info, uint8_t* p) {
  PutString(p, kId, kIdMax, info.Id);
  PutString(p, kData, kDataMax, info.Data);
  p[kType] = info.TypeCode;
  PutDouble(p + kDate, info.LastDate);
  p[kPercent] = info.LastPercent;
  PutLE32(p + kAttempts, info.Attempts);
  PutString(p, kPrefix, kPrefixMax, info.Prefix);
}

// Whether the record's bytes already hold these fields. The date compares
// as its bytes (0 and -0 are different bytes).
bool HoldsFields(const TExerciseInfo& info, const uint8_t* p) {
  return p[kType] == info.TypeCode && p[kPercent] == info.LastPercent && GetLE32(p + kAttempts) == info.Attempts &&
         GetLE64(p + kDate) == std::bit_cast<uint64_t>(info.LastDate) && SameString(p, kId, kIdMax, info.Id) &&
         SameString(p, kPrefix, kPrefixMax, info.Prefix) && SameString(p, kData, kDataMax, info.Data);
}

void EncodeInto(const TExerciseInfo& info, uint8_t* p) {
  std::memcpy(p, info.Raw.data(), ExerciseInfoRecordSize);
  PutFields(info, p);
}

// Brings g_image up to the table: records 1..Count, each its base with its
// fields written over it. A record whose fields the image holds already is
// that too: its fields' bytes (string lengths included) are the same, and
// every other byte is its base's.
void SyncImage() {
  const size_t count = static_cast<size_t>(std::clamp(ExerciseInfoTable.Count, 0, ExerciseInfoCapacity));
  if (g_image.size() < count * ExerciseInfoRecordSize) g_image.resize(count * ExerciseInfoRecordSize);
  auto rebase = [](size_t i, uint8_t* p) {
    std::memcpy(p, i <= g_baseRecords ? Record(g_base, i) : BlankRecord(), ExerciseInfoRecordSize);
  };
  // Records new to the image start as their base (with the fields read).
  const size_t kept = std::min(g_imageRecords, count);
  const size_t fromBase = std::min(g_baseRecords, count);
  if (kept < fromBase)
    std::memcpy(Record(g_image, kept + 1), Record(g_base, kept + 1), (fromBase - kept) * ExerciseInfoRecordSize);
  for (size_t i = std::max(kept, fromBase) + 1; i <= count; ++i) rebase(i, Record(g_image, i));
  for (size_t i = 1; i <= count; ++i) {
    const TExerciseInfo& r = ExerciseInfoTable.Items[i];
    uint8_t* p = Record(g_image, i);
    if (!HoldsFields(r, p)) {
      rebase(i, p);
      PutFields(r, p);
    }
  }
  g_imageRecords = count;
}

}  // namespace

std::array<uint8_t, ExerciseInfoRecordSize> EncodeExerciseInfo(const TExerciseInfo& info) {
  std::array<uint8_t, ExerciseInfoRecordSize> rec{};
  EncodeInto(info, rec.data());
  return rec;
}

namespace {

void DecodeFields(const uint8_t* bytes, TExerciseInfo& r) {
  GetString(bytes, kId, kIdMax, r.Id);
  GetString(bytes, kData, kDataMax, r.Data);
  r.TypeCode = bytes[kType];
  r.LastDate = GetDouble(bytes + kDate);
  r.LastPercent = bytes[kPercent];
  r.Attempts = GetLE32(bytes + kAttempts);
  GetString(bytes, kPrefix, kPrefixMax, r.Prefix);
}

}  // namespace

TExerciseInfo DecodeExerciseInfo(const uint8_t* bytes) {
  TExerciseInfo r;
  std::memcpy(r.Raw.data(), bytes, ExerciseInfoRecordSize);
  DecodeFields(bytes, r);
  return r;
}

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
  g_whole = false;
  ExerciseInfoTable.Count = 0;
  g_baseRecords = g_imageRecords = 0;
  const std::string folder = ProgramDir + "Sterujace\\";
  std::vector<std::string> names = platform::ListByMask(folder + "*.txt");
  if (names.size() > static_cast<size_t>(ControlFileCapacity)) names.resize(ControlFileCapacity);
  std::string_view prefix;  // of the file being read, and at the end of the last one
  std::string path;
  TCourseTextLines r;  // one reader for every file, which keeps its buffer
  for (const std::string& name : names) {
    const auto us = name.find('_');
    prefix = us == std::string::npos ? std::string_view() : std::string_view(name).substr(0, us);
    path.assign(folder).append(name);
    if (!r.Open(path)) throw CannotOpenFile(path);
    r.Next();  // the header
    while (!r.AtEnd()) {
      const std::string_view line = r.Next();
      if (ParseControlCode(line) == 0) continue;
      // The letter is no "=", and the usual line has its first "=" right after it.
      const size_t p1 = line.size() > 1 && line[1] == '=' ? 1 : line.find('=');
      const size_t p2 = p1 == std::string_view::npos ? p1 : line.find('=', p1 + 1);
      std::string_view id, data;
      if (p2 != std::string_view::npos) {
        id = line.substr(p1 + 1, p2 - p1 - 1);
        data = line.substr(p2 + 1);
      } else if (p1 != std::string_view::npos) {
        id = line.substr(p1 + 1);
      }
      if (line[0] == 'G') {
        int code = 0;
        try {
          code = GrammarTypeCode(id);
        } catch (const EInOutError&) {
          // The control file and its line are named, and the exercise file
          // in letters a reader can take in (the name is course text).
          const std::string name = platform::ToUnicode(id, 1250).toStdString();
          throw EInOutError(LineErrorText(path, r.LineNumber(),
                                          "Cannot open file \"" + platform::ToSlashes(ExeDir + name) + "\"" +
                                              (TrimView(id).empty() ? " (the \"G\" line names no file)" : "")));
        }
        if (code) Append(id, data, code, prefix);
      } else {
        for (int code : TypeCodesOf(line[0])) Append(id, data, code, prefix);
      }
    }
  }
  for (int l = 1; l <= IntroLessonTable.Count && l <= IntroLessonCapacity; ++l) {
    const TIntroLesson& lesson = IntroLessonTable.Lessons[static_cast<size_t>(l)];
    for (int s = 1; s <= lesson.StepCount && s <= IntroStepCapacity; ++s) {
      int code = lesson.StepTypes[static_cast<size_t>(s)];
      if (code == TypeCode::IntroGapText) code = TypeCode::GapTyping;
      if (code == TypeCode::IntroGapTextToo) code = TypeCode::GapChoice;
      Append(std::string_view(lesson.StepIds[static_cast<size_t>(s)]), std::string_view(), code, prefix);
    }
  }
  g_whole = true;
}

bool SaveCatalogue() {
  if (!g_whole) return false;
  SyncImage();
  std::string error;
  const std::string_view bytes(g_image.data(), g_imageRecords * ExerciseInfoRecordSize);
  if (platform::WriteFileAtomic(CataloguePath(), bytes, &error)) return true;
  platform::ShowMessage(QString::fromUtf8(u8"Nie udało się zapisać wyników do pliku „cw_info.txt”: ") +
                            QString::fromStdString(error),
                        platform::MessageKind::Warning);
  return false;
}

bool LoadCatalogue() {
  g_whole = false;
  ExerciseInfoTable.Count = 0;
  g_baseRecords = g_imageRecords = 0;
  const std::string path = CataloguePath();
  if (platform::Resolve(path).empty()) {
    TellLoadFailure(u8"brak pliku");
    return false;
  }
  if (!platform::ReadFileBuffer(path, g_base)) {
    TellLoadFailure(u8"nie można odczytać pliku");
    return false;
  }
  const size_t size = g_base.size;
  const size_t records = size / ExerciseInfoRecordSize;
  const size_t take = std::min<size_t>(records, ExerciseInfoCapacity);
  for (size_t i = 1; i <= take; ++i) DecodeFields(Record(g_base, i), ExerciseInfoTable.Items[i]);
  ExerciseInfoTable.Count = static_cast<int32_t>(take);
  g_baseRecords = take;
  if (size % ExerciseInfoRecordSize != 0) {
    TellLoadFailure(u8"plik jest uszkodzony: jego długość nie jest wielokrotnością 548 bajtów");
    return false;
  }
  if (records > take) {
    // Never saved: no buffer of the file's size is kept.
    g_base = platform::FileBuffer{};
    g_baseRecords = 0;
    TellLoadFailure(u8"plik ma więcej niż 1000 rekordów");
    return false;
  }
  g_whole = true;
  return true;
}

bool CatalogueIsWhole() { return g_whole; }

int FindExercise(const std::string& id, int typeCode) {
  for (int i = 1; i <= ExerciseInfoTable.Count; ++i) {
    const TExerciseInfo& r = ExerciseInfoTable.Items[static_cast<size_t>(i)];
    if (r.TypeCode == typeCode && r.Id == id) return i;
  }
  platform::ShowMessage(QStringLiteral("Nie odnaleziono cwiczenia o podanym ID w cw_info"));
  return -1;
}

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
    // Stored as the score window shows it, above 100 too; the record keeps
    // one byte.
    r.LastPercent = static_cast<uint8_t>(std::clamp(percent, 0, 255));
  }
  SaveCatalogue();
}

double DateSerial(int year, int month, int day) {
  // Days from the civil date to 1970-01-01 (proleptic Gregorian).
  auto daysFromCivil = [](long y, long m, long d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
  };
  return static_cast<double>(daysFromCivil(year, month, day) - daysFromCivil(1899, 12, 30));
}

double TodayDateSerial() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DateSerial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}
