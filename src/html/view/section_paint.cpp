// Painting a text section's laid-out lines: text in chunks of one font run
// and one selection state, at the positions the shared measurer gives, with
// the selection and print colours, sub- and superscripts, justification,
// inline images, the borders of inline elements and the focus rectangle of
// a focused link; and painting an image object.
#include "html/images/gif_image.h"
#include "html/images/image_loading.h"
#include "html/images/painters.h"
#include "html/view/document.h"
#include "html/view/form_controls.h"
#include "html/view/section.h"

#include "html/view/controls.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

constexpr char16_t NoBreakSpace = 160;

bool IsBlank(char16_t c) { return c == BlankChar || c == NoBreakSpace; }

// The vertical shift of a run's text: superscripts up a third of the font
// height, subscripts down half the descent plus one.
int ScriptOffset(const TFontObj* run, const TTextMetrics& m) {
  if (!run) return 0;
  if (run->SScript == ASuper) return -((m.Height + m.ExternalLeading) / 3);
  if (run->SScript == ASub) return m.Descent / 2 + 1;
  return 0;
}

// The glyphs of a font, kept per font: text is drawn glyph by glyph at the
// measurer's positions, never at Qt's own advances.
// A painter without text antialiasing gets glyphs without it.
const QRawFont& RawFontFor(const TMyFont& font, bool antialias) {
  static std::unordered_map<QString, QRawFont> cache;
  const QString key = antialias ? font.key() : font.key() + QStringLiteral("/mono");
  auto it = cache.find(key);
  if (it == cache.end()) {
    if (cache.size() > 200) cache.clear();
    QFont f = font;
    f.setKerning(false);
    if (!antialias) f.setStyleStrategy(QFont::NoAntialias);
    it = cache.emplace(key, QRawFont::fromFont(f)).first;
  }
  return it->second;
}

// Writes the characters with their left edges at x plus the advances before
// them, baseline at baseY. A character the font has no glyph for is written
// through Qt's font fallback at its place.
void DrawChars(QPainter& p, const TMyFont& font, QStringView text, const int* adv, int x, int baseY) {
  const bool antialias = p.testRenderHint(QPainter::TextAntialiasing);
  const QRawFont& raw = RawFontFor(font, antialias);
  const QList<quint32> glyphs = raw.isValid() ? raw.glyphIndexesForString(text.toString()) : QList<quint32>();
  QList<quint32> ids;
  QList<QPointF> pos;
  ids.reserve(text.size());
  pos.reserve(text.size());
  int cx = x;
  qsizetype g = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode());
    const quint32 glyph = g < glyphs.size() ? glyphs[g] : 0;
    ++g;
    const int a = adv[i] + (pair ? adv[i + 1] : 0);
    if (c >= 32 && !IsBlank(c)) {
      if (glyph != 0) {
        ids.push_back(glyph);
        pos.push_back(QPointF(cx, baseY));
      } else {
        p.save();
        QFont f = font;
        f.setKerning(false);
        if (!antialias) f.setStyleStrategy(QFont::NoAntialias);
        p.setFont(f);
        p.drawText(QPoint(cx, baseY), text.mid(i, pair ? 2 : 1).toString());
        p.restore();
      }
    }
    cx += a;
    if (pair) ++i;
  }
  if (ids.isEmpty()) return;
  QGlyphRun run;
  run.setRawFont(raw);
  run.setGlyphIndexes(ids);
  run.setPositions(pos);
  p.drawGlyphRun(QPointF(0, 0), run);
}

// Underline and strike-out over the run's measured width.
void DrawDecorations(QPainter& p, const TMyFont& font, int x1, int x2, int baseY, const QColor& colour) {
  if (!font.underline() && !font.strikeOut()) return;
  const QFontMetrics fm(font);
  const int lw = std::max(1, fm.lineWidth());
  if (font.underline()) {
    const int y = baseY + std::max(1, fm.underlinePos()) - lw / 2;
    FillGdiRect(p, TGdiRect{x1, y, x2, y + lw}, colour);
  }
  if (font.strikeOut()) {
    const int y = baseY - fm.strikeOutPos() - lw / 2;
    FillGdiRect(p, TGdiRect{x1, y, x2, y + lw}, colour);
  }
}

