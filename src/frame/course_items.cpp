/*
 * Fills the program's global course tables from "="-separated text files and looks items up in
 * them. Each reader takes a file line by line, splits the line with FieldsFrom, converts its
 * fields and stores the result through Append or in a fixed array. Filled entries run from 1 to
 * the table's count, and input past a table's capacity is dropped. Some files are optional and
 * leave their table empty when absent; those opened through OpenRequired throw instead.
 * LoadCourseItems must run before IndexOfItemId and ItemDescription can find anything.
 */
#include "frame/course_items.h"

#include "frame/globals.h"
#include "frame/strings.h"
#include "frame/text_catalogue.h"
#include "platform/atomicfile.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/exception.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#if __has_include("frame/text_services.h")
#include "frame/text_services.h"
#endif
#if __has_include("frame/settings.h")
#include "frame/settings.h"
#endif

#include <algorithm>
#include <concepts>

TCourseItemTable CourseItemTable;
// Highest sentence id read so far, never below 40000: ids up to 40000 leave it alone, while 40012
// raises it to 40012.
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

// The escape decoder and the group names live with the text services and
// the settings; these calls find them when they are there and otherwise
// leave the text as it is.
template <typename Text>
std::string DecodeWith(const Text& text) {
  // The test has to depend on the template parameter: a missing DecodeSpecialChars then just makes
  // the condition false, where in ordinary code it would stop the build. The function must be
  // declared above this point, in the optional headers, to be found.
  if constexpr (requires(const Text& t) { { DecodeSpecialChars(t) } -> std::convertible_to<std::string>; })
    return DecodeSpecialChars(text);
  else
    return std::string(text);
}

// Gives an empty string when no GroupName is declared, so descriptions then simply lack the group.
template <typename Id>
std::string GroupNameOf(Id id) {
  std::string out;
  if constexpr (requires(Id i, std::string& o) { GroupName(i, o); })
    GroupName(id, out);
  return out;
}

// The fields of a line from 1-based position `from`: each field is the text
// up to the next "="; a last field without its closing "=" runs to the end
// of the line.
std::vector<std::string> FieldsFrom(std::string_view line, int from) {
  // From position 1, "a=b=" and "a=b" both give {"a", "b"}, while "a==b" gives {"a", "", "b"}. A
  // start past the end of the line gives no fields at all, which Field turns into empty text.
  std::vector<std::string> fields;
  int i = from;
  const int n = static_cast<int>(line.size());
  while (i <= n) {
    const int p = PosFrom(i, line, "=");
    if (p < 0) {
      fields.emplace_back(line.substr(static_cast<size_t>(i - 1)));
      break;
    }
    fields.emplace_back(line.substr(static_cast<size_t>(i - 1), static_cast<size_t>(p - i)));
    i = p + 1;
  }
  return fields;
}

// Lets callers ask for any field of a short line: a missing one reads as empty. The result refers
// into `f` or to the shared empty string, so it must be copied if it has to outlive `f`.
const std::string& Field(const std::vector<std::string>& f, size_t i) {
  static const std::string empty;
  return i < f.size() ? f[i] : empty;
}

std::string ErrorAt(const std::string& file, size_t line, const std::string& what) {
  return file + ", line " + std::to_string(line) + ": " + what;
}

// Runs `parse` for one line and names the file and the line when it throws.
template <typename Fn>
void AtLine(const platform::LineReader& r, Fn&& parse) {
  // Only conversion errors are caught; others pass through unchanged. The number reported is that
  // of the line read last, so parsing must happen before the reader moves on. A `return` inside
  // `parse` skips the rest of that line only, not the caller's loop.
  try {
    parse();
  } catch (const EConvertError& e) {
    throw EConvertError(ErrorAt(r.FileName(), r.LineNumber(), e.what()));
  }
}

// For files the program can't do without. Callers that empty their table first leave it empty when
// this throws.
platform::LineReader OpenRequired(const std::string& path) {
  platform::LineReader r;
  if (!r.Open(path)) throw EInOutError("Cannot open file \"" + path + "\"");
  return r;
}

