#include "lessons/voice/wav_viewer.h"
#include "lessons/voice/wav_writer.h"
#include "lessons/voice/wave_reader.h"
#include "platform/codepage.h"
#include "platform/textfile.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

namespace ts = testing_support;

namespace {

std::string Le16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }

// A wave file of the given format whose data are `data` as they stand.
std::string Wave(int channels, int bits, const std::string& data) {
  TWaveFormat f;
  f.Channels = static_cast<uint16_t>(channels);
  f.BitsPerSample = static_cast<uint16_t>(bits);
  return WavWriter::Bytes(f, data);
}

std::string Samples16(std::initializer_list<int> values, int repeat) {
  std::string s;
  for (int r = 0; r < repeat; ++r)
    for (int v : values) s += Le16(v);
  return s;
}

void SetU16(std::string& b, size_t at, int v) { b.replace(at, 2, Le16(v)); }
void SetU32(std::string& b, size_t at, uint32_t v) {
  b.replace(at, 2, Le16(static_cast<int>(v & 0xFFFF)));
  b.replace(at + 2, 2, Le16(static_cast<int>(v >> 16)));
}

TWaveColumns Read(const std::string& bytes, int width = 420, TWaveLoadError expected = TWaveLoadError::None) {
  TWaveColumns c;
  EXPECT_EQ(ReadWaveColumns(bytes, width, c), expected);
  return c;
}

void ExpectEveryColumn(const TWaveColumns& c, int width, TWavePair pair, const char* what) {
  for (int i = 1; i < width; ++i) {
    ASSERT_EQ(c.Pairs[i], pair) << what << ", column " << i;
  }
}

}  // namespace

TEST(WaveReader, SilenceSitsOnTheMiddleLineIn8And16Bits) {
  // 8-bit: 10 samples of 128 per column.
  const TWaveColumns c8 = Read(Wave(1, 8, std::string(420 * 10, '\x80')));
  ExpectEveryColumn(c8, 420, {128, 128}, "8-bit");
  // 16-bit: a 0 sample has the high byte 128.
  const TWaveColumns c16 = Read(Wave(1, 16, Samples16({0}, 420 * 10)));
  ExpectEveryColumn(c16, 420, {128, 128}, "16-bit");
  // With YScale 50 both lines of every column lie at y 64.
  const auto pts = WaveOutline(c8, 420, 0, 50, 128);
  ASSERT_EQ(pts.size(), 1u + 2 * 419);
  for (size_t i = 0; i < pts.size(); ++i) EXPECT_EQ(pts[i].Y, 64) << i;
  EXPECT_EQ(pts[1], (TWavePoint{2, 64}));
  EXPECT_EQ(pts.back(), (TWavePoint{420, 64}));
}

TEST(WaveReader, SixteenBitExtremesMapToTheEdgesOfTheByteRange) {
  // Loudest positive and negative samples in every column, and silence.
  const TWaveColumns c = Read(Wave(1, 16, Samples16({32767, -32768 & 0xFFFF, 0, 0}, 420 * 2)));
  ExpectEveryColumn(c, 420, {255, 0}, "full swing");
  // Max starts at 0 and min at the middle: a stretch of only positive
  // samples keeps its min at the middle line.
  const TWaveColumns up = Read(Wave(1, 16, Samples16({16384, 32767}, 420 * 2)));
  ExpectEveryColumn(up, 420, {255, 128}, "positive only");
}

TEST(WaveReader, ColumnsTakeConsecutiveStretchesAndMeansAverageFifteen) {
  // 31 columns wide: 30 columns of two samples, column c holding 2c and 2c + 1.
  std::string data;
  for (int col = 1; col <= 31; ++col) data += {static_cast<char>(2 * col), static_cast<char>(2 * col + 1)};
  const TWaveColumns c = Read(Wave(1, 8, data), 31);
  for (int col = 1; col <= 30; ++col)
    EXPECT_EQ(c.Pairs[col], (TWavePair{static_cast<uint8_t>(2 * col + 1), static_cast<uint8_t>(2 * col)})) << col;
  ASSERT_EQ(c.MeanCount, 2);
  // Means of columns 1..15 and 16..30.
  EXPECT_EQ(c.Means[1], (TWavePair{17, 16}));
  EXPECT_EQ(c.Means[2], (TWavePair{47, 46}));
  // The red curve runs through the min means at each group's first column.
  const auto curve = WaveMeanCurve(c, 5, 100, 128);
  EXPECT_EQ(curve, (std::vector<TWavePoint>{{6, 64}, {6, 16}, {21, 46}}));
}

