// STYLE attributes of any bytes, read into one element's properties and
// converted through the typed getters and box conversions.
#include "html/style/css_parser.h"
#include "html/style/style_properties.h"

#include <cstdint>
#include <string>

// Parses the input once as an inline style, then runs the getters and conversions over that one
// property set. Results are discarded and nothing is caught, so an input fails only by crashing or
// throwing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TProperties p;
  ParseInlineStyle(text, p);
  // No cascade runs here, so the font measures are set by hand, matching the 16 and 8 passed to
  // the conversions below.
  p.EmSize = 16;
  p.ExSize = 8;
  TBoxArray box;
  p.GetBoxProperties(box);
  TMarginArray m;
  int autos;
  ConvertMarginArray(box, 640, 480, 16, 8, m, autos);
  ConvertMarginsAndSize(box, 640, 480, 16, 8, m);
  std::array<int32_t, 4> pad;
  ConvertPaddingArray(box, 640, 16, 8, pad);
  PositionRec x, y;
  p.GetBackgroundPos(16, 8, x, y);
  bool a, b, c;
  p.GetPageBreaks(a, b, c);
  (void)p.GetLineHeight(18);
  (void)p.GetTextIndent(a);
  (void)p.GetZIndex();
  (void)p.GetListStyleImage();
  std::string img;
  (void)p.GetBackgroundImage(img);
  (void)FontSizeFromProperty(TextOf(p.Props[FontSize]), 12);
  TColor col;
  (void)ParseColor(text, size % 2, col);
  return 0;
}
