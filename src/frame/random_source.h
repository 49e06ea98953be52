// The one source of chance in the program: every shuffle and every random
// draw of the screens goes through here, so that tests can script the
// draws and a screen can be replayed exactly.
#pragma once
#include <cstdint>

class TRandomSource {
 public:
  virtual ~TRandomSource() = default;
  // Starts the sequence again from a seed.
  virtual void Seed(uint64_t seed) = 0;
  // A number 0 .. range - 1; range is at least 1.
  virtual int Next(int range) = 0;
};

// Puts a source in place (the service does not own it); nullptr goes back
// to the program's own generator. Returns the previous source (nullptr for
// the program's own).
TRandomSource* SetRandomSource(TRandomSource* source);
TRandomSource& RandomSource();

// Seeds the source from the clock (as a screen does when it starts).
void Randomize();
// A number 0 .. range - 1; 0 when range is below 1.
int Random(int range);
// A number lo .. hi; lo when hi is below lo.
int RandomIn(int lo, int hi);
