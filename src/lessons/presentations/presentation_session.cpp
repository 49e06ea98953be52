/*
 * Keeps the state of one presentation run and judges each answer, without touching any widget.
 * Load keeps the presentation as read in file_, and Start copies it to current_, which a mode may
 * then change. Right answers of all modes go through MarkDone, which ends the run at the last item
 * and prepares the final report. The caller fetches that with TakeFinalReport, or calls Leave for
 * a run broken off. Items are numbered from 1, and 0 stands for none.
 */
#include "lessons/presentations/presentation_session.h"

#include "frame/random_source.h"
#include "frame/strings.h"
#include "frame/type_codes.h"

#include <algorithm>
#include <tuple>
#include <utility>

std::pair<int, int> PresentationMarks(int errors) {
  if (errors <= 1) return {10, 0};
  if (errors <= 5) return {5, 5};
  return {1, 9};
}

int PresentationTypeCode(int mode) {
  switch (mode) {
    case 1: return TypeCode::Presentation;
    case 2: return TypeCode::PresentationDragging;
    case 3: return TypeCode::PresentationTyping;
    case 4: return TypeCode::PresentationListening;
    default: return 0;
  }
}

void TPresentationSession::Load(TPresentation p) {
  file_ = std::move(p);
  current_ = file_;
  mode_ = 0;
  Start(0);
}

void TPresentationSession::Start(int mode) {
  // A fresh copy undoes the exchanges of an earlier dragging run, so they don't add up from start
  // to start.
  current_ = file_;
  for (auto& item : current_.Items) item.Done = false;
  mode_ = mode;
  done_ = errors_ = typing_ = 0;
  position_ = 1;
  started_ = finished_ = listening_ = paused_ = false;
  order_.clear();
  final_.reset();
  const int n = Count();
  // With a single item the search for a b different from a would not end, hence the limit of two.
  if (mode == 2 && n >= 2) {
    for (int i = 0; i < 5; ++i) {
      const int a = Random(n) + 1;
      int b = Random(n) + 1;
      while (b == a) b = Random(n) + 1;
      // Text, rectangle and answer place travel together, so a word still belongs to its object
      // and only its number changes. After an exchange of 1 and 3, word 1 shows the text of the
      // file's third item and fits that item's object.
      TPresentationItem& x = current_.Item(a);
      TPresentationItem& y = current_.Item(b);
      std::swap(x.Text, y.Text);
      std::swap(x.Left, y.Left);
      std::swap(x.Top, y.Top);
      std::swap(x.Width, y.Width);
      std::swap(x.Height, y.Height);
      std::swap(x.AnswerX, y.AnswerX);
      std::swap(x.AnswerY, y.AnswerY);
    }
  }
  // Searching from 0 puts the box at item 1. An empty presentation leaves typing_ at 0.
  if (mode == 3) NextTypingItem(0);
}

int TPresentationSession::HitItem(int x, int y) const {
  // Where rectangles overlap, the lower item number wins.
  for (int k = 1; k <= Count(); ++k)
    if (Item(k).Holds(x, y)) return k;
  return 0;
}

TPresentationReport TPresentationSession::Report(bool marks) const {
  TPresentationReport r;
  r.TypeCode = PresentationTypeCode(mode_);
  r.Correct = done_;
  r.Wrong = errors_;
  r.Total = Count();
  r.SetsMarks = marks;
  if (marks) std::tie(r.MarkCorrect, r.MarkWrong) = PresentationMarks(errors_);
  return r;
}

// Item k must not be done yet, because done_ is compared with Count() to find the end of the run.
// The callers see to that before they come here.
void TPresentationSession::MarkDone(int k) {
  current_.Item(k).Done = true;
  ++done_;
  if (done_ == Count()) {
    finished_ = true;
    listening_ = false;
    paused_ = false;
    typing_ = 0;
    // Dragging ends with a report without marks; typing and listening set them from the error
    // count.
    final_ = Report(mode_ != 2);
  }
}

TPresentationAnswer TPresentationSession::Drop(int k, int x, int y, int iconWidth, int iconHeight) {
  if (mode_ != 2 || finished_ || k < 1 || k > Count() || Item(k).Done) return TPresentationAnswer::Ignored;
  started_ = true;
  const TPresentationItem& item = Item(k);
  bool right = false;
  if (current_.Flags[3])
    right = item.Holds(x, y);
  else if (current_.Flags[4])
    right = x >= item.AnswerX && x <= item.AnswerX + iconWidth && y >= item.AnswerY && y <= item.AnswerY + iconHeight;
  // A wrong drop adds an error and leaves the item open, so the same word can be tried again.
  if (!right) {
    ++errors_;
    return TPresentationAnswer::Wrong;
  }
  MarkDone(k);
  return TPresentationAnswer::Right;
}

