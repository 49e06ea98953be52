// The course's item files and the tables of the introductory course, read
// once at start-up into fixed-size global tables that the exercise screens
// read: words and sentences, grammar items, lessons and their steps, step
// records, introductory sentences, crosswords, listening-comprehension
// questions and the two feedback switches of "ini.ini". The grammar typing
// control file is read when such an exercise opens.
//
// Every table is numbered from 1 and holds at most its capacity: a longer
// file is read up to the capacity and no further. The tables' texts are
// views into the bytes of the files they were read from, which the readers
// keep (escapes are decoded in place): they stay valid until the table is
// read again. A text set by hand must outlive the table's use of it.
//
// A file the program must have and cannot open throws EInOutError naming
// it; a malformed number throws EConvertError naming the file and the line.
#pragma once
#include "frame/data/course_text.h"
#include "platform/textfile.h"

#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// ---- Words and sentences ---------------------------------------------------

constexpr int CourseItemCapacity = 15000;

struct TCourseItem {
  int Group = 0;
  int Id = 0;                      // below 60000 a word, from 60000 a sentence
  int CodeA = 0;                   // one digit
  int PartOfSpeech = 0;            // 1, 2 or 3
  unsigned char OwnRecording = 0;  // 1: Recording names a file, not a number
  unsigned char SentenceFlag = 0;
  TCourseText Text;                // course language, escapes decoded
  TCourseText Translation;
  TCourseText AltTranslation;
  TCourseText Field3, Field4, Field5;
  TCourseText Recording;
  TCourseText Field7;
  TCourseText Work1, Work2, Work3;  // work columns of the screens (SetWorkText)
};

// Ids from 60000 are sentences, the rest words.
constexpr int FirstSentenceId = 60000;
constexpr bool IsSentenceId(int id) { return id >= FirstSentenceId; }

struct TCourseItemTable {
  int Count = 0;
  std::vector<TCourseItem> Items;  // [1..Count]; Items[0] is unused
  TCourseItem& operator[](int i) { return Items[static_cast<size_t>(i)]; }
  const TCourseItem& operator[](int i) const { return Items[static_cast<size_t>(i)]; }
};

extern TCourseItemTable CourseItemTable;
// 40000 before reading, then the largest sentence id read when larger.
extern int MaxSentenceId;

// ---- Grammar items ---------------------------------------------------------

constexpr int GrammarItemCapacity = 1000;

struct TGrammarItem {
  int Id = 0;
  std::array<std::string_view, 6> Texts;  // [1..5], decoded
  unsigned char TrueFlag = 0;             // the field after the texts is "Prawda"
  std::string_view Kept;                  // the fifth field after that, untrimmed
};

struct TGrammarItemTable {
  int Count = 0;
  std::vector<TGrammarItem> Items;  // [1..Count]
  TGrammarItem& operator[](int i) { return Items[static_cast<size_t>(i)]; }
  const TGrammarItem& operator[](int i) const { return Items[static_cast<size_t>(i)]; }
};

extern TGrammarItemTable GrammarItemTable;

// ---- Introductory course ---------------------------------------------------

constexpr int IntroLessonCapacity = 10;
constexpr int IntroStepCapacity = 15;
constexpr int IntroRecordCapacity = 100;
constexpr int IntroSentenceCapacity = 1000;

struct TIntroLesson {
  std::string Name;
  int StepCount = 0;
  std::array<int, IntroStepCapacity + 1> StepTypes{};        // [1..StepCount]: screen type codes
  std::array<std::string, IntroStepCapacity + 1> StepIds;    // [1..StepCount]
};

struct TIntroLessonTable {
  int Count = 0;
  std::array<TIntroLesson, IntroLessonCapacity + 1> Lessons;  // [1..Count]
};

struct TIntroRecord {
  std::string_view Id, Instruction, Content;
};

struct TIntroTable {
  int Count = 0;
  std::vector<TIntroRecord> Items;  // [1..Count]
};

struct TIntroSentence {
  std::string_view Id, Text, Translation;
};

struct TIntroSentenceTable {
  int Count = 0;
  std::vector<TIntroSentence> Items;  // [1..Count]
};

extern TIntroLessonTable IntroLessonTable;
extern TIntroTable IntroTable;
extern TIntroSentenceTable IntroSentenceTable;

// ---- Crosswords ------------------------------------------------------------

constexpr int CrosswordCapacity = 25;
constexpr int CrosswordWordCapacity = 15;

struct TCrosswordWord {
  int X = 0, Y = 0;
  int Direction = 0;    // the key column of the row, 1-based
  std::string_view Answer;  // decoded
  std::string_view Clue;
};

struct TCrossword {
  std::string_view Name, Title;
  int WordCount = 0;
  std::array<TCrosswordWord, CrosswordWordCapacity + 1> Words;  // [1..WordCount]
};

struct TCrosswordTable {
  int Count = 0;
  std::vector<TCrossword> Items;  // [1..Count]
};

extern TCrosswordTable CrosswordTable;

// ---- Listening comprehension -----------------------------------------------

constexpr int ComprehensionCapacity = 30;
constexpr int ComprehensionQuestionCapacity = 15;

struct TComprehensionQuestion {
  std::string_view Sound;
  std::string_view Question;  // the sample's text, decoded
  std::string_view Field4;    // not used by the screen
  std::string_view RightAnswer, WrongAnswer1, WrongAnswer2;
};

struct TComprehension {
  std::string_view Name;
  int QuestionCount = 0;
  std::array<TComprehensionQuestion, ComprehensionQuestionCapacity + 1> Questions;  // [1..QuestionCount]
};

