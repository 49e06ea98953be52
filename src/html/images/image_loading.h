// The document's pictures: recognising an image by its first bytes,
// loading BMP, PNG and JPEG pictures with a transparency mask, fitting them
// to the screen's colour depth, tiling copies, drawing through a mask and
// on printers, and the image unit's start-up (palette, placeholder
// pictures, cursors).
//
// A bitmap is a QImage; a mask is a Format_Mono QImage of the same size,
// white (1) where the picture is transparent and black (0) elsewhere.
#pragma once
#include <QCursor>
#include <QImage>
#include <QRegion>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "html/images/cursors.h"
#include "html/style/fonts_values.h"

class QIODevice;
class QPainter;

// Kinds by the first bytes, tested in the order GIF, BMP, PNG, JPEG.
enum TImageType : std::uint8_t { NoImage = 0, Bmp = 1, Gif = 2, Gif89 = 3, Png = 4, Jpg = 5 };

// Transparency kinds, kept per cached picture: none, the bitmap's own
// transparent colour (its bottom-left pixel), the GIF's mask, a colour the
// PNG names.
enum TTransparency : std::uint8_t { NotTransp = 0, LLCorner = 1, TrGif = 2, TrPng = 3 };

TImageType GetImageKind(const void* data, size_t size);

// The picture of a stream (read from its position to the end) or of bytes
// in memory; a null image when the bytes are fewer than 20, of no kind
// loaded here (only BMP, PNG and JPEG are) or cannot be decoded. `transp`
// is in/out: a PNG whose palette names a transparent colour makes it
// TrPng; with LLCorner or TrPng `mask` gets the mask, and a TrPng picture
// comes back black under its mask. Never throws.
QImage LoadImageStream(QIODevice* stream, TTransparency& transp, QImage& mask);
QImage LoadImageBytes(const void* data, size_t size, TTransparency& transp, QImage& mask);
// The same for a file (found through the path resolver); a null image when
// the file does not exist.
QImage ReadImageFile(const std::string& fileName, TTransparency& transp, QImage& mask);

// The colour of the first palette entry that the tRNS chunk of a palette
// PNG makes fully transparent, as red + green * 256 + blue * 65536. The
// stream's position is kept.
bool GetPngTransparentColor(QIODevice& stream, TColor& colour);
// The same on bytes; `index` (when given) gets the palette index.
bool GetPngTransparentColor(const void* data, size_t size, TColor& colour, int* index = nullptr);

// The mask of the pixels of the transparent colour: `colour` (0xRRGGBB)
// when `setColour`, else the bitmap's own one, its bottom-left pixel.
QImage MakeImageMask(const QImage& bitmap, bool setColour = false, QRgb colour = 0);
// The picture with the mask's white pixels made fully transparent, as a
// premultiplied ARGB image (a null mask leaves every pixel opaque).
QImage ApplyMask(const QImage& image, const QImage& mask);
// Stretches the picture through its mask into the rectangle: transparent
// pixels keep what is below. Nothing is drawn on a monochrome device.
void DrawImageWithMask(QPainter& painter, const QImage& image, const QImage& mask, int x, int y, int width,
                       int height);

// The screen's colour depth class: 4, 8 or 24 (see ForceScreenColorBits).
int ColorBits();
// The shared palette (256 entries) on an 8-bit screen, else empty.
std::vector<QRgb> ThePalette();
// Builds the shared palette: the system colours, from entry 10 a 6x6x6
// colour cube, then greys, entry 245 nearly white.
std::vector<QRgb> BuildSharedPalette();
// A copy of up to 256 entries; empty above 8 bits.
std::vector<QRgb> CopyPalette(const std::vector<QRgb>& palette);
// The bitmap made fit for the screen: above 8 bits palette pictures become
// 32-bit and others stay; otherwise pictures are reduced to the shared
// palette (the system palette on a 4-bit screen).
QImage ConvertToScreen(const QImage& bitmap);

// A copy for tiling: a picture one pixel wide becomes IntMin(100, width)
// wide, one pixel high IntMin(100, height) high. A null image when a side
// would be 0.
QImage WidenTileBitmap(const QImage& image, int width, int height);

// Draws the bitmap's pixels as a packed 32-bit copy into the rectangle
// (for printers).
void PrintBitmap(QPainter& canvas, int x, int y, int width, int height, const QImage& bitmap);
// The same limited to the mask's opaque pixels, and to the rows firstRow ..
// firstRow + rowCount - 1 of the bitmap when rowCount differs from its
// height.
void PrintBitmapClipped(QPainter& canvas, int x, int y, int width, int height, const QImage& bitmap,
                        const QImage& mask, int firstRow, int rowCount);
// The pixels that differ from `transparent` (0xRRGGBB), one rectangle per
// run of a row.
QRegion BitmapToRegion(const QImage& bitmap, QRgb transparent);

// The image unit's start-up and end (counted: only the first start and the
// last end act). The start registers the PNG decoder for pictures loaded by
// name, and makes the placeholder pictures and the cursors; it needs the
// application object.
void InitImageUnit();
void FinishImageUnit();

// Shown while a picture is not loaded yet, and in place of one that cannot
// be loaded (with its mask).
const QImage& WaitBitmap();
const QImage& ErrorBitmap();
const QImage& ErrorBitmapMask();
// The object an image-request handler returns to say "not yet".
QIODevice* WaitStream();
// The unit's cursors: the hand over links, the I-beam for text, up and
// down, up only, down only; the arrow for Arrow.
QCursor ScreenCursor(TPanelCursor cursor);
