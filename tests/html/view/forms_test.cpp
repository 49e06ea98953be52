#include "html/view/form_controls.h"

#include "html/reader/builder.h"
#include "html/view/document.h"
#include "html/view/model_builder.h"
#include "html/view/text_measure.h"
#include "html/view/viewer.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// A page read into a model, its forms submitting into `sent`.
struct Page {
  TModelBuilder model;
  std::vector<Strings> sent;
  std::vector<std::string> methods;
  explicit Page(const std::string& html) {
    ReadHtmlDocument(html, model);
    Doc().SubmitForm = [this](const ThtmlForm& form, const Strings& results) {
      sent.push_back(results);
      methods.push_back(form.Method);
    };
  }
  TSectionList& Doc() { return model.Document(); }
  ThtmlForm& Form(size_t i = 0) { return *Doc().Forms.at(i); }
  template <class T = TFormControlObj>
  T* Control(const std::string& name) {
    for (TFormControlObj* c : Doc().FormControlList)
      if (c->Name == name) return dynamic_cast<T*>(c);
    return nullptr;
  }
  void Layout(int width = 600) {
    int w = 0, curs = 0;
    Doc().LayoutDocument(0, width, 400, w, curs);
  }
};

// Shows the viewer as the active window with its page painted, so that its
// window controls are placed and can take the keyboard.
bool ShowActive(THTMLViewer& viewer) {
  viewer.show();
  QApplication::setActiveWindow(&viewer);
  if (!QTest::qWaitForWindowActive(&viewer)) return false;
  viewer.viewport()->repaint();
  QApplication::processEvents();
  return true;
}

// What each kind submits as the page was read.
TEST(FormSubmission, EachKindGivesItsPairs) {
  struct Case {
    const char* html;
    Strings data;
  };
  const Case cases[] = {
      {"<input type=hidden value=v>", {"=v"}},  // even without a name
      {"<input type=hidden name=h value=1>", {"h=1"}},
      {"<input type=checkbox name=c checked>", {"c=on"}},
      {"<input type=checkbox name=c value=yes>", {}},
      {"<input name=t value=abc><input type=password name=p value=s>", {"t=abc", "p=s"}},
      {"<input type=radio name=r value=a><input type=radio name=r value=b checked>", {"r=b"}},
      {"<input type=submit name=go value=Send><input type=reset><input type=button value=x>", {}},
      {"<input type=image name=i src=x.png>", {}},  // nothing before a click
      {"<select name=s multiple><option selected>a<option>b<option selected value=cv>c<option selected>d</select>",
       {"s=a", "s=cv", "s=d"}},
      {"<select name=s size=3><option>a<option selected>b<option selected>c</select>", {"s=c"}},  // the last marked
      {"<select name=s><option>a<option>b</select>", {"s=a"}},  // none marked: the first
      {"<select name=s><option value=x></select>", {"s=x"}},
      {"<select name=s><option></option></select>", {"s= "}},  // an empty text is a blank
      {"<textarea name=t>one\ntwo</textarea>", {"t=one\r\ntwo"}},
      {"<textarea name=t wrap=hard>one\ntwo</textarea>", {"t=one\r\ntwo"}},
  };
  for (const Case& c : cases) {
    Page page(std::string("<form>") + c.html + "</form>");
    ASSERT_EQ(page.Doc().Forms.size(), 1u) << c.html;
    EXPECT_EQ(page.Form().CollectData(), c.data) << c.html;
  }
}

TEST(FormSubmission, OptionWithEmptyTextShowsABlank) {
  Page page("<select name=s><option value=x></option><option>b</select>");
  auto* combo = page.Control<TComboFormControlObj>("s");
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->TheOptions.Texts, (Strings{" ", "b"}));
  EXPECT_EQ(combo->TheOptions.GetValue(0), "x");
  EXPECT_EQ(combo->TheOptions.GetValue(5), "");
  EXPECT_FALSE(combo->TheOptions.GetSelected(-1));
}

