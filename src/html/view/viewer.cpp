/*
 * Loads pages into the viewer, lays them out, resolves and follows links, and keeps the history,
 * the visited links and the property values. A load goes through StartDocument, which swaps in an
 * empty document, and then Parse, which runs the reader, fetches the background, lays out and
 * scrolls. Layout has to come before any scrolling to an anchor or saved position, because both
 * are worked out from the laid-out tops of items. While processing_ is set, many entry points
 * return without doing anything, and layoutBusy_ stays set for the whole of a load. The three
 * history lists run in parallel, with the current page at index 0.
 */
#include "html/view/viewer.h"

#include "html/base/html_utils.h"
#include "html/images/image_loading.h"
#include "html/reader/html_reader.h"
#include "html/view/blocks.h"
#include "html/view/controls.h"
#include "html/view/document.h"
#include "html/view/model_builder.h"
#include "html/view/viewer_layout.h"
#include "html/view/viewer_links.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QApplication>
#include <QDateTime>
#include <QFrame>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {

// The timer used when the constructor is given no factory; it passes Qt's timeout on to Fired.
class QtViewerTimer : public TViewerTimer {
 public:
  QtViewerTimer() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      // A timer's handler is a Qt event handler: nothing may leave it.
      try {
        if (Fired) Fired();
      } catch (const std::exception& e) {
        platform::ShowMessage(platform::MessageText(e.what()), platform::MessageKind::Error);
      }
    });
  }
  void Start(int ms) override { timer_.start(ms); }
  void Stop() override { timer_.stop(); }
  bool Active() const override { return timer_.isActive(); }
  int Interval() const override { return timer_.interval(); }

 private:
  QTimer timer_;
};

bool EqualNoCase(const std::string& a, const std::string& b) { return LowerAscii(a) == LowerAscii(b); }

// The separator stays, so a name can be appended directly: "docs/a.htm" gives "docs/", and a bare
// "a.htm" gives an empty string. Both kinds of slash count.
std::string FolderWithSlash(const std::string& file) {
  const size_t sep = file.find_last_of("/\\");
  return sep == std::string::npos ? std::string() : file.substr(0, sep + 1);
}

// The items of a cell and of every block inside it, in document order.
template <class F>
void ForEachItem(TCellBasic& cell, F&& f) {
  for (auto& item : cell.Items) {
    f(*item);
    // A block is handed to f before its content, so an outer item comes before the items inside
    // it. AnchorY relies on this order to end with the innermost match.
    if (auto* block = dynamic_cast<TBlock*>(item.get()); block && block->MyCell) ForEachItem(*block->MyCell, f);
  }
}

}  // namespace

// Each panel gets a white, framed widget on the paint panel, parked out of
// sight until a paint places it; the viewer's panel events fill it, free it
// and print it.
class THTMLViewer::TViewerPanelHost : public TPanelHost {
 public:
  explicit TViewerPanelHost(THTMLViewer& viewer) : viewer_(viewer) {}
  void PanelCreate(const std::string& name, ThvPanel& panel, const std::string& source,
                   const std::string& type) override {
    // The viewport is the parent, so panel bounds are in viewport coordinates. PanelFree deletes
    // the widget earlier, when its panel goes.
    auto* w = new QFrame(viewer_.viewport());
    w->setObjectName(QString::fromStdString(name));
    w->setFrameStyle(QFrame::Box | QFrame::Plain);
    w->setLineWidth(1);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(ColorToRgb(panel.Color)));
    w->setPalette(pal);
    w->setGeometry(panel.Bounds);
    w->hide();
    // Set before the host's event, so that the handler finds the widget in the panel and can fill
    // or resize it.
    panel.Widget = w;
    if (viewer_.OnPanelCreate) viewer_.OnPanelCreate(name, type, source, panel);
    // The host may have resized the widget: the panel takes its size.
    panel.Bounds.setSize(w->size());
  }
  void PanelFree(ThvPanel& panel) override {
    // The host hears of it while the widget still exists; clearing the pointer afterwards makes a
    // later PanelChanged return at once.
    if (viewer_.OnPanelDestroy) viewer_.OnPanelDestroy(panel);
    delete static_cast<QWidget*>(panel.Widget);
    panel.Widget = nullptr;
  }
  void PanelChanged(ThvPanel& panel) override {
    auto* w = static_cast<QWidget*>(panel.Widget);
    if (!w) return;
    // An unchanged geometry is not set again, which spares the widget needless moves during
    // painting.
    if (w->geometry() != panel.Bounds) w->setGeometry(panel.Bounds);
    w->setVisible(panel.Visible && panel.ShowIt);
  }
  // False tells the caller that no print handler is set and that the image was left untouched.
  bool PanelPrint(const ThvPanel& sourcePanel, QImage& into) override {
    if (!viewer_.OnPanelPrint) return false;
    viewer_.OnPanelPrint(sourcePanel, into);
    return true;
  }

 private:
  THTMLViewer& viewer_;
};

