// Writing the learner's recordings as PCM wave files: a 44-byte header (a
// "fmt " chunk of 16 bytes, then the "data" chunk) and the samples.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct TWaveFormat {
  uint32_t SampleRate = 22050;
  uint16_t Channels = 1;
  uint16_t BitsPerSample = 16;
  uint16_t BlockAlign() const { return static_cast<uint16_t>(Channels * (BitsPerSample / 8)); }
  uint32_t BytesPerSecond() const { return SampleRate * BlockAlign(); }
};

class WavWriter {
 public:
  // The whole file: header and samples (cut to whole sample frames).
  static std::string Bytes(const TWaveFormat& format, std::string_view samples);
  // Writes the file through the atomic writer, so that a failed write
  // leaves no part of a file behind; false (and why, in `error`) on failure.
  static bool Write(const std::string& path, const TWaveFormat& format, std::string_view samples,
                    std::string* error = nullptr);
  // The sample frames of `ms` milliseconds, rounded up, so that the file's
  // length in whole milliseconds reads back as `ms`.
  static uint32_t FramesFor(const TWaveFormat& format, int ms);
};

// The length of a saved wave file in milliseconds, read from its header;
// -1 when the file is missing or is not a wave file.
int RecordingLengthMs(const std::string& path);
