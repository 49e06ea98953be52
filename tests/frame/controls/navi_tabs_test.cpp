#include "frame/controls/navi_panel.h"
#include "frame/controls/navi_tabs.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>

using namespace testing_support;

namespace {

// Every picture 20 x 20: tabs start at x 10 + 20 + 20 + 5 (+ 20 + 10 with a
// previous-step arrow) and step by 23.
const TNaviPictureSizes kSizes{{20, 20}, {20, 20}, {20, 20}, {20, 20}, {20, 20}};

TNaviTabs Strip(int tabs, int shown = 4) {
  TNaviTabs s;
  s.Ile_zakl_wysw = shown;
  for (int i = 0; i < tabs; ++i) s.DodajZakladke(1);
  return s;
}

std::vector<int> ShownTabs(TNaviTabs& s) {
  std::vector<int> out;
  for (const auto& it : s.Layout(kSizes).items)
    if (it.tab) out.push_back(it.tab);
  return out;
}

bool Has(const TNaviLayout& l, TNaviLayout::Picture p) {
  for (const auto& it : l.items)
    if (it.picture == p) return true;
  return false;
}

QPoint CentreOf(const QRect& r) { return r.center(); }

}  // namespace

TEST(NaviTabs, SelectTabScrollsTheChosenTabIntoView) {
  TNaviTabs s = Strip(12);
  s.SelectTab(9);
  EXPECT_EQ(s.TabOffset, 5);
  EXPECT_EQ(ShownTabs(s), (std::vector<int>{6, 7, 8, 9}));
  s.SelectTab(3);
  EXPECT_EQ(s.TabOffset, 2);
  EXPECT_EQ(ShownTabs(s), (std::vector<int>{3, 4, 5, 6}));
}

TEST(NaviTabs, ArrowsAreDrawnOnlyWhereTheyLead) {
  struct Case {
    int tabs, select;
    bool poprzedCwicz, nastCwicz, poprzed, nast;
  } cases[] = {
      {3, 1, false, true, false, false},   // three tabs fit: no scroll arrows; first tab: no previous step
      {3, 3, true, false, false, false},   // last tab: no next step
      {12, 1, false, true, false, true},   // more tabs to the right
      {12, 12, true, false, true, false},  // scrolled to the end
  };
  for (const Case& c : cases) {
    TNaviTabs s = Strip(c.tabs);
    s.SelectTab(c.select);
    const TNaviLayout l = s.Layout(kSizes);
    EXPECT_EQ(Has(l, TNaviLayout::PoprzedCwicz), c.poprzedCwicz) << c.tabs << "/" << c.select;
    EXPECT_EQ(Has(l, TNaviLayout::NastCwicz), c.nastCwicz) << c.tabs << "/" << c.select;
    EXPECT_EQ(Has(l, TNaviLayout::Poprzed), c.poprzed) << c.tabs << "/" << c.select;
    EXPECT_EQ(Has(l, TNaviLayout::Nast), c.nast) << c.tabs << "/" << c.select;
    EXPECT_EQ(s.PoprzedRect.isNull(), !c.poprzed);
  }
}

TEST(NaviTabs, CounterShowsMinusOneBeforeTheFirstSelection) {
  TNaviTabs s = Strip(5);
  EXPECT_EQ(s.CounterText(), "-1 / 5");
  s.SelectTab(2);
  EXPECT_EQ(s.CounterText(), "2 / 5");
}

TEST(NaviTabs, LayoutFollowsThePicturesWidthsAndRecordsTabPositions) {
  TNaviTabs s = Strip(3);
  s.SelectTab(2);
  const TNaviLayout l = s.Layout(kSizes);
  // x: 10 + 20, scroll-back width 20 + 5 -> 55; previous step at 55, then 85.
  EXPECT_EQ(s.PoprzedCwiczRect, QRect(55, 14, 20, 20));
  EXPECT_EQ(s.Tab(1).X, 85);
  EXPECT_EQ(s.Tab(2).X, 108);
  EXPECT_EQ(s.Tab(3).X, 131);
  EXPECT_EQ(s.Tab(1).Y, 10);
  // next step after the last tab: 131 + 23 + 10.
  EXPECT_EQ(s.NastCwiczRect.left(), 164);
  EXPECT_EQ(l.counterAt, QPoint(10, 17));
  EXPECT_FALSE(s.Changed);
  // On the first step the arrow is gone and its room stays: the tabs do
  // not move, so one spot keeps opening one step.
  s.SelectTab(1);
  s.Layout(kSizes);
  EXPECT_TRUE(s.PoprzedCwiczRect.isNull());
  EXPECT_EQ(s.Tab(1).X, 85);
  EXPECT_EQ(s.Tab(3).X, 131);
}

