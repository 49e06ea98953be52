#include "html/view/section.h"

#include "html/reader/symbols.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class FakeState : public TTextState {
 public:
  int transform = 0;
  bool smallCaps = false;
  bool noBreak = false;
  int pushes = 0, pops = 0;
  TProperties normal, small;
  int TextTransform() const override { return transform; }
  bool SmallCaps() const override { return smallCaps; }
  bool NoBreak() const override { return noBreak; }
  const TProperties& PushSmall() override {
    ++pushes;
    return small;
  }
  const TProperties& PopSmall() override {
    ++pops;
    return normal;
  }
};

struct Doc : TSectionOwner {};

struct SectionFixture : ::testing::Test {
  Doc doc;
  FakeState state;
  TProperties props;
  std::unique_ptr<TSection> s = std::make_unique<TSection>(&doc, nullptr, props, nullptr, false, &state);
  int next = 0;
  // Each character gets the next source position unless a gap is asked for.
  void Add(const std::u16string& text, int gapBefore = 0) {
    next += gapBefore;
    TokenObj t;
    for (char16_t c : text) t.AddChar(c, next++);
    s->AddTokenObj(t);
  }
  QString Text() const { return s->BuffS; }
};

TEST_F(SectionFixture, FinishLeavesOneBlankBetweenWords) {
  Add(u" a  b ");
  s->Finish();
  EXPECT_EQ(Text(), "a b");
  EXPECT_EQ(s->Len, 3);
  EXPECT_EQ(s->BreakFlags(), "yyyy");
  // Source runs: "a" at 1 and the kept first blank at 2, then "b" at 4.
  ASSERT_EQ(s->GetIndexObjCount(), 2);
  EXPECT_EQ(s->SIndexList[0].Pos, 0);
  EXPECT_EQ(s->SIndexList[0].Index, 1);
  EXPECT_EQ(s->SIndexList[1].Pos, 2);
  EXPECT_EQ(s->SIndexList[1].Index, 4);
  EXPECT_EQ(s->SectionNumber, 1);
  EXPECT_EQ(s->XP, nullptr);
}

TEST_F(SectionFixture, PreformattedTextKeepsEveryBlank) {
  s->Preformatted = true;
  Add(u"  I   play  ");
  s->Finish();
  EXPECT_EQ(Text(), "  I   play  ");
  EXPECT_EQ(s->BreakFlags(), "nnnnnnnnnnnny");
}

TEST_F(SectionFixture, AnEmptySectionStaysOnlyWhenItClearsFloats) {
  Add(u"  ");
  s->Finish();
  EXPECT_TRUE(s->DropWhenEmpty());
  s->ClearAttr = 3;  // BR CLEAR=ALL
  EXPECT_FALSE(s->DropWhenEmpty());
}

TEST_F(SectionFixture, BlankWithNoBreakFlagGoesFirst) {
  state.noBreak = true;
  Add(u"a ");
  state.noBreak = false;
  Add(u" b");
  s->Finish();
  EXPECT_EQ(Text(), "a b");
  EXPECT_EQ(s->BreakFlags(), "nyyy");  // the survivor is the second blank, flagged "y"
}

TEST_F(SectionFixture, ForcedBreaksLoseTheirBlanks) {
  struct Case {
    std::u16string in;
    std::u16string out;
  } cases[] = {
      {u"a\x08", u"a"},
      {u"a \x08 b",
       u"a\x08"
       u"b"},
      {u"\x08", u"\x08"},
      {u"a \x08 \x08 b",
       u"a\x08\x08"
       u"b"},
  };
  for (const auto& c : cases) {
    Doc d;
    TProperties p;
    TSection sec(&d, nullptr, p, nullptr, false, nullptr);
    TokenObj t;
    int i = 0;
    for (char16_t ch : c.in) t.AddChar(ch, i++);
    sec.AddTokenObj(t);
    sec.Finish();
    EXPECT_EQ(sec.BuffS, QString::fromStdU16String(c.out)) << sec.BuffS.toStdString();
    EXPECT_EQ(sec.Len, static_cast<int>(c.out.size()));
    EXPECT_EQ(sec.BreakFlags().size(), c.out.size() + 1);
  }
}

