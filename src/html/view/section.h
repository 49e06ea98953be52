// A run of inline content: 16-bit text with its break flags and source
// positions, font runs, links and inline objects placed at character
// positions. The reader fills a section; Finish tidies its blanks and
// freezes the source positions into runs.
#pragma once
#include "html/base/html_utils.h"
#include "html/style/style_properties.h"
#include "html/view/items.h"

#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class TSection;
class TFontObj;
class TGIFImage;
class TPanelObj;
class TPanelHost;
class TFormControlObj;
class ThtmlForm;
class QWidget;

// Placeholder characters in a section's text.
constexpr char16_t ImageChar = 4;
constexpr char16_t FormControlChar = 2;
constexpr char16_t BreakChar = 8;
constexpr char16_t BlankChar = 32;

// The largest width or height of a picture on a page, in pixels.
constexpr int MaxImageExtent = 32767;

// Links beyond this many get no keyboard focus holders.
constexpr int MaxFocusLinks = 400;

// The fonts of a document's runs: equal fonts are held once and shared, so
// a run costs a pointer, not a font. A font handed out is never changed; a
// run that needs another look takes another font.
class TFontPool {
 public:
  std::shared_ptr<TMyFont> Share(const TMyFont& font);
  int Count() const { return static_cast<int>(fonts_.size()); }

 private:
  struct Less {
    using is_transparent = void;
    static const TMyFont& Of(const std::shared_ptr<TMyFont>& f) { return *f; }
    static const TMyFont& Of(const TMyFont& f) { return f; }
    static bool Before(const TMyFont& a, const TMyFont& b);
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return Before(Of(a), Of(b));
    }
  };
  std::set<std::shared_ptr<TMyFont>, Less> fonts_;
};

// The four looks of a document's links, held once for all the links that
// have the same.
class TLinkLooksPool {
 public:
  std::shared_ptr<const TFontInfoArray> Share(const TFontInfoArray& looks);

 private:
  struct Less {
    using is_transparent = void;
    static const TFontInfoArray& Of(const std::shared_ptr<const TFontInfoArray>& l) { return *l; }
    static const TFontInfoArray& Of(const TFontInfoArray& l) { return l; }
    static bool Before(const TFontInfoArray& a, const TFontInfoArray& b);
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return Before(Of(a), Of(b));
    }
  };
  std::set<std::shared_ptr<const TFontInfoArray>, Less> looks_;
};

// What a section needs of the document it belongs to.
class TSectionOwner {
 public:
  TSectionOwner();
  virtual ~TSectionOwner();
  TSectionOwner(const TSectionOwner&) = delete;
  TSectionOwner& operator=(const TSectionOwner&) = delete;
  std::vector<TFontObj*> LinkList;  // every link run, in the order added
  TFontPool FontPool;               // the runs' fonts
  TLinkLooksPool LinkLooksPool;     // the link runs' looks
  int SectionCount = 0;             // numbers the finished sections
  bool ManyLinks = false;           // more than MaxFocusLinks links
  int FocusHolders = 0;             // link runs holding keyboard focus
  // Tab-ordered focus holders by key "%.5d%.3d".
  std::vector<std::pair<std::string, TFontObj*>> TabOrderList;
  void RemoveLink(TFontObj* run);
  // The same for several runs, in one pass over the lists.
  void RemoveLinks(const std::vector<TFontObj*>& runs);
  // Registers an anchor name for a section; the document model keeps them.
  virtual void AddAnchor(const std::string&, TSection*) {}
  // Embedded panels and form controls, in the order made (not owned).
  std::vector<TPanelObj*> PanelList;
  std::vector<TFormControlObj*> FormControlList;
  // The forms of the page in document order; each owns its controls. The
  // form open while the page is read (a FORM element's, or one made for
  // controls outside any).
  std::vector<std::unique_ptr<ThtmlForm>> Forms;
  ThtmlForm* CurrentForm = nullptr;
  // Controls with a TABINDEX by key "%.5d%.3d" (tab index, entry number).
  std::vector<std::pair<std::string, TFormControlObj*>> ControlTabOrder;
  // The panel the controls' window controls go on; none: they get none.
  QWidget* ControlParent = nullptr;
  // The viewer's services for the controls; unset ones are skipped.
  std::function<void(const ThtmlForm& form, const std::vector<std::string>& results)> SubmitForm;
  std::function<void(TFormControlObj& control)> ControlFocused;  // brings it into view
  std::function<void(TFormControlObj&control, const std::string&script)> ObjectClick, ObjectFocus, ObjectBlur,
      ObjectChange;
  std::function<void(TFormControlObj& control, std::string& fileName)> FileBrowse;
  // The panel is to be painted again (a control's focus changed).
  virtual void RepaintControls() {}
  // The viewer's panel events; none: panels stay plain rectangles.
  TPanelHost* PanelHost = nullptr;
  // Empties (does not free) the control and panel lists.
  void ClearControlAndPanelLists();
  // The window controls of all the form controls go, together, once the
  // running event is over (the page goes); the controls keep none.
  void ReleaseControlWidgets();
};

