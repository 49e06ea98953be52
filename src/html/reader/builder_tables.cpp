// The document builder's structured elements: tables with rows, cells,
// captions and column groups; lists and their items; form controls; image
// maps.
#include "html/reader/builder.h"
#include "html/reader/cell_manager.h"

#include <algorithm>

namespace {

// A missing attribute and one with an empty value both give an empty string. Code that must tell
// them apart, such as the WIDTH tests below, calls FindAttr itself.
std::string LowerAttr(const TAttributeList& a, TSymbol which) {
  const TAttribute* f = FindAttr(a, which);
  return f ? LowerAscii(f->Text) : std::string();
}

// VALIGN of COL and COLGROUP.
TVAlign ColumnVAlign(const std::string& w) {
  // Expects the word in lower case. None means the tag gave no usable word, which lets
  // ReadColumnSettings keep the value taken over from the column group.
  if (w == "top") return TVAlign::Top;
  if (w == "middle" || w == "absmiddle" || w == "center") return TVAlign::Middle;
  if (w == "baseline") return TVAlign::Baseline;
  if (w == "bottom") return TVAlign::Bottom;
  return TVAlign::None;
}

// ALIGN of COL and COLGROUP as the cells' "text-align"; empty for words
// that give none.
std::string ColumnAlign(const std::string& w) {
  if (w == "middle" || w == "absmiddle" || w == "center") return "center";
  if (w == "left" || w == "right" || w == "justify") return w;
  return std::string();
}

// VALIGN of TR, TD and TH; `def` for other words.
TVAlign RowVAlign(const TAttributeList& a, TVAlign def) {
  // Baseline counts as Top here, while ColumnVAlign keeps it apart. A cell passes its row's value
  // as `def`, so a TD without VALIGN inside a TR with VALIGN=bottom gets Bottom.
  const std::string w = LowerAttr(a, sy::VAlign);
  if (w == "top" || w == "baseline") return TVAlign::Top;
  if (w == "middle") return TVAlign::Middle;
  if (w == "bottom") return TVAlign::Bottom;
  return def;
}

// Passed to BodyLoop for cells, captions and stray content, because ReadTable must handle these
// symbols itself. The start of a table is not among them: a nested table is part of the content.
const SymbolSet kTableSet = MakeSymbolSet({sy::EndTable, sy::TD, sy::EndTD, sy::TR, sy::EndTR, sy::TH, sy::EndTH,
                                           sy::Caption, sy::EndCaption, sy::Col, sy::ColGroup});

// The inline symbols that lists and list items both hand to the common
// handler.
const SymbolSet kInlineInLists = MakeSymbolSet(
    {sy::B,       sy::EndB,      sy::I,         sy::EndI, sy::Br,      sy::H,      sy::EndH,     sy::Em,
     sy::EndEm,   sy::Strong,    sy::EndStrong, sy::U,    sy::EndU,    sy::Cite,   sy::EndCite,  sy::Var,
     sy::EndVar,  sy::TT,        sy::EndTT,     sy::Code, sy::EndCode, sy::Kbd,    sy::EndKbd,   sy::Samp,
     sy::EndSamp, sy::Img,       sy::A,         sy::EndA, sy::Text,    sy::Input,  sy::TextArea, sy::Select,
     sy::Font,    sy::EndFont,   sy::BaseFont,  sy::Sub,  sy::EndSub,  sy::Sup,    sy::EndSup,   sy::Big,
     sy::EndBig,  sy::Small,     sy::EndSmall,  sy::Map,  sy::Page,    sy::Script, sy::S,        sy::EndS,
     sy::Strike,  sy::EndStrike, sy::Panel,     sy::NoBr, sy::EndNoBr, sy::Wbr,    sy::Span,     sy::EndSpan,
     sy::Label,   sy::EndLabel});
// This set and the next are built from kInlineInLists and must stay below it. HR and Pre are in
// the list's set but not in the item's, so they end an open item and are then read by the list.
// Table is missing from the item's set because ListItem calls ReadTable directly.
const SymbolSet kListInline = kInlineInLists | MakeSymbolSet({sy::HR, sy::Pre, sy::Table});
const SymbolSet kItemInline = kInlineInLists | MakeSymbolSet({sy::EndScript});

bool IsListStart(TSymbol s) { return s == sy::OL || s == sy::UL || s == sy::Dir || s == sy::Menu || s == sy::DL; }

// DL is a list start but not a marked list: it gets an Indent block and does not raise listLevel_.
bool IsMarkedList(TSymbol s) { return s == sy::OL || s == sy::UL || s == sy::Dir || s == sy::Menu; }

}  // namespace

