/*
 * Turns the bytes of a BMP, PNG or JPEG into a QImage ready for the screen, with a one-bit mask
 * where parts are transparent, and paints such pairs. The stream and file loaders both end in
 * LoadImageBytes, which finds the kind, decodes, builds the mask and only then fits the colours to
 * the screen. MaskWhere makes the masks, and ApplyMask or a clip region uses them when painting.
 * The placeholder pictures live in one shared state, filled by the first InitImageUnit and emptied
 * by the last FinishImageUnit, so that pair must enclose their use.
 */
#include "html/images/image_loading.h"

#include "html/base/html_utils.h"
#include "html/images/colour_reduction.h"
#include "html/images/png_image.h"
#include "platform/picture.h"
#include "platform/textfile.h"

#include <QBitmap>
#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The top byte is the alpha, kept at 0xFF because Format_RGB32 expects opaque pixels.
constexpr QRgb kBlack = 0xFF000000u;

// PNG stores chunk lengths with the highest byte first, whatever the byte order of the machine.
uint32_t ReadBE32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The leftmost pixel sits in the highest bit, as in Format_Mono. For x = 10 this reads byte 1 with
// the bit 0x80 >> 2 = 0x20.
inline bool MaskBit(const uchar* line, int x) { return line[x >> 3] & (0x80 >> (x & 7)); }

// Mask bits for one row: bit 7 of each byte is the leftmost pixel.
template <class IsClear>
void MaskRow(uchar* dst, int width, IsClear isClear) {
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    uchar byte = 0;
    for (int k = 0; k < 8; ++k) byte = uchar((byte << 1) | (isClear(x + k) ? 1 : 0));
    *dst++ = byte;
  }
  // A width that is no multiple of 8 ends in a partly used byte, padded with zeros. At width 10
  // the last byte holds pixels 8 and 9 in its two top bits. The width test comes before isClear,
  // so no pixel past the row is read.
  if (x < width) {
    uchar byte = 0;
    for (int k = 0; k < 8; ++k) byte = uchar((byte << 1) | (x + k < width && isClear(x + k) ? 1 : 0));
    *dst = byte;
  }
}

// The mask of the pixels for which `transparent` says so, by palette index
// for a palette picture and by colour for any other.
template <class Pred>
QImage MaskWhere(const QImage& bitmap, Pred transparent) {
  const int w = bitmap.width(), h = bitmap.height();
  QImage mask(w, h, QImage::Format_Mono);
  if (mask.isNull()) return mask;
  // Bit 1 is white and means transparent, which is what Blacken and MakeImageMask's callers rely
  // on.
  mask.setColorTable({kBlack, 0xFFFFFFFFu});
  uchar* maskBits = mask.bits();
  const qsizetype maskStride = mask.bytesPerLine();
  if (bitmap.format() == QImage::Format_Indexed8) {
    const QList<QRgb> table = bitmap.colorTable();
    // The predicate runs once per palette entry, not once per pixel. Entries past the end of the
    // colour table stay false, so pixels with such an index count as opaque.
    bool clear[256] = {};
    for (int i = 0; i < table.size() && i < 256; ++i) clear[i] = transparent(table[i] & 0xFFFFFFu);
    const uchar* src = bitmap.constBits();
    const qsizetype stride = bitmap.bytesPerLine();
    for (int y = 0; y < h; ++y, src += stride, maskBits += maskStride)
      MaskRow(maskBits, w, [&](int x) { return clear[src[x]]; });
    return mask;
  }
  // The loop below reads whole QRgb values, so other formats are converted first. The alpha byte
  // is cut off before the test, and predicates therefore compare 24-bit colours.
  const QImage rgb = bitmap.format() == QImage::Format_RGB32 || bitmap.format() == QImage::Format_ARGB32
                         ? bitmap
                         : bitmap.convertToFormat(QImage::Format_RGB32);
  const uchar* src = rgb.constBits();
  const qsizetype stride = rgb.bytesPerLine();
  for (int y = 0; y < h; ++y, src += stride, maskBits += maskStride) {
    const auto* px = reinterpret_cast<const QRgb*>(src);
    MaskRow(maskBits, w, [&](int x) { return transparent(px[x] & 0xFFFFFFu); });
  }
  return mask;
}