// Submitting: disabled controls are left out, the pressed button's pair is
// added, Enter in a text box submits without one; nothing is sent without
// a submit service.
TEST(FormSubmission, SubmitLeavesOutDisabledAndAddsTheButton) {
  Page page(
      "<form action=go.htm target=t enctype=e><input name=a value=1 disabled><input name=b value=2>"
      "<input type=submit name=ok value=Send><input type=submit value=Plain></form>"
      "<form method=POSTAL><input name=c value=3></form>");
  EXPECT_EQ(page.Form().CollectData(), (Strings{"a=1", "b=2"}));  // the data of the form, disabled or not
  page.Control<TButtonFormControlObj>("ok")->ButtonClick();
  page.Control<TButtonFormControlObj>("")->ButtonClick();  // a button without a name adds no pair
  page.Form().Submit("");
  ASSERT_TRUE(page.Form().ControlKeyPress(page.Control("b"), TFormKey::Enter));
  EXPECT_FALSE(page.Form().ControlKeyPress(page.Control("b"), TFormKey::Down));    // not Enter
  EXPECT_FALSE(page.Form().ControlKeyPress(page.Control("ok"), TFormKey::Enter));  // not a text box
  ASSERT_EQ(page.sent.size(), 4u);
  EXPECT_EQ(page.sent[0], (Strings{"b=2", "ok=Send"}));
  EXPECT_EQ(page.sent[1], (Strings{"b=2"}));
  EXPECT_EQ(page.sent[2], (Strings{"b=2"}));
  EXPECT_EQ(page.sent[3], (Strings{"b=2"}));
  EXPECT_EQ(page.methods[0], "get");  // no METHOD
  EXPECT_EQ(page.Form().Action, "go.htm");
  EXPECT_EQ(page.Form(1).Method, "POST");  // four characters at most

  page.Doc().SubmitForm = nullptr;
  page.Form().Submit("");
  EXPECT_EQ(page.sent.size(), 4u);
}

// An image input sends its click point once; a hidden input outside any
// form still submits, in a form of its own.
TEST(FormSubmission, ImageInputSendsTheClickOnce) {
  Page page(
      "<p>x <input type=image name=map src=x.png> <input type=hidden name=h value=1></p>"
      "<form><input type=image src=y.png></form>");
  ASSERT_EQ(page.Doc().Forms.size(), 2u);
  EXPECT_TRUE(page.Form().Action.empty());
  auto* map = page.Control<TImageFormControlObj>("map");
  ASSERT_NE(map, nullptr);
  ASSERT_NE(map->Image, nullptr);
  EXPECT_EQ(map->Image->FormControl, map);
  map->ImageClick(12, 7);
  ASSERT_EQ(page.sent.size(), 1u);
  EXPECT_EQ(page.sent[0], (Strings{"map.x=12", "map.y=7", "h=1"}));
  EXPECT_EQ(page.Form().CollectData(), (Strings{"h=1"}));  // the point is gone
  auto* unnamed = dynamic_cast<TImageFormControlObj*>(page.Form(1).Controls[0].get());
  unnamed->ImageClick(1, 2);
  EXPECT_EQ(page.sent.back(), (Strings{"x=1", "y=2"}));
}

// Reset brings every kind back to what the page gave it.
TEST(FormSubmission, ResetRestoresThePage) {
  Page page(
      "<form><input name=t value=a><input type=checkbox name=c checked>"
      "<input type=radio name=r value=1 checked><input type=radio name=r value=2>"
      "<select name=s><option>x<option selected>y</select>"
      "<select name=m multiple><option>p<option selected>q</select>"
      "<textarea name=ta>hi</textarea><input type=reset></form>");
  page.Control<TEditFormControlObj>("t")->TextEdited("zzz");
  page.Control<TCheckBoxFormControlObj>("c")->ClearChecked();
  dynamic_cast<TRadioButtonFormControlObj*>(page.Form().Controls[3].get())->RadioClick();
  page.Control<TComboFormControlObj>("s")->IndexChanged(0);
  page.Control<TListBoxFormControlObj>("m")->SelectionChanged({true, false});
  page.Control<TTextAreaFormControlObj>("ta")->TextEdited("bye");
  EXPECT_EQ(page.Form().CollectData(), (Strings{"t=zzz", "r=2", "s=x", "m=p", "ta=bye"}));
  dynamic_cast<TButtonFormControlObj*>(page.Form().Controls.back().get())->ButtonClick();
  EXPECT_EQ(page.Form().CollectData(), (Strings{"t=a", "c=on", "r=1", "s=y", "m=q", "ta=hi"}));
}