// What the reader is doing while text arrives: the element's text-transform
// and font-variant, and the no-break state. For small capitals the reader
// opens and closes a "small" element and hands back its properties.
class TTextState {
 public:
  virtual ~TTextState() = default;
  virtual int TextTransform() const = 0;  // 0 none, 1 upper, 2 lower
  virtual bool SmallCaps() const = 0;
  virtual bool NoBreak() const = 0;
  virtual const TProperties& PushSmall() = 0;
  virtual const TProperties& PopSmall() = 0;
};

// One font run: from Pos on, this font (and this link, when it has a URL).
class TFontObj {
 public:
  TFontObj(TSection* section, std::shared_ptr<TMyFont> font, int pos);
  TFontObj(const TFontObj& source, TSection* section);  // print copy

  TSection* Section;
  // Shared with the document's other runs of the same font: never changed
  // in place.
  std::shared_ptr<TMyFont> TheFont;
  int Pos;
  int SScript = 0;   // 0, or ASub / ASuper
  int TabIndex = 0;  // the link's TABINDEX (0 when none) for its focus holder
  int YValue = 0;
  bool HasFocusHolder = false;
  bool InLinkList = false;
  bool Visited = false, Hover = false, Focused = false;

  // The link the run is in (an empty target when none) and the title over
  // it (empty when none). Most runs have neither, so they are kept apart.
  const TUrlTarget& UrlTarget() const;
  void SetUrlTarget(const TUrlTarget& target);
  const std::string& Title() const;
  void SetTitle(const std::string& title);
  // The four link looks (nullptr when the run has none).
  const TFontInfoArray* LinkLooks() const { return extra_ ? extra_->Looks.get() : nullptr; }
  void SetLinkLooks(const TFontInfoArray* looks);

  bool IsLink() const { return !UrlTarget().Url.empty(); }
  void ApplyFontInfo(const ThtFontInfo& info);
  void SetVisited(bool v);
  void SetHover(bool v);
  // Hover on this run and every neighbour of the same link.
  void SetLinkHover(std::vector<TFontObj*>& links, bool v);
  void CreateLinkFocusControl(TSectionOwner& doc, int tabIndex);

 private:
  void ApplyLook();
  struct TExtra {
    TUrlTarget Target;
    std::string Title;
    std::shared_ptr<const TFontInfoArray> Looks;  // shared through the document
  };
  TExtra& Extra();
  std::unique_ptr<TExtra> extra_;
};

class TFontList : public TFreeList<TFontObj> {
 public:
  // The font of the run in effect at pos (nullptr when none).
  TMyFont* GetFontAt(int pos) const;
  TFontObj* GetFontObjAt(int pos, int& index) const;
  // Characters from pos up to the next run, or up to `length`.
  int GetFontCountAt(int pos, int length) const;
  // A character at pos was removed: later runs move back one; a run that now
  // starts with its predecessor goes (the earlier one is freed).
  void Decrement(int pos, TSectionOwner* doc);
  // The characters at `removed` (ascending, positions before the removal)
  // went: the same as one Decrement for each, in one pass.
  void Decrement(const std::vector<int>& removed, TSectionOwner* doc);
};

