// The viewer's visible side: scroll bars and scrolling, the paint panel with
// its background, the mouse, the keys, the wheel and the timers.
#include "html/base/html_utils.h"
#include "html/images/gif_image.h"
#include "html/images/image_loading.h"
#include "html/view/background_tiles.h"
#include "html/view/blocks.h"
#include "html/view/document.h"
#include "html/view/form_controls.h"
#include "html/view/viewer.h"
#include "html/view/viewer_layout.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// Runs an event handler's body; what it throws shows in a message box
// instead of leaving the Qt handler.
template <class F>
void Guarded(F&& f, const std::function<void(const std::string&)>& report) {
  // What `f` throws must be caught here, because Qt does not support exceptions passing through
  // its event dispatch. `report` runs inside the catch block, outside this try, so it has to deal
  // with its own failures.
  try {
    f();
  } catch (const std::exception& e) {
    report(e.what());
  } catch (...) {
    report("Unknown error");
  }
}

// The hover timer's and the automatic scroll's steps, in milliseconds.
constexpr int HoverInterval = 200;
constexpr int AutoScrollInterval = 100;

// Digits, ASCII letters and all code units from 192 on count, so accented letters and both halves
// of a surrogate pair stay inside a word. Space, hyphen, underscore, the plain apostrophe and the
// no-break space (160) end it: "well-known" is two words.
bool IsWordChar(char16_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 192;
}

}  // namespace

// ---------------------------------------------------------------------------
// Scroll bars and scrolling

int THTMLViewer::PanelHeight() const { return bars_.PanelHeight; }
int THTMLViewer::PanelWidth() const { return bars_.PanelWidth; }

