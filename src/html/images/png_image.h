// Portable Network Graphics pictures: the chunk list, the decoder that turns
// a PNG into a 1-, 4-, 8- (palette) or 24-bit bitmap, and the writer.
//
// The decoded bitmap is a QImage: Format_Indexed8 for 1-, 4- and 8-bit
// pictures (PixelBits() tells which; a 2-bit picture is widened to 4 bits
// with the values 0, 5, 10 and 15), Format_RGB32 for 24-bit pictures.
// Alpha channels are dropped; the tRNS colour of a truecolour picture
// becomes the transparent colour.
#pragma once
#include <QImage>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "html/images/picture_errors.h"

class QIODevice;
class TChunkList;
class TPNGImage;

using TChunkType = std::array<char, 4>;

// Ids of the handler's message texts.
enum : int {
  PNGInvalidPalette = 65297,
  PNGUnknownColorType = 65298,
  PNGUnknownFilter = 65299,
  PNGUnknownInterlace = 65300,
  PNGUnknownCritical = 65301,
  PNGNoPalette = 65302,
  PNGNotRGB = 65303,
  PNGChunkNotInList = 65304,
  PNGInvalidHeader = 65323,
  PNGChunkIndex = 65324,
  PNGChunkClassIndex = 65325,
  PNGCorrupted = 65326,
  PNGNoIHDR = 65327,
  PNGNoData = 65296,
  // Texts of the checks on sizes and limits.
  PNGInvalidBitDepth = 1,
  PNGInvalidSize = 2,
  PNGTooLarge = 3,
  PNGTooLittleData = 4,
};

// The text for an id, without the prefix.
std::string PNGErrorText(int id);
// Throws EPNGImageException with the full message for an id.
[[noreturn]] void RaisePNGError(int id);

// Limits on what the decoder allocates. A picture beyond them fails with a
// message instead of exhausting memory.
constexpr uint32_t kPNGMaxDimension = 0x7FFFFFFF;  // the format's own limit
constexpr uint64_t kPNGMaxPixels = 1ull << 27;     // 128 M pixels

// One chunk of a PNG file: the type as read and its data.
class TChunk {
 public:
  TChunk(TChunkList* owner, const TChunkType& type);
  virtual ~TChunk();
  TChunk(const TChunk&) = delete;
  TChunk& operator=(const TChunk&) = delete;

  // Interprets the data after the whole file has been read. Does nothing
  // for a plain chunk.
  virtual void Decode();
  // Takes over the data and the type of another chunk.
  virtual void Assign(const TChunk& source);
  // Appends length, type, data and CRC to `out` (chunks whose fourth type
  // letter is lower-case are left out).
  virtual void SaveToStream(std::string& out);

  TChunkList* Owner() const { return owner_; }
  TPNGImage* Image() const;
  const TChunkType& Type() const { return type_; }
  std::string TypeName() const { return std::string(type_.data(), 4); }
  std::vector<uint8_t>& Data() { return data_; }
  const std::vector<uint8_t>& Data() const { return data_; }

 protected:
  void WriteChunk(std::string& out);
  TChunkList* owner_;
  TChunkType type_;
  std::vector<uint8_t> data_;
};

// The header: width, height, bit depth, colour type, compression, filter
// and interlace method.
class TChunkIHDR : public TChunk {
 public:
  TChunkIHDR(TChunkList* owner, const TChunkType& type);
  uint32_t Width() const;
  uint32_t Height() const;
  uint8_t BitDepth() const { return Byte(8); }
  uint8_t ColorType() const { return Byte(9); }
  uint8_t CompressionMethod() const { return Byte(10); }
  uint8_t FilterMethod() const { return Byte(11); }
  uint8_t InterlaceMethod() const { return Byte(12); }
  void Set(uint32_t width, uint32_t height, uint8_t depth, uint8_t colorType, uint8_t interlace);
  void SaveToStream(std::string& out) override;

 private:
  uint8_t Byte(size_t i) const { return i < data_.size() ? data_[i] : 0; }
};

