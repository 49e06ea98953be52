#include "html/view/document.h"

#include <algorithm>

TSectionList::TSectionList() : TCell(this) { OwnersTag = "default"; }

TSectionList::~TSectionList() { Clear(); }

int TSectionList::LayoutDocument(int y, int width, int height, int& scrollWidth, int& curs) {
  ++LayoutCount;
  TimerInterval = 0;
  const int h = DoLogic(y, width, height, scrollWidth, curs);
  if (!PrintCopy && !TimerExists) TimerExists = true;
  if (TimerExists) TimerInterval = AnimatedImages > 0 ? 50 : 0;
  if (!PrintCopy && PositionList.empty())
    for (auto& item : Items) PositionList.push_back(item.get());
  return h;
}

void TSectionList::AnimationTick() {
  if (PrintCopy || TimerInterval == 0) return;
  TimerInterval = 40;
}

TSectionBase* TSectionList::FindSectionAtY(int y, int& itemY, int& index) const {
  for (int i = static_cast<int>(PositionList.size()) - 1; i >= 0; --i) {
    TSectionBase* s = PositionList[static_cast<size_t>(i)];
    if (s->YPosition() <= y) {
      itemY = s->YPosition();
      index = i;
      return s;
    }
  }
  index = -1;
  return nullptr;
}

void TSectionList::Clear() {
  PositionList.clear();
  TimerExists = false;
  TimerInterval = 0;
  AnimatedImages = 0;
  TabOrderList.clear();
  Items.clear();
  LinkList.clear();
}

void TSectionList::MovePageBottom(int y) {
  if (y < PageBottom) {
    PageBottom = y;
    PageBreak = true;
  }
}
