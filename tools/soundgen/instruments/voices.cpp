/*
 * Renders single notes as synthesized sound and passes the samples to a stereo buffer. Each voice
 * turns the note number into a frequency and the start time into a first frame, then runs one loop
 * over the frames the sound lasts. In that loop the oscillators advance, their waves are blended,
 * an envelope, the gain and the velocity scale the result, and out.Add receives it; all but the
 * sub bass and the bell also filter the blend. Oscillators and filters are locals that carry state
 * from frame to frame, so frames must be computed in order, while separate notes share nothing but
 * the buffer.
 */
#include "tools/soundgen/instruments/voices.h"

#include <array>
#include <cmath>

#include "tools/soundgen/synth/envelope.h"
#include "tools/soundgen/synth/filters.h"
#include "tools/soundgen/synth/oscillators.h"

namespace talvek::soundgen {

namespace {

// Frequency ratio of a pitch offset, 1200 cents to the octave: 1200 gives 2, 0 gives 1, and 6
// gives about 1.0035.
double Cents(double cents) {
  return std::exp2(cents / 1200.0);
}

}  // namespace

// One phase drives both waves, so they stay locked together, and the weights 0.85 and 0.15 add up
// to 1. Both channels get the same value, which keeps the bass centred.
void SubBass(StereoBuffer& out, const NoteEvent& note, double gain) {
  const Adsr envelope{0.02, 0.3, 0.8, 0.25};
  const double hz = MidiToHz(note.note);
  const std::size_t first = FrameAt(note.start);
  const std::size_t frames = FrameAt(envelope.Length(note.length));
  Phase phase;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = double(i) / kSampleRate;
    phase.Advance(hz, kSampleRate);
    const double tone = 0.85 * SineWave(phase.Value()) + 0.15 * TriangleWave(phase.Value());
    const double value = gain * note.velocity * envelope.At(t, note.length) * tone;
    out.Add(first + i, value, value);
  }
}

void SawBass(StereoBuffer& out, const NoteEvent& note, double gain, double brightness) {
  const Adsr envelope{0.003, 0.12, 0.75, 0.04};
  const double hz = MidiToHz(note.note);
  const std::size_t first = FrameAt(note.start);
  const std::size_t frames = FrameAt(envelope.Length(note.length));
  Phase a;
  // Starts away from the first saw so the two do not begin in step.
  Phase b(0.37);
  Phase sub;
  StateVariableFilter filter;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = double(i) / kSampleRate;
    // Advance comes before Value and returns the step, which the saw and square waves take along
    // with the phase. At 440 Hz the offsets of 6 cents down and up give about 438.5 and 441.5 Hz,
    // a slow beat of about 3 Hz.
    const double ia = a.Advance(hz * Cents(-6), kSampleRate);
    const double ib = b.Advance(hz * Cents(6), kSampleRate);
    const double is = sub.Advance(hz * 0.5, kSampleRate);
    const double raw = 0.5 * SawWave(a.Value(), ia) + 0.5 * SawWave(b.Value(), ib) +
                       0.4 * SquareWave(sub.Value(), is);
    // The cutoff follows the pitch, so low and high notes keep a similar tone. For 55 Hz and
    // brightness 1, a Decay value of 1 gives 780 Hz and a value of 0 gives 230 Hz.
    const double cutoff = hz * (2.0 + 10.0 * brightness * Decay(t, 0.07)) + 120.0;
    const double value =
        gain * note.velocity * envelope.At(t, note.length) * filter.LowPass(raw, cutoff, 1.4);
    out.Add(first + i, value, value);
  }
}

