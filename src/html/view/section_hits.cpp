// What lies where in a laid-out text section: links, titles and images at a
// point, the character position at a point and the point of a position, the
// searches, the conversions between document and source positions, and the
// selected text.
#include "html/view/document.h"
#include "html/view/hit_cache.h"
#include "html/view/section.h"

#include <algorithm>

namespace {

// The character count that fits a width on a line, measured last by a hit
// test. Mouse moves ask for the same line and width again and again.
hitcache::TCharCountCache countCache;

int LineHeightOf(const LineRec& line) { return line.SpaceBefore + line.LineHt + line.SpaceAfter; }

// How many of the advances fit into `width` (added up, not above it).
int FitAdvances(const std::vector<int>& adv, int width) {
  int sum = 0, n = 0;
  for (int a : adv) {
    if (sum + a > width) break;
    sum += a;
    ++n;
  }
  return n;
}

int SumAdvances(const std::vector<int>& adv, int count) {
  int sum = 0;
  for (int i = 0; i < count && i < static_cast<int>(adv.size()); ++i) sum += adv[static_cast<size_t>(i)];
  return sum;
}

// The image or panel whose picture (inside a link border) holds the point,
// with the point inside it. An inline object's place is where the last
// paint put its picture; a float's is where layout placed its box, X from
// the left edge of the indent manager's last paint.
TFloatingObj* ObjectUnder(const TImageObjList& images, int leftEdge, int x, int y, int& xInside, int& yInside) {
  for (int i = 0; i < images.Count(); ++i) {
    TFloatingObj* obj = images[i];
    int border = 0;
    if (auto* img = dynamic_cast<TImageObj*>(obj); img && img->ImageWidth > 0 && obj->ObjWidth > img->ImageWidth)
      border = (obj->ObjWidth - img->ImageWidth) / 2;
    int left = obj->DrawX, top = obj->DrawYY;
    if (obj->Floats()) {
      left += leftEdge + border;
      top += border;
    }
    const int w = obj->ObjWidth - 2 * border, h = obj->ObjHeight - 2 * border;
    if (x >= left && x < left + w && y >= top && y < top + h) {
      xInside = x - left;
      yInside = y - top;
      return obj;
    }
  }
  return nullptr;
}

// Lower case one 16-bit unit for one, so positions in the folded text are
// positions in the section.
QString Folded(const QString& s, bool matchCase) {
  if (matchCase) return s;
  QString out = s;
  for (QChar& c : out) c = c.toLower();
  return out;
}

}  // namespace

int TSection::LeftEdge() const {
  if (LeftEdgePainted) return PaintedLeftEdge;
  return Document ? Document->OwnIndent.LfEdge : 0;
}

std::vector<int> TSection::LineAdvances(int lineIndex) {
  const LineRec& line = Lines[static_cast<size_t>(lineIndex)];
  const int start = std::clamp(line.Start, 0, Len);
  const int count = std::clamp(line.Ln, 0, Len - start);
  std::vector<int> adv(static_cast<size_t>(count), 0);
  if (count == 0) return adv;
  TTextMeasurer* measurer = Document ? &Document->Measurer() : nullptr;
  const char16_t* text = reinterpret_cast<const char16_t*>(BuffS.constData());
  for (int i = start; i < start + count;) {
    const int run = std::max(1, std::min(Fonts.GetFontCountAt(i, Len), start + count - i));
    const TMyFont* font = Fonts.GetFontAt(i);
    if (font && measurer)
      measurer->Advances(*font, std::u16string_view(text + i, static_cast<size_t>(run)),
                         &adv[static_cast<size_t>(i - start)]);
    i += run;
  }
  int blank = 0;
  const bool justified = line.Spaces > 0 && line.Extra > 0;
  for (int i = 0; i < count; ++i) {
    const char16_t c = text[start + i];
    int& a = adv[static_cast<size_t>(i)];
    if (c == ImageChar) {
      const TFloatingObj* obj = Images().FindImage(start + i);
      a = obj && !obj->Floats() ? obj->HSpaceL + obj->ObjWidth + obj->HSpaceR : 0;
    } else if (c == FormControlChar) {
      // The control's window with its spaces, as layout and paint give it.
      int left = 0, right = 0;
      const int w = FormControls().GetWidthAt(start + i, left, right);
      a = w < 0 ? 0 : left + w + right;
    } else if (c == BreakChar) {
      a = 0;
    } else if (justified && i < count - 1 && (c == BlankChar || c == 160) && blank < line.Spaces) {
      a += JustifyShare(line, blank++);
    }
  }
  return adv;
}