TPanelHost* THTMLViewer::PanelHostOf() const { return panelHost_.get(); }

QWidget* THTMLViewer::PanelWidget(const ThvPanel& panel) { return static_cast<QWidget*>(panel.Widget); }

THTMLViewer::THTMLViewer(QWidget* parent, TViewerTimerFactory timers)
    : QAbstractScrollArea(parent), panelHost_(std::make_unique<TViewerPanelHost>(*this)) {
  // A caller can pass its own factory to drive the three timers by hand; an empty one gets Qt
  // timers.
  if (!timers) timers = [] { return std::make_unique<QtViewerTimer>(); };
  hoverTimer_ = timers();
  autoTimer_ = timers();
  animTimer_ = timers();
  hoverTimer_->Fired = [this] { HoverTimerTick(); };
  autoTimer_->Fired = [this] { AutoScrollTick(); };
  animTimer_->Fired = [this] { AnimationTick(); };
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setFocusPolicy(Qt::ClickFocus);
  verticalScrollBar()->setSingleStep(viewscroll::VSmallChange);
  horizontalScrollBar()->setSingleStep(viewscroll::HSmallChange);
  verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
  horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
  // The bars keep the arrow whatever cursor the viewer is given for its
  // page.
  verticalScrollBar()->setCursor(Qt::ArrowCursor);
  horizontalScrollBar()->setCursor(Qt::ArrowCursor);
  // Qt would otherwise show and hide the bars by itself and change the viewport's size.
  // LayoutAndScrollBars decides about them instead, since their room affects the layout width.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Moves are reported with no button held too, which hovering over links needs.
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(false);
  // Qt does not clear the viewport before a paint event, so painting has to cover the whole
  // exposed area.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  // The document has to exist before the layout below, which goes through builder_ without a
  // check.
  NewDocument();
  resize(150, 150);
  UpdateBorder();
  LayoutAndScrollBars();
}

THTMLViewer::~THTMLViewer() {
  // The document goes before the cache that holds its pictures. The focus
  // that Qt moves meanwhile finds no document: it stays without one.
  documentGoing_ = true;
  focusedLink_ = nullptr;
  builder_.reset();
}

// The reference lasts until the next NewDocument or ReleaseDocument; do not keep it, or pointers
// into the document, across a load.
TSectionList& THTMLViewer::Document() const { return builder_->Document(); }

void THTMLViewer::ReleaseDocument() {
  // The first call, from the constructor, finds no document to release.
  if (!builder_) return;
  // A control of the page that holds the keyboard hands it to the viewer
  // while its page is whole (its blur reports as usual): the learner's keys
  // go on reaching the page, not the next control of the window.
  QWidget* focus = window()->focusWidget();
  if (focus && viewport()->isAncestorOf(focus)) setFocus(Qt::OtherFocusReason);
  focusedLink_ = nullptr;
  // Controls and panels whose windows go with the page may still move the
  // focus; the focus handlers do no document work until a new one is there.
  documentGoing_ = true;
  builder_.reset();
  documentGoing_ = false;
}

void THTMLViewer::NewDocument() {
  // The old document hands its pictures back before the cache ages them.
  ReleaseDocument();
  // The cache is made once and outlives the documents, so a picture used by one page can be reused
  // by the next.
  if (!imageCache_) imageCache_ = std::make_unique<TStringBitmapList>();
  imageCache_->MaxCache = props_.ImageCacheCount;
  imageCache_->AgeAndPurge();
  builder_ = std::make_unique<TModelBuilder>(props_.CharSet);
  TSectionList& doc = builder_->Document();
  doc.SetImageCache(imageCache_.get());
  // The default styles take the properties as they stand now; a font or colour changed later
  // reaches the styles with the next document. The underline argument is the negation of
  // htNoLinkUnderline.
  doc.Styles.BuildDefaultStyles(
      props_.DefFontName, viewprops::DocumentPreFontName(props_.DefPreFontName), props_.MarginWidth,
      props_.MarginHeight, props_.CharSet, !(props_.htOptions & htNoLinkUnderline), props_.DefOverLinkColor,
      props_.DefVisitedLinkColor, props_.DefHotSpotColor, props_.DefFontColor, props_.DefFontSize);
  doc.ShowImages = props_.ViewImages;
  // Each document is a new object, so the viewer's hooks have to be attached again.
  HookDocument();
  // What was kept from the old page's background and focus is dropped here; FetchBackground fills
  // in the background after parsing.
  bgImage_ = nullptr;
  bgPicture_ = QImage();
  focusedLink_ = nullptr;
  fixedBackground_ = false;
  docHeight_ = maxWidth_ = 0;
}

