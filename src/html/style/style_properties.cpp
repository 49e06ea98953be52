/*
 * Keeps style rules by selector and works out an element's property values by merging the matching
 * rules, weakest first, over what the element inherited. Lists share their rule storage with
 * copies and with a table of finished build steps, so a change first makes the storage, and then
 * the rule, the list's own. For a given tag, class, id and state, a cached plan names the
 * candidate rules; the cascade merges them in plan order and checks ancestors on the element
 * stack. An element must already have inherited before it is cascaded. A link then runs extra
 * passes on temporary stack entries to get its visited and hover fonts.
 */
#include "html/style/style_properties.h"

#include <algorithm>
#include <memory>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

namespace {

// The position in this table is the property number used to index Props, so the order must follow
// the property constants. An entry missing at the end would be a null pointer, which
// PropertyIndexOf would then turn into a string view.
constexpr const char* kPropertyNames[PropCount] = {
    "font-family",
    "font-size",
    "font-style",
    "font-weight",
    "text-align",
    "text-decoration",
    "border-style",
    "color",
    "background-color",
    "border-color",
    "margin-top",
    "margin-right",
    "margin-bottom",
    "margin-left",
    "padding-top",
    "padding-right",
    "padding-bottom",
    "padding-left",
    "border-top-width",
    "border-right-width",
    "border-bottom-width",
    "border-left-width",
    "border-top-color",
    "border-right-color",
    "border-bottom-color",
    "border-left-color",
    "border-top-style",
    "border-right-style",
    "border-bottom-style",
    "border-left-style",
    "width",
    "height",
    "top",
    "left",
    "visibility",
    "line-height",
    "background-image",
    "background-position",
    "background-repeat",
    "background-attachment",
    "vertical-align",
    "position",
    "z-index",
    "list-style-type",
    "list-style-image",
    "float",
    "clear",
    "text-indent",
    "page-break-before",
    "page-break-after",
    "page-break-inside",
    "text-transform",
    "font-variant",
    "display",
};

std::uint32_t g_propertiesCounter = 0;  // wraps; ids only tell objects apart

// A range test, so the numbers from margin-top to left must stay together. Going by the name
// table, the range also takes in the border colours and styles of the single sides.
bool IsBoxLength(int i) { return i >= MarginTop && i <= piLeft; }

// Values that a child does not take from its parent (unless the parent is a
// SPAN).
bool NotInherited(int i) {
  // The box lengths are not listed because Inherit deals with them before it asks here.
  switch (i) {
    case BorderStyle:
    case BackgroundColor:
    case BorderColor:
    case BackgroundImage:
    case BackgroundPosition:
    case BackgroundRepeat:
    case BackgroundAttachment:
    case piPosition:
    case piFloat:
    case piClear:
    case PageBreakBefore:
    case PageBreakAfter:
    case PageBreakInside:
    case piDisplay: return true;
    default: return false;
  }
}

// Accepts a number, a word or digits in text. 600 and above is bold, so "700" gives true and "500"
// false; "bolder" counts because it contains "bold", while "normal" and empty values give false.
bool WeightIsBold(const PropValue& v) {
  if (IsNumber(v)) return IntOf(v) >= 600;
  const std::string& t = TextOf(v);
  if (t.find("bold") != std::string::npos) return true;
  if (!t.empty() && t[0] >= '0' && t[0] <= '9') {
    int n = 0;
    for (char c : t) {
      if (c < '0' || c > '9') break;
      // The cap keeps a long run of digits from overflowing: at most 100000 * 10 + 9 is computed.
      n = std::min(100000, n * 10 + (c - '0'));
    }
    return n >= 600;
  }
  return false;
}

// AddObject and Slot both decide with this test which of the two maps a key belongs to, so they
// must keep using the same one.
bool IsContextualKey(const std::string& key) { return key.find(' ') != std::string::npos; }

// Cuts the piece from its right end, so the parts must come in the order tag, class, id,
// pseudo-class. For "a.nav#top:hover" it takes "hover", then "top", then "nav", and leaves "a" as
// the tag. A part that is absent stays empty.
TStyleList::SimpleSel SplitSimple(std::string piece) {
  TStyleList::SimpleSel s;
  size_t p = piece.find(':');
  if (p != std::string::npos) {
    s.pseudo = piece.substr(p + 1);
    piece.erase(p);
  }
  p = piece.find('#');
  if (p != std::string::npos) {
    s.id = piece.substr(p + 1);
    piece.erase(p);
  }
  p = piece.find('.');
  if (p != std::string::npos) {
    s.cls = piece.substr(p + 1);
    piece.erase(p);
  }
  s.tag = piece;
  return s;
}

// An empty part of the selector matches anything. The comparison is exact and selector pieces are
// stored in lower case, so the element's names must be in lower case to match.
bool Agrees(const TStyleList::SimpleSel& s, const std::string& tag, const std::string& cls, const std::string& id,
            const std::string& pseudo) {
  return (s.tag.empty() || s.tag == tag) && (s.cls.empty() || s.cls == cls) && (s.id.empty() || s.id == id) &&
         (s.pseudo.empty() || s.pseudo == pseudo);
}

// Declared early because Update calls it, and because it and CascadeStyles call each other.
void ComputeLinkFonts(TPropStack& stack, int level, TStyleList& styles);

}  // namespace

const char* PropertyName(int index) { return index >= 0 && index < PropCount ? kPropertyNames[index] : ""; }

int PropertyIndexOf(std::string_view name) {
  // Built on the first call. The keys are views of string literals, which live as long as the
  // program, so nothing is copied. Lookup is by exact spelling, and an unknown name gives -1.
  static const std::unordered_map<std::string_view, int> map = [] {
    std::unordered_map<std::string_view, int> m;
    for (int i = 0; i < PropCount; ++i) m.emplace(kPropertyNames[i], i);
    return m;
  }();
  auto it = map.find(name);
  return it == map.end() ? -1 : it->second;
}

const std::string& TextOf(const PropValue& v) {
  // A lasting empty string lets the function return a reference even when the value holds no text.
  static const std::string empty;
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  return empty;
}

