// Points the frame's folders at the built demo course, for tests of the
// windows that draw from it.
#pragma once
#include "frame/forms/form5.h"
#include "frame/globals.h"
#include "frame/data/text_catalogue.h"
#include "support/testsupport.h"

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
