// Pages in a viewer and what a reader must see of them: text that must not
// be lost, pictures drawn through their masks, the box of a missing
// picture, first-line indents and small capitals, links reached from the
// keyboard, names found from BASE and the server root, and the events the
// viewer offers its host.
#include "html/view/viewer.h"

#include "html/view/blocks.h"
#include "html/view/controls.h"
#include "html/view/document.h"
#include "html/view/section.h"
#include "support/testsupport.h"
#include "view_test_util.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

namespace {

using testing_support::TempDir;

// Everything the page says, as the selection would copy it.
QString PageText(THTMLViewer& v) {
  TSectionList& doc = v.Document();
  doc.SelB = 0;
  doc.SelE = doc.DocLength();
  const QString text = doc.GetSelectedText();
  doc.SelB = doc.SelE = 0;
  return text;
}

// The inline objects (pictures and panels) of the page, in order.
std::vector<TFloatingObj*> Objects(THTMLViewer& v) {
  std::vector<TFloatingObj*> out;
  for (TSection* s : SectionsIn(v.Document()))
    for (int i = 0; i < s->Images().Count(); ++i) out.push_back(s->Images()[i]);
  return out;
}

TImageObj* FirstImage(THTMLViewer& v) {
  for (TFloatingObj* o : Objects(v))
    if (auto* im = dynamic_cast<TImageObj*>(o)) return im;
  return nullptr;
}

// A 20 x 20 palette PNG whose left half is transparent (tRNS) and whose
// right half is red.
std::string HalfTransparentPng() {
  QImage img(20, 20, QImage::Format_Indexed8);
  img.setColorTable({qRgba(0, 0, 0, 0), qRgb(255, 0, 0)});
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) img.setPixel(x, y, x < 10 ? 0 : 1);
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return bytes.toStdString();
}

class PagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    viewer.resize(500, 400);
    viewer.show();
  }
  std::string Load(const std::string& name, const std::string& html) {
    dir.Write(name, html);
    return viewer.LoadHtmlFile(dir.path() + name);
  }
  QImage Shot() { return viewer.PaintPanel()->grab().toImage(); }

  TempDir dir;
  THTMLViewer viewer;
};