TEST(WaveReader, ColumnAndMeanCountsFollowTheWidth) {
  const TWaveColumns c = Read(Wave(1, 8, std::string(420 * 4, '\x80')));
  EXPECT_EQ(c.MeanCount, 27);
  EXPECT_EQ(WaveOutline(c, 420, 0, 50, 128).size(), 1u + 2 * 419);
  EXPECT_EQ(WaveMeanCurve(c, 0, 50, 128).size(), 1u + 27);
}

TEST(WaveReader, DataShorterThanTheColumns) {
  // 8-bit mono: every column becomes (0, 255); stereo stores nothing.
  ExpectEveryColumn(Read(Wave(1, 8, std::string(100, '\x80'))), 420, {0, 255}, "mono");
  ExpectEveryColumn(Read(Wave(2, 8, std::string(100, '\x80'))), 420, {0, 0}, "stereo");
}

TEST(WaveReader, StereoDrawsTheFirstChannel) {
  std::string d8;
  for (int i = 0; i < 420 * 8; ++i) d8 += {static_cast<char>(200), static_cast<char>(50)};
  ExpectEveryColumn(Read(Wave(2, 8, d8)), 420, {200, 200}, "8-bit");
  ExpectEveryColumn(Read(Wave(2, 16, Samples16({-12800 & 0xFFFF, 12800}, 420 * 8))), 420, {78, 78}, "16-bit");
}

TEST(WaveReader, MalformedHeadersGiveTheirMessageAndLeaveThePictureAlone) {
  const std::string good = Wave(1, 8, std::string(420 * 4, '\x80'));
  struct Case {
    const char* what;
    std::string bytes;
    TWaveLoadError error;
  };
  std::string threeChannels = good, bits24 = good;
  SetU16(threeChannels, 22, 3);
  SetU16(bits24, 34, 24);
  const Case cases[] = {
      {"short header", good.substr(0, 43), TWaveLoadError::Header},
      {"three channels", threeChannels, TWaveLoadError::Channels},
      {"24 bits", bits24, TWaveLoadError::Bits},
  };
  for (const Case& k : cases) {
    TWaveColumns c;
    c.Pairs[1] = {7, 3};
    c.MeanCount = 5;
    EXPECT_EQ(ReadWaveColumns(k.bytes, 420, c), k.error) << k.what;
    EXPECT_EQ(c.Pairs[1], (TWavePair{7, 3})) << k.what;
    EXPECT_EQ(c.MeanCount, 5) << k.what;
  }
}

// A header whose block align is not the frame the channels and the sample
// size make is read with that frame, in mono and stereo, 8 and 16 bits.
TEST(WaveReader, AWrongBlockAlignIsReadWithTheFrameItShouldBe) {
  const struct {
    int channels, bits;
    std::string data;
  } waves[] = {{1, 8, std::string(420 * 4, '\x60')},
               {2, 8, std::string(420 * 8, '\x60')},
               {1, 16, Samples16({1000}, 420 * 4)},
               {2, 16, Samples16({-12800 & 0xFFFF, 12800}, 420 * 8)}};
  for (const auto& w : waves) {
    const std::string good = Wave(w.channels, w.bits, w.data);
    const TWaveColumns expected = Read(good);
    for (int align : {0, 3, 7}) {
      SCOPED_TRACE(std::to_string(w.channels) + " channels, " + std::to_string(w.bits) + " bits, align " +
                   std::to_string(align));
      std::string bad = good;
      SetU16(bad, 32, static_cast<uint16_t>(align));
      TWaveColumns c;
      ASSERT_EQ(ReadWaveColumns(bad, 420, c), TWaveLoadError::None);
      for (int col = 1; col < 420; ++col) ASSERT_EQ(c.Pairs[col], expected.Pairs[col]) << col;
    }
  }
}

TEST(WaveReader, ExtraChunksOversizedAndTruncatedDataAreReadSafely) {
  const std::string samples(420 * 4, '\x60');
  // A "LIST" chunk between the format and the data.
  std::string extra = Wave(1, 8, samples);
  extra.insert(36, std::string("LIST\x05\0\0\0abcde\0", 14));
  ExpectEveryColumn(Read(extra), 420, {0x60, 0x60}, "extra chunk");
  // A data size past the end of the file counts what is there.
  std::string over = Wave(1, 8, samples);
  SetU32(over, 40, 0x7FFFFFF0u);
  ExpectEveryColumn(Read(over), 420, {0x60, 0x60}, "size past the end");
  // A file cut off after 20 samples: too short for one sample per column.
  ExpectEveryColumn(Read(Wave(1, 8, samples).substr(0, 64)), 420, {0, 255}, "truncated");
  // A 16-bit file cut in the middle of a sample, and a huge chunk size.
  std::string odd = Wave(1, 16, Samples16({1000}, 420 * 3)).substr(0, 44 + 420 * 2 * 3 - 1);
  Read(odd);
  std::string huge = Wave(1, 8, samples);
  huge.replace(36, 4, "JUNK");
  SetU32(huge, 40, 0xFFFFFFFFu);
  Read(huge);
}