// Radio buttons whose names differ in case are one group.
TEST(FormControls, RadioGroupsIgnoreCase) {
  Page page(
      "<form><input type=radio name=Colour value=r checked><input type=radio name=colour value=g>"
      "<input type=radio name=other value=o checked></form>");
  auto radio = [&](int i) { return dynamic_cast<TRadioButtonFormControlObj*>(page.Form().Controls[i].get()); };
  radio(1)->RadioClick();
  EXPECT_FALSE(radio(0)->Checked);
  EXPECT_FALSE(radio(0)->TabStop);
  EXPECT_TRUE(radio(1)->Checked);
  EXPECT_TRUE(radio(2)->Checked);  // another name
  EXPECT_EQ(page.Form().CollectData(), (Strings{"colour=g", "other=o"}));
}

// The arrow keys move among the radio buttons of one name, without
// wrapping; other keys and other controls are not the form's.
TEST(FormControls, ArrowKeysMoveAmongRadios) {
  Page page(
      "<form><input type=radio name=a value=1><input name=t><input type=radio name=A value=2>"
      "<input type=radio name=b value=3><input type=radio name=a value=4></form>");
  ThtmlForm& form = page.Form();
  TFormControlObj* r1 = form.Controls[0].get();
  TFormControlObj* r2 = form.Controls[2].get();
  TFormControlObj* r4 = form.Controls[4].get();
  r1->EnterControl();
  EXPECT_TRUE(form.ControlKeyDown(r1, TFormKey::Left));  // left at the first: stays
  EXPECT_TRUE(r1->Focused);
  EXPECT_TRUE(form.ControlKeyDown(r1, TFormKey::Down));  // down: the next of its name
  EXPECT_FALSE(r1->Focused);
  EXPECT_TRUE(r2->Focused);
  EXPECT_TRUE(form.ControlKeyDown(r2, TFormKey::Right));
  EXPECT_TRUE(r4->Focused);  // past the radio of another name
  EXPECT_TRUE(form.ControlKeyDown(r4, TFormKey::Down));
  EXPECT_TRUE(r4->Focused);  // no wrapping
  EXPECT_TRUE(form.ControlKeyDown(r4, TFormKey::Up));
  EXPECT_TRUE(r2->Focused);
  EXPECT_FALSE(form.ControlKeyDown(r2, TFormKey::Enter));  // not an arrow: the viewer's
  EXPECT_TRUE(r2->Focused);
  EXPECT_FALSE(form.ControlKeyDown(form.Controls[1].get(), TFormKey::Down));  // not a radio
}