TEST(NaviTabs, PressOnTabsAndArrows) {
  TNaviTabs s = Strip(6);
  s.DodajZakladke(0);  // tab 7 disabled
  s.SelectTab(1);
  s.Layout(kSizes);
  // The tab 2.
  EXPECT_EQ(s.TabAt(s.Tab(2).X, s.Tab(2).Y + 20, false), 2) << "bounds are inclusive";
  EXPECT_TRUE(s.Press(s.Tab(2).X + 20, s.Tab(2).Y));
  EXPECT_EQ(s.SelectedTab, 2);
  s.Layout(kSizes);
  // The selected tab itself does nothing.
  EXPECT_FALSE(s.Press(s.Tab(2).X + 3, s.Tab(2).Y + 3));
  EXPECT_EQ(s.SelectedTab, 2);
  // Scroll on: offset moves, no report.
  EXPECT_FALSE(s.Press(CentreOf(s.NastRect).x(), CentreOf(s.NastRect).y()));
  EXPECT_EQ(s.TabOffset, 1);
  s.Layout(kSizes);
  // Scroll on further shows the disabled tab 7 (offset 3: tabs 4..7).
  s.Press(CentreOf(s.NastRect).x(), CentreOf(s.NastRect).y());
  s.Layout(kSizes);
  s.Press(CentreOf(s.NastRect).x(), CentreOf(s.NastRect).y());
  s.Layout(kSizes);
  EXPECT_EQ(s.TabOffset, 3);
  EXPECT_TRUE(s.NastRect.isNull()) << "nothing more to scroll";
  // A disabled tab reports, but the selection stays.
  EXPECT_TRUE(s.Press(s.Tab(7).X + 1, s.Tab(7).Y + 1));
  EXPECT_EQ(s.SelectedTab, 2);
  // The previous-step arrow moves the selection back into view.
  s.Layout(kSizes);
  EXPECT_TRUE(s.Press(CentreOf(s.PoprzedCwiczRect).x(), CentreOf(s.PoprzedCwiczRect).y()));
  EXPECT_EQ(s.SelectedTab, 1);
  EXPECT_EQ(s.TabOffset, 0);
  // Next-step arrows walk onto the disabled tab too.
  for (int i = 0; i < 6; ++i) {
    s.Layout(kSizes);
    EXPECT_TRUE(s.Press(CentreOf(s.NastCwiczRect).x(), CentreOf(s.NastCwiczRect).y()));
  }
  EXPECT_EQ(s.SelectedTab, 7);
  EXPECT_EQ(s.TabOffset, 3);
  s.Layout(kSizes);
  EXPECT_TRUE(s.NastCwiczRect.isNull()) << "no next step after the last tab";
}

TEST(NaviTabs, KasujZakladkiKeepsSelectionAndOffset) {
  TNaviTabs s = Strip(12);
  s.SelectTab(9);
  s.KasujZakladki();
  EXPECT_EQ(s.Count(), 0);
  EXPECT_EQ(s.SelectedTab, 9);
  EXPECT_EQ(s.TabOffset, 5);
  s.DodajZakladke(1);
  EXPECT_EQ(s.Tab(1).Caption, "1");
}

TEST(NaviPanel, APressOnAStepReportsTheChoiceAndTheScreenshotShowsTheStrip) {
  QWidget back;
  back.resize(420, 44);
  back.setAutoFillBackground(true);
  QPalette pal;
  pal.setColor(QPalette::Window, QColor(0x1F, 0x3A, 0x5F));
  back.setPalette(pal);
  TnaviPanelLum4 panel(&back);
  panel.setGeometry(0, 0, 420, 44);
  const bool loaded = LoadNaviPictures(panel, ProgramDir() + "On_CD\\Gfx\\navi\\");
  EXPECT_TRUE(loaded) << "demo course pictures";
  for (int i = 0; i < 11; ++i) panel.DodajZakladke(i == 9 ? 0 : 1);
  panel.SetIle_zakl_wysw(8);
  panel.SelectTab(4);
  int reports = 0;
  panel.Wybrano_Zakladke = [&](QObject* sender) {
    EXPECT_EQ(sender, &panel);
    ++reports;
  };
  const TZakladka& t5 = panel.Model().Tab(5);
  const QPointF at(t5.X + 4, t5.Y + 6);
  QMouseEvent e(QEvent::MouseButtonPress, at, panel.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&panel, &e);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(panel.SelectedTab(), 5);
  const QPixmap shot = back.grab();
  EXPECT_TRUE(shot.save(QString::fromStdString(OutputDir() + "navi_panel.png")));
}

