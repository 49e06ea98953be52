/*
 * Checks the decoding of typed escapes, the token scanner, the drawing of tagged text and the
 * search for running programs. Drawing is tested by rendering into white images and measuring the
 * dark pixels, so the checks compare positions and amounts of ink instead of stored pictures. The
 * scanner keeps its text and position between calls, so SetScanText must come before NextToken.
 * InstallLanguage and CourseCharset are globals, and the tests that change them put the old values
 * back.
 */
#include "frame/globals.h"
#include "frame/text_services.h"
#include "platform/codepage.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <QWidget>
#include <QPalette>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using testing_support::MessageCatcher;
using testing_support::TempDir;

namespace {

// ---- DecodeSpecialChars ---------------------------------------------------

// Every escape of a table, with the letter it stands for (UTF-8).
using Table = std::vector<std::pair<std::string, const char*>>;

void ExpectTable(int language, int codePage, const Table& table) {
  for (const auto& [escape, letter] : table) {
    // Decoding returns bytes of the language's code page, so the expected letter is converted from
    // UTF-8 first. The x and y around the escape show that its neighbours are left alone.
    const std::string expected = platform::FromUnicode(QString::fromUtf8(letter), codePage);
    EXPECT_EQ(DecodeSpecialChars("x" + escape + "y", language), "x" + expected + "y") << language << " " << escape;
  }
}

TEST(DecodeSpecialChars, FrenchTable) {
  // A mark does not stand for one fixed accent: ^e gives é, while ^i gives ï and ^u gives ü.
  ExpectTable(3, 1252,
              {{"^e", "é"}, {"&e", "è"}, {"#e", "ê"}, {"@e", "ë"}, {"&a", "à"}, {"#a", "â"}, {"#u", "û"},
               {"&u", "ù"}, {"^u", "ü"}, {"#i", "î"}, {"^i", "ï"}, {"#c", "ç"}, {"#o", "ô"}, {"^E", "É"},
               {"&E", "È"}, {"#E", "Ê"}, {"@E", "Ë"}, {"&A", "À"}, {"#A", "Â"}, {"#U", "Û"}, {"&U", "Ù"},
               {"^U", "Ü"}, {"#I", "Î"}, {"^I", "Ï"}, {"#C", "Ç"}, {"#O", "Ô"}});
}

TEST(DecodeSpecialChars, SpanishAndItalianTables) {
  // The same escape can differ between languages: #e is é in the Italian table below but ê in the
  // French one.
  ExpectTable(4, 1252, {{"#n", "ñ"}, {"#N", "Ñ"}, {"#!", "¡"}, {"#?", "¿"}});
  ExpectTable(5, 1252,
              {{"&a", "à"}, {"&e", "è"}, {"&u", "ù"}, {"&i", "ì"}, {"&o", "ò"}, {"#e", "é"},
               {"&A", "À"}, {"&E", "È"}, {"&U", "Ù"}, {"&I", "Ì"}, {"&O", "Ò"}, {"#E", "É"}});
  // Escapes of other languages stay as typed.
  EXPECT_EQ(DecodeSpecialChars("#a ^e", 4), "#a ^e");
  EXPECT_EQ(DecodeSpecialChars("^e #n", 5), "^e #n");
}

TEST(DecodeSpecialChars, RussianKeyboardTable) {
  // The four strings run in parallel, with 33 entries in each: index 1 is q, Q, й and Й. A
  // character added to one needs a partner at the same place in the others.
  const std::string keys = "`qwertyuiop[]asdfghjkl;'zxcvbnm,.";
  const std::string shifted = "%QWERTYUIOP)+ASDFGHJKL^&ZXCVBNM*(";
  const QString small = QString::fromUtf8("ёйцукенгшщзхъфывапролджэячсмитьбю");
  const QString capital = QString::fromUtf8("ЁЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮ");
  for (int i = 0; i < 33; ++i) {
    const std::string s = platform::FromUnicode(QString(small[i]), 1251);
    const std::string c = platform::FromUnicode(QString(capital[i]), 1251);
    EXPECT_EQ(DecodeSpecialChars(std::string("#") + keys[size_t(i)], 6), s) << keys[size_t(i)];
    EXPECT_EQ(DecodeSpecialChars(std::string("#") + shifted[size_t(i)], 6), c) << shifted[size_t(i)];
  }
  // A whole word, and escapes of every occurrence.
  EXPECT_EQ(platform::ToUnicode(DecodeSpecialChars("#l#j#v#f #l#j#v#f", 6), 1251), QString::fromUtf8("дома дома"));
}

TEST(DecodeSpecialChars, ChosenByInstallLanguage) {
  // The form with one argument reads this global. Failed EXPECT checks do not leave the test, so
  // the line that restores it is still reached.
  const int saved = InstallLanguage;
  InstallLanguage = 3;
  EXPECT_EQ(DecodeSpecialChars("f#ete, #e#e, ^e"), "f\xEAte, \xEA\xEA, \xE9");
  EXPECT_EQ(DecodeSpecialChars("fin #"), "fin #");  // an escape cut off at the end
  // Languages 2 and 1 leave these escapes as typed.
  InstallLanguage = 2;
  EXPECT_EQ(DecodeSpecialChars("f#ete"), "f#ete");
  InstallLanguage = 1;
  EXPECT_EQ(DecodeSpecialChars("#q^e&a"), "#q^e&a");
  InstallLanguage = saved;
}

// ---- Scanner ---------------------------------------------------------------

std::vector<std::string> Tokens(const std::string& text) {
  SetScanText(text);
  std::vector<std::string> out;
  // An empty token marks the end. The limit of 100 turns a scanner that never gives one into a
  // failed test instead of a hang.
  for (int guard = 0; guard < 100; ++guard) {
    std::string t = NextToken();
    if (t.empty()) return out;
    out.push_back(t);
  }
  ADD_FAILURE() << "the scanner never ends";
  return out;
}

TEST(Scanner, TokensBlanksAndDelimiters) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Tokens("word ,x"), (V{"word", " ", ",", "x"}));
  // A run of blanks between words becomes one blank token, while blanks at the start and the end
  // give none.
  EXPECT_EQ(Tokens("  I   am<tired>,you@  "), (V{"I", " ", "am", "<", "tired", ">", ",", "you", "@"}));
  EXPECT_EQ(Tokens("%^50%"), (V{"%", "^", "50", "%"}));
  // Apostrophes, full stops and exclamation marks belong to the word and do not split it.
  EXPECT_EQ(Tokens("it's ok. really!"), (V{"it's", " ", "ok.", " ", "really!"}));
  EXPECT_EQ(Tokens("   "), V{});
  // The empty token repeats once the end is reached.
  SetScanText("a");
  EXPECT_EQ(NextToken(), "a");
  EXPECT_EQ(NextToken(), "");
  EXPECT_EQ(NextToken(), "");
}