// The window controls hand the form its keys: the arrows on a radio button
// move the focus among the radios of its name; in a text box they stay the
// box's, and Enter on a radio button submits nothing.
TEST(FormWidgets, ArrowKeysOnTheWindowsMoveAmongRadios) {
  THTMLViewer viewer;
  viewer.resize(600, 400);
  int submitted = 0;
  viewer.OnFormSubmit = [&](const std::string&, const std::string&, const std::string&, const std::string&,
                            const Strings&) { ++submitted; };
  ASSERT_EQ(viewer.LoadHtmlString("<form><input type=radio name=a value=1><input name=t value=xy>"
                                  "<input type=radio name=A value=2><input type=radio name=b value=3></form>"),
            "");
  ASSERT_TRUE(ShowActive(viewer));
  std::vector<QWidget*> w;
  for (TFormControlObj* c : viewer.Document().FormControlList) w.push_back(c->Widget);
  ASSERT_EQ(w.size(), 4u);
  w[0]->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(w[0]->hasFocus());
  const struct {
    int key;
    size_t at, then;
  } steps[] = {
      {Qt::Key_Right, 0, 2}, {Qt::Key_Down, 2, 2}, {Qt::Key_Up, 2, 0},     {Qt::Key_Left, 0, 0},
      {Qt::Key_Down, 0, 2},  {Qt::Key_Left, 2, 0}, {Qt::Key_Return, 0, 0},
  };
  for (const auto& s : steps) {
    ASSERT_TRUE(w[s.at]->hasFocus()) << s.key;
    QTest::keyClick(w[s.at], static_cast<Qt::Key>(s.key));
    QApplication::processEvents();
    EXPECT_TRUE(w[s.then]->hasFocus()) << s.key << " from " << s.at;
  }
  EXPECT_EQ(submitted, 0);
  w[3]->setFocus(Qt::TabFocusReason);
  QTest::keyClick(w[3], Qt::Key_Up);  // the only radio of its name
  EXPECT_TRUE(w[3]->hasFocus());
  auto* box = qobject_cast<QLineEdit*>(w[1]);
  ASSERT_NE(box, nullptr);
  box->setFocus(Qt::TabFocusReason);
  box->setCursorPosition(0);
  QTest::keyClick(box, Qt::Key_Right);
  EXPECT_TRUE(box->hasFocus());
  EXPECT_EQ(box->cursorPosition(), 1);
}

// TABINDEX orders controls by index; equal indexes keep their order.
TEST(FormControls, TabOrderTiesKeepTheirOrder) {
  Page page(
      "<form><input name=a tabindex=2><input name=b tabindex=1><input name=c tabindex=2>"
      "<input name=d><input name=e tabindex=0></form>");
  Strings order;
  for (const auto& [key, c] : page.Doc().ControlTabOrder) order.push_back(c->Name);
  EXPECT_EQ(order, (Strings{"b", "a", "c"}));
  EXPECT_EQ(page.Doc().ControlTabOrder[0].first, "00001001");
}

// List boxes show min(8, options) rows, at least 1; SIZE gives its own, up
// to 500 rows (a page may ask for any number).
TEST(FormControls, SelectRows) {
  auto options = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "<option>o" + std::to_string(i);
    return s;
  };
  struct Case {
    std::string attrs;
    int options, rows;
  };
  const Case cases[] = {{"multiple", 12, 8},
                        {"multiple", 1, 1},
                        {"multiple", 0, 1},
                        {"size=3", 12, 3},
                        {"size=500", 2, 500},
                        {"size=100000", 2, 500},
                        {"size=2147483647 multiple", 2, 500}};
  for (const Case& c : cases) {
    Page page("<form><select name=s " + c.attrs + ">" + options(c.options) + "</select></form>");
    TFixedMeasurer m(10, 10, {15, 3, 0, 10});
    page.Doc().SetMeasurer(&m);
    page.Layout();
    auto* list = page.Control<TListBoxFormControlObj>("s");
    ASSERT_NE(list, nullptr) << c.attrs;
    EXPECT_EQ(list->LBSize, c.rows) << c.attrs << " " << c.options;
    EXPECT_EQ(list->Height(), 15 * c.rows + 4);
  }
}

// Controls take their room on the line: a text box of SIZE characters, a
// check box standing on the baseline.
TEST(FormControls, ControlsTakeTheirPlaceOnTheLine) {
  Page page("<p>ab<input name=t size=5>cd<input type=checkbox name=c></p>");
  TFixedMeasurer m(10, 10, {15, 3, 0, 10});
  page.Doc().SetMeasurer(&m);
  page.Layout();
  auto* edit = page.Control("t");
  auto* box = page.Control("c");
  EXPECT_EQ(edit->Width(), 10 * 5 + 20);
  EXPECT_EQ(edit->Height(), 21);
  EXPECT_EQ(box->Width(), 14);
  QImage canvas(600, 200, QImage::Format_RGB32);
  {
    QPainter p(&canvas);
    page.Doc().PaintDocument(p, QRect(0, 0, 600, 200), 6000, 0, 0, 0, 0);
  }
  ASSERT_TRUE(edit->Shown);
  EXPECT_EQ(box->Bounds.left(), edit->Bounds.right() + 1 + 20);  // "cd" between them
  // The box's bottom at the baseline, the edit's at the text's bottom.
  EXPECT_EQ(box->Bounds.bottom() + 1, edit->Bounds.bottom() + 1 - 3);
}

