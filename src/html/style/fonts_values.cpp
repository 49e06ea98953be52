/*
 * Turns CSS property values into numbers that layout and painting can use: colours, lengths in
 * pixels, fonts with their metrics, alignments and box edges. Text goes through small parsers
 * first (SplitNumber for lengths, ParseColorText for colours), and the TProperties getters and the
 * box conversions build on those. Font() resolves a family list to an installed font, builds it at
 * a pixel size and records EmSize and ExSize, which GetLineHeight and GetTextIndent read without
 * building the font themselves. Fonts, family lists and the last colour are kept in static caches
 * without a lock, so callers have to stay on one thread.
 */
#include "html/style/fonts_values.h"

#include "html/base/html_utils.h"
#include "html/style/style_properties.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <unordered_map>

// In points. It stands in for sizes that cannot be read and scales the size keywords in
// FontSizeFromProperty. Font() reads it only while building TheFont, so changing it does not alter
// a font that is already built.
double DefPointSize = 12.0;

namespace {

// The rgb field is written as 0xRRGGBB, the usual HTML order. TColor has red in the lowest byte,
// so ColourNames swaps the bytes when it fills its map.
struct NamedColour {
  const char* name;
  std::uint32_t rgb;
};
constexpr NamedColour kNamedColours[] = {
    {"black", 0x000000},
    {"maroon", 0x800000},
    {"green", 0x008000},
    {"olive", 0x808000},
    {"navy", 0x000080},
    {"purple", 0x800080},
    {"teal", 0x008080},
    {"gray", 0x808080},
    {"silver", 0xC0C0C0},
    {"red", 0xFF0000},
    {"lime", 0x00FF00},
    {"yellow", 0xFFFF00},
    {"blue", 0x0000FF},
    {"fuchsia", 0xFF00FF},
    {"aqua", 0x00FFFF},
    {"white", 0xFFFFFF},
    {"aliceblue", 0xF0F8FF},
    {"antiquewhite", 0xFAEBD7},
    {"aquamarine", 0x7FFFD4},
    {"azure", 0xF0FFFF},
    {"beige", 0xF5F5DC},
    {"bisque", 0xFFE4C4},
    {"blanchedalmond", 0xFFEBCD},
    {"blueviolet", 0x8A2BE2},
    {"brown", 0xA52A2A},
    {"burlywood", 0xDEB887},
    {"cadetblue", 0x5F9EA0},
    {"chartreuse", 0x7FFF00},
    {"chocolate", 0xD2691E},
    {"coral", 0xFF7F50},
    {"cornflowerblue", 0x6495ED},
    {"cornsilk", 0xFFF8DC},
    {"crimson", 0xDC1436},
    {"cyan", 0x00FFFF},
    {"darkblue", 0x00008B},
    {"darkcyan", 0x008B8B},
    {"darkgoldenrod", 0xB8860B},
    {"darkgray", 0xA9A9A9},
    {"darkgreen", 0x006400},
    {"darkkhaki", 0xBDB76B},
    {"darkmagenta", 0x8B008B},
    {"darkolivegreen", 0x556B2F},
    {"darkorange", 0xFF8C00},
    {"darkorchid", 0x9932CC},
    {"darkred", 0x8B0000},
    {"darksalmon", 0xE9967A},
    {"darkseagreen", 0x8FBC8F},
    {"darkslateblue", 0x483D8B},
    {"darkslategray", 0x2F4F4F},
    {"darkturquoise", 0x00CED1},
    {"darkviolet", 0x9400D3},
    {"deeppink", 0xFF1493},
    {"deepskyblue", 0x00BFFF},
    {"dimgray", 0x696969},
    {"dodgerblue", 0x1E90FF},
    {"firebrick", 0xB22222},
    {"floralwhite", 0xFFFAF0},
    {"forestgreen", 0x228B22},
    {"gainsboro", 0xDCDCDC},
    {"ghostwhite", 0xF8F8FF},
    {"gold", 0xFFD700},
    {"goldenrod", 0xDAA520},
    {"greenyellow", 0xADFF2F},
    {"honeydew", 0xF0FFF0},
    {"hotpink", 0xFF69B4},
    {"indianred", 0xCD5C5C},
    {"indigo", 0x4B0082},
    {"ivory", 0xFFFFF0},
    {"khaki", 0xF0E68C},
    {"lavender", 0xE6E6FA},
    {"lavenderblush", 0xFFF0F5},
    {"lawngreen", 0x7CFC00},
    {"lemonchiffon", 0xFFFACD},
    {"lightblue", 0xADD8E6},
    {"lightcoral", 0xF08080},
    {"lightcyan", 0xE0FFFF},
    {"lightgoldenrodyellow", 0xFAFAD2},
    {"lightgreen", 0x90EE90},
    {"lightgray", 0xD3D3D3},
    {"lightpink", 0xFFB6C1},
    {"lightsalmon", 0xFFA07A},
    {"lightseagreen", 0x20B2AA},
    {"lightskyblue", 0x87CEFA},
    {"lightslategray", 0x778899},
    {"lightsteelblue", 0xB0C4DE},
    {"lightyellow", 0xFFFFE0},
    {"limegreen", 0x32CD32},
    {"linen", 0xFAF0E6},
    {"magenta", 0xFF00FF},
    {"mediumaquamarine", 0x66CDAA},
    {"mediumblue", 0x0000CD},
    {"mediumorchid", 0xBA55D3},
    {"mediumpurple", 0x9370DB},
    {"mediumseagreen", 0x3CB371},
    {"mediumslateblue", 0x7B68EE},
    {"mediumspringgreen", 0x00FA9A},
    {"mediumturquoise", 0x48D1CC},
    {"mediumvioletred", 0xC71585},
    {"midnightblue", 0x191970},
    {"mintcream", 0xF5FFFA},
    {"mistyrose", 0xFFE4E1},
    {"moccasin", 0xFFE4B5},
    {"navajowhite", 0xFFDEAD},
    {"oldlace", 0xFDF5E6},
    {"olivedrab", 0x6B8E23},
    {"orange", 0xFFA500},
    {"orangered", 0xFF4500},
    {"orchid", 0xDA70D6},
    {"palegoldenrod", 0xEEE8AA},
    {"palegreen", 0x98FB98},
    {"paleturquoise", 0xAFEEEE},
    {"palevioletred", 0xDB7093},
    {"papayawhip", 0xFFEFD5},
    {"peachpuff", 0xFFDAB9},
    {"peru", 0xCD853F},
    {"pink", 0xFFC0CB},
    {"plum", 0xDDA0DD},
    {"powderblue", 0xB0E0E6},
    {"rosybrown", 0xBC8F8F},
    {"royalblue", 0x4169E1},
    {"saddlebrown", 0x8B4513},
    {"salmon", 0xFA8072},
    {"sandybrown", 0xF4A460},
    {"seagreen", 0x2E8B57},
    {"seashell", 0xFFF5EE},
    {"sienna", 0xA0522D},
    {"skyblue", 0x87CEEB},
    {"slateblue", 0x6A5ACD},
    {"slategray", 0x708090},
    {"snow", 0xFFFAFA},
    {"springgreen", 0x00FF7F},
    {"steelblue", 0x4682B4},
    {"tan", 0xD2B48C},
    {"thistle", 0xD8BFD8},
    {"tomato", 0xFF6347},
    {"turquoise", 0x40E0D0},
    {"violet", 0xEE82EE},
    {"wheat", 0xF5DEB3},
    {"whitesmoke", 0xF5F5F5},
    {"yellowgreen", 0x9ACD32},
    {"grey", 0x808080},
    {"darkgrey", 0xA9A9A9},
    {"darkslategrey", 0x2F4F4F},
    {"dimgrey", 0x696969},
    {"lightgrey", 0xD3D3D3},
    {"lightslategrey", 0x778899},
    {"slategrey", 0x708090},
};
// The index selects an entry of kSystemRgb and must stay below 25, because ColorToRgb paints any
// higher one black. Several names may share one index, as "buttonface" and "threedface" do with
// 15.
struct SystemColour {
  const char* name;
  int index;
};
constexpr SystemColour kSystemColours[] = {
    {"background", 1},
    {"activecaption", 2},
    {"inactivecaption", 3},
    {"menu", 4},
    {"window", 5},
    {"windowframe", 6},
    {"menutext", 7},
    {"windowtext", 8},
    {"captiontext", 9},
    {"activeborder", 10},
    {"inactiveborder", 11},
    {"appworkSpace", 12},
    {"highlight", 13},
    {"hightlighttext", 14},
    {"buttonface", 15},
    {"buttonshadow", 16},
    {"graytext", 17},
    {"buttontext", 18},
    {"inactivecaptiontext", 19},
    {"buttonhighlight", 20},
    {"threeddarkshadow", 21},
    {"threedlightshadow", 20},
    {"infotext", 23},
    {"infobackground", 24},
    {"scrollbar", 0},
    {"threedface", 15},
    {"threedhighlight", 22},
    {"threedshadow", 16},
};

// The usual look of the system colours (by index) on a classic desktop.
constexpr std::uint32_t kSystemRgb[25] = {
    0xC0C0C0, 0x3A6EA5, 0x000080, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
    0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x000080, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x808080,
    0x000000, 0xC0C0C0, 0xFFFFFF, 0x404040, 0xC0C0C0, 0x000000, 0xFFFFE1,
};

// One lookup table for both colour lists, built on the first call and then shared by reference.
// Keys are lower case, so callers must lower the text before searching.
const std::unordered_map<std::string, TColor>& ColourNames() {
  static const std::unordered_map<std::string, TColor> map = [] {
    std::unordered_map<std::string, TColor> m;
    // emplace keeps the first entry for a key, so a name repeated further down would not replace
    // an earlier one.
    m.emplace("transparent", ColorNone);
    for (const auto& c : kNamedColours) {
      const std::uint32_t r = (c.rgb >> 16) & 0xFF, g = (c.rgb >> 8) & 0xFF, b = c.rgb & 0xFF;
      // Orange, 0xFFA500, gives r = 0xFF, g = 0xA5 and b = 0, which are stored as 0x00A5FF.
      m.emplace(c.name, static_cast<TColor>(r | (g << 8) | (b << 16)));
    }
    // System colours are stored as the top bit plus the index, not as a colour. ColorToRgb looks
    // the real value up later: "window" is stored as 0x80000005 and becomes 0xFFFFFF.
    for (const auto& c : kSystemColours)
      m.emplace(LowerAscii(c.name), static_cast<TColor>(0x80000000u + static_cast<std::uint32_t>(c.index)));
    return m;
  }();
  return map;
}

// A number as far as it goes (sign, digits, one decimal point; never an
// exponent, so "1.5em" is 1.5 and "em"), then the rest as the unit.
struct SplitLength {
  bool hasNumber = false;
  double n = 0;
  std::string unit;
};

// "-1.5em" gives n = -1.5 and unit "em"; "12 px" gives 12 and "px", since the unit is trimmed.
// Text without a number, such as "auto", comes back whole in unit with hasNumber false and n zero.
// Letter case is kept, so callers that compare units lower the text first.
SplitLength SplitNumber(const std::string& text) {
  SplitLength r;
  const std::string t = TrimCtl(text);
  size_t i = 0;
  bool neg = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) neg = t[i++] == '-';
  double v = 0;
  bool digits = false;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
    // Capping at 1e9 on each step keeps a very long run of digits finite.
    v = std::min(1e9, v * 10 + (t[i] - '0'));
    digits = true;
    ++i;
  }
  if (i < t.size() && t[i] == '.') {
    // A second index looks ahead, so that a point with no digit on either side is not consumed and
    // "." counts as a word. ".5" and "12." are both accepted as numbers.
    size_t j = i + 1;
    double scale = 0.1;
    bool frac = false;
    while (j < t.size() && t[j] >= '0' && t[j] <= '9') {
      v += (t[j] - '0') * scale;
      scale /= 10;
      frac = true;
      ++j;
    }
    if (frac || digits) {
      i = j;
      digits = digits || frac;
    }
  }
  // The whole text is returned, sign included, because i may already have moved past a "+" or "-".
  if (!digits) {
    r.unit = t;
    return r;
  }
  r.hasNumber = true;
  r.n = neg ? -v : v;
  r.unit = TrimCtl(std::string_view(t).substr(i));
  return r;
}

