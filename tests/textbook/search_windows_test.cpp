/*
 * Tests the search window, which lists textbook pages containing a word, and the small grammar
 * window with its own history. Search tests build a tiny textbook in a temporary folder, type a
 * word, press the search button and open a row; the page then appears in the textbook window
 * reached through the global Podrecznik_Form. The small window's tests run on the demo course and
 * feed link clicks to its handler. Both fixtures replace global hooks with lambdas that capture
 * the fixture, so teardown has to take them out again.
 */
#include "frame/controls/image_controls.h"
#include "frame/controls/transparent_button.h"
#include "frame/demo_course.h"
#include "frame/globals.h"
#include "html/view/viewer.h"
#include "platform/codepage.h"
#include "support/testsupport.h"
#include "textbook/gram_small_form.h"
#include "textbook/podrecznik_form.h"
#include "textbook/szukaj_form.h"
#include "textbook/textbook_search.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <algorithm>
#include <QFile>
#include <gtest/gtest.h>

namespace ts = testing_support;

namespace {

// Drops the folder, so tests can name a page without its temporary path.
std::string FileOf(const THTMLViewer& v) {
  return QFileInfo(QString::fromStdString(v.GetCurrentFileName())).fileName().toStdString();
}

std::vector<QString> Lines(const QListWidget* l) {
  std::vector<QString> out;
  for (int i = 0; i < l->count(); ++i) out.push_back(l->item(i)->text());
  return out;
}

class SearchWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { LoadDemoStripsAndTexts(); }
  void SetUp() override {
    // Kept as one tuple so that teardown can put all three globals back with a single std::tie
    // assignment.
    saved = {ProgramDir, DataDir, InstallLanguage};
    ProgramDir = dir.path();
    DataDir = ts::ProgramDir() + "On_CD\\";
    InstallLanguage = 1;
    // One titled page, one without a title and one in a subfolder: between them they cover how a
    // row gets its text and how a hit remembers its folder.
    dir.Write("Podrecz/Po_a.htm", "<title>Czas Present Simple</title><p>present simple");
    // The escape is the single byte for "ł" in code page 1250; it ends before the "u", which is
    // not a hex digit.
    dir.Write("Podrecz/Po_bez.htm", "<p>Present bez tytu\xB3u");
    dir.Write("Podrecz/Dodatki/Po_c.htm", "<title>Dodatek: present</title><p>Present w dodatku");
    // The search window's background, from the program folder.
    QFile background(QString::fromStdString(ts::ProgramDir() + "gfx/Szuk_tlo.bmp"));
    if (background.open(QIODevice::ReadOnly)) dir.Write("Gfx/Szuk_tlo.bmp", background.readAll().toStdString());
    // Beep is a static hook shared by all search windows; it counts here and is emptied in
    // teardown, before the counter it uses disappears.
    TSzukaj_Form::Beep = [this] { ++beeps; };
    textbook.FormCreate();
    // The search window opens its hits through this pointer. It refers to a fixture member, so
    // teardown resets it to null.
    Podrecznik_Form = &textbook;
    form.FormCreate();
  }
  void TearDown() override {
    Podrecznik_Form = nullptr;
    TSzukaj_Form::Beep = nullptr;
    std::tie(ProgramDir, DataDir, InstallLanguage) = saved;
  }
  void Search(const char* word) {
    form.Edit1->setText(QString::fromUtf8(word));
    form.btn_szukajClick();
  }
  ts::TempDir dir;
  ts::MessageCatcher catcher;
  std::tuple<std::string, std::string, int> saved;
  int beeps = 0;
  TPodrecznik_Form textbook;
  TSzukaj_Form form;
};

}  // namespace

TEST_F(SearchWindow, AnUntitledPageIsListedByItsFileName) {
  form.show();
  Search("present");
  // Pages of the main folder come before those of the subfolder. The untitled page appears under
  // its lower-cased file name, while a hit keeps the name as it is on disk.
  EXPECT_EQ(Lines(form.ListBox2),
            (std::vector<QString>{QStringLiteral("Czas Present Simple"), QStringLiteral("po_bez.htm"),
                                  QStringLiteral("Dodatek: present")}));
  ASSERT_EQ(form.Hits().size(), 3u);
  EXPECT_EQ(form.Hits()[2].Folder, "\\Dodatki\\");
  EXPECT_EQ(form.Hits()[2].Name, "Po_c.htm");
  // No row has been clicked yet; the button appears only once a real hit is chosen.
  EXPECT_FALSE(form.btn_Ok->isVisible());
  form.ListBox2->setCurrentRow(1);
  form.ListBox2Click();
  EXPECT_TRUE(form.btn_Ok->isVisible());
  EXPECT_EQ(beeps, 0);

  // The results stay for the next showing.
  form.close();
  form.show();
  EXPECT_EQ(form.ListBox2->count(), 3);
  EXPECT_EQ(form.Edit1->text(), QStringLiteral("present"));
}

