// The document builder: start and end of a document, the property stack, the
// body loop and the handlers of paragraphs, headings, blocks, inline
// elements, links, fonts, META, LINK, STYLE, SCRIPT and PRE.
#include "html/reader/builder.h"

#include "html/reader/html_reader.h"
#include "html/style/css_parser.h"
#include "html/style/fonts_values.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <unordered_map>

namespace {

// Tags handled by pushing or popping one property level; InlineTag tells start from end with
// EndSymbolOf. The set is defined ahead of the two below because they copy it while the file's
// globals are initialised, which runs in order of definition.
const SymbolSet kInlineStyleTags =
    MakeSymbolSet({sy::B,      sy::EndB,      sy::I,    sy::EndI,    sy::Em,    sy::EndEm,    sy::Strong, sy::EndStrong,
                   sy::U,      sy::EndU,      sy::Cite, sy::EndCite, sy::Var,   sy::EndVar,   sy::TT,     sy::EndTT,
                   sy::Code,   sy::EndCode,   sy::Kbd,  sy::EndKbd,  sy::Samp,  sy::EndSamp,  sy::S,      sy::EndS,
                   sy::Strike, sy::EndStrike, sy::Span, sy::EndSpan, sy::Label, sy::EndLabel, sy::Sub,    sy::EndSub,
                   sy::Sup,    sy::EndSup,    sy::Big,  sy::EndBig,  sy::Small, sy::EndSmall});

// What may stand inside a P. Paragraph closes its block at any other symbol except an unknown one,
// which it skips; a TABLE, for example, ends the paragraph.
SymbolSet ParagraphSet() {
  SymbolSet s = kInlineStyleTags;
  for (TSymbol x : {sy::Font,   sy::EndFont,   sy::BaseFont, sy::Br,       sy::Img,         sy::A,   sy::EndA,
                    sy::Text,   sy::Input,     sy::Select,   sy::TextArea, sy::EndTextArea, sy::Map, sy::Page,
                    sy::Script, sy::EndScript, sy::Panel,    sy::NoBr,     sy::EndNoBr,     sy::Wbr})
    s.set(x);
  return s;
}
const SymbolSet kParagraphSet = ParagraphSet();

// Unlike the paragraph's set this one has HR but neither MAP nor PAGE. P and DIV are absent
// because Heading sends them to their own handlers.
SymbolSet HeadingSet() {
  SymbolSet s = kInlineStyleTags;
  for (TSymbol x :
       {sy::Font, sy::EndFont, sy::NoBr, sy::EndNoBr, sy::Script, sy::EndScript, sy::TextArea, sy::EndTextArea, sy::Br,
        sy::HR, sy::Img, sy::A, sy::EndA, sy::Text, sy::Input, sy::Select, sy::BaseFont, sy::Panel, sy::Wbr})
    s.set(x);
  return s;
}
const SymbolSet kHeadingSet = HeadingSet();

std::string Lower(std::string_view s) { return LowerAscii(s); }

// A missing attribute and an empty one both give an empty string. Code that must tell them apart,
// such as LinkStart with HREF, calls FindAttr itself.
std::string AttrText(const TAttributeList& a, TSymbol which) {
  const TAttribute* f = FindAttr(a, which);
  return f ? f->Text : std::string();
}

// ALIGN of P, H and DIV: "left", "center", "right", "justify"; "middle"
// means "center".
std::string BlockAlign(const TAttributeList& a) {
  std::string v = Lower(AttrText(a, sy::Align));
  if (v == "middle") v = "center";
  if (v == "left" || v == "center" || v == "right" || v == "justify") return v;
  return std::string();
}

}  // namespace

// Without a STYLE attribute the style pointer stays null, and the cascade is then given null. The
// properties are shared because styleKeep_ must hold them after this object is gone.
TElementAttrs TElementAttrs::From(const TAttributeList& attributes) {
  TElementAttrs e;
  e.cls = attributes.GetClass();
  e.id = LowerAscii(AttrText(attributes, sy::ID));
  e.title = attributes.GetTitle();
  if (const TAttribute* s = FindAttr(attributes, sy::Style)) {
    e.style = std::make_shared<TProperties>();
    ParseInlineStyle(s->Text, *e.style);
  }
  return e;
}

// The reader is given the address of the property stack itself, so it sees the levels as they are
// pushed and popped here.
THtmlBuilder::THtmlBuilder(TDocBuilder& doc, const THtmlEvents& events) : D(doc), ev_(events) {
  T.Doc = &D;
  T.Props = &stack_;
}

THtmlBuilder::~THtmlBuilder() = default;

// Past the nesting cap the start tag is skipped and its content is read by
// the enclosing handler.
bool THtmlBuilder::Enter() {
  if (nesting_ >= kMaxNesting) {
    T.NextSymbol();
    return false;
  }
  ++nesting_;
  return true;
}

// ---------------------------------------------------------------------------
// The property stack

bool THtmlBuilder::PushElementProperties(const std::string& tag, const TElementAttrs& e, const std::string& pseudo) {
  // At the depth cap no level is added; the tag is counted instead, so that its end tag takes back
  // the count and not a level that belongs to an outer element of the same name.
  if (stack_.Count() >= kMaxPropDepth) {
    ++overflow_[tag];
    return false;
  }
  std::unique_ptr<TProperties> p = spareProps_.Take();
  p->Inherit(*stack_.Last());
  stack_.Add(std::move(p));
  // The cascade below gets a bare pointer to the inline style, so a share of it is kept for as
  // long as the level stands. Entry i here belongs to level i of the stack, and both must grow and
  // shrink together.
  styleKeep_.push_back(e.style);
  CascadeStyles(stack_, stack_.Count() - 1, D.Styles(), tag, e.title, pseudo, e.id, e.cls, e.style.get());
  return true;
}

void THtmlBuilder::RecycleProperties(int index) { spareProps_.Recycle(stack_, index); }

// Closes the innermost level with this tag, which need not be the top one; with no such level
// nothing happens. Starts that were refused at the depth cap are paid off first, since they were
// the last to be opened.
void THtmlBuilder::PopElementProperties(const std::string& tag) {
  auto over = overflow_.find(tag);
  if (over != overflow_.end() && over->second > 0) {
    if (--over->second == 0) overflow_.erase(over);
    return;
  }
  // The search stops at 1 because level 0 is the document's root and must stay: Top() and every
  // push need it.
  for (int i = stack_.Count() - 1; i >= 1; --i) {
    if (stack_[i]->PropTag != tag) continue;
    if (stack_[i]->GetBorderStyle() != 0) D.RecordInline(*stack_[i], T.SIndex, false);
    RecycleProperties(i);
    styleKeep_.erase(styleKeep_.begin() + i);
    for (int k = i; k < stack_.Count(); ++k) stack_[k]->Update(*stack_[k - 1], D.Styles(), stack_, k);
    return;
  }
}

