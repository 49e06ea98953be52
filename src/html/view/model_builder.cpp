/*
 * Builds the document tree from a reader's calls and hands back integer nodes for the things it
 * makes. A new item waits in its entry's pending pointer, or a table, row or cell in held, until a
 * later call moves it into its owner; the entry keeps a plain pointer, so the node still works
 * afterwards. Text passes through a shared state object that the sections query while characters
 * arrive, and anchors wait for the first text after them. Finished gives up all nodes but keeps
 * whatever was not placed, which the destructor frees before the document. TreeDump writes the
 * resulting tree as indented text.
 */
#include "html/view/model_builder.h"

#include "html/reader/html_reader.h"
#include "html/reader/symbols.h"
#include "html/view/blocks.h"
#include "html/view/controls.h"
#include "html/view/form_controls.h"
#include "html/view/rules.h"
#include "html/view/tables.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <variant>

// What a table, row or table cell node holds until its owner takes it:
// a table its style and attributes (which its block takes), the table
// until its block holds it, a row until its table holds it, a cell until
// its row does. Dropped once empty, so that a read page keeps none.
struct TModelBuilder::Held {
  std::unique_ptr<TBlockStyle> tableStyle;
  std::unique_ptr<TAttributeList> tableAttributes;
  int tableBorder = 0;
  std::unique_ptr<ThtmlTable> table;
  std::unique_ptr<TCellList> row;
  std::unique_ptr<TCellObj> cellObj;
  // The border width owns nothing, so it does not keep the holder alive.
  bool Empty() const { return !tableStyle && !tableAttributes && !table && !row && !cellObj; }
};

// One node the reader holds a handle of. The builder keeps a node for every
// item of the page, so a node is small: what it stands for, and what it
// holds only while that waits for its owner.
struct TModelBuilder::Entry {
  std::unique_ptr<TSectionBase> pending;  // until added to a cell
  // Stays valid after pending has moved into a cell, since the object itself does not move. It is
  // cleared when the item is dropped.
  TSectionBase* item = nullptr;
  // The cell that takes this node's children: a block's own, a table cell's or the document. Null
  // for sections, page breaks, tables, rows, forms and controls.
  TCellBasic* cell = nullptr;
  std::unique_ptr<Held> held;
  // The table, table cell, form or control the node stands for.
  std::variant<std::monostate, ThtmlTable*, TCellObj*, ThtmlForm*, TFormControlObj*> object;

  template <class T>
  T* As() const {
    // The stored type must match exactly. A list box is stored as TFormControlObj*, so it has to
    // be fetched as that and then cast; asking for the derived type does not compile.
    const auto* p = std::get_if<T*>(&object);
    return p ? *p : nullptr;
  }
  Held& Hold() {
    if (!held) held = std::make_unique<Held>();
    return *held;
  }
  void DropHeldWhenEmpty() {
    if (held && held->Empty()) held.reset();
  }
};

// The reader's state the sections ask for while text arrives.
class TModelBuilder::State : public TTextState {
 public:
  explicit State(TStyleList& styles) : styles_(styles) {}
  int transform = 0;
  bool smallCaps = false;
  bool noBreak = false;
  // The next section made starts a block (its first line takes text-indent).
  bool blockStart = false;
  int TextTransform() const override { return transform; }
  bool SmallCaps() const override { return smallCaps; }
  bool NoBreak() const override { return noBreak; }
  // The properties text arrives with (the reader's top entry, alive while
  // its element is open).
  void Take(const TProperties& props) {
    current_ = &props;
    transform = props.GetTextTransform();
    // The variant is compared in lower case, so "Small-Caps" counts as well.
    smallCaps = LowerAscii(props.GetFontVariant()) == "small-caps";
  }
  // Small capitals: a "small" element inside the current one.
  const TProperties& PushSmall() override {
    // Before the first Take there is nothing to derive from, so empty properties are returned.
    if (!current_) return none_;
    // The stack is rebuilt on each call, which ends the life of the properties returned by the
    // call before. A caller must not keep that reference across calls.
    small_.Clear();
    auto parent = std::make_unique<TProperties>();
    parent->Copy(*current_);
    parent->PropTag = current_->PropTag;
    parent->PropClass = current_->PropClass;
    parent->PropID = current_->PropID;
    parent->CharSet = current_->CharSet;
    parent->CodePage = current_->CodePage;
    auto small = std::make_unique<TProperties>();
    small->Inherit(*parent);
    small->CharSet = current_->CharSet;
    small->CodePage = current_->CodePage;
    // The order matters: the parent has to be entry 0 and the small element entry 1, the index
    // given to CascadeStyles and the entry that Last returns.
    small_.Add(std::move(parent));
    small_.Add(std::move(small));
    CascadeStyles(small_, 1, styles_, "small", current_->PropTitle, std::string(), std::string(), std::string(),
                  nullptr);
    return *small_.Last();
  }
  // Leaves the small element on its stack, where it stays until the next PushSmall clears it.
  const TProperties& PopSmall() override { return current_ ? *current_ : none_; }

