/*
 * Turns the records of the introductory course into what its screens draw, without touching a
 * widget. A record is found in IntroTable by its id. Its content is either split at "=" into
 * dialogue lines or names a text, whose lines are cut into words and placed one by one with a pen
 * position (x, y) and a running style. Tags are recognised by how a word starts and move the pen
 * or change the style for the words after them. Nothing is kept between calls.
 */
#include "lessons/intro/intro_content.h"

#include "frame/data/course_items.h"
#include "frame/strings.h"
#include "frame/text_services.h"

#include <algorithm>
#include <cctype>

std::string IntroInstruction(std::string_view instruction) {
  const size_t eq = instruction.find('=');
  return std::string(eq == std::string_view::npos ? instruction : instruction.substr(0, eq));
}

std::vector<TIntroLine> ParseIntroDialogue(std::string_view content) {
  std::vector<TIntroLine> lines;
  std::string_view rest = content;
  // Each pass takes at least four "=" off the rest, so the loop ends. "s1=A=Hi=Hej=s2=B" gives one
  // line (s1, A, Hi, Hej); the rest "s2=B" has a single "=" and is dropped.
  while (!TrimView(rest).empty() && static_cast<int>(lines.size()) < kMaxIntroDialogueLines) {
    size_t at[4];
    size_t from = 0;
    int found = 0;
    for (; found < 4; ++found) {
      const size_t eq = rest.find('=', from);
      if (eq == std::string_view::npos) break;
      at[found] = eq;
      from = eq + 1;
    }
    if (found < 4) break;  // a fragment without its four "=" ends the content
    TIntroLine l;
    l.Sound = std::string(rest.substr(0, at[0]));
    l.Role = std::string(rest.substr(at[0] + 1, at[1] - at[0] - 1));
    l.Text = DecodeSpecialChars(rest.substr(at[1] + 1, at[2] - at[1] - 1));
    l.Translation = std::string(rest.substr(at[2] + 1, at[3] - at[2] - 1));
    lines.push_back(std::move(l));
    rest = rest.substr(at[3] + 1);
  }
  return lines;
}

// Records are counted from 1, which leaves 0 free to mean "not found". The first and the last
// record differ only when several share the id.
int FirstIntroRecord(std::string_view id) {
  for (int i = 1; i <= IntroTable.Count; ++i)
    if (TrimView(IntroTable.Items[static_cast<size_t>(i)].Id) == TrimView(id)) return i;
  return 0;
}

int LastIntroRecord(std::string_view id) {
  for (int i = IntroTable.Count; i >= 1; --i)
    if (TrimView(IntroTable.Items[static_cast<size_t>(i)].Id) == TrimView(id)) return i;
  return 0;
}

