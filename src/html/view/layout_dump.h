// The geometry of a laid-out document as text, one item, line or image a
// line: for comparing layouts in tests and for looking at them.
#pragma once
#include <string>

class TCellBasic;

// Per item its kind, Y, heights and draw range; per line of a text section
// its start, length, indent, Y, heights and spacing; per image its box.
// Nested items are indented two blanks per level.
std::string LayoutDump(const TCellBasic& cell);