std::int32_t IntOf(const PropValue& v, std::int32_t def) {
  if (const auto* i = std::get_if<std::int32_t>(&v)) return *i;
  if (const auto* d = std::get_if<double>(&v)) {
    if (std::isnan(*d)) return def;
    // Halves round away from zero, so 13.5 gives 14. The clamp comes before the cast because
    // casting a double outside the integer range is undefined; NaN has to be caught earlier, as it
    // would pass through the clamp.
    return static_cast<std::int32_t>(std::clamp(std::round(*d), -2147483648.0, 2147483647.0));
  }
  return def;
}

double DoubleOf(const PropValue& v, double def) {
  if (const auto* i = std::get_if<std::int32_t>(&v)) return *i;
  if (const auto* d = std::get_if<double>(&v)) return *d;
  return def;
}

// ---------------------------------------------------------------------------
// TProperties

TProperties::TProperties() : ID(static_cast<std::int32_t>(g_propertiesCounter++ & 0x7FFFFFFF)) {
  // The marker tells "no rule gave a length" from a real 0. It is an integer, so MergeProperties
  // has to test for it apart from the empty value.
  for (int i = MarginTop; i <= piLeft; ++i) Props[static_cast<size_t>(i)] = NotSetValue;
  Props[ZIndex] = std::int32_t(0);
}

TProperties::~TProperties() = default;

// Takes the values only; set flags, names, character set and link fonts stay as they were.
void TProperties::Copy(const TProperties& source) { Props = source.Props; }

// The character set goes through SetCharsetCodePage instead of being copied with the values. The
// tag becomes "default", whatever the source was called.
void TProperties::CopyDefaults(const TProperties& source) {
  Props = source.Props;
  SetCharsetCodePage(*this, source.CharSet);
  PropTag = "default";
}

// A spare was rebuilt by Recycle before it was stored, so the caller gets an entry in its initial
// state whether it is new or reused.
std::unique_ptr<TProperties> TPropertiesPool::Take() {
  if (spare_.empty()) return std::make_unique<TProperties>();
  std::unique_ptr<TProperties> p = std::move(spare_.back());
  spare_.pop_back();
  return p;
}

// Takes the entry off the stack and keeps its memory for the next Take. Pointers to the entry must
// not be used afterwards, since the same address will serve another element.
void TPropertiesPool::Recycle(TPropStack& stack, int index) {
  std::unique_ptr<TProperties> p = stack.Extract(index);
  // What it held goes now, as if it were freed; the object starts over.
  std::destroy_at(p.get());
  // The constructor also gives the entry a new ID, so it can't be mistaken for the element that
  // had this memory before.
  std::construct_at(p.get());
  spare_.push_back(std::move(p));
}

// Call this on a freshly built entry: properties in the NotInherited list are left alone here, so
// older values in them would stay. A child of a SPAN takes the values whole, box lengths and
// backgrounds included. Set flags are not taken over, because they record what the element's own
// rules gave.
void TProperties::Inherit(const TProperties& parent) {
  const bool span = parent.PropTag == "span";
  for (int i = 0; i < PropCount; ++i) {
    if (span) Props[static_cast<size_t>(i)] = parent.Props[static_cast<size_t>(i)];
    else if (IsBoxLength(i)) Props[static_cast<size_t>(i)] = NotSetValue;
    else if (!NotInherited(i)) Props[static_cast<size_t>(i)] = parent.Props[static_cast<size_t>(i)];
  }
  FontBG = parent.FontBG;
  CharSet = parent.CharSet;
  CodePage = parent.CodePage;
  PropTitle = parent.PropTitle;
  InLink = parent.InLink;
  // The child gets its own copy of the four link records, so rules merged into it later don't
  // change those of the link around it.
  if (InLink) {
    if (!FIArray) FIArray = std::make_unique<TFontInfoArray>();
    if (parent.FIArray) FIArray->Assign(*parent.FIArray);
  }
  EmSize = parent.EmSize;
  ExSize = EmSize / 2;
}

// Takes up changed parent values wherever no rule or default set the element's own. The parent
// must be updated first, since its values are read as they stand now.
void TProperties::Update(const TProperties& parent, TStyleList& styles, TPropStack& stack, int level) {
  for (int i = 0; i < PropCount; ++i)
    if (!SetFlags[static_cast<size_t>(i)]) Props[static_cast<size_t>(i)] = parent.Props[static_cast<size_t>(i)];
  TheFont.reset();
  // The link records are rebuilt in one of three ways: copied when the parent is inside a link,
  // computed anew when this element is the link itself, and otherwise dropped, which also takes
  // the element out of the link.
  if (FIArray) {
    if (parent.InLink && parent.FIArray) {
      FIArray->Assign(*parent.FIArray);
    } else if (PropPseudo == "link") {
      ComputeLinkFonts(stack, level, styles);
    } else {
      FIArray.reset();
      InLink = false;
    }
  }
}

// Gives a value only where none is flagged yet, so the first caller wins and a merged rule is
// never overwritten. Setting the flag also keeps a later Update from replacing the value with the
// parent's. An index out of range is ignored.
void TProperties::SetPropertyDefault(int index, const PropValue& value) {
  if (index < 0 || index >= PropCount || SetFlags[static_cast<size_t>(index)]) return;
  Props[static_cast<size_t>(index)] = value;
  SetFlags[static_cast<size_t>(index)] = true;
  // The link records hold their own name, size and colour, so a default that went only into Props
  // would not reach them.
  if (InLink && FIArray) {
    for (ThtFontInfo& f : FIArray->Ar) {
      switch (index) {
        case FontFamily: f.iName = TextOf(value); break;
        case FontSize: f.iSize = DoubleOf(value, f.iSize); break;
        case Color: f.iColor = IntOf(value); break;
        default: break;
      }
    }
  }
}

