// Page pictures: kinds, loading with masks, the PNG transparent colour, the
// fit to an 8-bit screen, tile copies, and PNG files loaded by name.
#include "html/images/image_loading.h"

#include "html/images/colour_reduction.h"
#include "html/images/gif_image.h"
#include "platform/picture.h"
#include "platform/textfile.h"
#include "support/testsupport.h"

#include <QBuffer>
#include <QPainter>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

using testing_support::ProgramDir;
using testing_support::TempDir;

// Takes the value most significant byte first, as PNG stores its integers; each char() keeps the
// low eight bits of the shifted value. 20000 is 0x4E20 and gives 00 00 4E 20.
std::string BE32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// The length field counts the data alone, while the CRC covers type and data together. A chunk is
// therefore 12 bytes longer than its data, and the tests below that patch or cut a file at a fixed
// offset rely on that sum.
std::string Chunk(const std::string& type, const std::string& data) {
  std::string typed = type + data;
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()));
  return BE32(uint32_t(data.size())) + typed + BE32(uint32_t(crc));
}

// The count of 8 is the offset at which the first chunk starts; the byte offsets used further down
// begin with it.
const std::string kSignature("\x89PNG\r\n\x1a\n", 8);

// Two sizes of four bytes and five single bytes make 13 bytes of data, so the whole chunk takes
// 25. Colour type 3 is a palette picture, 2 true colour and 6 true colour with alpha; the last
// three zeros stand for compression, filter and no interlace.
std::string Ihdr(uint32_t w, uint32_t h, int depth, int colourType) {
  return Chunk("IHDR", BE32(w) + BE32(h) + std::string{char(depth), char(colourType), 0, 0, 0});
}

// Rows of raw bytes, each after a filter byte of 0, deflated.
std::string Idat(const std::vector<std::string>& rows) {
  std::string raw;
  for (const auto& r : rows) raw += '\0' + r;
  // compressBound gives the largest size the deflated rows can need. compress reads that room from
  // `size` and writes the used length back to it, so the string has to be cut to `size` before it
  // becomes chunk data; otherwise zero bytes would trail the stream.
  uLongf size = compressBound(uLong(raw.size()));
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()));
  out.resize(size);
  return Chunk("IDAT", out);
}

// A 3 x 2 palette picture: red, green, blue entries (or `plte`); the
// middle column is entry 1.
std::string PalettePng(const std::string& trns, const std::string& before = "",
                       const std::string& plte = std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF", 9)) {
  // The second row is the first one mirrored, so entry 1 sits at x = 1 in both while entries 0 and
  // 2 change places. `before` lands between IHDR and PLTE, where a gAMA chunk belongs. An empty
  // `trns` leaves the chunk out altogether instead of writing one of length 0.
  return kSignature + Ihdr(3, 2, 8, 3) + before + Chunk("PLTE", plte) + (trns.empty() ? "" : Chunk("tRNS", trns)) +
         Idat({std::string("\x00\x01\x02", 3), std::string("\x02\x01\x00", 3)}) + Chunk("IEND", "");
}

// Encodes in memory with Qt's own writer, so the loader is tested against files it did not produce
// itself. The 90 is the quality, which matters for JPEG; a BMP keeps its exact pixels.
std::string Bytes(const QImage& image, const char* format) {
  QByteArray b;
  QBuffer buf(&b);
  buf.open(QIODevice::WriteOnly);
  image.save(&buf, format, 90);
  return b.toStdString();
}

// `transp` works in both directions: the caller puts in the transparency it asks for and reads
// back what the picture got. `mask` is output, replaced or emptied by the load.
QImage Load(const std::string& bytes, TTransparency& transp, QImage& mask) {
  return LoadImageBytes(bytes.data(), bytes.size(), transp, mask);
}

// An input the fuzzer found (fuzz/corpus/image_decoder/).
std::string FuzzFound(const char* name) {
  // A missing corpus file has to be reported here. The empty string returned in its place loads as
  // no picture, which is just what the broken-picture test expects, so that case would otherwise
  // pass without its input.
  const auto bytes = platform::ReadFileBytes(testing_support::SourceDir() + "fuzz/corpus/image_decoder/" + name);
  EXPECT_TRUE(bytes) << name;
  return bytes ? *bytes : std::string();
}

