// The two lists of the grammar menu: the textbook's chapters and the
// grammar exercises, read from their control files, laid out in the menu's
// boxes and hit by the mouse. No widgets here: the menu paints what these
// functions place, with whatever measures its text.
#pragma once
#include "frame/data/topic_rows.h"

#include <functional>
#include <string>
#include <vector>

// How many entries each list keeps; lines past that are not read.
constexpr int GrammarChapterCapacity = 20;
constexpr int GrammarExerciseCapacity = 60;
// Entries 1..22 stand in the left column of the exercises, the rest in the
// right one; rows are this far apart in both lists.
constexpr int GrammarLeftColumnSize = 22;
constexpr int GrammarRowStep = 18;

// One line of a list: group before the first "=", id between the first and
// the second "=", title after the second "=" decoded. A line with one "="
// has an empty id and the text after that "=" as its title; a line without
// any has only a title.
TTopicRow ParseGrammarLine(const std::string& line);

// Reads a list file: the first line is a header; every further non-empty
// line is an entry, up to `capacity` entries. Throws EInOutError naming the
// file when it cannot be opened.
std::vector<TTopicRow> ReadGrammarList(const std::string& path, int capacity);

// Measures text (interface bytes) in the font a list is painted in.
class TTextMeasurer {
 public:
  virtual ~TTextMeasurer() = default;
  virtual int Width(const std::string& text) const = 0;
  virtual int Height() const = 0;
};

// The longest start of `text` that fits in `maxWidth` pixels; a cut text
// ends in "..." (within the width).
std::string FitText(const std::string& text, int maxWidth, const TTextMeasurer& m);

// Where one entry is painted and the rectangle a click hits.
struct TGrammarPlace {
  std::string Text;       // the title as drawn (cut to its column)
  int TextX = 0, Y = 0;   // the text's top left
  int MarkX = 0, MarkY = 0;
  bool Done = false;      // which mark the entry wears (exercises only)
  int Left = 0, Top = 0, Width = 0, Height = 0;  // the hit rectangle
};

// The chapters, right-aligned 5 pixels from the box's right edge, one row
// each from the top; the rectangle is the title's own.
std::vector<TGrammarPlace> LayoutGrammarChapters(const std::vector<TTopicRow>& chapters, int boxWidth,
                                                 const TTextMeasurer& m);

// The exercises in two columns, the right one starting at half the box's
// width; each entry's mark at its column's start, its title the mark's width
// and 5 pixels further, its rectangle from the title's start over the title,
// 2 pixels and the mark's width. Titles are cut so that every rectangle ends
// before the next column (or the box's edge).
std::vector<TGrammarPlace> LayoutGrammarExercises(const std::vector<TTopicRow>& exercises, int boxWidth,
                                                  int markWidth, const TTextMeasurer& m,
                                                  const std::function<bool(const std::string& id)>& done);

// Gives each entry the rectangle of its place.
void RecordGrammarRects(std::vector<TTopicRow>& entries, const std::vector<TGrammarPlace>& places);