 private:
  TStyleList& styles_;
  const TProperties* current_ = nullptr;
  TPropStack small_;
  TProperties none_;
};

namespace {

// Lets THorzLine write to properties that arrive as const. This is valid only while the object
// behind the reference was not itself created const.
TProperties& Mutable(const TProperties& p) { return const_cast<TProperties&>(p); }

}  // namespace

// The state keeps a reference to the document's style list, so the document has to be built first
// and outlive the state.
TModelBuilder::TModelBuilder(int charset)
    : doc_(std::make_unique<TSectionList>()), state_(std::make_unique<State>(doc_->Styles)) {
  doc_->Styles.BuildDefaultStyles("Times New Roman", "Courier New", 10, 10, charset, true, 0xFF, 0x800080, 0xFF0000, 0,
                                  12);
  // These two entries fix nodes 0 and 1; Finished puts them back in the same order.
  entries_.emplace_back();                    // 0: no item
  entries_.emplace_back().cell = doc_.get();  // 1: the document
}

TModelBuilder::~TModelBuilder() {
  // Pending items may refer to the document's lists: free them first.
  entries_.clear();
  unplaced_.clear();
  unheld_.clear();
}

void TModelBuilder::Finished() {
  for (Entry& e : entries_) {
    // Items without an owner are kept alive until the destructor, though no node leads to them any
    // more.
    if (e.pending) unplaced_.push_back(std::move(e.pending));
    if (e.held) unheld_.push_back(std::move(e.held));
  }
  // Swapping with an empty deque also gives the memory back. Node numbers start again at 2, so a
  // node from before this call must not be used later.
  std::deque<Entry>().swap(entries_);
  entries_.emplace_back();
  entries_.emplace_back().cell = doc_.get();
}

TModelBuilder::Entry& TModelBuilder::E(TNode n) {
  // A bad node, negative or past the end, gives the shared empty entry 0. Callers therefore test
  // the fields they need instead of the node number.
  if (n <= 0 || static_cast<size_t>(n) >= entries_.size()) return entries_[0];
  return entries_[static_cast<size_t>(n)];
}

TNode TModelBuilder::NewEntry() {
  // Growing a deque at its end leaves references to its elements valid. NewTableBlock and
  // FinishTable rely on this, as they hold an entry while a new one is made.
  entries_.emplace_back();
  return static_cast<TNode>(entries_.size() - 1);
}

// Null when the node has no item or its item is not a section, which callers take as a reason to
// do nothing.
TSection* TModelBuilder::SectionOf(TNode n) { return dynamic_cast<TSection*>(E(n).item); }

TCellBasic* TModelBuilder::CellAt(TNode n) { return E(n).cell; }

ThtmlTable* TModelBuilder::TableOf(TNode n) { return E(n).As<ThtmlTable>(); }

TNode TModelBuilder::Make(std::unique_ptr<TSectionBase> item, TCellBasic* cell, const std::string& head) {
  const TNode n = NewEntry();
  Entry& e = entries_.back();
  // The plain pointer has to be taken before the move below empties item.
  e.item = item.get();
  e.pending = std::move(item);
  e.cell = cell;
  // The head is kept for TreeDump, which works out the words itself for a block without one.
  if (!head.empty()) heads_.emplace(e.item, head);
  return n;
}

