// Blocks: boxes with margins, borders, paddings, a width and height, a float
// side, a position kind and a z-order, holding their content in a cell of
// their own. List items, the body and rules are kinds of block.
#pragma once
#include "html/reader/doc_builder.h"
#include "html/style/style_properties.h"
#include "html/view/items.h"
#include "html/view/rules.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class TImageObj;
class QImage;
class ThtmlTable;
struct TRaisedRectDocument;

// A block's box values (margins, borders, paddings, width, height,
// background colour) as its style gave them. Blocks of one style hold the
// same values, so they share one copy: a page of ten thousand paragraphs
// keeps a handful of boxes, not ten thousand. A block that changes a value
// gets a copy of its own first.
class TSharedBox {
 public:
  TSharedBox();
  explicit TSharedBox(std::shared_ptr<TBoxArray> values) : values_(std::move(values)) {}
  const PropValue& operator[](int propIndex) const { return (*values_)[propIndex]; }
  operator const TBoxArray&() const { return *values_; }
  void Set(int propIndex, PropValue value);
  // Whether two boxes share their values (tests).
  bool SharesWith(const TSharedBox& other) const { return values_ == other.values_; }

 private:
  std::shared_ptr<TBoxArray> values_;  // changed only while held by this box alone
};

// The boxes of one document: equal values are handed out as one shared copy.
class TBoxPool {
 public:
  TSharedBox Share(const TBoxArray& values);

 private:
  struct Less {
    using is_transparent = void;
    static const TBoxArray& Of(const std::shared_ptr<TBoxArray>& p) { return *p; }
    static const TBoxArray& Of(const TBoxArray& b) { return b; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return Of(a).v < Of(b).v;
    }
  };
  std::set<std::shared_ptr<TBoxArray>, Less> boxes_;
};

// A block's box values in pixels, as its last layout worked them out.
// Blocks laid out alike hold equal values, so they share one copy through
// the document. A layout works the box out in an array of its own (Work)
// and hands it over when done; reads meanwhile see the work.
class TPixelBox {
 public:
  TPixelBox() = default;
  // A copy has what the source's last layout left (not its work).
  TPixelBox(const TPixelBox& other) : values_(other.values_) {}
  TPixelBox& operator=(const TPixelBox&) = delete;
  std::int32_t operator[](int propIndex) const { return Values()[propIndex]; }
  const TMarginArray& Values() const;
  // The layout's work on the box, from its start to its end: the values
  // are worked out in `work`, and kept (shared through `doc` when there is
  // one) when the scope ends.
  class TWork {
   public:
    TWork(TPixelBox& box, TMarginArray& work, TSectionList* doc) : box_(box), doc_(doc) { box_.work_ = &work; }
    ~TWork();
    TWork(const TWork&) = delete;
    TWork& operator=(const TWork&) = delete;

   private:
    TPixelBox& box_;
    TSectionList* doc_;
  };
  // The array being worked on: only while a TWork is open.
  TMarginArray& Edit() { return *work_; }

 private:
  std::shared_ptr<const TMarginArray> values_;
  TMarginArray* work_ = nullptr;
};

// The pixel boxes of one document's blocks: equal values held once. Boxes
// no block holds any more are let go as the pool grows.
class TPixelBoxPool {
 public:
  std::shared_ptr<const TMarginArray> Share(const TMarginArray& values);
  int Count() const { return static_cast<int>(boxes_.size()); }

 private:
  struct Less {
    using is_transparent = void;
    static const TMarginArray& Of(const std::shared_ptr<const TMarginArray>& p) { return *p; }
    static const TMarginArray& Of(const TMarginArray& b) { return b; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return Of(a).v < Of(b).v;
    }
  };
  std::set<std::shared_ptr<const TMarginArray>, Less> boxes_;
  size_t sweepAt_ = 64;
};

// The parts of an element's properties a block keeps.
struct TBlockStyle {
  TBoxArray Box;
  int EmSize = 16, ExSize = 8;
  int BorderStyle = 0;
  int Float = 0;       // 0 none, 5 left, 6 right
  int Clear = 0;       // 0 none, 1 left, 2 right, 3 both
  int Position = 0;    // 0 static, 1 absolute, 2 relative
  int Visibility = 2;  // 1 hidden, 2 visible
  int ZIndex = 0;
  bool DisplayNone = false;
  bool BreakBefore = false, BreakAfter = false, AvoidInside = false;
  std::string Tag, Class;
  std::string BackgroundImage;
  PositionRec BGPosX{}, BGPosY{};
  std::string ListImage;                      // list-style-image
  std::shared_ptr<const TMyFont> MarkerFont;  // a list item's element font
  std::string Title;

