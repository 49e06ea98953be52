// The substitutions of "podmiany.txt": replacement translations for the
// presentation screen, found by key.
#pragma once
#include <array>
#include <string>

constexpr int SubstitutionCapacity = 100;

struct TSubstitutionEntry {
  std::string Key;
  std::string Value;
};

struct TSubstitutionTable {
  int Count = 0;
  std::array<TSubstitutionEntry, SubstitutionCapacity + 1> Items;  // [1..Count]
};

extern TSubstitutionTable SubstitutionTable;

// Reads ProgramDir + "podmiany.txt": lines "key=value" (the value is the
// rest of the line, "=" included). Blank lines are passed over; lines past
// the 100th are not read; a line without "=" gives an empty key and the
// whole line as its value. Throws EInOutError when the file cannot be
// opened.
void ReadSubstitutions();