// Takes levels off the top, so those that remain keep their parents and need no update. The root
// survives even when depth is 0.
void THtmlBuilder::PopTo(int depth) {
  while (stack_.Count() > std::max(depth, 1)) {
    RecycleProperties(stack_.Count() - 1);
    styleKeep_.pop_back();
  }
}

// On false no level was added and Top() is still the enclosing element, so a caller must not set
// this tag's properties on it.
bool THtmlBuilder::PushInline(const std::string& tag, const std::string& pseudo) {
  if (!PushElementProperties(tag, TElementAttrs::From(T.Attributes), pseudo)) return false;
  Top().SetFontBG();
  if (Top().GetBorderStyle() != 0) D.RecordInline(Top(), T.TagIndex, true);
  return true;
}

// ---------------------------------------------------------------------------
// Sections

void THtmlBuilder::FinishSection() {
  // A section reaches its cell here, when it is closed. With no open section nothing happens, so
  // handlers can call this without asking first.
  if (section_ != NoNode) D.AddItem(cell_, section_);
  section_ = NoNode;
}

// This overwrites section_, so an open section has to be finished or dropped before the call, or
// it would not get into the cell.
void THtmlBuilder::NewSection() { section_ = D.NewSection(Top(), nullptr, false); }

void THtmlBuilder::EnsureSection() {
  if (section_ == NoNode) NewSection();
}

// Called after a push or pop so that text added to the open section from here on takes the
// properties now on top. Without an open section there is nothing to tell: the next one is made
// from Top() anyway.
void THtmlBuilder::FontChanged() {
  if (section_ != NoNode) D.ChangeFont(section_, Top());
}

// ---------------------------------------------------------------------------
// Start and end

void THtmlBuilder::StartDocument(const std::string& text) {
  // The text goes to the reader first, and the changes below are made to the reader's own text,
  // not to the caller's.
  T.Start(text);
  stack_.Clear();
  styleKeep_.clear();
  overflow_.clear();
  auto root = std::make_unique<TProperties>();
  if (D.Styles().DefProp) root->CopyDefaults(*D.Styles().DefProp);
  else SetCharsetCodePage(*root, 0);
  stack_.Add(std::move(root));
  // The root has no inline style, but needs an entry to keep the two lists in step.
  styleKeep_.push_back(nullptr);
  std::string& t = T.Text();
  // A UTF-8 byte order mark fixes the encoding and is removed, so that it does not show up as
  // text.
  if (t.size() > 3 && t.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    SetUTF8(Top());
    t.erase(0, 3);
  } else if (t.find("\x1B$@") != std::string::npos || t.find("\x1B$B") != std::string::npos) {
    // The two escape sequences looked for switch ISO-2022-JP to double-byte characters. Such a
    // text is converted as a whole before reading starts, and the code page is set to match the
    // result.
    t = Iso2022JpToShiftJis(t);
    results_.Converted = true;
    SetCharsetCodePage(Top(), 128);
  }
  // A provisional body takes what comes before a BODY tag, or the whole page when there is none;
  // BodyTag can replace it later.
  cell_ = D.DocumentCell();
  body_ = D.NewBlock(TBlockKind::Body, Top(), nullptr, nullptr);
  D.AddItem(cell_, body_);
  cell_ = D.CellOf(body_);
  link_ = TUrlTarget();
  linkOpen_ = false;
  form_ = NoNode;
  NewSection();
  noBreak_ = false;
  listLevel_ = 0;
  tableDepth_ = 0;
  nesting_ = 0;
  baseFontSize_ = 3;
}

void THtmlBuilder::EndDocument() {
  T.Attributes.Clear();
  FinishSection();
  PopTo(1);
  stack_.Clear();
  styleKeep_.clear();
  link_.Clear();
}

// Reads the text twice: the first pass only counts links, and the second builds the document from
// the rewound reader.
THtmlResults THtmlBuilder::ReadHtml(const std::string& text) {
  StartDocument(text);
  // Pre-pass: count the links.
  T.PrePass = true;
  int links = 0;
  T.NextChar();
  T.NextSymbol();
  while (T.Sy != sy::Eof) {
    // Only an A with HREF is a link. The count stops at 401, which is enough for the test against
    // 400.
    if (T.Sy == sy::A && links <= 400 && FindAttr(T.Attributes, sy::Href)) ++links;
    T.NextSymbol();
  }
  // The document has to know this before the second pass makes its first link.
  D.SetManyLinks(links > 400);
  T.Rewind();
  T.PrePass = false;
  // Handed over after the pre-pass, so that includes and progress are reported for the building
  // pass alone.
  T.Include = ev_.Include;
  T.Progress = ev_.Progress;
  T.ProgressBase = ev_.ProgressBase;
  T.NextChar();
  T.NextSymbol();
  BodyLoop(SymbolSet());
  EndDocument();
  return results_;
}

// Every line becomes a preformatted section of its own. The characters are taken straight from the
// reader, so tags and references stay as text, and with NoComments a "<!--" does too.
void THtmlBuilder::ReadPlain(const std::string& text) {
  StartDocument(text);
  T.NoComments = true;
  PushElementProperties("pre", TElementAttrs(), std::string());
  section_ = D.NewSection(Top(), nullptr, true);
  TokenObj& buf = T.Buffer;
  buf.Clear();
  TCharCollection pending;
  const int cp = T.CodePage();
  auto flush = [&] {
    if (pending.Size > 0) buf.AddString(pending, cp);
    pending.Clear();
    if (buf.Leng > 0) D.AddText(section_, buf, false);
    buf.Clear();
  };
  T.GetCh();
  while (T.Ch != 0) {
    if (T.Ch == 13) {
      flush();
      D.AddItem(cell_, section_);
      section_ = D.NewSection(Top(), nullptr, true);
    } else {
      pending.Add(static_cast<char>(T.Ch), T.SIndex);
      // Long lines are passed on in pieces, here at the 201st character, so the buffer stays
      // small. Pieces of one line go into the same section.
      if (pending.Size > 200) flush();
    }
    T.GetCh();
  }
  // The last line may lack a line end: its text is added here and its section by EndDocument.
  flush();
  PopElementProperties("pre");
  EndDocument();
}