// A dotted one-pixel frame, the focus mark of links and images.
void DrawFocusRect(QPainter& p, const QRect& r) {
  p.save();
  QPen pen(Qt::black);
  pen.setStyle(Qt::DotLine);
  pen.setWidth(0);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(0, 0, -1, -1));
  p.restore();
}

// The colour text prints in.
TColor PrintTextColour(const TSectionList& doc, TColor c) {
  if (!doc.Printing) return c;
  if (doc.PrintMonoBlack && doc.MonochromePrinter && (ColorToRgb(c) & 0xFFFFFF) != 0xFFFFFF) c = 0;
  if (!doc.PrintTableBackground && (c & 0xE0E0) == 0xE0E0) c = PaletteBit | 0xA0A0A0;
  return c;
}

int Or0(int v) { return v == AutoValue || v == NotSetValue || v < 0 ? 0 : v; }

// The box of a piece of an inline element, drawn behind the text of its
// line: the background, then the four borders outside the rectangle; a
// piece that began on an earlier line has no left border, one that goes
// on has no right border.
void DrawInlineBorder(QPainter& p, const BorderRec& b, int yOff) {
  const TMarginArray& M = b.MargArray;
  const int bl = b.OpenStart ? 0 : Or0(M[BorderLeftWidth]);
  const int br = b.OpenEnd ? 0 : Or0(M[BorderRightWidth]);
  const int bt = Or0(M[BorderTopWidth]), bb = Or0(M[BorderBottomWidth]);
  const TGdiRect inner{b.Left, b.Top - yOff, b.Right, b.Bottom - yOff};
  const TColor bg = M[BackgroundColor];
  if (bg != ColorNone && inner.Width() > 0 && inner.Height() > 0) FillGdiRect(p, inner, ToQColor(bg | PaletteBit));
  const TGdiRect outer{inner.Left - bl, inner.Top - bt, inner.Right + br, inner.Bottom + bb};
  const htColorArray colours = {M[BorderLeftColor], M[BorderTopColor], M[BorderRightColor], M[BorderBottomColor]};
  const auto st = [&](int i, int w) { return static_cast<std::uint8_t>(w > 0 ? Or0(M[i]) : 0); };
  const std::uint32_t styles = PackFourBytes(st(BorderLeftStyle, bl), st(BorderTopStyle, bt), st(BorderRightStyle, br),
                                             st(BorderBottomStyle, bb));
  if (styles != 0) DrawCssBorders(p, outer, inner, colours, styles, bg);
}

// Paints one section's lines.
class SectionPainter {
 public:
  SectionPainter(TSection& s, TSectionList& doc, QPainter& p, IndentManager& im)
      : s_(s), doc_(doc), p_(p), im_(im), m_(doc.Measurer()) {
    selB_ = doc.SelB - s.StartCurs;
    selE_ = doc.SelE - s.StartCurs;
    if (doc.SelE <= doc.SelB) selB_ = selE_ = -1;
    caret_ = doc.ShowDummyCaret && doc.SelE <= doc.SelB ? doc.CaretPos - s.StartCurs : -1;
  }

  int Paint(const QRect& clip, int x);

 private:
  enum class Pass { Collect, Draw };
  // Paints (or, collecting, measures) one line whose text cell lies between
  // textTop and lineBottom on the canvas. Returns the X after the line.
  int PaintLine(LineRec& line, int textTop, int lineBottom, Pass pass);
  void BuildBorders(LineRec& line);
  void NoteText(LineRec& line, int pos, int x, int baseY, const TTextMetrics& tm, int off, const TMyFont& font);
  void NoteObject(LineRec& line, int pos, int left, int right, int top, int bottom);
  // A panel the host shows moves to its place (its widget follows once the
  // paint is over); without a host it is a rectangle with its ALT text.
  void ShowPanel(TPanelObj& panel, int x, int y) {
    if (!panel.Panel.ShowIt) return;
    panel.Place(x, y);
    if (!doc_.PanelHost) panel.PrintPaint(p_, x, y);
  }
  bool IsPieceEdge(const LineRec& line, int pos) const;
  void DrawTextChunk(TFontObj* run, const TMyFont& font, const TTextMetrics& tm, int from, int count, const int* adv,
                     int x, int baseY, bool selected);