// Works out the state of both bars in one go from the document's and the control's size, keeps it
// in `bars_`, then copies it to Qt's bars. PanelHeight() and PanelWidth() read `bars_`, so they
// hold the sizes of the last call here.
void THTMLViewer::ApplyScrollBars() {
  viewscroll::TScrollInput in;
  in.DocHeight = docHeight_;
  in.DocWidth = maxWidth_;
  in.ControlWidth = width();
  in.ControlHeight = height();
  // The size hint is used because a bar that is hidden or not yet laid out has no dependable
  // actual width.
  in.BarWidth = verticalScrollBar()->sizeHint().width();
  in.Border = props_.BorderStyle != htNone;
  in.ScrollBars = props_.ScrollBars;
  in.ShowVScroll = props_.htOptions & htShowVScroll;
  bars_ = viewscroll::SetScrollBars(in);
  setFrameShape(in.Border ? QFrame::Box : QFrame::NoFrame);
  QScrollBar* v = verticalScrollBar();
  QScrollBar* h = horizontalScrollBar();
  // The policy is set to on or off outright, so Qt does not decide by itself. A change of policy
  // can resize the panel and so lead into resizeEvent, where the comparison with `lastSize_` ends
  // it.
  setVerticalScrollBarPolicy(bars_.V.Visible ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(bars_.H.Visible ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  v->setEnabled(bars_.V.Enabled);
  v->setRange(0, viewscroll::MaxScrollY(docHeight_, bars_.PanelHeight));
  // A page step of at least 1 keeps the bar usable when the panel has no height.
  v->setPageStep(std::max(1, bars_.PanelHeight));
  v->setSingleStep(viewscroll::VSmallChange);
  // The maximum is the last scroll position, not the content's width: with H.Max 1000 and a panel
  // of 600 it is 400, and content narrower than the panel gives 0.
  h->setRange(0, std::max(0, bars_.H.Max - bars_.PanelWidth));
  h->setPageStep(bars_.H.LargeChange);
  h->setSingleStep(viewscroll::HSmallChange);
  // Shrinking the range can pull the bar's value back, so the document takes its offset from the
  // bar after the ranges are set.
  Document().SetYOffset(v->value());
}

int THTMLViewer::VScrollPos() const { return verticalScrollBar()->value(); }
int THTMLViewer::HScrollPos() const { return horizontalScrollBar()->value(); }

// Clamps before it compares, so a request beyond the end while the page is already at the end
// causes no repaint.
void THTMLViewer::SetVScrollPos(int y) {
  y = viewscroll::ClampScrollY(y, docHeight_, PanelHeight());
  if (y != VScrollPos()) ScrollToY(y);
}

// Qt calls scrollContentsBy only when the bar's value changes. Setting the offset and asking for a
// repaint here makes the call work for an unchanged position too, for example after a new layout.
void THTMLViewer::ScrollToY(int y) {
  y = viewscroll::ClampScrollY(y, docHeight_, PanelHeight());
  verticalScrollBar()->setValue(y);
  Document().SetYOffset(y);
  viewport()->update();
}

// Qt calls this after a bar has moved. The document's offset is updated even during a layout, but
// the panel is left alone then, since paintEvent draws nothing while `layoutBusy_` is set. The
// pixel scroll also moves the panel's child widgets, among them the form controls' windows.
void THTMLViewer::scrollContentsBy(int dx, int dy) {
  Document().SetYOffset(VScrollPos());
  if (layoutBusy_) return;
  // A fixed background stays where it is, so the whole panel is drawn anew;
  // otherwise the pixels move and only the uncovered strip is painted.
  if (fixedBackground_ || dx != 0) viewport()->update();
  else viewport()->scroll(0, dy);
}

void THTMLViewer::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  // The panel's own resizes (bars shown or hidden) come here too.
  if (size() == lastSize_) return;
  lastSize_ = size();
  Guarded(
      [&] {
        // While `processing_` is set, only the bars are adapted to the new size; the relayout and
        // the new scroll position are left out.
        if (processing_) {
          ApplyScrollBars();
          return;
        }
        RelayoutKeepPosition();
        ScrollToY(viewscroll::ResizeScrollY(VScrollPos(), docHeight_, PanelHeight()));
        QScrollBar* h = horizontalScrollBar();
        h->setValue(std::min(h->value(), h->maximum()));
      },
      [this](const std::string& m) { ReportError(m); });
}

void THTMLViewer::keyPressEvent(QKeyEvent* e) {
  // In pan mode any key just ends the mode and is used up by that: Page Down pressed then does not
  // scroll.
  if (panMode_) {
    LeavePanMode();
    return;
  }
  viewscroll::TScrollKey key;
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (focusedLink_) {
        // The focused link is followed once this handler has returned.
        hoverUrl_ = focusedLink_->UrlTarget().Url;
        hoverTarget_ = focusedLink_->UrlTarget().Target;
        PostFollowLink();
        return;
      }
      QAbstractScrollArea::keyPressEvent(e);
      return;
    case Qt::Key_PageUp: key = viewscroll::skPageUp; break;
    case Qt::Key_PageDown: key = viewscroll::skPageDown; break;
    case Qt::Key_End: key = viewscroll::skEnd; break;
    case Qt::Key_Home: key = viewscroll::skHome; break;
    case Qt::Key_Up: key = viewscroll::skUp; break;
    case Qt::Key_Down: key = viewscroll::skDown; break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
      QScrollBar* h = horizontalScrollBar();
      const int step = e->key() == Qt::Key_Left ? -viewscroll::HSmallChange : viewscroll::HSmallChange;
      // The position is clamped with the same maximum and panel width that ApplyScrollBars gave
      // the bar, so the step stops at either edge.
      h->setValue(viewscroll::ClampScrollX(h->value() + step, bars_.H.Max, PanelWidth()));
      viewport()->update();
      return;
    }
    default: QAbstractScrollArea::keyPressEvent(e); return;
  }
  // The vertical keys meet here. Moving the bar already brings about the pixel scroll through
  // scrollContentsBy, so a full repaint is requested only when the computed target asks for it.
  const viewscroll::TKeyScroll k = viewscroll::KeyScrollTarget(
      key, VScrollPos(), viewscroll::VSmallChange, bars_.V.LargeChange, docHeight_, PanelHeight(), fixedBackground_);
  verticalScrollBar()->setValue(k.Pos);
  Document().SetYOffset(k.Pos);
  if (k.RepaintAll) viewport()->update();
}

void THTMLViewer::wheelEvent(QWheelEvent* e) {
  // Qt reports the angle in eighths of a degree, 120 for one notch of an ordinary wheel. A purely
  // horizontal turn has 0 here and scrolls nothing.
  const int delta = e->angleDelta().y();
  if (delta != 0) {
    const int pos =
        viewscroll::WheelScrollTarget(VScrollPos(), delta, QApplication::wheelScrollLines(), docHeight_, PanelHeight());
    verticalScrollBar()->setValue(pos);
    Document().SetYOffset(pos);
  }
  // Accepting the event even when nothing moved keeps a scrollable parent from scrolling in its
  // place.
  e->accept();
}

// Serves both links and form controls. When no target comes back the position stays, and the
// repaint alone shows the change of focus.
void THTMLViewer::ScrollFocusedIntoView(bool formControl, int itemY) {
  if (auto y = viewlayout::FocusScrollTarget(formControl, itemY, VScrollPos(), viewport()->height(), focusingByClick_))
    ScrollToY(*y);
  viewport()->update();
}

