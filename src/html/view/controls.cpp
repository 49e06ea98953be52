/*
 * Keeps embedded panels and the widgets of form controls in step with the section owner that lists
 * them. A panel reads its attributes, lets the host fill it, and then joins the owner's list,
 * which it leaves on destruction. In between, Layout settles percent and ratio sizes and Place
 * moves the panel during a paint. A print copy stands outside the lists and draws through the host
 * it remembers.
 */
#include "html/view/controls.h"

#include "html/view/form_controls.h"

#include "html/images/painters.h"
#include "html/reader/symbols.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

template <class T>
void Forget(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

TSectionOwner::TSectionOwner() = default;

TSectionOwner::~TSectionOwner() {
  ReleaseControlWidgets();
  FormControlList.clear();
  Forms.clear();
}

void TSectionOwner::ReleaseControlWidgets() {
  // In the order the widgets were made (the panel's order of children),
  // which is the cheapest order to take them off it.
  std::vector<QWidget*> widgets;
  for (TFormControlObj* c : FormControlList)
    if (c->Widget) widgets.push_back(std::exchange(c->Widget, nullptr));
  ::ReleaseControlWidgets(widgets);
}

void TSectionOwner::ClearControlAndPanelLists() {
  PanelList.clear();
  FormControlList.clear();
}

// ---------------------------------------------------------------------------
// Panels

TPanelObj::TPanelObj(TSectionOwner* owner, int pos, const TAttributeList& attributes) : Owner(owner) {
  Pos = pos;
  ObjAlign = ABottom;
  HSpaceL = HSpaceR = 3;
  std::string source, type;
  for (int i = 0; i < attributes.Count(); ++i) {
    const TAttribute& a = *attributes[i];
    switch (a.Which) {
      case sy::Height: Panel.Bounds.setHeight(std::max(0, a.Value)); break;
      case sy::Width:
        if (a.Text.find('%') != std::string::npos) {
          PercentWidth = true;
          GivenWidth = std::clamp(a.Value, 1, 100);
        } else {
          Panel.Bounds.setWidth(std::max(0, a.Value));
        }
        break;
      case sy::HSpace: HSpaceL = HSpaceR = std::min(40, std::abs(a.Value)); break;
      case sy::VSpace: VSpaceT = VSpaceB = std::min(40, std::abs(a.Value)); break;
      case sy::Ratio: {
        char* end = nullptr;
        const double r = std::strtod(a.Text.c_str(), &end);
        // Text that does not start with a number, or gives an infinite or NaN one, leaves Ratio as
        // it was; at its initial -1 Layout applies no ratio.
        if (end != a.Text.c_str() && std::isfinite(r)) Ratio = r;
        break;
      }
      case sy::Align: ObjAlign = ObjectAlignFrom(a.Text, ObjAlign); break;
      case sy::Alt: Alt = a.Text; break;
      case sy::Name: Panel.Name = a.Text; break;
      case sy::Src: source = a.Text; break;
      case sy::Type: type = a.Text; break;
      default: break;
    }
  }
  // The host may resize the panel here, so the object's size is read from the bounds only
  // afterwards.
  if (Owner && Owner->PanelHost) Owner->PanelHost->PanelCreate(Panel.Name, Panel, source, type);
  ObjWidth = Panel.Bounds.width();
  ObjHeight = Panel.Bounds.height();
  if (Owner) Owner->PanelList.push_back(this);
}

TPanelObj::TPanelObj(const TPanelObj& source) : TFloatingObj(source) {
  Panel.Bounds = source.Panel.Bounds;
  Panel.ShowIt = source.Panel.ShowIt;
  Panel.Color = source.Panel.Color;
  Panel.Name = source.Panel.Name;
  Ratio = source.Ratio;
  // This points into the source object, which therefore has to outlive the printing of the copy.
  SourcePanel = &source.Panel;
  PrintHost = source.Owner ? source.Owner->PanelHost : source.PrintHost;
}

std::unique_ptr<TFloatingObj> TPanelObj::Clone() const { return std::unique_ptr<TFloatingObj>(new TPanelObj(*this)); }

TPanelObj::~TPanelObj() {
  // A print copy has no owner: it was never listed, and the host is not asked to free its panel.
  if (!Owner) return;
  Forget(Owner->PanelList, this);
  if (Owner->PanelHost) Owner->PanelHost->PanelFree(Panel);
}

void TPanelObj::Layout(int availableWidth) {
  if (PercentWidth) {
    // With 500 pixels available and a GivenWidth of 40 this gives 200; a Ratio of 0.75 then makes
    // the height 150.
    ObjWidth = std::max(0, availableWidth) * GivenWidth / 100;
    Panel.Bounds.setWidth(ObjWidth);
  }
  if (Ratio >= 0) {
    ObjHeight = static_cast<int>(std::lround(ObjWidth * Ratio));
    Panel.Bounds.setHeight(ObjHeight);
  }
}

void TPanelObj::Place(int x, int y) {
  Panel.Bounds.moveTo(x, y);
  Shown = true;
}

void TPanelObj::PrintPaint(QPainter& p, int x, int y) const {
  if (!Panel.ShowIt) return;
  TPanelHost* host = SourcePanel ? PrintHost : nullptr;
  if (host && ObjWidth > 0 && ObjHeight > 0) {
    QImage picture(ObjWidth, ObjHeight, QImage::Format_RGB32);
    picture.fill(Qt::white);
    if (host->PanelPrint(*SourcePanel, picture)) {
      p.drawImage(QRect(x, y, ObjWidth, ObjHeight), picture);
      return;
    }
  }
  p.save();
  p.setPen(Qt::black);
  p.setBrush(ToQColor(Panel.Color));
  // The one-pixel outline reaches one pixel past the rectangle's size, so 1 is taken off to stay
  // within ObjWidth by ObjHeight.
  p.drawRect(QRect(x, y, ObjWidth - 1, ObjHeight - 1));
  WrapTextOut(p, TGdiRect{x + 15, y + 15, x + ObjWidth - 15, y + ObjHeight - 15}, QString::fromStdString(Alt));
  p.restore();
}
