// The kinds chooser on the demo course: its lines, the keys, the double
// click, and the end when no kind is left.
#include "lessons/engine/form8.h"

#include "frame/controls/transparent_button.h"
#include "frame/demo_course.h"
#include "lessons/engine/engine_support.h"
#include "lessons/engine/exercise_table.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// Delivers the press straight to the widget and returns after it is handled, so the result can be
// checked on the next line and keyboard focus plays no part.
void Key(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

// Sends the four events of a real double click in their order. A release reports no button as
// held, because the button that went up is no longer down.
void DoubleClick(QWidget* w, QPoint p) {
  const QPointF at(p), global(w->mapToGlobal(p));
  for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                         QEvent::MouseButtonRelease}) {
    QMouseEvent e(t, at, global, Qt::LeftButton, t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
}

// The demo course is read once for the suite, as it lives in globals, while the form and the
// counters are new for every test. Tests choose their own word set before showing the form.
class Form8Test : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    LoadDemoStripsAndTexts();
    engine_test::LoadDemoCourse();
  }
  static void TearDownTestSuite() { engine_test::ResetSettings(); }

  void SetUp() override {
    form.FormCreate();
    // Stands in for the engine screen and notes CurrentKind at the moment of the call.
    // kindAtEngine starts at -1, which differs from the 0 of no choice.
    form.ShowEngineScreen = [this] {
      ++engineShown;
      kindAtEngine = CurrentKind;
    };
    form.CloseWordSetChooser = [this] { ++choosersClosed; };
  }

  QStringList Lines() const {
    QStringList l;
    for (int i = 0; i < form.ListBox1->count(); ++i) l << form.ListBox1->item(i)->text();
    return l;
  }

  // The prefix should include the blank after the number: "1 " finds kind 1, while "1" would also
  // match "13 - " and "14 - ". The loop does not stop at a hit, so the last match would win.
  void Select(const QString& prefix) {
    for (int i = 0; i < form.ListBox1->count(); ++i)
      if (form.ListBox1->item(i)->text().startsWith(prefix)) form.ListBox1->setCurrentRow(i);
  }

  TForm8 form;
  int engineShown = 0, kindAtEngine = -1, choosersClosed = 0;
};

TEST_F(Form8Test, ListsTheOpenKindsOfTheSet) {
  engine_test::UseDemoSet("cw_test_hobby.bc3");
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(Lines(), QStringList({"1 - Rozpoznawanie ze słuchu", "2 - Rozumienie tekstu", "3 - Rozumienie ze słuchu",
                                  "4 - Wybór tłumaczenia", "5 - Dyktando", "6 - Wpisywanie tlumaczenia",
                                  "9 - Ćwiczenie wymowy", "13 - Zdania - tłumaczenie (a->p)",
                                  "14 - Zdania - tłumaczenie (p->a)"}));
  EXPECT_EQ(form.ListBox1->currentRow(), 0);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Rodzaje ćwiczeń"));
  EXPECT_TRUE(form.B_OK->isVisible());
  EXPECT_FALSE(form.CB_Bez_powtorki->isVisible());
  EXPECT_FALSE(form.Label1->isVisible());
  // Showing the kinds closes the word set chooser once and leaves CurrentKind at 0 until a line is
  // chosen.
  EXPECT_EQ(choosersClosed, 1);
  EXPECT_EQ(CurrentKind, 0);

  // Saving a picture does not create its folder, so the folder is made first.
  QDir().mkpath(QString::fromStdString(testing_support::OutputDir()));
  const QString png = QString::fromStdString(testing_support::OutputDir() + "/form8_kinds.png");
  EXPECT_TRUE(form.grab().save(png));
  form.close();
}

TEST_F(Form8Test, EnterAndDoubleClickChooseTheSelectedKind) {
  engine_test::UseDemoSet("cw_dom_slowka.bc3");
  form.show();
  QApplication::processEvents();

  Select("9 ");
  Key(form.ListBox1, Qt::Key_Return);
  EXPECT_EQ(engineShown, 1);
  EXPECT_EQ(kindAtEngine, 9);

  Select("13 ");
  QListWidget* list = form.ListBox1;
  const QRect r = list->visualItemRect(list->currentItem());
  // The viewport receives the mouse events of a list, and visualItemRect is given in its
  // coordinates.
  DoubleClick(list->viewport(), r.center());
  EXPECT_EQ(engineShown, 2);
  EXPECT_EQ(kindAtEngine, 13);

  // The row of kind 13 is still selected, so the button opens the engine a third time without a
  // new selection.
  form.B_OK->Click();
  EXPECT_EQ(engineShown, 3);
  EXPECT_TRUE(form.isVisible());  // back at the chooser when the engine closes

  Key(form.ListBox1, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
}

// A set of sentences offers no word kinds, which leaves three lines. Closing by the button must
// not start the engine.
TEST_F(Form8Test, CloseButtonClosesWithoutAKind) {
  engine_test::UseDemoSet("cw_dom_zdania.bc3");
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(Lines(), QStringList({"9 - Ćwiczenie wymowy", "13 - Zdania - tłumaczenie (a->p)",
                                   "14 - Zdania - tłumaczenie (p->a)"}));
  form.B_Zamknij->Click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(engineShown, 0);
}

TEST_F(Form8Test, AnEmptySetEndsTheChooser) {
  // ShowModal returns here because the form closes itself; a form that stayed open would hold the
  // test at that call.
  SelectedItems.Count = 0;
  // Shown modally it closes at once, as "Koniec!".
  form.ShowModal();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Koniec!"));
  // The form is hidden by now, so isVisible would be false for every child. isVisibleTo asks
  // whether the control itself was hidden.
  EXPECT_FALSE(form.ListBox1->isVisibleTo(&form));
  EXPECT_FALSE(form.B_OK->isVisibleTo(&form));
  // Enter has nothing to choose.
  Key(&form, Qt::Key_Return);
  EXPECT_EQ(engineShown, 0);

  // A set with items brings the list back.
  engine_test::UseDemoSet("cw_dom_zdania.bc3");
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Rodzaje ćwiczeń"));
  EXPECT_TRUE(form.ListBox1->isVisible());
  form.close();
}

}  // namespace
