/*
 * Adds echo and reverberation to a stereo buffer in place. Both effects are built on one circular
 * delay line and run frame by frame through RunOver, with their delay state kept outside the step
 * function so that a looping buffer's warm-up pass carries into the final one. The buffer is
 * written in the final pass alone, so the warm-up leaves the dry signal intact.
 */
#include "tools/soundgen/synth/space.h"

#include <array>
#include <cstddef>
#include <vector>

namespace talvek::soundgen {

namespace {

// A ring whose single index marks the oldest sample. Read it before the Write of the same frame:
// Write replaces that sample and moves on, so a value comes back exactly `length` writes later.
// The length must be at least 1.
class DelayLine {
 public:
  explicit DelayLine(std::size_t length) : samples_(length, 0.0) {}
  double Read() const { return samples_[index_]; }
  void Write(double value) {
    samples_[index_] = value;
    index_ = index_ + 1 == samples_.size() ? 0 : index_ + 1;
  }

 private:
  std::vector<double> samples_;
  std::size_t index_ = 0;
};

class Comb {
 public:
  explicit Comb(std::size_t length) : line_(length) {}
  double Process(double input, double feedback, double damping) {
    const double out = line_.Read();
    // Low-passes what is fed back, so high frequencies die away faster than low ones with each
    // trip round the loop. The output itself is taken before this filter.
    filtered_ = out * (1.0 - damping) + filtered_ * damping;
    line_.Write(input + filtered_ * feedback);
    return out;
  }

 private:
  DelayLine line_;
  double filtered_ = 0.0;
};

class AllPass {
 public:
  explicit AllPass(std::size_t length) : line_(length) {}
  double Process(double input) {
    const double delayed = line_.Read();
    line_.Write(input + delayed * 0.5);
    return delayed - input;
  }

 private:
  DelayLine line_;
};

}  // namespace

void PingPongDelay(StereoBuffer& buffer, double seconds, double feedback, double wet) {
  // A time that rounds down to zero frames would leave the lines empty, with nothing to read.
  const std::size_t length = std::max<std::size_t>(1, FrameAt(seconds));
  DelayLine toLeft(length);
  DelayLine toRight(length);
  // The dry signal is read before this frame's wet part is added, so the first pass reads the
  // untouched buffer and the final pass adds the echoes of both passes' history.
  RunOver(buffer, [&](std::size_t i, bool final) {
    const double dryLeft = buffer.Left(i);
    const double dryRight = buffer.Right(i);
    const double echoLeft = toLeft.Read();
    const double echoRight = toRight.Read();
    // Both sides enter the left line as mono and then cross over at each repeat. With feedback
    // 0.45 an impulse of 1 returns left at 1, right at 0.45, then left at 0.2025, before `wet`
    // scales it.
    toLeft.Write(0.5 * (dryLeft + dryRight) + echoRight * feedback);
    toRight.Write(echoLeft * feedback);
    if (final) {
      buffer.Left(i) = static_cast<float>(dryLeft + wet * echoLeft);
      buffer.Right(i) = static_cast<float>(dryRight + wet * echoRight);
    }
  });
}

void Reverb(StereoBuffer& buffer, double roomSize, double damping, double wet) {
  constexpr std::array<std::size_t, 8> kCombLengths{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  constexpr std::array<std::size_t, 4> kAllPassLengths{556, 441, 341, 225};
  constexpr std::size_t kStereoSpread = 23;
  std::vector<Comb> combsLeft;
  std::vector<Comb> combsRight;
  for (std::size_t length : kCombLengths) {
    combsLeft.emplace_back(length);
    combsRight.emplace_back(length + kStereoSpread);
  }
  std::vector<AllPass> allPassLeft;
  std::vector<AllPass> allPassRight;
  for (std::size_t length : kAllPassLengths) {
    allPassLeft.emplace_back(length);
    allPassRight.emplace_back(length + kStereoSpread);
  }
  // Stays between 0.7 and 0.98 for a roomSize in [0, 1], below 1 so that the combs die away; 0.85
  // gives 0.938.
  const double feedback = 0.7 + 0.28 * roomSize;
  const double damp = 0.4 * damping;
  RunOver(buffer, [&](std::size_t i, bool final) {
    // Both sides share this mono input, so the width comes from the right side's lines being 23
    // frames longer. The small factor offsets the build-up of eight summed, resonating combs.
    const double input = 0.015 * (buffer.Left(i) + buffer.Right(i));
    double left = 0.0;
    double right = 0.0;
    for (std::size_t c = 0; c < kCombLengths.size(); ++c) {
      left += combsLeft[c].Process(input, feedback, damp);
      right += combsRight[c].Process(input, feedback, damp);
    }
    for (std::size_t a = 0; a < kAllPassLengths.size(); ++a) {
      left = allPassLeft[a].Process(left);
      right = allPassRight[a].Process(right);
    }
    if (final) {
      buffer.Left(i) = static_cast<float>(buffer.Left(i) + wet * left);
      buffer.Right(i) = static_cast<float>(buffer.Right(i) + wet * right);
    }
  });
}

}  // namespace talvek::soundgen
