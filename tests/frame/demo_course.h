// Points the frame's folders at the built demo course, for tests of the
// windows that draw from it.
#pragma once
#include "frame/data/catalogue.h"
#include "frame/data/course_items.h"
#include "frame/forms/button_strips.h"
#include "frame/globals.h"
#include "frame/data/text_catalogue.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QMouseEvent>

inline void PointAtDemoCourse() {
  ExeDir = ProgramDir = testing_support::ProgramDir();
  DataDir = ExeDir + "On_CD\\";
  LangDir = "Lang_lum\\0\\";
}

// The shared button strips and the text catalogue, loaded once per suite.
inline void LoadDemoStripsAndTexts() {
  PointAtDemoCourse();
  testing_support::MessageCatcher quiet;
  TForm5 f5;
  f5.FormCreate();
  LoadTextCatalogue();
}

// A learner's folder in `user` with a new catalogue built from the demo
// course's control files (no introductory lessons); false when it cannot be
// saved.
inline bool StartDemoCatalogue(const testing_support::TempDir& user) {
  PointAtDemoCourse();
  UserDir = user.path() + "U\\";
  user.Write("U/.keep", "");
  IntroLessonTable = TIntroLessonTable{};
  BuildCatalogue();
  return SaveCatalogue();
}

// A press of the left mouse button at `p` in `w`.
inline void PressLeft(QWidget* w, QPoint p) {
  QMouseEvent e(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}