void TModelBuilder::AddNamedAnchor(const std::string& name, TNode) {
  doc_->Anchors.push_back(name);
  // Anchors and AnchorSource run in step. The position is -1 until text arrives, and the index is
  // remembered because growing the vectors would move their elements.
  doc_->AnchorSource.push_back(-1);
  pendingAnchors_.push_back(doc_->Anchors.size() - 1);
}

void TModelBuilder::AddIDAtPosition(const std::string& id, int sourceIndex) {
  doc_->Anchors.push_back(id);
  doc_->AnchorSource.push_back(sourceIndex);
}

void TModelBuilder::PlacePendingAnchors(int sourceIndex) {
  // All waiting anchors get the same place: two names ahead of text at source index 120 both point
  // to 120.
  for (size_t i : pendingAnchors_) doc_->AnchorSource[i] = sourceIndex;
  pendingAnchors_.clear();
}

TNode TModelBuilder::NewBlock(TBlockKind kind, const TProperties& props, const TAttributeList*,
                              const TListItemArgs* item) {
  TBlockStyle style = TBlockStyle::FromProperties(props);
  std::unique_ptr<TBlock> b;
  if (item) {
    style.MarkerFont = props.GetFont();
    int listKind = 4;
    switch (item->listKind) {
      case sy::OL: listKind = 1; break;
      case sy::UL:
      case sy::Dir:
      case sy::Menu: listKind = 2; break;
      case sy::DL: listKind = 3; break;
      default: break;
    }
    // "blank" is what the default sheet gives every list: no type given,
    // the list's own marker stands.
    const ListBulletType lst = props.GetListStyleType();
    // -1 tells the list item that the style names no marker of its own; otherwise the style's type
    // is passed as a number.
    const int over = lst != lbBlank ? static_cast<int>(lst) : -1;
    b = std::make_unique<TBlockLI>(doc_.get(), nullptr, style, listKind, item->level, item->number, item->type,
                                   item->plain, over);
  } else if (kind == TBlockKind::Body) {
    b = std::make_unique<TBodyBlock>(doc_.get(), nullptr, style);
  } else {
    b = std::make_unique<TBlock>(doc_.get(), nullptr, style);
  }
  // Taken while b still owns the block, since Make empties it.
  TCellBasic* cell = b->MyCell.get();
  if (kind == TBlockKind::Body) cell->OwnersTag = "body";
  b->MadeAs = kind;
  // Consumed by the next NewSection.
  state_->blockStart = true;
  return Make(std::move(b), cell);
}

void TModelBuilder::AddItem(TNode cell, TNode item) {
  TCellBasic* c = CellAt(cell);
  Entry& e = E(item);
  // An item can be placed only once: after the first call its pending pointer is empty, and a
  // second call does nothing.
  if (!c || !e.pending) return;
  if (auto* b = dynamic_cast<TBlock*>(e.pending.get())) {
    // The block learns its owner before its margins collapse, the same order FinishTable uses.
    b->OwnerCell = c;
    // A table and its caption keep the table block's margins.
    if (!dynamic_cast<TTableAndCaptionBlock*>(b)) b->CollapseMargins();
  }
  // An item dropped as empty is gone: its node no longer stands for it.
  if (!c->AddItem(std::move(e.pending))) e.item = nullptr;
}

void TModelBuilder::ReplaceItem(TNode cell, TNode old, TNode item) {
  TCellBasic* c = CellAt(cell);
  Entry& o = E(old);
  Entry& n = E(item);
  if (!c || !n.pending) return;
  // The old item is found by its address. If it is not directly in this cell, nothing changes and
  // the new item stays pending.
  for (auto& slot : c->Items)
    if (slot.get() == o.item) {
      if (auto* b = dynamic_cast<TBlock*>(n.pending.get())) b->OwnerCell = c;
      // The replacement goes straight into the slot without passing through the cell's AddItem, so
      // its document is set here.
      n.pending->Document = doc_.get();
      o.pending = std::move(slot);  // the old item lives on with its handle
      slot = std::move(n.pending);
      return;
    }
}

