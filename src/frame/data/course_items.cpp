#include "frame/data/course_items.h"

#include "frame/globals.h"
#include "frame/strings.h"
#include "frame/data/text_catalogue.h"
#include "platform/atomicfile.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/exception.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include "frame/data/settings.h"
#include "frame/text_services.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

TCourseItemTable CourseItemTable;
int MaxSentenceId = 40000;
TGrammarItemTable GrammarItemTable;
TIntroLessonTable IntroLessonTable;
TIntroTable IntroTable;
TIntroSentenceTable IntroSentenceTable;
TCrosswordTable CrosswordTable;
TComprehensionTable ComprehensionTable;
TGrammarControl GrammarControl;
int VoiceOn = 1;
int PictureOn = 0;

namespace {

// The bytes behind each table's texts.
TTextStore g_itemText, g_grammarText, g_introText, g_introSentenceText, g_crosswordText, g_comprehensionText;

// The "="-closed fields of a line from 0-based offset `from`: each field is
// the text up to the next "="; a last field without its closing "=" runs to
// the end of the line. At most kMaxFields are split; the last one then holds
// the rest.
constexpr size_t kMaxFields = 16;
struct TFields {
  const char* base = nullptr;
  size_t n = 0;
  // Offsets and lengths in the line; only the first n are set.
  size_t from[kMaxFields];
  size_t len[kMaxFields];
  std::string_view operator[](size_t i) const { return i < n ? std::string_view(base + from[i], len[i]) : std::string_view(); }
};

TFields SplitFields(std::string_view line, size_t from) {
  TFields out;
  out.base = line.data();
  size_t at[kMaxFields];
  const size_t found = FindEquals(line, from, at, kMaxFields - 1);
  size_t start = from;
  for (size_t k = 0; k < found; ++k) {
    out.from[k] = start;
    out.len[k] = at[k] - start;
    start = at[k] + 1;
  }
  out.n = found;
  if (start < line.size()) {
    out.from[out.n] = start;
    out.len[out.n++] = line.size() - start;
  }
  return out;
}

std::string ErrorAt(const std::string& file, size_t line, const std::string& what) {
  return file + ", line " + std::to_string(line) + ": " + what;
}

// Runs `parse` for one line and names the file and the line when it throws.
template <typename Reader, typename Fn>
void AtLine(const Reader& r, Fn&& parse) {
  try {
    parse();
  } catch (const EConvertError& e) {
    throw EConvertError(ErrorAt(r.FileName(), r.LineNumber(), e.what()));
  }
}

TCourseTextLines OpenRequired(const std::string& path, TTextStore* store = nullptr) {
  TCourseTextLines r;
  if (!r.Open(path, store)) throw CannotOpenFile(path);
  return r;
}

// Plain decimal digits are read here; anything else (signs, hexadecimal,
// blanks, errors) goes through StrToInt.
[[gnu::always_inline]] inline int ToInt(std::string_view s) {
  if (!s.empty() && s.size() <= 9) {
    int v = 0;
    bool digits = true;
    for (char c : s) {
      if (c < '0' || c > '9') {
        digits = false;
        break;
      }
      v = v * 10 + (c - '0');
    }
    if (digits) return v;
  }
  return StrToInt(TrimView(s));
}

// Sets `s` to `v`, reusing its storage (plainer than assign, which must
// allow for `v` inside `s`; no caller passes such a view).
[[gnu::always_inline]] inline void Put(std::string& s, std::string_view v) {
  s.clear();
  s.append(v.data(), v.size());
}

// Whether the number reader reads `s` as 0 (a recording given as number 0
// means none). Plain digits read as 0 exactly when all are "0".
bool ReadsAsZero(std::string_view s) {
  if (s.empty()) return false;
  bool zero = true;
  for (char c : s) {
    if (c < '0' || c > '9') return StrToIntDef(s, -1) == 0;
    zero = zero && c == '0';
  }
  return zero;
}

// The next record of a table numbered from 1: the slots past the count are
// kept with their storage, so a table read again reuses it.
template <typename T>
T& Append(int& count, std::vector<T>& items) {
  if (items.empty()) items.resize(1);
  ++count;
  if (static_cast<int>(items.size()) <= count) items.resize(static_cast<size_t>(count) + 1);
  return items[static_cast<size_t>(count)];
}

// The fixed-column head shared by word and sentence lines: group (1-2),
// own-recording flag (4), id (5-9), code A (11), part of speech (12).
struct THead {
  int Group = 0;
  unsigned char OwnRecording = 0;
  int Id = 0, CodeA = 0, PartOfSpeech = 0;
};

[[gnu::always_inline]] inline bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

[[gnu::always_inline]] inline void ReadHead(std::string_view line, THead& it) {
  // The usual head: every column plain digits (the flag may be a blank).
  const char* p = line.data();
  if (line.size() >= 12 && IsDigit(p[0]) && IsDigit(p[1]) && (p[3] == ' ' || IsDigit(p[3])) && IsDigit(p[4]) &&
      IsDigit(p[5]) && IsDigit(p[6]) && IsDigit(p[7]) && IsDigit(p[8]) && IsDigit(p[10]) && IsDigit(p[11])) {
    it.Group = (p[0] - '0') * 10 + (p[1] - '0');
    it.OwnRecording = static_cast<unsigned char>(p[3] == ' ' ? 0 : p[3] - '0');
    it.Id = (((((p[4] - '0') * 10 + (p[5] - '0')) * 10 + (p[6] - '0')) * 10 + (p[7] - '0')) * 10) + (p[8] - '0');
    it.CodeA = p[10] - '0';
    it.PartOfSpeech = p[11] - '0';
    return;
  }
  auto col = [&](size_t from, size_t n) {
    return from - 1 < line.size() ? std::string_view(line.data() + from - 1, std::min(n, line.size() - from + 1))
                                  : std::string_view();
  };
  it.Group = ToInt(col(1, 2));
  const std::string_view flag = TrimView(col(4, 1));
  it.OwnRecording = static_cast<unsigned char>(flag.empty() ? 0 : ToInt(flag));
  it.Id = ToInt(col(5, 5));
  it.CodeA = ToInt(col(11, 1));
  it.PartOfSpeech = ToInt(col(12, 1));
}

bool Full() { return CourseItemTable.Count >= CourseItemCapacity; }

// Runs fn(line, head) for every line of a word or sentence file that is
// longer than 7 characters once trimmed, while the table has room; a
// conversion error names the file and the line. A missing file reads as
// empty.
template <typename Fn>
void ForEachItemLine(const std::string& path, Fn&& fn) {
  TCourseTextLines r;
  if (!r.Open(path, &g_itemText)) return;
  while (!r.AtEnd() && !Full()) {
    const std::string_view line = TrimView(r.Next());
    if (line.size() <= 7) continue;
    AtLine(r, [&] {
      THead head;
      ReadHead(line, head);
      fn(line, head);
    });
  }
}

// The next course item, with the columns of its line's head.
TCourseItem& AppendItem(const THead& head) {
  TCourseItem& it = Append(CourseItemTable.Count, CourseItemTable.Items);
  it.Group = head.Group;
  it.OwnRecording = head.OwnRecording;
  it.Id = head.Id;
  it.CodeA = head.CodeA;
  it.PartOfSpeech = head.PartOfSpeech;
  return it;
}

}  // namespace

