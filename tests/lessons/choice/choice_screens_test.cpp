#include "app/dispatch.h"
#include "frame/controls/navi_panel.h"
#include "frame/controls/transparent_button.h"
#include "frame/data/course_items.h"
#include "frame/data/word_sets.h"
#include "frame/navigation.h"
#include "frame/score.h"
#include "lessons/choice/c_def_form.h"
#include "lessons/choice/c_mc_form.h"
#include "lessons/intro_course_fixture.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

using intro_test::IntroCourse;

// The lesson and step of an introductory step id.
std::pair<int, int> StepOf(const std::string& id) {
  for (int l = 1; l <= IntroLessonTable.Count; ++l)
    for (int s = 1; s <= IntroLessonTable.Lessons[static_cast<size_t>(l)].StepCount; ++s)
      if (IntroLessonTable.Lessons[static_cast<size_t>(l)].StepIds[static_cast<size_t>(s)] == id) return {l, s};
  return {0, 0};
}

void OpenStep(const std::string& id) {
  const auto [lesson, step] = StepOf(id);
  ASSERT_GT(lesson, 0) << id;
  ResetNavigationTabs(lesson);
  GoToScreen(lesson, step);
}

void ClickAnswer(int question, int entry) {
  C_MC_Form->pb_tresc->grab();  // lays the answers out
  const QRect r = C_MC_Form->AnswerRect(question, entry);
  ASSERT_FALSE(r.isEmpty());
  QTest::mouseClick(C_MC_Form->pb_tresc, Qt::LeftButton, {}, r.center());
}

int WrongEntry(const TChoiceQuestion& q) { return q.Right == 2 ? 3 : 2; }

// Drags a term label with the mouse and drops it with its centre at `to`
// (a point of the form).
void DragLabel(QLabel* label, const QPoint& to) {
  const QPoint grip(label->width() / 2, label->height() / 2);
  QTest::mousePress(label, Qt::LeftButton, {}, grip);
  QMouseEvent move(QEvent::MouseMove, QPointF(label->mapFromParent(to)), label->mapToGlobal(label->mapFromParent(to)),
                   Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(label, &move);
  QTest::mouseRelease(label, Qt::LeftButton, {}, label->mapFromParent(to));
}

// Centred: the label's centre within a pixel of the slot's.
bool Near(const QPoint& a, const QPoint& b) { return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1; }

QPoint SlotCentre(int slot) { return C_DefForm->podkl[static_cast<size_t>(slot)]->geometry().center(); }

}  // namespace

TEST_F(IntroCourse, MultipleChoiceTwoOfThreeRightWritesItsRecord) {
  OpenStep("mc_3");
  ASSERT_TRUE(C_MC_Form->isVisible());
  EXPECT_EQ(ExerciseTypeCode, 15);
  const auto& qs = C_MC_Form->Questions();
  ASSERT_EQ(qs.size(), 3u);
  EXPECT_EQ(qs[0].Count, 5);
  EXPECT_EQ(qs[1].Count, 3);
  for (const auto& q : qs) EXPECT_EQ(q.Entries[static_cast<size_t>(q.Right)].rfind("T_", 0), std::string::npos);
  EXPECT_EQ(qs[0].Entries[static_cast<size_t>(qs[0].Right)], "sister");

  ClickAnswer(0, WrongEntry(qs[0]));
  ClickAnswer(0, qs[0].Right);  // changed: one answer per question
  ClickAnswer(1, qs[1].Right);
  ClickAnswer(2, WrongEntry(qs[2]));
  EXPECT_EQ(C_MC_Form->Marks()[0].Selected[static_cast<size_t>(WrongEntry(qs[0]))], 0);
  C_MC_Form->btn_OKClick();
  EXPECT_EQ(scores, 1);
  EXPECT_TRUE(C_MC_Form->Evaluated());
  EXPECT_FALSE(C_MC_Form->btn_OK->isVisible());
  EXPECT_EQ(C_MC_Form->Marks()[2].Wrong[static_cast<size_t>(WrongEntry(qs[2]))], 1);
  EXPECT_EQ(C_MC_Form->Marks()[2].Selected[static_cast<size_t>(qs[2].Right)], 1);
  // Checked once: a second press and a press on an answer change nothing.
  C_MC_Form->btn_OKClick();
  ClickAnswer(1, WrongEntry(qs[1]));
  EXPECT_EQ(scores, 1);
  EXPECT_EQ(C_MC_Form->Marks()[1].Selected[static_cast<size_t>(WrongEntry(qs[1]))], 0);

  TExerciseInfo r;
  ASSERT_TRUE(StoredRecord("mc_3", 15, r));
  EXPECT_EQ(r.Attempts, 1);
  EXPECT_EQ(r.LastDate, TodayDateSerial());
  EXPECT_EQ(r.LastPercent, ScorePercent(15, 2, 1, 3));
  EXPECT_EQ(r.LastPercent, 67);
  Shoot(C_MC_Form, "choice_checked.png");
  C_MC_Form->close();
}

