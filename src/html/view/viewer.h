// The visible HTML viewer: loads a page file, a picture file or an HTML
// string into a document, lays it out for its width, paints it in a scroll
// area, follows links, keeps visited links and a history, and reports a
// position in the document that a caller can keep and restore.
//
// Every event is a callback; unset ones are skipped. Nothing the viewer
// does in a Qt event handler lets an exception out: a load that fails
// there shows its message in a message box (platform::ShowMessage, which
// tests replace).
#pragma once
#include "html/images/cursors.h"
#include "html/view/doc_position.h"
#include "html/view/viewer_properties.h"
#include "html/view/viewer_scrolling.h"
#include "platform/printing.h"

#include <QAbstractScrollArea>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TSectionList;
class TModelBuilder;
class TStringBitmapList;
class TImageObject;
class TFormControlObj;
class TFloatingObj;
class ThvPanel;
class TFontObj;
struct TImageStream;
struct TParsedSheet;
class QImage;
class QPainter;

// A timer the viewer runs (hover, automatic scroll, picture animation).
// Tests put in timers that fire only when told.
class TViewerTimer {
 public:
  virtual ~TViewerTimer() = default;
  virtual void Start(int ms) = 0;
  virtual void Stop() = 0;
  virtual bool Active() const = 0;
  virtual int Interval() const = 0;
  std::function<void()> Fired;
};
using TViewerTimerFactory = std::function<std::unique_ptr<TViewerTimer>()>;

// The kinds of document a viewer shows.
enum TDocKind : unsigned char { dkHtml = 0, dkText = 1, dkPicture = 2 };

// One history entry's place.
struct PositionObj {
  docpos::TDocPosition Pos = 0;
  unsigned char Kind = dkHtml;
};

enum TProgressStage : unsigned char { psStarting, psRunning, psEnding };

class THTMLViewer : public QAbstractScrollArea {
 public:
  explicit THTMLViewer(QWidget* parent = nullptr, TViewerTimerFactory timers = {});
  ~THTMLViewer() override;

  // Loading. Each returns "" on success, else the error's message (a
  // missing file: "Can't locate file: " + name, the page shown stays; any
  // other failure leaves an empty document). A call while a load runs, or
  // with an empty name, does nothing and returns "".
  std::string LoadHtmlFile(const std::string& name);       // name may end in "#anchor"
  std::string LoadPlainTextFile(const std::string& name);  // shown as preformatted text
  std::string LoadPictureFile(const std::string& name);
  std::string LoadHtmlString(const std::string& html, const std::string& refName = {});
  std::string LoadDocumentString(const std::string& text, const std::string& refName, TDocKind kind);
  std::string ReloadDocument();
  virtual void Clear();

  docpos::TDocPosition GetDocPosition() const;
  void SetDocPosition(docpos::TDocPosition pos);
  const std::string& GetCurrentFileName() const { return currentFile_; }
  QString GetDocumentTitle() const { return title_; }
  bool ScrollToAnchor(const std::string& name);
  virtual std::string ExpandLinkFileName(const std::string& link) const;
  // Follows the hover URL (the link last clicked or covered).
  void FollowLink();
  // Queues FollowLink after the running handler (a link activated by key).
  void PostFollowLink();
  // A document form's submission; OnFormSubmit fires after the running
  // handler has returned.
  void SubmitForm(const std::string& action, const std::string& target, const std::string& encType,
                  const std::string& method, const std::vector<std::string>& results);

  int VScrollPos() const;
  void SetVScrollPos(int y);
  void ScrollToY(int y);
  int HScrollPos() const;

  // Properties (setters apply the rules of viewer_properties).
  const viewprops::TViewerProperties& Properties() const { return props_; }
  void SetDefBackground(TColor c);
  void SetDefFontName(const std::string& v) { props_.DefFontName = v; }
  void SetDefPreFontName(const std::string& v) { props_.DefPreFontName = v; }
  void SetDefFontSize(int v) { props_.DefFontSize = v; }
  void SetDefFontColor(TColor c) { props_.DefFontColor = c; }
  void SetDefHotSpotColor(TColor c) { props_.DefHotSpotColor = c; }
  void SetDefVisitedLinkColor(TColor c) { props_.DefVisitedLinkColor = c; }
  void SetDefOverLinkColor(TColor c) { props_.DefOverLinkColor = c; }
  void SetVisitedMaxCount(int v);
  void SetHistoryMaxCount(int v);
  void SetImageCacheCount(int v);
  void SetNoSelect(bool v);
  void SetScrollBars(TScrollStyle v);
  void SetBorderStyle(THTMLBorderStyle v);
  void SetCharSet(int v) { props_.CharSet = v; }
  void SetMarginHeight(int v) { props_.MarginHeight = v; }
  void SetMarginWidth(int v) { props_.MarginWidth = v; }
  void SetServerRoot(const std::string& v) { props_.ServerRoot = viewprops::ServerRootValue(v); }
  void SetViewImages(bool v);
  void SetPrintScale(double v) { props_.PrintScale = viewprops::PrintScaleValue(v); }
  void SetPrintMargins(double left, double right, double top, double bottom);
  void SetHtOptions(ThtmlViewerOptions v);

