/*
 * Draws random numbers from one replaceable source, falling back to a generator seeded from the
 * clock when it is first used.
 */
#include "frame/random_source.h"

#include <chrono>
#include <random>

namespace {

class ClockSeededSource : public TRandomSource {
 public:
  void Seed(uint64_t seed) override { gen_.seed(seed); }
  // Both ends of the distribution are inclusive, hence range - 1; a range below 1 would break its
  // precondition, which Random() rules out beforehand.
  int Next(int range) override { return std::uniform_int_distribution<int>(0, range - 1)(gen_); }

 private:
  std::mt19937_64 gen_{static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
};

TRandomSource* g_source = nullptr;

}  // namespace

TRandomSource& RandomSource() {
  static ClockSeededSource own;
  return g_source ? *g_source : own;
}

TRandomSource* SetRandomSource(TRandomSource* source) {
  TRandomSource* previous = g_source;
  g_source = source;
  return previous;
}

void Randomize() {
  RandomSource().Seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

int Random(int range) { return range < 1 ? 0 : RandomSource().Next(range); }

// RandomIn(3, 5) calls Random(3), which gives 0..2, and adds 3.
int RandomIn(int lo, int hi) { return hi < lo ? lo : lo + Random(hi - lo + 1); }