TEST_F(PagesTest, TextThatMustShow) {
  struct Case {
    const char* html;
    std::vector<const char*> shows;
  } cases[] = {
      // Text of a preformatted line before a paragraph opened inside it.
      {"<pre>abc<p>x</pre>", {"abc", "x"}},
      {"<pre>one <b>bold</b> <a href=\"y.htm\">link</a><p>x</pre>", {"one bold link", "x"}},
      {"<pre><b>only tags</b><p>x</pre>", {"only tags", "x"}},
      // Small capitals: every letter upper case.
      {"<p style=\"font-variant: small-caps\">Ab1c</p>", {"AB1C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    ASSERT_EQ(viewer.LoadHtmlString(c.html), "");
    const QString text = PageText(viewer);
    for (const char* want : c.shows) EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << text.toStdString();
  }
}

TEST_F(PagesTest, SmallCapsMakesTheLowerCaseLettersSmall) {
  ASSERT_EQ(viewer.LoadHtmlString("<p style=\"font-variant: small-caps; font-size: 20pt\">Ab1c</p>"), "");
  const std::vector<TSection*> sections = SectionsIn(viewer.Document());
  ASSERT_EQ(sections.size(), 1u);
  const TFontList& runs = sections[0]->Fonts;
  // "A" in the element's font, "B1C" smaller (the digit ends no run); the
  // small run closes at the end of the text.
  ASSERT_GE(runs.Count(), 2);
  for (int i = 2; i < runs.Count(); ++i) EXPECT_EQ(runs[i]->Pos, 4);
  EXPECT_EQ(runs[0]->Pos, 0);
  EXPECT_EQ(runs[1]->Pos, 1);
  EXPECT_LT(runs[1]->TheFont->pixelSize(), runs[0]->TheFont->pixelSize());
}

TEST_F(PagesTest, TextIndentMovesTheFirstLineOfABlockOnly) {
  struct Case {
    const char* style;
    int indent, percent;
  } cases[] = {{"text-indent: 50px", 50, 0}, {"text-indent: 150%", 90, 90}, {"", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    ASSERT_EQ(viewer.LoadHtmlString(std::string("<p style=\"") + c.style + "\">first words<br>second line</p>"), "");
    const std::vector<TSection*> sections = SectionsIn(viewer.Document());
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0]->FLPercent, c.percent);
    if (c.percent == 0) EXPECT_EQ(sections[0]->FirstLineIndent, c.indent);
    // The section after the break does not begin the block.
    EXPECT_EQ(sections[1]->FirstLineIndent, 0);
    ASSERT_FALSE(sections[0]->Lines.empty());
    ASSERT_FALSE(sections[1]->Lines.empty());
    EXPECT_EQ(sections[0]->Lines[0].LineIndent - sections[1]->Lines[0].LineIndent, sections[0]->FirstLineIndent);
  }
}

TEST_F(PagesTest, TransparentPicturesShowWhatIsUnderThem) {
  dir.Write("t.png", HalfTransparentPng());
  const std::string body = "<body bgcolor=\"#00FF00\" text=\"#FFFFFF\">";
  struct Case {
    const char* name;
    std::string html;
  } cases[] = {
      {"inline", body + "<img src=\"t.png\" width=40 height=40>"},
      {"floating", body + "<img src=\"t.png\" align=left>"},
      {"body_background", "<body bgcolor=\"#00FF00\" background=\"t.png\">"},
      {"block_background", body + "<div style=\"background-image: url(t.png); height: 60px\">&nbsp;</div>"},
      {"list_marker", body + "<ul style=\"list-style-image: url(t.png)\"><li>&nbsp;</li></ul>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Load("t.htm", c.html), "");
    const QImage shot = Shot();
    shot.save(QString::fromStdString(testing_support::OutputDir() + "transparent_" + c.name + ".png"));
    int red = 0, black = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) {
        const QRgb px = shot.pixel(x, y) & 0xFFFFFF;
        red += px == 0xFF0000;
        black += px == 0;
      }
    EXPECT_GT(red, 0);
    EXPECT_EQ(black, 0);
  }
}

TEST_F(PagesTest, AMissingPictureShowsABoxForItsAltText) {
  struct Case {
    const char* img;
    bool fitsText;      // wide enough for the icon and the ALT text
    int width, height;  // 0: from the text
  } cases[] = {
      {"<img src=\"none.png\" alt=\"A picture that is not there\">", true, 0, 24},
      {"<img src=\"none.png\">", false, 26, 24},
      {"<img src=\"none.png\" alt=\"Tekst\" width=100 height=50>", false, 100, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.img);
    ASSERT_EQ(viewer.LoadHtmlString(c.img), "");
    TImageObj* im = FirstImage(viewer);
    ASSERT_NE(im, nullptr);
    EXPECT_TRUE(im->ErrorImage);
    EXPECT_EQ(im->ObjHeight, c.height);
    if (c.fitsText) {
      const QString alt = QStringLiteral("A picture that is not there");
      const int textWidth = viewer.Document().Measurer().TextWidth(
          TImageObj::AltFont(),
          std::u16string_view(reinterpret_cast<const char16_t*>(alt.utf16()), static_cast<size_t>(alt.size())));
      EXPECT_EQ(im->ObjWidth, textWidth + 26);
    } else {
      EXPECT_EQ(im->ObjWidth, c.width);
    }
  }
}

// A page, a picture or a style sheet that is a named pipe (or a folder)
// is refused at once, never waited on: the page shows the pictures' boxes
// and its text, and a page that is a pipe is not found.
TEST_F(PagesTest, PipesAndFoldersUnderTheNamesOfPagesPicturesAndSheetsAreRefusedAtOnce) {
  for (const char* rel : {"rura.gif", "rura.bmp", "rura.css", "rura.htm"}) dir.MakePipe(rel);
  dir.Write("folder.png/x", "x");
  testing_support::HangGuard guard("a page with pipes for its pictures and sheet");
  ASSERT_EQ(Load("p.htm",
                 "<head><link rel=stylesheet href=\"rura.css\"></head><body>Tekst "
                 "<img src=\"rura.gif\" width=30 height=20><img src=\"RURA.BMP\" width=30 height=20>"
                 "<img src=\"folder.png\" width=30 height=20>"),
            "");
  EXPECT_TRUE(PageText(viewer).startsWith(QStringLiteral("Tekst")));
  int boxes = 0;
  for (TFloatingObj* o : Objects(viewer))
    if (auto* im = dynamic_cast<TImageObj*>(o)) boxes += im->ErrorImage;
  EXPECT_EQ(boxes, 3);
  EXPECT_EQ(viewer.LoadHtmlFile(dir.path() + "rura.htm"), "Can't locate file: " + dir.path() + "rura.htm");
}

TEST_F(PagesTest, PicturesAndSheetsAreFoundFromBaseAndServerRoot) {
  dir.Write("other/pic.png", PngBytes(30, 12));
  dir.Write("other/s.css", "body { background-color: #FF0000 }");
  dir.Write("root/pics/q.png", PngBytes(7, 9));
  // A picture of the same name beside the page must not stand in.
  dir.Write("page/pic.png", PngBytes(5, 5));
  ASSERT_EQ(Load("page/p.htm", "<head><base href=\"file://" + dir.path() +
                                   "other/\"><link rel=stylesheet href=\"s.css\"></head><body><img src=\"pic.png\">"),
            "");
  TImageObj* im = FirstImage(viewer);
  ASSERT_NE(im, nullptr);
  EXPECT_FALSE(im->ErrorImage);
  EXPECT_EQ(im->ImageWidth, 30);
  EXPECT_EQ(Shot().pixelColor(5, 300), QColor(Qt::red));

  // Without BASE the page's own folder serves, and the picture of the same
  // name there is another one (not the cached one from "other").
  ASSERT_EQ(Load("page/p2.htm", "<img src=\"pic.png\">"), "");
  im = FirstImage(viewer);
  ASSERT_NE(im, nullptr);
  EXPECT_EQ(im->ImageWidth, 5);

  viewer.SetServerRoot(dir.path() + "root");
  ASSERT_EQ(Load("page/p3.htm", "<img src=\"/pics/q.png\">"), "");
  im = FirstImage(viewer);
  ASSERT_NE(im, nullptr);
  EXPECT_EQ(im->ImageWidth, 7);
}

TEST_F(PagesTest, LinksAreReachedAndFollowedFromTheKeyboard) {
  ASSERT_EQ(viewer.LoadHtmlString("<p><a href=\"#one\">one</a> <a href=\"#two\">t<b>w</b>o</a> "
                                  "<a href=\"#three\" tabindex=1>three</a><p><a name=\"one\">x</a>"),
            "");
  EXPECT_EQ(viewer.focusPolicy(), Qt::StrongFocus);
  const QImage before = Shot();
  viewer.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
  viewer.clearFocus();
  viewer.setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  // The link with a TABINDEX comes first, then the others in page order.
  ASSERT_NE(viewer.FocusedLink(), nullptr);
  EXPECT_EQ(viewer.FocusedLink()->UrlTarget().Url, "#three");
  EXPECT_NE(Shot(), before);  // its focus rectangle
  std::vector<std::string> seen;
  for (int i = 0; i < 2; ++i) {
    QTest::keyClick(&viewer, Qt::Key_Tab);
    ASSERT_NE(viewer.FocusedLink(), nullptr);
    seen.push_back(viewer.FocusedLink()->UrlTarget().Url);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"#one", "#two"}));
  // Every run of the focused link shows the focus, no other run does.
  for (TFontObj* run : viewer.Document().LinkList) EXPECT_EQ(run->Focused, run->UrlTarget().Url == "#two");
  QTest::keyClick(&viewer, Qt::Key_Backtab);
  EXPECT_EQ(viewer.FocusedLink()->UrlTarget().Url, "#one");

  std::string clicked;
  viewer.OnHotSpotClick = [&](const std::string& src, bool& handled) {
    clicked = src;
    handled = true;
  };
  QTest::keyClick(&viewer, Qt::Key_Return);
  EXPECT_EQ(clicked, "");  // followed once the key's handler has returned
  QApplication::processEvents();
  EXPECT_EQ(clicked, "#one");

  ASSERT_EQ(viewer.LoadHtmlString("<p>no links"), "");
  EXPECT_EQ(viewer.focusPolicy(), Qt::ClickFocus);
  EXPECT_EQ(viewer.FocusedLink(), nullptr);
}