// ---------------------------------------------------------------------------
// The body loop and the common handler

void THtmlBuilder::BodyLoop(const SymbolSet& S) {
  // Runs until a symbol in S or the end of the text and leaves that symbol unread for the caller,
  // which decides whether it is its own end tag. Each handler called here has to read on or the
  // loop would stand still; Common does so even for symbols it does not know.
  for (;;) {
    const TSymbol s = T.Sy;
    if (S[s] || s == sy::Eof) return;
    switch (s) {
      case sy::Title:
        T.NextSymbol();
        while (T.Sy == sy::Text) {
          results_.Title += T.Buffer.S();
          T.NextSymbol();
        }
        break;
      case sy::Body: BodyTag(); break;
      case sy::P: Paragraph(S); break;
      case sy::LI: ListItem(sy::LoneItem, sy::LI, 1, S, false, '1'); break;
      case sy::DD:
      case sy::DT: ListItem(sy::DL, s, 1, S, false, '1'); break;
      case sy::OL:
      case sy::UL:
      case sy::Dir:
      case sy::Menu:
      case sy::DL: {
        const TSymbol end = EndSymbolOf(s);
        ListHandler(s, S);
        if (T.Sy == end) T.NextSymbol();
        break;
      }
      case sy::Address:
      case sy::BlockQuote:
      case sy::Center:
      case sy::Form:
      case sy::Div: BlockHandler(S); break;
      case sy::Base:
        // LinkStart uses this target for later links that have none of their own.
        results_.BaseUrl = AttrText(T.Attributes, sy::Href);
        results_.BaseTarget = AttrText(T.Attributes, sy::Target);
        if (ev_.Base) ev_.Base(results_.BaseUrl, results_.BaseTarget);
        T.NextSymbol();
        break;
      case sy::Link: LinkHandler(); break;
      case sy::EndForm:
        // An end tag that no FORM handler is waiting for still closes the form, so later controls
        // do not join it.
        form_ = NoNode;
        T.NextSymbol();
        break;
      case sy::BgSound: {
        const TAttribute* src = FindAttr(T.Attributes, sy::Src);
        if (ev_.Sound && src) {
          const TAttribute* loop = FindAttr(T.Attributes, sy::Loop);
          ev_.Sound(src->Text, loop ? loop->Value : 1, false);
        }
        T.NextSymbol();
        break;
      }
      case sy::Meta: MetaHandler(); break;
      case sy::Style: StyleHandler(); break;
      default: Common(S); break;
    }
  }
}

// Handles what may occur in paragraphs, headings and the body alike. InlineTag leaves its tag as
// the current symbol, so the reading on is done here.
void THtmlBuilder::Common(const SymbolSet& S) {
  const TSymbol s = T.Sy;
  if (InlineTag(false, 0)) {
    T.NextSymbol();
    return;
  }
  switch (s) {
    case sy::Text:
      TextRun();
      T.NextSymbol();
      break;
    case sy::Br:
      LineBreak();
      T.NextSymbol();
      break;
    case sy::H:
      // A level outside 1 to 6 has no heading style, so the tag is passed over and its content
      // read as ordinary text.
      if (T.HeaderLevel >= 1 && T.HeaderLevel <= 6) Heading();
      else T.NextSymbol();
      break;
    case sy::HR: {
      FinishSection();
      // A rule has no content, so its level lives just long enough for NewRule to read the
      // properties.
      PushElementProperties("hr", TElementAttrs::From(T.Attributes), std::string());
      D.AddItem(cell_, D.NewRule(Top(), T.Attributes));
      PopElementProperties("hr");
      section_ = NoNode;
      T.NextSymbol();
      break;
    }
    case sy::Input:
    case sy::Select:
    case sy::TextArea: FormControl(true); break;
    case sy::Table: ReadTable(); break;
    case sy::Map: ReadMap(true); break;
    case sy::Page:
      FinishSection();
      D.AddItem(cell_, D.NewPageBreak());
      T.NextSymbol();
      break;
    case sy::Pre: PreReader(); break;
    default: T.NextSymbol(); break;
  }
}

// Inline elements, links, fonts, images, panels, scripts and NOBR, shared by
// the common handler and the preformatted reader; the caller reads on.
bool THtmlBuilder::InlineTag(bool inPre, int preDepth) {
  const TSymbol s = T.Sy;
  if (kInlineStyleTags[s]) {
    // A start tag is one that has a matching end symbol; for an end tag EndSymbolOf gives 0.
    const bool start = EndSymbolOf(s) != 0;
    if (start) PushInline(StartTagName(s));
    else PopElementProperties(EndTagName(s));
    FontChanged();
    return true;
  }
  switch (s) {
    case sy::Font:
    case sy::BaseFont:
      FontHandler(inPre);
      FontChanged();
      return true;
    case sy::EndFont:
      // Inside PRE this needs a level above the PRE's own. With none pushed since, a stray end tag
      // does not close a FONT that was opened before the PRE.
      if (!inPre || stack_.Count() > preDepth) PopElementProperties("font");
      FontChanged();
      return true;
    case sy::A: LinkStart(); return true;
    case sy::EndA:
      EndLink();
      FontChanged();
      return true;
    case sy::Img:
    case sy::Panel: AddImageOrPanel(); return true;
    case sy::NoBr:
    case sy::EndNoBr: noBreak_ = s == sy::NoBr; return true;
    case sy::Wbr:
      // Within NOBR a break is allowed here by a space that is added with the no-break flag off.
      // Outside NOBR the tag has no effect.
      if (noBreak_ && section_ != NoNode) D.AddChar(section_, u' ', T.TagIndex, false);
      return true;
    case sy::Script: ScriptReader(); return true;
    default: return false;
  }
}

void THtmlBuilder::TextRun() {
  if (section_ == NoNode) {
    // A lone space between blocks must not open a section, or it would make an empty line there.
    if (T.Buffer.Leng == 1 && T.Buffer.C[0] == u' ') return;
    NewSection();
  }
  D.AddText(section_, T.Buffer, noBreak_);
}

// With CLEAR the section that follows gets the tag's attributes. Otherwise the break goes into the
// current section, and the text after it starts a new one.
void THtmlBuilder::LineBreak() {
  if (FindAttr(T.Attributes, sy::Clear)) {
    FinishSection();
    section_ = D.NewSection(Top(), &T.Attributes, false);
    return;
  }
  // A BR with no text before it needs a section to stand in, so that it still makes a line.
  EnsureSection();
  D.AddChar(section_, 8, T.TagIndex, noBreak_);
  FinishSection();
  NewSection();
}

