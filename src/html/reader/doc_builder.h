// The one interface between the HTML reader and the document it builds.
//
// The reader calls these operations in document order; the document model
// implements them with its real items, and TTreeRecorder (tree_recorder.h)
// writes what it is asked to build as an indented tree. Items are named by
// handles that the implementation hands out; 0 is no item.
//
// Cells are what items are added to: the document itself, the cell of every
// block (body, paragraph, list, list item, caption, table-and-caption) and of
// every table cell.
#pragma once
#include "html/base/html_utils.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TProperties;
class TStyleList;

using TNode = std::int32_t;
constexpr TNode NoNode = 0;

enum class TBlockKind : std::uint8_t {
  Body,       // the body block
  Block,      // P, headings, DIV, CENTER's content, FORM, PRE
  ListBlock,  // OL, UL, DIR, MENU: marked as a list block
  Indent,     // DL, ADDRESS, BLOCKQUOTE: a block without list marking
  ListItem,   // LI, DD, DT
  Caption,    // a table's caption
};

// The word a block kind is written as in tree dumps.
inline const char* BlockKindName(TBlockKind k) {
  switch (k) {
    case TBlockKind::Body: return "body";
    case TBlockKind::Block: return "block";
    case TBlockKind::ListBlock: return "list";
    case TBlockKind::Indent: return "indent";
    case TBlockKind::ListItem: return "item";
    case TBlockKind::Caption: return "caption";
  }
  return "?";
}

// What a list item block needs besides its properties and attributes.
struct TListItemArgs {
  int level = 0;         // list nesting level
  int number = 1;        // item number
  char type = '1';       // marker type character
  bool plain = false;    // no marker
  TSymbol listKind = 0;  // the list's start symbol, or 187 outside any list
};

// A vertical alignment as the reader reads it from VALIGN; the numbers
// are the ones the tree recorder writes.
enum class TVAlign : std::uint8_t { None = 0, Top = 1, Middle = 2, Baseline = 3, Bottom = 4 };

// One column setting of COL or COLGROUP.
struct TColumnSetting {
  int width = 0;  // pixels, or tenths of a percent when percent
  bool percent = false;
  std::string align;  // the ALIGN word in lower case
  TVAlign valign = TVAlign::None;
};

class TDocBuilder {
 public:
  virtual ~TDocBuilder() = default;

  // ---- the document
  virtual TStyleList& Styles() = 0;
  virtual TNode DocumentCell() = 0;
  // The viewer's default margins for a BODY without margin attributes.
  virtual int DefaultMarginWidth() const { return 10; }
  virtual int DefaultMarginHeight() const { return 10; }
  virtual void SetManyLinks(bool many) = 0;
  // The reader is done with the page: no node is asked for again.
  virtual void Finished() {}
  virtual void SetHoverColours() {}  // OLINK on BODY
  // Fragment names: a named anchor in a section (upper-case name), an ID at
  // a character position (lower case).
  virtual void AddNamedAnchor(const std::string& name, TNode section) = 0;
  virtual void AddIDAtPosition(const std::string& id, int sourceIndex) = 0;
  // An element with a visible border style opens (start) or closes an
  // inline record.
  virtual void RecordInline(const TProperties& props, int sourceIndex, bool start) = 0;
  virtual void AddMap(std::unique_ptr<TMapItem> map) = 0;
  // Drops the form controls and panels collected so far (a BODY tag).
  virtual void ClearControlsAndPanels() = 0;

  // ---- blocks and cells
  virtual TNode NewBlock(TBlockKind kind, const TProperties& props, const TAttributeList* attributes,
                         const TListItemArgs* item) = 0;
  // The cell of a block or a table cell.
  virtual TNode CellOf(TNode block) = 0;
  virtual void AddItem(TNode cell, TNode item) = 0;
  // Puts `item` in the place of `old` (the body block replaced by BODY).
  virtual void ReplaceItem(TNode cell, TNode old, TNode item) = 0;
  virtual bool CellIsEmpty(TNode cell) = 0;
  // The last item's automatic bottom margin becomes 0; `blockMargin` gives
  // the owner block a bottom margin of 14 pixels, marked automatic.
  virtual void ZeroLastAutoBottomMargin(TNode cell, bool blockMargin) = 0;
  // Frees an item that was never added (its links are unregistered).
  virtual void DropItem(TNode item) = 0;
  // A horizontal rule in its block; a page break.
  virtual TNode NewRule(const TProperties& props, const TAttributeList& attributes) = 0;
  virtual TNode NewPageBreak() = 0;

  // ---- sections
  // A new text section (with the attributes of a BR CLEAR when given), or a
  // preformatted one.
  virtual TNode NewSection(const TProperties& props, const TAttributeList* brAttributes, bool preformatted) = 0;
  // Whether a section holds nothing but blanks.
  virtual bool SectionIsBlank(TNode section) = 0;
  virtual void AddText(TNode section, const TokenObj& text, bool noBreak) = 0;
  virtual void AddChar(TNode section, char16_t ch, int sourceIndex, bool noBreak) = 0;
  virtual void ChangeFont(TNode section, const TProperties& props) = 0;
  // Starts a link run (target given) or ends it (target null).
  virtual void SetLink(TNode section, const TProperties& props, const TUrlTarget* target) = 0;
  virtual void AddImage(TNode section, const TAttributeList& attributes, const TProperties& props, int sourceIndex) = 0;
  virtual void AddPanel(TNode section, const TAttributeList& attributes, const TProperties& props, int sourceIndex) = 0;

  // ---- forms
  virtual TNode NewForm(const TAttributeList& attributes) = 0;
  virtual TNode AddFormControl(TNode section, TSymbol which, const TAttributeList& attributes, const TProperties& props,
                               int sourceIndex, TNode form) = 0;
  virtual void AddOption(TNode control, const QString& text, bool selected, const std::vector<std::string>& attributes,
                         int codePage) = 0;
  virtual void AppendText(TNode control, const QString& text) = 0;
  // Sets a control to its initial state once its content is read.
  virtual void ResetControl(TNode control) = 0;

  // ---- tables
  virtual TNode NewTable(const TAttributeList& attributes, const TProperties& props) = 0;
  virtual TNode NewTableBlock(int depth, const TAttributeList& attributes, TNode table, TNode outerCell) = 0;
  // Whether the table block is centred by its own attributes or floats.
  virtual bool TableBlockPlaced(TNode tableBlock) = 0;
  virtual void AlignTableBlock(TNode tableBlock, const std::string& align) = 0;
  virtual void AddColumnSetting(TNode table, const TColumnSetting& setting) = 0;
  virtual int ColumnSettingCount(TNode table) = 0;
  virtual int RowCount(TNode table) = 0;
  // A row: `attributes` are the TR's (empty for a row the reader makes
  // itself).
  virtual TNode NewRow(const TAttributeList& attributes, const TProperties& props, TVAlign valign) = 0;
  virtual TNode NewCell(const TAttributeList& attributes, const TProperties& props, TVAlign valign, bool header) = 0;
  virtual int CellSpan(TNode cell, bool rows) = 0;
  virtual void SetColSpan(TNode cell, int span) = 0;
  virtual void AddCell(TNode row, TNode cell) = 0;
  virtual void AddRow(TNode table, TNode row) = 0;
  // Places the table block in the document: alone, or with its caption in a
  // table-and-caption block (caption below when `below`).
  virtual void FinishTable(TNode tableBlock, TNode outerCell, TNode caption, bool below) = 0;
};
