// A viewer whose page goes (another page is loaded, or the viewer itself
// is destroyed) while the page's form controls have their windows: the
// keyboard focus, the controls' windows and their memory.
#include "html/view/viewer.h"

#include "html/view/document.h"
#include "html/view/form_controls.h"
#include "support/testsupport.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_support::TempDir;

// A text field and a link: Tab reaches both, so the viewer takes the focus
// by Tab when the field's window goes.
const char* const kFieldAndLink = "<a href=\"x.htm\">link</a><form><input type=text name=q></form>";

// A window with the viewer and a button after it, shown and active.
struct Window {
  QWidget window;
  THTMLViewer* viewer;
  QPushButton* after;
  Window() {
    auto* layout = new QVBoxLayout(&window);
    viewer = new THTMLViewer(&window);
    after = new QPushButton(QStringLiteral("after"), &window);
    layout->addWidget(viewer);
    layout->addWidget(after);
    window.resize(500, 400);
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  // Lets the paint place the page's controls and gives the focus to the
  // text box named `name`.
  QLineEdit* FocusField(const std::string& name) {
    viewer->viewport()->repaint();
    QApplication::processEvents();
    for (TFormControlObj* c : viewer->Document().FormControlList)
      if (c->Name == name) {
        auto* edit = qobject_cast<QLineEdit*>(c->Widget);
        if (!edit) return nullptr;
        edit->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        return edit;
      }
    return nullptr;
  }
};

// Another page arrives while a field of the page has the focus: the
// viewer keeps the keyboard, with no link of the new page focused, and the
// new page works.
TEST(ViewerSwap, LoadingAnotherPageWhileAFieldHasTheFocus) {
  TempDir dir;
  dir.Write("field.htm", kFieldAndLink);
  dir.Write("next.htm", "<p>next page <a href=\"y.htm\">y</a></p><form><input name=r></form>");
  struct Case {
    const char* what;
    std::function<std::string(THTMLViewer&)> load;
  };
  const Case cases[] = {
      {"file", [&](THTMLViewer& v) { return v.LoadHtmlFile(dir.path() + "next.htm"); }},
      {"string", [](THTMLViewer& v) { return v.LoadHtmlString("<p>text <a href=\"z.htm\">z</a></p>"); }},
      {"plain text", [&](THTMLViewer& v) { return v.LoadPlainTextFile(dir.path() + "next.htm"); }},
      {"reload", [](THTMLViewer& v) { return v.ReloadDocument(); }},
      {"clear",
       [](THTMLViewer& v) {
         v.Clear();
         return std::string();
       }},
  };
  for (const Case& c : cases) {
    Window w;
    ASSERT_EQ(w.viewer->LoadHtmlFile(dir.path() + "field.htm"), "");
    QPointer<QLineEdit> field = w.FocusField("q");
    ASSERT_TRUE(field) << c.what;
    ASSERT_TRUE(field->hasFocus()) << c.what;
    // The window's next control follows the field, as the textbook's
    // buttons follow its page.
    QWidget::setTabOrder(field, w.after);

    EXPECT_EQ(c.load(*w.viewer), "") << c.what;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(field) << c.what;  // the old page's window is gone
    EXPECT_TRUE(w.viewer->hasFocus()) << c.what << ": the keyboard stays with the page";
    EXPECT_EQ(w.viewer->FocusedLink(), nullptr) << c.what;
    // The new page takes keys: Tab reaches its first link.
    w.viewer->viewport()->repaint();
    QApplication::processEvents();
    if (!w.viewer->Document().LinkList.empty()) {
      QTest::keyClick(w.viewer, Qt::Key_Tab);
      EXPECT_NE(w.viewer->FocusedLink(), nullptr) << c.what;
    }
  }
}

// The viewer goes while a field of its page has the focus, in a window
// that stays.
TEST(ViewerSwap, DestroyingTheViewerWhileAFieldHasTheFocus) {
  Window w;
  ASSERT_EQ(w.viewer->LoadHtmlString(kFieldAndLink), "");
  QPointer<QLineEdit> field = w.FocusField("q");
  ASSERT_TRUE(field);
  ASSERT_TRUE(field->hasFocus());
  delete w.viewer;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(field);
  // The window lives on and takes the keyboard.
  w.after->setFocus();
  EXPECT_TRUE(w.after->hasFocus());
  QTest::keyClick(w.after, Qt::Key_Tab);
  EXPECT_TRUE(w.window.isVisible());
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_EQ(QApplication::focusWidget()->window(), &w.window);
}

// The accessibility interfaces Qt keeps for the window controls on one
// viewer's panel, counted while they live: Qt frees one when its widget's
// destroyed signal reaches the accessibility cache.
QWidget* countedPanel = nullptr;
int liveInterfaces = 0;

class TCountedInterface : public QAccessibleWidget {
 public:
  explicit TCountedInterface(QWidget* w) : QAccessibleWidget(w) { ++liveInterfaces; }
  ~TCountedInterface() override { --liveInterfaces; }
};

QAccessibleInterface* CountingFactory(const QString&, QObject* object) {
  auto* w = qobject_cast<QWidget*>(object);
  if (!w || !countedPanel || w->parentWidget() != countedPanel) return nullptr;
  return new TCountedInterface(w);
}

// A form of `n` controls of every kind.
std::string ManyControls(int n) {
  const char* const kinds[] = {"<input name=e%d value=v>",
                               "<input type=checkbox name=c%d checked>",
                               "<input type=radio name=r value=%d>",
                               "<select name=s%d><option>a<option>b</select>",
                               "<select name=m%d multiple><option>a<option>b</select>",
                               "<textarea name=t%d>text</textarea>",
                               "<input type=submit name=b%d value=Send>",
                               "<input type=password name=p%d>"};
  std::string page = "<p><a href=\"x.htm\">link</a></p><form>";
  for (int i = 0; i < n; ++i) {
    char one[96];
    std::snprintf(one, sizeof one, kinds[i % 8], i);
    page += one;
    page += ' ';
  }
  return page + "</form>";
}

// A page with many controls shown and left, again and again: what each
// showing made for its controls goes with it, Qt's share included.
TEST(ViewerSwap, ControlsOfPagesShownAgainAndAgainAreGivenBack) {
  THTMLViewer viewer;
  viewer.resize(800, 600);
  viewer.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
  countedPanel = viewer.viewport();
  QAccessible::installFactory(CountingFactory);
  const std::string page = ManyControls(160);
  const qsizetype objectsWithoutPage = viewer.findChildren<QObject*>().size();
  auto showAndLeave = [&](int round) {
    ASSERT_EQ(viewer.LoadHtmlString(page), "");
    viewer.viewport()->repaint();
    QApplication::processEvents();
    // What an assistive tool reading the page asks for.
    for (TFormControlObj* c : viewer.Document().FormControlList)
      if (c->Widget) ASSERT_NE(QAccessible::queryAccessibleInterface(c->Widget), nullptr);
    ASSERT_EQ(liveInterfaces, 160) << "round " << round;
    ASSERT_EQ(viewer.LoadHtmlString("<p>none</p>"), "");
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(liveInterfaces, 0) << "round " << round;
    EXPECT_EQ(viewer.findChildren<QObject*>().size(), objectsWithoutPage) << "round " << round;
  };
  for (int round = 0; round < 100 && !HasFailure(); ++round) showAndLeave(round);
  QAccessible::removeFactory(CountingFactory);
  countedPanel = nullptr;
}

// Counts the deferred deletions the watched objects receive.
class TDeferredDeletes : public QObject {
 public:
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::DeferredDelete) ++count;
    return false;
  }
};

