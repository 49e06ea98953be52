// The text catalogue: the numbered captions, hints and messages of
// "teksty.txt" in the language folder. Every screen fetches its Polish
// texts by number.
#pragma once
#include <array>
#include <string>

constexpr int TextCatalogueCapacity = 150;

struct TTextEntry {
  int Id = 0;  // 0: no line filled the entry
  std::string Text;
};

struct TTextCatalogue {
  int Count = 0;  // lines read
  std::array<TTextEntry, TextCatalogueCapacity + 1> Items;  // [1..150]
};

extern TTextCatalogue TextCatalogue;

// Reads ProgramDir + LangDir + "teksty.txt". A line is the id, "=", a field
// that is not used, "=", the text. Lines past the 150th are not read.
// Throws EInOutError when the file cannot be opened and EConvertError
// (naming the file and the line) when a line does not begin with a number
// followed by "=".
void LoadTextCatalogue();

// The text of the first entry with this id (interface bytes, code page
// 1250), or "" when there is none.
void GetText(int id, std::string& out);
std::string GetText(int id);