TEST_F(SectionFixture, BlankAfterFloatingImageGoesInlineStays) {
  TAttributeList left, inl;
  left.Add(std::make_unique<TAttribute>(sy::Align, 0, "ALIGN", "left"));
  Add(u"x");
  s->AddImage(left, next++);
  Add(u" y");
  s->AddImage(inl, next++);
  Add(u" z");
  s->Finish();
  EXPECT_EQ(Text(), QString::fromStdU16String(u"x\x04y\x04 z"));
  ASSERT_EQ(s->Images().Count(), 2);
  EXPECT_EQ(s->Images()[0]->Pos, 1);
  EXPECT_EQ(s->Images()[1]->Pos, 3);
  EXPECT_EQ(s->Images()[0]->HSpaceL, 3);
  EXPECT_EQ(s->Images()[1]->HSpaceL, 0);
}

TEST_F(SectionFixture, RunsMoveWithDeletionsAndMergedRunsGo) {
  Add(u"a ");
  s->ChangeFont(props);  // run at 2
  Add(u"  ");
  s->ChangeFont(props);  // run at 4
  Add(u"b");
  ASSERT_EQ(s->Fonts.Count(), 3);
  s->Finish();
  EXPECT_EQ(Text(), "a b");
  // Both later runs ended at position 2; the earlier of the pair went.
  ASSERT_EQ(s->Fonts.Count(), 2);
  EXPECT_EQ(s->Fonts[0]->Pos, 0);
  EXPECT_EQ(s->Fonts[1]->Pos, 2);
  EXPECT_EQ(s->Fonts.GetFontCountAt(0, s->Len), 2);
  EXPECT_EQ(s->Fonts.GetFontCountAt(2, s->Len), 1);
}

// A run of blanks spread over several font runs and links, as blanks
// between tags arrive: one blank stays, and of the runs that end up starting
// at the same character only the last stays, leaving the link list when it
// was a link. In the pieces, "|" starts a new run, "L" a link and "l" its
// end, "[" and "]" turn no-break on and off.
TEST(Section, BlankRunsAcrossRunsLeaveOneBlankAndTheLastRun) {
  struct Case {
    std::u16string pieces;
    QString text;
    std::string flags;
    std::vector<int> runs;
    size_t links;  // link runs left
  } cases[] = {
      {u"a|  | |b", "a b", "yyyy", {0, 1, 2}, 0},
      // The blanks flagged "n" go, the one after them stays.
      {u"[a  ] b", "a b", "nyyy", {0}, 0},
      // Both links held only blanks: "b" starts the run after them.
      {u"a L l L l b", "a b", "yyyy", {0, 2}, 0},
      {u"a l L b", "a b", "yyyy", {0, 2}, 1},
      {u"a L b l  c", "a b c", "yyyyyy", {0, 2, 4}, 1},
  };
  for (const auto& c : cases) {
    Doc d;
    FakeState st;
    TProperties p;
    TUrlTarget link;
    link.Assign("x.htm", "");
    TSection sec(&d, nullptr, p, nullptr, false, &st);
    int next = 0;
    for (char16_t ch : c.pieces) {
      if (ch == u'|') {
        sec.ChangeFont(p);
      } else if (ch == u'L' || ch == u'l') {
        sec.SetLink(sy::Href, p, ch == u'L' ? &link : nullptr);
      } else if (ch == u'[' || ch == u']') {
        st.noBreak = ch == u'[';
      } else {
        TokenObj t;
        t.AddChar(ch, next++);
        sec.AddTokenObj(t);
      }
    }
    sec.Finish();
    const std::string name = QString::fromStdU16String(c.pieces).toStdString();
    EXPECT_EQ(sec.BuffS, c.text) << name;
    EXPECT_EQ(sec.BreakFlags(), c.flags) << name;
    std::vector<int> runs;
    for (int i = 0; i < sec.Fonts.Count(); ++i) runs.push_back(sec.Fonts[i]->Pos);
    EXPECT_EQ(runs, c.runs) << name;
    // Only the links whose text stayed are in the document's list.
    size_t links = 0;
    for (int i = 0; i < sec.Fonts.Count(); ++i) links += sec.Fonts[i]->IsLink();
    EXPECT_EQ(links, c.links) << name;
    EXPECT_EQ(d.LinkList.size(), c.links) << name;
  }
}

TEST(FontList, DecrementDropsTheEarlierRunAndItsLink) {
  Doc d;
  TFontList l;
  TMyFont f;
  for (int pos : {0, 2, 3}) l.Add(std::make_unique<TFontObj>(nullptr, std::make_unique<TMyFont>(f), pos));
  TFontObj* linked = l[1];
  d.LinkList.push_back(linked);
  linked->InLinkList = true;
  l.Decrement(2, &d);
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(l[1]->Pos, 2);
  EXPECT_TRUE(d.LinkList.empty());
  int idx;
  EXPECT_EQ(l.GetFontObjAt(5, idx), l[1]);
  EXPECT_EQ(l.GetFontObjAt(1, idx), l[0]);
}

