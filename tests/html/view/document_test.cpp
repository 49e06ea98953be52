#include "html/view/blocks.h"
#include "html/view/controls.h"
#include "html/view/document.h"
#include "html/view/model_builder.h"
#include "html/reader/html_reader.h"
#include "html/reader/symbols.h"
#include "support/testsupport.h"
#include "view_test_util.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// The print copy shares the picture cache and the inline records, copies
// the settings and every item (blocks with their content, sections with
// their text), and keeps lists of its own.
TEST(PrintCopy, SharesTheCacheAndCopiesTheItems) {
  testing_support::TempDir dir;
  dir.Write("bg.png", PngBytes(8, 8, Qt::red));
  TModelBuilder model;
  TSectionList& doc = model.Document();
  doc.ImageFolder = dir.path();
  ReadHtmlDocument(
      "<body background=\"bg.png\"><p>one <span style=\"border: 1px solid\">two</span></p>"
      "<ul><li>item</ul><hr><table border=1 align=center><tr><td>x</td></tr></table>",
      model);
  doc.YOff = 40;
  doc.SelB = 2;
  doc.SelE = 5;
  int w = 0, curs = 0;
  doc.LayoutDocument(0, 600, 400, w, curs);
  ASSERT_NE(doc.GetBackgroundBitmap(), nullptr);
  const int cached = doc.Cache().Count();

  auto copy = TSectionList::CreatePrintCopy(doc);
  EXPECT_TRUE(copy->PrintCopy);
  EXPECT_EQ(&copy->Cache(), &doc.Cache());
  EXPECT_EQ(copy->YOff, 40);
  EXPECT_EQ(copy->SelB, 2);
  EXPECT_EQ(copy->SelE, 5);
  EXPECT_EQ(copy->Background, doc.Background);
  EXPECT_TRUE(copy->BackgroundName.empty());
  EXPECT_EQ(copy->GetBackgroundBitmap(), nullptr);
  ASSERT_EQ(copy->InlineList.Items.size(), doc.InlineList.Items.size());
  EXPECT_EQ(copy->InlineList.StartOf(0, *copy), doc.InlineList.StartOf(0, doc));

  // Same tree of item kinds, new objects bound to the copy.
  std::function<std::string(TCellBasic&, TSectionList*)> kinds = [&](TCellBasic& c, TSectionList* owner) {
    std::string out;
    for (auto& item : c.Items) {
      EXPECT_EQ(item->Document, owner);
      out += item->Kind() + "(";
      if (auto* s = dynamic_cast<TSection*>(item.get())) out += s->BuffS.toStdString();
      if (auto* b = dynamic_cast<TBlock*>(item.get())) {
        EXPECT_EQ(b->MyCell->Document, owner);
        EXPECT_EQ(b->MyCell->OwnerBlock, b);
        out += kinds(*b->MyCell, owner);
      }
      out += ")";
    }
    return out;
  };
  const std::string original = kinds(doc, &doc);
  EXPECT_NE(original.find("table block("), std::string::npos);
  EXPECT_NE(original.find("li "), std::string::npos);
  EXPECT_EQ(kinds(*copy, copy.get()), original);
  EXPECT_NE(copy->Items[0].get(), doc.Items[0].get());

  // The copy lays out on its own, fetching through the shared cache.
  EXPECT_EQ(copy->LayoutDocument(0, 600, 400, w, curs), doc.LayoutDocument(0, 600, 400, w, curs));
  EXPECT_EQ(doc.Cache().Count(), cached);
  EXPECT_TRUE(copy->PositionList.empty());
}

