/*
 * Drives the textbook window through its public handlers and checks what it shows, records and
 * asks of the system. The fixture points the global folders at the test course, swaps the sound,
 * document and program services for recorders, and creates the form anew for each test. Tests then
 * open a page, click links or press Back, and compare three things that must stay in step: the
 * viewer's current file, the global TextbookHistory and the button frames. Messages are caught
 * instead of shown, so a test without failures also expects the catcher to be empty. Folders,
 * history and services are globals, which is why setup assigns them before FormCreate runs.
 */
#include "frame/controls/image_controls.h"
#include "frame/controls/transparent_button.h"
#include "frame/data/text_catalogue.h"
#include "frame/demo_course.h"
#include "frame/globals.h"
#include "html/print/vw_printer.h"
#include "html/base/html_utils.h"
#include "html/view/document.h"
#include "html/view/section.h"
#include "html/view/viewer.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "support/testsupport.h"
#include "textbook/podrecznik_form.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace ts = testing_support;

namespace {

// A course path as the absolute real path the viewer shows.
std::string Real(const std::string& path) {
  // Both sides of a comparison go through this, so backslashes, relative parts and letter case
  // handled by Resolve cannot make equal pages look different.
  return QFileInfo(QString::fromStdString(platform::Resolve(path))).absoluteFilePath().toStdString();
}

// Records what the window asks of the desktop and the player.
struct TServiceDoubles {
  // One entry per call, in call order; tests clear these between cases to count what a single
  // click caused.
  std::vector<std::string> played, opened, started;
  // The lambdas read these flags when they are called, so a test can make the services fail after
  // the window is already set up.
  bool openWorks = true, startWorks = true;
  // Filled in the initializer list, before the constructor body overwrites the global services;
  // otherwise the doubles themselves would be saved.
  TTextbookServices saved;
  TServiceDoubles() : saved(TextbookServices()) {
    TextbookServices().PlaySound = [this](const std::string& f) { played.push_back(f); };
    TextbookServices().OpenDocument = [this](const std::string& f) {
      opened.push_back(f);
      return openWorks;
    };
    TextbookServices().StartProgram = [this](const std::string& p) {
      started.push_back(p);
      return startWorks;
    };
  }
  // The installed lambdas capture this object, so they must leave the global before it dies.
  ~TServiceDoubles() { TextbookServices() = saved; }
};

// Members are destroyed in reverse order: the form goes first, while the service doubles and the
// message catcher it may call are still alive.
class TextbookWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { LoadDemoStripsAndTexts(); }
  void SetUp() override {
    // Assigned again for every test because a test may move ProgramDir to a temporary folder.
    ExeDir = ProgramDir = ts::ProgramDir();
    DataDir = ExeDir + "On_CD\\";
    LangDir = "Lang_lum\\0\\";
    LoadTextCatalogue();
    // Global counters and prefixes outlive a test; the help test expects HelpShown to be exactly 1
    // after one opening.
    HelpShown = 0;
    TextbookFolderPrefix.clear();
    form.FormCreate();
  }
  void TearDown() override { form.close(); }

  // Built with the backslashes the history stores, so the result can be compared with an entry
  // directly; a comparison with the viewer's file needs Real on both sides.
  std::string Page(const char* name) const { return ProgramDir + "Podrecz\\" + name; }
  std::string Shown() const { return Real(form.FrameViewer1->GetCurrentFileName()); }
  // A link clicked on the page shown; true when the viewer is kept from
  // following it.
  bool Click(const std::string& link) {
    // Starts false, so true can only come from the handler. Only the handler runs here: the viewer
    // itself does not go on to load the link.
    bool handled = false;
    form.FrameViewer1HotSpotClick(link, handled);
    return handled;
  }

  ts::MessageCatcher catcher;
  TServiceDoubles services;
  TPodrecznik_Form form;
};

// The order is back, print, btn_slownik, exit; the expected lists in the tests depend on it.
std::vector<int> Frames(const TPodrecznik_Form& f) {
  return {f.btn_back->BitmapNormal(), f.btn_print->BitmapNormal(), f.btn_slownik->BitmapNormal(),
          f.btn_exit->BitmapNormal()};
}

}  // namespace

