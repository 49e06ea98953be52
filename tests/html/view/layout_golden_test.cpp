// Every demo page laid out at the viewer's width with the screen measurer,
// its geometry compared with the stored dump. tools/regen-layout-goldens.sh
// writes the dumps again (LEXAVO_REGEN_GOLDENS=1) after a wanted change.
#include "html/reader/html_reader.h"
#include "html/view/blocks.h"
#include "html/view/demo_pages.h"
#include "html/view/layout_dump.h"
#include "html/view/model_builder.h"
#include "platform/textfile.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

constexpr int PageWidth = 993;

struct Page {
  std::string path;
  int charset;
};

std::vector<Page> Pages() {
  std::vector<Page> out;
  for (const auto& [path, charset] : DemoPages()) out.push_back({path, charset});
  return out;
}

// "pl_Po_articles" for program/Podrecz/Po_articles.htm, "fr_..." for the
// French course's copy.
std::string GoldenName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  std::string stem = path.substr(slash + 1);
  stem = stem.substr(0, stem.find_last_of('.'));
  std::string course = "pl";
  if (path.find("/program-fr/") != std::string::npos) course = "fr";
  if (path.find("/program-ru/") != std::string::npos) course = "ru";
  std::string name = course + "_" + stem;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// Lines lie inside the page (a word too wide for it aside) and one under
// the other.
void CheckPlausible(TCellBasic& cell) {
  for (auto& item : cell.Items) {
    if (auto* b = dynamic_cast<TBlock*>(item.get())) CheckPlausible(*b->MyCell);
    auto* s = dynamic_cast<TSection*>(item.get());
    // A section without text (a BR CLEAR kept for its drop) has no lines.
    if (!s || s->Len == 0) continue;
    int y = s->ContentTop;
    for (const LineRec& l : s->Lines) {
      EXPECT_GE(l.LineHt, 0);
      EXPECT_GE(l.LineIndent, -PageWidth);
      if (l.Ln > 0) {
        const int w = s->TextWidth(l.Start, l.Ln, true);
        const bool oneWord = s->BuffS.mid(l.Start, l.Ln).trimmed().indexOf(' ') < 0;
        if (!oneWord) {
          EXPECT_LE(l.LineIndent + w, PageWidth) << s->BuffS.mid(l.Start, l.Ln).toStdString();
        }
      }
      const int next = y + l.SpaceBefore + l.LineHt + l.SpaceAfter;
      EXPECT_GE(next, y);
      y = next;
    }
    EXPECT_EQ(y, s->ContentBot);
  }
}

class LayoutGolden : public ::testing::TestWithParam<Page> {};

TEST_P(LayoutGolden, GeometryMatchesTheStoredDump) {
  const Page& page = GetParam();
  const auto text = platform::ReadFileBytes(page.path);
  ASSERT_TRUE(text.has_value()) << page.path;
  const std::string folder = page.path.substr(0, page.path.find_last_of('/') + 1);
  THtmlEvents ev;
  ev.StyleSheet = StyleSheetsUnder(folder);
  TModelBuilder model(page.charset);
  ReadHtmlDocument(*text, model, ev);
  TSectionList& doc = model.Document();
  doc.ImageFolder = folder;
  int scrollWidth = 0, curs = 0;
  const int height = doc.LayoutDocument(0, PageWidth, 768, scrollWidth, curs);
  CheckPlausible(doc);
  const std::string dump = "page height=" + std::to_string(height) + " scroll width=" + std::to_string(scrollWidth) +
                           " length=" + std::to_string(curs) + "\n" + LayoutDump(doc);
  // Every layout starts afresh: after one at another width the same width
  // gives the same geometry.
  scrollWidth = curs = 0;
  doc.LayoutDocument(0, 500, 768, scrollWidth, curs);
  scrollWidth = curs = 0;
  EXPECT_EQ(doc.LayoutDocument(0, PageWidth, 768, scrollWidth, curs), height);
  EXPECT_EQ(LayoutDump(doc), dump.substr(dump.find('\n') + 1));

  const std::string golden =
      testing_support::SourceDir() + "tests/html/view/golden/layout/" + GoldenName(page.path) + ".txt";
  if (std::getenv("LEXAVO_REGEN_GOLDENS")) {
    QFile f(QString::fromStdString(golden));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << golden;
    f.write(dump.data(), static_cast<qint64>(dump.size()));
    return;
  }
  const auto stored = platform::ReadFileBytes(golden);
  // A page added to the demo course has no dump until the script writes it.
  ASSERT_TRUE(stored) << golden << " is missing: run tools/regen-layout-goldens.sh";
  EXPECT_EQ(dump, *stored) << "the layout of " << page.path
                           << " changed; when that is wanted run tools/regen-layout-goldens.sh";
}

INSTANTIATE_TEST_SUITE_P(DemoPages, LayoutGolden, ::testing::ValuesIn(Pages()),
                         [](const ::testing::TestParamInfo<Page>& info) { return GoldenName(info.param.path); });

}  // namespace
