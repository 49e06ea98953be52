/*
 * Turns Ctrl with a letter into an accented letter of the course language. The filter on a field
 * hands each key press to AccentKeyDown, which leaves its pick in g_picked, and then to
 * AccentKeyPress, which reads it. On a hit the original key press is swallowed and the letter is
 * sent to the field as plain text. The pick is shared by all fields, so the two calls must stay in
 * this order.
 */
#include "frame/accent_keys.h"

#include "frame/globals.h"
#include "platform/codepage.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

namespace {

struct Accent {
  char key;
  unsigned char letter, capital;
};

// Bytes in code page 1252 (the German letters are the same in 1250).
const Accent kGerman[] = {{'A', 228, 196}, {'E', 235, 203}, {'O', 246, 214}, {'S', 223, 223}, {'U', 252, 220}};
const Accent kFrench[] = {{'D', 232, 200}, {'E', 231, 199}, {'F', 235, 203}, {'I', 238, 206},
                          {'L', 251, 219}, {'O', 244, 212}, {'P', 249, 217}, {'Q', 226, 194},
                          {'R', 233, 201}, {'U', 239, 207}, {'W', 224, 192}, {'Y', 234, 202}};
const Accent kSpanish[] = {{'A', 225, 193}, {'E', 233, 201}, {'I', 237, 205}, {'N', 241, 209}, {'O', 243, 211},
                           {'Q', 161, 161}, {'U', 250, 218}, {'W', 191, 191}, {'Y', 253, 221}};
const Accent kItalian[] = {{'A', 224, 192}, {'E', 232, 200}, {'I', 236, 204},
                           {'O', 242, 210}, {'U', 249, 217}, {'W', 233, 201}};

// A blank means no pick; no table holds a blank, so the two cannot be confused.
char g_picked = ' ';

template <size_t N>
unsigned char Find(const Accent (&table)[N], char key, bool shift) {
  for (const Accent& a : table)
    if (a.key == key) return shift ? a.capital : a.letter;
  return 0;
}

class AccentFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || sending_) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    uint16_t vk = 0;
    // Other keys leave vk at 0. AccentKeyDown finds no letter for it but still clears the pick of
    // the key before.
    if (k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z) vk = static_cast<uint16_t>('A' + (k->key() - Qt::Key_A));
    AccentKeyDown(vk, k->modifiers());
    char ch = 0;
    AccentKeyPress(ch);
    if (ch == 0) return false;
    // The accented letter goes to the field as plain typed text.
    const QString text(QChar(platform::ByteToUnicode(static_cast<unsigned char>(ch), 1252)));
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    // The event sent below passes through this same filter; the flag lets it go straight on to the
    // field.
    sending_ = true;
    QCoreApplication::sendEvent(o, &typed);
    sending_ = false;
    return true;
  }

 private:
  bool sending_ = false;
};

}  // namespace

unsigned char AccentLetter(int language, char key, bool shift) {
  switch (language) {
    case 2: return Find(kGerman, key, shift);
    case 3: return Find(kFrench, key, shift);
    case 4: return Find(kSpanish, key, shift);
    case 5: return Find(kItalian, key, shift);
    default: return 0;
  }
}

void AccentKeyDown(uint16_t& key, Qt::KeyboardModifiers shift) {
  g_picked = ' ';
  if (!(shift & Qt::ControlModifier) || (shift & Qt::AltModifier)) return;
  if (key < 'A' || key > 'Z') return;
  // With German (2), Ctrl+A picks 228 and Ctrl+Shift+A picks 196.
  const unsigned char c = AccentLetter(CourseLanguage, static_cast<char>(key), (shift & Qt::ShiftModifier) != 0);
  if (c != 0) g_picked = static_cast<char>(c);
}

void AccentKeyPress(char& key) {
  if (g_picked != ' ') key = g_picked;
}

void AttachAccentKeys(QWidget* edit) {
  // One filter serves every field; the application object owns it.
  static AccentFilter* filter = new AccentFilter(QCoreApplication::instance());
  edit->installEventFilter(filter);
}
