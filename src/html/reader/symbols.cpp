/*
 * Maps tag and attribute names to symbols, entity names to character codes, and tag symbols back
 * to lower-case names. Tags and attributes sit in constant tables that are scanned row by row and
 * compared exactly, so the caller must pass upper-case names, as the tokenizer does. The entity
 * table is the one piece of shared state that changes: it is sorted in place on first use, and a
 * search has to get it through SortedEntities. A tag's place in its table also counts, because the
 * functions that deal with end symbols look at the first 53 rows only.
 */
#include "html/reader/symbols.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// One tag name with its start symbol and, for a paired tag, its end symbol. 0 is a real start
// symbol, that of HTML, so it cannot stand for "no tag".
struct TagRow {
  std::string_view name;
  TSymbol start;
  TSymbol end;  // meaningful for the first 53 rows
};

// Searched from the first row; only the first 53 rows have end symbols.
constexpr TagRow kTags[] = {
    {"HTML", 0, 10},        {"TITLE", 1, 11},       {"BODY", 2, 12},        {"HEAD", 3, 13},
    {"B", 6, 7},            {"I", 8, 9},            {"H", 15, 16},          {"EM", 17, 18},
    {"STRONG", 19, 20},     {"U", 21, 22},          {"CITE", 24, 26},       {"VAR", 25, 27},
    {"TT", 29, 33},         {"CODE", 30, 34},       {"KBD", 31, 35},        {"SAMP", 32, 36},
    {"OL", 37, 38},         {"UL", 40, 41},         {"DIR", 42, 43},        {"MENU", 44, 45},
    {"DL", 46, 47},         {"A", 60, 61},          {"ADDRESS", 50, 51},    {"BLOCKQUOTE", 52, 53},
    {"PRE", 54, 55},        {"CENTER", 57, 58},     {"TABLE", 75, 76},      {"TD", 77, 78},
    {"TH", 81, 82},         {"CAPTION", 90, 91},    {"FORM", 99, 100},      {"TEXTAREA", 106, 107},
    {"SELECT", 110, 111},   {"OPTION", 112, 113},   {"FONT", 116, 117},     {"SUB", 122, 123},
    {"SUP", 124, 125},      {"BIG", 128, 129},      {"SMALL", 130, 131},    {"P", 4, 5},
    {"MAP", 133, 134},      {"FRAMESET", 142, 143}, {"NOFRAMES", 146, 147}, {"SCRIPT", 153, 154},
    {"DIV", 156, 157},      {"S", 158, 159},        {"STRIKE", 160, 161},   {"TR", 79, 80},
    {"NOBR", 178, 179},     {"STYLE", 183, 184},    {"SPAN", 185, 186},     {"COLGROUP", 199, 200},
    {"LABEL", 206, 207},    {"LI", 39, 0},          {"BR", 14, 0},          {"HR", 23, 0},
    {"DD", 48, 0},          {"DT", 49, 0},          {"IMG", 56, 0},         {"BASE", 28, 0},
    {"BUTTON", 93, 0},      {"INPUT", 94, 0},       {"SELECTED", 114, 0},   {"BASEFONT", 120, 0},
    {"AREA", 135, 0},       {"FRAME", 144, 0},      {"PAGE", 150, 0},       {"BGSOUND", 165, 0},
    {"WRAP", 168, 0},       {"META", 170, 0},       {"PANEL", 177, 0},      {"WBR", 180, 0},
    {"LINK", 72, 0},        {"COL", 198, 0},
};
// Notices a row added or lost, but not one in the wrong place. A new paired tag has to go before
// LI, and the 53 in LookupTag, EndTagName and EndSymbolOf has to grow with it; an unpaired tag
// goes after LABEL.
static_assert(std::size(kTags) == 74);

// One attribute name with its symbol. LINK, TITLE, STYLE, SPAN, LABEL, WRAP and SELECTED have the
// same number as the tag of that name, so a symbol alone does not tell a tag from an attribute.
struct AttrRow {
  std::string_view name;
  TSymbol sym;
};

