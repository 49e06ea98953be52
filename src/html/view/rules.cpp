/*
 * Settles a rule's look once, in the constructor, from the tag's attributes first and the
 * element's style after them, and passes width, height and colour on to the property set for the
 * surrounding block. Layout then stores the place in document coordinates, and Paint reads those
 * stored values and subtracts the scroll offset. Paint therefore needs a Layout first: while Width
 * is 0 it draws nothing.
 */
#include "html/view/rules.h"

#include "html/images/painters.h"
#include "html/reader/symbols.h"
#include "html/style/style_properties.h"
#include "html/view/document.h"

#include <QPainter>
#include <QString>

#include <algorithm>

THorzLine::THorzLine(TSectionList* doc, const TAttributeList& attributes, TProperties& props) : TSectionBase(doc) {
  for (int i = 0; i < attributes.Count(); ++i) {
    const TAttribute& a = *attributes[i];
    switch (a.Which) {
      case sy::Size:
        // A size outside 1 to 20 is ignored, not clamped: SIZE=50 leaves the thickness at 2.
        if (a.Value >= 1 && a.Value <= 20) VSize = a.Value;
        break;
      case sy::Color: {
        TColor c = 0;
        if (ParseColor(a.Text, false, c)) {
          Color = c;
          props.SetPropertyDefault(::Color, std::int32_t(c));
        }
        break;
      }
      case sy::NoShade: NoShade = true; break;
      case sy::Align: {
        const std::string w = LowerAscii(a.Text);
        if (w == "left") Align = TRuleAlign::Left;
        else if (w == "right") Align = TRuleAlign::Right;
        break;
      }
      case sy::Width:
        if (a.Value >= 1) {
          // "50%" goes on as text and 300 as a number; a percentage above 100 is dropped.
          if (a.Text.find('%') == std::string::npos) props.SetPropertyDefault(piWidth, std::int32_t(a.Value));
          else if (a.Value <= 100) props.SetPropertyDefault(piWidth, std::to_string(a.Value) + "%");
        }
        break;
      default: break;
    }
  }
  // Set after the loop, since SIZE may stand anywhere in the tag; without one the default
  // thickness is passed.
  props.SetPropertyDefault(piHeight, std::int32_t(VSize));
  // A colour or alignment the style gives this element wins.
  if (props.SetFlags[::Color] && IsNumber(props.Props[::Color])) Color = IntOf(props.Props[::Color]);
  if (props.SetFlags[TextAlign]) {
    const std::string& t = TextOf(props.Props[TextAlign]);
    if (t == "left") Align = TRuleAlign::Left;
    else if (t == "right") Align = TRuleAlign::Right;
    else if (t == "center") Align = TRuleAlign::Center;
  }
  SectionHeight = VSize;
}

std::unique_ptr<TSectionBase> THorzLine::CreateCopy(TSectionList* doc) const {
  auto c = std::unique_ptr<THorzLine>(new THorzLine(*this));
  c->Document = doc;
  return c;
}

int THorzLine::Layout(int x, int y, int, int, int width, int, IndentManager& im, int& maxWidth, int&) {
  YPos = ContentTop = DrawTop = y;
  Indent = std::max(x, im.LeftIndent(y));
  // Floats narrow the rule: with x 10, width 200, left indent 30 and right side 180 it is min(180,
  // 150) = 150 wide. No room gives 0, not a negative width.
  Width = std::max(0, std::min(width + x - Indent, im.RightSide(y) - Indent));
  SectionHeight = DrawHeight = VSize;
  ContentBot = DrawBot = y + VSize;
  maxWidth = Width;
  return VSize;
}

int THorzLine::Paint(QPainter& p, const QRect& clip, IndentManager&, int x, int, int) {
  TSectionList* doc = Document;
  const int yOff = doc ? doc->YOff : 0;
  const int top = YPos - yOff;
  const bool printing = doc && (doc->Printing || doc->PrintCopy);
  // In print, a rule that would cross the page's end is left off this page whole.
  const bool aboveEnd = !doc || !doc->Printing || YPos + VSize <= doc->PageBottom;
  if (top + VSize > clip.top() && top <= clip.bottom() && aboveEnd && Width > 0) {
    const int left = x + Indent;
    if (Color != ColorNone) {
      p.fillRect(QRect(left, top, Width, VSize), ToQColor(Color & ~PaletteBit));
    } else {
      const bool whiteBack =
          !doc || doc->Background == ColorNone || (ColorToRgb(doc->Background) & 0xFFFFFF) == 0xFFFFFF;
      // A white edge would vanish on a white page or paper, so grey takes its place there.
      QColor light = whiteBack || printing ? QColor(0xC0, 0xC0, 0xC0) : QColor(Qt::white);
      QColor dark(0x80, 0x80, 0x80);
      if (NoShade || (printing && doc && doc->MonochromePrinter)) light = dark = Qt::black;
      // Left and top edges dark, right and bottom light.
      p.fillRect(QRect(left, top, Width, VSize), light);
      // One pixel short, so that the top right and bottom left corners stay light.
      p.fillRect(QRect(left, top, Width - 1, 1), dark);
      p.fillRect(QRect(left, top, 1, VSize - 1), dark);
    }
  }
  return YPos + VSize;
}