TEST_F(TextbookWindow, ATextbookPageShowsAtTheTopInTheBlueLookTheHelpPageInTheYellowOne) {
  form.OpenTextbookPage("Po_to_be.htm");
  // Scrolls away from the top first, so that opening the same page again has something to reset.
  form.FrameViewer1->SetVScrollPos(200);
  form.OpenTextbookPage("Po_to_be.htm");
  ASSERT_TRUE(form.isVisible());
  EXPECT_EQ(Shown(), Real(Page("Po_to_be.htm")));
  EXPECT_EQ(form.FrameViewer1->VScrollPos(), 0);
  // Two openings leave one entry: OpenTextbookPage starts the history afresh instead of pushing.
  EXPECT_EQ(TextbookHistory.Count(), 1);
  EXPECT_EQ(TextbookHistory.Entry(1), Page("Po_to_be.htm"));
  EXPECT_FALSE(form.HelpLook());
  // The same four buttons take other strip frames in the help look, 32, 30, 31 and 34, so the
  // frames tell the two looks apart.
  EXPECT_EQ(Frames(form), (std::vector<int>{33, 27, 21, 20}));
  EXPECT_FALSE(form.img_tlo->Picture().isNull());
  EXPECT_FALSE(form.btn_slownik->isVisible());
  EXPECT_EQ(form.btn_print->toolTip(), platform::Ui(GetText(115)));
  EXPECT_EQ(form.btn_back->toolTip(), platform::Ui(GetText(116)));
  EXPECT_EQ(form.btn_exit->toolTip(), platform::Ui(GetText(114)));
  EXPECT_EQ(form.FrameViewer1->geometry(), QRect(16, 116, 993, 613));
  EXPECT_EQ(form.FrameViewer1->Properties().CharSet, 238);
  EXPECT_TRUE(form.grab().save(QString::fromStdString(ts::OutputDir() + "textbook_window.png")));

  form.OpenHelp();
  EXPECT_EQ(HelpShown, 1);
  EXPECT_TRUE(form.HelpLook());
  EXPECT_EQ(Frames(form), (std::vector<int>{32, 30, 31, 34}));
  // Entry 1 is the oldest page, so the help page has replaced the textbook page at the bottom of
  // the history and was not pushed above it.
  EXPECT_EQ(TextbookHistory.Entry(1), DataDir + "Htm\\Pomoc.htm");
  EXPECT_TRUE(form.grab().save(QString::fromStdString(ts::OutputDir() + "help_window.png")));
  EXPECT_TRUE(catcher.messages.empty());
}