// The order of rows is free. VALUE stands twice, but both rows give 95, so it makes no difference
// which one matches.
constexpr AttrRow kAttributes[] = {
    {"HREF", 62},         {"NAME", 63},         {"SRC", 64},          {"ALT", 65},
    {"ALIGN", 66},        {"TEXT", 70},         {"BGCOLOR", 73},      {"LINK", 72},
    {"BACKGROUND", 74},   {"COLSPAN", 83},      {"ROWSPAN", 84},      {"BORDER", 85},
    {"CELLPADDING", 86},  {"CELLSPACING", 87},  {"VALIGN", 88},       {"WIDTH", 89},
    {"START", 92},        {"VALUE", 95},        {"TYPE", 96},         {"CHECKBOX", 97},
    {"RADIO", 98},        {"METHOD", 101},      {"ACTION", 102},      {"CHECKED", 103},
    {"SIZE", 104},        {"MAXLENGTH", 105},   {"COLS", 108},        {"ROWS", 109},
    {"MULTIPLE", 115},    {"VALUE", 95},        {"SELECTED", 114},    {"FACE", 119},
    {"COLOR", 118},       {"TRANSP", 121},      {"CLEAR", 126},       {"ISMAP", 127},
    {"BORDERCOLOR", 132}, {"USEMAP", 139},      {"SHAPE", 136},       {"COORDS", 137},
    {"NOHREF", 138},      {"HEIGHT", 140},      {"PLAIN", 141},       {"TARGET", 145},
    {"NORESIZE", 148},    {"SCROLLING", 149},   {"HSPACE", 151},      {"LANGUAGE", 155},
    {"FRAMEBORDER", 162}, {"MARGINWIDTH", 163}, {"MARGINHEIGHT", 164}, {"LOOP", 166},
    {"ONCLICK", 167},     {"WRAP", 168},        {"NOSHADE", 169},     {"HTTP-EQUIV", 171},
    {"CONTENT", 172},     {"ENCTYPE", 173},     {"VLINK", 174},       {"OLINK", 175},
    {"ACTIVE", 176},      {"VSPACE", 152},      {"CLASS", 181},       {"ID", 182},
    {"STYLE", 183},       {"REL", 188},         {"REV", 189},         {"NOWRAP", 190},
    {"BORDERCOLORLIGHT", 191}, {"BORDERCOLORDARK", 192}, {"CHARSET", 193}, {"RATIO", 194},
    {"TITLE", 1},         {"ONFOCUS", 195},     {"ONBLUR", 196},      {"ONCHANGE", 197},
    {"SPAN", 185},        {"TABINDEX", 201},    {"BGPROPERTIES", 202}, {"DISABLED", 203},
    {"TOPMARGIN", 204},   {"LEFTMARGIN", 205},  {"LABEL", 206},
};
static_assert(std::size(kAttributes) == 83);

// One named character. The name is a C string because EntityLess compares with strcmp, and the
// table is not constexpr because sorting moves its rows.
struct Entity {
  const char* name;
  // Unicode code point. Many do not fit in one byte, such as euro with 8364, so a caller has to
  // convert the code before storing it as 8-bit text.
  int code;
};