// The strict conversion: text that is no number raises EConvertError, which AtLine completes with
// file and line. Fields that may be blank go through StrToIntOrZero or StrToIntDef instead.
int ToInt(std::string_view s) { return StrToInt(Trim(s)); }

// Adds a blank entry at the new count and returns it for filling. Slot 0 is a placeholder: with an
// empty vector and count 0, the vector grows to two elements and items[1] is returned. The vector
// may reallocate, so a reference from an earlier call must not be used after the next one.
template <typename T>
T& Append(int& count, std::vector<T>& items) {
  if (items.empty()) items.resize(1);
  ++count;
  if (static_cast<int>(items.size()) <= count) items.resize(static_cast<size_t>(count) + 1);
  items[static_cast<size_t>(count)] = T{};
  return items[static_cast<size_t>(count)];
}

// The fixed-column head shared by word and sentence lines: group (1-2),
// own-recording flag (4), id (5-9), code A (11), part of speech (12).
void ReadHead(const std::string& line, TCourseItem& it) {
  // For example, "01 100123 23 dom=house=" gives group 1, own recording 1, id 123, code A 2 and
  // part of speech 3; the text fields start at column 14. Only the recording flag may be blank,
  // the other columns must hold numbers.
  it.Group = ToInt(Copy(line, 1, 2));
  it.OwnRecording = static_cast<unsigned char>(StrToIntOrZero(Copy(line, 4, 1)));
  it.Id = ToInt(Copy(line, 5, 5));
  it.CodeA = ToInt(Copy(line, 11, 1));
  it.PartOfSpeech = ToInt(Copy(line, 12, 1));
}

// Words and sentences share one table, so they share its capacity too: the more words are read,
// the fewer sentences fit.
bool Full() { return CourseItemTable.Count >= CourseItemCapacity; }

}  // namespace

std::string DecodeCourseText(std::string_view text) { return DecodeWith(text); }

std::string CourseWordFileName(int language) {
  return std::string("sb") + LanguageLetter(language) + "_lum40.txt";
}

std::string IntroSentenceFileName(int language) {
  return std::string("zd") + LanguageLetter(language) + "_wst.txt";
}

// Words go in before sentences, so they have the lower indices and IndexOfItemId prefers a word if
// an id occurs in both. Both grammar files add to the same table, which is why it is emptied here
// and not in ReadGrammarFile. A missing grammar file throws, with the words and sentences already
// loaded.
void LoadCourseItems() {
  CourseItemTable.Count = 0;
  CourseItemTable.Items.assign(1, TCourseItem{});
  GrammarItemTable.Count = 0;
  GrammarItemTable.Items.assign(1, TGrammarItem{});
  MaxSentenceId = 40000;
  const std::string zd = std::string("zd") + LanguageLetter(CourseLanguage);
  ReadWordFile(ExeDir + CourseWordFileName(CourseLanguage));
  ReadSentenceFile(ExeDir + zd + "_lum40.txt");
  ReadGrammarFile(ExeDir + zd + "_lum_40_gr.txt");
  ReadGrammarFile(ExeDir + zd + "_lum_40_wstep.txt");
}

