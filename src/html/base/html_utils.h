// Small types and routines shared by the HTML reader and the document model:
// an owning list, the attributes of the tag being read, the current link
// target, image-map areas, named targets, collectors of characters with their
// source positions, 16-bit string helpers, code-page conversion and file URLs.
#pragma once
#include <QFontMetrics>
#include <QSize>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One byte numbering HTML tags and attributes (the tokenizer's numbering).
using TSymbol = std::uint8_t;

// The attribute symbols that the types of this file look at.
namespace attr_sy {
constexpr TSymbol Title = 1;
constexpr TSymbol Href = 62;
constexpr TSymbol Shape = 136;
constexpr TSymbol Coords = 137;
constexpr TSymbol NoHref = 138;
constexpr TSymbol Target = 145;
constexpr TSymbol Class = 181;
constexpr TSymbol ID = 182;
constexpr TSymbol Style = 183;
}  // namespace attr_sy

// This build never runs on the Windows 9x family, so the wide-character text
// routines are always used.
constexpr bool IsWin9x = false;
constexpr bool IsWin95 = false;

inline int IntMin(int a, int b) { return a < b ? a : b; }
inline int IntMax(int a, int b) { return a > b ? a : b; }

template <class T>
void FreeAndNilObj(T*& p) {
  T* q = p;
  p = nullptr;
  delete q;
}

// Text helpers for ASCII case and blanks (CSS keywords, selectors, names).
std::string LowerAscii(std::string_view s);
std::string UpperAscii(std::string_view s);
// Without leading and trailing bytes at or below the blank.
std::string TrimCtl(std::string_view s);
bool StartsWithNoCase(std::string_view s, std::string_view prefix);
// 0-based position of `sub` in `s` without regard to ASCII case, or npos.
size_t FindNoCase(std::string_view s, std::string_view sub);

// A list that owns its items: freed first to last when the list goes or is
// cleared.
template <class T>
class TFreeList {
 public:
  TFreeList() = default;
  TFreeList(const TFreeList&) = delete;
  TFreeList& operator=(const TFreeList&) = delete;
  ~TFreeList() { Clear(); }

  int Count() const { return static_cast<int>(items_.size()); }
  T* Items(int i) const { return items_[static_cast<size_t>(i)].get(); }
  T* operator[](int i) const { return Items(i); }
  T* First() const { return items_.empty() ? nullptr : items_.front().get(); }
  T* Last() const { return items_.empty() ? nullptr : items_.back().get(); }

  T* Add(std::unique_ptr<T> item) {
    items_.push_back(std::move(item));
    return items_.back().get();
  }
  T* Insert(int index, std::unique_ptr<T> item) {
    auto it = items_.insert(items_.begin() + index, std::move(item));
    return it->get();
  }
  void Delete(int index) { items_.erase(items_.begin() + index); }
  // Frees every item for which `drop` holds, in one pass.
  template <class Pred>
  void DeleteWhere(Pred drop) {
    items_.erase(
        std::remove_if(items_.begin(), items_.end(), [&](const std::unique_ptr<T>& p) { return drop(p.get()); }),
        items_.end());
  }
  // Takes the item out of the list without freeing it.
  std::unique_ptr<T> Extract(int index) {
    std::unique_ptr<T> item = std::move(items_[static_cast<size_t>(index)]);
    items_.erase(items_.begin() + index);
    return item;
  }
  void Clear() {
    for (auto& p : items_) p.reset();
    items_.clear();
  }
  // Gives back the room kept for items not added, when it is worth a move.
  void Squeeze() {
    if (items_.capacity() - items_.size() >= 4) items_.shrink_to_fit();
  }

 private:
  std::vector<std::unique_ptr<T>> items_;
};

// One attribute of the tag being read.
struct TAttribute {
  TAttribute(TSymbol which, std::int32_t value, std::string name, std::string text)
      : Which(which), Name(std::move(name)), Value(value), Text(std::move(text)) {}
  TSymbol Which;
  std::string Name;
  std::int32_t Value;
  std::string Text;
};

