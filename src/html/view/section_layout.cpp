// Laying out a text section: lines broken in the free space that the indent
// manager reports at each Y, floating images placed beside them, line
// heights and horizontal placement, and the section's minimum and maximum
// widths for table and block sizing.
#include "html/view/controls.h"
#include "html/view/document.h"
#include "html/view/line_breaks.h"
#include "html/view/section.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

namespace {

using linebreak::TFontRun;

std::u16string_view TextOf(const QString& s) {
  return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size())};
}

linebreak::TText TextOf(const TSection& s) { return {TextOf(s.BuffS), s.Brk}; }

std::vector<TFontRun> MakeRuns(const TSection& s) {
  std::vector<TFontRun> runs;
  runs.reserve(static_cast<size_t>(s.Fonts.Count()));
  for (int i = 0; i < s.Fonts.Count(); ++i) runs.push_back({s.Fonts[i]->Pos, s.Fonts[i]->TheFont.get()});
  return runs;
}

// The runs from the one in effect at pos on.
std::span<const TFontRun> RunsFrom(const std::vector<TFontRun>& runs, int pos) {
  auto it = std::upper_bound(runs.begin(), runs.end(), pos, [](int p, const TFontRun& r) { return p < r.Pos; });
  if (it != runs.begin()) --it;
  return {it, runs.end()};
}

TTextMeasurer& MeasurerOf(TSectionList* doc) {
  if (doc) return doc->Measurer();
  static std::unique_ptr<TTextMeasurer> screen = MakeScreenMeasurer();
  return *screen;
}

// The index of the first entry of a list ordered by Pos whose Pos is at
// least pos (Count() when none).
template <class List>
int FirstFrom(const List& list, int pos) {
  int lo = 0, hi = list.Count();
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (list[mid]->Pos < pos) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

// The object at a placeholder; a section's objects are in text order.
TFloatingObj* ImageAt(const TImageObjList& images, int pos) {
  const int i = FirstFrom(images, pos);
  return i < images.Count() && images[i]->Pos == pos ? images[i] : nullptr;
}

// The font run in effect at pos.
TFontObj* RunAt(const TFontList& fonts, int pos) {
  const int i = FirstFrom(fonts, pos + 1) - 1;
  return i >= 0 ? fonts[i] : nullptr;
}

int OuterWidth(const TFloatingObj& o) { return o.HSpaceL + o.ObjWidth + o.HSpaceR; }
int OuterHeight(const TFloatingObj& o) { return o.VSpaceT + o.ObjHeight + o.VSpaceB; }

// The width a form control takes on a line: its window with its spaces.
int ControlWidth(const TSection& s, int pos) {
  int l = 0, r = 0;
  const int w = s.FormControls().GetWidthAt(pos, l, r);
  return w < 0 ? 0 : l + w + r;
}

// The width an object's placeholder takes on a line: inline objects their
// box with spaces, form controls theirs, floats nothing (they stand beside
// the line).
int InlineWidth(const TSection& s, int pos) {
  if (s.BuffS[pos].unicode() == FormControlChar) return ControlWidth(s, pos);
  const TFloatingObj* o = ImageAt(s.Images(), pos);
  return o && !o->Floats() ? OuterWidth(*o) : 0;
}

int WidthOf(TSection& s, const std::vector<TFontRun>& runs, int from, int count, bool dropTrailing) {
  const linebreak::TText t = TextOf(s);
  return linebreak::TextWidth(MeasurerOf(s.Document), t, RunsFrom(runs, from), from, count, dropTrailing,
                              [&s](int pos) { return InlineWidth(s, pos); });
}

// How much of the text fits on the line at y; see TSection::FindCountThatFits.
int FitLine(TSection& s, const std::vector<TFontRun>& runs, IndentManager& im, int y, int start, int count,
            bool firstLine, std::vector<TFloatingObj*>& floats, int& floatBottom, bool* placed = nullptr) {
  floatBottom = 0;
  const linebreak::TText t = TextOf(s);
  int width = im.RightSide(y) - im.LeftIndent(y);
  if (firstLine) width -= s.FirstLineIndent;
  linebreak::TFitRequest r;
  r.Text = t;
  r.Runs = RunsFrom(runs, start);
  r.Start = start;
  r.Count = count;
  r.Width = width;
  r.QuickCase = firstLine && s.Images().Count() == 0 && s.FormControls().empty();
  r.ObjectFit = [&](int pos, int used, bool& stop) -> int {
    if (t.At(pos) == FormControlChar) return ControlWidth(s, pos);
    TFloatingObj* o = ImageAt(s.Images(), pos);
    if (!o) return 0;
    const int w = OuterWidth(*o);
    if (!o->Floats()) return w;
    o->DrawYY = y;
    bool onlyFloats = true;
    for (int k = start; k < pos && onlyFloats; ++k) {
      const TFloatingObj* before = t.At(k) == ImageChar ? ImageAt(s.Images(), k) : nullptr;
      onlyFloats = before && before->Floats();
    }
    if (!onlyFloats) {
      floats.push_back(o);
      return 0;
    }
    if (used + w > width) {
      // Too wide here: the line waits for a wider place, unless there is
      // none and nothing else is on the line.
      if (used > 0 || im.NextChange(y) - y >= 1) return w;
      stop = true;
    }
    im.AddFloatIndent(y, *o);
    floatBottom = std::max(floatBottom, OuterHeight(*o));
    if (placed) *placed = true;
    return w;
  };
  return linebreak::FindCountThatFits(MeasurerOf(s.Document), r);
}

}  // namespace

