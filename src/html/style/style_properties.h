// The style properties of one element, the document's style rules and the
// cascade that applies them.
//
// Every element gets one TProperties: 54 property values (variants: empty,
// CSS text, integer or double), a flag per property telling whether a rule or
// the element's own attributes set it, and the element's font. The reader
// keeps a stack of them (TPropStack); a new element inherits from the entry
// below it and then takes the rules of the TStyleList that match it.
#pragma once
#include "html/base/html_utils.h"
#include "html/style/fonts_values.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// Sentinel values stored in place of lengths; no computed length equals them.
constexpr std::int32_t NotSetValue = -12345678;
constexpr std::int32_t AutoValue = -12348765;
constexpr std::int32_t AutoParagraphMargin = -12348766;

// clang-format off
enum TPropertyIndex : std::uint8_t {
  FontFamily, FontSize, FontStyle, FontWeight, TextAlign, TextDecoration, BorderStyle, Color,
  BackgroundColor, BorderColor, MarginTop, MarginRight, MarginBottom, MarginLeft,
  PaddingTop, PaddingRight, PaddingBottom, PaddingLeft,
  BorderTopWidth, BorderRightWidth, BorderBottomWidth, BorderLeftWidth,
  BorderTopColor, BorderRightColor, BorderBottomColor, BorderLeftColor,
  BorderTopStyle, BorderRightStyle, BorderBottomStyle, BorderLeftStyle,
  piWidth, piHeight, piTop, piLeft, Visibility, LineHeight,
  BackgroundImage, BackgroundPosition, BackgroundRepeat, BackgroundAttachment,
  VerticalAlign, piPosition, ZIndex, ListStyleType, ListStyleImage, piFloat, piClear,
  TextIndent, PageBreakBefore, PageBreakAfter, PageBreakInside, TextTransform, FontVariant, piDisplay,
};
// clang-format on
constexpr int PropCount = 54;

// The CSS name of a property, and the index of a name (-1 when unknown;
// exact, case-sensitive comparison).
const char* PropertyName(int index);
int PropertyIndexOf(std::string_view name);

// A property value: empty, CSS text, integer or double.
using PropValue = std::variant<std::monostate, std::string, std::int32_t, double>;
inline bool IsEmpty(const PropValue& v) { return std::holds_alternative<std::monostate>(v); }
inline bool IsText(const PropValue& v) { return std::holds_alternative<std::string>(v); }
inline bool IsInt(const PropValue& v) { return std::holds_alternative<std::int32_t>(v); }
inline bool IsDouble(const PropValue& v) { return std::holds_alternative<double>(v); }
inline bool IsNumber(const PropValue& v) { return IsInt(v) || IsDouble(v); }
// The text, or "" for any other kind.
const std::string& TextOf(const PropValue& v);
// Integer (doubles rounded, saturated), or `def` for text and empty.
std::int32_t IntOf(const PropValue& v, std::int32_t def = 0);
double DoubleOf(const PropValue& v, double def = 0);

// The box properties 8..33 (background colour .. left), indexed by their
// property index.
template <class T>
struct TBoxArrayOf {
  std::array<T, 26> v{};
  T& operator[](int propIndex) { return v[static_cast<size_t>(propIndex - BackgroundColor)]; }
  const T& operator[](int propIndex) const { return v[static_cast<size_t>(propIndex - BackgroundColor)]; }
};
using TBoxArray = TBoxArrayOf<PropValue>;        // as stored
using TMarginArray = TBoxArrayOf<std::int32_t>;  // in pixels

// Box conversions for the document model (fonts_values.cpp).
void ConvertMarginArray(const TBoxArray& box, int width, int height, int em, int ex, TMarginArray& pixels,
                        int& autoCount);
// Top, right, bottom, left paddings; -1 where unset.
void ConvertPaddingArray(const TBoxArray& box, int width, int em, int ex, std::array<std::int32_t, 4>& paddings);
void ConvertMarginsAndSize(const TBoxArray& box, int width, int height, int em, int ex, TMarginArray& pixels);
void GetVertMargins(const TBoxArray& box, int em, int ex, int& top, int& bottom, bool& topAuto, bool& bottomAuto);

class TStyleList;
class TPropStack;

class TProperties {
 public:
  TProperties();
  ~TProperties();
  TProperties(const TProperties&) = delete;
  TProperties& operator=(const TProperties&) = delete;

  // The font, made by the first Font or GetFont and dropped by Update; EmSize and
  // ExSize are set from it when it is made.
  mutable std::unique_ptr<TMyFont> TheFont;
  bool InLink = false;  // carries the four link-state fonts
  std::string PropTag, PropClass, PropID, PropPseudo, PropTitle;
  const TProperties* PropStyle = nullptr;  // the STYLE attribute's properties
  TColor FontBG = ColorNone;
  std::uint8_t CharSet = 0;
  std::int32_t CodePage = 0;
  mutable std::int32_t EmSize = 0, ExSize = 0;
  std::array<PropValue, PropCount> Props;
  std::array<bool, PropCount> SetFlags{};
  std::unique_ptr<TFontInfoArray> FIArray;
  std::int32_t ID;

