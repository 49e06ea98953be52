// The document's items and the cells that hold them: the common base of text
// sections and blocks, the cell that lays its items out one under the other,
// the cell with an indent manager for floats, and a block's content cell.
#pragma once
#include "html/base/indent_manager.h"

#include <QRect>

#include <climits>
#include <memory>
#include <string>
#include <vector>

class QPainter;
class QString;
class TSectionList;
class TFloatingObj;
class TFormControlObj;
struct TUrlTarget;

// What GetUrlAt found under a point (flags, or-ed).
constexpr int HitLink = 1;     // a link: the URL target is handed over
constexpr int HitControl = 2;  // a form control, with the point inside it
constexpr int HitTitle = 4;    // a title (or an image's alt text)

// Receives the selected text of the items in document order.
class TSelectionCollector {
 public:
  virtual ~TSelectionCollector() = default;
  virtual void AddText(const QString& text) = 0;
  virtual void AddTextAndLineBreak(const QString& text) = 0;
};

// Places floats in the indent records: floating images and floating blocks.
// Float records belong to no block, so every block beside them sees them.
class IndentManager : public IndentManagerBasic {
 public:
  // A floating image at y; sets the object's X.
  void AddFloatIndent(int y, TFloatingObj& object);
  // A floating block: side 5 left with its right edge at x, side 6 right
  // with its outer width x.
  void AddBlockFloatIndent(int y, int x, int side, int height);

 private:
  void AddClosed(bool left, int x, int startY, int endY);
};

constexpr int UnlaidY = 999999999;

class TSectionBase : public TIDObject {
 public:
  explicit TSectionBase(TSectionList* doc) : Document(doc) {}
  ~TSectionBase() override = default;

  TSectionList* Document;
  int SectionHeight = 0;
  int DrawHeight = 0;
  int StartCurs = 0;
  int Len = 0;
  int ZOrder = 0;
  int YPos = UnlaidY;
  int ContentBot = 0;
  int DrawTop = 0;
  int DrawBot = 0;
  int ContentTop = 0;

  int YPosition() override { return YPos; }
  // The copy a print document lays out: the owner, section height and
  // z-order; kinds copy their own content.
  virtual std::unique_ptr<TSectionBase> CreateCopy(TSectionList* doc) const;
  virtual int Layout(int x, int y, int xRef, int yRef, int width, int height, IndentManager& im, int& maxWidth,
                     int& curs);
  virtual int Paint(QPainter& p, const QRect& clip, IndentManager& im, int x, int xRef, int yRef);
  // The document position of a source position inside the item, or -1. A
  // source position between the item's source runs belongs to the next
  // run's first character, or, asked from the end, to the previous run's
  // last one.
  virtual int DocPosOf(int /*sourcePos*/, bool /*fromEnd*/ = false) { return -1; }
  // Hit tests, asked only when y lies in the item's draw range: x as on the
  // canvas of the last paint (lines keep the X they were painted at), y in
  // document coordinates. GetUrlAt answers a combination of HitLink,
  // HitControl and HitTitle (0: nothing).
  virtual int GetUrlAt(int /*x*/, int /*y*/, std::unique_ptr<TUrlTarget>& /*url*/, TFormControlObj*& /*control*/,
                       std::string& /*title*/) {
    return 0;
  }
  virtual TFloatingObj* ObjectAt(int /*x*/, int /*y*/, int& /*xInside*/, int& /*yInside*/) { return nullptr; }
  // The document position at a point, or -1.
  virtual int CharIndexAtXY(int /*x*/, int /*y*/, bool& /*onText*/, int& /*lineHeight*/, int& /*lineTop*/,
                            int& /*charX*/) {
    return -1;
  }
  // Document position of the next match at or after `from` / before
  // `before`, or -1.
  virtual int SearchForward(const QString& /*text*/, int /*from*/, bool /*matchCase*/) { return -1; }
  virtual int SearchBackward(const QString& /*text*/, int /*before*/, bool /*matchCase*/) { return -1; }
  virtual int SourcePosOf(int /*docPos*/) { return -1; }
  // Where a document position lies (document coordinates); false outside.
  virtual bool CharPosToXY(int /*pos*/, int& /*x*/, int& /*y*/) { return false; }
  virtual bool CharAt(int /*pos*/, char16_t& /*ch*/, TSectionBase*& /*item*/) { return false; }
  virtual void CollectSelectedText(TSelectionCollector& /*out*/) {}
  virtual void MinMaxWidth(int& min, int& max) {
    min = 0;
    max = 0;
  }
  virtual bool IsAbsoluteBlock() const { return false; }
  virtual bool IsBlock() const { return false; }
  // A positioned item paints away from where the flow put it.
  virtual bool PaintsOffFlow() const { return false; }
  // Whether a screen paint of `clip` (canvas coordinates, the document
  // scrolled by yOff) can draw nothing of the item: everything it paints
  // lies wholly above or below the clip.
  bool OutOfClip(const QRect& clip, int yOff) const;
  // Section-like items that finish themselves when added to a cell; an
  // empty one is dropped.
  virtual void FinishItem() {}
  virtual bool DropWhenEmpty() const { return false; }
  // A short description for tree dumps and tests.
  virtual std::string Kind() const { return "item"; }
  bool DrawRangeHolds(int y) const { return DrawTop <= y && y < DrawBot; }
};