TEST_F(IntroCourse, MultipleChoiceUnansweredScrollingAndAMissingRecord) {
  std::string content = "MC:";
  for (int i = 1; i <= 10; ++i) content += "Question " + std::to_string(i) + "=T_yes=no=maybe=never#";
  static std::string kept;
  kept = content;
  const TIntroTable saved = IntroTable;
  IntroTable.Items.resize(static_cast<size_t>(IntroTable.Count) + 1);
  IntroTable.Items.push_back({"mc_long", "Ten questions.=", kept});
  ++IntroTable.Count;
  CurrentExerciseId = "mc_long";
  ExerciseTypeCode = 15;
  ASSERT_TRUE(C_MC_Form->LoadIntroChoice("mc_long"));
  C_MC_Form->pb_tresc->grab();
  ASSERT_GT(C_MC_Form->ScrollMax(), 0);
  EXPECT_TRUE(C_MC_Form->btn_dn->isVisible());
  EXPECT_FALSE(C_MC_Form->btn_up->isVisible());
  const int top = C_MC_Form->AnswerRect(1, 2).top();
  for (int i = 0; i < C_MC_Form->ScrollMax(); ++i) C_MC_Form->btn_dnClick();
  EXPECT_FALSE(C_MC_Form->btn_dn->isVisible());
  EXPECT_TRUE(C_MC_Form->btn_up->isVisible());
  C_MC_Form->pb_tresc->grab();
  EXPECT_EQ(C_MC_Form->AnswerRect(1, 2).top(), top - 24 * C_MC_Form->ScrollMax());
  C_MC_Form->btn_dnClick();
  EXPECT_EQ(C_MC_Form->Scroll(), C_MC_Form->ScrollMax());
  C_MC_Form->btn_upClick();
  EXPECT_TRUE(C_MC_Form->btn_dn->isVisible());

  // Nothing chosen: every question is wrong and shows "!" at its right answer.
  C_MC_Form->btn_OKClick();
  EXPECT_EQ(scores, 1);
  for (size_t q = 0; q < 10; ++q) {
    const auto right = static_cast<size_t>(C_MC_Form->Questions()[q].Right);
    EXPECT_EQ(C_MC_Form->Marks()[q].Exclamation[right], 1);
  }
  C_MC_Form->close();
  IntroTable = saved;

  // An id without record: a message, and the screen is not shown.
  catcher->messages.clear();
  EXPECT_FALSE(C_MC_Form->LoadIntroChoice("mc_none"));
  EXPECT_FALSE(C_MC_Form->isVisible());
  ASSERT_EQ(catcher->messages.size(), 1u);
  EXPECT_TRUE(catcher->messages[0].text.contains(QStringLiteral("Id=mc_none")));
}