  void Copy(const TProperties& source);          // the 54 values
  void CopyDefaults(const TProperties& source);  // values, character set, PropTag "default"
  void Inherit(const TProperties& parent);
  // Refills the values not set for this element after its parent changed.
  void Update(const TProperties& parent, TStyleList& styles, TPropStack& stack, int level);
  // A value from the element's own HTML attributes; a rule that set the
  // property already, or an earlier attribute, wins.
  void SetPropertyDefault(int index, const PropValue& value);
  // One property from CSS text (STYLE attributes).
  void AssignCharValue(int index, const std::string& text);
  void AddPropertyByName(const std::string& name, const std::string& text);
  void SetFontBG();

  // Fonts and typed values (fonts_values.cpp).
  std::unique_ptr<TMyFont> GetFont() const;
  // The same font without a copy, valid until the properties change.
  const TMyFont& Font() const;
  void GetFontInfo(TFontInfoArray& info) const;
  bool GetBackgroundImage(std::string& name) const;
  void GetBackgroundPos(int em, int ex, PositionRec& x, PositionRec& y) const;
  bool GetVertAlign(AlignmentType& align) const;
  bool GetFloat(AlignmentType& align) const;
  bool GetClear(ClearAttrType& clear) const;
  ListBulletType GetListStyleType() const;
  std::string GetListStyleImage() const;
  int GetPosition() const;    // 0 static, 1 absolute, 2 relative
  int GetVisibility() const;  // 1 hidden, 2 visible
  int GetZIndex() const;
  bool DisplayNone() const;
  int GetLineHeight(int normalHeight) const;
  int GetTextIndent(bool& percent) const;
  int GetTextTransform() const;
  std::string GetFontVariant() const;
  void GetPageBreaks(bool& before, bool& after, bool& inside) const;
  TColor GetBackgroundColor() const;
  TColor GetExplicitColor() const;
  int GetBorderStyle() const;
  void GetBoxProperties(TBoxArray& box) const;

 private:
  friend void MergeProperties(TProperties& element, const TProperties& rule);
  friend class TStyleList;
  void StoreCharValue(int index, const std::string& text, bool inlineStyle);
};

// One entry per open element; the bottom entry holds the document's root
// properties.
class TPropStack : public TFreeList<TProperties> {};

// Property entries handed back instead of freed, each made fresh, for the
// next element: an entry is large, and allocating one per element
// fragments the heap of a long page.
class TPropertiesPool {
 public:
  std::unique_ptr<TProperties> Take();
  // Takes the entry at `index` out of the stack into the pool.
  void Recycle(TPropStack& stack, int index);

 private:
  std::vector<std::unique_ptr<TProperties>> spare_;
};

// The style rules of one document: a selector key for each rule, found by a
// case-insensitive bisection search. Simple keys ("p", "p.x", "::link") are
// kept sorted; contextual keys ("li 210ul div ": subject, ancestor count and
// sequence number, ancestors from the nearest outwards) are kept sorted by
// subject, then ancestor count, then sequence number, so that rules with
// more ancestors apply after those with fewer, and rules of equal shape in
// source order however many there are.
//
// Lists share what they hold: the rules live in a store that kept steps
// (below) and other lists may point to as well, and a list that changes a
// shared store or rule changes its own copy of it.
class TStyleList {
 public:
  TStyleList();
  ~TStyleList();
  TStyleList(const TStyleList&) = delete;
  TStyleList& operator=(const TStyleList&) = delete;

  void Clear();
  int Count() const;
  // The rule of a key (the first one when there are duplicates), or nullptr.
  const TProperties* Find(const std::string& key) const;
  // Every key: the simple ones sorted, then the contextual ones.
  std::vector<std::string> Keys() const;
  // Every rule with its key, in the order of Keys().
  void ForEachRule(const std::function<void(const std::string& key, const TProperties& rule)>& f) const;
  // Adds a rule under a key (duplicates accepted); the key also becomes the
  // rule's PropTag.
  TProperties* AddObject(const std::string& key, std::unique_ptr<TProperties> rule);
  void AddStyleProperty(const std::string& selector, const std::string& name, const std::string& value);
  void AddDuplicate(const std::string& key, const TProperties& source);
  // SeqNo as decimal text; SeqNo then rises by one.
  std::string NextSeqNo();
  void BuildDefaultStyles(const std::string& fontName, const std::string& preFontName, int marginWidth,
                          int marginHeight, int charset, bool underlineLinks, TColor hoverColor, TColor visitedColor,
                          TColor linkColor, TColor fontColor, double fontSize);

