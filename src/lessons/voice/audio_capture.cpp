/*
 * Records from the default microphone through Qt and writes the take as a PCM wave file. Opening
 * the device chooses a format and gives a take; Record starts the source, and Drain gathers its
 * bytes in data_ as they arrive. Save fetches the rest, converts it with ToPcm and writes it, and
 * Close releases the source. Failures come back as message texts, and an empty string means
 * success.
 */
#include "lessons/voice/audio_capture.h"

#include "lessons/voice/wav_writer.h"
#include "platform/codepage.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QByteArray>
#include <QIODevice>
#include <QMediaDevices>
#include <QPointer>
#include <algorithm>
#include <cstring>

namespace {

QAudioFormat FormatFor(const QAudioDevice& device) {
  QAudioFormat f;
  // Aims at 22050 Hz within the device's range: a device that starts at 44100 gets 44100. If the
  // combination as a whole isn't supported, the device's preferred format replaces it.
  f.setSampleRate(std::clamp(22050, device.minimumSampleRate(), device.maximumSampleRate()));
  f.setChannelCount(std::max(1, device.minimumChannelCount()));
  const auto formats = device.supportedSampleFormats();
  f.setSampleFormat(formats.contains(QAudioFormat::Int16) || formats.isEmpty() ? QAudioFormat::Int16 : formats.first());
  return device.isFormatSupported(f) ? f : device.preferredFormat();
}

// The captured bytes as 8-bit or 16-bit PCM samples.
std::string ToPcm(const QByteArray& raw, const QAudioFormat& f, TWaveFormat& wave) {
  wave.SampleRate = static_cast<uint32_t>(f.sampleRate());
  wave.Channels = static_cast<uint16_t>(f.channelCount());
  wave.BitsPerSample = 16;
  std::string out;
  switch (f.sampleFormat()) {
    case QAudioFormat::UInt8: wave.BitsPerSample = 8; return raw.toStdString();
    case QAudioFormat::Int16: return raw.toStdString();
    case QAudioFormat::Int32:
      // Keeps the upper half of each little-endian sample: 0x12345678 is stored as 78 56 34 12,
      // and 34 12 remains, which is 0x1234. An incomplete sample at the end is ignored.
      for (qsizetype i = 0; i + 4 <= raw.size(); i += 4) {
        out.push_back(raw[i + 2]);
        out.push_back(raw[i + 3]);
      }
      return out;
    case QAudioFormat::Float:
      for (qsizetype i = 0; i + 4 <= raw.size(); i += 4) {
        float v;
        std::memcpy(&v, raw.constData() + i, 4);
        // Clamped first, as a value beyond 1.0 wouldn't fit into 16 bits. 0.5 becomes 16383,
        // written low byte first as FF 3F.
        const auto s = static_cast<int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        out.push_back(static_cast<char>(s & 0xFF));
        out.push_back(static_cast<char>((s >> 8) & 0xFF));
      }
      return out;
    default: return out;
  }
}

class QtCaptureTake : public TVoiceTake {
 public:
  QtCaptureTake(const QAudioDevice& device, const QAudioFormat& format) : device_(device), format_(format) {}
  ~QtCaptureTake() override { Close(); }

  std::string Record() override {
    source_ = new QAudioSource(device_, format_);
    // A short buffer: little is left in flight when the take is stopped.
    source_->setBufferSize(format_.bytesForDuration(100000));
    io_ = source_->start();
    if (!io_ || source_->error() != QAudio::NoError) return platform::UiBytes(u8"Nie można rozpocząć nagrywania.");
    // With ctx_ as the context, the connection ends when the take is destroyed, so the lambda
    // can't run on a dead object.
    QObject::connect(io_, &QIODevice::readyRead, &ctx_, [this] { Drain(); });
    return {};
  }

  std::string Save(const std::string& path) override {
    if (source_) {
      // Drained before and after the stop, so that bytes still waiting on either side of it reach
      // the file.
      Drain();
      source_->stop();
      Drain();
    }
    TWaveFormat wave;
    const std::string pcm = ToPcm(data_, format_, wave);
    std::string error;
    if (!WavWriter::Write(path, wave, pcm, &error))
      return platform::UiBytes(u8"Nie można zapisać nagrania: ") + platform::UiBytes(std::string_view(error)) + ".";
    return {};
  }

  std::string Close() override {
    // Deleting the source clears the QPointer, so the destructor's call after an explicit Close
    // finds nothing to do.
    if (source_) {
      source_->stop();
      delete source_.data();
    }
    io_ = nullptr;
    return {};
  }

 private:
  void Drain() {
    if (io_) data_ += io_->readAll();
  }

  QAudioDevice device_;
  QAudioFormat format_;
  QPointer<QAudioSource> source_;
  QPointer<QIODevice> io_;
  QByteArray data_;
  QObject ctx_;
};

class QtCaptureDevice : public TVoiceDevice {
 public:
  std::unique_ptr<TVoiceTake> Open(std::string& error) override {
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
      error = platform::UiBytes(u8"Nie znaleziono mikrofonu ani innego urządzenia do nagrywania dźwięku.");
      return nullptr;
    }
    return std::make_unique<QtCaptureTake>(device, FormatFor(device));
  }
};

}  // namespace

TVoiceDevice& DefaultCaptureDevice() {
  // Created at the first call and kept until the program ends, so the reference stays valid
  // between takes.
  static QtCaptureDevice device;
  return device;
}
