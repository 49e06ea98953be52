// The picture decoders beside their peers, in one run:
//   PNG: a generated corpus decoded by ours, by libpng (and libspng when
//        present), each to its nearest output (palette indexes, 8-bit grey,
//        32-bit BGRX for truecolour); and 1000x1000 RGB and RGBA pictures
//        with every row on one filter, ours and libpng, to 32-bit BGRX.
//   GIF: a 200-frame 600x400 animation decoded by ours and by giflib; the
//        whole picture (decoding, then every frame composed and drawn) is
//        reported too. Peak memory of the whole picture beside giflib's
//        decode (DGifSlurp) for that animation, an 800-frame 640x420
//        screen recording and 150 whole frames of 640x480.
// Ratios (ours / peer, lower is better) are printed at the end.
//
// Measured 2026-12-12 (medians of 5 repetitions, CPU time, shared 8-core
// machine under load): PNG corpus 0.81 of libpng and of libspng; one-filter
// pictures, RGB none 0.94-1.00, sub 0.84-0.91, up 0.81-1.05, average
// 0.84-0.96, Paeth 0.68-0.76; RGBA none 0.84-0.98, sub 0.78-0.95, up
// 0.84-0.97, average 0.83-0.91, Paeth 0.65-0.67 (with the zlib Adler-32
// checked, as libpng does); GIF decoding 0.67-0.92 of giflib, the whole
// picture 0.73-1.06; peak memory 48.8 MB against giflib's 46.0 MB (200
// frames), 11.5 MB against 7.6 MB (screen recording), 47.1 MB against
// 44.3 MB (150 whole frames).
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <malloc.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef LEXAVO_HAVE_SPNG
#include <spng.h>
#endif

#include <QPainter>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "html/images/gif_image.h"
#include "html/images/png_image.h"

namespace {

// ------------------------------------------------------------ PNG corpus

struct PngSpec {
  const char* name;
  int colorType, depth, interlace, width, height;
};

const PngSpec kPngs[] = {
    {"rgb8", 2, 8, 0, 640, 480},    {"rgba8", 6, 8, 0, 640, 480},  {"rgb16", 2, 16, 0, 320, 240},
    {"grey8", 0, 8, 0, 640, 480},   {"palette8", 3, 8, 0, 640, 480}, {"palette4", 3, 4, 0, 640, 480},
    {"palette1", 3, 1, 0, 640, 480}, {"rgb8_adam7", 2, 8, 1, 640, 480}, {"grey16", 0, 16, 0, 320, 240},
};

void WriteFn(png_structp p, png_bytep d, png_size_t n) {
  static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(d), n);
}
void FlushFn(png_structp) {}

// A picture with smooth areas, edges and some noise, like a page graphic.
std::string MakePng(const PngSpec& s) {
  std::string out;
  png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(p);
  if (setjmp(png_jmpbuf(p))) std::abort();
  png_set_write_fn(p, &out, &WriteFn, &FlushFn);
  png_set_IHDR(p, info, png_uint_32(s.width), png_uint_32(s.height), s.depth, s.colorType,
               s.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, 0, 0);
  std::vector<png_color> pal(256);
  for (int i = 0; i < 256; ++i) pal[size_t(i)] = {png_byte(i), png_byte(255 - i), png_byte(i * 7)};
  if (s.colorType == 3) png_set_PLTE(p, info, pal.data(), 1 << s.depth);
  png_write_info(p, info);
  const int channels = s.colorType == 2 ? 3 : s.colorType == 6 ? 4 : s.colorType == 4 ? 2 : 1;
  const size_t rowBytes = (size_t(s.width) * channels * s.depth + 7) / 8;
  std::vector<uint8_t> row(rowBytes);
  std::mt19937 rng(uint32_t(s.width + s.colorType * 31 + s.depth));
  const int maxSample = s.depth == 16 ? 65535 : (1 << s.depth) - 1;
  std::vector<std::vector<uint8_t>> rows;
  for (int y = 0; y < s.height; ++y) {
    std::fill(row.begin(), row.end(), 0);
    for (int x = 0; x < s.width; ++x)
      for (int c = 0; c < channels; ++c) {
        double v = 0.5 + 0.5 * std::sin(x * 0.02 * (c + 1) + y * 0.013) * std::cos(y * 0.017 - c);
        if (((x / 40) + (y / 40)) % 5 == 0) v = 1.0 - v;  // blocks with edges
        int sample = int(v * maxSample);
        if (rng() % 8 == 0) sample = int(rng() % uint32_t(maxSample + 1));  // noise
        size_t bit = (size_t(x) * channels + c) * s.depth;
        if (s.depth == 16) {
          row[bit / 8] = uint8_t(sample >> 8);
          row[bit / 8 + 1] = uint8_t(sample);
        } else if (s.depth == 8) {
          row[bit / 8] = uint8_t(sample);
        } else {
          row[bit / 8] |= uint8_t(sample << (8 - s.depth - bit % 8));
        }
      }
    rows.push_back(row);
  }
  std::vector<png_bytep> ptrs;
  for (auto& r : rows) ptrs.push_back(r.data());
  png_write_image(p, ptrs.data());
  png_write_end(p, info);
  png_destroy_write_struct(&p, &info);
  return out;
}

