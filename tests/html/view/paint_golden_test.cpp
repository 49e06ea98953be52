// Whole pages read, laid out at a fixed width with the installed fonts and
// painted offscreen without antialiasing, compared with the pictures kept in
// tests/html/view/golden/expected. A page may ask to be scrolled with a comment
// "<!-- scroll N -->" and to show a selection with "<!-- select FROM TO -->"
// (document positions). On a difference the painted picture and a picture of
// the differences go to the test output folder. LEXAVO_UPDATE_GOLDENS=1
// writes the pictures instead (tools/update-paint-goldens.sh).
#include "html/images/image_loading.h"
#include "html/images/painters.h"
#include "html/reader/html_reader.h"
#include "html/view/document.h"
#include "html/view/model_builder.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr int PageWidth = 400;
constexpr int PageHeight = 300;
// A pixel differs when a channel is off by more than this; a page passes
// while at most this share of its pixels differ.
constexpr int ChannelTolerance = 40;
constexpr double PixelShareTolerance = 0.002;

std::string GoldenDir() { return testing_support::SourceDir() + "tests/html/view/golden/"; }

std::vector<std::string> GoldenPages() {
  std::vector<std::string> pages;
  const QDir d(QString::fromStdString(GoldenDir()));
  for (const QString& f : d.entryList({"*.htm"}, QDir::Files, QDir::Name)) pages.push_back(f.toStdString());
  return pages;
}

std::string ReadAll(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray b = f.readAll();
  return std::string(b.constData(), static_cast<size_t>(b.size()));
}

QImage PaintPage(const std::string& html, int scroll, int selB, int selE) {
  TModelBuilder model(238);
  THtmlEvents ev;
  ev.StyleSheet = StyleSheetsUnder(GoldenDir());
  ReadHtmlDocument(html, model, ev);
  TSectionList& doc = model.Document();
  doc.ImageFolder = GoldenDir();
  doc.PaintControlPictures = true;
  int width = 0, curs = 0;
  doc.LayoutDocument(0, PageWidth, PageHeight, width, curs);
  QImage canvas(PageWidth, PageHeight, QImage::Format_RGB32);
  canvas.fill(doc.Background == ColorNone ? QColor(Qt::white) : ToQColor(doc.Background));
  doc.SetYOffset(scroll);
  doc.SelB = selB;
  doc.SelE = selE;
  QPainter p(&canvas);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  p.setRenderHint(QPainter::Antialiasing, false);
  doc.PaintDocument(p, canvas.rect(), PageWidth, 0, 0, 0, 0);
  return canvas;
}

class PaintGolden : public ::testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() { InitImageUnit(); }
  static void TearDownTestSuite() { FinishImageUnit(); }
};

TEST_P(PaintGolden, PageLooksAsBefore) {
  const std::string name = GetParam();
  const std::string html = ReadAll(GoldenDir() + name);
  ASSERT_FALSE(html.empty()) << name;
  int scroll = 0;
  std::smatch m;
  if (std::regex_search(html, m, std::regex("<!-- scroll ([0-9]+) -->"))) scroll = std::stoi(m[1]);
  int selB = 0, selE = 0;
  if (std::regex_search(html, m, std::regex("<!-- select ([0-9]+) ([0-9]+) -->"))) {
    selB = std::stoi(m[1]);
    selE = std::stoi(m[2]);
  }
  const QImage painted = PaintPage(html, scroll, selB, selE);
  const std::string stem = name.substr(0, name.size() - 4);
  const QString goldenPath = QString::fromStdString(GoldenDir() + "expected/" + stem + ".png");
  if (const char* update = std::getenv("LEXAVO_UPDATE_GOLDENS"); update && std::string(update) == "1") {
    QDir().mkpath(QString::fromStdString(GoldenDir() + "expected"));
    ASSERT_TRUE(painted.save(goldenPath)) << goldenPath.toStdString();
    return;
  }
  const QImage golden = QImage(goldenPath).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(golden.isNull()) << "no golden picture " << goldenPath.toStdString();
  ASSERT_EQ(golden.size(), painted.size());
  QImage diff(painted.size(), QImage::Format_RGB32);
  int differing = 0;
  for (int y = 0; y < painted.height(); ++y)
    for (int x = 0; x < painted.width(); ++x) {
      const QRgb a = painted.pixel(x, y), b = golden.pixel(x, y);
      const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
      const bool off = d > ChannelTolerance;
      differing += off;
      const int g = qGray(b) / 3 + 170;
      diff.setPixel(x, y, off ? qRgb(255, 0, 0) : qRgb(g, g, g));
    }
  const int allowed = static_cast<int>(PixelShareTolerance * painted.width() * painted.height());
  if (differing > allowed) {
    const std::string out = testing_support::OutputDir() + "paint-golden/";
    QDir().mkpath(QString::fromStdString(out));
    painted.save(QString::fromStdString(out + stem + "-actual.png"));
    diff.save(QString::fromStdString(out + stem + "-diff.png"));
  }
  EXPECT_LE(differing, allowed) << name << ": " << differing << " pixels differ; see the test output folder";
}

INSTANTIATE_TEST_SUITE_P(Pages, PaintGolden, ::testing::ValuesIn(GoldenPages()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string n = info.param.substr(0, info.param.size() - 4);
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace
