/*
 * Reads a page byte by byte and groups the bytes into tags, text runs and the end mark. GetCh
 * delivers one byte with line ends unified, NextChar builds on it and drops comments and
 * declarations, and NextSymbol picks a reader by the character waiting in Ch. That character is
 * the lookahead all of them share: a reader starts on it and stops at the first one it did not
 * use. A Ch of 0 means the end, and Start leaves it so, which is why NextChar must run before the
 * first NextSymbol. Included text goes through the same path ahead of the rest.
 */
#include "html/reader/tokenizer.h"

#include "html/reader/doc_builder.h"
#include "html/style/style_properties.h"

#include <cmath>
#include <cstdlib>

namespace {

// One past the last code point, 0x10FFFF, so that AppendCodePoint turns a saturated number into
// U+FFFD.
constexpr int kMaxCode = 0x110000;  // numbers saturate here

// ASCII only, whatever the locale: a byte above 127 ends a tag or attribute name.
bool IsLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsHex(int c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Expects a character that passed IsHex. Setting bit 0x20 folds the case: 'B', 0x42, becomes 0x62
// and gives 1 + 10 = 11.
int HexValue(int c) { return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }
unsigned char Upper(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; }

// The integer of a decimal number when the whole text is one, rounded and
// held within the 32-bit range.
bool WholeNumber(const std::string& s, std::int32_t& value) {
  // value is written only on success, so a caller can keep a default. "12.5" gives 13 and "1e3"
  // gives 1000, while "12px" fails because strtod stops early.
  if (s.empty()) return false;
  const char* begin = s.c_str();
  char* end = nullptr;
  const double d = std::strtod(begin, &end);
  if (end != begin + s.size() || std::isnan(d)) return false;
  // Only plain decimal notation: no hex, no "inf".
  for (char c : s)
    if (!(IsDigit(c) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E')) return false;
  // The limits are tested on the double, since converting one that is out of range to an integer
  // is undefined. "1e999" is infinite here and ends as 2147483647.
  const double r = std::round(d);
  value = r >= 2147483647.0 ? 2147483647 : r <= -2147483648.0 ? std::int32_t(-2147483647 - 1) : std::int32_t(r);
  return true;
}

}  // namespace

void AppendCodePoint(int code, int sourceIndex, TokenObj& into) {
  if (code < 0 || code >= kMaxCode || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
  if (code > 0xFFFF) {
    // 0x1F600 leaves 0xF600, whose upper bits give 0xD83D and whose lower ten give 0xDE00. Both
    // halves carry the same source index.
    code -= 0x10000;
    into.AddChar(static_cast<char16_t>(0xD800 + (code >> 10)), sourceIndex);
    into.AddChar(static_cast<char16_t>(0xDC00 + (code & 0x3FF)), sourceIndex);
  } else {
    into.AddChar(static_cast<char16_t>(code), sourceIndex);
  }
}

THtmlTokenizer::THtmlTokenizer() = default;

void THtmlTokenizer::Start(std::string text) {
  const size_t zero = text.find('\0');
  // A zero in Ch stands for the end of the page, so the text must not hold one itself.
  if (zero != std::string::npos) text.resize(zero);
  text_ = std::move(text);
  Rewind();
  PrePass = false;
  NoComments = false;
  inComment_ = false;
  Sy = sy::Eof;
  HeaderLevel = 0;
  Attributes.Clear();
  Buffer.Clear();
}

// Also drops included text that is still waiting. Sy, Attributes, Buffer and PrePass keep their
// values.
void THtmlTokenizer::Rewind() {
  pos_ = 0;
  mode_ = 1;
  inc_.clear();
  incPos_ = 0;
  SIndex = -1;
  lineEnd_ = 0;
  sinceProgress_ = 0;
  Ch = LCh = 0;
}

int THtmlTokenizer::CodePage() const {
  if (Props && Props->Count() > 0) return Props->Last()->CodePage;
  return 1252;
}

// Looks at the byte after Ch as it stands, with no folding of line ends. Once the included text is
// used up it looks on into the page, just as GetCh will.
int THtmlTokenizer::PeekRaw() const {
  if (mode_ == 2 && incPos_ < inc_.size()) return static_cast<unsigned char>(inc_[incPos_]);
  return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : 0;
}

void THtmlTokenizer::GetCh() {
  for (;;) {
    int raw;
    if (mode_ == 2 && incPos_ >= inc_.size()) {
      mode_ = 1;
      inc_.clear();
      incPos_ = 0;
    }
    if (mode_ == 2) {
      raw = static_cast<unsigned char>(inc_[incPos_++]);
    } else if (pos_ >= text_.size()) {
      raw = 0;
    } else {
      raw = static_cast<unsigned char>(text_[pos_++]);
      // Counts page bytes only, so characters from included text carry the index of the last page
      // byte read.
      ++SIndex;
      // Reports once every 4096 page bytes. In a text of 40960 bytes the first report has SIndex
      // 4095 and, with a base of 75, gives 7.
      if (++sinceProgress_ >= 4096) {
        sinceProgress_ = 0;
        if (!PrePass && Progress && Doc && !text_.empty())
          Progress(static_cast<int>(static_cast<long long>(SIndex) * ProgressBase / static_cast<long long>(text_.size())));
      }
    }
    // lineEnd_ is 1 after a CR and 2 after an LF. The opposite half of a pair is dropped, so CR LF
    // gives a single 13, while LF LF still gives two.
    if ((raw == 10 && lineEnd_ == 1) || (raw == 13 && lineEnd_ == 2)) {
      lineEnd_ = 0;
      continue;
    }
    if (raw == 13) {
      lineEnd_ = 1;
    } else if (raw == 10) {
      lineEnd_ = 2;
      raw = 13;
    } else {
      lineEnd_ = 0;
      if (raw == 9) raw = ' ';
    }
    Ch = static_cast<unsigned char>(raw);
    LCh = Upper(Ch);
    // The flag is cleared before the throw so that a later read at the end returns 0 and does not
    // throw again.
    if (Ch == 0 && inComment_) {
      inComment_ = false;
      throw EParseError("Open Comment at End of HTML File");
    }
    return;
  }
}

void THtmlTokenizer::SkipCommentRest() {
  // Moves off the second "-" of "<!--", which must not count towards the closing dashes.
  GetCh();
  SkipToCommentEnd();
}

// From the current character on to a "-" followed by one or more "-",
// blanks or line ends, an optional "!" and ">".
void THtmlTokenizer::SkipToCommentEnd() {
  inComment_ = true;
  for (;;) {
    // GetCh throws by itself at the end, but Ch can already be 0 on entry, when a comment inside
    // an include parameter had cleared inComment_.
    if (Ch == 0) {
      inComment_ = false;
      throw EParseError("Open Comment at End of HTML File");
    }
    if (Ch == '-') {
      GetCh();
      if (Ch != '-') continue;
      while (Ch == '-') GetCh();
      while (Ch == ' ' || Ch == 13) GetCh();
      if (Ch == '!') GetCh();
      if (Ch == '>') break;
      // Dashes without ">" behind them are comment text: in "a -- b -->" the search goes on from
      // b.
      continue;
    }
    GetCh();
  }
  inComment_ = false;
}

void THtmlTokenizer::NextChar() {
  for (;;) {
    GetCh();
    // "<" alone does not tell, so the next raw byte is checked before "<" is given up. With
    // NoComments set, "<!--" comes through as ordinary characters.
    if (NoComments || Ch != '<' || PeekRaw() != '!') return;
    GetCh();  // "!"
    inComment_ = true;
    GetCh();
    bool dashes = false;
    if (Ch == '-') {
      GetCh();
      dashes = Ch == '-';
    }
    if (!dashes) {
      while (Ch != '>') {  // a declaration
        if (Ch == 0) {
          inComment_ = false;
          throw EParseError("Open Comment at End of HTML File");
        }
        GetCh();
      }
      inComment_ = false;
      // Goes round again, because another comment may follow directly and the caller needs the
      // first character after them.
      continue;
    }
    if (Include && PeekRaw() == '#') ReadIncludeDirective();
    else SkipCommentRest();
  }
}

// Reads with GetCh and leaves inComment_ set, so a page that ends within the directive throws.
void THtmlTokenizer::ReadIncludeDirective() {
  GetCh();  // "#"
  GetCh();
  std::string name;
  while (IsLetter(Ch) || IsDigit(Ch) || Ch == '_') {
    name += static_cast<char>(Ch);
    GetCh();
  }
  std::vector<std::string> params;
  for (;;) {
    while (Ch == ' ' || Ch == 13) GetCh();
    if (!IsLetter(Ch)) break;
    std::string pname;
    while (IsLetter(Ch) || IsDigit(Ch) || Ch == '_') {
      pname += static_cast<char>(Ch);
      GetCh();
    }
    while (Ch == ' ') GetCh();
    std::string value;
    if (Ch == '=') {
      GetCh();
      while (Ch == ' ') GetCh();
      if (Ch == '"' || Ch == '\'') {
        const unsigned char q = Ch;
        GetCh();
        while (Ch != q && Ch != 0) {
          if (Ch == '&') {
            DecodeCharReference(0, value);
            inComment_ = true;  // a comment inside the value has ended its own
            continue;
          }
          value += Ch == 13 ? ' ' : static_cast<char>(Ch);
          GetCh();
        }
        if (Ch == q) GetCh();
      } else {
        // "-" ends an unquoted value, so that "-->" right behind it still closes the directive. A
        // value with a dash needs quotes.
        while (Ch != ' ' && Ch != 13 && Ch != '-' && Ch != '>' && Ch != 0) {
          value += static_cast<char>(Ch);
          GetCh();
        }
      }
    }
    params.push_back(pname + "=" + value);
  }
  // The closing ">" must be consumed before the included text is put in, as reading goes on from
  // there.
  SkipToCommentEnd();
  const std::string included = Include(name, params);
  if (!included.empty()) {
    // For a directive within included text, the unread rest is put behind the new text and is read
    // after it.
    std::string rest = mode_ == 2 ? inc_.substr(incPos_) : std::string();
    inc_ = included + rest;
    incPos_ = 0;
    mode_ = 2;
  }
}

// s has to be in lower case, since only the text's side is folded. While included text is left, it
// alone is compared, and a match does not run on into the page.
bool THtmlTokenizer::LookingAtNoCase(std::string_view s) const {
  const std::string& src = (mode_ == 2 && incPos_ < inc_.size()) ? inc_ : text_;
  const size_t at = (mode_ == 2 && incPos_ < inc_.size()) ? incPos_ : pos_;
  if (src.size() - at < s.size()) return false;
  for (size_t k = 0; k < s.size(); ++k) {
    const char c = src[at + k];
    if (((c >= 'A' && c <= 'Z') ? c + 32 : c) != s[k]) return false;
  }
  return true;
}

void THtmlTokenizer::SkipWhite() {
  while (Ch == ' ' || Ch == 13) NextChar();
}

void THtmlTokenizer::NextSymbol() {
  // Attributes is not cleared here; those of the last tag stay until ReadTag reads another.
  Buffer.Clear();
  if (Ch == 0) {
    Sy = sy::Eof;
    return;
  }
  if (LCh == '<') {
    ReadTag();
    return;
  }
  if (Ch >= 9) {
    ReadTextRun();
    return;
  }
  // Only 1 to 8 get this far. Tabs and line feeds have become blanks and 13 in GetCh.
  throw EParseError("Not an HTML or Text document");
}

void THtmlTokenizer::ReadTag() {
  TagIndex = SIndex;
  NextChar();
  bool endTag = false;
  if (Ch == '/') {
    endTag = true;
    NextChar();
  } else if (!IsLetter(Ch)) {
    // "<" before anything but a letter or "/" is text, as in "a < b". It forms a run of its own,
    // and the next symbol starts at Ch.
    Sy = sy::Text;
    Buffer.AddChar(u'<', TagIndex);
    return;
  }
  std::string name;
  while (IsLetter(Ch)) {
    if (name.size() < 255) name += static_cast<char>(LCh);
    NextChar();
  }
  TSymbol start = 0, end = 0;
  // The bool must decide, as start 0 is HTML. An end tag without an end symbol, such as "</br>",
  // becomes Unknown.
  if (!LookupTag(name, start, end)) Sy = sy::Unknown;
  else if (!endTag) Sy = start;
  else Sy = end != 0 ? end : sy::Unknown;
  SkipWhite();
  HeaderLevel = 0;
  // A digit ends the name, so "<h2>" gives H with '2' waiting in Ch, and HeaderLevel becomes 2.
  if ((Sy == sy::H || Sy == sy::EndH) && Ch >= '1' && Ch <= '6') {
    HeaderLevel = Ch - '0';
    NextChar();
  }
  Attributes.Clear();
  while (ReadAttribute()) {
  }
  while (Ch != '>' && Ch != 0) NextChar();
  // For SCRIPT and STYLE the ">" stays in Ch. The caller can then set NoComments before the body
  // is read; otherwise a "<!--" at its start would be skipped.
  if (Sy != sy::Script && Sy != sy::Style && Ch != 0) NextChar();
}

bool THtmlTokenizer::ReadAttribute() {
  SkipWhite();
  if (!IsLetter(Ch)) return false;
  std::string name;
  while (IsLetter(Ch) || IsDigit(Ch) || Ch == '-') {
    if (name.size() < 255) name += static_cast<char>(LCh);
    NextChar();
  }
  const TSymbol which = LookupAttribute(name);
  // BORDER without a value counts as 1. A quoted value starts from 0 again below, so BORDER=""
  // gives 0.
  std::int32_t value = which == sy::Border ? 1 : 0;
  std::string text;
  SkipWhite();
  if (Ch == '=') {
    NextChar();
    SkipWhite();
    const int cp = CodePage();
    if (Ch == '"' || Ch == '\'') {
      const unsigned char q = Ch;
      NextChar();
      while (Ch != q && Ch != 0) {
        // A line end inside quotes is dropped, not turned into a blank.
        if (Ch == 13) {
          NextChar();
        } else if (Ch == '&') {
          DecodeCharReference(cp, text);
        } else {
          text += static_cast<char>(Ch);
          NextChar();
        }
      }
      if (Ch == q) NextChar();
      std::string t = TrimCtl(text);
      // Only the copy loses its "%". WIDTH="50%" gives value 50 and text "50%", the same as the
      // unquoted form.
      if (!t.empty() && t.back() == '%') t.pop_back();
      value = 0;
      if (!t.empty() && (t[0] == '+' || t[0] == '-' || t[0] == '.' || IsDigit(t[0]))) {
        std::int32_t v;
        if (WholeNumber(t, v)) value = v;
      }
    } else if (Ch == '+' || Ch == '-' || IsDigit(Ch)) {
      while (Ch != 0 && Ch != ' ' && Ch != 13 && Ch != '%' && Ch != '>') {
        if (Ch == '&') {
          DecodeCharReference(cp, text);
        } else {
          text += static_cast<char>(Ch);
          NextChar();
        }
      }
      SkipWhite();
      std::int32_t v;
      if (WholeNumber(text, v)) value = v;
      if (Ch == '%') {
        text += '%';
        NextChar();
      }
    } else {
      while (Ch != 0 && Ch != ' ' && Ch != 13 && Ch != '>') {
        if (Ch == '&') {
          DecodeCharReference(cp, text);
        } else {
          text += static_cast<char>(Ch);
          NextChar();
        }
      }
    }
  }
  // Skipped in the pre-pass, so that pass registers no IDs. SIndex already stands past the value
  // here.
  if (which == sy::ID && !text.empty() && !PrePass && Doc) Doc->AddIDAtPosition(LowerAscii(text), SIndex);
  Attributes.Add(std::make_unique<TAttribute>(which, value, name, text));
  return true;
}

bool THtmlTokenizer::ReadReference(bool inAttribute, int& code, bool& numeric, std::string& raw,
                                   std::vector<int>& rawIdx) {
  // Keeps each character with its source index, so that a failed reference can be handed back as
  // plain text.
  auto take = [&] {
    raw += static_cast<char>(Ch);
    rawIdx.push_back(SIndex);
    NextChar();
  };
  numeric = false;
  take();  // "&"
  if (Ch == '#') {
    take();
    bool hex = false;
    if (Ch == 'x' || Ch == 'X') {
      hex = true;
      take();
    }
    if (!(hex ? IsHex(Ch) : IsDigit(Ch))) return false;
    int n = 0;
    while (hex ? IsHex(Ch) : IsDigit(Ch)) {
      n = hex ? n * 16 + HexValue(Ch) : n * 10 + (Ch - '0');
      // Held down after each digit, so n * 16 + 15 stays within an int however long the number is.
      if (n > kMaxCode) n = kMaxCode;
      NextChar();
    }
    if (Ch == ';') NextChar();
    code = n;
    numeric = true;
    return true;
  }
  if (!IsLetter(Ch) && !IsDigit(Ch)) return false;
  std::string name;
  while ((IsLetter(Ch) || IsDigit(Ch)) && name.size() < 11) {
    name += static_cast<char>(Ch);
    take();
  }
  int c;
  if (!LookupEntity(name, c)) return false;
  // Protects addresses with parameters: in "?a=1&sub=2" the name sub means 8834 but has no ";", so
  // "&sub" stays as written.
  if (inAttribute && Ch != ';' && c > 255) return false;
  if (Ch == ';') NextChar();
  code = c;
  return true;
}

void THtmlTokenizer::DecodeCharReference(int codePage, std::string& out) {
  int code = 0;
  bool numeric;
  std::string raw;
  std::vector<int> idx;
  if (!ReadReference(true, code, numeric, raw, idx)) {
    out += raw;
    return;
  }
  if (code == 9) {
    out += ' ';
  } else if (code < 32) {
    out += '?';
  } else if (numeric && code < 256 && codePage != 65001) {
    // Stored as a byte of the page's code page and not converted from Unicode. In code page 65001,
    // UTF-8, such a byte would not be a whole character above 127, so the code is encoded below.
    out += static_cast<char>(code);
  } else {
    TokenObj t;
    AppendCodePoint(code, 0, t);
    out += WideToMultibyte(codePage, QString(reinterpret_cast<const QChar*>(t.C.data()), t.Leng)).substr(0, 11);
  }
}

void THtmlTokenizer::ReadTextReference(TCharCollection& pending, int codePage, TokenObj& into) {
  // Whatever the reference yields is placed at the index of its "&".
  const int at = SIndex;
  int code = 0;
  bool numeric;
  std::string raw;
  std::vector<int> idx;
  if (!ReadReference(false, code, numeric, raw, idx)) {
    for (size_t k = 0; k < raw.size(); ++k) pending.Add(raw[k], idx[k]);
    return;
  }
  if (code == 9) {
    pending.Add(' ', at);
  } else if (code < 32) {
    pending.Add('?', at);
  } else if (numeric && code < 256 && codePage != 65001) {
    pending.Add(static_cast<char>(code), at);
  } else {
    if (pending.Size > 0) {
      // The waiting bytes come before this character, so they must be converted into the buffer
      // first to keep the order.
      into.AddString(pending, codePage);
      pending.Clear();
    }
    AppendCodePoint(code, at, into);
  }
}

void THtmlTokenizer::ReadTextRun() {
  Sy = sy::Text;
  const int cp = CodePage();
  pending_.Clear();
  while (Ch >= 9 && Ch != '<') {
    if (Ch == '&') {
      ReadTextReference(pending_, cp, Buffer);
    } else if (Ch == ' ' || Ch == 13) {
      // A run of blanks and line ends gives one blank at the index of the first. NextChar skips
      // comments, so blanks on both sides of a comment merge too.
      pending_.Add(' ', SIndex);
      while (Ch == ' ' || Ch == 13) NextChar();
    } else {
      // At least the character in hand is taken, so that no character the
      // tests above let through can hold the loop where it is.
      do {
        pending_.Add(static_cast<char>(Ch), SIndex);
        NextChar();
      } while (Ch >= 11 && Ch != 13 && Ch != ' ' && Ch != '&' && Ch != '<');
    }
  }
  // Bytes are gathered and converted together, so a multi-byte character is not split; the last
  // batch is still waiting here.
  if (pending_.Size > 0) Buffer.AddString(pending_, cp);
  pending_.Clear();
}