size_t FindEquals(std::string_view line, size_t from, size_t* at, size_t max) {
  size_t found = 0;
  const size_t size = line.size();
  if (max == 0) return 0;
#if defined(__SSE2__)
  // 16 bytes at a time: the line lies in a reader's buffer, whose padding
  // lets the last block look past the line's end.
  const __m128i equals = _mm_set1_epi8('=');
  for (size_t block = from; block < size; block += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + block));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, equals)));
    if (size - block < 16) mask &= (1u << (size - block)) - 1;
    while (mask) {
      at[found++] = block + static_cast<size_t>(__builtin_ctz(mask));
      if (found == max) return found;
      mask &= mask - 1;
    }
  }
#else
  for (size_t k = from; k < size; ++k)
    if (line[k] == '=') {
      at[found++] = k;
      if (found == max) break;
    }
#endif
  return found;
}

namespace {

// Whether a text in a reader's buffer may hold an escape: every escape
// begins with "#", "&", "^" or "@". 16 bytes at a time (the buffer's padding
// lets the last block look past the text).
bool MayHoldEscapesInBuffer(std::string_view s) {
#if defined(__SSE2__)
  const __m128i hash = _mm_set1_epi8('#'), amp = _mm_set1_epi8('&'), caret = _mm_set1_epi8('^'),
                at = _mm_set1_epi8('@');
  for (size_t block = 0; block < s.size(); block += 16) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + block));
    const __m128i any = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, hash), _mm_cmpeq_epi8(b, amp)),
                                     _mm_or_si128(_mm_cmpeq_epi8(b, caret), _mm_cmpeq_epi8(b, at)));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(any));
    if (s.size() - block < 16) mask &= (1u << (s.size() - block)) - 1;
    if (mask) return true;
  }
  return false;