// White in the mask marks a transparent pixel. The alpha byte is cut off first, so the answer does
// not depend on the mask's format.
bool Masked(const QImage& mask, int x, int y) { return (mask.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF; }

// Four bytes are enough for a GIF and three are not. Gif89 needs the full "GIF89a"; another text
// after "GIF8", or none, gives Gif. The BMP literal ends at its zero byte when it becomes a
// std::string, so that case passes three bytes.
TEST(GetImageKind, ByFirstBytes) {
  const struct {
    std::string bytes;
    TImageType want;
  } cases[] = {
      {"GIF89a", Gif89},    {"GIF87a", Gif},       {"GIF8", Gif},         {"BM\x36\x00", Bmp}, {kSignature, Png},
      {"\x89PNX", NoImage}, {"\xFF\xD8\xFF", Jpg}, {"\xFF\xD9", NoImage}, {"", NoImage},       {"GIF", NoImage},
  };
  for (const auto& c : cases) EXPECT_EQ(GetImageKind(c.bytes.data(), c.bytes.size()), c.want) << c.bytes;
}

TEST(GetPngTransparentColor, WalksTheChunks) {
  // In a true-colour file tRNS holds one colour of three 16-bit samples, not a list of alphas. Its
  // six zero bytes must not be read as "entry 0 has alpha 0".
  const std::string trueColour = kSignature + Ihdr(1, 1, 8, 2) + Chunk("tRNS", std::string(6, '\0')) +
                                 Idat({std::string(3, '\0')}) + Chunk("IEND", "");
  // Ten bytes of data instead of 13. The 3 is at index 9, exactly where the colour type belongs,
  // and a zero alpha follows, so a reader that skips the length check would report a transparent
  // entry.
  std::string shortIhdr =
      kSignature + Chunk("IHDR", std::string(9, '\0') + "\x03") + Chunk("tRNS", std::string(1, '\0'));
  std::string longChunk = PalettePng(std::string("\xFF\x00", 2));
  // 8 bytes of signature and 25 of IHDR put PLTE's length field at offset 33. The new length is
  // close to the largest signed 32-bit value, so adding it to a position can overflow; the walk
  // has to compare it with the bytes that are left.
  longChunk.replace(8 + 25 + 0, 4, BE32(0x7FFFFFF0));  // PLTE claims more than there is
  const struct {
    const char* what;
    std::string bytes;
    bool found;
    // Entry 1 is green. With alphas 80 00 00 both entries 1 and 2 are fully transparent, and green
    // instead of blue shows that the lower index is taken. With FF FF FF 00 the zero belongs to a
    // fourth entry that the three-colour palette does not have.
    TColor colour;
  } cases[] = {
      {"second entry alpha 0", PalettePng(std::string("\xFF\x00", 2)), true, 0x00FF00},
      {"first zero wins", PalettePng(std::string("\x80\x00\x00", 3)), true, 0x00FF00},
      {"no zero alpha", PalettePng(std::string("\xFF\x80", 2)), false, 0},
      {"tRNS longer than PLTE", PalettePng(std::string("\xFF\xFF\xFF\x00", 4)), false, 0},
      {"true colour tRNS", trueColour, false, 0},
      {"IHDR too short", shortIhdr, false, 0},
      {"chunk longer than the file", longChunk, false, 0},
      {"not a PNG", std::string("BM") + std::string(30, '\0'), false, 0},
  };
  for (const auto& c : cases) {
    // The colour is compared for the found cases alone; what the function leaves in it after
    // returning false is not part of the contract tested here.
    TColor colour = -1;
    EXPECT_EQ(GetPngTransparentColor(c.bytes.data(), c.bytes.size(), colour), c.found) << c.what;
    if (c.found) EXPECT_EQ(colour, c.colour) << c.what;
  }
  // The stream is left where it was.
  QByteArray data = QByteArray::fromStdString(std::string("xyz") + PalettePng(std::string("\xFF\x00", 2)));
  // Three foreign bytes come first and the stream is moved past them, so the walk must start at
  // the current position rather than at 0. Afterwards the position has to be 3 again, because a
  // decoder would read the same picture from there.
  QBuffer buf(&data);
  buf.open(QIODevice::ReadOnly);
  buf.seek(3);
  TColor colour = 0;
  EXPECT_TRUE(GetPngTransparentColor(buf, colour));
  EXPECT_EQ(buf.pos(), 3);
}

TEST(LoadImageStream, PalettePngWithTransparentEntry) {
  TTransparency transp = NotTransp;
  QImage mask;
  // The caller asks for nothing, yet a palette entry with alpha 0 turns `transp` into TrPng: for a
  // PNG the file decides.
  const QImage img = Load(PalettePng(std::string("\xFF\x00", 2)), transp, mask);
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(transp, TrPng);
  ASSERT_EQ(mask.size(), QSize(3, 2));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Masked(mask, x, y), x == 1) << x << "," << y;
  // Black under the mask, the other pixels keep their colours.
  EXPECT_EQ(img.pixel(1, 0) & 0xFFFFFF, 0u);
  // Row 0 holds entries 0, 1, 2, so red and blue must stand on either side of the cleared pixel.
  EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(img.pixel(2, 0) & 0xFFFFFF, 0x0000FFu);

  // With a gamma the decoded colours differ from the file's; the same
  // pixels are transparent.
  transp = NotTransp;
  // gAMA stores the gamma times 100000, so 20000 means 0.2, far enough from the usual value to
  // shift the greys visibly. Entry 1 is 808080 in the file but something else once decoded;
  // looking for the file's colour among the decoded pixels would miss it.
  const std::string gamma = Chunk("gAMA", BE32(20000));
  const std::string greys("\x20\x20\x20\x80\x80\x80\xC0\xC0\xC0", 9);
  const QImage gammaImg = Load(PalettePng(std::string("\xFF\x00", 2), gamma, greys), transp, mask);
  ASSERT_FALSE(gammaImg.isNull());
  EXPECT_EQ(transp, TrPng);
  EXPECT_TRUE(Masked(mask, 1, 0));
  EXPECT_TRUE(Masked(mask, 1, 1));
  EXPECT_FALSE(Masked(mask, 0, 0));
  EXPECT_NE(gammaImg.pixel(0, 0) & 0xFFFFFF, 0x202020u);  // the gamma did change the colours
  EXPECT_EQ(gammaImg.pixel(1, 0) & 0xFFFFFF, 0u);

  // A true-colour PNG with a tRNS chunk stays opaque.
  transp = NotTransp;
  // Two pixels of 40 40 40. `mask` still holds the gamma picture's mask going in, so finding it
  // null afterwards shows that an opaque picture clears it.
  const std::string trueColour = kSignature + Ihdr(2, 1, 8, 2) + Chunk("tRNS", std::string(6, '\0')) +
                                 Idat({std::string(6, '\x40')}) + Chunk("IEND", "");
  EXPECT_FALSE(Load(trueColour, transp, mask).isNull());
  EXPECT_EQ(transp, NotTransp);
  EXPECT_TRUE(mask.isNull());
}

