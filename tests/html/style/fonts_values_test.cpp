/*
 * Checks the step from CSS text to usable values: colours, lengths, font sizes, positions, boxes
 * and finally real Qt fonts. The parser tests feed text straight to free functions, mostly from
 * tables of input and wanted result. The getter tests store values in a TProperties and read them
 * back typed. The box tests go in two stages, since GetBoxProperties must first fill a TBoxArray
 * that the conversion functions then turn into pixels. The font tests depend on the fonts
 * installed on the machine, and EmSize and ExSize are read there only after GetFont has run.
 */
#include "html/style/fonts_values.h"

#include "html/style/style_properties.h"

#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

// Red goes into the low byte, so Rgb(0xDC, 0x14, 0x36) is 0x3614DC and the plain 0x0000FF used
// further down is pure red, not blue.
TColor Rgb(int r, int g, int b) { return static_cast<TColor>(r | (g << 8) | (b << 16)); }

// Hex and rgb() colours carry PaletteBit, named ones do not, so the two kinds never compare equal
// even for the same shade. Three-digit hex doubles each digit (a becomes AA), 50% is 127.5 and
// rounds to 128, and components outside 0 to 255 are clamped: 300 gives 255 and -5 gives 0.
TEST(ParseColor, NamesHexAndRgb) {
  struct Case {
    const char* text;
    bool hashRequired;
    bool ok;
    TColor want;
  } cases[] = {
      {"crimson", false, true, Rgb(0xDC, 0x14, 0x36)},
      {"  Crimson ", true, true, Rgb(0xDC, 0x14, 0x36)},
      {"grey", false, true, Rgb(0x80, 0x80, 0x80)},
      {"yellowgreen", false, true, Rgb(0x9A, 0xCD, 0x32)},
      {"transparent", false, true, ColorNone},
      {"hightlighttext", false, true, static_cast<TColor>(0x80000000u + 14)},
      {"appworkspace", false, true, static_cast<TColor>(0x80000000u + 12)},
      {"highlighttext", false, false, 0},
      {"#abc", true, true, Rgb(0xAA, 0xBB, 0xCC) | PaletteBit},
      {"abc", false, true, Rgb(0xAA, 0xBB, 0xCC) | PaletteBit},
      {"abc", true, false, 0},
      {"#FF8000", true, true, Rgb(0xFF, 0x80, 0x00) | PaletteBit},
      {"rgb(100%, 50%, 0)", false, true, Rgb(255, 128, 0) | PaletteBit},
      {"rgb(300,-5,7)", false, true, Rgb(255, 0, 7) | PaletteBit},
      {"rgb(99999999999999999999,1,2)", false, true, Rgb(255, 1, 2) | PaletteBit},
      // Malformed colours fail cleanly.
      {"rgb 1,2,3", false, false, 0},
      {"rgb(1,2)", false, false, 0},
      {"rgb(a,b,c)", false, false, 0},
      {"#12345678", false, false, 0},
      {"#ggg", false, false, 0},
      {"#", false, false, 0},
      {"", false, false, 0},
      {"nosuchcolour", false, false, 0},
  };
  for (const auto& c : cases) {
    // A start value that no row expects, so a failed parse that writes to the result anyway is
    // noticed.
    TColor got = 12345;
    EXPECT_EQ(ParseColor(c.text, c.hashRequired, got), c.ok) << c.text;
    if (c.ok) EXPECT_EQ(got, c.want) << c.text;
    else EXPECT_EQ(got, 12345) << c.text << ": the colour is left unchanged";
  }
}

TEST(ParseColor, CacheKeepsTheHashRequirement) {
  TColor c;
  // The order matters: "123" is first accepted without a hash, so an answer remembered by text
  // alone would wrongly succeed in the next call, where the hash is required.
  ASSERT_TRUE(ParseColor("123", false, c));
  EXPECT_FALSE(ParseColor("123", true, c));
  EXPECT_TRUE(ParseColor("#123", true, c));
  // Repeated on purpose, so that the colour checked below comes from a second request for the same
  // text.
  EXPECT_TRUE(ParseColor("#123", true, c));
  EXPECT_EQ(c, Rgb(0x11, 0x22, 0x33) | PaletteBit);
}