void ReadWordFile(const std::string& path) {
  platform::LineReader r;
  if (!r.Open(path)) return;
  while (!r.AtEnd() && !Full()) {
    const std::string line = Trim(r.Next());
    // Lines this short can't hold the fixed columns and are skipped silently.
    if (line.size() <= 7) continue;
    AtLine(r, [&] {
      TCourseItem it;
      ReadHead(line, it);
      const auto f = FieldsFrom(line, 14);
      it.Text = Trim(DecodeCourseText(Trim(Field(f, 0))));
      it.Translation = Trim(Field(f, 1));
      it.AltTranslation = Trim(Field(f, 2));
      // The order of these two lines doesn't matter to the result: if either translation is
      // present, both end up filled, and they stay empty only when both were.
      if (it.Translation.empty()) it.Translation = it.AltTranslation;
      if (it.AltTranslation.empty()) it.AltTranslation = it.Translation;
      it.Field3 = Trim(Field(f, 3));
      it.Field4 = Trim(Field(f, 4));
      it.Field5 = Trim(Field(f, 5));
      it.Recording = Trim(Field(f, 6));
      // A recording of "0" or "000" means none. The default of -1 keeps names that are not numbers
      // from being taken for zero.
      if (!it.Recording.empty() && StrToIntDef(it.Recording, -1) == 0) it.Recording.clear();
      it.Field7 = Trim(Field(f, 7));
      Append(CourseItemTable.Count, CourseItemTable.Items) = std::move(it);
    });
  }
}

void ReadSentenceFile(const std::string& path) {
  platform::LineReader r;
  if (!r.Open(path)) return;
  while (!r.AtEnd() && !Full()) {
    const std::string line = Trim(r.Next());
    if (line.size() <= 7) continue;
    AtLine(r, [&] {
      TCourseItem it;
      ReadHead(line, it);
      // Leaves before Append and before MaxSentenceId is updated, so a dropped line has no effect
      // on either.
      if (it.Id < 1) return;  // dropped: the next line takes its place
      const auto f = FieldsFrom(line, 14);
      it.Text = Trim(DecodeCourseText(Field(f, 0)));
      it.Translation = Trim(Field(f, 1));
      it.Work1 = Trim(Field(f, 2));
      it.Field3 = Trim(Field(f, 3));
      it.Field4 = Trim(Field(f, 4));
      it.Recording = Trim(Field(f, 5));
      // Unlike for words, a zero is kept here when the own-recording flag is set.
      if (it.OwnRecording == 0 && StrToIntDef(it.Recording, -1) == 0) it.Recording.clear();
      // The sentence flag: the rest after the sixth "=", without the line's
      // closing "=".
      std::string rest;
      // Rejoining the fields makes extra content count: a rest of "1=" is the single field "1" and
      // sets the flag, while "1=2" becomes "1=2" again, which is not the number 1, and leaves it
      // 0.
      for (size_t i = 6; i < f.size(); ++i) rest += (i > 6 ? "=" : "") + f[i];
      it.SentenceFlag = StrToIntOrZero(rest) == 1 ? 1 : 0;
      // Has to come before the move into the table, while `it` is still intact.
      MaxSentenceId = std::max(MaxSentenceId, it.Id);
      Append(CourseItemTable.Count, CourseItemTable.Items) = std::move(it);
    });
  }
}

void ReadGrammarFile(const std::string& path) {
  platform::LineReader r = OpenRequired(path);
  if (GrammarItemTable.Items.empty()) GrammarItemTable.Items.resize(1);
  while (!r.AtEnd() && GrammarItemTable.Count < GrammarItemCapacity) {
    // Kept untrimmed, because the columns below are counted from the true start of the line.
    const std::string line = r.Next();
    if (Trim(line).empty()) continue;
    AtLine(r, [&] {
      TGrammarItem g;
      // The id is the first word after four skipped characters. The text fields start nine
      // characters further on, at column 14, however long the id is.
      std::string rest = line.size() > 4 ? line.substr(4) : std::string();
      g.Id = ToInt(FirstWord(rest));
      rest = rest.size() > 9 ? rest.substr(9) : std::string();
      const auto f = FieldsFrom(rest, 1);
      // Texts is filled from index 1 to 5. Field 5 is the true/false mark, fields 6 to 9 are
      // passed over and field 10 is kept untrimmed.
      for (size_t k = 0; k < 5; ++k) g.Texts[k + 1] = DecodeCourseText(Trim(Field(f, k)));
      g.TrueFlag = Trim(Field(f, 5)) == "Prawda" ? 1 : 0;
      g.Kept = Field(f, 10);
      Append(GrammarItemTable.Count, GrammarItemTable.Items) = std::move(g);
    });
  }
}