TEST(WaveReader, MessagesNameTheirFault) {
  const std::string name = "C:\\Nagrania\\x.wav";
  EXPECT_EQ(platform::Ui(WaveLoadMessage(TWaveLoadError::NotFound, name)),
            QString::fromUtf8("Plik C:\\Nagrania\\x.wav nie został znaleziony!"));
  EXPECT_EQ(platform::Ui(WaveLoadMessage(TWaveLoadError::Header, name)),
            QString::fromUtf8("Błąd podczas odczytu nagłówka pliku! WavHeader <> 44"));
  EXPECT_EQ(platform::Ui(WaveLoadMessage(TWaveLoadError::Channels, name)),
            QString::fromUtf8("Próbka posiada niedozwoloną liczbę kanałów! <>1 and <>2"));
  EXPECT_EQ(WaveLoadMessage(TWaveLoadError::Bits, name), "WavHeader.BytesPerSample is <>8 and <>16!");
}

TEST(WavWriter, LengthsReadBackExactly) {
  ts::TempDir dir;
  TWaveFormat stereo8;
  stereo8.Channels = 2;
  stereo8.BitsPerSample = 8;
  stereo8.SampleRate = 11025;
  for (const TWaveFormat& f : {TWaveFormat{}, stereo8}) {
    for (int ms : {0, 150, 199, 200, 299, 300, 500}) {
      const std::string path = dir.path() + "take_" + std::to_string(ms) + ".Wav";
      const std::string samples(WavWriter::FramesFor(f, ms) * f.BlockAlign(), '\x10');
      ASSERT_TRUE(WavWriter::Write(path, f, samples));
      EXPECT_EQ(RecordingLengthMs(path), ms) << f.Channels << " channels, " << ms << " ms";
      const auto bytes = platform::ReadFileBytes(path);
      ASSERT_TRUE(bytes);
      EXPECT_EQ(bytes->size(), 44 + samples.size());
      EXPECT_EQ(bytes->substr(0, 4), "RIFF");
      EXPECT_EQ(bytes->substr(36, 4), "data");
    }
  }
  EXPECT_EQ(RecordingLengthMs(dir.path() + "none.Wav"), -1);
}

TEST(WavViewer, PaintsTheOutlineInBlueAndTheMeansInRedAndReportsBadFiles) {
  ts::TempDir dir;
  std::string data;
  for (int i = 0; i < 420 * 8; ++i) data += static_cast<char>(i % 2 ? 40 : 220);
  dir.Write("w.wav", Wave(1, 8, data));
  TMyWavViewer v;
  v.resize(420, 128);
  v.LoadWav(dir.path() + "w.wav");
  QImage img = v.Picture();
  ASSERT_EQ(img.size(), QSize(420, 128));
  // Column 100 runs from y 110 (220 / 2) to y 20 (40 / 2) in blue.
  EXPECT_EQ(img.pixelColor(101, 60), QColor(Qt::blue));
  EXPECT_EQ(img.pixelColor(101, 10), QColor(Qt::white));
  v.SetKrzywa(true);
  img = v.Picture();
  int red = 0;
  for (int x = 0; x < 420; ++x)
    for (int y = 0; y < 128; ++y) red += img.pixelColor(x, y) == QColor(Qt::red);
  EXPECT_GT(red, 300);

  ts::MessageCatcher messages;
  v.LoadWav(dir.path() + "missing.wav");
  dir.Write("bad.wav", Wave(1, 8, data).substr(0, 30));
  v.LoadWav(dir.path() + "bad.wav");
  ASSERT_EQ(messages.messages.size(), 2u);
  EXPECT_TRUE(messages.messages[0].text.endsWith(QString::fromUtf8("missing.wav nie został znaleziony!")));
  EXPECT_TRUE(messages.messages[1].text.startsWith(QString::fromUtf8("Błąd podczas odczytu nagłówka")));
  // The picture stays as it was.
  EXPECT_EQ(v.Picture(), img);
}