  // Printing: pages FromPage..ToPage of the document, laid out for the
  // printable width between the print margins, on the selected printer
  // (html/print/vw_printer.h). True when a job was made; false when the
  // viewer is busy (a load, or a print already running), the document is
  // empty, no page of the range exists (the job is aborted: no output) or
  // the printer failed; PrintError says why. While it runs the viewer is
  // processing: loads, reloads, Clear and another print are refused.
  bool PrintPages(int FromPage, int ToPage);
  // The last page the screens print: they print pages 1 to this one.
  static constexpr int LastScreenPrintPage = 999;
  // The page being printed, left at the last page handled.
  int PrintPageNumber() const { return printPage_; }
  const platform::TPrintError& PrintError() const { return printError_; }
  // The PDF file the last print wrote, "" when it went to a printer.
  const std::string& PrintedFile() const { return printedTo_; }
  // Drawn on every printed page: the header above the print rectangle
  // (origin the paper's printable corner, h its height), the footer below
  // it (origin the rectangle's bottom left, h the height below); w is the
  // printable width; set stopPrinting to end the job after this page.
  // Units are screen pixels times PrintScale.
  using TPagePrinted = std::function<void(QPainter& canvas, int numPage, int w, int h, bool& stopPrinting)>;
  TPagePrinted OnPrintHeader, OnPrintFooter;

  // History (index 0 the newest) and visited links.
  const std::vector<std::string>& History() const { return historyFiles_; }
  const std::vector<QString>& HistoryTitles() const { return historyTitles_; }
  const std::vector<PositionObj>& HistoryPositions() const { return historyPos_; }
  const std::vector<std::string>& Visited() const { return visited_; }
  void PushHistory(const std::string& prevFile, const QString& prevTitle, unsigned char prevKind,
                   docpos::TDocPosition prevPos);

  // The document shown (never null) and its laid-out size.
  TSectionList& Document() const;
  int DocHeight() const { return docHeight_; }
  int DocWidth() const { return maxWidth_; }
  const std::string& DocumentSource() const { return source_; }
  bool Processing() const { return processing_; }
  bool LayoutBusy() const { return layoutBusy_; }
  const viewscroll::TScrollLayout& BarLayout() const { return bars_; }
  QWidget* PaintPanel() const { return viewport(); }

  // Mouse state, for the painting of the selection and for tests.
  bool PanMode() const { return panMode_; }
  bool AutoScrolling() const { return autoScroll_; }
  const std::string& HoverUrl() const { return hoverUrl_; }
  // The paint panel's cursor: one of the image unit's (ScreenCursor), or
  // none when it shows the viewer's own cursor (the widget's cursor, the
  // arrow when it was given none). Over a link the hand; over text the
  // viewer's own, whose I-beam shows as the unit's text cursor (Text);
  // elsewhere the arrow.
  using TPanelCursor = ::TPanelCursor;
  std::optional<TPanelCursor> PanelCursor() const { return panelCursor_; }
  int CaretPos() const { return caretPos_; }
  TViewerTimer& HoverTimer() const { return *hoverTimer_; }
  TViewerTimer& AutoScrollTimer() const { return *autoTimer_; }
  TViewerTimer& AnimationTimer() const { return *animTimer_; }
  // Keyboard focus on the page's links: Tab and Shift+Tab move it through
  // the links that hold focus (those with a positive TABINDEX first, by
  // that number), Enter follows the focused one. The focused link's runs
  // draw a focus rectangle.
  TFontObj* FocusedLink() const { return focusedLink_; }
  // Moves the focus to the next (step 1) or previous (-1) link; false when
  // there is none that way (the focus then leaves the viewer).
  bool FocusNextLink(int step);
  // Brings the view to a focused control or link whose top is `itemY`.
  void ScrollFocusedIntoView(bool formControl, int itemY);
  // The word at a panel point, and its bounds (one before its first
  // character, one past its last); empty when the point is not on text.
  QString GetWordAtCursor(int x, int y, int& start, int& end);

