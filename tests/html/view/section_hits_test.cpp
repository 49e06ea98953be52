#include "hand_layout.h"
#include "html/view/hit_cache.h"

#include <gtest/gtest.h>

using hand_layout::THandDoc;

namespace {

struct Hit {
  int pos = -1;
  bool onText = false;
  int lineHeight = 0, lineTop = 0, charX = 0;
};

Hit CharAtPoint(TSectionBase& item, int x, int y) {
  Hit h;
  h.pos = item.CharIndexAtXY(x, y, h.onText, h.lineHeight, h.lineTop, h.charX);
  return h;
}

TEST(SectionHits, HalfCharacterHitsGiveTheNearestBoundary) {
  THandDoc d("<p>abcd efgh</p>");  // lines "abcd efg" and "h", 10 px a character from X 100
  TSection* s = d.Sections().at(0);
  ASSERT_EQ(s->BuffS, "abcd efgh");
  const int base = s->StartCurs;
  // clang-format off
  struct Case {
    int x, y;
    int pos;  // relative to the section
    bool onText;
    int charX;
  } cases[] = {
      {90, 5, 0, false, 100},    // before the line: its first character
      {100, 5, 0, true, 100},
      {105, 5, 0, true, 100},    // exactly half of "a": still before it
      {106, 5, 1, true, 110},    // right half of "a": after it
      {115, 5, 1, true, 110},
      {116, 5, 2, true, 120},
      {174, 5, 7, true, 170},
      {176, 5, 8, false, 180},   // right half of the last character: the line's end
      {400, 5, 8, false, 180},   // past the line
      {104, 20, 8, true, 100},   // second line, left half of "h"
      {106, 20, 9, false, 110},  // right half of "h": the end of the section
  };
  // clang-format on
  for (const Case& c : cases) {
    const Hit h = CharAtPoint(*s, c.x, c.y);
    EXPECT_EQ(h.pos, base + c.pos) << c.x << "," << c.y;
    EXPECT_EQ(h.onText, c.onText) << c.x << "," << c.y;
    EXPECT_EQ(h.charX, c.charX) << c.x << "," << c.y;
    EXPECT_EQ(h.lineHeight, hand_layout::LineStep);
    EXPECT_EQ(h.lineTop, c.y < 18 ? 0 : 18);
  }
  // Above the content and below the last line nothing is there.
  EXPECT_EQ(CharAtPoint(*s, 120, -1).pos, -1);
  EXPECT_EQ(CharAtPoint(*s, 120, 36).pos, -1);
}

TEST(SectionHits, JustifiedLinesSpreadTheirExtraOverTheBlanks) {
  THandDoc d("<p>ab cd ef</p>", 100);
  TSection* s = d.Sections().at(0);
  LineRec& line = s->Lines.at(0);
  line.Spaces = 2;
  line.Extra = 7;  // the first blank gets 4, the second 3
  EXPECT_EQ(s->LineAdvances(0), (std::vector<int>{10, 10, 14, 10, 10, 13, 10, 10}));
  // A line with no room to spread (or no blanks) is drawn as it is.
  line.Extra = -3;
  EXPECT_EQ(s->LineAdvances(0), (std::vector<int>{10, 10, 10, 10, 10, 10, 10, 10}));
  line.Extra = 7;
  d.doc.LayoutSerial = hitcache::NextLayoutSerial();
  // "c" starts at 100 + 20 + 14.
  EXPECT_EQ(CharAtPoint(*s, 134, 5).pos, s->StartCurs + 3);
  EXPECT_EQ(CharAtPoint(*s, 140, 5).pos, s->StartCurs + 4);
  int x = 0, y = 0;
  ASSERT_TRUE(s->CharPosToXY(s->StartCurs + 6, x, y));
  EXPECT_EQ(x, 100 + 20 + 14 + 20 + 13);
}

TEST(SectionHits, PositionsRoundTripThroughThePoint) {
  THandDoc d("<p>ab <img src=\"none.gif\" width=30 height=10> cd efg hijk lmn</p>", 6);
  TSection* s = d.Sections().at(0);
  ASSERT_EQ(s->Images().Count(), 1);
  s->Images()[0]->ObjWidth = 30;
  s->Lines.at(1).Spaces = 1;
  s->Lines.at(1).Extra = 9;
  for (int pos = s->StartCurs; pos < s->StartCurs + s->Len; ++pos) {
    int x = 0, y = 0;
    ASSERT_TRUE(s->CharPosToXY(pos, x, y)) << pos;
    const Hit h = CharAtPoint(*s, x, y + 1);
    EXPECT_EQ(h.pos, pos) << "x " << x << " y " << y;
    EXPECT_EQ(h.charX, x) << pos;
  }
  int x = 0, y = 0;
  // The image is 30 wide: "c" (after "ab ", the image and a blank) begins at 100 + 30 + 30 + 10.
  ASSERT_TRUE(s->CharPosToXY(s->StartCurs + 5, x, y));
  EXPECT_EQ(x, 170);
  EXPECT_FALSE(s->CharPosToXY(s->StartCurs + s->Len, x, y));
  EXPECT_FALSE(s->CharPosToXY(s->StartCurs - 1, x, y));
  char16_t ch = 0;
  TSectionBase* item = nullptr;
  ASSERT_TRUE(s->CharAt(s->StartCurs + 3, ch, item));
  EXPECT_EQ(ch, ImageChar);
  EXPECT_EQ(item, s);
  EXPECT_FALSE(s->CharAt(s->StartCurs + s->Len, ch, item));
}

TEST(SectionHits, SearchesBothWaysWithAndWithoutCase) {
  THandDoc d("<p>Abc xabc ABC</p>", 100);
  TSection* s = d.Sections().at(0);
  const int b = s->StartCurs;
  // clang-format off
  struct Case {
    const char* text;
    bool forward, matchCase;
    int from;   // relative
    int found;  // relative, -1 none
  } cases[] = {
      {"abc", true, false, 0, 0},   {"abc", true, true, 0, 5},
      {"ABC", true, true, 0, 9},    {"abc", true, false, 1, 5},
      {"abc", true, false, 6, 9},
      {"abc", true, false, 10, -1},
      {"ABC", true, false, 0, 0},    // the pattern is folded too
      {"abc", false, false, 12, 9},
      {"abc", false, true, 12, 5},
      {"abc", false, false, 11, 5},  // inside "ABC": only matches ending before
      {"abc", false, false, 7, 0},   // inside "xabc"
      {"abc", false, false, 8, 5},
      {"abc", false, false, 3, 0},
      {"abc", false, false, 2, -1},
      {"abc", false, false, 99, 9},  // past the end: the whole text
      {"zz", true, false, 0, -1},
  };
  // clang-format on
  for (const Case& c : cases) {
    const QString t = QString::fromUtf8(c.text);
    const int got =
        c.forward ? s->SearchForward(t, b + c.from, c.matchCase) : s->SearchBackward(t, b + c.from, c.matchCase);
    EXPECT_EQ(got, c.found < 0 ? -1 : b + c.found) << c.text << " from " << c.from << (c.forward ? " fwd" : " back");
  }
}

TEST(SectionHits, SourceAndDocumentPositionsRoundTrip) {
  const std::string html = "<p>ab<b>cd</b> <i>ef</i></p>";
  THandDoc d(html, 100);
  TSection* s = d.Sections().at(0);
  ASSERT_EQ(s->BuffS, "abcd ef");
  const int b = s->StartCurs;
  for (int pos = b; pos < b + s->Len; ++pos) {
    const int src = s->SourcePosOf(pos);
    ASSERT_GE(src, 0) << pos;
    EXPECT_EQ(s->DocPosOf(src), pos);
    EXPECT_EQ(s->DocPosOf(src, true), pos);
  }
  EXPECT_EQ(s->SourcePosOf(b), static_cast<int>(html.find("ab")));
  EXPECT_EQ(s->SourcePosOf(b + 2), static_cast<int>(html.find("cd")));
  EXPECT_EQ(s->SourcePosOf(b + s->Len), -1);
  EXPECT_EQ(s->SourcePosOf(b - 1), -1);
  const int bTag = static_cast<int>(html.find("<b>"));
  // clang-format off
  struct Case {
    int source;
    bool fromEnd;
    int pos;  // relative, -1 none
  } cases[] = {
      {bTag, false, 2},   // a tag between runs: the next character
      {bTag, true, 1},    // from the end: the one before
      {0, false, 0},      // before the first run
      {0, true, -1},
      {1000, false, -1},  // past the last run
      {1000, true, 6},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(s->DocPosOf(c.source, c.fromEnd), c.pos < 0 ? -1 : b + c.pos) << c.source << " " << c.fromEnd;
}

// One line: "link plain tip " then a linked ISMAP image, a blank, a titled
// image, a blank and a mapped image. The images sit below the text.
struct UrlFixture : ::testing::Test {
  THandDoc d{
      "<map name=\"m\"><area shape=rect coords=\"0,0,10,10\" href=\"area.htm\" title=\"A\"></map>"
      "<p><a href=\"one.htm\" title=\"T1\">link</a> plain <span title=\"tip\">tip</span> "
      "<a href=\"map.htm\"><img src=\"a.gif\" ismap alt=\"pic\"></a> <img src=\"b.gif\" title=\"B\"> "
      "<img src=\"c.gif\" usemap=\"#m\"></p>",
      100};
  TSection* s = d.Sections().at(0);
  void SetUp() override {
    ASSERT_EQ(s->Images().Count(), 3);
    int left = 400;
    for (int i = 0; i < 3; ++i) {
      auto* img = dynamic_cast<TImageObj*>(s->Images()[i]);
      img->ObjWidth = 40;
      img->ObjHeight = 32;
      img->ImageWidth = i == 0 ? 38 : 40;  // the linked one has a 1-pixel link border
      img->ImageHeight = i == 0 ? 30 : 32;
      // Where paint puts the picture: inside the link border.
      img->DrawX = left + (i == 0 ? 1 : 0);
      img->DrawYY = 100 + (i == 0 ? 1 : 0);
      left += 50;
    }
  }
  struct Answer {
    int flags = 0;
    std::string url, title;
  };
  Answer At(int x, int y) {
    Answer a;
    std::unique_ptr<TUrlTarget> url;
    TFormControlObj* control = nullptr;
    a.flags = s->GetUrlAt(x, y, url, control, a.title);
    if (url) a.url = url->Url;
    EXPECT_EQ(control, nullptr);
    return a;
  }
};

TEST_F(UrlFixture, FlagsForLinksTitlesImagesAndMaps) {
  struct Case {
    const char* what;
    int x, y;
    int flags;
    const char* url;
    const char* title;
  } cases[] = {
      {"link with a title", 115, 5, HitLink | HitTitle, "one.htm", "T1"},
      {"plain text", 165, 5, 0, "", ""},
      {"titled span", 225, 5, HitTitle, "", "tip"},
      {"before the line", 99, 5, 0, "", ""},
      {"past the last character", 790, 5, 0, "", ""},
      {"below the line", 115, 40, 0, "", ""},
      {"ISMAP in a link: point inside the border", 406, 108, HitLink | HitTitle, "map.htm?5,7", "pic"},
      {"on the link border", 400, 108, 0, "", ""},
      {"titled image", 455, 105, HitTitle, "", "B"},
      {"map area", 503, 103, HitLink | HitTitle, "area.htm", "A"},
      {"mapped image outside its areas", 530, 120, 0, "", ""},
  };
  for (const Case& c : cases) {
    const Answer a = At(c.x, c.y);
    EXPECT_EQ(a.flags, c.flags) << c.what;
    EXPECT_EQ(a.url, c.url) << c.what;
    EXPECT_EQ(a.title, c.title) << c.what;
  }
  int xi = 0, yi = 0;
  EXPECT_EQ(s->ObjectAt(455, 110, xi, yi), s->Images()[1]);
  EXPECT_EQ(xi, 5);
  EXPECT_EQ(yi, 10);
  EXPECT_EQ(s->ObjectAt(445, 110, xi, yi), nullptr);
}

TEST_F(UrlFixture, ImagePlaceholderInTheTextGivesNothing) {
  // The linked image's placeholder is at character 15; its place on the
  // line answers nothing, only its box does.
  ASSERT_EQ(s->BuffS.at(15).unicode(), ImageChar);
  s->Images()[0]->ObjWidth = 0;  // a zero-width placeholder between "tip " and " "
  EXPECT_EQ(At(100 + 150, 5).flags, 0);
}

}  // namespace