#else
  return s.find_first_of("#&^@") != std::string_view::npos;
#endif
}

}  // namespace

TCourseText Ended(std::string_view field) {
  if (field.data() == nullptr) return {};
  const_cast<char*>(field.data())[field.size()] = '\0';
  return TCourseText(field.data());
}

std::string_view DecodeCourseTextInPlace(std::string_view text) {
  if (!MayHoldEscapesInBuffer(text)) return text;
  const std::string decoded = DecodeSpecialChars(text);
  // The buffer is the reader's own, writable memory.
  char* at = const_cast<char*>(text.data());
  std::memcpy(at, decoded.data(), std::min(decoded.size(), text.size()));
  return std::string_view(at, std::min(decoded.size(), text.size()));
}

// ---- TTextStore -------------------------------------------------------------------

const char* TTextStore::Keep(platform::FileBuffer&& bytes) {
  files_.push_back(std::move(bytes));
  return files_.back().begin();
}

std::string_view TTextStore::Own(std::string&& text) { return texts_.emplace_back(std::move(text)); }

void TTextStore::Clear() {
  for (auto& f : files_) spare_.push_back(std::move(f));
  files_.clear();
  texts_.clear();
}

platform::FileBuffer TTextStore::Spare() {
  if (spare_.empty()) return {};
  // The largest: files are read largest first, as a table reads them again.
  auto it = std::max_element(spare_.begin(), spare_.end(),
                             [](const auto& a, const auto& b) { return a.capacity < b.capacity; });
  platform::FileBuffer b = std::move(*it);
  spare_.erase(it);
  return b;
}

// ---- TCourseTextLines -----------------------------------------------------------

bool TCourseTextLines::Open(const std::string& path, TTextStore* store) {
  platform::FileBuffer bytes = store ? store->Spare() : std::move(own_);
  if (!platform::ReadFileBuffer(path, bytes)) {
    if (store) store->Keep(std::move(bytes));  // kept for later, holding no text
    return false;
  }
  size_ = bytes.size;
  if (store) {
    data_ = store->Keep(std::move(bytes));
    own_ = platform::FileBuffer{};
  } else {
    own_ = std::move(bytes);
    data_ = own_.begin();
  }
  pos_ = 0;
  line_ = 0;
  name_ = path;
  return true;
}

std::string_view TCourseTextLines::Next() {
  ++line_;
  if (pos_ >= size_) return {};
  const platform::LineSpan line = platform::FindLineEnd(std::string_view(data_, size_), pos_);
  const std::string_view text(data_ + pos_, line.textEnd - pos_);
  pos_ = line.next;
  return text;
}

