/*
 * Loads a word-set file into the shared selection, turns its ids into course table positions,
 * keeps the list of recently opened sets and puts answers into a comparable form. The results stay
 * in globals, so order matters: ReadExerciseFile fills SelectedItems, then MapSelectedItems cuts
 * its count to the items found. ReadLastOpened comes before NoteOpened, which changes only memory
 * until WriteLastOpened saves the list.
 */
#include "frame/data/word_sets.h"

#include "frame/data/catalogue.h"
#include "frame/data/course_items.h"
#include "frame/globals.h"
#include "frame/data/record_bytes.h"
#include "frame/strings.h"
#include "platform/atomicfile.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/exception.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include "frame/data/settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

TSelectedItems SelectedItems;
std::array<int32_t, SelectedItemCapacity + 1> ExerciseItemList{};
std::string WordSetTitle;
std::string WordSetDescription;
std::string WordSetNote;
std::string WordSetPicture;
std::string CurrentWordSetFile;
unsigned char WordSetLoaded = 0;
int CurrentKind = 0;
TLastOpenedTable LastOpenedTable;

namespace {

// While false, WriteLastOpened refuses to save, so a partly read list cannot replace a fuller
// file.
bool g_lastOpenedWhole = true;  // "cw.b" was read whole (or did not exist)

using record_bytes::GetDouble;
using record_bytes::GetLE32;
using record_bytes::PutDouble;
using record_bytes::PutLE32;

void TellLastOpenedFailure(std::u8string_view why) {
  platform::ShowMessage(QString::fromUtf8(u8"Nie udało się wczytać listy ostatnio otwartych ćwiczeń „cw.b” (") +
                            platform::Text(why) + QString::fromUtf8("). Plik pozostaje bez zmian."),
                        platform::MessageKind::Warning);
}

}  // namespace

void ReadExerciseFile(const std::string& path) {
  CurrentKind = 0;
  platform::LineReader r;
  if (!r.Open(path)) throw CannotOpenFile(path);
  // Reached only once the file is open: a failed open keeps the previous selection and header
  // texts, though CurrentKind is already 0.
  SelectedItems.Count = 0;
  std::string line;
  for (int i = 0; i < 3; ++i) r.NextKeep(line);
  WordSetTitle = line;
  r.NextKeep(line);
  WordSetDescription = line;
  r.NextKeep(line);
  WordSetNote = line;
  r.NextKeep(line);
  std::string picture = line;
  // The search uses a lower-case copy so that ".BMP" matches too: "Dom.BMP" becomes "Dom.jpg". A
  // line without the extension just gains ".jpg".
  const size_t bmp = platform::ToLower(picture, 1250).find(".bmp");
  if (bmp != std::string::npos) picture.erase(bmp, 4);
  WordSetPicture = picture + ".jpg";
  while (!r.AtEnd() && SelectedItems.Count < SelectedItemCapacity) {
    const std::string item = Trim(r.Next());
    if (item.empty()) continue;
    int id = 0;
    try {
      id = StrToInt(item);
    } catch (const EConvertError& e) {
      throw EConvertError(path + ", line " + std::to_string(r.LineNumber()) + ": " + e.what());
    }
    if (id < 1) continue;
    const auto begin = SelectedItems.Ids.begin() + 1;
    const auto end = begin + SelectedItems.Count;
    if (std::find(begin, end, id) != end) continue;
    SelectedItems.Ids[static_cast<size_t>(++SelectedItems.Count)] = id;
  }
}

// Ids is not rearranged along with the positions, so once a hole has been filled the same index in
// Ids and ExerciseItemList can mean different items.
void MapSelectedItems() {
  auto& e = ExerciseItemList;
  int n = std::clamp(SelectedItems.Count, 0, SelectedItemCapacity);
  for (int i = 1; i <= n; ++i) {
    const int found = IndexOfItemId(SelectedItems.Ids[static_cast<size_t>(i)]);
    e[static_cast<size_t>(i)] = found > 0 ? found : 0;
  }
  // Holes are filled from the end; the order of the mapped entries is not
  // kept.
  int j = 1;
  // Places before j are filled and places after n are empty. With 5, 0, 7, 0: j moves to 2, n
  // drops to 3, the 7 moves to place 2 and n becomes 2, which leaves 5, 7.
  while (n > j) {
    if (e[static_cast<size_t>(j)] == 0) {
      if (e[static_cast<size_t>(n)] != 0) {
        e[static_cast<size_t>(j)] = e[static_cast<size_t>(n)];
        e[static_cast<size_t>(n)] = 0;
      }
      --n;
    } else {
      ++j;
    }
  }
  // The loop stops at n == j without looking at that place. For 5, 0 it ends with both at 2, and
  // this step brings the count to 1; a single unknown id gives 0.
  if (n >= 1 && e[static_cast<size_t>(n)] == 0) --n;
  SelectedItems.Count = std::min(n, SelectedItemCapacity);
  RepetitionSetFlag = true;  // read by the repetition rule of the settings
  WordSetLoaded = 1;
}

