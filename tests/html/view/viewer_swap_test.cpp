// A viewer whose page goes (another page is loaded, or the viewer itself
// is destroyed) while the page's form controls have their windows: the
// keyboard focus, the controls' windows and their memory.
#include "html/view/viewer.h"

#include "html/view/document.h"
#include "html/view/form_controls.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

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
  QTest::keyClick(w.after, Qt::Key_Tab);
  EXPECT_TRUE(w.window.isVisible());
}

}  // namespace
