// The exercise table of the word and sentence engine: for every position of
// the current word set and every exercise kind, how many right answers the
// learner still owes, how often the item was asked and whether the kind is
// done for it. The table is rebuilt from the mapped word set whenever a
// kind starts; nothing of it is stored.
//
// Kinds are 1..14 (0 is the engine's word list); a row holds a fifteenth
// kind slot that nothing uses.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int EngineItemCapacity = 300;
constexpr int EngineKindSlots = 15;
constexpr int EngineKindCount = 14;

struct TKindRecord {
  int32_t repetitions = 0;  // right answers still required; open while 1 or more
  int32_t attempts = 0;     // questions asked
  bool done = false;
};

// [1..15]; entry 0 is unused.
using TKindRow = std::array<TKindRecord, EngineKindSlots + 1>;

// The course item index (into CourseItemTable) of each position,
// [1..EngineItemCount]: the engine's own copy of ExerciseItemList, which
// keeps its order while the engine shuffles this one.
extern std::array<int32_t, EngineItemCapacity + 1> EngineItemList;
extern int32_t EngineItemCount;
// [1..EngineItemCount]: one row per position, not per course item.
extern std::array<TKindRow, EngineItemCapacity + 1> ItemKindTable;

// The chooser's kinds: entries [1..15]; 1..14 hold the kinds 1..14 and 15
// holds 0 (skipped); OpenCounts beside them (filled by CountOpenKinds).
struct TKindList {
  std::array<int32_t, EngineKindSlots + 1> Kinds{};
  std::array<int32_t, EngineKindSlots + 1> OpenCounts{};
};
extern TKindList KindList;

// Rebuilds EngineItemList, ItemKindTable and the kind list from the mapped
// word set (SelectedItems.Count, ExerciseItemList) and sets CurrentKind to
// 0. A position whose course item was not found owes nothing.
void Wypeln_Tab_Cw();

// Swaps positions i and j (1..EngineItemCount): their EngineItemList
// entries together with their whole table rows.
void SwapEnginePositions(int i, int j);

// Whether position `pos` still owes answers in `kind`.
bool IsOpen(int pos, int kind);
// The number of open positions of `kind`.
int OpenPositionCount(int kind);

// Counts the open positions of every listed kind into KindList.OpenCounts
// and gives the chooser's lines: "k - name" for every listed kind with an
// open position, in list order (interface bytes).
std::vector<std::string> CountOpenKinds();

// The kind a chooser line names: its first two characters, trimmed, as an
// integer; 0 when they are no number.
int KindOfChooserLine(std::string_view line);
