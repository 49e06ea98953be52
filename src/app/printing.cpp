/*
 * Turns a page of HTML text into bytes a viewer can read, prints it through that viewer and
 * connects this to the dialogue screen. ConnectPrinting installs a callback that runs
 * PrintHtmlPage, which encodes the page with HtmlBytesForViewer, loads it and hands back the
 * outcome.
 */
#include "app/printing.h"

#include "frame/globals.h"
#include "html/print/vw_printer.h"
#include "html/view/viewer.h"
#include "lessons/dialogues/dialogi_form.h"
#include "platform/codepage.h"

void ChoosePrinterFallback() {
  // The folder is worked out at each call, so it changes to the learner's once somebody signs in.
  SelectedPrinter().FallbackFolder = [] { return UserDir.empty() ? ExeDir : UserDir; };
}

std::string HtmlBytesForViewer(const QString& html, int charset) {
  const int codePage = platform::CodePageForCharset(charset);
  std::string out;
  out.reserve(static_cast<size_t>(html.size()));
  for (qsizetype i = 0; i < html.size(); ++i) {
    const QChar c = html[i];
    if (c.unicode() < 0x80) {
      out += static_cast<char>(c.unicode());
      continue;
    }
    char32_t code = c.unicode();
    if (c.isHighSurrogate() && i + 1 < html.size() && html[i + 1].isLowSurrogate())
      code = QChar::surrogateToUcs4(c, html[++i]);
    bool lossless = false;
    // With code page 1250, U+0142 becomes the single byte B3. U+1F600 lies above FFFF, skips the
    // code page and becomes "&#128512;".
    const std::string bytes = code < 0x10000 ? platform::FromUnicode(QString(c), codePage, &lossless) : std::string();
    if (lossless && bytes.size() == 1) out += bytes;
    else out += "&#" + std::to_string(static_cast<unsigned>(code)) + ";";
  }
  return out;
}

platform::TPrintOutcome PrintHtmlPage(THTMLViewer& viewer, const QString& html) {
  platform::TPrintOutcome outcome;
  // Tested before Clear, so a page still being processed is left alone.
  if (viewer.Processing()) {
    outcome.Error.Failure = platform::TPrintFailure::Busy;
    return outcome;
  }
  viewer.Clear();
  const std::string error = viewer.LoadHtmlString(HtmlBytesForViewer(html, viewer.Properties().CharSet));
  if (!error.empty()) {
    outcome.Error = {platform::TPrintFailure::PageNotLoaded, {}, error};
    return outcome;
  }
  return PrintShownPages(viewer);
}

void ConnectPrinting() {
  ChoosePrinterFallback();
  platform::RemoveStalePrintJobs(SelectedPrinter().JobFolder);
  if (!Dialogi_Form) return;
  // The form owns its hidden viewer.
  auto* viewer = new THTMLViewer(Dialogi_Form);
  viewer->hide();
  viewer->SetCharSet(platform::CentralEuropeanCharset);
  Dialogi_Form->PrintHtml = [viewer](const QString& html) { return PrintHtmlPage(*viewer, html); };
}
