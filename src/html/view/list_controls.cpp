// The controls that hold several values or lines: list boxes, drop-down
// boxes and text areas, with the option list of a SELECT.
#include "html/view/form_controls.h"

#include "html/images/painters.h"
#include "html/reader/symbols.h"
#include "html/view/text_measure.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

// The view borrows the string's UTF-16 buffer without copying it, so the QString must outlive the
// view. The temporary that AddOption passes lives until its whole statement ends.
std::u16string_view View(const QString& s) {
  return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size())};
}

// The width of a vertical scroll bar.
constexpr int ScrollBarWidth = 17;

// A list box tells a change by its option count and the first this many
// selection flags.
constexpr size_t ChangeFlagsCompared = 51;

// The value of an OPTION: its VALUE when present and not empty.
std::string OptionValue(const std::vector<std::string>& attributes, const std::string& text) {
  // The first line with a non-empty value wins, and its name is matched in any ASCII case:
  // "VALUE=3" gives "3". A line such as "value=" or one without "=" is passed over, so the
  // option's text is used instead.
  for (const std::string& line : attributes) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    if (LowerAscii(line.substr(0, eq)) == "value" && eq + 1 < line.size()) return line.substr(eq + 1);
  }
  return text;
}

void PrintLines(QPainter& p, const TMyFont& font, int x, int y, int w, int h, int lineHeight,
                const QStringList& lines) {
  DrawFormControlRect(p, x, y, x + w, y + h, false, false, false);
  // Font, pen and clip are restored at the end, so the caller's painter keeps its own settings.
  p.save();
  p.setFont(font);
  p.setPen(Qt::black);
  p.setClipRect(QRect(x + 2, y + 2, w - 4, h - 4));
  int top = y + 4;
  for (const QString& line : lines) {
    // A line that would not fit whole is left out. With h = 50 and 16-pixel lines the third would
    // end at y + 52, so two are drawn.
    if (top + lineHeight > y + h) break;
    p.drawText(QRect(x + 4, top, w - 8, lineHeight), Qt::AlignLeft | Qt::AlignTop, line);
    top += lineHeight;
  }
  p.restore();
}

}  // namespace

// ---------------------------------------------------------------------------
// Options

std::string ThtOptionStringList::GetValue(int index) const {
  // An index out of range, such as -1 for no choice, gives an empty string.
  return index >= 0 && index < Count() ? Options[static_cast<size_t>(index)].Value : std::string();
}

bool ThtOptionStringList::GetSelected(int index) const {
  return index >= 0 && index < Count() && Options[static_cast<size_t>(index)].Selected;
}

// ---------------------------------------------------------------------------
// List boxes

TListBoxFormControlObj::TListBoxFormControlObj(TSectionOwner* owner, TSymbol which, const TAttributeList& attributes,
                                               int pos, ThtmlForm* form, const TProperties* props)
    : TFormControlObj(owner, which, attributes, pos, form, props) {
  const TAttribute* a = nullptr;
  // The cap works only from above. SetSizeFromCanvas takes -1 as not set and lifts other values
  // below 1 to one row.
  if (attributes.Find(sy::Size, a)) LBSize = std::min(a->Value, MaxControlRows);
  // Presence alone counts, whatever value the attribute has.
  Multiple = attributes.Find(sy::Multiple, a);
}

// Texts and Options grow together, so one index serves both. Selected does not grow here; Reset
// sizes it after the last option.
void TListBoxFormControlObj::AddOption(const QString& text, bool selected, const std::vector<std::string>& attributes,
                                       int codePage, TTextMeasurer* m) {
  std::string bytes = WideToMultibyte(codePage, text);
  // An empty option becomes one space, which is then also its value when no VALUE is given.
  if (bytes.empty()) bytes = " ";
  TOptionObj o;
  o.Value = OptionValue(attributes, bytes);
  o.Selected = selected;
  o.Attributes = attributes;
  TheOptions.Texts.push_back(bytes);
  TheOptions.Options.push_back(std::move(o));
  // The bytes are converted back before measuring, so the width is that of the text PrintPaint
  // draws. Without a measurer Longest stays as it was.
  if (m) Longest = std::max(Longest, m->TextWidth(Font, View(MultibyteToWide(codePage, bytes))));
}

int TListBoxFormControlObj::ItemIndex() const {
  for (size_t i = 0; i < Selected.size(); ++i)
    if (Selected[i]) return static_cast<int>(i);
  return -1;
}

void TListBoxFormControlObj::Reset() {
  const int n = TheOptions.Count();
  Selected.assign(static_cast<size_t>(n), false);
  if (Multiple) {
    for (int i = 0; i < n; ++i) Selected[static_cast<size_t>(i)] = TheOptions.GetSelected(i);
  } else {
    // In a single-choice box the last option marked selected wins: marks on 1 and 3 select 3. With
    // no mark the first option is selected, and an empty list selects nothing.
    int last = -1;
    for (int i = 0; i < n; ++i)
      if (TheOptions.GetSelected(i)) last = i;
    if (last < 0 && n > 0) last = 0;
    if (last >= 0) Selected[static_cast<size_t>(last)] = true;
  }
  TopIndex = 0;
  ToWidget();
}

