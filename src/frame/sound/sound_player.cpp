#include "frame/sound/sound_player.h"

#include "platform/paths.h"
#include "platform/textfile.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <cstdint>

namespace {

uint32_t U32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

void ChooseBackend() {
  // GStreamer is the backend this program is made for; a user's own choice wins.
  if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "gstreamer");
}

// How long after the expected end a play that reported nothing is taken as
// ended (some backends never report the end when the output goes away).
constexpr int kEndGraceMs = 3000;

class QtMediaPlayer : public TMediaPlayer {
 public:
  QtMediaPlayer() = default;
  ~QtMediaPlayer() override {
    if (player_) delete player_.data();
  }

  bool Open() override {
    Wait = false;
    if (open_) CloseNow();
    real_ = platform::Resolve(FileName);
    if (real_.empty() || !platform::FileExists(FileName)) return false;
    const auto bytes = platform::ReadFileBytes(real_);
    lengthMs_ = bytes ? WaveLengthMs(*bytes) : -1;
    if (lengthMs_ < 0) lengthMs_ = 0;
    open_ = true;
    return true;
  }

  void Play() override {
    const bool wait = Wait;
    Wait = false;
    if (playing_) End(TMPNotifyValue::nvSuperseded);
    ++serial_;
    if (!open_ && !Open()) {
      // Nothing to play: the play fails at once.
      playing_ = true;
      End(TMPNotifyValue::nvFailure);
      return;
    }
    playing_ = true;
    if (!AudioOutputAvailable()) {
      End(TMPNotifyValue::nvSuccessful);
      return;
    }
    EnsurePlayer();
    player_->setSource(QUrl::fromLocalFile(QString::fromStdString(real_)));
    player_->setPosition(0);
    player_->play();
    const int serial = serial_;
    QTimer::singleShot(lengthMs_ + kEndGraceMs, &ctx_, [this, serial] {
      if (serial == serial_ && playing_) End(TMPNotifyValue::nvSuccessful);
    });
    if (wait && playing_) {
      QEventLoop loop;
      waitLoop_ = &loop;
      loop.exec();
      waitLoop_ = nullptr;
    }
  }

  void Stop() override {
    Wait = false;
    if (player_) player_->stop();
    if (playing_) End(TMPNotifyValue::nvAborted);
  }

  void Close() override {
    Wait = false;
    CloseNow();
  }

  bool IsOpen() const override { return open_; }
  bool IsPlaying() const override { return playing_; }
  int Length() const override { return open_ ? lengthMs_ : 0; }

 private:
  void CloseNow() {
    if (player_) {
      player_->stop();
      player_->setSource(QUrl());
    }
    if (playing_) End(TMPNotifyValue::nvAborted);
    open_ = false;
    lengthMs_ = 0;
  }

  void EnsurePlayer() {
    if (player_) return;
    player_ = new QMediaPlayer(QCoreApplication::instance());
    output_ = new QAudioOutput(player_);
    player_->setAudioOutput(output_);
    QObject::connect(player_, &QMediaPlayer::mediaStatusChanged, &ctx_, [this](QMediaPlayer::MediaStatus s) {
      if (!playing_) return;
      if (s == QMediaPlayer::EndOfMedia) End(TMPNotifyValue::nvSuccessful);
      if (s == QMediaPlayer::InvalidMedia) End(TMPNotifyValue::nvSuccessful);  // as an error: see below
    });
    QObject::connect(player_, &QMediaPlayer::errorOccurred, &ctx_, [this](QMediaPlayer::Error e, const QString&) {
      // A sound the output cannot take still ends, so that nothing waits for it.
      if (playing_ && e != QMediaPlayer::NoError) End(TMPNotifyValue::nvSuccessful);
    });
  }

  // Ends the current play: wakes a waiting Play and posts the notification.
  // A notification that arrives after a newer play has started reports the
  // old play as superseded.
  void End(TMPNotifyValue how) {
    if (!playing_) return;
    playing_ = false;
    if (waitLoop_) waitLoop_->quit();
    const int serial = serial_;
    QTimer::singleShot(0, &ctx_, [this, serial, how] {
      if (!OnNotify) return;
      OnNotify(serial == serial_ ? how : TMPNotifyValue::nvSuperseded);
    });
  }

  QObject ctx_;
  QPointer<QMediaPlayer> player_;
  QAudioOutput* output_ = nullptr;
  QEventLoop* waitLoop_ = nullptr;
  std::string real_;
  int lengthMs_ = 0;
  int serial_ = 0;
  bool open_ = false;
  bool playing_ = false;
};

}  // namespace

std::unique_ptr<TMediaPlayer> MakeQtMediaPlayer() {
  ChooseBackend();
  return std::make_unique<QtMediaPlayer>();
}

bool AudioOutputAvailable() {
  ChooseBackend();
  return !QMediaDevices::audioOutputs().isEmpty();
}

int WaveLengthMs(std::string_view b) {
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return -1;
  uint32_t byteRate = 0;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string_view id = b.substr(at, 4);
    const uint32_t size = U32(b, at + 4);
    const size_t body = at + 8;
    if (id == "fmt ") {
      if (size < 16 || body + 16 > b.size()) return -1;
      byteRate = U32(b, body + 8);
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat || byteRate == 0) return -1;
      // A data size larger than the file (a recording cut short) counts what is there.
      const uint64_t avail = std::min<uint64_t>(size, b.size() - body);
      return static_cast<int>(avail * 1000 / byteRate);
    }
    const uint64_t next = static_cast<uint64_t>(body) + size + (size & 1);
    if (next > b.size()) return -1;
    at = static_cast<size_t>(next);
  }
  return -1;
}
