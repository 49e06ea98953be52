// A private PulseAudio server standing in for a sound card: a null sink
// "lexavo_test" and, when asked, a microphone "lexavo_mic" that hears
// whatever is played into that sink (a source remapped from the sink's
// monitor, since Qt does not list monitor sources as inputs). Tests that
// need it skip when it cannot be started.
#pragma once
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <string>

namespace testing_support {

class PrivatePulseServer {
 public:
  explicit PrivatePulseServer(bool withMicrophone = false);
  ~PrivatePulseServer();
  PrivatePulseServer(const PrivatePulseServer&) = delete;
  PrivatePulseServer& operator=(const PrivatePulseServer&) = delete;

  // Empty when the server is up; otherwise why it is not (a skip reason).
  const QString& Failure() const { return failure_; }
  // The environment for a child process that is to use the server.
  QProcessEnvironment Environment() const;

 private:
  QTemporaryDir dir_;
  QProcess server_;
  QString socket_;
  QString failure_;
};

// Runs this test program again in a child process with `env`, only the
// tests that `filter` names; false when it did not end within two minutes.
// `output` gets what it printed, `exitCode` how it ended.
bool RunChildTests(const QProcessEnvironment& env, const QString& filter, std::string& output, int& exitCode);

// Runs the event loop until `done` or the limit (for tests that wait on
// other processes).
bool RunEventsUntil(const std::function<bool()>& done, int limitMs);

}  // namespace testing_support
