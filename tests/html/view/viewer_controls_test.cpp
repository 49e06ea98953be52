// The viewer with form controls on its lines: the text beside a control is
// found where it is painted, and a control too large for the window still
// leaves the page to be seen.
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
// the right.
TEST(ViewerControls, LinkWordsAfterAControlAnswerWhereTheyArePainted) {
  const struct Case {
    const char* control;
  } cases[] = {
      {"<input type=reset value=\"Od nowa\">"},
      {"<input type=text size=12>"},
      {"<input type=checkbox name=c value=1>"},
      {"<select name=s><option>pierwsza opcja<option>druga</select>"},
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
      EXPECT_EQ(viewer.PanelCursor(), THTMLViewer::pcLink);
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