// The picture in 32 bits with the mask's pixels black.
QImage Blacken(const QImage& bitmap, const QImage& mask) {
  // The mask must exist and be as large as the bitmap: both branches walk the rows of the two
  // together without checking sizes.
  if (bitmap.format() == QImage::Format_Indexed8) {
    // One pass through the palette: the colours of transparent pixels are
    // black in the mask anyway, so only the mask decides.
    const int w = bitmap.width(), h = bitmap.height();
    QImage out(w, h, QImage::Format_RGB32);
    if (out.isNull()) return out;
    QRgb table[256];
    const QList<QRgb> colours = bitmap.colorTable();
    // All 256 slots are filled, so any byte in the picture can index the table. An index with no
    // colour gives black.
    for (int i = 0; i < 256; ++i) table[i] = i < colours.size() ? colours[i] | kBlack : kBlack;
    const uchar* src = bitmap.constBits();
    const qsizetype stride = bitmap.bytesPerLine();
    uchar* dst = out.bits();
    const qsizetype outStride = out.bytesPerLine();
    const uchar* m = mask.constBits();
    const qsizetype maskStride = mask.bytesPerLine();
    for (int y = 0; y < h; ++y, src += stride, dst += outStride, m += maskStride) {
      auto* px = reinterpret_cast<QRgb*>(dst);
      for (int x = 0; x < w; ++x) px[x] = MaskBit(m, x) ? kBlack : table[src[x]];
    }
    return out;
  }
  QImage out = bitmap.convertToFormat(QImage::Format_RGB32);
  const int w = out.width(), h = out.height();
  // The conversion may share its pixels with the source when the format already fits. The
  // non-const bits() detaches the copy, so the caller's bitmap keeps its colours.
  uchar* dst = out.bits();
  const qsizetype stride = out.bytesPerLine();
  const uchar* m = mask.constBits();
  const qsizetype maskStride = mask.bytesPerLine();
  for (int y = 0; y < h; ++y, dst += stride, m += maskStride) {
    auto* px = reinterpret_cast<QRgb*>(dst);
    for (int x = 0; x < w; ++x)
      if (MaskBit(m, x)) px[x] = kBlack;
  }
  return out;
}

QRgb TColorToRgb(TColor c) {
  // TColor has red in the lowest byte and QRgb has blue there, so the outer two bytes change
  // places: 0x0000FF becomes 0xFF0000. The alpha stays 0, which suits the 24-bit comparisons in
  // MaskWhere.
  const auto u = static_cast<uint32_t>(c);
  return ((u & 0xFF) << 16) | (u & 0xFF00) | ((u >> 16) & 0xFF);
}

QImage DecodePng(const void* data, size_t size) {
  TPNGImage png;
  png.LoadFromMemory(data, size);
  return png.Bitmap();
}

// The PNG decoder as the platform's picture loader takes it.
QImage DecodePngForPlatform(const unsigned char* data, size_t size, std::string* error) {
  // No exception may leave this callback; a failure is reported as a null image, with the text
  // stored only when the caller gave a place for it.
  try {
    return DecodePng(data, size);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
  } catch (...) {
    if (error) *error = "PNG: cannot decode";
  }
  return QImage();
}

// ------------------------------------------------------------ the unit

struct UnitState {
  // Starts not yet matched by a finish; the pictures exist while this is above 0.
  int starts = 0;
  QImage wait, error, errorMask;
  QBuffer waitStream;
};

UnitState& Unit() {
  // Built at the first call, so the state does not depend on the order in which static objects of
  // the program are initialised.
  static UnitState state;
  return state;
}

