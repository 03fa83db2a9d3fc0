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
    frame %= Frames();
  }
  left_[frame] += static_cast<float>(left);
  right_[frame] += static_cast<float>(right);
}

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

double StereoBuffer::Rms() const {
  double sum = 0.0;
  for (std::size_t i = 0; i < Frames(); ++i) {
    sum += double(left_[i]) * left_[i] + double(right_[i]) * right_[i];
  }
  return Frames() == 0 ? 0.0 : std::sqrt(sum / (2.0 * static_cast<double>(Frames())));
}

double StereoBuffer::Peak() const {
  float peak = 0.0f;
  for (std::size_t i = 0; i < Frames(); ++i) {
    peak = std::max({peak, std::fabs(left_[i]), std::fabs(right_[i])});
  }
  return peak;
}

void StereoBuffer::Scale(double gain) {
  for (std::size_t i = 0; i < Frames(); ++i) {
    left_[i] = static_cast<float>(left_[i] * gain);
    right_[i] = static_cast<float>(right_[i] * gain);
  }
}

namespace {

// Linear below the knee, then a tanh curve that approaches the ceiling but never reaches it.
float SoftLimit(float x, double knee, double ceiling) {
  const double magnitude = std::fabs(x);
  if (magnitude <= knee) return x;
  const double room = ceiling - knee;
  const double limited = knee + room * std::tanh((magnitude - knee) / room);
  return static_cast<float>(std::copysign(limited, x));
}

}  // namespace

void NormaliseLoudness(StereoBuffer& buffer, double targetRms, double peakCeiling) {
  const double knee = 0.6 * peakCeiling;
  for (int pass = 0; pass < 8; ++pass) {
    const double rms = buffer.Rms();
    if (rms <= 0.0) return;
    buffer.Scale(targetRms / rms);
    if (buffer.Peak() <= peakCeiling) return;
    for (std::size_t i = 0; i < buffer.Frames(); ++i) {
      buffer.Left(i) = SoftLimit(buffer.Left(i), knee, peakCeiling);
      buffer.Right(i) = SoftLimit(buffer.Right(i), knee, peakCeiling);
    }
  }
  // Limiting lowers the RMS a little; the last pass keeps the peak safe over the exact RMS.
  const double peak = buffer.Peak();
  if (peak > peakCeiling) buffer.Scale(peakCeiling / peak);
}

void FadeEdges(StereoBuffer& buffer, double seconds) {
  const std::size_t frames = std::min(FrameAt(seconds), buffer.Frames() / 2);
  const std::size_t last = buffer.Frames() - 1;
  for (std::size_t i = 0; i < frames; ++i) {
    const double gain = 0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(frames));
    buffer.Left(i) = static_cast<float>(buffer.Left(i) * gain);
    buffer.Right(i) = static_cast<float>(buffer.Right(i) * gain);
    buffer.Left(last - i) = static_cast<float>(buffer.Left(last - i) * gain);
    buffer.Right(last - i) = static_cast<float>(buffer.Right(last - i) * gain);
  }
}

void RemoveDc(StereoBuffer& buffer) {
  double sumLeft = 0.0;
  double sumRight = 0.0;
  for (std::size_t i = 0; i < buffer.Frames(); ++i) {
    sumLeft += buffer.Left(i);
    sumRight += buffer.Right(i);
  }
  const double frames = static_cast<double>(std::max<std::size_t>(1, buffer.Frames()));
  const double meanLeft = sumLeft / frames;
  const double meanRight = sumRight / frames;
  for (std::size_t i = 0; i < buffer.Frames(); ++i) {
    buffer.Left(i) = static_cast<float>(buffer.Left(i) - meanLeft);
    buffer.Right(i) = static_cast<float>(buffer.Right(i) - meanRight);
  }
}

}  // namespace talvek::soundgen
