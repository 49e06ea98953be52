// The rules of the dialogue screen's modes, apart from the widgets: the
// speaker split, the draws of the translating, finding and gap modes, the
// gap marker, the finding round's scoring and the printed page. Every draw
// goes through the shared random source, and every draw ends: it picks only
// among the lines or words that can still be taken.
#pragma once
#include <QString>

#include <string>
#include <string_view>
#include <vector>

// "Ann: Hello there" -> speaker "Ann:", text "Hello there" (one character
// after the ":" is dropped); a text without ":" keeps no speaker.
struct TSpeakerSplit {
  std::string Speaker, Text;
};
TSpeakerSplit SplitSpeaker(std::string_view line);

// The words of a text cut at blanks (empty words between blanks dropped),
// each as it stands in the text.
std::vector<std::string> DialogueWords(std::string_view text);

// ---- Translating (mode 3) and finding lines (mode 4) ------------------------

// The line shown in Polish: drawn from 1..lineCount - 1 (never the last);
// 0 (nothing) with fewer than 2 lines.
int ChooseTranslatedLine(int lineCount);

// The hidden lines of the finding mode, in the order drawn: lineCount div 3
// lines from 1..lineCount - 1, no two with the same translation. When fewer
// lines qualify, all that qualify are taken. translations[0] is unused.
std::vector<int> ChooseHiddenLines(const std::vector<std::string>& translations);

// The finding round: the learner hears the line at the list position and
// clicks the hidden line it was.
class TFindLinesRound {
 public:
  enum class TPress { Ignored, Right, Wrong };
  void Start(std::vector<int> hidden);
  // The line to play now (0 when none is hidden).
  int Current() const;
  bool IsHidden(int line) const;
  // A press on `line`: lines that are not hidden are ignored; the line at
  // the position is revealed, and the position moves on (the entry is
  // removed, the next one taken, back to the first past the end).
  TPress Press(int line);
  bool Finished() const { return left_ == 0 && started_ > 0; }
  int HiddenAtStart() const { return started_; }
  int StillHidden() const { return left_; }
  int Correct() const { return correct_; }
  int Wrong() const { return wrong_; }

 private:
  std::vector<int> list_;      // the lines still hidden, in playing order
  std::vector<int> revealed_;  // lines revealed so far
  size_t pos_ = 0;             // 0-based position in list_
  int started_ = 0, left_ = 0, correct_ = 0, wrong_ = 0;
};

// ---- Filling gaps (mode 5) --------------------------------------------------

constexpr int kMaxDialogueGaps = 20;
constexpr int kMaxGapLineWords = 150;

// Gaps of a line of `words` words: under 4 none, 4..10 one, 11..20 two,
// 21 and more three.
int GapsForWords(int words);

// The gap words: per line (texts[0] unused) the words cut out of it, at
// most 20 in all (gaps beyond are taken away from random lines), all
// answers distinct. With `installLanguage` 3 (French) a word is at least 3
// characters long. A gap for which no word qualifies is dropped.
struct TGap {
  int Line = 0;
  std::string Word;  // as it stands in the line
};
std::vector<TGap> ChooseGaps(const std::vector<std::string>& texts, int installLanguage);

// A word without one trailing ".", then one ",", "?", "!" and ";" (in that
// order), trimmed first: the answer and the label caption of a gap.
std::string GapAnswer(std::string_view word);

// The order in which the labels stand in their column: slot k (0-based)
// takes the design top of slot result[k]; 20 random exchanges of two
// different slots when there are two gaps or more.
std::vector<int> ShuffleLabelSlots(int gapCount);

// The gap marker in a line text: "<!!TU>" right before the first whole
// word `word` (a blank on each side in the text padded with blanks).
// InsertGapMarker gives the text unchanged when the word is not there;
// RemoveGapMarker returns false when the marked word is not there.
extern const char* const kGapMarker;
std::string InsertGapMarker(std::string_view text, std::string_view word);
bool RemoveGapMarker(std::string& text, std::string_view word);

// ---- Reporting and printing -------------------------------------------------

// What leaving an unfinished scored mode reports: nothing unless the mode
// is 4 or 5, was started and is not finished.
bool ReportsOnLeaving(int mode, bool started, bool finished);

struct TPrintLine {
  std::string Speaker, Text, Translation;  // course bytes; the translation Polish
};
struct TPrintPage {
  std::string DataDir, LogoPath;  // file paths (local bytes)
  std::string TopicName;          // interface bytes
  std::string Title;              // course bytes
  std::vector<TPrintLine> Lines;
  int CourseCodePage = 1250;
};
// The page the dialogue prints: the style sheet, the logo, the topic, the
// title, each line (speaker bold, the translation in italics) and the
// publisher's notice.
QString BuildDialoguePrintPage(const TPrintPage& page);