// A grey frame with a small clock face.
QImage DrawWaitBitmap() {
  QImage img(24, 24, QImage::Format_RGB32);
  img.fill(0xFFC0C0C0u);
  QPainter p(&img);
  p.setPen(QColor(0x80, 0x80, 0x80));
  // A one-pixel outline reaches one pixel beyond the given size, so 23 here covers columns and
  // rows 0 to 23 of the 24-pixel image.
  p.drawRect(0, 0, 23, 23);
  p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
  p.setBrush(Qt::white);
  p.drawEllipse(5, 5, 13, 13);
  p.drawLine(12, 11, 12, 7);
  p.drawLine(12, 11, 15, 11);
  return img;
}

// A torn page with a red cross; the mask leaves the page's outline only.
void DrawErrorBitmap(QImage& image, QImage& mask) {
  const QPolygon page({QPoint(2, 1), QPoint(14, 1), QPoint(19, 6), QPoint(19, 20), QPoint(2, 20)});
  image = QImage(22, 22, QImage::Format_RGB32);
  image.fill(kBlack);
  {
    QPainter p(&image);
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.setBrush(Qt::white);
    p.drawPolygon(page);
    p.setPen(QPen(QColor(0xD0, 0x20, 0x20), 2));
    p.drawLine(6, 8, 15, 17);
    p.drawLine(15, 8, 6, 17);
  }
  // The page itself is white, so a mask taken from the picture by colour would make its inside
  // transparent. The same polygon is therefore drawn again in solid black on white, and only the
  // white surroundings become transparent.
  QImage shape(22, 22, QImage::Format_RGB32);
  shape.fill(0xFFFFFFFFu);
  {
    QPainter p(&shape);
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    p.drawPolygon(page);
  }
  mask = MaskWhere(shape, [](QRgb c) { return c == 0xFFFFFFu; });
  image = Blacken(image, mask);
}

// An arrow cursor pointing up, down or both ways, black with a white rim.
QCursor ArrowCursor(bool up, bool down) {
  QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainterPath path;
  // Each arrow is a closed outline around the axis x = 16: tipY is the point, baseY the wide end
  // of the head and stemY the far end of the stem.
  auto arrow = [&path](int tipY, int baseY, int stemY) {
    path.addPolygon(QPolygonF({QPointF(16, tipY), QPointF(23, baseY), QPointF(18, baseY), QPointF(18, stemY),
                               QPointF(14, stemY), QPointF(14, baseY), QPointF(9, baseY), QPointF(16, tipY)}));
  };
  // With both arrows the stems stop near the middle, at 16 and 15; a single arrow has a longer
  // stem, to 24 or 7.
  if (up) arrow(2, 10, down ? 16 : 24);
  if (down) arrow(29, 21, up ? 15 : 7);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::black);
    p.drawPath(path.simplified());
  }
  // The hot spot lies on the arrow's tip: row 2 whenever there is an upper arrow, also in the
  // two-way cursor, else row 29.
  return QCursor(QPixmap::fromImage(img), 16, up ? 2 : 29);
}

}  // namespace

// ------------------------------------------------------------ kinds

TImageType GetImageKind(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  if (!p) return NoImage;
  // Each test checks the size before it touches the bytes, so very short data is simply no image.
  // "GIF87a" gives Gif and "GIF89a" gives Gif89.
  if (size >= 4 && std::memcmp(p, "GIF8", 4) == 0) return size >= 5 && p[4] == '9' ? Gif89 : Gif;
  if (size >= 2 && p[0] == 'B' && p[1] == 'M') return Bmp;
  // Four bytes are enough here, while GetPngTransparentColor wants the full eight-byte signature.
  // Data can thus count as Png and still yield no transparent colour.
  if (size >= 4 && p[0] == 0x89 && p[1] == 0x50 && p[2] == 0x4E && p[3] == 0x47) return Png;
  if (size >= 2 && p[0] == 0xFF && p[1] == 0xD8) return Jpg;
  return NoImage;
}

// ------------------------------------------------------------ PNG tRNS

