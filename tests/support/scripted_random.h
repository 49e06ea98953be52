// A random source for tests: it hands out the numbers it was given, in
// order, and remembers what was asked of it.
#pragma once
#include "frame/random_source.h"

#include <gtest/gtest.h>
#include <deque>
#include <vector>

namespace testing_support {

class ScriptedRandom : public TRandomSource {
 public:
  // Puts itself in place for its lifetime.
  explicit ScriptedRandom(std::vector<int> draws = {}) : draws_(draws.begin(), draws.end()) {
    previous_ = SetRandomSource(this);
  }
  ~ScriptedRandom() override { SetRandomSource(previous_); }
  ScriptedRandom(const ScriptedRandom&) = delete;
  ScriptedRandom& operator=(const ScriptedRandom&) = delete;

  // More numbers to hand out (each 0 .. range - 1 of the draw that takes it).
  void Add(std::initializer_list<int> draws) { draws_.insert(draws_.end(), draws); }

  void Seed(uint64_t) override { ++seeds; }
  int Next(int range) override {
    ranges.push_back(range);
    if (draws_.empty()) {
      ADD_FAILURE() << "a draw in 0.." << range - 1 << " that the script does not hold";
      return 0;
    }
    const int v = draws_.front();
    draws_.pop_front();
    if (v < 0 || v >= range) {
      ADD_FAILURE() << "scripted " << v << " for a draw in 0.." << range - 1;
      return 0;
    }
    return v;
  }
  size_t Left() const { return draws_.size(); }

  int seeds = 0;            // how often the screen seeded the source
  std::vector<int> ranges;  // the range of every draw, in order

 private:
  std::deque<int> draws_;
  TRandomSource* previous_ = nullptr;
};

}  // namespace testing_support