// ---------------------------------------------------------------------------
// Tables

// What is kept while one table is read.
struct THtmlBuilder::TTableRead {
  TNode table = NoNode, block = NoNode;
  TNode outer = NoNode;  // the cell the table stands in
  int depth = 0;         // the property stack with the table's entry
  // NoNode while no such part is open. While a cell is being filled, cell_ equals
  // D.CellOf(cellObj), which CloseTableCell checks before it adds the cell to the row.
  TNode row = NoNode, cellObj = NoNode, caption = NoNode;
  TVAlign rowVAlign = TVAlign::None;
  bool captionBelow = false;
  bool sawCell = false;                // column settings after the first cell are dropped
  std::unique_ptr<TCellManager> grid;  // with column settings only
  std::vector<TColumnSetting> columns;
};

// Steps past the end tag itself, so callers must not advance again. The table's own state is local
// to the call, which keeps nested tables apart; cell_, noBreak_ and listLevel_ are shared with the
// surroundings, so they are saved here and put back at the end.
void THtmlBuilder::ReadTable() {
  if (tableDepth_ >= kMaxTableDepth) {
    T.NextSymbol();  // an eleventh table: its content is read as ordinary content
    return;
  }
  Guard g(*this);
  if (!g.ok) return;
  ++tableDepth_;
  // The open link and section belong to the outer cell, so they are finished while cell_ still
  // names it.
  EndLink();
  FinishSection();
  TTableRead t;
  t.outer = cell_;
  const int savedList = listLevel_;
  const bool savedNoBreak = noBreak_;
  cell_ = NoNode;
  // Read before the push below, after which Top() may be the table's own entry and no longer the
  // surroundings'.
  const std::string around = TextOf(Top().Props[TextAlign]);

  const int before = stack_.Count();
  const bool pushed = PushElementProperties("table", TElementAttrs::From(T.Attributes), std::string());
  t.table = D.NewTable(T.Attributes, Top());
  t.block = D.NewTableBlock(tableDepth_, T.Attributes, t.table, t.outer);
  if (!D.TableBlockPlaced(t.block) && (around == "center" || around == "right")) D.AlignTableBlock(t.block, around);
  t.depth = stack_.Count();

  T.NextSymbol();
  for (;;) {
    const TSymbol s = T.Sy;
    // ReadCaption takes the end tag of its own caption, so an EndCaption that arrives here has no
    // open caption in this table. It ends the table as EndTable does.
    if (s == sy::EndTable || s == sy::Eof || s == sy::EndCaption) {
      EndLink();
      CloseTableRow(t);
      break;
    }
    switch (s) {
      case sy::TR: ReadTableRow(t); break;
      case sy::TD:
      case sy::TH: ReadTableCell(t); break;
      case sy::EndTD:
      case sy::EndTH:
        CloseTableCell(t);
        T.NextSymbol();
        break;
      case sy::EndTR:
        EndLink();
        CloseTableRow(t);
        T.NextSymbol();
        break;
      case sy::Caption: ReadCaption(t); break;
      case sy::Col:
      // Settings that come after the first cell are still read past, but with `keep` false none is
      // stored.
      case sy::ColGroup: ReadColumnSettings(t.table, !t.sawCell, t.columns); break;
      case sy::Unknown: T.NextSymbol(); break;
      default:
        // A single blank between the table's tags is dropped; otherwise it would go to the default
        // branch and be placed before the table as content.
        if (s == sy::Text && T.Buffer.Leng == 1 && T.Buffer.C[0] == u' ') {
          T.NextSymbol();
          break;
        }
        {
          // Content outside any cell stands before the table.
          const TNode tableCell = cell_;
          // Sections go to the cell in cell_, so it points at the outer cell for this content. The
          // section must be finished before the table's cell is put back.
          cell_ = t.outer;
          BodyLoop(kTableSet);
          FinishSection();
          cell_ = tableCell;
        }
        break;
    }
  }
  D.FinishTable(t.block, t.outer, t.caption, t.captionBelow);
  // Removes by depth whatever entries the table's content left open. A refused push made no entry
  // to remove, so in that case the pop by tag settles the count kept in overflow_.
  PopTo(before);
  if (!pushed) PopElementProperties("table");
  --tableDepth_;
  noBreak_ = savedNoBreak;
  listLevel_ = savedList;
  cell_ = t.outer;
  // The outer cell's section was finished before the table, so no section is current for what
  // follows.
  section_ = NoNode;
  T.NextSymbol();
}

