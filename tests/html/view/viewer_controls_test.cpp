// The viewer with form controls on its lines: the text beside a control is
// found where it is painted, and a control too large for the window still
// leaves the page to be seen.
#include "html/view/controls.h"
#include "html/view/document.h"
#include "html/view/viewer.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::Cp1250;
using testing_support::MessageCatcher;

void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint at) {
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// The document paints, then its controls' widgets go where the paint put
// them.
QImage Painted(THTMLViewer& viewer) {
  for (int i = 0; i < 3; ++i) {
    viewer.viewport()->repaint();
    QApplication::processEvents();
  }
  return viewer.PaintPanel()->grab().toImage();
}

bool LinkBlue(QRgb c) { return qBlue(c) > 160 && qRed(c) < 110 && qGreen(c) < 110; }

// The links' words as painted: runs of columns holding link-blue pixels,
// split where at least three columns hold none. Each is given by the point
// in its middle.
std::vector<QPoint> BlueWords(const QImage& img) {
  std::vector<QPoint> words;
  int first = -1, last = -1, top = img.height(), bottom = -1;
  auto close = [&] {
    if (first >= 0) words.emplace_back((first + last) / 2, (top + bottom) / 2);
    first = -1;
    top = img.height();
    bottom = -1;
  };
  for (int x = 0; x < img.width(); ++x) {
    bool blue = false;
    for (int y = 0; y < img.height(); ++y)
      if (LinkBlue(img.pixel(x, y))) {
        blue = true;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    if (blue) {
      if (first < 0) first = x;
      last = x;
    } else if (first >= 0 && x - last >= 3) {
      close();
    }
  }
  close();
  return words;
}

}  // namespace

// A link after a control on the same line: each of its words, where it is
// painted, shows the hand, lights the link, follows it when clicked and
// puts the caret into that word. The link before the control was found
// before too; the words after it were taken one control's width too far to
// the right, and its margins count as much as its window.
TEST(ViewerControls, LinkWordsAfterAControlAnswerWhereTheyArePainted) {
  const struct Case {
    const char* control;
  } cases[] = {
      {"<input type=reset value=\"Od nowa\">"},
      {"<input type=text size=12>"},
      {"<input type=checkbox name=c value=1>"},
      {"<select name=s><option>pierwsza opcja<option>druga</select>"},
      // Margins beside the window: the words after it move by them too.
      {"<input type=text size=12 style=\"margin-left:40px;margin-right:60px\">"},
      {"<input type=reset value=\"Od nowa\" style=\"margin-left:70px\">"},
      {"<select name=s style=\"margin-right:90px\"><option>pierwsza opcja<option>druga</select>"},
  };
  const struct Word {
    const char* text;  // UTF-8
    const char* url;
  } words[] = {{"Wstęp", "w.htm"}, {"Sprawdź", "o.htm#odp"}, {"odpowiedzi", "o.htm#odp"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    THTMLViewer viewer;
    viewer.SetCharSet(238);
    viewer.SetHtOptions(static_cast<ThtmlViewerOptions>(htOverLinksActive | htNoLinkUnderline));
    viewer.resize(700, 200);
    viewer.show();
    MessageCatcher boxes;
    const std::string html = Cp1250("<body style=\"margin:10px\"><form><p><a href=\"w.htm\">Wstęp</a> ") + c.control +
                             Cp1250(" <a href=\"o.htm#odp\">Sprawdź odpowiedzi</a> i koniec.</p></form>");
    ASSERT_EQ(viewer.LoadHtmlString(html), "");
    std::vector<std::string> clicked;
    viewer.OnHotSpotClick = [&](const std::string& src, bool& handled) {
      clicked.push_back(src);
      handled = true;
    };
    const QImage img = Painted(viewer);
    img.save(QString::fromStdString(testing_support::OutputDir() + "link_after_control_" + std::to_string(&c - cases) +
                                    ".png"));
    const std::vector<QPoint> at = BlueWords(img);
    ASSERT_EQ(at.size(), std::size(words));
    TSectionList& doc = viewer.Document();
    QWidget* panel = viewer.PaintPanel();
    for (size_t k = 0; k < std::size(words); ++k) {
      const Word& w = words[k];
      SCOPED_TRACE(w.text);
      const QString text = QString::fromUtf8(w.text);
      const int begin = doc.FindString(text, true, false, 0);
      ASSERT_GE(begin, 0);
      SendMouse(panel, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at[k]);
      EXPECT_EQ(viewer.HoverUrl(), w.url);
      EXPECT_EQ(viewer.PanelCursor(), THTMLViewer::TPanelCursor::Link);
      int lit = 0;
      for (TFontObj* run : doc.LinkList)
        if (run->Hover) {
          ++lit;
          EXPECT_EQ(run->UrlTarget().Url, w.url);
        }
      EXPECT_GT(lit, 0);
      clicked.clear();
      SendMouse(panel, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at[k]);
      SendMouse(panel, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at[k]);
      EXPECT_EQ(clicked, std::vector<std::string>{w.url});
      EXPECT_GT(doc.SelB, begin);
      EXPECT_LT(doc.SelB, begin + text.size());
    }
    EXPECT_TRUE(boxes.messages.empty());
  }
}

// A control inside a link: its window and the margins beside it are the
// control's place, not the link's text. The mouse there shows no hand,
// lights no link and follows none; the link's words on either side still
// do.
TEST(ViewerControls, AControlInsideALinkIsNotTheLinksText) {
  THTMLViewer viewer;
  viewer.SetHtOptions(htOverLinksActive);
  viewer.resize(700, 200);
  viewer.show();
  MessageCatcher boxes;
  ASSERT_EQ(viewer.LoadHtmlString("<body style=\"margin:10px\"><form><p><a href=\"o.htm\">Przed <input type=text "
                                  "size=8 style=\"margin-left:30px;margin-right:40px\"> po</a> koniec.</p></form>"),
            "");
  std::vector<std::string> clicked;
  viewer.OnHotSpotClick = [&](const std::string& src, bool& handled) {
    clicked.push_back(src);
    handled = true;
  };
  Painted(viewer);
  TSectionList& doc = viewer.Document();
  ASSERT_EQ(doc.FormControlList.size(), 1u);
  const QRect box = doc.FormControlList[0]->Bounds;
  const std::vector<QPoint> words = BlueWords(Painted(viewer));
  ASSERT_EQ(words.size(), 2u);  // "Przed" and "po"
  ASSERT_LT(words[0].x(), box.left() - 30);
  ASSERT_GT(words[1].x(), box.right() + 40);
  const int y = box.center().y();
  const struct Point {
    const char* where;
    QPoint at;
    bool link;
  } points[] = {
      {"the word before", words[0], true},
      {"the left margin", {box.left() - 15, y}, false},
      {"the window", box.center(), false},
      {"the window's right edge", {box.right() - 1, y}, false},
      {"the right margin", {box.right() + 20, y}, false},
      {"the word after", words[1], true},
  };
  QWidget* panel = viewer.PaintPanel();
  for (const Point& p : points) {
    SCOPED_TRACE(p.where);
    SendMouse(panel, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, p.at);
    EXPECT_EQ(viewer.HoverUrl(), p.link ? "o.htm" : "");
    EXPECT_EQ(viewer.PanelCursor() == THTMLViewer::TPanelCursor::Link, p.link);
    int lit = 0;
    for (TFontObj* run : doc.LinkList) lit += run->Hover;
    EXPECT_EQ(lit > 0, p.link);
    clicked.clear();
    SendMouse(panel, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, p.at);
    SendMouse(panel, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, p.at);
    EXPECT_EQ(clicked.size(), p.link ? 1u : 0u);
  }
  EXPECT_TRUE(boxes.messages.empty());
}

namespace {

// How many pixels of a rectangle of the panel's picture are the page's
// background and how many are dark (text).
struct TInk {
  int Background = 0, Dark = 0;
};
TInk InkIn(const QImage& img, const QRect& r, QRgb background) {
  TInk ink;
  const QRect in = r.intersected(img.rect());
  for (int y = in.top(); y <= in.bottom(); ++y)
    for (int x = in.left(); x <= in.right(); ++x) {
      const QRgb c = img.pixel(x, y);
      if ((c & 0xFFFFFF) == (background & 0xFFFFFF)) ++ink.Background;
      else if (qGray(c) < 90) ++ink.Dark;
    }
  return ink;
}

}  // namespace

// A text area or list box larger than the window: the page shows as any
// wide page does, the words before and after the control painted, the
// control at its place, and both bars to reach the rest. The control's
// window used to wait for its first placing at its parking place, from
// where a window over 4000 pixels wide reached over the whole panel: the
// page under it was never painted, so the control was never placed.
TEST(ViewerControls, AControlLargerThanTheWindowLeavesThePageToBeSeen) {
  const std::string longOption = std::string(900, 'x');
  const struct Case {
    std::string control;
    bool wide, tall;  // wider, taller than the window
  } cases[] = {
      {"<textarea rows=50 cols=1000>u</textarea>", true, true},
      {"<select size=100><option>" + longOption + "<option>b" + longOption + "</select>", true, true},
      {"<textarea rows=50 cols=10>u</textarea>", false, true},
      {"<textarea rows=3 cols=1000>u</textarea>", true, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control.substr(0, 40));
    THTMLViewer viewer;
    const TColor background = 0xF0E0D0;  // pale blue, unlike the controls
    viewer.SetDefBackground(background);
    viewer.resize(600, 400);
    viewer.show();
    MessageCatcher boxes;
    ASSERT_EQ(viewer.LoadHtmlString("<p>przed<form>" + c.control + "</form><p>after"), "");
    const QImage top = Painted(viewer);
    viewer.grab().save(
        QString::fromStdString(testing_support::OutputDir() + "large_control_" + std::to_string(n) + "_top.png"));
    TSectionList& doc = viewer.Document();
    // The words' places, laid out.
    auto wordRect = [&](const char* word) {
      int x = 0, y = 0;
      const int p = doc.FindString(QString::fromLatin1(word), true, false, 0);
      EXPECT_TRUE(p >= 0 && doc.CharPosToXY(p, x, y)) << word;
      return QRect(x - viewer.HScrollPos(), y - viewer.VScrollPos(), 40, 16);
    };
    const TInk before = InkIn(top, wordRect("przed"), ColorToRgb(background));
    EXPECT_GT(before.Background, 200);
    EXPECT_GT(before.Dark, 20);
    // The control's window is where the paint put it, on the panel.
    ASSERT_EQ(doc.FormControlList.size(), 1u);
    const TFormControlObj& control = *doc.FormControlList[0];
    ASSERT_NE(control.Widget, nullptr);
    EXPECT_TRUE(control.Widget->isVisible());
    EXPECT_EQ(control.Widget->geometry(), control.Bounds);
    EXPECT_GE(control.Bounds.left(), 0);
    EXPECT_LT(control.Bounds.top(), viewer.PaintPanel()->height());
    // The bars: down for what is below, across for what is to the right.
    EXPECT_EQ(viewer.verticalScrollBar()->isVisible(), c.tall);
    EXPECT_EQ(viewer.horizontalScrollBar()->isVisible(), c.wide);
    if (c.wide) EXPECT_GT(viewer.horizontalScrollBar()->maximum(), viewer.PaintPanel()->width());
    // At the bottom, the word after the control.
    viewer.SetVScrollPos(viewer.DocHeight());
    const QImage bottom = Painted(viewer);
    viewer.grab().save(
        QString::fromStdString(testing_support::OutputDir() + "large_control_" + std::to_string(n) + "_bottom.png"));
    const TInk after = InkIn(bottom, wordRect("after"), ColorToRgb(background));
    EXPECT_GT(after.Background, 200);
    EXPECT_GT(after.Dark, 20);
    // Across to the right end: the page is painted there too.
    if (c.wide) {
      viewer.horizontalScrollBar()->setValue(viewer.horizontalScrollBar()->maximum());
      const QImage right = Painted(viewer);
      viewer.grab().save(
          QString::fromStdString(testing_support::OutputDir() + "large_control_" + std::to_string(n) + "_right.png"));
      const TInk all = InkIn(right, right.rect(), ColorToRgb(background));
      EXPECT_GT(all.Background, right.width() * 10);
    }
    EXPECT_TRUE(boxes.messages.empty());
    ++n;
  }
}
