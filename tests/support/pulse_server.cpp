/*
 * Runs pulseaudio as a child process with its socket, home and runtime folder inside one temporary
 * folder, and can run this test binary again as another child. The constructor reports trouble by
 * storing a reason and returning, so a caller checks Failure() before it hands Environment() to
 * RunChildTests.
 */
#include "support/pulse_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>

namespace testing_support {

// Polls `done` about every 20 ms, so the limit can be overrun by one slice. The last call decides
// the result, which counts a condition met during the final slice.
bool RunEventsUntil(const std::function<bool()>& done, int limitMs) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < limitMs) {
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return done();
}

bool RunChildTests(const QProcessEnvironment& env, const QString& filter, std::string& output, int& exitCode) {
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + filter});
  // After a timeout the exit code means nothing; the QProcess destructor then kills the child.
  const bool finished = child.waitForFinished(120000);
  output = QString::fromLocal8Bit(child.readAll()).toStdString();
  exitCode = child.exitCode();
  return finished;
}

PrivatePulseServer::PrivatePulseServer(bool withMicrophone) {
  const QString pulse = QStandardPaths::findExecutable("pulseaudio");
  if (pulse.isEmpty()) {
    failure_ = "no pulseaudio";
    return;
  }
  if (!dir_.isValid()) {
    failure_ = "no temporary folder";
    return;
  }
  socket_ = dir_.path() + "/native";
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_RUNTIME_DIR", dir_.path());
  env.insert("HOME", dir_.path());
  server_.setProcessEnvironment(env);
  // With -n no default script is read, so just the modules named here load.
  QStringList args = {"--daemonize=no", "--exit-idle-time=-1", "-n", "--use-pid-file=no", "--disallow-exit",
                      "--load=module-null-sink sink_name=lexavo_test",
                      "--load=module-native-protocol-unix socket=" + socket_ + " auth-anonymous=1"};
  if (withMicrophone) {
    // Comes after the null sink, whose monitor it names as master.
    args << "--load=module-remap-source source_name=lexavo_mic master=lexavo_test.monitor";
  }
  server_.start(pulse, args);
  if (!server_.waitForStarted(5000)) {
    failure_ = "pulseaudio does not start";
    return;
  }
  // A server that exits also ends the wait, so the socket is checked once more to tell the two
  // apart.
  if (!RunEventsUntil([&] { return QFile::exists(socket_) || server_.state() == QProcess::NotRunning; }, 10000) ||
      !QFile::exists(socket_)) {
    failure_ = "the private sound server did not come up";
    return;
  }
  if (withMicrophone) {
    // The remapped source is the default input, so that the program finds it.
    QProcess pactl;
    pactl.setProcessEnvironment(Environment());
    pactl.start("pactl", {"set-default-source", "lexavo_mic"});
    if (!pactl.waitForFinished(10000) || pactl.exitCode() != 0) failure_ = "no microphone on the private server";
  }
}

// The server is gone before dir_, destroyed after this body, removes the folder it uses.
PrivatePulseServer::~PrivatePulseServer() {
  if (server_.state() != QProcess::NotRunning) {
    server_.kill();
    server_.waitForFinished();
  }
}

QProcessEnvironment PrivatePulseServer::Environment() const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("PULSE_SERVER", "unix:" + socket_);
  env.insert("XDG_RUNTIME_DIR", dir_.path());
  env.insert("HOME", dir_.path());
  return env;
}

}  // namespace testing_support