namespace {

std::string Upper(std::string_view s) {
  std::string u(s);
  // toupper is undefined for negative values, which bytes above 127 are where char is signed. The
  // length stays the same, so offsets into the copy also fit the original word.
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

bool IsPullBackMark(const std::string& next) {
  return !next.empty() && std::string_view(".,'!?:)").find(next[0]) != std::string_view::npos;
}

// The words of every line in order, cut as FirstWord cuts them: a run of
// two blanks gives an empty word, which draws as one blank.
std::vector<std::string> TextWords(const std::vector<std::string>& lines) {
  std::vector<std::string> words;
  for (size_t i = 0; i < lines.size() && static_cast<int>(i) < kMaxIntroTextLines; ++i) {
    std::string rest = DecodeSpecialChars(lines[i]);
    while (!rest.empty()) {
      std::string w = FirstWord(rest);
      // The + 1 takes the blank as well; it also keeps the loop moving when the word is empty.
      rest.erase(0, std::min(rest.size(), w.size() + 1));
      words.push_back(std::move(w));
    }
  }
  return words;
}

}  // namespace

// The rightmost tab column, in pixels.
constexpr int kMaxIntroColumn = 32767;

TIntroTextLayout LayoutIntroText(const std::vector<std::string>& lines, int boxWidth, int iconWidth,
                                 int iconHeight, const TTextWidth& width) {
  TIntroTextLayout out;
  TTextStyle style;
  int x = 0, y = 0;
  const std::vector<std::string> words = TextWords(lines);
  const int blank = width(" ", TTextStyle{});
  for (size_t i = 0; i < words.size(); ++i) {
    std::string word = words[i];
    const std::string next = i + 1 < words.size() ? Upper(words[i + 1]) : std::string();
    std::string up = Upper(word);
    if (up == "<B>" || up == "</B>" || up == "<I>" || up == "</I>") {
      if (up[1] == '/') {
        (up[2] == 'B' ? style.Bold : style.Italic) = false;
      } else {
        (up[1] == 'B' ? style.Bold : style.Italic) = true;
      }
      // The word before the tag was placed with its blank, so "kot </B> ." would show a gap before
      // the stop. With a blank of 4 and x at 40, the stop lands at 36.
      if (IsPullBackMark(next)) x -= blank;
      continue;
    }
    if (up == "<BR>") {
      x = 0;
      y += 18;
      continue;
    }
    // "<BRBACK_2Ala" moves the pen up 2 * 18 = 36 pixels, leaves x alone and goes on with "Ala".
    // The upper-case copy is renewed because the tests below look at the remaining word.
    if (StartsWith(up, "<BRBACK_")) {
      word.erase(0, 8);
      if (!word.empty() && std::isdigit(static_cast<unsigned char>(word[0]))) {
        y -= 18 * (word[0] - '0');
        word.erase(0, 1);
      }
      if (word.empty()) continue;
      up = Upper(word);
    }
    if (up == "<PL>" || up == "</PL>") {
      style.Polish = up == "<PL>";
      continue;
    }
    // Has to stand before the "[HS_" test, which drops whatever else has that prefix. The name is
    // cut from the word itself, not from the upper-case copy, to keep its letter case.
    if (StartsWith(up, "[HS_WAV_")) {
      const size_t close = word.find(']');
      const std::string name = word.substr(8, close == std::string::npos ? std::string::npos : close - 8);
      const THotSpot spot{x, y, x + iconWidth, y + iconHeight, name + ".wav"};
      out.Icons.push_back(spot);
      if (static_cast<int>(out.HotSpots.size()) < kMaxIntroHotSpots) out.HotSpots.push_back(spot);
      x += iconWidth + 5;
      continue;
    }
    if (StartsWith(up, "[HS_")) continue;
    if (StartsWith(up, "[BOLD2_") || StartsWith(up, "[BOLD_")) {
      const bool two = StartsWith(up, "[BOLD2_");
      const size_t head = two ? 7 : 6;
      // "[BOLD_kot]" is 10 long with a head of 6, so 3 characters remain: "kot". The size test
      // keeps the unsigned subtraction from wrapping round.
      const std::string inner = word.size() > head + 1 ? word.substr(head, word.size() - head - 1) : std::string();
      TTextStyle bold = style;
      bold.Bold = true;
      if (two || x > 0) x -= blank;
      out.Runs.push_back({x, y, inner, bold});
      x += width(inner, bold) + (two ? blank : 0);
      continue;
    }
    if (StartsWith(up, "[TAB")) {
      // "[TAB" + one character + the column + one closing character
      if (word.size() >= 7) {
        // A column past any screen is held at the screen's edge: the next
        // word then wraps instead of the position overflowing.
        const int column = StrToIntDef(word.substr(5, word.size() - 6), -1);
        // "[TAB_120]" sets x to 120, even if the pen was already further right. A column that is
        // no number arrives as -1 and leaves x as it is.
        if (column >= 0) x = std::min(column, kMaxIntroColumn);
      }
      continue;
    }
    const std::string drawn = word + " ";
    const int w = width(drawn, style);
    if (x + w >= boxWidth) {
      x = 0;
      y += 18;
    }
    out.Runs.push_back({x, y, drawn, style});
    x += w;
    if (word == "(" && (next == "<B>" || next == "<I>")) x -= blank;
  }
  return out;
}
