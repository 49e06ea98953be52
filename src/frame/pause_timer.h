// A pause a screen waits out without holding up the event loop: the screen
// starts it, ignores the learner's input while it runs, and goes on in the
// pause's end handler. Tests put their own pauses in place and end them by
// hand.
#pragma once
#include <functional>
#include <memory>

class TPause {
 public:
  virtual ~TPause() = default;
  // Starts (or starts again) the pause; `done` runs once when it ends.
  virtual void Start(int ms, std::function<void()> done) = 0;
  // Drops a running pause without running its end.
  virtual void Cancel() = 0;
  virtual bool Running() const = 0;
};

using TPauseMaker = std::function<std::unique_ptr<TPause>()>;
// Puts a maker in place (an empty one goes back to the timer on the event
// loop); returns the previous one.
TPauseMaker SetPauseMaker(TPauseMaker maker);
std::unique_ptr<TPause> MakePause();