  TSection& s_;
  TSectionList& doc_;
  QPainter& p_;
  IndentManager& im_;
  TTextMeasurer& m_;
  int selB_ = -1, selE_ = -1;
  int caret_ = -1;
  std::vector<int> adv_;
};

bool SectionPainter::IsPieceEdge(const LineRec& line, int pos) const {
  const std::vector<BorderRec>* pieces = s_.BordersOf(line);
  if (!pieces) return false;
  for (const BorderRec& b : *pieces)
    if (b.BStart == pos || b.BEnd == pos) return true;
  return false;
}

void SectionPainter::BuildBorders(LineRec& line) {
  line.FirstDraw = false;
  auto& list = doc_.InlineList;
  const int first = s_.StartCurs + line.Start;
  const int last = first + line.Ln;
  std::vector<BorderRec> pieces;
  for (int i = 0; i < static_cast<int>(list.Items.size()); ++i) {
    const int rs = list.StartOf(i, doc_), re = list.EndOf(i, doc_);
    if (!(first < re && last > rs)) continue;
    BorderRec b;
    if (rs >= first) {
      b.BStart = rs - s_.StartCurs;
    } else {
      b.BStart = line.Start;
      b.OpenStart = true;
    }
    if (re <= last) {
      b.BEnd = re - s_.StartCurs;
    } else {
      b.BEnd = line.Start + line.Ln;
      b.OpenEnd = true;
    }
    b.MargArray = list.Items[static_cast<size_t>(i)].MargArray;
    pieces.push_back(b);
  }
  if (pieces.empty()) return;
  auto& all = s_.Rare().LineBorders;
  all.resize(s_.Lines.size());
  all[static_cast<size_t>(&line - s_.Lines.data())] = std::move(pieces);
}

void SectionPainter::NoteText(LineRec& line, int pos, int x, int baseY, const TTextMetrics& tm, int off,
                              const TMyFont& font) {
  std::vector<BorderRec>* pieces = s_.BordersOf(line);
  if (!pieces) return;
  // The run's text cell, in document coordinates: the text's own
  // background fills exactly this, so the top border stays visible above it.
  const int bottom = baseY + tm.Descent + off + doc_.YOff;
  const int top = bottom - tm.Height;
  for (BorderRec& b : *pieces) {
    if (pos == b.BStart) {
      b.Left = x;
      b.Top = top;
      b.Bottom = bottom;
      if (b.MargArray[BackgroundColor] == ColorNone) b.MargArray[BackgroundColor] = font.bgColor;
    } else if (pos > b.BStart && pos < b.BEnd) {
      b.Top = std::min(b.Top, top);
      b.Bottom = std::max(b.Bottom, bottom);
    } else if (pos == b.BEnd && b.Right == 0) {
      b.Right = x;
    }
  }
}

void SectionPainter::NoteObject(LineRec& line, int pos, int left, int right, int top, int bottom) {
  std::vector<BorderRec>* pieces = s_.BordersOf(line);
  if (!pieces) return;
  top += doc_.YOff;
  bottom += doc_.YOff;
  for (BorderRec& b : *pieces) {
    if (pos == b.BStart) {
      b.Left = left;
      b.Top = top;
      b.Bottom = bottom;
      if (b.BEnd == pos + 1) b.Right = right;
    } else if (pos > b.BStart && pos < b.BEnd) {
      b.Top = std::min(b.Top, top);
      b.Bottom = std::max(b.Bottom, bottom);
    } else if (pos == b.BEnd && b.Right == 0) {
      b.Right = left;
    }
  }
}

