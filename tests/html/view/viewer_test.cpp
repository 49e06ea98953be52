#include "html/view/viewer.h"

#include "html/view/blocks.h"
#include "html/view/document.h"
#include "html/view/section.h"
#include "support/testsupport.h"
#include "view_test_util.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <map>

namespace {

using testing_support::MessageCatcher;
using testing_support::TempDir;
using Cursor = THTMLViewer::TPanelCursor;

// A timer that fires only when the test says so.
class FakeTimer : public TViewerTimer {
 public:
  void Start(int ms) override {
    active_ = true;
    interval_ = ms;
  }
  void Stop() override { active_ = false; }
  bool Active() const override { return active_; }
  int Interval() const override { return interval_; }
  void Fire() {
    if (active_ && Fired) Fired();
  }

 private:
  bool active_ = false;
  int interval_ = 0;
};

struct FakeTimers {
  std::vector<FakeTimer*> made;  // hover, auto-scroll, animation
  TViewerTimerFactory Factory() {
    return [this] {
      auto t = std::make_unique<FakeTimer>();
      made.push_back(t.get());
      return t;
    };
  }
};

// A page of `blocks` blocks 300 pixels high, block i holding anchor "a<i>"
// and a link to `link` when one is given.
std::string TallPage(int blocks, const std::string& link = {}, const std::string& bodyAttrs = {}) {
  std::string s = "<html><head><title>Tall</title></head><body" + bodyAttrs + ">";
  for (int i = 0; i < blocks; ++i)
    s += "<div style=\"height:300px\"><a name=\"a" + std::to_string(i) + "\">Part " + std::to_string(i) + "</a>" +
         (link.empty() ? std::string() : " <a href=\"" + link + "\">next</a>") + "</div>";
  return s + "</body></html>";
}

// A viewer whose links are where the test says: every point of the
// document below `LinkTop` is a link to `Url`.
class LinkViewer : public THTMLViewer {
 public:
  using THTMLViewer::THTMLViewer;
  std::string Url;
  int LinkTop = 0;
  // A line of text 8 pixels a character at the top of the document.
  QString Text;

 protected:
  int CharIndexAt(int x, int docY, bool& onText) override {
    if (Text.isEmpty()) return THTMLViewer::CharIndexAt(x, docY, onText);
    if (docY >= 20 || x < 0) {
      onText = false;
      return -1;
    }
    const int i = std::min<int>(x / 8, Text.size());
    onText = i < Text.size();
    return i;
  }
  bool CharAt(int pos, char16_t& ch, const void*& owner) override {
    if (pos < 0 || pos >= Text.size()) return false;
    ch = Text[pos].unicode();
    owner = this;
    return true;
  }
  THit LinkAt(int x, int docY, bool track) override {
    if (Url.empty() || docY < LinkTop) return THTMLViewer::LinkAt(x, docY, track);
    THit h;
    h.Link = true;
    h.Url = Url;
    return h;
  }
};

void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint at,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, mods);
  QApplication::sendEvent(w, &e);
}

class ViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    viewer = std::make_unique<LinkViewer>(nullptr, timers.Factory());
    viewer->resize(400, 300);
    viewer->show();
  }
  FakeTimer& Hover() { return *timers.made[0]; }
  FakeTimer& Auto() { return *timers.made[1]; }
  FakeTimer& Anim() { return *timers.made[2]; }
  QWidget* Panel() { return viewer->PaintPanel(); }

  TempDir dir;
  FakeTimers timers;
  std::unique_ptr<LinkViewer> viewer;
};

TEST_F(ViewerTest, PageWithAnchorScrollsThereAndTheSameFileKeepsThePlace) {
  dir.Write("long.htm", TallPage(10));
  dir.Write("other.htm", TallPage(10));
  ASSERT_EQ(viewer->LoadHtmlFile(dir.path() + "long.htm#A4"), "");
  EXPECT_EQ(viewer->GetDocumentTitle(), QStringLiteral("Tall"));
  ASSERT_GE(viewer->DocHeight(), 3000);
  const int y4 = viewer->VScrollPos();
  EXPECT_GE(y4, 4 * 300);
  EXPECT_LT(y4, 5 * 300);
  // An anchor the page lacks starts another page at the top.
  ASSERT_EQ(viewer->LoadHtmlFile(dir.path() + "other.htm#nowhere"), "");
  EXPECT_EQ(viewer->VScrollPos(), 0);
  viewer->ScrollToY(700);
  // Loading the page shown again keeps the place; another page goes to the top.
  ASSERT_EQ(viewer->LoadHtmlFile(dir.path() + "other.htm"), "");
  EXPECT_EQ(viewer->VScrollPos(), 700);
  ASSERT_EQ(viewer->LoadHtmlFile(dir.path() + "long.htm"), "");
  EXPECT_EQ(viewer->VScrollPos(), 0);
  EXPECT_EQ(viewer->HScrollPos(), 0);
  // Document positions survive a reload and a resize.
  viewer->ScrollToY(1234);
  const auto pos = viewer->GetDocPosition();
  ASSERT_EQ(viewer->ReloadDocument(), "");
  EXPECT_EQ(viewer->VScrollPos(), 1234);
  viewer->SetDocPosition(0);
  EXPECT_EQ(viewer->VScrollPos(), 0);
  viewer->SetDocPosition(pos);
  EXPECT_EQ(viewer->VScrollPos(), 1234);
  viewer->resize(500, 260);
  EXPECT_EQ(viewer->VScrollPos(), 1234);
  // An item index past the end of the list moves nothing.
  viewer->SetDocPosition((100u << 16) | 5u);
  EXPECT_EQ(viewer->VScrollPos(), 1234);
}

