// The introductory course's reading steps apart from the widgets: the
// dialogue content of a record, the instruction, and the tagged-text
// renderer of the text step, which places runs of text and sound hot spots
// with a width function the caller gives (the screen's font metrics).
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

constexpr int kMaxIntroDialogueLines = 25;
constexpr int kMaxIntroTextLines = 200;
constexpr int kMaxIntroHotSpots = 80;

// The instruction of a record: its text up to the first "=".
std::string IntroInstruction(std::string_view instruction);

struct TIntroLine {
  std::string Sound;        // sound name (played as a dialogue line)
  std::string Role;         // "A" or another letter
  std::string Text;         // course bytes, decoded
  std::string Translation;  // Polish
};
// A record's content: groups of four "="-closed fields (sound, role, text,
// translation), not trimmed, until the trimmed rest is empty. A trailing
// fragment without its four "=" ends the list; at most 25 lines.
std::vector<TIntroLine> ParseIntroDialogue(std::string_view content);

// The index (1-based) of the first / last record of IntroTable with this
// id; 0 when there is none.
int FirstIntroRecord(std::string_view id);
int LastIntroRecord(std::string_view id);

// ---- The text step's renderer ------------------------------------------------

struct TTextStyle {
  bool Bold = false, Italic = false, Polish = false;
};
struct TTextRun {
  int X = 0, Y = 0;
  std::string Text;  // decoded bytes, course code page (Polish code page when Style.Polish)
  TTextStyle Style;
};
struct THotSpot {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  std::string SoundFile;  // name + ".wav"
  bool Contains(int x, int y) const { return x >= Left && x <= Right && y >= Top && y <= Bottom; }
};
struct TIntroTextLayout {
  std::vector<TTextRun> Runs;
  std::vector<THotSpot> Icons;     // where the speaker icon is drawn (every hot spot)
  std::vector<THotSpot> HotSpots;  // the first 80, which answer a click
};
// Width in pixels of a text in a style.
using TTextWidth = std::function<int(std::string_view text, const TTextStyle& style)>;

// Lays the lines out (each through DecodeSpecialChars, cut at blanks; a
// file line end is no line break) in a box `boxWidth` wide, 18 pixels a
// line, with a speaker icon of iconWidth x iconHeight.
TIntroTextLayout LayoutIntroText(const std::vector<std::string>& lines, int boxWidth, int iconWidth,
                                 int iconHeight, const TTextWidth& width);