TEST_F(PagesTest, PictureRequestsAnswerWithBytesAWaitOrNothing) {
  dir.Write("file.png", PngBytes(11, 11));
  std::vector<std::string> asked;
  viewer.OnImageRequest = [&](const std::string& src, TImageStream& stream) {
    asked.push_back(src);
    if (src == "bytes.png") {
      stream.Kind = TImageStream::Bytes;
      stream.Data = PngBytes(13, 4);
    } else if (src == "later.png") {
      stream.Kind = TImageStream::Wait;
    }
  };
  ASSERT_EQ(Load("req.htm",
                 "<img src=\"bytes.png\"><img src=\"later.png\"><img src=\"later.png\">"
                 "<img src=\"file.png\">"),
            "");
  // The second use of a waited-for picture does not ask again.
  EXPECT_EQ(asked, (std::vector<std::string>{"bytes.png", "later.png", "file.png"}));
  std::vector<TImageObj*> images;
  for (TFloatingObj* o : Objects(viewer)) images.push_back(dynamic_cast<TImageObj*>(o));
  ASSERT_EQ(images.size(), 4u);
  EXPECT_EQ(images[0]->ImageWidth, 13);
  EXPECT_TRUE(images[1]->Delayed);
  EXPECT_TRUE(images[2]->Delayed);
  EXPECT_EQ(images[3]->ImageWidth, 11);
  const auto& missing = viewer.Document().MissingImages;
  ASSERT_EQ(missing.size(), 2u);
  EXPECT_EQ(missing[0].first, "LATER.PNG");
  EXPECT_EQ(missing[0].second, images[1]);
  EXPECT_EQ(missing[1].second, images[2]);
  viewer.OnImageRequest = nullptr;

  // A bitmap request's colour becomes the picture's transparent colour.
  QImage given(8, 8, QImage::Format_RGB32);
  given.fill(Qt::blue);
  viewer.OnBitmapRequest = [&](const std::string& src, QImage& bitmap, TColor& colour) {
    if (src != "given.bmp") return;
    bitmap = given;
    colour = 0xFF0000;  // blue
  };
  ASSERT_EQ(viewer.LoadHtmlString("<img src=\"given.bmp\">"), "");
  TImageObj* im = FirstImage(viewer);
  ASSERT_NE(im, nullptr);
  EXPECT_EQ(im->ImageWidth, 8);
  EXPECT_FALSE(im->Mask.isNull());
}