// ---- DrawTaggedText ----------------------------------------------------------

QImage Render(const std::string& text, int width = 400, int height = 60) {
  QImage img(width, height, QImage::Format_ARGB32);
  // A new QImage has undefined content, so it must be filled before ink can be told from paper.
  img.fill(Qt::white);
  QPainter p(&img);
  DrawTaggedText(text, p, width);
  return img;
}

// Bounds of the dark pixels, with -1 in all four when nothing was drawn.
struct Ink {
  int left = -1, right = -1, top = -1, bottom = -1;
  long darkness = 0;  // sum of (255 - grey) over the area
};

Ink InkOf(const QImage& img, QRect area = {}) {
  // The default rectangle is null and stands for the whole image.
  if (area.isNull()) area = img.rect();
  Ink ink;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const int g = qGray(img.pixel(x, y));
      // Pixels lighter than 200 count as paper, so the faint edges of smoothed letters do not
      // widen the bounds.
      if (g > 200) continue;
      ink.darkness += 255 - g;
      if (ink.left < 0 || x < ink.left) ink.left = x;
      if (x > ink.right) ink.right = x;
      if (ink.top < 0 || y < ink.top) ink.top = y;
      if (y > ink.bottom) ink.bottom = y;
    }
  return ink;
}

TEST(DrawTaggedText, BoldWordIsWiderAndDarkerAndNoTagIsDrawn) {
  const QImage both = Render("<B> Lexavo </B> Lexavo");
  // Saved for looking at; no check reads this file.
  both.save(QString::fromStdString(testing_support::OutputDir() + "draw_tagged_text.png"));

  const Ink bold = InkOf(Render("<B> Lexavo </B>"));
  const Ink normal = InkOf(Render("Lexavo"));
  ASSERT_GE(bold.left, 0);
  ASSERT_GE(normal.left, 0);
  EXPECT_GT(bold.right - bold.left, normal.right - normal.left);
  // At least a tenth more ink is asked for, so a slight difference in smoothing does not pass for
  // bold.
  EXPECT_GT(bold.darkness, normal.darkness * 11 / 10);

  // In the mixed line the first word is the bold one and the second is drawn
  // exactly as a normal word, after the bold word and its blank.
  const Ink all = InkOf(both);
  EXPECT_EQ(all.left, bold.left);
  // Starts two pixels after the last dark column of the bold word, so this area holds only the
  // second word.
  const Ink second = InkOf(both, QRect(bold.right + 2, 0, both.width() - bold.right - 2, both.height()));
  EXPECT_EQ(second.right - second.left, normal.right - normal.left);
  EXPECT_EQ(second.darkness, normal.darkness);
  // Tags alone, in any letter case, leave the box empty.
  EXPECT_EQ(InkOf(Render("<B> <i> </I> </b> <ru> </RU>")).left, -1);
  // A tag glued to a word is no tag: it is drawn.
  EXPECT_GE(InkOf(Render("<B>Lexavo")).left, 0);
}