bool TModelBuilder::CellIsEmpty(TNode cell) {
  TCellBasic* c = CellAt(cell);
  // A node without a cell counts as empty.
  return !c || c->Items.empty();
}

void TModelBuilder::ZeroLastAutoBottomMargin(TNode cell, bool blockMargin) {
  TCellBasic* c = CellAt(cell);
  if (!c) return;
  c->ZeroLastAutoBottomMargin();
  // A cell without an owner block has nowhere to keep the margin, so only the zeroing above
  // applies to it.
  if (blockMargin && c->OwnerBlock) {
    c->OwnerBlock->BottomMargin = 14;
    c->OwnerBlock->BottomAuto = true;
  }
}

void TModelBuilder::DropItem(TNode item) {
  Entry& e = E(item);
  // Links have to be unregistered before the reset below frees the section. If the item is already
  // placed, pending is empty: the tree keeps the item, and only the node forgets it.
  if (auto* s = dynamic_cast<TSection*>(e.pending.get())) s->UnregisterLinks();
  e.pending.reset();
  e.item = nullptr;
  e.cell = nullptr;
}

TNode TModelBuilder::NewRule(const TProperties& props, const TAttributeList& attributes) {
  // The line sets the element's width, height and colour, which its block
  // then takes.
  auto line = std::make_unique<THorzLine>(doc_.get(), attributes, Mutable(props));
  auto r = std::make_unique<THRBlock>(doc_.get(), nullptr, TBlockStyle::FromProperties(props));
  // Read before the line moves into the cell below.
  r->Align = line->Align;
  TCellBasic* cell = r->MyCell.get();
  cell->AddItem(std::move(line));
  return Make(std::move(r), cell, "rule");
}

TNode TModelBuilder::NewPageBreak() { return Make(std::make_unique<TPage>(doc_.get()), nullptr); }

TNode TModelBuilder::NewSection(const TProperties& props, const TAttributeList* brAttributes, bool preformatted) {
  // A preformatted section is not told that it begins the block, yet it uses the flag up, so a
  // section after it does not get the indent either.
  const bool beginsBlock = state_->blockStart && !preformatted;
  state_->blockStart = false;
  std::unique_ptr<TSection> s;
  if (preformatted) s = std::make_unique<TPreFormated>(doc_.get(), props, state_.get());
  else s = std::make_unique<TSection>(doc_.get(), brAttributes, props, nullptr, beginsBlock, state_.get());
  // The state turns to the new properties only after the section is built; the constructor gets
  // them as an argument.
  state_->Take(props);
  return Make(std::move(s), nullptr);
}

bool TModelBuilder::SectionIsBlank(TNode section) {
  TSection* s = SectionOf(section);
  if (!s) return true;
  // Images and form controls have their own characters in the buffer, so a section holding just
  // one of them is not blank. An empty section, or a node without one, is.
  for (QChar c : s->BuffS)
    if (c != BlankChar) return false;
  return true;
}

void TModelBuilder::AddText(TNode section, const TokenObj& text, bool noBreak) {
  TSection* s = SectionOf(section);
  if (!s) return;
  // Set before the text goes in, because the section asks the state while it takes the characters.
  state_->noBreak = noBreak;
  // An empty token leaves the anchors waiting. Otherwise they get the source index of its first
  // character.
  if (!pendingAnchors_.empty() && text.Leng > 0 && !text.I.empty()) PlacePendingAnchors(text.I[0]);
  s->AddTokenObj(text);
}

void TModelBuilder::AddChar(TNode section, char16_t ch, int sourceIndex, bool noBreak) {
  TSection* s = SectionOf(section);
  if (!s) return;
  state_->noBreak = noBreak;
  if (!pendingAnchors_.empty()) PlacePendingAnchors(sourceIndex);
  s->AddChar(ch, sourceIndex);
}

void TModelBuilder::ChangeFont(TNode section, const TProperties& props) {
  if (TSection* s = SectionOf(section)) {
    // The state changes first, so the section sees matching values if it asks during the font
    // change.
    state_->Take(props);
    s->ChangeFont(props);
  }
}

