/*
 * Keeps the ranges taken by floats in two lists and answers each question by scanning a whole
 * list, so the records need no order. A new record starts open, with EndY at OpenEnd, and stays in
 * force from its StartY down until its EndY is lowered from outside. The horizontal questions go
 * through Applies, which lets in the records of CurrentID; the vertical ones look only at records
 * without an ID.
 */
#include "html/base/indent_manager.h"

#include <memory>

namespace {

int Add(TFreeList<IndentRec>& list, int x, int startY, const void* id) {
  auto rec = std::make_unique<IndentRec>();
  rec->X = x;
  rec->StartY = startY;
  rec->EndY = IndentManagerBasic::OpenEnd;
  rec->ID = id;
  list.Add(std::move(rec));
  return list.Count() - 1;
}

// The largest EndY among the records of no block, or -1 when there is none.
int LowestFreeEnd(const TFreeList<IndentRec>& list) {
  int result = -1;
  for (int i = 0; i < list.Count(); ++i)
    if (!list[i]->ID) result = IntMax(result, list[i]->EndY);
  return result;
}

// The smallest EndY above y among the records of no block, or -1.
int NextFreeEnd(const TFreeList<IndentRec>& list, int y) {
  int result = -1;
  for (int i = 0; i < list.Count(); ++i) {
    const IndentRec& r = *list[i];
    if (!r.ID && r.EndY > y && (result < 0 || r.EndY < result)) result = r.EndY;
  }
  return result;
}

}  // namespace

bool IndentManagerBasic::Applies(const IndentRec& r, int y) const {
  return r.StartY <= y && y < r.EndY && (!r.ID || r.ID == CurrentID);
}

void IndentManagerBasic::Clear() {
  L.Clear();
  R.Clear();
  CurrentID = nullptr;
}

void IndentManagerBasic::Reset(int leftEdge, int width) {
  LfEdge = leftEdge;
  Width = width;
  CurrentID = nullptr;
}

int IndentManagerBasic::LeftIndent(int y) const {
  int x = 0;
  for (int i = 0; i < L.Count(); ++i)
    if (Applies(*L[i], y)) x = IntMax(x, L[i]->X);
  return x + LfEdge;
}

// The found flag marks the case without records, because 0 is a valid X. Records at 300 and 250
// with LfEdge 10 give 260, while Width comes back without LfEdge added.
int IndentManagerBasic::RightSide(int y) const {
  bool found = false;
  int x = 0;
  for (int i = 0; i < R.Count(); ++i)
    if (Applies(*R[i], y)) {
      x = found ? IntMin(x, R[i]->X) : R[i]->X;
      found = true;
    }
  return found ? x + LfEdge : Width;
}

int IndentManagerBasic::FloatBottom() const { return IntMax(0, IntMax(LowestFreeEnd(L), LowestFreeEnd(R))); }

void IndentManagerBasic::ClearBottoms(int& leftClear, int& rightClear) const {
  const int l = LowestFreeEnd(L), r = LowestFreeEnd(R);
  leftClear = l < 0 ? 0 : l + 1;
  rightClear = r < 0 ? 0 : r + 1;
}

int IndentManagerBasic::NextChange(int y) const {
  const int l = NextFreeEnd(L, y), r = NextFreeEnd(R, y);
  if (l < 0) return r < 0 ? y : r;
  if (r < 0) return l;
  return IntMin(l, r);
}

int IndentManagerBasic::AddLeft(int x, int startY) { return Add(L, x, startY, CurrentID); }
int IndentManagerBasic::AddRight(int x, int startY) { return Add(R, x, startY, CurrentID); }
// Later records of that side move down by one, so indexes that AddLeft or AddRight gave for them
// no longer fit.
void IndentManagerBasic::DeleteLeft(int index) { L.Delete(index); }
void IndentManagerBasic::DeleteRight(int index) { R.Delete(index); }
