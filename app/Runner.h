#pragma once
// The headless runner: boots the game's scenes and plays them at the fixed step for a
// simulated duration, paced against the real clock so that replies from outside (the web
// clock, game servers on loopback) arrive within the simulated time their real delay implies.
#include <functional>
#include <string>

#include "app/RunObserver.h"
#include "app/RunnerOptions.h"

namespace tolvarin {

class Runner {
 public:
  explicit Runner(RunnerOptions options) : options_(std::move(options)) {}
  // 0 at the end of the run (or when the game asks to quit); non-zero with a message on a
  // set-up failure.
  int Run();

 private:
  bool PrepareProfile();
  void PrintStatus(double simulated, bool final);
  void PrintProgress(double simulated);

  RunnerOptions options_;
  RunObserver observer_;
  bool terminal_ = false;
};

}  // namespace tolvarin
