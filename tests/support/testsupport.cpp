/*
 * Gives tests temporary folders, a time limit on calls that may block, caught message boxes and
 * folder paths taken from the environment. The folder, guard and catcher objects undo their effect
 * in their destructors, so scope decides how long each lasts. The hang message and the SIGALRM
 * handler belong to the whole process.
 */
#include "support/testsupport.h"

#include "platform/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

TempDir::TempDir() {
  QString base = QDir::tempPath() + "/lexavo-test-XXXXXX";
  // mkdtemp overwrites the X's in place, so it needs a writable buffer.
  QByteArray tmpl = base.toUtf8();
  char* made = ::mkdtemp(tmpl.data());
  if (!made) throw std::runtime_error("mkdtemp failed");
  path_ = std::string(made) + "/";
}

TempDir::~TempDir() { QDir(QString::fromStdString(path_)).removeRecursively(); }

void TempDir::Write(const std::string& rel, const std::string& bytes) const {
  const QString full = QString::fromStdString(path_ + rel);
  QDir().mkpath(QFileInfo(full).absolutePath());
  QFile f(full);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write " + rel);
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// A file that cannot be opened reads as empty, just like an empty one.
std::string TempDir::Read(const std::string& rel) const {
  QFile f(QString::fromStdString(path_ + rel));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}

void TempDir::MakePipe(const std::string& rel) const {
  const QString full = QString::fromStdString(path_ + rel);
  QDir().mkpath(QFileInfo(full).absolutePath());
  if (::mkfifo((path_ + rel).c_str(), 0600) != 0) throw std::runtime_error("cannot make the pipe " + rel);
}

namespace {
// Filled before the alarm is set, because formatting text inside a signal handler is not safe.
// Longer text is cut to 511 bytes.
char g_hangMessage[512];

// _exit runs no destructors, so temporary folders stay behind after a hang.
void OnHang(int) {
  (void)!::write(STDERR_FILENO, g_hangMessage, std::strlen(g_hangMessage));
  ::_exit(3);
}
}  // namespace

HangGuard::HangGuard(const std::string& what, unsigned seconds) {
  std::snprintf(g_hangMessage, sizeof g_hangMessage, "\nHANGS: %s did not return within %u s\n", what.c_str(), seconds);
  std::signal(SIGALRM, OnHang);
  ::alarm(seconds);
}

HangGuard::~HangGuard() {
  ::alarm(0);
  // Follows the cancelled alarm, since the default action of SIGALRM ends the process.
  std::signal(SIGALRM, SIG_DFL);
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  // Directory iteration has no fixed order.
  std::sort(names.begin(), names.end());
  return names;
}

// The handler reads `answer` at each message, so a test may change it midway. With false, a
// question gets false and other kinds still get true.
MessageCatcher::MessageCatcher(bool a) : answer(a) {
  previous_ = platform::SetMessageHandler([this](const platform::Message& m) {
    messages.push_back(m);
    return m.kind == platform::MessageKind::Question ? answer : true;
  });
}

MessageCatcher::~MessageCatcher() { platform::SetMessageHandler(std::move(previous_)); }

// A variable set to nothing counts as unset.
static std::string EnvOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : fallback;
}

std::string SourceDir() { return EnvOr("LEXAVO_SOURCE_DIR", ".") + "/"; }
std::string ProgramDir() { return EnvOr("LEXAVO_PROGRAM_DIR", "program") + "/"; }
// The suffix joins the value directly, so a value ending in "/" would turn "x/" and "-fr" into
// "x/-fr/".
std::string CourseProgramDir(const std::string& suffix) {
  return EnvOr("LEXAVO_PROGRAM_DIR", "program") + suffix + "/";
}
std::string OutputDir() {
  std::string d = EnvOr("LEXAVO_TEST_OUTPUT", QDir::tempPath().toStdString() + "/lexavo-test-output") + "/";
  QDir().mkpath(QString::fromStdString(d));
  return d;
}

std::string Cp1250(const char* utf8) { return platform::UiBytes(utf8); }

}  // namespace testing_support