void SectionPainter::DrawTextChunk(TFontObj* run, const TMyFont& font, const TTextMetrics& tm, int from, int count,
                                   const int* adv, int x, int baseY, bool selected) {
  int width = 0;
  for (int k = 0; k < count; ++k) width += adv[k];
  const TColor fgValue = PrintTextColour(doc_, font.Color);
  const TColor bgValue = font.bgColor;
  QColor fg = ToQColor(fgValue);
  bool opaque = bgValue != ColorNone;
  QColor bg = opaque ? ToQColor(bgValue) : QColor();
  if (selected) {
    opaque = true;
    bg = fg;
    fg = bgValue != ColorNone ? ToQColor(bgValue) : QColor::fromRgb(ColorToRgb(fgValue) ^ 0xFFFFFFu);
  }
  const int cellTop = baseY - (tm.Height - tm.Descent);
  const int cellBottom = baseY + tm.Descent;
  if (!doc_.WritesText(cellTop + doc_.YOff, cellBottom + doc_.YOff)) return;
  if (opaque && width > 0) FillGdiRect(p_, TGdiRect{x, cellTop, x + width, cellBottom}, bg);
  p_.setPen(fg);
  const QStringView text = QStringView(s_.BuffS).mid(from, count);
  DrawChars(p_, font, text, adv, x, baseY);
  DrawDecorations(p_, font, x, x + width, baseY, fg);
  if (run && run->Focused && run->IsLink() && !doc_.Printing) DrawFocusRect(p_, QRect(x, cellTop, width, tm.Height));
  if (caret_ >= from && caret_ < from + count) {
    int cx = x;
    for (int k = 0; k < caret_ - from; ++k) cx += adv[k];
    FillGdiRect(p_, TGdiRect{cx, cellTop, cx + 1, baseY + 2}, fg);
  }
}

