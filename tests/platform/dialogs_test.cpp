/*
 * Checks the two steps that make text fit for a message box. MessageText turns bytes into a
 * QString, reading valid UTF-8 and spelling out other bytes and control characters as \xNN.
 * CutLongRuns then shortens over-long stretches without white space, and ShowMessage applies that
 * cut itself, so callers may pass text of any shape. The tests catch the shown messages instead of
 * opening a box.
 */
#include "platform/dialogs.h"

#include "support/testsupport.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageText, Utf8IsReadRawBytesAndControlsAreEscaped) {
  struct Case {
    std::string bytes;
    const char* shown;
  };
  // A line feed passes through while NUL, escape and DEL are spelled out. The explicit length 5
  // keeps the bytes after the NUL, where a plain literal would end. Bad UTF-8 is escaped byte by
  // byte, so a sequence cut short such as E2 80 gives two escapes and no replacement character.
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
  // The ellipsis comes on top of the limit: 300 characters become kMessageRunLimit of them plus
  // one, and the words on either side are untouched.
  EXPECT_EQ(cut, QStringLiteral("short words ") + QString(platform::kMessageRunLimit, QLatin1Char('x')) +
                     QChar(0x2026) + QStringLiteral(" end"));
  // Long texts of short words stay whole: the box wraps them.
  QString prose;
  for (int i = 0; i < 100; ++i) prose += QStringLiteral("słowo ");
  EXPECT_EQ(platform::CutLongRuns(prose), prose);

  // The catcher has to exist before ShowMessage is called, since the text is read back from its
  // list.
  testing_support::MessageCatcher catcher;
  platform::ShowMessage(longRun);
  ASSERT_EQ(catcher.messages.size(), 1u);
  EXPECT_EQ(catcher.messages[0].text.size(), platform::kMessageRunLimit + 1);
}

// A run that names a file keeps the name: a path in slashes stays whole
// (the box breaks it after its slashes), one the box cannot break keeps
// its start and its end; any other over-long run keeps its start.
TEST(MessageText, AFilesNameKeepsWhatNamesTheFileAndOtherLongRunsAreCut) {
  const QString x90(90, QLatin1Char('x')), a95(95, QLatin1Char('a')), e = QChar(0x2026);
  QString emoji;
  // Five of these after 89 letters make a run of 99 units, and the limit of 90 falls between the
  // two halves of the first one.
  for (int i = 0; i < 5; ++i) emoji += QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units each
  const QString deep = QStringLiteral(
      "/home/learner-with-a-long-name/Dokumenty/Programy/Lexavo/kurs-angielski-2026/program/Ikony/Anuluj.bmp");
  struct Case {
    const char* what;
    QString text, shown;
  };
  // The limit is 90 UTF-16 units. A run that names no file keeps its first 90: the damaged line
  // has 9 units of quote and escapes, so 81 letters follow, although it holds backslashes. A
  // file's name that must be cut keeps 30 units, the ellipsis and the last 60: "/home/ala/" is 10,
  // so 20 letters stay in front, and "/Anuluj.bmp" is 11, so 49 stay behind. A cut never splits a
  // surrogate pair, so the emoji case stops at 89. The deep path has 101 units and stays whole
  // because its slashes offer places to break.
  const Case cases[] = {
      {"a deep path", QStringLiteral("Nie można otworzyć obrazka: ") + deep,
       QStringLiteral("Nie można otworzyć obrazka: ") + deep},
      {"a deep path and more words", deep + QStringLiteral(" (brak)"), deep + QStringLiteral(" (brak)")},
      {"a path in slashes, then backslashes",
       QStringLiteral("Nie ma pliku: /home/learner-with-a-long-name/Dokumenty/Programy/Lexavo/kurs/On_CD\\Dialogi\\"
                      "D01_04.wav"),
       QStringLiteral("Nie ma pliku: /home/learner-with-a-long-name/Dokumenty/Programy/Lexavo/kurs/On_CD\\Dialogi\\"
                      "D01_04.wav")},
      {"a path in backslashes",
       QStringLiteral("Nie ma pliku: C:\\Dokumenty\\Programy\\Lexavo\\kurs-angielski-2026\\program\\On_CD\\Dialogi\\"
                      "Lekcja_pierwsza\\D01_04.wav"),
       QStringLiteral("Nie ma pliku: C:\\Dokumenty\\Programy\\Lexavo\\k") + e +
           QStringLiteral("ielski-2026\\program\\On_CD\\Dialogi\\Lekcja_pierwsza\\D01_04.wav")},
      {"a folder's name over-long", QStringLiteral("/home/ala/") + a95 + QStringLiteral("/Anuluj.bmp"),
       QStringLiteral("/home/ala/") + QString(20, QLatin1Char('a')) + e + QString(49, QLatin1Char('a')) +
           QStringLiteral("/Anuluj.bmp")},
      {"a long run that names no file", QStringLiteral("linia: ") + x90 + QStringLiteral("yyy koniec"),
       QStringLiteral("linia: ") + x90 + e + QStringLiteral(" koniec")},
      {"a damaged line's bytes", QStringLiteral("'\\x01\\xFF") + QString(200, QChar(0x142)),
       QStringLiteral("'\\x01\\xFF") + QString(81, QChar(0x142)) + e},
      {"a run of 90", x90 + QStringLiteral(" a"), x90 + QStringLiteral(" a")},
      {"a run of 91", x90 + QStringLiteral("z a"), x90 + e + QStringLiteral(" a")},
      {"a path of 91 in backslashes", QStringLiteral("C:\\") + QString(88, QLatin1Char('p')),
       QStringLiteral("C:\\") + QString(27, QLatin1Char('p')) + e + QString(60, QLatin1Char('p'))},
      {"a character of two units at the cut", QString(89, QLatin1Char('x')) + emoji,
       QString(89, QLatin1Char('x')) + e},
      {"tabs and line breaks end runs", x90 + QStringLiteral("\n") + x90 + QStringLiteral("\t") + x90,
       x90 + QStringLiteral("\n") + x90 + QStringLiteral("\t") + x90},
  };
  // Compared as UTF-8 strings so that a mismatch prints as readable text.
  for (const Case& c : cases) EXPECT_EQ(platform::CutLongRuns(c.text).toStdString(), c.shown.toStdString()) << c.what;

  // The box gets the path whole.
  testing_support::MessageCatcher catcher;
  // Goes through ShowMessage to show that its own cut spares the path too, not just a direct call
  // of CutLongRuns.
  platform::ShowMessage(QStringLiteral("Wydruk zapisano w pliku PDF: ") + deep);
  ASSERT_EQ(catcher.messages.size(), 1u);
  EXPECT_TRUE(catcher.messages[0].text.endsWith(deep));
}

}  // namespace