struct TSection::LineState {
  LineState(IndentManager& im, TTextMeasurer& m, std::vector<TFontRun> runs) : Im(im), M(m), Runs(std::move(runs)) {}
  IndentManager& Im;
  TTextMeasurer& M;
  std::vector<TFontRun> Runs;
  int X = 0, Y = 0;
  int Pos = 0;                        // the next character to place
  bool FirstLine = true;              // no text line yet
  int StartFloats = 0;                // the tallest float placed at the start of this line
  std::vector<TFloatingObj*> Floats;  // floats after text, placed below the line
  int LowestFloat = 0;
  bool BordersPending = false;
};

int TSection::FindCountThatFits(IndentManager& im, int y, int /*x*/, int start, int count,
                                std::vector<TFloatingObj*>& floats, int& floatBottom) {
  const std::vector<TFontRun> runs = MakeRuns(*this);
  return FitLine(*this, runs, im, y, start, count, start == 0, floats, floatBottom);
}

int TSection::TextWidth(int from, int count, bool dropTrailing) {
  const std::vector<TFontRun> runs = MakeRuns(*this);
  return WidthOf(*this, runs, from, count, dropTrailing);
}

void TSection::AddSpacer(LineState& st, int drop) {
  LineRec& l = Lines.emplace_back();
  l.Start = st.Pos;
  l.LineHt = drop;
  l.DrawHeight = drop;
  l.FirstDraw = st.BordersPending;
  SectionHeight += drop;
  st.Y += drop;
}

