// Embedded panels and the places of form controls. Both sit at one
// character position of a section. The document keeps them apart from the
// viewer's widgets: a panel or control holds where its widget is to be and
// whether it shows; the viewer (through TPanelHost and the hooks) puts its
// widgets there after a layout, a scroll or a paint, never inside a paint.
#pragma once
#include "html/view/section.h"

#include <QImage>
#include <QRect>

#include <functional>
#include <string>

class QPainter;

// The panel an embedded object shows: its bounds on the paint panel, its
// colour and the host's show flag.
class ThvPanel {
 public:
  QRect Bounds{-4000, -4000, 30, 20};
  bool Visible = true;
  // Set at creation; the host may clear it: only a panel with it set is
  // shown by the line paint and printed.
  bool ShowIt = true;
  TColor Color = 0xFFFFFF;
  std::string Name;
  // The viewer's widget for the panel (not owned); nullptr without one.
  void* Widget = nullptr;
};

// What the viewer does for panels. Without a host panels are rectangles
// with their ALT text.
class TPanelHost {
 public:
  virtual ~TPanelHost() = default;
  // The host fills the panel (its widget, size, show flag).
  virtual void PanelCreate(const std::string& name, ThvPanel& panel, const std::string& source,
                           const std::string& type) = 0;
  virtual void PanelFree(ThvPanel& panel) = 0;
  // Bounds or visibility changed: the widget follows.
  virtual void PanelChanged(ThvPanel& panel) = 0;
  // Draws the panel's picture for printing into `into` (the object's size);
  // false: the host has no print picture.
  virtual bool PanelPrint(const ThvPanel& sourcePanel, QImage& into) = 0;
};

class TPanelObj : public TFloatingObj {
 public:
  // Joins the owner's panel list; the host's create event fills the panel.
  TPanelObj(TSectionOwner* owner, int pos, const TAttributeList& attributes);
  ~TPanelObj() override;
  TPanelObj& operator=(const TPanelObj&) = delete;
  // The print copy: a panel of its own with the source's bounds, show flag
  // and colour, in no list, remembering the source's panel.
  std::unique_ptr<TFloatingObj> Clone() const override;

  TSectionOwner* Owner = nullptr;  // nullptr for a print copy
  ThvPanel Panel;
  const ThvPanel* SourcePanel = nullptr;  // a print copy's original
  TPanelHost* PrintHost = nullptr;        // a print copy's host
  double Ratio = -1;                      // height to width; below 0: none
  bool Shown = false;                     // placed by the last paint

  // A percent width takes its share of the available width; a ratio then
  // gives the height.
  void Layout(int availableWidth);
  // The line paint puts the panel at (x, y) on the paint panel and marks it
  // shown; the widget moves when the document places its controls.
  void Place(int x, int y);
  // Printing: the host's picture, or a black-framed rectangle in the panel's
  // colour with the ALT text inside. Nothing when the show flag is clear.
  void PrintPaint(QPainter& p, int x, int y) const;

 private:
  TPanelObj(const TPanelObj& source);
};

// The place of a form control in a section. The controls themselves (edit
// boxes, buttons, lists) are built on this later; for now every kind keeps
// its element, attributes and the state the document parks.
class TFormControlObj {
 public:
  TFormControlObj(TSectionOwner* owner, TSymbol which, const TAttributeList& attributes, int pos);
  virtual ~TFormControlObj();
  TFormControlObj(const TFormControlObj&) = delete;
  TFormControlObj& operator=(const TFormControlObj&) = delete;

  TSectionOwner* Owner;
  TSymbol Which;          // INPUT, SELECT or TEXTAREA
  std::string TypeName;   // TYPE in lower case
  std::string Name, Value;
  int Pos;
  bool Hidden = false;      // a hidden input: no window, not placed
  bool HasWindow = true;    // shown by a window control of the viewer
  bool Shown = false;       // placed by the last paint
  QRect Bounds{-4000, 0, 0, 0};  // where the window control is
  bool Visible = false;
  TFormControlObj* Partner = nullptr;  // a file input's button, or its edit
  class TImageObj* Image = nullptr;    // an image input's picture
};
