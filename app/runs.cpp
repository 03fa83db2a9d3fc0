/*
 * Follows one run at a time from Playing through Ended to Settled: Start opens it, BattleTick adds
 * its playing time, and End fixes its ending. Settle and Leave both close it through Summary,
 * which also appends to the kept list. They move the state to Settled first, so a run is listed
 * once however often they are called.
 */
#include "app/runs.h"

#include <cstddef>

namespace talvek::app {

using platform::RunEnding;
using platform::RunStanding;
using platform::RunSummary;

namespace {

// Achievement n earned (its counter above 0) as bit n - 1.
std::uint16_t EarnedAchievements(const battle::GameState& state) {
  std::uint16_t earned = 0;
  // With counters 1, 2 and 5 above 0 the result is 1 + 2 + 16 = 19.
  for (std::size_t i = 0; i < state.Achievements.size(); ++i)
    if (state.Achievements[i] > 0) earned = static_cast<std::uint16_t>(earned | 1u << i);
  return earned;
}

}  // namespace

void Runs::Start() {
  state_ = State::Playing;
  ++number_;
  playMs_ = 0;
  standing_.reset();
}

void Runs::BattleTick(int ms) {
  if (state_ == State::Playing) playMs_ += ms;
}

void Runs::End(RunEnding ending) {
  // A win reported after a defeat matches neither branch, so the defeat stands whichever of the
  // two calls comes first.
  if (state_ == State::Playing) {
    state_ = State::Ended;
    ending_ = ending;
  } else if (state_ == State::Ended && ending == RunEnding::Defeat) {
    ending_ = ending;
  }
}

// Reads score, level and achievements as they stand at the call, so it must run before a reset or
// a raised Level changes them.
RunSummary Runs::Summary(const battle::GameState& state, RunEnding ending) {
  RunSummary run;
  run.number = number_;
  run.score = state.Score;
  run.level = state.Level;
  run.achievements = EarnedAchievements(state);
  run.ending = ending;
  run.playMs = playMs_;
  ended_.push_back(run);
  return run;
}

std::optional<RunStanding> Runs::Settle(const battle::GameState& state) {
  if (state_ == State::Ended) {
    state_ = State::Settled;
    standing_ = host_.RunEnded(Summary(state, ending_));
  }
  return state_ == State::Settled ? standing_ : std::nullopt;
}

std::optional<RunSummary> Runs::Leave(const battle::GameState& state) {
  const bool playing = state_ == State::Playing;
  if (!playing && state_ != State::Ended) return std::nullopt;
  state_ = State::Settled;
  return Summary(state, playing ? RunEnding::Left : ending_);
}

}  // namespace talvek::app