  static TBlockStyle FromProperties(const TProperties& props);
};

// What few blocks have: a background picture, a title, and items that
// paint in another order than they stand.
struct TBlockExtras {
  std::string BackgroundName;
  std::unique_ptr<TImageObj> BGImage;
  PositionRec BGPosX{}, BGPosY{};
  bool NeedsTile = false;
  std::string Title;  // shown over the rectangle last painted
  // The content cell's items by z-order, equal z-orders in document order;
  // empty while that is the order they stand in.
  std::vector<TSectionBase*> DrawList;
  TBlockExtras();
  ~TBlockExtras();
};

class TBlock : public TSectionBase {
 public:
  TBlock(TSectionList* doc, TCellBasic* ownerCell, const TBlockStyle& style);
  ~TBlock() override;

  std::unique_ptr<TBlockCell> MyCell;
  TCellBasic* OwnerCell;
  TSharedBox MargArrayO;
  TPixelBox MargArray;
  int EmSize, ExSize;
  int BorderStyle;
  int FloatLR;
  int ClearAttr;
  int ClearDrop = 0;
  int Positioning;
  int Visibility;
  bool DisplayNone;
  bool BreakBefore, BreakAfter, AvoidInside;
  bool TopAuto = false, BottomAuto = false;
  int TopMargin = 0, BottomMargin = 0;  // after collapse
  std::string TagKey;
  TBlockKind MadeAs = TBlockKind::Block;  // the element kind the reader made it for
  int NewWidth = 0;                       // content width of the last layout
  int ContentLeft = 0;
  int ClientContentBot = 0;
  int BlockBot = 0;  // the bottom of the last layout, margin included
  bool HideOverflow = false;
  bool MinDistance = false;  // content at least 35 pixels from the free edge
  QRect MyRect;

  // The rarer parts, made when first set.
  TBlockExtras& Extras();
  const TBlockExtras* ExtrasIfAny() const { return extras_.get(); }
  const std::string& BackgroundName() const;
  TImageObj* BGImage() const { return extras_ ? extras_->BGImage.get() : nullptr; }
  const std::string& Title() const;
  // The content cell's items in paint order: by z-order, equal z-orders in
  // document order.
  size_t DrawCount() const;
  TSectionBase* Drawn(size_t i) const;

  bool IsBlock() const override { return true; }
  bool IsAbsoluteBlock() const override { return Positioning == 1; }
  bool PaintsOffFlow() const override { return Positioning != 0; }
  std::string Kind() const override { return "block " + TagKey; }
  // Fields, box and tag as the source's, the content copied item by item, a
  // draw list of its own; the background picture only when the print
  // document prints backgrounds.
  std::unique_ptr<TSectionBase> CreateCopy(TSectionList* doc) const override;

  // Collapses the top margin against the last item of the owner cell.
  void CollapseMargins();
  virtual int ContentWidth(int availableWidth, int autoCount);
  int Layout(int x, int y, int xRef, int yRef, int width, int height, IndentManager& im, int& maxWidth,
             int& curs) override;
  void MinMaxWidth(int& min, int& max) override;
  int Paint(QPainter& p, const QRect& clip, IndentManager& im, int x, int xRef, int yRef) override;
  // Background colour, background picture over the visible rows of the
  // padding box, borders, then the content from the draw list.
  void DrawBlock(QPainter& p, const QRect& clip, IndentManager& im, int x, int y, int xRef, int yRef);
  // The borders between the border box and the padding box: the CSS
  // borders, when the block has a border style.
  virtual void PaintBorders(QPainter& p, const QRect& borderBox, const QRect& paddingBox);
  // Works out the paint order of the content cell's items.
  void BuildDrawList();
  // Page breaks while printing: moves the document's page bottom up.
  void DecidePageBreak();
  int ClearDropFor(const IndentManagerBasic& im, int y) const;
  int DocPosOf(int sourcePos, bool fromEnd = false) override {
    return DisplayNone ? -1 : MyCell->DocPosOf(sourcePos, fromEnd);
  }
  // Hit tests and searches go to the content; a block with display none
  // answers nothing.
  int GetUrlAt(int x, int y, std::unique_ptr<TUrlTarget>& url, TFormControlObj*& control, std::string& title) override;
  TFloatingObj* ObjectAt(int x, int y, int& xInside, int& yInside) override;
  int CharIndexAtXY(int x, int y, bool& onText, int& lineHeight, int& lineTop, int& charX) override;
  int SearchForward(const QString& text, int from, bool matchCase) override;
  int SearchBackward(const QString& text, int before, bool matchCase) override;
  int SourcePosOf(int docPos) override;
  bool CharPosToXY(int pos, int& x, int& y) override;
  bool CharAt(int pos, char16_t& ch, TSectionBase*& item) override;
  void CollectSelectedText(TSelectionCollector& out) override;

