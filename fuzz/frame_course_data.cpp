// The course-data readers over arbitrary bytes: the course item files, the
// introductory tables, crosswords, comprehension, "ini.ini", grammar typing
// controls, dialogues, word sets, the catalogue "cw_info.txt" and "cw.b",
// and the answer normalisation. The first byte picks the file; the rest is
// its content. A reader may reject a malformed file with an exception of the
// program's tree, but must never crash or write past a table.
#include "frame/data/catalogue.h"
#include "frame/data/course_items.h"
#include "frame/globals.h"
#include "frame/data/word_sets.h"
#include "platform/dialogs.h"
#include "platform/exception.h"
#include "platform/paths.h"

// The dialogue loader lives in the lessons library, which the frame's
// fuzzers do not link; it is compiled in here.
#include "lessons/dialogues/dialogue_data.cpp"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const std::string& Folder() {
  static const std::string folder = [] {
    char tmpl[] = "/tmp/lexavo-fuzz-course-XXXXXX";
    const char* made = ::mkdtemp(tmpl);
    if (!made) std::abort();
    platform::SetMessageHandler([](const platform::Message&) { return true; });
    const std::string f = std::string(made) + "/";
    ::mkdir((f + "Sterujace").c_str(), 0755);
    return f;
  }();
  return folder;
}

void WriteFile(const std::string& name, const uint8_t* data, size_t size) {
  FILE* f = std::fopen((Folder() + name).c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

void Empty(const std::string& name) { WriteFile(name, nullptr, 0); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int which = data[0] % 12;
  const uint8_t* body = data + 1;
  const size_t n = size - 1;
  ExeDir = ProgramDir = UserDir = Folder();
  CourseLanguage = 1;
  InstallLanguage = 1 + (data[0] / 12) % 6;
  platform::ClearPathCache();
  try {
    switch (which) {
      case 0:
        WriteFile("sba_lum40.txt", body, n);
        WriteFile("zda_lum40.txt", body, n);
        WriteFile("zda_lum_40_gr.txt", body, n);
        Empty("zda_lum_40_wstep.txt");
        LoadCourseItems();
        if (CourseItemTable.Count > 0) {
          std::string out;
          (void)IndexOfItemId(CourseItemTable[CourseItemTable.Count].Id);
          ItemDescription(CourseItemTable.Count, 30, out);
        }
        break;
      case 1:
        WriteFile("index_wstepne.txt", body, n);
        ReadLessonIndex();
        BuildCatalogue();
        break;
      case 2:
        WriteFile("wstepne.txt", body, n);
        ReadIntroRecords();
        WriteFile("zda_wst.txt", body, n);
        ReadIntroSentences();
        break;
      case 3:
        WriteFile("krzyzowki.txt", body, n);
        ReadCrosswords();
        break;
      case 4:
        WriteFile("rozumienie.txt", body, n);
        ReadComprehension();
        break;
      case 5:
        WriteFile("ini.ini", body, n);
        ReadFeedbackFlags();
        break;
      case 6:
        WriteFile("control.txt", body, n);
        ReadGrammarControl(Folder() + "control.txt");
        break;
      case 7:
        WriteFile("dialogi.txt", body, n);
        LoadDialogues();
        break;
      case 8:
        WriteFile("set.bc3", body, n);
        ReadExerciseFile(Folder() + "set.bc3");
        MapSelectedItems();
        break;
      case 9:
        WriteFile("cw_info.txt", body, n);
        if (LoadCatalogue() && ExerciseInfoTable.Count > 0) {
          const TExerciseInfo& r = ExerciseInfoTable.Items[static_cast<size_t>(ExerciseInfoTable.Count)];
          RecordResult(r.Id, r.TypeCode, static_cast<int>(n) - 50);
          (void)WasDone(r.Id);
        }
        break;
      case 10:
        WriteFile("cw.b", body, n);
        ReadLastOpened();
        if (LastOpenedTable.Count > 0) (void)LastOpenedText(LastOpenedTable.Items[1].File);
        CurrentWordSetFile = "set.bc3";
        NoteOpened(50);
        WriteLastOpened();
        break;
      case 11:
        WriteFile("Sterujace/1_x.txt", body, n);
        BuildCatalogue();
        break;
    }
  } catch (const Exception&) {
  }
  const std::string text(reinterpret_cast<const char*>(body), n);
  (void)NormalizeAnswer(text);
  (void)RemoveAngleBrackets(text);
  return 0;
}
