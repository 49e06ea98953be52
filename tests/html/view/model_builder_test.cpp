#include "html/view/model_builder.h"

#include "html/reader/html_reader.h"
#include "html/reader/tree_recorder.h"
#include "html/view/blocks.h"
#include "html/view/demo_pages.h"
#include "platform/textfile.h"
#include "support/testsupport.h"
#include "view_test_util.h"

#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

namespace {

// Reads a quoted dump value ("..." with \" \\ and \xNN escapes) from pos.
std::string Unquote(const std::string& line, size_t& pos) {
  std::string out;
  if (pos >= line.size() || line[pos] != '"') return out;
  for (++pos; pos < line.size() && line[pos] != '"'; ++pos) {
    if (line[pos] == '\\' && pos + 1 < line.size()) {
      ++pos;
      if (line[pos] == 'x' && pos + 2 < line.size()) {
        out += static_cast<char>(std::stoi(line.substr(pos + 1, 2), nullptr, 16));
        pos += 2;
        continue;
      }
    }
    out += line[pos];
  }
  ++pos;
  return out;
}

// The recorder's tree as the model's TreeDump writes it: blocks, rules and
// page breaks with their class, item number and the body's margins and colour; table
// blocks and captions without the tables' rows; each text section's
// characters without blanks, font looks in braces where they change.
std::string RecordedTree(const std::string& dump, unsigned defaultColour) {
  std::istringstream in(dump);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::string out;
  auto indentOf = [](const std::string& l) { return l.find_first_not_of(' '); };
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    const size_t indent = indentOf(line);
    if (indent == std::string::npos) continue;
    if (n > 0 && indent == 0) break;  // the document's own lines follow the tree
    const std::string pad = line.substr(0, indent);
    std::istringstream words(line.substr(indent));
    std::string kind, tag, w;
    words >> kind >> tag;
    auto skipSubtree = [&] {
      while (n + 1 < lines.size() && indentOf(lines[n + 1]) != std::string::npos && indentOf(lines[n + 1]) > indent)
        ++n;
    };
    if (kind == "document") {
      out += "document\n";
    } else if (kind == "rule") {
      out += pad + "rule\n";
    } else if (kind == "table" && (tag == "block" || tag == "and")) {
      out += line + "\n";
    } else if (kind == "page") {
      out += pad + "page\n";
      skipSubtree();
    } else if (kind == "table") {
      skipSubtree();
    } else if (kind == "body" || kind == "block" || kind == "list" || kind == "indent" || kind == "item" ||
               kind == "caption") {
      out += pad + kind + " " + tag;
      while (words >> w)
        if (w[0] == '.' || w.rfind("margins=", 0) == 0 || w.rfind("bg=", 0) == 0 || w.rfind("n=", 0) == 0)
          out += " " + w;
      out += "\n";
    } else if (kind == "section" || kind == "pre") {
      std::string text, look;
      while (n + 1 < lines.size() && indentOf(lines[n + 1]) != std::string::npos && indentOf(lines[n + 1]) > indent) {
        const std::string& c = lines[++n];
        const size_t ci = indentOf(c);
        const std::string body = c.substr(ci);
        if (body.rfind("text \"", 0) == 0 || body.rfind("char \"", 0) == 0) {
          size_t pos = 5;
          const QString chars = QString::fromStdString(Unquote(body, pos));
          std::string now = look;
          const bool known = body[0] == 't';
          if (known) {
            now.clear();
            const size_t open = body.find(" {", pos), close = body.rfind('}');
            if (open != std::string::npos && close != std::string::npos) {
              std::istringstream fw(body.substr(open + 2, close - open - 2));
              for (std::string f; fw >> f;) {
                if (f == "b" || f == "i" || f == "u" || f == "s") now += (now.empty() ? "" : " ") + f;
                if (f.rfind("color=", 0) == 0 && std::stoul(f.substr(6), nullptr, 16) != (defaultColour & 0xFFFFFF))
                  now += (now.empty() ? "" : " ") + f;
              }
            }
          }
          for (QChar ch : chars) {
            if (ch == QChar(' ')) continue;
            if (known && now != look) {
              text += "{" + now + "}";
              look = now;
            }
            text += QString(ch).toStdString();
          }
        } else if (body.rfind("img ", 0) == 0 || body.rfind("panel", 0) == 0) {
          text += "#";
        } else if (body.rfind("break ", 0) == 0) {
          text += "|";
        } else if (body.rfind("control ", 0) == 0) {
          // A hidden input holds no place, a file input two, an image input
          // its picture.
          if (body.find("type=\"hidden\"") != std::string::npos) {
          } else if (body.find("type=\"file\"") != std::string::npos) {
            text += "$$";
          } else if (body.find("type=\"image\"") != std::string::npos) {
            text += "#";
          } else {
            text += "$";
          }
          while (n + 1 < lines.size() && indentOf(lines[n + 1]) != std::string::npos && indentOf(lines[n + 1]) > ci)
            ++n;
        }
      }
      // A closing break goes when something else is left.
      size_t shown = 0;
      for (size_t k = 0, depth = 0; k < text.size(); ++k) {
        if (text[k] == '{') ++depth;
        else if (text[k] == '}') --depth;
        else if (depth == 0 && (static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) ++shown;
      }
      if (shown > 1 && text.back() == '|') text.pop_back();
      if (!text.empty()) out += pad + "text " + text + "\n";
    } else {
      skipSubtree();
    }
  }
  return out;
}

TEST(ModelBuilder, DemoPagesBuildTheRecordedTree) {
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
    const std::string blocks = model.TreeDump();
    EXPECT_EQ(blocks, RecordedTree(rec.Dump(), static_cast<unsigned>(IntOf(rec.Styles().DefProp->Props[Color]))));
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
  const std::vector<TSection*> sections = SectionsIn(model.Document());
  ASSERT_GE(sections.size(), 2u);
  EXPECT_EQ(sections[0]->BuffS, "Hello big world");
  EXPECT_EQ(sections[0]->Fonts.Count(), 3);
  for (TSection* s : sections) EXPECT_GT(s->Len, 0);
}

}  // namespace