void TModelBuilder::SetLink(TNode section, const TProperties& props, const TUrlTarget* target) {
  if (TSection* s = SectionOf(section)) s->SetLink(target ? sy::Href : sy::Name, props, target);
}

void TModelBuilder::AddImage(TNode section, const TAttributeList& attributes, const TProperties& props,
                             int sourceIndex) {
  if (TSection* s = SectionOf(section)) s->AddImage(attributes, sourceIndex)->ApplyStyleProperties(props);
}

void TModelBuilder::AddPanel(TNode section, const TAttributeList& attributes, const TProperties&, int sourceIndex) {
  if (TSection* s = SectionOf(section)) s->AddPanel(attributes, sourceIndex);
}

TNode TModelBuilder::NewForm(const TAttributeList& attributes) {
  doc_->Forms.push_back(std::make_unique<ThtmlForm>(doc_.get(), &attributes));
  // Stray controls after this form start a new form of their own instead of joining the earlier
  // one.
  looseForm_ = nullptr;
  const TNode n = NewEntry();
  // The document owns the form through a pointer, so this address holds while the list of forms
  // grows.
  entries_.back().object = doc_->Forms.back().get();
  return n;
}

TNode TModelBuilder::AddFormControl(TNode section, TSymbol which, const TAttributeList& attributes,
                                    const TProperties& props, int sourceIndex, TNode form) {
  TSection* s = SectionOf(section);
  if (!s) return NoNode;
  // A control outside any FORM belongs to a form without attributes, which
  // stays current until the next FORM.
  ThtmlForm* f = E(form).As<ThtmlForm>();
  if (!f) {
    // Two stray controls in a row share one form; a FORM between them would give each its own.
    if (!looseForm_) {
      doc_->Forms.push_back(std::make_unique<ThtmlForm>(doc_.get(), nullptr));
      looseForm_ = doc_->Forms.back().get();
    }
    f = looseForm_;
  }
  TFormControlObj* c = s->AddFormControl(which, attributes, props, sourceIndex, f);
  // A control with a border is an inline element (the reader closes it).
  if (props.GetBorderStyle() != 0) doc_->InlineList.Record(sourceIndex, props.ID, true);
  const TNode n = NewEntry();
  entries_.back().object = c;
  return n;
}

void TModelBuilder::AddOption(TNode control, const QString& text, bool selected,
                              const std::vector<std::string>& attributes, int codePage) {
  // A node that is not a control, or a control of another kind, ignores the call. Passing the
  // measurer lets the box track its longest option, which SetSizeFromCanvas needs for the width.
  if (auto* list = dynamic_cast<TListBoxFormControlObj*>(E(control).As<TFormControlObj>()))
    list->AddOption(text, selected, attributes, codePage, &doc_->Measurer());
}

void TModelBuilder::AppendText(TNode control, const QString& text) {
  if (auto* area = dynamic_cast<TTextAreaFormControlObj*>(E(control).As<TFormControlObj>())) area->AppendText(text);
}

void TModelBuilder::ResetControl(TNode control) {
  // Belongs after the last AddOption, as a list box sizes its selection flags and applies the
  // marked options only in Reset.
  if (TFormControlObj* c = E(control).As<TFormControlObj>()) c->Reset();
}

TNode TModelBuilder::NewTable(const TAttributeList& attributes, const TProperties& props) {
  const TNode n = NewEntry();
  Entry& e = entries_.back();
  Held& h = e.Hold();
  h.tableStyle = std::make_unique<TBlockStyle>(TBlockStyle::FromProperties(props));
  h.tableAttributes = std::make_unique<TAttributeList>();
  // The attributes are copied one by one because they are needed after this call, when the
  // caller's list may be gone.
  for (int i = 0; i < attributes.Count(); ++i) {
    const TAttribute& a = *attributes[i];
    h.tableAttributes->Add(std::make_unique<TAttribute>(a.Which, a.Value, a.Name, a.Text));
  }
  h.table = std::make_unique<ThtmlTable>(doc_.get(), attributes);
  // Stays good after the table has moved into its block, so rows and column settings can still be
  // added through this node.
  e.object = h.table.get();
  h.tableBorder = h.table->BorderWidth;
  return n;
}