bool GetPngTransparentColor(const void* data, size_t size, TColor& colour, int* index) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  const auto* p = static_cast<const uint8_t*>(data);
  // The outputs are written only on the path that returns true; after false the caller's values
  // are unchanged.
  if (!p || size < 8 || std::memcmp(p, kSignature, 8) != 0) return false;
  int colourType = -1;
  const uint8_t* palette = nullptr;
  size_t paletteEntries = 0;
  size_t pos = 8;
  // pos never passes size, so the unsigned subtraction cannot wrap. Eight bytes are the length and
  // type that begin a chunk.
  while (size - pos >= 8) {
    const uint32_t length = ReadBE32(p + pos);
    const uint8_t* type = p + pos + 4;
    const uint8_t* body = p + pos + 8;
    // The length is compared with what is left instead of being added to pos, so a huge value from
    // the file cannot overflow the sum.
    if (length > size - pos - 8) break;  // the chunk does not fit
    if (std::memcmp(type, "IHDR", 4) == 0) {
      if (length < 13) break;
      // Byte 9 of the header chunk is the colour type, after four bytes each of width and height
      // and one of bit depth. Type 3 is a palette picture, the kind for which the tRNS branch
      // reports a colour.
      colourType = body[9];
      if (colourType != 2 && colourType != 3) break;
    } else if (std::memcmp(type, "PLTE", 4) == 0) {
      palette = body;
      // Three bytes make one entry. If tRNS comes before any PLTE, this count is still 0 and the
      // search there ends at once.
      paletteEntries = length / 3;
    } else if (std::memcmp(type, "tRNS", 4) == 0) {
      if (colourType == 3)
        for (size_t i = 0; i < length && i < paletteEntries; ++i)
          if (body[i] == 0) {
            const uint8_t* e = palette + 3 * i;
            colour = TColor(e[0] | (e[1] << 8) | (e[2] << 16));
            if (index) *index = int(i);
            return true;
          }
      break;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      // The pixel data starts here, and PNG requires tRNS to come before it, so the search can
      // stop.
      break;
    }
    if (size - pos - 8 - length < 4) break;  // no room for the CRC
    // Length, type and CRC take 4 bytes each, around the body. A 13-byte header chunk at 8 puts
    // the next chunk at 33.
    pos += 12 + size_t(length);
  }
  return false;
}

bool GetPngTransparentColor(QIODevice& stream, TColor& colour) {
  const qint64 pos = stream.pos();
  const QByteArray bytes = stream.readAll();
  stream.seek(pos);
  return GetPngTransparentColor(bytes.constData(), size_t(bytes.size()), colour);
}

// ------------------------------------------------------------ loading

QImage LoadImageBytes(const void* data, size_t size, TTransparency& transp, QImage& mask) {
  // Cleared first, so that every early return leaves the caller without an old mask.
  mask = QImage();
  try {
    if (!data || size < 20) return QImage();
    QImage bitmap;
    bool pngColour = false;
    TColor colour = 0;
    int index = -1;
    switch (GetImageKind(data, size)) {
      case Jpg:
        // JPEG has no transparency here, so even a request for LLCorner is dropped and no mask is
        // made.
        transp = NotTransp;
        bitmap = platform::DecodeJpeg(static_cast<const unsigned char*>(data), size);
        break;
      case Png:
        pngColour = GetPngTransparentColor(data, size, colour, &index);
        // A colour named by the file wins over what the caller asked for. Without one, a request
        // for LLCorner stays and the corner pixel decides.
        if (pngColour) transp = TrPng;
        bitmap = DecodePng(data, size);
        break;
      case Bmp:
        // A cut or over-claiming BMP is refused (platform::BmpIsWhole).
        bitmap = platform::ReadWholeBmp(static_cast<const unsigned char*>(data), size);
        break;
      // GIF data ends here too, although GetImageKind knows it.
      default: return QImage();
    }
    if (bitmap.isNull()) return QImage();
    if (transp == LLCorner) {
      // Unlike the TrPng case, the picture keeps its own colours under this mask.
      mask = MakeImageMask(bitmap);
    } else if (transp == TrPng && pngColour) {
      // The decoded palette may differ from the file's (gamma): the
      // transparent entry's decoded colour is the one to match.
      QRgb key = TColorToRgb(colour);
      // The index is checked against the decoded table, which may be shorter than the file's;
      // otherwise the colour read from the file stays the key.
      if (bitmap.format() == QImage::Format_Indexed8 && index >= 0 && index < bitmap.colorCount())
        key = bitmap.color(index) & 0xFFFFFFu;
      mask = MaskWhere(bitmap, [key](QRgb c) { return c == key; });
      if (mask.isNull()) return QImage();
      bitmap = Blacken(bitmap, mask);
    } else if (transp == TrPng) {
      transp = NotTransp;  // no colour to make transparent
    }
    // Reduction to the screen comes last, because it may change or merge colours and the masks
    // above need exact matches.
    return ConvertToScreen(bitmap);
  } catch (...) {
    // The failure may come after the mask was made, so it is dropped with the picture.
    mask = QImage();
    return QImage();
  }
}

