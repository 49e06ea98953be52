/*
 * Checks the conversion between the single-byte code pages 1250, 1251 and 1252 and UTF-16 text,
 * over all 256 byte values and at chosen letters. A byte the page leaves undefined maps to the
 * code point of the same number, so arbitrary bytes survive the round trip. A character the page
 * lacks is reported through the lossless flag.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage, EveryByteRoundTripsInEachCodePage) {
  for (int cp : {1250, 1251, 1252}) {
    std::string all;
    // The counter is an int: an unsigned char would wrap before 256 and never end the loop.
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const QString text = platform::ToUnicode(all, cp);
    ASSERT_EQ(text.size(), 256) << cp;
    bool lossless = false;
    EXPECT_EQ(platform::FromUnicode(text, cp, &lossless), all) << cp;
    EXPECT_TRUE(lossless) << cp;
  }
}

TEST(CodePage, KnownLettersAndUndefinedBytes) {
  struct Case { int cp; unsigned char byte; char16_t unicode; };
  const Case cases[] = {
      {1250, 0xB9, u'ą'}, {1250, 0xA5, u'Ą'}, {1250, 0x9C, u'ś'}, {1250, 0x8C, u'Ś'}, {1250, 0xB3, u'ł'},
      {1250, 0xBF, u'ż'}, {1250, 0x9F, u'ź'}, {1250, 0xF1, u'ń'}, {1250, 0xE6, u'ć'}, {1250, 0xEA, u'ę'},
      {1250, 0xF3, u'ó'}, {1250, 0x80, u'€'}, {1250, 0x81, 0x0081}, {1250, 0x98, 0x0098},
      {1252, 0xE9, u'é'}, {1252, 0xE7, u'ç'}, {1252, 0x9C, u'œ'}, {1252, 0x81, 0x0081}, {1252, 0x8D, 0x008D},
      {1252, 0x8F, 0x008F}, {1252, 0x90, 0x0090}, {1252, 0x9D, 0x009D},
      {1251, 0xC0, u'А'}, {1251, 0xFF, u'я'}, {1251, 0xA8, u'Ё'}, {1251, 0xB8, u'ё'}, {1251, 0x98, 0x0098},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::ByteToUnicode(c.byte, c.cp), c.unicode) << c.cp << " byte " << int(c.byte);
}

TEST(CodePage, CharsetPicksCodePage) {
  EXPECT_EQ(platform::CodePageForCharset(238), 1250);
  EXPECT_EQ(platform::CodePageForCharset(204), 1251);
  EXPECT_EQ(platform::CodePageForCharset(0), 1252);
}

TEST(CodePage, UnmappableCharacterIsReported) {
  // Starts true so that only the call can clear it. The Ж becomes a single '?', so its neighbours
  // keep their places.
  bool lossless = true;
  EXPECT_EQ(platform::FromUnicode(QStringLiteral("aЖb"), 1250, &lossless), "a?b");
  EXPECT_FALSE(lossless);
}

TEST(CodePage, CaseFoldingOfAccentedLetters) {
  // Folding needs the page's own letter pairs: in 1250 Ą is 0xA5 and ą is 0xB9, 0x14 apart, not
  // ASCII's 0x20.
  EXPECT_EQ(platform::ToLower(platform::UiBytes("ŻÓŁW ĄĘ"), 1250), platform::UiBytes("żółw ąę"));
  EXPECT_EQ(platform::ToUpper(platform::FromUnicode(QStringLiteral("привет"), 1251), 1251),
            platform::FromUnicode(QStringLiteral("ПРИВЕТ"), 1251));
}

}  // namespace
