#include "html/view/line_breaks.h"

#include <algorithm>
#include <vector>

namespace linebreak {

bool IsBreakChar(char16_t c) {
  return c == Blank || c == FormControl || c == Image || c == ForcedBreak || c == u'-' || c == u'?' ||
         c >= FirstWide;
}

int BlanksFrom(const TText& t, int i) {
  int n = 0;
  while (i + n < t.Size() && t.At(i + n) == Blank) ++n;
  return n;
}

TBreak ChooseBreak(const TText& t, int start, int fits) {
  const int remaining = t.Size() - start;
  TBreak b;
  fits = std::clamp(fits, 1, std::max(1, remaining));
  if (fits >= remaining) {
    b.Count = remaining;
    b.LastLine = true;
    return b;
  }
  const int last = start + fits - 1;  // the last fitting character
  const char16_t lc = t.At(last);
  const char16_t next = t.At(last + 1);
  auto finish = [&](int count) {
    b.Count = count;
    b.LastLine = start + count >= t.Size();
    return b;
  };
  // It ends at a break already.
  if (((lc == Blank || lc == FormControl || lc == Image) && t.Flag(last) == 'y') || lc == ForcedBreak ||
      lc >= FirstWide)
    return finish(fits + BlanksFrom(t, last + 1));
  // Blanks follow: they go with it.
  if (next == Blank && t.Flag(last) == 'y') return finish(fits + BlanksFrom(t, last + 1));
  // An object follows: the line ends before it.
  if ((next == FormControl || next == Image) && t.Flag(last) == 'y') return finish(fits);
  // The nearest break back in the fitting part.
  for (int k = last; k >= start; --k) {
    if (IsBreakChar(t.At(k)) && t.Flag(k) == 'y') return finish(k - start + 1 + BlanksFrom(t, k + 1));
  }
  // None: the whole word, up to its first break opportunity.
  int end = last;
  for (;; ++end) {
    if (end + 1 >= t.Size()) break;
    const char16_t c = t.At(end);
    const char16_t n = t.At(end + 1);
    if (t.Flag(end + 1) == 'n') continue;
    if (c == u'-' || c == u'?') break;
    if (n == FormControl || n == Image || n == ForcedBreak || n == Blank || n >= FirstWide) break;
  }
  int count = end - start + 1;
  count += BlanksFrom(t, start + count);
  if (t.At(start + count) == ForcedBreak) ++count;
  b.Overflow = true;
  return finish(count);
}

// The index of the run in effect at pos (0 when pos lies before them all),
// found by halving so that a section of many runs is not walked from its
// first run for every line and word.
static size_t RunAt(std::span<const TFontRun> runs, int pos) {
  size_t lo = 0, hi = runs.size();
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (runs[mid].Pos <= pos) lo = mid + 1;
    else hi = mid;
  }
  return lo > 0 ? lo - 1 : 0;
}

int FindCountThatFits(TTextMeasurer& measurer, const TFitRequest& r) {
  const TText& t = r.Text;
  const int count = std::clamp(r.Count, 0, std::max(0, t.Size() - r.Start));
  if (count <= 0) return 0;
  // A forced break ends the line; first, it is the line.
  if (t.At(r.Start) == ForcedBreak) return 1;
  // The font in effect at a position.
  size_t run = RunAt(r.Runs, r.Start);
  auto fontAt = [&](int pos) -> const TMyFont* {
    while (run + 1 < r.Runs.size() && r.Runs[run + 1].Pos <= pos) ++run;
    return r.Runs.empty() ? nullptr : r.Runs[run].Font;
  };
  static const TMyFont kNoFont;
  if (r.QuickCase && !r.Runs.empty()) {
    const TMyFont* f = r.Runs.front().Font ? r.Runs.front().Font : &kNoFont;
    const int widest = measurer.Metrics(*f).MaxCharWidth;
    // Only as many characters as the widest could fit need looking at.
    const int limit = widest > 0 ? std::max(0, r.Width) / widest : count;
    const int look = std::min(count, limit + 1);
    int cut = count;
    bool forced = false;
    for (int k = 0; k < look; ++k) {
      if (t.At(r.Start + k) == ForcedBreak) {
        cut = k;
        forced = true;
        break;
      }
    }
    if ((forced || look == count) && cut <= limit) return cut + (forced ? 1 : 0);
  }
  // Walk the text a piece at a time: objects one by one, text in pieces of
  // one font, so that a long section costs only what fits of it.
  constexpr int Piece = 256;
  int used = 0;
  int i = r.Start;
  const int end = r.Start + count;
  while (i < end) {
    const char16_t c = t.At(i);
    if (c == ForcedBreak) return i - r.Start + 1;  // everything before it fits
    if (c == FormControl || c == Image) {
      bool stop = false;
      used += r.ObjectFit ? r.ObjectFit(i, used, stop) : r.ObjectWidth ? r.ObjectWidth(i) : 0;
      if (stop) return i - r.Start + 1;
      if (used > r.Width) break;
      ++i;
      continue;
    }
    const TMyFont* f = fontAt(i);
    int stop = std::min(end, i + Piece);
    if (run + 1 < r.Runs.size()) stop = std::min(stop, r.Runs[run + 1].Pos);
    int j = i;
    while (j < stop && t.At(j) != FormControl && t.At(j) != Image && t.At(j) != ForcedBreak) ++j;
    int extent = 0;
    const int n = measurer.FitCount(f ? *f : kNoFont, t.text.substr(i, j - i), r.Width - used, extent);
    used += extent;
    const bool short_ = n < j - i;
    i += n;
    if (short_) break;
  }
  return i - r.Start;
}