// A page break (the PAGE tag): nothing on screen; while printing, the
// page ends where it stands.
class TPage : public TSectionBase {
 public:
  using TSectionBase::TSectionBase;
  std::unique_ptr<TSectionBase> CreateCopy(TSectionList* doc) const override;
  int Paint(QPainter& p, const QRect& clip, IndentManager& im, int x, int xRef, int yRef) override;
  std::string Kind() const override { return "page"; }
};

class TCellBasic {
 public:
  explicit TCellBasic(TSectionList* doc) : Document(doc) {}
  virtual ~TCellBasic() = default;
  TCellBasic(const TCellBasic&) = delete;
  TCellBasic& operator=(const TCellBasic&) = delete;

  TSectionList* Document;
  std::vector<std::unique_ptr<TSectionBase>> Items;
  int YValue = 0;
  int StartCurs = 0;
  int Len = 0;
  int tcContentBot = 0, tcDrawTop = 0, tcDrawBot = 0;
  std::string OwnersTag;  // the tag key of the owner ("default", "body", "li", ...)
  class TBlock* OwnerBlock = nullptr;

 private:
  int minMaxPass_ = 0;  // the layout pass the kept widths belong to (0: none)
  int keptMin_ = 0, keptMax_ = 0;

 public:
  int Count() const { return static_cast<int>(Items.size()); }
  // Takes the owner's tag and a copy of each of `source`'s items (for a
  // print document).
  void CopyItemsFrom(const TCellBasic& source);
  // Finishes a section-like item and drops it when it ended up empty;
  // false when it was dropped.
  bool AddItem(std::unique_ptr<TSectionBase> item);
  // The last non-absolute block's automatic bottom margin becomes 0.
  bool ZeroLastAutoBottomMargin();
  // The narrowest and widest the items can be laid out. Kept for the rest of
  // a layout pass once worked out, so that nested blocks, each asking for
  // its content's widths, cost a walk of each item per pass and not one
  // per block above it.
  void MinMaxWidth(int& min, int& max);
  // Position conversions and searches over the items in document order
  // (from the end: last to first; a backward search: last to first).
  int DocPosOf(int sourcePos, bool fromEnd = false);
  int SourcePosOf(int docPos);
  bool CharPosToXY(int pos, int& x, int& y);
  bool CharAt(int pos, char16_t& ch, TSectionBase*& item);
  int SearchForward(const QString& text, int from, bool matchCase);
  int SearchBackward(const QString& text, int before, bool matchCase);
  // Hit tests: only items whose draw range holds y are asked, first to
  // last; the first answer wins.
  int GetURL(int x, int y, std::unique_ptr<TUrlTarget>& url, TFormControlObj*& control, std::string& title);
  TFloatingObj* ObjectAt(int x, int y, int& xInside, int& yInside);
  int CharIndexAtXY(int x, int y, bool& onText, int& lineHeight, int& lineTop, int& charX);
  // The items that meet the document's selection hand over their text.
  void CollectSelectedText(TSelectionCollector& out);
  // Whether a paint of `clip` passes the item by (see OutOfClip).
  bool Skips(const TSectionBase& item, const QRect& clip) const;
  // Items whose draw range holds y, first to last.
  std::vector<TSectionBase*> ItemsAtY(int y) const;
};

// A cell that lays its items out over its own width: the document's and a
// table cell's. Floats inside stay within it, in its own indent manager.
class TCell : public TCellBasic {
 public:
  using TCellBasic::TCellBasic;
  IndentManager OwnIndent;
  int tcLastPaintY = 0;
  int DoLogic(int y, int width, int height, int& maxWidth, int& curs);
  int Draw(QPainter& p, const QRect& clip, int clipWidth, int x, int y, int xRef, int yRef);
};

// A block's content: laid out and painted by its block, in the indent
// manager of the cell round the block, so it keeps none of its own.
class TBlockCell : public TCellBasic {
 public:
  using TCellBasic::TCellBasic;
  int CellHeight = 0;
  int DoLogicX(int x, int y, int xRef, int yRef, int width, int height, IndentManager& im, int& maxWidth, int& curs);
};
