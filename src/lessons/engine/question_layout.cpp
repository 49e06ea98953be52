/*
 * Cuts a question into tokens and gives each drawn token its place, wrapping at the frame width.
 * "@" forces a new line, and in a marked text "<" and ">" only switch the colour.
 */
#include "lessons/engine/question_layout.h"

#include "frame/text_services.h"

namespace {

bool IsClosingMark(const std::string& t) { return t == "," || t == ";" || t == "!" || t == "." || t == ":"; }

}  // namespace

bool IsLongQuestion(std::string_view text, int kind) { return text.size() >= 51 || kind > 9; }

std::vector<TQuestionPiece> LayoutQuestion(std::string_view text, bool marked, int width,
                                           const std::function<int(const std::string&)>& measure, int lineHeight) {
  std::vector<std::string> tokens;
  SetScanText(text);
  for (std::string t = NextToken(); !t.empty(); t = NextToken())
    if (t != " ") tokens.push_back(std::move(t));

  std::vector<TQuestionPiece> pieces;
  int x = 0, y = 0;
  bool blue = false;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string& t = tokens[i];
    if (t == "@") {
      x = 0;
      y += lineHeight;
      continue;
    }
    if (marked && (t == "<" || t == ">")) {
      blue = t == "<";
      continue;
    }
    // A token before a closing mark is measured without a blank, so the mark sits right against
    // it.
    const bool nextIsMark = i + 1 < tokens.size() && IsClosingMark(tokens[i + 1]);
    const std::string drawn = nextIsMark ? t : t + " ";
    const int w = measure(drawn);
    // A closing mark never wraps away from its word. Otherwise width 300 leaves 296: x 250 plus 50
    // wraps.
    if (x > 0 && x + w > width - 4 && !IsClosingMark(t)) {
      x = 0;
      y += lineHeight;
    }
    pieces.push_back({x, y, t, blue});
    x += w;
  }
  return pieces;
}
