// The page picture loader beside the bare decoders, in one run: the demo
// course's textbook pictures (and a large course JPEG) read by
// ReadImageFile, with the transparency each is made for, against a plain
// read of the file and its decoder alone (ours for PNG, libjpeg-turbo for
// JPEG, Qt's reader for BMP). The ratio is the loader's own cost: the kind
// test, the mask and the fit to the screen.
//
// Measured 2026-12-12 (medians of 9 repetitions, CPU time, two runs on a
// shared 8-core machine): all pictures together 1.00-1.04; per picture
// 0.96-1.02 for the JPEGs and the strip, 1.10-1.12 for the BMP with its
// corner mask, 1.18-1.21 for the palette PNG with its tRNS mask (the loader
// hands out 32 bits, blackened under the mask, where the bare decoder stops
// at palette indexes); the true-colour PNG 1.00 and once 1.32 (noise of the
// shared machine: the loader adds nothing to it).
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QImage>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" {
#include <jpeglib.h>
}

#include "html/images/image_loading.h"
#include "html/images/png_image.h"
#include "platform/textfile.h"

namespace {

struct Picture {
  const char* path;  // below the program folder
  TTransparency transp;
};

const Picture kPictures[] = {
    {"Podrecz/img/znak.bmp", LLCorner},   {"Podrecz/img/znak.png", NotTransp},
    {"Podrecz/img/mapa.png", NotTransp},  {"Podrecz/img/pasek.png", NotTransp},
    {"Podrecz/img/miasto.jpg", NotTransp}, {"Podrecz/img/szary.jpg", NotTransp},
    {"On_CD/Gfx/wyniki_1.jpg", NotTransp},
};
constexpr int kCount = int(sizeof kPictures / sizeof kPictures[0]);

std::string g_dir;  // the program folder, with "/"

std::string PathOf(int i) { return g_dir + kPictures[i].path; }

struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

void OnError(j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); }

// libjpeg-turbo alone, into 32-bit rows.
bool DecodeJpegBare(const std::string& bytes, QImage* out) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnError;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&cinfo);
  *out = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out->scanLine(int(cinfo.output_scanline));
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

void BM_ReadImageFile(benchmark::State& state) {
  const std::string path = PathOf(int(state.range(0)));
  for (auto _ : state) {
    TTransparency transp = kPictures[state.range(0)].transp;
    QImage mask;
    QImage img = ReadImageFile(path, transp, mask);
    if (img.isNull()) state.SkipWithError("no picture");
    benchmark::DoNotOptimize(img);
  }
}

void BM_BareDecoder(benchmark::State& state) {
  const std::string path = PathOf(int(state.range(0)));
  const std::string ext = path.substr(path.size() - 3);
  for (auto _ : state) {
    const auto bytes = platform::ReadFileBytes(path);
    QImage img;
    if (ext == "png") {
      TPNGImage png;
      png.LoadFromMemory(bytes->data(), bytes->size());
      img = png.Bitmap();
    } else if (ext == "jpg") {
      DecodeJpegBare(*bytes, &img);
    } else {
      img.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), int(bytes->size()), "BMP");
    }
    if (img.isNull()) state.SkipWithError("no picture");
    benchmark::DoNotOptimize(img);
  }
}

BENCHMARK(BM_ReadImageFile)->DenseRange(0, kCount - 1);
BENCHMARK(BM_BareDecoder)->DenseRange(0, kCount - 1);

}  // namespace

int main(int argc, char** argv) {
  if (const char* dir = std::getenv("LEXAVO_PROGRAM_DIR")) {
    g_dir = std::string(dir) + "/";
  } else {
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string exe(self, n > 0 ? size_t(n) : 0);
    g_dir = exe.substr(0, exe.find_last_of('/') + 1) + "../program/";
  }
  RatioReporter reporter = RunRatioBenchmarks(argc, argv, RatioReporter::Clock::Cpu);
  double sumOurs = 0, sumPeer = 0;
  for (int i = 0; i < kCount; ++i) {
    const std::string arg = "/" + std::to_string(i);
    const double r = reporter.Ratio("BM_ReadImageFile" + arg, "BM_BareDecoder" + arg);
    if (r >= 0) std::printf("ratio %-26s ReadImageFile / bare decoder = %.2f\n", kPictures[i].path, r);
    sumOurs += reporter.times["BM_ReadImageFile" + arg];
    sumPeer += reporter.times["BM_BareDecoder" + arg];
  }
  if (sumPeer > 0) std::printf("ratio all pictures (sum of times)                          = %.2f\n", sumOurs / sumPeer);
  return 0;
}