struct TComprehensionTable {
  int Count = 0;
  std::vector<TComprehension> Items;  // [1..Count]
};

extern TComprehensionTable ComprehensionTable;

// ---- Grammar typing control ------------------------------------------------

constexpr int GrammarControlItemCapacity = 30;

struct TGrammarControl {
  std::string FirstLine;  // characters 6-7 choose the screen: "30", "31", "35"
  std::string TitleLine;  // line 5
  std::string Line6;
  // Lines 13..20 as integers: LineValues[0] is line 13. A line that is empty
  // or "Null" keeps the value of the control file read before.
  std::array<int, 8> LineValues{};
  int ItemCount = 0;
  std::array<int, GrammarControlItemCapacity + 1> ItemIds{};  // [1..ItemCount], distinct
  int Value(int line) const { return LineValues[static_cast<size_t>(line - 13)]; }
};

extern TGrammarControl GrammarControl;

// ---- Feedback switches ("ini.ini") ----------------------------------------

// 0 or 1; the options screen writes them too and then calls
// WriteFeedbackFlags.
extern int VoiceOn;
extern int PictureOn;

// ---- Readers ---------------------------------------------------------------

// The word, sentence, grammar and introductory grammar files of the course
// language in ExeDir ("sba_lum40.txt", "zda_lum40.txt", "zda_lum_40_gr.txt",
// "zda_lum_40_wstep.txt" for English; the letter after "sb"/"zd" names the
// language). The word and sentence files may be missing; the grammar files
// must exist.
void LoadCourseItems();
void ReadWordFile(const std::string& path);
void ReadSentenceFile(const std::string& path);
void ReadGrammarFile(const std::string& path);

void ReadLessonIndex();     // ExeDir + "index_wstepne.txt", when it exists
void ReadIntroRecords();    // ExeDir + "wstepne.txt", when it exists
void ReadIntroSentences();  // ExeDir + "zda_wst.txt" (letter of the course language)
void ReadCrosswords();      // ProgramDir + "krzyzowki.txt"
void ReadComprehension();   // ProgramDir + "rozumienie.txt"
void ReadFeedbackFlags();   // ProgramDir + "ini.ini"; created with "1", "0" when missing
// Rewrites "ini.ini"; false (and a message) when it cannot be written.
bool WriteFeedbackFlags();

// Reads a grammar typing control file into GrammarControl.
void ReadGrammarControl(const std::string& path);

// The file names of a course language (1..6).
std::string CourseWordFileName(int language);
std::string IntroSentenceFileName(int language);

// Sets a work column of a course item to a copy of `text`, kept until the
// items are read again.
void SetWorkText(TCourseText& column, std::string_view text);

// The first index 1..Count whose id equals `id`; -1 when none does.
int IndexOfItemId(int id);
// The description of an item for the word list (kinds 1, 2, 3, 30); empty
// unless the item is a sentence or the kind is 30.
void ItemDescription(int index, int kind, std::string& out);

// The bytes of the files a table was read from, kept while the table holds
// views into them.
class TTextStore {
 public:
  // Keeps the buffer; views into it stay valid until the store is cleared.
  const char* Keep(platform::FileBuffer&& bytes);
  // Keeps a text that lies in no kept buffer.
  std::string_view Own(std::string&& text);
  // Lets go of the texts. The buffers are kept for the next reading (a
  // table read again reuses its memory); their bytes stay readable.
  void Clear();
  // The largest buffer let go of before, or an empty one.
  platform::FileBuffer Spare();

 private:
  std::vector<platform::FileBuffer> files_;
  std::vector<platform::FileBuffer> spare_;
  std::deque<std::string> texts_;
};

// A course text file's lines as views into its bytes: a line ends at CR, LF
// or CR LF (platform::FindLineEnd), the last needs no line break. The
// course loaders read with it.
class TCourseTextLines {
 public:
  // Reads the whole file (found through platform::Resolve); false when it
  // cannot be opened. With a store, the bytes are kept there, so the lines'
  // views outlive the reader.
  bool Open(const std::string& path, TTextStore* store = nullptr);
  bool AtEnd() const { return pos_ >= size_; }
  // The next line; "" past the end (the line number still advances).
  std::string_view Next();
  // Reads the next line into `line`; past the end `line` keeps its text and
  // false is returned.
  bool NextKeep(std::string& line);
  size_t LineNumber() const { return line_; }
  const std::string& FileName() const { return name_; }
  // The whole file, followed in memory by the buffer's padding.
  std::string_view Bytes() const { return std::string_view(data_, size_); }

 private:
  platform::FileBuffer own_;
  const char* data_ = nullptr;
  size_t size_ = 0;
  size_t pos_ = 0;
  size_t line_ = 0;
  std::string name_;
};

// The positions of the first "=" (at most `max`) of a line read by a
// TCourseTextLines, from offset `from`, into `at`; returns how many.
size_t FindEquals(std::string_view line, size_t from, size_t* at, size_t max);

// A field of a line read by a TCourseTextLines as a course text: the byte
// after it (its "=", a blank trimmed off, the line break or the buffer's
// padding) becomes its end, so every field of a line must be found before
// any is ended.
TCourseText Ended(std::string_view field);

// Decodes the escapes of a text read by a TCourseTextLines, in its buffer:
// a decoded text is never longer than its escapes. Returns the decoded text.
std::string_view DecodeCourseTextInPlace(std::string_view text);