// An ALIGN value of an image or panel: TOP, MIDDLE or ABSMIDDLE, LEFT,
// RIGHT; anything else keeps `otherwise`.
AlignmentType ObjectAlignFrom(const std::string& text, AlignmentType otherwise);

// An image or panel at one character position.
class TFloatingObj {
 public:
  virtual ~TFloatingObj() = default;
  int Pos = 0;
  int ObjHeight = 0, ObjWidth = 0;
  AlignmentType ObjAlign = ABottom;
  int HSpaceL = 0, HSpaceR = 0, VSpaceT = 0, VSpaceB = 0;
  int GivenWidth = 0;
  bool PercentWidth = false;
  std::string Title, Alt;
  // Where the object is: an inline one's picture (inside a link border) as
  // the last paint put it, a float's box as layout placed it (X from the
  // indent manager's left edge); Y in document coordinates.
  int DrawX = 0, DrawYY = 0;
  bool Floats() const { return ObjAlign == ALeft || ObjAlign == ARight; }
  virtual std::unique_ptr<TFloatingObj> Clone() const { return std::make_unique<TFloatingObj>(*this); }
};

class TImageObj : public TFloatingObj {
 public:
  // From an IMG tag's attributes.
  TImageObj(TSectionOwner* doc, const TAttributeList& attributes, int pos);
  // A background or marker image: source name only.
  static std::unique_ptr<TImageObj> CreateByName(TSectionOwner* doc, const std::string& name);
  TImageObj();
  TImageObj(const TImageObj& source);
  TImageObj& operator=(const TImageObj&) = delete;
  ~TImageObj() override;
  // A print copy's image: the same picture, a GIF of its own.
  std::unique_ptr<TFloatingObj> Clone() const override { return std::make_unique<TImageObj>(*this); }

  std::string Source;
  int GivenHeight = 0;
  bool NoBorder = false, Transparent = false, IsMap = false, Active = false;
  std::string MapName;
  // Size once the picture is known; natural size 0 or less means failed.
  bool ImageKnown = false, ErrorImage = false, Sized = false;
  // An image request asked to wait for the picture: the waiting picture
  // stands in for it.
  bool Delayed = false;
  int ImageWidth = 0, ImageHeight = 0;
  QImage Picture;  // the fetched picture (a GIF's current frame)
  QImage Mask;     // white where the picture is transparent; null when none
  // The picture as it is drawn: see-through where the mask says (made once
  // per picture and kept).
  const QImage& DrawnPicture() const;
  // An animated GIF: this use's own copy, so that each use animates by
  // itself; Picture follows its current frame.
  std::unique_ptr<TGIFImage> Gif;
  bool IsBackground = false;               // a block's background or a list marker: never animates
  TSectionList* Doc = nullptr;             // the document that laid it out
  TFormControlObj* FormControl = nullptr;  // an image input's control

  // A GIF's frames: hover shows frame 2, pressed frame 3 (ACTIVE only).
  int FrameCount = 1;
  int CurrentFrame = 1;
  bool Animating = false;
  int HoverState = 0;  // 0 normal, 1 hover, 2 pressed
  // Switches to the frame of a hover state; returns the change in the
  // document's animated-image count (+1 started, -1 stopped, 0). The image
  // joins or leaves the document's animated-image list itself.
  int SetHoverFrame(int state);
  // The picture takes the GIF's current frame.
  void ShowGifFrame();
  // Painting marks an animated image as shown, so that the next tick steps it.
  void MarkShown();
  // Draws the picture (or its frame or alt text) at x, placed on a line
  // whose top and baseline are given, in the font run's colours.
  void Paint(QPainter& p, class TSectionList& doc, int x, int topY, int baseY, TFontObj* font);
  // The picture's top (inside its link border) for a line whose top and
  // baseline are given, the font run's text cell being `fontHeight` high
  // with `fontDescent` below the baseline; `yOff` is the scroll offset.
  int PlacedTop(int topY, int baseY, int fontHeight, int fontDescent, int yOff) const;

