#include "platform/printing.h"

#include "platform/codepage.h"
#include "platform/system_error.h"

#include <QDir>
#include <QPrinterInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

QString DefaultPrinterName() { return QPrinterInfo::defaultPrinterName(); }

bool PrinterInstalled(const QString& name) {
  return !name.isEmpty() && QPrinterInfo::availablePrinterNames().contains(name);
}

namespace {

// The print service's client library, opened on first use (it is what
// Qt's own printer support talks to). Only two calls are needed: the job,
// and the service's reason when it refused one.
struct CupsOption {
  char* name;
  char* value;
};
using PrintFileFn = int (*)(const char* printer, const char* file, const char* title, int count, CupsOption* options);
using LastErrorFn = const char* (*)();

struct TCups {
  PrintFileFn PrintFile = nullptr;
  LastErrorFn LastErrorString = nullptr;
};

const TCups& Cups() {
  static const TCups cups = [] {
    TCups c;
    if (void* lib = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL)) {
      c.PrintFile = reinterpret_cast<PrintFileFn>(dlsym(lib, "cupsPrintFile"));
      c.LastErrorString = reinterpret_cast<LastErrorFn>(dlsym(lib, "cupsLastErrorString"));
    }
    return c;
  }();
  return cups;
}

constexpr char JobPrefix[] = "job-";
constexpr char JobSuffix[] = ".pdf";

bool IsJobName(const char* name) {
  const size_t n = std::strlen(name), prefix = sizeof JobPrefix - 1, suffix = sizeof JobSuffix - 1;
  return n == prefix + 6 + suffix && std::strncmp(name, JobPrefix, prefix) == 0 &&
         std::strcmp(name + n - suffix, JobSuffix) == 0;
}

}  // namespace

bool SubmitPdfToPrinter(const QString& printer, const std::string& pdfFile, const QString& title, std::string* error) {
  const TCups& cups = Cups();
  if (!cups.PrintFile) {
    if (error) *error = Utf8Bytes(u8"usługa drukowania (CUPS) nie jest zainstalowana");
    return false;
  }
  // A printer instance ("name/instance") is queued on its printer.
  const QByteArray queue = printer.section(u'/', 0, 0).toLocal8Bit();
  const QByteArray name = title.toUtf8();
  if (cups.PrintFile(queue.constData(), pdfFile.c_str(), name.constData(), 0, nullptr) <= 0) {
    const char* reason = cups.LastErrorString ? cups.LastErrorString() : nullptr;
    if (error) *error = reason && *reason ? std::string(reason) : Utf8Bytes(u8"usługa drukowania odrzuciła zadanie");
    return false;
  }
  return true;
}

std::string OwnPrivateFolder(const std::string& path, std::string* error) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    const int err = errno;
    if (error) *error = SystemError(Utf8Bytes(u8"nie można utworzyć katalogu ") + path, err);
    return {};
  }
  // It may lie where everybody writes: it must be this user's own folder
  // (not a link to one), and nobody else's to read.
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
    if (error) *error = Utf8Bytes(u8"katalog ") + path + Utf8Bytes(u8" nie jest prywatnym katalogiem tego użytkownika");
    return {};
  }
  if ((st.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0) {
    const int err = errno;
    if (error) *error = SystemError(Utf8Bytes(u8"nie można zastrzec katalogu ") + path, err);
    return {};
  }
  return path;
}

namespace {

std::string PrintJobFolderPath() {
  return QDir::tempPath().toStdString() + "/lexavo-print-" + std::to_string(static_cast<unsigned long>(::getuid()));
}

}  // namespace

std::string PrintJobFolder(std::string* error) { return OwnPrivateFolder(PrintJobFolderPath(), error); }

