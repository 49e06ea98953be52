// Floats beside a block being laid out: for the left and the right side,
// which horizontal edge is taken over which vertical range. The layout asks
// where the free space of a line begins and ends, where that next changes
// and below which Y the floats are cleared.
#pragma once
#include "html/base/html_utils.h"

// One taken range: StartY <= Y < EndY. For a left record X is the float's
// right edge, for a right record its left edge, both relative to LfEdge.
// ID is the block that made the record, or nullptr for a float that belongs
// to no block in particular.
class IndentRec {
 public:
  int X = 0;
  int StartY = 0;
  int EndY = 0;
  const void* ID = nullptr;
};

class IndentManagerBasic {
 public:
  // The EndY of a record the layout has not closed yet.
  static constexpr int OpenEnd = 9999999;

  IndentManagerBasic() = default;

  TFreeList<IndentRec> L, R;
  const void* CurrentID = nullptr;  // the block now being laid out (not owned)
  int LfEdge = 0;
  int Width = 0;

  void Clear();
  void Reset(int leftEdge, int width);
  // The first free X from the left at y.
  int LeftIndent(int y) const;
  // The last free X on the right at y (Width when no right record applies).
  int RightSide(int y) const;
  // The largest EndY of the records that belong to no block; 0 when none.
  int FloatBottom() const;
  // Per side, one below the largest EndY of its records that belong to no
  // block; 0 for a side without such records.
  void ClearBottoms(int& leftClear, int& rightClear) const;
  // The next Y below y at which a record that belongs to no block ends; y
  // itself when none does.
  int NextChange(int y) const;
  // A new open record owned by CurrentID; its index.
  int AddLeft(int x, int startY);
  int AddRight(int x, int startY);
  void DeleteLeft(int index);
  void DeleteRight(int index);

 private:
  bool Applies(const IndentRec& r, int y) const;
};