// The body's background picture is fetched once, on first use, and only
// when the body names one; SetBackgroundBitmap starts over.
// Lists nested 20,000 deep: the reader holds the nesting to its cap and
// puts the rest side by side in the innermost list; laying it out three
// times and painting finishes, with the text inside on the page. (The fuzz
// corpus holds the same pages 1,000 deep, slow-deep-*; the 20,000-deep ones
// lie in fuzz/slow/html_reader/, run once each under the sanitizers, as
// the page fuzzer takes about 5 s over each.)
TEST(DeepPages, TwentyThousandNestedListsLayOutAndPaint) {
  for (const char* open : {"<ul><li>", "<dl><dd>"}) {
    SCOPED_TRACE(open);
    std::string page;
    for (int i = 0; i < 20000; ++i) page += open;
    page += "deep";
    TModelBuilder model;
    ReadHtmlDocument(page, model);
    TSectionList& doc = model.Document();
    int height = 0;
    for (int width : {993, 640, 993}) {
      int w = 0, curs = 0;
      height = doc.LayoutDocument(0, width, 768, w, curs);
    }
    EXPECT_GT(height, 0);
    const std::vector<TSection*> sections = SectionsIn(doc);
    const auto deep = std::find_if(sections.begin(), sections.end(), [](TSection* s) {
      return s->BuffS.toStdString().find("deep") != std::string::npos;
    });
    ASSERT_NE(deep, sections.end());
    EXPECT_GE((*deep)->YPos, 0);
    EXPECT_LT((*deep)->YPos, height);
    QImage window(993, 768, QImage::Format_RGB32);
    QPainter p(&window);
    doc.SetYOffset(height - 768);
    doc.PaintDocument(p, QRect(0, 0, 993, 768), 993, 0, 0, 0, 0);
  }
}

TEST(BackgroundBitmap, FetchedOnceOnFirstUse) {
  testing_support::TempDir dir;
  dir.Write("bg.png", PngBytes(4, 6, Qt::green));
  TSectionList doc;
  doc.ImageFolder = dir.path();
  EXPECT_EQ(doc.GetBackgroundBitmap(), nullptr);  // no name
  EXPECT_FALSE(doc.BackgroundFetched);
  PositionRec x, y;
  x.PosType = bCenter;
  doc.SetBackgroundBitmap("bg.png", x, y);
  EXPECT_EQ(doc.Cache().Count(), 0);  // not yet
  const QImage* first = doc.GetBackgroundBitmap();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->size(), QSize(4, 6));
  EXPECT_EQ(doc.BackgroundPosX.PosType, bCenter);
  // Asked again: the same bitmap, no second fetch even when the file went.
  dir.Write("bg.png", "");
  EXPECT_EQ(doc.GetBackgroundBitmap(), first);
  EXPECT_EQ(doc.Cache().Count(), 1);
  // A missing picture is asked for once, then given up.
  doc.SetBackgroundBitmap("missing.png", x, y);
  EXPECT_EQ(doc.GetBackgroundBitmap(), nullptr);
  EXPECT_TRUE(doc.BackgroundFetched);
  dir.Write("missing.png", PngBytes(2, 2, Qt::blue));
  EXPECT_EQ(doc.GetBackgroundBitmap(), nullptr);
}

// What the viewer's hooks see of panels and form controls: panels are made
// through the host, controls are parked off the panel after a layout, and
// after a scroll the panels the next paint did not place hide. Nothing
// moves while painting; a print copy parks nothing.
class RecordingHost : public TPanelHost {
 public:
  std::vector<std::string> events;
  void PanelCreate(const std::string& name, ThvPanel& panel, const std::string& source,
                   const std::string& type) override {
    events.push_back("create " + name + " " + source + " " + type);
    panel.Bounds.setWidth(panel.Bounds.width() + 10);
  }
  void PanelFree(ThvPanel& panel) override { events.push_back("free " + panel.Name); }
  void PanelChanged(ThvPanel& panel) override {
    events.push_back("change " + panel.Name + (panel.Visible ? " shown" : " hidden"));
  }
  bool PanelPrint(const ThvPanel&, QImage& into) override {
    into.fill(Qt::yellow);
    return true;
  }
};