// Walks [start, end) a piece at a time: each object alone (onObject(pos)),
// text in pieces of one font that hold no object (onText(font, pos, text)).
template <class OnObject, class OnText>
void ForEachPiece(const TText& t, std::span<const TFontRun> runs, int start, int end, OnObject onObject,
                  OnText onText) {
  static const TMyFont kNoFont;
  size_t run = RunAt(runs, start);
  int i = start;
  while (i < end) {
    const char16_t c = t.At(i);
    if (c == FormControl || c == Image) {
      onObject(i);
      ++i;
      continue;
    }
    while (run + 1 < runs.size() && runs[run + 1].Pos <= i) ++run;
    int stop = end;
    if (run + 1 < runs.size()) stop = std::min(stop, runs[run + 1].Pos);
    int j = i;
    while (j < stop && t.At(j) != FormControl && t.At(j) != Image) ++j;
    const TMyFont* f = runs.empty() ? nullptr : runs[run].Font;
    onText(f ? *f : kNoFont, i, t.text.substr(i, j - i));
    i = j;
  }
}

int TextWidth(TTextMeasurer& measurer, const TText& t, std::span<const TFontRun> runs, int start, int count,
              bool dropTrailing, const std::function<int(int pos)>& objectWidth) {
  count = std::clamp(count, 0, std::max(0, t.Size() - start));
  if (dropTrailing) {
    while (count > 0 && (t.At(start + count - 1) == Blank || t.At(start + count - 1) == ForcedBreak)) --count;
  }
  int w = 0;
  ForEachPiece(
      t, runs, start, start + count, [&](int pos) { w += objectWidth ? objectWidth(pos) : 0; },
      [&](const TMyFont& font, int, std::u16string_view text) { w += measurer.TextWidth(font, text); });
  return w;
}

int JustifySpaces(const TText& t, int start, int count) {
  int n = 0;
  for (int i = start; i < start + count - 1 && i < t.Size(); ++i) {
    if (t.At(i) == Blank || t.At(i) == NoBreakSpace) ++n;
  }
  return n;
}