void THtmlBuilder::CloseTableCell(TTableRead& t) {
  // With no open cell there is nothing to do, so end tags, new rows and captions can all call this
  // without checking first.
  if (cell_ == NoNode) return;
  FinishSection();
  if (t.cellObj != NoNode && cell_ == D.CellOf(t.cellObj)) {
    D.ZeroLastAutoBottomMargin(cell_, false);
    if (t.grid) {
      // The open row joins the table only in CloseTableRow, so RowCount is the zero-based index of
      // the row being read: with two rows closed it is 2, the third row. MarkCell returns the
      // column span that fits, and the cell is narrowed when that differs from its own.
      const int fitted =
          t.grid->MarkCell(D.RowCount(t.table), D.CellSpan(t.cellObj, true), D.CellSpan(t.cellObj, false));
      if (fitted != D.CellSpan(t.cellObj, false)) D.SetColSpan(t.cellObj, fitted);
    }
    D.AddCell(t.row, t.cellObj);
    t.cellObj = NoNode;
  }
  cell_ = NoNode;
}

void THtmlBuilder::CloseTableRow(TTableRead& t) {
  // The cell must be in the row before the row is added to the table. The PopTo below runs even
  // without an open row and leaves the stack as it was just after the table's push.
  CloseTableCell(t);
  if (t.row != NoNode) D.AddRow(t.table, t.row);
  t.row = NoNode;
  PopTo(t.depth);
}

void THtmlBuilder::ReadTableRow(TTableRead& t) {
  EndLink();
  // A row whose end tag was left out is closed by the next TR.
  CloseTableRow(t);
  PushElementProperties("tr", TElementAttrs::From(T.Attributes), std::string());
  if (const TAttribute* a = FindAttr(T.Attributes, sy::Align)) Top().SetPropertyDefault(TextAlign, LowerAscii(a->Text));
  t.rowVAlign = RowVAlign(T.Attributes, TVAlign::None);
  t.row = D.NewRow(T.Attributes, Top(), t.rowVAlign);
  T.NextSymbol();
}