TPrintJobFile::TPrintJobFile(const std::string& folder, std::string* error) {
  const std::string where = folder.empty() ? PrintJobFolder(error) : folder;
  if (where.empty()) return;
  // Another program clearing stale jobs may remove the file between its
  // making and its lock: then it is made again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::string name = where + "/" + JobPrefix + "XXXXXX" + JobSuffix;
    const int fd = ::mkostemps(name.data(), static_cast<int>(sizeof JobSuffix - 1), O_CLOEXEC);
    if (fd < 0) {
      const int err = errno;
      if (error) *error = SystemError(Utf8Bytes(u8"nie można utworzyć pliku wydruku w katalogu ") + where, err);
      return;
    }
    const bool locked = ::flock(fd, LOCK_EX) == 0;
    struct stat held {
    }, named{};
    const bool same = ::fstat(fd, &held) == 0 && ::stat(name.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
                      held.st_dev == named.st_dev;
    if (locked && same) {
      fd_ = fd;
      path_ = name;
      return;
    }
    if (same) ::unlink(name.c_str());
    ::close(fd);
  }
  if (error) *error = Utf8Bytes(u8"nie można zająć pliku wydruku w katalogu ") + where;
}

namespace {

// Whether `tail`, the last bytes of a PDF file, is its end: "startxref",
// the offset of the cross-reference table, and "%%EOF". The offset is
// given back.
bool PdfEnd(std::string_view tail, long long* xref) {
  while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r' || tail.back() == ' ')) tail.remove_suffix(1);
  constexpr std::string_view Eof = "%%EOF", StartXref = "startxref";
  if (tail.size() < Eof.size() || tail.substr(tail.size() - Eof.size()) != Eof) return false;
  const size_t at = tail.rfind(StartXref);
  if (at == std::string_view::npos) return false;
  size_t i = at + StartXref.size();
  while (i < tail.size() && (tail[i] == '\n' || tail[i] == '\r' || tail[i] == ' ')) ++i;
  long long n = 0;
  const size_t digits = i;
  for (; i < tail.size() && tail[i] >= '0' && tail[i] <= '9' && n < (1LL << 50); ++i) n = n * 10 + (tail[i] - '0');
  if (i == digits) return false;
  *xref = n;
  return true;
}

// Whether a cross-reference section starts at `head`: a table ("xref") or
// a stream object ("<number> <number> obj").
bool XrefStart(std::string_view head) {
  if (head.substr(0, 4) == "xref") return true;
  size_t i = 0;
  for (int part = 0; part < 2; ++part) {
    const size_t from = i;
    while (i < head.size() && head[i] >= '0' && head[i] <= '9') ++i;
    if (i == from || i >= head.size() || head[i] != ' ') return false;
    ++i;
  }
  return head.substr(i, 3) == "obj";
}

}  // namespace

bool TPrintJobFile::WrittenWhole() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return false;
  const off_t size = st.st_size;
  std::string tail(static_cast<size_t>(std::min<off_t>(size, 1024)), '\0');
  const off_t tailAt = size - static_cast<off_t>(tail.size());
  long long xref = -1;
  if (::pread(fd_, tail.data(), tail.size(), tailAt) != static_cast<ssize_t>(tail.size()) || !PdfEnd(tail, &xref) ||
      xref >= size)
    return false;
  char head[32];
  const ssize_t got = ::pread(fd_, head, sizeof head, static_cast<off_t>(xref));
  return got > 0 && XrefStart(std::string_view(head, static_cast<size_t>(got)));
}

std::string TPrintJobFile::WhyNotWhole() {
  if (fd_ < 0) return SystemError(path_, EBADF);
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return SystemError(path_, errno);
  // The drawing stops writing at the first write refused and does not say
  // why; the file system says it when asked for one byte more where the
  // file ends (taken off again should it go in after all).
  const off_t size = st.st_size;
  const char probe = '\n';
  const ssize_t put = ::pwrite(fd_, &probe, 1, size);
  if (put < 0) return SystemError(path_, errno);
  if (put > 0) (void)!::ftruncate(fd_, size);
  return path_ + Utf8Bytes(u8": plik urywa się przed końcem");
}

TPrintJobFile::~TPrintJobFile() {
  if (fd_ < 0) return;
  ::unlink(path_.c_str());
  ::close(fd_);
}