TEST_F(TextbookWindow, BackWalksTheHistoryAndClosesOnTheFirstPage) {
  // One page: Back closes.
  form.OpenTextbookPage("Po_to_be.htm");
  // With a single entry there is nothing to go back to, and Back closes the window instead.
  form.btn_backClick();
  EXPECT_FALSE(form.isVisible());

  // Three pages: 2, then 1, then the window closes.
  form.OpenTextbookPage("Po_to_be.htm");
  // Pushes straight into the history without loading anything, so the viewer still shows the first
  // page. Back drops the newest entry and loads the one beneath: from to_be, have_got,
  // present_simple it removes present_simple and shows have_got.
  PushTextbookHistory(Page("Po_have_got.htm"));
  PushTextbookHistory(Page("Po_present_simple.htm"));
  ASSERT_EQ(TextbookHistory.Count(), 3);
  form.btn_backClick();
  EXPECT_EQ(Shown(), Real(Page("Po_have_got.htm")));
  form.btn_backClick();
  EXPECT_EQ(Shown(), Real(Page("Po_to_be.htm")));
  EXPECT_TRUE(form.isVisible());
  form.btn_backClick();
  EXPECT_FALSE(form.isVisible());

  // Sixty pushes: the history keeps the last fifty pages, so Back works 49
  // times, the last time onto the eleventh page pushed, and then closes.
  form.OpenTextbookPage("Po_to_be.htm");
  const char* pages[] = {"Po_have_got.htm", "Po_present_simple.htm", "Po_past_simple.htm"};
  for (int i = 0; i < 60; ++i) {
    // The numbered anchor makes each entry distinct although only three files are used, so the
    // test can tell which push an entry came from.
    PushTextbookHistory(Page(pages[i % 3]) + "#p" + std::to_string(i));
    // The page opened first counts too: after push i there are i + 2 entries, which reaches 50 at
    // i = 48 and stays there.
    ASSERT_EQ(TextbookHistory.Count(), std::min(i + 2, 50)) << i;
  }
  for (int i = 0; i < 49; ++i) {
    form.btn_backClick();
    ASSERT_TRUE(form.isVisible()) << i;
  }
  // 61 pages went in and 50 are kept, so the opened page and pushes 0 to 9 are gone. Push 10 is
  // the oldest left, and 10 % 3 = 1 picks Po_present_simple.htm.
  EXPECT_EQ(TextbookHistory.Entry(1), Page(pages[10 % 3]) + "#p10");
  // The viewer's file name carries no anchor, unlike the history entry, so the bare page is
  // expected.
  EXPECT_EQ(Shown(), Real(Page(pages[10 % 3])));
  form.btn_backClick();
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(catcher.messages.empty());
}

namespace {

// Follows a link of the page shown as a learner does with the keys: Tab to
// it, Enter.
void FollowLink(THTMLViewer& viewer, const std::string& url) {
  viewer.setFocus();
  // The limit of 20 steps ends the search on a page that lacks the link; the check after the loop
  // then reports the address.
  for (int i = 0; i < 20 && !(viewer.FocusedLink() && viewer.FocusedLink()->UrlTarget().Url == url); ++i)
    viewer.FocusNextLink(1);
  // A failed ASSERT returns from this helper only; the calling test carries on, so its own checks
  // on history and page still matter.
  ASSERT_TRUE(viewer.FocusedLink() && viewer.FocusedLink()->UrlTarget().Url == url) << url;
  QTest::keyClick(&viewer, Qt::Key_Return);
  // Lets events posted by the key press run before the caller looks at the page.
  QCoreApplication::processEvents();
}

}  // namespace

TEST_F(TextbookWindow, TheLookStaysAsTheWindowWasShownWhileLinksAndBackWalkThePages) {
  // A textbook page and a page without "Po_" in its name that link to each
  // other, opened from either side.
  ts::TempDir dir;
  dir.Write("Po_strona.htm", "<p><a href=\"pomoc.htm\">pomoc</a></p>");
  dir.Write("pomoc.htm", "<p><a href=\"Po_strona.htm\">strona</a></p>");
  struct Case {
    const char* opened;
    const char* other;
    bool help;
  };
  // The look depends on the name of the page opened first: the one with "Po_" gives the textbook
  // look, the other the help look, and each links to a page of the opposite kind.
  const Case cases[] = {{"Po_strona.htm", "pomoc.htm", false}, {"pomoc.htm", "Po_strona.htm", true}};
  for (const Case& c : cases) {
    form.OpenPage(dir.path() + c.opened, true);
    form.Present();
    // Taken once after showing and compared after every step, so a look that changes on the way
    // and returns later is still noticed.
    const std::vector<int> frames = Frames(form);
    const QImage background = form.img_tlo->Picture();
    const auto same = [&](const char* step) {
      EXPECT_EQ(form.HelpLook(), c.help) << c.opened << ": " << step;
      EXPECT_EQ(Frames(form), frames) << c.opened << ": " << step;
      EXPECT_TRUE(form.img_tlo->Picture() == background) << c.opened << ": " << step;
    };
    same("opened");
    FollowLink(*form.FrameViewer1, c.other);
    FollowLink(*form.FrameViewer1, c.opened);
    // The opened page plus two followed links; the third entry is the first page again, since a
    // revisited page is pushed like a new one.
    ASSERT_EQ(TextbookHistory.Count(), 3) << c.opened;
    same("after two links");
    form.btn_backClick();
    EXPECT_EQ(Shown(), Real(dir.path() + c.other));
    same("back on the other page");
    form.btn_backClick();
    EXPECT_EQ(Shown(), Real(dir.path() + c.opened));
    same("back on the first page");
    EXPECT_TRUE(form.grab().save(QString::fromStdString(ts::OutputDir() + "textbook_back_" + c.opened + ".png")));
    // Closes the window with one entry left, so the second case is shown from a closed window and
    // can choose the other look.
    form.close();
  }
  EXPECT_TRUE(catcher.messages.empty());
}