// A printed page draws its controls itself, where the line puts them; the
// controls of the page on screen stay where they were.
TEST(FormControls, PrintCopyDrawsTheControls) {
  Page page("<p>a<input type=checkbox name=c checked>b<input name=t value=xyz></p>");
  page.Layout();
  QImage screen(600, 200, QImage::Format_RGB32);
  {
    QPainter p(&screen);
    page.Doc().PaintDocument(p, QRect(0, 0, 600, 200), 6000, 0, 0, 0, 0);
  }
  const QRect onScreen = page.Control("c")->Bounds;
  auto copy = TSectionList::CreatePrintCopy(page.Doc());
  int w = 0, curs = 0;
  copy->LayoutDocument(0, 600, 400, w, curs);
  copy->Printing = true;
  copy->PageBottom = 400;
  QImage paper(600, 200, QImage::Format_RGB32);
  paper.fill(Qt::white);
  {
    QPainter p(&paper);
    copy->PaintDocument(p, QRect(0, 0, 600, 200), 6000, 0, 0, 0, 0);
  }
  EXPECT_EQ(page.Control("c")->Bounds, onScreen);
  // The tick: black pixels inside the box's place.
  int black = 0;
  for (int y = onScreen.top(); y <= onScreen.bottom(); ++y)
    for (int x = onScreen.left(); x <= onScreen.right(); ++x) black += paper.pixelColor(x, y) == QColor(Qt::black);
  EXPECT_GT(black, 3);
}

// A hard-wrapped text area sends the lines as the memo shows them; a
// soft-wrapped one (the default) and one that does not wrap send the text
// as typed, its wrapped lines joined.
TEST(FormWidgets, OnlyHardWrapSendsTheShownLines) {
  struct Case {
    const char* wrap;
    bool shownLines;
  };
  for (const Case& c : {Case{"wrap=hard", true}, Case{"wrap=soft", false}, Case{"", false}, Case{"wrap=off", false}}) {
    QWidget panel;
    panel.resize(400, 300);
    Page page(std::string("<form><textarea name=t cols=6 ") + c.wrap + ">aaaa bbbb cccc\nd</textarea></form>");
    page.Doc().ControlParent = &panel;
    page.Layout();
    auto* area = page.Control<TTextAreaFormControlObj>("t");
    ASSERT_NE(qobject_cast<QPlainTextEdit*>(area->Widget), nullptr);
    area->Widget->show();
    panel.show();
    QApplication::processEvents();
    std::string text;
    ASSERT_TRUE(area->GetSubmission(0, text));
    if (c.shownLines) {
      EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 1) << text;  // wrapped, not just the one line end
      EXPECT_EQ(text.substr(text.size() - 3), "\r\nd");
    } else {
      EXPECT_EQ(text, "t=aaaa bbbb cccc\r\nd") << c.wrap;
    }
  }
}