 protected:
  // The copy for a print document (content and draw list as above).
  TBlock(const TBlock& source, TSectionList* doc);
  virtual bool IsTableBlock() const { return false; }
  // Fetches the background picture (layout); one that failed is dropped.
  void FetchBackground();

 private:
  std::unique_ptr<TBlockExtras> extras_;
  bool drawOrderKnown_ = false;
};

// Marker styles, numbered as the list-style names.
enum TMarkerStyle : int {
  msBlank,
  msCircle,
  msDecimal,
  msDisc,
  msLowerAlpha,
  msLowerRoman,
  msNone,
  msSquare,
  msUpperAlpha,
  msUpperRoman
};

class TBlockLI : public TBlock {
 public:
  // listKind: 1 ordered, 2 unordered, 3 definition, 4 outside any list.
  TBlockLI(TSectionList* doc, TCellBasic* ownerCell, const TBlockStyle& style, int listKind, int level, int number,
           char typeLetter, bool plain, int styleOverride = -1);
  int ListKind;
  int ListNumber;
  int MarkerStyle;
  int FirstLineHt = 0;                        // baseline of the first line, set by the first line laid out
  std::unique_ptr<TImageObj> MarkerImage;     // list-style-image, dropped when it fails
  std::shared_ptr<const TMyFont> MarkerFont;  // numbers and bullets; none: the painter's, black
  std::string Kind() const override { return "li " + std::to_string(MarkerStyle) + " " + std::to_string(ListNumber); }
  std::unique_ptr<TSectionBase> CreateCopy(TSectionList* doc) const override;
  int Layout(int x, int y, int xRef, int yRef, int width, int height, IndentManager& im, int& maxWidth,
             int& curs) override;
  int Paint(QPainter& p, const QRect& clip, IndentManager& im, int x, int xRef, int yRef) override;
  // The marker at baseline `baseline` (screen Y) left of content edge `left`.
  void DrawMarker(QPainter& p, int left, int baseline);

 protected:
  TBlockLI(const TBlockLI& source, TSectionList* doc);
};

// The body: lays out over the indent manager's whole width and hands its
// background colour and picture to the document, which paints them.
class TBodyBlock : public TBlock {
 public:
  TBodyBlock(TSectionList* doc, TCellBasic* ownerCell, const TBlockStyle& style);
  std::string Kind() const override { return "body"; }
  std::unique_ptr<TSectionBase> CreateCopy(TSectionList* doc) const override;
  int Layout(int x, int y, int xRef, int yRef, int width, int height, IndentManager& im, int& maxWidth,
             int& curs) override;
  int Paint(QPainter& p, const QRect& clip, IndentManager& im, int x, int xRef, int yRef) override;

 protected:
  TBodyBlock(const TBodyBlock& source, TSectionList* doc);
};

class THRBlock : public TBlock {
 public:
  using TBlock::TBlock;
  TRuleAlign Align = TRuleAlign::Left;
  int ContentWidth(int availableWidth, int autoCount) override;
  std::unique_ptr<TSectionBase> CreateCopy(TSectionList* doc) const override;

 protected:
  THRBlock(const THRBlock& source, TSectionList* doc) : TBlock(source, doc) {}
};

// Where a table block stands in the width it has (ALIGN, or the text
// alignment around the table); the numbers are the alignment codes.
enum class TTableJustify : std::uint8_t { None = 0, Center = 2, Right = 3 };