void THtmlBuilder::ReadTableCell(TTableRead& t) {
  EndLink();
  // Lists inside a cell count their levels from zero, whatever list the table stands in; ReadTable
  // restores the outer level.
  listLevel_ = 0;
  t.sawCell = true;
  if (t.row == NoNode) {
    // A cell without a TR gets an implied row with no attributes, so that CloseTableCell has a row
    // to add it to.
    PushElementProperties("tr", TElementAttrs(), std::string());
    t.rowVAlign = TVAlign::None;
    t.row = D.NewRow(TAttributeList(), Top(), TVAlign::None);
  } else {
    CloseTableCell(t);
    // Keeps the table's and the row's entries and drops the previous cell's, with anything left
    // open in it. With t.depth at 5, six entries remain.
    PopTo(t.depth + 1);
  }
  // Column settings come before the first cell; the grid is made with all
  // of them.
  if (!t.grid && !t.columns.empty()) t.grid = std::make_unique<TCellManager>(static_cast<int>(t.columns.size()));
  const bool header = T.Sy == sy::TH;
  PushElementProperties(header ? "th" : "td", TElementAttrs::From(T.Attributes), std::string());
  TProperties& p = Top();
  TVAlign valign = RowVAlign(T.Attributes, t.rowVAlign);
  if (t.grid) {
    // FindColumn depends on the earlier cells having been marked, which is why the previous cell
    // is closed above. Columns beyond the settings are left alone: with two settings, a cell at
    // index 2 gets none.
    const int col = t.grid->FindColumn(D.RowCount(t.table));
    if (col >= 0 && col < static_cast<int>(t.columns.size())) {
      const TColumnSetting& setting = t.columns[static_cast<size_t>(col)];
      if (!setting.align.empty()) p.SetPropertyDefault(TextAlign, setting.align);
      if (setting.valign != TVAlign::None) valign = setting.valign;
    }
  }
  if (const TAttribute* a = FindAttr(T.Attributes, sy::Align)) p.SetPropertyDefault(TextAlign, LowerAscii(a->Text));
  const std::string ta = TextOf(p.Props[TextAlign]);
  // Applies when neither the properties, the column nor the tag gave an alignment: header cells
  // are centred, others go left.
  if (ta.empty() || ta == "none") p.SetPropertyDefault(TextAlign, std::string(header ? "center" : "left"));
  t.cellObj = D.NewCell(T.Attributes, p, valign, header);
  cell_ = D.CellOf(t.cellObj);
  const TAttribute* width = FindAttr(T.Attributes, sy::Width);
  // NOWRAP counts when there is no WIDTH or the width is a percentage. NOWRAP with WIDTH=50% sets
  // noBreak_; with WIDTH=120 it does not.
  noBreak_ = FindAttr(T.Attributes, sy::NoWrap) && (!width || (!width->Text.empty() && width->Text.back() == '%'));
  T.SkipWhite();
  T.NextSymbol();
  // Returns with the cell still open. The symbol that stopped it is handled by ReadTable's loop,
  // which closes the cell, so a missing end tag does no harm to the structure.
  BodyLoop(kTableSet);
}

void THtmlBuilder::ReadCaption(TTableRead& t) {
  EndLink();
  noBreak_ = false;
  CloseTableCell(t);
  // Written for each caption, so the last one decides the side even though the block comes from
  // the first.
  t.captionBelow = LowerAttr(T.Attributes, sy::Align) == "bottom";
  const int capDepth = stack_.Count();
  PushElementProperties("caption", TElementAttrs::From(T.Attributes), std::string());
  // Later captions add to the first one.
  if (t.caption == NoNode) t.caption = D.NewBlock(TBlockKind::Caption, Top(), &T.Attributes, nullptr);
  cell_ = D.CellOf(t.caption);
  T.NextSymbol();
  BodyLoop(kTableSet);
  FinishSection();
  PopTo(capDepth);
  section_ = NoNode;
  cell_ = NoNode;
  // If the caption was stopped by another symbol, such as TR, that symbol stays current for
  // ReadTable's loop.
  if (T.Sy == sy::EndCaption) T.NextSymbol();
}

void THtmlBuilder::ReadColumnSettings(TNode table, bool keep, std::vector<TColumnSetting>& columns) {
  TColumnSetting group;
  int groupSpan = 1;
  auto read = [](const TAttributeList& a, TColumnSetting& setting, int& span) {
    // Unrecognised words leave the setting unchanged, so a COL keeps what its group gave.
    if (std::string align = ColumnAlign(LowerAttr(a, sy::Align)); !align.empty()) setting.align = std::move(align);
    if (const TVAlign v = ColumnVAlign(LowerAttr(a, sy::VAlign)); v != TVAlign::None) setting.valign = v;
    if (const TAttribute* w = FindAttr(a, sy::Width)) {
      if (!w->Text.empty() && w->Text.back() == '%') {
        setting.percent = true;
        // Percentages are stored in tenths: 25% becomes 250. One outside 1 to 100 still sets
        // `percent` but leaves the width as it was.
        if (w->Value >= 1 && w->Value <= 100) setting.width = w->Value * 10;
      } else {
        setting.percent = false;
        setting.width = w->Value;
      }
    }
    if (const TAttribute* sp = FindAttr(a, sy::Span)) span = std::max(1, sp->Value);
  };
  for (;;) {
    if (T.Sy == sy::Text && T.Buffer.Leng == 1 && T.Buffer.C[0] == u' ') {
      T.NextSymbol();  // blanks between the tags
      continue;
    }
    if (T.Sy != sy::Col && T.Sy != sy::ColGroup) break;
    if (T.Sy == sy::ColGroup) {
      group = TColumnSetting();
      groupSpan = 1;
      read(T.Attributes, group, groupSpan);
    } else {
      // A COL starts as a copy of its group and overrides what it names itself. After COLGROUP
      // ALIGN=right WIDTH=50, a COL with WIDTH=20% is right-aligned with width 200 and `percent`
      // set.
      TColumnSetting setting = group;
      int span = 1;
      read(T.Attributes, setting, span);
      const int count = std::min(span, kMaxColumnSettingSpan);
      // The limits bound both one tag's span and the table's total. The vector is filled in step
      // with the document's settings, so its index is the column number ReadTableCell looks up.
      for (int k = 0; k < count && keep && static_cast<int>(columns.size()) < kMaxColumnSettings; ++k) {
        D.AddColumnSetting(table, setting);
        columns.push_back(setting);
      }
    }
    T.NextSymbol();
  }
}