int SectionPainter::PaintLine(LineRec& line, int textTop, int lineBottom, Pass pass) {
  const bool draw = pass == Pass::Draw;
  const int start = line.Start;
  const int end = std::min(line.Start + line.Ln, static_cast<int>(s_.BuffS.size()));
  // A blank or forced break ending the line takes its place but is not
  // written.
  int drawEnd = end;
  if (end > start && (s_.BuffS[end - 1] == BlankChar || s_.BuffS[end - 1] == BreakChar)) --drawEnd;
  const int baseY = lineBottom - line.Descent;
  const bool justified = line.Spaces > 0 && line.Extra > 0;
  int blanks = 0;
  int x = line.DrawX;
  static const TMyFont kNoFont;
  int i = start;
  while (i < end) {
    int runIndex = 0;
    TFontObj* run = s_.Fonts.GetFontObjAt(i, runIndex);
    const TMyFont& font = run && run->TheFont ? *run->TheFont : kNoFont;
    const TTextMetrics tm = m_.Metrics(font);
    const char16_t c = s_.BuffS[i].unicode();
    if (c == ImageChar) {
      TFloatingObj* obj = s_.Images().FindImage(i);
      if (obj && obj->Floats()) {
        // Drawn over the text once the whole document is painted, at the
        // place layout gave it.
        if (draw) {
          if (auto* img = dynamic_cast<TImageObj*>(obj))
            doc_.DrawList.push_back(TImageRec{img, im_.LfEdge + obj->DrawX, obj->DrawYY - doc_.YOff, 0, run});
          else if (auto* panel = dynamic_cast<TPanelObj*>(obj))
            ShowPanel(*panel, im_.LfEdge + obj->DrawX, obj->DrawYY - doc_.YOff);
        }
      } else if (obj) {
        const int left = x + obj->HSpaceL;
        if (auto* img = dynamic_cast<TImageObj*>(obj)) {
          const int top = img->PlacedTop(textTop, baseY, tm.Height, tm.Descent, doc_.YOff);
          if (draw) {
            img->Paint(p_, doc_, left, textTop, baseY, run);
          } else {
            NoteObject(line, i, left, left + obj->ObjWidth, top, top + obj->ObjHeight);
          }
        } else if (auto* panel = dynamic_cast<TPanelObj*>(obj)) {
          // A panel stands on the baseline, or at the line's top or middle
          // as its ALIGN says.
          int top = baseY - obj->ObjHeight - obj->VSpaceB;
          if (obj->ObjAlign == ATop) top = textTop + obj->VSpaceT;
          else if (obj->ObjAlign == AMiddle)
            top = baseY + tm.Descent - tm.Height / 2 - (obj->ObjHeight - obj->VSpaceT + obj->VSpaceB) / 2;
          if (draw) ShowPanel(*panel, left, top);
          else NoteObject(line, i, left, left + obj->ObjWidth, top, top + obj->ObjHeight);
        }
        x += obj->HSpaceL + obj->ObjWidth + obj->HSpaceR;
      }
      ++i;
      continue;
    }
    if (c == FormControlChar) {
      // On screen the control's window goes here once the paint is over
      // (the document places it); printing draws the control itself.
      if (TFormControlObj* fc = s_.FormControls().FindControl(i); fc && fc->HasWindow) {
        const int left = x + fc->HSpaceL;
        const int h = fc->Height();
        int top = lineBottom - h;
        switch (fc->VertAlign) {
          case ATop: top = textTop - line.SpaceBefore; break;
          case AMiddle: top = lineBottom - (line.LineHt + h) / 2; break;
          case ABaseline: top = lineBottom - h - line.Descent; break;
          default: break;
        }
        if (!draw) {
          NoteObject(line, i, left, left + fc->Width(), top, top + h);
        } else if (doc_.PrintCopy || doc_.Printing) {
          fc->PrintPaint(p_, left, top);
        } else {
          if (fc->Bounds.topLeft() != QPoint(left, top) || !fc->Shown) doc_.ControlsNeedPlacing = true;
          fc->Bounds.moveTo(left, top);
          fc->Shown = true;
          // Asked to, a control without a window draws its own picture.
          if (!fc->Widget && doc_.PaintControlPictures) fc->PrintPaint(p_, left, top);
          if (fc->Focused && dynamic_cast<TCheckBoxFormControlObj*>(fc))
            DrawFocusRect(p_, QRect(left - 3, top - 3, fc->Width() + 6, h + 6));
        }
        x += fc->HSpaceL + fc->Width() + fc->HSpaceR;
      }
      ++i;
      continue;
    }
    // The chunk: one font run, no object, one selection state, and no piece
    // of an inline element beginning or ending inside it.
    const int stop = std::min(end, i + std::max(1, s_.Fonts.GetFontCountAt(i, end)));
    const bool selected = i >= selB_ && i < selE_;
    int j = i + 1;
    while (j < stop) {
      const char16_t cj = s_.BuffS[j].unicode();
      if (cj == ImageChar || cj == FormControlChar) break;
      if ((j >= selB_ && j < selE_) != selected) break;
      if (IsPieceEdge(line, j)) break;
      ++j;
    }
    const int off = ScriptOffset(run, tm);
    if (!draw) NoteText(line, i, x, baseY, tm, off, font);
    adv_.resize(static_cast<size_t>(j - i));
    m_.Advances(
        font,
        std::u16string_view(reinterpret_cast<const char16_t*>(s_.BuffS.constData()) + i, static_cast<size_t>(j - i)),
        adv_.data());
    if (justified)
      for (int k = i; k < j; ++k)
        if (IsBlank(s_.BuffS[k].unicode()) && k < end - 1)
          adv_[static_cast<size_t>(k - i)] += JustifyShare(line, blanks++);
    if (draw && i < drawEnd)
      DrawTextChunk(run, font, tm, i, std::min(j, drawEnd) - i, adv_.data(), x, baseY + off, selected);
    for (int a : adv_) x += a;
    i = j;
  }
  if (std::vector<BorderRec>* pieces = s_.BordersOf(line))
    for (BorderRec& b : *pieces)
      if (b.OpenEnd || b.Right == 0) b.Right = x;
  return x;
}

