#include "html/base/html_utils.h"

#include "platform/codepage.h"

#include <QFont>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

std::unique_ptr<TAttribute> Attr(TSymbol sy, const std::string& name, const std::string& text) {
  return std::make_unique<TAttribute>(sy, 0, name, text);
}

TEST(FileUrlToPath, DecodesAndTurnsSlashes) {
  struct Case {
    const char* url;
    const char* want;
  } cases[] = {
      {"file:///c|/My%20Pages/a.htm", "c:\\My Pages\\a.htm"},
      {"FILE://c:/a/b.htm", "c:\\a\\b.htm"},
      // A path from the root keeps its root.
      {"file:///home/me/Pages/", "\\home\\me\\Pages\\"},
      // An escaped "%" followed by two hex digits is decoded again.
      {"a%2541.htm", "aA.htm"},
      // A text that begins with an escape is not decoded at all.
      {"%41b%20c", "%41b%20c"},
      // Decoding stops at a "%" without two hex digits.
      {"a%zz%20b", "a%zz%20b"},
      {"a%2", "a%2"},
      // "%00" never becomes a NUL byte: decoding stops there.
      {"a%00b%20c", "a%00b%20c"},
      {"plain\\name.htm", "plain\\name.htm"},
  };
  for (const auto& c : cases) EXPECT_EQ(FileUrlToPath(c.url), c.want) << c.url;
  EXPECT_EQ(FileUrlToPath("x%00").find('\0'), std::string::npos);
}

TEST(UrlToFilePath, PrefixesBaseOnlyForRootedNames) {
  EXPECT_EQ(UrlToFilePath(" /img/a.gif ", "C:\\Site"), "C:\\Site\\img\\a.gif");
  EXPECT_EQ(UrlToFilePath("img/a.gif", "C:\\Site\\"), "img\\a.gif");
  EXPECT_EQ(UrlToFilePath("file:///d|/a.gif", "C:\\Site"), "d:\\a.gif");
  EXPECT_EQ(UrlToFilePath("//server/share/a.gif", "C:\\Site"), "\\\\server\\share\\a.gif");
  EXPECT_EQ(UrlToFilePath("/a.gif", ""), "\\a.gif");
}

TEST(TAttributeList, FindsAttributesInTagOrder) {
  TAttributeList list;
  list.Add(Attr(attr_sy::Class, "CLASS", "Note"));
  list.Add(Attr(attr_sy::ID, "ID", "Top"));
  list.Add(Attr(attr_sy::Title, "TITLE", "Mixed Case"));
  list.Add(Attr(attr_sy::Class, "CLASS", "second"));
  list.Add(Attr(attr_sy::Style, "STYLE", "COLOR: Red; Font-Weight: Bold"));
  EXPECT_EQ(list.GetClass(), "note");
  EXPECT_EQ(list.GetID(), "top");
  EXPECT_EQ(list.GetTitle(), "Mixed Case");
  EXPECT_EQ(list.CreateStringList(),
            (std::vector<std::string>{"CLASS=Note", "ID=Top", "TITLE=Mixed Case", "CLASS=second",
                                      "STYLE=COLOR: Red; Font-Weight: Bold"}));

  list.Clear();
  const TAttribute* a;
  EXPECT_FALSE(list.Find(attr_sy::Class, a));
  EXPECT_EQ(list.GetID(), "");
}

TEST(TUrlTarget, LinkIdsGrow) {
  TUrlTarget a, b;
  a.Assign("x.htm", "_top");
  b.Assign("y.htm", "");
  EXPECT_GE(a.ID, 10);
  EXPECT_EQ(b.ID, a.ID + 1);
  TUrlTarget c;
  c.TabIndex = 3;
  c.Copy(a);
  EXPECT_EQ(c.Url, "x.htm");
  EXPECT_EQ(c.ID, a.ID);
  EXPECT_EQ(c.TabIndex, 0);
  c.Clear();
  EXPECT_EQ(c.Url, "");
  EXPECT_EQ(c.ID, 0);
}

