// Pages of any bytes: tokenized and built into the recording document and
// into a real document that is then laid out (at two widths, and copied for
// printing) and painted, with every event set (an include gives a short
// text, linked sheets a small sheet), then read again as a plain text. Only
// the reader's own parse errors may leave.
#include "html/reader/html_reader.h"
#include "html/reader/tree_recorder.h"
#include "html/view/model_builder.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <string>

// Font lookups made while measuring and painting keep fontconfig's
// allocations until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  THtmlEvents ev;
  int includes = 0;
  ev.Include = [&](const std::string&, const std::vector<std::string>& params) {
    return ++includes < 4 && !params.empty() ? std::string("<b>in</b> &amp; <p>") : std::string();
  };
  ev.StyleSheet = [](const std::string& href, std::string& sheet, std::string& base) {
    if (href.size() % 2) return false;
    sheet = "p { color: red; margin: 1em }\n.x { border: 1px solid }";
    base = "c:\\pages\\";
    return true;
  };
  ev.Script = [](const std::string&, const std::string&, const std::string&) {};
  ev.Sound = [](const std::string&, int, bool) {};
  ev.Meta = [](const std::string&, const std::string&, const std::string&) {};
  ev.Link = [](const std::string&, const std::string&, const std::string&) {};
  ev.Progress = [](int) {};
  {
    TTreeRecorder doc;
    try {
      ReadHtmlDocument(text, doc, ev);
    } catch (const EParseError&) {
    }
    (void)doc.Dump(40);
  }
  {
    TModelBuilder model;
    try {
      ReadHtmlDocument(text, model, ev);
    } catch (const EParseError&) {
    }
    int width = 0, curs = 0;
    TSectionList& doc = model.Document();
    doc.PaintControlPictures = true;  // the controls draw themselves
    doc.LayoutDocument(0, 640, 480, width, curs);
    (void)model.TreeDump();
    {
      // The copy printing lays out, and the original goes on after it.
      auto copy = TSectionList::CreatePrintCopy(doc);
      copy->LayoutDocument(0, 600, 800, width, curs);
    }
    doc.PlaceControls();
    width = curs = 0;
    const int height = doc.LayoutDocument(0, 993, 600, width, curs);
    QImage canvas(64, 48, QImage::Format_RGB32);
    QPainter p(&canvas);
    doc.SetYOffset(height > 48 ? height / 2 : 0);
    doc.PaintDocument(p, QRect(0, 0, 64, 48), 993, 0, 0, 0, 0);
    doc.PlaceControls();
  }
  {
    TTreeRecorder doc;
    ReadPlainTextDocument(text, doc);
  }
  return 0;
}
