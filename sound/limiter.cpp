#include "sound/limiter.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace talvek::sound {

namespace {
// A reduction so small that the gain counts as 1 again and the mix passes bit for bit.
constexpr float kNegligible = 1e-6f;

// Lanczos taps: a sinc windowed by a wider sinc, each point's taps summing to 1.
std::vector<float> InterpolationTaps() {
  constexpr double kPi = 3.14159265358979323846;
  const auto sinc = [&](double x) { return x == 0.0 ? 1.0 : std::sin(kPi * x) / (kPi * x); };
  const double width = static_cast<double>(Limiter::kTapsAhead);
  std::vector<float> taps;
  for (int point = 1; point <= 3; ++point) {
    std::vector<double> weights;
    for (std::size_t k = 0; k < Limiter::kTaps; ++k) {
      // Tap k is the frame k - kTapsAhead + 1 after the one the point follows.
      const double x = static_cast<double>(k) - width + 1.0 - point / 4.0;
      weights.push_back(sinc(x) * sinc(x / width));
    }
    const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
    for (double w : weights) taps.push_back(static_cast<float>(w / sum));
  }
  return taps;
}

}  // namespace

Limiter::Limiter(int channels, int rate)
    : channels_(channels),
      lookAhead_(std::max<std::size_t>(
          1, static_cast<std::size_t>(std::lround(kLookAheadSeconds * static_cast<double>(rate))))),
      delayFrames_(std::max(lookAhead_ + kTapsAhead + 1, kTaps)),
      delay_(2 * delayFrames_ * static_cast<std::size_t>(channels), 0.0f),
      taps_(InterpolationTaps()),
      reach_(Reach()),
      needs_(lookAhead_ + 1),
      needFrames_(lookAhead_ + 1),
      releaseKeep_(static_cast<float>(std::exp(-1.0 / (kReleaseSeconds * rate)))),
      recent_(lookAhead_ + 1, 1.0f),
      recentSum_(static_cast<double>(lookAhead_ + 1)) {}

// The lowest need of the last L + 1 frames, this one included.
float Limiter::LowestRecentNeed(float need) {
  const std::size_t capacity = needs_.size();
  while (needCount_ > 0 && needs_[(needFront_ + needCount_ - 1) % capacity] >= need) --needCount_;
  const std::size_t back = (needFront_ + needCount_) % capacity;
  needs_[back] = need;
  needFrames_[back] = frame_;
  ++needCount_;
  while (needFrames_[needFront_] + lookAhead_ < frame_) {
    needFront_ = (needFront_ + 1) % capacity;
    --needCount_;
  }
  return needs_[needFront_];
}

// The average of the last L + 1 held gains, exactly 1 when all of them are.
float Limiter::Averaged(float gain) {
  const float old = recent_[recentAt_];
  recent_[recentAt_] = gain;
  recentSum_ += static_cast<double>(gain) - old;
  recentBelowOne_ += (gain < 1.0f) - (old < 1.0f);
  recentAt_ = (recentAt_ + 1) % recent_.size();
  // A running sum drifts; summing afresh once per turn keeps it exact at little cost.
  if (recentAt_ == 0) recentSum_ = std::accumulate(recent_.begin(), recent_.end(), 0.0);
  if (recentBelowOne_ == 0) return 1.0f;
  return static_cast<float>(recentSum_ / static_cast<double>(recent_.size()));
}

float Limiter::Reach() const {
  float widest = 1.0f;
  for (std::size_t point = 0; point < 3; ++point) {
    float sum = 0.0f;
    for (std::size_t k = 0; k < kTaps; ++k) sum += std::abs(taps_[point * kTaps + k]);
    widest = std::max(widest, sum);
  }
  return kCeiling / widest * (1.0f - 1e-4f);
}

float Limiter::TruePeak(std::size_t back) const {
  const auto channels = static_cast<std::size_t>(channels_);
  const auto at = [&](std::size_t framesBack, std::size_t c) {
    return delay_[(delayAt_ + delayFrames_ - 1 - framesBack) * channels + c];
  };
  float peak = 0.0f;
  for (std::size_t c = 0; c < channels; ++c) {
    peak = std::max(peak, std::abs(at(back, c)));
    for (std::size_t point = 0; point < 3; ++point) {
      const float* taps = &taps_[point * kTaps];
      float value = 0.0f;
      for (std::size_t k = 0; k < kTaps; ++k) value += taps[k] * at(back + kTapsAhead - 1 - k, c);
      peak = std::max(peak, std::abs(value));
    }
  }
  return peak;
}

void Limiter::Process(float* samples, std::size_t frames) {
  const auto channels = static_cast<std::size_t>(channels_);
  for (std::size_t f = 0; f < frames; ++f, ++frame_) {
    float* frame = samples + f * channels;
    std::copy(frame, frame + channels, &delay_[delayAt_ * channels]);
    std::copy(frame, frame + channels, &delay_[(delayAt_ + delayFrames_) * channels]);
    delayAt_ = (delayAt_ + 1) % delayFrames_;
    bool loud = false;
    for (std::size_t c = 0; c < channels; ++c) loud = loud || std::abs(frame[c]) > reach_;
    quietFor_ = loud ? 0 : std::min(quietFor_ + 1, kTaps);

    // The frame kTapsAhead back, judged by the stretches on either side of it; a quiet
    // stretch counts as silence, which asks for the same gain of 1.
    const float peakAfter = quietFor_ >= kTaps ? 0.0f : TruePeak(kTapsAhead);
    const float peak = std::max(peakBefore_, peakAfter);
    peakBefore_ = peakAfter;
    const float need = peak > kCeiling ? kCeiling / peak : 1.0f;

    // Kept as the reduction below 1, which floats hold finely where the gain is near 1.
    const float lowest = LowestRecentNeed(need);
    reduction_ = std::max(1.0f - lowest, reduction_ * releaseKeep_);
    if (reduction_ < kNegligible) reduction_ = 0.0f;
    const float gain = Averaged(1.0f - reduction_);

    const float* delayed = &delay_[(delayAt_ + delayFrames_ - 1 - Delay()) * channels];
    for (std::size_t c = 0; c < channels; ++c)
      frame[c] = gain == 1.0f ? delayed[c] : delayed[c] * gain;
  }
}

}  // namespace talvek::sound