// The clamp has to come before lround, whose result is unspecified when the value does not fit.
// NaN needs its own test because clamp would let it through.
int RoundSaturated(double v) {
  if (std::isnan(v)) return 0;
  const double lim = MaxLengthPixels;
  return static_cast<int>(std::lround(std::clamp(v, -lim, lim)));
}

// Sets ok only when the text is a whole number and nothing else. The digits read so far are
// returned even when ok is false: "12px" gives 12 with ok false, so callers must test ok. The cap
// of 1000000000 makes the final cast to int fit.
int ParseIntSaturated(const std::string& text, bool& ok) {
  const std::string t = TrimCtl(text);
  size_t i = 0;
  bool neg = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) neg = t[i++] == '-';
  long long v = 0;
  const size_t start = i;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
    v = std::min<long long>(1000000000LL, v * 10 + (t[i] - '0'));
    ++i;
  }
  ok = i > start && i == t.size();
  return static_cast<int>(neg ? -v : v);
}

// Asks the Qt font database once per family and keeps the answer for the rest of the run.
bool IsSymbolFamily(const QString& family) {
  static std::unordered_map<std::string, bool> cache;
  const std::string key = family.toStdString();
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  const bool sym = QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol);
  cache.emplace(key, sym);
  return sym;
}

}  // namespace