TEST(FontSizeFromProperty, UnitsAndWords) {
  // This variable lives outside the test, so it is set here rather than left to whatever ran
  // before. The size words are measured from it: "small" is 12 and "medium" 14.4 although the
  // parent is 20. Unknown text also gives 12. By contrast "smaller" and "larger" scale the parent,
  // 20 * 0.75 = 15 and 20 * 1.25 = 25, and an ex counts as half the parent size.
  DefPointSize = 12;
  struct Case {
    const char* text;
    double parent;
    double want;
  } cases[] = {
      {"1.5em", 12, 18},
      {"1in", 10, 72},
      {"2.54cm", 10, 72},
      {"25.4mm", 10, 72},
      {"9pt", 10, 9},
      {"2pc", 10, 24},
      {"2ex", 10, 10},
      {"150%", 10, 15},
      {"16px", 10, 12},
      {"16", 10, 12},
      {"smaller", 20, 15},
      {"larger", 20, 25},
      {"xx-small", 20, 8},
      {"x-small", 20, 10},
      {"small", 20, 12},
      {"medium", 20, 14.4},
      {"large", 20, 18},
      {"x-large", 20, 24},
      {"xx-large", 20, 36},
      {"bogus", 20, 12},
      {"1e3pt", 10, 12},  // never an exponent: "1" with the unknown unit "e3pt"
      {"999999999999999999999em", 12, MaxFontPoints},
      {"-5pt", 12, 0},
  };
  // Compared with a tolerance because values such as 14.4 or 2.54 have no exact binary form.
  for (const auto& c : cases) EXPECT_NEAR(FontSizeFromProperty(c.text, c.parent), c.want, 1e-9) << c.text;
}

TEST(LengthToPixels, EveryUnit) {
  // The columns follow the parameters of LengthToPixels. A percentage takes its share of base (50%
  // of 300 is 150), def is returned for text that is no length, and ex and em are pixel sizes.
  // With relative set, a bare number multiplies base, so "3" gives 3 * 20 = 60; otherwise it is 3
  // pixels. Halves round away from zero here: 2.5 becomes 3, where rounding to even would give 2.
  struct Case {
    const char* text;
    bool relative;
    int base, def, ex, em;
    int want;
  } cases[] = {
      {"1in", false, 0, 0, 0, 0, 96},
      {"2.54cm", false, 0, 0, 0, 0, 96},
      {"25.4mm", false, 0, 0, 0, 0, 96},
      {"72pt", false, 0, 0, 0, 0, 96},
      {"7px", false, 0, 0, 0, 0, 7},
      {"6pc", false, 0, 0, 0, 0, 96},
      {"1.5em", false, 0, 0, 0, 16, 24},
      {"2ex", false, 0, 0, 7, 0, 14},
      {"50%", false, 300, 0, 0, 0, 150},
      {"auto", false, 0, AutoValue, 0, 0, AutoValue},
      {"3", true, 20, 0, 0, 0, 60},
      {"3", false, 20, 0, 0, 0, 3},
      {" 12 px ", false, 0, 0, 0, 0, 12},
      {"2.5", false, 0, 0, 0, 0, 3},
      {"-4px", false, 0, 0, 0, 0, -4},
      // Huge lengths saturate and never reach a sentinel.
      {"99999999999999999999px", false, 0, 0, 0, 0, MaxLengthPixels},
      {"-99999999999999999999px", false, 0, 0, 0, 0, -MaxLengthPixels},
      {"-12345678px", false, 0, 0, 0, 0, -MaxLengthPixels},
      {"-1234567800%", false, 100, 0, 0, 0, -MaxLengthPixels},
      {"1000000000em", false, 0, 0, 0, 2000000000, MaxLengthPixels},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LengthToPixels(c.text, c.relative, c.base, c.def, c.ex, c.em), c.want) << c.text;
}

