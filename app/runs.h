#pragma once

#include <optional>
#include <vector>

#include "battle/state.h"
#include "platform/host.h"
#include "platform/run_summary.h"

namespace talvek::app {

// The runs of a game, followed through the screen flow. A run starts when play begins at
// level 1 with no score: the first Start, a retry, the new game after the last level. It ends
// at a defeat or on the level-complete screen of the last level, which the screen settles once
// it has decided its achievements: the host then keeps the run and says where it stands. A run
// still going on when the game ends is left. Nothing here changes the game: a host that keeps
// no table plays as if there were no runs.
class Runs {
 public:
  explicit Runs(platform::Host& host) : host_(host) {}

  bool InProgress() const { return state_ == State::Playing; }

  // Play begins at level 1 with no score.
  void Start();
  // A battle tick of `ms` milliseconds, the battle timer's interval: the run's playing time.
  void BattleTick(int ms);
  // The battle ended the run; the screen that shows the ending settles it. A defeat in the
  // same tick as the last level's win decides, as its screen lies on top.
  void End(platform::RunEnding ending);
  // The run that ended is summed up from the state now and handed to the host, once; later
  // calls give the same standing. None while no run has ended, or where no table is kept.
  std::optional<platform::RunStanding> Settle(const battle::GameState& state);
  // The game ends: a run still going on is left, one that ended but was not settled keeps its
  // ending. Its summary, for the caller to keep: a host is no longer asked.
  std::optional<platform::RunSummary> Leave(const battle::GameState& state);

  // Every run settled or left so far, in the order they ended.
  const std::vector<platform::RunSummary>& Ended() const { return ended_; }

 private:
  enum class State { None, Playing, Ended, Settled };

  platform::RunSummary Summary(const battle::GameState& state, platform::RunEnding ending);

  platform::Host& host_;
  State state_ = State::None;
  platform::RunEnding ending_ = platform::RunEnding::Defeat;
  int number_ = 0;
  std::int64_t playMs_ = 0;
  std::optional<platform::RunStanding> standing_;
  std::vector<platform::RunSummary> ended_;
};

}  // namespace talvek::app
