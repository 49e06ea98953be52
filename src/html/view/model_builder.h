// Builds a real document (TSectionList) from what the reader asks for:
// blocks, list items, rules, text sections with fonts, links, images and
// form controls, and tables with their rows and cells.
#pragma once
#include "html/reader/doc_builder.h"
#include "html/view/document.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class ThtmlTable;

// A section's characters and font looks as TreeDump writes them.
std::string SectionTextDump(const TSection& section, TColor defaultColour);

class TModelBuilder : public TDocBuilder {
 public:
  explicit TModelBuilder(int charset = 238);
  ~TModelBuilder() override;

  TSectionList& Document() { return *doc_; }
  // The document's tree: one line per block with its kind, tag and what it
  // keeps of its style, and one per text section with its characters (no
  // blanks; "#" an image or panel, "$" a form control, "|" a break) and
  // the look of its font runs in braces where it changes; two blanks of
  // indent per nesting level under the document.
  std::string TreeDump() const;

  TStyleList& Styles() override { return doc_->Styles; }
  TNode DocumentCell() override { return 1; }
  void SetManyLinks(bool many) override { doc_->ManyLinks = many; }
  // Lets the nodes go: a read page keeps none.
  void Finished() override;
  void AddNamedAnchor(const std::string& name, TNode section) override;
  void AddIDAtPosition(const std::string& id, int sourceIndex) override;
  void RecordInline(const TProperties& props, int sourceIndex, bool start) override;
  void AddMap(std::unique_ptr<TMapItem> map) override { doc_->MapList.push_back(std::move(map)); }
  void ClearControlsAndPanels() override { doc_->ClearControlAndPanelLists(); }

  TNode NewBlock(TBlockKind kind, const TProperties& props, const TAttributeList* attributes,
                 const TListItemArgs* item) override;
  TNode CellOf(TNode block) override { return block; }
  void AddItem(TNode cell, TNode item) override;
  void ReplaceItem(TNode cell, TNode old, TNode item) override;
  bool CellIsEmpty(TNode cell) override;
  void ZeroLastAutoBottomMargin(TNode cell, bool blockMargin) override;
  void DropItem(TNode item) override;
  TNode NewRule(const TProperties& props, const TAttributeList& attributes) override;
  TNode NewPageBreak() override;

  TNode NewSection(const TProperties& props, const TAttributeList* brAttributes, bool preformatted) override;
  bool SectionIsBlank(TNode section) override;
  void AddText(TNode section, const TokenObj& text, bool noBreak) override;
  void AddChar(TNode section, char16_t ch, int sourceIndex, bool noBreak) override;
  void ChangeFont(TNode section, const TProperties& props) override;
  void SetLink(TNode section, const TProperties& props, const TUrlTarget* target) override;
  void AddImage(TNode section, const TAttributeList& attributes, const TProperties& props, int sourceIndex) override;
  void AddPanel(TNode section, const TAttributeList& attributes, const TProperties& props, int sourceIndex) override;

  TNode NewForm(const TAttributeList& attributes) override;
  TNode AddFormControl(TNode section, TSymbol which, const TAttributeList& attributes, const TProperties& props,
                       int sourceIndex, TNode form) override;
  void AddOption(TNode control, const QString& text, bool selected, const std::vector<std::string>& attributes,
                 int codePage) override;
  void AppendText(TNode control, const QString& text) override;
  void ResetControl(TNode control) override;

  TNode NewTable(const TAttributeList& attributes, const TProperties& props) override;
  TNode NewTableBlock(int depth, const TAttributeList& attributes, TNode table, TNode outerCell) override;
  bool TableBlockPlaced(TNode tableBlock) override;
  void AlignTableBlock(TNode tableBlock, const std::string& align) override;
  void AddColumnSetting(TNode table, const TColumnSetting& setting) override;
  int ColumnSettingCount(TNode table) override;
  int RowCount(TNode table) override;
  TNode NewRow(const TAttributeList& attributes, const TProperties& props, TVAlign valign) override;
  TNode NewCell(const TAttributeList& attributes, const TProperties& props, TVAlign valign, bool header) override;
  int CellSpan(TNode cell, bool rows) override;
  void SetColSpan(TNode cell, int span) override;
  void AddCell(TNode row, TNode cell) override;
  void AddRow(TNode table, TNode row) override;
  void FinishTable(TNode tableBlock, TNode outerCell, TNode caption, bool below) override;

 private:
  struct Held;
  struct Entry;
  class State;
  Entry& E(TNode n);
  TSection* SectionOf(TNode n);
  TCellBasic* CellAt(TNode n);
  ThtmlTable* TableOf(TNode n);
  // A node for an item; `head` is what the tree dump says of it, kept for
  // the kinds of block whose kind and tag do not tell it.
  TNode Make(std::unique_ptr<TSectionBase> item, TCellBasic* cell, const std::string& head = {});
  TNode NewEntry();  // an empty node at the end

  std::unique_ptr<TSectionList> doc_;
  // Nodes by handle while the page is read; a deque, so that a node stays
  // where it is while others are added.
  std::deque<Entry> entries_;
  // What nodes still held when the reading ended (items never placed,
  // table parts never taken): kept as long as the page.
  std::vector<std::unique_ptr<TSectionBase>> unplaced_;
  std::vector<std::unique_ptr<Held>> unheld_;
  // The tree dump's words of rules and table blocks.
  std::unordered_map<const TSectionBase*, std::string> heads_;
  std::vector<std::unique_ptr<TMapItem>> maps_;
  std::unique_ptr<State> state_;
  std::vector<size_t> pendingAnchors_;  // named anchors waiting for their first character
  ThtmlForm* looseForm_ = nullptr;      // the form of controls outside any FORM
  void PlacePendingAnchors(int sourceIndex);
};