// ---------------------------------------------------------------------------
// Painting

void THTMLViewer::UpdateBorder() {
  if (props_.BorderStyle == htNone) {
    setFrameShape(QFrame::NoFrame);
    return;
  }
  setFrameShape(QFrame::Box);
  setFrameShadow(QFrame::Plain);
  setLineWidth(1);
  // htSingle shows its line at all times, the other bordered styles only with the focus. Without
  // it the line is drawn in the window's colour instead of being removed, so the frame keeps its
  // width and the panel its size.
  const bool shown = props_.BorderStyle == htSingle || hasFocus();
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, shown ? QColor(Qt::black) : pal.color(QPalette::Window));
  setPalette(pal);
}

void THTMLViewer::focusInEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusInEvent(e);
  // Tabbing into the page focuses its first link (backwards: its last).
  // While the page goes, the focus Qt moves here from one of its controls
  // focuses no link.
  const bool tab = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
  if (!documentGoing_ && !focusedLink_ && tab) FocusNextLink(e->reason() == Qt::TabFocusReason ? 1 : -1);
  UpdateBorder();
}

void THTMLViewer::focusOutEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusOutEvent(e);
  // A popup or another window keeps the link focused for when it returns.
  const bool away = e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
  // SetFocusedLink writes to the document's runs, so it is not called while the document is going.
  if (!documentGoing_ && away) SetFocusedLink(nullptr);
  UpdateBorder();
}

// Tab walks through the links before it leaves the viewer. Returning true tells Qt that the focus
// has been dealt with; past the last link, or before the first, the link loses its mark and Qt
// looks for the next widget.
bool THTMLViewer::focusNextPrevChild(bool next) {
  if (!documentGoing_) {
    if (hasFocus() && FocusNextLink(next ? 1 : -1)) return true;
    SetFocusedLink(nullptr);
  }
  return QAbstractScrollArea::focusNextPrevChild(next);
}

std::vector<TFontObj*> THTMLViewer::FocusOrder() const {
  // Links with a positive TABINDEX first, by that number, then the others
  // in page order.
  std::vector<TFontObj*> order;
  for (TFontObj* run : Document().LinkList)
    if (run->HasFocusHolder) order.push_back(run);
  // Zero and negative numbers sort as INT_MAX, and the stable sort keeps page order among equals.
  // Links A, B, C, D with TABINDEX 0, 2, 1, 0 come out as C, B, A, D.
  std::stable_sort(order.begin(), order.end(), [](const TFontObj* a, const TFontObj* b) {
    const int ka = a->TabIndex > 0 ? a->TabIndex : INT_MAX, kb = b->TabIndex > 0 ? b->TabIndex : INT_MAX;
    return ka < kb;
  });
  return order;
}

// Moves the link focus one step in FocusOrder's order and returns false, with the focus unchanged,
// when there is no link that way. With three links and none focused, step -1 takes index 2; from
// index 2, step 1 gives 3 and so false.
bool THTMLViewer::FocusNextLink(int step) {
  const std::vector<TFontObj*> order = FocusOrder();
  if (order.empty()) return false;
  // Signed, so that -1 can stand for "no link focused" and `at + step` can fall below zero. A
  // focused run that is not in the order is treated the same way.
  long at = -1;
  if (focusedLink_) {
    const auto it = std::find(order.begin(), order.end(), focusedLink_);
    if (it != order.end()) at = it - order.begin();
  }
  long next;
  if (at < 0) next = step > 0 ? 0 : static_cast<long>(order.size()) - 1;
  else next = at + step;
  if (next < 0 || next >= static_cast<long>(order.size())) return false;
  SetFocusedLink(order[static_cast<size_t>(next)]);
  return true;
}

// The old run is unmarked before the new one is marked, so `focusedLink_` must be null or point to
// a run that still exists. Null as the argument removes the focus without scrolling.
void THTMLViewer::SetFocusedLink(TFontObj* run) {
  if (run == focusedLink_) return;
  // Every run of a link shows the focus: the holder and the runs after it
  // that carry the same link.
  auto mark = [this](TFontObj* holder, bool on) {
    if (!holder) return;
    const std::vector<TFontObj*>& links = Document().LinkList;
    auto it = std::find(links.begin(), links.end(), holder);
    // The walk ends at the first run with another ID, so only neighbouring runs of the link are
    // marked. The holder is set separately below, which also covers one that is not in the list.
    for (; it != links.end() && (*it)->UrlTarget().ID == holder->UrlTarget().ID; ++it) (*it)->Focused = on;
    holder->Focused = on;
  };
  mark(focusedLink_, false);
  focusedLink_ = run;
  mark(focusedLink_, true);
  if (focusedLink_) ScrollFocusedIntoView(false, focusedLink_->YValue);
  viewport()->update();
}