QImage LoadImageStream(QIODevice* stream, TTransparency& transp, QImage& mask) {
  mask = QImage();
  if (!stream) return QImage();
  try {
    const QByteArray bytes = stream->readAll();
    return LoadImageBytes(bytes.constData(), size_t(bytes.size()), transp, mask);
  } catch (...) {
    return QImage();
  }
}

QImage ReadImageFile(const std::string& fileName, TTransparency& transp, QImage& mask) {
  mask = QImage();
  try {
    const auto bytes = platform::ReadFileBytes(fileName);
    if (!bytes) return QImage();
    return LoadImageBytes(bytes->data(), bytes->size(), transp, mask);
  } catch (...) {
    return QImage();
  }
}

// ------------------------------------------------------------ masks

QImage MakeImageMask(const QImage& bitmap, bool setColour, QRgb colour) {
  if (bitmap.isNull()) return QImage();
  QRgb own;
  if (bitmap.format() == QImage::Format_Indexed8) {
    // A palette index past the colour table counts as black.
    const int index = bitmap.pixelIndex(0, bitmap.height() - 1);
    own = index < bitmap.colorCount() ? bitmap.color(index) : kBlack;
  } else {
    // Rows run from top to bottom, so the bottom-left pixel is in row height - 1.
    own = bitmap.pixel(0, bitmap.height() - 1);
  }
  // The alpha is removed to match MaskWhere. Every pixel of this colour becomes transparent, also
  // those inside the picture and not joined to the corner.
  const QRgb key = (setColour ? colour : own) & 0xFFFFFFu;
  return MaskWhere(bitmap, [key](QRgb c) { return c == key; });
}

QImage ApplyMask(const QImage& image, const QImage& mask) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // A mask of another size is treated as no mask, since its rows could not be matched to the
  // picture's.
  if (mask.isNull() || mask.size() != image.size()) return out;
  // MaskBit expects the highest bit first, so a mask with the opposite bit order has to be
  // converted as well.
  const QImage m = mask.format() == QImage::Format_Mono ? mask : mask.convertToFormat(QImage::Format_Mono);
  // The colour table decides which bit value means white, so a mask whose table runs from white to
  // black works too.
  const bool whiteIsOne = qGray(m.color(1)) > qGray(m.color(0));
  for (int y = 0; y < out.height(); ++y) {
    auto* px = reinterpret_cast<QRgb*>(out.scanLine(y));
    const uchar* line = m.constScanLine(y);
    for (int x = 0; x < out.width(); ++x)
      if (MaskBit(line, x) == whiteIsOne) px[x] = 0;
  }
  return out;
}

void DrawImageWithMask(QPainter& painter, const QImage& image, const QImage& mask, int x, int y, int width,
                       int height) {
  if (image.isNull() || width <= 0 || height <= 0) return;
  if (painter.device() && painter.device()->depth() == 1) return;
  // Smooth scaling would mix pixels at the mask's edge with their transparent neighbours. It is
  // switched off for this call, and the painter gets its earlier setting back.
  const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QRect(x, y, width, height), ApplyMask(image, mask));
  painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

