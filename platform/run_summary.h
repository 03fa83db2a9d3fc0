#pragma once

#include <cstdint>

namespace talvek::platform {

// How a run of the game ended: the player's ship destroyed, the last level won, or the game
// closed while the run was still going on.
enum class RunEnding : std::uint8_t { Defeat, Won, Left };

// A run of the game as it ended: from a start at level 1 with no score to a defeat, the last
// level won, or the end of the game.
struct RunSummary {
  int number = 0;  // the run's place among the runs of this game, from 1
  std::int32_t score = 0;
  std::int32_t level = 0;  // the level reached
  // Achievement n (1 to 15) earned at the end is bit n - 1.
  std::uint16_t achievements = 0;
  RunEnding ending = RunEnding::Defeat;
  std::int64_t playMs = 0;  // the run's time in battle

  friend bool operator==(const RunSummary&, const RunSummary&) = default;
};

// Where an ended run stands among the player's best runs.
struct RunStanding {
  int rank = 0;           // from 1; 0 when it is not among them
  int kept = 0;           // how many runs are kept, this one counted when it is among them
  std::int32_t best = 0;  // the best score kept

  friend bool operator==(const RunStanding&, const RunStanding&) = default;
};

}  // namespace talvek::platform