// Unknown words fall back to a neutral result instead of failing: ANone for an alignment, 0 for a
// border style, which is also the number of the style "none". Letter case does not matter for
// alignments. The URL reader strips the url() wrapper and either kind of quote, and turns "none"
// into empty text.
TEST(PropertyValues, AlignBorderAndUrl) {
  EXPECT_EQ(AlignmentFromString("ABSMIDDLE"), AMiddle);
  EXPECT_EQ(AlignmentFromString("center"), AMiddle);
  EXPECT_EQ(AlignmentFromString("justify"), AJustify);
  EXPECT_EQ(AlignmentFromString("sideways"), ANone);
  EXPECT_EQ(BorderStyleFromName("double"), 8);
  EXPECT_EQ(BorderStyleFromName("inset"), 2);
  EXPECT_EQ(BorderStyleFromName("wavy"), 0);
  EXPECT_EQ(UrlFromPropertyValue("url(a/b.gif)"), "a/b.gif");
  EXPECT_EQ(UrlFromPropertyValue("url('a b.gif')"), "a b.gif");
  EXPECT_EQ(UrlFromPropertyValue("url(\"x\")"), "x");
  EXPECT_EQ(UrlFromPropertyValue("none"), "");
}

TEST(Getters, BackgroundPosition) {
  // xv and yv are compared only where the axis is a length or a percentage; for the words they are
  // just fillers. A single word leaves the other axis centred, and words find their axis in either
  // order. In "bottom 10px" the word claims Y, so the length that follows it goes to X.
  struct Case {
    const char* text;
    PositionType x, y;
    int xv, yv;
  } cases[] = {
      {"right top", bRight, bTop, 0, 0},
      {"top", bCenter, bTop, 0, 0},
      {"left", bLeft, bCenter, 0, 0},
      {"top right", bRight, bTop, 0, 0},
      {"bottom 10px", pDim, bBottom, 10, 0},
      {"25% 75%", PPercent, PPercent, 25, 75},
      {"10px 20px", pDim, pDim, 10, 20},
      {"center center", bCenter, bCenter, 0, 0},
      // Given second, "left" takes X and the first word moves to Y.
      {"30% left", bLeft, PPercent, 0, 30},
  };
  for (const auto& c : cases) {
    TProperties p;
    p.Props[BackgroundPosition] = std::string(c.text);
    PositionRec x, y;
    p.GetBackgroundPos(16, 8, x, y);
    EXPECT_EQ(x.PosType, c.x) << c.text;
    EXPECT_EQ(y.PosType, c.y) << c.text;
    if (c.x == pDim || c.x == PPercent) EXPECT_EQ(x.Value, c.xv) << c.text;
    if (c.y == pDim || c.y == PPercent) EXPECT_EQ(y.Value, c.yv) << c.text;
    // No repeat property is set in these rows, and the default is to repeat along both axes.
    EXPECT_TRUE(x.RepeatD && y.RepeatD);
  }
  // With no position given at all, both axes are pDim, not the centre that a single word implies
  // for the other axis. "repeat-x" switches repeating off for Y only, while "fixed" applies to
  // both axes.
  TProperties p;
  p.Props[BackgroundRepeat] = std::string("repeat-x");
  p.Props[BackgroundAttachment] = std::string("fixed");
  PositionRec x, y;
  p.GetBackgroundPos(16, 8, x, y);
  EXPECT_EQ(x.PosType, pDim);
  EXPECT_EQ(y.PosType, pDim);
  EXPECT_TRUE(x.RepeatD);
  EXPECT_FALSE(y.RepeatD);
  EXPECT_TRUE(x.Fixed && y.Fixed);
}

