// The program started on a copy of the demo course with a learner signed
// in, for the tests of the introductory lesson screens: players that only
// log, the score window closed as soon as it shows, and the learner's
// catalogue read back from "cw_info.txt".
#pragma once
#include "app/app_support.h"
#include "app/forms.h"
#include "app/program.h"
#include "app/startup.h"
#include "frame/data/catalogue.h"
#include "frame/forms/stat_form.h"
#include "frame/globals.h"
#include "frame/sound/sound.h"
#include "lessons/voice/voice_fakes.h"
#include "platform/paths.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

namespace intro_test {

class IntroCourse : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    program = new app_test::ProgramOnCopy(QStringLiteral("Ala"));
    catcher = &program->catcher;
    player = new testing_support::LogPlayer;
    SetPlayers(player, player);
  }
  static void TearDownTestSuite() {
    delete program;
    SetPlayers(nullptr, nullptr);
    delete player;
  }
  void SetUp() override {
    program->StartTestAfresh();
    catcher->messages.clear();
    player->log.clear();
    scores = 0;
    QObject::connect(&closer, &QTimer::timeout, [this] {
      if (StatForm && StatForm->isVisible()) {
        ++scores;
        StatForm->close();
      }
    });
    closer.start(2);
  }

  // The record of an exercise as "cw_info.txt" holds it now.
  static bool StoredRecord(const std::string& id, int typeCode, TExerciseInfo& out) {
    QFile f(QString::fromStdString(platform::Resolve(UserDir + "cw_info.txt")));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    for (qsizetype at = 0; at + ExerciseInfoRecordSize <= bytes.size(); at += ExerciseInfoRecordSize) {
      TExerciseInfo r = DecodeExerciseInfo(reinterpret_cast<const uint8_t*>(bytes.constData() + at));
      if (r.Id == id && r.TypeCode == typeCode) {
        out = r;
        return true;
      }
    }
    return false;
  }

  // The picture of a form under build/test-output.
  static void Shoot(QWidget* w, const std::string& name) {
    w->grab().save(QString::fromStdString(testing_support::OutputDir() + name));
  }

  static inline app_test::ProgramOnCopy* program = nullptr;
  static inline testing_support::MessageCatcher* catcher = nullptr;
  static inline testing_support::LogPlayer* player = nullptr;
  QTimer closer;
  int scores = 0;
};

}  // namespace intro_test