TNode TModelBuilder::NewTableBlock(int depth, const TAttributeList& attributes, TNode table, TNode) {
  Entry& t = E(table);
  // The style leaves the entry below, so a table yields one block; a second call returns NoNode.
  if (!t.held || !t.held->tableStyle) return NoNode;
  Held& th = *t.held;
  auto b = std::make_unique<TTableBlock>(doc_.get(), nullptr, *th.tableStyle, attributes, th.tableBorder);
  if (th.table) {
    // Set while this entry still owns the table. A depth below 1 counts as 1.
    th.table->Depth = std::max(1, depth);
    b->SetTable(std::move(th.table));
  }
  TCellBasic* cell = b->MyCell.get();
  const TNode n = Make(std::move(b), cell, "table block depth=" + std::to_string(depth));
  // Style and attributes move on to the block's entry, where FinishTable finds them if a caption
  // needs a wrapper.
  Held& h = E(n).Hold();
  h.tableAttributes = std::move(th.tableAttributes);
  h.tableStyle = std::move(th.tableStyle);
  // Everything has moved out by now, so this frees the holder that th refers to; th must not be
  // used afterwards.
  t.DropHeldWhenEmpty();
  return n;
}

bool TModelBuilder::TableBlockPlaced(TNode tableBlock) {
  auto* b = dynamic_cast<TTableBlock*>(E(tableBlock).item);
  // Right justification alone does not count here, and a node that is not a table block gives
  // false.
  return b && (b->Justify == TTableJustify::Center || b->FloatLR != 0);
}

void TModelBuilder::AlignTableBlock(TNode tableBlock, const std::string& align) {
  Entry& e = E(tableBlock);
  auto* b = dynamic_cast<TTableBlock*>(e.item);
  if (!b) return;
  if (align == "center") b->Justify = TTableJustify::Center;
  else if (align == "right") b->Justify = TTableJustify::Right;
  // The word is added for the dump even when it changes no justification: "center" gives "table
  // block depth=1 center".
  heads_[b] += " " + align;
}

// A finished table's blocks have taken its style and attributes; its entry
// lives as long as the builder, so it lets go of them.
void TModelBuilder::FinishTable(TNode tableBlock, TNode outerCell, TNode caption, bool below) {
  Entry& t = E(tableBlock);
  const auto release = [&t] { t.held.reset(); };
  Entry& c = E(caption);
  auto* captionBlock = dynamic_cast<TBlock*>(c.pending.get());
  // Without a waiting caption block the table block is placed directly, with no wrapper.
  if (!t.pending || !captionBlock) {
    AddItem(outerCell, tableBlock);
    release();
    return;
  }
  // The cast is unchecked, so tableBlock must be a node made by NewTableBlock.
  std::unique_ptr<TTableBlock> table(static_cast<TTableBlock*>(t.pending.release()));
  // The table block collapses its top margin where it stands; the wrapper
  // takes its margins.
  if (TCellBasic* outer = CellAt(outerCell)) {
    table->OwnerCell = outer;
    table->CollapseMargins();
  }
  const TAttributeList none;
  // These references may point into t.held, so release has to wait until the wrapper has been
  // built from them.
  const TAttributeList& attributes = t.held && t.held->tableAttributes ? *t.held->tableAttributes : none;
  const TBlockStyle plain;
  const TBlockStyle& style = t.held && t.held->tableStyle ? *t.held->tableStyle : plain;
  auto both = std::make_unique<TTableAndCaptionBlock>(doc_.get(), nullptr, style, attributes, std::move(table));
  // Gives up ownership without freeing; captionBlock still points to the block, and the next line
  // puts it under a new owner.
  c.pending.release();
  both->SetCaptionBlock(std::unique_ptr<TBlock>(captionBlock), below);
  TCellBasic* cell = both->MyCell.get();
  AddItem(outerCell, Make(std::move(both), cell, below ? "table and caption below" : "table and caption"));
  release();
}

void TModelBuilder::AddColumnSetting(TNode table, const TColumnSetting& setting) {
  if (ThtmlTable* t = TableOf(table)) t->AddColumnWidth(setting.width, setting.percent);
}