void THtmlBuilder::AddImageOrPanel() {
  const bool image = T.Sy == sy::Img;
  const char* tag = image ? "img" : "panel";
  // The section is opened before the image's level is pushed, so that it takes the surrounding
  // text's properties and not the image's.
  EnsureSection();
  PushElementProperties(tag, TElementAttrs::From(T.Attributes), std::string());
  if (image) D.AddImage(section_, T.Attributes, Top(), T.TagIndex);
  else D.AddPanel(section_, T.Attributes, Top(), T.TagIndex);
  PopElementProperties(tag);
}

// ---------------------------------------------------------------------------
// Links and fonts

void THtmlBuilder::LinkStart() {
  const TAttribute* href = FindAttr(T.Attributes, sy::Href);
  if (href) {
    // Links do not nest: a new HREF closes the one still open, with its property level, before
    // link_ is filled again.
    EndLink();
    const TAttribute* target = FindAttr(T.Attributes, sy::Target);
    link_.Assign(href->Text, target ? target->Text : results_.BaseTarget);
    if (const TAttribute* tab = FindAttr(T.Attributes, sy::TabIndex)) link_.TabIndex = tab->Value;
    linkOpen_ = true;
  }
  // The "link" state is given only with HREF, so a plain named anchor is not styled as a link.
  PushInline("a", href ? "link" : "");
  if (section_ == NoNode) NewSection();
  else FontChanged();
  if (const TAttribute* name = FindAttr(T.Attributes, sy::Name)) {
    // Names are kept in capitals and without a leading "#": "#Top" is stored as "TOP".
    std::string n = UpperAscii(name->Text);
    if (!n.empty() && n[0] == '#') n.erase(0, 1);
    D.AddNamedAnchor(n, section_);
  }
  if (href) D.SetLink(section_, Top(), &link_);
}

// The level is popped before the section is told, so the text after the link gets the properties
// that held before it. Without an open link this does no harm to the link state, which is simply
// cleared again.
void THtmlBuilder::EndLink() {
  link_.Clear();
  linkOpen_ = false;
  PopElementProperties("a");
  if (section_ != NoNode) D.SetLink(section_, Top(), nullptr);
}

void THtmlBuilder::FontHandler(bool inPre) {
  const bool base = T.Sy == sy::BaseFont;
  int size = 0;
  if (const TAttribute* a = FindAttr(T.Attributes, sy::Size)) {
    long long v = a->Value;
    // A signed size counts from the base size: "+2" on the starting base of 3 gives 5. The result
    // is held to 1 to 7, which keeps the table index below in range.
    if (a->Text.size() >= 2 && (a->Text[0] == '+' || a->Text[0] == '-')) v += baseFontSize_;
    size = static_cast<int>(std::clamp<long long>(v, 1, 7));
    if (base) baseFontSize_ = size;
  }
  TColor color = 0;
  bool haveColor = false;
  if (const TAttribute* a = FindAttr(T.Attributes, sy::Color)) haveColor = ParseColor(a->Text, false, color);
  std::string face;
  bool haveFace = false;
  if (!base)
    if (const TAttribute* a = FindAttr(T.Attributes, sy::Face)) haveFace = !a->Text.empty(), face = a->Text;
  int charset = -1;
  if (const TAttribute* a = FindAttr(T.Attributes, sy::Charset)) charset = CharsetFromName(a->Text);
  // The attributes are read before this point, and properties are set only if a level was added;
  // otherwise they would change the enclosing element.
  if (!PushInline("font")) return;
  TProperties& p = Top();
  if (haveColor) p.SetPropertyDefault(Color, std::int32_t(color | PaletteBit));
  if (size > 0) {
    static const std::array<double, 7> kNormal = {8, 10, 12, 14, 18, 24, 36};
    static const std::array<double, 7> kPre = {7, 8, 10, 12, 15, 20, 30};
    // Size 5 gives 18 points, or 15 inside PRE, when DefPointSize is 12; another default scales
    // both in proportion.
    const double pts = (inPre ? kPre : kNormal)[static_cast<size_t>(size - 1)] * DefPointSize / 12.0;
    p.SetPropertyDefault(FontSize, pts);
  }
  if (haveFace) p.SetPropertyDefault(FontFamily, FirstInstalledFont(face));
  if (charset >= 0) SetCharsetCodePage(p, charset);
}

// ---------------------------------------------------------------------------
// Paragraphs, headings and blocks

void THtmlBuilder::Paragraph(const SymbolSet& S) {
  // If the caller stops at P, the symbol is left for it to deal with.
  if (S[sy::P]) return;
  Guard g(*this);
  if (!g.ok) return;
  FinishSection();
  std::string align;
  TElementAttrs e;
  // A run of P and /P tags makes one block, not several empty ones. The last P wins: align left
  // followed at once by align right gives a right-aligned paragraph.
  while (T.Sy == sy::P || T.Sy == sy::EndP) {
    if (T.Sy == sy::P) {
      align = BlockAlign(T.Attributes);
      e = TElementAttrs::From(T.Attributes);
    }
    T.NextSymbol();
  }
  const bool pushed = PushElementProperties("p", e, std::string());
  // If the push was refused, Top() belongs to the enclosing element and must keep its own
  // alignment.
  if (pushed && !align.empty()) Top().SetPropertyDefault(TextAlign, align);
  const TNode block = D.NewBlock(TBlockKind::Block, Top(), nullptr, nullptr);
  D.AddItem(cell_, block);
  const TNode owner = cell_;
  cell_ = D.CellOf(block);
  // The caller's stop symbols come first, so a paragraph also ends where its container ends, even
  // if the symbol is one a paragraph could hold.
  while (!S[T.Sy]) {
    if (T.Sy == sy::Unknown) T.NextSymbol();
    else if (kParagraphSet[T.Sy]) Common(S);
    else break;
  }
  FinishSection();
  PopElementProperties("p");
  // Each block handler saves cell_ before entering its block and puts it back here, so that what
  // follows goes into the container again.
  cell_ = owner;
  if (T.Sy == sy::EndP) T.NextSymbol();
}

