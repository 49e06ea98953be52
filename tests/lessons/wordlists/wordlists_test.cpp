// The comment editor, the word-set chooser and the word list, opened
// directly as tests do (no screen of the course opens the last two).
#include "lessons/engine/comment_editor.h"
#include "lessons/wordlists/word_set_chooser.h"
#include "lessons/wordlists/word_list.h"
#include "lessons/wordlists/word_set_files.h"

#include "frame/controls/image_controls.h"
#include "frame/controls/transparent_button.h"
#include "frame/data/settings.h"
#include "frame/data/word_sets.h"
#include "frame/forms/button_strips.h"
#include "frame/controls/myimagelist.h"
#include "frame/navigation.h"
#include "lessons/engine/engine_support.h"
#include "lessons/engine/exercise_table.h"
#include "platform/codepage.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using testing_support::OutputDir;

void Save(QWidget* w, const char* name) { w->grab().save(QString::fromStdString(OutputDir() + name)); }

TEST(CommentEditorTest, ConfirmsOnlyAFilledCommentAndCancelKeepsTheOldOne) {
  engine_test::LoadDemoCourse();
  // The shared button strips, as the program loads them at start-up.
  if (SharedButtonStrips().Count() == 0) {
    TForm5 strips;
    strips.FormCreate();
  }
  TForm27 form;
  Form27 = &form;
  form.FormCreate();
  // Confirm: the edited text comes back.
  QTimer::singleShot(0, [&] {
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("old note"));
    EXPECT_TRUE(form.B_OK->isVisible());
    form.Edit1->setText(QStringLiteral("   "));
    EXPECT_FALSE(form.B_OK->isVisible());  // an empty comment cannot be confirmed
    QTest::keyClick(form.Edit1, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    form.Edit1->setText(QStringLiteral("remember the silent b"));
    Save(&form, "comment_editor.png");
    QTest::keyClick(form.Edit1, Qt::Key_Return);
  });
  EXPECT_EQ(EditItemComment("old note"), "remember the silent b");
  // Cancel: Esc keeps what was there.
  QTimer::singleShot(0, [&] {
    form.Edit1->setText(QStringLiteral("changed"));
    QTest::keyClick(form.Edit1, Qt::Key_Escape);
  });
  EXPECT_EQ(EditItemComment("kept"), "kept");
  // The comment keeps the letters the learner typed, whatever the course's
  // code page (here 1252, a French course's, which has no "ą" or "ł").
  testing_support::Kept<int> charset(CourseCharset);
  CourseCharset = 0;
  const QString typed = QStringLiteral("xpociąg łóżko");
  QTimer::singleShot(0, [&] {
    form.Edit1->setText(typed);
    QTest::keyClick(form.Edit1, Qt::Key_Return);
  });
  const std::string kept = EditItemComment("");
  EXPECT_EQ(QString::fromStdString(kept), typed);
  QTimer::singleShot(0, [&] {
    EXPECT_EQ(form.Edit1->text(), typed);  // shown again as typed
    QTest::keyClick(form.Edit1, Qt::Key_Escape);
  });
  EXPECT_EQ(EditItemComment(kept), kept);
  Form27 = nullptr;
}

class DemoCourseForms : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_test::LoadDemoCourse();
    UserDir = dir.path();
    ReadGroupNames();
  }
  testing_support::TempDir dir;
};

TEST_F(DemoCourseForms, TheChooserListsSetsThenCardsAndDescribesAThreeIdSet) {
  ASSERT_GE(GroupNameTable.Count, 1);
  TForm3 form;
  form.FormCreate();
  ASSERT_GE(form.CB_Gr_Tem->count(), 1);
  form.show();
  ASSERT_EQ(form.Pliki->count(), 3);
  EXPECT_EQ(form.Pliki->item(0)->text(), QStringLiteral("cw_dwanascie_slow.bc3"));
  EXPECT_EQ(form.Pliki->item(1)->text(), QStringLiteral("cw_trzy_slowa.bc3"));
  EXPECT_EQ(form.Pliki->item(2)->text(), QStringLiteral("fiszki_podroz.fcs"));

  form.Pliki->setCurrentRow(1);
  form.PlikiClick();
  EXPECT_EQ(form.L_Opis->text(), QStringLiteral("Zawiera 3, np. house, kitchen, bedroom..."));
  EXPECT_TRUE(form.B_OK->isVisible());
  Save(&form, "word_set_chooser.png");

  // Opening it notes it in "cw.b" and reads the set.
  SelectedItems.Count = 0;
  form.B_OKClick();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(SelectedItems.Count, 3);
  EXPECT_EQ(CurrentWordSetFile, "zestawy\\podroze\\cw_trzy_slowa.bc3");
  EXPECT_FALSE(dir.Read("cw.b").empty());
  // The recently-opened note now leads its description, in blue.
  form.show();
  form.Pliki->setCurrentRow(1);
  form.PlikiClick();
  EXPECT_TRUE(form.L_Opis->text().startsWith(QStringLiteral("Ostat")));
  EXPECT_TRUE(form.L_Opis->text().endsWith(QStringLiteral("Zawiera 3, np. house, kitchen, bedroom...")));

  // A card file is listed and described, never opened.
  SelectedItems.Count = 0;
  form.Pliki->setCurrentRow(2);
  form.PlikiClick();
  form.B_OKClick();
  EXPECT_EQ(SelectedItems.Count, 0);
  form.close();
}

TEST(WordSetSummaryTest, EmptyZeroAndNegativeLinesAddNoItemAndANonNumberFails) {
  testing_support::TempDir dir;
  dir.Write("a.bc3", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n\n0\n-4\n");
  CourseItemTable = TCourseItemTable();
  EXPECT_EQ(WordSetSummary(dir.path() + "a.bc3"), "Zawiera 0, np...");
  dir.Write("b.bc3", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\nabc\n");
  EXPECT_THROW(WordSetSummary(dir.path() + "b.bc3"), std::exception);
}

TEST_F(DemoCourseForms, TheWordListShowsTheSetAndItsKindsMenu) {
  engine_test::UseDemoSet("cw_dom_slowka.bc3");
  TForm50 form;
  form.FormCreate();
  int shown = 0;
  form.ShowEngineScreen = [&] { ++shown; };
  form.show();
  form.grab();
  EXPECT_FALSE(form.SentenceMenu());
  EXPECT_TRUE(form.findChild<QWidget*>(QStringLiteral("m5"))->isVisible());
  EXPECT_FALSE(form.findChild<QWidget*>(QStringLiteral("m13"))->isVisible());
  EXPECT_FALSE(form.BitBtn1->isVisible());
  form.ListMouseMove(QPoint(40, 3));
  EXPECT_EQ(form.lbl_tlumaczenie->text(), QStringLiteral("dom"));
  form.MenuEnter(form.findChild<QWidget*>(QStringLiteral("m2")));
  EXPECT_TRUE(form.img_selektorek->isVisible());
  Save(&form, "word_list_form50.png");
  form.MenuClick(2);
  EXPECT_EQ(CurrentKind, 2);
  EXPECT_EQ(shown, 1);
  form.close();
}

}  // namespace