int TModelBuilder::ColumnSettingCount(TNode table) {
  ThtmlTable* t = TableOf(table);
  return t ? static_cast<int>(t->ColumnWidths.size()) : 0;
}

int TModelBuilder::RowCount(TNode table) {
  ThtmlTable* t = TableOf(table);
  // Counts rows handed over by AddRow; one still held by its node is not included.
  return t ? static_cast<int>(t->Rows.size()) : 0;
}

TNode TModelBuilder::NewRow(const TAttributeList& attributes, const TProperties& props, TVAlign) {
  const TNode n = NewEntry();
  entries_.back().Hold().row = std::make_unique<TCellList>(attributes, props);
  return n;
}

TNode TModelBuilder::NewCell(const TAttributeList& attributes, const TProperties& props, TVAlign valign, bool) {
  const TNode n = NewEntry();
  Entry& e = entries_.back();
  auto cell = std::make_unique<TCellObj>(doc_.get(), props, attributes, CellVAlignOf(valign));
  // Both pointers are taken before the cell moves. They outlast AddCell, so contents and spans can
  // be reached through this node once the row has the cell.
  e.object = cell.get();
  e.cell = cell->Cell.get();
  e.Hold().cellObj = std::move(cell);
  return n;
}

int TModelBuilder::CellSpan(TNode cell, bool rows) {
  const TCellObj* c = E(cell).As<TCellObj>();
  // A node without a table cell counts as spanning one row and one column.
  return c ? (rows ? c->RowSpan : c->ColSpan) : 1;
}

void TModelBuilder::SetColSpan(TNode cell, int span) {
  // The span stays between 1 and kMaxColSpan, so 0 becomes 1.
  if (TCellObj* c = E(cell).As<TCellObj>()) c->ColSpan = std::clamp(span, 1, kMaxColSpan);
}

void TModelBuilder::AddCell(TNode row, TNode cell) {
  Entry& r = E(row);
  Entry& c = E(cell);
  // A cell can go into one row only: once taken it is no longer held, and a repeated call does
  // nothing.
  if (!r.held || !r.held->row || !c.held || !c.held->cellObj) return;
  r.held->row->AddCell(std::move(c.held->cellObj));
  c.DropHeldWhenEmpty();
}

void TModelBuilder::AddRow(TNode table, TNode row) {
  ThtmlTable* t = TableOf(table);
  Entry& r = E(row);
  if (!t || !r.held || !r.held->row) return;
  // From here on AddCell on this row's node does nothing, so cells have to go in first.
  t->AddRow(std::move(r.held->row));
  r.DropHeldWhenEmpty();
}

namespace {

// The look of a font run as the dumps write it: bold, italic, underline,
// strike-out and a colour other than the default one.
std::string FontWords(const TMyFont& f, TColor defaultColour) {
  std::string out;
  if (f.bold()) out += " b";
  if (f.italic()) out += " i";
  if (f.underline()) out += " u";
  if (f.strikeOut()) out += " s";
  // Only the low 24 bits are compared, so colours that differ just in the top byte count as equal.
  if ((f.Color & 0xFFFFFF) != (defaultColour & 0xFFFFFF)) {
    char buf[32];
    std::snprintf(buf, sizeof buf, " color=%06X", static_cast<unsigned>(f.Color) & 0xFFFFFFu);
    out += buf;
  }
  // Each word brings a leading space, which is cut off here: " b i" becomes "b i".
  return out.empty() ? out : out.substr(1);
}

}  // namespace

std::string SectionTextDump(const TSection& s, TColor defaultColour) {
  QString out;
  std::string look;
  for (int i = 0; i < s.Len && i < s.BuffS.size(); ++i) {
    const char16_t c = s.BuffS[i].unicode();
    if (c == BlankChar) continue;
    if (c == ImageChar) out += '#';
    else if (c == FormControlChar) out += '$';
    else if (c == BreakChar) out += '|';
    else {
      // A character without a font run keeps the look written last.
      if (const TMyFont* f = s.Fonts.GetFontAt(i)) {
        const std::string w = FontWords(*f, defaultColour);
        // The look is written only where it changes, and a return to plain text writes empty
        // braces: a bold B between plain A and C gives "A{b}B{}C".
        if (w != look) {
          out += QString::fromStdString("{" + w + "}");
          look = w;
        }
      }
      out += QChar(c);
    }
  }
  return out.toStdString();
}

