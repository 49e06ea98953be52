/*
 * Searches, cuts, trims and converts byte strings. Positions are 1-based at the interface and
 * shifted to 0-based only for the standard library calls. The integer readers all rest on
 * ParseInt, which reports failure by its result; StrToInt turns that into EConvertError and
 * StrToIntDef into the fallback. No state is kept, and returned strings are copies that outlive
 * the view passed in.
 */
#include "frame/strings.h"

#include "platform/exception.h"
#include "platform/paths.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

int PosFrom(int start, std::string_view text, std::string_view pattern) {
  if (text.empty() || pattern.empty()) return -1;
  if (start < 1 || start > static_cast<int>(text.size())) return -1;
  // For example, start 3 in "a=b=c" searches from offset 2, finds "=" at offset 3 and gives 4.
  const size_t at = text.find(pattern, static_cast<size_t>(start - 1));
  return at == std::string_view::npos ? -1 : static_cast<int>(at) + 1;
}

int PosEx(int start, std::string_view text, std::string_view pattern) {
  if (start == 0) {
    const int p = PosFrom(1, text, pattern);
    // A match at the very first character gives 0 here, so callers must test for a negative
    // result, not for 0.
    return p < 0 ? -1 : p - 1;
  }
  return PosFrom(start, text, pattern);
}

std::string FirstWord(std::string_view text) {
  const size_t blank = text.find(' ');
  return std::string(blank == std::string_view::npos ? text : text.substr(0, blank));
}

std::string ZeroPad(int width, long long n) {
  std::string s = std::to_string(n);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
  return s;
}

std::string Trim(std::string_view s) { return TrimRight(TrimLeft(s)); }

// The cast matters where char is signed: bytes from 0x80 up would be negative, compare below the
// blank and be trimmed away as if they were spaces.
std::string TrimLeft(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
  return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && static_cast<unsigned char>(s[n - 1]) <= ' ') --n;
  return std::string(s.substr(0, n));
}

std::string Copy(std::string_view s, int index, int count) {
  // An index below 1 moves to 1 without shortening count: Copy("abcd", -1, 2) gives "ab". A count
  // past the end is cut by substr.
  if (index < 1) index = 1;
  if (count <= 0 || index > static_cast<int>(s.size())) return {};
  return std::string(s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count)));
}

std::string IntToStr(long long n) { return std::to_string(n); }

namespace {
// Skips leading blanks only; any trailing character, even a blank, makes the text a non-number.
// out is left untouched on failure.
bool ParseInt(std::string_view text, int& out) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string_view t = text.substr(i);
  if (t.empty()) return false;
  bool neg = false;
  if (t[0] == '+' || t[0] == '-') {
    neg = t[0] == '-';
    t.remove_prefix(1);
  }
  long long v = 0;
  if (!t.empty() && t[0] == '$') {  // hexadecimal, as the number reader accepts
    t.remove_prefix(1);
    if (t.empty()) return false;
    for (char c : t) {
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return false;
      v = v * 16 + d;
      // Testing inside the loop keeps v from overflowing on a very long run of digits.
      if (v > 0xFFFFFFFFLL) return false;
    }
    // Eight-digit values with the top bit set wrap to negatives: $FFFFFFFF becomes 4294967295 -
    // 4294967296 = -1.
    if (v > INT_MAX) v -= 0x100000000LL;
  } else {
    if (t.empty()) return false;
    for (char c : t) {
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
      // One more than INT_MAX is let through so that "-2147483648" can be read; without the minus
      // sign the range test at the end refuses it.
      if (v > static_cast<long long>(INT_MAX) + 1) return false;
    }
  }
  if (neg) v = -v;
  if (v > INT_MAX || v < INT_MIN) return false;
  out = static_cast<int>(v);
  return true;
}
}  // namespace

namespace {
// A value quoted in an error's text: a long one is cut, so that the
// message stays readable whatever a damaged line holds.
std::string Quoted(std::string_view text) {
  constexpr size_t kLongest = 40;
  std::string q = "'";
  q.append(text.substr(0, kLongest));
  if (text.size() > kLongest) q += "...";
  q += "'";
  return q;
}
}  // namespace

int StrToInt(std::string_view text) {
  int v = 0;
  if (!ParseInt(text, v)) throw EConvertError(Quoted(text) + " is not a valid integer value");
  return v;
}

int StrToIntDef(std::string_view text, int fallback) {
  int v = 0;
  return ParseInt(text, v) ? v : fallback;
}

int StrToIntOrZero(std::string_view text) {
  // Trimming both ends accepts "12 ", which StrToInt alone refuses.
  const std::string t = Trim(text);
  if (t.empty()) return 0;
  return StrToInt(t);
}

double StrToFloat(std::string_view text) {
  const std::string t = Trim(text);
  if (t.empty() || t.find(',') != std::string::npos)
    throw EConvertError(Quoted(text) + " is not a valid floating point value");
  // A leading "+" is allowed; infinities and NaN are not numbers here.
  const size_t from = t[0] == '+' && t.size() > 1 && t[1] != '-' ? 1 : 0;
  double v = 0;
  // from_chars ignores the locale and takes no leading "+", hence the offset. The end pointer must
  // reach the end of the text, so "1.5x" is refused.
  auto [ptr, ec] = std::from_chars(t.data() + from, t.data() + t.size(), v);
  if (ec != std::errc() || ptr != t.data() + t.size() || !std::isfinite(v))
    throw EConvertError(Quoted(text) + " is not a valid floating point value");
  return v;
}

std::string LineErrorText(std::string_view fileName, std::size_t line, std::string_view what) {
  std::string s = platform::ToSlashes(fileName);
  s += ", line ";
  s += std::to_string(line);
  s += ": ";
  s += what;
  return s;
}