namespace {

TEST(ModelBuilder, InlineRecordsBecomeDocumentPositions) {
  TModelBuilder model;
  ReadHtmlDocument(
      "<p>ab <span style=\"border: 1px solid red\">cd</span> ef "
      "<span style=\"border: 1px dotted\">gh",
      model);
  TSectionList& doc = model.Document();
  int w = 0, curs = 0;
  doc.LayoutDocument(0, 600, 400, w, curs);
  const std::vector<TSection*> all = SectionsIn(doc);
  ASSERT_FALSE(all.empty());
  TSection* s = all.front();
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
    TModelBuilder model;
    ReadHtmlDocument(*text, model, ev);
    const TBodyBlock* body = nullptr;
    for (auto& item : model.Document().Items)
      if (!body) body = dynamic_cast<TBodyBlock*>(item.get());
    ASSERT_NE(body, nullptr);
    const TBlockExtras* e = body->ExtrasIfAny();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->BGPosX.Fixed && e->BGPosY.Fixed);
    EXPECT_TRUE(e->BGPosX.RepeatD && e->BGPosY.RepeatD);
    EXPECT_EQ(model.Document().BackgroundName, "img/papier.jpg");
    EXPECT_TRUE(platform::ReadFileBytes(folder + model.Document().BackgroundName).has_value());
  }
}

