// Every step of every introductory lesson, opened the learner's way: the
// tab strip and the step's panel as the learner sees them, checked on the
// screen's own picture.
#include "app/dispatch.h"
#include "frame/controls/image_controls.h"
#include "frame/controls/navi_panel.h"
#include "frame/controls/transparent_button.h"
#include "frame/data/course_items.h"
#include "frame/navigation.h"
#include "lessons/choice/c_def_form.h"
#include "lessons/choice/c_mc_form.h"
#include "lessons/grammar/wpisywanie_form.h"
#include "lessons/intro/wprow_forms.h"
#include "lessons/intro_course_fixture.h"
#include "lessons/sentences/zdania_form.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>

namespace {

using intro_test::IntroCourse;

// The contrast ratio of two colours, as accessibility guides measure it.
double Contrast(QColor a, QColor b) {
  auto lum = [](QColor c) {
    auto ch = [](double v) {
      v /= 255.0;
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * ch(c.red()) + 0.7152 * ch(c.green()) + 0.0722 * ch(c.blue());
  };
  const double x = lum(a), y = lum(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// Whether a screen pixel belongs to a step's light panel rather than to the
// darker background around it.
bool OnPanel(const QImage& shot, QPoint p) { return qGray(shot.pixel(p)) > 190; }

QString Where(int lesson, int step) { return QStringLiteral("lesson %1 step %2").arg(lesson).arg(step); }

class IntroStrip : public IntroCourse {};

// On every step the whole strip is there: one tab per step, all of one
// width and in one place whichever step is chosen, the arrows uncut inside
// the strip, and the white counter readable on what lies under it.
TEST_F(IntroStrip, EveryStepShowsItsWholeStripInOnePlace) {
  for (int l = 1; l <= IntroLessonTable.Count; ++l) {
    const TIntroLesson& lesson = IntroLessonTable.Lessons[static_cast<size_t>(l)];
    ResetNavigationTabs(l);
    int firstTabX = -1;
    for (int s = 1; s <= lesson.StepCount; ++s) {
      SCOPED_TRACE(Where(l, s).toStdString());
      GoToScreen(l, s);
      ASSERT_NE(CurrentScreen, nullptr);
      auto* strip = CurrentScreen->findChild<TnaviPanelLum4*>(QStringLiteral("naviPanelLum41"));
      ASSERT_NE(strip, nullptr);
      ASSERT_TRUE(strip->isVisible());
      const QImage shot = CurrentScreen->grab().toImage();
      Shoot(CurrentScreen, "intro_" + std::to_string(l) + "_" + std::to_string(s) + ".png");
      EXPECT_TRUE(CurrentScreen->rect().contains(strip->geometry()));
      EXPECT_EQ(strip->Count(), lesson.StepCount);
      EXPECT_EQ(strip->SelectedTab(), s);

      const TNaviTabs& m = strip->Model();
      const QSize tab = strip->Sizes().Normal;
      ASSERT_GE(tab.width(), 16);
      ASSERT_GE(tab.height(), 12);
      for (int t = 1; t <= m.Count(); ++t) {
        ASSERT_TRUE(m.Tab(t).Drawn()) << "tab " << t;
        EXPECT_TRUE(strip->rect().contains(QRect(QPoint(m.Tab(t).X, m.Tab(t).Y + 4), tab))) << "tab " << t;
        if (t > 1) EXPECT_EQ(m.Tab(t).X - m.Tab(t - 1).X, tab.width() + 3) << "tab " << t;
      }
      // On the screen: every step screen puts its strip in one place.
      const int tabX = strip->x() + m.Tab(1).X;
      if (firstTabX < 0) firstTabX = tabX;
      EXPECT_EQ(tabX, firstTabX);
      for (const QRect& arrow : {m.PoprzedCwiczRect, m.NastCwiczRect}) {
        if (arrow.isNull()) continue;
        EXPECT_TRUE(strip->rect().contains(arrow)) << arrow.x() << "," << arrow.y() << " " << arrow.width() << "x"
                                                    << arrow.height() << " in " << strip->height();
      }
      EXPECT_EQ(m.NastCwiczRect.isNull(), s == lesson.StepCount);
      EXPECT_EQ(m.PoprzedCwiczRect.isNull(), s == 1);

      // Just left of the counter's first digit and halfway down it: what the
      // white text stands on.
      const QPoint under = strip->mapTo(CurrentScreen, QPoint(m.Zaklad_x - 2, m.Zaklad_y + 7 + 6));
      EXPECT_GE(Contrast(Qt::white, shot.pixelColor(under)), 3.0) << shot.pixelColor(under).name().toStdString();
    }
  }
}

// The steps whose panels held parts that stuck out or lay hidden.
TEST_F(IntroStrip, PanelsHoldTheirPartsWhole) {
  // Sentence ordering: the statistics box and the basket stay inside the
  // background's panel (x 40..984, y 150..670) with room to spare.
  ResetNavigationTabs(1);
  GoToScreen(1, 4);
  ASSERT_EQ(CurrentScreen, ZdaniaForm);
  const QRect panel(40, 150, 944, 520);
  for (QWidget* w : {static_cast<QWidget*>(ZdaniaForm->lbl_Stat), ZdaniaForm->pb_kosz, ZdaniaForm->pb_tresc})
    EXPECT_TRUE(panel.adjusted(4, 4, -4, -4).contains(w->geometry())) << w->objectName().toStdString();

  // Definitions: every slot a term drops into is drawn.
  GoToScreen(1, 6);
  ASSERT_EQ(CurrentScreen, C_DefForm);
  C_DefForm->grab();  // the definitions' painting places the slots
  const QImage defs = C_DefForm->grab().toImage();
  int drawn = 0;
  for (int k = 1; k <= DefinitionCapacity; ++k) {
    QWidget* slot = C_DefForm->podkl[static_cast<size_t>(k)];
    if (!slot->isVisible()) continue;
    ++drawn;
    const QPoint corner = slot->geometry().topLeft() + QPoint(2, 2);
    EXPECT_EQ(defs.pixelColor(corner), QColor(0xFF, 0xFF, 0xF0)) << "slot " << k;
  }
  EXPECT_GT(drawn, 0);

  // Gap fill in choice mode (lesson 2, step 6): the text box is one white
  // area with no picture showing through, and no typing hint is shown.
  ResetNavigationTabs(2);
  GoToScreen(2, 6);
  ASSERT_EQ(CurrentScreen, CW_Wpisywanie1Form);
  ASSERT_EQ(CW_Wpisywanie1Form->Mode(), TGapMode::Choice);
  EXPECT_FALSE(CW_Wpisywanie1Form->img_pasek->isVisible());
  auto* box = CW_Wpisywanie1Form->findChild<QWidget*>(QStringLiteral("DXRamka"));
  ASSERT_NE(box, nullptr);
  const QImage gaps = CW_Wpisywanie1Form->grab().toImage();
  const QRect inside = box->geometry().adjusted(10, 100, -10, -10);
  for (int y = inside.top(); y < inside.bottom(); y += 37)
    for (int x = inside.left(); x < inside.right(); x += 53)
      ASSERT_EQ(gaps.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
  // Lesson 1 types: the hint is there.
  ResetNavigationTabs(1);
  GoToScreen(1, 8);
  ASSERT_EQ(CW_Wpisywanie1Form->Mode(), TGapMode::Typing);
  EXPECT_TRUE(CW_Wpisywanie1Form->img_pasek->isVisible());
}

// On every step of every lesson the check and play buttons stand wholly on
// the panel or wholly off it, and the definitions' drop slots lie on it.
TEST_F(IntroStrip, ButtonsAndSlotsDoNotStraddleThePanelEdge) {
  int looked = 0;
  for (int l = 1; l <= IntroLessonTable.Count; ++l) {
    ResetNavigationTabs(l);
    for (int s = 1; s <= IntroLessonTable.Lessons[static_cast<size_t>(l)].StepCount; ++s) {
      SCOPED_TRACE(Where(l, s).toStdString());
      GoToScreen(l, s);
      ASSERT_NE(CurrentScreen, nullptr);
      CurrentScreen->grab();  // the definitions' painting places the slots
      const QImage shot = CurrentScreen->grab().toImage();
      std::vector<QWidget*> buttons;
      if (CurrentScreen == C_MC_Form) buttons.push_back(C_MC_Form->btn_OK);
      if (CurrentScreen == C_DefForm) buttons.push_back(C_DefForm->btn_sprawdz);
      if (CurrentScreen == Wprow_Dialog_Form) buttons.push_back(Wprow_Dialog_Form->btn_playAll);
      for (QWidget* b : buttons) {
        if (!b->isVisible()) continue;
        const QRect r(b->mapTo(CurrentScreen, QPoint(0, 0)), b->size());
        const QPoint above(r.center().x(), r.top() - 3), below(r.center().x(), r.bottom() + 3);
        EXPECT_EQ(OnPanel(shot, above), OnPanel(shot, below)) << b->objectName().toStdString() << " at " << r.y();
        ++looked;
      }
      if (CurrentScreen != C_DefForm) continue;
      for (int k = 1; k <= DefinitionCapacity; ++k) {
        QWidget* slot = C_DefForm->podkl[static_cast<size_t>(k)];
        if (!slot->isVisible()) continue;
        const QRect r(slot->mapTo(CurrentScreen, QPoint(0, 0)), slot->size());
        EXPECT_TRUE(OnPanel(shot, QPoint(r.left() - 3, r.center().y()))) << "slot " << k << " at " << r.x();
        ++looked;
      }
    }
  }
  EXPECT_GE(looked, 10);
}

}  // namespace