TEST_F(SectionFixture, SmallCapsMakesTwoRuns) {
  state.smallCaps = true;
  Add(u"Ab1c");
  EXPECT_EQ(Text(), "AB1C");
  // "A" normal, "B1C" small; the small run is closed after the text.
  ASSERT_EQ(s->Fonts.Count(), 3);
  EXPECT_EQ(s->Fonts[1]->Pos, 1);
  EXPECT_EQ(s->Fonts.GetFontCountAt(1, s->Len), 3);
  EXPECT_EQ(s->Fonts[2]->Pos, 4);
  EXPECT_EQ(state.pushes, 1);
  EXPECT_EQ(state.pops, 1);  // closed at the end, after position 4
}

TEST_F(SectionFixture, TextTransformMapsUnitForUnit) {
  state.transform = 1;
  Add(u"stra\u00dfe");  // sharp s has a two-letter upper case: stays one unit
  EXPECT_EQ(s->Len, 6);
  EXPECT_EQ(Text().size(), 6);
  EXPECT_EQ(Text().left(4), "STRA");
  state.transform = 2;
  Add(u"XY");
  EXPECT_EQ(Text().right(2), "xy");
}

TEST(Section, ClearAndIndentFromAttributesAndProperties) {
  struct Case {
    const char* clear;
    int expected;
  } cases[] = {{"all", 3}, {"left", 1}, {"right", 2}, {"both", 3}};
  for (const auto& c : cases) {
    Doc d;
    TProperties p;
    TAttributeList a;
    a.Add(std::make_unique<TAttribute>(sy::Clear, 0, "CLEAR", c.clear));
    TSection s(&d, &a, p, nullptr, false, nullptr);
    EXPECT_EQ(s.ClearAttr, c.expected) << c.clear;
  }
  Doc d;
  TProperties p;
  p.Props[TextIndent] = std::string("150%");
  TSection s(&d, nullptr, p, nullptr, true, nullptr);
  EXPECT_EQ(s.FLPercent, 90);
}

TEST(Section, LinksGetOneFocusHolderAndNoneWhenMany) {
  for (bool many : {false, true}) {
    Doc d;
    d.ManyLinks = many;
    TProperties p;
    TUrlTarget link;
    link.Assign("a.htm", "");
    TSection s(&d, nullptr, p, &link, false, nullptr);
    TokenObj t;
    t.AddChar(u'x', 0);
    s.AddTokenObj(t);
    s.ChangeFont(p);  // bold inside the link: same link, second run
    EXPECT_EQ(d.LinkList.size(), 2u);
    EXPECT_EQ(d.FocusHolders, many ? 0 : 1);
  }
}

TEST(Section, TabOrderTiesKeepTheOrderAdded) {
  Doc d;
  TProperties p;
  std::vector<TUrlTarget> links(3);
  int tab[] = {2, 1, 2};
  std::vector<std::unique_ptr<TSection>> secs;
  for (int i = 0; i < 3; ++i) {
    links[static_cast<size_t>(i)].Assign("l" + std::to_string(i), "");
    links[static_cast<size_t>(i)].TabIndex = tab[i];
    secs.push_back(std::make_unique<TSection>(&d, nullptr, p, &links[static_cast<size_t>(i)], false, nullptr));
  }
  ASSERT_EQ(d.TabOrderList.size(), 3u);
  EXPECT_EQ(d.TabOrderList[0].first, "00001001");
  EXPECT_EQ(d.TabOrderList[1].first, "00002000");
  EXPECT_EQ(d.TabOrderList[2].first, "00002002");
}

