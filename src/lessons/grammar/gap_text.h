// The gap-fill text: a marked-up grammar text cut into words, some of which
// are gaps ("$a\b": the alternatives a and b, the first the right one; "+"
// a blank, ">>" a full stop, "<<" a comma). "[TLUM_...]" adds a
// translation in italics, "*note" gives the word before it a note. In
// typing mode a gap is right when its text equals any alternative, in
// choice mode only the right one (both trimmed and exact).
//
// The table holds 400 words: a longer text shows "Za duzo wyrazow!!!" once
// and keeps the first 400.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

constexpr int GapWordCapacity = 400;
constexpr int GapAlternatives = 4;

enum class TGapMode { Typing = 1, Choice = 2 };

struct TGapWord {
  std::string Text;  // the learner's answer for a gap
  bool Gap = false;
  bool Translation = false;
  std::array<std::string, GapAlternatives> Alternatives;
  int AlternativeCount = 0;
  int Right = 1;  // 1-based index of the right alternative
  std::string Note;
  std::string WrongAnswer;  // kept by the check
  bool RightFlag = false;
  bool Touched = false;
  const std::string& RightAlternative() const { return Alternatives[static_cast<size_t>(Right - 1)]; }
};

class TGapText {
 public:
  // Shows a message (interface bytes); unset: nothing is shown.
  std::function<void(const std::string&)> OnMessage;

  // Empties the table and the counts.
  void Reset();
  // Adds the words of one text.
  void Parse(std::string_view text, bool hideGaps);
  // Choice mode: every gap's right alternative is swapped with one drawn at
  // random, the draw differing from the previous gap's (from two
  // alternatives on).
  void ShuffleChoices();

  // Stores a gap's answer; the first store counts the gap as answered.
  void SetAnswer(int word, const std::string& text);
  // Checks every gap once; later calls change nothing.
  void Check(TGapMode mode);

  const std::vector<TGapWord>& Words() const { return words_; }
  int GapCount() const { return gaps_; }
  int RightCount() const { return right_; }
  int AnsweredCount() const { return answered_; }
  bool Checked() const { return checked_; }
  bool AllRight() const { return checked_ && right_ == gaps_; }

 private:
  void Add(TGapWord w);
  std::vector<TGapWord> words_;
  int gaps_ = 0, right_ = 0, answered_ = 0;
  bool checked_ = false;
  bool overflowShown_ = false;
};

// ---- Layout -----------------------------------------------------------------

struct TGapStyle {
  bool Bold = false, Italic = false, Polish = false;
  bool operator==(const TGapStyle&) const = default;
};

// One placed piece of the text: a word, a gap box or a sound spot.
struct TGapBox {
  enum Kind { Word, Gap, Spot } kind = Word;
  int WordIndex = -1;  // into Words()
  std::string Text;    // a word's text; a spot's wave name ("" for none)
  TGapStyle Style;
  int X = 0, Y = 0, W = 0;
};

constexpr int GapLineHeight = 22;
constexpr int GapSpotWidth = 18;
constexpr int GapTabWidth = 100;

// Measures a text in a style, in pixels.
using TMeasure = std::function<int(const std::string& text, const TGapStyle& style)>;

// Places the words left to right, wrapping at `width`, 22 pixels a line.
// "<B>" "</B>", "<I>" "</I>", "<PL>" "</PL>" switch bold, italic and the
// Polish character set (also as a word's prefix or suffix); "@" and "<BR>"
// start a line; "[TAB" moves to the next tab stop (or to the x written after
// it); "[HS_" is a sound spot, "[HS_WAV_name]" one that plays name.wav.
// A translation is set in Polish italics. A gap's box is as wide as its longest alternative (and its text) plus a
// margin.
std::vector<TGapBox> LayoutGapText(const std::vector<TGapWord>& words, int width, const TMeasure& measure);
