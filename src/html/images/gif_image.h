// GIF pictures (GIF87a and GIF89a): the decoder `TGif`, and `TGIFImage`,
// the animated picture the viewer draws: every frame composed over its
// predecessor, with a list of frames and their delays. The frames are kept
// as the file has them (their own rectangles and palette indexes) and
// composed when one is drawn, so that an animation of any length fits in
// memory; the strip of all frames side by side is made only when asked for.
#pragma once
#include <QImage>
#include <QRect>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "html/images/picture_errors.h"

class QIODevice;
class QPainter;

// Decoder error codes; the message of each is "TGif: " and its text.
enum : int {
  gifNoError = 0,
  gifInvalidSignature = 1,
  gifNoColorTable = 2,
  gifUnknownExtensionType = 3,
  gifUnknownOperation = 4,
  gifInvalidBlockSize = 5,
  gifSpecialMessage = 6,
  gifInvalidTerminator = 7,
  gifInvalidIntegerSize = 8,
  gifNoTerminator = 9,
  gifExtensionOrder = 10,
  gifInvalidImageIndex = 11,
  gifInvalidCodeSize = 12,
  gifInvalidLZWData = 13,
  gifCodeOverflow = 14,
  gifOutOfRange = 15,
  gifNilPointer = 16,
  gifInvalidTableSize = 17,
  gifNoImage = 18,
  gifInvalidBitmapImage = 19,
  gifInvalidTableIndex = 20,
  gifInvalidPass = 21,
  gifInvalidBitmap = 22,
  gifTooManyColors = 23,
  gifUnexpectedEnd = 24,
  gifTooLarge = 25,  // a size beyond the decoder's limits
};

std::string GifErrorText(int code);
// The last error raised (code and text), as the decoder left them.
extern int GifLastError;
extern std::string GifLastErrorText;

// Limits on what one picture may make the decoder allocate.
struct TGifLimits {
  uint64_t framePixels = 1ull << 26;  // pixels of one frame
  uint64_t totalPixels = 1ull << 28;  // pixels of all frames together
  // Screen width x height, and screen width x height x frames of a strip
  // asked for.
  uint64_t stripPixels = 1ull << 27;
};

struct TGifColorTable {
  int count = 0;
  std::array<uint32_t, 256> colors{};  // 0x00RRGGBB; entries past count are 0
};

struct TGifScreenDescriptor {
  uint16_t width = 0, height = 0;
  bool globalTable = false;
  int colorResolution = 0;
  bool sorted = false;
  int globalTableSize = 0;
  uint8_t background = 0, aspect = 0;
  int globalTableIndex = -1;
};

struct TGifExtension {
  uint8_t label = 0;
  // Graphic control (0xF9).
  uint8_t blockSize = 0;
  uint8_t disposal = 0;
  bool userInput = false;
  bool transparentFlag = false;
  uint16_t delay = 0;  // hundredths of a second
  uint8_t transparentIndex = 0;
  // Plain text (0x01).
  uint16_t textLeft = 0, textTop = 0, textWidth = 0, textHeight = 0;
  uint8_t cellWidth = 0, cellHeight = 0, foreground = 0, backgroundIndex = 0;
  // Application (0xFF).
  std::string identifier, authentication;
  // Comment, plain text and application data sub-blocks.
  std::vector<std::string> blocks;
};

struct TGifImageDescriptor {
  int index = 0;
  uint16_t left = 0, top = 0, width = 0, height = 0;
  bool localTable = false, interlaced = false, sorted = false;
  int localTableSize = 0;
  int colorTableIndex = -1;
  int lzwMinCodeSize = 0;
  std::vector<TGifExtension> extensions;  // those that came before it
  // Width x height indexes in row order. When the data ends early, only
  // the pixels it gave, in the file's order (for an interlaced picture,
  // the rows of its passes one after another).
  std::vector<uint8_t> pixels;
  // The graphic control extension, or nullptr.
  const TGifExtension* GraphicControl() const;
};

class TGIFImage;

class TGif {
 public:
  explicit TGif(const TGifLimits& limits = {}) : limits_(limits) {}
  // Decodes the whole stream (from its start).
  void ReadGifStream(QIODevice& stream);
  void ReadGifData(const void* data, size_t size);

  const std::string& Signature() const { return signature_; }
  const TGifScreenDescriptor& Screen() const { return screen_; }
  const std::vector<TGifImageDescriptor>& Images() const { return images_; }
  const std::vector<TGifColorTable>& ColorTables() const { return tables_; }
  // The table an image uses (its own, else the global one).
  const TGifColorTable& TableOf(const TGifImageDescriptor& image) const {
    return tables_[size_t(image.colorTableIndex)];
  }
  // The NETSCAPE loop count; -1 when the file has none.
  int LoopCount() const { return loopCount_; }