void THTMLViewer::paintEvent(QPaintEvent* e) {
  // The document's lines and sizes are in flux during a layout, so nothing is drawn from them.
  if (layoutBusy_) return;
  Guarded(
      [&] {
        QPainter p(viewport());
        const QRect clip = e->rect();
        TSectionList& doc = Document();
        const TColor colour = doc.Background != ColorNone ? doc.Background : props_.DefBackground;
        p.fillRect(clip, QColor::fromRgb(ColorToRgb(colour)));
        // Worked out anew at each paint. Scrolling and the keys read it between paints to choose
        // between moving pixels and a full repaint, so they go by what was last drawn.
        fixedBackground_ = false;
        if (bgImage_ && doc.ShowImages) {
          const QImage picture =
              bgImage_->IsGif() ? ApplyMask(bgImage_->Gif->GetBitmap(), bgImage_->Gif->GetMask()) : bgPicture_;
          // Where and how the body's picture repeats (background-position
          // and background-repeat).
          const PositionRec& px = doc.BackgroundPosX;
          const PositionRec& py = doc.BackgroundPosY;
          fixedBackground_ = px.Fixed || py.Fixed;
          int ox = 0, oy = 0, areaW = viewport()->width(), areaH = viewport()->height();
          // A scrolling background is laid out over the whole document and shifted by the scroll
          // position; a fixed one is laid out over the panel with no shift. One fixed axis makes
          // both fixed. The area is at least as large as the panel: a document 300 high in a panel
          // of 800 uses 800.
          if (!fixedBackground_) {
            ox = HScrollPos();
            oy = doc.YOff;
            areaW = std::max(maxWidth_, PanelWidth());
            areaH = std::max(docHeight_, viewport()->height());
          }
          if (!picture.isNull()) {
            // QRect::right() is the last column inside, so 1 is added to pass the end: a clip from
            // 10 with width 20 has right() 29 and passes 30. The vertical axis does the same with
            // bottom().
            const bgtiles::TTileAxis ax = bgtiles::PlaceTileAxis(px.PosType, px.Value, px.RepeatD, areaW,
                                                                 picture.width(), ox, clip.left(), clip.right() + 1);
            const bgtiles::TTileAxis ay = bgtiles::PlaceTileAxis(py.PosType, py.Value, py.RepeatD, areaH,
                                                                 picture.height(), oy, clip.top(), clip.bottom() + 1);
            if (ax.Draw && ay.Draw) {
              // Save and restore confine the clip to the tiles, so it does not stay set for the
              // document drawn over them.
              p.save();
              p.setClipRect(clip);
              for (int y : ay.Edges(picture.height()))
                for (int x : ax.Edges(picture.width())) p.drawImage(x, y, picture);
              p.restore();
            }
          }
        }
        PaintDocument(p, clip);
      },
      [](const std::string&) {
        // A paint that fails draws what it had; a box from a paint would
        // come back at every repaint.
      });
  UpdateAnimationTimer();
  // Controls and panels move once the paint is over, never inside it.
  // Panels the paint placed move their widgets too.
  if (Document().ControlsNeedPlacing || !Document().PanelList.empty())
    QTimer::singleShot(0, this, [this] {
      // Checked again when the call runs, as a layout may be under way by then. With the viewer as
      // context, Qt drops the call if the viewer is destroyed first.
      if (!layoutBusy_) Document().PlaceControls();
    });
}

void THTMLViewer::PaintDocument(QPainter& p, const QRect& clip) {
  if (layoutBusy_) return;
  // Only the horizontal scroll is passed, as a negative shift: scrolled by 40, the lines start at
  // -40. The vertical one reaches the document through SetYOffset, so it must be up to date before
  // a paint.
  Document().PaintDocument(p, clip, viewscroll::MaxExtent, -HScrollPos(), 0, 0, 0);
}

void THTMLViewer::UpdateAnimationTimer() {
  const int interval = Document().TimerInterval;
  if (interval > 0) {
    // Called after each paint, so a timer already running at the right interval is left alone.
    // Starting it every time could keep putting off the tick while paints come quickly.
    if (!animTimer_->Active() || animTimer_->Interval() != interval) animTimer_->Start(interval);
  } else if (animTimer_->Active()) {
    animTimer_->Stop();
  }
}

void THTMLViewer::AnimationTick() {
  // The document asks for the rectangles of the frames that changed.
  Document().AnimationTick();
}