TEST_F(PagesTest, ReaderEventsReachTheHost) {
  std::string command;
  std::vector<std::string> params;
  viewer.OnInclude = [&](const std::string& c, const std::vector<std::string>& p) {
    command = c;
    params = p;
    return std::string("<b>included</b>");
  };
  std::string scriptName, scriptText;
  viewer.OnScript = [&](const std::string& name, const std::string&, const std::string& text) {
    scriptName = name;
    scriptText = text;
  };
  std::vector<std::string> sheets;
  viewer.OnhtStreamRequest = [&](const std::string& src, std::optional<std::string>& stream) {
    sheets.push_back(src);
    if (src == "given.css") stream = std::string("body { background-color: #0000FF }");
  };
  ASSERT_EQ(viewer.LoadHtmlString("<link rel=stylesheet href=\"given.css\"><body><p>a <!--#greet who=you--> b"
                                  "<script name=\"s1\" language=\"js\">x = 1</script>"),
            "");
  EXPECT_EQ(command, "greet");
  EXPECT_EQ(params, (std::vector<std::string>{"who=you"}));
  EXPECT_TRUE(PageText(viewer).contains("included"));
  EXPECT_EQ(scriptName, "s1");
  EXPECT_EQ(scriptText, "x = 1");
  EXPECT_EQ(sheets, (std::vector<std::string>{"given.css"}));
  EXPECT_EQ(Shot().pixelColor(5, 300), QColor(Qt::blue));
}

