// The document root: the top-level items and the lists every item registers
// in, the layout and paint entry points, and the state printing and the
// animation timer need.
#pragma once
#include "html/view/blocks.h"
#include "html/view/items.h"
#include "html/view/section.h"
#include "html/view/text_measure.h"
#include "html/style/style_properties.h"

#include "html/images/image_cache.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

// The image cache's key of a picture name: upper case, trimmed.
std::string ImageCacheKey(const std::string& name);

// Inline elements with a border: their source range, turned into document
// positions when first read after a change.
struct InlineRec {
  int StartB = 0, EndB = 999999;  // source positions, then document positions
  int IDB = 0;                    // the element's properties' ID
  TMarginArray MargArray{};       // its box values in pixels (base 200)
};
class TInlineList {
 public:
  std::vector<InlineRec> Items;
  bool NeedsConverting = true;
  void Record(int position, int id, bool start, const TMarginArray* box = nullptr);
  // 99999999 for an index outside the list.
  int StartOf(int index, TChPosLocator& doc);
  int EndOf(int index, TChPosLocator& doc);

 private:
  void Convert(TChPosLocator& doc);
};

// A floating image whose painting waits until the text is drawn.
struct TImageRec {
  TImageObj* Image = nullptr;
  int X = 0, TopY = 0, BaseY = 0;
  TFontObj* Font = nullptr;
};

// What an image request answers: nothing (the picture comes from its
// file), a wait (the picture comes later), or the picture's bytes.
struct TImageStream {
  enum TKind : std::uint8_t { None, Wait, Bytes } Kind = None;
  std::string Data;
};
using TGetImageEvent = std::function<void(const std::string& src, TImageStream& stream)>;
// A bitmap request answers with a picture (null: none) and the colour that
// is transparent in it (-1: none).
using TGetBitmapEvent = std::function<void(const std::string& src, QImage& bitmap, TColor& colour)>;

class TSectionList : public TCell, public TSectionOwner, public TChPosLocator {
 public:
  TSectionList();
  ~TSectionList() override;

  int LayoutCount = 0;
  // While a layout pass runs, its number (LayoutCount): the cells keep
  // their minimum and maximum widths for it. 0 between passes, when the
  // items may change.
  int MinMaxPass = 0;
  // Layout progress in percent, reported every 50 sections from
  // ProgressBase on (75 after a load, 0 for a re-layout).
  std::function<void(int percent)> OnProgress;
  int ProgressBase = 0;
  void ReportProgress(int percent) {
    if (OnProgress) OnProgress(percent);
  }
  int YOff = 0;
  bool ShowImages = true;
  bool PrintCopy = false;
  // Printing: page breaks move PageBottom up; PageEmpty holds while nothing
  // is on the page yet.
  bool Printing = false;
  int PageTop = 0;
  int PageBottom = 0;
  bool PageBreak = false;
  bool PageEmpty = true;
  // The page printed writes the text whose middle lies in [PageTop,
  // TextBottom), the rows up to the next page's top: text cut by a page's
  // end is written once, on the page that shows the most of it.
  int TextBottom = std::numeric_limits<int>::max();
  bool WritesText(int top, int bottom) const {
    const int middle = top + (bottom - top) / 2;
    return !Printing || (middle >= PageTop && middle < TextBottom);
  }
  int* FirstLineReceiver = nullptr;  // a list item's first-line field
  std::vector<TSectionBase*> PositionList;
  // Animation timer: 0 while off; 50 ms at the first tick, 40 after.
  int TimerInterval = 0;
  bool TimerExists = false;
  int AnimatedImages = 0;
  TStyleList Styles;
  // The blocks' box values, one copy per distinct box, as given and as
  // laid out in pixels.
  TBoxPool Boxes;
  TPixelBoxPool PixelBoxes;
  // The body's background: colour (ColorNone when none) and picture name.
  TColor Background = ColorNone;
  std::string BackgroundName;
  std::vector<std::string> Anchors;  // names and IDs, in the order given
  // Beside each anchor: the source position of the first character at or
  // after it (-1 when no character followed).
  std::vector<int> AnchorSource;

