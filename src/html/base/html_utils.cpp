/*
 * Supplies the groundwork of an HTML viewer: text helpers, attribute lookup, link targets, image
 * maps, named anchors, character buffers, code-page conversion and file URLs. Bytes gathered in a
 * TCharCollection with their source positions pass through TokenObj::AddString, which converts
 * them to 16-bit units and keeps a position for each. An image-map area goes from AddArea through
 * ParseAreaCoords into a TAreaShape, which GetURL later tests against a point. Link targets draw
 * their IDs from one counter shared by all of them.
 */
#include "html/base/html_utils.h"

#include "platform/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cctype>
#include <cmath>

// ---------------------------------------------------------------------------
// Text helpers

std::string LowerAscii(std::string_view s) {
  // Only ASCII letters change, so the bytes of a UTF-8 character above 0x7F stay whole.
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

std::string TrimCtl(std::string_view s) {
  // Bytes are compared as unsigned; as signed char, those above 0x7F would be negative and be
  // trimmed as blanks.
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

namespace {
inline char LowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
}  // namespace

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (prefix.size() > s.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (LowerChar(s[i]) != LowerChar(prefix[i])) return false;
  return true;
}

// Gives a 0-based position or npos. An empty search text is found at 0, even in an empty string.
size_t FindNoCase(std::string_view s, std::string_view sub) {
  if (sub.size() > s.size()) return std::string_view::npos;
  for (size_t i = 0; i + sub.size() <= s.size(); ++i)
    if (StartsWithNoCase(s.substr(i), sub)) return i;
  return std::string_view::npos;
}

// ---------------------------------------------------------------------------
// TAttributeList

void TAttributeList::Clear() {
  // The cached id must go together with the attributes, or GetID would go on returning the old
  // one.
  id_.clear();
  idCached_ = false;
  TFreeList<TAttribute>::Clear();
}

// The first match wins when an attribute occurs twice. The result pointer is set to null on
// failure, so callers may pass it uninitialised.
bool TAttributeList::Find(TSymbol which, const TAttribute*& found) const {
  for (int i = 0; i < Count(); ++i) {
    if (Items(i)->Which == which) {
      found = Items(i);
      return true;
    }
  }
  found = nullptr;
  return false;
}

std::vector<std::string> TAttributeList::CreateStringList() const {
  std::vector<std::string> out;
  out.reserve(static_cast<size_t>(Count()));
  for (int i = 0; i < Count(); ++i) out.push_back(Items(i)->Name + "=" + Items(i)->Text);
  return out;
}

std::string TAttributeList::GetClass() const {
  const TAttribute* a;
  return Find(attr_sy::Class, a) ? LowerAscii(a->Text) : std::string();
}

// Only an id that was found is cached. A missing one is searched for again, so an attribute added
// later is still seen; a cached one stays until Clear.
std::string TAttributeList::GetID() {
  if (idCached_) return id_;
  const TAttribute* a;
  if (!Find(attr_sy::ID, a)) return std::string();
  id_ = LowerAscii(a->Text);
  idCached_ = true;
  return id_;
}

std::string TAttributeList::GetTitle() const {
  const TAttribute* a;
  return Find(attr_sy::Title, a) ? a->Text : std::string();
}

// ---------------------------------------------------------------------------
// TUrlTarget

namespace {
// Starts above 0, the ID that Clear gives, so an assigned target never has the ID of a cleared
// one.
std::int32_t g_linkCounter = 10;
}

void TUrlTarget::Assign(const std::string& url, const std::string& target) {
  Url = url;
  Target = target;
  ID = g_linkCounter;
  // Stops at the largest value instead of overflowing; from there on targets share that ID.
  if (g_linkCounter < INT32_MAX) ++g_linkCounter;
}

// Takes over the ID as well, so the copy stands for the same link, whereas Assign always draws
// from the counter.
void TUrlTarget::Copy(const TUrlTarget& other) {
  Url = other.Url;
  Target = other.Target;
  ID = other.ID;
  TabIndex = other.TabIndex;
}

void TUrlTarget::Clear() {
  Url.clear();
  Target.clear();
  ID = 0;
  TabIndex = 0;
}

// ---------------------------------------------------------------------------
// Image-map areas

TAreaShape TAreaShape::MakeRect(int x1, int y1, int x2, int y2) {
  TAreaShape s;
  s.kind_ = Rect;
  // The corners may come in either order. The right and bottom edges are exclusive, hence the + 1:
  // x values 30 and 10 give 10 to 31. The 64-bit type keeps that addition from overflowing.
  s.l_ = std::min<std::int64_t>(x1, x2);
  s.r_ = std::max<std::int64_t>(x1, x2) + 1;
  s.t_ = std::min<std::int64_t>(y1, y2);
  s.b_ = std::max<std::int64_t>(y1, y2) + 1;
  return s;
}

TAreaShape TAreaShape::MakeCircle(int x, int y, int r) {
  TAreaShape s;
  s.kind_ = Ellipse;
  // Centre 50 with radius 10 gives 40 to 61, a width of 21 with the centre pixel in the middle.
  // Ordering the ends below keeps the box valid for a negative radius.
  const std::int64_t a = std::int64_t(x) - r, b = std::int64_t(x) + r + 1;
  const std::int64_t c = std::int64_t(y) - r, d = std::int64_t(y) + r + 1;
  s.l_ = std::min(a, b);
  s.r_ = std::max(a, b);
  s.t_ = std::min(c, d);
  s.b_ = std::max(c, d);
  return s;
}

TAreaShape TAreaShape::MakePolygon(const std::vector<int>& coords) {
  TAreaShape s;
  s.kind_ = Polygon;
  // Coordinates are used in pairs, so an odd last value is dropped.
  const size_t n = coords.size() / 2;
  for (size_t i = 0; i < n * 2; ++i) s.pts_.push_back(coords[i]);
  return s;
}

bool TAreaShape::Contains(int x, int y) const {
  switch (kind_) {
    case Rect:
      return x >= l_ && x < r_ && y >= t_ && y < b_;
    case Ellipse: {
      if (x < l_ || x >= r_ || y < t_ || y >= b_) return false;
      // The ellipse inscribed in the box, tested at the pixel's centre.
      const long double w = static_cast<long double>(r_ - l_), h = static_cast<long double>(b_ - t_);
      // Scales the distance from the centre so that the rim lies at 1. With a box from 40 to 61, x
      // = 50 gives (101 - 101) / 21 = 0 and x = 60 gives 20 / 21, still inside.
      const long double dx = (2.0L * x + 1 - static_cast<long double>(l_ + r_)) / w;
      const long double dy = (2.0L * y + 1 - static_cast<long double>(t_ + b_)) / h;
      return dx * dx + dy * dy <= 1.0L;
    }
    case Polygon: {
      // Winding rule at the pixel's centre.
      const size_t n = pts_.size() / 2;
      if (n < 3) return false;
      const long double px = x + 0.5L, py = y + 0.5L;
      int winding = 0;
      for (size_t i = 0; i < n; ++i) {
        const long double x0 = static_cast<long double>(pts_[2 * i]), y0 = static_cast<long double>(pts_[2 * i + 1]);
        // The last point is joined to the first, so the outline need not repeat its starting
        // point.
        const size_t j = (i + 1) % n;
        const long double x1 = static_cast<long double>(pts_[2 * j]), y1 = static_cast<long double>(pts_[2 * j + 1]);
        // The sign tells on which side of the edge the point lies. Edges that cross the point's
        // row in one direction add 1, those in the other subtract 1, and horizontal edges never
        // count.
        const long double cross = (x1 - x0) * (py - y0) - (px - x0) * (y1 - y0);
        if (y0 <= py) {
          if (y1 > py && cross > 0) ++winding;
        } else if (y1 <= py && cross < 0) {
          --winding;
        }
      }
      // Any total but 0 is inside, so a region that the outline circles twice in the same
      // direction belongs to the area too.
      return winding != 0;
    }
  }
  return false;
}

std::vector<int> ParseAreaCoords(std::string_view text) {
  constexpr long kLimit = 1000000;
  const std::string s = TrimCtl(text);
  std::vector<int> out;
  size_t i = 0;
  // Bounds the work on a very long list: at most 301 numbers are kept.
  while (i < s.size() && out.size() < 301) {
    // A number ends at the first comma, or at the first blank when no comma
    // comes before it.
    size_t end = s.find(',', i);
    const size_t blank = s.find(' ', i);
    // In "10 20,30" the comma is at 5 but the blank at 2, so the first number ends at 2.
    if (end == std::string::npos || (blank != std::string::npos && blank < end)) end = blank;
    if (end == std::string::npos) end = s.size();
    const std::string_view tok = std::string_view(s).substr(i, end - i);
    size_t k = 0;
    while (k < tok.size() && static_cast<unsigned char>(tok[k]) <= ' ') ++k;
    bool neg = false;
    if (k < tok.size() && (tok[k] == '-' || tok[k] == '+')) neg = tok[k++] == '-';
    long v = 0;
    while (k < tok.size() && tok[k] >= '0' && tok[k] <= '9') {
      // Capping at every digit keeps v small enough for the next multiplication, however many
      // digits follow.
      v = std::min(kLimit, v * 10 + (tok[k] - '0'));
      ++k;
    }
    // Reading stops at the first non-digit, so "12.5" gives 12. A piece without digits still adds
    // a 0: "x,5" gives 0 and 5, while "1,,5" gives 1 and 5, as a run of separators is skipped at
    // once.
    out.push_back(static_cast<int>(neg ? -v : v));
    i = end;
    while (i < s.size() && (s[i] == ',' || s[i] == ' ')) ++i;
  }
  return out;
}

// Collects all attributes before building the shape, because the coordinates may come before the
// shape that says how to read them. An area with too few numbers is left out: a rectangle needs 4,
// a circle 3, a polygon 6.
void TMapItem::AddArea(const TAttributeList& attributes) {
  enum { ShRect, ShCircle, ShPoly } shape = ShRect;
  std::string href, target, title;
  std::vector<int> coords;
  for (int i = 0; i < attributes.Count(); ++i) {
    const TAttribute& a = *attributes[i];
    switch (a.Which) {
      case attr_sy::Href: href = a.Text; break;
      // Whichever of the two attributes comes last decides whether the area has a link.
      case attr_sy::NoHref: href.clear(); break;
      case attr_sy::Target: target = a.Text; break;
      case attr_sy::Title: title = a.Text; break;
      case attr_sy::Shape: {
        // Four letters are enough for "circ" and "circle" or "poly" and "polygon"; any other word
        // means a rectangle.
        const std::string w = LowerAscii(a.Text.substr(0, 4));
        shape = w == "circ" ? ShCircle : w == "poly" ? ShPoly : ShRect;
        break;
      }
      case attr_sy::Coords: coords = ParseAreaCoords(a.Text); break;
      default: break;
    }
  }
  Area area;
  if (shape == ShRect) {
    if (coords.size() < 4) return;
    area.shape = TAreaShape::MakeRect(coords[0], coords[1], coords[2], coords[3]);
  } else if (shape == ShCircle) {
    if (coords.size() < 3) return;
    area.shape = TAreaShape::MakeCircle(coords[0], coords[1], coords[2]);
  } else {
    if (coords.size() < 6) return;
    area.shape = TAreaShape::MakePolygon(coords);
  }
  area.href = href;
  area.target = target;
  area.title = title;
  areas_.push_back(std::move(area));
}

// Areas are tried in the order they were added and the first hit decides. One without a link hides
// those after it, and on false the output arguments are left as they were.
bool TMapItem::GetURL(int x, int y, std::unique_ptr<TUrlTarget>& urlTarget, std::string& title) const {
  for (const Area& a : areas_) {
    if (!a.shape.Contains(x, y)) continue;
    if (a.href.empty()) return false;
    urlTarget = std::make_unique<TUrlTarget>();
    urlTarget->Assign(a.href, a.target);
    title = a.title;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Named targets

int TChPosObj::YPosition() {
  // The position is worked out at each call, from source position to document position to
  // coordinates, so no stored value can go out of date. Any step that fails gives 0, the top.
  if (!List) return 0;
  const int pos = List->DocPosOfSource(ChPos);
  int x = 0, y = 0;
  if (pos < 0 || !List->CharPosToXY(pos, x, y)) return 0;
  return y;
}

// The list only points to this object and does not free it, so the object must outlive its entry.
// A name already present is redirected to the new object.
void TIDNameList::AddObject(const std::string& name, TIDObject* object) {
  Entry& e = names_[name];
  e.owned.reset();  // a replaced character-position anchor is freed
  e.object = object;
}

void TIDNameList::AddChPosObject(const std::string& name, int chPos) {
  auto obj = std::make_unique<TChPosObj>(owner_, chPos);
  Entry& e = names_[name];
  // The raw pointer is taken before the move, which leaves obj null. This entry owns its anchor,
  // so replacing the name or clearing the list frees it.
  e.object = obj.get();
  e.owned = std::move(obj);
}

void TIDNameList::Clear() { names_.clear(); }

TIDObject* TIDNameList::Find(const std::string& name) const {
  auto it = names_.find(name);
  return it == names_.end() ? nullptr : it->second.object;
}

// ---------------------------------------------------------------------------
// Character collectors

TCharCollection::TCharCollection() : Chars(300, '\0'), Indices(300, 0) {}

void TCharCollection::Add(char ch, int index) {
  if (Size >= static_cast<std::int32_t>(Chars.size())) {
    // Geometric growth keeps a long run linear.
    const size_t grown = static_cast<size_t>(Size) * 2 + 50;
    // Both arrays grow together, since one position indexes a character and its source index. A
    // full 300 becomes 650, and the + 50 also gives room after Clear has emptied Chars.
    Chars.resize(grown);
    Indices.resize(grown);
  }
  Chars[static_cast<size_t>(Size)] = ch;
  Indices[static_cast<size_t>(Size)] = index;
  ++Size;
}

void TCharCollection::Concat(const TCharCollection& other) {
  const size_t sum = static_cast<size_t>(Size) + static_cast<size_t>(other.Size);
  if (sum >= Chars.size()) {
    Chars.resize(sum * 2 + 50);
    Indices.resize(sum * 2 + 50);
  }
  std::copy(other.Chars.begin(), other.Chars.begin() + other.Size, Chars.begin() + Size);
  std::copy(other.Indices.begin(), other.Indices.begin() + other.Size, Indices.begin() + Size);
  Size = static_cast<std::int32_t>(sum);
}

void TCharCollection::Clear() {
  Size = 0;
  // Indices keeps its size, but the next Add or Concat finds no room in Chars and resizes both
  // alike.
  Chars.clear();
}

TokenObj::TokenObj() : C(300), I(300) {}

void TokenObj::AddChar(char16_t ch, int index) {
  if (Leng >= MaxIndex) {
    MaxIndex = MaxIndex * 2 + 50;
    C.resize(static_cast<size_t>(MaxIndex));
    I.resize(static_cast<size_t>(MaxIndex));
  }
  C[static_cast<size_t>(Leng)] = ch;
  I[static_cast<size_t>(Leng)] = index;
  ++Leng;
  // The string is only marked as out of date here and is rebuilt when S is called, which spares a
  // rebuild for each character.
  stringOK_ = false;
}

void TokenObj::AddString(const TCharCollection& chars, int codePage) {
  const std::string_view bytes(chars.Chars.data(), static_cast<size_t>(chars.Size));
  const QString w = MultibyteToWide(codePage, bytes);
  // Equal lengths are taken as one unit per byte, so unit k belongs to source index k.
  if (w.size() == static_cast<qsizetype>(bytes.size())) {
    for (qsizetype k = 0; k < w.size(); ++k) AddChar(w[k].unicode(), chars.Indices[static_cast<size_t>(k)]);
    return;
  }
  // A multibyte code page: walk the characters; every 16-bit unit of a
  // character takes the position of its first byte.
  size_t pos = 0;
  while (pos < bytes.size()) {
    const int len = NextCharLength(codePage, bytes, pos);
    // Each character is converted alone to learn how many units it gives. A four-byte UTF-8
    // character yields two, both with the index of its first byte.
    const QString part = MultibyteToWide(codePage, bytes.substr(pos, static_cast<size_t>(len)));
    for (QChar ch : part) AddChar(ch.unicode(), chars.Indices[pos]);
    pos += static_cast<size_t>(len);
  }
}

void TokenObj::Clear() {
  Leng = 0;
  s_.clear();
  // With no characters the empty string is already right, so nothing needs rebuilding. The buffers
  // keep their size for the next token.
  stringOK_ = true;
}

const QString& TokenObj::S() {
  if (!stringOK_) {
    s_ = QString(reinterpret_cast<const QChar*>(C.data()), Leng);
    stringOK_ = true;
  }
  return s_;
}

// ---------------------------------------------------------------------------
// 16-bit strings

int WideStrPos(const QString& s, const QString& sub) {
  // Counts from 0 and gives -1 when nothing is found. WidePos below takes its arguments the other
  // way round, counts from 1 and gives 0 instead.
  if (sub.isEmpty() || s.isEmpty() || sub.size() > s.size()) return -1;
  return static_cast<int>(s.indexOf(sub, 0, Qt::CaseSensitive));
}

int WideStrScan(const QString& s, QChar ch) { return static_cast<int>(s.indexOf(ch)); }
int WideStrRScan(const QString& s, QChar ch) { return static_cast<int>(s.lastIndexOf(ch)); }

int WidePos(const QString& sub, const QString& s) {
  if (sub.isEmpty()) return 0;
  return static_cast<int>(s.indexOf(sub, 0, Qt::CaseSensitive)) + 1;
}

bool WideSameStr(const QString& a, const QString& b) { return a == b; }
QString WideUpper(const QString& s) { return s.toUpper(); }
QString WideLower(const QString& s) { return s.toLower(); }

QString WideTrim(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && s[b].unicode() < 33) ++b;
  while (e > b && s[e - 1].unicode() < 33) --e;
  return s.mid(b, e - b);
}

QSize WideTextExtent(const QFontMetrics& fm, const QString& text, int count) {
  // A negative count measures nothing, and one beyond the end measures the whole text.
  count = std::clamp<int>(count, 0, static_cast<int>(text.size()));
  return QSize(fm.horizontalAdvance(text, count), fm.height());
}

int FitTextW(const QFontMetrics& fm, const QString& text, int count, int maxWidth, QSize& extent) {
  count = std::clamp<int>(count, 0, static_cast<int>(text.size()));
  // The widest prefix whose width does not exceed the maximum; prefix widths
  // grow with the length, so a bisection finds it.
  int lo = 0, hi = count;
  while (lo < hi) {
    // Rounding up is needed: with lo = 3 and hi = 4, rounding down would try 3 again and never
    // end.
    const int mid = (lo + hi + 1) / 2;
    if (fm.horizontalAdvance(text, mid) <= maxWidth) lo = mid;
    else hi = mid - 1;
  }
  extent = QSize(lo > 0 ? fm.horizontalAdvance(text, lo) : 0, fm.height());
  return lo;
}

void AddTextAndLineBreak(QString& writer, const QString& text) {
  writer += text;
  writer += QStringLiteral("\r\n");
}

// ---------------------------------------------------------------------------
// Code pages

namespace {

bool OwnTable(int codePage) { return codePage == 1250 || codePage == 1251 || codePage == 1252; }

// Qt's name for a code page it may convert (through ICU); nullptr when none.
const char* QtCodecName(int codePage) {
  switch (codePage) {
    case 874: return "windows-874";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 1253: return "windows-1253";
    case 1254: return "windows-1254";
    case 1255: return "windows-1255";
    case 1256: return "windows-1256";
    case 1257: return "windows-1257";
    case 1258: return "windows-1258";
    case 28592: return "ISO-8859-2";
    default: return nullptr;
  }
}

bool IsLeadByte(int codePage, unsigned char b) {
  switch (codePage) {
    case 932: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936:
    case 949:
    case 950: return b >= 0x81 && b <= 0xFE;
    case 1361: return (b >= 0x84 && b <= 0xD3) || (b >= 0xD8 && b <= 0xDE) || (b >= 0xE0 && b <= 0xF9);
    default: return false;
  }
}

}  // namespace

// Never returns less than 1, so a loop that steps by the result always moves on. A broken or
// cut-off sequence counts as one byte: in UTF-8, E2 82 AC gives 3, but E2 82 at the end of the
// text gives 1.
int NextCharLength(int codePage, std::string_view s, size_t pos) {
  if (pos >= s.size()) return 1;
  const auto b = static_cast<unsigned char>(s[pos]);
  const size_t left = s.size() - pos;
  if (codePage == 65001) {
    int need = 1;
    if (b >= 0xC2 && b <= 0xDF) need = 2;
    else if (b >= 0xE0 && b <= 0xEF) need = 3;
    else if (b >= 0xF0 && b <= 0xF4) need = 4;
    if (static_cast<size_t>(need) > left) return 1;
    for (int k = 1; k < need; ++k)
      if ((static_cast<unsigned char>(s[pos + static_cast<size_t>(k)]) & 0xC0) != 0x80) return 1;
    return need;
  }
  // A lead byte standing last has no partner and counts as a single byte.
  if (IsLeadByte(codePage, b) && left >= 2) return 2;
  return 1;
}

QString MultibyteToWide(int codePage, std::string_view s) {
  if (s.empty()) return QString();
  if (codePage == 65001) return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
  if (OwnTable(codePage)) return platform::ToUnicode(s, codePage);
  if (const char* name = QtCodecName(codePage)) {
    QStringDecoder dec(name, QStringConverter::Flag::Stateless);
    // Whether Qt knows the name depends on how it was built, so a missing converter, or an empty
    // result, falls through to code page 1252.
    if (dec.isValid()) {
      QString w = dec.decode(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())));
      if (!w.isEmpty()) return w;
    }
  }
  // The system default code page, and any code page without a converter.
  return platform::ToUnicode(s, 1252);
}

std::string WideToMultibyte(int codePage, const QString& w) {
  if (w.isEmpty()) return std::string();
  if (codePage == 65001) return w.toUtf8().toStdString();
  // Chooses its converter in the same order as MultibyteToWide, so that text goes back through the
  // code page it came from.
  if (OwnTable(codePage)) return platform::FromUnicode(w, codePage);
  if (const char* name = QtCodecName(codePage)) {
    QStringEncoder enc(name, QStringConverter::Flag::Stateless);
    if (enc.isValid()) {
      QByteArray b = enc.encode(w);
      if (!b.isEmpty()) return b.toStdString();
    }
  }
  return platform::FromUnicode(w, 1252);
}

// ---------------------------------------------------------------------------
// File URLs

void ReplaceChar(char from, char to, std::string& s) { std::replace(s.begin(), s.end(), from, to); }

namespace {
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

void DecodePercentEscapes(std::string& s) {
  // The first "%" of the text is decoded and the search starts again from the
  // beginning, so a decoded "%" is decoded again with what follows it. A "%"
  // that stands first, lacks two hexadecimal digits or would give a NUL byte
  // ends the decoding. Each step shortens the text, so this ends.
  for (;;) {
    const size_t p = s.find('%');
    // Two characters must follow the "%". In "a%2541" the first step gives "a%41" and the second
    // "aA".
    if (p == std::string::npos || p == 0 || p + 2 >= s.size()) return;
    const int hi = HexValue(s[p + 1]), lo = HexValue(s[p + 2]);
    if (hi < 0 || lo < 0) return;
    const int code = hi * 16 + lo;
    if (code == 0) return;
    s.replace(p, 3, 1, static_cast<char>(code));
  }
}

std::string FileUrlToPath(const std::string& url) {
  std::string s = url;
  // Decoding comes first, so that an escaped slash or colon takes part in the tests below.
  DecodePercentEscapes(s);
  if (s.find('/') != std::string::npos) {
    size_t p = FindNoCase(s, "file:///");
    if (p != std::string::npos) {
      // "file:///c|/..." names a drive; "file:///home/..." a path from the
      // root, which keeps its leading separator.
      const bool drive = s.size() >= p + 10 && std::isalpha(static_cast<unsigned char>(s[p + 8])) &&
                         (s[p + 9] == ':' || s[p + 9] == '|');
      s.erase(p, drive ? 8 : 7);
    } else if ((p = FindNoCase(s, "file://")) != std::string::npos) {
      s.erase(p, 7);
    }
    ReplaceChar('|', ':', s);
    ReplaceChar('/', '\\', s);
  }
  return s;
}

std::string UrlToFilePath(const std::string& url, const std::string& base) {
  std::string s = TrimCtl(FileUrlToPath(url));
  // Only a path with a single leading backslash gets the base in front. Names starting with two
  // backslashes, drive paths and relative paths come back unchanged. The test looks for
  // backslashes because FileUrlToPath has already turned the slashes round.
  if (!s.empty() && !base.empty() && s.rfind("\\\\", 0) != 0 && !(s.size() >= 2 && s[1] == ':') && s[0] == '\\')
    return base + s;
  return s;
}
