/*
 * Converts between 8-bit code-page text and Unicode and changes letter case directly on the bytes.
 * Bytes below 0x80 are ASCII in all three code pages; the upper half goes through 128-entry
 * tables, and through reverse maps built from them on first use. The case tables are in turn
 * derived from both directions together with Qt's case rules. The public functions share this
 * constant data and keep no other state, so they can be called in any order.
 */
#include "platform/codepage.h"

#include "platform/codepage_tables.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <unordered_map>

namespace platform {
namespace {

// The table covers bytes 0x80 to 0xFF only, so callers subtract 0x80 from the byte and must handle
// ASCII themselves.
const char16_t* TableFor(int codePage) {
  switch (codePage) {
    case 1251: return tables::kCp1251;
    case 1252: return tables::kCp1252;
    default: return tables::kCp1250;
  }
}

// Reverse maps, built once per code page.
const std::unordered_map<char16_t, unsigned char>& ReverseFor(int codePage) {
  static const auto build = [](const char16_t* t) {
    std::unordered_map<char16_t, unsigned char> m;
    // emplace keeps the first entry, so if a table held the same character twice, the lower byte
    // would be used. ASCII is not in the map, and FromUnicode deals with it before looking here.
    for (int i = 0; i < 128; ++i) m.emplace(t[i], static_cast<unsigned char>(0x80 + i));
    return m;
  };
  static const std::unordered_map<char16_t, unsigned char> r1250 = build(tables::kCp1250);
  static const std::unordered_map<char16_t, unsigned char> r1251 = build(tables::kCp1251);
  static const std::unordered_map<char16_t, unsigned char> r1252 = build(tables::kCp1252);
  switch (codePage) {
    case 1251: return r1251;
    case 1252: return r1252;
    default: return r1250;
  }
}

// One entry for each byte value, so changing case is a plain lookup and never alters the length of
// a text.
struct CaseTables {
  std::array<unsigned char, 256> lower{};
  std::array<unsigned char, 256> upper{};
};

// Takes each byte to Unicode, lets Qt change its case and looks for a byte that holds the result.
// In 1250 the byte 0xA5 (Ą) becomes ą, which is byte 0xB9, so lower[0xA5] is 0xB9.
CaseTables BuildCase(int codePage) {
  CaseTables t;
  const auto& rev = ReverseFor(codePage);
  for (int b = 0; b < 256; ++b) {
    // Each byte starts as its own partner. It stays so when it has no other case or when the code
    // page lacks the other letter, as with µ in 1252, whose capital is a Greek letter.
    t.lower[b] = t.upper[b] = static_cast<unsigned char>(b);
    const QChar ch(ByteToUnicode(static_cast<unsigned char>(b), codePage));
    const char16_t lo = ch.toLower().unicode();
    const char16_t up = ch.toUpper().unicode();
    if (b < 128) {
      if (lo < 128) t.lower[b] = static_cast<unsigned char>(lo);
      if (up < 128) t.upper[b] = static_cast<unsigned char>(up);
      continue;
    }
    if (auto it = rev.find(lo); it != rev.end()) t.lower[b] = it->second;
    else if (lo >= 0xA0 && lo < 0x100 && TableFor(codePage)[lo - 0x80] == lo) t.lower[b] = static_cast<unsigned char>(lo);
    if (auto it = rev.find(up); it != rev.end()) t.upper[b] = it->second;
    else if (up >= 0xA0 && up < 0x100 && TableFor(codePage)[up - 0x80] == up) t.upper[b] = static_cast<unsigned char>(up);
  }
  return t;
}

// All three tables are built on the first call, whichever code page is asked for, and live until
// the program ends. The returned references therefore stay valid.
const CaseTables& CaseFor(int codePage) {
  static const CaseTables c1250 = BuildCase(1250);
  static const CaseTables c1251 = BuildCase(1251);
  static const CaseTables c1252 = BuildCase(1252);
  switch (codePage) {
    case 1251: return c1251;
    case 1252: return c1252;
    default: return c1250;
  }
}

}  // namespace

int CodePageForCharset(int charset) {
  switch (charset) {
    case 238: return 1250;
    case 204: return 1251;
    // An unknown character set gives 1252, whereas an unknown code page passed to the functions
    // below is treated as 1250.
    default: return 1252;
  }
}

char16_t ByteToUnicode(unsigned char byte, int codePage) {
  if (byte < 0x80) return byte;
  return TableFor(codePage)[byte - 0x80];
}

QString ToUnicode(std::string_view bytes, int codePage) {
  const char16_t* t = TableFor(codePage);
  // The string is created at its final length without being filled, which is sound because the
  // loop writes every position: one unit per byte.
  QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* d = out.data();
  for (size_t i = 0; i < bytes.size(); ++i) {
    // char may be signed, so without this cast a byte such as 0xB9 would be negative, pass the
    // ASCII test and never reach the table.
    const auto b = static_cast<unsigned char>(bytes[i]);
    d[i] = QChar(b < 0x80 ? char16_t(b) : t[b - 0x80]);
  }
  return out;
}

std::string FromUnicode(const QString& text, int codePage, bool* lossless) {
  const auto& rev = ReverseFor(codePage);
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  bool ok = true;
  // The loop goes by UTF-16 units, so a character outside the basic plane is a surrogate pair and
  // becomes two question marks.
  for (QChar ch : text) {
    const char16_t u = ch.unicode();
    if (u < 0x80) {
      out.push_back(static_cast<char>(u));
    } else if (auto it = rev.find(u); it != rev.end()) {
      out.push_back(static_cast<char>(it->second));
    } else {
      out.push_back('?');
      ok = false;
    }
  }
  if (lossless) *lossless = ok;
  return out;
}

// No lossless flag is passed on, so a character missing from 1250 turns into '?' without notice to
// the caller.
std::string UiBytes(std::u8string_view text) { return FromUnicode(Text(text), 1250); }

std::string UiBytes(std::string_view utf8) {
  return FromUnicode(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())), 1250);
}