// Gives back 0xRRGGBB. With the top bit set, the low byte is an index into kSystemRgb, and an
// index outside the table gives black. Otherwise red and blue trade places and the top byte is
// dropped, so marker bits kept there do not reach the result: 0x00A5FF becomes 0xFFA500.
std::uint32_t ColorToRgb(TColor c) {
  const auto u = static_cast<std::uint32_t>(c);
  if (u & 0x80000000u) {
    const std::uint32_t idx = u & 0xFF;
    return idx < 25 ? kSystemRgb[idx] : 0;
  }
  return ((u & 0xFF) << 16) | (u & 0xFF00) | ((u >> 16) & 0xFF);
}

// ---------------------------------------------------------------------------
// Fonts

namespace {

// Expects lower case. The face returned is only a wish: FirstInstalledFont still looks it up among
// the installed families and then among the aliases. Other generic words give nullptr and are
// treated as ordinary family names.
const char* GenericFace(const std::string& lower) {
  if (lower == "serif") return "Times New Roman";
  if (lower == "monospace") return "Courier New";
  if (lower == "sans-serif") return "Arial";
  if (lower == "cursive") return "Lucida Handwriting";
  return nullptr;
}

// The installed fonts that stand in for the usual Windows faces.
const char* FaceAlias(const std::string& lower) {
  static const std::unordered_map<std::string, const char*> aliases = {
      {"arial", "Liberation Sans"},        {"helvetica", "Liberation Sans"},
      {"arial unicode ms", "DejaVu Sans"}, {"times new roman", "Liberation Serif"},
      {"times", "Liberation Serif"},       {"courier new", "Liberation Mono"},
      {"courier", "Liberation Mono"},      {"verdana", "DejaVu Sans"},
      {"tahoma", "DejaVu Sans"},
  };
  auto it = aliases.find(lower);
  return it == aliases.end() ? nullptr : it->second;
}

// Maps each lower-case family name to the spelling the font database uses, so that lookups ignore
// case but fonts are created under their real name.
const std::unordered_map<std::string, std::string>* InstalledFamilies() {
  static std::unordered_map<std::string, std::string> families;
  static bool loaded = false;
  if (!loaded) {
    // The font database needs a QGuiApplication. Until one exists the result is nullptr and loaded
    // stays false, so a later call tries again.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
    for (const QString& f : QFontDatabase::families()) families.emplace(LowerAscii(f.toStdString()), f.toStdString());
    loaded = true;
  }
  return &families;
}

}  // namespace

// Walks a comma-separated family list and returns the first family that is installed, either
// directly or through its alias, in the database's spelling. The result is empty when nothing
// matches. "Foo, Arial" on a system with neither but with Liberation Sans gives "Liberation Sans".
std::string FirstInstalledFont(const std::string& list) {
  const auto* installed = InstalledFamilies();
  // Leaving before the cache is touched matters: an empty answer stored here would outlive the
  // start of the application.
  if (!installed) return std::string();
  static std::unordered_map<std::string, std::string> cache;
  if (auto it = cache.find(list); it != cache.end()) return it->second;

  std::string result;
  size_t pos = 0;
  // The test is <= so that a list ending in a comma, or an empty list, still passes through once
  // with an empty face, which is skipped. After the last face pos is size + 1 and the loop ends.
  while (pos <= list.size()) {
    size_t comma = list.find(',', pos);
    if (comma == std::string::npos) comma = list.size();
    std::string face = TrimCtl(std::string_view(list).substr(pos, comma - pos));
    pos = comma + 1;
    // Generic words are replaced before quotes are removed, so a quoted "serif" is taken as the
    // name of a real family.
    if (const char* g = GenericFace(LowerAscii(face))) face = g;
    if (face.size() >= 2 && (face.front() == '"' || face.front() == '\'') && face.back() == face.front())
      face = face.substr(1, face.size() - 2);
    if (face.empty()) continue;
    const std::string lower = LowerAscii(face);
    if (auto it = installed->find(lower); it != installed->end()) {
      result = it->second;
      break;
    }
    if (const char* alias = FaceAlias(lower)) {
      if (auto it = installed->find(LowerAscii(alias)); it != installed->end()) {
        result = it->second;
        break;
      }
    }
  }
  // The cache is simply emptied once it has grown past 4096 lists. This is harmless to callers
  // because results are returned by value.
  if (cache.size() > 4096) cache.clear();
  cache.emplace(list, result);
  return result;
}

// Maps a Windows character set number to its code page. -1 means the number is unknown, while 0 is
// a valid answer, so callers must test for >= 0 and not for non-zero.
int CodePageOfCharset(int charset) {
  switch (charset) {
    case 0: return 1252;
    case 1: return 0;
    case 2: return 0;
    case 77: return 2;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 255: return 1;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 31: return 28592;
    default: return -1;
  }
}

