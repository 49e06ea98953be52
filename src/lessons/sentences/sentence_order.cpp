#include "lessons/sentences/sentence_order.h"

#include "frame/globals.h"
#include "frame/random_source.h"
#include "frame/strings.h"
#include "platform/codepage.h"

#include <algorithm>
#include <utility>

namespace {

// How often the words are shuffled again while they still read as the
// sentence; a sentence whose every order reads the same ("bla bla bla")
// is shown as it comes after that.
constexpr int kShuffleTries = 50;

std::string JoinTrimmed(const std::vector<std::string>& words) {
  std::string s;
  for (const std::string& w : words) {
    if (!s.empty()) s += ' ';
    s += w;
  }
  return Trim(s);
}

// Two different positions 0..n-1 (n is at least 2): a draw of two equal
// ones is drawn again.
std::pair<int, int> TwoDifferent(int n) {
  int a, b;
  do {
    a = Random(n);
    b = Random(n);
  } while (a == b);
  return {a, b};
}

std::string Lower(const std::string& s) { return platform::ToLower(Trim(s), CourseCodePage()); }

// Whether the words in this order, joined with blanks and trimmed, are the
// model text (the words and the model in lower case).
bool ReadsAs(const std::vector<std::string>& lowered, const std::vector<int>& order, std::string_view model) {
  size_t at = 0;
  for (size_t k = 0; k < order.size(); ++k) {
    std::string_view w = lowered[static_cast<size_t>(order[k])];
    if (k + 1 == order.size()) w = TrimView(w);
    if (k > 0) {
      if (at >= model.size() || model[at] != ' ') return false;
      ++at;
    }
    if (model.compare(at, w.size(), w) != 0) return false;
    at += w.size();
  }
  return at == model.size();
}

}  // namespace

std::vector<std::string> SplitSentenceWords(const std::string& sentence) {
  // Views into the sentence: a long one costs no copy of what is left.
  std::vector<std::string> words;
  std::string_view rest = TrimView(sentence);
  while (!rest.empty()) {
    const size_t blank = rest.find(' ');
    const std::string_view w = blank == std::string_view::npos ? rest : rest.substr(0, blank);
    rest = TrimView(rest.size() > w.size() ? rest.substr(w.size() + 1) : std::string_view());
    if (!w.empty()) words.emplace_back(w);
  }
  return words;
}

void TSentenceOrdering::Start(std::vector<TOrderSentence> sentences) {
  if (static_cast<int>(sentences.size()) > SentenceTableCapacity) sentences.resize(SentenceTableCapacity);
  sentences_ = std::move(sentences);
  const int n = Count();
  order_.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) order_[static_cast<size_t>(i)] = i;
  // With one sentence there is no pair of different indexes to draw.
  if (n >= 2)
    for (int s = 0; s < n; ++s) {
      const auto [a, b] = TwoDifferent(n);
      std::swap(order_[static_cast<size_t>(a)], order_[static_cast<size_t>(b)]);
    }
  solved_.assign(static_cast<size_t>(n), false);
  right_ = wrong_ = 0;
  started_ = finished_ = waiting_ = false;
  current_ = 0;
  words_.clear();
  basket_.clear();
  if (n >= 1) ShowSentence(1);
}

void TSentenceOrdering::ShowSentence(int i) {
  if (i < 1 || i > Count()) return;
  current_ = i;
  checked_ = lastRight_ = false;
  waiting_ = false;
  basket_.clear();
  const std::string& sentence = CurrentSentence().sentence;
  words_ = SplitSentenceWords(sentence);
  if (static_cast<int>(words_.size()) > SentenceWordCapacity - 1) words_.resize(SentenceWordCapacity - 1);
  const int n = static_cast<int>(words_.size());
  if (n > 2) {
    // The words are shuffled as positions, and each order is compared with
    // the sentence word by word, without joining them into a new text.
    const std::string model = Lower(sentence);
    std::vector<std::string> lowered;
    lowered.reserve(static_cast<size_t>(n));
    for (const std::string& w : words_) lowered.push_back(platform::ToLower(w, CourseCodePage()));
    std::vector<int> order(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) order[static_cast<size_t>(k)] = k;
    int tries = 0;
    do {
      for (int s = 0; s < n; ++s) {
        const auto [a, b] = TwoDifferent(n);
        std::swap(order[static_cast<size_t>(a)], order[static_cast<size_t>(b)]);
      }
    } while (ReadsAs(lowered, order, model) && ++tries < kShuffleTries);
    std::vector<std::string> shuffled;
    shuffled.reserve(words_.size() + 1);
    for (int k : order) shuffled.push_back(std::move(words_[static_cast<size_t>(k)]));
    words_ = std::move(shuffled);
  }
  words_.push_back(SentencePlaceholder);
}

bool TSentenceOrdering::DropWordOnWord(int d, int k) {
  const int n = static_cast<int>(words_.size());
  // The placeholder (the last entry) is a target only.
  if (checked_ || d < 1 || d >= n || k < 1 || k > n || k == d || k == d + 1) return false;
  const std::string w = words_[static_cast<size_t>(d - 1)];
  words_.erase(words_.begin() + (d - 1));
  const int at = k < d ? k : k - 1;
  words_.insert(words_.begin() + (at - 1), w);
  return true;
}

bool TSentenceOrdering::DropBasketOnWord(int b, int k) {
  if (checked_ || b < 1 || b > static_cast<int>(basket_.size()) || k < 1 || k > static_cast<int>(words_.size()))
    return false;
  const std::string w = basket_[static_cast<size_t>(b - 1)];
  basket_.erase(basket_.begin() + (b - 1));
  words_.insert(words_.begin() + (k - 1), w);
  return true;
}

bool TSentenceOrdering::DropWordOnBasket(int d) {
  if (checked_ || d < 1 || d >= static_cast<int>(words_.size()) || static_cast<int>(basket_.size()) >= BasketCapacity)
    return false;
  basket_.push_back(words_[static_cast<size_t>(d - 1)]);
  words_.erase(words_.begin() + (d - 1));
  return true;
}

std::string TSentenceOrdering::Answer() const { return JoinTrimmed(words_); }

bool TSentenceOrdering::Check() {
  if (finished_ || Count() == 0) return false;
  started_ = true;
  if (waiting_) {
    for (int step = 1; step <= Count(); ++step) {
      const int i = (current_ - 1 + step) % Count() + 1;
      if (!solved_[static_cast<size_t>(i - 1)]) {
        ShowSentence(i);
        return true;
      }
    }
    return false;
  }
  checked_ = true;
  lastRight_ = Answer() == Trim(CurrentSentence().sentence);
  if (lastRight_) {
    solved_[static_cast<size_t>(current_ - 1)] = true;
    ++right_;
  } else {
    ++wrong_;
  }
  if (right_ < Count()) {
    waiting_ = true;
  } else {
    finished_ = true;
    if (Report) Report(right_, wrong_, Count());
  }
  return true;
}
