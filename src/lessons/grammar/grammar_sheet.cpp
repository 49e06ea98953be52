/*
 * Turns a grammar control's numbered lines and the entries of GrammarItemTable into the layout,
 * row texts and gap texts that the grammar screens use, and builds the paths of their background
 * and accent strip. A screen takes its sheet first, then looks up the sheet's ids one by one and
 * converts the items found.
 */
#include "lessons/grammar/grammar_sheet.h"

#include "frame/data/course_items.h"
#include "frame/globals.h"
#include "frame/strings.h"
#include "platform/paths.h"

TGrammarSheet TGrammarSheet::From(const TGrammarControl& c) {
  TGrammarSheet s;
  s.XOrigin = c.Value(13);
  s.CellWidth = c.Value(14);
  s.YOrigin = c.Value(15);
  s.CellHeight = c.Value(16);
  s.CellsPerRow = c.Value(17);
  s.Rows = c.Value(18);
  s.CellLimit = c.Value(19);
  s.HideGaps = c.Value(20) == 1;
  s.Picture = Trim(c.Line6);
  // The control counts its items from 1, the sheet's vector from 0.
  for (int i = 1; i <= c.ItemCount; ++i) s.ItemIds.push_back(c.ItemIds[static_cast<size_t>(i)]);
  return s;
}

TGrammarRow GrammarRowOf(const TGrammarItem* item) {
  TGrammarRow row;
  if (!item) return row;
  // Empty texts keep their "=": "a", "b" and three empty ones give "a=b====".
  for (int k = 1; k <= 5; ++k) {
    row.Line += std::string(item->Texts[static_cast<size_t>(k)]);
    row.Line += "=";
  }
  row.Sound = Trim(item->Kept);
  // A lone "-" means no sound; the table screen tests for an empty string.
  if (row.Sound == "-") row.Sound.clear();
  return row;
}

std::string GrammarTextOf(const TGrammarItem& item) {
  std::string text;
  for (int k = 1; k <= 5; ++k) {
    if (k > 1) text += ' ';
    text += std::string(item.Texts[static_cast<size_t>(k)]);
  }
  return text;
}

const TGrammarItem* FindGrammarItem(int id) {
  for (int i = 1; i <= GrammarItemTable.Count; ++i)
    if (GrammarItemTable[i].Id == id) return &GrammarItemTable[i];
  return nullptr;
}

std::string AccentStripPath(int installLanguage) {
  static const char letters[] = {'a', 'n', 'f', 'h'};
  if (installLanguage < 1 || installLanguage > 4) return {};
  return ProgramDir + "gfx\\cw_pasek_grz_" + letters[installLanguage - 1] + ".bmp";
}

std::string GrammarBackgroundPath(const std::string& picture) {
  const std::string own = DataDir + "cw_tla_g\\" + picture;
  // With an empty name the path would be just the folder.
  if (!picture.empty() && platform::FileExists(own)) return own;
  return DataDir + "cw_tla\\czysty.bmp";
}