// The palette: red, green, blue triples.
class TChunkPLTE : public TChunk {
 public:
  using TChunk::TChunk;
  int Count() const { return static_cast<int>(data_.size() / 3); }
  // The entries as read (0xFFRRGGBB), without gamma correction.
  std::vector<QRgb> Entries() const;
  void SaveToStream(std::string& out) override;
};

// All image data of the file (later IDAT chunks are appended to the first).
class TChunkIDAT : public TChunk {
 public:
  using TChunk::TChunk;
  void Decode() override;  // decodes the image into the owner's bitmap
  void SaveToStream(std::string& out) override;

 private:
  void Encode();
};

// The transparent colour of a truecolour picture.
class TChunkTRNS : public TChunk {
 public:
  using TChunk::TChunk;
  // The key colour: the low bytes of the three samples (for 8-bit samples
  // through the picture's gamma table, as the pixels went). Fails unless the
  // picture is truecolour.
  QRgb TransparentColor() const;
  void SaveToStream(std::string& out) override;
};

// The file's gamma and the tables built from it.
class TChunkGAMA : public TChunk {
 public:
  TChunkGAMA(TChunkList* owner, const TChunkType& type);
  // Gamma times 100000; 0 when the data is too short.
  uint32_t Gamma() const;
  void SetGamma(uint32_t value);
  void Decode() override;  // builds the tables (not for a gamma of 0)
  bool HasTables() const { return hasTables_; }
  const std::array<uint8_t, 256>& GammaTable() const { return table_; }
  const std::array<uint8_t, 256>& InverseTable() const { return inverse_; }

 private:
  bool hasTables_ = false;
  std::array<uint8_t, 256> table_{};
  std::array<uint8_t, 256> inverse_{};
};

// A keyword and its text.
class TChunkTEXT : public TChunk {
 public:
  using TChunk::TChunk;
  std::string Keyword() const;
  std::string Text() const;
  void Set(const std::string& keyword, const std::string& text);
};

class TChunkIEND : public TChunk {
 public:
  using TChunk::TChunk;
};

// The registry of chunk types and the classes made for them.
class TChunkClasses {
 public:
  using Factory = std::unique_ptr<TChunk> (*)(TChunkList*, const TChunkType&);
  static int Count();
  static const TChunkType& TypeAt(int index);  // fails for a bad index
  static Factory ClassAt(int index);           // fails for a bad index
  // The class registered for a type, or nullptr.
  static Factory Find(const TChunkType& type);
  // A chunk of the registered class, or a plain TChunk.
  static std::unique_ptr<TChunk> Make(TChunkList* owner, const TChunkType& type);
};

// The chunks of one picture, owned, in file order.
class TChunkList {
 public:
  explicit TChunkList(TPNGImage* owner) : owner_(owner) {}
  TPNGImage* Owner() const { return owner_; }
  int Count() const { return static_cast<int>(items_.size()); }
  TChunk* Item(int index) const;  // fails for a bad index
  TChunk* Add(std::unique_ptr<TChunk> chunk);
  TChunk* Insert(int index, std::unique_ptr<TChunk> chunk);
  TChunk* Add(const char* type);  // a new chunk of the registered class
  void Remove(TChunk* chunk);     // fails when the chunk is not in the list
  int IndexOf(const TChunk* chunk) const;
  void Clear() { items_.clear(); }
  // The first chunk of a type, or nullptr.
  TChunk* Find(const char* type) const;
  template <class T>
  T* First() const {
    for (auto& c : items_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }

 private:
  TPNGImage* owner_;
  std::vector<std::unique_ptr<TChunk>> items_;
};

class TPNGImage {
 public:
  TPNGImage();
  ~TPNGImage();
  TPNGImage(const TPNGImage&) = delete;
  TPNGImage& operator=(const TPNGImage&) = delete;

  // Copies the chunk list (each chunk made with its registered class), the
  // filter set, the interlace byte and the bitmap.
  void Assign(const TPNGImage& source);

  // Replaces the picture with the PNG read from the device's position.
  void LoadFromStream(QIODevice& device);
  void LoadFromMemory(const void* data, size_t size);
  // Writes the signature and the chunks.
  void SaveToStream(QIODevice& device);
  std::string SaveToString();

