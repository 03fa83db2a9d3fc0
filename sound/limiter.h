#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace talvek::sound {

// A look-ahead true-peak limiter for the whole mix, which the mixer sums in floats without
// clipping: what comes out never exceeds the ceiling, between the samples as well as on them,
// and a mix whose true peak stays below the ceiling comes out unchanged, only later by the
// look-ahead.
//
// The true peak is the level a converter rebuilds between the samples: it is estimated at
// four times the sample rate, by a windowed-sinc interpolation of the three points between
// each frame and the next. A frame needs the gain that brings both its neighbouring stretches
// under the ceiling.
//
// The gain each frame needs is held as the lowest over the look-ahead, falls at once, rises
// again slowly (the release), and is averaged over the look-ahead before it meets its frame:
// every gain in that average is at most what the frame needs, so the frame stays under the
// ceiling, and the gain glides instead of stepping, so limiting does not click.
class Limiter {
 public:
  // 1.2 dB below full scale: a meter's finer estimate of the true peak may read a little
  // higher than the limiter's own, and the mix must stay at or below -1 dBTP as it reads it.
  static constexpr float kCeiling = 0.871f;
  static constexpr double kLookAheadSeconds = 0.002;
  static constexpr double kReleaseSeconds = 0.1;

  Limiter(int channels, int rate);

  // Limits interleaved frames in place, carrying on from the frames of the call before.
  // Allocates nothing, for the audio thread.
  void Process(float* samples, std::size_t frames);

  // Frames by which the output lags the input.
  std::size_t Delay() const { return lookAhead_ + kTapsAhead; }

  // Taps of the interpolation on either side of the points it estimates.
  static constexpr std::size_t kTapsAhead = 6;
  static constexpr std::size_t kTaps = 2 * kTapsAhead;

 private:
  // The highest magnitude, either channel, on the frame `back` frames before the newest and
  // on the way from it to the next one; the interpolation reaches kTapsAhead frames past it.
  float TruePeak(std::size_t back) const;
  // The level under which every frame the interpolation reads must lie for no point between
  // them to reach the ceiling, whatever their signs: the ceiling over the largest sum of one
  // point's tap magnitudes, with a margin for the rounding of the sums.
  float Reach() const;
  float LowestRecentNeed(float need);
  float Averaged(float gain);

  int channels_;
  std::size_t lookAhead_;  // L frames; the windows below span L + 1 frames
  std::uint64_t frame_ = 0;

  std::size_t delayFrames_;
  // The last delayFrames_ input frames, the newest at delayAt_ - 1, held twice over so that
  // any run of them lies in one piece.
  std::vector<float> delay_;
  std::size_t delayAt_ = 0;
  std::vector<float> taps_;  // kTaps for each of the three points between two frames
  float peakBefore_ = 0.0f;  // the true peak of the stretch before the frame being judged
  float reach_;
  // Frames since the newest one with a sample over reach_. While all the frames the
  // interpolation reads are quieter, the true peak cannot reach the ceiling, which is all the
  // gain asks of it, and it is not worked out: most of a game's mix is such a stretch.
  std::size_t quietFor_ = kTaps;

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
