// Pages of any bytes: tokenized and built into the recording document and
// into a real document that is then laid out (at two widths, and copied for
// printing) and painted, with every event set (an include gives a short
// text, linked sheets a small sheet), then read again as a plain text. Only
// the reader's own parse errors may leave.
//
// The page ends at its first zero byte (as the reader ends there); what
// follows is the picture every name "p.gif", "p.png" or "p.bmp" of the page
// finds. Over the painted page the mouse goes where a learner's goes: the
// hover and link lookup, the picture and character under the pointer, a
// selection between two points with its text, and a search.
#include "html/base/html_utils.h"
#include "html/reader/html_reader.h"
#include "html/reader/tree_recorder.h"
#include "html/view/model_builder.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const std::string& PictureFolder() {
  static const std::string folder = [] {
    char tmpl[] = "/tmp/lexavo-fuzz-page-XXXXXX";
    const char* made = ::mkdtemp(tmpl);
    if (!made) std::abort();
    return std::string(made) + "/";
  }();
  return folder;
}

void WritePictures(const std::string& bytes) {
  for (const char* name : {"p.gif", "p.png", "p.bmp"}) {
    FILE* f = std::fopen((PictureFolder() + name).c_str(), "wb");
    if (!f) std::abort();
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

// The mouse over the painted window: a grid of points, each asked what
// lies under it.
void MouseOver(TSectionList& doc, int width, int height) {
  int firstChar = -1, lastChar = -1;
  for (int y = 0; y < height; y += 12) {
    for (int x = 0; x < width; x += 16) {
      std::unique_ptr<TUrlTarget> url;
      TFormControlObj* control = nullptr;
      std::string title;
      (void)doc.TrackMouseOver(x, y, url, control, title);
      url.reset();
      (void)doc.GetURL(x, y, url, control, title);
      for (TSectionBase* item : doc.ItemsAtY(y)) {
        int xInside = 0, yInside = 0;
        (void)item->ObjectAt(x, y, xInside, yInside);
        bool onText = false;
        int lineHeight = 0, lineTop = 0, charX = 0;
        const int i = item->CharIndexAtXY(x, y, onText, lineHeight, lineTop, charX);
        if (i >= 0) {
          if (firstChar < 0) firstChar = i;
          lastChar = i;
        }
      }
    }
    doc.LeftButtonChange((y / 12) % 2 == 0);
  }
  doc.CancelHover();
  if (firstChar >= 0) {
    doc.SelB = std::min(firstChar, lastChar);
    doc.SelE = std::max(firstChar, lastChar) + 1;
    (void)doc.GetSelectedText();
    int x = 0, y = 0;
    (void)doc.CharPosToXY(doc.SelE, x, y);
    (void)doc.FindString(QStringLiteral("a"), false, false, doc.SelB);
    (void)doc.FindString(QStringLiteral("A"), true, true, doc.SelE);
  }
}

}  // namespace

// Font lookups made while measuring and painting keep fontconfig's
// allocations until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const size_t zero = text.find('\0');
  WritePictures(zero == std::string::npos ? std::string() : text.substr(zero + 1));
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
    model.Document().ImageFolder = PictureFolder();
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
    // The top of the page in a small window, and the mouse over it.
    QImage window(320, 240, QImage::Format_RGB32);
    QPainter wp(&window);
    doc.SetYOffset(0);
    doc.PaintDocument(wp, QRect(0, 0, 320, 240), 993, 0, 0, 0, 0);
    MouseOver(doc, 320, 240);
  }
  {
    TTreeRecorder doc;
    ReadPlainTextDocument(text, doc);
  }
  return 0;
}
