// The viewer's published properties with their defaults, and the rules
// their setters apply to a value before it is stored.
#pragma once
#include "html/style/fonts_values.h"
#include "html/view/viewer_scrolling.h"

#include <cstdint>
#include <string>

// Viewer options (a set: bits).
enum ThtmlViewerOption : std::uint8_t {
  htOverLinksActive = 1,
  htNoLinkUnderline = 2,
  htPrintTableBackground = 4,
  htPrintMonochromeBlack = 8,
  htShowDummyCaret = 16,
  htShowVScroll = 32,
};
using ThtmlViewerOptions = std::uint8_t;

namespace viewprops {

constexpr TColor clBlue = 0x00FF0000;
constexpr TColor clPurple = 0x00800080;
constexpr TColor clWindowText = TColor(0x80000008u);
constexpr TColor clBtnFace = TColor(0x8000000Fu);

constexpr int MaxImageCacheCount = 20;
constexpr double MinPrintScale = 0.25, MaxPrintScale = 4.0;
// The longest preformatted font name the document keeps.
constexpr size_t MaxPreFontName = 32;

struct TViewerProperties {
  TColor DefBackground = clBtnFace;
  std::string DefFontName = "Times New Roman";
  std::string DefPreFontName = "Courier New";
  int DefFontSize = 12;
  TColor DefFontColor = clWindowText;
  TColor DefHotSpotColor = clBlue;
  TColor DefVisitedLinkColor = clPurple;
  TColor DefOverLinkColor = clBlue;
  int VisitedMaxCount = 50;
  int HistoryMaxCount = 0;
  int ImageCacheCount = 5;
  bool NoSelect = false;
  TScrollStyle ScrollBars = ssBoth;
  THTMLBorderStyle BorderStyle = htFocused;
  int CharSet = 1;  // DEFAULT_CHARSET
  int MarginHeight = 5;
  int MarginWidth = 10;
  std::string ServerRoot;
  bool ViewImages = true;
  double PrintMarginLeft = 2.0, PrintMarginRight = 2.0, PrintMarginTop = 2.0, PrintMarginBottom = 2.0;
  double PrintScale = 1.0;
  ThtmlViewerOptions htOptions = htPrintTableBackground | htPrintMonochromeBlack;
};

// The value a setter stores.
int ImageCacheCountValue(int value);       // 0 .. 20
double PrintScaleValue(double value);      // 0.25 .. 4.0; not a number: 1.0
int VisitedMaxCountValue(int value);       // below 0: 0
std::string ServerRootValue(const std::string& value);  // trimmed, one trailing "\" dropped
// The preformatted font name as the document keeps it.
std::string DocumentPreFontName(const std::string& value);

// HistoryMaxCount: a negative value is ignored (false). Otherwise it is
// stored and `clearHistory` tells whether it was lowered, which clears the
// whole history.
bool SetHistoryMaxCount(TViewerProperties& p, int value, bool& clearHistory);

// Every value within its range, as the setters would have stored it.
void Clamp(TViewerProperties& p);

}  // namespace viewprops
