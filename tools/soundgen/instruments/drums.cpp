/*
 * Synthesizes percussion sample by sample and mixes each hit into a stereo buffer. Every voice
 * turns its start time into a first frame, then runs a loop of fixed duration in which oscillators
 * or noise are shaped by filters, a decay and a short fade. Oscillators, noise sources and filters
 * are locals that carry state from one frame to the next, so each must be stepped once per frame,
 * and a new hit starts afresh. The closing fades are timed to reach their end with the last frame,
 * so a change to a duration needs a matching change to its fade.
 */
#include "tools/soundgen/instruments/drums.h"

#include <array>
#include <cmath>

#include "tools/soundgen/synth/envelope.h"
#include "tools/soundgen/synth/filters.h"
#include "tools/soundgen/synth/noise.h"
#include "tools/soundgen/synth/oscillators.h"

namespace talvek::soundgen {

// The click noise has a fixed seed, so kicks with equal gain and punch have the same waveform
// wherever they start.
void Kick(StereoBuffer& out, double start, double gain, double punch) {
  const std::size_t first = FrameAt(start);
  const std::size_t frames = FrameAt(0.42);
  Phase phase;
  Noise click(7);
  StateVariableFilter clickFilter;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = double(i) / kSampleRate;
    // The pitch settles towards 48 Hz. A punch of 0 removes the drop and holds 48 Hz throughout.
    const double hz = 48.0 + 120.0 * punch * Decay(t, 0.028);
    phase.Advance(hz, kSampleRate);
    const double body = SineWave(phase.Value()) * Decay(t, 0.16) * Ramp(0.0, 1.0, t / 0.002);
    const double tick = clickFilter.HighPass(click.Next(), 3000.0) * Decay(t, 0.003);
    // The fade runs from 0.38 s to 0.42 s, the length of the loop, so the hit does not end in a
    // click.
    const double fadeOut = Ramp(1.0, 0.0, (t - 0.38) / 0.04);
    // tanh keeps the driven body within -1 and 1 and rounds its peaks; the tick is added
    // afterwards and stays undistorted.
    const double value = gain * (std::tanh(1.6 * body) + 0.25 * tick) * fadeOut;
    out.Add(first + i, value, value);
  }
}

// Two sines give the drum its tone, the lower one gliding from 240 to 180 Hz in the first 50 ms,
// while band-passed noise with a slower decay gives the rattle that outlasts them.
void Snare(StereoBuffer& out, double start, double gain, std::uint64_t seed) {
  const std::size_t first = FrameAt(start);
  const std::size_t frames = FrameAt(0.3);
  Phase low;
  Phase high;
  Noise noise(seed);
  StateVariableFilter filter;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = double(i) / kSampleRate;
    low.Advance(Glide(240.0, 180.0, t / 0.05), kSampleRate);
    high.Advance(330.0, kSampleRate);
    const double tone =
        (0.6 * SineWave(low.Value()) + 0.3 * SineWave(high.Value())) * Decay(t, 0.045);
    const double rattle = filter.BandPass(noise.Next(), 4200.0, 0.6) * Decay(t, 0.09);
    const double fadeOut = Ramp(1.0, 0.0, (t - 0.26) / 0.04);
    const double value = gain * (tone + 1.3 * rattle) * Ramp(0.0, 1.0, t / 0.001) * fadeOut;
    // The left channel is 3% quieter, which sets the snare slightly right of centre.
    out.Add(first + i, value * 0.97, value);
  }
}