  // The bitmap (empty when nothing is loaded).
  const QImage& Bitmap() const { return bitmap_; }
  // 1, 4, 8 (palette) or 24; 0 for an empty bitmap.
  int PixelBits() const { return pixelBits_; }
  // Sets the bitmap to save: an Indexed8 image with `bits` 1, 4 or 8, or any
  // other image (saved as 24-bit truecolour).
  void SetBitmap(const QImage& image, int bits = 0);
  int Width() const { return bitmap_.width(); }
  int Height() const { return bitmap_.height(); }

  bool Transparent() const { return transparent_; }
  QRgb TransparentColor() const { return transparentColor_; }
  void SetTransparentColor(QRgb color) {
    transparent_ = true;
    transparentColor_ = color | 0xFF000000u;
  }
  void ClearTransparent() { transparent_ = false; }

  // The filters tried when saving (bit 0 None, 1 Sub, 2 Up, 3 Average,
  // 4 Paeth); bit 0 is always on.
  uint8_t FilterSet() const { return filterSet_; }
  void SetFilterSet(uint8_t value) { filterSet_ = value | 1; }
  uint8_t Interlaced() const { return interlace_; }
  void SetInterlaced(uint8_t value) { interlace_ = value; }

  TChunkList& Chunks() { return chunks_; }
  const TChunkList& Chunks() const { return chunks_; }

  // Called after every decoded row with the percent done.
  std::function<void(int)> OnProgress;

 private:
  friend class TChunkIDAT;
  friend class TChunkIHDR;
  friend class TChunkPLTE;
  friend class TChunkTRNS;
  void ResetChunks();
  void PrepareForSave();
  uint8_t filterSet_ = 27;
  uint8_t interlace_ = 0;
  TChunkList chunks_;
  QImage bitmap_;
  int pixelBits_ = 0;
  bool transparent_ = false;
  QRgb transparentColor_ = 0;
  // The gamma table the decoded pixels went through, if any.
  bool gammaUsed_ = false;
  std::array<uint8_t, 256> gammaTable_{};
};

// An inflate stream over bytes in memory (zlib).
class TZDecompressionStream {
 public:
  // Without `verifyChecksum` the stream's Adler-32 is not computed (for
  // data whose integrity is checked otherwise, such as by chunk CRCs).
  TZDecompressionStream(const uint8_t* data, size_t size, bool verifyChecksum = true);
  ~TZDecompressionStream();
  TZDecompressionStream(const TZDecompressionStream&) = delete;
  TZDecompressionStream& operator=(const TZDecompressionStream&) = delete;
  // Reads up to `count` bytes; fewer when the data ends.
  size_t Read(void* buffer, size_t count);
  // Writing is not possible.
  [[noreturn]] void Write(const void* buffer, size_t count);
  // Moves to an absolute position: only forward, or back to 0 (restarts).
  void Seek(uint64_t position);
  uint64_t Position() const { return position_; }
  bool Ended() const { return ended_; }
  // The bytes of the source handed to zlib so far.
  uint64_t InputUsed() const;

 private:
  void Restart();
  struct State;
  std::unique_ptr<State> z_;
  const uint8_t* data_;
  size_t size_;
  uint64_t position_ = 0;
  bool ended_ = false;
  bool verify_ = true;
  bool headerPending_ = false;
};

// A deflate stream into a byte vector (zlib). The data is complete when the
// stream is finished or destroyed.
class TZCompressionStream {
 public:
  // level: 0 none, 1 fastest, 2 default, 3 best.
  TZCompressionStream(std::vector<uint8_t>& dest, int level = 2);
  ~TZCompressionStream();
  TZCompressionStream(const TZCompressionStream&) = delete;
  TZCompressionStream& operator=(const TZCompressionStream&) = delete;
  void Write(const void* buffer, size_t count);
  void Finish();

 private:
  struct State;
  std::unique_ptr<State> z_;
  std::vector<uint8_t>& dest_;
  bool finished_ = false;
};

// The zlib text for a zlib result code.
std::string ZlibErrorText(int code);