int SectionPainter::Paint(const QRect& clip, int x) {
  const int yOff = doc_.YOff;
  const int clipTop = clip.top(), clipBottom = clip.bottom() + 1;
  int y = s_.ContentTop;  // document coordinates
  for (LineRec& line : s_.Lines) {
    const int lineTotal = line.SpaceBefore + line.LineHt + line.SpaceAfter;
    const int textTop = y + line.SpaceBefore - yOff;
    line.DrawX = x + s_.LayoutX + line.LineIndent;
    line.DrawY = textTop;
    if (doc_.Printing && y + lineTotal > doc_.PageBottom && lineTotal <= doc_.PageBottom - doc_.PageTop &&
        !doc_.PrintSplitLines) {
      // Starts the next page instead.
      doc_.MovePageBottom(y);
      break;
    }
    const int reach = std::max(lineTotal, line.DrawHeight);
    if (line.Ln == 0 || y - yOff >= clipBottom || y + reach - yOff <= clipTop) {
      y += lineTotal;
      continue;
    }
    const int lineBottom = textTop + line.LineHt;
    if (line.FirstDraw) {
      BuildBorders(line);
      if (s_.BordersOf(line)) PaintLine(line, textTop, lineBottom, Pass::Collect);
    }
    if (const std::vector<BorderRec>* pieces = s_.BordersOf(line))
      for (const BorderRec& b : *pieces) DrawInlineBorder(p_, b, yOff);
    PaintLine(line, textTop, lineBottom, Pass::Draw);
    if (doc_.Printing) doc_.PageEmpty = false;
    y += lineTotal;
  }
  return s_.ContentTop + s_.SectionHeight;
}

// The error picture with its mask made transparent.
const QImage& MaskedErrorBitmap() {
  static QImage masked;
  static qint64 madeFrom = -1;
  const QImage& bmp = ErrorBitmap();
  if (bmp.isNull()) return bmp;
  if (madeFrom != bmp.cacheKey()) {
    masked = bmp.convertToFormat(QImage::Format_ARGB32);
    const QImage& mask = ErrorBitmapMask();
    if (mask.size() == masked.size())
      for (int yy = 0; yy < masked.height(); ++yy)
        for (int xx = 0; xx < masked.width(); ++xx)
          if (qGray(mask.pixel(xx, yy)) > 127) masked.setPixel(xx, yy, 0);
    madeFrom = bmp.cacheKey();
  }
  return masked;
}

}  // namespace

int JustifyShare(const LineRec& line, int k) {
  if (line.Spaces <= 0 || line.Extra <= 0 || k < 0 || k >= line.Spaces) return 0;
  return line.Extra / line.Spaces + (k < line.Extra % line.Spaces ? 1 : 0);
}

int TSection::Paint(QPainter& p, const QRect& clip, IndentManager& im, int x, int, int) {
  const int bottom = ContentTop + SectionHeight;
  if (!Document || Len <= 0 || Lines.empty()) return bottom;
  const int yOff = Document->YOff;
  if (DrawTop - yOff > clip.bottom() || std::max(DrawBot, bottom) - yOff <= clip.top()) return bottom;
  PaintedLeftEdge = im.LfEdge;
  LeftEdgePainted = true;
  p.save();
  SectionPainter painter(*this, *Document, p, im);
  painter.Paint(clip, x);
  p.restore();
  return bottom;
}

// ---------------------------------------------------------------------------
// Images

int TImageObj::PlacedTop(int topY, int baseY, int fontHeight, int fontDescent, int yOff) const {
  switch (ObjAlign) {
    case ATop:
    case ALeft:
    case ARight: return topY + VSpaceT;
    case AMiddle: return baseY + fontDescent - fontHeight / 2 - (ObjHeight - VSpaceT + VSpaceB) / 2;
    case ABaseline:
    case ABottom: return baseY - ObjHeight - VSpaceB;
    default: return DrawYY - yOff;
  }
}