// ---------------------------------------------------------------------------
// What lies under the mouse

void THTMLViewer::HookDocument() {
  // Ties the document to this viewer. The callbacks hold `this`, so the document must not call
  // them once the viewer is gone.
  TSectionList& doc = Document();
  doc.OnInvalidate = [this] { viewport()->update(); };
  doc.InvalidateRect = [this](const QRect& r) { viewport()->update(r); };
  // A new document's layout is the last stage of its load.
  doc.ProgressBase = 75;
  doc.OnProgress = [this](int percent) { Progress(psRunning, percent); };
  doc.LinkHoverEnabled = (props_.htOptions & htOverLinksActive) != 0;
  // Pictures come through the request events while one is set, else from
  // files found as links from this page are.
  doc.ExpandName = [this](const std::string& name) { return ExpandLinkFileName(name); };
  // Both are cleared first, so a request event removed since the last hooking leaves nothing
  // behind. At most one is then set, and the bitmap event goes before the stream event.
  doc.BitmapRequest = nullptr;
  doc.ImageRequest = nullptr;
  if (OnBitmapRequest)
    doc.BitmapRequest = [this](const std::string& src, QImage& bitmap, TColor& colour) {
      if (OnBitmapRequest) OnBitmapRequest(src, bitmap, colour);
    };
  else if (OnImageRequest)
    doc.ImageRequest = [this](const std::string& src, TImageStream& stream) {
      if (OnImageRequest) OnImageRequest(src, stream);
    };
  doc.PanelHost = PanelHostOf();
  // Form controls: their windows go on the paint panel; their events come
  // here.
  doc.ControlParent = viewport();
  doc.SubmitForm = [this](const ThtmlForm& form, const std::vector<std::string>& results) {
    if (OnFormSubmit) SubmitForm(form.Action, form.Target, form.EncType, form.Method, results);
  };
  doc.ControlFocused = [this](TFormControlObj& c) { ScrollFocusedIntoView(true, c.GetYPosition()); };
  // These events are looked up when they fire, so a handler may be set or removed after the
  // hooking. The choice between the two picture requests, in contrast, is made at the time of
  // hooking.
  doc.ObjectClick = [this](TFormControlObj& c, const std::string& s) {
    if (OnObjectClick) OnObjectClick(&c, s);
  };
  doc.ObjectFocus = [this](TFormControlObj& c, const std::string& s) {
    if (OnObjectFocus) OnObjectFocus(&c, s);
  };
  doc.ObjectBlur = [this](TFormControlObj& c, const std::string& s) {
    if (OnObjectBlur) OnObjectBlur(&c, s);
  };
  doc.ObjectChange = [this](TFormControlObj& c, const std::string& s) {
    if (OnObjectChange) OnObjectChange(&c, s);
  };
  doc.FileBrowse = [this](TFormControlObj& c, std::string& name) {
    if (OnFileBrowse) OnFileBrowse(&c, name);
  };
}

THTMLViewer::THit THTMLViewer::LinkAt(int x, int docY, bool trackHover) {
  THit hit;
  std::unique_ptr<TUrlTarget> url;
  TFormControlObj* control = nullptr;
  std::string title;
  TSectionList& doc = Document();
  // Mouse moves ask for TrackMouseOver; clicks use GetURL. Either returns bits, so a link and a
  // control can both be reported for one point. With neither, the result is an empty hit with
  // empty URL and target.
  const int r =
      trackHover ? doc.TrackMouseOver(x, docY, url, control, title) : doc.GetURL(x, docY, url, control, title);
  if ((r & HitLink) && url) {
    hit.Link = true;
    hit.Url = url->Url;
    hit.Target = url->Target;
  }
  if ((r & HitControl) && control) hit.Control = true;
  return hit;
}

// The first object found at the point wins. The inside coordinates mean something only when the
// result is not null.
TFloatingObj* THTMLViewer::ImageAt(int x, int docY, int& xInside, int& yInside) {
  for (TSectionBase* item : Document().ItemsAtY(docY))
    if (TFloatingObj* obj = item->ObjectAt(x, docY, xInside, yInside)) return obj;
  return nullptr;
}

// An index can come back with `onText` false, so a caller that needs the pointer to be on a
// character must test both. The result is -1 when no item at that height gives an index.
int THTMLViewer::CharIndexAt(int x, int docY, bool& onText) {
  onText = false;
  for (TSectionBase* item : Document().ItemsAtY(docY)) {
    int lineHeight = 0, lineTop = 0, charX = 0;
    bool on = false;
    const int i = item->CharIndexAtXY(x, docY, on, lineHeight, lineTop, charX);
    if (i >= 0) {
      onText = on;
      return i;
    }
  }
  return -1;
}