// The character entities of HTML 4.01, sorted by byte value of the name so
// that "Auml" and "auml" are told apart by a plain binary search.
Entity kEntities[] = {
    // Latin-1
    {"nbsp", 160}, {"iexcl", 161}, {"cent", 162}, {"pound", 163}, {"curren", 164}, {"yen", 165},
    {"brvbar", 166}, {"sect", 167}, {"uml", 168}, {"copy", 169}, {"ordf", 170}, {"laquo", 171},
    {"not", 172}, {"shy", 173}, {"reg", 174}, {"macr", 175}, {"deg", 176}, {"plusmn", 177},
    {"sup2", 178}, {"sup3", 179}, {"acute", 180}, {"micro", 181}, {"para", 182}, {"middot", 183},
    {"cedil", 184}, {"sup1", 185}, {"ordm", 186}, {"raquo", 187}, {"frac14", 188}, {"frac12", 189},
    {"frac34", 190}, {"iquest", 191}, {"Agrave", 192}, {"Aacute", 193}, {"Acirc", 194}, {"Atilde", 195},
    {"Auml", 196}, {"Aring", 197}, {"AElig", 198}, {"Ccedil", 199}, {"Egrave", 200}, {"Eacute", 201},
    {"Ecirc", 202}, {"Euml", 203}, {"Igrave", 204}, {"Iacute", 205}, {"Icirc", 206}, {"Iuml", 207},
    {"ETH", 208}, {"Ntilde", 209}, {"Ograve", 210}, {"Oacute", 211}, {"Ocirc", 212}, {"Otilde", 213},
    {"Ouml", 214}, {"times", 215}, {"Oslash", 216}, {"Ugrave", 217}, {"Uacute", 218}, {"Ucirc", 219},
    {"Uuml", 220}, {"Yacute", 221}, {"THORN", 222}, {"szlig", 223}, {"agrave", 224}, {"aacute", 225},
    {"acirc", 226}, {"atilde", 227}, {"auml", 228}, {"aring", 229}, {"aelig", 230}, {"ccedil", 231},
    {"egrave", 232}, {"eacute", 233}, {"ecirc", 234}, {"euml", 235}, {"igrave", 236}, {"iacute", 237},
    {"icirc", 238}, {"iuml", 239}, {"eth", 240}, {"ntilde", 241}, {"ograve", 242}, {"oacute", 243},
    {"ocirc", 244}, {"otilde", 245}, {"ouml", 246}, {"divide", 247}, {"oslash", 248}, {"ugrave", 249},
    {"uacute", 250}, {"ucirc", 251}, {"uuml", 252}, {"yacute", 253}, {"thorn", 254}, {"yuml", 255},
    // Symbols and Greek
    {"fnof", 402}, {"Alpha", 913}, {"Beta", 914}, {"Gamma", 915}, {"Delta", 916}, {"Epsilon", 917},
    {"Zeta", 918}, {"Eta", 919}, {"Theta", 920}, {"Iota", 921}, {"Kappa", 922}, {"Lambda", 923},
    {"Mu", 924}, {"Nu", 925}, {"Xi", 926}, {"Omicron", 927}, {"Pi", 928}, {"Rho", 929}, {"Sigma", 931},
    {"Tau", 932}, {"Upsilon", 933}, {"Phi", 934}, {"Chi", 935}, {"Psi", 936}, {"Omega", 937},
    {"alpha", 945}, {"beta", 946}, {"gamma", 947}, {"delta", 948}, {"epsilon", 949}, {"zeta", 950},
    {"eta", 951}, {"theta", 952}, {"iota", 953}, {"kappa", 954}, {"lambda", 955}, {"mu", 956},
    {"nu", 957}, {"xi", 958}, {"omicron", 959}, {"pi", 960}, {"rho", 961}, {"sigmaf", 962},
    {"sigma", 963}, {"tau", 964}, {"upsilon", 965}, {"phi", 966}, {"chi", 967}, {"psi", 968},
    {"omega", 969}, {"thetasym", 977}, {"upsih", 978}, {"piv", 982}, {"bull", 8226}, {"hellip", 8230},
    {"prime", 8242}, {"Prime", 8243}, {"oline", 8254}, {"frasl", 8260}, {"weierp", 8472}, {"image", 8465},
    {"real", 8476}, {"trade", 8482}, {"alefsym", 8501}, {"larr", 8592}, {"uarr", 8593}, {"rarr", 8594},
    {"darr", 8595}, {"harr", 8596}, {"crarr", 8629}, {"lArr", 8656}, {"uArr", 8657}, {"rArr", 8658},
    {"dArr", 8659}, {"hArr", 8660}, {"forall", 8704}, {"part", 8706}, {"exist", 8707}, {"empty", 8709},
    {"nabla", 8711}, {"isin", 8712}, {"notin", 8713}, {"ni", 8715}, {"prod", 8719}, {"sum", 8721},
    {"minus", 8722}, {"lowast", 8727}, {"radic", 8730}, {"prop", 8733}, {"infin", 8734}, {"ang", 8736},
    {"and", 8743}, {"or", 8744}, {"cap", 8745}, {"cup", 8746}, {"int", 8747}, {"there4", 8756},
    {"sim", 8764}, {"cong", 8773}, {"asymp", 8776}, {"ne", 8800}, {"equiv", 8801}, {"le", 8804},
    {"ge", 8805}, {"sub", 8834}, {"sup", 8835}, {"nsub", 8836}, {"sube", 8838}, {"supe", 8839},
    {"oplus", 8853}, {"otimes", 8855}, {"perp", 8869}, {"sdot", 8901}, {"lceil", 8968}, {"rceil", 8969},
    {"lfloor", 8970}, {"rfloor", 8971}, {"lang", 9001}, {"rang", 9002}, {"loz", 9674}, {"spades", 9824},
    {"clubs", 9827}, {"hearts", 9829}, {"diams", 9830},
    // Special characters
    {"quot", 34}, {"amp", 38}, {"lt", 60}, {"gt", 62}, {"OElig", 338}, {"oelig", 339}, {"Scaron", 352},
    {"scaron", 353}, {"Yuml", 376}, {"circ", 710}, {"tilde", 732}, {"ensp", 8194}, {"emsp", 8195},
    {"thinsp", 8201}, {"zwnj", 8204}, {"zwj", 8205}, {"lrm", 8206}, {"rlm", 8207}, {"ndash", 8211},
    {"mdash", 8212}, {"lsquo", 8216}, {"rsquo", 8217}, {"sbquo", 8218}, {"ldquo", 8220}, {"rdquo", 8221},
    {"bdquo", 8222}, {"dagger", 8224}, {"Dagger", 8225}, {"permil", 8240}, {"lsaquo", 8249},
    {"rsaquo", 8250}, {"euro", 8364},
};
static_assert(std::size(kEntities) == 252);

