// Fonts, colours and property values: turns the CSS text of an element's
// properties into what layout and painting use.
#pragma once
#include <QFont>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class TProperties;

// 32-bit colour: hex 00BBGGRR for a plain colour; bit 25 marks a
// palette-relative colour (every "#" or "rgb(" colour); hex 80000000 plus n
// is system colour n; ColorNone is no colour.
using TColor = std::int32_t;
constexpr TColor ColorNone = 0x1FFFFFFF;
constexpr TColor PaletteBit = 0x02000000;

// The plain RGB colour of a value (system colours by their usual look).
std::uint32_t ColorToRgb(TColor c);

// Font style bits.
enum : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct ThtFontInfo {
  std::string iName;
  double iSize = 0;  // points
  std::uint8_t iStyle = 0;
  TColor iColor = 0;
  TColor ibgColor = ColorNone;
  std::uint8_t iCharSet = 0;
};

// Records 0..3: link, visited link, hovered link, hovered visited link.
struct TFontInfoArray {
  std::array<ThtFontInfo, 4> Ar;
  void Assign(const TFontInfoArray& other) { Ar = other.Ar; }
};

// A font with its colours and the metrics of the last measurement.
class TMyFont : public QFont {
 public:
  TColor Color = 0;
  TColor bgColor = ColorNone;
  int Charset = 0;
  int tmHeight = 0, tmDescent = 0, tmExternalLeading = 0, tmMaxCharWidth = 0;
  int tmCharset = 0;
  void Assign(const TMyFont& source) { *this = source; }
};

enum AlignmentType : std::uint8_t { ANone, ATop, AMiddle, ABaseline, ABottom, ALeft, ARight, AJustify, ASub, ASuper };
enum ClearAttrType : std::uint8_t { clrNone, clLeft, clRight, clAll };
enum ListBulletType : std::uint8_t {
  lbBlank,
  lbCircle,
  lbDecimal,
  lbDisc,
  lbLowerAlpha,
  lbLowerRoman,
  lbNone,
  lbSquare,
  lbUpperAlpha,
  lbUpperRoman
};

// Background placement on one axis.
enum PositionType : std::uint8_t { bTop, bCenter, bBottom, bLeft, bRight, PPercent, pDim };
struct PositionRec {
  PositionType PosType = pDim;
  std::int32_t Value = 0;
  bool RepeatD = true;
  bool Fixed = false;
};

// Pixels per inch of the screen the program draws for.
constexpr int ScreenPixelsPerInch = 96;
// The largest length in pixels (either sign) a computation gives; it keeps
// every computed length clear of the sentinel values.
constexpr int MaxLengthPixels = 1000000;
// Font sizes are held within 0 .. this many points.
constexpr double MaxFontPoints = 1000;

// The default font size in points, set by the default style sheet.
extern double DefPointSize;

// The first family of a comma-separated list that is installed (generic
// families and the usual Windows faces are mapped to the installed Liberation
// and DejaVu fonts); "" when none is.
std::string FirstInstalledFont(const std::string& families);
void SetCharsetCodePage(TProperties& props, int charset);
void SetUTF8(TProperties& props);
// The code page of a character set, or -1 when the table has none.
int CodePageOfCharset(int charset);

void FillFontInfo(const TProperties& props, ThtFontInfo& info);

double FontSizeFromProperty(const std::string& text, double parentSize);
int LengthToPixels(std::string text, bool relative, int base, int def, int ex, int em);
bool ParseColor(const std::string& text, bool hashRequired, TColor& color);
AlignmentType AlignmentFromString(const std::string& word);
int BorderStyleFromName(const std::string& word);  // 0 none .. 8 double
std::string UrlFromPropertyValue(const std::string& value);