bool TCourseTextLines::NextKeep(std::string& line) {
  if (AtEnd()) {
    ++line_;
    return false;
  }
  Put(line, Next());
  return true;
}

// ---- Loaders ----------------------------------------------------------------------

std::string CourseWordFileName(int language) {
  return std::string("sb") + LanguageLetter(language) + "_lum40.txt";
}

std::string IntroSentenceFileName(int language) {
  return std::string("zd") + LanguageLetter(language) + "_wst.txt";
}

void LoadCourseItems() {
  CourseItemTable.Count = 0;
  GrammarItemTable.Count = 0;
  g_itemText.Clear();
  g_grammarText.Clear();
  MaxSentenceId = 40000;
  const std::string zd = std::string("zd") + LanguageLetter(CourseLanguage);
  ReadWordFile(ExeDir + CourseWordFileName(CourseLanguage));
  ReadSentenceFile(ExeDir + zd + "_lum40.txt");
  ReadGrammarFile(ExeDir + zd + "_lum_40_gr.txt");
  ReadGrammarFile(ExeDir + zd + "_lum_40_wstep.txt");
}

void ReadWordFile(const std::string& path) {
  ForEachItemLine(path, [&](std::string_view line, const THead& head) {
    // Field 0 (the text) runs from column 14 to the first "=", field
    // k to the (k+1)-th; a last field without its "=" runs to the end.
    size_t at[8];
    const size_t found = FindEquals(line, 13, at, 8);
    auto field = [&](size_t f) -> std::string_view {
      const size_t from = f == 0 ? 13 : at[f - 1] + 1;
      if (f > found || from >= line.size()) return {};
      return TrimView(std::string_view(line.data() + from, (f < found ? at[f] : line.size()) - from));
    };
    const std::string_view text = TrimView(DecodeCourseTextInPlace(field(0)));
    std::string_view translation = field(1), alternative = field(2);
    if (translation.empty()) translation = alternative;
    if (alternative.empty()) alternative = translation;
    const std::string_view f3 = field(3), f4 = field(4), f5 = field(5), f7 = field(7);
    std::string_view recording = field(6);
    if (ReadsAsZero(recording)) recording = {};
    TCourseItem& it = AppendItem(head);
    it.Text = Ended(text);
    it.Translation = Ended(translation);
    it.AltTranslation = Ended(alternative);
    it.Field3 = Ended(f3);
    it.Field4 = Ended(f4);
    it.Field5 = Ended(f5);
    it.Recording = Ended(recording);
    it.Field7 = Ended(f7);
    it.SentenceFlag = 0;
    it.Work1 = it.Work2 = it.Work3 = {};
  });
}

void ReadSentenceFile(const std::string& path) {
  ForEachItemLine(path, [&](std::string_view line, const THead& head) {
    if (head.Id < 1) return;  // dropped: the next line takes its place
    const TFields f = SplitFields(line, 13);
    // The sentence flag: the rest after the sixth "=", without the line's
    // closing "=".
    std::string_view rest;
    if (f.n > 6) {
      rest = line.substr(f.from[6]);
      if (!rest.empty() && rest.back() == '=') rest.remove_suffix(1);
    }
    const bool flag = !TrimView(rest).empty() && StrToInt(TrimView(rest)) == 1;
    const std::string_view text = TrimView(DecodeCourseTextInPlace(f[0]));
    const std::string_view translation = TrimView(f[1]), plural = TrimView(f[2]);
    const std::string_view f3 = TrimView(f[3]), f4 = TrimView(f[4]);
    std::string_view recording = TrimView(f[5]);
    if (head.OwnRecording == 0 && ReadsAsZero(recording)) recording = {};
    TCourseItem& it = AppendItem(head);
    it.Text = Ended(text);
    it.Translation = Ended(translation);
    it.AltTranslation = {};
    it.Work1 = Ended(plural);
    it.Work2 = it.Work3 = {};
    it.Field3 = Ended(f3);
    it.Field4 = Ended(f4);
    it.Field5 = {};
    it.Recording = Ended(recording);
    it.Field7 = {};
    it.SentenceFlag = flag ? 1 : 0;
    MaxSentenceId = std::max(MaxSentenceId, it.Id);
  });
}