void HiHat(StereoBuffer& out, double start, double gain, bool open, double pan,
           std::uint64_t seed) {
  // Multiples of 330 Hz, so the squares run from 660 Hz to about 2709 Hz. The uneven upper ratios
  // keep them from fusing into one clear note.
  static constexpr std::array<double, 6> kRatios{2.0, 3.0, 4.16, 5.43, 6.79, 8.21};
  const std::size_t first = FrameAt(start);
  const double tau = open ? 0.16 : 0.028;
  const std::size_t frames = FrameAt(open ? 0.6 : 0.12);
  std::array<Phase, 6> phases;
  Noise noise(seed);
  StateVariableFilter band;
  StateVariableFilter high;
  const PanGains gains(pan);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = double(i) / kSampleRate;
    double metal = 0.0;
    for (std::size_t k = 0; k < phases.size(); ++k) {
      const double increment = phases[k].Advance(kRatios[k] * 330.0, kSampleRate);
      metal += SquareWave(phases[k].Value(), increment);
    }
    const double raw = 0.12 * metal + 0.5 * noise.Next();
    const double shaped = high.HighPass(band.BandPass(raw, 9000.0, 0.9), 6500.0);
    // Measured back from the end, so one expression serves both lengths: the last 20 ms start at
    // about 0.58 s for an open hat and 0.10 s for a closed one.
    const double fadeOut = Ramp(1.0, 0.0, (t - (double(frames) / kSampleRate - 0.02)) / 0.02);
    const double value = gain * shaped * Decay(t, tau) * Ramp(0.0, 1.0, t / 0.0007) * fadeOut;
    out.Add(first + i, value * gains.left, value * gains.right);
  }
}

void Shaker(StereoBuffer& out, double start, double gain, double pan, std::uint64_t seed) {
  const std::size_t first = FrameAt(start);
  const std::size_t frames = FrameAt(0.12);
  Noise noise(seed);
  StateVariableFilter filter;
  const PanGains gains(pan);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = double(i) / kSampleRate;
    // The level swells over 12 ms instead of striking at once. The decay is timed from the end of
    // that swell, and the last 20 ms fade out.
    const double envelope =
        Ramp(0.0, 1.0, t / 0.012) * Decay(t - 0.012, 0.03) * Ramp(1.0, 0.0, (t - 0.1) / 0.02);
    const double value = gain * filter.BandPass(noise.Next(), 7000.0, 1.2) * envelope;
    out.Add(first + i, value * gains.left, value * gains.right);
  }
}

// Two short sines at fixed pitches and no noise, hence no seed: rims differ only in start, gain
// and pan.
void Rim(StereoBuffer& out, double start, double gain, double pan) {
  const std::size_t first = FrameAt(start);
  const std::size_t frames = FrameAt(0.08);
  Phase a;
  Phase b;
  const PanGains gains(pan);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = double(i) / kSampleRate;
    a.Advance(1750.0, kSampleRate);
    b.Advance(820.0, kSampleRate);
    const double value = gain * (0.6 * SineWave(a.Value()) + 0.5 * SineWave(b.Value())) *
                         Decay(t, 0.012) * Ramp(0.0, 1.0, t / 0.0005) *
                         Ramp(1.0, 0.0, (t - 0.07) / 0.01);
    out.Add(first + i, value * gains.left, value * gains.right);
  }
}

void Crash(StereoBuffer& out, double start, double gain, std::uint64_t seed) {
  const std::size_t first = FrameAt(start);
  const std::size_t frames = FrameAt(2.0);
  // Separate noise for each side makes the crash wide instead of centred. Since the right side
  // uses seed + 1, a crash seeded one higher repeats this one's right-hand noise on its left.
  Noise left(seed);
  Noise right(seed + 1);
  StateVariableFilter filterLeft;
  StateVariableFilter filterRight;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = double(i) / kSampleRate;
    const double envelope =
        Decay(t, 0.5) * Ramp(0.0, 1.0, t / 0.002) * Ramp(1.0, 0.0, (t - 1.8) / 0.2);
    out.Add(first + i, gain * envelope * filterLeft.HighPass(left.Next(), 4500.0, 0.9),
            gain * envelope * filterRight.HighPass(right.Next(), 4500.0, 0.9));
  }
}

}  // namespace talvek::soundgen
