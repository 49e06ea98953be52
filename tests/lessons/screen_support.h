// Helpers for the tests of the lesson screens on the demo course: pauses
// that end only when the test says so, the score window closed as soon as
// it shows (counting its reports), the demo course's tables loaded, the
// learner's stored records read back, and a fixture for exercise screens
// (DemoScoreTest).
#pragma once
#include "frame/data/catalogue.h"
#include "frame/data/course_items.h"
#include "frame/data/substitutions.h"
#include "frame/data/word_bank.h"
#include "frame/demo_course.h"
#include "frame/forms/stat_form.h"
#include "frame/forms/wybcw_form.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/data/topic_rows.h"
#include "frame/controls/transparent_button.h"
#include "frame/pause_timer.h"
#include "frame/sound/sound.h"
#include "lessons/voice/voice_fakes.h"
#include "platform/paths.h"
#include "support/testsupport.h"

#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// Puts itself in place as the maker of pauses for its lifetime. A pause
// runs until End() ends it.
class ManualPauses {
 public:
  struct Pause : TPause {
    explicit Pause(ManualPauses& o) : owner(&o) { owner->all.push_back(this); }
    ~Pause() override {
      if (owner) owner->all.erase(std::find(owner->all.begin(), owner->all.end(), this));
    }
    void Start(int length, std::function<void()> d) override {
      ms = length;
      done = std::move(d);
      running = true;
    }
    void Cancel() override {
      running = false;
      done = nullptr;
    }
    bool Running() const override { return running; }
    ManualPauses* owner;  // null once the maker is gone
    int ms = 0;
    bool running = false;
    std::function<void()> done;
  };

  ManualPauses() {
    previous_ = SetPauseMaker([this] { return std::make_unique<Pause>(*this); });
  }
  // A screen that lives on (made once for the program) may still hold a
  // pause of this maker.
  ~ManualPauses() {
    SetPauseMaker(previous_);
    for (Pause* p : all) p->owner = nullptr;
  }
  // The lengths of the pauses running now.
  std::vector<int> Running() const {
    std::vector<int> out;
    for (const Pause* p : all)
      if (p->running) out.push_back(p->ms);
    return out;
  }
  // Ends every running pause.
  void End() {
    for (Pause* p : std::vector<Pause*>(all))
      if (p->running) {
        p->running = false;
        auto d = std::move(p->done);
        if (d) d();
      }
  }
  std::vector<Pause*> all;

 private:
  TPauseMaker previous_;
};

// Closes the score window as soon as it shows; remembers what it showed.
class ScoreWindowCloser {
 public:
  ScoreWindowCloser() {
    if (!StatForm) {
      StatForm = new TStatForm;
      StatForm->FormCreate();
    }
    c_ = QObject::connect(StatForm, &TForm::shown, [this] {
      shown.push_back(StatForm->Label3->text());
      QTimer::singleShot(0, [] { StatForm->B_OK->Click(); });
    });
  }
  ~ScoreWindowCloser() { QObject::disconnect(c_); }
  std::vector<QString> shown;  // the "Wynik" lines

 private:
  QMetaObject::Connection c_;
};

// The demo course's word bank, substitutions and comprehension questions.
inline void LoadDemoCourseTables() {
  LoadDemoStripsAndTexts();
  CourseLanguage = InstallLanguage = 1;
  LoadSbAll();
  ReadSubstitutions();
  ReadComprehension();
}

// The stored record of an exercise and type code in the learner's
// "cw_info.txt" (`file`, under `user`).
inline TExerciseInfo StoredRecord(const TempDir& user, const std::string& id, int code,
                                  const std::string& file = "U/cw_info.txt") {
  const int i = FindExercise(id, code);
  if (i < 1) return {};
  const std::string bytes = user.Read(file);
  if (bytes.size() < static_cast<size_t>(i) * ExerciseInfoRecordSize) return {};
  return DecodeExerciseInfo(reinterpret_cast<const uint8_t*>(bytes.data()) + (i - 1) * ExerciseInfoRecordSize);
}

// Opens an exercise from the topic chooser the way a learner does: the
// topic's list, then a press on the exercise's row.
inline bool OpenFromTopicChooser(TWybCwForm& chooser, int topic, const std::string& id) {
  chooser.show();
  chooser.TopicLabelClick(topic);
  chooser.grab();  // the first paint records the rows
  for (const TTopicRow& r : chooser.Rows)
    if (r.Id == id) {
      PressLeft(chooser.panel_PaintBox1, QPoint(r.Left + 3, r.Top + r.Height / 2));
      return true;
    }
  return false;
}

}  // namespace testing_support

// A fixture for exercise screens on the demo course: the course's tables
// and the shared strips are loaded, the learner's folder is a fresh one with
// the course's exercise catalogue, and every score window that comes up is
// answered at once. Stored() reads back what a report wrote.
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
    closer.emplace();
  }
  void TearDown() override {
    closer.reset();
    UserDir.clear();
    platform::ClearPathCache();
  }
  // How many score windows came up.
  int Scores() const { return static_cast<int>(closer->shown.size()); }
  // The record of this id and code as it lies in "cw_info.txt" now.
  TExerciseInfo Stored(const std::string& id, int code) {
    EXPECT_GE(FindExercise(id, code), 1) << id << " " << code;
    return testing_support::StoredRecord(user, id, code, "User/cw_info.txt");
  }

  testing_support::TempDir user;
  testing_support::MessageCatcher catcher;
  std::optional<testing_support::ScoreWindowCloser> closer;
};