// False means that the index is past the options. True with text left untouched means that the
// option exists but is not selected, so a caller has to look at both.
bool TListBoxFormControlObj::GetSubmission(int index, std::string& text) {
  if (index < 0 || index >= TheOptions.Count()) return false;
  // Selected may be shorter than the option list until Reset has run, hence the size check.
  const bool chosen = static_cast<size_t>(index) < Selected.size() && Selected[static_cast<size_t>(index)];
  if (chosen) text = Name + "=" + TheOptions.GetValue(index);
  return true;
}

void TListBoxFormControlObj::SetFromValue(const std::string& value) {
  // The first value of a submission clears the box; each value then adds
  // its option.
  if (!setFromStarted_ || !Multiple) {
    // A single-choice box is cleared for every value, so an unmatched value leaves nothing
    // selected. This also sizes the flags to the option count, which the indexing below relies on.
    Selected.assign(static_cast<size_t>(TheOptions.Count()), false);
    setFromStarted_ = true;
  }
  // Values are compared in any ASCII case. A multiple box selects every option with an equal
  // value, a single-choice box just the first.
  for (int i = 0; i < TheOptions.Count(); ++i)
    if (LowerAscii(TheOptions.GetValue(i)) == LowerAscii(value)) {
      if (!Multiple) Selected.assign(Selected.size(), false);
      Selected[static_cast<size_t>(i)] = true;
      if (!Multiple) break;
    }
  ToWidget();
}

void TListBoxFormControlObj::SelectionChanged(const std::vector<bool>& selected) {
  Selected = selected;
  // Whatever length was passed, the flags are cut or padded with false to one per option.
  Selected.resize(static_cast<size_t>(TheOptions.Count()), false);
}

void TListBoxFormControlObj::SaveContents() {
  SavedCount = TheOptions.Count();
  Saved = Selected;
}

void TListBoxFormControlObj::CheckChange() {
  // A different option count is a change by itself. Otherwise flags are compared, and an index
  // missing from the saved flags counts as changed too.
  bool changed = SavedCount != TheOptions.Count();
  for (size_t i = 0; !changed && i < Selected.size() && i < ChangeFlagsCompared; ++i)
    changed = i >= Saved.size() || Saved[i] != Selected[i];
  if (changed) Changed();
}

void TListBoxFormControlObj::SetSizeFromCanvas(TTextMeasurer& m) {
  // An unset size shows one to eight rows: 3 options give 3, 20 give 8. The result is stored, so
  // later calls keep it even when options are added.
  if (LBSize == -1) LBSize = std::max(1, std::min(8, TheOptions.Count()));
  RowHeight = m.Metrics(Font).Height;
  // A given height below 10 is ignored. Four rows of 16 pixels then give 68.
  const int h = GivenHeight >= 10 ? GivenHeight : RowHeight * std::max(1, LBSize) + 4;
  int w = 0;
  if (PercentWidth) {
    // A percentage width is not resolved here; the box gets a nominal width at ParkedLeft.
    Bounds.moveLeft(ParkedLeft);
    w = 10;
  } else {
    w = GivenWidth >= 10 ? GivenWidth : ScrollBarWidth + Longest + 10;
  }
  Bounds.setSize(QSize(w, h));
}

void TListBoxFormControlObj::PrintPaint(QPainter& p, int x, int y) {
  QStringList lines;
  // Printing starts at the row scrolled to, and PrintLines drops what does not fit below.
  for (int i = TopIndex; i < TheOptions.Count(); ++i)
    lines << MultibyteToWide(CodePage, TheOptions.Texts[static_cast<size_t>(i)]);
  PrintLines(p, Font, x, y, Width(), Height(), std::abs(QFontMetrics(Font).height()), lines);
}

// ---------------------------------------------------------------------------
// Drop-down boxes

void TComboFormControlObj::Reset() {
  int last = -1;
  for (int i = 0; i < TheOptions.Count(); ++i)
    if (TheOptions.GetSelected(i)) last = i;
  Index = last >= 0 ? last : (TheOptions.Count() > 0 ? 0 : -1);
  ToWidget();
}

bool TComboFormControlObj::GetSubmission(int index, std::string& text) {
  // A drop-down box has a single entry, at index 0. Without a valid choice it still returns true
  // but leaves text untouched.
  if (index != 0) return false;
  if (Index >= 0 && Index < TheOptions.Count()) text = Name + "=" + TheOptions.GetValue(Index);
  return true;
}