  int LayoutDocument(int y, int width, int height, int& scrollWidth, int& curs);
  // Paints the items meeting `clip` (canvas coordinates; the document is
  // scrolled by YOff), then the deferred floating images. Returns the Y
  // below the last item.
  int PaintDocument(QPainter& p, const QRect& clip, int clipWidth, int x, int y, int xRef, int yRef);
  void SetYOffset(int offset);
  // The measurer that layout, painting and the hit tests share: the screen
  // measurer unless a test sets another (not owned).
  TTextMeasurer& Measurer();
  void SetMeasurer(TTextMeasurer* measurer) { measurer_ = measurer; }
  bool ControlsNeedPlacing = false;
  std::vector<TImageRec> DrawList;  // deferred floating images of a paint
  // The selection, as document positions (end exclusive; empty when
  // SelE <= SelB).
  int SelB = 0, SelE = 0;
  void AnimationTick();
  // The last item of the position list laid out at or above y.
  TSectionBase* FindSectionAtY(int y, int& itemY, int& index) const;
  void Clear();
  // The document position of a source position; the end of the document
  // when no item holds it.
  int DocPosOfSource(int sourcePos) override;
  // Where a document position lies; a position at or past the end is the
  // last one, 15 pixels lower.
  bool CharPosToXY(int pos, int& x, int& y) override;

  // Hover: the link run and the image under the mouse. Link runs switch to
  // their hover look only with LinkHoverEnabled; ACTIVE images show their
  // hover (1) or pressed (2) frame. OnInvalidate is called whenever the
  // looks change.
  TFontObj* HoverLink = nullptr;
  TImageObj* HoverImage = nullptr;
  bool LinkHoverEnabled = false;
  bool LeftButtonDown = false;
  std::function<void()> OnInvalidate;
  // The hit test of a mouse move: GetURL's answer, with the hover looks
  // switched to what lies under the point now.
  int TrackMouseOver(int x, int y, std::unique_ptr<TUrlTarget>& url, TFormControlObj*& control, std::string& title);
  void LeftButtonChange(bool down);
  // Ends every hover state (the mouse left the document).
  void CancelHover();
  // Client-side image maps by name (upper case, without "#").
  std::vector<std::unique_ptr<TMapItem>> MapList;
  TMapItem* FindMap(const std::string& name) const;
  // The next match of `text` at or after `from` (or, backwards, ending
  // before it); -1 when there is none.
  int FindString(const QString& text, bool matchCase, bool backward, int from);
  // The selected text, a line break where the selection passes the end of a
  // section.
  QString GetSelectedText();
  // Renewed by every layout; hit tests remember measurements under it, so
  // no answer passes to another layout or another document.
  std::uint64_t LayoutSerial;
  // The document's own pictures by name, used unless it is given a cache.
  TStringBitmapList ImageCache;
  // The cache pictures are fetched through: one given (the viewer's, kept
  // across documents; a print copy's source's) or else its own.
  TStringBitmapList& Cache() { return SharedCache ? *SharedCache : ImageCache; }
  // Fetches go to `cache` (not owned; nullptr: the document's own) from now
  // on; the pictures fetched so far are handed back to the old one.
  void SetImageCache(TStringBitmapList* cache);
  // Tells the cache that this document uses its pictures no more (the
  // destructor does it), so they can age out.
  void ReleaseImages();
  // Folder that picture names are relative to (the viewer's expansion).
  std::string ImageFolder;
  // A picture from the cache or from its file, cached on success; nullptr
  // when it cannot be had. Never throws: a picture that fails to decode is
  // simply not there.
  TImageObject* FetchImage(const std::string& name, TTransparency& transp, QImage& mask, bool& fromCache);
  // The same; `delayed` tells that an image request asked to wait for it.
  TImageObject* FetchImage(const std::string& name, TTransparency& transp, QImage& mask, bool& fromCache,
                           bool& delayed);
  // The viewer's picture sources: its request events (unset: pictures are
  // read from files) and its link expansion of a picture name (unset: the
  // name under ImageFolder).
  TGetBitmapEvent BitmapRequest;
  TGetImageEvent ImageRequest;
  std::function<std::string(const std::string&)> ExpandName;
  bool RequestsImages() const { return BitmapRequest || ImageRequest; }
  // The file name a picture name stands for when no request event is set.
  std::string ImageFileName(const std::string& name) const;
  // Pictures an image request asked to wait for: the name in upper case and
  // the object waiting (nullptr for the body's background).
  std::vector<std::pair<std::string, TImageObj*>> MissingImages;
  bool IsMissing(const std::string& name) const;
  static std::unique_ptr<TImageObject> LoadImageFile(const std::string& fileName, TTransparency& transp, QImage& mask);
  int DocLength() const { return Len; }
  TInlineList InlineList;