void ReadGrammarFile(const std::string& path) {
  TCourseTextLines r = OpenRequired(path, &g_grammarText);
  while (!r.AtEnd() && GrammarItemTable.Count < GrammarItemCapacity) {
    const std::string_view line = r.Next();
    if (TrimView(line).empty()) continue;
    AtLine(r, [&] {
      std::string_view rest = line.size() > 4 ? line.substr(4) : std::string_view();
      const int id = ToInt(rest.substr(0, std::min(rest.find(' '), rest.size())));
      rest = rest.size() > 9 ? rest.substr(9) : std::string_view();
      const TFields f = SplitFields(rest, 0);
      TGrammarItem& g = Append(GrammarItemTable.Count, GrammarItemTable.Items);
      g.Id = id;
      for (size_t k = 0; k < 5; ++k) g.Texts[k + 1] = DecodeCourseTextInPlace(TrimView(f[k]));
      g.TrueFlag = TrimView(f[5]) == "Prawda" ? 1 : 0;
      g.Kept = f[10];
    });
  }
}

void ReadLessonIndex() {
  IntroLessonTable.Count = 0;
  for (auto& l : IntroLessonTable.Lessons) l.StepCount = 0;
  TCourseTextLines r;
  if (!r.Open(ExeDir + "index_wstepne.txt")) return;
  std::string previous;
  bool first = true;
  bool skipping = false;  // a lesson past the table's capacity
  while (!r.AtEnd()) {
    const std::string_view line = r.Next();
    if (TrimView(line).empty()) continue;
    AtLine(r, [&] {
      const TFields f = SplitFields(line, 0);
      const std::string_view name = f[0];
      if (first || name != previous) {
        first = false;
        Put(previous, name);
        skipping = IntroLessonTable.Count >= IntroLessonCapacity;
        if (skipping) return;
        TIntroLesson& l = IntroLessonTable.Lessons[static_cast<size_t>(++IntroLessonTable.Count)];
        l = TIntroLesson{};
        Put(l.Name, name);
      }
      if (skipping) return;
      TIntroLesson& l = IntroLessonTable.Lessons[static_cast<size_t>(IntroLessonTable.Count)];
      const int type = ToInt(f[1]);
      if (l.StepCount >= IntroStepCapacity) return;
      ++l.StepCount;
      l.StepTypes[static_cast<size_t>(l.StepCount)] = type;
      Put(l.StepIds[static_cast<size_t>(l.StepCount)], f[2]);
    });
  }
}

void ReadIntroRecords() {
  IntroTable.Count = 0;
  g_introText.Clear();
  TCourseTextLines r;
  if (!r.Open(ExeDir + "wstepne.txt", &g_introText)) return;
  while (!r.AtEnd() && IntroTable.Count < IntroRecordCapacity) {
    const std::string_view id = r.Next();
    if (id.substr(0, 2) == "//" || TrimView(id).empty()) continue;
    TIntroRecord& rec = Append(IntroTable.Count, IntroTable.Items);
    rec.Id = id;
    rec.Instruction = r.Next();
    rec.Content = r.Next();
    r.Next();  // the fourth line of a record is not used
  }
}

void ReadIntroSentences() {
  IntroSentenceTable.Count = 0;
  g_introSentenceText.Clear();
  TCourseTextLines r = OpenRequired(ExeDir + IntroSentenceFileName(CourseLanguage), &g_introSentenceText);
  while (!r.AtEnd() && IntroSentenceTable.Count < IntroSentenceCapacity) {
    const std::string_view line = r.Next();
    if (TrimView(line).empty()) continue;
    const TFields f = SplitFields(line, 0);
    TIntroSentence& s = Append(IntroSentenceTable.Count, IntroSentenceTable.Items);
    s.Id = f[0];
    s.Text = f[2];
    s.Translation = f[3];
  }
}