TEST(LoadImageStream, BmpBottomLeftColourIsItsMask) {
  QImage src(4, 3, QImage::Format_RGB32);
  src.fill(qRgb(10, 200, 30));
  // Rows count from the top, so (0, 2) is the bottom left corner of the 4 x 3 picture. The same
  // colour at (3, 0) shows that the mask takes in matching pixels anywhere, not just the corner or
  // an area joined to it.
  src.setPixel(0, 2, qRgb(255, 0, 255));
  src.setPixel(3, 0, qRgb(255, 0, 255));
  // The request for the corner colour comes from the caller; the same bytes loaded with NotTransp
  // further down give no mask.
  TTransparency transp = LLCorner;
  QImage mask;
  const QImage img = Load(Bytes(src, "BMP"), transp, mask);
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(transp, LLCorner);
  ASSERT_EQ(mask.size(), src.size());
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Masked(mask, x, y), (x == 0 && y == 2) || (x == 3 && y == 0));
  // Without asking, no mask.
  transp = NotTransp;
  EXPECT_FALSE(Load(Bytes(src, "BMP"), transp, mask).isNull());
  EXPECT_TRUE(mask.isNull());
}

// Every kind, cut short or spoiled, gives no picture and no exception.
TEST(LoadImageStream, BrokenPicturesGiveNothing) {
  // The busy pattern gives the JPEG a long scan, so that a cut at 200 bytes, one at two thirds and
  // damage from the middle onwards hit different stages of decoding.
  QImage src(200, 150, QImage::Format_RGB32);
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x) src.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
  const std::string bmp = Bytes(src, "BMP"), jpg = Bytes(src, "JPG");
  const std::string png = PalettePng("");
  std::string badCrc = png;
  // The CRC follows 8 bytes of signature, 8 of length and type and 13 of data, so its first byte
  // is at 29. XOR with a non-zero value is sure to change it, whatever it was.
  badCrc[8 + 8 + 13] ^= 0x55;  // the IHDR's CRC
  std::string badHuffman = jpg;
  // Fills the second half with FF but spares the last two bytes, the end marker. The file still
  // closes properly, and the failure has to come from the scan data.
  for (size_t i = jpg.size() / 2; i < jpg.size() - 2; ++i) badHuffman[i] = '\xFF';
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"19-byte BMP", bmp.substr(0, 19)},
      {"BMP without its pixels", bmp.substr(0, 80)},
      {"PNG cut in the data", png.substr(0, png.size() - 20)},
      {"PNG with a bad CRC", badCrc},
      {"JPEG cut after the header", jpg.substr(0, 200)},
      {"JPEG cut in the scan", jpg.substr(0, jpg.size() * 2 / 3)},
      {"JPEG with spoiled data", badHuffman},
      {"a GIF (not loaded here)", std::string("GIF89a") + std::string(40, '\0')},
      {"unknown", std::string(40, 'x')},
      {"BMP header claiming 27 M pixels in 55 bytes", FuzzFound("timeout-bmp-27m-pixels-in-55-bytes.bmp")},
      {"PNG of 4 M pixels whose stream ends after 23 bytes, padded after it",
       FuzzFound("timeout-png-4m-pixels-from-a-23-byte-stream.png")},
  };
  for (const auto& c : cases) {
    // Both outputs start with something in them: a request for transparency and a 2 x 2 mask. A
    // failed load must empty the mask, or the caller would pair an old mask with no picture.
    TTransparency transp = LLCorner;
    QImage mask(2, 2, QImage::Format_Mono);
    // Declared outside the macro, because EXPECT_NO_THROW runs its statement in a block of its own
    // and the result is needed after it.
    QImage img;
    EXPECT_NO_THROW(img = Load(c.bytes, transp, mask)) << c.what;
    EXPECT_TRUE(img.isNull()) << c.what;
    EXPECT_TRUE(mask.isNull()) << c.what;
  }
  // The whole pictures load.
  TTransparency transp = NotTransp;
  QImage mask;
  // The control for the cases above: the same bytes undamaged do load, so the null results come
  // from the damage and not from the encoder or the format.
  EXPECT_FALSE(Load(bmp, transp, mask).isNull());
  EXPECT_FALSE(Load(jpg, transp, mask).isNull());

  // The calls by file name and with a null stream report failure the same way, by a null image, so
  // a page needs one check for a missing and a broken picture.
  TempDir dir;
  EXPECT_TRUE(ReadImageFile(dir.path() + "missing.bmp", transp, mask).isNull());
  dir.Write("short.bmp", bmp.substr(0, 19));
  EXPECT_TRUE(ReadImageFile(dir.path() + "SHORT.BMP", transp, mask).isNull());
  EXPECT_TRUE(LoadImageStream(nullptr, transp, mask).isNull());
}