void THTMLViewer::SetProcessing(bool on) {
  // Setting the same state again is ignored, so OnProcessing hears changes only and nested calls
  // do not report twice.
  if (processing_ == on) return;
  processing_ = on;
  if (OnProcessing) OnProcessing(on);
}

void THTMLViewer::Progress(TProgressStage stage, int percent) {
  if (OnProgress) OnProgress(stage, percent);
}

void THTMLViewer::ReportError(const std::string& message) {
  platform::ShowMessage(platform::MessageText(message), platform::MessageKind::Error, QStringLiteral("Lexavo"), this);
}

// ---------------------------------------------------------------------------
// Loading

namespace {

// Restores the busy flags (and the cursor, when it showed the hour-glass)
// however a load ends.
class TLoadGuard {
 public:
  // Both flags are held by reference and read again at the end, while setProcessing goes through
  // the viewer so that the host is told.
  TLoadGuard(bool& processing, bool& layoutBusy, std::function<void(bool)> setProcessing, bool waitCursor)
      : processing_(processing),
        layoutBusy_(layoutBusy),
        setProcessing_(std::move(setProcessing)),
        waitCursor_(waitCursor) {
    if (waitCursor_) QApplication::setOverrideCursor(Qt::WaitCursor);
    setProcessing_(true);
  }
  ~TLoadGuard() {
    // Cleared before the end of processing is reported, so that a handler of that event finds the
    // layout free.
    layoutBusy_ = false;
    if (processing_) setProcessing_(false);
    // Qt keeps override cursors on a stack, so the one set in the constructor needs exactly one
    // restore. That is also why the guard cannot be copied.
    if (waitCursor_) QApplication::restoreOverrideCursor();
  }
  TLoadGuard(const TLoadGuard&) = delete;
  TLoadGuard& operator=(const TLoadGuard&) = delete;

 private:
  bool& processing_;
  bool& layoutBusy_;
  std::function<void(bool)> setProcessing_;
  bool waitCursor_;
};

// "name#anchor" into its two parts.
void SplitAnchor(const std::string& name, std::string& file, std::string& anchor) {
  // The first '#' divides: "a.htm#x#y" gives "a.htm" and "x#y", "#top" gives an empty file name,
  // and a name without '#' gives an empty anchor.
  const size_t hash = name.find('#');
  file = hash == std::string::npos ? name : name.substr(0, hash);
  anchor = hash == std::string::npos ? std::string() : name.substr(hash + 1);
}

}  // namespace

// Replaces the page by an empty one and makes `full` the current file. The former file name is
// returned so that Parse can tell a reload from a new page.
std::string THTMLViewer::StartDocument(const std::string& full, TDocKind kind) {
  Progress(psStarting, 0);
  // Stays set after this returns: LayoutAndScrollBars puts back the value it found, and the
  // caller's TLoadGuard clears the flag at the end.
  layoutBusy_ = true;
  NewDocument();
  caretPos_ = 0;
  selStart_ = -1;
  std::string previous = currentFile_;
  // Set before the source is read, because links and style sheets met during parsing are resolved
  // against the current file.
  currentFile_ = full;
  currentKind_ = kind;
  source_.clear();
  // The new page's links are not found from the old page's BASE.
  base_.clear();
  baseTarget_.clear();
  return previous;
}

// Returns an empty string on success and otherwise the message to show. A file that is not found
// leaves the old page standing; one that exists but cannot be read leaves an empty page.
std::string THTMLViewer::LoadDocumentFile(const std::string& name, TDocKind kind) {
  std::string file, anchor;
  SplitAnchor(name, file, anchor);
  // A refresh belongs to one page. HandleMeta sets these again if the new page asks for one.
  refreshDelay_ = 0;
  refreshUrl_.clear();
  TLoadGuard guard(
      processing_, layoutBusy_, [this](bool on) { SetProcessing(on); }, true);
  const std::string full = viewlinks::ExpandFullPath(file);
  if (file.empty() || !platform::FileExists(full)) return "Can't locate file: " + file;
  const std::string previous = StartDocument(full, kind);
  // A picture file is not read here; Parse builds a page with a single image that names it.
  if (kind != dkPicture) {
    std::optional<std::string> text = platform::ReadFileBytes(full);
    if (!text) {
      // StartDocument has already removed the old page, so the empty one has to be laid out before
      // returning.
      LayoutAndScrollBars();
      return "Can't read file: " + file;
    }
    source_ = std::move(*text);
  }
  std::string error = Parse(anchor, kind, full, previous);
  viewport()->update();
  Progress(psEnding, 100);
  return error;
}