// The windows of a page's controls wait together for the end of the
// running event (one of them may be reporting it): hidden, and gone after
// it. None waits with a deferred deletion of its own: Qt keeps those in one
// list for the whole thread, and a widget that its panel deletes first (the
// viewer closing, as at the end of the program) searches that list for its
// own, so a long form's close took time quadratic in its controls. When the
// panel goes first they go with it, and the wait ends with nothing left.
TEST(ViewerSwap, ControlsOfAPageThatGoesWaitTogether) {
  for (const bool viewerGoesFirst : {false, true}) {
    SCOPED_TRACE(viewerGoesFirst ? "the viewer goes before the wait ends" : "the wait ends");
    TDeferredDeletes deletes;
    auto viewer = std::make_unique<THTMLViewer>();
    viewer->resize(800, 600);
    viewer->show();
    ASSERT_EQ(viewer->LoadHtmlString(ManyControls(24)), "");
    viewer->viewport()->repaint();
    QApplication::processEvents();
    std::vector<QPointer<QWidget>> widgets;
    for (TFormControlObj* c : viewer->Document().FormControlList) {
      ASSERT_NE(c->Widget, nullptr) << c->Name;
      c->Widget->installEventFilter(&deletes);
      widgets.emplace_back(c->Widget);
    }
    ASSERT_EQ(viewer->LoadHtmlString("<p>none</p>"), "");
    for (const QPointer<QWidget>& w : widgets) {
      ASSERT_TRUE(w);
      EXPECT_FALSE(w->isVisible());
      // No deletion of its own waits for it: running the deletions posted
      // for this widget alone leaves it there.
      QCoreApplication::sendPostedEvents(w.data(), QEvent::DeferredDelete);
      EXPECT_TRUE(w) << "a widget had a deletion of its own";
    }
    if (viewerGoesFirst) viewer.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(std::count(widgets.begin(), widgets.end(), nullptr), 24);
    EXPECT_EQ(deletes.count, 0);
  }
}

}  // namespace