TEST_F(SearchWindow, NoHitSaysSoWithABeepAndABlankWordSearchesNothing) {
  form.show();
  Search("futur");
  EXPECT_EQ(Lines(form.ListBox2), std::vector<QString>{QStringLiteral("Nie znaleziono.")});
  // The "Nie znaleziono." row is only text in the list and has no hit behind it, so clicking it
  // must not offer the button.
  EXPECT_TRUE(form.Hits().empty());
  EXPECT_EQ(beeps, 1);
  form.ListBox2->setCurrentRow(0);
  form.ListBox2Click();
  EXPECT_FALSE(form.btn_Ok->isVisible());
  form.ListBox2DblClick();  // nothing to open
  EXPECT_TRUE(form.isVisible());
  // A word with blanks around it is searched with them.
  Search(" simple ");
  EXPECT_EQ(beeps, 2);
  Search("  ");
  EXPECT_EQ(beeps, 3);
  EXPECT_TRUE(form.grab().save(QString::fromStdString(ts::OutputDir() + "search_window_none.png")));
  // A window shown after "Nie znaleziono." starts empty.
  form.close();
  form.show();
  EXPECT_EQ(form.ListBox2->count(), 0);
  EXPECT_EQ(form.Edit1->text(), QString());
}

TEST_F(SearchWindow, ADoubleClickOpensThePageOfItsSubFolderInTheTextbookWindow) {
  // Gives the textbook window one page in its history, so the opened hit becomes entry 2 and Back
  // has somewhere to return to.
  textbook.OpenPage(dir.path() + "Podrecz\\Po_a.htm", true);
  form.show();
  // Upper case on purpose: the search ignores case, and the rows come out as for "present".
  Search("PRESENT");
  // With the prefix empty beforehand, the subfolder can only come from the chosen hit.
  TextbookFolderPrefix.clear();
  form.ListBox2->setCurrentRow(2);
  form.btn_OkClick();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(TextbookHistory.Count(), 2);
  EXPECT_EQ(FileOf(*textbook.FrameViewer1), "Po_c.htm");
  EXPECT_TRUE(
      QFileInfo(QString::fromStdString(textbook.FrameViewer1->GetCurrentFileName())).path().endsWith("Dodatki"));
  // Back returns to the page shown before.
  textbook.btn_backClick();
  EXPECT_EQ(FileOf(*textbook.FrameViewer1), "Po_a.htm");
  EXPECT_TRUE(catcher.messages.empty());
}

TEST_F(SearchWindow, FileNamesShowTheirLettersAndOpenTheirPages) {
  // Untitled pages whose names the file system keeps in UTF-8: one the
  // code page holds, one it does not.
  dir.Write("Podrecz/Po_źródła.htm", "<p>czasownik");
  dir.Write("Podrecz/Nowe/Po_日本.htm", "<p>czasownik");
  form.show();
  Search("czasownik");
  EXPECT_EQ(Lines(form.ListBox2), (std::vector<QString>{QStringLiteral("po_źródła.htm"), QStringLiteral("po_??.htm")}));
  EXPECT_TRUE(form.grab().save(QString::fromStdString(ts::OutputDir() + "search_window_names.png")));
  for (int row : {0, 1}) {
    // Opening a hit closes the search window, so it is shown again for the second row; the results
    // survive that.
    form.show();
    form.ListBox2->setCurrentRow(row);
    form.ListBox2DblClick();
    EXPECT_EQ(FileOf(*textbook.FrameViewer1), row == 0 ? "Po_źródła.htm" : "Po_日本.htm");
    EXPECT_TRUE(textbook.isVisible());
  }
  EXPECT_TRUE(catcher.messages.empty());
}

TEST_F(SearchWindow, OnTheDemoCourseTheSupplementsAreFoundWithTheirTitles) {
  PointAtDemoCourse();
  // A second window created after the folders have moved, so its FormCreate already sees the demo
  // course; the fixture's own form was created on the temporary folder.
  TSzukaj_Form demo;
  demo.FormCreate();
  demo.show();
  demo.Edit1->setText(QStringLiteral("frazowe"));
  demo.btn_szukajClick();
  const std::vector<QString> lines = Lines(demo.ListBox2);
  EXPECT_NE(std::find(lines.begin(), lines.end(), QStringLiteral("Czasowniki frazowe")), lines.end());
  // One row for each hit, which lets a row number serve as the index of its hit.
  EXPECT_EQ(static_cast<int>(demo.Hits().size()), demo.ListBox2->count());
  EXPECT_FALSE(demo.Image1->Picture().isNull());
  const int row =
      static_cast<int>(std::find(lines.begin(), lines.end(), QStringLiteral("Czasowniki frazowe")) - lines.begin());
  demo.ListBox2->setCurrentRow(row);
  demo.ListBox2Click();
  EXPECT_TRUE(demo.grab().save(QString::fromStdString(ts::OutputDir() + "search_window.png")));
  demo.ListBox2DblClick();
  EXPECT_EQ(FileOf(*textbook.FrameViewer1), "Po_frazowe.htm");
  EXPECT_TRUE(textbook.isVisible());
  EXPECT_TRUE(textbook.grab().save(QString::fromStdString(ts::OutputDir() + "textbook_supplement.png")));
  EXPECT_TRUE(catcher.messages.empty());
}