void THtmlBuilder::Heading() {
  Guard g(*this);
  if (!g.ok) return;
  FinishSection();
  // The tag is built now because a heading met further on changes HeaderLevel, and the pop below
  // has to name the same tag.
  const std::string tag = "h" + std::to_string(T.HeaderLevel);
  const std::string align = BlockAlign(T.Attributes);
  PushElementProperties(tag, TElementAttrs::From(T.Attributes), std::string());
  if (!align.empty()) Top().SetPropertyDefault(TextAlign, align);
  T.NextSymbol();
  // A CENTER right after the heading tag is taken as the heading's alignment. This happens before
  // the block is made, so the block sees it.
  if (T.Sy == sy::Center) {
    Top().SetPropertyDefault(TextAlign, std::string("center"));
    T.NextSymbol();
  }
  const TNode block = D.NewBlock(TBlockKind::Block, Top(), nullptr, nullptr);
  D.AddItem(cell_, block);
  const TNode owner = cell_;
  cell_ = D.CellOf(block);
  NewSection();
  for (;;) {
    const TSymbol s = T.Sy;
    // The empty set means that inner handlers get no stop symbols from here; the heading itself
    // ends at the first symbol that none of these branches takes.
    if (kHeadingSet[s]) Common(SymbolSet());
    else if (s == sy::P) Paragraph(SymbolSet());
    else if (s == sy::Div) BlockHandler(SymbolSet());
    else if (s == sy::Unknown) T.NextSymbol();
    else break;
  }
  FinishSection();
  PopElementProperties(tag);
  cell_ = owner;
  if (T.Sy == sy::EndH) T.NextSymbol();
}

// Each case adds its own end tag to a copy of the caller's stop set, so that a missing end tag
// does not run past the end of the outer element. The end tag is read away only if it is the
// symbol that stopped the loop.
void THtmlBuilder::BlockHandler(const SymbolSet& S) {
  Guard g(*this);
  if (!g.ok) return;
  const TSymbol s = T.Sy;
  switch (s) {
    case sy::Center: {
      FinishSection();
      PushElementProperties("center", TElementAttrs::From(T.Attributes), std::string());
      T.NextSymbol();
      SymbolSet inner = S;
      inner.set(sy::EndCenter);
      BodyLoop(inner);
      FinishSection();
      PopElementProperties("center");
      if (T.Sy == sy::EndCenter) T.NextSymbol();
      break;
    }
    case sy::Address:
    case sy::BlockQuote: {
      FinishSection();
      SymbolSet inner = S;
      // Either end tag closes either element, so a mismatched pair still ends the quotation.
      inner.set(sy::EndAddress);
      inner.set(sy::EndBlockQuote);
      ListHandler(s, inner);
      if (T.Sy == sy::EndAddress || T.Sy == sy::EndBlockQuote) T.NextSymbol();
      break;
    }
    case sy::Div: {
      FinishSection();
      const std::string align = BlockAlign(T.Attributes);
      PushElementProperties("div", TElementAttrs::From(T.Attributes), std::string());
      if (!align.empty()) Top().SetPropertyDefault(TextAlign, align);
      // The block is given the tag's attributes, so it must be made before NextSymbol reads the
      // next tag into them.
      const TNode block = D.NewBlock(TBlockKind::Block, Top(), &T.Attributes, nullptr);
      D.AddItem(cell_, block);
      const TNode owner = cell_;
      cell_ = D.CellOf(block);
      NewSection();
      T.NextSymbol();
      SymbolSet inner = S;
      inner.set(sy::EndDiv);
      BodyLoop(inner);
      FinishSection();
      PopElementProperties("div");
      // This works on the DIV's own cell, so it has to come before cell_ goes back to the owner.
      D.ZeroLastAutoBottomMargin(cell_, true);
      cell_ = owner;
      // Text after the DIV gets a fresh section with the enclosing properties, as the DIV's level
      // is already popped.
      NewSection();
      if (T.Sy == sy::EndDiv) T.NextSymbol();
      break;
    }
    case sy::Form: {
      SymbolSet inner = S;
      // FORM is a stop symbol too: forms do not nest, so a second FORM tag ends the first form,
      // and the loop below opens the next one beside it.
      inner.set(sy::Form);
      inner.set(sy::EndForm);
      while (T.Sy == sy::Form) {
        FinishSection();
        PushElementProperties("form", TElementAttrs::From(T.Attributes), std::string());
        const TNode block = D.NewBlock(TBlockKind::Block, Top(), &T.Attributes, nullptr);
        D.AddItem(cell_, block);
        const TNode owner = cell_;
        cell_ = D.CellOf(block);
        form_ = D.NewForm(T.Attributes);
        T.NextSymbol();
        BodyLoop(inner);
        FinishSection();
        PopElementProperties("form");
        D.ZeroLastAutoBottomMargin(cell_, true);
        cell_ = owner;
        // If the caller also stops at this symbol, a further FORM is its business and not this
        // loop's.
        if (S[T.Sy]) break;
      }
      if (T.Sy == sy::EndForm) {
        form_ = NoNode;
        T.NextSymbol();
      }
      break;
    }
    default: T.NextSymbol(); break;
  }
}

// ---------------------------------------------------------------------------
// BODY, META, LINK, STYLE, SCRIPT