void TSection::DoneLine(LineState& st, int n, bool lastLine) {
  const linebreak::TText t = TextOf(*this);
  const int start = st.Pos;
  // The text's height and descent over the line's font runs.
  linebreak::TLineVertical v;
  bool onlyObjects = true;
  for (int i = start; i < start + n && onlyObjects; ++i) {
    const char16_t c = t.At(i);
    onlyObjects = c == FormControlChar || c == ImageChar || c == BreakChar;
  }
  if (n == 1 && t.At(start) == BreakChar) onlyObjects = false;
  if (!onlyObjects) {
    for (const TFontRun& r : RunsFrom(st.Runs, start)) {
      if (r.Pos >= start + n) break;
      if (!r.Font) continue;
      const TTextMetrics tm = st.M.Metrics(*r.Font);
      v.TextHeight = std::max(v.TextHeight, tm.Height + tm.ExternalLeading);
      v.Descent = std::max(v.Descent, tm.Descent);
    }
  }
  if (LineHeight >= 0) {
    const linebreak::TLeading lead = linebreak::LineLeading(LineHeight, v.TextHeight);
    v.Above = lead.Above;
    v.Below = lead.Below;
  }
  // Inline images raise the room above and below the text.
  for (int i = FirstFrom(Images(), start); i < Images().Count() && Images()[i]->Pos < start + n; ++i) {
    TFloatingObj* o = Images()[i];
    if (o->Floats()) continue;
    o->DrawYY = st.Y;
    int fontHeight = 0, fontDescent = 0;
    if (const TFontObj* f = RunAt(Fonts, o->Pos); f && f->TheFont) {
      const TTextMetrics tm = st.M.Metrics(*f->TheFont);
      fontHeight = tm.Height + tm.ExternalLeading;
      fontDescent = tm.Descent;
    }
    linebreak::FitInlineObject(v, o->ObjAlign, OuterHeight(*o), true, fontHeight, fontDescent);
  }
  const bool printing = Document && Document->PrintCopy;
  // Form controls raise the room above and below the text by their
  // alignment (bottom stands on the text's top, unlike images).
  for (TFormControlObj* c : FormControls()) {
    if (c->Pos < start || c->Pos >= start + n) continue;
    if (!printing) c->YValue = st.Y;
    linebreak::FitInlineObject(v, c->VertAlign, c->Height(), false);
  }
  if (!printing) {
    int i = std::max(0, FirstFrom(Fonts, start + 1) - 1);  // the run in effect at start
    for (; i < Fonts.Count() && Fonts[i]->Pos < start + n; ++i) Fonts[i]->YValue = st.Y;
  }
  const int le = st.Im.LeftIndent(st.Y) + (st.FirstLine ? FirstLineIndent : 0);
  const int r = st.Im.RightSide(st.Y);
  const int w = WidthOf(*this, st.Runs, start, n, true);
  // A line ended by a forced break is the last of its paragraph: it is not
  // stretched either.
  const bool paragraphEnd = lastLine || t.At(start + n - 1) == BreakChar;
  linebreak::TLinePlace place =
      linebreak::PlaceLine(Justify, le, r, st.X, w, paragraphEnd, linebreak::JustifySpaces(t, start, n));
  if (!linebreak::Justified(place)) place.Extra = place.Spaces = 0;

  LineRec& l = Lines.emplace_back();
  l.Start = start;
  l.LineHt = v.TextHeight;
  l.Ln = n;
  l.Descent = v.Descent;
  l.LineIndent = place.Indent;
  l.DrawWidth = place.Available;
  l.Spaces = place.Spaces;
  l.Extra = place.Extra;
  l.SpaceBefore += v.Above;
  l.SpaceAfter = v.Below;
  l.FirstDraw = st.BordersPending;
  const int h = v.TextHeight + v.Above + v.Below;
  SectionHeight += h;
  st.Y += h;
  l.DrawHeight = std::max(h, st.StartFloats);
  for (TFloatingObj* o : st.Floats) {
    // A float the break left for the next line is found again there.
    if (o->Pos >= start + n) continue;
    st.Im.AddFloatIndent(st.Y, *o);
    o->DrawYY = st.Y;
    const int fh = OuterHeight(*o);
    l.DrawHeight = std::max(l.DrawHeight, h + fh);
    st.LowestFloat = std::max(st.LowestFloat, st.Y + fh);
  }
  st.Floats.clear();
  st.Pos += n;
  st.FirstLine = false;
}