// Compares byte by byte, which puts upper case before lower case. The sort and the binary search
// must share this order, or the search misses rows that are there.
bool EntityLess(const Entity& a, const Entity& b) { return std::strcmp(a.name, b.name) < 0; }

// The rows are written in groups and not by name, so a binary search over kEntities works only
// after this call.
const Entity* SortedEntities() {
  // A local static is initialised once, even if several threads arrive together, so the sort runs
  // a single time and the rows stay put afterwards.
  static const bool sorted = [] {
    std::sort(std::begin(kEntities), std::end(kEntities), EntityLess);
    return true;
  }();
  (void)sorted;
  return kEntities;
}

}  // namespace

SymbolSet MakeSymbolSet(std::initializer_list<TSymbol> symbols) {
  SymbolSet s;
  // A symbol given twice sets the same bit again. An empty list gives an empty set.
  for (TSymbol x : symbols) s.set(x);
  return s;
}

// The return value of Find decides: found is passed on only after a successful search.
const TAttribute* FindAttr(const TAttributeList& attributes, TSymbol which) {
  const TAttribute* found = nullptr;
  return attributes.Find(which, found) ? found : nullptr;
}

// On failure start and end keep what the caller put there. Success has to be read from the bool,
// since start 0 is a valid answer. "TABLE" gives 75 and 76, "BR" gives 14 and 0.
bool LookupTag(std::string_view upperName, TSymbol& start, TSymbol& end) {
  for (size_t i = 0; i < std::size(kTags); ++i) {
    if (upperName == kTags[i].name) {
      start = kTags[i].start;
      end = i < 53 ? kTags[i].end : 0;
      return true;
    }
  }
  return false;
}

// An unknown name still gets a symbol, which lets the tokenizer keep the attribute with its name
// and text.
TSymbol LookupAttribute(std::string_view upperName) {
  for (const AttrRow& r : kAttributes)
    if (upperName == r.name) return r.sym;
  return sy::UnknownAttr;
}

// Expects the bare name, without "&" and ";". code is written only on a match.
bool LookupEntity(std::string_view name, int& code) {
  const Entity* first = SortedEntities();
  const Entity* last = first + std::size(kEntities);
  // strcmp needs a terminating zero, which a string_view does not promise, so the name is copied.
  // probe points into key, so key has to live as long as the search.
  const std::string key(name);
  const Entity probe{key.c_str(), 0};
  const Entity* it = std::lower_bound(first, last, probe, EntityLess);
  // lower_bound gives the first row that is not less than the name, which need not be equal.
  // "copyx" lands on "crarr" and is refused here.
  if (it == last || key != it->name) return false;
  code = it->code;
  return true;
}

int EntityCount() { return static_cast<int>(std::size(kEntities)); }

// Looks through paired and unpaired rows alike, so 14 gives "br". A number that starts no tag
// gives an empty string.
std::string StartTagName(TSymbol start) {
  for (const TagRow& r : kTags)
    if (r.start == start) return LowerAscii(r.name);
  return std::string();
}

// Stays within the paired rows. Beyond them end is 0, and a search for 0 would answer "li" instead
// of an empty string.
std::string EndTagName(TSymbol end) {
  for (size_t i = 0; i < 53; ++i)
    if (kTags[i].end == end) return LowerAscii(kTags[i].name);
  return std::string();
}

// An unpaired tag such as LI, 39, is not met in these rows and falls through to 0. HTML, start 0,
// gives 10.
TSymbol EndSymbolOf(TSymbol start) {
  for (size_t i = 0; i < 53; ++i)
    if (kTags[i].start == start) return kTags[i].end;
  return 0;
}
