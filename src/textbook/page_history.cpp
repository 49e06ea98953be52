/*
 * Keeps the bounded list of pages behind a back button, sorts clicked links by kind, and finds and
 * opens the files they name. Sounds, documents and programs are reached through one shared set of
 * replaceable functions, whose default versions turn a program-style path into a real one before
 * using it.
 */
#include "textbook/page_history.h"

#include "frame/globals.h"
#include "frame/sound/sound.h"
#include "platform/codepage.h"
#include "platform/paths.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <sys/stat.h>
#include <unistd.h>

void TPageHistory::Start(const std::string& path) { pages_.assign(1, path); }

void TPageHistory::Push(const std::string& path) {
  // The oldest page goes before the new one is added, so the count never passes Capacity.
  if (Count() >= Capacity) pages_.erase(pages_.begin());
  pages_.push_back(path);
}

bool TPageHistory::Back() {
  // The last remaining page is not popped; the caller takes false as the sign that there is
  // nowhere to go back to.
  if (Count() < 2) return false;
  pages_.pop_back();
  return true;
}

const std::string& TPageHistory::Current() const { return Entry(Count()); }

// The reference points into the history, so it holds only until the next change to the pages.
const std::string& TPageHistory::Entry(int n) const {
  static const std::string none;
  if (n < 1 || n > Count()) return none;
  return pages_[static_cast<size_t>(n - 1)];
}

bool PageFileExists(const std::string& pathWithAnchor) {
  const std::string file = pathWithAnchor.substr(0, pathWithAnchor.find('#'));
  return !file.empty() && platform::FileExists(file);
}

TTextbookLink ClassifyTextbookLink(const std::string& link) {
  const std::string u = platform::ToUpper(link, 1250);
  // Order matters: a link with both ".EXE" and ".WAV" in it counts as a program. The catalogue
  // name below is compared as written, so its case must match.
  if (u.find(".EXE") != std::string::npos) return TTextbookLink::Program;
  if (u.find(".WAV") != std::string::npos) return TTextbookLink::Sound;
  if (link == "Katalog_index") return TTextbookLink::Catalogue;
  return TTextbookLink::Page;
}

std::string TextbookSoundFile(const std::string& link) {
  const std::string folder = platform::Resolve(DataDir + "podrecznik_wav");
  if (folder.empty()) return {};
  const std::string real = platform::ResolveUnder(folder, link);
  struct stat st {};
  // A folder or other non-regular file with that name counts as missing.
  if (real.empty() || ::stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return real;
}

std::string PresentationProgram() { return ProgramDir + "Prezentacja\\Prezentacja"; }

namespace {

TTextbookServices MakeRealServices() {
  TTextbookServices s;
  s.PlaySound = [](const std::string& file) { PlayFile(file, false); };
  s.OpenDocument = [](const std::string& file) {
    const std::string real = platform::Resolve(file);
    return !real.empty() && QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(real)));
  };
  s.StartProgram = [](const std::string& program) {
    const std::string real = platform::Resolve(program);
    struct stat st {};
    if (real.empty() || ::stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(real.c_str(), X_OK) != 0)
      return false;
    const QString path = QString::fromStdString(real);
    // The program runs on its own, with its own folder as the working directory.
    return QProcess::startDetached(path, {}, QFileInfo(path).absolutePath());
  };
  return s;
}

}  // namespace

// Built on the first call and returned by reference, so a function replaced by one caller is
// replaced for all later ones.
TTextbookServices& TextbookServices() {
  static TTextbookServices services = MakeRealServices();
  return services;
}