bool THTMLViewer::CharAt(int pos, char16_t& ch, const void*& owner) {
  for (auto& item : Document().Items) {
    TSectionBase* found = nullptr;
    if (item->CharAt(pos, ch, found)) {
      owner = found;
      return true;
    }
  }
  return false;
}

// Collects the word in both directions from the character under the pointer; `start` ends one
// before its first character and `end` one past its last. In "the cat sat" at index 5, `end` is 7
// and `start` is 3. It also moves the caret, to -1 if nothing is hit.
QString THTMLViewer::GetWordAtCursor(int x, int y, int& start, int& end) {
  bool onText = false;
  const int i = CharIndexAt(x, y + VScrollPos(), onText);
  caretPos_ = i;
  start = end = i;
  if (i < 0 || !onText) return {};
  QString word;
  char16_t ch = 0;
  const void* first = nullptr;
  if (!CharAt(i, ch, first)) return {};
  int j = i;
  const void* owner = nullptr;
  // The owner must stay the same, so a word does not run on into the text of a neighbouring
  // section.
  while (CharAt(j, ch, owner) && owner == first && IsWordChar(ch)) {
    word.append(QChar(ch));
    ++j;
  }
  end = j;
  int k = i - 1;
  // This runs even if the character at `i` is no word character. On the space after "the" (index
  // 3) the forward loop adds nothing, and this one still collects "the" and leaves `start` at -1.
  while (k >= 0 && CharAt(k, ch, owner) && owner == first && IsWordChar(ch)) {
    word.prepend(QChar(ch));
    --k;
  }
  start = k;
  return word;
}

// ---------------------------------------------------------------------------
// Mouse

void THTMLViewer::SetPanelCursor(TPanelCursor cursor) {
  panelCursor_ = cursor;
  // The cursor goes on the panel, not on the viewer, so the viewer's own cursor stays intact for
  // ShowOwnCursor to read.
  viewport()->setCursor(ScreenCursor(cursor));
}

void THTMLViewer::ShowOwnCursor() {
  // A viewer given no cursor of its own has the arrow, whatever its parents
  // show.
  const QCursor own = testAttribute(Qt::WA_SetCursor) ? cursor() : QCursor(Qt::ArrowCursor);
  if (own.shape() == Qt::IBeamCursor) {
    SetPanelCursor(TPanelCursor::Text);
    return;
  }
  panelCursor_.reset();
  viewport()->setCursor(own);
}

void THTMLViewer::LeavePanMode() {
  panMode_ = false;
  autoScroll_ = false;
  autoTimer_->Stop();
  ShowOwnCursor();
}

void THTMLViewer::StartAutoScroll() {
  autoScroll_ = true;
  autoTimer_->Start(AutoScrollInterval);
}

void THTMLViewer::HTMLMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y) {
  setFocus(Qt::MouseFocusReason);
  // Cleared at each press and set by a release that follows a link, so the double click that may
  // come next can tell that its first click has already followed one.
  linkJustFollowed_ = false;
  if (panMode_) {
    LeavePanMode();
    return;
  }
  if (button == Qt::MiddleButton) {
    panMode_ = true;
    panOriginY_ = y;
    SetPanelCursor(TPanelCursor::Pan);
    return;
  }
  if (button != Qt::LeftButton) return;
  selecting_ = true;
  pressedInDoc_ = true;
  TSectionList& doc = Document();
  bool onText = false;
  const int i = CharIndexAt(x, y + VScrollPos(), onText);
  // Kept even when it is -1: ExtendSelection then does nothing for the whole drag.
  selStart_ = i;
  if (i >= 0) {
    if (doc.SelE > doc.SelB || (mods & Qt::ShiftModifier)) viewport()->update();
    // With Shift the selection runs from the caret to the click, in either direction: caret 20 and
    // a click at 12 give 12 to 20. The caret is not moved here, so a further Shift click starts
    // from the same place.
    if (mods & Qt::ShiftModifier) {
      doc.SelB = std::min(caretPos_, i);
      doc.SelE = std::max(caretPos_, i);
    } else {
      doc.SelB = doc.SelE = caretPos_ = i;
    }
  }
  // A hovered active image shows its pressed frame.
  doc.LeftButtonChange(true);
}