TEST(Image, AttributesAndSizing) {
  auto attrs = [](std::initializer_list<std::tuple<TSymbol, int, const char*>> l) {
    auto a = std::make_unique<TAttributeList>();
    for (auto& [w, v, t] : l) a->Add(std::make_unique<TAttribute>(w, v, "", t));
    return a;
  };
  Doc d;
  {
    TImageObj im(&d, *attrs({{sy::HSpace, -60, "-60"}}), 0);
    EXPECT_EQ(im.HSpaceL, 40);
    EXPECT_EQ(im.HSpaceR, 40);
  }
  struct Case {
    int w, h;
    bool pct;
    int avail;
    int ew, eh;
  } cases[] = {
      {0, 0, false, 500, 40, 20},   // natural
      {80, 0, false, 500, 80, 40},  // width only keeps the ratio
      {0, 10, false, 500, 20, 10},  // height only
      {7, 9, false, 500, 7, 9},     // both as given
      {50, 0, true, 300, 150, 75},  // percent of the available width
  };
  for (const auto& c : cases) {
    TImageObj im;
    im.GivenWidth = c.w;
    im.GivenHeight = c.h;
    im.PercentWidth = c.pct;
    im.SizeFor(40, 20, c.avail, false);
    EXPECT_EQ(im.ImageWidth, c.ew) << c.w << "x" << c.h;
    EXPECT_EQ(im.ImageHeight, c.eh);
  }
  // Percent is worked out again at each layout.
  TImageObj pct;
  pct.GivenWidth = 50;
  pct.PercentWidth = true;
  pct.SizeFor(40, 20, 300, false);
  pct.SizeFor(40, 20, 100, false);
  EXPECT_EQ(pct.ImageWidth, 50);
  // A picture under one pixel is the error image and stays unfixed.
  TImageObj bad;
  bad.SizeFor(0, 5, 300, true);
  EXPECT_TRUE(bad.ErrorImage);
  EXPECT_FALSE(bad.Sized);
  bad.SizeFor(40, 20, 300, true);
  EXPECT_EQ(bad.ImageWidth, 40);
  EXPECT_EQ(bad.ObjWidth, 42);  // link border
}

}  // namespace

namespace {

TEST(Image, ActiveFramesFollowTheMouse) {
  TImageObj three;
  three.Active = true;
  three.FrameCount = 3;
  const int states[] = {1, 2, 1, 0};
  const int frames[] = {2, 3, 2, 1};
  for (int i = 0; i < 4; ++i) {
    three.SetHoverFrame(states[i]);
    EXPECT_EQ(three.CurrentFrame, frames[i]) << i;
  }
  TImageObj many;
  many.Active = true;
  many.FrameCount = 6;
  EXPECT_EQ(many.SetHoverFrame(1), 1);  // starts animating
  EXPECT_EQ(many.SetHoverFrame(2), 0);
  EXPECT_EQ(many.SetHoverFrame(0), -1);  // stops
  TImageObj passive;
  passive.FrameCount = 3;
  passive.SetHoverFrame(1);
  EXPECT_EQ(passive.CurrentFrame, 1);
}

TEST(FloatRecords, ImagesTakeTheirEdgeAndSpaces) {
  IndentManager im;
  im.Reset(0, 500);
  TFloatingObj left;
  left.ObjAlign = ALeft;
  left.ObjWidth = 100;
  left.ObjHeight = 50;
  left.HSpaceL = left.HSpaceR = 3;
  left.VSpaceT = left.VSpaceB = 5;
  im.AddFloatIndent(10, left);
  EXPECT_EQ(left.DrawX, 3);
  EXPECT_EQ(im.LeftIndent(10), 106);
  EXPECT_EQ(im.LeftIndent(69), 106);
  EXPECT_EQ(im.LeftIndent(70), 0);
  TFloatingObj right = left;
  right.ObjAlign = ARight;
  im.AddFloatIndent(10, right);
  EXPECT_EQ(im.RightSide(10), 394);
  EXPECT_EQ(right.DrawX, 397);
  int l = 0, r = 0;
  im.ClearBottoms(l, r);
  EXPECT_EQ(l, 71);
  EXPECT_EQ(r, 71);
}

}  // namespace

namespace {

TEST(Section, PrintCopyOwnsItsRunsAndImages) {
  Doc d, printDoc;
  TProperties p;
  TSection s(&d, nullptr, p, nullptr, false, nullptr);
  TokenObj t;
  for (char16_t c : std::u16string(u"ab cd")) t.AddChar(c, t.Leng);
  s.AddTokenObj(t);
  s.ChangeFont(p);
  TAttributeList a;
  a.Add(std::make_unique<TAttribute>(sy::Width, 30, "WIDTH", "30"));
  s.AddImage(a, 9);
  s.Finish();
  auto c = s.CreateCopy(&printDoc);
  EXPECT_EQ(c->BuffS, s.BuffS);
  EXPECT_EQ(c->BreakFlags(), s.BreakFlags());
  ASSERT_EQ(c->Fonts.Count(), s.Fonts.Count());
  EXPECT_NE(c->Fonts[1], s.Fonts[1]);
  EXPECT_EQ(c->Fonts[1]->Pos, s.Fonts[1]->Pos);
  EXPECT_EQ(c->Fonts[1]->Section, c.get());
  ASSERT_EQ(c->Images().Count(), 1);
  EXPECT_EQ(static_cast<TImageObj*>(c->Images()[0])->GivenWidth, 30);
  EXPECT_EQ(c->Owner, &printDoc);
}

}  // namespace
