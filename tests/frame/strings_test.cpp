/*
 * Pins down the edge cases of the text helpers: positions count from 1, and a failed search gives
 * -1 rather than 0. The number readers either take the whole text or throw EConvertError, apart
 * from the variants that return a default, and cutting and padding accept out-of-range arguments
 * without an error.
 */
#include "frame/strings.h"
#include "platform/exception.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(PosSearch, AbsenceIsMinusOne) {
  const std::string t = "a=b=c";  // "=" at 2 and 4
  EXPECT_EQ(PosFrom(1, t, "="), 2);
  // The start position itself is searched, so starting on a match finds it again.
  EXPECT_EQ(PosFrom(2, t, "="), 2);
  EXPECT_EQ(PosFrom(3, t, "="), 4);
  EXPECT_EQ(PosFrom(5, t, "="), -1);
  // A start outside 1 to 5 finds nothing; it is not moved to the nearest end.
  EXPECT_EQ(PosFrom(0, t, "="), -1);
  EXPECT_EQ(PosFrom(-3, t, "="), -1);
  EXPECT_EQ(PosFrom(6, t, "="), -1);
  EXPECT_EQ(PosFrom(1, "", "="), -1);
  EXPECT_EQ(PosFrom(1, t, ""), -1);
  EXPECT_EQ(PosFrom(4, t, "=c"), 4);
  EXPECT_EQ(PosFrom(5, t, "c="), -1);  // a pattern running past the end

  EXPECT_EQ(PosEx(0, t, "="), 1);  // whole text, position minus one
  EXPECT_EQ(PosEx(0, t, "#"), -1);
  EXPECT_EQ(PosEx(0, "=x", "="), 0);
  // From 1 on the result is the plain position: the sign that gave 1 above gives 2 here.
  EXPECT_EQ(PosEx(1, t, "="), 2);
  EXPECT_EQ(PosEx(3, t, "="), 4);
  EXPECT_EQ(PosEx(-1, t, "="), -1);
}

TEST(FirstWordAndPadding, EdgeCases) {
  EXPECT_EQ(FirstWord("dom i ogród"), "dom");
  EXPECT_EQ(FirstWord(" dom"), "");
  EXPECT_EQ(FirstWord("dom"), "dom");
  EXPECT_EQ(FirstWord(""), "");

  EXPECT_EQ(ZeroPad(5, 7), "00007");
  // The width is a minimum, so a longer number is not cut.
  EXPECT_EQ(ZeroPad(2, 123), "123");
  EXPECT_EQ(ZeroPad(3, 0), "000");
  EXPECT_EQ(ZeroPad(0, 42), "42");
}

TEST(NumberReading, IntegersAsTheFileReadersTakeThem) {
  EXPECT_EQ(StrToIntOrZero(""), 0);
  EXPECT_EQ(StrToIntOrZero("   "), 0);
  EXPECT_EQ(StrToIntOrZero(" 42 "), 42);
  EXPECT_EQ(StrToIntOrZero("-7"), -7);
  // Only blank text counts as zero; anything else that is no number still throws.
  EXPECT_THROW(StrToIntOrZero("x"), EConvertError);
  EXPECT_THROW(StrToIntOrZero("1 2"), EConvertError);

  EXPECT_EQ(StrToInt("  12"), 12);
  EXPECT_EQ(StrToInt("+3"), 3);
  // A dollar sign starts a hexadecimal number: 1 * 16 + 15 = 31.
  EXPECT_EQ(StrToInt("$1F"), 31);
  EXPECT_EQ(StrToInt("2147483647"), INT_MAX);
  EXPECT_EQ(StrToInt("-2147483648"), INT_MIN);
  // Blanks are accepted before the number but not after it, so "12 " is refused.
  for (const char* bad : {"", " ", "12 ", "1a", "-", "+", "$", "$G", "2147483648", "-2147483649",
                          "99999999999999999999"}) {
    EXPECT_THROW(StrToInt(bad), EConvertError) << "'" << bad << "'";
    EXPECT_EQ(StrToIntDef(bad, -5), -5) << "'" << bad << "'";
  }
  EXPECT_EQ(StrToIntDef("8", -5), 8);
}

TEST(NumberReading, DecimalsUseThePointOnly) {
  EXPECT_DOUBLE_EQ(StrToFloat("1.2"), 1.2);
  EXPECT_DOUBLE_EQ(StrToFloat(" 4 "), 4.0);
  EXPECT_DOUBLE_EQ(StrToFloat("-0.5"), -0.5);
  EXPECT_DOUBLE_EQ(StrToFloat("+2.5"), 2.5);
  EXPECT_DOUBLE_EQ(StrToFloat("1e1"), 10.0);
  for (const char* bad : {"7,5", "", "abc", "1.2.3", "1.5x", "nan", "inf", "-infinity", "1e999", "+", "+-1"})
    EXPECT_THROW(StrToFloat(bad), EConvertError) << bad;
}

TEST(TrimAndCopy, BytesBelowBlankAndClamping) {
  EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(TrimLeft("  a "), "a ");
  EXPECT_EQ(TrimRight("  a "), "  a");
  // Code-page letters (bytes above 127) are never taken for blanks.
  EXPECT_EQ(Trim("\xB9\xEA"), "\xB9\xEA");

  EXPECT_EQ(Copy("abcdef", 2, 3), "bcd");
  EXPECT_EQ(Copy("abcdef", 5, 10), "ef");
  // A start of 0 is taken as 1 and the count stays whole, hence two letters.
  EXPECT_EQ(Copy("abcdef", 0, 2), "ab");
  EXPECT_EQ(Copy("abcdef", 7, 1), "");
  EXPECT_EQ(Copy("abcdef", 2, 0), "");
  EXPECT_EQ(Copy("abcdef", 2, -3), "");
}

TEST(LineErrors, NameFileAndLine) {
  EXPECT_EQ(LineErrorText("teksty.txt", 12, "bad"), "teksty.txt, line 12: bad");
}

}  // namespace
