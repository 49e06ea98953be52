/*
 * Checks the arithmetic of line breaking on small texts whose widths can be summed by hand. A
 * Sample pairs a text with its break flags, and SizeMeasurer takes widths from the font's pixel
 * size, so no installed font affects a number. The tables cover how much fits a width, where the
 * line is cut, where it is placed and how objects raise it, then a text's narrowest and widest
 * width and the word at a position.
 */
#include "html/view/line_breaks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace linebreak;

namespace {

// Flags: 'y' everywhere unless given.
struct Sample {
  std::u16string text;
  // One flag for each character: 'n' forbids a break there. Left empty it becomes all 'y', so an
  // empty text still has its closing flag.
  std::string brk;
  Sample(std::u16string t, std::string b = {}) : text(std::move(t)), brk(std::move(b)) {
    if (brk.empty()) brk.assign(text.size(), 'y');
    brk += 'y';  // the flag that closes a section's text
  }
  TText View() const { return {text, brk}; }
};

// Every character as wide as its font's pixel size (so runs can differ).
class SizeMeasurer : public TTextMeasurer {
 public:
  TTextMetrics Metrics(const TMyFont& f) override { return {f.pixelSize(), 2, 0, f.pixelSize() + 2}; }
  void Advances(const TMyFont& f, std::u16string_view text, int* out) override {
    for (size_t i = 0; i < text.size(); ++i) out[i] = text[i] < 32 ? 0 : f.pixelSize();
  }
};

TMyFont Px(int px) {
  TMyFont f;
  f.setPixelSize(px);
  return f;
}

}  // namespace

// A cut takes the blanks after the word along, so the next line does not start with them: 4
// characters of "abc  def" fit, but Count is 5. When no break lies within what fits, the search
// goes forward to the next one and sets Overflow: "abcdefghij klm" with 5 gives 11, the word and
// its blank. Even with nothing fitting Count is above 0, so the text moves on.
TEST(LineBreaks, ChooseBreak) {
  struct Case {
    const char* what;
    std::u16string text;
    std::string brk;
    // Fits counts from start: 4 and 6 in "abc def ghi" cover "def gh", and going back to the blank
    // leaves 4. More than remains is cut to the rest.
    int start, fits;
    int count;
    bool last, overflow;
  } cases[] = {
      {"all fit", u"abc def", "", 0, 7, 7, true, false},
      {"more than remain", u"abc def", "", 4, 9, 3, true, false},
      {"ends on a blank, blanks follow", u"abc  def", "", 0, 4, 5, false, false},
      {"blank follows", u"abc def", "", 0, 3, 4, false, false},
      {"blank follows a no-break char", u"abc def ghi", "nnyyyyyyyyy", 0, 3, 4, false, false},
      {"back to the blank", u"abc def ghi", "", 0, 6, 4, false, false},
      {"second line back to the blank", u"abc def ghi", "", 4, 6, 4, false, false},
      {"second line, the rest fits", u"abc def ghi", "", 4, 7, 7, true, false},
      {"after the hyphen", u"well-known words", "", 0, 7, 5, false, false},
      {"after the question mark", u"why?not this", "", 0, 6, 4, false, false},
      {"at the line's first character", u"-abcdef gh", "", 0, 3, 1, false, false},
      {"at a later line's first character", u"ab -cdefg hi", "", 3, 3, 1, false, false},
      {"before an image", u"ab\u0004cd", "", 0, 2, 2, false, false},
      {"after an image", u"ab\u0004cd", "", 0, 4, 3, false, false},
      {"forced break fits", u"ab\bcd", "", 0, 3, 3, false, false},
      {"forced break first", u"\bcd", "", 0, 1, 1, false, false},
      {"wide characters", u"\u65E5\u672C\u8A9E\u3067\u3059", "", 0, 2, 2, false, false},
      {"overflowing word", u"abcdefghij klm", "", 0, 5, 11, false, true},
      {"overflow to the end", u"abcdef", "", 0, 3, 6, true, true},
      {"overflow takes a forced break", u"abcdef \bxy", "", 0, 3, 8, false, true},
      {"overflow up to a hyphen", u"abcd-efgh ij", "", 0, 2, 5, false, true},
      {"overflow up to a question mark", u"abcd?efgh ij", "", 0, 2, 5, false, true},
      {"nothing fits: one at least", u"abc de", "", 0, 0, 4, false, true},
      {"no-break text overflows whole", u"abc def ghi", "nnnnnnnyyyy", 0, 5, 8, false, true},
      {"no-break hyphen", u"abc-def gh", "nnnnnnnyyy", 0, 5, 8, false, true},
  };
  for (const Case& c : cases) {
    const Sample s(c.text, c.brk);
    const TBreak b = ChooseBreak(s.View(), c.start, c.fits);
    EXPECT_EQ(b.Count, c.count) << c.what;
    EXPECT_EQ(b.LastLine, c.last) << c.what;
    EXPECT_EQ(b.Overflow, c.overflow) << c.what;
  }
}