void SetCharsetCodePage(TProperties& props, int charset) {
  if (charset == 31) {
    // The reader's own character set for ISO-8859-2 text.
    props.CharSet = 238;
    // 28592 is ISO-8859-2, while the font itself is requested with the Central European set 238.
    // The two differ here, unlike in the general path, where both come from the same charset.
    props.CodePage = 28592;
    return;
  }
  // A font is made in every character set the table knows; any other one
  // falls back to the Western set.
  const int chosen = CodePageOfCharset(charset) >= 0 ? charset : 0;
  // The cast cannot wrap, because the numbers CodePageOfCharset knows all lie between 0 and 255;
  // 300, for example, has already been replaced by 0.
  props.CharSet = static_cast<std::uint8_t>(chosen);
  if (props.InLink && props.FIArray)
    for (ThtFontInfo& f : props.FIArray->Ar) f.iCharSet = static_cast<std::uint8_t>(chosen);
  if (const int cp = CodePageOfCharset(chosen); cp >= 0) props.CodePage = cp;
}

// 65001 is the Windows code page number for UTF-8. No character set corresponds to it, so the font
// falls back to set 0.
void SetUTF8(TProperties& props) {
  props.CodePage = 65001;
  props.CharSet = 0;
}

// Translates the style properties into a plain font description. A size held as text is resolved
// against DefPointSize, so "1.5em" gives 18 points while DefPointSize is 12.
void FillFontInfo(const TProperties& props, ThtFontInfo& info) {
  info.ibgColor = props.FontBG;
  info.iColor = IntOf(props.Props[Color]);
  std::uint8_t style = 0;
  const PropValue& w = props.Props[FontWeight];
  // The search also accepts "bolder". Numeric weights are bold from 600 up, whether they are
  // stored as a number or as text such as "700".
  if (TextOf(w).find("bold") != std::string::npos) style |= fsBold;
  else if (IsNumber(w) && IntOf(w) >= 600) style |= fsBold;
  else if (IsText(w)) {
    bool ok;
    // The call must stand to the left of ok, since it is the call that sets ok.
    if (ParseIntSaturated(TextOf(w), ok) >= 600 && ok) style |= fsBold;
  }
  const std::string& fs = TextOf(props.Props[FontStyle]);
  if (fs == "italic" || fs == "oblique") style |= fsItalic;
  const std::string& td = TextOf(props.Props[TextDecoration]);
  if (td == "underline") style |= fsUnderline;
  else if (td == "line-through") style |= fsStrikeOut;
  info.iStyle = style;
  const PropValue& size = props.Props[FontSize];
  info.iSize = IsText(size) ? FontSizeFromProperty(TextOf(size), DefPointSize) : DoubleOf(size, DefPointSize);
  info.iCharSet = props.CharSet;
  const std::string face = FirstInstalledFont(TextOf(props.Props[FontFamily]));
  // When no family in the list is installed, iName keeps what it had, and Font() then falls back
  // to "serif" if it is empty.
  if (!face.empty()) info.iName = face;
}

namespace {

// The metrics of a font, found once per family, size and style: a page
// makes a font for every element, and asking Qt for metrics each time is
// slow.
struct FontMetricsRec {
  int height = 0, descent = 0, leading = 0, maxWidth = 0;
};

// A font built once per family, pixel size and style, with its metrics;
// elements get copies that share its data, so measuring finds them at once.
struct BuiltFont {
  QFont font;
  FontMetricsRec metrics;
  bool symbol = false;
};

// Returns the shared font for this family, pixel size and style, building it on first use. The
// reference lasts only until a later call empties the full cache, so callers copy what they need
// at once, as Font() does.
const BuiltFont& FontOf(const std::string& family, int px, int style) {
  static std::unordered_map<std::string, BuiltFont> known;
  std::string key = family;
  // The separator keeps the parts of the key apart, so a family name ending in a digit cannot run
  // into the pixel size.
  key += '\x01';
  key += std::to_string(px);
  key += '\x01';
  key += std::to_string(style);
  auto it = known.find(key);
  if (it != known.end()) return it->second;
  if (known.size() >= 4096) known.clear();
  BuiltFont b;
  // An empty family leaves Qt's default font in place.
  if (!family.empty()) b.font.setFamily(QString::fromStdString(family));
  b.font.setPixelSize(px);
  b.font.setBold(style & fsBold);
  b.font.setItalic(style & fsItalic);
  b.font.setUnderline(style & fsUnderline);
  b.font.setStrikeOut(style & fsStrikeOut);
  // Layout measures run by run with kerning off; the metrics must agree.
  b.font.setKerning(false);
  b.font.setHintingPreference(QFont::PreferFullHinting);
  const QFontMetrics fm(b.font);
  // The metrics are taken after all the font settings above, because each of them can change the
  // result. A negative leading is raised to zero.
  b.metrics = FontMetricsRec{fm.height(), fm.descent(), std::max(0, fm.leading()), fm.maxWidth()};
  b.symbol = !family.empty() && IsSymbolFamily(QString::fromStdString(family));
  return known.emplace(std::move(key), std::move(b)).first->second;
}

}  // namespace

// Builds the font on first use and keeps it in TheFont; later calls return the same object. The
// object owns it, so callers that want their own copy use GetFont().
const TMyFont& TProperties::Font() const {
  if (!TheFont) {
    ThtFontInfo fi;
    FillFontInfo(*this, fi);
    auto f = std::make_unique<TMyFont>();
    std::string family = fi.iName;
    if (family.empty()) family = FirstInstalledFont("serif");
    const double size = std::clamp(fi.iSize, 0.0, MaxFontPoints);
    // Points become pixels at 72 points to the inch: 12 points at 96 pixels per inch give 16. The
    // minimum of 1 is needed because QFont does not accept a pixel size of zero.
    const int px = std::max(1, static_cast<int>(std::lround(ScreenPixelsPerInch * size / 72.0)));
    const BuiltFont& built = FontOf(family, px, fi.iStyle & (fsBold | fsItalic | fsUnderline | fsStrikeOut));
    // Assigns only the QFont part, which shares its data with the cached font. The additional
    // TMyFont fields are filled in below for this element alone.
    static_cast<QFont&>(*f) = built.font;
    f->bgColor = FontBG;
    f->Color = fi.iColor;
    f->Charset = fi.iCharSet;
    // A symbol font overrides the requested character set with 2, the Windows symbol set. This has
    // to precede the copy into tmCharset.
    if (built.symbol) f->Charset = 2;
    const FontMetricsRec& fm = built.metrics;
    f->tmHeight = fm.height;
    f->tmDescent = fm.descent;
    f->tmExternalLeading = fm.leading;
    f->tmMaxCharWidth = fm.maxWidth;
    f->tmCharset = f->Charset;
    // These two are the base for em and ex lengths from here on. The em is limited to the font's
    // height, and the ex is taken as half an em, rounded down: 16 gives 8, 15 gives 7.
    EmSize = std::min(px, fm.height);
    ExSize = EmSize / 2;
    TheFont = std::move(f);
  }
  return *TheFont;
}

