/*
 * Makes pauses from the installed maker or, when that is empty, from a single-shot Qt timer that
 * needs a running event loop to end.
 */
#include "frame/pause_timer.h"

#include <QTimer>

namespace {

class TTimerPause : public TPause {
 public:
  TTimerPause() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      // The handler is moved out and the member emptied before the call, so a handler that starts
      // this pause again does not have its new handler wiped.
      auto done = std::move(done_);
      done_ = nullptr;
      if (done) done();
    });
  }
  void Start(int ms, std::function<void()> done) override {
    done_ = std::move(done);
    timer_.start(ms);
  }
  void Cancel() override {
    timer_.stop();
    done_ = nullptr;
  }
  bool Running() const override { return timer_.isActive(); }

 private:
  QTimer timer_;
  std::function<void()> done_;
};

TPauseMaker& Maker() {
  static TPauseMaker maker;
  return maker;
}

}  // namespace

TPauseMaker SetPauseMaker(TPauseMaker maker) {
  TPauseMaker old = std::move(Maker());
  Maker() = std::move(maker);
  return old;
}

std::unique_ptr<TPause> MakePause() {
  if (Maker()) return Maker()();
  return std::make_unique<TTimerPause>();
}
