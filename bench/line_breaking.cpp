// Breaking a long paragraph into lines of 993 pixels: our measurer and break
// rules against Qt's QTextLayout on the same text and font.
#include "ratio_reporter.h"

#include "html/style/style_properties.h"
#include "html/view/line_breaks.h"
#include "html/view/text_measure.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QTextLayout>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// The text is the same on every call, so both sides break identical input. Since 7 and 12 share no
// factor, the index runs 0, 7, 2, 9, 4, 11 and so on through all twelve words before it repeats.
QString Paragraph(int words) {
  static const char16_t* kWords[] = {u"lekcja", u"\u0107wiczenie", u"s\u0142owo", u"gramatyka", u"czas",
                                     u"przesz\u0142y", u"well-known", u"present", u"continuous", u"a",
                                     u"\u017C\u00F3\u0142w", u"zdanie?"};
  QString s;
  for (int i = 0; i < words; ++i) {
    if (i) s += QLatin1Char(' ');
    s += QString::fromUtf16(kWords[(i * 7) % 12]);
  }
  return s;
}

// Both sides take their font from here, so the widths compared come from the same family and size.
// The caller owns the result.
std::unique_ptr<TMyFont> Font() {
  TProperties p;
  p.Props[FontFamily] = std::string("Times New Roman");
  p.Props[FontSize] = 12.0;
  return p.GetFont();
}

void BM_BreakParagraph(benchmark::State& state) {
  const QString text = Paragraph(static_cast<int>(state.range(0)));
  // One mark per UTF-16 unit and one more for the position after the last, all alike.
  const std::string brk(text.size() + 1, 'y');
  auto font = Font();
  auto measurer = MakeScreenMeasurer();
  const linebreak::TFontRun runs[] = {{0, font.get()}};
  // utf16() points into the buffer of text, so text must stay alive and unchanged while that
  // pointer is in use.
  const linebreak::TText t{{reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())}, brk};
  int lines = 0;
  for (auto _ : state) {
    lines = 0;
    // Each pass makes one line: the measurer finds how many characters fit, ChooseBreak turns that
    // into the count the line really takes, and the next line starts right after it. The loop ends
    // only if every count is above zero.
    for (int start = 0; start < t.Size();) {
      linebreak::TFitRequest r;
      r.Text = t;
      r.Runs = runs;
      r.Start = start;
      // Offers all the remaining text, not a guess at one line, so the cost per line stays flat
      // only if the measurer stops soon after the width is used up.
      r.Count = t.Size() - start;
      r.Width = 993;
      const int fits = linebreak::FindCountThatFits(*measurer, r);
      start += linebreak::ChooseBreak(t, start, fits).Count;
      ++lines;
    }
    benchmark::DoNotOptimize(lines);
  }
  // Both paragraph benchmarks report their line count, so a difference in breaking shows up beside
  // the times.
  state.counters["lines"] = lines;
}

void BM_Peer_QtTextLayout(benchmark::State& state) {
  const QString text = Paragraph(static_cast<int>(state.range(0)));
  auto font = Font();
  int lines = 0;
  for (auto _ : state) {
    // Built anew in each iteration, so no layout result carries over from the one before.
    QTextLayout layout(text, *font);
    layout.beginLayout();
    lines = 0;
    for (;;) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      // The width decides how much text this line takes, so it must be set before the next
      // createLine, which returns an invalid line once the text is used up.
      line.setLineWidth(993);
      ++lines;
    }
    layout.endLayout();
    benchmark::DoNotOptimize(lines);
  }
  state.counters["lines"] = lines;
}

// The width of one line of text.
void BM_LineWidth(benchmark::State& state) {
  const QString text = Paragraph(14);
  auto font = Font();
  auto measurer = MakeScreenMeasurer();
  const std::u16string_view v(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
  // Font, measurer and text are prepared beforehand; only the width call is timed.
  for (auto _ : state) benchmark::DoNotOptimize(measurer->TextWidth(*font, v));
}

void BM_Peer_QtLineWidth(benchmark::State& state) {
  const QString text = Paragraph(14);
  auto font = Font();
  const QFontMetrics fm(*font);
  for (auto _ : state) benchmark::DoNotOptimize(fm.horizontalAdvance(text));
}

BENCHMARK(BM_LineWidth);
BENCHMARK(BM_Peer_QtLineWidth);
BENCHMARK(BM_BreakParagraph)->Arg(200)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Peer_QtTextLayout)->Arg(200)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  RatioReporter reporter = RunRatioBenchmarks(argc, argv, RatioReporter::Clock::Cpu);
  std::printf("\nratio break a 200-word paragraph at 993 px, ours / QTextLayout: %.2f\n",
              reporter.Ratio("BM_BreakParagraph/200", "BM_Peer_QtTextLayout/200"));
  std::printf("ratio break a 20,000-word paragraph at 993 px, ours / QTextLayout: %.2f\n",
              reporter.Ratio("BM_BreakParagraph/20000", "BM_Peer_QtTextLayout/20000"));
  std::printf("ratio width of a line, ours / QFontMetrics::horizontalAdvance: %.2f\n",
              reporter.Ratio("BM_LineWidth", "BM_Peer_QtLineWidth"));
  // The long paragraph has 100 times the words, so dividing by 100 gives time per word. If 200
  // words take 50 us and 20,000 take 6000 us, the ratio 120 prints as 1.20; 1.00 means linear
  // growth.
  std::printf("ratio time per word, 20,000 / 200 words (ours): %.2f\n",
              reporter.Ratio("BM_BreakParagraph/20000", "BM_BreakParagraph/200") / 100.0);
  return 0;
}
