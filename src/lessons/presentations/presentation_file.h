// A presentation: up to 20 words on one picture. Its file lies in
// ProgramDir + "Prezent\" and holds
//   line 1     the picture's name (after 8 characters that are not read)
//   lines 2-7  flags 1..6, each "1" after 12, 11, 10, 10, 10, 10 characters
//   then       one item per line, nine "="-closed fields, each field without
//              the character right before its "=":
//              key, -, -, answer x, answer y, object left, top, width, height
// Coordinates are relative to the picture's top-left corner.
#pragma once
#include <array>
#include <string>
#include <vector>

constexpr int PresentationCapacity = 20;

struct TPresentationItem {
  std::string Key;
  std::string SoundName, Text, Translation;  // from the word bank
  int AnswerX = 0, AnswerY = 0;
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Done = false;

  // Whether the point lies in the object's rectangle (all bounds inclusive).
  bool Holds(int x, int y) const { return x >= Left && x <= Left + Width && y >= Top && y <= Top + Height; }
};

struct TPresentation {
  std::string Picture;
  // Flags 1..6 ([0] is not used): 1 translation on hover, 2 words on the
  // picture in reading mode, 3 object rectangles active, 4 question-mark
  // icons as drop targets, 5 and 6 not used.
  std::array<bool, 7> Flags{};
  std::vector<TPresentationItem> Items;  // in file order, at most 20
  int Count() const { return static_cast<int>(Items.size()); }
  // Item k (1-based).
  TPresentationItem& Item(int k) { return Items[static_cast<size_t>(k - 1)]; }
  const TPresentationItem& Item(int k) const { return Items[static_cast<size_t>(k - 1)]; }
};

// Reads a presentation from its lines. A line of fewer than nine "=", or with
// a field that is not a number where one is wanted, is left out; a line past
// the 20th item is left out too. Each such line adds a message naming
// `fileName` and the line number to `problems`.
TPresentation ParsePresentation(const std::vector<std::string>& lines, const std::string& fileName,
                                std::vector<std::string>& problems);

// Fills sound name, text and translation of every item from the word bank
// (the last entry with the item's key wins), then replaces translations from
// "podmiany.txt" (the last substitution with the key wins). An item left
// without text adds "W pliku SbAll nie odnaleziono danego wavea =" and its
// sound name to `problems`.
void LookUpPresentationSounds(TPresentation& p, std::vector<std::string>& problems);