TEST_F(IntroCourse, DefinitionsStepDropsChecksAndShowsTheRightPlaces) {
  OpenStep("df_1");
  ASSERT_TRUE(C_DefForm->isVisible());
  EXPECT_EQ(ExerciseTypeCode, 18);
  ASSERT_EQ(C_DefForm->Pairs().size(), 5u);
  const TDefinitionBoard& b = C_DefForm->Board();
  C_DefForm->DxRamka->grab();  // places the slots beside their definitions

  // Label 1 dragged by the mouse onto its slot; label 2 onto the same slot
  // goes home.
  QLabel* one = C_DefForm->lbl[1];
  DragLabel(one, SlotCentre(b.Own(1)));
  EXPECT_EQ(b.SlotOf(1), b.Own(1));
  EXPECT_TRUE(Near(one->geometry().center(), SlotCentre(b.Own(1))));
  const QPoint home2 = C_DefForm->lbl[2]->pos();
  DragLabel(C_DefForm->lbl[2], SlotCentre(b.Own(1)));
  EXPECT_EQ(b.SlotOf(2), 0);
  EXPECT_EQ(C_DefForm->lbl[2]->pos(), home2);
  EXPECT_NE(std::find(player->log.begin(), player->log.end(), "play " + ProgramDir + "Wav\\upusc.wav"), player->log.end());

  // Two more right, label 4 on label 5's slot, label 5 left out.
  C_DefForm->DropLabel(2, SlotCentre(b.Own(2)));
  C_DefForm->DropLabel(3, SlotCentre(b.Own(3)));
  C_DefForm->DropLabel(4, SlotCentre(b.Own(5)));
  C_DefForm->btn_sprawdzClick();
  EXPECT_EQ(scores, 1);
  EXPECT_FALSE(C_DefForm->btn_sprawdz->isVisible());
  for (int k = 1; k <= 5; ++k) EXPECT_TRUE(Near(C_DefForm->lbl[static_cast<size_t>(k)]->geometry().center(), SlotCentre(b.Own(k)))) << k;
  EXPECT_TRUE(C_DefForm->img[static_cast<size_t>(b.Own(4))]->isVisible());
  EXPECT_EQ(C_DefForm->img[static_cast<size_t>(b.Own(4))]->property("hint").toString(), QStringLiteral("-"));
  EXPECT_EQ(C_DefForm->img[static_cast<size_t>(b.Own(5))]->property("hint").toString(), C_DefForm->lbl[4]->text());
  EXPECT_FALSE(C_DefForm->img[static_cast<size_t>(b.Own(1))]->isVisible());
  Shoot(C_DefForm, "definitions_checked.png");
  C_DefForm->btn_sprawdzClick();
  EXPECT_EQ(scores, 1);
  TExerciseInfo r;
  ASSERT_TRUE(StoredRecord("df_1", 18, r));
  EXPECT_EQ(r.Attempts, 1);
  EXPECT_EQ(r.LastDate, TodayDateSerial());
  EXPECT_EQ(r.LastPercent, ScorePercent(18, 3, 2, 5));

  // Again, with nothing placed: 0 right of 5.
  ASSERT_TRUE(C_DefForm->LoadIntroDefinitions("df_1"));
  EXPECT_TRUE(C_DefForm->btn_sprawdz->isVisible());
  C_DefForm->btn_sprawdzClick();
  ASSERT_TRUE(StoredRecord("df_1", 18, r));
  EXPECT_EQ(r.Attempts, 2);
  EXPECT_EQ(r.LastPercent, 0);
  C_DefForm->close();
}

TEST_F(IntroCourse, DefinitionsTestOfAWordSet) {
  IntroLessonMode = 0;
  OpenExercise("cw_zestawy\\cw_test_dom.bc3");
  ASSERT_TRUE(C_DefForm->isVisible());
  EXPECT_EQ(ExerciseTypeCode, 220);
  ASSERT_EQ(C_DefForm->Pairs().size(), 10u);
  EXPECT_FALSE(C_DefForm->naviPanelLum41->isVisibleTo(C_DefForm));
  C_DefForm->DxRamka->grab();
  const TDefinitionBoard& b = C_DefForm->Board();
  for (int k = 1; k <= 10; ++k) C_DefForm->DropLabel(k, SlotCentre(b.Own(k)));
  Shoot(C_DefForm, "definitions_test.png");
  C_DefForm->btn_sprawdzClick();
  TExerciseInfo r;
  ASSERT_TRUE(StoredRecord("cw_zestawy\\cw_test_dom.bc3", 220, r));
  EXPECT_EQ(r.Attempts, 1);
  EXPECT_EQ(r.LastDate, TodayDateSerial());
  EXPECT_EQ(r.LastPercent, 100);
  C_DefForm->close();

  // Three items of the course make three pairs; none makes no test.
  const TSelectedItems saved = SelectedItems;
  SelectedItems.Count = 3;
  ASSERT_TRUE(C_DefForm->LoadDefinitionsTest());
  EXPECT_EQ(C_DefForm->Pairs().size(), 3u);
  C_DefForm->close();
  SelectedItems.Count = 0;
  EXPECT_FALSE(C_DefForm->LoadDefinitionsTest());
  EXPECT_FALSE(C_DefForm->isVisible());
  EXPECT_EQ(catcher->messages.size(), 1u);
  SelectedItems = saved;
}