TEST(ThePalette, SharedLayoutOnAnEightBitScreen) {
  // The starting point is a 24-bit screen, where no palette is in use. CopyPalette gives an empty
  // result there even when it is handed a full one.
  EXPECT_EQ(ColorBits(), 24);
  EXPECT_TRUE(ThePalette().empty());
  EXPECT_TRUE(CopyPalette(BuildSharedPalette()).empty());
  // The forced depth is global to the program. Everything that depends on it is gathered into
  // locals and the forcing is undone with 0 before the first check, because a failing ASSERT
  // leaves the test at once and would pass the 8-bit screen on to later tests.
  ForceScreenColorBits(8);
  const std::vector<QRgb> p = ThePalette();
  const int bits = ColorBits();
  const auto copy = CopyPalette(p);
  QImage photo(8, 8, QImage::Format_RGB32);
  photo.fill(qRgb(55, 115, 165));
  const QImage reduced = ConvertToScreen(photo);
  TTransparency transp = NotTransp;
  QImage mask;
  const QImage jpeg = ReadImageFile(ProgramDir() + "Podrecz/img/miasto.jpg", transp, mask);
  ForceScreenColorBits(4);
  const int bits4 = ColorBits();
  ForceScreenColorBits(0);

  EXPECT_EQ(bits, 8);
  EXPECT_EQ(bits4, 4);
  ASSERT_EQ(p.size(), 256u);
  EXPECT_EQ(copy, p);
  // The colour cube starts at 10, and with levels counted 0 to 5 the index is 10 + red + 6 * green
  // + 36 * blue. Red 4, green 5, blue 5 gives 10 + 4 + 30 + 180 = 224. White would come next at
  // 225, where the greys begin instead.
  EXPECT_EQ(p[10], qRgb(55, 55, 55));
  EXPECT_EQ(p[11], qRgb(115, 55, 55));  // red varies fastest
  EXPECT_EQ(p[16], qRgb(55, 115, 55));
  EXPECT_EQ(p[10 + 36], qRgb(55, 55, 115));
  EXPECT_EQ(p[224], qRgb(235, 255, 255));  // the cube's last entry before white
  EXPECT_EQ(p[225], qRgb(135, 135, 135));  // the greys
  EXPECT_EQ(p[244], qRgb(245, 245, 245));  // 250 gives way to 245's own colour
  EXPECT_EQ(p[245], qRgb(255, 255, 254));
  // Both ends of the palette come from DefaultPalette: its first colour stays at 0 and its
  // twentieth moves to 255.
  EXPECT_EQ(p[0], DefaultPalette()[0]);
  EXPECT_EQ(p[255], DefaultPalette()[19]);
  EXPECT_EQ(reduced.format(), QImage::Format_Indexed8);
  // The colour has an exact match in the shared palette, so the reduction must give it back
  // unchanged and not a neighbour.
  EXPECT_EQ(reduced.pixel(3, 3), qRgb(55, 115, 165));
  // On an 8-bit screen a JPEG comes in the shared palette.
  EXPECT_EQ(jpeg.format(), QImage::Format_Indexed8);
  EXPECT_EQ(jpeg.colorTable().toVector(), QList<QRgb>(p.begin(), p.end()).toVector());
}

