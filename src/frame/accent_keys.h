// Accented letters typed with Ctrl and a plain letter, in the course
// language (German, French, Spanish, Italian; English and Russian have no
// table). Shift gives the capital. Ctrl together with Alt is left alone, so
// that AltGr combinations keep working.
#pragma once
#include <Qt>
#include <cstdint>

class QWidget;

// Key-down: picks the letter for a virtual key ('A'..'Z') and the modifiers;
// a blank when none. `key` is not changed.
void AccentKeyDown(uint16_t& key, Qt::KeyboardModifiers shift);
// Key-press: replaces the character with the picked letter when one is
// pending.
void AccentKeyPress(char& key);
// The letter (course code-page byte) for a language, key and Shift; 0 when
// the table has none.
unsigned char AccentLetter(int language, char key, bool shift);

// Makes an answer field (QLineEdit, QTextEdit or any widget that takes typed
// text) type the accented letters.
void AttachAccentKeys(QWidget* edit);