int TSection::Layout(int x, int y, int /*xRef*/, int /*yRef*/, int width, int /*height*/, IndentManager& im,
                     int& maxWidth, int& curs) {
  const int y0 = y;
  ContentTop = DrawTop = YPos = y;
  StartCurs = curs;
  SectionHeight = 0;
  Lines.clear();
  if (rare_) rare_->LineBorders.clear();
  int cl = 0, cr = 0;
  im.ClearBottoms(cl, cr);
  const int clearDrop = linebreak::ClearDrop(ClearAttr, y, cl, cr);
  if (Len == 0) {
    // An empty line of preformatted text is one line of its font high.
    int h = clearDrop;
    if (Preformatted && Fonts.Count() > 0 && Fonts[0]->TheFont) {
      const TTextMetrics tm = MeasurerOf(Document).Metrics(*Fonts[0]->TheFont);
      const int textHeight = tm.Height + tm.ExternalLeading;
      const linebreak::TLeading lead =
          LineHeight >= 0 ? linebreak::LineLeading(LineHeight, textHeight) : linebreak::TLeading{};
      h += textHeight + lead.Above + lead.Below;
    }
    SectionHeight = DrawHeight = h;
    ContentBot = DrawBot = y + h;
    maxWidth = 0;
    return h;
  }
  if (FLPercent > 0) FirstLineIndent = static_cast<int>(static_cast<long long>(FLPercent) * width / 100);
  AvailWidth = im.RightSide(y) - x;
  const int w0 = std::min(im.RightSide(y) - im.LeftIndent(y), width);
  maxWidth = w0;
  for (int i = 0; i < Images().Count(); ++i) {
    TFloatingObj* o = Images()[i];
    if (auto* image = dynamic_cast<TImageObj*>(o); image && Document) {
      // A panel holds its own size and has no picture to fetch.
      const bool panel = image->Source.empty() && image->ImageKnown && !image->ErrorImage;
      const TFontObj* f = RunAt(Fonts, o->Pos);
      if (!panel) image->Layout(*Document, w0, f && f->IsLink());
    }
    maxWidth = std::max(maxWidth, OuterWidth(*o));
  }
  for (TFormControlObj* c : FormControls()) {
    if (!c->HasWindow) continue;
    if (c->PercentWidth)
      c->Bounds.setWidth(std::max(10, std::min(c->GivenWidth * w0 / 100, w0 - c->HSpaceL - c->HSpaceR)));
    maxWidth = std::max(maxWidth, c->Width());
  }

  LineState st(im, MeasurerOf(Document), MakeRuns(*this));
  st.X = x;
  LayoutX = x;
  st.Y = y;
  st.BordersPending = Document && !Document->InlineList.Items.empty();
  const linebreak::TText t = TextOf(*this);
  if (clearDrop > 0) AddSpacer(st, clearDrop);
  while (st.Pos < Len) {
    const int remaining = Len - st.Pos;
    int n = 0;
    bool placedFloats = false;
    st.Floats.clear();
    st.StartFloats = 0;
    if (Preformatted) {
      // Preformatted text breaks only where it says so.
      n = remaining;
      for (int i = st.Pos; i < Len; ++i)
        if (t.At(i) == BreakChar) {
          n = i - st.Pos + 1;
          break;
        }
    } else {
      n = FitLine(*this, st.Runs, im, st.Y, st.Pos, remaining, st.FirstLine, st.Floats, st.StartFloats, &placedFloats);
      st.LowestFloat = std::max(st.LowestFloat, st.Y + st.StartFloats);
    }
    if (n == 0) {
      const int drop = im.NextChange(st.Y) - st.Y;
      if (drop >= 1) {
        AddSpacer(st, drop);
        continue;
      }
    }
    linebreak::TBreak b;
    if (Preformatted) {
      b.Count = n;
      b.LastLine = st.Pos + n >= Len;
      // Preformatted lines are as wide as they are written.
      maxWidth = std::max(maxWidth, WidthOf(*this, st.Runs, st.Pos, n, true));
    } else {
      b = linebreak::ChooseBreak(t, st.Pos, n);
    }
    if (b.Overflow) {
      const int drop = im.NextChange(st.Y) - st.Y;
      // A float this line began with is placed already: trying lower down
      // would place it again, and again, so the line overflows here.
      if (drop >= 1 && !placedFloats) {
        // Floats found after text on this try come again on the next.
        st.Floats.clear();
        AddSpacer(st, drop);
        continue;
      }
      maxWidth = std::max(maxWidth, WidthOf(*this, st.Runs, st.Pos, b.Count, true));
    }
    DoneLine(st, b.Count, b.LastLine);
  }
  curs = StartCurs + Len;

  if (Document && Document->FirstLineReceiver && *Document->FirstLineReceiver == 0) {
    // The baseline of the first line of text.
    int top = ContentTop;
    for (const LineRec& l : Lines) {
      if (l.Ln > 0) {
        *Document->FirstLineReceiver = top + l.SpaceBefore + l.LineHt - l.Descent;
        break;
      }
      top += l.LineHt;
    }
  }
  // Where a paint without horizontal scroll will put the lines, so the hit
  // tests answer before the first paint as they will after it.
  for (LineRec& l : Lines) l.DrawX = LayoutX + l.LineIndent;
  DrawHeight = std::max(st.LowestFloat - y0, SectionHeight);
  ContentBot = y0 + SectionHeight;
  DrawBot = y0 + DrawHeight;

  if (Document && !Document->PrintCopy && SectionNumber % 50 == 0 && LastLayoutCount != Document->LayoutCount &&
      Document->SectionCount > 0) {
    const int base = Document->ProgressBase;
    Document->ReportProgress(base + (100 - base) * SectionNumber / Document->SectionCount);
  }
  if (Document) LastLayoutCount = Document->LayoutCount;
  return SectionHeight;
}

