/*
 * Holds the mixing and edge handling of the stereo signal. Sounds enter through Add, directly or
 * by way of AddPanned and Mix, so its rule for frames past the end covers them too. FadeEdges and
 * RemoveDc share the curve of EdgeGain, so with the same edge length the DC correction is zero
 * exactly where the fade is. Both sides are always equally long, which lets Frames ask only the
 * left.
 */
#include "tools/soundgen/synth/stereo_buffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace talvek::soundgen {

StereoBuffer::StereoBuffer(double seconds, bool looping)
    : left_(FrameAt(seconds), 0.0f), right_(FrameAt(seconds), 0.0f), looping_(looping) {}

std::size_t FrameAt(double seconds) {
  return static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * kSampleRate));
}

void StereoBuffer::Add(std::size_t frame, double left, double right) {
  if (frame >= Frames()) {
    if (!looping_ || Frames() == 0) return;
    // In a loop of 100 frames, frame 105 lands on 5.
    frame %= Frames();
  }
  left_[frame] += static_cast<float>(left);
  right_[frame] += static_cast<float>(right);
}

// Pan maps to an angle from 0 to a quarter turn, so the squares of the gains sum to 1; the centre
// gives about 0.707 each.
PanGains::PanGains(double pan)
    : left(std::cos((std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0)),
      right(std::sin((std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0)) {}

void StereoBuffer::AddPanned(std::size_t frame, double value, double pan) {
  const PanGains gains(pan);
  Add(frame, value * gains.left, value * gains.right);
}

void StereoBuffer::Mix(const StereoBuffer& other, std::size_t atFrame, double gain) {
  for (std::size_t i = 0; i < other.Frames(); ++i) {
    Add(atFrame + i, gain * other.Left(i), gain * other.Right(i));
  }
}

void StereoBuffer::Scale(double gain) {
  for (std::size_t i = 0; i < Frames(); ++i) {
    left_[i] = static_cast<float>(left_[i] * gain);
    right_[i] = static_cast<float>(right_[i] * gain);
  }
}

double EdgeGain(std::size_t frame, std::size_t frames, std::size_t edgeFrames) {
  const std::size_t nearest = std::min(frame, frames - 1 - frame);
  // An edge of 0 frames returns here, before the division by it. `frame` must be below `frames`,
  // or the unsigned subtraction above wraps.
  if (nearest >= edgeFrames) return 1.0;
  return 0.5 - 0.5 * std::cos(std::numbers::pi * double(nearest) / double(edgeFrames));
}

void FadeEdges(StereoBuffer& buffer, double seconds) {
  const std::size_t frames = buffer.Frames();
  // Half the length is the limit, so that a short sound still rises to about full level in the
  // middle.
  const std::size_t edge = std::min(FrameAt(seconds), frames / 2);
  for (std::size_t i = 0; i < frames; ++i) {
    const double gain = EdgeGain(i, frames, edge);
    buffer.Left(i) = static_cast<float>(buffer.Left(i) * gain);
    buffer.Right(i) = static_cast<float>(buffer.Right(i) * gain);
  }
}

void RemoveDc(StereoBuffer& buffer, double edgeSeconds) {
  const std::size_t frames = buffer.Frames();
  const std::size_t edge = std::min(FrameAt(edgeSeconds), frames / 2);
  double left = 0.0, right = 0.0, weight = 0.0;
  for (std::size_t i = 0; i < frames; ++i) {
    left += buffer.Left(i);
    right += buffer.Right(i);
    weight += EdgeGain(i, frames, edge);
  }
  // The weight is 0 for an empty buffer, and for two frames with an edge of one, where both gains
  // are 0.
  if (weight <= 0.0) return;
  for (std::size_t i = 0; i < frames; ++i) {
    // The shares add up to 1, so each side loses exactly its sum. With a sum of 10 and a weight of
    // 8, a frame at full gain loses 1.25 and the first and last lose nothing.
    const double share = EdgeGain(i, frames, edge) / weight;
    buffer.Left(i) = static_cast<float>(buffer.Left(i) - left * share);
    buffer.Right(i) = static_cast<float>(buffer.Right(i) - right * share);
  }
}

}  // namespace talvek::soundgen