void ReadCrosswords() {
  CrosswordTable.Count = 0;
  g_crosswordText.Clear();
  const std::string path = ProgramDir + "krzyzowki.txt";
  TCourseTextLines r = OpenRequired(path, &g_crosswordText);
  bool pendingSeparator = false;  // the "***" that ended a short crossword
  TCrossword spare;               // takes crosswords past the table's capacity
  while (!r.AtEnd() || pendingSeparator) {
    if (!pendingSeparator) r.Next();  // the line before each crossword is not used
    pendingSeparator = false;
    if (r.AtEnd()) break;
    const bool kept = CrosswordTable.Count < CrosswordCapacity;
    TCrossword& cw = kept ? Append(CrosswordTable.Count, CrosswordTable.Items) : spare;
    cw.WordCount = 0;
    cw.Name = r.Next();
    int count = 0;
    AtLine(r, [&] { count = ToInt(r.Next()); });
    cw.Title = r.Next();
    for (int k = 1; k <= count; ++k) {
      if (r.AtEnd()) {
        platform::ShowMessage(QStringLiteral("Za malo linijek w krzyzowce!"));
        break;
      }
      const std::string_view line = r.Next();
      if (TrimView(line) == "***") {
        // The crossword has fewer word lines than its count says: this line
        // already begins the next crossword.
        platform::ShowMessage(QStringLiteral("Za malo linijek w krzyzowce!"));
        pendingSeparator = true;
        break;
      }
      AtLine(r, [&] {
        const TFields f = SplitFields(line, 0);
        const int x = ToInt(f[0]), y = ToInt(f[1]), direction = ToInt(f[2]);
        if (cw.WordCount >= CrosswordWordCapacity) return;
        TCrosswordWord& w = cw.Words[static_cast<size_t>(++cw.WordCount)];
        w.X = x;
        w.Y = y;
        w.Direction = direction;
        w.Answer = DecodeCourseTextInPlace(f[3]);
        w.Clue = f[4];
      });
    }
  }
}

void ReadComprehension() {
  ComprehensionTable.Count = 0;
  g_comprehensionText.Clear();
  TCourseTextLines r = OpenRequired(ProgramDir + "rozumienie.txt", &g_comprehensionText);
  std::string_view previous;
  bool first = true;
  bool skipping = false;
  while (!r.AtEnd()) {
    const std::string_view line = r.Next();
    if (TrimView(line).empty()) continue;
    const TFields f = SplitFields(line, 0);
    if (first || f[0] != previous) {
      first = false;
      previous = f[0];
      skipping = ComprehensionTable.Count >= ComprehensionCapacity;
      if (!skipping) {
        TComprehension& c = Append(ComprehensionTable.Count, ComprehensionTable.Items);
        c.Name = previous;
        c.QuestionCount = 0;
      }
    }
    if (skipping) continue;
    TComprehension& c = ComprehensionTable.Items[static_cast<size_t>(ComprehensionTable.Count)];
    if (c.QuestionCount >= ComprehensionQuestionCapacity) continue;
    TComprehensionQuestion& q = c.Questions[static_cast<size_t>(++c.QuestionCount)];
    q.Sound = f[1];
    q.Question = DecodeCourseTextInPlace(f[2]);
    q.Field4 = f[3];
    q.RightAnswer = f[4];
    q.WrongAnswer1 = f[5];
    q.WrongAnswer2 = f[6];
  }
}

void ReadFeedbackFlags() {
  TCourseTextLines r;
  if (!r.Open(ProgramDir + "ini.ini")) {
    VoiceOn = 1;
    PictureOn = 0;
    WriteFeedbackFlags();
    return;
  }
  VoiceOn = TrimView(r.Next()) == "0" ? 0 : 1;
  PictureOn = TrimView(r.Next()) == "0" ? 0 : 1;
}