void THtmlBuilder::BodyTag() {
  // Text read before the tag counts as content even while its section is
  // still open, so it is never dropped.
  if (tableDepth_ == 0 && D.CellIsEmpty(D.CellOf(body_)) && (section_ == NoNode || D.SectionIsBlank(section_))) {
    // Reached only while the body is still empty and no table is open; a later BODY tag is just
    // passed over. What the blank start left behind is cleared, because it was made with the
    // properties from before the tag.
    D.ClearControlsAndPanels();
    if (section_ != NoNode) D.DropItem(section_);
    section_ = NoNode;
    const TAttributeList& a = T.Attributes;
    PushElementProperties("body", TElementAttrs::From(a), std::string());
    TProperties& p = Top();
    int mw = D.DefaultMarginWidth(), mh = D.DefaultMarginHeight();
    // MARGINWIDTH wins over LEFTMARGIN, and MARGINHEIGHT over TOPMARGIN; without either the
    // document's default holds.
    if (const TAttribute* x = FindAttr(a, sy::MarginWidth)) mw = x->Value;
    else if (const TAttribute* y = FindAttr(a, sy::LeftMargin)) mw = y->Value;
    if (const TAttribute* x = FindAttr(a, sy::MarginHeight)) mh = x->Value;
    else if (const TAttribute* y = FindAttr(a, sy::TopMargin)) mh = y->Value;
    // The margins are held to 0 to 200: a MARGINWIDTH of 500 becomes 200, and a negative one 0.
    mw = std::clamp(mw, 0, 200);
    mh = std::clamp(mh, 0, 200);
    p.SetPropertyDefault(MarginLeft, std::int32_t(mw));
    p.SetPropertyDefault(MarginRight, std::int32_t(mw));
    p.SetPropertyDefault(MarginTop, std::int32_t(mh));
    p.SetPropertyDefault(MarginBottom, std::int32_t(mh));
    TColor c;
    if (const TAttribute* x = FindAttr(a, sy::BgColor); x && ParseColor(x->Text, false, c))
      p.SetPropertyDefault(BackgroundColor, std::int32_t(c));
    if (const TAttribute* x = FindAttr(a, sy::TextAttr); x && ParseColor(x->Text, false, c))
      p.SetPropertyDefault(Color, std::int32_t(c));
    // Link colours belong to states of links and not to the body's own text, so they go into the
    // style list, where the cascade finds them for A elements.
    const std::pair<TSymbol, const char*> states[] = {
        {sy::Link, "::link"}, {sy::VLink, "::visited"}, {sy::OLink, "::hover"}};
    for (const auto& [which, key] : states) {
      if (const TAttribute* x = FindAttr(a, which)) {
        D.Styles().AddStyleProperty(key, "color", x->Text);
        if (which == sy::OLink) D.SetHoverColours();
      }
    }
    if (const TAttribute* x = FindAttr(a, sy::Background))
      p.SetPropertyDefault(BackgroundImage, "url(" + x->Text + ")");
    if (Lower(AttrText(a, sy::BgProperties)) == "fixed")
      p.SetPropertyDefault(BackgroundAttachment, std::string("fixed"));
    const TNode oldBody = body_;
    body_ = D.NewBlock(TBlockKind::Body, p, &a, nullptr);
    // The new block, made with the tag's attributes, takes the place of the provisional one, and
    // cell_ moves with it; otherwise content would still go into the old body.
    D.ReplaceItem(D.DocumentCell(), oldBody, body_);
    cell_ = D.CellOf(body_);
    NewSection();
  }
  T.NextSymbol();
}

// The charset is set on the current top level, and levels pushed later inherit it. An unknown name
// is tried as UTF-8, and if that fails too the code page stays as it was.
void THtmlBuilder::MetaHandler() {
  const std::string equiv = AttrText(T.Attributes, sy::HttpEquiv);
  const std::string name = AttrText(T.Attributes, sy::Name);
  const std::string content = AttrText(T.Attributes, sy::Content);
  if (Lower(equiv) == "content-type") {
    const int cs = CharsetFromName(content);
    if (cs == 30) {
      // EUC-JP: the rest of the text becomes Shift-JIS.
      std::string& t = T.Text();
      // Only the part not yet read is converted. The part before it keeps its bytes, so the read
      // position stays valid.
      const size_t at = T.ReadPosition();
      t = t.substr(0, at) + EucJpToShiftJis(std::string_view(t).substr(at));
      results_.Converted = true;
      SetCharsetCodePage(Top(), 128);
    } else if (cs >= 0) {
      SetCharsetCodePage(Top(), cs);
    } else if (FindNoCase(content, "utf-8") != std::string::npos) {
      SetUTF8(Top());
    }
  }
  if (ev_.Meta) ev_.Meta(equiv, name, content);
  T.NextSymbol();
}

// Brings line ends to a single CR and tabs to spaces: CR LF gives one CR, and a lone LF gives one
// as well. "a", CR, LF, "b", tab, "c" comes out as "a", CR, "b c".
std::string NormalizeSheetText(const std::string& text) {
  std::string sheet;
  sheet.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      if (i == 0 || text[i - 1] != '\r') sheet += '\r';
    } else {
      sheet += c == '\t' ? ' ' : c;
    }
  }
  return sheet;
}

void THtmlBuilder::LinkHandler() {
  const std::string href = AttrText(T.Attributes, sy::Href);
  const std::string rel = AttrText(T.Attributes, sy::Rel);
  const std::string rev = AttrText(T.Attributes, sy::Rev);
  // A sheet marked DISABLED is one of a page's alternative looks, left
  // out until a script would turn it on: it is not fetched or applied.
  const TAttribute* disabled = nullptr;
  if (Lower(rel) == "stylesheet" && !href.empty() && !T.Attributes.Find(sy::Disabled, disabled)) {
    std::shared_ptr<const TParsedSheet> parsed;
    // A sheet that comes already parsed is preferred; the text is asked for only when there is
    // none.
    if (ev_.ParsedStyleSheet) parsed = ev_.ParsedStyleSheet(href);
    std::string text, base;
    if (parsed) {
      ApplyStyleSheet(D.Styles(), parsed);
    } else if (ev_.StyleSheet && ev_.StyleSheet(href, text, base) && !text.empty()) {
      // A sheet handed over as text is known by its text and base.
      std::string step = "text\x01";
      // The key names the kind of step and holds the base too, because the same text with another
      // base resolves its url() references differently.
      step.append(base).append(1, '\x01').append(text);
      D.Styles().ApplyKept(step,
                           [&](TStyleList& styles) { ParseStyleSheetText(styles, NormalizeSheetText(text), base); });
    }
  }
  if (ev_.Link) ev_.Link(rel, rev, href);
  T.NextSymbol();
}

// The sheet parser pulls characters straight from the reader, with the end of the text turned into
// its own end mark. The characters it took are recorded in "read" and form the key under which the
// rules are kept.
void THtmlBuilder::StyleHandler() {
  char ch = static_cast<char>(T.Ch);
  const std::function<char()> get = [this]() -> char {
    T.GetCh();
    return T.Ch == 0 ? EofChar : static_cast<char>(T.Ch);
  };
  // The rules depend on nothing but the characters read, so a STYLE that
  // an earlier page had at the same point takes what was built for it.
  std::string read;
  const TParsedSheet sheet = ReadStyleSheet(ch, get, std::string(), &read);
  D.Styles().ApplyKept("style\x01" + read, [&](TStyleList& styles) { ApplyStyleSheet(styles, sheet); });
  // GetCh was called directly, so the capital form of the current character is brought up to date
  // before the reader looks for the next symbol.
  T.LCh = (T.Ch >= 'a' && T.Ch <= 'z') ? static_cast<unsigned char>(T.Ch - 32) : T.Ch;
  T.NextSymbol();
}