std::string THTMLViewer::Parse(const std::string& anchor, TDocKind kind, const std::string& full,
                               const std::string& previous) {
  // The reference dies when EmptyAfterFailure makes a new document, so the failure branches return
  // at once and do not touch it again.
  TSectionList& doc = builder_->Document();
  doc.ImageFolder = FolderWithSlash(full);
  if (OnParseBegin) OnParseBegin(source_);
  THtmlEvents ev;
  ev.Meta = [this](const std::string& h, const std::string& n, const std::string& c) { HandleMeta(h, n, c); };
  // Optional events are passed on when the host has set them, so the reader sees an unset handler
  // otherwise.
  if (OnLink) ev.Link = OnLink;
  if (OnScript) ev.Script = OnScript;
  if (OnSoundRequest) ev.Sound = [this](const std::string& src, int loop, bool t) { OnSoundRequest(src, loop, t); };
  if (OnInclude)
    ev.Include = [this](const std::string& command, const std::vector<std::string>& params) {
      // Tested again at the time of the call, since the host may have removed its handler while
      // the page is being read.
      return OnInclude ? OnInclude(command, params) : std::string();
    };
  // Sheets and pictures after a BASE element are found from its HREF.
  ev.Base = [this](const std::string& href, const std::string& target) {
    base_ = href;
    baseTarget_ = target;
  };
  // Without a host that hands out sheets, a sheet is parsed once from its
  // file and kept; a missing file is looked for once per link.
  if (OnhtStreamRequest)
    ev.StyleSheet = [this](const std::string& href, std::string& text, std::string& base) {
      return LinkedStyleSheet(href, text, base);
    };
  else ev.ParsedStyleSheet = [this](const std::string& href) { return CachedStyleSheet(href); };
  ev.Progress = [this](int percent) { Progress(psRunning, percent); };
  THtmlResults results;
  try {
    if (kind == dkHtml) {
      if (OnSoundRequest) OnSoundRequest({}, 0, true);
      results = ReadHtmlDocument(source_, *builder_, ev);
    } else if (kind == dkText) {
      ReadPlainTextDocument(source_, *builder_);
    } else {
      // The picture's page is read without the events, so no meta, script or style sheet handling
      // applies to it.
      results = ReadHtmlDocument("<img src=\"" + full + "\">", *builder_);
    }
  } catch (const std::exception& e) {
    return EmptyAfterFailure(e.what());
  } catch (...) {
    return EmptyAfterFailure("Unknown error");
  }
  // Plain text leaves the results at their defaults, so the title and base of an earlier page do
  // not carry over.
  title_ = results.Title;
  base_ = results.BaseUrl;
  baseTarget_ = results.BaseTarget;
  if (OnParseEnd) OnParseEnd();
  FetchBackground();
  // Gives the items their positions; the anchor look-up and the scrolling below depend on them.
  LayoutAndScrollBars();
  MarkVisitedLinks();
  // A page with links is reached by Tab like a row of link controls.
  setFocusPolicy(doc.FocusHolders > 0 ? Qt::StrongFocus : Qt::ClickFocus);
  // Three outcomes: a found anchor is scrolled to; a different file without one starts at the top
  // left; the same file keeps its scroll position, set again because the page's height may have
  // changed. Two strings loaded one after the other without a name also count as the same file, as
  // both names are empty.
  if (!(anchor.empty() ? false : ScrollToAnchor(anchor)) && full != previous) {
    ScrollToY(0);
    horizontalScrollBar()->setValue(0);
  } else if (full == previous) {
    ScrollToY(VScrollPos());
  }
  return {};
}

// Hands the message back so that a catch branch can return it directly. The current file name
// stays, so ReloadDocument can try the page again.
std::string THTMLViewer::EmptyAfterFailure(const std::string& error) {
  // What was read so far goes: the viewer is left with an empty page.
  NewDocument();
  title_.clear();
  base_.clear();
  baseTarget_.clear();
  LayoutAndScrollBars();
  ScrollToY(0);
  horizontalScrollBar()->setValue(0);
  return error;
}

std::string THTMLViewer::LoadDocumentString(const std::string& text, const std::string& refName, TDocKind kind) {
  // A call made during another load is turned away, and its empty result looks the same as
  // success.
  if (processing_) return {};
  std::string file, anchor;
  SplitAnchor(refName, file, anchor);
  refreshDelay_ = 0;
  refreshUrl_.clear();
  // No hour-glass here, unlike loading from a file.
  TLoadGuard guard(
      processing_, layoutBusy_, [this](bool on) { SetProcessing(on); }, false);
  // The reference name need not exist on disk; it serves as the place from which relative links
  // are found. A kind other than HTML is read as plain text, since a string holds no picture file.
  const std::string previous =
      StartDocument(file.empty() ? std::string() : viewlinks::ExpandFullPath(file), kind == dkHtml ? dkHtml : dkText);
  source_ = text;
  std::string error = Parse(anchor, currentKind_, currentFile_, previous);
  viewport()->update();
  Progress(psEnding, 100);
  return error;
}