TEST(Getters, TypedValues) {
  TProperties p;
  AlignmentType a;
  ClearAttrType c;
  // The result says whether the property was set, so the output may be read only after a true
  // return.
  EXPECT_FALSE(p.GetVertAlign(a));
  p.Props[VerticalAlign] = std::string("text-top");
  ASSERT_TRUE(p.GetVertAlign(a));
  EXPECT_EQ(a, ATop);
  p.Props[piFloat] = std::string("right");
  ASSERT_TRUE(p.GetFloat(a));
  EXPECT_EQ(a, ARight);
  p.Props[piClear] = std::string("both");
  ASSERT_TRUE(p.GetClear(c));
  EXPECT_EQ(c, clAll);
  p.Props[ListStyleType] = std::string("upper-roman");
  EXPECT_EQ(p.GetListStyleType(), lbUpperRoman);
  p.Props[ListStyleType] = std::string("klingon");
  // An unknown list style gives lbBlank, not the style stored before it.
  EXPECT_EQ(p.GetListStyleType(), lbBlank);
  p.Props[ListStyleImage] = std::string("url(dot.gif)");
  EXPECT_EQ(p.GetListStyleImage(), "dot.gif");
  std::string img;
  EXPECT_FALSE(p.GetBackgroundImage(img));
  p.Props[BackgroundImage] = std::string("none");
  // The return value and the text together tell two cases apart: false means nothing was
  // specified, while true with empty text means an explicit "none".
  EXPECT_TRUE(p.GetBackgroundImage(img));
  EXPECT_EQ(img, "");
  p.Props[piPosition] = std::string("relative");
  EXPECT_EQ(p.GetPosition(), 2);
  EXPECT_EQ(p.GetVisibility(), 2);
  p.Props[ZIndex] = std::string("7");
  EXPECT_EQ(p.GetZIndex(), 7);
  p.Props[piDisplay] = std::string("none");
  EXPECT_TRUE(p.DisplayNone());
  // Set by hand because GetFont, which fills them from the real font, is not called in this test.
  // The line height and indent checks below depend on them.
  p.EmSize = 20;
  p.ExSize = 10;
  // -1 stands for no line height set. A bare number multiplies the argument (1.5 * 16 = 24), but
  // "2em" and "150%" start from EmSize and ignore the argument: 2 * 20 = 40 and 1.5 * 20 = 30.
  EXPECT_EQ(p.GetLineHeight(15), -1);
  p.Props[LineHeight] = std::string("1.5");
  EXPECT_EQ(p.GetLineHeight(16), 24);
  p.Props[LineHeight] = std::string("2em");
  EXPECT_EQ(p.GetLineHeight(16), 40);
  p.Props[LineHeight] = std::string("150%");
  EXPECT_EQ(p.GetLineHeight(16), 30);
  bool pct;
  p.Props[TextIndent] = std::string("10%");
  // The flag decides how the number is to be read: 10 is a percentage here, while the "1em" below
  // is already 20 pixels.
  EXPECT_EQ(p.GetTextIndent(pct), 10);
  EXPECT_TRUE(pct);
  p.Props[TextIndent] = std::string("1em");
  EXPECT_EQ(p.GetTextIndent(pct), 20);
  EXPECT_FALSE(pct);
  bool before, after, inside;
  p.Props[PageBreakBefore] = std::string("always");
  p.Props[PageBreakInside] = std::string("avoid");
  p.GetPageBreaks(before, after, inside);
  EXPECT_TRUE(before);
  EXPECT_FALSE(after);
  // For the inside of an element true means that a break is to be avoided, the opposite sense of
  // the flag for before.
  EXPECT_TRUE(inside);
  EXPECT_EQ(p.GetFontVariant(), "normal");
  // Colours count only when set for the element itself.
  p.Props[BackgroundColor] = std::int32_t(0x123456);
  EXPECT_EQ(p.GetBackgroundColor(), ColorNone);
  // Writing to Props directly leaves this flag off, which is why the same colour was ignored a
  // moment ago.
  p.SetFlags[BackgroundColor] = true;
  EXPECT_EQ(p.GetBackgroundColor(), 0x123456);
}

