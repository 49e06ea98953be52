// The layout of a long question text on the engine screen: the text is cut
// into tokens by the text scanner, blank tokens dropped, and the tokens laid
// out left to right in lines; a marked text shows its "<" ">" runs in
// blue. Plain C++: the screen draws the pieces with the metric it gave.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct TQuestionPiece {
  int x = 0, y = 0;
  std::string text;
  bool blue = false;
};

// Whether a question text goes to the long-question frame rather than the
// one-line label: 51 characters or more, or a kind above 9.
bool IsLongQuestion(std::string_view text, int kind);

// Lays out `text` in a frame `width` pixels wide; `measure` gives a text's
// width, `lineHeight` the height of a line. Every token is laid out (the
// list has no limit).
std::vector<TQuestionPiece> LayoutQuestion(std::string_view text, bool marked, int width,
                                           const std::function<int(const std::string&)>& measure, int lineHeight);