TEST(ConvertToScreen, PalettePicturesBecomeThirtyTwoBit) {
  QImage indexed(4, 4, QImage::Format_Indexed8);
  indexed.setColorTable({qRgb(1, 2, 3), qRgb(200, 100, 50)});
  // For an indexed picture fill takes an index, so each pixel is entry 1, (200, 100, 50). The
  // result is 32-bit because the screen is no longer forced to 8 bits; on such a screen the same
  // call gives an indexed picture.
  indexed.fill(1);
  const QImage out = ConvertToScreen(indexed);
  EXPECT_EQ(out.format(), QImage::Format_RGB32);
  EXPECT_EQ(out.pixel(2, 2), qRgb(200, 100, 50));
  // The pixels are left unset, since the format alone is checked.
  QImage rgb(2, 2, QImage::Format_RGB32);
  EXPECT_EQ(ConvertToScreen(rgb).format(), QImage::Format_RGB32);
}

TEST(WidenTileBitmap, ThinStripsGetWider) {
  // A thin side grows to the size of the box but stops at 100 when the box is wider: 1 x 300 over
  // 500 becomes 100 x 300. A side that is not thin keeps its size even if the box is smaller, as
  // 20 x 30 over 5 x 5. A box with a zero or negative side gives a null image.
  const struct {
    int w, h, boxW, boxH;
    QSize want;
  } cases[] = {
      {1, 300, 50, 300, QSize(50, 300)}, {1, 300, 500, 300, QSize(100, 300)}, {300, 1, 50, 40, QSize(300, 40)},
      {1, 1, 300, 7, QSize(100, 7)},     {20, 30, 5, 5, QSize(20, 30)},       {1, 300, 0, 300, QSize(0, 0)},
      {300, 1, 50, -3, QSize(0, 0)},
  };
  for (const auto& c : cases) {
    QImage strip(c.w, c.h, QImage::Format_RGB32);
    strip.fill(qRgb(9, 99, 199));
    const QImage tile = WidenTileBitmap(strip, c.boxW, c.boxH);
    EXPECT_EQ(tile.size(), c.want) << c.w << "x" << c.h << " over " << c.boxW << "x" << c.boxH;
    // The far corner is the last place the copies reach, so its colour shows that the tile is
    // filled to the end. A null tile has no pixel to read.
    if (!tile.isNull()) EXPECT_EQ(tile.pixel(tile.width() - 1, tile.height() - 1), qRgb(9, 99, 199));
  }
}