// The strip grows to hold its tallest tab or arrow with the margins the
// drawing keeps: arrows and tabs are drawn 4 pixels below Zaklad_y, and 2
// more stay free below them. Pictures that fit keep the strip's own height.
// Each arrow alone can make the strip taller.
TEST(NaviPanel, TheStripGrowsToHoldItsTallestPictureWithItsMargins) {
  struct Case {
    const char* name;
    int tab, scrollBack, scrollOn, stepBack, stepOn;  // picture heights
    int zakladY;
    int height;  // of the strip once the pictures are loaded
  };
  const Case cases[] = {
      {"tall step arrows", 14, 16, 16, 24, 24, 10, 10 + 4 + 24 + 2},
      {"tall scroll arrows", 14, 28, 28, 16, 16, 10, 10 + 4 + 28 + 2},
      {"tall tabs", 22, 16, 16, 16, 16, 10, 10 + 4 + 22 + 2},
      {"the demo's sizes", 14, 16, 16, 16, 16, 10, 10 + 4 + 16 + 2},
      {"strip lower down", 14, 16, 16, 20, 20, 20, 20 + 4 + 20 + 2},
      {"small pictures keep the strip's height", 10, 10, 10, 10, 10, 10, 30},
      {"only the next-step arrow tall", 14, 16, 16, 16, 26, 10, 10 + 4 + 26 + 2},
      {"only the previous-step arrow tall", 14, 16, 16, 26, 16, 10, 10 + 4 + 26 + 2},
      {"only the scroll-on arrow tall", 14, 16, 28, 16, 16, 10, 10 + 4 + 28 + 2},
      {"only the scroll-back arrow tall", 14, 28, 16, 16, 16, 10, 10 + 4 + 28 + 2},
  };
  const QColor scrollBack = Qt::cyan, scrollOn = Qt::darkCyan, stepBack(0xE8, 0x83, 0x3A), stepOn(0xB0, 0x40, 0x10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    auto picture = [&](const char* name, int height, QColor colour) {
      QImage img(16, height, QImage::Format_RGB32);
      img.fill(colour);
      img.setPixelColor(0, height - 1, Qt::magenta);  // the colour left out
      ASSERT_TRUE(img.save(QString::fromStdString(dir.path() + name), "BMP"));
    };
    picture("zakladka_normal.bmp", c.tab, Qt::blue);
    picture("zakladka_click.bmp", c.tab, Qt::darkBlue);
    picture("zakladka_disabled.bmp", c.tab, Qt::gray);
    picture("zakladka_poprzed.bmp", c.scrollBack, scrollBack);
    picture("zakladka_nast.bmp", c.scrollOn, scrollOn);
    picture("zakladka_poprzed_cwicz.bmp", c.stepBack, stepBack);
    picture("zakladka_nast_cwicz.bmp", c.stepOn, stepOn);
    QWidget back;
    back.resize(420, 80);
    TnaviPanelLum4 panel(&back);
    ASSERT_EQ(panel.height(), 30);  // its own height
    panel.SetZaklad_y(c.zakladY);
    ASSERT_TRUE(LoadNaviPictures(panel, dir.path()));
    EXPECT_EQ(panel.height(), c.height);
    // Every arrow and tab shows its bottom row: both step arrows and both
    // scroll arrows are drawn (tab 3 of 6 chosen, 3 shown).
    for (int i = 0; i < 6; ++i) panel.DodajZakladke(1);
    panel.SetIle_zakl_wysw(3);
    panel.SelectTab(3);
    panel.SelectTab(4);
    const QImage shot = panel.grab().toImage();
    shot.save(QString::fromStdString(OutputDir() + "navi_panel_heights_" + std::to_string(&c - cases) + ".png"));
    auto inRow = [&](int y, QColor colour) {
      int n = 0;
      for (int x = 0; y < shot.height() && x < shot.width(); ++x) n += shot.pixelColor(x, y) == colour;
      return n;
    };
    EXPECT_EQ(inRow(c.zakladY + 4 + c.stepBack - 1, stepBack), 15);
    EXPECT_EQ(inRow(c.zakladY + 4 + c.stepOn - 1, stepOn), 15);
    EXPECT_EQ(inRow(c.zakladY + 4 + c.scrollBack - 1, scrollBack), 15);
    EXPECT_EQ(inRow(c.zakladY + 4 + c.scrollOn - 1, scrollOn), 15);
    // The two other tabs shown; the number on a low tab may cover part of
    // its bottom row.
    EXPECT_GE(inRow(c.zakladY + 4 + c.tab - 1, Qt::blue), 2 * 8);
  }
}

