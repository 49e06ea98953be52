/*
 * Builds wave files in memory and hands them to the atomic writer, and measures saved ones by
 * reading them back. Header numbers go out byte by byte, lowest first, whatever the machine's own
 * byte order.
 */
#include "lessons/voice/wav_writer.h"

#include "frame/sound/sound_player.h"
#include "platform/atomicfile.h"
#include "platform/paths.h"
#include "platform/textfile.h"

namespace {

void Put16(std::string& s, uint32_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

}  // namespace

std::string WavWriter::Bytes(const TWaveFormat& format, std::string_view samples) {
  // A format with no channels or under 8 bits has a block align of 0; 1 avoids dividing by it.
  const uint32_t align = format.BlockAlign() ? format.BlockAlign() : 1;
  // With 2-byte frames, 101 bytes of samples are cut to 100.
  const uint32_t data = static_cast<uint32_t>(samples.size() / align * align);
  std::string s;
  s.reserve(44 + data);
  s += "RIFF";
  // The RIFF size leaves out the first 8 bytes: 44 + data - 8.
  Put32(s, 36 + data);
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, 1);  // PCM
  Put16(s, format.Channels);
  Put32(s, format.SampleRate);
  Put32(s, format.BytesPerSecond());
  Put16(s, format.BlockAlign());
  Put16(s, format.BitsPerSample);
  s += "data";
  Put32(s, data);
  s.append(samples.substr(0, data));
  return s;
}

bool WavWriter::Write(const std::string& path, const TWaveFormat& format, std::string_view samples,
                      std::string* error) {
  return platform::WriteFileAtomic(path, Bytes(format, samples), error);
}

uint32_t WavWriter::FramesFor(const TWaveFormat& format, int ms) {
  if (ms <= 0) return 0;
  // 1 ms at 22050 Hz is 22.05 frames and gives 23. The product is 64-bit because long takes would
  // overflow 32 bits.
  return static_cast<uint32_t>((static_cast<uint64_t>(format.SampleRate) * ms + 999) / 1000);
}

int RecordingLengthMs(const std::string& path) {
  const std::string real = platform::Resolve(path);
  if (real.empty()) return -1;
  const auto bytes = platform::ReadFileBytes(real);
  return bytes ? WaveLengthMs(*bytes) : -1;
}