// An exact fit counts: 70 pixels hold all 7 characters of "abc def". The count ends right after a
// forced break, so "ab\bcd" gives 3 in 100 pixels, but 1 in 15, where the break is not reached. A
// break that comes first fits even in 0 pixels.
TEST(LineBreaks, FindCountThatFits) {
  SizeMeasurer m;
  const TMyFont f10 = Px(10), f20 = Px(20);
  const TFontRun one[] = {{0, &f10}};
  // A run holds up to the next run's position. In "aaabbb" 50 pixels hold 30 + 20, 4 characters,
  // and 69 hold no more, since the fifth needs 70.
  const TFontRun two[] = {{0, &f10}, {3, &f20}};
  auto obj25 = [](int) { return 25; };
  struct Case {
    const char* what;
    std::u16string text;
    std::span<const TFontRun> runs;
    int start, count, width;
    // The quick case must not change the answer: 3005 pixels hold 300 of 600 characters with it
    // and without it.
    bool quick, objects;
    int fits;
  } cases[] = {
      {"part", u"abc def", one, 0, 7, 35, false, false, 3},
      {"exactly", u"abc def", one, 0, 7, 70, false, false, 7},
      {"none", u"abc def", one, 0, 7, 9, false, false, 0},
      {"negative width", u"abc def", one, 0, 7, -10, false, false, 0},
      {"from a start", u"abc def", one, 4, 3, 25, false, false, 2},
      {"count past the end", u"abc", one, 0, 10, 100, false, false, 3},
      {"forced break with what fits", u"ab\bcd", one, 0, 5, 100, false, false, 3},
      {"forced break, part fits", u"ab\bcd", one, 0, 5, 15, false, false, 1},
      {"forced break first", u"\bab", one, 0, 3, 0, false, false, 1},
      {"quick case, widest fit", u"abc def", one, 0, 7, 84, true, false, 7},
      {"quick case falls back", u"abc def", one, 0, 7, 50, true, false, 5},
      {"quick case with a forced break", u"ab\bcd", one, 0, 5, 100, true, false, 3},
      {"long run, part fits", std::u16string(600, u'a'), one, 0, 600, 3005, false, false, 300},
      {"long run, quick case, part fits", std::u16string(600, u'a'), one, 0, 600, 3005, true, false, 300},
      {"long run then a forced break", std::u16string(500, u'a') + u"\bb", one, 0, 502, 6000, false, false, 501},
      {"two fonts", u"aaabbb", two, 0, 6, 50, false, false, 4},
      {"two fonts, second short", u"aaabbb", two, 0, 6, 69, false, false, 4},
      {"two fonts from inside", u"aaabbb", two, 4, 2, 40, false, false, 2},
      {"object does not fit", u"ab\u0004cd", one, 0, 5, 44, false, true, 2},
      {"object fits", u"ab\u0004cd", one, 0, 5, 45, false, true, 3},
      {"objects without widths", u"\u0004\u0002ab", one, 0, 4, 20, false, false, 4},
  };
  for (const Case& c : cases) {
    const Sample s(c.text);
    TFitRequest r;
    r.Text = s.View();
    r.Runs = c.runs;
    r.Start = c.start;
    r.Count = c.count;
    r.Width = c.width;
    r.QuickCase = c.quick;
    // Without this function objects take no room, and two of them with "ab" fit in 20. With it
    // "ab" and the object need 20 + 25 = 45, so 44 stops before the object.
    if (c.objects) r.ObjectWidth = obj25;
    EXPECT_EQ(FindCountThatFits(m, r), c.fits) << c.what;
  }
}

TEST(LineBreaks, TextWidthAndSpaces) {
  SizeMeasurer m;
  const TMyFont f10 = Px(10), f20 = Px(20);
  const TFontRun two[] = {{0, &f10}, {3, &f20}};
  const Sample s(u"ab cd\u0004 \b");
  auto obj = [](int pos) { return pos == 5 ? 7 : 0; };
  EXPECT_EQ(TextWidth(m, s.View(), two, 0, 8, false, obj), 10 + 10 + 10 + 20 + 20 + 7 + 20);
  // The flag leaves out the closing blank although a forced break follows it: 97 becomes 77.
  EXPECT_EQ(TextWidth(m, s.View(), two, 0, 8, true, obj), 10 + 10 + 10 + 20 + 20 + 7);
  EXPECT_EQ(TextWidth(m, s.View(), two, 3, 2, true), 40);
  EXPECT_EQ(TextWidth(m, s.View(), two, 0, 0, true), 0);

  // The no-break space at 7 counts like the blank at 3, hence 2.
  const Sample j(u"one two\u00A0three ");
  EXPECT_EQ(JustifySpaces(j.View(), 0, 14), 2);  // the last blank is not counted
  EXPECT_EQ(JustifySpaces(j.View(), 0, 13), 2);
  EXPECT_EQ(JustifySpaces(j.View(), 0, 3), 0);
}

