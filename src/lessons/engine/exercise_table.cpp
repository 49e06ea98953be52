/*
 * Keeps, for each position of the set and each exercise kind, how many right answers are still
 * owed. Wypeln_Tab_Cw builds the table from the selected items and has to run before the queries
 * mean anything; it opens the kinds first and then closes those an item cannot serve. The session
 * asks IsOpen, shuffles through SwapEnginePositions and lowers the repetitions directly in the
 * table. CountOpenKinds turns what is left into chooser lines, and KindOfChooserLine reads the
 * kind back from such a line.
 */
#include "lessons/engine/exercise_table.h"

#include "frame/data/course_items.h"
#include "frame/globals.h"
#include "frame/data/settings.h"
#include "frame/strings.h"
#include "frame/data/word_sets.h"
#include "platform/codepage.h"

#include <algorithm>
#include <utility>

// Runs parallel to ItemKindTable: the same index means the same position in both, counted from 1.
std::array<int32_t, EngineItemCapacity + 1> EngineItemList{};
int32_t EngineItemCount = 0;
std::array<TKindRow, EngineItemCapacity + 1> ItemKindTable{};
TKindList KindList;

namespace {

const TCourseItem& ItemAt(int index) {
  static const TCourseItem none;
  if (index < 1 || index > CourseItemTable.Count) return none;
  return CourseItemTable[index];
}

void Clear(TKindRecord& r) { r = TKindRecord{}; }

void Open(TKindRecord& r, int repetitions) {
  r.repetitions = repetitions;
  r.attempts = 0;
  r.done = false;
}

// Lowers the case as the session does for the expected article, so an item kept for kind 7 has its
// answer among the three labels. Texts shorter than three characters simply fail.
bool StartsWithArticle(std::string_view text) {
  const std::string head = platform::ToLower(text.substr(0, 3), CourseCodePage());
  return head == "der" || head == "die" || head == "das";
}

// Whether the data of an item keeps `kind` as steps 2 and 4 left it
// (true), clears it (false); kinds 13 and 14 are handled apart.
bool Keeps(const TCourseItem& item, int kind) {
  switch (kind) {
    case 1:
    case 3:
    case 5:
    case 9:
      // These kinds play the recording together with the question, so an item without one is not
      // asked in them.
      return !item.Recording.empty();
    case 7:
      return CourseLanguage == 2 && item.PartOfSpeech == 1 && StartsWithArticle(item.Text);
    case 8:
      return PluralSwitch && !item.Work1.empty();
    case 10:
    case 11:
    case 12:
      return false;
    default:
      return true;
  }
}

}  // namespace

void Wypeln_Tab_Cw() {
  KindList = TKindList{};
  // The clamp keeps a larger selection from running past the fixed arrays; items beyond the
  // capacity are left out.
  const int count = std::clamp(static_cast<int>(SelectedItems.Count), 0, EngineItemCapacity);
  const int owed = RepetitionMode();
  for (int i = 1; i <= count; ++i) {
    const int32_t mapped = ExerciseItemList[static_cast<size_t>(i)];
    EngineItemList[static_cast<size_t>(i)] = mapped;
    TKindRow& row = ItemKindTable[static_cast<size_t>(i)];
    // A position without a mapped item owes 0 and so counts as closed.
    for (int k = 1; k <= EngineKindCount; ++k) Open(row[static_cast<size_t>(k)], mapped > 0 ? owed : 0);
  }
  EngineItemCount = count;
  for (int k = 1; k <= EngineKindCount; ++k) KindList.Kinds[static_cast<size_t>(k)] = k;
  // 0 is not a kind, so CountOpenKinds passes over this last slot.
  KindList.Kinds[EngineKindSlots] = 0;
  CurrentKind = 0;

  // Sentences are not asked in the word kinds, words not in the sentence
  // kinds.
  for (int i = 1; i <= count; ++i) {
    TKindRow& row = ItemKindTable[static_cast<size_t>(i)];
    const bool sentence = IsSentenceId(ItemAt(EngineItemList[static_cast<size_t>(i)]).Id);
    // Kind 9 lies in neither range, so it stays open to both words and sentences.
    const int from = sentence ? 1 : 10, to = sentence ? 8 : 14;
    for (int k = from; k <= to; ++k) Clear(row[static_cast<size_t>(k)]);
  }

  // What each kind needs of the item.
  for (int k = 1; k <= EngineKindCount; ++k) {
    for (int i = 1; i <= count; ++i) {
      const TCourseItem& item = ItemAt(EngineItemList[static_cast<size_t>(i)]);
      TKindRecord& r = ItemKindTable[static_cast<size_t>(i)][static_cast<size_t>(k)];
      // With a second translation but markup in the text, the record stays as the previous step
      // left it: open for a sentence, closed for a word.
      if (k == 13 || k == 14) {
        // A second translation opens the kind again, for words too, unless
        // the text carries markup.
        if (item.AltTranslation.empty())
          Clear(r);
        else if (item.Text.view().find('<') == std::string_view::npos)
          Open(r, owed);
      } else if (!Keeps(item, k)) {
        Clear(r);
      }
    }
  }
}

// Items and records move together; swapping only one would credit answers to the wrong item.
void SwapEnginePositions(int i, int j) {
  if (i < 1 || j < 1 || i > EngineItemCapacity || j > EngineItemCapacity) return;
  std::swap(EngineItemList[static_cast<size_t>(i)], EngineItemList[static_cast<size_t>(j)]);
  std::swap(ItemKindTable[static_cast<size_t>(i)], ItemKindTable[static_cast<size_t>(j)]);
}

// Only the repetitions decide, not the done flag, and a position or kind out of range counts as
// closed.
bool IsOpen(int pos, int kind) {
  if (pos < 1 || pos > EngineItemCount || kind < 1 || kind > EngineKindSlots) return false;
  return ItemKindTable[static_cast<size_t>(pos)][static_cast<size_t>(kind)].repetitions >= 1;
}

int OpenPositionCount(int kind) {
  int n = 0;
  for (int i = 1; i <= EngineItemCount; ++i) n += IsOpen(i, kind) ? 1 : 0;
  return n;
}

std::vector<std::string> CountOpenKinds() {
  std::vector<std::string> lines;
  for (int e = 1; e <= EngineKindSlots; ++e) {
    const int k = KindList.Kinds[static_cast<size_t>(e)];
    const bool listed = k >= 1 && k <= EngineKindCount;
    KindList.OpenCounts[static_cast<size_t>(e)] = listed ? OpenPositionCount(k) : 0;
    if (listed && KindList.OpenCounts[static_cast<size_t>(e)] >= 1)
      lines.push_back(IntToStr(k) + " - " + ExerciseTypeName(k));
  }
  return lines;
}

// Two characters are enough for every kind: "13 - ..." gives 13, and "3 - ..." gives "3 ", trimmed
// to 3. A line without a number there gives 0, which is no kind.
int KindOfChooserLine(std::string_view line) {
  return StrToIntDef(TrimView(line.substr(0, std::min<size_t>(2, line.size()))), 0);
}
