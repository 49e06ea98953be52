/*
 * Cuts marked-up grammar text into a table of words and gaps, takes and checks the learner's
 * answers, and places the result as boxes on lines. Parse appends, so several texts can share one
 * table until Reset empties it. For choice mode ShuffleChoices runs once after parsing and before
 * the answers are checked. The layout is a separate function that changes nothing in the words, so
 * it can be run again after every answer.
 */
#include "lessons/grammar/gap_text.h"

#include "frame/random_source.h"
#include "frame/strings.h"

#include <algorithm>
#include <cctype>

namespace {

// substr stops at the end of s, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

void ReplaceFirst(std::string& s, std::string_view what, std::string_view with) {
  const size_t at = s.find(what);
  if (at != std::string::npos) s.replace(at, what.size(), with);
}

// The cast to unsigned char matters: toupper is undefined for the negative values a plain char may
// have.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

void TGapText::Reset() {
  words_.clear();
  gaps_ = right_ = answered_ = 0;
  checked_ = false;
  overflowShown_ = false;
}

void TGapText::Add(TGapWord w) {
  if (static_cast<int>(words_.size()) >= GapWordCapacity) {
    if (!overflowShown_ && OnMessage) OnMessage("Za duzo wyrazow!!!");
    overflowShown_ = true;
    return;
  }
  // Only a word that is kept counts as a gap, so AllRight compares with gaps that can really be
  // answered.
  if (w.Gap) ++gaps_;
  words_.push_back(std::move(w));
}

void TGapText::Parse(std::string_view text, bool hideGaps) {
  std::string rest = Trim(text);
  while (!rest.empty()) {
    if (StartsWith(rest, "[TLUM_]")) {
      rest = Trim(rest.substr(7));
      continue;
    }
    // Translations are cut out before the text is split into words because they may hold blanks.
    // "[TLUM_dom]" closes at 9, so three characters from 6 on give "dom". Without a "]" the whole
    // rest is the translation.
    if (StartsWith(rest, "[TLUM_")) {
      const size_t close = rest.find(']');
      const std::string translation = Trim(rest.substr(6, close == std::string::npos ? std::string::npos : close - 6));
      rest = close == std::string::npos ? std::string() : Trim(rest.substr(close + 1));
      if (!translation.empty()) {
        TGapWord open, middle, close;
        open.Text = "<i>";
        middle.Text = translation;
        middle.Translation = true;
        close.Text = "</i>";
        // A translation takes three places in the table: the two italic marks and the text between
        // them.
        Add(std::move(open));
        Add(std::move(middle));
        Add(std::move(close));
      }
      continue;
    }
    const std::string word = FirstWord(rest);
    rest = Trim(std::string_view(rest).substr(word.size()));
    if (word[0] == '*') {
      // Once words are being dropped, the last one kept is no longer the word this note belongs
      // to.
      if (!words_.empty() && !overflowShown_) words_.back().Note = word.substr(1);
      continue;
    }
    TGapWord w;
    w.Text = word;
    if (word[0] == '$') {
      w.Gap = true;
      w.Text.erase(0, 1);
      std::replace(w.Text.begin(), w.Text.end(), '+', ' ');
      size_t start = 0;
      // "$go+on\went>>" gives the alternatives "go on" and "went.". The loop ends after the last
      // piece or at the fourth alternative; further ones are left out.
      while (w.AlternativeCount < GapAlternatives) {
        const size_t cut = w.Text.find('\\', start);
        std::string alt = w.Text.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
        ReplaceFirst(alt, ">>", ".");
        ReplaceFirst(alt, "<<", ",");
        w.Alternatives[static_cast<size_t>(w.AlternativeCount++)] = alt;
        if (cut == std::string::npos) break;
        start = cut + 1;
      }
      w.Right = 1;
      if (hideGaps) w.Text.clear();
    }
    Add(std::move(w));
  }
}

// Relies on the right alternative still standing first, as Parse leaves it. previous starts at 1,
// so the first gap with two or more alternatives never shows the right one at the top.
void TGapText::ShuffleChoices() {
  int previous = 1;
  for (TGapWord& w : words_) {
    if (!w.Gap) continue;
    int r = 1;
    // One alternative has nowhere else to go; from two on a draw that
    // differs from the previous one always exists.
    if (w.AlternativeCount >= 2) {
      do r = RandomIn(1, w.AlternativeCount);
      while (r == previous);
    }
    // Example: a, b, c with r = 3 becomes c, b, a, and Right = 3 still points to a.
    std::swap(w.Alternatives[0], w.Alternatives[static_cast<size_t>(r - 1)]);
    w.Right = r;
    previous = r;
  }
}

// word is the 0-based index into Words(), the same as a box's WordIndex. Ordinary words and
// indexes out of range are ignored, and changing an answer does not count it twice.
void TGapText::SetAnswer(int word, const std::string& text) {
  if (word < 0 || word >= static_cast<int>(words_.size()) || !words_[static_cast<size_t>(word)].Gap) return;
  TGapWord& w = words_[static_cast<size_t>(word)];
  if (!w.Touched) ++answered_;
  w.Touched = true;
  w.Text = text;
}

void TGapText::Check(TGapMode mode) {
  // A second run would find the wrong answers already cleared and overwrite WrongAnswer with
  // nothing.
  if (checked_) return;
  checked_ = true;
  right_ = 0;
  for (TGapWord& w : words_) {
    if (!w.Gap) continue;
    const std::string typed = Trim(w.Text);
    bool right = false;
    if (mode == TGapMode::Typing) {
      for (int a = 0; a < w.AlternativeCount; ++a)
        if (typed == Trim(w.Alternatives[static_cast<size_t>(a)])) right = true;
    } else {
      right = typed == Trim(w.RightAlternative());
    }
    w.RightFlag = right;
    if (right) {
      ++right_;
    } else {
      // The learner's text moves to WrongAnswer as typed, untrimmed, and the gap itself is left
      // empty.
      w.WrongAnswer = w.Text;
      w.Text.clear();
    }
  }
}

// ---- Layout -----------------------------------------------------------------

namespace {

// Takes a switching mark off the front of a word; true when one was there.
bool TakeOpeningMark(std::string& word, TGapStyle& style) {
  static const struct { const char* mark; bool TGapStyle::*flag; bool on; } marks[] = {
      {"<B>", &TGapStyle::Bold, true},     {"</B>", &TGapStyle::Bold, false},
      {"<I>", &TGapStyle::Italic, true},   {"</I>", &TGapStyle::Italic, false},
      {"<PL>", &TGapStyle::Polish, true},  {"</PL>", &TGapStyle::Polish, false}};
  for (const auto& m : marks) {
    const std::string_view mark = m.mark;
    if (word.size() >= mark.size() && EqualNoCase(std::string_view(word).substr(0, mark.size()), mark)) {
      style.*m.flag = m.on;
      word.erase(0, mark.size());
      return true;
    }
  }
  return false;
}

// Takes a closing mark off the end of a word; the style changes after it.
bool TakeClosingMark(std::string& word, TGapStyle& after) {
  static const struct { const char* mark; bool TGapStyle::*flag; } marks[] = {
      {"</B>", &TGapStyle::Bold}, {"</I>", &TGapStyle::Italic}, {"</PL>", &TGapStyle::Polish}};
  for (const auto& m : marks) {
    const std::string_view mark = m.mark;
    // The word must be longer than the mark: a mark standing alone has already been taken by
    // TakeOpeningMark.
    if (word.size() > mark.size() && EqualNoCase(std::string_view(word).substr(word.size() - mark.size()), mark)) {
      after.*m.flag = false;
      word.erase(word.size() - mark.size());
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<TGapBox> LayoutGapText(const std::vector<TGapWord>& words, int width, const TMeasure& measure) {
  std::vector<TGapBox> out;
  TGapStyle style;
  int x = 0, y = 0;
  const int space = std::max(1, measure(" ", style));
  auto newLine = [&] {
    x = 0;
    y += GapLineHeight;
  };
  auto place = [&](TGapBox box) {
    // A box wider than the whole line is still placed when it starts one. Example: at width 200, x
    // 150 and a box of 60 make 210, so the box goes to x 0, 22 pixels lower.
    if (x > 0 && x + box.W > width) newLine();
    box.X = x;
    box.Y = y;
    x += box.W + space;
    out.push_back(std::move(box));
  };
  for (int i = 0; i < static_cast<int>(words.size()); ++i) {
    const TGapWord& w = words[static_cast<size_t>(i)];
    if (w.Gap) {
      int wide = measure(w.Text, style);
      for (int a = 0; a < w.AlternativeCount; ++a)
        wide = std::max(wide, measure(w.Alternatives[static_cast<size_t>(a)], style));
      // Measuring the wrong answer as well keeps the box from shrinking when Check moves the text
      // there.
      wide = std::max(wide, measure(w.WrongAnswer, style));
      // At least 30 pixels plus a margin of 12: a longest text of 20 gives 42, one of 50 gives 62.
      place({TGapBox::Gap, i, w.Text, style, 0, 0, std::max(wide, 30) + 12});
      continue;
    }
    std::string word = w.Text;
    if (word == "@" || EqualNoCase(word, "<BR>")) {
      newLine();
      continue;
    }
    if (StartsWith(word, "[TAB")) {
      const int at = StrToIntDef(Trim(word.substr(4, word.find(']') == std::string::npos ? std::string::npos : word.find(']') - 4)), -1);
      // Without a usable number the next multiple of 100 strictly to the right is taken: x 130 and
      // x 100 both go to 200.
      const int stop = at >= 0 ? at : (x / GapTabWidth + 1) * GapTabWidth;
      // A stop to the left of x is reached on the next line: "[TAB50]" at x 130 breaks and
      // continues at 50. A stop at or beyond the width only breaks the line.
      if (stop >= width || stop < x) newLine();
      if (stop < width) x = stop;
      continue;
    }
    if (StartsWith(word, "[HS_")) {
      std::string name;
      // "[HS_WAV_ding]" gives the name "ding"; other "[HS_" marks still get a spot, with an empty
      // name.
      if (StartsWith(word, "[HS_WAV_")) {
        name = word.substr(8);
        if (const size_t close = name.find(']'); close != std::string::npos) name.erase(close);
      }
      place({TGapBox::Spot, i, name, style, 0, 0, GapSpotWidth});
      continue;
    }
    while (TakeOpeningMark(word, style)) {
    }
    // A closing mark must not touch the word it ends, so the change waits in after. "<B>no</B>" is
    // placed in bold and the words that follow are not.
    TGapStyle after = style;
    while (TakeClosingMark(word, after)) {
    }
    if (w.Translation) {
      // A translation is one word of the table, in Polish; it wraps word by
      // word.
      TGapStyle s = style;
      // The translation's style is a local copy, so it does not leak into the following words.
      s.Italic = true;
      s.Polish = true;
      size_t start = 0;
      while (start < word.size()) {
        size_t end = word.find(' ', start);
        if (end == std::string::npos) end = word.size();
        if (end > start) {
          const std::string piece = word.substr(start, end - start);
          // All pieces of one translation carry the same word index.
          place({TGapBox::Word, i, piece, s, 0, 0, measure(piece, s)});
        }
        start = end + 1;
      }
    } else if (!word.empty()) {
      place({TGapBox::Word, i, word, style, 0, 0, measure(word, style)});
    }
    // This also runs when only marks were in the word and nothing was placed.
    style = after;
  }
  return out;
}