TEST(Controls, PanelsAndControlsAreParkedAfterLayoutAndScroll) {
  RecordingHost host;
  std::vector<std::string> controls;
  {
    TModelBuilder model;
    TSectionList& doc = model.Document();
    doc.PanelHost = &host;
    doc.ControlChanged = [&](TFormControlObj& c) {
      controls.push_back(c.Name + (c.Visible ? " visible" : "") + " @" + std::to_string(c.Bounds.left()));
    };
    ReadHtmlDocument(
        "<p>a <panel name=one src=x.swf type=flash width=40 height=30 ratio=0.5>"
        " b <panel name=two width=50%></p>"
        "<form><input name=ed><input type=hidden name=h value=1><input type=file name=f></form>",
        model);
    ASSERT_EQ(doc.PanelList.size(), 2u);
    TPanelObj* one = doc.PanelList[0];
    TPanelObj* two = doc.PanelList[1];
    EXPECT_EQ(host.events[0], "create one x.swf flash");
    EXPECT_EQ(one->ObjWidth, 50);  // the host's size
    EXPECT_EQ(one->ObjHeight, 30);
    EXPECT_EQ(doc.FormControlList.size(), 4u);  // the file input has its button

    int w = 0, curs = 0;
    host.events.clear();
    doc.LayoutDocument(0, 600, 400, w, curs);
    one->Layout(600);
    two->Layout(600);
    EXPECT_EQ(one->ObjHeight, 25);  // the ratio of the width
    EXPECT_EQ(two->ObjWidth, 300);
    // Parked after the layout: every control with a window, hidden inputs not.
    // The file input's button has no name of its own.
    EXPECT_EQ(controls, (std::vector<std::string>{"ed visible @-4000", "f visible @-4000", " visible @-4000"}));
    EXPECT_TRUE(host.events.empty());  // no panel was shown or scrolled yet

    // A scroll, then a paint that places the first panel only.
    controls.clear();
    doc.SetYOffset(100);
    EXPECT_TRUE(doc.ControlsNeedPlacing);
    QImage canvas(600, 400, QImage::Format_RGB32);
    {
      QPainter p(&canvas);
      doc.PaintDocument(p, QRect(0, 0, 600, 400), 6000, 0, 0, 0, 0);
      one->Place(15, 25);
    }
    EXPECT_TRUE(host.events.empty());  // nothing moved inside the paint
    EXPECT_TRUE(controls.empty());
    doc.PlaceControls();
    EXPECT_EQ(host.events, (std::vector<std::string>{"change one shown", "change two hidden"}));
    EXPECT_EQ(one->Panel.Bounds.topLeft(), QPoint(15, 25));
    EXPECT_FALSE(doc.ControlsNeedPlacing);
    EXPECT_EQ(controls.size(), 3u);

    // The print copy's panels print through the host; a cleared show flag
    // prints nothing; the copy parks nothing.
    auto copy = TSectionList::CreatePrintCopy(doc);
    EXPECT_TRUE(copy->PanelList.empty());
    controls.clear();
    host.events.clear();
    copy->LayoutDocument(0, 600, 400, w, curs);
    copy->PlaceControls();
    EXPECT_TRUE(controls.empty());
    EXPECT_TRUE(host.events.empty());
    auto printed = one->Clone();
    auto* panelCopy = static_cast<TPanelObj*>(printed.get());
    QImage page(200, 100, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
      QPainter p(&page);
      panelCopy->PrintPaint(p, 5, 5);
    }
    EXPECT_EQ(page.pixelColor(10, 10), QColor(Qt::yellow));
    panelCopy->Panel.ShowIt = false;
    page.fill(Qt::white);
    {
      QPainter p(&page);
      panelCopy->PrintPaint(p, 5, 5);
    }
    EXPECT_EQ(page.pixelColor(10, 10), QColor(Qt::white));

    // The reader restarting the body empties the lists without freeing.
    host.events.clear();
    doc.ClearControlAndPanelLists();
    EXPECT_TRUE(doc.PanelList.empty());
    EXPECT_TRUE(doc.FormControlList.empty());
    EXPECT_TRUE(host.events.empty());
    // The forms stay with their data.
    auto snapshot = doc.FormDataSnapshot();
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(*snapshot, (std::vector<std::vector<std::string>>{{"ed=", "h=1", "f="}}));
  }
  // Freed with the document, through the host.
  EXPECT_EQ(std::count(host.events.begin(), host.events.end(), "free one"), 1);
}