  void ApplyStyleProperties(const TProperties& props);
  // Fetches the picture through the document when it has none yet and
  // sizes it; a picture that cannot be had is the error image.
  void Layout(class TSectionList& doc, int availableWidth, bool inLink);
  // Sizes for the available width from the picture's natural size; a
  // picture under 1 pixel either way is the error image.
  void SizeFor(int naturalWidth, int naturalHeight, int availableWidth, bool inLink);
  // The alternative box (error or waiting picture, images off) widens to
  // hold the ALT text, `altWidth` wide and `altHeight` high in its font.
  void FitAltBox(int altWidth, int altHeight, bool inLink);
  // The ALT text's font: Arial at 8 points.
  static const TMyFont& AltFont();

 private:
  mutable QImage masked_;
  mutable qint64 maskedKey_ = 0, maskedMaskKey_ = 0;
};

class TImageObjList : public TFreeList<TFloatingObj> {
 public:
  TFloatingObj* FindImage(int pos) const;
  int GetImageCountAt(int pos) const;  // 9999 when none follows
  void Decrement(int pos);
  // The characters at `removed` (ascending, as before) went.
  void Decrement(const std::vector<int>& removed);
};

// One piece of an inline element (a SPAN with a border or background) on
// one line: its character range relative to the section, whether it began
// on an earlier line or goes on to a later one, the rectangle found while
// painting (document coordinates; Right and Bottom 0 until found) and the
// element's box values in pixels.
struct BorderRec {
  int BStart = 0, BEnd = 0;
  bool OpenStart = false, OpenEnd = false;
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  TMarginArray MargArray{};
};

// The form controls placed in one section, in order of their position.
class TFormControlList : public std::vector<TFormControlObj*> {
 public:
  TFormControlObj* FindControl(int pos) const;
  // The control's height and vertical alignment; -1 when none is at pos.
  int GetHeightAt(int pos, AlignmentType& align) const;
  // The control's width and horizontal spaces; -1 when none is at pos.
  int GetWidthAt(int pos, int& hSpaceL, int& hSpaceR) const;
  // Characters from pos to the first control at or after it; 9999 when none.
  int GetControlCountAt(int pos) const;
  // A character before the controls after pos went: they move back one.
  void Decrement(int pos);
  // The characters at `removed` (ascending, as before) went.
  void Decrement(const std::vector<int>& removed);
};

// One laid-out line of a section.
struct LineRec {
  int Start = 0;        // index of the line's first character in BuffS
  int SpaceBefore = 0;  // above the text: half leading, room for tall objects
  int SpaceAfter = 0;   // below the text
  int LineHt = 0;       // text height; 0 for a line of objects only
  int DrawHeight = 0;   // what the line paints over, floats beside it included
  int Ln = 0;           // characters; 0 for a spacer line (LineHt is the drop)
  int Descent = 0;
  int LineIndent = 0;  // X of the first character from the section's X
  int DrawX = 0;       // written by each paint
  int DrawWidth = 0;   // right side - left indent at the line's Y
  int DrawY = 0;       // written by each paint
  // Justification: the k-th of the line's blanks and no-break spaces (its
  // last character left out) gets Extra / Spaces pixels more, and one more
  // while k < Extra % Spaces. Only when Spaces and Extra are both above 0.
  int Spaces = 0;
  int Extra = 0;
  // The pieces of inline borders on the line are found at its first paint
  // (the section keeps them, TSection::BordersOf).
  bool FirstDraw = false;
};

// The pixels that blank number k (from 0, counted from the line's start) of
// a justified line gets on top of its own width: Extra spread over Spaces,
// the first Extra % Spaces blanks one more. 0 unless Spaces and Extra are
// both above 0.
int JustifyShare(const LineRec& line, int k);