std::string THTMLViewer::LoadHtmlString(const std::string& html, const std::string& refName) {
  std::string error = LoadDocumentString(html, refName, dkHtml);
  // The load's guard has ended by now, so the handler may start another load without being turned
  // away by processing_.
  if (error.empty() && refreshDelay_ >= 1 && OnMetaRefresh) OnMetaRefresh(refreshDelay_, refreshUrl_);
  return error;
}

std::string THTMLViewer::LoadWithHistory(const std::string& name, TDocKind kind) {
  if (processing_ || name.empty()) return {};
  // The file, title, position and kind are taken before the load, which overwrites them.
  const std::string prevFile = currentFile_;
  const QString prevTitle = title_;
  const docpos::TDocPosition prevPos = GetDocPosition();
  const TDocKind prevKind = currentKind_;
  std::string error = LoadDocumentFile(name, kind);
  // An entry is made when the file or the kind changed. Loading another anchor of the current file
  // adds none here; FollowLink records such jumps itself.
  if (error.empty() && (currentFile_ != prevFile || currentKind_ != prevKind))
    PushHistory(prevFile, prevTitle, prevKind, prevPos);
  if (error.empty() && refreshDelay_ > 0 && OnMetaRefresh) OnMetaRefresh(refreshDelay_, refreshUrl_);
  return error;
}

std::string THTMLViewer::LoadHtmlFile(const std::string& name) { return LoadWithHistory(name, dkHtml); }

std::string THTMLViewer::LoadPlainTextFile(const std::string& name) { return LoadWithHistory(name, dkText); }

std::string THTMLViewer::LoadPictureFile(const std::string& name) { return LoadWithHistory(name, dkPicture); }

std::shared_ptr<const TParsedSheet> THTMLViewer::CachedStyleSheet(const std::string& href) {
  return ParsedStyleSheetFile(ExpandLinkFileName(href));
}

// The host's text comes first; when the host leaves `stream` empty, the sheet is read from its
// file. False means that neither gave a sheet.
bool THTMLViewer::LinkedStyleSheet(const std::string& href, std::string& text, std::string& base) {
  if (OnhtStreamRequest) {
    std::optional<std::string> stream;
    OnhtStreamRequest(href, stream);
    if (stream) {
      text = std::move(*stream);
      // Text from the host has no folder of its own, whereas a sheet from a file gets that file's
      // folder as its base.
      base.clear();
      return true;
    }
  }
  const std::string file = ExpandLinkFileName(href);
  std::optional<std::string> bytes = platform::ReadFileBytes(file);
  if (!bytes) return false;
  text = std::move(*bytes);
  base = FolderWithSlash(file);
  return true;
}

std::string THTMLViewer::ReloadDocument() {
  // A page loaded from a string without a name has no file to read again.
  if (currentFile_.empty() || processing_) return {};
  const docpos::TDocPosition pos = GetDocPosition();
  std::string error = LoadDocumentFile(currentFile_, currentKind_);
  // Parse keeps the plain scroll offset of a reloaded file; the saved position then corrects it
  // for items that have moved.
  if (error.empty()) SetDocPosition(pos);
  return error;
}

// Empties the page, its source and the picture cache. The file name, the history and the visited
// links stay, so ReloadDocument can bring the page back.
void THTMLViewer::Clear() {
  if (processing_) return;
  // Stopped first, so that no pending hover tick works on the page being removed.
  hoverTimer_->Stop();
  NewDocument();
  // Follows NewDocument, because the old document has to hand its pictures back before the cache
  // is emptied.
  imageCache_->Clear();
  source_.clear();
  base_.clear();
  baseTarget_.clear();
  title_.clear();
  caretPos_ = 0;
  selStart_ = -1;
  LayoutAndScrollBars();
  ScrollToY(0);
  if (OnSoundRequest) OnSoundRequest({}, 0, true);
  viewport()->update();
}

void THTMLViewer::HandleMeta(const std::string& httpEquiv, const std::string& name, const std::string& content) {
  if (OnMeta) OnMeta(httpEquiv, name, content);
  // The refresh is merely noted here and reported after the load has succeeded, because starting
  // one now would replace the document being read. If there are several valid ones, the last
  // counts.
  if (OnMetaRefresh && EqualNoCase(httpEquiv, "refresh")) {
    if (auto r = viewlinks::ParseRefresh(content)) {
      refreshDelay_ = r->Delay;
      refreshUrl_ = r->Url;
    }
  }
}