void Lead(StereoBuffer& out, const NoteEvent& note, double gain, double pan) {
  const Adsr envelope{0.01, 0.2, 0.7, 0.12};
  const double hz = MidiToHz(note.note);
  const std::size_t first = FrameAt(note.start);
  const std::size_t frames = FrameAt(envelope.Length(note.length));
  Phase a;
  Phase b(0.5);
  Phase square(0.25);
  Phase vibrato;
  StateVariableFilter filter;
  const PanGains gains(pan);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = double(i) / kSampleRate;
    vibrato.Advance(5.5, kSampleRate);
    // The vibrato is delayed: the ramp position is 0 at 0.18 s and 1 at 0.48 s, where the depth
    // reaches 18 cents.
    const double depth = 18.0 * Ramp(0.0, 1.0, (t - 0.18) / 0.3);
    const double bend = Cents(depth * SineWave(vibrato.Value()));
    // The same bend multiplies all three oscillators, so their detuning and the octave below hold
    // while the pitch wavers.
    const double ia = a.Advance(hz * bend * Cents(-8), kSampleRate);
    const double ib = b.Advance(hz * bend * Cents(8), kSampleRate);
    const double iq = square.Advance(hz * bend * 0.5, kSampleRate);
    const double raw = 0.45 * SawWave(a.Value(), ia) + 0.45 * SawWave(b.Value(), ib) +
                       0.3 * SquareWave(square.Value(), iq, 0.3);
    const double cutoff = 1800.0 + 3500.0 * Decay(t, 0.15);
    const double value =
        gain * note.velocity * envelope.At(t, note.length) * filter.LowPass(raw, cutoff, 1.1);
    out.Add(first + i, value * gains.left, value * gains.right);
  }
}

void Pad(StereoBuffer& out, const NoteEvent& note, double gain, double brightness) {
  // Detune and pan share an index: the lowest saw sits far left and the highest far right.
  static constexpr std::array<double, 4> kDetune{-11.0, -4.0, 4.0, 11.0};
  static constexpr std::array<double, 4> kPans{-0.85, -0.3, 0.3, 0.85};
  const Adsr envelope{0.9, 0.6, 0.85, 1.6};
  const double hz = MidiToHz(note.note);
  const std::size_t first = FrameAt(note.start);
  const std::size_t frames = FrameAt(envelope.Length(note.length));
  std::array<Phase, 4> phases{Phase(0.0), Phase(0.31), Phase(0.62), Phase(0.87)};
  // One filter per channel, since each keeps the history of its own signal.
  std::array<StateVariableFilter, 2> filters;
  // The slow cutoff sweep starts at a point set by the note, so most chord notes do not move
  // together: 60 starts at 4/7 of a cycle, 64 at 1/7. Notes seven semitones apart start alike.
  Phase breath(double(note.note % 7) / 7.0);
  std::array<PanGains, 4> gains{PanGains(kPans[0]), PanGains(kPans[1]), PanGains(kPans[2]),
                                PanGains(kPans[3])};
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = double(i) / kSampleRate;
    breath.Advance(0.13, kSampleRate);
    double left = 0.0;
    double right = 0.0;
    for (std::size_t k = 0; k < phases.size(); ++k) {
      const double increment = phases[k].Advance(hz * Cents(kDetune[k]), kSampleRate);
      const double saw = SawWave(phases[k].Value(), increment);
      left += saw * gains[k].left;
      right += saw * gains[k].right;
    }
    // With brightness 1 the centre is 1900 Hz, and the sweep moves it between 1235 and 2565 Hz.
    const double cutoff = (500.0 + 1400.0 * brightness) * (1.0 + 0.35 * SineWave(breath.Value()));
    const double level = gain * note.velocity * envelope.At(t, note.length) * 0.3;
    out.Add(first + i, level * filters[0].LowPass(left, cutoff, 0.8),
            level * filters[1].LowPass(right, cutoff, 0.8));
  }
}

