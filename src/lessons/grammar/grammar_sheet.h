// What the grammar typing control file means to the table typing and
// gap-fill screens: lines 13..20 are, in order, the x origin, the cell
// width, the y origin, the cell height, the cells per row, the rows, the
// cell limit and the gap hide flag; line 6 names the background picture.
// The items are GrammarItemTable entries: a table row's sound is the
// entry's kept field, and a gap text is its five texts joined by blanks.
#pragma once
#include <string>
#include <vector>

struct TGrammarControl;
struct TGrammarItem;

struct TGrammarSheet {
  int XOrigin = 50;
  int CellWidth = 150;
  int YOrigin = 15;
  int CellHeight = 23;
  int CellsPerRow = 1;
  int Rows = 0;
  int CellLimit = 80;
  bool HideGaps = true;
  std::string Picture;        // the background picture's name (line 6)
  std::vector<int> ItemIds;   // the item ids in the file's order

  static TGrammarSheet From(const TGrammarControl& control);
};

// A table row: its line (the five texts, each followed by "=") and sound.
struct TGrammarRow {
  std::string Line;
  std::string Sound;
};

// The row of an item (nullptr: an empty row).
TGrammarRow GrammarRowOf(const TGrammarItem* item);
// The gap text of an item: the five texts joined by blanks.
std::string GrammarTextOf(const TGrammarItem& item);
// The item of an id in GrammarItemTable; nullptr when no entry has it.
const TGrammarItem* FindGrammarItem(int id);

// The accent strip of the install language (1..4: a, n, f, h):
// ProgramDir + "gfx\cw_pasek_grz_<x>.bmp"; "" for the others.
std::string AccentStripPath(int installLanguage);
// The background of a grammar screen opened from a menu: DataDir +
// "cw_tla_g\" + picture when it exists, else DataDir + "cw_tla\czysty.bmp".
std::string GrammarBackgroundPath(const std::string& picture);
