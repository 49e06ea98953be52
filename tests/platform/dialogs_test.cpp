#include "platform/dialogs.h"

#include "support/testsupport.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageText, Utf8IsReadRawBytesAndControlsAreEscaped) {
  struct Case {
    std::string bytes;
    const char* shown;
  };
  const Case cases[] = {
      {"plik \xc5\xbc\xc3\xb3\xc5\x82w.txt", "plik żółw.txt"},
      {"a\nb", "a\nb"},
      {std::string("x\0y\x1b\x7f", 5), "x\\x00y\\x1B\\x7F"},
      {"\xb3\xb9\xff", "\\xB3\\xB9\\xFF"},                      // code-page bytes, no UTF-8
      {"\xc5", "\\xC5"},                                        // a sequence cut short
      {"\xe2\x80", "\\xE2\\x80"},
      {"\xc0\xaf \xed\xa0\x80", "\\xC0\\xAF \\xED\\xA0\\x80"},  // overlong, surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(platform::MessageText(c.bytes), QString::fromUtf8(c.shown)) << c.shown;
}

TEST(MessageText, EveryShownTextHasItsLongRunsCut) {
  const QString longRun(300, QLatin1Char('x'));
  const QString cut = platform::CutLongRuns(QStringLiteral("short words ") + longRun + QStringLiteral(" end"));
  EXPECT_EQ(cut, QStringLiteral("short words ") + QString(platform::kMessageRunLimit, QLatin1Char('x')) +
                     QChar(0x2026) + QStringLiteral(" end"));
  // Long texts of short words stay whole: the box wraps them.
  QString prose;
  for (int i = 0; i < 100; ++i) prose += QStringLiteral("słowo ");
  EXPECT_EQ(platform::CutLongRuns(prose), prose);

  testing_support::MessageCatcher catcher;
  platform::ShowMessage(longRun);
  ASSERT_EQ(catcher.messages.size(), 1u);
  EXPECT_EQ(catcher.messages[0].text.size(), platform::kMessageRunLimit + 1);
}

}  // namespace