std::unique_ptr<TMyFont> TProperties::GetFont() const { return std::make_unique<TMyFont>(Font()); }

// Without a FIArray the caller's info is left untouched.
void TProperties::GetFontInfo(TFontInfoArray& info) const {
  if (FIArray) info.Assign(*FIArray);
}

// ---------------------------------------------------------------------------
// Values

double FontSizeFromProperty(const std::string& text, double parent) {
  const SplitLength s = SplitNumber(LowerAscii(text));
  double r = DefPointSize;
  if (s.hasNumber) {
    const double n = s.n;
    const std::string& u = s.unit;
    if (u == "in") r = n * 72;
    else if (u == "cm") r = n * 72 / 2.54;
    else if (u == "mm") r = n * 72 / 25.4;
    else if (u == "pt") r = n;
    else if (u == "pc") r = n * 12;
    else if (u == "em") r = n * parent;
    else if (u == "ex") r = n * parent / 2;
    else if (u == "%") r = n * parent / 100;
    else if (u == "px" || u.empty()) r = n * 72 / ScreenPixelsPerInch;
  } else {
    const std::string& w = s.unit;
    if (w == "smaller") r = 0.75 * parent;
    else if (w == "larger") r = 1.25 * parent;
    else if (w == "xx-small") r = DefPointSize / 1.5;
    else if (w == "x-small") r = DefPointSize / 1.2;
    else if (w == "small") r = DefPointSize;
    else if (w == "medium") r = 1.2 * DefPointSize;
    else if (w == "large") r = 1.5 * DefPointSize;
    else if (w == "x-large") r = 2 * DefPointSize;
    else if (w == "xx-large") r = 3 * DefPointSize;
  }
  // A NaN would pass through clamp unchanged, so it is replaced first.
  if (std::isnan(r)) r = DefPointSize;
  return std::clamp(r, 0.0, MaxFontPoints);
}

// Percentages are taken of base, em and ex are pixel sizes, and def is returned for an unknown
// unit or a word such as "auto". With em = 16, "1.5em" gives 24; with base = 300, "50%" gives 150.
// A bare number means pixels, or a multiple of base when relative is set. Empty text has no unit
// either, so it gives 0 and not def.
int LengthToPixels(std::string text, bool relative, int base, int def, int ex, int em) {
  const SplitLength s = SplitNumber(LowerAscii(text));
  const double ppi = ScreenPixelsPerInch;
  const double n = s.n;
  const std::string& u = s.unit;
  double r;
  if (u == "in") r = n * ppi;
  else if (u == "cm") r = n * ppi / 2.54;
  else if (u == "mm") r = n * ppi / 25.4;
  else if (u == "pt") r = n * ppi / 72;
  else if (u == "px") r = n;
  else if (u == "pc") r = n * ppi / 6;
  else if (u == "em") r = n * em;
  else if (u == "ex") r = n * ex;
  else if (u == "%") r = n * base / 100;
  else if (!u.empty()) return def;
  else r = relative ? n * base : n;
  return RoundSaturated(r);
}

namespace {
// Remembers the last text that ParseColor read successfully. Failures are not stored, so a bad
// colour is parsed again each time.
struct ColorCache {
  std::string text = std::string(1, '\0');  // no colour text equals it
  bool hashRequired = false;
  TColor color = 0;
};
ColorCache g_colorCache;

// Reads one part of rgb(), either a whole number or a percentage, and limits it to 0 through 255.
// "300" gives 255, and "50%" is 127.5, which rounds to 128. A fraction without a percent sign is
// refused.
bool ParseComponent(const std::string& text, int& out) {
  const std::string t = TrimCtl(text);
  if (t.empty()) return false;
  if (t.find('%') != std::string::npos) {
    const SplitLength s = SplitNumber(t);
    if (!s.hasNumber || s.unit != "%") return false;
    out = static_cast<int>(std::lround(std::clamp(s.n * 255.0 / 100.0, 0.0, 255.0)));
    return true;
  }
  bool ok;
  const int v = ParseIntSaturated(t, ok);
  if (!ok) return false;
  out = std::clamp(v, 0, 255);
  return true;
}

// Expects trimmed, lower-case text and tries names first, then rgb(), then hexadecimal digits. The
// hashRequired flag affects only the last form. The colour is written only on success.
bool ParseColorText(const std::string& t, bool hashRequired, TColor& color) {
  if (t.empty()) return false;
  if (t[0] != '#' && t.find("rgb(") == std::string::npos) {
    const auto& names = ColourNames();
    if (auto it = names.find(t); it != names.end()) {
      color = it->second;
      return true;
    }
  }
  if (t.find("rgb") != std::string::npos) {
    const size_t open = t.find('(');
    const size_t close = open == std::string::npos ? open : t.find(')', open);
    if (open == std::string::npos || close == std::string::npos) return false;
    const std::string inner = t.substr(open + 1, close - open - 1);
    const size_t c1 = inner.find(',');
    const size_t c2 = c1 == std::string::npos ? c1 : inner.find(',', c1 + 1);
    // Both commas must be there. Anything beyond a third part stays attached to it and makes
    // ParseComponent fail, so a text with four parts is refused.
    if (c2 == std::string::npos) return false;
    int r, g, b;
    if (!ParseComponent(inner.substr(0, c1), r) || !ParseComponent(inner.substr(c1 + 1, c2 - c1 - 1), g) ||
        !ParseComponent(inner.substr(c2 + 1), b))
      return false;
    color = static_cast<TColor>(r | (g << 8) | (b << 16)) | PaletteBit;
    return true;
  }
  std::string digits;
  // Only the digits after the last "#" count; whatever stands before it is ignored.
  const size_t hash = t.rfind('#');
  if (hash == std::string::npos) {
    if (hashRequired) return false;
    digits = t;
  } else {
    digits = TrimCtl(std::string_view(t).substr(hash + 1));
  }
  // Short forms have each digit doubled: "f80" becomes "ff8800". Four or five digits are not
  // padded but read as one number, so "ff00" means 0x00FF00.
  if (digits.size() < 4) {
    std::string doubled;
    for (char c : digits) doubled += std::string(2, c);
    digits = doubled;
  }
  // Up to six hexadecimal digits; anything else is not a colour.
  if (digits.empty() || digits.size() > 6) return false;
  std::uint32_t v = 0;
  for (char c : digits) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else return false;
    v = v * 16 + static_cast<std::uint32_t>(d);
  }
  const std::uint32_t r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
  // PaletteBit is set on colours given by numbers but not on those found by name.
  color = static_cast<TColor>(r | (g << 8) | (b << 16)) | PaletteBit;
  return true;
}

}  // namespace