TEST(BoxConversion, BorderStyleNoneForcesWidthZero) {
  TProperties p;
  p.AssignCharValue(BorderTopWidth, "10px");
  p.AssignCharValue(BorderBottomWidth, "thick");
  p.AssignCharValue(BorderRightWidth, "3px");
  p.AssignCharValue(BorderTopStyle, "none");
  p.AssignCharValue(BorderBottomStyle, "solid");
  p.AssignCharValue(BorderRightStyle, "dashed");
  p.AssignCharValue(BorderLeftStyle, "solid");
  TBoxArray box;
  // Styles become numbers in this step (none is 0, dashed is 6). ConvertMarginArray then sees only
  // the box and gives width 0 to a side whose style is 0, so the 10px at the top vanishes while
  // the 3px on the right stays.
  p.GetBoxProperties(box);
  EXPECT_EQ(IntOf(box[BorderTopStyle]), 0);
  EXPECT_EQ(IntOf(box[BorderRightStyle]), 6);
  TMarginArray m;
  int autos = 0;
  ConvertMarginArray(box, 500, 400, 16, 8, m, autos);
  EXPECT_EQ(m[BorderTopWidth], 0);
  EXPECT_EQ(m[BorderBottomWidth], 6);
  EXPECT_EQ(m[BorderRightWidth], 3);
  EXPECT_EQ(m[BorderLeftWidth], 4);  // unset width: medium
  EXPECT_EQ(m[piWidth], AutoValue);
  EXPECT_EQ(autos, 1);
}

TEST(BoxConversion, MarginsPaddingsAndSizes) {
  TProperties p;
  p.AssignCharValue(MarginLeft, "auto");
  p.AssignCharValue(MarginRight, "10%");
  p.AssignCharValue(PaddingTop, "1em");
  p.AssignCharValue(PaddingBottom, "4px");
  p.AssignCharValue(piWidth, "50%");
  p.AssignCharValue(piHeight, "50%");
  p.AssignCharValue(piLeft, "3px");
  // Stored as a number since this is a marker for the default paragraph gap, not CSS text. The
  // conversion turns it into 14 pixels.
  p.Props[MarginTop] = AutoParagraphMargin;
  TBoxArray box;
  p.GetBoxProperties(box);
  TMarginArray m;
  int autos = 0;
  ConvertMarginArray(box, 600, 400, 16, 8, m, autos);
  EXPECT_EQ(m[MarginLeft], AutoValue);
  EXPECT_EQ(m[MarginRight], 60);
  EXPECT_EQ(m[MarginTop], 14);
  // An unset margin comes out as 0 here, but ConvertMarginsAndSize below reports the same margin
  // as NotSetValue. Callers that must tell "0" from "not given" need the latter.
  EXPECT_EQ(m[MarginBottom], 0);
  EXPECT_EQ(m[PaddingTop], 16);
  EXPECT_EQ(m[PaddingLeft], 0);
  EXPECT_EQ(m[piWidth], 300);
  EXPECT_EQ(m[piHeight], 200 - 16 - 4);  // a percentage height less paddings
  EXPECT_EQ(m[piTop], AutoValue);
  EXPECT_EQ(m[piLeft], 3);
  EXPECT_EQ(m[BackgroundColor], ColorNone);
  // Both the left margin and piTop came out as AutoValue, yet the count is 1, so not every
  // automatic value is counted.
  EXPECT_EQ(autos, 1);

  int top, bottom;
  bool ta, ba;
  GetVertMargins(box, 16, 8, top, bottom, ta, ba);
  EXPECT_EQ(top, 14);
  // True because the top margin held the paragraph marker; the bottom one was simply unset, which
  // does not count as automatic.
  EXPECT_TRUE(ta);
  EXPECT_FALSE(ba);

  std::array<int32_t, 4> pad;
  ConvertPaddingArray(box, 600, 16, 8, pad);
  // Top is at index 0 and bottom at 2. A side without padding is -1 here, where ConvertMarginArray
  // gave 0.
  EXPECT_EQ(pad, (std::array<int32_t, 4>{16, -1, 4, -1}));

  TMarginArray ms;
  ConvertMarginsAndSize(box, 600, 400, 16, 8, ms);
  EXPECT_EQ(ms[MarginRight], 60);
  EXPECT_EQ(ms[MarginBottom], NotSetValue);
  EXPECT_EQ(ms[piWidth], 300);
  TProperties bare;
  TBoxArray b2;
  bare.GetBoxProperties(b2);
  // ms still holds the width 300 from the call before, so AutoValue here also shows that old
  // results are overwritten.
  ConvertMarginsAndSize(b2, 600, 400, 16, 8, ms);
  EXPECT_EQ(ms[piWidth], AutoValue);
  EXPECT_EQ(ms[piHeight], AutoValue);
}

