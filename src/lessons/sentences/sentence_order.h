// Sentence ordering: the sentences of a set or an introductory step, each
// shown with its words shuffled; the learner moves the words (or parks them
// in a basket) and checks. A sentence ordered wrongly comes back after the
// others; the exercise ends when every sentence was ordered right once.
// Plain C++: the ordering screen only shows it.
#pragma once
#include <functional>
#include <string>
#include <vector>

constexpr int SentenceTableCapacity = 15;
// Words of a sentence, the end placeholder included.
constexpr int SentenceWordCapacity = 200;
constexpr int BasketCapacity = 26;
// The drop target for the end of the sentence.
inline const std::string SentencePlaceholder = "     ";

struct TOrderSentence {
  std::string soundKey;
  std::string sentence;
  std::string translation;
};

// The words of a sentence, split at blanks (runs of blanks give no empty
// word).
std::vector<std::string> SplitSentenceWords(const std::string& sentence);

class TSentenceOrdering {
 public:
  // The score report: right, wrong, the number of sentences.
  std::function<void(int right, int wrong, int total)> Report;

  // Takes the first 15 sentences, shuffles their order (two or more) and
  // shows the first. Counts and flags start afresh.
  void Start(std::vector<TOrderSentence> sentences);
  // Shows sentence `i` (1-based in the shuffled order): its words
  // shuffled (more than two words never start in the right order, unless
  // every order reads the same), the placeholder last, the basket empty.
  void ShowSentence(int i);

  // Drops. Return whether anything moved.
  bool DropWordOnWord(int dragged, int target);
  bool DropBasketOnWord(int basketIndex, int target);
  bool DropWordOnBasket(int dragged);

  // The check button: checks the words, or (while waiting for "next")
  // shows the next sentence not yet ordered. Once every sentence is
  // ordered it does nothing and returns false.
  bool Check();

  int Count() const { return static_cast<int>(sentences_.size()); }
  int Current() const { return current_; }
  const TOrderSentence& CurrentSentence() const { return sentences_[static_cast<size_t>(order_[static_cast<size_t>(current_ - 1)])]; }
  const std::vector<std::string>& Words() const { return words_; }
  const std::vector<std::string>& Basket() const { return basket_; }
  // The words joined by single blanks, trimmed.
  std::string Answer() const;
  int Right() const { return right_; }
  int Wrong() const { return wrong_; }
  bool Started() const { return started_; }
  bool Finished() const { return finished_; }
  bool WaitingForNext() const { return waiting_; }
  // After a check: whether it was right.
  bool LastRight() const { return lastRight_; }
  bool Checked() const { return checked_; }
  bool Solved(int i) const { return solved_[static_cast<size_t>(i - 1)]; }

 private:
  std::vector<TOrderSentence> sentences_;
  std::vector<int> order_;   // shown position -> sentence index (0-based)
  std::vector<bool> solved_; // by shown position
  std::vector<std::string> words_, basket_;
  int current_ = 0;
  int right_ = 0, wrong_ = 0;
  bool started_ = false, finished_ = false, waiting_ = false, lastRight_ = false, checked_ = false;
};