// ------------------------------------------------------------ screen

int ColorBits() {
  const int bits = ScreenColorBits();
  // Depths fall into three classes: 1 to 4 bits give 4, 5 to 8 give 8, and more, such as 16 or 32,
  // gives 24.
  return bits < 5 ? 4 : bits > 8 ? 24 : 8;
}

std::vector<QRgb> BuildSharedPalette() { return SharedPalette(); }

std::vector<QRgb> ThePalette() { return ColorBits() == 8 ? BuildSharedPalette() : std::vector<QRgb>(); }

std::vector<QRgb> CopyPalette(const std::vector<QRgb>& palette) {
  if (ColorBits() > 8) return {};
  return std::vector<QRgb>(palette.begin(), palette.begin() + std::min<size_t>(palette.size(), 256));
}

QImage ConvertToScreen(const QImage& bitmap) {
  if (bitmap.isNull()) return QImage();
  // On a deep screen only the one-bit and palette formats are converted. Other formats come back
  // as they are, with any alpha channel they have.
  if (ColorBits() > 8) {
    switch (bitmap.format()) {
      case QImage::Format_Mono:
      case QImage::Format_MonoLSB:
      case QImage::Format_Indexed8: return bitmap.convertToFormat(QImage::Format_RGB32);
      default: return bitmap;
    }
  }
  // The reduction is always handed Format_RGB32, so an alpha channel does not survive on screens
  // of 8 bits or fewer.
  return ReduceForScreen(bitmap.format() == QImage::Format_RGB32 ? bitmap
                                                                 : bitmap.convertToFormat(QImage::Format_RGB32));
}

// ------------------------------------------------------------ tiles, printing

QImage WidenTileBitmap(const QImage& image, int width, int height) {
  if (image.isNull()) return QImage();
  // Only a side of exactly one pixel grows: a 1 x 50 picture asked for width 500 becomes 100 x 50,
  // and for width 40 it becomes 40 x 50. Fast scaling just repeats the pixel.
  const int w = image.width() == 1 ? IntMin(100, width) : image.width();
  const int h = image.height() == 1 ? IntMin(100, height) : image.height();
  if (w < 1 || h < 1) return QImage();
  const QImage src = image.convertToFormat(QImage::Format_RGB32);
  if (w == src.width() && h == src.height()) return src;
  return src.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QRegion BitmapToRegion(const QImage& bitmap, QRgb transparent) {
  QRegion result;
  if (bitmap.isNull()) return result;
  const QImage rgb = bitmap.convertToFormat(QImage::Format_RGB32);
  const QRgb key = transparent & 0xFFFFFFu;
  std::vector<QRect> rects;
  rects.reserve(100);
  // setRects needs rectangles sorted by row and then column that neither overlap nor touch
  // sideways. The scan below delivers them so, since at least one key pixel separates two runs of
  // a row.
  auto flush = [&] {
    QRegion part;
    part.setRects(rects.data(), int(rects.size()));
    result = result.united(part);
    rects.clear();
  };
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* px = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    int x = 0;
    while (x < rgb.width()) {
      while (x < rgb.width() && (px[x] & 0xFFFFFFu) == key) ++x;
      const int start = x;
      while (x < rgb.width() && (px[x] & 0xFFFFFFu) != key) ++x;
      // A row that ends in key pixels leaves an empty last run, which is skipped. A row of key, A,
      // A, key, B gives a run at 1 of width 2 and one at 4 of width 1.
      if (x > start) {
        rects.emplace_back(start, y, x - start, 1);
        // Runs are merged into the result in batches, which bounds the list for large or finely
        // broken pictures.
        if (rects.size() == 2000) flush();
      }
    }
  }
  if (!rects.empty()) flush();
  return result;
}

