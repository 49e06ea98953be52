// A fixture for exercise screens on the demo course: the course's tables
// and the shared strips are loaded, the learner's folder is a fresh one with
// the course's exercise catalogue, and every score window that comes up is
// answered at once. Stored() reads back what a report wrote.
#pragma once
#include "frame/controls/transparent_button.h"
#include "frame/data/catalogue.h"
#include "frame/data/course_items.h"
#include "frame/forms/stat_form.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "platform/paths.h"
#include "support/testsupport.h"
#include "frame/demo_course.h"

#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>

class DemoScoreTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    LoadDemoStripsAndTexts();
    testing_support::MessageCatcher quiet;
    LoadCourseItems();
    ReadCrosswords();
    ReadLessonIndex();
  }
  void SetUp() override {
    PointAtDemoCourse();
    UserDir = user.path() + "User\\";
    user.Write("User/.keep", "");
    platform::ClearPathCache();
    BuildCatalogue();
    ASSERT_TRUE(SaveCatalogue());
    if (!StatForm) {
      StatForm = new TStatForm;
      StatForm->FormCreate();
    }
    answer = QObject::connect(StatForm, &TForm::shown, [this] {
      ++scores;
      scoreTexts = StatForm->Label3->text();
      QTimer::singleShot(0, [] { StatForm->B_OK->Click(); });
    });
  }
  void TearDown() override {
    QObject::disconnect(answer);
    UserDir.clear();
    platform::ClearPathCache();
  }
  // The record of this id and code as it lies in "cw_info.txt" now.
  TExerciseInfo Stored(const std::string& id, int code) {
    const int i = FindExercise(id, code);
    EXPECT_GE(i, 1) << id << " " << code;
    if (i < 1) return TExerciseInfo();
    const std::string bytes = user.Read("User/cw_info.txt");
    return DecodeExerciseInfo(reinterpret_cast<const uint8_t*>(bytes.data()) + (i - 1) * ExerciseInfoRecordSize);
  }

  testing_support::TempDir user;
  testing_support::MessageCatcher catcher;
  QMetaObject::Connection answer;
  int scores = 0;
  QString scoreTexts;
};
