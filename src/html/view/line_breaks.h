// Where a line of a text section may end and how much of it fits: rules
// over the section's 16-bit text and its break flags ('y' a line may break
// here, 'n' it may not), free of the section itself so that they can be
// tested with plain strings.
#pragma once
#include "html/view/text_measure.h"

#include <functional>
#include <span>
#include <string_view>

namespace linebreak {

// Placeholder characters in a section's text.
constexpr char16_t FormControl = 2;
constexpr char16_t Image = 4;
constexpr char16_t ForcedBreak = 8;
constexpr char16_t Blank = 32;
constexpr char16_t NoBreakSpace = 160;
constexpr char16_t FirstWide = 0x3000;

// A character after which a line may end when its flag allows: a blank, a
// placeholder, a forced break, "-", "?", or a wide character.
bool IsBreakChar(char16_t c);

// The text of a section and its flags. `brk` holds one flag per character
// and may hold one more; flags past its end count as 'y' (a section's
// flags end with the 'y' that closes the text).
struct TText {
  std::u16string_view text;
  std::string_view brk;
  char16_t At(int i) const { return i >= 0 && size_t(i) < text.size() ? text[i] : 0; }
  char Flag(int i) const { return i >= 0 && size_t(i) < brk.size() ? brk[i] : 'y'; }
  int Size() const { return static_cast<int>(text.size()); }
};

// The break point of a line that starts at `start` when `fits` characters fit
// there (raised to at least 1).
struct TBreak {
  int Count = 0;        // characters the line takes
  bool LastLine = false;  // the line reaches the end of the text
  // No break point lies within the fitting part: the line takes the whole
  // word. The caller first looks for a wider place further down; when there
  // is none the line overflows.
  bool Overflow = false;
};
TBreak ChooseBreak(const TText& t, int start, int fits);

// Blanks (code 32) from `i` on.
int BlanksFrom(const TText& t, int i);

// One font run of a section: from Pos on, this font.
struct TFontRun {
  int Pos = 0;
  const TMyFont* Font = nullptr;
};

// What fits on a line: how many of the `count` characters from `start`
// fit into `width` pixels.
struct TFitRequest {
  TText Text;
  std::span<const TFontRun> Runs;  // ascending by Pos; the first covers `start`
  int Start = 0;
  int Count = 0;
  int Width = 0;
  // The first line of a section without images and form controls: when even
  // the widest characters of the first font fit, all fit without measuring.
  bool QuickCase = false;
  // The width (with its horizontal spaces) of the inline object whose
  // placeholder (2 or 4) is at a position; none means 0.
  std::function<int(int pos)> ObjectWidth;
  // When set, asked instead of ObjectWidth with the width used so far: the
  // width the object takes; `stop` set ends the walk with the object counted.
  std::function<int(int pos, int used, bool& stop)> ObjectFit;
};
int FindCountThatFits(TTextMeasurer& measurer, const TFitRequest& request);

// The width of `count` characters from `start`, each font run measured in
// its font and each placeholder by `objectWidth`; with `dropTrailing`,
// trailing blanks and forced breaks are not counted.
int TextWidth(TTextMeasurer& measurer, const TText& t, std::span<const TFontRun> runs, int start, int count,
              bool dropTrailing, const std::function<int(int pos)>& objectWidth = {});

// Blanks and no-break spaces in a line except its last character: where
// justification spreads the extra pixels.
int JustifySpaces(const TText& t, int start, int count);

// The text part of a section's minimum and maximum widths. Maximum: the
// widest stretch between forced breaks, each measured as one line, the first
// with the first-line indent (a percentage indent `indentPercent` of 1..99
// widens it by 100 / (100 - percentage) instead). Minimum: the widest word
// after the leading blanks; a word ends at a break character whose flag is
// 'y' (a "-" or "?" stays with it; a wide character is a word by itself).
// Floating images and form controls are the caller's.
struct TMinMax {
  int Min = 0, Max = 0;
};
TMinMax MinMaxText(TTextMeasurer& measurer, const TText& t, std::span<const TFontRun> runs, int firstLineIndent,
                   int indentPercent, const std::function<int(int pos)>& objectWidth = {});

// A character double click selects words of: a digit, an ASCII letter, or
// any character of code 192 or above.
bool IsWordChar(char16_t c);
// The word around character `i`: the word characters from `i` on and those
// just before it, [Begin, End); empty when there are none.
struct TWordBounds {
  int Begin = 0, End = 0;
  bool Empty() const { return End <= Begin; }
};
TWordBounds WordAt(std::u16string_view text, int i);

// Half leading of a line height `lineHeight` (below 0: not set) over text
// `textHeight` high: pixels above and below the text.
struct TLeading {
  int Above = 0, Below = 0;
};
TLeading LineLeading(int lineHeight, int textHeight);

// The height of a line's text (T), its descent (D) and the room above (A)
// and below (B) it, which inline objects raise.
struct TLineVertical {
  int TextHeight = 0, Descent = 0, Above = 0, Below = 0;
};
// An inline image or form control `height` pixels high (with its vertical
// spaces) aligned 1 top, 2 middle, 3 baseline or 4 bottom. An image aligned
// to the bottom sits on the baseline; a middle image on a line without text
// takes the height and descent of the font at it.
void FitInlineObject(TLineVertical& v, int align, int height, bool isImage, int fontHeight = 0,
                     int fontDescent = 0);

// The pixels that clear (1 left, 2 right, 3 both) drops below `y`, given the
// bottoms of the left and right floats.
int ClearDrop(int clear, int y, int leftBottom, int rightBottom);

// A line's horizontal placement. `justify`: 1 left, 2 center, 3 right,
// 4 justify. Le and R are the line's left and right edges, X the section's,
// w the line's width without trailing blanks.
struct TLinePlace {
  int Indent = 0;     // X offset of the first character from the section's X
  int Extra = 0;      // pixels to spread over the blanks when justifying
  int Spaces = 0;     // blanks to spread them over
  int Available = 0;  // R - Le
};
TLinePlace PlaceLine(int justify, int le, int r, int x, int w, bool lastLine, int spaces);
// Whether a line is drawn stretched: it has blanks and room to spread.
inline bool Justified(const TLinePlace& p) { return p.Spaces > 0 && p.Extra > 0; }

}  // namespace linebreak