// The rows of the bitmap stretched to the printed size pixel for pixel, as
// a stretch of device-independent bits does it (no smoothing on paper).
QImage StretchForPrinting(const QImage& bitmap, const QRect& source, int width, int height) {
  return bitmap.copy(source)
      .convertToFormat(QImage::Format_RGB32)
      .scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void PrintBitmap(QPainter& canvas, int x, int y, int width, int height, const QImage& bitmap) {
  if (bitmap.isNull() || width <= 0 || height <= 0) return;
  canvas.drawImage(x, y, StretchForPrinting(bitmap, bitmap.rect(), width, height));
}

void PrintBitmapClipped(QPainter& canvas, int x, int y, int width, int height, const QImage& bitmap, const QImage& mask,
                        int firstRow, int rowCount) {
  if (bitmap.isNull() || width <= 0 || height <= 0) return;
  int first = 0, rows = bitmap.height();
  // When rowCount equals the bitmap's height, firstRow is ignored. Otherwise the range is cut to
  // the bitmap: of 100 rows, firstRow 90 with rowCount 20 leaves 10 rows. The rows that remain are
  // stretched to the full height given.
  if (rowCount != bitmap.height()) {
    first = IntMax(0, IntMin(firstRow, bitmap.height()));
    rows = IntMax(0, IntMin(rowCount, bitmap.height() - first));
  }
  if (rows <= 0) return;
  const QRect source(0, first, bitmap.width(), rows);
  canvas.save();
  if (!mask.isNull() && mask.size() == bitmap.size()) {
    // The mask is white where transparent: the region of its other pixels.
    const QImage stretched = StretchForPrinting(mask, source, width, height);
    // Mask and picture go through the same stretch of the same rows, so the clip follows the
    // printed pixels. Fast scaling invents no greys, which the exact test for white depends on.
    // The region starts at 0, 0 and must be moved to x, y, and intersecting keeps the caller's own
    // clip in force.
    canvas.setClipRegion(BitmapToRegion(stretched, 0xFFFFFFu).translated(x, y), Qt::IntersectClip);
  }
  canvas.drawImage(x, y, StretchForPrinting(bitmap, source, width, height));
  canvas.restore();
}

// ------------------------------------------------------------ the unit

void InitImageUnit() {
  UnitState& u = Unit();
  // Later starts only count, so the pictures and the decoder registration are made once.
  if (u.starts++ > 0) return;
  platform::SetPngDecoder(&DecodePngForPlatform);
  u.wait = DrawWaitBitmap();
  DrawErrorBitmap(u.error, u.errorMask);
}

void FinishImageUnit() {
  UnitState& u = Unit();
  // A finish without a start is ignored, so the count cannot go below 0. At 0 the next
  // InitImageUnit builds everything anew.
  if (u.starts == 0 || --u.starts > 0) return;
  platform::SetPngDecoder(nullptr);
  u.wait = u.error = u.errorMask = QImage();
}

// These are references to the unit's own images, which are null before the first start and again
// after the last finish.
const QImage& WaitBitmap() { return Unit().wait; }
const QImage& ErrorBitmap() { return Unit().error; }
const QImage& ErrorBitmapMask() { return Unit().errorMask; }
// The same address is returned at each call, so a handler's answer can be recognised by comparing
// pointers. The unit owns the object; callers must not delete it.
QIODevice* WaitStream() { return &Unit().waitStream; }

QCursor ScreenCursor(TPanelCursor cursor) {
  switch (cursor) {
    case TPanelCursor::Link: return QCursor(Qt::PointingHandCursor);
    case TPanelCursor::Text: return QCursor(Qt::IBeamCursor);
    // The pan cursors are drawn afresh at each call, and as they go through a QPixmap they need
    // the application object.
    case TPanelCursor::Pan: return ArrowCursor(true, true);
    case TPanelCursor::PanUp: return ArrowCursor(true, false);
    case TPanelCursor::PanDown: return ArrowCursor(false, true);
    case TPanelCursor::Arrow: break;
  }
  return QCursor(Qt::ArrowCursor);
}