void Pluck(StereoBuffer& out, const NoteEvent& note, double gain, double pan) {
  const Adsr envelope{0.002, 0.25, 0.0, 0.05};
  const double hz = MidiToHz(note.note);
  const std::size_t first = FrameAt(note.start);
  // Short notes are held for at least 0.3 s, so a 0.1 s note still rings out. Length and At must
  // both get this gate, or the frame count and the envelope would disagree.
  const double gate = std::max(note.length, 0.3);
  const std::size_t frames = FrameAt(envelope.Length(gate));
  Phase saw;
  Phase square(0.5);
  StateVariableFilter filter;
  const PanGains gains(pan);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = double(i) / kSampleRate;
    const double is = saw.Advance(hz, kSampleRate);
    const double iq = square.Advance(hz * Cents(5), kSampleRate);
    const double raw = 0.6 * SawWave(saw.Value(), is) + 0.4 * SquareWave(square.Value(), iq);
    const double cutoff = 250.0 + 4500.0 * Decay(t, 0.06);
    const double value =
        gain * note.velocity * envelope.At(t, gate) * filter.LowPass(raw, cutoff, 2.0);
    out.Add(first + i, value * gains.left, value * gains.right);
  }
}

void Bell(StereoBuffer& out, const NoteEvent& note, double gain, double pan) {
  const double hz = MidiToHz(note.note);
  const std::size_t first = FrameAt(note.start);
  // The bell rings 0.8 s past the note and at least 1.2 s: a 0.2 s note lasts 1.2 s, a 1 s note
  // 1.8 s.
  const double ring = std::max(1.2, note.length + 0.8);
  const std::size_t frames = FrameAt(ring);
  Phase carrier;
  Phase modulator;
  Phase body;
  const PanGains gains(pan);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = double(i) / kSampleRate;
    // The ratio 3.5 is not whole, so the modulation adds partials such as 2.5 and 4.5 times the
    // pitch, which sound metallic.
    modulator.Advance(hz * 3.5, kSampleRate);
    const double index = 0.3 + 1.8 * Decay(t, 0.25);
    carrier.Advance(hz, kSampleRate);
    body.Advance(hz * 2.0, kSampleRate);
    // Dividing by 6.28 turns the index from radians into cycles, the unit of the phase: an index
    // of 2.1 shifts it by up to about 0.33.
    const double tone = SineWave(carrier.Value() + index * SineWave(modulator.Value()) / 6.28) +
                        0.25 * SineWave(body.Value()) * Decay(t, 0.4);
    // A 4 ms rise avoids a click at the start, and the last factor fades over the final 0.15 s to
    // reach zero as the loop ends.
    const double envelope =
        Ramp(0.0, 1.0, t / 0.004) * Decay(t, 0.9) * Ramp(1.0, 0.0, (t - (ring - 0.15)) / 0.15);
    const double value = gain * note.velocity * envelope * tone;
    out.Add(first + i, value * gains.left, value * gains.right);
  }
}

void Stab(StereoBuffer& out, const NoteEvent& note, double gain, double pan) {
  const Adsr envelope{0.004, 0.15, 0.35, 0.08};
  const double hz = MidiToHz(note.note);
  const std::size_t first = FrameAt(note.start);
  const std::size_t frames = FrameAt(envelope.Length(note.length));
  Phase a;
  Phase b(0.4);
  StateVariableFilter filter;
  const PanGains gains(pan);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = double(i) / kSampleRate;
    const double ia = a.Advance(hz * Cents(-10), kSampleRate);
    const double ib = b.Advance(hz * Cents(10), kSampleRate);
    // The saws are summed at full weight, so the blend can reach about twice the level of one saw
    // before the filter.
    const double raw = SawWave(a.Value(), ia) + SawWave(b.Value(), ib);
    const double cutoff = 700.0 + 3000.0 * Decay(t, 0.08);
    const double value =
        gain * note.velocity * envelope.At(t, note.length) * filter.LowPass(raw, cutoff, 0.9);
    out.Add(first + i, value * gains.left, value * gains.right);
  }
}

}  // namespace talvek::soundgen