// The window controls mirror the state and report the learner's changes.
TEST(FormWidgets, WidgetsFollowTheControls) {
  QWidget panel;
  Page page(
      "<form><input type=password name=p maxlength=4 value=ab><input type=checkbox name=c>"
      "<input type=radio name=r value=1 checked><input type=radio name=R value=2>"
      "<select name=m multiple><option>x<option>y</select><select name=s><option>u<option>v</select>"
      "<textarea name=t wrap=off>z</textarea></form>");
  page.Doc().ControlParent = &panel;
  page.Layout();
  auto* edit = qobject_cast<QLineEdit*>(page.Control("p")->Widget);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
  EXPECT_EQ(edit->maxLength(), 4);
  EXPECT_EQ(edit->text(), "ab");
  QTest::keyClicks(edit, "cdef");
  EXPECT_EQ(page.Control<TEditFormControlObj>("p")->Text, "abcd");
  auto* check = qobject_cast<QCheckBox*>(page.Control("c")->Widget);
  check->click();
  EXPECT_TRUE(page.Control<TCheckBoxFormControlObj>("c")->Checked);
  auto* r2 = qobject_cast<QRadioButton*>(page.Form().Controls[3]->Widget);
  auto* r1 = qobject_cast<QRadioButton*>(page.Form().Controls[2]->Widget);
  r2->click();
  EXPECT_FALSE(r1->isChecked());
  EXPECT_EQ(r1->focusPolicy(), Qt::ClickFocus);
  auto* list = qobject_cast<QListWidget*>(page.Control("m")->Widget);
  EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
  list->item(0)->setSelected(true);
  list->item(1)->setSelected(true);
  auto* combo = qobject_cast<QComboBox*>(page.Control("s")->Widget);
  EXPECT_EQ(combo->currentText(), "u");
  auto* memo = qobject_cast<QPlainTextEdit*>(page.Control("t")->Widget);
  EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
  memo->setPlainText("new");
  EXPECT_EQ(page.Form().CollectData(), (Strings{"p=abcd", "c=on", "R=2", "m=x", "m=y", "s=u", "t=new"}));
  page.Form().ResetControls();
  EXPECT_EQ(edit->text(), "ab");
  EXPECT_FALSE(check->isChecked());
  EXPECT_TRUE(r1->isChecked());
  EXPECT_FALSE(list->item(0)->isSelected());
  EXPECT_EQ(memo->toPlainText(), "z");
}