// Takes everything up to "</script" as raw text, so that a "<" in the script is not read as a tag.
// The end tag itself is left for the caller's next read.
void THtmlBuilder::ScriptReader() {
  const std::string name = AttrText(T.Attributes, sy::Name);
  const std::string language = AttrText(T.Attributes, sy::Language);
  const bool keep = static_cast<bool>(ev_.Script);
  // Scripts are often wrapped in "<!--"; while one is being kept, comment handling is off so that
  // this text is not lost.
  if (keep) T.NoComments = true;
  T.GetCh();  // past the ">" of the SCRIPT tag
  std::string text;
  while (T.Ch != 0) {
    if (T.Ch == '<' && T.LookingAtNoCase("/script")) break;
    if (keep) {
      // The reader gives a line end as a single CR; the handler receives CR LF.
      if (T.Ch == 13) text += "\r\n";
      else text += static_cast<char>(T.Ch);
    }
    T.GetCh();
  }
  if (keep) {
    ev_.Script(name, language, text);
    T.NoComments = false;
  }
  T.LCh = T.Ch;
}

// ---------------------------------------------------------------------------
// PRE

void THtmlBuilder::PreReader() {
  // Works character by character and asks for a symbol only at "<", so spaces and line ends are
  // kept. Each line is a section of its own, and P and FORM are tracked by flags here instead of
  // by nested handlers.
  Guard g(*this);
  if (!g.ok) return;
  FinishSection();
  const int before = stack_.Count();
  const bool pushed = PushElementProperties("pre", TElementAttrs::From(T.Attributes), std::string());
  const int depth = stack_.Count();
  const TNode block = D.NewBlock(TBlockKind::Block, Top(), &T.Attributes, nullptr);
  D.AddItem(cell_, block);
  const TNode owner = cell_;
  cell_ = D.CellOf(block);
  section_ = D.NewSection(Top(), nullptr, true);
  TokenObj buf;
  TCharCollection pending;
  TNode paraOwner = NoNode, formOwner = NoNode;
  bool inPara = false, inForm = false;
  // Whether text went into the current line's section; a line that holds
  // no text and no object may be dropped at a P.
  bool lineUsed = false;
  auto flush = [&] {
    if (pending.Size > 0) buf.AddString(pending, T.CodePage());
    pending.Clear();
    if (buf.Leng > 0 && section_ != NoNode) {
      D.AddText(section_, buf, noBreak_);
      lineUsed = true;
    }
    buf.Clear();
  };
  auto newLine = [&] {
    section_ = D.NewSection(Top(), nullptr, true);
    lineUsed = false;
  };
  // Text still pending belongs to the line that ends, so it is flushed before the section is
  // closed.
  auto endLine = [&] {
    flush();
    FinishSection();
    newLine();
  };
  auto endPara = [&] {
    if (!inPara) return;
    flush();
    FinishSection();
    PopElementProperties("p");
    cell_ = paraOwner;
    inPara = false;
  };
  // A paragraph inside the form is closed first, so that its property level is gone before the
  // form's.
  auto endForm = [&] {
    if (!inForm) return;
    endPara();
    flush();
    FinishSection();
    PopElementProperties("form");
    cell_ = formOwner;
    form_ = NoNode;
    inForm = false;
  };
  auto openBlock = [&](const char* tag, TNode& ownerOut) {
    PushElementProperties(tag, TElementAttrs::From(T.Attributes), std::string());
    const TNode b = D.NewBlock(TBlockKind::Block, Top(), &T.Attributes, nullptr);
    D.AddItem(cell_, b);
    ownerOut = cell_;
    cell_ = D.CellOf(b);
  };
  TSymbol ended = sy::Eof;
  // A line end right after the tag starts no line.
  if (T.Ch == 13) T.NextChar();
  for (;;) {
    const unsigned char c = T.Ch;
    if (c == 0) {
      T.NextSymbol();  // the end of the document
      break;
    }
    if (c == 13) {
      endLine();
      T.NextChar();
      continue;
    }
    if (c == '&') {
      T.ReadTextReference(pending, T.CodePage(), buf);
      continue;
    }
    if (c != '<') {
      // Control characters below the tab are dropped; a tab is kept.
      if (c >= 9) pending.Add(static_cast<char>(c), T.SIndex);
      if (pending.Size > 200) flush();
      T.NextChar();
      continue;
    }
    flush();
    T.NextSymbol();
    const TSymbol s = T.Sy;
    // The end of a table cell also ends the PRE, so a missing end tag does not swallow the rest of
    // the table.
    if (s == sy::EndPre || s == sy::EndTD || s == sy::EndTH || s == sy::Eof) {
      ended = s;
      break;
    }
    if (s == sy::Text) {
      // The reader found no tag here, so the "<" is put back as an ordinary character, and the
      // loop goes on with what follows it.
      pending.Add('<', T.TagIndex);
      continue;
    }
    if (s == sy::Br) {
      endLine();
      // A line end straight after BR would make a second break, so it is skipped.
      if (T.Ch == 13) T.NextChar();
      continue;
    }
    if (s == sy::Input || s == sy::Select || s == sy::TextArea) {
      FormControl(false);
      continue;
    }
    if (s == sy::Map) {
      ReadMap(false);
      continue;
    }
    if (InlineTag(true, depth)) continue;
    switch (s) {
      case sy::P:
        if (inPara) {
          endPara();
        } else if (lineUsed || (section_ != NoNode && !D.SectionIsBlank(section_))) {
          FinishSection();
        } else if (section_ != NoNode) {
          // A line with no text and no object in it is removed, so that a P does not leave a blank
          // line above itself.
          D.DropItem(section_);
          section_ = NoNode;
        }
        section_ = NoNode;
        openBlock("p", paraOwner);
        inPara = true;
        newLine();
        break;
      case sy::EndP:
        if (inPara) {
          endPara();
          newLine();
        }
        break;
      case sy::Form:
        endForm();
        FinishSection();
        openBlock("form", formOwner);
        form_ = D.NewForm(T.Attributes);
        inForm = true;
        newLine();
        break;
      case sy::EndForm:
        if (inForm) {
          endForm();
          newLine();
        }
        break;
      case sy::Page:
        FinishSection();
        D.AddItem(cell_, D.NewPageBreak());
        newLine();
        break;
      default: break;
    }
  }
  flush();
  // The line end before the end tag leaves an empty line: it shows nothing.
  if (section_ != NoNode && D.SectionIsBlank(section_)) {
    D.DropItem(section_);
    section_ = NoNode;
  }
  endForm();
  endPara();
  FinishSection();
  // Drops the PRE's level together with any inline tags left open inside it.
  PopTo(before);
  // When the push was refused, the tag was only counted; this takes the count back.
  if (!pushed) PopElementProperties("pre");
  cell_ = owner;
  // Only the PRE's own end tag is read away. The end of a table cell is left for the table's
  // handler.
  if (ended == sy::EndPre) T.NextSymbol();
}