  // The copy printing lays out: the source's settings, a copy of each item,
  // the source's image cache (shared) and inline records; lists of its own,
  // no background picture, no timer, no animation, no control parking.
  static std::unique_ptr<TSectionList> CreatePrintCopy(TSectionList& source);

  // The body's background picture: named by the body, fetched on first use
  // through FetchImage (once, whether it came or not); not owned.
  void SetBackgroundBitmap(const std::string& name, const PositionRec& x, const PositionRec& y);
  const QImage* GetBackgroundBitmap();
  const QImage* BackgroundMask() const { return BackgroundMaskImage.isNull() ? nullptr : &BackgroundMaskImage; }
  PositionRec BackgroundPosX{}, BackgroundPosY{};
  bool BackgroundFetched = false;

  // Animated pictures: the timer steps those the last paint showed, on
  // this clock (milliseconds; the system clock when empty).
  std::vector<TImageObj*> AnimList;
  // Pictures animate: the list, or a count others keep (hover frames).
  bool HasAnimations() const { return !AnimList.empty() || AnimatedImages > 0; }
  std::function<std::uint32_t()> AnimationClock;
  void AddAnimated(TImageObj* image);
  void ForgetAnimated(TImageObj* image);
  // The viewer's repaint of a screen rectangle (a frame that changed).
  std::function<void(const QRect&)> InvalidateRect;

  // Form data of every form, name=value lines per form; nullptr when the
  // page has no form.
  std::unique_ptr<std::vector<std::vector<std::string>>> FormDataSnapshot() const;
  // Moves the widgets of controls and panels where the last layout, scroll
  // or paint left them: form controls not shown go to the left of the
  // panel (focusable, unseen), panels not shown by the last paint hide.
  // Runs after a layout and after a scroll; the viewer calls it after a
  // paint too, never inside one (moving a widget while painting paints
  // again).
  void PlaceControls();
  // The viewer's widgets follow a control's bounds and visibility.
  std::function<void(TFormControlObj&)> ControlChanged;
  // A page shown without window controls (pictures of pages) paints the
  // controls' pictures in their places; the viewer's windows cover them
  // otherwise.
  bool PaintControlPictures = false;
  // Makes the window controls not made yet on ControlParent and sets the
  // tab order among them (once per page).
  void MakeControlWidgets();
  void RepaintControls() override {
    if (OnInvalidate) OnInvalidate();
  }
  // Moves the page bottom up to y (never down).
  void MovePageBottom(int y);
  // Print colour and page rules: on a printer of fewer than 3 colours with
  // PrintMonoBlack every text colour but white prints black; without
  // PrintTableBackground very light text prints grey; with PrintSplitLines
  // a line may be cut at the page bottom instead of moving to the next page.
  bool PrintMonoBlack = true;
  bool PrintTableBackground = true;
  bool MonochromePrinter = false;
  bool PrintSplitLines = false;
  // A thin caret at CaretPos while nothing is selected.
  bool ShowDummyCaret = false;
  int CaretPos = -1;

 private:
  TTextMeasurer* measurer_ = nullptr;
  TStringBitmapList* SharedCache = nullptr;
  std::vector<std::string> usedImages_;  // a key per fetch (one use each)
  QImage BackgroundImage, BackgroundMaskImage;
};