// ---------------------------------------------------------------------------
// Lists

void THtmlBuilder::ListHandler(TSymbol list, const SymbolSet& S) {
  Guard g(*this);
  if (!g.ok) return;
  // This end symbol stops the loop but is left current; the caller steps past it, as the nested
  // call below does.
  const TSymbol end = EndSymbolOf(list);
  int number = 1;
  char type = '1';
  bool plain = false;
  if (list == sy::OL) {
    // START may be 0, while a negative value is ignored and numbering begins at 1.
    if (const TAttribute* a = FindAttr(T.Attributes, sy::Start); a && a->Value >= 0) number = a->Value;
    if (const TAttribute* a = FindAttr(T.Attributes, sy::Type); a && !a->Text.empty()) type = a->Text[0];
  } else if (list == sy::UL) {
    const std::string t = LowerAttr(T.Attributes, sy::Type);
    plain = FindAttr(T.Attributes, sy::Plain) || t == "none" || t == "plain";
  }
  FinishSection();
  const std::string tag = StartTagName(list);
  PushElementProperties(tag, TElementAttrs::From(T.Attributes), std::string());
  const TNode block =
      D.NewBlock(IsMarkedList(list) ? TBlockKind::ListBlock : TBlockKind::Indent, Top(), &T.Attributes, nullptr);
  D.AddItem(cell_, block);
  const TNode owner = cell_;
  cell_ = D.CellOf(block);
  T.NextSymbol();
  const TSymbol s0 = T.Sy;
  // A list closed at once returns here, before listLevel_ is raised, so only the push and cell_
  // have to be undone. The end symbol stays current.
  if (s0 == sy::EndOL || s0 == sy::EndUL || s0 == sy::EndDir || s0 == sy::EndMenu || s0 == sy::EndDL ||
      s0 == sy::EndBlockQuote) {
    PopElementProperties(tag);
    cell_ = owner;
    return;
  }
  if (IsMarkedList(list)) ++listLevel_;
  // Center, Form and Div get this wider stop set, so that one left open inside the list gives way
  // to the next item or the list's end.
  SymbolSet blockSet = S;
  for (TSymbol x : {sy::EndOL, sy::LI, sy::EndUL, sy::EndDir, sy::EndMenu, sy::EndDL, sy::DD, sy::DT, sy::Eof})
    blockSet.set(x);
  for (;;) {
    const TSymbol s = T.Sy;
    if (s == sy::Eof || s == end || S[s]) break;
    if (s == sy::P) {
      Paragraph(S);
    } else if (kListInline[s]) {
      Common(S);
    } else if (IsListStart(s)) {
      const TSymbol innerEnd = EndSymbolOf(s);
      ListHandler(s, S);
      if (T.Sy == innerEnd) T.NextSymbol();
    } else if (s == sy::LI || s == sy::DD || s == sy::DT) {
      if (s == sy::LI)
        if (const TAttribute* v = FindAttr(T.Attributes, sy::Value); v && v->Value != 0) number = v->Value;
      ListItem(list, s, number, S, plain, type);
      // Stops at the largest int, because adding to it would be signed overflow, which C++ leaves
      // undefined.
      if (number < 0x7FFFFFFF) ++number;
    } else if (s == sy::Address || s == sy::BlockQuote) {
      BlockHandler(S);
    } else if (s == sy::Center || s == sy::Form || s == sy::Div) {
      BlockHandler(blockSet);
    } else {
      // End tags of other kinds of list land here too, unless the caller's stop set holds them;
      // skipping the symbol keeps the loop moving.
      T.NextSymbol();
    }
  }
  if (IsMarkedList(list)) --listLevel_;
  FinishSection();
  D.ZeroLastAutoBottomMargin(cell_, true);
  PopElementProperties(tag);
  cell_ = owner;
}