int TSection::GetUrlAt(int x, int y, std::unique_ptr<TUrlTarget>& url, TFormControlObj*& control, std::string& title) {
  int xIn = 0, yIn = 0;
  if (TFloatingObj* obj = ObjectUnder(Images(), LeftEdge(), x, y, xIn, yIn)) {
    int result = 0;
    const std::string& text = !obj->Title.empty() ? obj->Title : obj->Alt;
    if (!text.empty()) {
      title = text;
      result |= HitTitle;
    }
    auto* img = dynamic_cast<TImageObj*>(obj);
    if (!img) return result;
    if (img->FormControl) {
      control = img->FormControl;
      return result | HitControl;
    }
    if (Document) Document->HoverImage = img;
    if (TMapItem* map = !img->MapName.empty() && Document ? Document->FindMap(img->MapName) : nullptr) {
      std::string areaTitle;
      if (map->GetURL(xIn, yIn, url, areaTitle)) result |= HitLink;
      if (!areaTitle.empty()) {
        title = areaTitle;
        result |= HitTitle;
      }
      return result;
    }
    int index = 0;
    TFontObj* run = Fonts.GetFontObjAt(img->Pos, index);
    if (run && run->IsLink()) {
      url = std::make_unique<TUrlTarget>();
      url->Copy(run->UrlTarget());
      if (img->IsMap) url->Url += "?" + std::to_string(xIn) + "," + std::to_string(yIn);
      if (Document) Document->HoverLink = run;
      result |= HitLink;
    }
    return result;
  }

  // Text: the line whose range holds Y, the character under X.
  if (Len == 0 || y < ContentTop) return 0;
  int top = ContentTop;
  for (int li = 0; li < static_cast<int>(Lines.size()); ++li) {
    const LineRec& line = Lines[static_cast<size_t>(li)];
    const int h = LineHeightOf(line);
    if (y >= top + h) {
      top += h;
      continue;
    }
    if (x < line.DrawX || line.Ln <= 0) return 0;
    const hitcache::TCharCountKey key{this, li, Document ? Document->LayoutSerial : 0, line.Start, x - line.DrawX};
    int count;
    if (std::optional<int> known = countCache.Find(key)) {
      count = *known;
    } else {
      count = FitAdvances(LineAdvances(li), x - line.DrawX);
      countCache.Store(key, count);
    }
    const int pos = line.Start + count;
    if (count >= line.Ln || pos >= Len) return 0;
    // Over an object's place: its picture or window answers, not the text.
    if (BuffS.at(pos).unicode() == ImageChar || BuffS.at(pos).unicode() == FormControlChar) return 0;
    int index = 0;
    TFontObj* run = Fonts.GetFontObjAt(pos, index);
    if (!run) return 0;
    int result = 0;
    if (run->IsLink()) {
      url = std::make_unique<TUrlTarget>();
      url->Copy(run->UrlTarget());
      if (Document) Document->HoverLink = run;
      result |= HitLink;
    }
    if (!run->Title().empty()) {
      title = run->Title();
      result |= HitTitle;
    }
    return result;
  }
  return 0;
}

TFloatingObj* TSection::ObjectAt(int x, int y, int& xInside, int& yInside) {
  return ObjectUnder(Images(), LeftEdge(), x, y, xInside, yInside);
}