std::string ExerciseTypeName(int kind) {
  const char8_t* name = nullptr;
  switch (kind) {
    case 1: name = u8"Rozpoznawanie ze słuchu"; break;
    case 2: name = u8"Rozumienie tekstu"; break;
    case 3: name = u8"Rozumienie ze słuchu"; break;
    case 4: name = u8"Wybór tłumaczenia"; break;
    case 5: name = u8"Dyktando"; break;
    case 6: name = u8"Wpisywanie tlumaczenia"; break;
    case 7: name = u8"Wybór rodzajnika"; break;
    case 8: name = u8"Wpisywanie l.mnogiej"; break;
    case 9: name = u8"Ćwiczenie wymowy"; break;
    case 10: name = u8"Zdania - wybór"; break;
    case 11: name = u8"Zdania - rozumienie"; break;
    case 12: name = u8"Zdania - wpisywanie"; break;
    case 50: name = u8"Prezentacja materiału"; break;
    case 13:
    case 14: {
      // Named for English, German and French only.
      if (CourseLanguage < 1 || CourseLanguage > 3) return {};
      const std::string letter(1, LanguageLetter(CourseLanguage));
      const std::string pair = kind == 13 ? letter + "->p" : "p->" + letter;
      return platform::UiBytes(u8"Zdania - tłumaczenie (") + pair + ")";
    }
    default: return {};
  }
  return platform::UiBytes(name);
}

// ---- cw.b ---------------------------------------------------------------------

std::array<uint8_t, LastOpenedRecordSize> EncodeLastOpened(const TLastOpened& r) {
  // Starting from the record as read keeps the bytes that no field covers: 201 to 203 and whatever
  // follows a name shorter than 200. The layout is a length byte, the name from byte 1, the time
  // at 204 and the number at 212.
  std::array<uint8_t, LastOpenedRecordSize> rec = r.Raw;
  const size_t n = std::min<size_t>(200, r.File.size());
  rec[0] = static_cast<uint8_t>(n);
  std::memcpy(rec.data() + 1, r.File.data(), n);
  PutDouble(rec.data() + 204, r.Opened);
  PutLE32(rec.data() + 212, r.Number);
  return rec;
}

TLastOpened DecodeLastOpened(const uint8_t* bytes) {
  TLastOpened r;
  std::memcpy(r.Raw.data(), bytes, LastOpenedRecordSize);
  // Byte 0 can say up to 255, but the name field has 200 bytes, so a larger length is cut.
  r.File.assign(reinterpret_cast<const char*>(bytes + 1), std::min<size_t>(200, bytes[0]));
  r.Opened = GetDouble(bytes + 204);
  r.Number = GetLE32(bytes + 212);
  return r;
}

void ReadLastOpened() {
  LastOpenedTable.Count = 0;
  g_lastOpenedWhole = true;
  const std::string path = UserDir + "cw.b";
  // A missing file is no failure: the list is empty and the flag still true, so WriteLastOpened
  // may create the file.
  if (platform::Resolve(path).empty()) return;
  const auto bytes = platform::ReadFileBytes(path);
  if (!bytes) {
    g_lastOpenedWhole = false;
    TellLastOpenedFailure(u8"nie można odczytać pliku");
    return;
  }
  const size_t records = bytes->size() / LastOpenedRecordSize;
  const size_t take = std::min<size_t>(records, LastOpenedCapacity);
  const auto* p = reinterpret_cast<const uint8_t*>(bytes->data());
  for (size_t i = 0; i < take; ++i)
    LastOpenedTable.Items[static_cast<size_t>(++LastOpenedTable.Count)] = DecodeLastOpened(p + i * LastOpenedRecordSize);
  // 500 bytes hold two whole records and 68 bytes over: both records are loaded, but saving is
  // blocked. If both conditions hold, the message names the surplus records.
  if (bytes->size() % LastOpenedRecordSize != 0 || records > take) {
    g_lastOpenedWhole = false;
    TellLastOpenedFailure(records > take ? u8"plik ma więcej niż 1000 rekordów"
                                         : u8"plik jest uszkodzony: jego długość nie jest wielokrotnością 216 bajtów");
  }
}

bool WriteLastOpened() {
  if (!g_lastOpenedWhole) return false;
  std::string bytes;
  bytes.reserve(static_cast<size_t>(LastOpenedTable.Count) * LastOpenedRecordSize);
  for (int i = 1; i <= LastOpenedTable.Count; ++i) {
    const auto rec = EncodeLastOpened(LastOpenedTable.Items[static_cast<size_t>(i)]);
    bytes.append(reinterpret_cast<const char*>(rec.data()), rec.size());
  }
  std::string error;
  if (platform::WriteFileAtomic(UserDir + "cw.b", bytes, &error)) return true;
  platform::ShowMessage(QString::fromUtf8(u8"Nie udało się zapisać listy ostatnio otwartych ćwiczeń „cw.b”: ") +
                            QString::fromStdString(error),
                        platform::MessageKind::Warning);
  return false;
}