// Consecutive lines with the same name form one lesson. Names A, A, B give two lessons with two
// steps and one; A, B, A give three, as only the previous name is compared.
void ReadLessonIndex() {
  IntroLessonTable.Count = 0;
  for (auto& l : IntroLessonTable.Lessons) l.StepCount = 0;
  platform::LineReader r;
  if (!r.Open(ExeDir + "index_wstepne.txt")) return;
  std::string previous;
  bool first = true;
  bool skipping = false;  // a lesson past the table's capacity
  while (!r.AtEnd()) {
    const std::string line = r.Next();
    if (Trim(line).empty()) continue;
    AtLine(r, [&] {
      const auto f = FieldsFrom(line, 1);
      const std::string& name = Field(f, 0);
      // `first` makes the opening line start a lesson even when its name is empty and so equals
      // the initial `previous`.
      if (first || name != previous) {
        first = false;
        previous = name;
        skipping = IntroLessonTable.Count >= IntroLessonCapacity;
        if (skipping) return;
        TIntroLesson& l = IntroLessonTable.Lessons[static_cast<size_t>(++IntroLessonTable.Count)];
        l = TIntroLesson{};
        l.Name = name;
      }
      if (skipping) return;
      TIntroLesson& l = IntroLessonTable.Lessons[static_cast<size_t>(IntroLessonTable.Count)];
      // Converted before the capacity check, so a bad number is reported even on a step that would
      // be dropped.
      const int type = ToInt(Field(f, 1));
      if (l.StepCount >= IntroStepCapacity) return;
      ++l.StepCount;
      l.StepTypes[static_cast<size_t>(l.StepCount)] = type;
      l.StepIds[static_cast<size_t>(l.StepCount)] = Field(f, 2);
    });
  }
}

void ReadIntroRecords() {
  IntroTable.Count = 0;
  IntroTable.Items.assign(1, TIntroRecord{});
  platform::LineReader r;
  if (!r.Open(ExeDir + "wstepne.txt")) return;
  while (!r.AtEnd() && IntroTable.Count < IntroRecordCapacity) {
    const std::string id = r.Next();
    // Comments and blank lines are skipped only between records. Inside a record the lines count
    // by position, so an empty instruction or content is kept as such.
    if (id.compare(0, 2, "//") == 0 || Trim(id).empty()) continue;
    TIntroRecord& rec = Append(IntroTable.Count, IntroTable.Items);
    rec.Id = id;
    rec.Instruction = r.Next();
    rec.Content = r.Next();
    r.Next();  // the fourth line of a record is not used
  }
}

void ReadIntroSentences() {
  IntroSentenceTable.Count = 0;
  IntroSentenceTable.Items.assign(1, TIntroSentence{});
  platform::LineReader r = OpenRequired(ExeDir + IntroSentenceFileName(CourseLanguage));
  while (!r.AtEnd() && IntroSentenceTable.Count < IntroSentenceCapacity) {
    const std::string line = r.Next();
    if (Trim(line).empty()) continue;
    const auto f = FieldsFrom(line, 1);
    // Field 1 is passed over, and the text is stored as read, without DecodeCourseText.
    TIntroSentence& s = Append(IntroSentenceTable.Count, IntroSentenceTable.Items);
    s.Id = Field(f, 0);
    s.Text = Field(f, 2);
    s.Translation = Field(f, 3);
  }
}