void THTMLViewer::HTMLMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods, int x, int y) {
  // Stored before anything else, because AutoScrollTick has no mouse event of its own and works
  // from this point.
  lastMouse_ = QPoint(x, y);
  mouseInPanel_ = true;
  if (panMode_) {
    // Small movements do not start the panning: from an origin at 100, 120 is still at rest and
    // 121 starts it.
    if (!autoScroll_ && std::abs(y - panOriginY_) > 20) StartAutoScroll();
    return;
  }
  // X as on the panel (the paint placed the lines there), Y in the document.
  const int hitX = x, docY = y + VScrollPos();
  const THit hit = LinkAt(hitX, docY, true);
  const bool overLink = hit.Link || hit.Control;
  bool overText = false;
  int ix = 0, iy = 0;
  TFloatingObj* image = OnImageClick || OnImageOver ? ImageAt(hitX, docY, ix, iy) : nullptr;
  if (image) {
    if (OnImageOver) OnImageOver(image, mods, QPoint(x, y));
  } else if (!overLink) {
    bool onText = false;
    overText = CharIndexAt(hitX, docY, onText) >= 0 && onText;
  }
  // Text shows the viewer's own cursor: the textbook's hand, where nothing
  // can be selected; the text cursor where the viewer's own is the I-beam.
  if (overLink) SetPanelCursor(TPanelCursor::Link);
  else if (overText) ShowOwnCursor();
  else SetPanelCursor(TPanelCursor::Arrow);
  // The timer runs while something is hovered, so that HoverTimerTick can notice the pointer
  // leaving the panel, after which no more moves arrive.
  if (overLink || Document().HoverImage != nullptr) {
    if (!hoverTimer_->Active()) hoverTimer_->Start(HoverInterval);
  } else {
    hoverTimer_->Stop();
  }
  // The event fires only when the URL or the target changes, and with an empty URL when the
  // pointer goes off a link.
  if (hit.Url != hoverUrl_ || hit.Target != hoverTarget_) {
    hoverUrl_ = hit.Url;
    hoverTarget_ = hit.Target;
    if (OnHotSpotCovered) OnHotSpotCovered(hoverUrl_);
  }
  // Dragging above or below the viewer starts the timer, which goes on scrolling while the mouse
  // is held still.
  if ((buttons & Qt::LeftButton) && !autoScroll_ && (y < 1 || y >= height())) StartAutoScroll();
  if ((buttons & Qt::LeftButton) && !props_.NoSelect) ExtendSelection(x, y);
}

void THTMLViewer::ExtendSelection(int x, int y) {
  if (!pressedInDoc_ || selStart_ < 0) return;
  // Keeps a point dragged outside within the control's height, so the search still finds text near
  // the edge.
  y = std::clamp(y, 0, height());
  bool onText = false;
  const int i = CharIndexAt(x, y + VScrollPos(), onText);
  if (i < 0) return;
  if (!props_.NoSelect) {
    TSectionList& doc = Document();
    // The press position stays as one end, so a drag may go backwards: pressed at 30 and now at 12
    // selects 12 to 30.
    doc.SelB = std::min(i, selStart_);
    doc.SelE = std::max(i, selStart_);
    viewport()->update();
  }
  caretPos_ = i;
}

void THTMLViewer::HTMLMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y) {
  if (panMode_) {
    // A middle click released at the height of its press leaves pan mode on until the next press
    // or key. Released at another height, it was a drag, and the mode ends with it.
    if (button != Qt::MiddleButton || y != panOriginY_) LeavePanMode();
    return;
  }
  // X as on the panel (the paint placed the lines there), Y in the document.
  const int hitX = x, docY = y + VScrollPos();
  if (button == Qt::LeftButton) {
    // A click on an image input's picture.
    int ix = 0, iy = 0;
    if (auto* im = dynamic_cast<TImageObj*>(ImageAt(hitX, docY, ix, iy)))
      if (auto* control = dynamic_cast<TImageFormControlObj*>(im->FormControl)) control->ImageClick(ix, iy);
  }
  if (OnImageClick || OnRightClick) {
    int ix = 0, iy = 0;
    TFloatingObj* image = ImageAt(hitX, docY, ix, iy);
    if (image && OnImageClick) OnImageClick(image, button, mods, QPoint(x, y));
    if (button == Qt::RightButton && OnRightClick) {
      const THit hit = LinkAt(hitX, docY);
      int s = 0, e = 0;
      const QString word = GetWordAtCursor(x, y, s, e);
      const bool hovering = hoverTimer_->Active();
      // The timer rests during the handler. One that runs its own event loop, such as for a popup
      // menu, would otherwise let a tick clear the hovered link meanwhile.
      hoverTimer_->Stop();
      OnRightClick(hit.Url, hit.Target, image ? ix : 0, image ? iy : 0, word);
      if (hovering) hoverTimer_->Start(HoverInterval);
    }
  }
  if (button != Qt::LeftButton || (mods & Qt::ShiftModifier)) return;
  autoScroll_ = false;
  autoTimer_->Stop();
  ExtendSelection(x, y);
  pressedInDoc_ = false;
  Document().LeftButtonChange(false);
  const bool wasSelecting = selecting_;
  selecting_ = false;
  TSectionList& doc = Document();
  // A selection that is not empty means the mouse was dragged, so the release is no click and
  // follows no link.
  if (!wasSelecting || doc.SelE > doc.SelB) return;
  const THit hit = LinkAt(hitX, docY);
  if (!hit.Link) return;
  hoverUrl_ = hit.Url;
  hoverTarget_ = hit.Target;
  // Set before the link is followed, as FollowLink comes last and nothing after it touches the
  // document.
  linkJustFollowed_ = true;
  FollowLink();
}