void TImageObj::Paint(QPainter& p, TSectionList& doc, int x, int topY, int baseY, TFontObj* font) {
  const TTextMetrics tm = font && font->TheFont ? doc.Measurer().Metrics(*font->TheFont) : TTextMetrics{};
  const int top = PlacedTop(topY, baseY, tm.Height, tm.Descent, doc.YOff);
  const bool inLink = font && font->IsLink();
  const int border = inLink && !NoBorder ? 1 : 0;
  // A floating image keeps the place layout gave it.
  if (!Floats()) {
    DrawX = x + border;
    DrawYY = top + doc.YOff + border;
  }
  const QRect box(x, top, ObjWidth, ObjHeight);
  const QRect picture(x + border, top + border, ImageWidth, ImageHeight);
  const bool altBox = !doc.ShowImages || ErrorImage || Picture.isNull();
  const QColor linkColour = font && font->TheFont ? ToQColor(font->TheFont->Color) : QColor(Qt::black);
  p.save();
  if (!altBox) {
    MarkShown();  // the animation timer steps only pictures a paint showed
    QImage frame = DrawnPicture();
    if (Active && FrameCount > 1 && CurrentFrame > 1) {
      // The hover or pressed frame of an ACTIVE picture.
      TTransparency transp = NotTransp;
      QImage mask;
      bool fromCache = false;
      if (TImageObject* cached = doc.FetchImage(Source, transp, mask, fromCache); cached && cached->IsGif()) {
        auto copy = TGIFImage::CreateCopy(*cached->Gif);
        copy->SetCurrentFrame(CurrentFrame);
        copy->Draw(p, picture.x(), picture.y(), picture.width(), picture.height());
        frame = QImage();
      }
    }
    if (!frame.isNull() && !Mask.isNull() && Mask.size() == frame.size()) {
      // A picture with a transparent colour shows what lies below it there.
      if (doc.Printing)
        PrintBitmapClipped(p, picture.x(), picture.y(), picture.width(), picture.height(), frame, Mask, 0,
                           frame.height());
      else DrawImageWithMask(p, frame, Mask, picture.x(), picture.y(), picture.width(), picture.height());
    } else if (!frame.isNull()) {
      p.drawImage(picture, frame);
    }
  } else {
    // The alternative box: a small picture saying "missing" or "not yet",
    // the alt text beside it, a frame round it.
    p.save();
    p.setClipRect(picture, Qt::IntersectClip);
    if (ImageWidth >= 24 && ImageHeight >= 24) {
      const QImage& icon = ErrorImage && !Delayed && doc.ShowImages ? MaskedErrorBitmap() : WaitBitmap();
      if (!icon.isNull()) p.drawImage(QPoint(picture.x() + 4, picture.y() + 4), icon);
    }
    if (!Alt.empty()) {
      p.setFont(AltFont());
      p.setPen(inLink ? linkColour : (font && font->TheFont ? ToQColor(font->TheFont->Color) : QColor(Qt::black)));
      const QRect textRect(picture.x() + 24, picture.y() + 4, std::max(0, picture.width() - 24),
                           std::max(0, picture.height() - 4));
      p.setClipRect(textRect, Qt::IntersectClip);
      const int codePage = CodePageOfCharset(font && font->TheFont ? font->TheFont->Charset : 0);
      p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, MultibyteToWide(codePage, Alt));
    }
    p.restore();
    if (!inLink) {
      TRaisedRectDocument rd;
      rd.Printing = doc.Printing;
      rd.Background = doc.Background;
      rd.PrintMonochrome = doc.PrintMonoBlack;
      rd.MonochromePrinter = doc.MonochromePrinter;
      DrawRaisedRect(rd, p, picture.x(), picture.y(), picture.x() + picture.width(), picture.y() + picture.height(),
                     false, 1);
    }
  }
  if (border) {
    p.setPen(linkColour);
    p.setBrush(Qt::NoBrush);
    p.drawRect(box.adjusted(0, 0, -1, -1));
  }
  if (inLink && font->Focused && !doc.Printing) DrawFocusRect(p, box);
  p.restore();
}
