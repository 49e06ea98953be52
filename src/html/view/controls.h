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

// Where a panel or a control's window waits, off the paint panel, until a
// paint places it (it can still take the focus there).
constexpr int ParkedLeft = -4000;

// The left of a parked window `width` wide: ParkedLeft, or further left for
// a window wider than that, so that no part of it reaches the panel (there
// it would hide the page, unpainted).
constexpr int ParkedLeftFor(int width) { return width > -ParkedLeft ? -width : ParkedLeft; }

// The panel an embedded object shows: its bounds on the paint panel, its
// colour and the host's show flag.
class ThvPanel {
 public:
  QRect Bounds{ParkedLeft, ParkedLeft, 30, 20};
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

class ThtmlForm;
class QWidget;
class TTextMeasurer;
class TProperties;

// A form control: one character position of a section (placeholder 2), its
// form, name and value, the state a learner gives it and its part of the
// submission. The state lives here; the viewer's window control (made only
// when the document has a panel to put it on) mirrors it. The kinds are in
// form_controls.h.
class TFormControlObj {
 public:
  TFormControlObj(TSectionOwner* owner, TSymbol which, const TAttributeList& attributes, int pos,
                  ThtmlForm* form = nullptr, const TProperties* props = nullptr);
  virtual ~TFormControlObj();
  TFormControlObj(const TFormControlObj&) = delete;
  TFormControlObj& operator=(const TFormControlObj&) = delete;

  TSectionOwner* Owner;
  ThtmlForm* MyForm = nullptr;
  TSymbol Which;         // INPUT, SELECT or TEXTAREA
  std::string TypeName;  // TYPE in lower case
  std::string Name, Value, ID;
  std::vector<std::string> Attributes;  // NAME=value lines
  int CodePage = 0;
  TMyFont Font;  // the element's font
  int Pos;
  int YValue = 0;         // document Y of the line it stands on
  bool Hidden = false;    // a hidden input: no window, not placed
  bool HasWindow = true;  // shown by a window control of the viewer
  bool Shown = false;     // placed by the last paint
  bool Disabled = false;
  bool Focused = false;
  bool TabStop = true;
  int TabIndex = 0;
  AlignmentType VertAlign = ABottom;
  int HSpaceL = 0, HSpaceR = 0, GivenHeight = 0, GivenWidth = 0;
  bool PercentWidth = false;
  std::string OnClick, OnFocus, OnBlur, OnChange;
  QRect Bounds{ParkedLeft, 0, 0, 0};  // where the window control is, and its size
  bool Visible = false;
  TFormControlObj* Partner = nullptr;  // a file input's button, or its edit
  class TImageObj* Image = nullptr;    // an image input's picture
  QWidget* Widget = nullptr;           // the window control (owned), or none

  int Width() const { return Bounds.width(); }
  int Height() const { return Bounds.height(); }
  virtual int GetYPosition() const { return YValue; }
  // Compares with what SaveContents kept; a change calls the document's
  // change event with ONCHANGE.
  virtual void CheckChange() {}
  virtual void SaveContents() {}
  // Spaces, sizes and vertical alignment from the element's style.
  void SetSizeProperties(const TProperties& props);
  // Draws the control on a printer canvas at (x, y).
  virtual void PrintPaint(QPainter& /*p*/, int /*x*/, int /*y*/) {}
  virtual void Reset() {}
  // The index-th submission string (code-page bytes); false when none.
  virtual bool GetSubmission(int /*index*/, std::string& /*text*/) { return false; }
  virtual void SetFromValue(const std::string& /*value*/) {}
  virtual void ClearChecked() {}
  // Sizes the control for its font.
  virtual void SetSizeFromCanvas(TTextMeasurer& /*m*/) {}

  // The window control: made on `parent`, and brought up to the state.
  virtual QWidget* MakeWidget(QWidget* /*parent*/) { return nullptr; }
  virtual void ToWidget() {}
  void EnsureWidget(QWidget* parent);
  // What the window control reports.
  void EnterControl();
  void ExitControl();
  void ClickControl();

 protected:
  // The document's change event with ONCHANGE.
  void Changed();
};