// The widgets of a long form come up on a shown panel, which is shown again
// after them, and the keyboard focus stays where it was, inside the panel
// or out of it. Off the panel a widget takes no updates; one a paint
// placed does.
TEST(Controls, WidgetsOfALongFormComeUpOnTheShownPanel) {
  std::string page = "<form>";
  for (int i = 0; i < 40; ++i) page += "<p><input name=f" + std::to_string(i) + ">";
  for (const bool focusInPanel : {false, true}) {
    SCOPED_TRACE(focusInPanel ? "focus in the panel" : "focus beside it");
    QWidget window;
    window.resize(620, 400);
    QWidget panel(&window);
    panel.setGeometry(0, 0, 600, 400);
    // Not controls of the page: the one with the focus, and one beside the
    // panel that Qt would hand the focus to if the panel hid with it.
    QLineEdit other(focusInPanel ? &panel : &window);
    other.setGeometry(0, 390, 10, 10);
    QLineEdit beside(&window);
    beside.setGeometry(605, 0, 10, 10);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &other);

    TModelBuilder model;
    TSectionList& doc = model.Document();
    doc.ControlParent = &panel;
    ReadHtmlDocument(page, model);
    int w = 0, curs = 0;
    doc.LayoutDocument(0, 600, 400, w, curs);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), &other);
    ASSERT_EQ(doc.FormControlList.size(), 40u);
    for (TFormControlObj* c : doc.FormControlList) {
      ASSERT_NE(c->Widget, nullptr);
      EXPECT_TRUE(c->Widget->isVisible()) << c->Name;
      EXPECT_FALSE(c->Widget->updatesEnabled()) << c->Name;  // no paint placed it yet
    }

    QImage canvas(600, 400, QImage::Format_RGB32);
    {
      QPainter p(&canvas);
      doc.PaintDocument(p, QRect(0, 0, 600, 400), 6000, 0, 0, 0, 0);
    }
    doc.PlaceControls();
    int placed = 0;
    for (TFormControlObj* c : doc.FormControlList) {
      EXPECT_EQ(c->Widget->updatesEnabled(), c->Shown) << c->Name;
      EXPECT_EQ(c->Widget->geometry().left() < 0, !c->Shown) << c->Name;
      placed += c->Shown;
    }
    EXPECT_GT(placed, 0);
    EXPECT_LT(placed, 40);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), &other);
  }
}

// Without a host a printed panel is a black-framed box in its colour.
TEST(Controls, PanelPrintsAsAFramedBoxWithoutAHost) {
  TAttributeList a;
  a.Add(std::make_unique<TAttribute>(sy::Alt, 0, "ALT", "Film"));
  a.Add(std::make_unique<TAttribute>(sy::Width, 80, "WIDTH", "80"));
  a.Add(std::make_unique<TAttribute>(sy::Height, 60, "HEIGHT", "60"));
  TPanelObj panel(nullptr, 0, a);
  panel.Panel.Color = 0x00FF00;  // green as a colour value
  auto copy = panel.Clone();
  QImage page(120, 100, QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    QPainter p(&page);
    static_cast<TPanelObj*>(copy.get())->PrintPaint(p, 10, 10);
  }
  EXPECT_EQ(page.pixelColor(10, 10), QColor(Qt::black));  // the frame
  EXPECT_EQ(page.pixelColor(12, 12), QColor(0, 255, 0));  // the panel's colour
  EXPECT_EQ(page.pixelColor(95, 75), QColor(Qt::white));  // outside it
}

// Placeholders: a control holds one character 2, a file input two without
// a break between them, a hidden input none, an image input its picture;
// all move with the deletions of Finish, and a section of controls only
// stays.
TEST(Controls, FormControlPlaceholdersInTheSection) {
  TModelBuilder model;
  ReadHtmlDocument(
      "<form><p>   <input name=a>  <input type=hidden name=h>  <input type=file name=f>"
      "<input type=image src=x.png name=i></p><p><select name=s><option>1</select></p></form>",
      model);
  TSectionList& doc = model.Document();
  const std::vector<TSection*> sections = SectionsIn(doc);
  ASSERT_EQ(sections.size(), 2u);
  TSection& s = *sections[0];
  EXPECT_EQ(s.BuffS, QString::fromUtf16(u"\u0002 \u0002\u0002\u0004"));
  EXPECT_EQ(s.BreakFlags().substr(2, 2), "nn");
  ASSERT_EQ(s.FormControls().size(), 3u);
  for (TFormControlObj* c : s.FormControls()) EXPECT_EQ(s.BuffS[c->Pos], QChar(FormControlChar)) << c->Name;
  EXPECT_EQ(s.FormControls()[1]->Partner, s.FormControls()[2]);
  EXPECT_EQ(sections[1]->BuffS, QString(QChar(FormControlChar)));
  EXPECT_EQ(doc.FormControlList.size(), 6u);  // the hidden and the image input too, unplaced
}