// ---------------------------------------------------------------------------
// Entries and services

THtmlResults ReadHtmlDocument(const std::string& text, TDocBuilder& doc, const THtmlEvents& events) {
  // The builder lives for this one document; Finished is called after the whole text has been
  // read.
  THtmlBuilder b(doc, events);
  THtmlResults results = b.ReadHtml(text);
  doc.Finished();
  return results;
}

void ReadPlainTextDocument(const std::string& text, TDocBuilder& doc) {
  THtmlBuilder b(doc, THtmlEvents());
  b.ReadPlain(text);
  doc.Finished();
}

std::shared_ptr<const TParsedSheet> ParsedStyleSheetFile(const std::string& path) {
  const std::string real = platform::Resolve(path);
  if (real.empty()) return nullptr;
  // The version is taken before the bytes are read. If the file changes in between, the kept entry
  // has the old version, and the next call parses again.
  const std::optional<platform::TFileVersion> version = platform::FileVersionOf(real);
  if (!version) return nullptr;
  struct Entry {
    platform::TFileVersion version;
    std::shared_ptr<const TParsedSheet> sheet;
  };
  // By the name as linked: url() references are resolved against its folder.
  static std::unordered_map<std::string, Entry> kept;
  if (const auto it = kept.find(path); it != kept.end() && it->second.version == *version) return it->second.sheet;
  std::optional<std::string> bytes = platform::ReadFileBytes(real);
  if (!bytes) return nullptr;
  const size_t sep = path.find_last_of("/\\");
  auto sheet = std::make_shared<const TParsedSheet>(ParseStyleSheetRules(
      NormalizeSheetText(*bytes), sep == std::string::npos ? std::string() : path.substr(0, sep + 1)));
  // When 256 sheets are kept, the whole store is emptied. Sheets still in use live on, because
  // their users hold a share of them.
  if (kept.size() >= 256) kept.clear();
  kept[path] = Entry{*version, sheet};
  return sheet;
}

// The result gets the sheet's text and its folder with the closing slash, as the base for its
// url() references. The folder name is copied into the function, so the caller's string need not
// outlive it.
std::function<bool(const std::string&, std::string&, std::string&)> StyleSheetsUnder(const std::string& folder) {
  return [folder](const std::string& href, std::string& text, std::string& base) {
    std::string name = href;
    std::replace(name.begin(), name.end(), '\\', '/');
    // A full path (the dialogue's printed page names its sheet so) stands
    // on its own.
    const std::string path =
        !name.empty() && name[0] == '/' ? platform::Resolve(name) : platform::ResolveUnder(folder, name);
    if (path.empty()) return false;
    auto bytes = platform::ReadFileBytes(path);
    if (!bytes) return false;
    text = std::move(*bytes);
    const size_t slash = path.find_last_of('/');
    base = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    return true;
  };
}

// Looks for known fragments anywhere in the name, in any letter case, so a whole Content-Type
// value can be passed: "text/html; charset=windows-1250" gives 238. The first match in table order
// wins, and -1 means that none was found.
int CharsetFromName(std::string_view name) {
  static const std::pair<const char*, int> kTable[] = {
      {"1252", 0},     {"8859-1", 0},    {"1253", 161},       {"8859-7", 161},    {"1250", 238},       {"8859-2", 31},
      {"1251", 204},   {"8859-5", 204},  {"koi", 204},        {"866", 204},       {"1254", 162},       {"8859-3", 162},
      {"8859-9", 162}, {"1257", 186},    {"8859-4", 186},     {"932", 128},       {"949", 129},        {"936", 134},
      {"950", 136},    {"1255", 177},    {"1256", 178},       {"1258", 163},      {"874", 222},        {"ansi", 0},
      {"default", 1},  {"symbol", 2},    {"shiftjis", 128},   {"shift_jis", 128}, {"x-sjis", 128},     {"hangeul", 129},
      {"gb2312", 134}, {"big5", 136},    {"oem", 255},        {"johab", 130},     {"hebrew", 177},     {"arabic", 178},
      {"greek", 161},  {"turkish", 162}, {"vietnamese", 163}, {"thai", 222},      {"easteurope", 238}, {"russian", 204},
      {"euc-kr", 129}, {"5601", 129},    {"euc-jp", 30},      {"8859-15", 0},
  };
  static_assert(std::size(kTable) == 46);
  const std::string lower = LowerAscii(name);
  for (const auto& [fragment, charset] : kTable)
    if (lower.find(fragment) != std::string::npos) return charset;
  return -1;
}

namespace {

void JisPairToShiftJis(int c1, int c2, std::string& out) {
  // Masking the high bit lets EUC-JP bytes and plain 7-bit JIS bytes share this code.
  c1 &= 0x7F;
  c2 &= 0x7F;
  const int b1 = ((c1 + 1) / 2) + (c1 - 33 < 64 ? 112 : 176);
  int b2;
  // Two JIS rows share one lead byte, and an odd row takes the lower half of the trail bytes. The
  // extra 1 steps over 127, which is no valid trail byte: 95 gives 126 and 96 gives 128. In an
  // even row 33 gives 159.
  if (c1 & 1) b2 = c2 + 31 + (c2 > 95 ? 1 : 0);
  else b2 = c2 + 126;
  out += static_cast<char>(b1 & 0xFF);
  out += static_cast<char>(b2 & 0xFF);
}

}  // namespace

std::string EucJpToShiftJis(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const int c = static_cast<unsigned char>(text[i]);
    // Two bytes from 161 up in a row make one character. A high byte without such a partner is
    // copied as it is, also at the end of the text.
    if (c >= 161 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 161) {
      JisPairToShiftJis(c, static_cast<unsigned char>(text[i + 1]), out);
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Escape sequences switch between single bytes and pairs and are left out of the result. The text
// starts in single bytes.
std::string Iso2022JpToShiftJis(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool pairs = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\x1B' && i + 2 < text.size()) {
      const std::string_view esc = text.substr(i + 1, 2);
      if (esc == "(B" || esc == "(J") {
        pairs = false;
        i += 2;
        continue;
      }
      if (esc == "$@" || esc == "$B") {
        pairs = true;
        i += 2;
        continue;
      }
    }
    const int c = static_cast<unsigned char>(text[i]) & 0x7F;
    // Spaces and control characters are copied singly even in pair mode, so a line end between
    // pairs survives; so does a last byte that has no partner.
    if (pairs && i + 1 < text.size() && c > 32) {
      JisPairToShiftJis(c, static_cast<unsigned char>(text[i + 1]) & 0x7F, out);
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}
