// Drawing helpers shared by the table typing and gap-fill screens.
#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <string>

class QLabel;

// "Verdana" at 10 points, as the grammar screens write.
QFont GrammarFont(bool bold = false, bool italic = false);
// A course text for drawing: a text that begins with "<PL>" is Polish (the
// mark is left out); others are in the course code page.
QString GrammarCellText(const std::string& bytes);
// Bytes in the Polish or the course code page as text.
QString GrammarText(const std::string& bytes, bool polish);
// The small speaker picture of a row or a sound spot.
QImage SpeakerPicture(int size);
// The result colour: black, or red (colour 255).
QColor ResultColour(bool red);
// Shows the result line of a check in a label: "Bardzo dobrze!" in black or
// "Poprawne odpowiedzi:" in red.
void ShowResultLine(QLabel* label, bool allRight);