// Names are tried from left to right, without regard to quotes or letter case, and a well-known
// name may map to a substitute: "Tahoma, serif" stops at DejaVu Sans and never gets to the serif
// face. When nothing fits, the result is empty.
TEST(Fonts, FirstInstalledFontMapsFamilies) {
  EXPECT_EQ(FirstInstalledFont("NoSuchFace, 'Arial'"), "Liberation Sans");
  EXPECT_EQ(FirstInstalledFont("serif"), "Liberation Serif");
  EXPECT_EQ(FirstInstalledFont("monospace"), "Liberation Mono");
  EXPECT_EQ(FirstInstalledFont("Helvetica"), "Liberation Sans");
  EXPECT_EQ(FirstInstalledFont("\"Courier New\""), "Liberation Mono");
  EXPECT_EQ(FirstInstalledFont("verdana"), "DejaVu Sans");
  EXPECT_EQ(FirstInstalledFont("Tahoma, serif"), "DejaVu Sans");
  EXPECT_EQ(FirstInstalledFont("dejavu sans mono"), "DejaVu Sans Mono");
  EXPECT_EQ(FirstInstalledFont("NoSuchFace, Nor This"), "");
}

TEST(Fonts, CharsetCodePages) {
  TProperties p;
  SetCharsetCodePage(p, 238);
  EXPECT_EQ(p.CharSet, 238);
  EXPECT_EQ(p.CodePage, 1250);
  SetCharsetCodePage(p, 204);
  EXPECT_EQ(p.CodePage, 1251);
  SetCharsetCodePage(p, 31);
  // The charset number stored need not be the one passed: 31 is kept as 238 and differs from a
  // plain 238 only in its code page.
  EXPECT_EQ(p.CharSet, 238);
  EXPECT_EQ(p.CodePage, 28592);
  SetCharsetCodePage(p, 1);
  EXPECT_EQ(p.CharSet, 1);
  EXPECT_EQ(p.CodePage, 0);
  SetCharsetCodePage(p, 99);  // unknown: the Western set
  EXPECT_EQ(p.CharSet, 0);
  EXPECT_EQ(p.CodePage, 1252);
  SetUTF8(p);
  EXPECT_EQ(p.CodePage, 65001);
  EXPECT_EQ(p.CharSet, 0);
}

// The metrics come from the installed fonts and the kerning-free advances,
// so they are the same on every run.
TEST(Fonts, MetricsAreStable) {
  // Makes a separate TProperties on each call, so two fonts with the same values are worked out
  // independently and can be compared.
  auto make = [](const char* family, double size, const char* weight) {
    auto p = std::make_unique<TProperties>();
    p->Props[FontFamily] = std::string(family);
    p->Props[FontSize] = size;
    p->Props[FontWeight] = std::string(weight);
    p->Props[Color] = std::int32_t(0x0000FF);
    return p;
  };
  const QString sample = QStringLiteral("AVAWAY To. Wa lekcja, ćwiczenie");
  for (const char* family : {"Arial", "Times New Roman", "Courier New", "Verdana"}) {
    auto p1 = make(family, 12, "normal");
    auto p2 = make(family, 12, "normal");
    auto f1 = p1->GetFont();
    auto f2 = p2->GetFont();
    // Points become pixels at 96 dpi: 12 * 96 / 72 = 16.
    EXPECT_EQ(f1->pixelSize(), 16) << family;
    EXPECT_FALSE(f1->kerning());
    EXPECT_EQ(f1->Color, 0x0000FF);
    // QFontInfo describes the font Qt really matched, so a silent replacement by another face
    // shows up here.
    EXPECT_EQ(QFontInfo(*f1).family(), QString::fromStdString(FirstInstalledFont(family))) << family;
    EXPECT_EQ(f1->tmHeight, f2->tmHeight);
    EXPECT_EQ(f1->tmDescent, f2->tmDescent);
    EXPECT_EQ(f1->tmMaxCharWidth, f2->tmMaxCharWidth);
    EXPECT_GT(f1->tmHeight, 16 - 1) << family;
    EXPECT_GT(f1->tmDescent, 0);
    EXPECT_EQ(p1->EmSize, 16);
    EXPECT_EQ(p1->ExSize, 8);
    const int w1 = QFontMetrics(*f1).horizontalAdvance(sample);
    EXPECT_EQ(w1, QFontMetrics(*f2).horizontalAdvance(sample)) << family;
    // Without kerning the width of a text is the sum of its characters'.
    int sum = 0;
    // The sample holds pairs such as "AV" and "To" that fonts commonly kern, so the sum would miss
    // the whole width if kerning were on.
    for (QChar ch : sample) sum += QFontMetrics(*f1).horizontalAdvance(ch);
    EXPECT_EQ(w1, sum) << family;
  }
  // Monospace: every character equally wide.
  auto mono = make("monospace", 10, "normal")->GetFont();
  // The TProperties that made this font was a temporary and is already destroyed; the font must
  // stay usable without it.
  const QFontMetrics fm(*mono);
  EXPECT_EQ(fm.horizontalAdvance(QStringLiteral("iiii")), fm.horizontalAdvance(QStringLiteral("WWWW")));
  // Bold makes wider text.
  auto reg = make("Arial", 12, "normal")->GetFont();
  auto bold = make("Arial", 12, "700")->GetFont();
  EXPECT_TRUE(bold->bold());
  EXPECT_GT(QFontMetrics(*bold).horizontalAdvance(sample), QFontMetrics(*reg).horizontalAdvance(sample));
}

