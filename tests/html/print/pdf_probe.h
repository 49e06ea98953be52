// Reading what a print wrote: page count, title, text per page and page
// pictures of a PDF file, through poppler-utils (pdfinfo, pdftotext,
// pdftoppm).
#pragma once
#include "html/print/vw_printer.h"
#include "html/view/viewer.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <csignal>
#include <map>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace pdfprobe {

inline bool Available() {
  return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
         !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
         !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

inline QString Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// A field of pdfinfo's answer ("Pages", "Title"), trimmed.
inline QString Info(const std::string& pdf, const QString& field) {
  const QString out = Run(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf)});
  for (const QString& line : out.split(u'\n'))
    if (line.startsWith(field + u':')) return line.mid(field.size() + 1).trimmed();
  return {};
}

inline int Pages(const std::string& pdf) { return Info(pdf, QStringLiteral("Pages")).toInt(); }

// The text of each page (pdftotext -layout), in page order.
inline std::vector<QString> PageTexts(const std::string& pdf) {
  const QString out =
      Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
  std::vector<QString> pages;
  for (const QString& page : out.split(u'\f')) pages.push_back(page);
  if (!pages.empty() && pages.back().trimmed().isEmpty()) pages.pop_back();
  return pages;
}

// How often each word (a run without blanks) is written in the whole PDF.
inline std::map<QString, int> WordCounts(const std::string& pdf) {
  const QString out = Run(QStringLiteral("pdftotext"), {QString::fromStdString(pdf), QStringLiteral("-")});
  std::map<QString, int> counts;
  for (const QString& word : out.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) ++counts[word];
  return counts;
}

// The page (from 1) whose text holds `words` (blank runs as one blank); 0
// when none does, -1 when several do.
inline int PageOf(const std::vector<QString>& pages, const QString& words) {
  int found = 0;
  for (size_t i = 0; i < pages.size(); ++i)
    if (pages[i].simplified().contains(words)) found = found ? -1 : static_cast<int>(i) + 1;
  return found;
}

// Page `page` (from 1) as a picture at 96 dots per inch.
inline QImage PageImage(const std::string& pdf, int page, const std::string& stem) {
  const QString n = QString::number(page);
  Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-f"), n,
                                   QStringLiteral("-l"), n, QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                   QString::fromStdString(pdf), QString::fromStdString(stem)});
  return QImage(QString::fromStdString(stem) + QStringLiteral(".png"));
}

}  // namespace pdfprobe

// While it lives, no file of this process may grow past `bytes`: the
// write that would fails with EFBIG, as one fails with ENOSPC on a full
// disk (the signal such a write raises is ignored meanwhile). Needs no
// rights, unlike mounting a small file system.
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t bytes) : ignored_(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    limit.rlim_cur = std::min(bytes, saved_.rlim_max);
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~TFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, ignored_);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

 private:
  void (*ignored_)(int);
  rlimit saved_{};
};

// A test's own selected printer: a fresh one while the test runs, the
// one before given back when it ends.
class TSelectedPrinterScope {
 public:
  TSelectedPrinterScope() { SelectedPrinter() = TPrinterDevice{}; }

 private:
  testing_support::Kept<TPrinterDevice> kept_{SelectedPrinter()};
};

// A viewer whose prints go to a PDF file in a fresh folder. Skipped
// without poppler-utils.
class PrintToPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!pdfprobe::Available()) GTEST_SKIP() << "poppler-utils are not installed";
    SelectedPrinter().OutputFile = pdf;
  }
  TSelectedPrinterScope printer_;
  testing_support::TempDir dir;
  std::string pdf = dir.path() + "out.pdf";
  THTMLViewer viewer;
};