// After the unit starts, pictures loaded by name decode PNG files with our
// decoder: its pictures carry no alpha, where Qt's reader keeps it.
TEST(ImageUnit, PngFilesByNameGoThroughOurDecoder) {
  // One pixel with alpha 40. The expected colour is still exactly 10 20 30: the alpha is dropped,
  // not blended in or multiplied into the colour.
  const std::string rgba =
      kSignature + Ihdr(1, 1, 8, 6) + Idat({std::string("\x10\x20\x30\x40", 4)}) + Chunk("IEND", "");
  TempDir dir;
  dir.Write("a.png", rgba);
  // Has to run before the first LoadPicture, since it is what puts the decoder in place for files
  // loaded by name.
  InitImageUnit();
  std::string error;
  const QImage ours = platform::LoadPicture(dir.path() + "A.PNG", &error);
  ASSERT_FALSE(ours.isNull()) << error;
  EXPECT_FALSE(ours.hasAlphaChannel());
  EXPECT_EQ(ours.pixel(0, 0), qRgb(0x10, 0x20, 0x30));
  // The last 20 bytes are the 12 of IEND, the CRC of IDAT and four bytes of its data, so decoding
  // starts and then runs short. The error text must name the format.
  dir.Write("b.png", rgba.substr(0, rgba.size() - 20));
  EXPECT_TRUE(platform::LoadPicture(dir.path() + "b.png", &error).isNull());
  EXPECT_NE(error.find("PNG"), std::string::npos) << error;
  FinishImageUnit();
  // The file a.png is whole and loaded a moment ago in another spelling; it fails now because
  // FinishImageUnit took the decoder away.
  EXPECT_TRUE(platform::LoadPicture(dir.path() + "a.png", &error).isNull());
  InitImageUnit();  // the placeholders stay for the other tests
  EXPECT_FALSE(ErrorBitmap().isNull());
  EXPECT_EQ(ErrorBitmapMask().size(), ErrorBitmap().size());
  EXPECT_FALSE(WaitBitmap().isNull());
  EXPECT_NE(WaitStream(), nullptr);
  EXPECT_EQ(ScreenCursor(TPanelCursor::Text).shape(), Qt::IBeamCursor);
  EXPECT_EQ(ScreenCursor(TPanelCursor::PanUp).shape(), Qt::BitmapCursor);
  // A sheet of the placeholders and the arrow cursors, to look at.
  QImage sheet(160, 40, QImage::Format_RGB32);
  sheet.fill(qRgb(120, 170, 220));
  {
    // The painter lives in its own block, so it has finished with the sheet before the sheet is
    // saved and read.
    QPainter p(&sheet);
    p.drawImage(4, 8, WaitBitmap());
    DrawImageWithMask(p, ErrorBitmap(), ErrorBitmapMask(), 34, 8, 22, 22);
    const TPanelCursor arrows[] = {TPanelCursor::Pan, TPanelCursor::PanUp, TPanelCursor::PanDown};
    for (int n = 0; n < 3; ++n) p.drawPixmap(60 + n * 34, 4, ScreenCursor(arrows[n]).pixmap());
  }
  sheet.save(QString::fromStdString(testing_support::OutputDir() + "image_unit.png"));
  EXPECT_EQ(sheet.pixel(34, 8), qRgb(120, 170, 220));  // the error picture's corner is clear
}

