#include "html/view/model_builder.h"

#include "html/reader/html_reader.h"
#include "html/reader/tree_recorder.h"
#include "html/view/blocks.h"
#include "html/view/demo_pages.h"
#include "platform/textfile.h"
#include "support/testsupport.h"

#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

namespace {

// The recorder's tree cut down to its blocks and rules, table content left
// out (tables arrive with a later step of the model).
std::string RecordedBlocks(const std::string& dump) {
  std::istringstream in(dump);
  std::string line, out;
  size_t skipBelow = std::string::npos;  // indent of a table subtree being skipped
  while (std::getline(in, line)) {
    const size_t indent = line.find_first_not_of(' ');
    if (indent == std::string::npos) continue;
    if (skipBelow != std::string::npos) {
      if (indent > skipBelow) continue;
      skipBelow = std::string::npos;
    }
    std::istringstream words(line.substr(indent));
    std::string kind, tag;
    words >> kind >> tag;
    if (kind == "table") {
      skipBelow = indent;
      continue;
    }
    if (kind == "document") out += "document\n";
    else if (kind == "rule") out += line.substr(0, indent) + "rule\n";
    else if (kind == "body" || kind == "block" || kind == "list" || kind == "indent" || kind == "item")
      out += line.substr(0, indent) + kind + " " + tag + "\n";
  }
  return out;
}

TEST(ModelBuilder, DemoPagesBuildTheRecordedBlockTree) {
  const auto pages = DemoPages();
  ASSERT_GE(pages.size(), 13u);
  for (const auto& [path, charset] : pages) {
    SCOPED_TRACE(path);
    const auto text = platform::ReadFileBytes(path);
    ASSERT_TRUE(text.has_value());
    THtmlEvents ev;
    ev.StyleSheet = StyleSheetsUnder(path.substr(0, path.find_last_of('/') + 1));
    TTreeRecorder rec(charset);
    ReadHtmlDocument(*text, rec, ev);
    TModelBuilder model(charset);
    ReadHtmlDocument(*text, model, ev);
    const std::string blocks = model.BlockDump();
    EXPECT_EQ(blocks, RecordedBlocks(rec.Dump()));
    EXPECT_GT(std::count(blocks.begin(), blocks.end(), '\n'), 3);
    // Every section left in the document holds something after Finish.
    int width = 0, curs = 0;
    TSectionList& doc = model.Document();
    doc.LayoutDocument(0, 700, 600, width, curs);
    EXPECT_GT(doc.SectionCount, 0);
  }
}

TEST(ModelBuilder, SectionsFinishAndEmptyOnesGo) {
  TModelBuilder model;
  ReadHtmlDocument("<p>  Hello   <b>big</b>  world </p><p> </p><ol start=0><li>x</ol>", model);
  TSectionList& doc = model.Document();
  std::vector<TSection*> sections;
  std::function<void(TCellBasic&)> walk = [&](TCellBasic& c) {
    for (auto& item : c.Items) {
      if (auto* s = dynamic_cast<TSection*>(item.get())) sections.push_back(s);
      if (auto* b = dynamic_cast<TBlock*>(item.get())) walk(*b->MyCell);
    }
  };
  walk(doc);
  ASSERT_GE(sections.size(), 2u);
  EXPECT_EQ(sections[0]->BuffS, "Hello big world");
  EXPECT_EQ(sections[0]->Fonts.Count(), 3);
  for (TSection* s : sections) EXPECT_GT(s->Len, 0);
}

}  // namespace

namespace {

TSection* FirstSection(TCellBasic& c) {
  for (auto& item : c.Items) {
    if (auto* s = dynamic_cast<TSection*>(item.get())) return s;
    if (auto* b = dynamic_cast<TBlock*>(item.get()))
      if (TSection* s = FirstSection(*b->MyCell)) return s;
  }
  return nullptr;
}

TEST(ModelBuilder, InlineRecordsBecomeDocumentPositions) {
  TModelBuilder model;
  ReadHtmlDocument("<p>ab <span style=\"border: 1px solid red\">cd</span> ef "
                   "<span style=\"border: 1px dotted\">gh",
                   model);
  TSectionList& doc = model.Document();
  int w = 0, curs = 0;
  doc.LayoutDocument(0, 600, 400, w, curs);
  TSection* s = FirstSection(doc);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(doc.InlineList.Items.size(), 2u);
  const int start = doc.InlineList.StartOf(0, doc), end = doc.InlineList.EndOf(0, doc);
  EXPECT_EQ(s->BuffS.mid(start - s->StartCurs, end - start), "cd");
  EXPECT_EQ(doc.InlineList.EndOf(1, doc), doc.DocLength());  // never closed: the end of the document
  EXPECT_EQ(doc.InlineList.StartOf(2, doc), 99999999);
  EXPECT_EQ(ImageCacheKey("  pics/Dom.gif "), "PICS/DOM.GIF");
}

}  // namespace

namespace {

// Every page of the reader's fuzz corpus, the inputs the fuzzer found among
// them, builds a real document that lays out.
TEST(ModelBuilder, FuzzCorpusBuildsAndLaysOut) {
  const QDir dir(QString::fromStdString(testing_support::SourceDir() + "/fuzz/corpus/html_reader"));
  const QStringList files = dir.entryList(QDir::Files, QDir::Name);
  ASSERT_TRUE(files.contains("model-slow-valign"));
  for (const QString& f : files) {
    SCOPED_TRACE(f.toStdString());
    const auto bytes = platform::ReadFileBytes(dir.filePath(f).toStdString());
    ASSERT_TRUE(bytes.has_value());
    TModelBuilder model;
    try {
      ReadHtmlDocument(*bytes, model);
    } catch (const EParseError&) {
    }
    int w = 0, curs = 0;
    EXPECT_GE(model.Document().LayoutDocument(0, 640, 480, w, curs), 0);
  }
}

}  // namespace

namespace {

// Keeps the background placement of the body as the reader hands it over
// (the last body block: the first one stands in until BODY is read).
class BodyProbe : public TModelBuilder {
 public:
  PositionRec X, Y;
  bool Seen = false;
  TNode NewBlock(TBlockKind kind, const TProperties& props, const TAttributeList* attributes,
                 const TListItemArgs* item) override {
    if (kind == TBlockKind::Body) {
      props.GetBackgroundPos(16, 8, X, Y);
      Seen = true;
    }
    return TModelBuilder::NewBlock(kind, props, attributes, item);
  }
};

// The long textbook pages lie on lined paper that stays put while the text
// scrolls: one asks for it with BODY's attributes, the other with its style.
TEST(ModelBuilder, LongDemoPagesHaveAFixedPaperBackground) {
  const std::string folder = testing_support::ProgramDir() + "Podrecz/";
  for (const char* page : {"Po_czasy.htm", "Po_liczebniki.htm"}) {
    SCOPED_TRACE(page);
    const auto text = platform::ReadFileBytes(folder + page);
    ASSERT_TRUE(text.has_value());
    THtmlEvents ev;
    ev.StyleSheet = StyleSheetsUnder(folder);
    BodyProbe model;
    ReadHtmlDocument(*text, model, ev);
    ASSERT_TRUE(model.Seen);
    EXPECT_TRUE(model.X.Fixed && model.Y.Fixed);
    EXPECT_TRUE(model.X.RepeatD && model.Y.RepeatD);
    EXPECT_EQ(model.Document().BackgroundName, "img/papier.jpg");
    EXPECT_TRUE(platform::ReadFileBytes(folder + model.Document().BackgroundName).has_value());
  }
}

}  // namespace