int TSection::CharIndexAtXY(int x, int y, bool& onText, int& lineHeight, int& lineTop, int& charX) {
  onText = false;
  if (y < ContentTop || Len == 0) return -1;
  int top = ContentTop;
  for (int li = 0; li < static_cast<int>(Lines.size()); ++li) {
    const LineRec& line = Lines[static_cast<size_t>(li)];
    const int h = LineHeightOf(line);
    if (top + h <= y) {
      top += h;
      continue;
    }
    onText = x >= line.DrawX && x < line.DrawX + line.DrawWidth;
    lineHeight = h;
    lineTop = top;
    if (x < line.DrawX) {
      onText = false;
      charX = line.DrawX;
      return StartCurs + line.Start;
    }
    const std::vector<int> adv = LineAdvances(li);
    const hitcache::TCharCountKey key{this, li, Document ? Document->LayoutSerial : 0, line.Start, x - line.DrawX};
    int count;
    if (std::optional<int> known = countCache.Find(key)) {
      count = *known;
    } else {
      count = FitAdvances(adv, x - line.DrawX);
      countCache.Store(key, count);
    }
    charX = line.DrawX + SumAdvances(adv, count);
    const int n = static_cast<int>(adv.size());
    if (count < n && charX + adv[static_cast<size_t>(count)] / 2 < x) {
      charX += adv[static_cast<size_t>(count)];
      ++count;
    }
    if (count >= n) onText = false;
    return StartCurs + line.Start + count;
  }
  return -1;
}

bool TSection::CharPosToXY(int pos, int& x, int& y) {
  const int rel = pos - StartCurs;
  if (rel < 0 || rel >= Len) return false;
  int top = ContentTop;
  for (int li = 0; li < static_cast<int>(Lines.size()); ++li) {
    const LineRec& line = Lines[static_cast<size_t>(li)];
    const bool last = li + 1 == static_cast<int>(Lines.size());
    if (rel < line.Start + line.Ln || last) {
      x = line.DrawX + SumAdvances(LineAdvances(li), rel - line.Start);
      y = top;
      return true;
    }
    top += LineHeightOf(line);
  }
  return false;
}

bool TSection::CharAt(int pos, char16_t& ch, TSectionBase*& item) {
  const int rel = pos - StartCurs;
  if (rel < 0 || rel >= Len) return false;
  ch = BuffS.at(rel).unicode();
  item = this;
  return true;
}

int TSection::SearchForward(const QString& text, int from, bool matchCase) {
  if (Len == 0 || text.isEmpty() || from >= StartCurs + Len) return -1;
  const int i = Folded(BuffS, matchCase).indexOf(Folded(text, matchCase), std::max(from - StartCurs, 0));
  return i < 0 ? -1 : StartCurs + i;
}

int TSection::SearchBackward(const QString& text, int before, bool matchCase) {
  if (Len == 0 || text.isEmpty() || before < StartCurs) return -1;
  const int upTo = std::min(before - StartCurs, Len);
  if (text.size() > upTo) return -1;
  // Only matches that end before the position: search the text up to it.
  const int i = Folded(BuffS.left(upTo), matchCase).lastIndexOf(Folded(text, matchCase));
  return i < 0 ? -1 : StartCurs + i;
}

int TSection::SourcePosOf(int docPos) {
  const int rel = docPos - StartCurs;
  if (Len == 0 || rel < 0 || rel >= Len) return -1;
  const IndexObj* found = nullptr;
  for (const IndexObj& run : SIndexList) {
    if (run.Pos > rel) break;
    found = &run;
  }
  return found ? found->Index + (rel - found->Pos) : -1;
}

void TSection::CollectSelectedText(TSelectionCollector& out) {
  if (!Document) return;
  const int selB = Document->SelB - StartCurs, selE = Document->SelE - StartCurs;
  if (selE <= selB || selE <= 0 || selB >= Len) return;
  // Placeholders of images and controls carry no text.
  auto piece = [&](int a, int b) {
    QString t;
    for (int i = a; i < b; ++i)
      if (BuffS.at(i).unicode() >= 32) t += BuffS.at(i);
    return t;
  };
  if (Lines.empty()) {
    const int a = std::max(selB, 0), b = std::min(selE, Len);
    if (a < b) out.AddText(piece(a, b));
  }
  for (const LineRec& line : Lines) {
    const int a = std::max(selB, line.Start), b = std::min({selE, line.Start + line.Ln, Len});
    if (a < b) out.AddText(piece(a, b));
  }
  if (selE > Len) out.AddTextAndLineBreak(QString());
}
