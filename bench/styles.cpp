// Style sheets and the cascade: parsing a 500-rule sheet and cascading
// 10,000 elements at stack depths 5 and 50. The peer is Qt's own CSS engine
// in QTextDocument: setDefaultStyleSheet parses the same sheet, and setHtml
// of the same element tree builds a document with the sheet's styles
// resolved (it does more than our cascade: it also reads the HTML and builds
// text blocks, so that ratio is an upper bound of ours against it).
//
// Growth with the input: sheets of 1,000 and 16,000 rules that all share one
// subject, and a url() of 64 KB and 1 MB of "../"; the time per rule (per
// byte) of the large one over that of the small one, 1.0 when linear.
// Measured 2026-12-12 (medians of 5 repetitions, CPU time, shared 8-core
// machine under load): per rule 16,000 / 1,000 = 1.3-1.8 (0.96 when the
// allocator keeps its freed memory: the rest is page faults of the larger
// rule list), before the sorted rule list about 25; per byte of "../"
// 0.9-0.95, before about 16.
//
// A new page linking the 500-rule sheet (style list made, 200 elements
// cascaded), with the rules of the default sheet and of linked sheets kept
// between pages (TStyleList::ApplyKept) against every page building them:
// measured 2026-12-14 (medians of 3, CPU time, pinned to one core of the
// shared machine) 245 us kept, 1,524 us built, kept / built 0.16; Qt's
// document with the same sheet and elements 18 ms.
#include "html/base/url_helpers.h"
#include "html/style/css_parser.h"
#include "html/style/style_properties.h"
#include "ratio_reporter.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

const char* const kTags[] = {"div", "p", "ul", "li", "span", "td", "em", "b", "a", "h2"};
const char* const kClasses[] = {"", "note", "warn", "", "box", "", "x", "", "y", ""};

// 500 rules: simple, class, id, pseudo-class and contextual selectors, with
// shorthands and colours, as textbook pages write them.
std::string MakeSheet() {
  std::string css = "<!--\n";
  char buf[512];
  for (int i = 0; i < 500; ++i) {
    const char* t = kTags[i % 10];
    const char* c = kClasses[(i / 10) % 10];
    switch (i % 5) {
      case 0:
        std::snprintf(buf, sizeof buf, "%s%s%s { color: #%06x; margin: %dpx %dpx; font-weight: bold }\n", t,
                      *c ? "." : "", c, (i * 7919) & 0xFFFFFF, i % 20, i % 7);
        break;
      case 1:
        std::snprintf(buf, sizeof buf, "%s %s { font: italic %dpt/%dpt arial, helvetica; padding: 1px 2px 3px }\n",
                      kTags[(i + 3) % 10], t, 8 + i % 10, 10 + i % 10);
        break;
      case 2:
        std::snprintf(buf, sizeof buf, "#id%d, .c%d { border: %dpx solid rgb(%d, 20%%, 30) }\n", i, i, i % 4, i % 256);
        break;
      case 3:
        std::snprintf(buf, sizeof buf, "div.box %s %s:hover { background: url(img/t%d.gif) no-repeat right top }\n",
                      kTags[(i + 5) % 10], t, i);
        break;
      default:
        std::snprintf(buf, sizeof buf, "/* rule %d */ %s.%s { text-indent: %dem; line-height: 1.%d }\n", i, t,
                      kClasses[1 + i % 2], i % 3, i % 9);
        break;
    }
    css += buf;
  }
  css += "-->\n";
  return css;
}

const std::string& Sheet() {
  static const std::string s = MakeSheet();
  return s;
}

void BuildDefaults(TStyleList& s) {
  s.BuildDefaultStyles("Times New Roman", "Courier New", 8, 8, 238, true, 0xFF, 0x800080, 0xFF0000, 0, 12);
}

void BM_ParseStyleSheet500(benchmark::State& state) {
  for (auto _ : state) {
    TStyleList s;
    BuildDefaults(s);
    ParseStyleSheetText(s, Sheet(), "");
    benchmark::DoNotOptimize(s.Count());
  }
  state.SetItemsProcessed(state.iterations() * 500);
}