  // Kept steps. Pages one after another start from the same default rules
  // and link the same sheets, so what a step builds is kept: `step` names
  // what `apply` adds (a sheet and its version, say), and when this list
  // holds what an earlier list held before the same step, it takes the
  // rules that list had after it instead of running `apply`. `apply` must
  // depend on nothing but the list and what `step` names. A list that was
  // changed otherwise (a BODY's link colours) runs `apply` and keeps
  // nothing.
  void ApplyKept(const std::string& step, const std::function<void(TStyleList&)>& apply);
  // Forgets every kept step (lists keep what they took).
  static void ForgetKeptSteps();
  // How many times a step was taken from what was kept (for tests).
  static long KeptStepsTaken();

  std::int32_t SeqNo = 10;
  const TProperties* DefProp = nullptr;
  // A rule whose selector holds ":hover" was added; the section list turns
  // on hover tracking of links when it sees this.
  bool HoverRuleSeen = false;

  // One simple selector of a contextual key.
  struct SimpleSel {
    std::string tag, cls, id, pseudo;
  };

 private:
  friend void CascadeStyles(TPropStack&, int, TStyleList&, const std::string&, const std::string&, const std::string&,
                            const std::string&, const std::string&, const TProperties*);
  struct SimpleRule {
    std::string key;  // as given
    std::shared_ptr<TProperties> props;
  };
  // Where a contextual key sorts: subject (lower case), ancestor count,
  // sequence number (digits without leading zeros), then the whole key in
  // lower case.
  struct ContextKey {
    std::string subject;
    std::size_t count = 0;
    std::string seq;
    std::string lowerKey;
    explicit ContextKey(const std::string& key);
    // Sorts before every key whose subject is `subject` or begins with it.
    static ContextKey First(std::string subject) {
      ContextKey k;
      k.subject = std::move(subject);
      return k;
    }

   private:
    ContextKey() = default;
  };
  struct ContextLess {
    bool operator()(const ContextKey& a, const ContextKey& b) const;
  };
  struct ContextRule {
    std::string key;
    std::vector<SimpleSel> pieces;  // subject first, then ancestors nearest first
    std::shared_ptr<TProperties> props;
  };
  // The rules that may apply to an element of one tag, class, id and
  // pseudo-class, in the order they are merged: the simple ones apply as
  // they are, a contextual one when the element's ancestors agree too.
  struct Plan {
    std::vector<const TProperties*> simple;
    std::vector<const ContextRule*> contextual;
  };
  struct PlanCache;
  struct Store;
  struct KeptSteps;
  static KeptSteps& Kept();
  const Plan& PlanFor(const std::string& tag, const std::string& cls, const std::string& id,
                      const std::string& pseudo) const;
  // The default style sheet, added to an empty list.
  void AddDefaultRules(const std::string& fontName, const std::string& preFontName, int marginWidth, int marginHeight,
                       int charset, bool underlineLinks, TColor hoverColor, TColor visitedColor, TColor linkColor,
                       TColor fontColor, double fontSize);
  // Adds the rules of a key (the first and its duplicates) to a plan.
  void CollectRule(Plan& plan, const std::string& key) const;
  // Adds the contextual rules whose subject is `subject` (or, with
  // `prefixOnly`, begins with it) and whose subject selector agrees.
  void CollectContextual(Plan& plan, const std::string& subject, bool prefixOnly, const std::string& tag,
                         const std::string& cls, const std::string& id, const std::string& pseudo) const;
  // The store, made this list's own before a change; the list no longer
  // holds a kept state.
  Store& Own();
  // The rule of a key, made this list's own, or nullptr.
  TProperties* FindToChange(const std::string& key);
  // The rule slot of a key, or nullptr.
  std::shared_ptr<TProperties>* Slot(const std::string& key) const;

  std::shared_ptr<Store> store_;
  // The kept state this list holds unchanged (0: none), and the fields it
  // had then.
  std::uint64_t state_ = 0;
  std::int32_t stateSeqNo_ = 10;
  bool stateHover_ = false;
  const TProperties* stateDefProp_ = nullptr;
};

// Splits a key into its simple selectors (at most 10 pieces, the tenth
// taking the rest; the glued ancestor count and sequence number removed).
std::vector<TStyleList::SimpleSel> SplitSelectorKey(const std::string& key);

// Merges a rule's values into an element.
void MergeProperties(TProperties& element, const TProperties& rule);

// Applies the style rules to the element at `level` of the stack, which has
// just inherited from the entry below it. For a link (pseudo-class "link")
// the four link-state fonts are computed too.
void CascadeStyles(TPropStack& stack, int level, TStyleList& styles, const std::string& tag, const std::string& title,
                   const std::string& pseudo, const std::string& id, const std::string& cls, const TProperties* style);