// The demo course's textbook pictures load with the transparency each is
// made for.
TEST(ReadImageFile, DemoCoursePictures) {
  const std::string dir = ProgramDir() + "Podrecz\\img\\";
  const struct {
    const char* name;
    // What the caller asks for and what it gets differ by kind. The corner colour is honoured for
    // the BMP and refused for the JPEG, which comes back as NotTransp; znak.png becomes TrPng
    // unasked.
    TTransparency ask, want;
    QSize size;
  } cases[] = {
      {"znak.bmp", LLCorner, LLCorner, QSize(64, 48)},      {"znak.png", NotTransp, TrPng, QSize(64, 48)},
      {"mapa.png", NotTransp, NotTransp, QSize(120, 80)},   {"miasto.jpg", LLCorner, NotTransp, QSize(160, 100)},
      {"szary.jpg", NotTransp, NotTransp, QSize(160, 100)}, {"pasek.png", NotTransp, NotTransp, QSize(1, 300)},
  };
  for (const auto& c : cases) {
    TTransparency transp = c.ask;
    QImage mask;
    const QImage img = ReadImageFile(dir + c.name, transp, mask);
    ASSERT_FALSE(img.isNull()) << c.name;
    EXPECT_EQ(img.size(), c.size) << c.name;
    EXPECT_EQ(transp, c.want) << c.name;
    // A mask exists exactly when the returned kind is not NotTransp, so callers may test either of
    // the two.
    EXPECT_EQ(mask.isNull(), c.want == NotTransp) << c.name;
    if (!mask.isNull()) {
      EXPECT_TRUE(Masked(mask, 0, img.height() - 1)) << c.name;
      EXPECT_FALSE(Masked(mask, img.width() / 2, img.height() / 2)) << c.name;
    }
  }
  // A sheet of them over a coloured page, to look at.
  QImage sheet(720, 110, QImage::Format_RGB32);
  sheet.fill(qRgb(200, 225, 245));
  {
    QPainter p(&sheet);
    int x = 4;
    for (const auto& c : cases) {
      TTransparency transp = c.ask;
      QImage mask;
      const QImage img = ReadImageFile(dir + c.name, transp, mask);
      // The strip is one pixel wide and would hardly show. Widened over a 40 x 100 box it becomes
      // 40 x 300, as its height is not thin, and it is then drawn into 100 rows.
      const QImage shown = img.width() == 1 ? WidenTileBitmap(img, 40, 100) : img;
      // A mask fits just the picture it was made with. If the size differs, as for a widened strip
      // or a null mask, the picture is drawn opaque.
      DrawImageWithMask(p, shown, shown.size() == mask.size() ? mask : QImage(), x, 4, shown.width(),
                        std::min(shown.height(), 100));
      x += shown.width() + 8;
    }
  }
  sheet.save(QString::fromStdString(testing_support::OutputDir() + "demo_page_pictures.png"));

  // The grey JPEG is grey, the strip a gradient.
  TTransparency transp = NotTransp;
  QImage mask;
  const QImage grey = ReadImageFile(dir + "szary.jpg", transp, mask);
  // A point inside the 160 x 100 picture; equal red, green and blue show that the single channel
  // went to all three.
  const QRgb g = grey.pixel(80, 90);
  EXPECT_TRUE(qRed(g) == qGreen(g) && qGreen(g) == qBlue(g));
  const QImage strip = ReadImageFile(dir + "pasek.png", transp, mask);
  EXPECT_LT(qRed(strip.pixel(0, 0)), qRed(strip.pixel(0, 299)));

  // The GIFs: a still, a transparent and an animated one.
  const struct {
    const char* name;
    bool transparent;
    int frames;
  } gifs[] = {{"kot.gif", false, 1}, {"gwiazda.gif", true, 1}, {"ruch.gif", false, 3}};
  for (const auto& c : gifs) {
    // Starts as false so that the two stills prove the loader sets it; the three-frame GIF has to
    // leave or make it false.
    bool still = false;
    const auto gif = LoadGifImage(dir + c.name, &still);
    ASSERT_TRUE(gif) << c.name;
    EXPECT_EQ(gif->Transparent(), c.transparent) << c.name;
    EXPECT_EQ(gif->NumFrames(), c.frames) << c.name;
    EXPECT_EQ(still, c.frames < 2) << c.name;
    // The first frame as Qt's reader sees it.
    const QImage peer =
        QImage(QString::fromStdString(ProgramDir() + "Podrecz/img/" + c.name)).convertToFormat(QImage::Format_ARGB32);
    const QImage ours = gif->GetBitmap().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(ours.size(), peer.size()) << c.name;
    // Pixels that are transparent for Qt's reader are left out, because the colour stored under
    // them has no meaning and the two decoders may differ there. The sizes are asserted equal
    // first, which keeps the coordinates valid in both images.
    int differ = 0;
    for (int y = 0; y < peer.height(); ++y)
      for (int x = 0; x < peer.width(); ++x)
        differ += qAlpha(peer.pixel(x, y)) == 255 && (ours.pixel(x, y) & 0xFFFFFF) != (peer.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(differ, 0) << c.name;
  }
}

// A page's picture that is a named pipe or a folder is refused at once (a
// GIF as a file that cannot be read), never waited on; a link to a picture
// reads as the picture.
TEST(ReadImageFile, APipeOrAFolderUnderAPicturesNameIsRefusedAtOnce) {
  TempDir dir;
  dir.Write("img/kot.gif", *platform::ReadFileBytes(ProgramDir() + "Podrecz/img/kot.gif"));
  dir.Write("img/znak.bmp", *platform::ReadFileBytes(ProgramDir() + "Podrecz/img/znak.bmp"));
  // Opening a pipe for reading normally waits until some process writes to it, and nobody does
  // here. The loader must look at the kind of file before it opens it.
  dir.MakePipe("img/rura.gif");
  dir.MakePipe("img/rura.bmp");
  // Writing a file below it makes folder.gif a directory with a picture's name.
  dir.Write("img/folder.gif/x", "x");
  ASSERT_EQ(::symlink((dir.path() + "img/kot.gif").c_str(), (dir.path() + "img/link.gif").c_str()), 0);
  ASSERT_EQ(::symlink((dir.path() + "img/znak.bmp").c_str(), (dir.path() + "img/link.bmp").c_str()), 0);
  const struct {
    const char* name;
    bool reads;
  } cases[] = {{"img\\rura.gif", false},   {"IMG\\Rura.GIF", false}, {"img\\rura.bmp", false},
               {"img\\folder.gif", false}, {"img\\link.gif", true},  {"img\\link.bmp", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One guard for each case, so a read that blocks is reported with the name of its picture
    // instead of stalling the whole run.
    testing_support::HangGuard guard(std::string("reading the picture ") + c.name);
    bool read = false;
    const std::string name = dir.path() + c.name;
    // The two loaders refuse in different ways: LoadGifImage throws EInOutError, ReadImageFile
    // returns a null image. Both spellings of the ending are tested so that Rura.GIF takes the GIF
    // path. A throw leaves `read` false, which is the refusal the table expects.
    if (name.ends_with(".gif") || name.ends_with(".GIF")) {
      try {
        read = LoadGifImage(name) != nullptr;
      } catch (const EInOutError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot open file \"" + platform::ToSlashes(name) + "\"");  // as a file that is not there
      }
    } else {
      TTransparency transp = NotTransp;
      QImage mask;
      read = !ReadImageFile(name, transp, mask).isNull();
    }
    EXPECT_EQ(read, c.reads);
  }
}

}  // namespace