TEST_F(TextbookWindow, ThePageShownTakesTheKeysWhicheverWindowOpenedIt) {
  ts::TempDir dir;
  std::string page = "<p><a href=\"Po_krotki.htm\">krótki</a></p>";
  // 150 paragraphs make the page taller than the viewer; on a short page Page Down and End would
  // leave the position at 0 and prove nothing.
  for (int i = 0; i < 150; ++i) page += "<p>Akapit " + std::to_string(i) + "</p>";
  dir.Write("Podrecz/Po_dlugi.htm", ts::Cp1250(page.c_str()));
  dir.Write("Podrecz/Po_krotki.htm", "<p>Krotka strona</p>");
  // Moves only the textbook pages. DataDir still points at the course, so the help page is the
  // real one and its relative link leads to the course's own Podrecz folder.
  ProgramDir = dir.path();
  // The window the learner worked in: a topic list with the keys.
  QWidget topics;
  auto* list = new QListWidget(&topics);
  list->addItems({QStringLiteral("Czas Past Simple"), QStringLiteral("Czasy")});
  topics.show();
  topics.activateWindow();
  list->setFocus();
  QCoreApplication::processEvents();
  // The precondition of the whole test: the keys start out in the other window, so finding them in
  // the viewer later is the work of the step.
  ASSERT_EQ(QApplication::focusWidget(), list);

  // Each key goes where the system sends it: to the focused control of the
  // window in front.
  const auto press = [](Qt::Key key) {
    // Asks for the focused widget at each press instead of naming the viewer. If the window failed
    // to take the focus, the key would go to the list and the scroll checks below would fail.
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key);
  };
  THTMLViewer& viewer = *form.FrameViewer1;
  struct Step {
    const char* what;
    std::function<void()> open;
  };
  const Step steps[] = {
      {"a page from the topic list", [&] { form.OpenTextbookPage("Po_dlugi.htm"); }},
      {"the help page (F1)",
       [&] {
         form.OpenHelp();
         FollowLink(viewer, "../../Podrecz/Po_o_podreczniku.htm");
         form.OpenTextbookPage("Po_dlugi.htm");
       }},
      {"Back from a linked page",
       [&] {
         form.OpenTextbookPage("Po_dlugi.htm");
         FollowLink(viewer, "Po_krotki.htm");
         form.btn_backClick();
       }},
  };
  // Each step ends on the long page by a different road: a direct opening, an opening after the
  // help page, and Back from the short page.
  for (const Step& s : steps) {
    // The textbook window is up behind the topic list, which has the keys:
    // showing a window that is up moves no keys (and on many desktops
    // showing a new one does not either).
    form.show();
    topics.activateWindow();
    list->setFocus();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), list) << s.what;
    s.open();
    QCoreApplication::processEvents();
    ASSERT_EQ(Shown(), Real(dir.path() + "Podrecz/Po_dlugi.htm")) << s.what;
    EXPECT_EQ(QApplication::activeWindow(), &form) << s.what;
    // Back may restore or keep a position, so the page is put at the top before Page Down is
    // measured.
    viewer.SetVScrollPos(0);
    press(Qt::Key_PageDown);
    EXPECT_GT(viewer.VScrollPos(), 0) << s.what;
    press(Qt::Key_End);
    // The furthest scroll position is the document height less the visible height, which puts the
    // last line at the bottom edge.
    EXPECT_EQ(viewer.VScrollPos(), viewer.DocHeight() - viewer.viewport()->height()) << s.what;
  }
  EXPECT_TRUE(form.grab().save(QString::fromStdString(ts::OutputDir() + "textbook_end_key.png")));
  EXPECT_TRUE(catcher.messages.empty());
}