void BM_Peer_QtParseStyleSheet500(benchmark::State& state) {
  const QString css = QString::fromLatin1(Sheet().data(), static_cast<qsizetype>(Sheet().size()));
  for (auto _ : state) {
    QTextDocument doc;
    doc.setDefaultStyleSheet(css);
    benchmark::DoNotOptimize(&doc);
  }
  state.SetItemsProcessed(state.iterations() * 500);
}

// Sheets whose rules all share one subject ("div p", "ul p", ...): the
// parse time per rule must not grow with the sheet.
std::string OneSubjectSheet(int rules) {
  std::string css;
  char buf[128];
  for (int i = 0; i < rules; ++i) {
    std::snprintf(buf, sizeof buf, "%s p { color: #%06x; margin-left: %dpx }\n", kTags[i % 10 == 1 ? 0 : i % 10],
                  (i * 7919) & 0xFFFFFF, i % 50);
    css += buf;
  }
  return css;
}

void BM_ParseOneSubjectSheet(benchmark::State& state) {
  const int rules = static_cast<int>(state.range(0));
  const std::string css = OneSubjectSheet(rules);
  for (auto _ : state) {
    TStyleList s;
    BuildDefaults(s);
    ParseStyleSheetText(s, css, "");
    benchmark::DoNotOptimize(s.Count());
  }
  state.SetItemsProcessed(state.iterations() * rules);
}

// A url() of many "../" against a URL base: the folding must stay linear.
void BM_UrlCombineDotDot(benchmark::State& state) {
  std::string rel;
  while (rel.size() < static_cast<size_t>(state.range(0))) rel += "../";
  for (auto _ : state) benchmark::DoNotOptimize(UrlCombine("http://host/a/b/c/", rel).size());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(rel.size()));
}

// The element at each step: tag, class and (for every eighth) an id; every
// tenth is a link.
struct Element {
  const char *tag, *cls;
  std::string id;
};

Element ElementAt(int i) {
  Element e{kTags[i % 10], kClasses[(i * 3) % 10], i % 8 == 0 ? "id" + std::to_string(i % 500) : std::string()};
  return e;
}

// Cascades `count` elements: down to the given depth and back up, again
// and again, as a page's elements open and close.
void CascadeElements(TStyleList& styles, int count, int depth) {
  TPropStack stack;
  auto root = std::make_unique<TProperties>();
  root->CopyDefaults(*styles.DefProp);
  stack.Add(std::move(root));
  for (int i = 0; i < count; ++i) {
    if (stack.Count() > depth) {
      while (stack.Count() > 1) stack.Delete(stack.Count() - 1);
    }
    const Element e = ElementAt(i);
    auto p = std::make_unique<TProperties>();
    p->Inherit(*stack.Last());
    stack.Add(std::move(p));
    const bool link = std::string(e.tag) == "a";
    CascadeStyles(stack, stack.Count() - 1, styles, e.tag, "", link ? "link" : "", e.id, e.cls, nullptr);
  }
  benchmark::DoNotOptimize(stack.Last());
}

void BM_Cascade10000(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  TStyleList styles;
  BuildDefaults(styles);
  ParseStyleSheetText(styles, Sheet(), "");
  for (auto _ : state) CascadeElements(styles, 10000, depth);
  state.SetItemsProcessed(state.iterations() * 10000);
}

std::string PageHtml(int depth) {
  std::string html = "<html><body>";
  int open = 0;
  std::vector<std::string> stack;
  for (int i = 0; i < 10000; ++i) {
    if (open >= depth) {
      while (!stack.empty()) {
        html += "</" + stack.back() + ">";
        stack.pop_back();
      }
      open = 0;
    }
    const Element e = ElementAt(i);
    html += "<" + std::string(e.tag);
    if (*e.cls) html += std::string(" class=\"") + e.cls + "\"";
    if (!e.id.empty()) html += " id=\"" + e.id + "\"";
    if (std::string(e.tag) == "a") html += " href=\"x.htm\"";
    html += ">w";
    stack.push_back(e.tag);
    ++open;
  }
  while (!stack.empty()) {
    html += "</" + stack.back() + ">";
    stack.pop_back();
  }
  return html + "</body></html>";
}

