// The horizontal rule (HR): its thickness, colour, alignment and shade, laid
// out across the free width at its Y and drawn as a sunken frame or a bar.
#pragma once
#include "html/view/items.h"
#include "html/style/fonts_values.h"

class TProperties;
class TAttributeList;

// Where a rule narrower than its line stands.
enum class TRuleAlign : int { Left = 1, Center = 2, Right = 3 };

class THorzLine : public TSectionBase {
 public:
  // From the HR tag's attributes; sets the element's width, height and
  // colour in `props` (as attribute values) for the rule's block.
  THorzLine(TSectionList* doc, const TAttributeList& attributes, TProperties& props);
  int VSize = 2;             // thickness in pixels
  TColor Color = ColorNone;  // ColorNone: a sunken frame
  TRuleAlign Align = TRuleAlign::Center;
  bool NoShade = false;
  int Width = 0, Indent = 0;  // as laid out

  std::unique_ptr<TSectionBase> CreateCopy(TSectionList* doc) const override;
  int Layout(int x, int y, int xRef, int yRef, int width, int height, IndentManager& im, int& maxWidth,
             int& curs) override;
  int Paint(QPainter& p, const QRect& clip, IndentManager& im, int x, int xRef, int yRef) override;
  std::string Kind() const override { return "rule"; }
};
