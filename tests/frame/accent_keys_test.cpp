#include "frame/accent_keys.h"
#include "frame/globals.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Types a key the way the keyboard delivers it: Ctrl+letter carries a
// control character as its text.
void Type(QWidget* w, int key, Qt::KeyboardModifiers mods, const QString& text) {
  QKeyEvent e(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &e);
}

QString Ctrl(int key) {
  return QString(QChar(static_cast<char16_t>(key - Qt::Key_A + 1)));
}

class AccentKeys : public ::testing::Test {
 protected:
  void TearDown() override { CourseLanguage = 1; }
};

}  // namespace

TEST_F(AccentKeys, CtrlLetterTypesTheCourseLanguagesLetterIntoALineEdit) {
  struct Case {
    int language;
    int key;
    bool shift;
    const char* expected;  // UTF-8
  } cases[] = {
      {3, Qt::Key_R, false, "é"}, {3, Qt::Key_E, true, "Ç"},  {3, Qt::Key_W, false, "à"},
      {2, Qt::Key_S, true, "ß"},  {2, Qt::Key_A, true, "Ä"},  {2, Qt::Key_U, false, "ü"},
      {4, Qt::Key_W, false, "¿"}, {4, Qt::Key_W, true, "¿"},  {4, Qt::Key_N, true, "Ñ"},
      {5, Qt::Key_W, false, "é"}, {5, Qt::Key_O, false, "ò"},
  };
  for (const Case& c : cases) {
    CourseLanguage = c.language;
    QLineEdit edit;
    AttachAccentKeys(&edit);
    edit.setText("x");
    edit.end(false);
    Type(&edit, c.key, Qt::ControlModifier | (c.shift ? Qt::ShiftModifier : Qt::NoModifier), Ctrl(c.key));
    EXPECT_EQ(edit.text(), "x" + QString::fromUtf8(c.expected)) << c.language << " " << c.key;
  }
}

TEST_F(AccentKeys, RussianEnglishAltGrAndKeysOutsideTheTableAreLeftToTheField) {
  // Russian has no table: Ctrl+A stays the field's own select-all, and the
  // next letter replaces the text.
  CourseLanguage = 6;
  QLineEdit ru;
  AttachAccentKeys(&ru);
  ru.setText(QString::fromUtf8("дом"));
  Type(&ru, Qt::Key_A, Qt::ControlModifier, Ctrl(Qt::Key_A));
  EXPECT_EQ(ru.selectedText(), QString::fromUtf8("дом"));
  Type(&ru, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("я"));
  EXPECT_EQ(ru.text(), QString::fromUtf8("я"));

  // Ctrl with Alt (AltGr on Windows layouts) gives what the layout gives.
  CourseLanguage = 2;
  QLineEdit de;
  AttachAccentKeys(&de);
  Type(&de, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, "@");
  EXPECT_EQ(de.text(), "@");
  // A key German has no letter for, and a plain letter, type as usual.
  Type(&de, Qt::Key_B, Qt::NoModifier, "b");
  Type(&de, Qt::Key_A, Qt::NoModifier, "a");
  EXPECT_EQ(de.text(), "@ba");
}

TEST_F(AccentKeys, WorksInAMultiLineFieldAndThroughTheKeyRoutines) {
  CourseLanguage = 3;
  QTextEdit edit;
  AttachAccentKeys(&edit);
  Type(&edit, Qt::Key_Y, Qt::ControlModifier, Ctrl(Qt::Key_Y));
  EXPECT_EQ(edit.toPlainText(), QString::fromUtf8("ê"));

  // The routines themselves: key-down picks, key-press replaces; a key with
  // nothing picked passes on unchanged.
  uint16_t vk = 'O';
  AccentKeyDown(vk, Qt::ControlModifier | Qt::ShiftModifier);
  char ch = '\x0f';
  AccentKeyPress(ch);
  EXPECT_EQ(static_cast<unsigned char>(ch), 212);
  EXPECT_EQ(vk, 'O');
  vk = 'Z';
  AccentKeyDown(vk, Qt::ControlModifier);
  ch = '\x1a';
  AccentKeyPress(ch);
  EXPECT_EQ(ch, '\x1a');
  EXPECT_EQ(AccentLetter(1, 'A', false), 0);
  EXPECT_EQ(AccentLetter(6, 'A', false), 0);
}