// The strip's pictures that cannot be loaded are named together in one error
// box, a line each, with the system's separators, and the strip goes on with
// the rest; one alone is named in the same box.
TEST(NaviPanel, PicturesThatFailAreNamedTogetherInOneBox) {
  const char* const names[] = {"zakladka_normal.bmp",   "zakladka_click.bmp",         "zakladka_disabled.bmp",
                               "zakladka_poprzed.bmp",  "zakladka_nast.bmp",          "zakladka_poprzed_cwicz.bmp",
                               "zakladka_nast_cwicz.bmp"};
  struct Case {
    const char* name;
    std::vector<const char*> cut, missing;
  };
  const Case cases[] = {
      {"one cut to half, one missing", {"zakladka_click.bmp"}, {"zakladka_nast.bmp"}},
      {"one cut to half", {"zakladka_click.bmp"}, {}},
      {"one missing", {}, {"zakladka_nast_cwicz.bmp"}},
      {"three cut", {"zakladka_normal.bmp", "zakladka_disabled.bmp", "zakladka_poprzed_cwicz.bmp"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    for (const char* n : names) {
      QFile demo(QString::fromStdString(ProgramDir() + "On_CD/Gfx/navi/" + n));
      ASSERT_TRUE(demo.open(QIODevice::ReadOnly)) << n;
      const QByteArray bytes = demo.readAll();
      dir.Write(std::string("navi/") + n, bytes.toStdString());
    }
    TnaviPanelLum4 panel;
    {
      MessageCatcher catcher;
      EXPECT_TRUE(LoadNaviPictures(panel, dir.path() + "navi\\"));
      EXPECT_TRUE(catcher.messages.empty());
    }
    std::vector<std::string> failed;
    for (const char* n : c.cut) {
      const std::string whole = dir.Read(std::string("navi/") + n);
      dir.Write(std::string("navi/") + n, whole.substr(0, whole.size() / 2));
      failed.push_back(n);
    }
    for (const char* n : c.missing) {
      ASSERT_TRUE(QFile::remove(QString::fromStdString(dir.path() + "navi/" + n)));
      failed.push_back(n);
    }
    MessageCatcher catcher;
    EXPECT_FALSE(LoadNaviPictures(panel, dir.path() + "navi\\"));
    ASSERT_EQ(catcher.messages.size(), 1u);
    const QString text = catcher.messages[0].text;
    EXPECT_EQ(catcher.messages[0].kind, platform::MessageKind::Error);
    for (const std::string& n : failed)
      EXPECT_TRUE(text.contains(QString::fromStdString("navi/" + n))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1Char('\\'))) << text.toStdString();
    EXPECT_EQ(text.count(QLatin1Char('\n')), static_cast<int>(failed.size()) - 1) << text.toStdString();  // a line each
    EXPECT_FALSE(text.startsWith(QLatin1Char('\n'))) << text.toStdString();
    // The rest stays; one that failed has no size.
    const TNaviPictureSizes& sizes = panel.Sizes();
    const std::pair<const char*, QSize> measured[] = {{"zakladka_normal.bmp", sizes.Normal},
                                                      {"zakladka_poprzed.bmp", sizes.Poprzed},
                                                      {"zakladka_nast.bmp", sizes.Nast},
                                                      {"zakladka_poprzed_cwicz.bmp", sizes.PoprzedCwicz},
                                                      {"zakladka_nast_cwicz.bmp", sizes.NastCwicz}};
    for (const auto& [n, size] : measured)
      EXPECT_EQ(size.isEmpty(), std::find(failed.begin(), failed.end(), n) != failed.end()) << n;
  }
}