// Converts the text of a declaration to the form Props holds; colours become numbers, for
// instance. It sets no flags: MergeProperties does that when the rule reaches an element.
// inlineStyle matters only for a colour that can't be read.
void TProperties::StoreCharValue(int index, const std::string& text, bool inlineStyle) {
  auto& P = Props;
  TColor color;
  switch (index) {
    case BorderStyle:
      // The shorthand overwrites all four sides, so a declaration for one side has effect only if
      // it is stored after this one.
      for (int i :
           {int(BorderStyle), int(BorderTopStyle), int(BorderRightStyle), int(BorderBottomStyle), int(BorderLeftStyle)})
        P[static_cast<size_t>(i)] = text;
      break;
    case Color:
      // An unreadable colour becomes 0, which is black, in an inline style; in a sheet rule the
      // earlier colour stays.
      if (ParseColor(text, false, color)) P[Color] = color;
      else if (inlineStyle) P[Color] = std::int32_t(0);
      break;
    // Unlike the other colours, an unreadable background replaces the earlier value, with
    // ColorNone.
    case BackgroundColor: P[BackgroundColor] = ParseColor(text, false, color) ? color : ColorNone; break;
    case BorderColor:
      if (ParseColor(text, false, color))
        for (int i : {int(BorderColor), int(BorderTopColor), int(BorderRightColor), int(BorderBottomColor),
                      int(BorderLeftColor)})
          P[static_cast<size_t>(i)] = color;
      break;
    case BorderTopColor:
    case BorderRightColor:
    case BorderBottomColor:
    case BorderLeftColor:
      if (ParseColor(text, false, color)) P[static_cast<size_t>(index)] = color;
      break;
    case BorderTopStyle:
    case BorderRightStyle:
    case BorderBottomStyle:
    case BorderLeftStyle:
      P[static_cast<size_t>(index)] = text;
      // BorderStyle thus shows that some side has a border. A "none" is kept to its own side, so
      // that it can't wipe out the style another side has put there.
      if (text != "none") P[BorderStyle] = text;
      break;
    case Visibility:
      // 2 is visible and 1 is hidden, and the default rules use the same 2. Other words leave the
      // value as it was.
      if (text == "visible") P[Visibility] = std::int32_t(2);
      else if (text == "hidden") P[Visibility] = std::int32_t(1);
      break;
    // Words other than these two, such as "capitalize", are stored as 0, no change of case.
    case TextTransform: P[TextTransform] = std::int32_t(text == "uppercase" ? 1 : text == "lowercase" ? 2 : 0); break;
    case FontVariant:
      if (text == "small-caps" || text == "normal") P[FontVariant] = text;
      break;
    default: P[static_cast<size_t>(index)] = text; break;
  }
}

void TProperties::AssignCharValue(int index, const std::string& text) {
  // AddPropertyByName relies on this check, since PropertyIndexOf gives -1 for an unknown name.
  if (index < 0 || index >= PropCount) return;
  StoreCharValue(index, text, true);
}

void TProperties::AddPropertyByName(const std::string& name, const std::string& text) {
  AssignCharValue(PropertyIndexOf(name), text);
}

void TProperties::SetFontBG() {
  // Only a background set on this element replaces FontBG. Otherwise the one from Inherit stays,
  // so text keeps the background behind it although BackgroundColor itself isn't inherited.
  if (SetFlags[BackgroundColor] && IsInt(Props[BackgroundColor])) FontBG = IntOf(Props[BackgroundColor]);
}

// ---------------------------------------------------------------------------
// Merging