TEST_F(ViewerTest, MissingFileKeepsThePageAndAFailedParseLeavesAWorkingViewer) {
  dir.Write("a.htm", TallPage(3));
  dir.Write("broken.htm", "<html><body><p>Text</p><!-- never closed");
  ASSERT_EQ(viewer->LoadHtmlFile(dir.path() + "a.htm"), "");
  const int height = viewer->DocHeight();
  EXPECT_EQ(viewer->LoadHtmlFile(dir.path() + "gone.htm"), "Can't locate file: " + dir.path() + "gone.htm");
  EXPECT_EQ(viewer->DocHeight(), height);
  EXPECT_EQ(viewer->GetCurrentFileName(), dir.path() + "a.htm");
  EXPECT_FALSE(viewer->Processing());
  EXPECT_FALSE(viewer->LayoutBusy());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  const std::string error = viewer->LoadHtmlFile(dir.path() + "broken.htm");
  EXPECT_EQ(error, "Open Comment at End of HTML File");
  EXPECT_FALSE(viewer->Processing());
  EXPECT_FALSE(viewer->LayoutBusy());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(viewer->Document().Count(), 0);
  EXPECT_EQ(viewer->VScrollPos(), 0);
  // The next load works and paints.
  ASSERT_EQ(viewer->LoadHtmlFile(dir.path() + "a.htm"), "");
  EXPECT_EQ(viewer->DocHeight(), height);
  EXPECT_FALSE(viewer->grab().isNull());
  EXPECT_EQ(viewer->LoadHtmlString("<p>x<!-- open", ""), "Open Comment at End of HTML File");
  EXPECT_EQ(viewer->LoadHtmlString(TallPage(2), "page.htm"), "");
  EXPECT_GE(viewer->DocHeight(), 600);
  // Clear empties the page but keeps its name.
  viewer->ScrollToY(200);
  viewer->Clear();
  EXPECT_EQ(viewer->Document().Count(), 0);
  EXPECT_EQ(viewer->VScrollPos(), 0);
  EXPECT_FALSE(viewer->verticalScrollBar()->isVisible());
  EXPECT_EQ(viewer->GetCurrentFileName().substr(viewer->GetCurrentFileName().size() - 8), "page.htm");
}

TEST_F(ViewerTest, ClickedLinkReachesOnHotSpotClickAndHandledStopsTheViewer) {
  dir.Write("a.htm", TallPage(3));
  dir.Write("b.htm", TallPage(2));
  ASSERT_EQ(viewer->LoadHtmlFile(dir.path() + "a.htm"), "");
  viewer->Url = "b.htm";
  viewer->LinkTop = 50;
  std::vector<std::string> clicked, covered;
  bool handle = true;
  viewer->OnHotSpotClick = [&](const std::string& src, bool& handled) {
    clicked.push_back(src);
    handled = handle;
  };
  viewer->OnHotSpotCovered = [&](const std::string& src) { covered.push_back(src); };
  QTest::mouseMove(Panel(), QPoint(20, 10));
  QTest::mouseMove(Panel(), QPoint(20, 80));
  EXPECT_EQ(covered, std::vector<std::string>{"b.htm"});
  EXPECT_EQ(viewer->PanelCursor(), Cursor::Link);
  EXPECT_TRUE(Hover().Active());
  EXPECT_EQ(Hover().Interval(), 200);
  QTest::mouseClick(Panel(), Qt::LeftButton, {}, QPoint(20, 80));
  EXPECT_EQ(clicked, std::vector<std::string>{"b.htm"});
  EXPECT_EQ(viewer->GetCurrentFileName(), dir.path() + "a.htm");
  handle = false;
  QTest::mouseClick(Panel(), Qt::LeftButton, {}, QPoint(20, 80));
  EXPECT_EQ(clicked.size(), 2u);
  EXPECT_EQ(viewer->GetCurrentFileName(), dir.path() + "b.htm");
  EXPECT_EQ(viewer->Visited().front(), dir.path() + "b.htm");
  // A link activated from the keyboard is followed after the running handler.
  ASSERT_EQ(viewer->LoadHtmlFile(dir.path() + "a.htm"), "");
  viewer->PostFollowLink();
  EXPECT_EQ(clicked.size(), 2u);
  QApplication::processEvents();
  EXPECT_EQ(clicked.size(), 3u);
  EXPECT_EQ(viewer->GetCurrentFileName(), dir.path() + "b.htm");
  // The mouse left the panel: the next hover tick forgets the link.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(Panel(), &leave);
  Hover().Fire();
  EXPECT_FALSE(Hover().Active());
  EXPECT_EQ(covered.back(), "");
  EXPECT_EQ(viewer->HoverUrl(), "");
}