std::string TModelBuilder::TreeDump() const {
  std::string out;
  // A rule's and a table's words were kept; a block's kind and tag tell
  // the rest.
  auto headOf = [this](const TBlock* b) {
    if (const auto it = heads_.find(b); it != heads_.end()) return it->second;
    // Only the part before the first dot is shown: "div.note" gives "div", and a key without a dot
    // is shown whole.
    return std::string(BlockKindName(b->MadeAs)) + " " + b->TagKey.substr(0, b->TagKey.find('.'));
  };
  const TProperties* def = doc_->Styles.DefProp;
  const TColor defaultColour = def ? IntOf(def->Props[Color]) : 0;
  // The lambda calls itself for nested cells, so it needs a named std::function that it can
  // capture by reference.
  std::function<void(const TCellBasic&, int)> walk = [&](const TCellBasic& cell, int depth) {
    for (const auto& item : cell.Items) {
      const std::string indent(static_cast<size_t>(depth) * 2, ' ');
      if (auto* sec = dynamic_cast<const TSection*>(item.get())) {
        const std::string text = SectionTextDump(*sec, defaultColour);
        // A section with nothing to show gets no line.
        if (!text.empty()) out += indent + "text " + text + "\n";
        continue;
      }
      if (dynamic_cast<const TPage*>(item.get())) {
        out += indent + "page\n";
        continue;
      }
      auto* b = dynamic_cast<const TBlock*>(item.get());
      // Items of other kinds leave no trace in the dump.
      if (!b) continue;
      out += indent + headOf(b);
      // What the block keeps of its style: its class, a list item's
      // number, the body's margins and background colour.
      const size_t dot = b->TagKey.find('.');
      if (dot != std::string::npos && dot + 1 < b->TagKey.size() && !dynamic_cast<const TTableAndCaptionBlock*>(b) &&
          !dynamic_cast<const TTableBlock*>(b))
        out += " ." + b->TagKey.substr(dot + 1);
      if (auto* li = dynamic_cast<const TBlockLI*>(b)) out += " n=" + std::to_string(li->ListNumber);
      if (dynamic_cast<const TBodyBlock*>(b)) {
        if (IsInt(b->MargArrayO[MarginLeft]))
          out += " margins=" + std::to_string(IntOf(b->MargArrayO[MarginLeft])) + "," +
                 std::to_string(IntOf(b->MargArrayO[MarginTop]));
        // The background is read from the document, not from the body block.
        if (doc_->Background != ColorNone) {
          char buf[32];
          std::snprintf(buf, sizeof buf, " bg=%06X", static_cast<unsigned>(doc_->Background) & 0xFFFFFFu);
          out += buf;
        }
      }
      out += '\n';
      // The block's contents follow its own line, two spaces further in.
      walk(*b->MyCell, depth + 1);
    }
  };
  out += "document\n";
  walk(*doc_, 1);
  return out;
}

void TModelBuilder::RecordInline(const TProperties& props, int sourceIndex, bool start) {
  // The end of an element needs no box; it carries the same ID as its start.
  if (!start) {
    doc_->InlineList.Record(sourceIndex, props.ID, false);
    return;
  }
  // The element's box in pixels, percentages taken of 200; unset and auto
  // values count 0.
  TBoxArray box;
  props.GetBoxProperties(box);
  TMarginArray m;
  int autoCount = 0;
  // With the base of 200, a 10% margin becomes 20 pixels.
  ConvertMarginArray(box, 200, 200, props.EmSize, props.ExSize, m, autoCount);
  // The loop relies on the indices from MarginTop to BorderLeftWidth being consecutive. Negative
  // values also become 0, so a margin of -5 is recorded as 0.
  for (int i = MarginTop; i <= BorderLeftWidth; ++i)
    if (m[i] == AutoValue || m[i] == NotSetValue || m[i] < 0) m[i] = 0;
  doc_->InlineList.Record(sourceIndex, props.ID, true, &m);
}