// A control with a border style is an inline element from its place on.
TEST(Controls, BorderedControlIsAnInlineElement) {
  TModelBuilder model;
  ReadHtmlDocument("<p>a <input name=e style=\"border: 2px solid red\"> b</p>", model);
  TSectionList& doc = model.Document();
  int w = 0, curs = 0;
  doc.LayoutDocument(0, 600, 400, w, curs);
  ASSERT_EQ(doc.InlineList.Items.size(), 1u);
  const std::vector<TSection*> sections = SectionsIn(doc);
  ASSERT_EQ(sections.size(), 1u);
  const int start = doc.InlineList.StartOf(0, doc) - sections[0]->StartCurs;
  EXPECT_EQ(sections[0]->BuffS[start], QChar(FormControlChar));
}

// Table blocks and their captions: the block reads the table's attributes
// and takes the table's width rules; the table itself comes later, so its
// content is empty.
TEST(TableBlocks, AttributesAndWidths) {
  TSectionList doc;
  TBlockStyle style;
  style.Tag = "table";
  for (int i = BorderTopStyle; i <= BorderLeftStyle; ++i) style.Box[i] = std::string("none");
  using Attrs = std::vector<std::pair<TSymbol, std::string>>;
  struct Case {
    const char* name;
    Attrs a;
    int border;
    int floatSide, justify, width, marginLeft, hspace, vspace;
  };
  const Case cases[] = {
      {"auto width centred", {{sy::Align, "center"}}, 0, 0, 2, 0, 300, 0, 0},
      {"percent", {{sy::Width, "50%"}}, 0, 0, 0, 300, 0, 0, 0},
      {"pixels less the table border", {{sy::Width, "200"}}, 2, 0, 0, 196, 0, 0, 0},
      {"left float with spaces",
       {{sy::Align, "left"}, {sy::HSpace, "-60"}, {sy::VSpace, "300"}},
       0,
       5,
       0,
       0,
       40,
       40,
       200},
  };
  for (const auto& c : cases) {
    TAttributeList a;
    for (const auto& [sym, text] : c.a) a.Add(std::make_unique<TAttribute>(sym, std::atoi(text.c_str()), "", text));
    TTableBlock t(&doc, &doc, style, a, c.border);
    EXPECT_EQ(t.FloatLR, c.floatSide) << c.name;
    EXPECT_EQ(static_cast<int>(t.Justify), c.justify) << c.name;
    EXPECT_EQ(t.HSpace, c.hspace) << c.name;
    EXPECT_EQ(t.VSpace, c.vspace) << c.name;
    EXPECT_EQ(t.TableBorder, c.border > 0) << c.name;
    int mw = 0, cur = 0;
    t.Layout(0, 0, 0, 0, 600, 400, doc.OwnIndent, mw, cur);
    EXPECT_EQ(t.NewWidth, c.width) << c.name;
    EXPECT_EQ(t.MargArray[MarginLeft], c.marginLeft) << c.name;
    if (c.floatSide) {
      EXPECT_EQ(t.ZOrder, 1) << c.name;
      EXPECT_EQ(t.TopMargin, 200) << c.name;
    }
  }
}

// The reader's tables become table blocks, with their captions in a
// table-and-caption block above or below them; the table's own cells stay
// out of the document until tables exist.
TEST(TableBlocks, BuiltFromTheReader) {
  TModelBuilder model;
  ReadHtmlDocument(
      "<p>a</p><table align=center><caption align=bottom>Cap</caption><tr><td>x</td></tr></table>"
      "<table><tr><td>y</td></tr></table>",
      model);
  EXPECT_EQ(model.TreeDump(),
            "document\n"
            "  body default margins=10,10\n"
            "    block p\n"
            "      text a\n"
            "    table and caption below\n"
            "      table block depth=1\n"
            "      caption caption\n"
            "        text Cap\n"
            "    table block depth=1\n");
  auto* body = dynamic_cast<TBlock*>(model.Document().Items[0].get());
  ASSERT_NE(body, nullptr);
  auto* both = dynamic_cast<TTableAndCaptionBlock*>(body->MyCell->Items[1].get());
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(both->Justify, TTableJustify::Center);
  EXPECT_TRUE(both->TableBlock->HasCaption);
  EXPECT_EQ(both->MyCell->Items.back().get(), both->CaptionBlock);
}

}  // namespace