 private:
  struct Input;
  void ReadColorTable(Input& in, int size);
  void ReadImage(Input& in);
  void ReadExtension(Input& in);
  void Decode(TGifImageDescriptor& image, const std::vector<uint8_t>& lzw);
  // The picture takes the frames' pixels over.
  friend std::unique_ptr<TGIFImage> BuildGifImage(const void*, size_t, bool*, const TGifLimits&);

  TGifLimits limits_;
  std::string signature_;
  TGifScreenDescriptor screen_;
  std::vector<TGifImageDescriptor> images_;
  std::vector<TGifColorTable> tables_;
  std::vector<TGifExtension> pending_;
  uint64_t totalPixels_ = 0;
  int loopCount_ = -1;
};

// One frame of an animated picture.
struct TgfFrame {
  int left = 0, top = 0, width = 0, height = 0;
  int delay = 0;  // milliseconds
  uint8_t disposal = 0;
  bool isCopy = false;
};

class TGIFImage {
 public:
  // A millisecond clock; the default one counts from the program's start.
  using Clock = std::function<uint32_t()>;
  static uint32_t SystemClock();

  TGIFImage();
  // A copy sharing the strip; it starts at frame 1.
  static std::unique_ptr<TGIFImage> CreateCopy(const TGIFImage& source);

  bool Animated() const { return animated_; }
  int CurrentFrame() const { return currentFrame_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int NumFrames() const { return numFrames_; }
  // Passes to play: 0 forever, else the count (1 when the file gives none).
  int LoopLimit() const { return loopLimit_; }
  int PassesPlayed() const { return passes_; }
  bool Transparent() const { return transparent_; }
  bool Visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  bool IsAnimating() const { return animating_; }
  int CurrentDisposal() const { return currentDisposal_; }
  int CurrentDelay() const { return currentDelay_; }
  const std::vector<TgfFrame>& Frames() const { return frames_; }
  // All frames side by side; ARGB32 with alpha 0 where the mask is set when
  // the picture is transparent, else RGB32. Made on first use and shared
  // with copies; a null image when it would exceed the strip limit.
  const QImage& Strip() const;
  bool StripShared() const { return stripShared_; }
  QRect LastDrawRect() const { return drawRect_; }

  void SetClock(Clock clock) { clock_ = std::move(clock); }
  void SetAnimate(bool on);
  void SetCurrentFrame(int n);
  // Advances when the current frame's delay has passed. Returns true when
  // the frame changed; `invalidate` then gets the last drawn rectangle.
  bool AnimationStep(const std::function<void(const QRect&)>& invalidate = {});
  // Draws the current frame stretched into the rectangle, through the mask.
  void Draw(QPainter& painter, int x, int y, int width, int height);
  // The frame bitmap (made on first use from the current frame and kept).
  const QImage& GetBitmap();
  // The mask (white where transparent) when the picture is transparent,
  // else a null image.
  QImage GetMask();

 private:
  friend std::unique_ptr<TGIFImage> BuildGifImage(const void*, size_t, bool*, const TGifLimits&);
  uint32_t Now() const { return clock_ ? clock_() : SystemClock(); }
  // Brings the canvas to frame `index` (from 0); false when there is
  // nothing to show.
  bool ComposeTo(int index);
  struct Store;  // the frames, shared with copies
  bool animated_ = false;
  int currentFrame_ = 1;
  int width_ = 0, height_ = 0;
  int numFrames_ = 0;
  int loopLimit_ = 1;
  bool transparent_ = false;
  bool visible_ = true;
  std::shared_ptr<const Store> store_;
  QImage canvas_;  // the screen as frame canvasIndex_ shows it
  int canvasIndex_ = -1;
  QImage bitmap_, mask_;
  bool animating_ = false;
  QRect drawRect_;
  int currentDisposal_ = 0;
  std::vector<TgfFrame> frames_;
  int passes_ = 1;
  uint32_t lastTime_ = 0;
  int currentDelay_ = 0;
  bool stripShared_ = false;
  Clock clock_;
};

// Decodes a GIF and builds its picture. `nonAnimated` (when given) is set
// true for a picture of fewer than two frames. Raises EInvalidGraphicOperation.
std::unique_ptr<TGIFImage> BuildGifImage(QIODevice& stream, bool* nonAnimated = nullptr);
std::unique_ptr<TGIFImage> BuildGifImage(const void* data, size_t size, bool* nonAnimated = nullptr,
                                         const TGifLimits& limits = {});
// Opens a file (found through platform::Resolve) and builds its picture;
// a file that cannot be read raises EInOutError.
std::unique_ptr<TGIFImage> LoadGifImage(const std::string& fileName, bool* nonAnimated = nullptr);
