/*
 * Turns control-file lines into topic rows and works out where each row is drawn and clicked:
 * chapters in one right-aligned column, exercises in two columns. The layout functions cut each
 * title to its room with FitText and return one place per row, in the rows' order.
 * RecordGrammarRects copies the rectangles back by index, so the rows must not be reordered
 * between layout and recording.
 */
#include "textbook/grammar_lists.h"

#include "frame/text_services.h"

#include <algorithm>

// Only the first two "=" divide the line, so "A=7=B=C" gives group A, id 7 and title "B=C". Group
// and id are kept undecoded.
TTopicRow ParseGrammarLine(const std::string& line) {
  TTopicRow row;
  const size_t first = line.find('=');
  if (first == std::string::npos) {
    row.Title = DecodeSpecialChars(line);
    return row;
  }
  row.Group = line.substr(0, first);
  const size_t second = line.find('=', first + 1);
  if (second == std::string::npos) {
    row.Title = DecodeSpecialChars(line.substr(first + 1));
  } else {
    row.Id = line.substr(first + 1, second - first - 1);
    row.Title = DecodeSpecialChars(line.substr(second + 1));
  }
  return row;
}

std::vector<TTopicRow> ReadGrammarList(const std::string& path, int capacity) {
  return ReadControlRows(path, capacity, ParseGrammarLine);
}

std::string FitText(const std::string& text, int maxWidth, const TTextMeasurer& m) {
  if (m.Width(text) <= maxWidth) return text;
  static const std::string dots = "...";
  // The longest start that fits with the dots after it.
  size_t lo = 0, hi = text.size();
  // A binary search on the number of bytes kept; it relies on a longer start not being narrower.
  // mid rounds up so that with hi = lo + 1 the step lo = mid still advances; rounded down, the
  // loop would not end.
  while (lo < hi) {
    const size_t mid = (lo + hi + 1) / 2;
    if (m.Width(text.substr(0, mid) + dots) <= maxWidth)
      lo = mid;
    else
      hi = mid - 1;
  }
  std::string cut = text.substr(0, lo);
  while (!cut.empty() && cut.back() == ' ') cut.pop_back();
  // When not even the dots fit, lo stayed 0 and cut is empty, so the result is an empty text.
  if (m.Width(cut + dots) <= maxWidth) return cut + dots;
  return cut;
}

std::vector<TGrammarPlace> LayoutGrammarChapters(const std::vector<TTopicRow>& chapters, int boxWidth,
                                                 const TTextMeasurer& m) {
  std::vector<TGrammarPlace> out;
  const int h = m.Height();
  for (size_t k = 0; k < chapters.size(); ++k) {
    TGrammarPlace p;
    p.Text = FitText(chapters[k].Title, std::max(0, boxWidth - 5), m);
    const int w = m.Width(p.Text);
    p.TextX = boxWidth - w - 5;
    p.Y = GrammarRowStep * static_cast<int>(k);
    p.Left = p.TextX, p.Top = p.Y, p.Width = w, p.Height = h;
    out.push_back(std::move(p));
  }
  return out;
}

std::vector<TGrammarPlace> LayoutGrammarExercises(const std::vector<TTopicRow>& exercises, int boxWidth,
                                                  int markWidth, const TTextMeasurer& m,
                                                  const std::function<bool(const std::string& id)>& done) {
  std::vector<TGrammarPlace> out;
  const int h = m.Height();
  const int half = boxWidth / 2;
  for (size_t k = 0; k < exercises.size(); ++k) {
    const bool right = static_cast<int>(k) >= GrammarLeftColumnSize;
    const int column = right ? half : 0;
    const int columnEnd = right ? boxWidth : half;  // the first pixel past the column
    const int row = right ? static_cast<int>(k) - GrammarLeftColumnSize : static_cast<int>(k);
    TGrammarPlace p;
    p.Y = GrammarRowStep * row;
    p.MarkX = column;
    p.MarkY = p.Y + 1;
    p.TextX = column + markWidth + 5;
    // The rectangle (title + 2 + mark, bounds inclusive) must end before
    // columnEnd.
    const int room = columnEnd - 1 - p.TextX - 2 - markWidth;
    // With a box of 400 and a mark of 16, k = 22 opens the right column: TextX is 221, room is
    // 160, and the widest rectangle, 221 + 178, ends at 399.
    p.Text = FitText(exercises[k].Title, std::max(0, room), m);
    p.Done = done && done(exercises[k].Id);
    p.Left = p.TextX, p.Top = p.Y, p.Width = m.Width(p.Text) + 2 + markWidth, p.Height = h;
    out.push_back(std::move(p));
  }
  return out;
}

void RecordGrammarRects(std::vector<TTopicRow>& entries, const std::vector<TGrammarPlace>& places) {
  // Entries without a place keep the rectangle they had.
  const size_t n = std::min(entries.size(), places.size());
  for (size_t k = 0; k < n; ++k) entries[k].SetRect(places[k].Left, places[k].Top, places[k].Width, places[k].Height);
}
