// Text services shared by the screens: the decoding of two-character
// escapes in course texts, a small tokenizer for answers, the drawing of
// instruction texts with inline tags, and a look at the running programs.
#pragma once
#include <string>
#include <string_view>

class QPainter;
class QWidget;

// Replaces the escapes of the install language's table ("#e" -> e with a
// circumflex for French, "#q" -> Cyrillic short i for Russian, ...) by their
// single code-page byte (1252 for French, Spanish, Italian; 1251 for
// Russian). English and German texts are returned unchanged.
std::string DecodeSpecialChars(std::string_view text);
// The same for an explicit install language (1..6).
std::string DecodeSpecialChars(std::string_view text, int installLanguage);

// The text scanner: SetScanText sets the trimmed text and starts at its
// first character; each NextToken gives one blank for a run of blanks, one
// of the delimiters % , < > @ ^, or a run of other characters; "" at the end.
void SetScanText(std::string_view text);
std::string NextToken();

// Draws an instruction text word by word in Verdana 10: "<B>"/"</B>" and
// "<I>"/"</I>" switch bold and italic, "<RU>"/"</RU>" switch the following
// words to the course language's code page and back; tags are whole
// blank-separated words (any case) and are not drawn. A word that would
// reach the right edge starts a new line 18 pixels lower. The text is in
// interface bytes (code page 1250) outside "<RU>".
void DrawTaggedText(std::string_view text, QPainter& painter, int boxWidth);
// The same on a widget's own surface (call it from the widget's paint event).
void DrawTaggedText(std::string_view text, QWidget* paintBox);

// True when a running process's executable file name, without its folder and
// in lower case, equals `fileName` in lower case.
bool IsProgramRunning(std::string_view fileName);

// One integer attached to a line of a list box.
class Tnumer {
 public:
  explicit Tnumer(int value = 0) : Numer(value) {}
  virtual ~Tnumer() = default;
  int Numer;
};