bool WriteFeedbackFlags() {
  const std::string data = std::string(VoiceOn ? "1" : "0") + "\r\n" + (PictureOn ? "1" : "0") + "\r\n";
  std::string error;
  if (platform::WriteFileAtomic(ProgramDir + "ini.ini", data, &error)) return true;
  platform::ShowMessage(QString::fromUtf8(u8"Nie można zapisać ustawień w pliku „ini.ini”: ") +
                            QString::fromStdString(error),
                        platform::MessageKind::Warning);
  return false;
}

// The largest magnitude of a grammar control value (a pixel position or
// size, or a count of cells).
constexpr int kMaxControlValue = 32767;

void ReadGrammarControl(const std::string& path) {
  TCourseTextLines r = OpenRequired(path);
  TGrammarControl& g = GrammarControl;
  g.ItemCount = 0;
  Put(g.FirstLine, r.Next());
  for (int n = 2; n <= 5; ++n) {
    const std::string_view line = r.Next();
    if (n == 5) Put(g.TitleLine, line);
  }
  Put(g.Line6, r.Next());
  for (int n = 7; n <= 12; ++n) r.Next();
  // Lines 13-19 are screen positions, sizes and counts: held to what a
  // screen can use, so that no sum made of them overflows. Line 20 is the
  // flag that empties the gaps: any value but 0 sets it.
  for (int n = 13; n <= 20; ++n) {
    const std::string_view line = TrimView(r.Next());
    if (line.empty() || line == "Null") continue;
    AtLine(r, [&] {
      const int value = StrToInt(line);
      g.LineValues[static_cast<size_t>(n - 13)] =
          n == 20 ? (value != 0 ? 1 : 0) : std::clamp(value, -kMaxControlValue, kMaxControlValue);
    });
  }
  auto v = [&](int line) -> int& { return g.LineValues[static_cast<size_t>(line - 13)]; };
  // The value kept from the file before grows by 15 at every reading.
  v(15) = std::min(v(15), kMaxControlValue - 15) + 15;
  v(16) = 23;
  if (v(13) == 0) v(13) = 50;
  if (v(14) == 0) v(14) = 150;
  if (v(19) < 2) v(19) = 80;
  if (v(20) == 0) v(20) = 1;
  for (int n = 21; n <= 24; ++n) r.Next();
  while (!r.AtEnd() && g.ItemCount < GrammarControlItemCapacity) {
    const std::string_view line = TrimView(r.Next());
    int id = 0;
    AtLine(r, [&] { id = line.empty() ? 0 : StrToInt(line); });
    if (id < 1) continue;
    const auto begin = g.ItemIds.begin() + 1;
    if (std::find(begin, begin + g.ItemCount, id) != begin + g.ItemCount) continue;
    g.ItemIds[static_cast<size_t>(++g.ItemCount)] = id;
  }
}

void SetWorkText(TCourseText& column, std::string_view text) {
  column = TCourseText(g_itemText.Own(std::string(text)).data());
}

int IndexOfItemId(int id) {
  for (int i = 1; i <= CourseItemTable.Count; ++i)
    if (CourseItemTable[i].Id == id) return i;
  return -1;
}

void ItemDescription(int index, int kind, std::string& out) {
  out.clear();
  if (index < 1 || index > CourseItemTable.Count) return;
  const TCourseItem& it = CourseItemTable[index];
  if (!it.SentenceFlag && kind != 30) return;
  std::string group;
  GroupName(it.Group, group);
  std::string pos;
  if (it.PartOfSpeech >= 1 && it.PartOfSpeech <= 3) pos = GetText(62 + it.PartOfSpeech);
  switch (kind) {
    case 1: out = GetText(66) + " " + group + " " + pos; break;
    case 2: out = GetText(67) + " " + pos; break;
    case 3: out = GetText(68) + " " + group; break;
    case 30: out = GetText(69) + " " + group; break;
    default: break;
  }
}