TEST(DrawTaggedText, ItalicSlantsAndTheTextStartsAtTheTopLeft) {
  const Ink italic = InkOf(Render("<I> Lexavo </I>"));
  const Ink normal = InkOf(Render("Lexavo"));
  EXPECT_LE(normal.left, 2);
  EXPECT_LE(normal.top, 6);
  EXPECT_LT(normal.bottom, 18);
  EXPECT_NE(italic.darkness, normal.darkness);
}

TEST(DrawTaggedText, WordsWrapEighteenPixelsLower) {
  const Ink one = InkOf(Render("Lexavo"));
  // The ten pixels allow for the blank after the word. If the word ended at 50, the box would be
  // 60 * 3 / 2 = 90 wide, too narrow for two words of that size.
  const int wordWidth = one.right + 10;
  // Two words cannot share a line of one and a half words' width.
  const QImage img = Render("Lexavo Lexavo Lexavo", wordWidth * 3 / 2, 80);
  const Ink line1 = InkOf(img, QRect(0, 0, img.width(), 18));
  const Ink line2 = InkOf(img, QRect(0, 18, img.width(), 18));
  const Ink line3 = InkOf(img, QRect(0, 36, img.width(), 18));
  // Equal ink means that the whole word lies inside its band of 18 pixels and that nothing else
  // does.
  EXPECT_EQ(line1.darkness, one.darkness);
  EXPECT_EQ(line2.top, line1.top + 18);
  EXPECT_EQ(line2.darkness, one.darkness);
  EXPECT_EQ(line3.top, line1.top + 36);
}

TEST(DrawTaggedText, RuSwitchesTheCodePageOfTheFollowingWords) {
  const int saved = CourseCharset;
  // With this charset the byte is read as code page 1251 between the RU tags and as 1250 after
  // them.
  CourseCharset = 204;
  const std::string byte = "\xE4";  // cp1251: д; cp1250: ä
  const QImage ru = Render("<RU> " + byte + " </RU> " + byte);

  QImage expected(400, 60, QImage::Format_ARGB32);
  expected.fill(Qt::white);
  {
    // Repeats the expected drawing by hand: Verdana at 10 points, the baseline one ascent below
    // the top, and the second word placed after the full advance of the first with its blank. The
    // block ends the painter before the images are compared.
    QPainter p(&expected);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSize(10);
    p.setFont(f);
    const QString first = QString::fromUtf8("д ");
    p.drawText(0, p.fontMetrics().ascent(), first);
    p.drawText(p.fontMetrics().horizontalAdvance(first), p.fontMetrics().ascent(), QString::fromUtf8("ä "));
  }
  EXPECT_EQ(ru, expected);
  CourseCharset = saved;
}

TEST(DrawTaggedText, OnAWidget) {
  QImage img(300, 40, QImage::Format_ARGB32);
  img.fill(Qt::white);
  // A widget's own paint event draws through the same routine: render one
  // and compare with the painter version.
  struct Box : QWidget {
    void paintEvent(QPaintEvent*) override { DrawTaggedText("<B> Dom </B> i ogród", this); }
  } box;
  box.resize(300, 40);
  // The widget needs the same white background as the painter's image, or its own grey could count
  // as ink.
  box.setAutoFillBackground(true);
  QPalette pal = box.palette();
  pal.setColor(QPalette::Window, Qt::white);
  box.setPalette(pal);
  QImage grabbed = box.grab().toImage().convertToFormat(QImage::Format_ARGB32);
  {
    QPainter p(&img);
    DrawTaggedText("<B> Dom </B> i ogród", p, 300);
  }
  EXPECT_EQ(InkOf(grabbed).darkness, InkOf(img).darkness);
}

// ---- Running programs --------------------------------------------------------

TEST(IsProgramRunning, ProcessListFindsRunningPrograms) {
  char buf[4096];
  // readlink adds no closing zero, so the string is built from the returned length.
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  ASSERT_GT(n, 0);
  std::string self(buf, size_t(n));
  self = self.substr(self.rfind('/') + 1);
  EXPECT_TRUE(IsProgramRunning(self));
  std::string upper = self;
  // toupper is undefined for negative values, which a plain char above 127 can have, hence the
  // cast.
  for (char& c : upper) c = char(toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(IsProgramRunning(upper));
  // The process number makes it unlikely that a program of this name exists.
  EXPECT_FALSE(IsProgramRunning("no-such-program-" + std::to_string(::getpid())));
  EXPECT_FALSE(IsProgramRunning(""));
}

TEST(Tnumer, HoldsItsNumber) {
  Tnumer n(42);
  EXPECT_EQ(n.Numer, 42);
  EXPECT_EQ(Tnumer().Numer, 0);
}

}  // namespace