// The viewer's control events fire, each with the element's script text.
TEST(FormWidgets, ViewerEventsFire) {
  THTMLViewer viewer;
  viewer.resize(600, 400);
  std::vector<std::string> events;
  viewer.OnObjectClick = [&](TFormControlObj* c, const std::string& s) {
    events.push_back("click " + c->Name + " " + s);
  };
  viewer.OnObjectFocus = [&](TFormControlObj* c, const std::string& s) {
    events.push_back("focus " + c->Name + " " + s);
  };
  viewer.OnObjectBlur = [&](TFormControlObj* c, const std::string& s) {
    events.push_back("blur " + c->Name + " " + s);
  };
  viewer.OnObjectChange = [&](TFormControlObj* c, const std::string& s) {
    events.push_back("change " + c->Name + " " + s);
  };
  viewer.OnFileBrowse = [&](TFormControlObj* c, std::string& name) {
    events.push_back("browse " + c->Name + " " + name);
    name = "chosen.txt";
  };
  std::vector<Strings> submitted;
  std::string action;
  viewer.OnFormSubmit = [&](const std::string& a, const std::string&, const std::string&, const std::string&,
                            const Strings& results) {
    action = a;
    submitted.push_back(results);
  };
  ASSERT_EQ(viewer.LoadHtmlString("<form action=send.htm><input name=e onfocus=F onblur=B onchange=C onclick=E>"
                                  "<input type=checkbox name=c onclick=K><input type=file name=f value=old.txt>"
                                  "<input type=submit name=go value=Go></form>"),
            "");
  ASSERT_TRUE(ShowActive(viewer));
  TSectionList& doc = viewer.Document();
  ASSERT_EQ(doc.FormControlList.size(), 5u);
  QWidget* edit = doc.FormControlList[0]->Widget;
  QWidget* check = doc.FormControlList[1]->Widget;
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->parentWidget(), viewer.viewport());
  EXPECT_TRUE(edit->isVisible());
  EXPECT_GE(edit->x(), 0);  // placed by the paint

  QTest::mouseClick(edit, Qt::LeftButton);
  QApplication::processEvents();
  QTest::keyClicks(edit, "x");
  check->setFocus();
  QApplication::processEvents();
  QTest::mouseClick(check, Qt::LeftButton);
  auto* browse = qobject_cast<QPushButton*>(doc.FormControlList[3]->Widget);
  ASSERT_NE(browse, nullptr);
  EXPECT_EQ(browse->text(), "Browse...");
  browse->click();
  EXPECT_EQ(qobject_cast<QLineEdit*>(doc.FormControlList[2]->Widget)->text(), "chosen.txt");
  EXPECT_EQ(events, (Strings{"focus e F", "click e E", "change e C", "blur e B", "click c K", "browse f old.txt"}))
      << (events.empty() ? "" : events.back());

  // The submission arrives after the click's handler has returned.
  qobject_cast<QPushButton*>(doc.FormControlList[4]->Widget)->click();
  EXPECT_TRUE(submitted.empty());
  QApplication::processEvents();
  ASSERT_EQ(submitted.size(), 1u);
  EXPECT_EQ(action, "send.htm");
  EXPECT_EQ(submitted[0], (Strings{"e=x", "c=on", "f=chosen.txt", "go=Go"}));

  // Enter in the text box submits without the button.
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Return);
  QApplication::processEvents();
  ASSERT_EQ(submitted.size(), 2u);
  EXPECT_EQ(submitted[1], (Strings{"e=x", "c=on", "f=chosen.txt"}));

  // A click whose handler loads another page takes its own button away.
  viewer.OnObjectClick = [&](TFormControlObj*, const std::string&) { viewer.LoadHtmlString("<p>gone</p>"); };
  ASSERT_EQ(viewer.LoadHtmlString("<input type=button name=b onclick=go value=Go><input name=t>"), "");
  viewer.viewport()->repaint();
  QApplication::processEvents();
  QPointer<QPushButton> button = qobject_cast<QPushButton*>(viewer.Document().FormControlList[0]->Widget);
  ASSERT_TRUE(button);
  QTest::mouseClick(button, Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(button);
  EXPECT_TRUE(viewer.Document().FormControlList.empty());
  viewer.OnObjectClick = nullptr;

  // Tab goes by TABINDEX first, then in document order.
  ASSERT_EQ(viewer.LoadHtmlString("<input name=a><input name=b tabindex=2><input name=c tabindex=1>"), "");
  viewer.viewport()->repaint();
  QApplication::processEvents();
  std::vector<QWidget*> w;
  for (TFormControlObj* c : viewer.Document().FormControlList) w.push_back(c->Widget);
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[2]->nextInFocusChain(), w[1]);
  EXPECT_EQ(w[1]->nextInFocusChain(), w[0]);

  // A new page takes the old controls away.
  ASSERT_EQ(viewer.LoadHtmlString("<p>none</p>"), "");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(viewer.viewport()->findChildren<QLineEdit*>().empty());
}

// The demo course's self-check forms show every control with its text.
TEST(FormWidgets, DemoPagesShowTheirControls) {
  struct Case {
    const char* page;
    size_t controls;
  };
  for (const Case& c : {Case{"Po_present_simple", 5}, Case{"Po_present_continuous", 13}}) {
    THTMLViewer viewer;
    viewer.SetCharSet(238);
    viewer.resize(800, 600);
    ASSERT_EQ(viewer.LoadHtmlFile(testing_support::ProgramDir() + "Podrecz/" + c.page + ".htm"), "");
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    // The form, under its heading; the answers follow below it.
    ASSERT_TRUE(viewer.ScrollToAnchor("#sprawdz")) << c.page;
    viewer.viewport()->repaint();
    QApplication::processEvents();
    const auto& controls = viewer.Document().FormControlList;
    ASSERT_EQ(controls.size(), c.controls) << c.page;
    for (TFormControlObj* control : controls) {
      ASSERT_NE(control->Widget, nullptr) << c.page << " " << control->Name;
      EXPECT_TRUE(control->Widget->isVisible());
      EXPECT_TRUE(viewer.viewport()->rect().contains(control->Widget->geometry())) << c.page << " " << control->Name;
    }
    auto* memo = viewer.viewport()->findChild<QPlainTextEdit*>();
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->toPlainText().startsWith(c.controls == 5 ? "I usually" : "I am")) << c.page;
  }
}

}  // namespace