class TProperties;

// The attributes of the current tag in tag order, plus the style properties
// of its STYLE attribute (owned) and the cached lower-case ID.
class TAttributeList : public TFreeList<TAttribute> {
 public:
  // Forgets the cached ID and frees the attributes; the STYLE properties stay
  // until the next GetStyle.
  void Clear();
  // The first attribute with that symbol, in tag order.
  bool Find(TSymbol which, const TAttribute*& found) const;
  // One "Name=Text" line per attribute, in tag order.
  std::vector<std::string> CreateStringList() const;
  std::string GetClass() const;  // lower case, or ""
  std::string GetID();           // lower case, or ""; cached
  std::string GetTitle() const;  // as written, or ""
  // The properties parsed from the STYLE attribute by the style sheet
  // parser's GetStyle (html/style/css_parser.h); the list owns them and frees
  // them when they are replaced or the list goes.
  TProperties* Style() const { return style_.get(); }
  void SetStyle(std::shared_ptr<TProperties> style) { style_ = std::move(style); }

 private:
  std::shared_ptr<TProperties> style_;
  std::string id_;
  bool idCached_ = false;
};

// The link that text being read belongs to.
struct TUrlTarget {
  std::string Url;
  std::string Target;
  std::int32_t ID = 0;
  std::int32_t TabIndex = 0;

  // Sets both strings and takes the next link id.
  void Assign(const std::string& url, const std::string& target);
  void Copy(const TUrlTarget& other);
  void Clear();
};

// The area of one AREA tag: a rectangle, an ellipse or a polygon, tested for
// points the way a region built from it would be.
class TAreaShape {
 public:
  enum Kind { Rect, Ellipse, Polygon };
  static TAreaShape MakeRect(int x1, int y1, int x2, int y2);
  static TAreaShape MakeCircle(int x, int y, int r);
  static TAreaShape MakePolygon(const std::vector<int>& coords);  // x, y pairs
  bool Contains(int x, int y) const;
  Kind kind() const { return kind_; }
  // The rectangle or the ellipse's bounding box (right and bottom exclusive).
  std::int64_t left() const { return l_; }
  std::int64_t top() const { return t_; }
  std::int64_t right() const { return r_; }
  std::int64_t bottom() const { return b_; }

 private:
  Kind kind_ = Rect;
  std::int64_t l_ = 0, t_ = 0, r_ = 0, b_ = 0;
  std::vector<std::int64_t> pts_;
};

// The integers of a COORDS value: separated by commas or blanks, at most 301,
// each held within +-1,000,000.
std::vector<int> ParseAreaCoords(std::string_view text);

// One client-side image map.
class TMapItem {
 public:
  std::string MapName;  // upper case, set by the reader

  // Adds one AREA tag; an area with too few coordinates is left out.
  void AddArea(const TAttributeList& attributes);
  // The first area (in the order added) that holds the point.
  bool GetURL(int x, int y, std::unique_ptr<TUrlTarget>& urlTarget, std::string& title) const;
  int AreaCount() const { return static_cast<int>(areas_.size()); }
  const TAreaShape& AreaShape(int i) const { return areas_[static_cast<size_t>(i)].shape; }
  const std::string& AreaHref(int i) const { return areas_[static_cast<size_t>(i)].href; }

 private:
  struct Area {
    std::string href;
    TAreaShape shape;
    std::string target;
    std::string title;
  };
  std::vector<Area> areas_;
};

// Anything a fragment name can point at.
class TIDObject {
 public:
  virtual ~TIDObject() = default;
  // The vertical position in the laid-out document.
  virtual int YPosition() = 0;
};

// What a character-position anchor asks of the section list that owns it.
class TChPosLocator {
 public:
  virtual ~TChPosLocator() = default;
  // The document position of a character index (negative when none).
  virtual int DocPosOfSource(int chPos) = 0;
  // The point of a document position; false when no section holds it.
  virtual bool CharPosToXY(int docPos, int& x, int& y) = 0;
};