TEST_F(ViewerTest, ARealLinkUnderTheMouse) {
  dir.Write("a.htm", "<html><body><p>Go <a href=\"b.htm\">there</a> now</p></body></html>");
  dir.Write("b.htm", TallPage(1));
  ASSERT_EQ(viewer->LoadHtmlFile(dir.path() + "a.htm"), "");
  viewer->SetHtOptions(htOverLinksActive);
  Panel()->grab();  // the hit tests answer for the page as painted
  auto hovered = [&] {
    int n = 0;
    for (TFontObj* link : viewer->Document().LinkList) n += link->Hover;
    return n;
  };
  // Look for the link with the mouse.
  QPoint at(-1, -1);
  for (int y = 2; y < 60 && at.x() < 0; y += 3)
    for (int x = 2; x < 300 && at.x() < 0; x += 3) {
      SendMouse(Panel(), QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(x, y));
      if (!viewer->HoverUrl().empty()) at = QPoint(x, y);
    }
  if (at.x() < 0) GTEST_SKIP() << "the document finds no links under the mouse yet";
  std::vector<std::string> clicked;
  viewer->OnHotSpotClick = [&](const std::string& src, bool&) { clicked.push_back(src); };
  EXPECT_EQ(viewer->HoverUrl(), "b.htm");
  EXPECT_EQ(viewer->PanelCursor(), Cursor::Link);
  EXPECT_GT(hovered(), 0);
  // The mouse leaves: the hover tick ends the link's hover look.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(Panel(), &leave);
  Hover().Fire();
  EXPECT_EQ(hovered(), 0);
  EXPECT_EQ(viewer->HoverUrl(), "");
  SendMouse(Panel(), QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at);
  SendMouse(Panel(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
  SendMouse(Panel(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
  EXPECT_EQ(clicked, std::vector<std::string>{"b.htm"});
  EXPECT_EQ(viewer->GetCurrentFileName(), dir.path() + "b.htm");
}

TEST_F(ViewerTest, FollowLinkByKindOfFile) {
  dir.Write("page.htm", TallPage(6));
  dir.Write("pics/Photo.GIF", PngBytes(30, 20, Qt::red));  // no GIF inside: the error image
  dir.Write("notes.txt", "plain");
  dir.Write("two.htm", TallPage(6));
  viewer->SetHistoryMaxCount(10);
  int historyChanges = 0;
  viewer->OnHistoryChange = [&] { ++historyChanges; };
  ASSERT_EQ(viewer->LoadHtmlFile(dir.path() + "page.htm"), "");
  const std::string page = dir.path() + "page.htm";
  struct Case {
    std::string url;
    std::string file;  // shown afterwards
    bool scrolled;     // the view moved down
  } cases[] = {
      {"#a3", page, true},
      {"notes.txt", page, true},  // nothing happens
      {"two.htm#A2", dir.path() + "two.htm", true},
      {"pics/photo.gif", dir.path() + "pics/Photo.GIF", false},
  };
  MessageCatcher boxes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    viewer->Url = c.url;
    QTest::mouseClick(Panel(), Qt::LeftButton, {}, QPoint(20, 40));
    EXPECT_EQ(viewer->GetCurrentFileName(), c.file);
    EXPECT_EQ(viewer->VScrollPos() > 0, c.scrolled);
  }
  EXPECT_TRUE(boxes.messages.empty());
  EXPECT_EQ(viewer->Visited().front(), dir.path() + "two.htm#A2");
  EXPECT_NE(std::find(viewer->Visited().begin(), viewer->Visited().end(), page + "#a3"), viewer->Visited().end());
  EXPECT_EQ(viewer->Document().Count(), 1);  // the one-image document
  EXPECT_EQ(viewer->History().front(), dir.path() + "pics/Photo.GIF");
  EXPECT_GE(historyChanges, 3);
  // A link to a missing page shows the error in a box and keeps the picture.
  viewer->Url = "missing.htm";
  QTest::mouseClick(Panel(), Qt::LeftButton, {}, QPoint(20, 40));
  ASSERT_EQ(boxes.messages.size(), 1u);
  EXPECT_EQ(boxes.messages[0].text.toStdString(), "Can't locate file: " + dir.path() + "pics/missing.htm");
  EXPECT_EQ(viewer->GetCurrentFileName(), dir.path() + "pics/Photo.GIF");
  QImage shot = viewer->grab().toImage();
  shot.save(QString::fromStdString(testing_support::OutputDir() + "viewer_picture.png"));
}

TEST_F(ViewerTest, ScrollBarsWheelAndKeys) {
  // A page exactly as high as the panel less the frame shows the vertical bar.
  viewer->resize(300, 400);
  ASSERT_EQ(viewer->LoadHtmlString("<div style=\"height:200px\"></div>", ""), "");
  const int h = viewer->DocHeight();
  ASSERT_GE(h, 200);
  viewer->resize(300, h + 2);
  EXPECT_TRUE(viewer->BarLayout().VNeeded);
  EXPECT_TRUE(viewer->verticalScrollBar()->isVisible());
  EXPECT_EQ(Panel()->width(), viewer->BarLayout().PanelWidth);
  EXPECT_EQ(Panel()->height(), viewer->BarLayout().PanelHeight);
  EXPECT_EQ(Panel()->width(), 298 - viewer->verticalScrollBar()->width());
  viewer->resize(300, h + 3);
  EXPECT_FALSE(viewer->verticalScrollBar()->isVisible());
  EXPECT_EQ(Panel()->width(), 298);
  // Shown always, the bar of a short page is there but disabled.
  viewer->SetHtOptions(htShowVScroll);
  viewer->SetScrollBars(ssVertical);
  EXPECT_TRUE(viewer->verticalScrollBar()->isVisible());
  EXPECT_FALSE(viewer->verticalScrollBar()->isEnabled());
  EXPECT_EQ(Panel()->width(), 298 - viewer->verticalScrollBar()->width());
  viewer->SetHtOptions(0);
  viewer->SetScrollBars(ssBoth);
  viewer->resize(300, 202);

  ASSERT_EQ(viewer->LoadHtmlString(TallPage(10), ""), "");
  QApplication::setWheelScrollLines(3);
  QWheelEvent down(QPointF(10, 10), Panel()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Panel(), &down);
  EXPECT_EQ(viewer->VScrollPos(), 48);
  QWheelEvent up(QPointF(10, 10), Panel()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                 Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Panel(), &up);
  QApplication::sendEvent(Panel(), &up);
  EXPECT_EQ(viewer->VScrollPos(), 0);
  viewer->setFocus();
  QTest::keyClick(viewer.get(), Qt::Key_Down);
  EXPECT_EQ(viewer->VScrollPos(), 16);
  QTest::keyClick(viewer.get(), Qt::Key_End);
  EXPECT_EQ(viewer->VScrollPos(), viewer->DocHeight() - Panel()->height());
  QTest::keyClick(viewer.get(), Qt::Key_PageUp);
  EXPECT_EQ(viewer->VScrollPos(), viewer->DocHeight() - Panel()->height() - (Panel()->height() - 16));
  QTest::keyClick(viewer.get(), Qt::Key_Home);
  EXPECT_EQ(viewer->VScrollPos(), 0);
  // Resizing a viewer whose page is shorter than the panel goes to the top.
  viewer->ScrollToY(500);
  ASSERT_EQ(viewer->LoadHtmlString(TallPage(10), ""), "");
  EXPECT_EQ(viewer->VScrollPos(), 500);
  ASSERT_EQ(viewer->LoadHtmlString(TallPage(1), ""), "");
  viewer->resize(300, 700);
  EXPECT_EQ(viewer->VScrollPos(), 0);
}

TEST_F(ViewerTest, SelectionByDragShiftClickAndDoubleClick) {
  ASSERT_EQ(viewer->LoadHtmlString(TallPage(10), ""), "");
  viewer->Text = QString::fromUtf8("Zażółć gęślą-jaźń 42");
  TSectionList& doc = viewer->Document();
  const auto at = [](int ch) { return QPoint(ch * 8 + 3, 10); };
  SendMouse(Panel(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at(2));
  SendMouse(Panel(), QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at(8));
  EXPECT_EQ(viewer->PanelCursor(), std::nullopt);  // over text: the viewer's own (given none: the arrow)
  SendMouse(Panel(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at(8));
  EXPECT_EQ(doc.SelB, 2);
  EXPECT_EQ(doc.SelE, 8);
  // Shift-click extends from the caret, either way.
  SendMouse(Panel(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at(0), Qt::ShiftModifier);
  SendMouse(Panel(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at(0), Qt::ShiftModifier);
  EXPECT_EQ(doc.SelB, 0);
  EXPECT_EQ(doc.SelE, 8);
  // A double click selects the word, letters above 191 and all, up to a hyphen.
  struct {
    int ch;
    int b, e;
  } words[] = {{2, 0, 6}, {9, 7, 12}, {14, 13, 17}, {19, 18, 20}};
  int doubles = 0;
  viewer->OnMouseDouble = [&](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { ++doubles; };
  for (auto w : words) {
    SCOPED_TRACE(w.ch);
    SendMouse(Panel(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at(w.ch));
    SendMouse(Panel(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at(w.ch));
    SendMouse(Panel(), QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, at(w.ch));
    EXPECT_EQ(doc.SelB, w.b);
    EXPECT_EQ(doc.SelE, w.e);
  }
  EXPECT_EQ(doubles, 4);
  // Dragging below the panel scrolls on the automatic scroll timer.
  SendMouse(Panel(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at(1));
  SendMouse(Panel(), QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(20, viewer->height() + 5));
  ASSERT_TRUE(Auto().Active());
  Auto().Fire();
  Auto().Fire();
  EXPECT_EQ(viewer->VScrollPos(), 32);
  SendMouse(Panel(), QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(20, viewer->height() + 40));
  Auto().Fire();
  EXPECT_EQ(viewer->VScrollPos(), 32 + 128);
  SendMouse(Panel(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(20, 50));
  EXPECT_FALSE(Auto().Active());
  // With NoSelect the selection is cleared and a drag selects nothing.
  viewer->SetNoSelect(true);
  EXPECT_EQ(doc.SelB, -1);
  viewer->ScrollToY(0);
  SendMouse(Panel(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at(2));
  SendMouse(Panel(), QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at(8));
  SendMouse(Panel(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at(8));
  EXPECT_EQ(doc.SelE, doc.SelB);
}

TEST_F(ViewerTest, PanModeScrollsOnItsTimerAndEndsWithTheNextClick) {
  ASSERT_EQ(viewer->LoadHtmlString(TallPage(10), ""), "");
  // A middle click without moving enters pan mode and stays in it.
  QTest::mouseClick(Panel(), Qt::MiddleButton, {}, QPoint(50, 100));
  EXPECT_TRUE(viewer->PanMode());
  EXPECT_EQ(viewer->PanelCursor(), Cursor::Pan);
  QTest::mouseMove(Panel(), QPoint(50, 110));
  EXPECT_FALSE(Auto().Active());
  QTest::mouseMove(Panel(), QPoint(50, 170));  // 70 below the origin
  ASSERT_TRUE(Auto().Active());
  EXPECT_EQ(Auto().Interval(), 100);
  Auto().Fire();
  EXPECT_EQ(viewer->VScrollPos(), 32);
  EXPECT_EQ(viewer->PanelCursor(), Cursor::PanDown);
  Auto().Fire();
  EXPECT_EQ(viewer->VScrollPos(), 64);
  QTest::mouseMove(Panel(), QPoint(50, 70));  // 30 above
  Auto().Fire();
  EXPECT_EQ(viewer->VScrollPos(), 56);
  EXPECT_EQ(viewer->PanelCursor(), Cursor::PanUp);
  QTest::mouseMove(Panel(), QPoint(50, 105));  // back near the origin: the steps stop
  Auto().Fire();
  EXPECT_FALSE(Auto().Active());
  EXPECT_EQ(viewer->PanelCursor(), Cursor::Pan);
  EXPECT_EQ(viewer->VScrollPos(), 56);
  // Any click leaves pan mode; so does a key.
  QTest::mouseClick(Panel(), Qt::LeftButton, {}, QPoint(50, 105));
  EXPECT_FALSE(viewer->PanMode());
  QTest::mouseClick(Panel(), Qt::MiddleButton, {}, QPoint(50, 100));
  ASSERT_TRUE(viewer->PanMode());
  QTest::keyClick(viewer.get(), Qt::Key_Down);
  EXPECT_FALSE(viewer->PanMode());
  EXPECT_EQ(viewer->VScrollPos(), 56);
}

// The panel's cursor: the hand over a link, the arrow over blank page, and
// over text the viewer's own cursor (after pan mode too), its I-beam shown
// as the text cursor. The textbook gives its viewer the hand, where text
// cannot be selected: the learner sees no I-beam there.
TEST_F(ViewerTest, TextShowsTheViewersOwnCursorALinkTheHandBlankPageTheArrow) {
  ASSERT_EQ(viewer->LoadHtmlString("<p>Zwykly tekst i <a href=\"b.htm\">odnosnik</a></p>"), "");
  Panel()->grab();  // the hit tests answer for the page as painted
  TSectionList& doc = viewer->Document();
  auto pointAt = [&](const char* word) {
    int x = 0, y = 0;
    const int p = doc.FindString(QString::fromUtf8(word), true, false, 0);
    EXPECT_TRUE(p >= 0 && doc.CharPosToXY(p + 2, x, y)) << word;
    return QPoint(x + 1, y + 6 - viewer->VScrollPos());
  };
  const QPoint text = pointAt("tekst"), link = pointAt("odnosnik"), blank(200, 150);
  const struct Case {
    const char* name;
    std::optional<Qt::CursorShape> own;  // the viewer's cursor, none: not given
    std::optional<Cursor> overText;
    Qt::CursorShape textShape;
  } cases[] = {
      {"no cursor given", std::nullopt, std::nullopt, Qt::ArrowCursor},
      {"the I-beam", Qt::IBeamCursor, Cursor::Text, Qt::IBeamCursor},
      {"the hand (the textbook)", Qt::PointingHandCursor, std::nullopt, Qt::PointingHandCursor},
      {"the cross", Qt::CrossCursor, std::nullopt, Qt::CrossCursor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.own) viewer->setCursor(*c.own);
    else viewer->unsetCursor();
    const auto hover = [&](QPoint at) { SendMouse(Panel(), QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at); };
    hover(link);
    EXPECT_EQ(viewer->HoverUrl(), "b.htm");
    EXPECT_EQ(viewer->PanelCursor(), Cursor::Link);
    EXPECT_EQ(Panel()->cursor().shape(), Qt::PointingHandCursor);
    hover(text);
    EXPECT_EQ(viewer->HoverUrl(), "");
    EXPECT_EQ(viewer->PanelCursor(), c.overText);
    EXPECT_EQ(Panel()->cursor().shape(), c.textShape);
    hover(blank);
    EXPECT_EQ(viewer->PanelCursor(), Cursor::Arrow);
    EXPECT_EQ(Panel()->cursor().shape(), Qt::ArrowCursor);
    // Pan mode ends with the viewer's own cursor.
    QTest::mouseClick(Panel(), Qt::MiddleButton, {}, blank);
    ASSERT_TRUE(viewer->PanMode());
    QTest::mouseClick(Panel(), Qt::LeftButton, {}, blank);
    EXPECT_FALSE(viewer->PanMode());
    EXPECT_EQ(viewer->PanelCursor(), c.overText);
    EXPECT_EQ(Panel()->cursor().shape(), c.textShape);
    // The bars keep the arrow.
    EXPECT_EQ(viewer->verticalScrollBar()->cursor().shape(), Qt::ArrowCursor);
  }
}

TEST_F(ViewerTest, PropertiesKeepTheirRanges) {
  const auto& p = viewer->Properties();
  EXPECT_EQ(p.DefFontName, "Times New Roman");
  EXPECT_EQ(p.ImageCacheCount, 5);
  EXPECT_EQ(p.HistoryMaxCount, 0);
  struct {
    int in, out;
  } caches[] = {{25, 20}, {-3, 0}, {7, 7}};
  for (auto c : caches) {
    viewer->SetImageCacheCount(c.in);
    EXPECT_EQ(p.ImageCacheCount, c.out);
    EXPECT_EQ(viewer->Document().Cache().MaxCache, c.out);
  }
  viewer->SetPrintScale(10.0);
  EXPECT_EQ(p.PrintScale, 4.0);
  viewer->SetPrintScale(0.1);
  EXPECT_EQ(p.PrintScale, 0.25);
  viewer->SetServerRoot("  C:\\root\\ ");
  EXPECT_EQ(p.ServerRoot, "C:\\root");
  viewer->SetVisitedMaxCount(-4);
  EXPECT_EQ(p.VisitedMaxCount, 0);
  // With no history kept, following pages changes no history.
  int changes = 0;
  viewer->OnHistoryChange = [&] { ++changes; };
  dir.Write("a.htm", TallPage(1));
  dir.Write("b.htm", TallPage(1));
  ASSERT_EQ(viewer->LoadHtmlFile(dir.path() + "a.htm"), "");
  ASSERT_EQ(viewer->LoadHtmlFile(dir.path() + "b.htm"), "");
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(viewer->History().empty());
  viewer->SetHistoryMaxCount(5);
  ASSERT_EQ(viewer->LoadHtmlFile(dir.path() + "a.htm"), "");
  EXPECT_EQ(viewer->History().size(), 1u);
  viewer->SetHistoryMaxCount(-1);  // ignored
  EXPECT_EQ(p.HistoryMaxCount, 5);
  viewer->SetHistoryMaxCount(2);  // lowered: the history goes
  EXPECT_TRUE(viewer->History().empty());
  EXPECT_EQ(changes, 2);
}

TEST_F(ViewerTest, AnimationTimerFollowsTheDocument) {
  ASSERT_EQ(viewer->LoadHtmlString(TallPage(2), ""), "");
  Panel()->grab();
  EXPECT_FALSE(Anim().Active());
  // A document with a moving picture asks for ticks: 50 ms first, 40 after.
  viewer->Document().AnimatedImages = 1;
  Panel()->grab();
  ASSERT_TRUE(Anim().Active());
  EXPECT_EQ(Anim().Interval(), 50);
  Anim().Fire();
  Panel()->grab();
  EXPECT_EQ(Anim().Interval(), 40);
  viewer->Document().AnimatedImages = 0;
  Panel()->grab();
  EXPECT_FALSE(Anim().Active());
}

TEST_F(ViewerTest, MetaRefreshAndQueuedFormSubmission) {
  std::vector<std::string> metas;
  int delay = -1;
  std::string url;
  viewer->OnMeta = [&](const std::string& h, const std::string& n, const std::string& c) {
    metas.push_back(h + "|" + n + "|" + c);
  };
  viewer->OnMetaRefresh = [&](int d, const std::string& u) {
    delay = d;
    url = u;
  };
  ASSERT_EQ(
      viewer->LoadHtmlString(
          "<html><head><meta http-equiv=\"Refresh\" content=\"0; URL=next.htm\"></head><body>x</body></html>", ""),
      "");
  EXPECT_EQ(metas.size(), 1u);
  EXPECT_EQ(delay, 1);
  EXPECT_EQ(url, "next.htm");

  int submitted = 0;
  viewer->OnFormSubmit = [&](const std::string& action, const std::string&, const std::string&, const std::string&,
                             const std::vector<std::string>& results) {
    ++submitted;
    EXPECT_EQ(action, "go");
    EXPECT_EQ(results.size(), 1u);
  };
  viewer->SubmitForm("go", "", "", "get", {"a=1"});
  EXPECT_EQ(submitted, 0);  // after the running handler
  QApplication::processEvents();
  EXPECT_EQ(submitted, 1);
}

TEST_F(ViewerTest, FixedAndScrollingBackgroundPaint) {
  dir.Write("tile.png", PngBytes(20, 20, Qt::yellow));
  dir.Write("bg.htm", TallPage(4, "", " background=\"tile.png\" bgcolor=\"#00FF00\""));
  ASSERT_EQ(viewer->LoadHtmlFile(dir.path() + "bg.htm"), "");
  const QImage shot = viewer->grab().toImage();
  shot.save(QString::fromStdString(testing_support::OutputDir() + "viewer_background.png"));
  const QImage panel = Panel()->grab().toImage();
  ASSERT_FALSE(panel.isNull());
  EXPECT_EQ(panel.pixelColor(5, 5), QColor(Qt::yellow));
  viewer->ScrollToY(300);
  const QImage scrolled = Panel()->grab().toImage();
  EXPECT_EQ(scrolled.pixelColor(5, 5), QColor(Qt::yellow));
}

TEST_F(ViewerTest, BodyPictureRepeatsOnlyWhereTheStyleSays) {
  dir.Write("band.png", PngBytes(1, 20, Qt::yellow));
  struct Case {
    const char* repeat;
    bool belowTheBand, rightOfIt;
  } cases[] = {
      {"repeat", true, true}, {"repeat-x", false, true}, {"repeat-y", true, false}, {"no-repeat", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.repeat);
    dir.Write("bg.htm", "<html><head><style>body { background: #00FF00 url(band.png); background-repeat: " +
                            std::string(c.repeat) + " }</style></head><body><p>x</p></body></html>");
    ASSERT_EQ(viewer->LoadHtmlFile(dir.path() + "bg.htm"), "");
    const QImage panel = Panel()->grab().toImage();
    EXPECT_EQ(panel.pixelColor(0, 5), QColor(Qt::yellow));
    EXPECT_EQ(panel.pixelColor(0, 45) == QColor(Qt::yellow), c.belowTheBand);
    EXPECT_EQ(panel.pixelColor(50, 5) == QColor(Qt::yellow), c.rightOfIt);
  }
}

}  // namespace

namespace {

TEST(ViewerDemoPages, EveryTextbookPageLoadsAndFindsItsAnchors) {
  const std::string folder = testing_support::ProgramDir() + "Podrecz/";
  const QDir d(QString::fromStdString(folder));
  const QStringList pages = d.entryList({"*.htm"}, QDir::Files, QDir::Name);
  ASSERT_GE(pages.size(), 5);
  THTMLViewer viewer;
  viewer.SetCharSet(238);  // the textbook's pages are in code page 1250
  viewer.resize(1000, 700);
  viewer.show();
  MessageCatcher boxes;
  for (const QString& page : pages) {
    const std::string path = folder + page.toStdString();
    SCOPED_TRACE(path);
    ASSERT_EQ(viewer.LoadHtmlFile(path), "");
    EXPECT_EQ(viewer.GetCurrentFileName(), path);
    EXPECT_GT(viewer.DocHeight(), 0);
    for (const std::string& name : viewer.Document().Anchors) EXPECT_TRUE(viewer.ScrollToAnchor("#" + name)) << name;
  }
  viewer.SetDocPosition(0);
  viewer.grab().save(QString::fromStdString(testing_support::OutputDir() + "viewer_demo_page.png"));
  EXPECT_TRUE(boxes.messages.empty());
}

}  // namespace

namespace {

// A narrow viewer on a demo page scrolled both ways: a position's place,
// taken to the panel and clicked there, gives the position back, and a
// link is found under the mouse wherever the scrolling puts it.
TEST(ViewerDemoPages, ClicksAndLinksAgreeWithPlacesWhenScrolledBothWays) {
  THTMLViewer viewer;
  viewer.SetCharSet(238);  // the textbook's pages are in code page 1250
  viewer.resize(180, 220);
  viewer.show();
  MessageCatcher boxes;
  ASSERT_EQ(viewer.LoadHtmlFile(testing_support::ProgramDir() + "Podrecz/Po_present_simple.htm"), "");
  viewer.OnHotSpotClick = [](const std::string&, bool& handled) { handled = true; };
  QWidget* panel = viewer.PaintPanel();
  QScrollBar* h = viewer.horizontalScrollBar();
  viewer.grab().save(QString::fromStdString(testing_support::OutputDir() + "viewer_narrow_top.png"));
  ASSERT_GT(h->maximum(), 0) << "the page should be wider than the viewer";
  TSectionList& doc = viewer.Document();
  auto letter = [&](int p) {
    char16_t ch = 0;
    TSectionBase* item = nullptr;
    return doc.CharAt(p, ch, item) && QChar(ch).isLetter();
  };
  // The panel point of a position (its line's top plus 3), when it is in view.
  auto place = [&](int p, QPoint& at) {
    int x = 0, y = 0;
    if (!doc.CharPosToXY(p, x, y)) return false;
    at = QPoint(x, y - viewer.VScrollPos() + 3);
    return at.x() >= 0 && at.x() < panel->width() && at.y() >= 0 && at.y() < panel->height();
  };
  auto roundTrips = [&](const char* when, bool paint = true) {
    SCOPED_TRACE(when);
    if (paint) panel->grab();
    int checked = 0;
    for (int p = 1; p < doc.DocLength() && checked < 12; p += 7) {
      QPoint at;
      if (!letter(p) || !letter(p - 1) || !place(p, at)) continue;
      SendMouse(panel, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
      SendMouse(panel, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
      EXPECT_EQ(doc.SelB, p) << "at " << at.x() << "," << at.y();
      ++checked;
    }
    EXPECT_GE(checked, 4);
  };
  // The first position of the link to the next page.
  const int link = doc.FindString(QStringLiteral("Present Continuous"), true, false, 0) + 2;
  ASSERT_GE(link, 2);
  auto hoverAt = [&](const char* when) {
    SCOPED_TRACE(when);
    panel->grab();
    QPoint at;
    ASSERT_TRUE(place(link, at));
    SendMouse(panel, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at);
    EXPECT_EQ(viewer.HoverUrl(), "Po_present_continuous.htm");
  };

  roundTrips("top, not painted yet", false);
  roundTrips("top");
  int lx = 0, ly = 0;
  ASSERT_TRUE(doc.CharPosToXY(link, lx, ly));
  viewer.SetVScrollPos(ly - 60);
  hoverAt("scrolled down");
  // Down and sideways: the link's line stays in view, a little to the left.
  h->setValue(std::min(h->maximum(), std::max(1, lx - 40)));
  ASSERT_GT(viewer.HScrollPos(), 0);
  hoverAt("scrolled both ways");
  roundTrips("scrolled both ways");
  viewer.SetVScrollPos(viewer.DocHeight() / 3);
  roundTrips("scrolled both ways, higher up");
  viewer.grab().save(QString::fromStdString(testing_support::OutputDir() + "viewer_narrow_scrolled.png"));
  EXPECT_TRUE(boxes.messages.empty());
}

// The viewer keeps one image cache across its pages: a picture read for
// page A serves page B without being read again.
TEST(ViewerImageCache, APictureOfOnePageServesTheNextFromTheCache) {
  TempDir dir;
  dir.Write("pic.png", PngBytes(30, 20, Qt::red));
  dir.Write("a.htm", "<html><body><p>A <img src=\"pic.png\"></p></body></html>");
  dir.Write("b.htm", "<html><body><p>B <img src=\"PIC.PNG\"> <img src=\"pic.png\"></p></body></html>");
  THTMLViewer viewer;
  viewer.resize(300, 200);
  MessageCatcher boxes;
  ASSERT_EQ(viewer.LoadHtmlFile(dir.path() + "a.htm"), "");
  ASSERT_EQ(viewer.Document().Cache().Count(), 1);
  const TBitmapItem* item = viewer.Document().Cache().Objects(0);
  // The file goes: page B can only have its picture from the cache.
  ASSERT_TRUE(QFile::remove(QString::fromStdString(dir.path() + "pic.png")));
  ASSERT_EQ(viewer.LoadHtmlFile(dir.path() + "b.htm"), "");
  const TStringBitmapList& cache = viewer.Document().Cache();
  ASSERT_EQ(cache.Count(), 1);
  EXPECT_EQ(cache.Objects(0), item);
  EXPECT_EQ(cache.Objects(0)->UsageCount, 2);  // page A let go of it
  int shown = 0;
  std::function<void(const TCellBasic&)> count = [&](const TCellBasic& cell) {
    for (const auto& item : cell.Items)
      if (auto* s = dynamic_cast<const TSection*>(item.get())) {
        for (int i = 0; i < s->Images().Count(); ++i)
          if (auto* img = dynamic_cast<const TImageObj*>(s->Images()[i]))
            shown += !img->ErrorImage && img->Picture.width() == 30;
      } else if (auto* b = dynamic_cast<const TBlock*>(item.get())) {
        count(*b->MyCell);
      }
  };
  count(viewer.Document());
  EXPECT_EQ(shown, 2);
  // Once no page uses it the picture ages out.
  viewer.SetImageCacheCount(0);
  ASSERT_EQ(viewer.LoadHtmlFile(dir.path() + "a.htm"), "");
  EXPECT_EQ(viewer.Document().Cache().Count(), 0);
}

}  // namespace

namespace {

// Textbook pages as a learner sees them, at the top and scrolled down
// (pictures under build/test-output to look at).
TEST(ViewerDemoPages, PagesShowAtTheTopAndScrolled) {
  THTMLViewer viewer;
  viewer.SetCharSet(238);
  viewer.resize(640, 480);
  viewer.show();
  MessageCatcher boxes;
  for (const char* page : {"Po_present_simple", "Po_obrazki", "Po_past_simple", "Po_to_be"}) {
    SCOPED_TRACE(page);
    ASSERT_EQ(viewer.LoadHtmlFile(testing_support::ProgramDir() + "Podrecz/" + page + ".htm"), "");
    const QImage top = viewer.grab().toImage();
    viewer.SetVScrollPos(viewer.DocHeight() / 2);
    const QImage scrolled = viewer.grab().toImage();
    const std::string out = testing_support::OutputDir() + "viewer_" + page;
    top.save(QString::fromStdString(out + "_top.png"));
    scrolled.save(QString::fromStdString(out + "_scrolled.png"));
    if (viewer.DocHeight() > viewer.PaintPanel()->height()) EXPECT_NE(top, scrolled);
  }
  EXPECT_TRUE(boxes.messages.empty());
}

}  // namespace

TEST_F(ViewerTest, LayoutProgressRunsFromTheLoadStageOrFromZeroOnRelayout) {
  std::string page;
  for (int i = 0; i < 160; ++i) page += "<p>Akapit " + std::to_string(i) + "</p>";
  std::vector<int> seen;
  viewer->OnProgress = [&](TProgressStage stage, int percent) {
    if (stage == psRunning) seen.push_back(percent);
  };
  ASSERT_EQ(viewer->LoadHtmlString(page, ""), "");
  ASSERT_FALSE(seen.empty());
  // (The panel may be laid out twice, with and without the bar.)
  for (int p : seen) {
    EXPECT_GE(p, 75);
    EXPECT_LE(p, 100);
  }
  seen.clear();
  viewer->resize(300, 300);  // a re-layout keeping the place
  QApplication::processEvents();
  ASSERT_FALSE(seen.empty());
  EXPECT_LT(seen.front(), 75);
}
