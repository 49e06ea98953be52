/*
 * Reads CSS text one character at a time and turns it into rules: lists of selectors plus name and
 * value pairs with shorthands already expanded. ReadRules drives the SheetReader, skips at-rules
 * and hands each rule that ReadRule builds to a callback, which either applies it to a style list
 * at once or stores it in a TParsedSheet for ApplyStyleSheet. ProcessProperty expands shorthands
 * for sheets and style attributes alike and passes results to whatever sink it gets. Rules have to
 * be applied in source order, since contextual selectors draw sequence numbers from the style
 * list.
 */
#include "html/style/css_parser.h"

#include "html/base/html_utils.h"
#include "html/base/url_helpers.h"
#include "html/style/style_properties.h"

#include <algorithm>
#include <memory>

namespace {

// In the order of enum Shorthand, because ShorthandOf casts the index of a match straight to the
// enum.
const char* const kShorthands[] = {"margin",       "padding",       "border-width", "border", "border-top",
                                   "border-right", "border-bottom", "border-left",  "font",   "background",
                                   "list-style",   "border-color",  "border-style"};
enum Shorthand {
  shMargin,
  shPadding,
  shBorderWidth,
  shBorder,
  shBorderTop,
  shBorderRight,
  shBorderBottom,
  shBorderLeft,
  shFont,
  shBackground,
  shListStyle,
  shBorderColor,
  shBorderStyle,
  shNone
};

// The position of a word decides its property in the font shorthand: 0 and 1 are styles, 2 to 5
// weights, 6 the variant and 7 to 15 sizes. A new word has to go into its group, and the bounds
// there and the 16 in FontWordIndex must move with it.
const char* const kFontWords[] = {"italic",     "oblique", "normal",  "bolder",   "lighter", "bold",
                                  "small-caps", "larger",  "smaller", "xx-small", "x-small", "small",
                                  "medium",     "large",   "x-large", "xx-large"};
const char* const kBorderStyles[] = {"none",   "solid", "dashed", "dotted", "double",
                                     "groove", "inset", "outset", "ridge"};

Shorthand ShorthandOf(const std::string& name) {
  for (int i = 0; i < shNone; ++i)
    if (name == kShorthands[i]) return static_cast<Shorthand>(i);
  return shNone;
}

int FontWordIndex(const std::string& w) {
  for (int i = 0; i < 16; ++i)
    if (w == kFontWords[i]) return i;
  return -1;
}

bool IsBorderStyleWord(const std::string& w) {
  return std::find_if(std::begin(kBorderStyles), std::end(kBorderStyles), [&](const char* s) { return w == s; }) !=
         std::end(kBorderStyles);
}

inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
inline bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsNameChar(char c) { return c == '-' || IsDigit(c) || IsLetter(c); }
inline bool IsSelectorChar(char c) {
  return c == ' ' || c == '#' || c == '-' || c == '.' || IsDigit(c) || c == ':' || IsLetter(c) || c == '_' ||
         c == '\t' || c == '\n';
}

// Where the properties of a declaration go.
using Sink = std::function<void(const std::string& name, const std::string& value)>;

// A value that (after trimming) begins and ends with the same quote loses
// both.
std::string StripQuotes(const std::string& v) {
  if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) return v.substr(1, v.size() - 2);
  return v;
}

// A url() value resolved against the base of the sheet.
std::string ResolveUrl(const std::string& value, const std::string& base) {
  std::string url = UrlFromPropertyValue(value);
  // A base without "://" is a local path. It is put in front as it stands, so it needs its own
  // trailing separator; a drive letter path or one that starts with two backslashes is complete
  // and stays as it is.
  if (base.find("://") == std::string::npos) {
    url = FileUrlToPath(url);
    if (!((url.size() >= 2 && url[1] == ':') || url.rfind("\\\\", 0) == 0)) url = base + url;
  } else if (!UrlIsFull(url)) {
    url = UrlCombine(base, url);
  }
  return "url(" + url + ")";
}

// Takes every "url(...)" and "rgb(...)" out of the value, whole up to its
// first ")".
std::string ExtractFunctions(const std::string& value, std::vector<std::string>& urls, std::vector<std::string>& rgbs,
                             bool withRgb) {
  std::string rest;
  size_t i = 0;
  while (i < value.size()) {
    const bool isUrl = value.compare(i, 4, "url(") == 0;
    const bool isRgb = withRgb && value.compare(i, 4, "rgb(") == 0;
    if (isUrl || isRgb) {
      size_t close = value.find(')', i);
      close = close == std::string::npos ? value.size() : close + 1;
      (isUrl ? urls : rgbs).push_back(value.substr(i, close - i));
      // The blank keeps the words on either side apart. For "1px rgb(1, 2, 3) solid" the colour
      // goes to rgbs and the rest splits into 1px and solid.
      rest += ' ';
      i = close;
    } else {
      rest += value[i++];
    }
  }
  return rest;
}

}  // namespace