void THTMLViewer::FetchBackground() {
  TSectionList& doc = builder_->Document();
  bgImage_ = nullptr;
  if (doc.BackgroundName.empty() || !doc.ShowImages) return;
  TTransparency t = NotTransp;
  QImage mask;
  bool fromCache = false, delayed = false;
  bgImage_ = doc.FetchImage(doc.BackgroundName, t, mask, fromCache, delayed);
  // A picture still to come is noted under its upper-case name, with nullptr because no image item
  // of the page waits for it.
  if (delayed) doc.MissingImages.emplace_back(UpperAscii(doc.BackgroundName), nullptr);
  bgPicture_ = QImage();
  // Other pictures get their mask applied once here, so painting need not repeat it; for a GIF
  // bgPicture_ stays empty.
  if (bgImage_ && !bgImage_->IsGif()) bgPicture_ = mask.isNull() ? bgImage_->Bitmap : ApplyMask(bgImage_->Bitmap, mask);
}

// ---------------------------------------------------------------------------
// Layout and positions

void THTMLViewer::LayoutAndScrollBars() {
  // The former value is put back at the end, so a layout inside a load does not clear the load's
  // own busy flag.
  const bool wasBusy = layoutBusy_;
  layoutBusy_ = true;
  TSectionList& doc = builder_->Document();
  viewlayout::TPanelLayoutInput in;
  in.ControlWidth = width();
  in.ClientHeight = height();
  in.BarWidth = verticalScrollBar()->sizeHint().width();
  in.Border = props_.BorderStyle != htNone;
  in.ScrollBars = props_.ScrollBars;
  in.ShowVScroll = props_.htOptions & htShowVScroll;
  in.SourceLength = source_.size();
  // The border takes one pixel at the top and one at the bottom: a height of 150 leaves 148.
  const int availHeight = height() - (in.Border ? 2 : 0);
  int used = 0;
  const viewlayout::TLayoutSize size = viewlayout::LayoutForPanel(
      in,
      [&](int w) {
        int scrollWidth = 0, curs = 0;
        // LayoutForPanel chooses the width to lay out for; a very narrow window could make it
        // negative, so it is held at 0 or more.
        const int h = doc.LayoutDocument(0, std::max(0, w), availHeight, scrollWidth, curs);
        return viewlayout::TLayoutSize{h, scrollWidth};
      },
      used);
  docHeight_ = size.Height;
  // The scrollable width is capped at MaxExtent; the document's height is kept as it came out.
  maxWidth_ = std::min(size.Width, viewscroll::MaxExtent);
  ApplyScrollBars();
  layoutBusy_ = wasBusy;
}

void THTMLViewer::RelayoutKeepPosition() {
  if (processing_) return;
  SetProcessing(true);
  // Taken before the layout, while the items' tops still match the scroll offset.
  const docpos::TDocPosition pos = GetDocPosition();
  Progress(psStarting, 0);
  builder_->Document().ProgressBase = 0;
  LayoutAndScrollBars();
  SetDocPosition(pos);
  Progress(psEnding, 100);
  SetProcessing(false);
}

// The tops follow the order of PositionList. Encoding and decoding need the same order, so a
// position is meaningful only for a page with the same items.
std::vector<int> THTMLViewer::PositionTops() const {
  std::vector<int> tops;
  for (TSectionBase* s : builder_->Document().PositionList) tops.push_back(s->YPosition());
  return tops;
}

// The position is expressed through the items' tops and not as a bare pixel offset, so it can be
// found again after a layout at another width.
docpos::TDocPosition THTMLViewer::GetDocPosition() const {
  const std::vector<int> tops = PositionTops();
  return docpos::Encode(tops, VScrollPos());
}

void THTMLViewer::SetDocPosition(docpos::TDocPosition pos) {
  const std::vector<int> tops = PositionTops();
  // A position that cannot be decoded leaves the scrolling as it is.
  if (auto y = docpos::Decode(tops, pos)) ScrollToY(*y);
}

// `index` counts in Anchors and AnchorSource alike; past the end it gives 0, the top of the page.
int THTMLViewer::AnchorY(size_t index) const {
  TSectionList& doc = builder_->Document();
  if (index >= doc.AnchorSource.size()) return 0;
  const int source = doc.AnchorSource[index];
  // An anchor after the last character marks the end.
  if (source < 0) return docHeight_;
  const int pos = doc.DocPosOfSource(source);
  int x = 0, y = 0;
  if (doc.CharPosToXY(pos, x, y)) return y;
  // Without a character place: the top of the innermost item holding it.
  int best = -1;
  ForEachItem(doc, [&](TSectionBase& item) {
    // Later matches replace earlier ones, and content comes after its container, so the innermost
    // item wins. An empty item counts as one character long: with StartCurs 40 and Len 0 it still
    // holds position 40. Items not laid out are passed over.
    if (item.StartCurs <= pos && pos < item.StartCurs + std::max(1, item.Len) && item.YPos != UnlaidY) best = item.YPos;
  });
  return best >= 0 ? best : docHeight_;
}