// Trims and lowers the text, so " #FF0000 " and "#ff0000" share a cache entry. On failure color
// keeps the caller's value and the cache keeps its entry.
bool ParseColor(const std::string& text, bool hashRequired, TColor& color) {
  const std::string t = LowerAscii(TrimCtl(text));
  // One-entry cache; the "#" requirement is part of what was asked.
  if (t == g_colorCache.text && hashRequired == g_colorCache.hashRequired) {
    color = g_colorCache.color;
    return true;
  }
  TColor c;
  if (!ParseColorText(t, hashRequired, c)) return false;
  g_colorCache = {t, hashRequired, c};
  color = c;
  return true;
}

// Ignores case but does not trim, so surrounding blanks lead to ANone, as any unknown word does.
AlignmentType AlignmentFromString(const std::string& word) {
  const std::string w = LowerAscii(word);
  if (w == "top") return ATop;
  if (w == "middle" || w == "absmiddle" || w == "center") return AMiddle;
  if (w == "left") return ALeft;
  if (w == "right") return ARight;
  if (w == "bottom") return ABottom;
  if (w == "baseline") return ABaseline;
  if (w == "justify") return AJustify;
  return ANone;
}

// The position in the list is the style number used in the box arrays, so the order must not
// change. An unknown name gives 0, the same as "none", and ConvertMarginArray then drops that
// side's border.
int BorderStyleFromName(const std::string& word) {
  static const char* const names[] = {"none",  "solid",  "inset",  "outset", "groove",
                                      "ridge", "dashed", "dotted", "double"};
  const std::string w = LowerAscii(TrimCtl(word));
  for (int i = 0; i < 9; ++i)
    if (w == names[i]) return i;
  return 0;
}

// Returns what stands between "url(" and the first ")", or the rest of the text when no ")"
// follows. Without "url(" the result is empty.
std::string UrlFromPropertyValue(const std::string& value) {
  const size_t p = FindNoCase(value, "url(");
  if (p == std::string::npos) return std::string();
  std::string s = value.substr(p + 4);
  const size_t close = s.find(')');
  if (close != std::string::npos) s.erase(close);
  if (s.size() > 2 && (s[0] == '"' || s[0] == '\'')) s = s.substr(1, s.size() - 2);
  return s;
}

// ---------------------------------------------------------------------------
// Getters

bool TProperties::GetBackgroundImage(std::string& name) const {
  const PropValue& v = Props[BackgroundImage];
  if (!IsText(v)) return false;
  if (TextOf(v) == "none") {
    name.clear();
    return true;
  }
  name = UrlFromPropertyValue(TextOf(v));
  return !name.empty();
}

// Splits the value at its first blank and sorts the words onto the two axes. "10px" gives x = 10
// and y centred; "top right" gives y = top and x = right. With no text value both stay at zero
// pixels.
void TProperties::GetBackgroundPos(int em, int ex, PositionRec& x, PositionRec& y) const {
  x = PositionRec();
  x.PosType = pDim;
  x.Value = 0;
  y = x;
  const PropValue& v = Props[BackgroundPosition];
  if (IsText(v)) {
    const std::string s = TrimCtl(TextOf(v));
    const size_t blank = s.find(' ');
    std::vector<std::string> words{blank == std::string::npos ? s : s.substr(0, blank)};
    if (blank != std::string::npos) {
      const std::string second = TrimCtl(std::string_view(s).substr(blank + 1));
      if (!second.empty()) words.push_back(second);
    }
    auto fill = [&](PositionRec& r, const std::string& w) {
      if (w == "center") {
        r.PosType = bCenter;
      } else if (w.find('%') != std::string::npos) {
        r.PosType = PPercent;
        // With a base of 100 the percentage comes back as its own number: "25%" gives 25, to be
        // applied when the area is known.
        r.Value = LengthToPixels(w, false, 100, 0, ex, em);
      } else if (w == "left") {
        r.PosType = bLeft;
      } else if (w == "right") {
        r.PosType = bRight;
      } else {
        r.PosType = pDim;
        r.Value = LengthToPixels(w, false, 100, 0, ex, em);
      }
    };
    const std::string& w1 = words[0];
    // A leading "top" or "bottom" belongs to y, which leaves x to the second word, or centred when
    // there is none.
    const bool firstVertical = w1 == "top" || w1 == "bottom";
    if (firstVertical) y.PosType = w1 == "top" ? bTop : bBottom;
    else fill(x, w1);
    if (words.size() == 2) {
      const std::string& w2 = words[1];
      if (w2 == "top" || w2 == "bottom") {
        y.PosType = w2 == "top" ? bTop : bBottom;
      } else if (firstVertical) {
        fill(x, w2);
      } else if (w2 == "left" || w2 == "right") {
        // For "center right" the first word was put into x, so it moves to y before x is filled
        // again. Reversing these two lines would lose it.
        y = x;  // the first word was the vertical one
        fill(x, w2);
      } else {
        fill(y, w2);
      }
    } else {
      PositionRec& other = firstVertical ? x : y;
      other.PosType = bCenter;
      other.Value = 0;
    }
  }
  const std::string& rep = TextOf(Props[BackgroundRepeat]);
  // Tiling in both directions is the default, including for an unset or unknown value. "repeat-x"
  // switches off only y.
  x.RepeatD = y.RepeatD = true;
  if (rep == "no-repeat") x.RepeatD = y.RepeatD = false;
  else if (rep == "repeat-x") y.RepeatD = false;
  else if (rep == "repeat-y") x.RepeatD = false;
  x.Fixed = y.Fixed = TextOf(Props[BackgroundAttachment]) == "fixed";
}