// One source run: from character Pos on, source positions count up from Index.
struct IndexObj {
  int Pos;
  int Index;
};

class TSection : public TSectionBase {
 public:
  TSection(TSectionOwner* doc, const TAttributeList* attributes, const TProperties& props, const TUrlTarget* link,
           bool beginsBlock, TTextState* state = nullptr);
  ~TSection() override;

  TSectionOwner* Owner;
  TTextState* State;
  int SectionNumber = 0;
  QString BuffS;
  // Break flags, one per character and a closing 'y': 'n' where no line may
  // break. A finished section in which every flag is 'y' keeps none (flags
  // past the end count as 'y').
  std::string Brk;
  // The source index of each character while the section is built; Finish
  // turns them into source runs and frees them.
  std::unique_ptr<std::vector<std::int32_t>> XP;
  TFontList Fonts;
  std::vector<IndexObj> SIndexList;
  int Justify = 1;
  int ClearAttr = 0;
  int LineHeight = 0;
  int FirstLineIndent = 0;
  int FLPercent = 0;
  bool Preformatted = false;
  std::vector<LineRec> Lines;  // written by Layout
  // What few sections have: inline objects, form controls, and the pieces
  // of inline borders on their lines. Made when first needed.
  struct TRare {
    TImageObjList Images;
    TFormControlList FormControls;  // placed here (not owned)
    // The form of controls made in a section without a document (tests).
    std::unique_ptr<ThtmlForm> OwnForm;
    // By line, the pieces of the inline borders on it; empty when none.
    std::vector<std::vector<BorderRec>> LineBorders;
    TRare();
    ~TRare();
  };
  TRare& Rare();
  // The images and panels placed here, in the order added.
  const TImageObjList& Images() const;
  // The form controls placed here (not owned), in the order added.
  const TFormControlList& FormControls() const;
  // The pieces of inline borders on a line of Lines; nullptr when none.
  std::vector<BorderRec>* BordersOf(const LineRec& line);
  // The X the lines were laid out at. Paint is given only the horizontal
  // scroll offset (blocks keep absolute content edges), so a line's paint X
  // is that offset + LayoutX + its indent.
  int LayoutX = 0;

  // The copy a print document lays out: text, flags, runs and images of its
  // own, no lines yet.
  std::unique_ptr<TSection> CreateCopy(TSectionOwner* newOwner) const;
  std::unique_ptr<TSectionBase> CreateCopy(TSectionList* doc) const override;
  void AddChar(char16_t ch, int index);
  void AddTokenObj(const TokenObj& token);
  void ChangeFont(const TProperties& props);
  void SetLink(TSymbol which, const TProperties& props, const TUrlTarget* link);
  TImageObj* AddImage(const TAttributeList& attributes, int index);
  // An embedded panel at the current position (placeholder character 4).
  TPanelObj* AddPanel(const TAttributeList& attributes, int index);
  // A form control at the current position (placeholder character 2); a
  // hidden input is not placed, a file input places its edit and its
  // button, an image input places its picture too. nullptr when not placed.
  // The control joins `form`, else the document's current form (one is
  // made when there is none).
  TFormControlObj* AddFormControl(TSymbol which, const TAttributeList& attributes, const TProperties& props, int index,
                                  ThtmlForm* form = nullptr);
  void Finish();
  void FinishItem() override { Finish(); }
  // The break flags written out, one per character and the closing 'y'.
  std::string BreakFlags() const;
  // Flags characters from..to-1 with `flag` ('y' or 'n').
  void SetBreakFlags(int from, int to, char flag);
  // The font shared through the document's pool (a section without a
  // document keeps its own).
  std::shared_ptr<TMyFont> Shared(const TMyFont& font);
  bool DropWhenEmpty() const override;
  // Takes the section's runs out of the document's link list.
  void UnregisterLinks();
  std::string Kind() const override { return "section"; }
  // Breaks the text into lines at y in the free space the indent manager
  // reports, placing floating images in it; returns the section's height.
  int Layout(int x, int y, int xRef, int yRef, int width, int height, IndentManager& im, int& maxWidth,
             int& curs) override;
  // The widest word (and floats) and the widest unbroken stretch; cached
  // while the section has no images.
  void MinMaxWidth(int& min, int& max) override;
  // How many of `count` characters from `start` fit on a line at y. Floats
  // that begin the line are placed in `im` at once (`floatBottom` gets the
  // tallest with its vertical spaces); floats after text go to `floats`, to
  // be placed below the line.
  int FindCountThatFits(IndentManager& im, int y, int x, int start, int count, std::vector<TFloatingObj*>& floats,
                        int& floatBottom);
  // The width of `count` characters from `from`, inline images included
  // (floats are not on the line); optionally without trailing blanks and
  // forced breaks.
  int TextWidth(int from, int count, bool dropTrailing);
  int AvailWidth = 0;        // right side - X at the section's Y, from the last layout
  int LastLayoutCount = -1;  // the document's layout count when progress was last reported
  int DocPosOf(int sourcePos, bool fromEnd = false) override;
  // Paints the laid-out lines that meet the clip rectangle; floating images
  // go to the document's draw list. Returns the Y below the section.
  int Paint(QPainter& p, const QRect& clip, IndentManager& im, int x, int xRef, int yRef) override;
  int GetIndexObjCount() const { return static_cast<int>(SIndexList.size()); }

