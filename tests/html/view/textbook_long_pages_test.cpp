// The long textbook pages in the viewer: their contents lead down the page
// in order, a link to another page lands on its anchor, and the lined paper
// behind the text stays where it is while the text scrolls.
#include "html/view/viewer.h"

#include "support/testsupport.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

std::string Folder() { return testing_support::ProgramDir() + "Podrecz/"; }

// The colours of one column of the paint panel, top to bottom.
std::vector<QRgb> Column(THTMLViewer& viewer, int x) {
  const QImage shot = viewer.PaintPanel()->grab().toImage();
  std::vector<QRgb> out;
  for (int y = 0; y < shot.height(); ++y) out.push_back(shot.pixel(x, y));
  return out;
}

TEST(TextbookLongPages, ContentsAnchorsAndOtherPagesAnchors) {
  THTMLViewer viewer;
  viewer.resize(1010, 613);
  viewer.show();
  ASSERT_EQ(viewer.LoadHtmlFile(Folder() + "Po_czasy.htm"), "");
  const int panel = viewer.PaintPanel()->height();
  ASSERT_GT(viewer.DocHeight(), 3 * panel);  // a long page
  const int bottom = viewer.DocHeight() - panel;
  int last = viewer.VScrollPos(), first = -1;
  EXPECT_EQ(last, 0);
  for (const char* name : {"terazniejszosc", "przeszlosc", "przyszlosc", "porownanie", "wskazowki", "przypisy"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(viewer.ScrollToAnchor(std::string("#") + name));
    const int y = viewer.VScrollPos();
    EXPECT_TRUE(y > last || y == bottom) << y << " after " << last;
    if (first < 0) first = y;
    last = y;
  }
  // Back to the contents at the top, above the first chapter.
  EXPECT_TRUE(viewer.ScrollToAnchor("#spis"));
  EXPECT_LT(viewer.VScrollPos(), std::min(first, 40));
  viewer.grab().save(QString::fromStdString(testing_support::OutputDir() + "textbook_long_page.png"));

  // Another page with its anchor: it opens lower down; the anchor's name in
  // another letter case finds it too.
  ASSERT_EQ(viewer.LoadHtmlFile(Folder() + "Po_liczebniki.htm#daty"), "");
  EXPECT_EQ(viewer.GetCurrentFileName(), Folder() + "Po_liczebniki.htm");
  const int daty = viewer.VScrollPos();
  EXPECT_GT(daty, panel / 2);
  EXPECT_TRUE(viewer.ScrollToAnchor("#POTEGI"));
  EXPECT_GT(viewer.VScrollPos(), daty);
}

TEST(TextbookLongPages, TheLinedPaperStaysWhileTheTextScrolls) {
  THTMLViewer viewer;
  viewer.resize(1010, 613);
  viewer.show();
  for (const char* page : {"Po_czasy.htm", "Po_liczebniki.htm"}) {
    SCOPED_TRACE(page);
    ASSERT_EQ(viewer.LoadHtmlFile(Folder() + page), "");
    // The right margin holds no text: only the paper shows there.
    const int x = viewer.PaintPanel()->width() - 4;
    const std::vector<QRgb> before = Column(viewer, x);
    EXPECT_GT(std::set<QRgb>(before.begin(), before.end()).size(), 1u);  // the ruled lines
    viewer.ScrollToY(16);
    ASSERT_EQ(viewer.VScrollPos(), 16);
    EXPECT_EQ(Column(viewer, x), before);
    viewer.ScrollToY(300);
    EXPECT_EQ(Column(viewer, x), before);
  }
  viewer.PaintPanel()->grab().save(QString::fromStdString(testing_support::OutputDir() + "textbook_long_page_scrolled.png"));
}

}  // namespace