bool THTMLViewer::ScrollToAnchor(const std::string& name) {
  const std::string key = viewlinks::AnchorKey(name);
  const auto& anchors = builder_->Document().Anchors;
  // With duplicate names, the first anchor in the list wins. Case does not matter.
  for (size_t i = 0; i < anchors.size(); ++i) {
    if (!EqualNoCase(anchors[i], key)) continue;
    ScrollToY(AnchorY(i));
    horizontalScrollBar()->setValue(0);
    // One leading '#' is dropped before the name is joined to the file: "#top" in a.htm is
    // recorded as "a.htm#top".
    const std::string bare = !name.empty() && name[0] == '#' ? name.substr(1) : name;
    AddVisitedLink(currentFile_ + "#" + bare);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Links, history, visited links

std::string THTMLViewer::ExpandLinkFileName(const std::string& link) const {
  return viewlinks::ExpandLinkFileName(link, {props_.ServerRoot, base_, currentFile_});
}

void THTMLViewer::FollowLink() {
  try {
    bool handled = false;
    // The host sees the link first and may take it over by setting `handled`; nothing below then
    // runs.
    if (OnHotSpotClick) OnHotSpotClick(hoverUrl_, handled);
    if (handled) return;
    // Where the reader stood before the jump; taken now because the scrolling below changes it.
    const docpos::TDocPosition pos = GetDocPosition();
    const viewlinks::TLinkDecision d = viewlinks::DecideFollowLink(
        hoverUrl_, currentFile_, [this](const std::string& s) { return ExpandLinkFileName(s); });
    std::string error;
    switch (d.Action) {
      case viewlinks::TLinkAction::ScrollInPage:
      case viewlinks::TLinkAction::ScrollSameFile:
        // An anchor that is not found adds neither a history entry nor a visited link.
        if (ScrollToAnchor(d.Anchor)) {
          PushHistory(currentFile_, title_, currentKind_, pos);
          AddVisitedLink(d.Visited);
        }
        break;
      case viewlinks::TLinkAction::LoadHtml:
        // LoadHtmlFile makes its own history entry, so none is pushed here.
        error = LoadHtmlFile(d.File);
        if (error.empty()) AddVisitedLink(d.Visited);
        break;
      case viewlinks::TLinkAction::LoadPicture: error = LoadPictureFile(d.File); break;
      case viewlinks::TLinkAction::None: break;
    }
    if (!error.empty()) ReportError(error);
  } catch (const std::exception& e) {
    // This runs from a timer event, and an exception must not pass into Qt's event loop.
    ReportError(e.what());
  }
}

// Waits until the current event is finished, because following a link may delete the document and
// the controls that are still handling that event. With the viewer as context, Qt drops the call
// if the viewer goes first.
void THTMLViewer::PostFollowLink() {
  QTimer::singleShot(0, this, [this] { FollowLink(); });
}

void THTMLViewer::SubmitForm(const std::string& action, const std::string& target, const std::string& encType,
                             const std::string& method, const std::vector<std::string>& results) {
  if (!OnFormSubmit) return;
  // The arguments are copied into members because the call below runs after this method has
  // returned, when the caller's strings may be gone.
  formAction_ = action;
  formTarget_ = target;
  formEncType_ = encType;
  formMethod_ = method;
  formResults_ = results;
  QTimer::singleShot(0, this, [this] {
    try {
      // The handler is tested again, as the host may have removed it in the meantime.
      if (OnFormSubmit) OnFormSubmit(formAction_, formTarget_, formEncType_, formMethod_, formResults_);
    } catch (const std::exception& e) {
      ReportError(e.what());
    }
  });
}

// Called after the new page or place is shown: the arguments tell what was left, and the members
// what is shown now.
void THTMLViewer::PushHistory(const std::string& prevFile, const QString& prevTitle, unsigned char prevKind,
                              docpos::TDocPosition prevPos) {
  if (props_.HistoryMaxCount < 1 || currentFile_.empty()) return;
  // A jump that ended in the same file, kind and position is not recorded.
  if (prevFile == currentFile_ && prevKind == currentKind_ && prevPos == GetDocPosition()) return;
  if (!historyFiles_.empty() && !prevFile.empty()) {
    // Index 0 still stands for the page being left, so its position is brought up to date before
    // the new page goes in front. With [A] and A left at position p, moving to B gives [B, A at
    // p].
    historyFiles_[0] = prevFile;
    historyTitles_[0] = prevTitle;
    historyPos_[0] = PositionObj{prevPos, prevKind};
  }
  historyFiles_.insert(historyFiles_.begin(), currentFile_);
  historyTitles_.insert(historyTitles_.begin(), title_);
  historyPos_.insert(historyPos_.begin(), PositionObj{GetDocPosition(), currentKind_});
  const size_t max = static_cast<size_t>(props_.HistoryMaxCount);
  // Entries arrive one at a time, so removing one is enough: with a limit of 2, [C, B, A] loses A
  // at index 2. The three lists have to be cut together.
  if (historyFiles_.size() > max) {
    historyFiles_.erase(historyFiles_.begin() + static_cast<long>(max));
    historyTitles_.erase(historyTitles_.begin() + static_cast<long>(max));
    historyPos_.erase(historyPos_.begin() + static_cast<long>(max));
  }
  if (OnHistoryChange) OnHistoryChange();
}

void THTMLViewer::AddVisitedLink(const std::string& name) {
  // False means that the list did not change, so the links need no marking.
  if (!viewlinks::AddVisitedLink(visited_, name, props_.VisitedMaxCount)) return;
  auto expand = [this](const std::string& s) { return ExpandLinkFileName(s); };
  for (TFontObj* link : builder_->Document().LinkList)
    if (EqualNoCase(viewlinks::LinkFullName(link->UrlTarget().Url, currentFile_, expand), name)) link->SetVisited(true);
  viewport()->update();
}

void THTMLViewer::MarkVisitedLinks() {
  if (visited_.empty()) return;
  auto expand = [this](const std::string& s) { return ExpandLinkFileName(s); };
  for (TFontObj* link : builder_->Document().LinkList) {
    // Worked out once per link, outside the loop over the visited names.
    const std::string full = viewlinks::LinkFullName(link->UrlTarget().Url, currentFile_, expand);
    for (const std::string& v : visited_)
      if (EqualNoCase(v, full)) {
        link->SetVisited(true);
        break;
      }
  }
}

// ---------------------------------------------------------------------------
// Properties

void THTMLViewer::SetDefBackground(TColor c) {
  if (processing_) return;
  props_.DefBackground = c;
  viewport()->update();
}

void THTMLViewer::SetVisitedMaxCount(int v) {
  props_.VisitedMaxCount = viewprops::VisitedMaxCountValue(v);
  if (props_.VisitedMaxCount > 0) {
    // Names are cut from the end of the list; links on the page that are already marked keep their
    // mark.
    if (visited_.size() > static_cast<size_t>(props_.VisitedMaxCount))
      visited_.resize(static_cast<size_t>(props_.VisitedMaxCount));
    return;
  }
  // A limit of zero turns the feature off: the names are forgotten and the page's links lose their
  // mark.
  visited_.clear();
  for (TFontObj* link : builder_->Document().LinkList) link->SetVisited(false);
  viewport()->update();
}

void THTMLViewer::SetHistoryMaxCount(int v) {
  bool clear = false;
  if (!viewprops::SetHistoryMaxCount(props_, v, clear) || !clear) return;
  const bool had = !historyFiles_.empty();
  historyFiles_.clear();
  historyTitles_.clear();
  historyPos_.clear();
  // The host is told only if there were entries to lose.
  if (had && OnHistoryChange) OnHistoryChange();
}

void THTMLViewer::SetImageCacheCount(int v) {
  props_.ImageCacheCount = viewprops::ImageCacheCountValue(v);
  if (imageCache_) imageCache_->SetCacheCount(props_.ImageCacheCount);
}

void THTMLViewer::SetNoSelect(bool v) {
  props_.NoSelect = v;
  if (v) {
    // -1 at both ends means no selection. Turning the option off again does not bring the old
    // selection back.
    builder_->Document().SelB = builder_->Document().SelE = -1;
    viewport()->update();
  }
}

void THTMLViewer::SetScrollBars(TScrollStyle v) {
  props_.ScrollBars = v;
  // The value is already stored, so a load in progress can pick it up in its own layout.
  if (processing_) return;
  SetProcessing(true);
  LayoutAndScrollBars();
  SetProcessing(false);
  viewport()->update();
}

void THTMLViewer::SetBorderStyle(THTMLBorderStyle v) {
  props_.BorderStyle = v;
  UpdateBorder();
}

void THTMLViewer::SetViewImages(bool v) {
  // Refused outright while a page is being processed, and the stored property stays unchanged too.
  if (v == props_.ViewImages || processing_) return;
  props_.ViewImages = v;
  SetProcessing(true);
  TSectionList& doc = builder_->Document();
  doc.ShowImages = v;
  if (doc.Count() > 0) {
    // Fetches the background when pictures are turned on and lets go of it when they are turned
    // off, before the page is laid out with or without its images.
    FetchBackground();
    const docpos::TDocPosition pos = GetDocPosition();
    LayoutAndScrollBars();
    SetDocPosition(pos);
    viewport()->update();
  }
  SetProcessing(false);
}

// These are just stored; the page on screen is not laid out again.
void THTMLViewer::SetPrintMargins(double left, double right, double top, double bottom) {
  props_.PrintMarginLeft = left;
  props_.PrintMarginRight = right;
  props_.PrintMarginTop = top;
  props_.PrintMarginBottom = bottom;
}

void THTMLViewer::SetHtOptions(ThtmlViewerOptions v) {
  props_.htOptions = v;
  // Lets the document on screen take the new options without parsing or laying it out again.
  HookDocument();
}