const std::vector<std::string>& PngCorpus() {
  static const std::vector<std::string> corpus = [] {
    std::vector<std::string> c;
    for (const auto& s : kPngs) c.push_back(MakePng(s));
    return c;
  }();
  return corpus;
}

struct MemReader {
  const std::string* in;
  size_t pos;
};
void ReadFn(png_structp p, png_bytep d, png_size_t n) {
  auto* r = static_cast<MemReader*>(png_get_io_ptr(p));
  if (r->pos + n > r->in->size()) png_error(p, "short");
  std::memcpy(d, r->in->data() + r->pos, n);
  r->pos += n;
}

// libpng to the same kind of output as ours.
size_t DecodeLibpng(const std::string& bytes, std::vector<uint8_t>& buffer) {
  MemReader rd{&bytes, 0};
  png_structp p = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(p);
  if (setjmp(png_jmpbuf(p))) std::abort();
  png_set_read_fn(p, &rd, &ReadFn);
  png_read_info(p, info);
  int ct = png_get_color_type(p, info);
  png_set_packing(p);
  png_set_strip_16(p);
  png_set_strip_alpha(p);
  if (ct == PNG_COLOR_TYPE_RGB || ct == PNG_COLOR_TYPE_RGB_ALPHA) {
    png_set_bgr(p);
    png_set_filler(p, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(p);
  png_read_update_info(p, info);
  size_t rb = png_get_rowbytes(p, info), h = png_get_image_height(p, info);
  buffer.resize(rb * h);
  std::vector<png_bytep> rows(h);
  for (size_t y = 0; y < h; ++y) rows[y] = buffer.data() + y * rb;
  png_read_image(p, rows.data());
  png_read_end(p, nullptr);
  png_destroy_read_struct(&p, &info, nullptr);
  return rb * h;
}

void BM_PngOurs(benchmark::State& state) {
  const auto& corpus = PngCorpus();
  for (auto _ : state)
    for (const auto& f : corpus) {
      TPNGImage png;
      png.LoadFromMemory(f.data(), f.size());
      benchmark::DoNotOptimize(png.Bitmap().constBits());
    }
}

void BM_PngLibpng(benchmark::State& state) {
  const auto& corpus = PngCorpus();
  std::vector<uint8_t> buffer;
  for (auto _ : state)
    for (const auto& f : corpus) {
      buffer = {};
      benchmark::DoNotOptimize(DecodeLibpng(f, buffer));
    }
}

// One file of the corpus (the argument is its index), for ratios per kind.
void BM_PngOursFile(benchmark::State& state) {
  const auto& f = PngCorpus()[size_t(state.range(0))];
  for (auto _ : state) {
    TPNGImage png;
    png.LoadFromMemory(f.data(), f.size());
    benchmark::DoNotOptimize(png.Bitmap().constBits());
  }
  state.SetLabel(kPngs[state.range(0)].name);
}

void BM_PngLibpngFile(benchmark::State& state) {
  const auto& f = PngCorpus()[size_t(state.range(0))];
  std::vector<uint8_t> buffer;
  for (auto _ : state) {
    buffer = {};
    benchmark::DoNotOptimize(DecodeLibpng(f, buffer));
  }
  state.SetLabel(kPngs[state.range(0)].name);
}

#ifdef LEXAVO_HAVE_SPNG
void BM_PngSpng(benchmark::State& state) {
  const auto& corpus = PngCorpus();
  std::vector<uint8_t> buffer;
  for (auto _ : state)
    for (const auto& f : corpus) {
      spng_ctx* ctx = spng_ctx_new(0);
      spng_set_png_buffer(ctx, f.data(), f.size());
      spng_ihdr ihdr;
      spng_get_ihdr(ctx, &ihdr);
      // Truecolour to 8-bit RGBA, the rest in their own format.
      int fmt = (ihdr.color_type == 2 || ihdr.color_type == 6) ? SPNG_FMT_RGBA8 : SPNG_FMT_PNG;
      size_t n = 0;
      spng_decoded_image_size(ctx, fmt, &n);
      buffer = {};
      buffer.resize(n);
      spng_decode_image(ctx, buffer.data(), n, fmt, 0);
      spng_ctx_free(ctx);
      benchmark::DoNotOptimize(buffer.data());
    }
}
#endif

// ------------------------------------------------------------ PNG filters

// 1000x1000 RGB and RGBA pictures with every row on one filter: None, Sub,
// Up, Average, Paeth (index = colour kind * 5 + filter).
constexpr int kFilterPngs = 10;
const char* const kFilterNames[5] = {"none", "sub", "up", "average", "paeth"};

std::string FilterPngName(int i) { return std::string(i < 5 ? "rgb " : "rgba ") + kFilterNames[i % 5]; }

const std::vector<std::string>& FilterPngs() {
  static const std::vector<std::string> files = [] {
    const int filters[5] = {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG, PNG_FILTER_PAETH};
    std::vector<std::string> out;
    for (int i = 0; i < kFilterPngs; ++i) {
      const int channels = i < 5 ? 3 : 4;
      std::string bytes;
      png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
      png_infop info = png_create_info_struct(p);
      if (setjmp(png_jmpbuf(p))) std::abort();
      png_set_write_fn(p, &bytes, &WriteFn, &FlushFn);
      png_set_IHDR(p, info, 1000, 1000, 8, channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA,
                   PNG_INTERLACE_NONE, 0, 0);
      png_set_filter(p, 0, filters[i % 5]);
      png_write_info(p, info);
      std::vector<uint8_t> row(size_t(1000 * channels));
      std::mt19937 rng{uint32_t(i)};
      for (int y = 0; y < 1000; ++y) {
        for (int x = 0; x < 1000; ++x)
          for (int c = 0; c < channels; ++c) {
            double v = 0.5 + 0.5 * std::sin(x * 0.011 * (c + 1) + y * 0.007) * std::cos(y * 0.013 - c);
            int sample = int(v * 255);
            if (rng() % 8 == 0) sample = int(rng() & 255);
            row[size_t(x * channels + c)] = uint8_t(sample);
          }
        png_write_row(p, row.data());
      }
      png_write_end(p, info);
      png_destroy_write_struct(&p, &info);
      out.push_back(std::move(bytes));
    }
    return out;
  }();
  return files;
}

void BM_PngOursFilter(benchmark::State& state) {
  const auto& f = FilterPngs()[size_t(state.range(0))];
  for (auto _ : state) {
    TPNGImage png;
    png.LoadFromMemory(f.data(), f.size());
    benchmark::DoNotOptimize(png.Bitmap().constBits());
  }
  state.SetLabel(FilterPngName(int(state.range(0))));
}

void BM_PngLibpngFilter(benchmark::State& state) {
  const auto& f = FilterPngs()[size_t(state.range(0))];
  std::vector<uint8_t> buffer;
  for (auto _ : state) {
    buffer = {};
    benchmark::DoNotOptimize(DecodeLibpng(f, buffer));
  }
  state.SetLabel(FilterPngName(int(state.range(0))));
}

// ------------------------------------------------------------ GIF animation

int GifWrite(GifFileType* g, const GifByteType* d, int n) {
  static_cast<std::string*>(g->UserData)->append(reinterpret_cast<const char*>(d), size_t(n));
  return n;
}

// One frame of a generated animation: its rectangle and transparent index
// (-1 for none).
struct FrameShape {
  int left, top, width, height, key;
};

// Writes an animation with a 256-colour global table; every frame has
// disposal 1 and a delay of 4 hundredths.
std::string WriteAnimation(int width, int height, int frames, bool loop, const std::function<FrameShape(int)>& shape,
                           const std::function<int(int k, int x, int y)>& pixel) {
  std::string out;
  int err = 0;
  GifFileType* g = EGifOpen(&out, &GifWrite, &err);
  EGifSetGifVersion(g, true);
  std::vector<GifColorType> colors(256);
  for (int i = 0; i < 256; ++i) colors[size_t(i)] = {GifByteType(i), GifByteType((i * 3) & 255), GifByteType(255 - i)};
  ColorMapObject* map = GifMakeMapObject(256, colors.data());
  EGifPutScreenDesc(g, width, height, 8, 0, map);
  if (loop) {
    EGifPutExtensionLeader(g, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(g, 11, "NETSCAPE2.0");
    unsigned char count[3] = {1, 0, 0};
    EGifPutExtensionBlock(g, 3, count);
    EGifPutExtensionTrailer(g);
  }
  std::vector<GifPixelType> line(static_cast<size_t>(width));
  for (int k = 0; k < frames; ++k) {
    const FrameShape f = shape(k);
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = 1;
    gcb.DelayTime = 4;
    gcb.TransparentColor = f.key >= 0 ? f.key : NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, int(EGifGCBToExtension(&gcb, ext)), ext);
    EGifPutImageDesc(g, f.left, f.top, f.width, f.height, false, nullptr);
    for (int y = 0; y < f.height; ++y) {
      for (int x = 0; x < f.width; ++x) line[size_t(x)] = GifPixelType(pixel(k, x, y) & 255);
      EGifPutLine(g, line.data(), f.width);
    }
  }
  EGifCloseFile(g, &err);
  GifFreeMapObject(map);
  return out;
}

// 200 frames of 600x400: a moving scene with flat areas and detail, every
// frame full size with a NETSCAPE loop.
const std::string& BigGif() {
  static const std::string bytes = [] {
    std::mt19937 rng(42);
    return WriteAnimation(
        600, 400, 200, true, [](int) { return FrameShape{0, 0, 600, 400, -1}; },
        [&](int f, int x, int y) {
          int v = ((x + f * 3) / 16 + (y / 16)) * 9 + int(32 * std::sin((x + y + f) * 0.05));
          return rng() % 16 == 0 ? int(rng()) : v;
        });
  }();
  return bytes;
}

struct GifMem {
  const std::string* in;
  size_t pos;
};
int GifRead(GifFileType* g, GifByteType* d, int n) {
  auto* m = static_cast<GifMem*>(g->UserData);
  size_t take = std::min(size_t(n), m->in->size() - m->pos);
  std::memcpy(d, m->in->data() + m->pos, take);
  m->pos += take;
  return int(take);
}

void BM_GifOurs(benchmark::State& state) {
  const auto& bytes = BigGif();
  for (auto _ : state) {
    TGif gif;
    gif.ReadGifData(bytes.data(), bytes.size());
    benchmark::DoNotOptimize(gif.Images().size());
  }
}

void BM_GifGiflib(benchmark::State& state) {
  const auto& bytes = BigGif();
  for (auto _ : state) {
    GifMem m{&bytes, 0};
    int err = 0;
    GifFileType* g = DGifOpen(&m, &GifRead, &err);
    DGifSlurp(g);
    benchmark::DoNotOptimize(g->ImageCount);
    DGifCloseFile(g, &err);
  }
}

// Builds the picture and composes every frame once, as playing it does.
void PlayThrough(TGIFImage& img) {
  for (int k = 1; k <= img.NumFrames(); ++k) {
    img.SetCurrentFrame(k);
    QImage target(1, 1, QImage::Format_RGB32);
    QPainter painter(&target);
    img.Draw(painter, 0, 0, 1, 1);
  }
}

void BM_GifOursWholePicture(benchmark::State& state) {
  const auto& bytes = BigGif();
  for (auto _ : state) {
    auto img = BuildGifImage(bytes.data(), bytes.size());
    PlayThrough(*img);
    benchmark::DoNotOptimize(img->CurrentFrame());
  }
}

// A screen recording: 800 frames of 640x420, a whole first screen and then
// the areas that changed, every third with a transparent index.
const std::string& RecordingGif() {
  static const std::string bytes = [] {
    std::mt19937 rng(7);
    return WriteAnimation(
        640, 420, 800, false,
        [](int k) {
          if (k == 0) return FrameShape{0, 0, 640, 420, -1};
          const int x0 = k * 37 % 600, y0 = k * 23 % 400;
          return FrameShape{x0, y0, std::min(100 + k % 61, 640 - x0), std::min(60 + k % 37, 420 - y0),
                            k % 3 == 0 ? k % 256 : -1};
        },
        [&](int k, int x, int y) { return ((x + k) / 8 + y / 8) * 7 + (rng() % 8 == 0 ? int(rng()) : 0); });
  }();
  return bytes;
}

// 150 whole frames of 640x480.
const std::string& WholeFramesGif() {
  static const std::string bytes = [] {
    std::mt19937 rng(9);
    return WriteAnimation(
        640, 480, 150, false, [](int) { return FrameShape{0, 0, 640, 480, -1}; },
        [&](int k, int x, int y) { return ((x + 2 * k) / 16 + y / 16) * 9 + (rng() % 16 == 0 ? int(rng()) : 0); });
  }();
  return bytes;
}

BENCHMARK(BM_PngOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngLibpng)->Unit(benchmark::kMillisecond);
#ifdef LEXAVO_HAVE_SPNG
BENCHMARK(BM_PngSpng)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(BM_PngOursFile)->DenseRange(0, int(std::size(kPngs)) - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PngLibpngFile)->DenseRange(0, int(std::size(kPngs)) - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PngOursFilter)->DenseRange(0, kFilterPngs - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngLibpngFilter)->DenseRange(0, kFilterPngs - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifGiflib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifOursWholePicture)->Unit(benchmark::kMillisecond);

long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
  return -1;
}
long HighWaterKb() { return StatusKb("VmHWM:"); }
long ResidentKb() { return StatusKb("VmRSS:"); }

// The growth of the peak memory while `work` runs, in KB, measured in a
// child process (whose high-water mark starts at its size when forked).
long PeakGrowthKb(const std::function<void()>& work) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    // Free heap pages left by earlier benchmarks go back to the system, and
    // the high-water mark starts again from what is left.
    malloc_trim(0);
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
      std::fputs("5", f);
      std::fclose(f);
    }
    long before = ResidentKb();
    work();
    long delta = HighWaterKb() - before;
    if (write(fds[1], &delta, sizeof delta) != sizeof delta) _exit(1);
    _exit(0);
  }
  long delta = -1;
  if (read(fds[0], &delta, sizeof delta) != sizeof delta) delta = -1;
  waitpid(pid, nullptr, 0);
  close(fds[0]);
  close(fds[1]);
  return delta;
}

