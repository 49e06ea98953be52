#include "frame/forms/dictionary.h"

#include "frame/globals.h"
#include "frame/sound/sound.h"
#include "frame/text_services.h"
#include "platform/paths.h"

#include <QProcess>

std::string DictionaryProgramName = "slownik";

void StartDictionary() {
  PlayUISound("butony");
  const std::string path = ExeDir + "\\" + DictionaryProgramName;
  if (!IsProgramRunning(DictionaryProgramName)) {
    const std::string real = platform::Resolve(path);
    if (!real.empty())
      QProcess::startDetached(QString::fromStdString(real), {}, QString::fromStdString(platform::Resolve(ExeDir)));
  }
  // Bringing another program's window to the front by its title ("Słownik")
  // is left to the window manager here: the dictionary shows itself when it
  // starts.
}