void TComboFormControlObj::SetFromValue(const std::string& value) {
  // Only the first value falls back to the first option; a later value without a match keeps the
  // present choice.
  if (!setFromStarted_) {
    Index = TheOptions.Count() > 0 ? 0 : -1;
    setFromStarted_ = true;
  }
  for (int i = 0; i < TheOptions.Count(); ++i)
    if (LowerAscii(TheOptions.GetValue(i)) == LowerAscii(value)) {
      Index = i;
      break;
    }
  ToWidget();
}

void TComboFormControlObj::IndexChanged(int index) { Index = index; }

void TComboFormControlObj::CheckChange() {
  if (Index != SavedIndex) Changed();
}

void TComboFormControlObj::SetSizeFromCanvas(TTextMeasurer& m) {
  const int natural = m.Metrics(Font).Height + 8;
  const int h = GivenHeight >= 10 ? GivenHeight : natural;
  int w = 0;
  if (PercentWidth) {
    Bounds.moveLeft(ParkedLeft);
    w = 10;
  } else {
    w = GivenWidth >= 10 ? GivenWidth : ScrollBarWidth + Longest + 10 + 8;
  }
  Bounds.setSize(QSize(w, h));
}

void TComboFormControlObj::PrintPaint(QPainter& p, int x, int y) {
  QStringList lines;
  if (Index >= 0 && Index < TheOptions.Count())
    lines << MultibyteToWide(CodePage, TheOptions.Texts[static_cast<size_t>(Index)]);
  PrintLines(p, Font, x, y, Width(), Height(), std::abs(QFontMetrics(Font).height()), lines);
}

// ---------------------------------------------------------------------------
// Text areas

TTextAreaFormControlObj::TTextAreaFormControlObj(TSectionOwner* owner, TSymbol which, const TAttributeList& attributes,
                                                 int pos, ThtmlForm* form, const TProperties* props)
    : TFormControlObj(owner, which, attributes, pos, form, props) {
  const TAttribute* a = nullptr;
  // Zero and negative counts are ignored, so the defaults stand.
  if (attributes.Find(sy::Rows, a) && a->Value > 0) Rows = std::min(a->Value, MaxControlRows);
  if (attributes.Find(sy::Cols, a) && a->Value > 0) Cols = std::min(a->Value, MaxControlColumns);
  if (attributes.Find(sy::Wrap, a)) {
    const std::string w = LowerAscii(a->Text);
    // Any word other than "off" and "hard" means soft wrapping.
    Wrap = w == "off" ? TWrap::Off : w == "hard" ? TWrap::Hard : TWrap::Soft;
  }
}

void TTextAreaFormControlObj::Reset() {
  Text = TheText;
  // Text is held with bare line feeds. GetSubmission puts the carriage returns back, and would
  // double them if they were left in here.
  Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  ToWidget();
}

bool TTextAreaFormControlObj::GetSubmission(int index, std::string& text) {
  if (index != 0) return false;
  QString value;
  // Hard wrapping submits the lines as the widget broke them; without a WrappedLines callback the
  // stored line breaks are used.
  if (Wrap == TWrap::Hard) value = (WrappedLines ? WrappedLines() : Text.split('\n')).join(QStringLiteral("\r\n"));
  else value = QString(Text).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  text = Name + "=" + WideToMultibyte(CodePage, value);
  return true;
}

void TTextAreaFormControlObj::SetFromValue(const std::string& value) {
  Text = MultibyteToWide(CodePage, value);
  Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  ToWidget();
}

void TTextAreaFormControlObj::TextEdited(const QString& text) { Text = text; }

void TTextAreaFormControlObj::CheckChange() {
  if (Text != Saved) Changed();
}

void TTextAreaFormControlObj::SetSizeFromCanvas(TTextMeasurer& m) {
  const int rowHeight = m.Metrics(Font).Height;
  // Unwrapped lines can run past the right edge, so that mode adds room for a horizontal scroll
  // bar: four 16-pixel rows give 72, or 89 with wrapping off.
  const int h = GivenHeight >= 10 ? GivenHeight : rowHeight * Rows + 8 + (Wrap == TWrap::Off ? ScrollBarWidth : 0);
  int w = 0;
  if (PercentWidth) {
    Bounds.moveLeft(ParkedLeft);
    w = 50;
  } else {
    // A column is as wide as the letter "s": 20 columns of 7 pixels give 165.
    w = GivenWidth >= 10 ? GivenWidth : m.TextWidth(Font, u"s") * Cols + 8 + ScrollBarWidth;
  }
  Bounds.setSize(QSize(w, h));
}

void TTextAreaFormControlObj::PrintPaint(QPainter& p, int x, int y) {
  // At most Rows lines are printed, even when a given height has room for more.
  QStringList lines = Text.split('\n');
  while (lines.size() > Rows) lines.removeLast();
  PrintLines(p, Font, x, y, Width(), Height(), std::abs(QFontMetrics(Font).height()), lines);
}
