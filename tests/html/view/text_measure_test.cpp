#include "html/view/text_measure.h"

#include "html/style/style_properties.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

std::unique_ptr<TMyFont> FontOf(const char* family, double points, const char* weight = "normal") {
  TProperties p;
  p.Props[FontFamily] = std::string(family);
  p.Props[FontSize] = points;
  p.Props[FontWeight] = std::string(weight);
  return p.GetFont();
}

std::u16string_view View(const QString& s) { return {reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size())}; }

const QString kSample = QStringLiteral("AVAWAY To. Wa lekcja, \u0107wiczenie \u017C\u00F3\u0142w \u00A0fi-ffl?");

}  // namespace

// A run is exactly as wide as its characters' advances added up, in every
// installed face, and a second measurer gives the same widths.
TEST(TextMeasure, AdvancesAddUpAndAreStable) {
  auto m1 = MakeScreenMeasurer();
  auto m2 = MakeScreenMeasurer();
  for (const char* family : {"Arial", "Times New Roman", "Courier New", "Verdana"}) {
    for (const char* weight : {"normal", "700"}) {
      auto f = FontOf(family, 12, weight);
      const auto text = View(kSample);
      std::vector<int> adv(text.size());
      m1->Advances(*f, text, adv.data());
      const int sum = std::accumulate(adv.begin(), adv.end(), 0);
      EXPECT_EQ(m1->TextWidth(*f, text), sum) << family << weight;
      // Any split of the run adds up to the whole.
      for (size_t cut : {size_t(1), size_t(7), text.size() / 2}) {
        EXPECT_EQ(m1->TextWidth(*f, text.substr(0, cut)) + m1->TextWidth(*f, text.substr(cut)), sum) << family;
      }
      EXPECT_EQ(m2->TextWidth(*f, text), sum) << family;
      // The font's own metrics agree with the measurer's.
      const TTextMetrics tm = m1->Metrics(*f);
      EXPECT_EQ(tm.Height, f->tmHeight) << family;
      EXPECT_EQ(tm.Descent, f->tmDescent) << family;
      EXPECT_EQ(tm.MaxCharWidth, f->tmMaxCharWidth) << family;
      // Each advance is the font's own whole-pixel advance of the character.
      const QFontMetrics fm(*f);
      for (size_t i = 0; i < text.size(); ++i) EXPECT_EQ(adv[i], fm.horizontalAdvance(QChar(text[i]))) << i;
    }
  }
}

// The cache answers for a font by its face, size and style: an equal font
// made elsewhere measures the same, another size differently, and asking
// again gives the same advances.
TEST(TextMeasure, CachePerFont) {
  auto m = MakeScreenMeasurer();
  auto a = FontOf("Times New Roman", 12);
  auto b = FontOf("Times New Roman", 12);
  auto big = FontOf("Times New Roman", 24);
  auto bold = FontOf("Times New Roman", 12, "700");
  const auto text = View(kSample);
  const int w = m->TextWidth(*a, text);
  EXPECT_EQ(m->TextWidth(*b, text), w);
  EXPECT_EQ(m->TextWidth(*a, text), w);
  EXPECT_GT(m->TextWidth(*big, text), w + w / 2);
  EXPECT_GT(m->TextWidth(*bold, text), w);
  EXPECT_EQ(m->TextWidth(*a, text), w);  // after other fonts
  EXPECT_EQ(m->TextWidth(*a, u""), 0);
  // Placeholders of codes below 32 take no room.
  EXPECT_EQ(m->TextWidth(*a, u"\u0004\u0002\u0008"), 0);
}

// The cache finds a font by its object, but never answers with what the
// object was before: one changed in place, or a new one made where a freed
// one lay, measures as the font it is now.
TEST(TextMeasure, CacheFollowsAFontObjectThatChanges) {
  auto m = MakeScreenMeasurer();
  const auto text = View(kSample);
  auto plain = FontOf("Arial", 12);
  auto bold = FontOf("Arial", 12, "700");
  const int wPlain = m->TextWidth(*plain, text), wBold = m->TextWidth(*bold, text);
  ASSERT_NE(wPlain, wBold);
  TMyFont f = *plain;
  EXPECT_EQ(m->TextWidth(f, text), wPlain);
  f.setBold(true);
  EXPECT_EQ(m->TextWidth(f, text), wBold);
  EXPECT_EQ(m->Metrics(f).MaxCharWidth, m->Metrics(*bold).MaxCharWidth);
  EXPECT_EQ(m->TextWidth(*plain, text), wPlain);  // another object between
  f.setBold(false);
  EXPECT_EQ(m->TextWidth(f, text), wPlain);
  // Objects made and freed one after another, often at one address.
  for (int i = 0; i < 6; ++i) {
    auto g = FontOf("Arial", 12, i % 2 ? "700" : "normal");
    EXPECT_EQ(m->TextWidth(*g, text), i % 2 ? wBold : wPlain) << i;
  }
}

// Known widths of the installed fonts at 16 pixels: they change only when
// the fonts do.
TEST(TextMeasure, KnownWidths) {
  auto m = MakeScreenMeasurer();
  struct Case {
    const char* family;
    std::u16string_view text;
    int width;
  } cases[] = {
      {"Arial", u"Lekcja", 47},
      {"Times New Roman", u"Lekcja", 43},
      {"Courier New", u"Lekcja", 60},
      {"Verdana", u"Lekcja", 51},
  };
  for (const Case& c : cases) {
    auto f = FontOf(c.family, 12);
    EXPECT_EQ(m->TextWidth(*f, c.text), c.width) << c.family;
  }
}

TEST(TextMeasure, FitCount) {
  TFixedMeasurer m(10, 4);
  TMyFont f;
  int extent = -1;
  struct Case {
    std::u16string_view text;
    int maxWidth, count, extent;
  } cases[] = {
      {u"abcdef", 60, 6, 60},   // exactly
      {u"abcdef", 59, 5, 50},
      {u"abcdef", 9, 0, 0},
      {u"ab cd", 24, 3, 24},    // the blank is 4
      {u"", 100, 0, 0},
      {u"a\U0001F600b", 15, 1, 10},   // the pair is not split
      {u"a\U0001F600b", 20, 3, 20},
      {u"abc", -5, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m.FitCount(f, c.text, c.maxWidth, extent), c.count) << c.maxWidth;
    EXPECT_EQ(extent, c.extent) << c.maxWidth;
  }
  // The screen measurer: what fits is the longest prefix within the width.
  auto s = MakeScreenMeasurer();
  auto times = FontOf("Times New Roman", 12);
  const auto text = View(kSample);
  for (int width : {0, 30, 100, 200, 1000}) {
    const int n = s->FitCount(*times, text, width, extent);
    EXPECT_EQ(extent, s->TextWidth(*times, text.substr(0, n)));
    EXPECT_LE(extent, width);
    if (size_t(n) < text.size()) {
      EXPECT_GT(s->TextWidth(*times, text.substr(0, n + 1)), width);
    }
  }
}