void THtmlBuilder::ListItem(TSymbol kind, TSymbol item, int number, const SymbolSet& S, bool plain, char type) {
  Guard g(*this);
  if (!g.ok) return;
  FinishSection();
  const std::string tag = StartTagName(item);
  PushElementProperties(tag, TElementAttrs::From(T.Attributes), std::string());
  TListItemArgs args;
  // ListHandler has already raised the level, so an item of an outermost marked list gets 1.
  args.level = listLevel_;
  args.number = number;
  args.type = type;
  args.plain = plain;
  args.listKind = kind;
  const TNode block = D.NewBlock(TBlockKind::ListItem, Top(), &T.Attributes, &args);
  D.AddItem(cell_, block);
  const TNode owner = cell_;
  cell_ = D.CellOf(block);
  NewSection();
  T.SkipWhite();
  T.NextSymbol();
  const bool realList = IsListStart(kind);
  for (;;) {
    const TSymbol s = T.Sy;
    if (kItemInline[s]) {
      Common(S);
    } else if (s == sy::Table) {
      ReadTable();
    } else if (s == sy::Address || s == sy::BlockQuote || s == sy::Center || s == sy::Form || s == sy::Div) {
      // A symbol the enclosing handler is waiting for ends the item and stays current for that
      // handler.
      if (S[s]) break;
      BlockHandler(S);
    } else if (s == sy::P) {
      // Inside a list the paragraph belongs to the item; for any other `kind` it ends the item.
      if (!realList) break;
      Paragraph(SymbolSet());
    } else if (IsListStart(s)) {
      const TSymbol innerEnd = EndSymbolOf(s);
      ListHandler(s, S);
      D.ZeroLastAutoBottomMargin(cell_, false);
      if (T.Sy == innerEnd) T.NextSymbol();
    } else if (s == sy::Unknown) {
      T.NextSymbol();
    } else {
      // The next LI, DD or DT and the list's end tag arrive here, so an item needs no end tag of
      // its own. The symbol is not consumed: ListHandler's loop looks at it next.
      break;
    }
  }
  FinishSection();
  D.ZeroLastAutoBottomMargin(cell_, false);
  PopElementProperties(tag);
  cell_ = owner;
}

// ---------------------------------------------------------------------------
// Form controls and maps

void THtmlBuilder::FormControl(bool advance) {
  // Kept because ReadOptions moves T.Sy on. The control is also created before its content is
  // read, while T.Attributes still belongs to its tag.
  const TSymbol which = T.Sy;
  const std::string tag = StartTagName(which);
  EnsureSection();
  PushElementProperties(tag, TElementAttrs::From(T.Attributes), std::string());
  const TNode control = D.AddFormControl(section_, which, T.Attributes, Top(), T.TagIndex, form_);
  bool ended = true;
  if (which == sy::Select) {
    ReadOptions(control);
    // ReadOptions can stop at a symbol such as TD when the end tag is missing. That symbol must
    // not be skipped, so the advance below is left out.
    ended = T.Sy == sy::EndSelect;
  } else if (which == sy::TextArea) {
    ReadTextAreaText(control);
  }
  PopElementProperties(tag);
  if (advance && ended) T.NextSymbol();
}

