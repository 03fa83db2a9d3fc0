#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace talvek::sound {

// A look-ahead peak limiter for the whole mix, which the mixer sums in floats without
// clipping: what comes out never exceeds the ceiling, and a mix that stays below the ceiling
// comes out unchanged, only later by the look-ahead.
//
// The gain each frame needs is held as the lowest over the look-ahead, falls at once, rises
// again slowly (the release), and is averaged over the look-ahead before it meets its frame:
// every gain in that average is at most what the frame needs, so the frame stays under the
// ceiling, and the gain glides instead of stepping, so limiting does not click.
class Limiter {
 public:
  static constexpr float kCeiling = 0.891f;  // 1 dB below full scale
  static constexpr double kLookAheadSeconds = 0.002;
  static constexpr double kReleaseSeconds = 0.1;

  Limiter(int channels, int rate);

  // Limits interleaved frames in place, carrying on from the frames of the call before.
  // Allocates nothing, for the audio thread.
  void Process(float* samples, std::size_t frames);

  // Frames by which the output lags the input.
  std::size_t Delay() const { return lookAhead_; }

 private:
  float LowestRecentNeed(float need);
  float Averaged(float gain);

  int channels_;
  std::size_t lookAhead_;  // L frames; the windows below span L + 1 frames
  std::uint64_t frame_ = 0;

  std::vector<float> delay_;  // the last L input frames
  std::size_t delayAt_ = 0;

  // The window's lowest needs, rising from front to back, with the frames they belong to.
  std::vector<float> needs_;
  std::vector<std::uint64_t> needFrames_;
  std::size_t needFront_ = 0, needCount_ = 0;

  float reduction_ = 0.0f;  // 1 - the held gain
  float releaseKeep_;       // the part of the reduction kept per frame as the gain rises again

  std::vector<float> recent_;  // the last L + 1 held gains, for their average
  std::size_t recentAt_ = 0;
  double recentSum_;
  int recentBelowOne_ = 0;
};

}  // namespace talvek::sound