TEST(LineBreaks, LeadingClearAndPlacement) {
  // Line height 20 on text 15: 2 above, 3 below; not set: none.
  EXPECT_EQ(LineLeading(20, 15).Above, 2);
  EXPECT_EQ(LineLeading(20, 15).Below, 3);
  EXPECT_EQ(LineLeading(-1, 15).Above, 0);
  EXPECT_EQ(LineLeading(-1, 15).Below, 0);
  // Below takes what Above leaves, so the two add up to the whole difference: 2 + 3 = 5 before, -2
  // - 3 = -5 here.
  EXPECT_EQ(LineLeading(10, 15).Above, -2);  // toward zero
  EXPECT_EQ(LineLeading(10, 15).Below, -3);

  // clear 3 with a left float 100 pixels lower: 99.
  EXPECT_EQ(ClearDrop(3, 50, 150, 0), 99);
  // Clear 1 looks at the left float and 2 at the right: 150 - 50 - 1 = 99 and 300 - 50 - 1 = 249.
  // A float that ends higher up, at 10, gives 0, not a negative drop.
  EXPECT_EQ(ClearDrop(1, 50, 150, 300), 99);
  EXPECT_EQ(ClearDrop(2, 50, 150, 300), 249);
  EXPECT_EQ(ClearDrop(2, 50, 150, 10), 0);
  EXPECT_EQ(ClearDrop(0, 50, 150, 300), 0);

  // The room is r - le = 100 pixels, but Indent starts from x. Centred, 51 wide: 5 + 49 / 2 = 29.
  // Right, 50 wide: 5 + 50 = 55. Justify 4 keeps Indent at x and reports the 50 left as Extra for
  // the 3 blanks.
  struct Case {
    int justify, le, r, x, w;
    bool last;
    int spaces;
    int indent, extra, outSpaces;
    // True only with room to share and a blank to widen: Extra 50 without blanks and Extra -40
    // with two both give false.
    bool stretched;
  } cases[] = {
      {1, 10, 110, 5, 50, false, 3, 5, 0, 0, false},
      {2, 10, 110, 5, 51, false, 3, 29, 0, 0, false},
      {3, 10, 110, 5, 50, false, 3, 55, 0, 0, false},
      {4, 10, 110, 5, 50, false, 3, 5, 50, 3, true},
      {4, 10, 110, 5, 50, true, 3, 5, 0, 0, false},     // the last line
      {4, 10, 110, 5, 50, false, 0, 5, 50, 0, false},   // one word
      {4, 10, 110, 5, 140, false, 2, 5, -40, 2, false}, // overflowing: nothing to spread
  };
  for (const Case& c : cases) {
    const TLinePlace p = PlaceLine(c.justify, c.le, c.r, c.x, c.w, c.last, c.spaces);
    EXPECT_EQ(p.Indent, c.indent) << c.justify << " " << c.w;
    EXPECT_EQ(p.Extra, c.extra) << c.justify << " " << c.w;
    EXPECT_EQ(p.Spaces, c.outSpaces) << c.justify << " " << c.w;
    EXPECT_EQ(p.Available, c.r - c.le);
    EXPECT_EQ(Justified(p), c.stretched) << c.justify << " " << c.w;
  }
}