int RemoveStalePrintJobs(const std::string& folder) {
  // The program's own folder is only looked into, not made: a learner who
  // never prints has none.
  std::string where = folder;
  if (where.empty()) {
    struct stat st {};
    if (::lstat(PrintJobFolderPath().c_str(), &st) != 0) return 0;
    where = PrintJobFolder();
    if (where.empty()) return 0;
  }
  DIR* d = ::opendir(where.c_str());
  if (!d) return 0;
  int removed = 0;
  while (const dirent* e = ::readdir(d)) {
    if (!IsJobName(e->d_name)) continue;
    // Not waited on should a pipe bear a job's name.
    const int fd = ::openat(::dirfd(d), e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    // A running job holds its file; one that nobody holds is left over.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlinkat(::dirfd(d), e->d_name, 0) == 0) ++removed;
    ::close(fd);
  }
  ::closedir(d);
  return removed;
}

namespace {

// "<what> (<detail>).", or "<what>." without a detail; then the advice.
std::string Sentence(const std::string& what, std::string detail, std::u8string_view advice = {}) {
  std::string out = what;
  // The print service ends its own sentences with a full stop.
  if (!detail.empty() && detail.back() == '.') detail.pop_back();
  if (!detail.empty()) out += " (" + detail + ")";
  out += '.';
  if (!advice.empty()) out += " " + Utf8Bytes(advice);
  return out;
}

std::string ThePrinter(const std::string& name) { return Utf8Bytes(u8"Drukarka „") + name + Utf8Bytes(u8"”"); }

}  // namespace

std::string PrintFailureText(const TPrintError& error) {
  const std::string& detail = error.Detail;
  switch (error.Failure) {
    case TPrintFailure::None: return {};
    case TPrintFailure::Busy:
      return Utf8Bytes(u8"Strona jeszcze się wczytuje albo trwa inny wydruk. Spróbuj za chwilę.");
    case TPrintFailure::NothingToPrint: return Utf8Bytes(u8"Okno nie pokazuje żadnej strony, nie ma czego drukować.");
    case TPrintFailure::NoPageInRange: return Utf8Bytes(u8"Dokument nie ma stron z wybranego zakresu.");
    case TPrintFailure::PageNotLoaded:
      return Sentence(Utf8Bytes(u8"Nie udało się przygotować strony do wydruku"), detail);
    case TPrintFailure::NoPrinter:
      return Sentence(Utf8Bytes(u8"W systemie nie ma drukarki, a wydruku nie można zapisać w pliku PDF"), detail,
                      u8"Zainstaluj drukarkę w ustawieniach systemu.");
    case TPrintFailure::PrinterMissing:
      return ThePrinter(error.Printer) +
             Utf8Bytes(u8" nie jest zainstalowana. Sprawdź drukarki w ustawieniach systemu.");
    case TPrintFailure::JobRefused:
      return Sentence(ThePrinter(error.Printer) + Utf8Bytes(u8" nie przyjęła wydruku"), detail,
                      u8"Sprawdź, czy drukarka przyjmuje wydruki, i spróbuj jeszcze raz.");
    case TPrintFailure::FileNotWritten:
      return Sentence(Utf8Bytes(u8"Nie udało się zapisać wydruku w pliku PDF"), detail,
                      u8"Sprawdź, czy w folderze ucznia można zapisywać pliki i czy jest miejsce na dysku.");
    case TPrintFailure::JobNotWritten:
      return Sentence(Utf8Bytes(u8"Nie udało się zapisać całego wydruku w katalogu tymczasowym"), detail,
                      u8"Sprawdź, czy na dysku jest wolne miejsce, i spróbuj jeszcze raz.");
    case TPrintFailure::JobFailed:
      return Sentence(Utf8Bytes(u8"Nie udało się przygotować wydruku"), detail, u8"Spróbuj jeszcze raz.");
  }
  return {};
}

std::string PrintOutcomeMessage(const TPrintOutcome& outcome, std::u8string_view notPrinted) {
  if (outcome.Printed && outcome.PdfFile.empty()) return UiBytes(u8"Dane zostały wysłane na drukarkę.");
  if (outcome.Printed) return UiBytes(u8"Wydruk zapisano w pliku PDF: ") + UiBytes(outcome.PdfFile);
  const std::string reason = PrintFailureText(outcome.Error);
  return UiBytes(notPrinted) + " " +
         (reason.empty() ? UiBytes(u8"Sprawdź drukarkę i spróbuj jeszcze raz.") : UiBytes(std::string_view(reason)));
}

}  // namespace platform