// Cuts a value into words at blanks outside quotes, then splits each word at its first inner
// slash, up to maxParts parts. "12px/14px arial, helvetica" gives "12px", "/14px" and
// "arial,helvetica".
std::vector<std::string> SplitShorthandValue(const std::string& value, size_t maxParts) {
  std::string s = TrimCtl(value);
  for (char& c : s)
    if (IsBlank(c)) c = ' ';
  std::string t;
  for (char c : s)
    if (!(c == ' ' && !t.empty() && t.back() == ' ')) t += c;  // runs of blanks become one
  s.clear();
  for (size_t i = 0; i < t.size(); ++i) {
    s += t[i];
    if (t[i] == ',' && i + 1 < t.size() && t[i + 1] == ' ') ++i;  // ", " keeps lists one word
  }
  std::vector<std::string> words;
  std::string cur;
  char quote = 0;
  for (char c : s) {
    if (quote) {
      cur += c;
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
      cur += c;
    } else if (c == ' ') {
      if (!cur.empty()) words.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) words.push_back(cur);
  std::vector<std::string> parts;
  for (const std::string& w : words) {
    if (parts.size() >= maxParts) break;
    // The search starts at 1, so a word that begins with a slash is not split there into an empty
    // part. The second part keeps its slash, by which the font shorthand knows a line height.
    const size_t slash = w.find('/', 1);
    if (slash != std::string::npos) {
      parts.push_back(w.substr(0, slash));
      if (parts.size() < maxParts) parts.push_back(w.substr(slash));
    } else {
      parts.push_back(w);
    }
  }
  return parts;
}

namespace {

// Spreads one to four values over the sides by the CSS box rule: "1px 2px 3px" gives top 1px,
// right and left 2px, bottom 3px. An empty value sends nothing.
void ExpandBox(const std::string& prefix, const std::string& suffix, const std::string& value, const Sink& sink) {
  const auto p = SplitShorthandValue(value, 4);
  if (p.empty()) return;
  std::string top, right, bottom, left;
  switch (p.size()) {
    case 1: top = right = bottom = left = p[0]; break;
    case 2:
      top = bottom = p[0];
      right = left = p[1];
      break;
    case 3:
      top = p[0];
      right = left = p[1];
      bottom = p[2];
      break;
    default:
      top = p[0];
      right = p[1];
      bottom = p[2];
      left = p[3];
      break;
  }
  sink(prefix + "-top" + suffix, top);
  sink(prefix + "-right" + suffix, right);
  sink(prefix + "-bottom" + suffix, bottom);
  sink(prefix + "-left" + suffix, left);
}

// Colours in shorthands must be names, "#" or rgb() colours, so that bare
// numbers ("0", "100") stay widths and positions.
bool IsColourWord(const std::string& w) {
  TColor c;
  return ParseColor(w, true, c);
}

// Sends an ordinary property on under its own name and a shorthand in pieces. Names and keywords
// must be in lower case already, since the comparisons are exact. fontValue is used for font
// alone; an empty base leaves urls unresolved.
void ProcessProperty(const std::string& name, const std::string& value, const std::string& fontValue,
                     const std::string& base, const Sink& sink) {
  const Shorthand sh = ShorthandOf(name);
  switch (sh) {
    case shMargin: ExpandBox("margin", "", value, sink); return;
    case shPadding: ExpandBox("padding", "", value, sink); return;
    case shBorderWidth: ExpandBox("border", "-width", value, sink); return;
    case shBorderColor: ExpandBox("border", "-color", value, sink); return;
    case shBorderStyle: ExpandBox("border", "-style", value, sink); return;
    case shBorder:
    case shBorderTop:
    case shBorderRight:
    case shBorderBottom:
    case shBorderLeft: {
      std::vector<std::string> urls, rgbs;
      const std::string rest = ExtractFunctions(value, urls, rgbs, true);
      for (const std::string& r : rgbs) sink(name + "-color", r);
      // A word that is neither a colour nor a style is taken as a width, and for border it goes to
      // all four sides: "1px solid red" gives four widths, a style and a colour.
      for (const std::string& w : SplitShorthandValue(rest, 7)) {
        if (IsColourWord(w)) {
          sink(name + "-color", w);
        } else if (IsBorderStyleWord(w)) {
          sink(name + "-style", w);
        } else if (sh == shBorder) {
          for (const char* side :
               {"border-top-width", "border-right-width", "border-bottom-width", "border-left-width"})
            sink(side, w);
        } else {
          sink(name + "-width", w);
        }
      }
      return;
    }
    case shFont:
      for (const std::string& w : SplitShorthandValue(fontValue, 7)) {
        if (w[0] == '/') {
          sink("line-height", w.substr(1));
          continue;
        }
        // Words outside the table are told apart by their first character: a digit makes a size,
        // anything else a family. "italic bold 12px/14px arial" gives style, weight, size, line
        // height and family in turn.
        const int k = FontWordIndex(w);
        if (k >= 0 && k <= 1) sink("font-style", w);
        else if (k >= 2 && k <= 5) sink("font-weight", w);
        else if (k == 6) sink("font-variant", w);
        else if (k >= 7) sink("font-size", w);
        else if (IsDigit(w[0])) sink("font-size", w);
        else sink("font-family", w);
      }
      return;
    case shBackground: {
      std::vector<std::string> urls, rgbs;
      const std::string rest = ExtractFunctions(value, urls, rgbs, true);
      for (const std::string& r : rgbs) sink("background-color", r);
      for (const std::string& u : urls) sink("background-image", base.empty() ? u : ResolveUrl(u, base));
      std::vector<std::string> left;
      for (const std::string& w : SplitShorthandValue(rest, 7)) {
        if (IsColourWord(w)) sink("background-color", w);
        else if (w == "none") sink("background-image", w);
        else if (w.find("repeat") != std::string::npos) sink("background-repeat", w);
        else if (w == "fixed" || w == "scroll") sink("background-attachment", w);
        else left.push_back(w);
      }
      if (left.size() >= 2) sink("background-position", left[left.size() - 2] + " " + left.back());
      else if (left.size() == 1) sink("background-position", left[0]);
      return;
    }
    case shListStyle: {
      // The url is taken out whole first, so a "/" inside it does not split it.
      std::vector<std::string> urls, rgbs;
      const std::string rest = ExtractFunctions(value, urls, rgbs, false);
      for (const std::string& u : urls) sink("list-style-image", base.empty() ? u : ResolveUrl(u, base));
      for (const std::string& w : SplitShorthandValue(rest, 7)) sink("list-style-type", w);
      return;
    }
    case shNone:
      if (!base.empty() && value.find("url(") != std::string::npos) sink(name, ResolveUrl(value, base));
      else sink(name, value);
      return;
  }
}

// Reading state of one sheet.
class SheetReader {
 public:
  // The caller's current character is read again, so that a comment at the
  // very start is seen as one.
  SheetReader(const std::function<char()>& getChar, char first)
      : ch(0), getChar_(getChar), pushed_(first == '\r' ? ' ' : first), hasPushed_(true) {
    Next();
  }

  char ch;

  // The next character: pushed back first, comments skipped, CR as blank.
  void Next() {
    char c = Raw();
    for (;;) {
      if (c != '/') break;
      // A slash needs a look at the character after it. If that isn't a star it goes into the
      // one-character pushback, and the slash itself becomes current.
      const char n = Raw();
      if (n != '*') {
        pushed_ = n;
        hasPushed_ = true;
        break;
      }
      // A comment: ends at "*/", or early at "<" or the end of the input.
      char prev = 0;
      for (;;) {
        const char d = Raw();
        if (d == EofChar || d == '<') {
          ch = d;
          return;
        }
        if (prev == '*' && d == '/') break;
        prev = d;
      }
      c = Raw();
    }
    ch = c;
  }
  // A "<" ends the sheet like the end of the input, so a closing tag stops the reading and is left
  // for the caller.
  bool AtEnd() const { return ch == EofChar || ch == '<'; }
  void SkipBlanks() {
    while (IsBlank(ch)) Next();
  }

 private:
  char Raw() {
    if (hasPushed_) {
      hasPushed_ = false;
      return pushed_;
    }
    const char c = getChar_();
    return c == '\r' ? ' ' : c;
  }
  const std::function<char()>& getChar_;
  char pushed_;
  bool hasPushed_;
};

// A selector split into its simple selectors, subject last.
std::vector<std::string> SelectorParts(const std::string& selector) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : selector) {
    if (IsBlank(c)) {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

// The style list's key of a selector; a contextual one takes the list's
// next sequence number.
std::string SelectorKey(const std::vector<std::string>& parts, TStyleList& styles) {
  if (parts.size() <= 1) return parts.empty() ? std::string() : parts[0];
  // For "div ul li" the key is li, a blank, 2 for the ancestors, the sequence number, then ul and
  // div with a blank after each: nearest ancestor first.
  std::string key = parts.back() + " " + std::to_string(parts.size() - 1) + styles.NextSeqNo();
  for (size_t i = parts.size() - 1; i-- > 0;) key += parts[i] + " ";
  return key;
}

void SkipAtRule(SheetReader& r) {
  r.Next();  // past "@"
  while (r.ch != ';' && r.ch != '{' && !r.AtEnd()) r.Next();
  if (r.ch == '{') {
    // Counts braces so that rules nested in the block go with it: "@media print { p { } }" runs
    // through 1, 2, 1, 0.
    int depth = 1;
    r.Next();
    while (depth > 0 && !r.AtEnd()) {
      if (r.ch == '{') ++depth;
      else if (r.ch == '}') --depth;
      r.Next();
    }
  }
  if (r.ch == ';') r.Next();
}

// Reads one rule: its selectors and its declarations, shorthands expanded.
TParsedSheet::Rule ReadRule(SheetReader& r, const std::string& base) {
  TParsedSheet::Rule rule;
  for (;;) {
    r.SkipBlanks();
    std::string sel;
    while (IsSelectorChar(r.ch)) {
      sel += r.ch;
      r.Next();
    }
    std::vector<std::string> parts = SelectorParts(LowerAscii(TrimCtl(sel)));
    if (!parts.empty()) rule.Selectors.push_back(std::move(parts));
    if (r.ch != ',') break;
    r.Next();
  }
  while (r.ch != '{' && !r.AtEnd()) r.Next();
  if (r.ch != '{') return rule;  // selectors without declarations
  r.Next();
  const Sink sink = [&](const std::string& name, const std::string& value) {
    rule.Properties.emplace_back(name, value);
  };
  for (;;) {
    r.SkipBlanks();
    std::string name;
    while (IsNameChar(r.ch)) {
      name += r.ch;
      r.Next();
    }
    name = LowerAscii(TrimCtl(name));
    r.SkipBlanks();
    if (r.ch == ':' || r.ch == '=') {
      r.Next();
      std::string value;
      while (r.ch != ';' && r.ch != '}' && !r.AtEnd()) {
        value += r.ch;
        r.Next();
      }
      // Taken before the quotes are stripped, so that a font value keeps the quotes which hold a
      // family of several words together.
      const std::string fontValue = LowerAscii(TrimCtl(value));
      if (!name.empty()) ProcessProperty(name, StripQuotes(fontValue), fontValue, base, sink);
    }
    r.SkipBlanks();
    if (r.ch == ';') r.Next();
    while (!IsNameChar(r.ch) && r.ch != '}' && !r.AtEnd()) r.Next();
    // The skip before this stops at a name character, so the next round reads at least one and the
    // loop can't stand still.
    if (r.ch == '}' || r.AtEnd()) break;
  }
  if (r.ch == '}') r.Next();
  return rule;
}

// Reads rules up to the end (or "<"), handing each to `take`.
void ReadRules(SheetReader& r, const std::string& base, const std::function<void(TParsedSheet::Rule&&)>& take) {
  // A leading "<!--" is passed over.
  while (IsBlank(r.ch) || r.ch == '!' || r.ch == '-' || r.ch == '<' || r.ch == '>') r.Next();
  // Between rules a closing "-->" is passed over but "<" is not, so "<" ends the sheet from here
  // on.
  while (!r.AtEnd()) {
    if (r.ch == '@') SkipAtRule(r);
    else take(ReadRule(r, base));
    while (IsBlank(r.ch) || r.ch == '-' || r.ch == '>') r.Next();
  }
}

void ApplyRule(TStyleList& styles, const TParsedSheet::Rule& rule) {
  // Keys are made once for the rule, before its properties. SelectorKey draws a new sequence
  // number on each call for a contextual selector, so a call per property would scatter the rule
  // over several keys.
  std::vector<std::string> keys;
  for (const std::vector<std::string>& parts : rule.Selectors) keys.push_back(SelectorKey(parts, styles));
  for (const auto& [name, value] : rule.Properties)
    for (const std::string& k : keys) styles.AddStyleProperty(k, name, value);
}

}  // namespace

void ParseStyleSheet(TStyleList& styles, char& ch, const std::function<char()>& getChar, const std::string& base) {
  SheetReader r(getChar, ch);
  ReadRules(r, base, [&](TParsedSheet::Rule&& rule) { ApplyRule(styles, rule); });
  ch = (r.ch >= 'a' && r.ch <= 'z') ? static_cast<char>(r.ch - 32) : r.ch;
}

TParsedSheet ReadStyleSheet(char& ch, const std::function<char()>& getChar, const std::string& base,
                            std::string* read) {
  // Declared out here because the reader holds a reference to it until the end. It logs the raw
  // characters, so *read gets comments and the character that ended the sheet too.
  std::function<char()> recording;
  if (read) {
    *read = std::string(1, ch);
    recording = [&]() {
      const char c = getChar();
      read->push_back(c);
      return c;
    };
  }
  SheetReader r(*(read ? &recording : &getChar), ch);
  TParsedSheet sheet;
  ReadRules(r, base, [&](TParsedSheet::Rule&& rule) { sheet.Rules.push_back(std::move(rule)); });
  ch = (r.ch >= 'a' && r.ch <= 'z') ? static_cast<char>(r.ch - 32) : r.ch;
  return sheet;
}

std::uint64_t TParsedSheet::NewSerial() {
  static std::uint64_t next = 0;
  return ++next;
}

TParsedSheet ParseStyleSheetRules(const std::string& text, const std::string& base) {
  size_t pos = 0;
  // A named std::function, since the reader keeps a reference: a bare lambda would be converted to
  // a temporary that dies after the constructor. Past the end it returns EofChar on every call.
  const std::function<char()> get = [&]() -> char { return pos < text.size() ? text[pos++] : EofChar; };
  char ch = get();
  SheetReader r(get, ch);
  TParsedSheet sheet;
  ReadRules(r, base, [&](TParsedSheet::Rule&& rule) { sheet.Rules.push_back(std::move(rule)); });
  return sheet;
}

void ApplyStyleSheet(TStyleList& styles, const TParsedSheet& sheet) {
  for (const TParsedSheet::Rule& rule : sheet.Rules) ApplyRule(styles, rule);
}

void ApplyStyleSheet(TStyleList& styles, const std::shared_ptr<const TParsedSheet>& sheet) {
  styles.ApplyKept("sheet\x01" + std::to_string(sheet->Serial), [&](TStyleList& s) { ApplyStyleSheet(s, *sheet); });
}

void ParseStyleSheetText(TStyleList& styles, const std::string& text, const std::string& base) {
  ApplyStyleSheet(styles, ParseStyleSheetRules(text, base));
}

// Reads declarations much as ReadRule does, but without braces or comments: a value runs to the
// next semicolon. "color: red; margin: 1px 2px" sets color, then the four margins, top and bottom
// 1px, right and left 2px.
void ParseInlineStyle(const std::string& text, TProperties& props) {
  const std::string s = LowerAscii(text);
  size_t i = 0;
  auto at = [&](size_t k) -> char {
    if (k >= s.size()) return EofChar;
    return s[k] == '\r' ? ' ' : s[k];
  };
  const Sink sink = [&](const std::string& name, const std::string& value) { props.AddPropertyByName(name, value); };
  while (i < s.size()) {
    while (IsBlank(at(i))) ++i;
    if (i >= s.size()) break;
    std::string name;
    while (IsNameChar(at(i))) name += s[i++];
    name = TrimCtl(name);
    while (IsBlank(at(i))) ++i;
    if (at(i) == ':' || at(i) == '=') {
      ++i;
      std::string value;
      while (i < s.size() && s[i] != ';') value += at(i++);
      const std::string v = StripQuotes(TrimCtl(value));
      if (!name.empty()) ProcessProperty(name, v, v, std::string(), sink);
    }
    while (IsBlank(at(i))) ++i;
    if (at(i) == ';') ++i;
    while (i < s.size() && !IsNameChar(s[i])) ++i;
  }
}

// Null when there is no style attribute; otherwise the text is parsed anew on each call. The list
// keeps the shared properties, and the returned pointer is good no longer than that.
TProperties* GetStyle(TAttributeList& attributes) {
  const TAttribute* a;
  if (!attributes.Find(attr_sy::Style, a)) return nullptr;
  auto style = std::make_shared<TProperties>();
  ParseInlineStyle(a->Text, *style);
  attributes.SetStyle(style);
  return attributes.Style();
}