bool TPresentationSession::NextTypingItem(int from) {
  if (mode_ != 3 || finished_ || done_ >= Count()) return false;
  int k = from;
  // The check above guarantees an open item, so the loop ends. With 5 items, item 5 done and from
  // = 4, it passes 5, wraps and stops at 1 if that is open. When `from` is the only open item, it
  // comes back to it.
  do {
    k = k >= Count() ? 1 : k + 1;
  } while (Item(k).Done);
  typing_ = k;
  return true;
}

bool TPresentationSession::JumpTo(int k) {
  if (mode_ != 3 || finished_ || k < 1 || k > Count() || Item(k).Done) return false;
  started_ = true;
  typing_ = k;
  return true;
}

TPresentationAnswer TPresentationSession::Type(const std::string& text) {
  if (mode_ != 3 || finished_ || typing_ == 0) return TPresentationAnswer::Ignored;
  started_ = true;
  // Only the typed text is trimmed; the comparison is byte for byte, so case and accents count,
  // and both sides must be in the same code page.
  if (Trim(text) != Item(typing_).Text) {
    ++errors_;
    return TPresentationAnswer::Wrong;
  }
  const int k = typing_;
  MarkDone(k);
  if (!finished_) NextTypingItem(k);
  return TPresentationAnswer::Right;
}

int TPresentationSession::StartListening() {
  Start(4);
  const int n = Count();
  if (n == 0) return 0;
  Randomize();
  order_.clear();
  // Draws numbers and drops repeats until each of 1..n has come once. For n = 3 the draws 2, 2, 3,
  // 1 give the order 2, 3, 1.
  while (static_cast<int>(order_.size()) < n) {
    const int r = Random(n) + 1;
    if (std::find(order_.begin(), order_.end(), r) == order_.end()) order_.push_back(r);
  }
  listening_ = true;
  return ListeningItem();
}

int TPresentationSession::ListeningItem() const {
  if (!listening_ || order_.empty()) return 0;
  return order_[static_cast<size_t>(position_ - 1)];
}

int TPresentationSession::NextListeningItem() {
  if (!listening_ || done_ >= Count()) return 0;
  // position_ runs through order_, not through the item numbers. Items skipped earlier come up
  // again after the wrap, and the open item required above lets the loop end.
  do {
    position_ = position_ >= Count() ? 1 : position_ + 1;
  } while (Item(ListeningItem()).Done);
  return ListeningItem();
}

TPresentationAnswer TPresentationSession::ClickIcon(int k) {
  if (mode_ != 4 || !listening_ || paused_ || k < 1 || k > Count()) return TPresentationAnswer::Ignored;
  started_ = true;
  if (k != ListeningItem()) {
    ++errors_;
    return TPresentationAnswer::Wrong;
  }
  MarkDone(k);
  // The question stays at the item just answered until EndPause moves on; ClickPicture moves on
  // itself and sets no pause.
  if (!finished_) paused_ = true;
  return TPresentationAnswer::Right;
}

TPresentationAnswer TPresentationSession::ClickPicture(int x, int y) {
  if (mode_ != 4 || !listening_ || paused_) return TPresentationAnswer::Ignored;
  const int k = HitItem(x, y);
  if (k == 0) return TPresentationAnswer::Ignored;
  started_ = true;
  if (k != ListeningItem()) {
    ++errors_;
    return TPresentationAnswer::Wrong;
  }
  MarkDone(k);
  if (!finished_) NextListeningItem();
  return TPresentationAnswer::Right;
}

int TPresentationSession::EndPause() {
  if (!paused_) return 0;
  paused_ = false;
  return NextListeningItem();
}

std::optional<TPresentationReport> TPresentationSession::TakeFinalReport() {
  // The copy is taken before the reset, so a second call returns nothing and the run is reported
  // once.
  auto r = final_;
  final_.reset();
  return r;
}

std::optional<TPresentationReport> TPresentationSession::Leave() {
  if (finished_ || !started_) return std::nullopt;
  if (mode_ == 1 || mode_ == 0 || (mode_ == 4 && !listening_)) return std::nullopt;
  // Marking the run finished makes a second Leave return nothing and further answers be ignored.
  finished_ = true;
  listening_ = paused_ = false;
  return Report(false);
}