// Known metrics of the fonts that tools/setup-debian.sh installs
// (fonts-liberation, fonts-dejavu-core), at 96 dpi with kerning off.
TEST(Fonts, MetricsOfTheInstalledFonts) {
  struct Case {
    const char* family;
    double points;
    int height, descent, width, em;
  } cases[] = {
      {"Arial", 9, 14, 3, 187, 12},           {"Arial", 12, 17, 3, 250, 16},
      {"Times New Roman", 9, 14, 3, 176, 12}, {"Times New Roman", 12, 17, 3, 239, 16},
      {"Courier New", 9, 14, 4, 217, 12},     {"Courier New", 12, 18, 5, 310, 16},
      {"Verdana", 9, 14, 3, 200, 12},         {"Verdana", 12, 19, 4, 269, 16},
  };
  const QString sample = QStringLiteral("AVAWAY To. Wa lekcja, ćwiczenie");
  for (const auto& c : cases) {
    // Weight, style and colour stay unset, so GetFont has to manage with only a family and a size.
    TProperties p;
    p.Props[FontFamily] = std::string(c.family);
    p.Props[FontSize] = c.points;
    auto f = p.GetFont();
    EXPECT_EQ(f->tmHeight, c.height) << c.family << " " << c.points;
    EXPECT_EQ(f->tmDescent, c.descent) << c.family << " " << c.points;
    EXPECT_EQ(QFontMetrics(*f).horizontalAdvance(sample), c.width) << c.family << " " << c.points;
    EXPECT_EQ(p.EmSize, c.em) << c.family << " " << c.points;
  }
}

TEST(Fonts, GetFontIsMadeOnceAndCopied) {
  TProperties p;
  p.Props[FontFamily] = std::string("Arial");
  p.Props[FontSize] = 9.0;
  p.Props[FontStyle] = std::string("oblique");
  p.Props[TextDecoration] = std::string("line-through");
  auto a = p.GetFont();
  auto b = p.GetFont();
  // Two calls give two objects with equal metrics, so each caller owns its font and can change it
  // without touching the other.
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(a->pixelSize(), 12);
  EXPECT_TRUE(a->italic());
  EXPECT_TRUE(a->strikeOut());
  EXPECT_FALSE(a->underline());
  EXPECT_EQ(a->tmHeight, b->tmHeight);
  // A huge size is held to the largest font size.
  TProperties huge;
  huge.Props[FontSize] = 1e12;
  // Without the limit, 1e12 points would be about 1.3e12 pixels, far more than an int can hold.
  EXPECT_EQ(huge.GetFont()->pixelSize(), static_cast<int>(MaxFontPoints * 96 / 72));
}

}  // namespace