void THTMLViewer::AutoScrollTick() {
  const int y = lastMouse_.y();
  const bool runs = (autoScroll_ && selecting_ && viewscroll::SelectionAutoScrollRuns(y, height())) ||
                    (panMode_ && viewscroll::PanAutoScrollRuns(y - panOriginY_));
  // When panning comes to rest only the scrolling stops. Pan mode stays on with its neutral
  // cursor, and a later move far enough from the origin starts the timer again.
  if (!runs) {
    autoScroll_ = false;
    autoTimer_->Stop();
    if (panMode_) SetPanelCursor(TPanelCursor::Pan);
    return;
  }
  int delta = 0;
  if (selecting_ && !panMode_) {
    delta = viewscroll::SelectionAutoScrollDelta(y, height(), viewscroll::VSmallChange);
  } else {
    delta = viewscroll::PanAutoScrollDelta(y - panOriginY_);
    SetPanelCursor(delta < 0 ? TPanelCursor::PanUp : TPanelCursor::PanDown);
  }
  // Scrolling comes first, so that ExtendSelection looks up the character at the new position and
  // the selection grows with each tick.
  ScrollToY(VScrollPos() + delta);
  ExtendSelection(lastMouse_.x(), y);
}

void THTMLViewer::HoverTimerTick() {
  // Ticks do nothing while the pointer is in the panel. The first one after viewportEvent has seen
  // it leave drops the hover and stops the timer, so the link stays reported for up to one
  // interval.
  if (mouseInPanel_) return;
  hoverTimer_->Stop();
  Document().CancelHover();
  if (!hoverUrl_.empty() || !hoverTarget_.empty()) {
    hoverUrl_.clear();
    hoverTarget_.clear();
    if (OnHotSpotCovered) OnHotSpotCovered({});
  }
  viewport()->update();
}

bool THTMLViewer::viewportEvent(QEvent* e) {
  if (e->type() == QEvent::Leave) mouseInPanel_ = false;
  return QAbstractScrollArea::viewportEvent(e);
}

void THTMLViewer::mousePressEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  Guarded([&] { HTMLMouseDown(e->button(), e->modifiers(), at.x(), at.y()); },
          [this](const std::string& m) { ReportError(m); });
}

void THTMLViewer::mouseMoveEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  Guarded([&] { HTMLMouseMove(e->buttons(), e->modifiers(), at.x(), at.y()); },
          [this](const std::string& m) { ReportError(m); });
}

void THTMLViewer::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  Guarded([&] { HTMLMouseUp(e->button(), e->modifiers(), at.x(), at.y()); },
          [this](const std::string& m) { ReportError(m); });
}

// Qt sends this in place of the second press, so HTMLMouseDown does not run for it.
// `pressedInDoc_` and `selecting_` are normally false by then, and the release that follows leaves
// the selected word as it is.
void THTMLViewer::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint at = e->position().toPoint();
  Guarded(
      [&] {
        Document().LeftButtonChange(false);
        if (processing_ || linkJustFollowed_) return;
        if (!props_.NoSelect) {
          int start = 0, end = 0;
          if (!GetWordAtCursor(at.x(), at.y(), start, end).isEmpty()) {
            TSectionList& doc = Document();
            // `start` lies one before the word, hence the 1: for "cat" in "the cat sat" it is 3
            // and `end` is 7, which selects 4 to 7.
            doc.SelB = start + 1;
            doc.SelE = end;
            caretPos_ = start + 1;
            viewport()->update();
          }
        }
        if (OnMouseDouble) OnMouseDouble(Qt::LeftButton, e->modifiers(), at);
      },
      [this](const std::string& m) { ReportError(m); });
}