namespace {

class SmallWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { LoadDemoStripsAndTexts(); }
  void SetUp() override {
    PointAtDemoCourse();
    // Must come before the next line replaces the sound service, or teardown would restore the
    // double.
    savedServices = TextbookServices();
    TextbookServices().PlaySound = [this](const std::string& f) { played.push_back(f); };
    form.FormCreate();
    form.OpenPage(ProgramDir + "Podrecz\\Mg_czasowniki.htm");
  }
  void TearDown() override {
    TextbookServices() = savedServices;
    form.close();
  }
  // Runs the handler alone: the history grows, but the viewer does not load the linked page until
  // Back does.
  bool Click(const std::string& link) {
    bool handled = false;
    form.FrameViewer1HotSpotClick(link, handled);
    return handled;
  }
  TTextbookServices savedServices;
  std::vector<std::string> played;
  ts::MessageCatcher catcher;
  TGramSmallForm form;
};

}  // namespace

TEST_F(SmallWindow, BackShowsAfterALinkAndWalksBackToTheFirstLinkedPage) {
  // The page the window opens with is not recorded, so there is nothing to go back to yet.
  EXPECT_FALSE(form.btn_back->isVisible());
  EXPECT_EQ(form.FrameViewer1->geometry(), QRect(12, 87, 773, 470));
  EXPECT_EQ(form.btn_back->BitmapNormal(), 32);
  EXPECT_EQ(form.btn_exit->BitmapNormal(), 34);
  EXPECT_TRUE(form.grab().save(QString::fromStdString(ts::OutputDir() + "small_grammar_window.png")));

  // One link: Back shows; pressed with one entry it only hides.
  EXPECT_FALSE(Click("Mg_przeczenia.htm"));
  EXPECT_TRUE(form.btn_back->isVisible());
  form.btn_backClick();
  EXPECT_FALSE(form.btn_back->isVisible());
  EXPECT_EQ(GrammarPopupHistory.Count(), 1);

  // Three links: Back loads the second, then the first link's page.
  form.OpenPage(ProgramDir + "Podrecz\\Mg_czasowniki.htm");
  for (const char* link : {"Mg_przeczenia.htm", "Mg_pytania.htm", "Mg_czasowniki.htm"}) Click(link);
  EXPECT_EQ(GrammarPopupHistory.Count(), 3);
  form.btn_backClick();
  EXPECT_EQ(FileOf(*form.FrameViewer1), "Mg_pytania.htm");
  EXPECT_TRUE(form.btn_back->isVisible());
  form.btn_backClick();
  EXPECT_EQ(FileOf(*form.FrameViewer1), "Mg_przeczenia.htm");
  // Back hides as soon as a single entry is left, so the page the window was opened with is not
  // reached this way.
  EXPECT_FALSE(form.btn_back->isVisible());
  EXPECT_TRUE(catcher.messages.empty());
}

TEST_F(SmallWindow, SoundLinksPlayAndTheHistoryKeepsItsLastFiftyPages) {
  EXPECT_TRUE(Click("mg_do.wav"));
  EXPECT_TRUE(Click("brak.WAV"));
  EXPECT_TRUE(Click("..\\podrecznik_wav\\mg_do.wav"));
  // All three links are handled, but the missing sound and the one with a path are dropped
  // silently.
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(QFileInfo(QString::fromStdString(played[0])).fileName(), QStringLiteral("mg_do.wav"));
  EXPECT_EQ(GrammarPopupHistory.Count(), 0);

  for (int i = 1; i <= 60; ++i) {
    Click("Mg_" + std::to_string(i) + ".htm");
    ASSERT_EQ(GrammarPopupHistory.Count(), std::min(i, 50)) << i;
  }
  // Of 60 pages the first ten fall out, so entry 1 is page 11 and entry 50 the newest, page 60.
  EXPECT_EQ(GrammarPopupHistory.Entry(1), ProgramDir + "Podrecz\\Mg_11.htm");
  EXPECT_EQ(GrammarPopupHistory.Entry(50), ProgramDir + "Podrecz\\Mg_60.htm");
}