// The marker of each list's first item on the lists page: the list's TYPE
// for ordered lists, the nesting level for unordered ones, a CSS
// list-style-type over both, and list-style-image as a picture.
TEST(ModelBuilder, ListMarkersFollowTypeLevelAndStyle) {
  const std::string path = testing_support::ProgramDir() + "Podrecz/Po_wyliczenia.htm";
  const auto text = platform::ReadFileBytes(path);
  ASSERT_TRUE(text.has_value());
  THtmlEvents ev;
  ev.StyleSheet = StyleSheetsUnder(path.substr(0, path.find_last_of('/') + 1));
  TModelBuilder model;
  ReadHtmlDocument(*text, model, ev);
  std::vector<const TBlockLI*> firsts;
  std::function<void(TCellBasic&)> walk = [&](TCellBasic& c) {
    for (auto& item : c.Items) {
      if (auto* li = dynamic_cast<TBlockLI*>(item.get()); li && li->ListNumber == 1) firsts.push_back(li);
      if (auto* b = dynamic_cast<TBlock*>(item.get())) walk(*b->MyCell);
    }
  };
  walk(model.Document());
  std::vector<int> styles;
  for (const TBlockLI* li : firsts) styles.push_back(li->MarkerStyle);
  // Nesting levels 1 to 3, then circle and square by style, then the
  // ordered types, none, the picture list and the two long lists.
  const std::vector<int> expected = {msDisc,       msCircle,     msSquare, msCircle, msSquare,     msDecimal,
                                     msUpperAlpha, msLowerRoman, msNone,   msDisc,   msLowerAlpha, msUpperRoman};
  EXPECT_EQ(styles, expected);
  ASSERT_EQ(firsts.size(), expected.size());
  ASSERT_NE(firsts[9]->MarkerImage, nullptr);
  EXPECT_EQ(firsts[9]->MarkerImage->Source, "img/punkt.gif");
}

// Runs of one look share one font, and blocks of one style one box. A link
// that switches to its hover look, and a table block that takes the
// table's border, change their own and no other.
TEST(ModelBuilder, SharedFontsAndBoxesChangeOnlyForTheirOwner) {
  TModelBuilder model;
  const std::vector<TSection*> sections =
      ReadSections(model,
                   "<p>one <b>two</b> three <a href=\"x.htm\">four</a> five <a href=\"y.htm\">six</a><p>seven"
                   "<table><tr><td>eight</table><table border=3><tr><td>nine</table><p>ten");
  ASSERT_EQ(sections.size(), 3u);  // the cells' text is in the tables
  TSection& first = *sections[0];
  ASSERT_GE(first.Fonts.Count(), 6);  // one, two, three, four, five, six
  TFontObj* plain = first.Fonts[0];
  TFontObj* link = first.Fonts[3];
  TFontObj* otherLink = first.Fonts[5];
  ASSERT_TRUE(link->IsLink() && otherLink->IsLink());
  EXPECT_EQ(first.Fonts[2]->TheFont, plain->TheFont);
  EXPECT_EQ(sections[1]->Fonts[0]->TheFont, plain->TheFont);
  EXPECT_NE(first.Fonts[1]->TheFont, plain->TheFont);  // bold
  EXPECT_EQ(otherLink->TheFont, link->TheFont);

  const TColor plainColour = plain->TheFont->Color, linkColour = link->TheFont->Color;
  link->SetHover(true);
  EXPECT_NE(link->TheFont->Color, linkColour);
  EXPECT_EQ(otherLink->TheFont->Color, linkColour);
  EXPECT_EQ(plain->TheFont->Color, plainColour);
  link->SetHover(false);
  EXPECT_EQ(link->TheFont->Color, linkColour);

  std::vector<TBlock*> paragraphs, tables;
  std::function<void(TCellBasic&)> walk = [&](TCellBasic& cell) {
    for (auto& item : cell.Items)
      if (auto* b = dynamic_cast<TBlock*>(item.get())) {
        if (b->TagKey.rfind("p.", 0) == 0) paragraphs.push_back(b);
        if (dynamic_cast<TTableBlock*>(b)) tables.push_back(b);
        walk(*b->MyCell);
      }
  };
  walk(model.Document());
  ASSERT_EQ(paragraphs.size(), 3u);
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_TRUE(paragraphs[0]->MargArrayO.SharesWith(paragraphs[2]->MargArrayO));
  EXPECT_NE(IntOf(tables[0]->MargArrayO[BorderTopWidth]), 3);
  EXPECT_EQ(IntOf(tables[1]->MargArrayO[BorderTopWidth]), 3);
}

}  // namespace