// In the middle, 40 on text 16 leaves 24, 12 on each side; an odd pixel goes above. On the
// baseline the text already gives 16 - 4 = 12 above it, so Above is 40 - 12 = 28. A bottom control
// stands lower, on the text's bottom, and needs 40 - 16 = 24. Above and Below grow to what is
// needed and do not shrink: 30 stays 30.
TEST(LineBreaks, InlineObjectsRaiseTheLine) {
  struct Case {
    const char* what;
    TLineVertical before;
    int align, height;
    bool image;
    TLineVertical after;
  } cases[] = {
      {"middle image 40 on text 16", {16, 4, 0, 0}, 2, 40, true, {16, 4, 12, 12}},
      {"middle image, odd", {16, 4, 0, 0}, 2, 41, true, {16, 4, 13, 12}},
      {"middle image on a line of objects", {0, 0, 0, 0}, 2, 40, true, {18, 4, 11, 11}},
      {"middle control on a line of objects", {0, 0, 0, 0}, 2, 40, false, {0, 0, 20, 20}},
      {"top image", {16, 4, 0, 0}, 1, 40, true, {16, 4, 0, 24}},
      {"baseline image", {16, 4, 0, 0}, 3, 40, true, {16, 4, 28, 0}},
      {"bottom image sits on the baseline", {16, 4, 0, 0}, 4, 40, true, {16, 4, 28, 0}},
      {"bottom control sits on the bottom", {16, 4, 0, 0}, 4, 40, false, {16, 4, 24, 0}},
      {"small image changes nothing", {16, 4, 2, 3}, 3, 5, true, {16, 4, 2, 3}},
      {"leading kept when larger", {16, 4, 30, 30}, 2, 40, true, {16, 4, 30, 30}},
  };
  for (const Case& c : cases) {
    TLineVertical v = c.before;
    // 18 and 4 serve as text height and descent when a middle image meets a line without text: 40
    // - 18 leaves 11 on each side. A control there keeps height 0 and gets 20 and 20.
    FitInlineObject(v, c.align, c.height, c.image, 18, 4);
    EXPECT_EQ(v.TextHeight, c.after.TextHeight) << c.what;
    EXPECT_EQ(v.Descent, c.after.Descent) << c.what;
    EXPECT_EQ(v.Above, c.after.Above) << c.what;
    EXPECT_EQ(v.Below, c.after.Below) << c.what;
  }
}

// Min is the widest piece that cannot be broken, Max the widest stretch between forced breaks.
// Leading blanks count and closing ones do not: "  ab abcd a " gives 40 for "abcd" and 110 for 11
// of its 12 characters. The first-line indent widens Max alone, 70 + 15 = 85.
TEST(LineBreaks, MinMaxText) {
  SizeMeasurer m;
  const TMyFont f10 = Px(10), f20 = Px(20);
  const TFontRun one[] = {{0, &f10}};
  const TFontRun two[] = {{0, &f10}, {4, &f20}};
  struct Case {
    const char* what;
    std::u16string text;
    std::string brk;
    std::span<const TFontRun> runs;
    int indent, percent;
    int min, max;
  } cases[] = {
      {"empty", u"", "", one, 0, 0, 0, 0},
      {"words", u"  ab abcd a ", "", one, 0, 0, 40, 110},
      {"first-line indent", u"ab abcd", "", one, 15, 0, 40, 85},
      {"percentage indent", u"ab abcd", "", one, 15, 30, 40, 100},
      {"forced breaks: the widest stretch", u"ab\babcdef gh\bx", "", one, 0, 0, 60, 90},
      {"hyphen stays with its word", u"wellx-kn", "", one, 0, 0, 60, 80},
      {"question mark too", u"why?no", "", one, 0, 0, 40, 60},
      {"no-break text is one word", u"ab cd ef", "nnnnnyyy", one, 0, 0, 50, 80},
      {"wide characters alone", u"\u65E5\u672C\u8A9E", "", one, 0, 0, 10, 30},
      {"two fonts", u"abc defg", "", two, 0, 0, 80, 120},
  };
  for (const Case& c : cases) {
    const Sample s(c.text, c.brk);
    const TMinMax mm = MinMaxText(m, s.View(), c.runs, c.indent, c.percent);
    EXPECT_EQ(mm.Min, c.min) << c.what;
    EXPECT_EQ(mm.Max, c.max) << c.what;
  }
  // Inline objects count with their widths.
  const Sample img(u"ab\u0004cd");
  auto obj = [](int) { return 45; };
  EXPECT_EQ(MinMaxText(m, img.View(), one, 0, 0, obj).Max, 85);
}

// On a character that is no letter or digit the word ending just before it is given: the comma at
// 11 gives "kota", but the blank at 12, after the comma, gives nothing. An index outside the text
// gives an empty word too.
TEST(LineBreaks, WordAt) {
  const std::u16string text = u"Ala ma kota, \u017C\u00F3\u0142w well-known 42x .";
  struct Case {
    int i;
    std::u16string word;
  } cases[] = {
      {0, u"Ala"}, {2, u"Ala"}, {3, u"Ala"},     // the blank after a word still gives it
      {7, u"kota"}, {11, u"kota"}, {12, u""},
      {13, u"\u017C\u00F3\u0142w"}, {15, u"\u017C\u00F3\u0142w"},
      {18, u"well"}, {23, u"known"}, {22, u"well"},  // each side of the hyphen
      {29, u"42x"}, {33, u""}, {-1, u""}, {100, u""},
  };
  for (const Case& c : cases) {
    const TWordBounds b = WordAt(text, c.i);
    EXPECT_EQ(b.Empty() ? std::u16string() : text.substr(b.Begin, b.End - b.Begin), c.word) << c.i;
  }
}