void ReadCrosswords() {
  CrosswordTable.Count = 0;
  CrosswordTable.Items.assign(1, TCrossword{});
  const std::string path = ProgramDir + "krzyzowki.txt";
  platform::LineReader r = OpenRequired(path);
  bool pendingSeparator = false;  // the "***" that ended a short crossword
  // A "***" found too early has already been read as the next crossword's leading line. With a
  // count of 5 but only three words before it, those three are kept and the next round goes
  // straight to the name. The flag also keeps the loop going at the end of the file, where the
  // check below then ends it.
  while (!r.AtEnd() || pendingSeparator) {
    if (!pendingSeparator) r.Next();  // the line before each crossword is not used
    pendingSeparator = false;
    if (r.AtEnd()) break;
    TCrossword cw;
    cw.Name = r.Next();
    int count = 0;
    AtLine(r, [&] { count = ToInt(r.Next()); });
    cw.Title = r.Next();
    for (int k = 1; k <= count; ++k) {
      if (r.AtEnd()) {
        platform::ShowMessage(platform::Ui("Za malo linijek w krzyzowce! (" + path + ", \"" + cw.Name + "\")"));
        break;
      }
      const std::string line = r.Next();
      if (Trim(line) == "***") {
        // The crossword has fewer word lines than its count says: this line
        // already begins the next crossword.
        platform::ShowMessage(platform::Ui("Za malo linijek w krzyzowce! (" + path + ", line " +
                                           std::to_string(r.LineNumber()) + ")"));
        pendingSeparator = true;
        break;
      }
      AtLine(r, [&] {
        const auto f = FieldsFrom(line, 1);
        TCrosswordWord w;
        w.X = ToInt(Field(f, 0));
        w.Y = ToInt(Field(f, 1));
        w.Direction = ToInt(Field(f, 2));
        w.Answer = DecodeCourseText(Field(f, 3));
        w.Clue = Field(f, 4);
        // Words over the capacity are still read and parsed, so the reader stays in step with the
        // file. The same goes for whole crosswords below.
        if (cw.WordCount < CrosswordWordCapacity) cw.Words[static_cast<size_t>(++cw.WordCount)] = std::move(w);
      });
    }
    if (CrosswordTable.Count < CrosswordCapacity) Append(CrosswordTable.Count, CrosswordTable.Items) = std::move(cw);
  }
}

void ReadComprehension() {
  ComprehensionTable.Count = 0;
  ComprehensionTable.Items.assign(1, TComprehension{});
  platform::LineReader r = OpenRequired(ProgramDir + "rozumienie.txt");
  std::string previous;
  bool first = true;
  bool skipping = false;
  while (!r.AtEnd()) {
    const std::string line = r.Next();
    if (Trim(line).empty()) continue;
    const auto f = FieldsFrom(line, 1);
    // Groups by consecutive name as ReadLessonIndex does; a group past the capacity is skipped
    // until the name changes.
    if (first || Field(f, 0) != previous) {
      first = false;
      previous = Field(f, 0);
      skipping = ComprehensionTable.Count >= ComprehensionCapacity;
      if (!skipping) Append(ComprehensionTable.Count, ComprehensionTable.Items).Name = previous;
    }
    if (skipping) continue;
    // Fetched anew for each line, since Append may have moved the items.
    TComprehension& c = ComprehensionTable.Items[static_cast<size_t>(ComprehensionTable.Count)];
    if (c.QuestionCount >= ComprehensionQuestionCapacity) continue;
    TComprehensionQuestion& q = c.Questions[static_cast<size_t>(++c.QuestionCount)];
    q.Sound = Field(f, 1);
    q.Question = DecodeCourseText(Field(f, 2));
    q.Field4 = Field(f, 3);
    q.RightAnswer = Field(f, 4);
    q.WrongAnswer1 = Field(f, 5);
    q.WrongAnswer2 = Field(f, 6);
  }
}

// A missing file is created with the defaults, voice on and picture off. In an existing file
// anything but "0" counts as on, so an empty second line turns the picture on.
void ReadFeedbackFlags() {
  platform::LineReader r;
  if (!r.Open(ProgramDir + "ini.ini")) {
    VoiceOn = 1;
    PictureOn = 0;
    WriteFeedbackFlags();
    return;
  }
  VoiceOn = Trim(r.Next()) == "0" ? 0 : 1;
  PictureOn = Trim(r.Next()) == "0" ? 0 : 1;
}

