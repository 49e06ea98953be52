// The listening comprehension questions apart from the screen: each plays a
// sample in the course language and offers three Polish answers, one right.
#pragma once
#include "frame/data/course_items.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

constexpr int ComprehensionListCapacity = 20;

struct TComprehensionItem {
  std::string Sound;                    // under the exercise's "Sample\" folder
  std::string Text;                     // the sample's text, course bytes
  std::array<std::string, 4> Answers;   // [1..3], interface bytes
  int Right = 1;                        // 1..3
};

struct TComprehensionReport {
  int Correct = 0, Wrong = 0, Total = 0;
};

class TComprehensionSession {
 public:
  enum class State { Asking, Waiting, Answered };
  enum class Outcome { Ignored, Right, Wrong };

  // Every entry of the table with this name, in table order, up to 20
  // questions; the right answer comes first, then two answers of each
  // question are exchanged. Returns the question count.
  int Load(const TComprehensionTable& table, const std::string& name);

  int Count() const { return static_cast<int>(items_.size()); }
  int Current() const { return current_; }  // 1-based
  const TComprehensionItem& Question() const { return items_[static_cast<size_t>(current_ - 1)]; }
  const TComprehensionItem& Question(int q) const { return items_[static_cast<size_t>(q - 1)]; }
  State Phase() const { return state_; }
  int RightCount() const { return right_; }
  int WrongCount() const { return wrong_; }
  bool Started() const { return started_; }
  bool Finished() const { return finished_; }
  // Whether the last answer was right (valid once answered).
  bool LastRight() const { return lastRight_; }

  // Answer 1..3 of the current question. Only a question not yet answered
  // takes it; a wrong answer waits for the pause (Waiting) before it shows.
  Outcome Answer(int n);
  // The end of the pause after a wrong answer.
  void EndPause();
  // On to the next question; after the last the run is finished and its
  // report is returned.
  std::optional<TComprehensionReport> Next();
  // The report of a started, unfinished run when the learner leaves (once).
  std::optional<TComprehensionReport> Leave();

 private:
  std::vector<TComprehensionItem> items_;
  int current_ = 1, right_ = 0, wrong_ = 0;
  bool started_ = false, finished_ = false, lastRight_ = false;
  State state_ = State::Asking;
};
