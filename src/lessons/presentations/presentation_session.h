// The rules of the presentation screen apart from its widgets: the four
// modes, the exchanges of dragging mode, the hit tests, typing, the
// listening order, the marks and the reports.
//
//   mode 1 reading    (type code 60) nothing is counted or reported
//   mode 2 dragging   (62) words dropped on their objects
//   mode 3 typing     (63) the word of the marked object typed
//   mode 4 listening  (61) the object of the word heard clicked
#pragma once
#include "lessons/presentations/presentation_file.h"

#include <optional>
#include <vector>

enum class TPresentationAnswer { Ignored, Wrong, Right };

struct TPresentationReport {
  int TypeCode = 0;
  int Correct = 0, Wrong = 0, Total = 0;
  // The end of a typing or listening run leaves the marks (CorrectCount and
  // WrongCount) for the result-mark window too.
  bool SetsMarks = false;
  int MarkCorrect = 0, MarkWrong = 0;
};

// The marks of a run with `errors` errors: 10/0 for 0 or 1, 5/5 for 2 to 5,
// 1/9 for 6 or more.
std::pair<int, int> PresentationMarks(int errors);
// The type code of a mode (0 for mode 0).
int PresentationTypeCode(int mode);

class TPresentationSession {
 public:
  // A new presentation; mode 0 until Start.
  void Load(TPresentation p);
  const TPresentation& Data() const { return current_; }
  int Count() const { return current_.Count(); }
  const TPresentationItem& Item(int k) const { return current_.Item(k); }
  int Mode() const { return mode_; }

  // Starts mode 0..4 afresh: the file's item order, nothing done, counts 0.
  // Dragging mode then exchanges text, rectangle and answer place between
  // two items, five times (not with fewer than two items).
  void Start(int mode);

  int DoneCount() const { return done_; }
  int ErrorCount() const { return errors_; }
  bool Started() const { return started_; }
  bool Finished() const { return finished_; }
  // The learner has begun (a drag, a key, a click on an icon).
  void Touch() { started_ = true; }

  // The first item (in file order) whose rectangle holds the picture point;
  // 0 when none does.
  int HitItem(int x, int y) const;

  // ---- dragging ----
  // The drop of word k at the picture point (x, y): right inside item k's
  // rectangle (flag 3), else inside its icon at the answer place (flag 4);
  // never right with both flags off.
  TPresentationAnswer Drop(int k, int x, int y, int iconWidth, int iconHeight);

  // ---- typing ----
  // The item the typing box stands at (0: none).
  int TypingItem() const { return typing_; }
  // Moves the box to the next item after `from` not yet done, wrapping past
  // the last; false (and nothing moves) outside typing mode or when every
  // item is done.
  bool NextTypingItem(int from);
  // The box jumps to item k (a click on its icon); false when it cannot.
  bool JumpTo(int k);
  // Enter: the trimmed text against the item's word, exactly. A right
  // answer moves the box on (TypingItem() then names the next item).
  TPresentationAnswer Type(const std::string& text);

  // ---- listening ----
  // Starts the run: a new order, the first word's item to play.
  int StartListening();
  bool Listening() const { return listening_; }
  const std::vector<int>& Order() const { return order_; }
  // The item whose word is asked now (0 when not listening).
  int ListeningItem() const;
  // Moves to the next item not yet done (wrapping) and returns it.
  int NextListeningItem();
  // A click on icon k. A right answer that leaves words open starts the
  // pause before the next word (Paused()); input is ignored during it.
  TPresentationAnswer ClickIcon(int k);
  // A click on the picture: the hit item answers; a right one goes on to
  // the next word at once (ListeningItem()). Outside every rectangle:
  // Ignored.
  TPresentationAnswer ClickPicture(int x, int y);
  bool Paused() const { return paused_; }
  // The end of the pause: the next word's item.
  int EndPause();

  // The report of a run that has just been finished, once.
  std::optional<TPresentationReport> TakeFinalReport();
  // The report of a started, unfinished run when the learner leaves it
  // (dragging and typing; listening once its start was pressed; never
  // reading). A run reports at most once.
  std::optional<TPresentationReport> Leave();

 private:
  TPresentationReport Report(bool marks) const;
  void MarkDone(int k);
  TPresentation file_, current_;
  int mode_ = 0, done_ = 0, errors_ = 0, typing_ = 0, position_ = 1;
  bool started_ = false, finished_ = false, listening_ = false, paused_ = false;
  std::vector<int> order_;
  std::optional<TPresentationReport> final_;
};