// False means the property is unset or unknown, and align then keeps the caller's value. GetFloat
// and GetClear follow the same rule; for them an explicit "none" returns true.
bool TProperties::GetVertAlign(AlignmentType& align) const {
  const std::string& s = TextOf(Props[VerticalAlign]);
  if (s == "top" || s == "text-top") align = ATop;
  else if (s == "middle") align = AMiddle;
  else if (s == "baseline") align = ABaseline;
  else if (s == "bottom") align = ABottom;
  else if (s == "sub") align = ASub;
  else if (s == "super") align = ASuper;
  else return false;
  return true;
}

bool TProperties::GetFloat(AlignmentType& align) const {
  const std::string& s = TextOf(Props[piFloat]);
  if (s == "left") align = ALeft;
  else if (s == "right") align = ARight;
  else if (s == "none") align = ANone;
  else return false;
  return true;
}

bool TProperties::GetClear(ClearAttrType& clear) const {
  const std::string& s = TextOf(Props[piClear]);
  if (s == "left") clear = clLeft;
  else if (s == "right") clear = clRight;
  else if (s == "both") clear = clAll;
  else if (s == "none") clear = clrNone;
  else return false;
  return true;
}

// The list position is cast straight to ListBulletType, so the names must stay in the order of
// that enumeration. An unmatched value gives lbBlank.
ListBulletType TProperties::GetListStyleType() const {
  static const char* const names[] = {"blank",       "circle", "decimal", "disc",        "lower-alpha",
                                      "lower-roman", "none",   "square",  "upper-alpha", "upper-roman"};
  const std::string& s = TextOf(Props[ListStyleType]);
  for (int i = 0; i < 10; ++i)
    if (s == names[i]) return static_cast<ListBulletType>(i);
  return lbBlank;
}

std::string TProperties::GetListStyleImage() const { return UrlFromPropertyValue(TextOf(Props[ListStyleImage])); }

// 1 is absolute and 2 is relative; any other value, "static" included, is 0.
int TProperties::GetPosition() const {
  const std::string& s = TextOf(Props[piPosition]);
  return s == "absolute" ? 1 : s == "relative" ? 2 : 0;
}

int TProperties::GetVisibility() const { return IntOf(Props[Visibility]) == 1 ? 1 : 2; }

// Text counts only if it is a whole number, so "auto" gives 0.
int TProperties::GetZIndex() const {
  const PropValue& v = Props[ZIndex];
  if (IsText(v)) {
    bool ok;
    const int n = ParseIntSaturated(TextOf(v), ok);
    return ok ? n : 0;
  }
  return IntOf(v);
}

bool TProperties::DisplayNone() const { return TextOf(Props[piDisplay]) == "none"; }

// Returns pixels, or -1 when there is no usable line height. A plain number multiplies
// normalHeight, other units build on EmSize: with normalHeight 20 and EmSize 16, "1.5" gives 30
// but "150%" gives 24.
int TProperties::GetLineHeight(int normalHeight) const {
  const PropValue& v = Props[LineHeight];
  if (IsNumber(v)) return RoundSaturated(normalHeight * DoubleOf(v));
  if (!IsText(v)) return -1;
  const SplitLength s = SplitNumber(TextOf(v));
  // Bare numbers must be caught here, since LengthToPixels would multiply them by EmSize.
  if (s.hasNumber && s.unit.empty()) return RoundSaturated(normalHeight * s.n);
  return LengthToPixels(TextOf(v), true, EmSize, -1, ExSize, EmSize);
}

// When percent is set the result is the percentage itself, "10%" giving 10, and the caller has to
// apply it to its own width. Otherwise it is in pixels.
int TProperties::GetTextIndent(bool& percent) const {
  percent = false;
  const PropValue& v = Props[TextIndent];
  if (!IsText(v)) return 0;
  const std::string& s = TextOf(v);
  if (s.find('%') == std::string::npos) return LengthToPixels(s, false, 0, 0, EmSize, EmSize);
  percent = true;
  return RoundSaturated(SplitNumber(s).n);
}

int TProperties::GetTextTransform() const { return IsNumber(Props[TextTransform]) ? IntOf(Props[TextTransform]) : 0; }

std::string TProperties::GetFontVariant() const {
  return IsText(Props[FontVariant]) ? TextOf(Props[FontVariant]) : std::string("normal");
}

void TProperties::GetPageBreaks(bool& before, bool& after, bool& inside) const {
  before = TextOf(Props[PageBreakBefore]) == "always";
  after = TextOf(Props[PageBreakAfter]) == "always";
  inside = TextOf(Props[PageBreakInside]) == "avoid";
}

// The value counts only when its SetFlags entry is on; otherwise the result is ColorNone.
// GetExplicitColor does the same for the text colour.
TColor TProperties::GetBackgroundColor() const {
  return SetFlags[BackgroundColor] && IsNumber(Props[BackgroundColor]) ? IntOf(Props[BackgroundColor]) : ColorNone;
}

TColor TProperties::GetExplicitColor() const {
  return SetFlags[Color] && IsNumber(Props[Color]) ? IntOf(Props[Color]) : ColorNone;
}

int TProperties::GetBorderStyle() const {
  return IsText(Props[BorderStyle]) ? BorderStyleFromName(TextOf(Props[BorderStyle])) : 0;
}

// Copies the run of properties from BackgroundColor to piLeft, which relies on their being
// neighbours in the enumeration. Border style names become their numbers, with 0 for anything that
// is not text.
void TProperties::GetBoxProperties(TBoxArray& box) const {
  for (int i = BackgroundColor; i <= piLeft; ++i) box[i] = Props[static_cast<size_t>(i)];
  for (int i = BorderTopStyle; i <= BorderLeftStyle; ++i)
    box[i] = std::int32_t(IsText(box[i]) ? BorderStyleFromName(TextOf(box[i])) : 0);
}

// ---------------------------------------------------------------------------
// Box conversions

namespace {
// IsInt has to be tested first, because std::get throws when the variant holds another type.
bool IsNotSet(const PropValue& v) { return IsInt(v) && std::get<std::int32_t>(v) == NotSetValue; }
// Box arrays may carry the style as a name or, after GetBoxProperties, as a number; both are
// accepted.
int StyleNumber(const PropValue& v) { return IsText(v) ? BorderStyleFromName(TextOf(v)) : IntOf(v); }
}  // namespace