// On failure the user is warned and the flags keep their values in memory for the session.
bool WriteFeedbackFlags() {
  const std::string data = std::string(VoiceOn ? "1" : "0") + "\r\n" + (PictureOn ? "1" : "0") + "\r\n";
  std::string error;
  if (platform::WriteFileAtomic(ProgramDir + "ini.ini", data, &error)) return true;
  platform::ShowMessage(QString::fromUtf8("Nie można zapisać ustawień w pliku „ini.ini”: ") +
                            QString::fromStdString(error),
                        platform::MessageKind::Warning);
  return false;
}

// The file is read by line position: 1, 5 and 6 are kept as text, 13 to 20 are numbers and
// everything from 25 on is a list of item ids. The skipping loops are needed to keep that count,
// so none of them can be dropped.
void ReadGrammarControl(const std::string& path) {
  platform::LineReader r = OpenRequired(path);
  TGrammarControl& g = GrammarControl;
  g.ItemCount = 0;
  g.FirstLine = r.Next();
  for (int n = 2; n <= 5; ++n) {
    const std::string line = r.Next();
    if (n == 5) g.TitleLine = line;
  }
  g.Line6 = r.Next();
  for (int n = 7; n <= 12; ++n) r.Next();
  for (int n = 13; n <= 20; ++n) {
    const std::string line = Trim(r.Next());
    if (line.empty() || line == "Null") continue;
    AtLine(r, [&] { g.LineValues[static_cast<size_t>(n - 13)] = StrToInt(line); });
  }
  // Maps a line number of the file to its element, so v(15) is LineValues[2].
  auto v = [&](int line) -> int& { return g.LineValues[static_cast<size_t>(line - 13)]; };
  v(15) += 15;
  v(16) = 23;
  if (v(13) == 0) v(13) = 50;
  if (v(14) == 0) v(14) = 150;
  if (v(19) < 2) v(19) = 80;
  if (v(20) == 0) v(20) = 1;
  for (int n = 21; n <= 24; ++n) r.Next();
  while (!r.AtEnd() && g.ItemCount < GrammarControlItemCapacity) {
    const std::string line = r.Next();
    int id = 0;
    AtLine(r, [&] { id = StrToIntOrZero(line); });
    // Lines that are no positive number are passed over without an error.
    if (id < 1) continue;
    // Ids start at index 1, and only the first ItemCount are searched, so leftovers of an earlier
    // file can't match. A repeated id keeps its first place.
    const auto begin = g.ItemIds.begin() + 1;
    if (std::find(begin, begin + g.ItemCount, id) != begin + g.ItemCount) continue;
    g.ItemIds[static_cast<size_t>(++g.ItemCount)] = id;
  }
}

// Linear search; with duplicate ids the lowest index wins, and -1 means not found.
int IndexOfItemId(int id) {
  for (int i = 1; i <= CourseItemTable.Count; ++i)
    if (CourseItemTable[i].Id == id) return i;
  return -1;
}

// Leaves `out` empty for an index outside the table, for an unknown kind, and for an item without
// the sentence flag unless the kind is 30.
void ItemDescription(int index, int kind, std::string& out) {
  out.clear();
  if (index < 1 || index > CourseItemTable.Count) return;
  const TCourseItem& it = CourseItemTable[index];
  if (!it.SentenceFlag && kind != 30) return;
  const std::string group = GroupNameOf(it.Group);
  std::string pos;
  // Parts of speech 1 to 3 use catalogue texts 63 to 65, so 2 gives text 64. Any other value adds
  // nothing, and kinds 1 and 2 then end in a space.
  if (it.PartOfSpeech >= 1 && it.PartOfSpeech <= 3) pos = GetText(62 + it.PartOfSpeech);
  switch (kind) {
    case 1: out = GetText(66) + " " + group + " " + pos; break;
    case 2: out = GetText(67) + " " + pos; break;
    case 3: out = GetText(68) + " " + group; break;
    case 30: out = GetText(69) + " " + group; break;
    default: break;
  }
}
