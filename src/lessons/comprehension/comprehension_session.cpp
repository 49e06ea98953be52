/*
 * Runs a list of listening questions as a small state machine without any screen. Load fills the
 * list; Answer then takes a question from Asking to Answered, or to Waiting after a wrong answer
 * until EndPause is called. Next moves on only from Answered, and the run is reported once, by
 * Next or by Leave.
 */
#include "lessons/comprehension/comprehension_session.h"

#include "frame/random_source.h"

#include <utility>

int TComprehensionSession::Load(const TComprehensionTable& table, const std::string& name) {
  items_.clear();
  current_ = 1;
  right_ = wrong_ = 0;
  started_ = finished_ = lastRight_ = false;
  state_ = State::Asking;
  for (int e = 1; e <= table.Count; ++e) {
    const TComprehension& c = table.Items[static_cast<size_t>(e)];
    if (c.Name != name) continue;
    for (int q = 1; q <= c.QuestionCount && Count() < ComprehensionListCapacity; ++q) {
      const TComprehensionQuestion& src = c.Questions[static_cast<size_t>(q)];
      TComprehensionItem item;
      item.Sound = std::string(src.Sound);
      item.Text = std::string(src.Question);
      item.Answers = {std::string(), std::string(src.RightAnswer), std::string(src.WrongAnswer1),
                      std::string(src.WrongAnswer2)};
      item.Right = 1;
      items_.push_back(std::move(item));
    }
  }
  Randomize();
  for (TComprehensionItem& item : items_) {
    int a = 0, b = 0;
    // Draws again until the two numbers differ. Exchanging 1 and 3 moves the right answer to 3;
    // exchanging 2 and 3 leaves it at 1.
    do {
      a = Random(3) + 1;
      b = Random(3) + 1;
    } while (a == b);
    std::swap(item.Answers[static_cast<size_t>(a)], item.Answers[static_cast<size_t>(b)]);
    if (item.Right == a)
      item.Right = b;
    else if (item.Right == b)
      item.Right = a;
  }
  return Count();
}

TComprehensionSession::Outcome TComprehensionSession::Answer(int n) {
  if (Count() == 0 || finished_ || n < 1 || n > 3) return Outcome::Ignored;
  started_ = true;
  // Stops a second answer to the same question from being counted.
  if (state_ != State::Asking) return Outcome::Ignored;
  lastRight_ = n == Question().Right;
  if (lastRight_) {
    ++right_;
    state_ = State::Answered;
    return Outcome::Right;
  }
  ++wrong_;
  state_ = State::Waiting;
  return Outcome::Wrong;
}

void TComprehensionSession::EndPause() {
  if (state_ == State::Waiting) state_ = State::Answered;
}

std::optional<TComprehensionReport> TComprehensionSession::Next() {
  if (state_ != State::Answered || finished_) return std::nullopt;
  if (current_ < Count()) {
    ++current_;
    state_ = State::Asking;
    return std::nullopt;
  }
  finished_ = true;
  return TComprehensionReport{right_, wrong_, Count()};
}

std::optional<TComprehensionReport> TComprehensionSession::Leave() {
  if (finished_ || !started_) return std::nullopt;
  finished_ = true;
  // Questions not reached count only in the total: 2 right and 1 wrong of 10 gives 2, 1 and 10.
  return TComprehensionReport{right_, wrong_, Count()};
}