TMinMax MinMaxText(TTextMeasurer& measurer, const TText& t, std::span<const TFontRun> runs, int firstLineIndent,
                   int indentPercent, const std::function<int(int pos)>& objectWidth) {
  TMinMax mm;
  const int n = t.Size();
  if (n == 0) return mm;
  // Every character is measured once, a font run at a time (an object
  // counts its width); a stretch or a word is then the difference of two
  // running sums.
  std::vector<long long> upTo(static_cast<size_t>(n) + 1, 0);
  {
    std::vector<int> adv(static_cast<size_t>(n), 0);
    ForEachPiece(
        t, runs, 0, n, [&](int pos) { adv[pos] = objectWidth ? objectWidth(pos) : 0; },
        [&](const TMyFont& font, int pos, std::u16string_view text) { measurer.Advances(font, text, adv.data() + pos); });
    for (int k = 0; k < n; ++k) upTo[k + 1] = upTo[k] + adv[k];
  }
  const auto width = [&](int s, int e) { return std::clamp<long long>(upTo[e] - upTo[s], -(1 << 30), 1 << 30); };
  // Maximum: stretch by stretch, without the blanks that end it.
  bool first = true;
  for (int s = 0; s <= n;) {
    int e = s;
    while (e < n && t.At(e) != ForcedBreak) ++e;
    int end = e;
    while (end > s && (t.At(end - 1) == Blank || t.At(end - 1) == ForcedBreak)) --end;
    long long w = width(s, end);
    if (first) {
      if (indentPercent > 0 && indentPercent < 100) w = w * 100 / (100 - indentPercent);
      else w += firstLineIndent;
      first = false;
    }
    mm.Max = std::max<int>(mm.Max, static_cast<int>(std::min<long long>(w, 1 << 30)));
    if (e >= n) break;
    s = e + 1;
  }
  // Minimum: word by word.
  int i = BlanksFrom(t, 0);
  while (i < n) {
    const int s = i;
    int e = s;      // the word is [s, e)
    int next = s;   // where the next word starts
    for (;; ++e) {
      if (e >= n) {
        next = n;
        break;
      }
      const char16_t c = t.At(e);
      if (t.Flag(e) != 'y') continue;
      if (c == Blank || c == FormControl || c == Image || c == ForcedBreak) {
        next = e + 1;
        break;
      }
      if (c == u'-' || c == u'?') {
        next = ++e;
        break;
      }
      if (c >= FirstWide) {
        if (e == s) ++e;
        next = e;
        break;
      }
    }
    if (e > s) mm.Min = std::max(mm.Min, static_cast<int>(width(s, e)));
    i = next + BlanksFrom(t, next);
  }
  return mm;
}

bool IsWordChar(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c >= 192;
}

TWordBounds WordAt(std::u16string_view text, int i) {
  const int n = static_cast<int>(text.size());
  if (i < 0 || i >= n) return {i, i};
  int e = i;
  while (e < n && IsWordChar(text[e])) ++e;
  int b = i;
  while (b - 1 >= 0 && IsWordChar(text[b - 1])) --b;
  return {b, e};
}

TLeading LineLeading(int lineHeight, int textHeight) {
  if (lineHeight < 0) return {};
  const int d = lineHeight - textHeight;
  const int above = d / 2;  // toward zero
  return {above, d - above};
}

void FitInlineObject(TLineVertical& v, int align, int height, bool isImage, int fontHeight, int fontDescent) {
  switch (align) {
    case 1: v.Below = std::max(v.Below, height - v.TextHeight); break;
    case 2: {
      if (isImage && v.TextHeight == 0) {
        v.TextHeight = fontHeight;
        v.Descent = fontDescent;
      }
      const int e = (height - v.TextHeight) / 2;  // toward zero
      v.Below = std::max(v.Below, e);
      v.Above = std::max(v.Above, height - v.TextHeight - e);
      break;
    }
    case 3: v.Above = std::max(v.Above, height - (v.TextHeight - v.Descent)); break;
    case 4:
      if (isImage) v.Above = std::max(v.Above, height - (v.TextHeight - v.Descent));
      else v.Above = std::max(v.Above, height - v.TextHeight);
      break;
    default: break;
  }
}

int ClearDrop(int clear, int y, int leftBottom, int rightBottom) {
  const int left = std::max(0, leftBottom - y - 1);
  const int right = std::max(0, rightBottom - y - 1);
  switch (clear) {
    case 1: return left;
    case 2: return right;
    case 3: return std::max(left, right);
    default: return 0;
  }
}

TLinePlace PlaceLine(int justify, int le, int r, int x, int w, bool lastLine, int spaces) {
  TLinePlace p;
  p.Available = r - le;
  switch (justify) {
    case 2: p.Indent = (le + r - w) / 2 - x; break;
    case 3: p.Indent = r - x - w; break;
    case 4:
      p.Indent = le - x;
      if (!lastLine) {
        p.Extra = (r - le) - w;
        p.Spaces = spaces;
      }
      break;
    default: p.Indent = le - x; break;
  }
  return p;
}

}  // namespace linebreak