  // Queries over the laid-out lines. X is measured from each line's DrawX,
  // Y in document coordinates from the content top down the lines.
  int GetUrlAt(int x, int y, std::unique_ptr<TUrlTarget>& url, TFormControlObj*& control, std::string& title) override;
  TFloatingObj* ObjectAt(int x, int y, int& xInside, int& yInside) override;
  // A point in the right half of a character gives the position after it.
  int CharIndexAtXY(int x, int y, bool& onText, int& lineHeight, int& lineTop, int& charX) override;
  int SearchForward(const QString& text, int from, bool matchCase) override;
  int SearchBackward(const QString& text, int before, bool matchCase) override;
  int SourcePosOf(int docPos) override;
  bool CharPosToXY(int pos, int& x, int& y) override;
  bool CharAt(int pos, char16_t& ch, TSectionBase*& item) override;
  void CollectSelectedText(TSelectionCollector& out) override;
  // The X advance of each character of line `line` as drawn: each font run
  // in its font, inline objects and form controls with their spaces, floats
  // and forced breaks 0, and the justification's extra pixels on the line's
  // blanks.
  std::vector<int> LineAdvances(int line);
  // The X that floats are placed from: the left edge of the cell the
  // section was last painted in (a table cell's own), else the document's.
  int LeftEdge() const;
  int PaintedLeftEdge = 0;
  bool LeftEdgePainted = false;

 private:
  struct LineState;
  void DoneLine(LineState& st, int n, bool lastLine);
  void AddSpacer(LineState& st, int drop);
  int MinCache = 0, MaxCache = 0;
  TFontObj* NewRun(const TProperties& props);
  // Appends `n` characters with their source indexes.
  void AddChars(const char16_t* chars, const std::int32_t* indexes, int n);
  void MakeLinkRun(TFontObj* run, const TProperties& props, int tabIndex, bool focus);
  std::unique_ptr<TRare> rare_;
  // Removes the characters at `removed` (ascending) with their flags and
  // source indexes; runs, images and controls after them move back.
  void DeleteChars(const std::vector<int>& removed);
};

// The section of one line of preformatted text (PRE): its blanks stay as
// written, it breaks only at its own line ends, its minimum width is its
// width up to 2000 pixels, and an empty one is one line high.
class TPreFormated : public TSection {
 public:
  TPreFormated(TSectionOwner* doc, const TProperties& props, TTextState* state = nullptr)
      : TSection(doc, nullptr, props, nullptr, false, state) {
    Preformatted = true;
  }
};