  // Events.
  std::function<void(const std::string& src)> OnHotSpotCovered;
  std::function<void(const std::string& src, bool& handled)> OnHotSpotClick;
  std::function<void(TProgressStage stage, int percent)> OnProgress;
  std::function<void(bool on)> OnProcessing;
  std::function<void(const std::string& httpEquiv, const std::string& name, const std::string& content)> OnMeta;
  std::function<void(int delay, const std::string& url)> OnMetaRefresh;
  std::function<void(const std::string& rel, const std::string& rev, const std::string& href)> OnLink;
  std::function<void(const std::string& src, int loop, bool terminate)> OnSoundRequest;
  std::function<void(const std::string& name, const std::string& language, const std::string& script)> OnScript;
  // Pictures of the page, asked for by name as written. A bitmap request
  // answers with a picture and its transparent colour (-1: none); an image
  // request with the picture's bytes, with a wait (the picture comes later:
  // the page shows a waiting picture and lists it in the document's missing
  // images), or with nothing (the picture is read from its file). Unset:
  // pictures are read from files.
  std::function<void(const std::string& src, QImage& bitmap, TColor& color)> OnBitmapRequest;
  std::function<void(const std::string& src, TImageStream& stream)> OnImageRequest;
  // An include directive "<!--#command name=value ...-->": the text to
  // read in its place.
  std::function<std::string(const std::string& command, const std::vector<std::string>& params)> OnInclude;
  // A linked style sheet, asked for by its HREF: the handler may give its
  // text; without one the sheet is read from its file.
  std::function<void(const std::string& src, std::optional<std::string>& stream)> OnhtStreamRequest;
  // Embedded panels: the viewer makes each panel's widget (a white framed
  // panel on the paint panel) and hands it to the host, which fills it and
  // may clear its show flag; it is destroyed after OnPanelDestroy. For
  // printing the host draws the panel's picture into a bitmap of its size.
  std::function<void(const std::string& name, const std::string& type, const std::string& src, ThvPanel& panel)>
      OnPanelCreate;
  std::function<void(ThvPanel& panel)> OnPanelDestroy;
  std::function<void(const ThvPanel& panel, QImage& bitmap)> OnPanelPrint;
  // The widget the viewer made for a panel (nullptr when none).
  static QWidget* PanelWidget(const ThvPanel& panel);
  std::function<void(std::string& source)> OnParseBegin;
  std::function<void()> OnParseEnd;
  std::function<void()> OnHistoryChange;
  std::function<void(const std::string& action, const std::string& target, const std::string& encType,
                     const std::string& method, const std::vector<std::string>& results)>
      OnFormSubmit;
  std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint at)> OnMouseDouble;
  // The page's form controls: a click, the focus coming or going and a
  // changed value, each with the element's script text (ONCLICK, ONFOCUS,
  // ONBLUR, ONCHANGE; fired only when the element has one); a file
  // input's browse button with the edit's text, which the handler may
  // replace.
  std::function<void(TFormControlObj* control, const std::string& onClick)> OnObjectClick;
  std::function<void(TFormControlObj*control, const std::string&script)> OnObjectFocus, OnObjectBlur, OnObjectChange;
  std::function<void(TFormControlObj* control, std::string& fileName)> OnFileBrowse;
  // An image (or panel) of the page under the mouse; the point is the
  // panel's.
  std::function<void(TFloatingObj* image, Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint at)> OnImageClick;
  std::function<void(TFloatingObj* image, Qt::KeyboardModifiers mods, QPoint at)> OnImageOver;
  std::function<void(const std::string& url, const std::string& target, int imageX, int imageY, const QString& word)>
      OnRightClick;

  // The pointer-level handlers (the paint panel's mouse events call them).
  virtual void HTMLMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y);
  virtual void HTMLMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods, int x, int y);
  virtual void HTMLMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y);
  virtual void ExtendSelection(int x, int y);

 protected:
  // What lies at a point of the document (document coordinates). The
  // document answers through its items; a subclass may answer itself.
  // The hit tests take X as on the paint panel (the paint placed the lines
  // there, horizontal scroll included) and Y in the document (panel Y plus
  // the vertical scroll position).
  struct THit {
    bool Link = false;
    std::string Url, Target;
    bool Control = false;  // a clickable form control
  };
  // With trackHover the document also switches its hover looks to what
  // lies there (a mouse move).
  virtual THit LinkAt(int x, int docY, bool trackHover = false);
  // Character index at a point, -1 when none; onText tells whether
  // the point lies on a character.
  virtual int CharIndexAt(int x, int docY, bool& onText);
  // The image at a point and the point inside it, or nullptr.
  virtual TFloatingObj* ImageAt(int x, int docY, int& xInside, int& yInside);
  virtual bool CharAt(int pos, char16_t& ch, const void*& item);
  virtual void PaintDocument(QPainter& p, const QRect& clip);

  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  bool viewportEvent(QEvent* e) override;
  bool focusNextPrevChild(bool next) override;

 private:
  std::string LoadDocumentFile(const std::string& name, TDocKind kind);
  // Empties the document for a new one; returns the file shown before.
  std::string StartDocument(const std::string& full, TDocKind kind);
  void LeavePanMode();
  // Connects a new document's hover services to the panel.
  void HookDocument();
  std::string EmptyAfterFailure(const std::string& error);
  std::string LoadWithHistory(const std::string& name, TDocKind kind);
  std::string Parse(const std::string& anchor, TDocKind kind, const std::string& full, const std::string& previous);
  void NewDocument();
  // Frees the document shown (the builder that holds it).
  void ReleaseDocument();
  void SetProcessing(bool on);
  void LayoutAndScrollBars();
  void ApplyScrollBars();
  void RelayoutKeepPosition();
  void FetchBackground();
  // The text of a linked style sheet (the stream request's or its file's)
  // and the folder its url() names are relative to.
  bool LinkedStyleSheet(const std::string& href, std::string& text, std::string& base);
  // A linked sheet's file read and parsed once while it stays as it was
  // (pages one after another link the same sheets); nullptr when it cannot
  // be read.
  std::shared_ptr<const TParsedSheet> CachedStyleSheet(const std::string& href);
  void MarkVisitedLinks();
  void AddVisitedLink(const std::string& name);
  void Progress(TProgressStage stage, int percent);
  void HandleMeta(const std::string& httpEquiv, const std::string& name, const std::string& content);
  int AnchorY(size_t index) const;
  std::vector<int> PositionTops() const;
  int PanelHeight() const;
  int PanelWidth() const;
  void SetPanelCursor(TPanelCursor cursor);
  // The viewer's own cursor on the panel (over text, and out of pan mode).
  void ShowOwnCursor();
  void HoverTimerTick();
  void AutoScrollTick();
  void AnimationTick();
  void StartAutoScroll();
  void UpdateBorder();
  void ReportError(const std::string& message);
  void UpdateAnimationTimer();
  // The links that take keyboard focus, in Tab order.
  std::vector<TFontObj*> FocusOrder() const;
  void SetFocusedLink(TFontObj* run);

  viewprops::TViewerProperties props_;
  // Makes and places the panels' widgets (outlives every document).
  class TViewerPanelHost;
  std::unique_ptr<TViewerPanelHost> panelHost_;
  class TPanelHost* PanelHostOf() const;
  // Pictures by name across the documents this viewer shows (declared
  // before the builder: the document goes first).
  std::unique_ptr<TStringBitmapList> imageCache_;
  std::unique_ptr<TModelBuilder> builder_;
  // Set while the document is freed (a new page, Clear, the destructor):
  // there is none to work on.
  bool documentGoing_ = false;
  std::string source_;
  std::string currentFile_;
  TDocKind currentKind_ = dkHtml;
  QString title_;
  std::string base_, baseTarget_;
  bool processing_ = false;
  bool layoutBusy_ = false;
  int docHeight_ = 0, maxWidth_ = 0;
  viewscroll::TScrollLayout bars_;
  int refreshDelay_ = 0;
  std::string refreshUrl_;

  std::vector<std::string> historyFiles_;
  std::vector<QString> historyTitles_;
  std::vector<PositionObj> historyPos_;
  std::vector<std::string> visited_;

  // Background picture and whether it stays put while the page scrolls.
  const TImageObject* bgImage_ = nullptr;
  QImage bgPicture_;  // a still background as drawn (through its mask)
  bool fixedBackground_ = false;

  // Mouse state.
  std::string hoverUrl_, hoverTarget_;
  bool autoScroll_ = false, selecting_ = false, panMode_ = false, pressedInDoc_ = false;
  bool linkJustFollowed_ = false, focusingByClick_ = false;
  int panOriginY_ = 0;
  int caretPos_ = 0, selStart_ = -1;
  std::optional<TPanelCursor> panelCursor_ = TPanelCursor::Arrow;
  QPoint lastMouse_;
  TFontObj* focusedLink_ = nullptr;
  bool mouseInPanel_ = false;
  QSize lastSize_;

  // Queued form submission.
  std::string formAction_, formTarget_, formEncType_, formMethod_;
  std::vector<std::string> formResults_;

  std::unique_ptr<TViewerTimer> hoverTimer_, autoTimer_, animTimer_;

  // Printing.
  int printPage_ = 0;
  platform::TPrintError printError_;
  std::string printedTo_;
};

// How the screens print what a viewer shows: pages 1 to
// LastScreenPrintPage; the outcome names the PDF written or why nothing was.
platform::TPrintOutcome PrintShownPages(THTMLViewer& viewer);
