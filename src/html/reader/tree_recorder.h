// A TDocBuilder that records what it is asked to build as an indented tree:
// blocks, sections with their text runs, links, images, controls and tables,
// then the document's anchors, IDs, maps and inline records. Tests compare
// the tree with golden dumps; the fuzz target reads pages into it.
#pragma once
#include "html/reader/doc_builder.h"
#include "html/style/style_properties.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

class TTreeRecorder : public TDocBuilder {
 public:
  // `charset`: the document's default character set (238: code page 1250).
  explicit TTreeRecorder(int charset = 238);
  ~TTreeRecorder() override;

  // The tree; long text runs are cut to `maxText` characters (0: whole).
  std::string Dump(size_t maxText = 0) const;
  int NodeCount() const { return static_cast<int>(nodes_.size()) - 1; }
  bool ManyLinks() const { return manyLinks_; }

  TStyleList& Styles() override { return styles_; }
  TNode DocumentCell() override { return 1; }
  void SetManyLinks(bool many) override { manyLinks_ = many; }
  void SetHoverColours() override;
  void AddNamedAnchor(const std::string& name, TNode section) override;
  void AddIDAtPosition(const std::string& id, int sourceIndex) override;
  void RecordInline(const TProperties& props, int sourceIndex, bool start) override;
  void AddMap(std::unique_ptr<TMapItem> map) override;
  void ClearControlsAndPanels() override;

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
  bool SectionIsBlank(TNode section) override { return !N(section).content; }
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
  struct Entry {
    std::string line;  // when child is 0
    TNode child = 0;
  };
  struct Node {
    std::string head;
    std::vector<Entry> items;
    std::string font;  // the section's current font, as the text lines show it
    int count = 0;     // rows of a table, column settings
    int settings = 0;
    int colSpan = 1, rowSpan = 1;
    bool cell = false;
    bool placed = false;
    bool linkOpen = false;
    bool content = false;  // a section holds more than blanks
    bool section = false;
  };
  TNode Make(std::string head);
  Node& N(TNode n);
  void Line(TNode n, std::string line);
  std::string FontOf(const TProperties& props) const;
  void DumpNode(TNode n, int indent, size_t maxText, std::string& out) const;

  TStyleList styles_;
  std::deque<Node> nodes_;  // items stay where they are while more are made
  std::vector<std::string> docLines_;
  bool manyLinks_ = false;
  int rootCodePage_ = 0;
};