void THtmlBuilder::ReadOptions(TNode control) {
  const bool savedNoBreak = noBreak_;
  noBreak_ = false;
  const int cp = T.CodePage();
  // Table symbols are included so that a SELECT without its end tag does not swallow the rest of
  // the table.
  static const SymbolSet kStop =
      MakeSymbolSet({sy::P, sy::Eof, sy::EndTable, sy::TD, sy::EndTD, sy::TR, sy::EndTR, sy::TH, sy::EndTH, sy::Caption,
                     sy::EndCaption, sy::Input, sy::EndSelect, sy::Col, sy::ColGroup});
  bool pending = false, selected = false;
  QString text;
  std::vector<std::string> lines;
  auto add = [&] {
    // An option's text is complete only when the next option, an end tag or a stop symbol arrives,
    // so it is added then. In "<option>A<option>B</select>", A is added at the second OPTION and B
    // after the loop. Text outside an open option is dropped.
    if (pending) D.AddOption(control, WideTrim(text), selected, lines, cp);
    pending = false;
  };
  T.NextSymbol();
  while (!kStop[T.Sy]) {
    if (T.Sy == sy::Option || T.Sy == sy::EndOption) {
      add();
      if (T.Sy == sy::Option) {
        pending = true;
        text.clear();
        selected = FindAttr(T.Attributes, sy::Selected) != nullptr;
        lines = T.Attributes.CreateStringList();
      }
    } else if (T.Sy == sy::Text && pending) {
      // The length is tested before appending, so the text can pass 1,048,576 characters by the
      // last run added.
      if (text.size() < (1 << 20)) text += T.Buffer.S();
    }
    T.NextSymbol();
  }
  add();
  D.ResetControl(control);
  noBreak_ = savedNoBreak;
}

void THtmlBuilder::ReadTextAreaText(TNode control) {
  const int cp = T.CodePage();
  std::string piece;
  QString text;
  auto flushPiece = [&] {
    // Bytes are collected and converted together, so that a multibyte character is not split
    // between two conversions. Flushing must come before anything is appended to `text` directly,
    // or the order would change.
    if (!piece.empty()) text += MultibyteToWide(cp, piece);
    piece.clear();
  };
  // Works on characters instead of symbols, so that markup inside the text area stays text. A zero
  // character marks the end of the input.
  for (;;) {
    const unsigned char c = T.Ch;
    if (c == 0) break;
    if (c == 13) {
      flushPiece();
      text += QStringLiteral("\r\n");
      D.AppendText(control, text);
      text.clear();
      T.GetCh();
      continue;
    }
    if (c == '<') {
      std::string word;
      while (T.Ch != 0 && T.Ch != ' ' && T.Ch != 13 && T.Ch != '>') {
        word += static_cast<char>(T.Ch);
        T.GetCh();
      }
      // The whole word must match, in any letter case. For "<b>", the word "<b" goes into the text
      // and the ">" follows as an ordinary character.
      if (LowerAscii(word) == "</textarea") break;
      piece += word;
      continue;
    }
    if (c == '&') {
      T.DecodeCharReference(cp, piece);
      continue;
    }
    for (int k = 0; k < 100 && T.Ch != 0 && T.Ch != 13 && T.Ch != '&' && T.Ch != '<'; ++k) {
      piece += static_cast<char>(T.Ch);
      T.GetCh();
    }
  }
  while (T.Ch != 0 && T.Ch != '>') T.GetCh();
  if (T.Ch == '>') T.GetCh();
  // The characters were read past the tokenizer's symbol loop, so LCh, the upper-case form of Ch,
  // is brought into step before the next symbol is read: 'a' (97) gives 'A' (65).
  T.LCh = (T.Ch >= 'a' && T.Ch <= 'z') ? static_cast<unsigned char>(T.Ch - 32) : T.Ch;
  flushPiece();
  if (!text.isEmpty()) D.AppendText(control, text);
  D.ResetControl(control);
}

void THtmlBuilder::ReadMap(bool advance) {
  auto map = std::make_unique<TMapItem>();
  // Stored in upper case, so names that differ only in case become the same.
  if (const TAttribute* n = FindAttr(T.Attributes, sy::Name)) map->MapName = UpperAscii(n->Text);
  T.NextSymbol();
  int others = 0;
  while (T.Sy != sy::EndMap && T.Sy != sy::Eof) {
    if (T.Sy == sy::Area) map->AddArea(T.Attributes);
    else if (T.Sy != sy::Text && ++others >= 3) break;
    T.NextSymbol();
  }
  // Without the end tag the map is discarded when the unique_ptr goes out of scope; otherwise its
  // ownership passes to the document.
  if (T.Sy == sy::EndMap) {
    D.AddMap(std::move(map));
    if (advance) T.NextSymbol();
  }
}