void TSection::MinMaxWidth(int& min, int& max) {
  if (MinCache > 0 && Images().Count() == 0 && FormControls().empty()) {
    min = MinCache;
    max = MaxCache;
    return;
  }
  min = max = 0;
  if (Len == 0) return;
  std::string brk = Brk;
  int floatTotal = 0, objectMin = 0;
  for (int i = 0; i < Images().Count(); ++i) {
    TFloatingObj* o = Images()[i];
    if (auto* image = dynamic_cast<TImageObj*>(o); image && Document) {
      const bool panel = image->Source.empty() && image->ImageKnown && !image->ErrorImage;
      const TFontObj* f = RunAt(Fonts, o->Pos);
      if (!panel && !image->PercentWidth) image->Layout(*Document, 0, f && f->IsLink());
    }
    if (o->PercentWidth) continue;
    if (o->Floats()) {
      floatTotal += OuterWidth(*o);
      if (o->Pos >= 0 && static_cast<size_t>(o->Pos) < brk.size()) brk[static_cast<size_t>(o->Pos)] = 'y';
    } else {
      objectMin = std::max(objectMin, o->ObjWidth);
    }
  }
  const std::vector<TFontRun> runs = MakeRuns(*this);
  const linebreak::TText t{TextOf(BuffS), brk};
  const linebreak::TMinMax mm = linebreak::MinMaxText(
      MeasurerOf(Document), t, runs, FLPercent > 0 ? 0 : FirstLineIndent, FLPercent, [this](int pos) {
        if (BuffS[pos].unicode() == FormControlChar) {
          const TFormControlObj* c = FormControls().FindControl(pos);
          return c && !c->PercentWidth ? ControlWidth(*this, pos) : 0;
        }
        const TFloatingObj* o = ImageAt(Images(), pos);
        return o && !o->Floats() && !o->PercentWidth ? OuterWidth(*o) : 0;
      });
  for (const TFormControlObj* c : FormControls())
    if (!c->PercentWidth) objectMin = std::max(objectMin, c->HSpaceL + c->Width() + c->HSpaceR);
  max = mm.Max + floatTotal;
  min = std::max({mm.Min, objectMin, floatTotal});
  // Preformatted text does not break: its minimum is its width, up to a
  // limit beyond which it may overflow.
  if (Preformatted) min = std::min(2000, std::max(min, max));
  MinCache = min;
  MaxCache = max;
}
