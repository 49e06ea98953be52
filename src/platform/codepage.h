// 8-bit code-page text <-> Unicode, by our own tables (never the locale).
#pragma once
#include <QString>
#include <string>
#include <string_view>

namespace platform {

// Windows font character set -> code page: 238 -> 1250, 204 -> 1251,
// 0 (and anything else) -> 1252.
int CodePageForCharset(int charset);
// The Central European character set (code page 1250): the interface's,
// and the textbook's pages'.
constexpr int CentralEuropeanCharset = 238;

// One byte to its UTF-16 unit in code page 1250, 1251 or 1252.
// Any other code page is taken as 1250.
char16_t ByteToUnicode(unsigned char byte, int codePage);

// Bytes to text; every byte gives exactly one UTF-16 unit.
QString ToUnicode(std::string_view bytes, int codePage);

// Text to bytes. A character the code page cannot hold becomes '?', and
// *lossless (when given) is set to false.
std::string FromUnicode(const QString& text, int codePage, bool* lossless = nullptr);

// Convenience for the interface text, which is always in code page 1250.
inline QString Ui(std::string_view bytes) { return ToUnicode(bytes, 1250); }
// Polish text written in the source is UTF-8 and spelt u8"..." (or u"...",
// or inside QStringLiteral): its type then keeps it from ever being read as
// code-page bytes. It reaches Qt through QString::fromUtf8 or Text, and the
// interface bytes through UiBytes.
std::string UiBytes(std::u8string_view text);
inline QString Text(std::u8string_view text) {
  return QString::fromUtf8(reinterpret_cast<const char*>(text.data()), static_cast<qsizetype>(text.size()));
}
// The bytes of such a text, for a plain string of UTF-8 (an error's text).
inline std::string Utf8Bytes(std::u8string_view text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}
// UTF-8 held in a plain string (a test's literal, a built text) to
// interface bytes.
std::string UiBytes(std::string_view utf8);
// A name as the file system gives it (UTF-8) in code page `codePage`. A name
// that is not UTF-8 at all stays as its bytes; *lossless (when given) is
// false for it and for a name with characters the code page cannot hold.
std::string DiskNameInCodePage(std::string_view diskName, int codePage, bool* lossless = nullptr);

// Letter-case helpers for code-page bytes (ASCII and the accented letters).
char ToLowerByte(char c, int codePage);
char ToUpperByte(char c, int codePage);
std::string ToLower(std::string_view s, int codePage);
std::string ToUpper(std::string_view s, int codePage);

}  // namespace platform