// A named target known only by its character index in the text.
class TChPosObj : public TIDObject {
 public:
  TChPosObj(TChPosLocator* list, int chPos) : ChPos(chPos), List(list) {}
  int YPosition() override;
  std::int32_t ChPos;
  TChPosLocator* List;
};

// Fragment names (lower case) mapped to their targets. Only the
// character-position anchors made here are owned by the list.
class TIDNameList {
 public:
  explicit TIDNameList(TChPosLocator* owner) : owner_(owner) {}
  TIDNameList(const TIDNameList&) = delete;
  TIDNameList& operator=(const TIDNameList&) = delete;
  ~TIDNameList() { Clear(); }

  // The last definition of a name wins; a replaced anchor made by
  // AddChPosObject is freed.
  void AddObject(const std::string& name, TIDObject* object);
  void AddChPosObject(const std::string& name, int chPos);
  void Clear();
  TIDObject* Find(const std::string& name) const;
  int Count() const { return static_cast<int>(names_.size()); }

 private:
  struct Entry {
    TIDObject* object = nullptr;
    std::unique_ptr<TChPosObj> owned;
  };
  TChPosLocator* owner_;
  std::map<std::string, Entry> names_;
};

// 8-bit characters with the source position of each.
class TCharCollection {
 public:
  TCharCollection();
  void Add(char ch, int index);
  void Concat(const TCharCollection& other);
  void Clear();
  std::string AsString() const { return Chars.substr(0, static_cast<size_t>(Size)); }

  std::string Chars;  // its length is the capacity
  std::vector<std::int32_t> Indices;
  std::int32_t Size = 0;
};

// 16-bit characters with the source position of each, as the reader hands
// text runs to the document.
class TokenObj {
 public:
  TokenObj();
  void AddChar(char16_t ch, int index);
  // The collection's bytes in a code page; every 16-bit unit gets the source
  // position of the first byte of its character.
  void AddString(const TCharCollection& chars, int codePage);
  void Clear();
  const QString& S();
  int Leng = 0;
  int MaxIndex = 300;
  std::vector<char16_t> C;
  std::vector<std::int32_t> I;

 private:
  QString s_;
  bool stringOK_ = true;
};

// 16-bit string routines. Positions are 0-based indexes, -1 for "nothing".
int WideStrPos(const QString& s, const QString& sub);
int WideStrScan(const QString& s, QChar ch);
int WideStrRScan(const QString& s, QChar ch);
int WidePos(const QString& sub, const QString& s);  // 1-based, 0 when absent
bool WideSameStr(const QString& a, const QString& b);
QString WideUpper(const QString& s);
QString WideLower(const QString& s);
QString WideTrim(const QString& s);
// Width and height of the first `count` characters.
QSize WideTextExtent(const QFontMetrics& fm, const QString& text, int count);
// How many of the first `count` characters fit into `maxWidth`; `extent`
// gets their size (width 0 when none fits).
int FitTextW(const QFontMetrics& fm, const QString& text, int count, int maxWidth, QSize& extent);
// Appends the text and a CR LF pair (copying selected text).
void AddTextAndLineBreak(QString& writer, const QString& text);

// Code pages. 1250, 1251 and 1252 use the program's own tables, 65001 is
// UTF-8, 28592 ISO-8859-2; the double-byte Asian code pages and the other
// Windows code pages go through Qt's converters when it has them. Code page
// 0 (the system default) and any code page without a converter are read as
// 1252.
QString MultibyteToWide(int codePage, std::string_view s);
std::string WideToMultibyte(int codePage, const QString& w);
// The byte length of the character that starts at `pos` in that code page
// (1 for single-byte code pages; at least 1, never past the end).
int NextCharLength(int codePage, std::string_view s, size_t pos);

// File URLs.
void ReplaceChar(char from, char to, std::string& s);
void DecodePercentEscapes(std::string& s);
std::string FileUrlToPath(const std::string& url);
std::string UrlToFilePath(const std::string& url, const std::string& base);