TEST(ParseAreaCoords, CommasAndBlanks) {
  EXPECT_EQ(ParseAreaCoords(" 1, 2 3 ,4 "), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(ParseAreaCoords("10,,20"), (std::vector<int>{10, 20}));
  EXPECT_EQ(ParseAreaCoords("99999999999999,-99999999999999"), (std::vector<int>{1000000, -1000000}));
  std::string many;
  for (int i = 0; i < 400; ++i) many += "1,";
  EXPECT_EQ(ParseAreaCoords(many).size(), 301u);
}

TEST(TMapItem, AreasByShape) {
  TMapItem map;
  auto add = [&](const char* shape, const char* coords, const char* href) {
    TAttributeList a;
    if (shape) a.Add(Attr(attr_sy::Shape, "SHAPE", shape));
    a.Add(Attr(attr_sy::Coords, "COORDS", coords));
    a.Add(Attr(attr_sy::Href, "HREF", href));
    a.Add(Attr(attr_sy::Target, "TARGET", "main"));
    a.Add(Attr(attr_sy::Title, "TITLE", std::string("t-") + href));
    map.AddArea(a);
  };
  add(nullptr, "10, 10 20,20", "rect.htm");
  add("CIRCLE", "100,100,10", "circ.htm");
  add("poly", "0,0,10,0,5", "bad.htm");  // five numbers: left out
  add("polygon", "200,0,220,0,210,20", "tri.htm");
  add("circ", "1,2", "short.htm");  // too few: left out
  EXPECT_EQ(map.AreaCount(), 3);

  struct Probe {
    int x, y;
    const char* href;
  } probes[] = {
      {10, 10, "rect.htm"}, {20, 20, "rect.htm"}, {21, 20, nullptr},  {100, 90, "circ.htm"},
      {110, 100, "circ.htm"}, {108, 108, nullptr}, {210, 5, "tri.htm"}, {201, 19, nullptr},
  };
  for (const auto& p : probes) {
    std::unique_ptr<TUrlTarget> t;
    std::string title;
    const bool hit = map.GetURL(p.x, p.y, t, title);
    EXPECT_EQ(hit, p.href != nullptr) << p.x << "," << p.y;
    if (hit && p.href) {
      EXPECT_EQ(t->Url, p.href);
      EXPECT_EQ(t->Target, "main");
      EXPECT_EQ(title, std::string("t-") + p.href);
    }
  }
  // NOHREF after HREF empties the link: the area holds the point but gives
  // nothing.
  TMapItem m2;
  TAttributeList a;
  a.Add(Attr(attr_sy::Href, "HREF", "x.htm"));
  a.Add(Attr(attr_sy::NoHref, "NOHREF", ""));
  a.Add(Attr(attr_sy::Coords, "COORDS", "0 0 5 5"));
  m2.AddArea(a);
  std::unique_ptr<TUrlTarget> t;
  std::string title;
  EXPECT_FALSE(m2.GetURL(1, 1, t, title));
}

class FakeSections : public TChPosLocator {
 public:
  int DocPosOfSource(int chPos) override { return chPos * 2; }
  bool CharPosToXY(int docPos, int& x, int& y) override {
    if (docPos > 1000) return false;
    x = 0;
    y = docPos + 1;
    return true;
  }
};

class Block : public TIDObject {
 public:
  int YPosition() override { return 77; }
};

TEST(TIDNameList, LastDefinitionWins) {
  FakeSections sections;
  Block block;
  TIDNameList names(&sections);
  names.AddChPosObject("a", 10);
  EXPECT_EQ(names.Find("a")->YPosition(), 21);
  names.AddObject("a", &block);  // replaces (and frees) the anchor
  EXPECT_EQ(names.Find("a"), &block);
  names.AddChPosObject("a", 600);
  EXPECT_EQ(names.Find("a")->YPosition(), 0);  // no section holds it
  EXPECT_EQ(names.Count(), 1);
  names.Clear();
  EXPECT_EQ(names.Find("a"), nullptr);
}

TEST(TCharCollection, GrowsAndConcatenates) {
  TCharCollection a, b;
  for (int i = 0; i < 700; ++i) a.Add(static_cast<char>('a' + i % 26), i * 3);
  EXPECT_EQ(a.Size, 700);
  EXPECT_EQ(a.Indices[699], 699 * 3);
  b.Add('X', 5000);
  a.Concat(b);
  EXPECT_EQ(a.Size, 701);
  EXPECT_EQ(a.AsString().back(), 'X');
  EXPECT_EQ(a.Indices[700], 5000);
  a.Clear();
  EXPECT_EQ(a.AsString(), "");
  a.Add('q', 1);
  EXPECT_EQ(a.AsString(), "q");
}

TEST(TokenObj, PositionPerSixteenBitUnit) {
  struct Case {
    int codePage;
    std::string bytes;
    QString text;
    std::vector<int> positions;
  } cases[] = {
      // Single-byte: byte k gives unit k.
      {1250, "\xB9\x9C", QString::fromUtf8("ąś"), {100, 101}},
      {1251, "\xC0\xE1", QString::fromUtf8("Аб"), {100, 101}},
      // UTF-8: each unit gets the position of its character's first byte; a
      // character outside the BMP gives two units with the same position.
      {65001, "a\xC5\x82\xF0\x9F\x98\x80z", QString::fromUtf8("ał😀z"), {100, 101, 103, 103, 107}},
  };
  for (const auto& c : cases) {
    TCharCollection chars;
    for (size_t i = 0; i < c.bytes.size(); ++i) chars.Add(c.bytes[i], 100 + static_cast<int>(i));
    TokenObj tok;
    tok.AddString(chars, c.codePage);
    EXPECT_EQ(tok.S(), c.text) << c.codePage;
    ASSERT_EQ(tok.Leng, static_cast<int>(c.positions.size())) << c.codePage;
    for (int k = 0; k < tok.Leng; ++k) EXPECT_EQ(tok.I[static_cast<size_t>(k)], c.positions[static_cast<size_t>(k)]);
  }
}

TEST(TokenObj, DoubleByteCodePageUsesLeadBytePositions) {
  // "a", then two Shift-JIS characters (lead byte + trail byte), then "b".
  const std::string bytes = "a\x82\xA0\x88\x9F" "b";
  const QString w = MultibyteToWide(932, bytes);
  if (w.size() != 4) GTEST_SKIP() << "no Shift-JIS converter";
  TCharCollection chars;
  for (size_t i = 0; i < bytes.size(); ++i) chars.Add(bytes[i], static_cast<int>(i));
  TokenObj tok;
  tok.AddString(chars, 932);
  ASSERT_EQ(tok.Leng, 4);
  EXPECT_EQ(std::vector<int32_t>(tok.I.begin(), tok.I.begin() + 4), (std::vector<int32_t>{0, 1, 3, 5}));
  EXPECT_EQ(tok.S(), w);
}

TEST(TokenObj, CachesItsStringUntilChanged) {
  TokenObj tok;
  for (int i = 0; i < 400; ++i) tok.AddChar(u'x', i);
  EXPECT_EQ(tok.S().size(), 400);
  tok.AddChar(u'y', 400);
  EXPECT_EQ(tok.S().back(), QChar(u'y'));
  tok.Clear();
  EXPECT_TRUE(tok.S().isEmpty());
  EXPECT_EQ(tok.Leng, 0);
}

TEST(CodePages, RoundTripAndFallback) {
  const QString pl = QString::fromUtf8("Zażółć gęślą jaźń");
  EXPECT_EQ(MultibyteToWide(1250, WideToMultibyte(1250, pl)), pl);
  EXPECT_EQ(MultibyteToWide(65001, WideToMultibyte(65001, pl)), pl);
  // ISO-8859-2 differs from 1250 at "ą" (B1 against B9).
  if (MultibyteToWide(28592, "\xB1") == QString::fromUtf8("ą")) {
    EXPECT_EQ(WideToMultibyte(28592, QString::fromUtf8("ą")), "\xB1");
  }
  // Code page 0 and unknown code pages read as 1252.
  EXPECT_EQ(MultibyteToWide(0, "\xE9"), QString::fromUtf8("é"));
  EXPECT_EQ(MultibyteToWide(12345, "\xE9"), QString::fromUtf8("é"));
  EXPECT_TRUE(MultibyteToWide(1250, "").isEmpty());
}

TEST(WideStrings, SearchCaseAndTrim) {
  const QString s = QStringLiteral("abcabc");
  EXPECT_EQ(WideStrPos(s, QStringLiteral("ca")), 2);
  EXPECT_EQ(WideStrPos(s, QString()), -1);
  EXPECT_EQ(WideStrPos(QStringLiteral("ab"), QStringLiteral("abc")), -1);
  EXPECT_EQ(WideStrScan(s, u'c'), 2);
  EXPECT_EQ(WideStrRScan(s, u'c'), 5);
  EXPECT_EQ(WideStrScan(s, u'z'), -1);
  EXPECT_EQ(WidePos(QString(), s), 0);
  EXPECT_EQ(WidePos(QStringLiteral("bc"), s), 2);
  EXPECT_EQ(WidePos(QStringLiteral("x"), s), 0);
  EXPECT_TRUE(WideSameStr(s, QStringLiteral("abcabc")));
  EXPECT_FALSE(WideSameStr(s, QStringLiteral("ABCABC")));
  EXPECT_EQ(WideUpper(QString::fromUtf8("żółw")), QString::fromUtf8("ŻÓŁW"));
  EXPECT_EQ(WideLower(QString::fromUtf8("ŻÓŁW")), QString::fromUtf8("żółw"));
  EXPECT_EQ(WideTrim(QString::fromUtf8("\t\x01 a b \n")), QStringLiteral("a b"));
  QString w;
  AddTextAndLineBreak(w, QStringLiteral("x"));
  EXPECT_EQ(w, QStringLiteral("x\r\n"));
  EXPECT_EQ(IntMin(-3, 2), -3);
  EXPECT_EQ(IntMax(-3, 2), 2);
}

TEST(WideStrings, FitTextAgreesWithExtent) {
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPixelSize(16);
  f.setKerning(false);
  const QFontMetrics fm(f);
  const QString text = QStringLiteral("The quick brown fox jumps");
  const int full = WideTextExtent(fm, text, static_cast<int>(text.size())).width();
  QSize ext;
  EXPECT_EQ(FitTextW(fm, text, static_cast<int>(text.size()), full, ext), text.size());
  EXPECT_EQ(ext.width(), full);
  const int n = FitTextW(fm, text, static_cast<int>(text.size()), full / 2, ext);
  EXPECT_GT(n, 0);
  EXPECT_LT(n, text.size());
  EXPECT_LE(ext.width(), full / 2);
  EXPECT_GT(WideTextExtent(fm, text, n + 1).width(), full / 2);
  EXPECT_EQ(FitTextW(fm, text, static_cast<int>(text.size()), 0, ext), 0);
  EXPECT_EQ(ext.width(), 0);
}

}  // namespace