// The block round a table: the table is its content cell's one item.
class TTableBlock : public TBlock {
 public:
  TTableBlock(TSectionList* doc, TCellBasic* ownerCell, const TBlockStyle& style, const TAttributeList& attributes,
              int tableBorder = 0);
  std::string Kind() const override { return "table block"; }
  TTableJustify Justify = TTableJustify::None;
  int WidthAttr = 0;  // pixels, or tenths of a percent when WidthPercent
  bool WidthPercent = false;
  bool WidthGiven = false;
  TColor BgColor = ColorNone;  // BGCOLOR: the table's background
  int HSpace = 0, VSpace = 0;
  bool TableBorder = false;  // the block draws the table's border
  bool HasCaption = false;
  int GivenTableWidth = 0;      // the width the table is to take
  ThtmlTable* Table = nullptr;  // owned by the content cell
  // Puts the table in the content cell; it takes the block's background
  // colour unless the block has a background picture.
  void SetTable(std::unique_ptr<ThtmlTable> table);
  int ContentWidth(int availableWidth, int autoCount) override;
  void MinMaxWidth(int& min, int& max) override;
  // In the flow the block keeps clear of floats at its top: it starts at
  // the left edge free there and ends at the right edge free there.
  int Layout(int x, int y, int xRef, int yRef, int width, int height, IndentManager& im, int& maxWidth,
             int& curs) override;
  std::unique_ptr<TSectionBase> CreateCopy(TSectionList* doc) const override;
  // The table's minimum and maximum, its given width set from a width in
  // pixels (or cleared).
  void TableMinMax(int& min, int& max);
  // The table's border: a raised frame as wide as the border, in the
  // system's button colours or the table's BORDERCOLOR ones; else the CSS
  // borders.
  void PaintBorders(QPainter& p, const QRect& borderBox, const QRect& paddingBox) override;

 protected:
  TTableBlock(const TTableBlock& source, TSectionList* doc);
  bool IsTableBlock() const override { return true; }

 private:
  // A width in pixels less the side borders and paddings; 0 for none.
  int GivenPixelWidth() const;
};

// A table block and its caption in one block: the caption first when it
// is above the table.
class TTableAndCaptionBlock : public TBlock {
 public:
  TTableAndCaptionBlock(TSectionList* doc, TCellBasic* ownerCell, const TBlockStyle& style,
                        const TAttributeList& attributes, std::unique_ptr<TTableBlock> table);
  std::string Kind() const override { return "table and caption"; }
  TTableBlock* TableBlock = nullptr;
  TBlock* CaptionBlock = nullptr;
  TTableJustify Justify = TTableJustify::None;
  bool CaptionBelow = false;
  // Attaches the caption, above or below the table.
  void SetCaptionBlock(std::unique_ptr<TBlock> caption, bool below);
  int ContentWidth(int availableWidth, int autoCount) override;
  void MinMaxWidth(int& min, int& max) override;
  std::unique_ptr<TSectionBase> CreateCopy(TSectionList* doc) const override;

 protected:
  TTableAndCaptionBlock(const TTableAndCaptionBlock& source, TSectionList* doc);
  bool IsTableBlock() const override { return true; }
};

// A background picture fetched by name (when the document shows pictures);
// nullptr when there is none, and a picture that cannot be had clears the
// name so that it is not asked for again.
std::unique_ptr<TImageObj> FetchBackgroundPicture(TSectionList* doc, std::string& name);

// The text of a list marker: decimal, letters or roman numerals, at most 7
// characters, with "." when there is room.
std::string ListMarkerText(int markerStyle, int number);

// What the raised frames of a document's tables take from the document.
TRaisedRectDocument RaisedRectDocumentOf(const TSectionList* doc);

// Start and end offset of background copies on one axis of a tile.
struct TileSpan {
  int start = 0;
  int end = 0;
  bool any = true;  // false: a picture or extent under 1 pixel places no copy
};
TileSpan TileOffsets(const PositionRec& pos, int extent, int picture);

// Draws a background picture into `box` (screen coordinates) as placed by
// the two position records, only over the rows from `visibleTop` for
// `visibleHeight` rows: no bitmap as large as the box is made. A picture
// under 1 pixel either way draws nothing.
void PaintBackgroundPicture(QPainter& p, const QRect& box, int visibleTop, int visibleHeight, const QImage& picture,
                            const PositionRec& px, const PositionRec& py);