void BM_Peer_QtStyledHtml10000(benchmark::State& state) {
  const QString css = QString::fromLatin1(Sheet().data(), static_cast<qsizetype>(Sheet().size()));
  const QString html = QString::fromStdString(PageHtml(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    QTextDocument doc;
    doc.setDefaultStyleSheet(css);
    doc.setHtml(html);
    benchmark::DoNotOptimize(doc.blockCount());
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}

// A new page that links the 500-rule sheet (read once, as the viewer keeps
// linked sheets) and has 200 elements, five deep: its style list made and
// its elements cascaded. Kept: the default rules and the sheet's rules are
// taken from what the pages before built. Built: every page builds them
// again (nothing kept, as before steps were kept). The peer: a
// QTextDocument given the sheet and the same 200 elements.
constexpr int kSmallPage = 200;

void NewPage(benchmark::State& state, bool keep) {
  const auto sheet = std::make_shared<const TParsedSheet>(ParseStyleSheetRules(Sheet(), ""));
  TStyleList::ForgetKeptSteps();
  for (auto _ : state) {
    if (!keep) TStyleList::ForgetKeptSteps();
    TStyleList styles;
    BuildDefaults(styles);
    ApplyStyleSheet(styles, sheet);
    CascadeElements(styles, kSmallPage, 5);
  }
}

void BM_NewPageSheetKept(benchmark::State& state) { NewPage(state, true); }
void BM_NewPageSheetBuilt(benchmark::State& state) { NewPage(state, false); }

void BM_Peer_QtNewPageSheet(benchmark::State& state) {
  const QString css = QString::fromLatin1(Sheet().data(), static_cast<qsizetype>(Sheet().size()));
  std::string page = PageHtml(5);
  // The first 200 elements.
  size_t at = 0;
  for (int n = 0; n < kSmallPage && at != std::string::npos; ++n) at = page.find(">w", at + 1);
  const QString html = QString::fromStdString(page.substr(0, at + 2) + "</body></html>");
  for (auto _ : state) {
    QTextDocument doc;
    doc.setDefaultStyleSheet(css);
    doc.setHtml(html);
    benchmark::DoNotOptimize(doc.blockCount());
  }
}

BENCHMARK(BM_ParseStyleSheet500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NewPageSheetKept)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NewPageSheetBuilt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Peer_QtNewPageSheet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Peer_QtParseStyleSheet500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseOneSubjectSheet)->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UrlCombineDotDot)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cascade10000)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Peer_QtStyledHtml10000)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  RatioReporter reporter = RunRatioBenchmarks(argc, argv, RatioReporter::Clock::Cpu);
  std::printf("\nratio parse 500-rule sheet, ours / Qt's CSS parser: %.2f\n",
              reporter.Ratio("BM_ParseStyleSheet500", "BM_Peer_QtParseStyleSheet500"));
  std::printf("ratio cascade 10,000 elements depth 5, ours / Qt styled HTML document: %.2f\n",
              reporter.Ratio("BM_Cascade10000/5", "BM_Peer_QtStyledHtml10000/5"));
  std::printf("ratio cascade 10,000 elements depth 50, ours / Qt styled HTML document: %.2f\n",
              reporter.Ratio("BM_Cascade10000/50", "BM_Peer_QtStyledHtml10000/50"));
  std::printf(
      "ratio new page with the 500-rule sheet linked (style list and 200 elements), kept / built: %.2f; "
      "kept / Qt: %.2f; built / Qt: %.2f\n",
      reporter.Ratio("BM_NewPageSheetKept", "BM_NewPageSheetBuilt"),
      reporter.Ratio("BM_NewPageSheetKept", "BM_Peer_QtNewPageSheet"),
      reporter.Ratio("BM_NewPageSheetBuilt", "BM_Peer_QtNewPageSheet"));
  // Time per rule (per byte) of the large input over that of the small one.
  std::printf("ratio parse time per rule, 16,000-rule / 1,000-rule one-subject sheet: %.2f\n",
              reporter.Ratio("BM_ParseOneSubjectSheet/16000", "BM_ParseOneSubjectSheet/1000") / 16.0);
  std::printf("ratio time per byte, 1 MB / 64 KB url of \"../\": %.2f\n",
              reporter.Ratio("BM_UrlCombineDotDot/1048576", "BM_UrlCombineDotDot/65536") / 16.0);
  return 0;
}
