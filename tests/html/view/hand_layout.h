// Documents read from HTML and laid out by hand for the hit tests: every
// section's text cut into lines of a fixed number of characters, each line
// 18 pixels high (1 above, 15 text, 2 below) and drawn from one X, blocks
// covering their content. The character positions come from the document's
// own layout; only the geometry is made here.
#pragma once
#include "html/reader/html_reader.h"
#include "html/view/blocks.h"
#include "html/view/model_builder.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace hand_layout {

constexpr int LineStep = 18;

inline void LayCell(TCellBasic& cell, int& y, int perLine, int left) {
  for (auto& item : cell.Items) {
    const int top = y;
    if (auto* b = dynamic_cast<TBlock*>(item.get())) {
      if (!b->DisplayNone) LayCell(*b->MyCell, y, perLine, left);
    } else if (auto* s = dynamic_cast<TSection*>(item.get())) {
      s->Lines.clear();
      for (int start = 0; start < s->Len; start += perLine) {
        LineRec line;
        line.Start = start;
        line.Ln = std::min(perLine, s->Len - start);
        line.SpaceBefore = 1;
        line.LineHt = 15;
        line.SpaceAfter = 2;
        line.DrawX = left;
        line.DrawY = y + 1;
        line.DrawWidth = 600;
        s->Lines.push_back(std::move(line));
        y += LineStep;
      }
    }
    item->YPos = item->ContentTop = item->DrawTop = top;
    item->ContentBot = item->DrawBot = y;
    item->SectionHeight = item->DrawHeight = y - top;
  }
}

// A document read from `html`, its positions counted, its lines made.
struct THandDoc {
  TFixedMeasurer measurer{10, 10};
  TModelBuilder model;
  TSectionList& doc = model.Document();

  explicit THandDoc(const std::string& html, int perLine = 8, int left = 100) {
    ReadHtmlDocument(html, model);
    doc.SetMeasurer(&measurer);
    int width = 0, curs = 0;
    doc.LayoutDocument(0, 800, 600, width, curs);
    int y = 0;
    LayCell(doc, y, perLine, left);
  }

  // Every text section in document order.
  std::vector<TSection*> Sections() { return SectionsOf(doc); }
  static std::vector<TSection*> SectionsOf(TCellBasic& cell) {
    std::vector<TSection*> out;
    Collect(cell, out);
    return out;
  }

 private:
  static void Collect(TCellBasic& cell, std::vector<TSection*>& out) {
    for (auto& item : cell.Items) {
      if (auto* b = dynamic_cast<TBlock*>(item.get())) Collect(*b->MyCell, out);
      else if (auto* s = dynamic_cast<TSection*>(item.get())) out.push_back(s);
    }
  }
};

}  // namespace hand_layout