void MergeProperties(TProperties& element, const TProperties& rule) {
  // A value present in the rule replaces the element's, so rules have to be merged from weakest to
  // strongest.
  for (int i = 0; i < PropCount; ++i) {
    const PropValue& v = rule.Props[static_cast<size_t>(i)];
    if (IsEmpty(v)) continue;
    if (IsBoxLength(i) && IsInt(v) && std::get<std::int32_t>(v) == NotSetValue) continue;
    element.Props[static_cast<size_t>(i)] = v;
    // Marks the value as the element's own, which keeps Update and SetPropertyDefault from
    // replacing it.
    element.SetFlags[static_cast<size_t>(i)] = true;
    // Inside a link the font data is also held in four records, one per link state, and they must
    // follow the merged values.
    if (!element.InLink || !element.FIArray) continue;
    switch (i) {
      case FontFamily:
      case FontSize:
      case FontStyle:
      case FontWeight:
      case TextDecoration:
      case Color:
      case BackgroundColor: break;
      // This moves on to the next property, not just out of the switch, so only the properties
      // listed above reach the records.
      default: continue;
    }
    for (ThtFontInfo& f : element.FIArray->Ar) {
      switch (i) {
        case FontFamily: {
          const std::string face = FirstInstalledFont(TextOf(v));
          // When no family in the list is installed, the record keeps the face it had.
          if (!face.empty()) f.iName = face;
          break;
        }
        // A text size is worked out from the record's own size, so a relative size scales the four
        // states separately.
        case FontSize: f.iSize = IsText(v) ? FontSizeFromProperty(TextOf(v), f.iSize) : DoubleOf(v, f.iSize); break;
        case FontStyle: {
          const std::string& t = TextOf(v);
          if (t == "italic" || t == "oblique") f.iStyle |= fsItalic;
          else f.iStyle &= static_cast<std::uint8_t>(~fsItalic);
          break;
        }
        case FontWeight:
          if (WeightIsBold(v)) f.iStyle |= fsBold;
          else f.iStyle &= static_cast<std::uint8_t>(~fsBold);
          break;
        case TextDecoration: {
          const std::string& t = TextOf(v);
          // Both line bits are cleared first, so "none" removes them and "underline" doesn't leave
          // an older strike-out behind.
          f.iStyle &= static_cast<std::uint8_t>(~(fsUnderline | fsStrikeOut));
          if (t == "underline") f.iStyle |= fsUnderline;
          else if (t == "line-through") f.iStyle |= fsStrikeOut;
          break;
        }
        case Color: f.iColor = IntOf(v); break;
        case BackgroundColor: f.ibgColor = IntOf(v, ColorNone); break;
        default: break;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// TStyleList

std::vector<TStyleList::SimpleSel> SplitSelectorKey(const std::string& key) {
  // Splits a key into the subject followed by its ancestors, nearest first. There are at most ten
  // pieces; the tenth takes all the remaining text, spaces included.
  std::vector<std::string> pieces;
  size_t i = 0;
  while (i < key.size()) {
    while (i < key.size() && key[i] == ' ') ++i;
    if (i >= key.size()) break;
    if (pieces.size() == 9) {
      pieces.push_back(TrimCtl(key.substr(i)));
      break;
    }
    size_t e = key.find(' ', i);
    if (e == std::string::npos) e = key.size();
    pieces.push_back(TrimCtl(key.substr(i, e - i)));
    i = e;
  }
  if (pieces.size() >= 2) {
    // The nearest ancestor carries the ancestor count and sequence number.
    std::string& p = pieces[1];
    // The first character is removed without a test and then the digits after it, so the "11pre"
    // of "p 11pre" becomes "pre". The first ancestor of a key must therefore carry its number.
    size_t k = 1;
    while (k < p.size() && p[k] >= '0' && p[k] <= '9') ++k;
    p.erase(0, k);
  }
  std::vector<TStyleList::SimpleSel> out;
  out.reserve(pieces.size());
  for (const std::string& p : pieces) out.push_back(SplitSimple(LowerAscii(p)));
  return out;
}

// Breaks a contextual key into the values it is sorted by; the key must contain a space. "li 212ul
// ol" gives subject "li", two ancestors, and the digits "212", which leave sequence "12" once the
// leading count 2 is taken off.
TStyleList::ContextKey::ContextKey(const std::string& key) : lowerKey(LowerAscii(key)) {
  const std::string& k = lowerKey;
  size_t i = k.find(' ');
  subject = k.substr(0, i);
  while (i < k.size() && k[i] == ' ') ++i;
  size_t digitsEnd = i;
  while (digitsEnd < k.size() && k[digitsEnd] >= '0' && k[digitsEnd] <= '9') ++digitsEnd;
  // The ancestors are the pieces after the subject; the parser writes their
  // count in front of the sequence number.
  for (size_t j = i; j < k.size();) {
    while (j < k.size() && k[j] == ' ') ++j;
    if (j >= k.size()) break;
    ++count;
    while (j < k.size() && k[j] != ' ') ++j;
  }
  std::string_view digits(k.data() + i, digitsEnd - i);
  const std::string countText = std::to_string(count);
  // The digits must be longer than the count, or a key whose only digit is the sequence number
  // would lose it.
  if (digits.size() > countText.size() && digits.substr(0, countText.size()) == countText)
    digits.remove_prefix(countText.size());
  while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);
  seq = std::string(digits);
}

// Fewer ancestors sort first and are merged earlier, so a longer selector wins over a shorter one
// with the same subject, and among equals the later rule wins. The full key comes last, so that
// two keys compare equal only when they are the same text, which Slot depends on.
bool TStyleList::ContextLess::operator()(const ContextKey& a, const ContextKey& b) const {
  if (const int c = a.subject.compare(b.subject); c != 0) return c < 0;
  if (a.count != b.count) return a.count < b.count;
  // Comparing lengths first orders the digit strings as numbers without converting them: "9" comes
  // before "10". It works because leading zeros were dropped.
  if (a.seq.size() != b.seq.size()) return a.seq.size() < b.seq.size();
  if (const int c = a.seq.compare(b.seq); c != 0) return c < 0;
  return a.lowerKey < b.lowerKey;
}

// Plans keyed by tag, class, id and pseudo-class joined with a byte no name
// holds; emptied when they grow large. An id that no selector names changes
// nothing, so such an element takes the plan of its tag, class and state
// alone; likewise a class no selector names, when the element has no id.
// That keeps pages whose every element has an id or class of its own from
// working out a plan per element.
struct TStyleList::PlanCache {
  std::unordered_map<std::string, Plan> plans;
  // Every id and class a selector names, in lower case.
  std::unordered_set<std::string> ids, classes;
};

// The rules of one or more lists. A copy shares the rules' properties with
// the original; the plans are worked out again for the copy.
struct TStyleList::Store {
  // Keyed by the lower-case key; rules with equal keys stay in the order
  // they were added.
  std::multimap<std::string, SimpleRule> simple;
  std::multimap<ContextKey, ContextRule, ContextLess> contextual;
  // Plans worked out so far; emptied whenever a rule is added or replaced.
  mutable std::unique_ptr<PlanCache> plans;

  Store() = default;
  // The plans are left out because they hold addresses of entries in the original's own map.
  Store(const Store& o) : simple(o.simple), contextual(o.contextual) {}
};

// What lists held after each step, by what they held before it and the
// step. A state is numbered when it is kept; 1 is the empty list.
struct TStyleList::KeptSteps {
  struct State {
    std::shared_ptr<Store> store;
    std::uint64_t id = 0;
    std::int32_t seqNo = 10;
    bool hover = false;
    // AddDefaultRules takes this from a rule in the store, so the two must be kept and restored
    // together.
    const TProperties* defProp = nullptr;
  };
  // A page's sheets make a few states; many different sheets (a reader
  // going through sites) would grow this without bound, so it starts over.
  static constexpr size_t kMaxStates = 256;
  // The key is the number of the state before the step, a separator byte and the text of the step.
  std::unordered_map<std::string, State> after;
  std::uint64_t next = 2;
  long taken = 0;
};

namespace {

// Zero is left for a list whose contents match no numbered state.
constexpr std::uint64_t kEmptyState = 1;

// Copies what describes a rule. Link records and the InLink flag are left out, and the copy has an
// ID of its own.
std::shared_ptr<TProperties> CopyOfRule(const TProperties& r) {
  auto c = std::make_shared<TProperties>();
  c->Props = r.Props;
  c->SetFlags = r.SetFlags;
  c->PropTag = r.PropTag;
  c->PropClass = r.PropClass;
  c->PropID = r.PropID;
  c->PropPseudo = r.PropPseudo;
  c->PropTitle = r.PropTitle;
  c->FontBG = r.FontBG;
  c->CharSet = r.CharSet;
  c->CodePage = r.CodePage;
  c->EmSize = r.EmSize;
  c->ExSize = r.ExSize;
  return c;
}

}  // namespace

TStyleList::KeptSteps& TStyleList::Kept() {
  // One table serves all lists and has no lock, so lists must be used from a single thread.
  static KeptSteps kept;
  return kept;
}

TStyleList::TStyleList() : store_(std::make_shared<Store>()), state_(kEmptyState) {}
TStyleList::~TStyleList() = default;

void TStyleList::Clear() {
  // A new store is made instead of emptying the old one, which copies of this list or the kept
  // steps may still hold.
  store_ = std::make_shared<Store>();
  SeqNo = 10;
  DefProp = nullptr;
  HoverRuleSeen = false;
  state_ = kEmptyState;
  // Recording the fields again lets ApplyKept recognise the cleared list as the known empty state.
  stateSeqNo_ = SeqNo;
  stateHover_ = HoverRuleSeen;
  stateDefProp_ = DefProp;
}

int TStyleList::Count() const { return static_cast<int>(store_->simple.size() + store_->contextual.size()); }

// Call this before a change to the rules, and before taking a Slot, since it may move the list to
// a new store. The new store still points to the same rule objects; FindToChange separates those
// one at a time.
TStyleList::Store& TStyleList::Own() {
  state_ = 0;
  if (store_.use_count() > 1) store_ = std::make_shared<Store>(*store_);
  return *store_;
}

// Finds a rule without regard to case; of several with the same simple key it gives the first
// added. The slot belongs to a store that may be shared, so only code that has called Own may
// write through it.
std::shared_ptr<TProperties>* TStyleList::Slot(const std::string& key) const {
  Store& s = *store_;
  if (IsContextualKey(key)) {
    const ContextKey k(key);
    const auto it = s.contextual.lower_bound(k);
    return it != s.contextual.end() && it->first.lowerKey == k.lowerKey ? &it->second.props : nullptr;
  }
  const std::string lower = LowerAscii(key);
  const auto it = s.simple.lower_bound(lower);
  return it != s.simple.end() && it->first == lower ? &it->second.props : nullptr;
}

const TProperties* TStyleList::Find(const std::string& key) const {
  const std::shared_ptr<TProperties>* slot = Slot(key);
  return slot ? slot->get() : nullptr;
}

// Finds a rule for writing, or gives null. A rule held by this list alone is changed in place, and
// the plans may stay because they point to the rule and its values are read only when merging.
TProperties* TStyleList::FindToChange(const std::string& key) {
  Store& s = Own();
  std::shared_ptr<TProperties>* slot = Slot(key);
  if (!slot) return nullptr;
  if (slot->use_count() > 1) {
    // Another list holds this rule too: this list changes a copy.
    std::shared_ptr<TProperties> copy = CopyOfRule(**slot);
    // DefProp is a plain pointer, so it has to move to the copy that now stands in this list.
    if (DefProp == slot->get()) DefProp = copy.get();
    *slot = std::move(copy);
    // The plans still point to the rule that was replaced.
    s.plans.reset();
  }
  return slot->get();
}

std::vector<std::string> TStyleList::Keys() const {
  std::vector<std::string> out;
  for (const auto& r : store_->simple) out.push_back(r.second.key);
  for (const auto& r : store_->contextual) out.push_back(r.second.key);
  return out;
}

void TStyleList::ForEachRule(const std::function<void(const std::string&, const TProperties&)>& f) const {
  for (const auto& r : store_->simple) f(r.second.key, *r.second.props);
  for (const auto& r : store_->contextual) f(r.second.key, *r.second.props);
}

// Adds a rule after any with an equal key and gives back a pointer for filling it in. Write
// through the pointer only while no other list or kept step holds the store, since they would see
// the change too.
TProperties* TStyleList::AddObject(const std::string& key, std::unique_ptr<TProperties> rule) {
  Store& s = Own();
  s.plans.reset();
  rule->PropTag = key;
  std::shared_ptr<TProperties> shared(std::move(rule));
  TProperties* p = shared.get();
  if (IsContextualKey(key))
    s.contextual.emplace(ContextKey(key), ContextRule{key, SplitSelectorKey(key), std::move(shared)});
  else s.simple.emplace(LowerAscii(key), SimpleRule{key, std::move(shared)});
  return p;
}

void TStyleList::AddStyleProperty(const std::string& selector, const std::string& name, const std::string& value) {
  const int index = PropertyIndexOf(name);
  // A property name that isn't in the table is dropped without creating a rule.
  if (index < 0) return;
  TProperties* rule = FindToChange(selector);
  std::unique_ptr<TProperties> fresh;
  if (!rule) {
    fresh = std::make_unique<TProperties>();
    rule = fresh.get();
  }
  rule->StoreCharValue(index, value, false);
  if (index == Color && IsInt(rule->Props[Color])) {
    TColor c;
    if (ParseColor(value, false, c)) {
      // A link colour also colours the visited and hovered states, and a
      // visited colour the hovered state, unless those have their own rule.
      if (selector == ":link") {
        // The colour goes into the "::" entries made by the default rules. For a link, PlanFor
        // merges those before ":hover" and ":visited", so a sheet's own rule for these states
        // still wins.
        if (TProperties* h = FindToChange("::hover")) h->Props[Color] = c;
        if (TProperties* v = FindToChange("::visited")) v->Props[Color] = c;
      } else if (selector == ":visited") {
        if (TProperties* h = FindToChange("::hover")) h->Props[Color] = c;
      }
    }
  }
  if (fresh) AddObject(selector, std::move(fresh));
  // The default hover rule enters through AddObject and doesn't set this, so the flag tells of
  // hover rules added by this method.
  if (selector.find(":hover") != std::string::npos) HoverRuleSeen = true;
  // The nested call ends at once, because "::link" is not "a".
  if (selector == "a") AddStyleProperty("::link", name, value);
}

void TStyleList::AddDuplicate(const std::string& key, const TProperties& source) {
  auto p = std::make_unique<TProperties>();
  p->Copy(source);
  AddObject(key, std::move(p));
}

// Gives the current number and then moves on. At the largest value it stays put, and rules that
// share a number are ordered by their key text.
std::string TStyleList::NextSeqNo() {
  std::string s = std::to_string(SeqNo);
  if (SeqNo < INT32_MAX) ++SeqNo;
  return s;
}

// Runs a step once and reuses its result when a list in the same state takes the same step again.
// The step text must therefore contain everything that apply depends on, or one result would be
// taken for another.
void TStyleList::ApplyKept(const std::string& step, const std::function<void(TStyleList&)>& apply) {
  KeptSteps& kept = Kept();
  // Fields changed from outside since the state was kept make it another.
  const bool known = state_ != 0 && SeqNo == stateSeqNo_ && HoverRuleSeen == stateHover_ && DefProp == stateDefProp_;
  std::string key;
  if (known) {
    key.reserve(step.size() + 24);
    key.append(std::to_string(state_)).append(1, '\x01').append(step);
    if (const auto it = kept.after.find(key); it != kept.after.end()) {
      const KeptSteps::State& st = it->second;
      // Only the pointer is taken over. The table holds the store too, so the next change to this
      // list finds it shared and makes a copy in Own.
      store_ = st.store;
      SeqNo = st.seqNo;
      HoverRuleSeen = st.hover;
      DefProp = st.defProp;
      state_ = st.id;
      stateSeqNo_ = SeqNo;
      stateHover_ = HoverRuleSeen;
      stateDefProp_ = DefProp;
      ++kept.taken;
      return;
    }
  }
  apply(*this);
  // With an unknown start there is no key to keep the result under, so the list stays unknown
  // until it is cleared.
  if (!known) {
    state_ = 0;
    return;
  }
  // Lists that use a dropped state keep its store through their own pointer. The numbering goes
  // on, so a number they still carry can't come to mean another state.
  if (kept.after.size() >= KeptSteps::kMaxStates) kept.after.clear();
  const KeptSteps::State st{store_, kept.next++, SeqNo, HoverRuleSeen, DefProp};
  kept.after.emplace(std::move(key), st);
  state_ = st.id;
  stateSeqNo_ = SeqNo;
  stateHover_ = HoverRuleSeen;
  stateDefProp_ = DefProp;
}

void TStyleList::ForgetKeptSteps() { Kept().after.clear(); }

long TStyleList::KeptStepsTaken() { return Kept().taken; }

void TStyleList::CollectRule(Plan& plan, const std::string& key) const {
  const std::string lower = LowerAscii(key);
  auto it = store_->simple.lower_bound(lower);
  if (it == store_->simple.end() || it->first != lower) return;
  // Rules are taken while they are spelled like the first. Equal spelling means an equal
  // lower-case key, so this also stops the run at the next key.
  const std::string& first = it->second.key;
  plan.simple.push_back(it->second.props.get());
  for (++it; it != store_->simple.end() && it->second.key == first; ++it) plan.simple.push_back(it->second.props.get());
}

// Rules sort by subject first, so those for one subject, or for subjects with one prefix such as
// "p.", lie side by side and the scan can stop at the first that differs. Only the subject is
// tested here; the ancestors depend on the stack, so CascadeStyles tests them.
void TStyleList::CollectContextual(Plan& plan, const std::string& subject, bool prefixOnly, const std::string& tag,
                                   const std::string& cls, const std::string& id, const std::string& pseudo) const {
  for (auto it = store_->contextual.lower_bound(ContextKey::First(subject)); it != store_->contextual.end(); ++it) {
    const std::string& s = it->first.subject;
    if (prefixOnly ? s.compare(0, subject.size(), subject) != 0 : s != subject) break;
    const auto& pieces = it->second.pieces;
    if (pieces.size() >= 2 && Agrees(pieces[0], tag, cls, id, pseudo)) plan.contextual.push_back(&it->second);
  }
}

// Lists the rules that can apply to an element, weakest first. The reference lasts until a rule is
// added or replaced, or until a later call empties a full cache, so use it before asking for
// another plan.
const TStyleList::Plan& TStyleList::PlanFor(const std::string& T, const std::string& C, const std::string& I,
                                            const std::string& P) const {
  if (!store_->plans) {
    store_->plans = std::make_unique<PlanCache>();
    for (const auto& r : store_->simple) {
      const std::string& k = r.first;
      // Each mark starts a name that runs to the next mark: ".nav#top:hover" gives the class "nav"
      // and the id "top".
      for (size_t h = k.find_first_of(".#"); h != std::string::npos; h = k.find_first_of(".#", h + 1))
        (k[h] == '#' ? store_->plans->ids : store_->plans->classes)
            .insert(k.substr(h + 1, k.find_first_of(".:#", h + 1) - (h + 1)));
    }
    for (const auto& r : store_->contextual) {
      if (r.second.pieces.empty()) continue;
      const SimpleSel& subject = r.second.pieces[0];
      if (!subject.id.empty()) store_->plans->ids.insert(LowerAscii(subject.id));
      if (!subject.cls.empty()) store_->plans->classes.insert(LowerAscii(subject.cls));
    }
  }
  // The names collected above were cut at these characters, so an element name that contains one
  // can't be looked up and goes the full way.
  const auto simpleName = [](const std::string& name) { return name.find_first_of(".:#") == std::string::npos; };
  if (!I.empty() && simpleName(I) && !store_->plans->ids.count(LowerAscii(I))) return PlanFor(T, C, std::string(), P);
  if (I.empty() && !C.empty() && simpleName(C) && !store_->plans->classes.count(LowerAscii(C)))
    return PlanFor(T, std::string(), std::string(), P);
  std::string key;
  key.reserve(T.size() + C.size() + I.size() + P.size() + 3);
  key.append(T).append(1, '\x01').append(C).append(1, '\x01').append(I).append(1, '\x01').append(P);
  if (auto it = store_->plans->plans.find(key); it != store_->plans->plans.end()) return it->second;
  if (store_->plans->plans.size() >= 4096) store_->plans->plans.clear();
  Plan& plan = store_->plans->plans[key];

  // In ComputeLinkFonts the visited and hover passes start from the link's own values, which
  // already hold the plain tag and class rules.
  const bool plain = !(P == "hover" || P == "visited");
  auto M = [&](const std::string& k) { CollectRule(plan, k); };
  // From here the keys go from general to specific. A hovered link of class "nav" asks for
  // "::hover", ":hover", "a:hover", ".nav:hover" and "a.nav:hover", and the last one found wins.
  if (T == "a" && !P.empty()) M("::" + P);
  if (plain && !T.empty()) M(T);
  if (!P.empty()) M(":" + P);
  if (plain && !C.empty()) M("." + C);
  if (plain && !C.empty()) M(T + "." + C);
  if (!P.empty()) M(T + ":" + P);
  if (!C.empty() && !P.empty()) M("." + C + ":" + P);
  if (!C.empty() && !P.empty()) M(T + "." + C + ":" + P);
  if (!I.empty()) {
    M("#" + I);
    M(T + "#" + I);
    if (!C.empty()) M("." + C + "#" + I);
    if (!P.empty()) M("#" + I + ":" + P);
    if (!P.empty()) M(T + "#" + I + ":" + P);
    if (!C.empty()) M(T + "." + C + "#" + I);
    M("." + C + "#" + I + ":" + P);
    M(T + "." + C + "#" + I + ":" + P);
  }

  // Contextual rules whose subject names the tag, then the class, then the
  // pseudo-class, each in list order.
  if (!T.empty()) {
    const std::string t = LowerAscii(T);
    CollectContextual(plan, t, false, T, C, I, P);
    // The exact subject was taken above; these prefixes add subjects that go on with an id, class
    // or state, such as "p.note" for the tag p. Agrees then drops those that name another one.
    for (const char* sep : {"#", ".", ":"}) CollectContextual(plan, t + sep, true, T, C, I, P);
  }
  if (!C.empty()) {
    const std::string c = "." + LowerAscii(C);
    CollectContextual(plan, c, false, T, C, I, P);
    for (const char* sep : {"#", ":"}) CollectContextual(plan, c + sep, true, T, C, I, P);
  }
  if (!P.empty()) CollectContextual(plan, ":" + LowerAscii(P), false, T, C, I, P);
  return plan;
}

void TStyleList::BuildDefaultStyles(const std::string& fontName, const std::string& preFontName, int marginWidth,
                                    int marginHeight, int charset, bool underlineLinks, TColor hoverColor,
                                    TColor visitedColor, TColor linkColor, TColor fontColor, double fontSize) {
  // Clearing puts the list in the known empty state, without which ApplyKept could not find an
  // earlier result.
  Clear();
  // Set outside the kept step, because a reused step doesn't run its function and would leave the
  // size of an earlier document in place.
  DefPointSize = std::clamp(fontSize, 0.0, MaxFontPoints);
  // Every new document starts from these: they are built once per setting.
  std::string step = "defaults";
  for (const std::string* t : {&fontName, &preFontName}) step.append(1, '\x01').append(*t);
  // AddDefaultRules also reads IsWin9x, so it is part of the key although it isn't a parameter.
  for (const long long v :
       {(long long)marginWidth, (long long)marginHeight, (long long)charset, (long long)underlineLinks,
        (long long)hoverColor, (long long)visitedColor, (long long)linkColor, (long long)fontColor, (long long)IsWin9x})
    step.append(1, '\x01').append(std::to_string(v));
  char size[64];
  // The hexadecimal form writes the double exactly, so two sizes that differ only slightly don't
  // share a key.
  std::snprintf(size, sizeof size, "\x01%a", fontSize);
  step += size;
  ApplyKept(step, [&](TStyleList& list) {
    list.AddDefaultRules(fontName, preFontName, marginWidth, marginHeight, charset, underlineLinks, hoverColor,
                         visitedColor, linkColor, fontColor, fontSize);
  });
}

void TStyleList::AddDefaultRules(const std::string& fontName, const std::string& preFontName, int marginWidth,
                                 int marginHeight, int charset, bool underlineLinks, TColor hoverColor,
                                 TColor visitedColor, TColor linkColor, TColor fontColor, double fontSize) {
  // The rules below are filled in through the returned pointer, which is allowed because ApplyKept
  // shares the store only after this method has returned.
  auto add = [this](const std::string& key) { return AddObject(key, std::make_unique<TProperties>()); };
  auto i32 = [](int v) { return PropValue(std::int32_t(v)); };
  auto txt = [](const char* s) { return PropValue(std::string(s)); };

  TProperties* d = add("default");
  d->Props[FontFamily] = fontName;
  d->Props[FontSize] = fontSize;
  d->Props[FontStyle] = txt("none");
  d->Props[FontWeight] = txt("normal");
  d->Props[TextAlign] = txt("left");
  d->Props[TextDecoration] = txt("none");
  d->Props[TextTransform] = i32(0);
  d->Props[FontVariant] = txt("normal");
  d->Props[Color] = i32(fontColor);
  d->Props[MarginTop] = d->Props[MarginBottom] = i32(marginHeight);
  d->Props[MarginLeft] = d->Props[MarginRight] = i32(marginWidth);
  d->Props[Visibility] = i32(2);
  d->CharSet = static_cast<std::uint8_t>(charset);
  DefProp = d;

  TProperties* p = add("::link");
  p->Props[Color] = i32(linkColor | PaletteBit);
  p->Props[TextDecoration] = txt(underlineLinks ? "underline" : "none");
  add("::visited")->Props[Color] = i32(visitedColor | PaletteBit);
  add("::hover")->Props[Color] = i32(hoverColor | PaletteBit);
  add("null");

  p = add("pre");
  p->Props[FontFamily] = preFontName;
  // With a default of 12 points this is 10 points.
  p->Props[FontSize] = fontSize * 10.0 / 12.0;
  p->Props[FontStyle] = txt("none");
  p->Props[FontWeight] = txt("normal");
  p->Props[TextDecoration] = txt("none");

  p = add("p");
  p->Props[MarginTop] = p->Props[MarginBottom] = i32(AutoParagraphMargin);
  // The key says one ancestor, sequence 1. NextSeqNo starts at 10, so a sheet's own rule for a
  // paragraph inside "pre" sorts later and wins.
  add("p 11pre")->Props[MarginTop] = i32(0);

  for (const char* k : {"ul", "ol", "menu", "dir"}) {
    p = add(k);
    p->Props[MarginLeft] = i32(35);
    p->Props[ListStyleType] = txt("blank");
    p->Props[MarginTop] = p->Props[MarginBottom] = i32(AutoParagraphMargin);
  }
  p = add("dl");
  p->Props[MarginLeft] = p->Props[MarginTop] = p->Props[MarginBottom] = i32(0);
  p->Props[ListStyleType] = txt("none");
  p = add("dd");
  p->Props[MarginLeft] = i32(40);
  p->Props[MarginTop] = p->Props[MarginBottom] = i32(0);
  p = add("blockquote");
  p->Props[MarginLeft] = i32(35);
  p->Props[MarginTop] = i32(AutoParagraphMargin);
  p->Props[MarginBottom] = i32(14);
  for (const char* k : {"code", "tt", "kbd", "samp"}) {
    p = add(k);
    p->Props[FontFamily] = preFontName;
    // Nearly the 10/12 used for "pre", but as text, so it is worked out from the size around the
    // element and not fixed here.
    p->Props[FontSize] = txt("0.833em");
  }
  for (const char* k : {"b", "strong", "th"}) add(k)->Props[FontWeight] = txt("bold");
  p = add("sup");
  p->Props[FontSize] = txt("75%");
  p->Props[VerticalAlign] = txt("super");
  p = add("sub");
  p->Props[FontSize] = txt("75%");
  p->Props[VerticalAlign] = txt("sub");
  add("big")->Props[FontSize] = txt("1.25em");
  add("small")->Props[FontSize] = txt("0.75em");
  add("table")->Props[TextAlign] = txt("none");
  for (const char* k : {"i", "em", "cite", "var", "address"}) add(k)->Props[FontStyle] = txt("italic");
  add("u")->Props[TextDecoration] = txt("underline");
  for (const char* k : {"s", "strike"}) add(k)->Props[TextDecoration] = txt("line-through");
  for (const char* k : {"center", "caption"}) add(k)->Props[TextAlign] = txt("center");
  for (const char* k : {"input", "select", "textarea"}) {
    p = add(k);
    // Text areas show their text in the preformatted font.
    p->Props[FontFamily] =
        (std::string(k) == "textarea" && !IsWin9x) ? PropValue(preFontName) : txt("Arial Unicode MS, Arial");
    p->Props[FontSize] = txt("10pt");
    p->Props[FontStyle] = txt("none");
    p->Props[FontWeight] = txt("normal");
    p->Props[TextAlign] = txt("left");
    p->Props[TextDecoration] = txt("none");
    p->Props[Color] = i32(fontColor);
  }
  p = add("hr");
  p->Props[MarginLeft] = p->Props[MarginRight] = i32(0);
  p->Props[MarginTop] = p->Props[MarginBottom] = i32(10);
  // Sizes for a 12 point default, scaled below: with a default of 10 the first heading gets 20
  // points.
  const double headings[6] = {24, 18, 14, 12, 10, 8};
  for (int h = 0; h < 6; ++h) {
    p = add("h" + std::to_string(h + 1));
    p->Props[FontSize] = fontSize / 12.0 * headings[h];
    p->Props[MarginTop] = p->Props[MarginBottom] = i32(19);
    p->Props[FontWeight] = txt("bold");
  }
}

// ---------------------------------------------------------------------------
// The cascade

void CascadeStyles(TPropStack& stack, int level, TStyleList& styles, const std::string& tag, const std::string& title,
                   const std::string& pseudo, const std::string& id, const std::string& cls, const TProperties* style) {
  // The entry at this level must already have inherited, and the entries below it must carry their
  // names, since ancestor selectors are matched against them.
  TProperties& el = *stack[level];
  const PropValue& fs = el.Props[FontSize];
  // Until the merging starts, the element's size is still the inherited one, so it is copied now
  // as the base for relative sizes. DefPointSize steps in when it isn't a positive number.
  const double parentSize = (IsDouble(fs) && std::get<double>(fs) > 0) ? std::get<double>(fs) : DefPointSize;
  const std::string& T = tag;
  const std::string& C = cls;
  const std::string& I = id;
  const std::string& P = pseudo;
  // The plan is used up before ComputeLinkFonts runs below, whose nested calls ask for plans of
  // their own and may empty the cache.
  const TStyleList::Plan& plan = styles.PlanFor(T, C, I, P);
  for (const TProperties* rule : plan.simple) MergeProperties(el, *rule);
  for (const TStyleList::ContextRule* rule : plan.contextual) {
    const auto& pieces = rule->pieces;
    size_t part = 1;
    // Walks from the parent outwards and moves to the next piece on a match. With div, p, ul, li
    // at levels 1 to 4 and the pieces li, ul, div, it matches ul at 3, passes over p and matches
    // div at 1, so the rule applies. Taking the nearest match leaves the most ancestors for the
    // other pieces. Level 0 is never tested.
    for (int k = level - 1; k >= 1 && part < pieces.size(); --k) {
      const TProperties& a = *stack[k];
      if (Agrees(pieces[part], a.PropTag, a.PropClass, a.PropID, a.PropPseudo)) ++part;
    }
    if (part == pieces.size()) MergeProperties(el, *rule->props);
  }

  // The inline style comes after all the rules and so overrides them.
  if (style) MergeProperties(el, *style);

  // Done once, after the merging, so only the winning size counts and relative sizes from several
  // rules don't multiply.
  if (IsText(el.Props[FontSize])) el.Props[FontSize] = FontSizeFromProperty(TextOf(el.Props[FontSize]), parentSize);

  el.PropTag = T;
  el.PropClass = C;
  el.PropID = I;
  el.PropPseudo = P;
  el.PropStyle = style;
  // Without a title of its own the element keeps the one it inherited.
  if (!title.empty()) el.PropTitle = title;

  if (P == "link") {
    if (!el.FIArray) el.FIArray = std::make_unique<TFontInfoArray>();
    ComputeLinkFonts(stack, level, styles);
    // Set after the passes: unless the flag was already inherited, their temporary entries then
    // don't copy records that are still being filled.
    el.InLink = true;
  }
}

namespace {

// Fills the four font records of the link at this level. It puts up to two entries above the link
// for a while and removes them again, so the stack has its old depth on return.
void ComputeLinkFonts(TPropStack& stack, int level, TStyleList& styles) {
  TProperties& el = *stack[level];
  if (!el.FIArray) el.FIArray = std::make_unique<TFontInfoArray>();
  // Comes before FillFontInfo so that a background set on the link is in FontBG when the record is
  // filled.
  el.SetFontBG();
  FillFontInfo(el, el.FIArray->Ar[0]);

  // The three passes borrow entries that are kept between links: a page
  // has many links.
  static TPropertiesPool pool;
  auto pass = [&](int at, const TProperties& parent, const char* state, ThtFontInfo& record) {
    std::unique_ptr<TProperties> tmp = pool.Take();
    tmp->Inherit(parent);
    TProperties* t = stack.Insert(at, std::move(tmp));
    // The pass repeats the link's tag, class and id with another state. The inline style isn't
    // given again: its inherited values are already there, and a hover rule can then override
    // them.
    CascadeStyles(stack, at, styles, el.PropTag, std::string(), state, el.PropID, el.PropClass, nullptr);
    t->SetFontBG();
    FillFontInfo(*t, record);
    return t;
  };
  auto giveBack = [&](int at) { pool.Recycle(stack, at); };
  ThtFontInfo& visited = el.FIArray->Ar[1];
  ThtFontInfo& hover = el.FIArray->Ar[2];
  ThtFontInfo& visitedHover = el.FIArray->Ar[3];
  TProperties* v = pass(level + 1, el, "visited", visited);
  // A hovered visited link starts from the visited values, so hover rules override visited ones.
  // The visited entry must stay on the stack until this pass is over.
  pass(level + 2, *v, "hover", visitedHover);
  // The upper entry goes first; removing the lower one would shift the index of the other.
  giveBack(level + 2);
  giveBack(level + 1);
  // This pass starts from the link itself, so nothing from the visited state gets into the plain
  // hover font.
  pass(level + 1, el, "hover", hover);
  giveBack(level + 1);
}

}  // namespace
