// The course frame's text-file readers and text routines over arbitrary
// bytes. The first byte picks the file; the rest is its content. A reader
// may reject a malformed file with an exception of the program's tree, but
// must never crash or write past a table.
#include "frame/globals.h"
#include "frame/data/settings.h"
#include "frame/data/substitutions.h"
#include "frame/data/text_catalogue.h"
#include "frame/text_services.h"
#include "frame/data/word_bank.h"
#include "platform/dialogs.h"
#include "platform/exception.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const std::string& Folder() {
  // The lambda runs on the first call only, so one process keeps one folder and every later input
  // writes into it.
  static const std::string folder = [] {
    char tmpl[] = "/tmp/lexavo-fuzz-frame-XXXXXX";
    const char* made = ::mkdtemp(tmpl);
    if (!made) std::abort();
    // Messages end in this handler, which answers true and shows nothing, so a reader's message
    // cannot stall the run.
    platform::SetMessageHandler([](const platform::Message&) { return true; });
    return std::string(made) + "/";
  }();
  return folder;
}

void WriteFile(const std::string& name, const uint8_t* data, size_t size) {
  // Mode "wb" empties an existing file, so a short input leaves no tail of a longer earlier one.
  // With size 0 the file is still created, empty.
  FILE* f = std::fopen((Folder() + name).c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int which = data[0] % 6;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  // The paths and language are globals that outlive a call, so they are set again for each input.
  // Calling Folder() here also installs the message handler before any reader runs.
  ExeDir = ProgramDir = Folder();
  UserDir.clear();
  LangDir.clear();
  CourseLanguage = 1;
  try {
    switch (which) {
      case 0:
        WriteFile("teksty.txt", data + 1, size - 1);
        LoadTextCatalogue();
        for (int id = -1; id <= 152; ++id) (void)GetText(id);
        break;
      case 1:
        WriteFile("Sba_lum40.txt", data + 1, size - 1);
        InstallLanguage = 1 + data[0] % 6;
        LoadSbAll();
        // The last entry sits at index Count, not Count - 1, and an empty table has none to look
        // up.
        if (SbAllTable.Count > 0) (void)FindSbAll(SbAllTable.Key[SbAllTable.Count]);
        break;
      case 2:
        WriteFile("podmiany.txt", data + 1, size - 1);
        ReadSubstitutions();
        break;
      case 3:
        WriteFile("ustaw.txt", data + 1, size - 1);
        ReadOptionsFile();
        (void)RepetitionMode();
        break;
      case 4:
        WriteFile("gga.txt", data + 1, size - 1);
        WriteFile("ss.t", data + 1, size - 1);
        ReadGroupNames();
        ReadSubstitutionPairs();
        {
          std::string out;
          // An empty table still gets a lookup, with id 0 in place of the first entry's.
          GroupName(GroupNameTable.Count > 0 ? GroupNameTable.Items[1].Id : 0, out);
        }
        break;
      case 5:
        WriteFile("lum_40.ini", data + 1, size - 1);
        WriteFile("prof_lum40.txt", data + 1, size - 1);
        ReadLumIni();
        ReadProfile();
        break;
    }
  } catch (const Exception& e) {
    // What the learner would read of the error.
    (void)platform::CutLongRuns(platform::MessageText(e.what()));
  }
  (void)platform::CutLongRuns(platform::MessageText(text));
  // From here on the routines take the bytes directly, whichever reader ran and even if it threw.
  for (int lang = 1; lang <= 6; ++lang) (void)DecodeSpecialChars(text, lang);
  SetScanText(text);
  // The bound stops the loop even if the scanner never returns an empty token: 3 bytes of text
  // allow at most 5 calls.
  for (size_t i = 0; i <= text.size() + 1; ++i)
    if (NextToken().empty()) break;
  return 0;
}
