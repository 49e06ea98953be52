/*
 * Turns builder calls into numbered nodes and text lines, which Dump writes as an indented tree.
 * The New... methods make a node and return its number; it shows up in the dump once it is listed
 * under a node that can be reached from the document, node 1. Later calls use that number to add
 * lines or change the node. Lines about the document as a whole gather in a separate list in call
 * order and follow the tree. A text line takes the font its section has at that moment, so
 * ChangeFont must come first.
 */
#include "html/reader/tree_recorder.h"

#include "html/reader/symbols.h"
#include "html/style/fonts_values.h"

#include <cstdio>

namespace {

// " valign=N" with the reader's number, nothing for none.
std::string ValignWord(TVAlign a) {
  return a == TVAlign::None ? std::string() : " valign=" + std::to_string(static_cast<int>(a));
}

std::string Quote(const std::string& utf8) {
  std::string out = "\"";
  // Bytes are read as unsigned: with a signed char the UTF-8 bytes above 127 would be negative,
  // pass the test for less than 32 and be escaped. A newline becomes \x0A, so a quoted value stays
  // on one line of the dump.
  for (unsigned char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 32) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string Utf8(const QString& s) { return s.toStdString(); }

// The attributes as name=value words (values in quotes), in tag order;
// names in lower case.
std::string AttrWords(const TAttributeList& a) {
  std::string out;
  for (int i = 0; i < a.Count(); ++i) {
    const TAttribute* at = a[i];
    out += ' ';
    out += LowerAscii(at->Name);
    if (!at->Text.empty()) out += "=" + Quote(at->Text);
  }
  return out;
}

std::string PropWords(const TProperties& p) {
  std::string out;
  if (!p.PropClass.empty()) out += " ." + p.PropClass;
  if (!p.PropID.empty()) out += " #" + p.PropID;
  const std::string& align = TextOf(p.Props[TextAlign]);
  if (!align.empty() && align != "left" && align != "none") out += " align=" + align;
  return out;
}

}  // namespace

TTreeRecorder::TTreeRecorder(int charset) {
  styles_.BuildDefaultStyles("Times New Roman", "Courier New", 10, 10, charset, true, 0xFF, 0x800080, 0xFF0000, 0, 12);
  // A scratch property set finds the code page that belongs to charset; FontOf later writes cp=
  // only for text whose code page differs from it.
  TProperties root;
  SetCharsetCodePage(root, charset);
  rootCodePage_ = root.CodePage;
  nodes_.emplace_back();            // 0: no item
  N(Make("document")).cell = true;  // 1: the document
}

TTreeRecorder::~TTreeRecorder() = default;

TNode TTreeRecorder::Make(std::string head) {
  Node n;
  n.head = std::move(head);
  nodes_.push_back(std::move(n));
  return static_cast<TNode>(nodes_.size() - 1);
}

TTreeRecorder::Node& TTreeRecorder::N(TNode n) {
  // A number that is zero, negative or past the end leads to node 0, so calls on such a node
  // change the placeholder instead of reaching outside the deque.
  if (n <= 0 || static_cast<size_t>(n) >= nodes_.size()) return nodes_[0];
  return nodes_[static_cast<size_t>(n)];
}

void TTreeRecorder::Line(TNode n, std::string line) { N(n).items.push_back(Entry{std::move(line), 0}); }

// Builds the font words that text lines show. Size, face and colour are given only where they
// differ from the default style, so plain text gets an empty string and no braces.
std::string TTreeRecorder::FontOf(const TProperties& p) const {
  std::string out;
  const PropValue& w = p.Props[FontWeight];
  // Bold is taken from the word or from a number of 600 or more: 700 gives b, 500 gives nothing.
  if (TextOf(w) == "bold" || TextOf(w) == "bolder" || IntOf(w) >= 600) out += " b";
  const std::string& st = TextOf(p.Props[FontStyle]);
  if (st == "italic" || st == "oblique") out += " i";
  const std::string& dec = TextOf(p.Props[TextDecoration]);
  if (dec.find("underline") != std::string::npos) out += " u";
  if (dec.find("line-through") != std::string::npos) out += " s";
  const TProperties* def = styles_.DefProp;
  if (def) {
    const double size = DoubleOf(p.Props[FontSize], 0), defSize = DoubleOf(def->Props[FontSize], 0);
    if (size != defSize) {
      char buf[32];
      std::snprintf(buf, sizeof buf, " %gpt", size);
      out += buf;
    }
    if (TextOf(p.Props[FontFamily]) != TextOf(def->Props[FontFamily])) out += " face=" + TextOf(p.Props[FontFamily]);
    if (IntOf(p.Props[Color]) != IntOf(def->Props[Color])) {
      char buf[32];
      std::snprintf(buf, sizeof buf, " color=%06X", static_cast<unsigned>(IntOf(p.Props[Color])) & 0xFFFFFFu);
      out += buf;
    }
  }
  if (p.CodePage != rootCodePage_) out += " cp=" + std::to_string(p.CodePage);
  return out.empty() ? std::string() : " {" + out.substr(1) + "}";
}

void TTreeRecorder::SetHoverColours() { docLines_.push_back("hover colours"); }

void TTreeRecorder::AddNamedAnchor(const std::string& name, TNode section) {
  (void)section;
  docLines_.push_back("anchor " + Quote(name));
}

void TTreeRecorder::AddIDAtPosition(const std::string& id, int sourceIndex) {
  docLines_.push_back("id " + Quote(id) + " @" + std::to_string(sourceIndex));
}

void TTreeRecorder::RecordInline(const TProperties& props, int sourceIndex, bool start) {
  docLines_.push_back(std::string(start ? "inline start " : "inline end ") + props.PropTag + " @" +
                      std::to_string(sourceIndex));
}

// Takes ownership of the map, which is gone when the call returns; its name and hrefs live on as
// one document line.
void TTreeRecorder::AddMap(std::unique_ptr<TMapItem> map) {
  std::string line = "map " + Quote(map->MapName);
  for (int i = 0; i < map->AreaCount(); ++i) line += " " + Quote(map->AreaHref(i));
  docLines_.push_back(line);
}

void TTreeRecorder::ClearControlsAndPanels() {}

// The block gets its number here but joins the tree through AddItem. It is its own cell: CellOf
// returns the same number.
TNode TTreeRecorder::NewBlock(TBlockKind kind, const TProperties& props, const TAttributeList* attributes,
                              const TListItemArgs* item) {
  std::string head = std::string(BlockKindName(kind)) + " " + props.PropTag + PropWords(props);
  if (kind == TBlockKind::Body && IsInt(props.Props[MarginLeft]))
    head += " margins=" + std::to_string(IntOf(props.Props[MarginLeft])) + "," +
            std::to_string(IntOf(props.Props[MarginTop]));
  if (kind == TBlockKind::Body && IsInt(props.Props[BackgroundColor])) {
    char buf[32];
    std::snprintf(buf, sizeof buf, " bg=%06X", static_cast<unsigned>(IntOf(props.Props[BackgroundColor])) & 0xFFFFFFu);
    head += buf;
  }
  if (item) {
    head += " n=" + std::to_string(item->number) + " type=" + std::string(1, item->type) +
            " level=" + std::to_string(item->level) + " kind=" + std::to_string(item->listKind);
    if (item->plain) head += " plain";
  }
  (void)attributes;
  const TNode n = Make(head);
  N(n).cell = true;
  return n;
}

void TTreeRecorder::AddItem(TNode cell, TNode item) {
  if (item != NoNode) N(cell).items.push_back(Entry{std::string(), item});
}

void TTreeRecorder::ReplaceItem(TNode cell, TNode old, TNode item) {
  // Swaps the number in place, so the new item keeps the old one's position. Line entries have
  // child 0, so old must be a real node number.
  for (Entry& e : N(cell).items)
    if (e.child == old) e.child = item;
}

bool TTreeRecorder::CellIsEmpty(TNode cell) { return N(cell).items.empty(); }

void TTreeRecorder::ZeroLastAutoBottomMargin(TNode cell, bool blockMargin) {
  (void)cell;
  (void)blockMargin;
}

// A dropped node keeps its number and still counts in NodeCount; it is absent from the dump as
// long as no reachable node lists it.
void TTreeRecorder::DropItem(TNode item) { (void)item; }

TNode TTreeRecorder::NewRule(const TProperties& props, const TAttributeList& attributes) {
  return Make("rule" + PropWords(props) + AttrWords(attributes));
}

TNode TTreeRecorder::NewPageBreak() { return Make("page"); }

TNode TTreeRecorder::NewSection(const TProperties& props, const TAttributeList* brAttributes, bool preformatted) {
  // The exact word matters: DumpNode hides an empty section whose head is just "section", while
  // "pre" and "section after br" are shown even when empty.
  std::string head = preformatted ? "pre" : "section";
  if (brAttributes) head += " after br" + AttrWords(*brAttributes);
  const TNode n = Make(head);
  N(n).font = FontOf(props);
  N(n).section = true;
  return n;
}

void TTreeRecorder::AddText(TNode section, const TokenObj& text, bool noBreak) {
  const QString s = QString(reinterpret_cast<const QChar*>(text.C.data()), text.Leng);
  // Blank text is recorded but leaves content alone, so SectionIsBlank can still say true after a
  // run of spaces.
  if (!s.trimmed().isEmpty()) N(section).content = true;
  Line(section, "text " + Quote(Utf8(s)) + N(section).font + (noBreak ? " nobr" : ""));
}

void TTreeRecorder::AddChar(TNode section, char16_t ch, int sourceIndex, bool noBreak) {
  (void)noBreak;
  // Here any character counts as content, even a blank or the 8 that is written as a break.
  N(section).content = true;
  if (ch == 8) Line(section, "break @" + std::to_string(sourceIndex));
  else Line(section, "char " + Quote(Utf8(QString(QChar(ch)))) + " @" + std::to_string(sourceIndex));
}

void TTreeRecorder::ChangeFont(TNode section, const TProperties& props) { N(section).font = FontOf(props); }

void TTreeRecorder::SetLink(TNode section, const TProperties& props, const TUrlTarget* target) {
  (void)props;
  Node& sec = N(section);
  // With no target and no open link there is nothing to end, so repeated end calls write one "end
  // link" line. A new target while a link is open starts another link line with no end between
  // them.
  if (!target && !sec.linkOpen) return;
  sec.linkOpen = target != nullptr;
  if (target) {
    std::string line = "link " + Quote(target->Url);
    if (!target->Target.empty()) line += " target=" + Quote(target->Target);
    if (target->TabIndex != 0) line += " tab=" + std::to_string(target->TabIndex);
    Line(section, line);
  } else {
    Line(section, "end link");
  }
}

void TTreeRecorder::AddImage(TNode section, const TAttributeList& attributes, const TProperties& props,
                             int sourceIndex) {
  N(section).content = true;
  Line(section, "img" + AttrWords(attributes) + PropWords(props) + " @" + std::to_string(sourceIndex));
}

void TTreeRecorder::AddPanel(TNode section, const TAttributeList& attributes, const TProperties& props,
                             int sourceIndex) {
  (void)props;
  N(section).content = true;
  Line(section, "panel" + AttrWords(attributes) + " @" + std::to_string(sourceIndex));
}

TNode TTreeRecorder::NewForm(const TAttributeList& attributes) {
  const TNode n = Make("form" + AttrWords(attributes));
  // The form's number goes into the document line, so that form=5 on a control can be matched with
  // the line "form 5".
  docLines_.push_back("form " + std::to_string(n) + AttrWords(attributes));
  return n;
}

TNode TTreeRecorder::AddFormControl(TNode section, TSymbol which, const TAttributeList& attributes,
                                    const TProperties& props, int sourceIndex, TNode form) {
  (void)props;
  std::string head = "control " + StartTagName(which) + AttrWords(attributes);
  if (form != NoNode) head += " form=" + std::to_string(form);
  head += " @" + std::to_string(sourceIndex);
  const TNode n = Make(head);
  N(section).content = true;
  N(section).items.push_back(Entry{std::string(), n});
  return n;
}

void TTreeRecorder::AddOption(TNode control, const QString& text, bool selected,
                              const std::vector<std::string>& attributes, int codePage) {
  (void)codePage;
  std::string line = "option " + Quote(Utf8(text.isEmpty() ? QStringLiteral(" ") : text));
  if (selected) line += " selected";
  for (const std::string& a : attributes) line += " " + Quote(a);
  Line(control, line);
}

void TTreeRecorder::AppendText(TNode control, const QString& text) { Line(control, "text " + Quote(Utf8(text))); }

void TTreeRecorder::ResetControl(TNode control) { (void)control; }

TNode TTreeRecorder::NewTable(const TAttributeList& attributes, const TProperties& props) {
  return Make("table" + AttrWords(attributes) + PropWords(props));
}

TNode TTreeRecorder::NewTableBlock(int depth, const TAttributeList& attributes, TNode table, TNode outerCell) {
  (void)outerCell;
  const TNode n = Make("table block depth=" + std::to_string(depth));
  const std::string align = LowerAscii(FindAttr(attributes, sy::Align) ? FindAttr(attributes, sy::Align)->Text : "");
  // Placed means that the align attribute itself names center, left or right in any letter case;
  // AlignTableBlock only adds a word to the head and leaves this flag as it is.
  N(n).placed = align == "center" || align == "left" || align == "right";
  N(n).items.push_back(Entry{std::string(), table});
  return n;
}

bool TTreeRecorder::TableBlockPlaced(TNode tableBlock) { return N(tableBlock).placed; }

void TTreeRecorder::AlignTableBlock(TNode tableBlock, const std::string& align) { N(tableBlock).head += " " + align; }

void TTreeRecorder::AddColumnSetting(TNode table, const TColumnSetting& setting) {
  // Settings have their own counter, because the table's items mix col lines with rows.
  ++N(table).settings;
  std::string line = "col width=";
  // A percentage comes in tenths: 255 is written as 25.5%, 1000 as 100.0%.
  if (setting.percent) line += std::to_string(setting.width / 10) + "." + std::to_string(setting.width % 10) + "%";
  else line += std::to_string(setting.width);
  if (!setting.align.empty()) line += " align=" + setting.align;
  if (setting.valign != TVAlign::None) line += ValignWord(setting.valign);
  Line(table, line);
}

int TTreeRecorder::ColumnSettingCount(TNode table) { return N(table).settings; }

int TTreeRecorder::RowCount(TNode table) { return N(table).count; }

TNode TTreeRecorder::NewRow(const TAttributeList&, const TProperties& props, TVAlign valign) {
  return Make("row" + PropWords(props) + ValignWord(valign));
}

TNode TTreeRecorder::NewCell(const TAttributeList& attributes, const TProperties& props, TVAlign valign, bool header) {
  const TNode n = Make(std::string(header ? "th" : "td") + PropWords(props) + ValignWord(valign));
  Node& c = N(n);
  c.cell = true;
  // A span below 1 counts as 1, so colspan=0 makes an ordinary cell. SetColSpan later stores its
  // number unchanged.
  if (const TAttribute* a = FindAttr(attributes, sy::ColSpan)) c.colSpan = a->Value < 1 ? 1 : a->Value;
  if (const TAttribute* a = FindAttr(attributes, sy::RowSpan)) c.rowSpan = a->Value < 1 ? 1 : a->Value;
  return n;
}

int TTreeRecorder::CellSpan(TNode cell, bool rows) { return rows ? N(cell).rowSpan : N(cell).colSpan; }

void TTreeRecorder::SetColSpan(TNode cell, int span) { N(cell).colSpan = span; }

void TTreeRecorder::AddCell(TNode row, TNode cell) { N(row).items.push_back(Entry{std::string(), cell}); }

void TTreeRecorder::AddRow(TNode table, TNode row) {
  ++N(table).count;
  N(table).items.push_back(Entry{std::string(), row});
}

// Hangs a finished table into its outer cell. With a caption the two are first gathered in a node
// of their own, in the order they are to appear, so the outer cell gains one item either way.
void TTreeRecorder::FinishTable(TNode tableBlock, TNode outerCell, TNode caption, bool below) {
  if (caption == NoNode) {
    AddItem(outerCell, tableBlock);
    return;
  }
  const TNode both = Make(below ? "table and caption below" : "table and caption");
  if (below) {
    AddItem(both, tableBlock);
    AddItem(both, caption);
  } else {
    AddItem(both, caption);
    AddItem(both, tableBlock);
  }
  AddItem(outerCell, both);
}

void TTreeRecorder::DumpNode(TNode n, int indent, size_t maxText, std::string& out) const {
  // Read directly, without the check in N, so each child number has to be valid. The recursion
  // also needs a real tree: a node listed beneath itself would never end.
  const Node& node = nodes_[static_cast<size_t>(n)];
  if (node.section && node.items.empty() && node.head == "section") return;  // nothing to show
  out.append(static_cast<size_t>(indent) * 2, ' ');
  out += node.head;
  if (node.colSpan != 1) out += " colspan=" + std::to_string(node.colSpan);
  if (node.rowSpan != 1) out += " rowspan=" + std::to_string(node.rowSpan);
  out += '\n';
  for (const Entry& e : node.items) {
    if (e.child != NoNode) {
      DumpNode(e.child, indent + 1, maxText, out);
    } else {
      out.append(static_cast<size_t>(indent + 1) * 2, ' ');
      // The limit cuts any line entry, counted in bytes with its leading word; heads are written
      // whole.
      if (maxText && e.line.size() > maxText) out += e.line.substr(0, maxText) + "...";
      else out += e.line;
      out += '\n';
    }
  }
}

std::string TTreeRecorder::Dump(size_t maxText) const {
  std::string out;
  DumpNode(1, 0, maxText, out);
  if (manyLinks_) out += "many links\n";
  for (const std::string& l : docLines_) out += l + "\n";
  return out;
}