void NoteOpened(int number) {
  CurrentWordSetFile = platform::ToLower(CurrentWordSetFile, 1250);
  const double now = NowDateTimeSerial();
  for (int i = 1; i <= LastOpenedTable.Count; ++i) {
    TLastOpened& r = LastOpenedTable.Items[static_cast<size_t>(i)];
    if (r.File == CurrentWordSetFile.substr(0, 200)) {
      r.Opened = now;
      r.Number = number;
      return;
    }
  }
  if (LastOpenedTable.Count >= LastOpenedCapacity) {
    // Full: the entry opened longest ago makes room.
    int oldest = 1;
    for (int i = 2; i <= LastOpenedTable.Count; ++i)
      if (LastOpenedTable.Items[static_cast<size_t>(i)].Opened < LastOpenedTable.Items[static_cast<size_t>(oldest)].Opened)
        oldest = i;
    // Entry k is at begin() + k. With 1000 entries and oldest 3, entries 4..1000 move to 3..999,
    // and the new one takes place 1000.
    std::move(LastOpenedTable.Items.begin() + oldest + 1, LastOpenedTable.Items.begin() + LastOpenedTable.Count + 1,
              LastOpenedTable.Items.begin() + oldest);
    --LastOpenedTable.Count;
  }
  TLastOpened& r = LastOpenedTable.Items[static_cast<size_t>(++LastOpenedTable.Count)];
  // Clears what the slot held before, above all Raw, whose old bytes EncodeLastOpened would write
  // out again.
  r = TLastOpened{};
  r.File = CurrentWordSetFile.substr(0, 200);
  r.Opened = now;
  r.Number = number;
}

std::string LastOpenedText(const std::string& path) {
  const std::string lower = platform::ToLower(path, 1250);
  for (int i = 1; i <= LastOpenedTable.Count; ++i) {
    const TLastOpened& r = LastOpenedTable.Items[static_cast<size_t>(i)];
    if (r.File == lower) return "Ostatnio otwarte: " + DateTimeText(r.Opened) + ". ";
  }
  return {};
}

double NowDateTimeSerial() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The time of day is a fraction of 86,400 seconds: 18:00:00 adds 0.75 to the day number.
  return DateSerial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
}

std::string DateTimeText(double serial) {
  // Outside the years 1..9999 (a damaged file) the serial counts as 0.
  if (!std::isfinite(serial) || serial < -693593.0 || serial >= 2958466.0) serial = 0;
  // Floor, not truncation, keeps the time of day from being negative: -1.25 is day -2 at 18:00.
  long days = static_cast<long>(std::floor(serial));
  long secs = std::lround((serial - static_cast<double>(days)) * 86400.0);
  // Rounding can reach a full day: a fraction of 0.999999 gives 86,400 seconds, shown as 00:00:00
  // of the next day.
  if (secs >= 86400) {
    ++days;
    secs -= 86400;
  }
  // Civil date from days since 1899-12-30.
  long z = days + static_cast<long>(DateSerial(1970, 1, 1)) * -1 + 719468;
  // An era is 400 years of 146,097 days, and years here begin on 1 March so that a leap day comes
  // last. Serial 0 gives era 4, year 299 of it and day 304, which is month 9 counted from March
  // (0), day 30: 1899-12-30.
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long y = yoe + era * 400;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const long d = doy - (153 * mp + 2) / 5 + 1;
  const long m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) ++y;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04ld-%02ld-%02ld %02ld:%02ld:%02ld", y, m, d, secs / 3600, secs / 60 % 60, secs % 60);
  return buf;
}

// ---- Answer normalisation -----------------------------------------------------

std::string NormalizeAround(std::string_view text, std::string_view separator) {
  // After the first blank only pairs need work, since single blanks inside a piece can stay. In "a
  // b   c" the searches stop at positions 2, 5 and 6, and the trimmed pieces join as "a b c".
  const std::string_view later = separator == " " ? std::string_view("  ") : separator;
  int p = PosFrom(1, text, separator);
  const int length = static_cast<int>(text.size());
  std::string result;
  int i = 1;
  while (p >= 1 && p <= length) {
    const std::string piece = Trim(Copy(text, i, p - i));
    // One character is kept and stepped over, so the separator must be a single character. A blank
    // trims to nothing here, and the blank added below replaces it. "a , b,c" with "," gives "a,
    // b, c".
    const std::string mark = Trim(Copy(text, p, 1));
    result = Trim(result + piece + mark) + " ";
    i = p + 1;
    p = PosFrom(i, text, later);
  }
  result += Trim(Copy(text, i, length - i + 1));
  return Trim(result);
}

// The model and the typed answer must both pass through here before they are compared, as the
// result is not ordinary spelling: "e-mail" becomes "e- mail".
std::string NormalizeAnswer(std::string_view text) {
  std::string s = Trim(text);
  for (const char* sep : {" ", ",", ";", ".", "!", ":", "-"}) s = NormalizeAround(s, sep);
  return s;
}

std::string RemoveAngleBrackets(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (char c : text)
    if (c != '<' && c != '>') s += c;
  // Taking out a bracket can leave two blanks together: "a < b" becomes "a b".
  return NormalizeAround(s, " ");
}