TEST_F(TextbookWindow, LinksPlayStartOpenOrPushInTheirOrder) {
  form.OpenTextbookPage("Po_to_be.htm");
  struct Case {
    const char* link;
    bool handled;
    int pushed;  // pages added to the history
    size_t played, opened, started;
  };
  // The rows run in order on one history. Two of them push, so it ends with three entries and the
  // anchored page is entry 3.
  const Case cases[] = {
      {"to_be_odmiana.wav", true, 0, 1, 0, 0},  // the test is on the upper-case form
      {"TO_BE_PYTANIA.WAV", true, 0, 1, 0, 0},
      {"brak_nagrania.wav", true, 0, 0, 0, 0},                      // a missing sound plays nothing
      {"..\\podrecznik_wav\\to_be_odmiana.wav", true, 0, 0, 0, 0},  // leaves the sound folder
      {"../../Podrecz/Po_to_be.htm.wav", true, 0, 0, 0, 0},
      {"Prezentacja.EXE", true, 0, 0, 0, 1},  // only the presentation program, no push
      {"rm -rf x.exe", true, 0, 0, 0, 1},
      {"Katalog_index", false, 0, 0, 1, 0},
      {"Po_brak.htm", false, 0, 0, 0, 0},  // a missing page is not pushed
      {"Po_have_got.htm", false, 1, 0, 0, 0},
      {"Po_present_simple.htm#przyslowki", false, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    services.played.clear();
    services.opened.clear();
    services.started.clear();
    // A leftover value, so an empty prefix afterwards shows that the click cleared it.
    TextbookFolderPrefix = "stale\\";
    const int before = TextbookHistory.Count();
    EXPECT_EQ(Click(c.link), c.handled) << c.link;
    EXPECT_EQ(TextbookHistory.Count() - before, c.pushed) << c.link;
    EXPECT_EQ(services.played.size(), c.played) << c.link;
    EXPECT_EQ(services.opened.size(), c.opened) << c.link;
    EXPECT_EQ(services.started.size(), c.started) << c.link;
    // The program started is fixed whatever the link says: even "rm -rf x.exe" leads to the
    // presentation program, and the link text never reaches the service.
    for (const std::string& p : services.started) EXPECT_EQ(p, ProgramDir + "Prezentacja\\Prezentacja");
    for (const std::string& o : services.opened) EXPECT_EQ(o, DataDir + "info\\index.htm");
    // Upper-case links play the lower-case file: TO_BE_PYTANIA.WAV is expected as
    // to_be_pytania.wav in the sound folder. The loop checks nothing for rows that play nothing;
    // the size check above covers those.
    for (const std::string& s : services.played)
      EXPECT_EQ(s, platform::Resolve(DataDir + "podrecznik_wav\\" + platform::ToLower(c.link, 1250)));
    // A followed link empties the prefix.
    if (c.pushed || std::string(c.link) == "Po_brak.htm") EXPECT_EQ(TextbookFolderPrefix, "") << c.link;
  }
  // The page with an anchor is kept whole, so Back returns to the place.
  EXPECT_EQ(Real(TextbookHistory.Entry(3).substr(0, TextbookHistory.Entry(3).find('#'))),
            Real(Page("Po_present_simple.htm")));
  // Cutting at '#' separates file from anchor: the file half is compared as a real path, the
  // anchor as plain text.
  EXPECT_EQ(TextbookHistory.Entry(3).substr(TextbookHistory.Entry(3).find('#')), "#przyslowki");
  EXPECT_TRUE(catcher.messages.empty());

  // A program or a catalogue page that cannot be opened is named in a message.
  services.startWorks = services.openWorks = false;
  // The handled result is the same as when the service works: a failure adds a message but does
  // not change whether the viewer follows the link.
  EXPECT_TRUE(Click("Prezentacja.exe"));
  EXPECT_FALSE(Click("Katalog_index"));
  ASSERT_EQ(catcher.messages.size(), 2u);
  EXPECT_TRUE(catcher.messages[0].text.contains(QStringLiteral("Prezentacja")));
  EXPECT_TRUE(catcher.messages[1].text.contains(QStringLiteral("index.htm")));
}

TEST_F(TextbookWindow, PrintConfirmsOnlyAJobThatWasMadeAndSaysWhyNot) {
  form.OpenTextbookPage("Po_to_be.htm");
  using platform::TPrintFailure;
  struct Case {
    platform::TPrintOutcome outcome;
    QString message;
  };
  // Each outcome holds success, the PDF path and the failure details. Success with an empty path
  // means the printer got the page; failure without details gives the general advice. The system's
  // words go in brackets without their closing full stop, as the "Biuro" row shows.
  const Case cases[] = {
      {{true, "", {}}, platform::Text(u8"Dane zostały wysłane na drukarkę.")},
      {{true, "/tmp/strona.pdf", {}}, platform::Text(u8"Wydruk zapisano w pliku PDF: /tmp/strona.pdf")},
      {{false, "", {}}, platform::Text(u8"Nie udało się wydrukować strony. Sprawdź drukarkę i spróbuj jeszcze raz.")},
      // The reason, with the system's own words.
      {{false, "", {TPrintFailure::JobRefused, "Biuro", "Destination \"Biuro\" is not accepting jobs."}},
       platform::Text(u8"Nie udało się wydrukować strony. Drukarka „Biuro” nie przyjęła wydruku (Destination "
                      u8"\"Biuro\" is not accepting jobs). Sprawdź, czy drukarka przyjmuje wydruki, i spróbuj "
                      u8"jeszcze raz.")},
      {{false, "", {TPrintFailure::FileNotWritten, "", "cannot write /home/uczen/wydruk.pdf: Permission denied"}},
       platform::Text(u8"Nie udało się wydrukować strony. Nie udało się zapisać wydruku w pliku PDF (cannot write "
                      u8"/home/uczen/wydruk.pdf: Permission denied). Sprawdź, czy w folderze ucznia można "
                      u8"zapisywać pliki i czy jest miejsce na dysku.")},
  };
  for (const Case& c : cases) {
    catcher.messages.clear();
    // Replaces the printing step with a fixed outcome, so only the choice of message is under test
    // and no printer is needed.
    form.PrintDocument = [&] { return c.outcome; };
    form.btn_printClick();
    ASSERT_EQ(catcher.messages.size(), 1u);
    EXPECT_EQ(catcher.messages[0].text, c.message);
  }
}

TEST_F(TextbookWindow, ThePageShownPrintsToAPdfAndAnEmptyDocumentDoesNot) {
  ts::TempDir dir;
  testing_support::Kept<TPrinterDevice> printer(SelectedPrinter());
  SelectedPrinter() = TPrinterDevice{};
  // An output file sends the job to a PDF, so the real printing path runs without a printer.
  SelectedPrinter().OutputFile = dir.path() + "strona.pdf";
  form.OpenTextbookPage("Po_to_be.htm");
  form.btn_printClick();
  ASSERT_EQ(catcher.messages.size(), 1u);
  EXPECT_EQ(catcher.messages[0].text,
            platform::Text(u8"Wydruk zapisano w pliku PDF: ") + QString::fromStdString(dir.path() + "strona.pdf"));
  const QFileInfo pdf(QString::fromStdString(dir.path() + "strona.pdf"));
  EXPECT_TRUE(pdf.exists());
  // A file that merely exists could be empty; the size check asks for some real content.
  EXPECT_GT(pdf.size(), 1000);

  catcher.messages.clear();
  // Leaves the window open with no document, the case in which printing must give its reason
  // instead of writing a blank PDF.
  form.FrameViewer1->Clear();
  form.btn_printClick();
  ASSERT_EQ(catcher.messages.size(), 1u);
  EXPECT_EQ(
      catcher.messages[0].text,
      platform::Text(u8"Nie udało się wydrukować strony. Okno nie pokazuje żadnej strony, nie ma czego drukować."));
}

TEST_F(TextbookWindow, CentralEuropeanPagesShowTheirPolishLetters) {
  ts::TempDir dir;
  // The bytes are in code page 1250 and the page declares no charset, so the letters come out
  // right only if the viewer assumes that code page by itself.
  dir.Write("Po_litery.htm", ts::Cp1250("<html><body><p>Zdanie: zażółć gęślą jaźń.</p></body></html>"));
  form.OpenPage(dir.path() + "Po_litery.htm", true);
  TSectionList& doc = form.FrameViewer1->Document();
  // Searches the decoded text with a Unicode string; a negative position means not found, so one
  // wrongly decoded letter fails the test.
  EXPECT_GE(doc.FindString(QString::fromUtf8("zażółć gęślą jaźń"), true, false, 0), 0);
  EXPECT_TRUE(catcher.messages.empty());
}

// Text cannot be selected here: over it the learner sees the window's hand,
// never an I-beam; over a link the link's hand, over blank page the arrow.
TEST_F(TextbookWindow, TheTextShowsTheHandNotAnIBeam) {
  ts::TempDir dir;
  dir.Write("Po_kursor.htm", ts::Cp1250("<html><body><p>Czasownik <b>to be</b> w zdaniach twierdzących. "
                                        "<a href=\"Po_dalej.htm\">Dalej</a></p></body></html>"));
  form.OpenPage(dir.path() + "Po_kursor.htm", true);
  form.Present();
  THTMLViewer& viewer = *form.FrameViewer1;
  QWidget* panel = viewer.PaintPanel();
  panel->grab();  // the hit tests answer for the page as painted
  TSectionList& doc = viewer.Document();
  // Turns a word into a point on the panel: its third character gives document coordinates, a few
  // pixels move inside the glyph, and the scroll position is subtracted because the panel shows
  // only the visible part.
  auto pointAt = [&](const char* word) {
    int x = 0, y = 0;
    const int p = doc.FindString(QString::fromUtf8(word), true, false, 0);
    EXPECT_TRUE(p >= 0 && doc.CharPosToXY(p + 2, x, y)) << word;
    return QPoint(x + 1, y + 6 - viewer.VScrollPos());
  };
  // Text and link share the same cursor shape, so the hover address is what tells them apart. The
  // last row returns from blank page to text, to see the arrow turn back into the hand.
  const struct Case {
    const char* where;
    QPoint at;
    Qt::CursorShape shape;
    std::string hover;
  } cases[] = {
      {"plain text", pointAt("Czasownik"), Qt::PointingHandCursor, ""},
      {"bold text", pointAt("to be"), Qt::PointingHandCursor, ""},
      {"a link", pointAt("Dalej"), Qt::PointingHandCursor, "Po_dalej.htm"},
      {"blank page", QPoint(500, 300), Qt::ArrowCursor, ""},
      {"text again", pointAt("zdaniach"), Qt::PointingHandCursor, ""},
  };
  for (const Case& c : cases) {
    QTest::mouseMove(panel, c.at);
    EXPECT_EQ(panel->cursor().shape(), c.shape) << c.where;
    EXPECT_EQ(viewer.HoverUrl(), c.hover) << c.where;
  }
  EXPECT_TRUE(catcher.messages.empty());
}

TEST_F(TextbookWindow, AfterTheHelpPageEveryShortcutKeyStopsAtTheWindow) {
  EXPECT_FALSE(form.FormShortCut(Qt::Key_F1));
  form.OpenHelp();
  EXPECT_TRUE(form.FormShortCut(Qt::Key_F1));
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  // A new key event starts out accepted; without this the final check would pass even if the
  // window ignored the key.
  f1.ignore();
  QApplication::sendEvent(&form, &f1);
  EXPECT_TRUE(f1.isAccepted());
}