std::string DiskNameInCodePage(std::string_view diskName, int codePage, bool* lossless) {
  // Set first because the ASCII path returns without touching it again. Such names are the same
  // bytes in UTF-8 and in each code page, so they need no conversion.
  if (lossless) *lossless = true;
  if (std::all_of(diskName.begin(), diskName.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return std::string(diskName);
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8(QByteArrayView(diskName.data(), static_cast<qsizetype>(diskName.size())));
  if (utf8.hasError()) {
    // When the decoder reports an error, the original bytes are returned rather than a text with
    // replacement characters, so the name is not altered.
    if (lossless) *lossless = false;
    return std::string(diskName);
  }
  return FromUnicode(text, codePage, lossless);
}

char ToLowerByte(char c, int codePage) {
  // The index is made unsigned first, since a negative char would read before the start of the
  // table.
  return static_cast<char>(CaseFor(codePage).lower[static_cast<unsigned char>(c)]);
}
char ToUpperByte(char c, int codePage) {
  return static_cast<char>(CaseFor(codePage).upper[static_cast<unsigned char>(c)]);
}
std::string ToLower(std::string_view s, int codePage) {
  // The table is fetched once for the whole string, and each byte is then replaced in a copy, so
  // the caller's text stays as it was.
  const auto& t = CaseFor(codePage).lower;
  std::string out(s);
  for (char& c : out) c = static_cast<char>(t[static_cast<unsigned char>(c)]);
  return out;
}
std::string ToUpper(std::string_view s, int codePage) {
  const auto& t = CaseFor(codePage).upper;
  std::string out(s);
  for (char& c : out) c = static_cast<char>(t[static_cast<unsigned char>(c)]);
  return out;
}

}  // namespace platform