// Peak memory of our picture (decoded, then every frame composed and drawn)
// beside giflib's decode of the same file (DGifSlurp keeps every frame).
void ReportPeakMemory(const char* name, const std::string& bytes) {
  const long ours = PeakGrowthKb([&] {
    auto img = BuildGifImage(bytes.data(), bytes.size());
    PlayThrough(*img);
  });
  const long peer = PeakGrowthKb([&] {
    GifMem m{&bytes, 0};
    int err = 0;
    GifFileType* g = DGifOpen(&m, &GifRead, &err);
    DGifSlurp(g);
    DGifCloseFile(g, &err);
  });
  std::printf("GIF %s (%zu bytes): peak memory ours %.1f MB, giflib %.1f MB, ratio %.2f\n", name, bytes.size(),
              ours / 1024.0, peer / 1024.0, peer > 0 ? double(ours) / double(peer) : -1.0);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  PngCorpus();
  FilterPngs();
  BigGif();
  RatioReporter reporter(RatioReporter::Clock::Cpu);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto ratio = [&](const char* ours, const char* peer) {
    if (const double r = reporter.Ratio(ours, peer); r >= 0) std::printf("ratio %-24s / %-16s = %.2f\n", ours, peer, r);
  };
  ratio("BM_PngOurs", "BM_PngLibpng");
  ratio("BM_PngOurs", "BM_PngSpng");
  for (size_t i = 0; i < std::size(kPngs); ++i) {
    std::string ours = "BM_PngOursFile/" + std::to_string(i), peer = "BM_PngLibpngFile/" + std::to_string(i);
    if (const double r = reporter.Ratio(ours, peer); r >= 0)
      std::printf("ratio png %-12s ours / libpng = %.2f\n", kPngs[i].name, r);
  }
  for (int i = 0; i < kFilterPngs; ++i) {
    const std::string ours = "BM_PngOursFilter/" + std::to_string(i), peer = "BM_PngLibpngFilter/" + std::to_string(i);
    if (const double r = reporter.Ratio(ours, peer); r >= 0)
      std::printf("ratio png 1000x1000 %-13s ours / libpng = %.2f\n", FilterPngName(i).c_str(), r);
  }
  ratio("BM_GifOurs", "BM_GifGiflib");
  ratio("BM_GifOursWholePicture", "BM_GifGiflib");
  ReportPeakMemory("200 frames 600x400", BigGif());
  ReportPeakMemory("800 frames 640x420 screen recording", RecordingGif());
  ReportPeakMemory("150 whole frames 640x480", WholeFramesGif());
  benchmark::Shutdown();
  return 0;
}