TEST_F(PagesTest, PanelsAreMadeShownPrintedAndFreedThroughTheHost) {
  std::vector<std::string> created;
  ThvPanel* made = nullptr;
  viewer.OnPanelCreate = [&](const std::string& name, const std::string& type, const std::string& src,
                             ThvPanel& panel) {
    created = {name, type, src};
    made = &panel;
    THTMLViewer::PanelWidget(panel)->resize(60, 40);
  };
  int destroyed = 0;
  viewer.OnPanelDestroy = [&](ThvPanel& panel) {
    EXPECT_EQ(&panel, made);
    ++destroyed;
  };
  viewer.OnPanelPrint = [&](const ThvPanel&, QImage& bitmap) { bitmap.fill(Qt::magenta); };
  ASSERT_EQ(viewer.LoadHtmlString("<p>before <panel name=\"p1\" type=\"clock\" src=\"c.dat\"> after"), "");
  EXPECT_EQ(created, (std::vector<std::string>{"p1", "clock", "c.dat"}));
  ASSERT_NE(made, nullptr);
  QWidget* w = THTMLViewer::PanelWidget(*made);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->parentWidget(), viewer.PaintPanel());
  Shot();
  QApplication::processEvents();  // the paint placed it; the widget follows
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->size(), QSize(60, 40));
  EXPECT_GT(w->x(), 10);

  // Printing asks the host for the panel's picture.
  auto* panel = dynamic_cast<TPanelObj*>(Objects(viewer).at(0));
  ASSERT_NE(panel, nullptr);
  std::unique_ptr<TFloatingObj> copy = panel->Clone();
  QImage page(200, 100, QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    QPainter p(&page);
    static_cast<TPanelObj&>(*copy).PrintPaint(p, 10, 10);
  }
  EXPECT_EQ(page.pixelColor(20, 20), QColor(Qt::magenta));

  ASSERT_EQ(viewer.LoadHtmlString("<p>next page"), "");
  EXPECT_EQ(destroyed, 1);
}

TEST_F(PagesTest, PlainTextFilesShowAsTheyAre) {
  dir.Write("notes.txt", "line <b>one</b>\nline two\n");
  ASSERT_EQ(viewer.LoadPlainTextFile(dir.path() + "notes.txt"), "");
  const QString text = PageText(viewer);
  EXPECT_TRUE(text.contains("line <b>one</b>")) << text.toStdString();
  EXPECT_TRUE(text.contains("line two"));
}

}  // namespace

namespace {

// A page offering a dark look beside its plain one, the dark sheet marked
// DISABLED: the page shows the plain look only, without the dark sheet's
// black page and its large empty box.
TEST_F(PagesTest, ADisabledStyleSheetIsLeftOut) {
  dir.Write("plain.css", "p { color: #0000ff }");
  dir.Write("dark.css", "body { background-color: #000000 } p { color: #ffffff; height: 2000px }");
  const std::string body = "<body><p>Plain words</p><p>More plain words</p>";
  ASSERT_EQ(Load("plain.htm", "<head><link rel=stylesheet href=plain.css></head>" + body), "");
  const QImage plain = Shot();
  ASSERT_EQ(Load("themes.htm",
                 "<head><link rel=stylesheet href=plain.css><link rel=\"stylesheet\" href=\"dark.css\" disabled>"
                 "</head>" +
                     body),
            "");
  const QImage shot = Shot();
  shot.save(QString::fromStdString(testing_support::OutputDir() + "disabled_sheet.png"));
  EXPECT_EQ(shot, plain);
  EXPECT_NE(shot.pixelColor(5, 300), QColor(Qt::black));
  EXPECT_EQ(viewer.verticalScrollBar()->maximum(), 0);
  int blue = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) blue += shot.pixelColor(x, y).blue() > 150 && shot.pixelColor(x, y).red() < 100;
  EXPECT_GT(blue, 20);
}

TEST_F(PagesTest, AChangedStyleSheetIsReadAgain) {
  const std::string page = "<head><link rel=stylesheet href=\"s.css\"></head><body><p>x";
  struct Step {
    const char* sheet;
    bool newTime;
    QColor shows;
  } steps[] = {
      {"body { background-color: #FF0000 }", false, Qt::red},
      // The same text again: the kept sheet serves.
      {"body { background-color: #FF0000 }", false, Qt::red},
      // Another text of the same size, written later.
      {"body { background-color: #0000FF }", true, Qt::blue},
      // A longer text.
      {"body { background-color: #00FF00; color: #000000 }", true, Qt::green},
  };
  QDateTime when = QDateTime::currentDateTime().addSecs(-100);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.sheet);
    dir.Write("s.css", s.sheet);
    if (s.newTime) when = when.addSecs(10);
    QFile f(QString::fromStdString(dir.path() + "s.css"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    f.close();
    ASSERT_EQ(Load("p.htm", page), "");
    EXPECT_EQ(Shot().pixelColor(5, 300), s.shows);
  }
}

}  // namespace