// Yields both vertical margins in pixels. The paragraph default AutoParagraphMargin becomes 14
// pixels and sets the auto flag, so that callers can tell it from a given 14. Percentages and
// "auto" come out as 0, as does an unset margin.
void GetVertMargins(const TBoxArray& box, int em, int ex, int& top, int& bottom, bool& topAuto, bool& bottomAuto) {
  auto one = [&](const PropValue& v, bool& isAuto) {
    isAuto = false;
    if (IsText(v)) return LengthToPixels(TextOf(v), false, 0, 0, ex, em);
    if (IsNumber(v)) {
      const int n = IntOf(v);
      if (n == AutoParagraphMargin) {
        isAuto = true;
        return 14;
      }
      return n == NotSetValue ? 0 : n;
    }
    return 0;
  };
  top = one(box[MarginTop], topAuto);
  bottom = one(box[MarginBottom], bottomAuto);
}

// Fills M from the box, with width and height as the bases for percentages. autoCount, from 0 to
// 3, tells how many of the left margin, right margin and width are still open; an unset width
// counts as auto, an unset margin is 0.
void ConvertMarginArray(const TBoxArray& box, int width, int height, int em, int ex, TMarginArray& M, int& autoCount) {
  autoCount = 0;
  for (int i = BackgroundColor; i <= piLeft; ++i) {
    const PropValue& v = box[i];
    int& out = M[i];
    switch (i) {
      case BackgroundColor:
      case BorderColor: out = IsNumber(v) ? IntOf(v) : ColorNone; break;
      case MarginTop:
      case MarginBottom: break;  // below
      case MarginRight:
      case MarginLeft:
        // "auto" needs its own test, since LengthToPixels would turn the word into 0 and it would
        // not be counted.
        if (IsText(v) && TextOf(v) == "auto") {
          out = AutoValue;
          ++autoCount;
        } else if (IsText(v)) {
          out = LengthToPixels(TextOf(v), false, width, 0, ex, em);
        } else {
          out = IsNumber(v) && !IsNotSet(v) ? IntOf(v) : 0;
        }
        break;
      case PaddingTop:
      case PaddingRight:
      case PaddingBottom:
      case PaddingLeft:
      case piHeight:
        // Percentages of padding refer to the width on all four sides, top and bottom included;
        // only piHeight uses the height.
        if (IsText(v)) out = LengthToPixels(TextOf(v), false, i == piHeight ? height : width, 0, ex, em);
        else out = IsNumber(v) && !IsNotSet(v) ? IntOf(v) : 0;
        break;
      case BorderTopWidth:
      case BorderRightWidth:
      case BorderBottomWidth:
      case BorderLeftWidth: {
        // A side whose border style is "none" has no border whatever width
        // is given.
        if (StyleNumber(box[i - BorderTopWidth + BorderTopStyle]) == 0) {
          out = 0;
        } else if (IsText(v)) {
          const std::string& t = TextOf(v);
          // A width that cannot be read falls back to 4, the same as "medium" and as an unset
          // width on a side that has a style.
          out = t == "thin" ? 2 : t == "medium" ? 4 : t == "thick" ? 6 : LengthToPixels(t, false, width, 4, ex, em);
        } else {
          out = IsNumber(v) && !IsNotSet(v) ? IntOf(v) : 4;
        }
        break;
      }
      case piWidth:
        if (IsText(v)) out = LengthToPixels(TextOf(v), false, width, AutoValue, ex, em);
        else out = IsNumber(v) && !IsNotSet(v) ? IntOf(v) : AutoValue;
        if (out == AutoValue) ++autoCount;
        break;
      case piTop:
      case piLeft:
        if (IsText(v)) out = LengthToPixels(TextOf(v), false, width, AutoValue, ex, em);
        else out = IsNumber(v) && !IsNotSet(v) ? IntOf(v) : AutoValue;
        break;
      default:  // border colours and styles
        if (IsText(v)) out = i >= BorderTopStyle ? StyleNumber(v) : LengthToPixels(TextOf(v), false, width, 0, ex, em);
        else out = IsNumber(v) && !IsNotSet(v) ? IntOf(v) : 0;
        break;
    }
  }
  // A percentage height covers padding and borders, so they are taken off to leave the content
  // height. This waits until after the loop because it needs the finished entries: 50% of 400 is
  // 200, less padding of 10 + 10 and borders of 2 + 2 leaves 176.
  if (IsText(box[piHeight]) && TextOf(box[piHeight]).find('%') != std::string::npos)
    M[piHeight] =
        std::max(0, M[piHeight] - M[PaddingTop] - M[PaddingBottom] - M[BorderTopWidth] - M[BorderBottomWidth]);
  bool topAuto, bottomAuto;
  // The two auto flags are needed only for the call; M receives just the pixel values.
  GetVertMargins(box, em, ex, M[MarginTop], M[MarginBottom], topAuto, bottomAuto);
}

// -1 marks a padding that was not given, which lets the caller tell it from an explicit 0. The
// loop relies on the four padding entries following one another from PaddingTop.
void ConvertPaddingArray(const TBoxArray& box, int width, int em, int ex, std::array<std::int32_t, 4>& paddings) {
  for (int k = 0; k < 4; ++k) {
    const PropValue& v = box[PaddingTop + k];
    if (IsText(v)) paddings[static_cast<size_t>(k)] = LengthToPixels(TextOf(v), false, width, 0, ex, em);
    else paddings[static_cast<size_t>(k)] = IsNumber(v) && !IsNotSet(v) ? IntOf(v) : -1;
  }
}

// Fills only the margins, width and height and leaves the rest of M as it was. Unlike
// ConvertMarginArray, it passes numeric margins through unchanged, so the markers NotSetValue and
// AutoParagraphMargin remain visible to the caller.
void ConvertMarginsAndSize(const TBoxArray& box, int width, int height, int em, int ex, TMarginArray& M) {
  for (int i = MarginTop; i <= MarginLeft; ++i) {
    const PropValue& v = box[i];
    if (IsText(v)) M[i] = LengthToPixels(TextOf(v), false, width, 0, ex, em);
    else M[i] = IsNumber(v) ? IntOf(v) : NotSetValue;
  }
  for (int i : {int(piWidth), int(piHeight)}) {
    const PropValue& v = box[i];
    // A word such as "auto" falls back to AutoValue, the same result as an unset size.
    if (IsText(v)) M[i] = LengthToPixels(TextOf(v), false, i == piWidth ? width : height, AutoValue, ex, em);
    else M[i] = IsNumber(v) && !IsNotSet(v) ? IntOf(v) : AutoValue;
  }
}
