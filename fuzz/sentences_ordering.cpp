// The sentence-ordering rules and the engine's question layout on any
// bytes: the first line is a sentence (and a question text), the rest a
// list of moves (drop a word on a word, on the basket, a basket word back,
// check). Nothing may hang, read outside a list or lose a word.
#include "frame/random_source.h"
#include "lessons/engine/question_layout.h"
#include "lessons/sentences/sentence_order.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const size_t eol = bytes.find('\n');
  const std::string sentence = bytes.substr(0, eol);
  const std::string moves = eol == std::string::npos ? std::string() : bytes.substr(eol + 1);

  RandomSource().Seed(size);
  LayoutQuestion(sentence, true, 300, [](const std::string& s) { return static_cast<int>(s.size()) * 7; }, 16);
  LayoutQuestion(sentence, false, 1, [](const std::string& s) { return static_cast<int>(s.size()); }, 1);

  TSentenceOrdering o;
  int reports = 0;
  o.Report = [&](int, int, int) { ++reports; };
  o.Start({{"1", sentence, "t"}, {"2", sentence + " x", "u"}});
  for (size_t i = 0; i + 2 < moves.size(); i += 3) {
    const size_t words = o.Words().size() + o.Basket().size();
    const int a = static_cast<unsigned char>(moves[i + 1]) % 40;
    const int b = static_cast<unsigned char>(moves[i + 2]) % 40;
    switch (static_cast<unsigned char>(moves[i]) % 4) {
      case 0: o.DropWordOnWord(a, b); break;
      case 1: o.DropWordOnBasket(a); break;
      case 2: o.DropBasketOnWord(a, b); break;
      default: o.Check(); break;
    }
    if (o.Checked() || o.WaitingForNext()) continue;
    if (o.Words().size() + o.Basket().size() != words && !o.Words().empty()) {
      // A move never loses or makes a word (a check may show a new sentence).
      if (static_cast<unsigned char>(moves[i]) % 4 != 3) std::abort();
    }
    if (o.Basket().size() > static_cast<size_t>(BasketCapacity)) std::abort();
  }
  if (reports > 1) std::abort();
  return 0;
}
