// Small string routines every loader and screen shares. Text is 8-bit
// code-page bytes; positions are 1-based, and absence is -1.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// 1-based position of the first `pattern` at or after `start`; -1 when
// absent, when text or pattern is empty, or when start is outside 1..length.
int PosFrom(int start, std::string_view text, std::string_view pattern);

// As PosFrom, but start 0 searches the whole text and gives the position
// minus 1 (absent is still -1).
int PosEx(int start, std::string_view text, std::string_view pattern);

// The characters before the first blank; the whole text without a blank.
std::string FirstWord(std::string_view text);

// n in decimal with leading zeros up to `width` characters.
std::string ZeroPad(int width, long long n);

// 0 for an empty (trimmed) text, else its integer value; a non-number
// throws EConvertError.
int StrToIntOrZero(std::string_view text);

// The integer value of a text (leading blanks allowed, as the reader of
// numbers in files does); throws EConvertError for a non-number or a value
// outside the int range.
int StrToInt(std::string_view text);
// As StrToInt, but gives `fallback` instead of throwing.
int StrToIntDef(std::string_view text, int fallback);
// A decimal with "." as the separator; throws EConvertError.
double StrToFloat(std::string_view text);

// Removes bytes <= ' ' at both ends / at the start / at the end.
std::string Trim(std::string_view s);
// Trim on a view, without a copy (the loaders' hot paths use it).
[[gnu::always_inline]] inline std::string_view TrimView(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string_view(s.data() + b, e - b);
}
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// 1-based substring, clamped to the text (Copy(s, index, count)).
std::string Copy(std::string_view s, int index, int count);

std::string IntToStr(long long n);

// "<file>, line <n>: <what>": the text of an error about one line of a file.
std::string LineErrorText(std::string_view fileName, std::size_t line, std::string_view what);
