#include "html/images/gif_image.h"
#include "html/reader/symbols.h"
#include "html/view/document.h"
#include "support/testsupport.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

std::string PictureFolder() { return testing_support::ProgramDir() + "Podrecz/"; }

// The demo course's three-frame GIF steps a frame at each tick after its
// delay, only while the last paint showed it; the timer runs at 50 ms,
// then 40, and not at all without animations or in a print copy.
TEST(Animation, TicksStepShownFramesOnTheDocumentsClock) {
  TSectionList doc;
  doc.ImageFolder = PictureFolder();
  std::uint32_t now = 1000;
  doc.AnimationClock = [&] { return now; };
  std::vector<QRect> repaints;
  doc.InvalidateRect = [&](const QRect& r) { repaints.push_back(r); };
  int w = 0, curs = 0;
  doc.LayoutDocument(0, 600, 400, w, curs);
  EXPECT_EQ(doc.TimerInterval, 0);  // nothing animates yet

  TImageObj a, b, active;
  a.Source = b.Source = active.Source = "img/ruch.gif";
  active.Active = true;
  for (TImageObj* im : {&a, &b, &active}) im->Layout(doc, 600, false);
  ASSERT_NE(a.Gif, nullptr);
  ASSERT_NE(b.Gif, nullptr);
  EXPECT_NE(a.Gif.get(), b.Gif.get());  // each use animates by itself
  EXPECT_EQ(a.FrameCount, 3);
  EXPECT_EQ(doc.AnimList, (std::vector<TImageObj*>{&a, &b}));  // ACTIVE waits for the mouse

  doc.LayoutDocument(0, 600, 400, w, curs);
  EXPECT_EQ(doc.TimerInterval, 50);
  const int delay = a.Gif->CurrentDelay();
  ASSERT_GT(delay, 0);
  const QImage first = a.Picture;

  // A paint that shows only the first image.
  QImage canvas(600, 400, QImage::Format_RGB32);
  {
    QPainter p(&canvas);
    doc.PaintDocument(p, QRect(0, 0, 600, 400), 6000, 0, 0, 0, 0);
    a.Paint(p, doc, 10, 20, 80, nullptr);
  }
  now += delay - 1;
  doc.AnimationTick();
  EXPECT_EQ(a.CurrentFrame, 1);  // its delay has not passed
  EXPECT_EQ(doc.TimerInterval, 40);
  now += 1;
  doc.AnimationTick();
  EXPECT_EQ(a.CurrentFrame, 2);
  EXPECT_NE(a.Picture, first);
  EXPECT_EQ(b.CurrentFrame, 1);  // not shown by the last paint
  ASSERT_EQ(repaints.size(), 1u);
  EXPECT_EQ(repaints[0], QRect(10, 20, a.ObjWidth, a.ObjHeight));
  EXPECT_EQ(doc.TimerInterval, 40);

  // Hovering the ACTIVE image shows its second frame, pressing its third.
  active.SetHoverFrame(1);
  EXPECT_EQ(active.CurrentFrame, 2);
  active.SetHoverFrame(2);
  EXPECT_EQ(active.CurrentFrame, 3);
  active.SetHoverFrame(0);
  EXPECT_EQ(active.CurrentFrame, 1);
  EXPECT_EQ(active.Picture, first);

  // A print copy never animates: no timer, ticks do nothing.
  auto copy = TSectionList::CreatePrintCopy(doc);
  copy->LayoutDocument(0, 600, 400, w, curs);
  EXPECT_FALSE(copy->TimerExists);
  EXPECT_EQ(copy->TimerInterval, 0);
  copy->AnimationTick();
  EXPECT_EQ(copy->TimerInterval, 0);
}

// An animated GIF in a section joins the list through its own layout, and
// the document clears the list with its items.
TEST(Animation, ClearEmptiesTheAnimatedList) {
  TSectionList doc;
  doc.ImageFolder = PictureFolder();
  TProperties props;
  auto s = std::make_unique<TSection>(&doc, nullptr, props, nullptr, false, nullptr);
  TAttributeList a;
  a.Add(std::make_unique<TAttribute>(sy::Src, 0, "SRC", "img/ruch.gif"));
  TImageObj* im = s->AddImage(a, 0);
  doc.AddItem(std::move(s));
  im->Layout(doc, 600, false);
  EXPECT_EQ(doc.AnimList.size(), 1u);
  doc.Clear();
  EXPECT_TRUE(doc.AnimList.empty());
}

}  // namespace
