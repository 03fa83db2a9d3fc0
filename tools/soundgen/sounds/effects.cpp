/*
 * Synthesises the nine effects sample by sample. Each function sets up its oscillators, filters
 * and noise before the loop, because they carry state from one frame to the next, then turns the
 * frame index into seconds and shapes its layers by that time. EndFade brings the sound down
 * towards the end of the buffer. Explosion, BombDetonation, PowerUp and Teleport then run a reverb
 * or delay over the whole buffer. Noise seeds are fixed and differ between layers that must not
 * sound alike.
 */
#include "tools/soundgen/sounds/effects.h"

#include <array>
#include <cmath>

#include "tools/soundgen/synth/envelope.h"
#include "tools/soundgen/synth/filters.h"
#include "tools/soundgen/synth/noise.h"
#include "tools/soundgen/synth/oscillators.h"
#include "tools/soundgen/synth/space.h"

namespace talvek::soundgen {

namespace {

double Seconds(std::size_t frame) {
  return double(frame) / kSampleRate;
}

// A gain of 1 that falls to 0 over the last `tail` seconds of a sound of `length` seconds.
double EndFade(double t, double length, double tail) {
  // For a length of 0.85 and a tail of 0.1 the third argument is negative until 0.75 s, 0.5 at 0.8
  // s and 1 at the end. The tail is a divisor and must not be zero.
  return Ramp(1.0, 0.0, (t - (length - tail)) / tail);
}

}  // namespace

StereoBuffer MissileLaunch() {
  constexpr double kLength = 0.85;
  StereoBuffer out(kLength, false);
  Phase thump;
  Noise noise(0xCA40);
  StateVariableFilter whoosh;
  StateVariableFilter rumble;
  for (std::size_t i = 0; i < out.Frames(); ++i) {
    const double t = Seconds(i);
    thump.Advance(Glide(150.0, 42.0, t / 0.14), kSampleRate);
    const double body = SineWave(thump.Value()) * Decay(t, 0.09);
    // Hiss and roar draw from one generator in turn, so they get different samples; swapping the
    // two statements would change the samples of both.
    const double hiss = whoosh.BandPass(noise.Next(), Glide(500.0, 4200.0, t / 0.6), 1.8) *
                        Ramp(0.0, 1.0, t / 0.04) * Decay(t - 0.04, 0.28);
    const double roar = rumble.LowPass(noise.Next(), 700.0) * Decay(t, 0.18);
    const double fade = EndFade(t, kLength, 0.1);
    // The rocket leaves towards the right; the launch thump stays in the middle.
    const PanGains away(Ramp(0.0, 0.7, t / 0.5));
    const double exhaust = (1.6 * hiss + 1.2 * roar) * 1.41;
    out.Add(i, fade * (1.1 * body + exhaust * away.left),
            fade * (1.1 * body + exhaust * away.right));
  }
  return out;
}

StereoBuffer PainterBeam() {
  constexpr double kLength = 1.3;
  StereoBuffer out(kLength, false);
  Phase sawLeft;
  // The offset start and the detuning below keep the two channels apart: at 440 Hz the saws run at
  // 438.24 and 441.76 Hz and drift past each other about 3.5 times a second.
  Phase sawRight(0.3);
  Phase whine;
  Phase tremolo;
  StateVariableFilter filterLeft;
  StateVariableFilter filterRight;
  for (std::size_t i = 0; i < out.Frames(); ++i) {
    const double t = Seconds(i);
    const double hz = Glide(180.0, 440.0, t / 0.35);
    const double il = sawLeft.Advance(hz * 0.996, kSampleRate);
    const double ir = sawRight.Advance(hz * 1.004, kSampleRate);
    whine.Advance(hz * 4.0, kSampleRate);
    // One tremolo moves both the cutoff, by a quarter up and down, and the level of the whine,
    // between 0.2 and 1, so filter and shimmer pulse together.
    tremolo.Advance(Glide(6.0, 14.0, t / 0.8), kSampleRate);
    const double cutoff = Glide(300.0, 3200.0, t / 0.3) * (1.0 + 0.25 * SineWave(tremolo.Value()));
    const double envelope = Ramp(0.0, 1.0, t / 0.05) * EndFade(t, kLength, 0.45);
    const double shimmer = 0.25 * SineWave(whine.Value()) * (0.6 + 0.4 * SineWave(tremolo.Value()));
    out.Add(i, envelope * (filterLeft.LowPass(SawWave(sawLeft.Value(), il), cutoff, 4.0) + shimmer),
            envelope * (filterRight.LowPass(SawWave(sawRight.Value(), ir), cutoff, 4.0) + shimmer));
  }
  return out;
}

StereoBuffer Explosion() {
  constexpr double kLength = 1.9;
  StereoBuffer out(kLength, false);
  Phase sub;
  Phase thud;
  Noise noiseLeft(0xE4B1);
  Noise noiseRight(0xE4B2);
  Noise debris(0xE4B3);
  Noise bodyNoise(0xE4B4);
  StateVariableFilter blastLeft;
  StateVariableFilter blastRight;
  StateVariableFilter crackleFilter;
  StateVariableFilter bodyFilter;
  double crackle = 0.0;
  for (std::size_t i = 0; i < out.Frames(); ++i) {
    const double t = Seconds(i);
    sub.Advance(Glide(70.0, 28.0, t / 0.5), kSampleRate);
    thud.Advance(Glide(300.0, 150.0, t / 0.4), kSampleRate);
    const double cutoff = Glide(7000.0, 140.0, t / 1.3);
    const double blastEnvelope = Ramp(0.0, 1.0, t / 0.003) * Decay(t, 0.35);
    // The boom is driven into saturation: its overtones carry it to speakers too small for
    // the sub-bass itself.
    const double boom = 0.85 * std::tanh(2.0 * SineWave(sub.Value())) * Decay(t, 0.27);
    // The body of the hit, between 150 and 400 Hz, where small speakers still play it: a
    // falling thud and a rumble of dull noise that die away over a third of a second, so that
    // a laptop plays a blast with a tail rather than a short tock.
    const double body = (0.9 * SineWave(thud.Value()) * Decay(t, 0.22) +
                         5.0 * bodyFilter.BandPass(bodyNoise.Next(), 300.0, 1.0) * Decay(t, 0.4)) *
                        Ramp(0.0, 1.0, t / 0.004);
    // Debris crackling between 1 and 3 kHz, ever sparser as the blast dies away.
    if (debris.Unit() < 0.01 * Decay(t, 0.35)) crackle = debris.Next();
    // Each spark is a single random kick that shrinks by 1% per sample, to half in about 69
    // samples or 1.6 ms; the band-pass turns it into a click. At its highest, the chance of 0.01
    // per sample gives some 440 kicks a second.
    crackle *= 0.99;
    const double sparks = crackleFilter.BandPass(crackle, 1800.0, 0.7) * 2.2;
    const double fade = EndFade(t, kLength, 0.5);
    // The sparks are added on the left and subtracted on the right, which spreads them wide; a
    // mono sum cancels them.
    out.Add(i,
            fade * (blastEnvelope * 1.5 * blastLeft.LowPass(noiseLeft.Next(), cutoff, 0.9) + boom +
                    body + sparks),
            fade * (blastEnvelope * 1.5 * blastRight.LowPass(noiseRight.Next(), cutoff, 0.9) +
                    boom + body - sparks));
  }
  Reverb(out, 0.5, 0.5, 0.25);
  return out;
}

StereoBuffer BombDetonation() {
  constexpr double kLength = 1.2;
  StereoBuffer out(kLength, false);
  Phase zap;
  Phase ringA;
  Phase ringB;
  Noise noise(0xB0B5);
  StateVariableFilter bang;
  StateVariableFilter zapFilter;
  for (std::size_t i = 0; i < out.Frames(); ++i) {
    const double t = Seconds(i);
    // The zap fades out between 0.13 and 0.18 s, so it overlaps the detonation that starts at 0.14
    // s and leaves no gap.
    const double zapIncrement = zap.Advance(Glide(2600.0, 110.0, t / 0.16), kSampleRate);
    const double zapTone = zapFilter.LowPass(SquareWave(zap.Value(), zapIncrement), 5000.0) *
                           Ramp(0.0, 1.0, t / 0.002) * Ramp(1.0, 0.0, (t - 0.13) / 0.05);
    const double after = t - 0.14;  // the detonation follows the falling zap
    ringA.Advance(430.0, kSampleRate);
    ringB.Advance(1170.0, kSampleRate);
    // Multiplying the sines replaces 430 and 1170 Hz with their difference and sum, 740 and 1600
    // Hz, a pair with no simple ratio, which the ear takes for struck metal.
    const double metal = SineWave(ringA.Value()) * SineWave(ringB.Value()) * Decay(after, 0.22);
    const double blast =
        bang.BandPass(noise.Next(), Glide(2500.0, 300.0, after / 0.5), 0.8) * Decay(after, 0.16);
    // The lines above run from the first sample, even while after is negative; this test keeps the
    // detonation silent until 0.14 s, and the 2 ms ramp avoids a click as it opens.
    const double detonation =
        after < 0.0 ? 0.0 : Ramp(0.0, 1.0, after / 0.002) * (2.2 * blast + 0.7 * metal);
    const double value = (0.5 * zapTone + detonation) * EndFade(t, kLength, 0.3);
    out.Add(i, value, value);
  }
  PingPongDelay(out, 0.11, 0.35, 0.35);
  return out;
}

StereoBuffer EnergyWhip() {
  constexpr double kLength = 0.95;
  StereoBuffer out(kLength, false);
  Phase lash;
  Phase buzz;
  Phase jitterPhase;
  Noise noise(0xE11);
  StateVariableFilter crackLow;
  StateVariableFilter crackHigh;
  StateVariableFilter sizzleFilter;
  // The whole whip stops short of the top octaves, where a crack hisses and spits.
  std::array<StateVariableFilter, 2> top;
  // Held between draws: a new value comes once per cycle of jitterPhase, 60 times a second, and a
  // value of 1 lifts the buzz from 95 to 102.6 Hz.
  double jitter = 0.0;
  for (std::size_t i = 0; i < out.Frames(); ++i) {
    const double t = Seconds(i);
    // The lash: a sweep up to the crack at 90 ms.
    const double lashIncrement = lash.Advance(Glide(220.0, 3200.0, t / 0.09), kSampleRate);
    const double lashTone = SawWave(lash.Value(), lashIncrement) * Ramp(0.2, 1.0, t / 0.09) *
                            Ramp(1.0, 0.0, (t - 0.085) / 0.015);
    // While this is negative, the conditional expressions below skip the filters and their noise
    // draws entirely, so crack and sizzle start from filters at rest. The same generator also
    // feeds jitter, so adding or removing a draw alters those after it.
    const double sinceCrack = t - 0.09;
    // The crack: a burst of noise between 1.5 and 5 kHz that swells over 2.5 ms, so that its
    // first samples do not leap from silence.
    const double crack =
        sinceCrack < 0.0 ? 0.0
                         : crackHigh.LowPass(crackLow.HighPass(noise.Next(), 1500.0), 5000.0) *
                               Ramp(0.0, 1.0, sinceCrack / 0.0025) * Decay(sinceCrack, 0.015) * 2.0;
    // The charge sizzles on with a nervous pitch.
    if (jitterPhase.Advance(60.0, kSampleRate) > jitterPhase.Value()) jitter = noise.Next();
    const double buzzIncrement = buzz.Advance(95.0 * (1.0 + 0.08 * jitter), kSampleRate);
    const double sizzle =
        sinceCrack < 0.0
            ? 0.0
            : sizzleFilter.BandPass(SawWave(buzz.Value(), buzzIncrement) + 0.4 * noise.Next(),
                                    Glide(2200.0, 700.0, sinceCrack / 0.6), 2.0) *
                  Ramp(0.0, 1.0, sinceCrack / 0.01) * Decay(sinceCrack, 0.22);
    const double fade = EndFade(t, kLength, 0.25);
    const PanGains swing(Ramp(-0.7, 0.5, t / 0.1));
    const double whip = 0.6 * lashTone + crack;
    out.Add(i, top[0].LowPass(fade * (whip * swing.left * 1.41 + 1.6 * sizzle), 7000.0),
            top[1].LowPass(fade * (whip * swing.right * 1.41 + 1.6 * sizzle), 7000.0));
  }
  return out;
}

StereoBuffer Web() {
  constexpr double kLength = 1.4;
  StereoBuffer out(kLength, false);
  Phase hum;
  Phase wobble;
  Phase vibrato;
  Phase chirp;
  StateVariableFilter filterLeft;
  StateVariableFilter filterRight;
  // The starts must lie more than 0.09 s apart: the chirps share one phase, and two sounding
  // together would advance it twice per frame.
  constexpr std::array<double, 3> kChirpStarts{0.0, 0.17, 0.34};
  constexpr std::array<double, 3> kChirpPans{-0.6, 0.6, 0.0};
  for (std::size_t i = 0; i < out.Frames(); ++i) {
    const double t = Seconds(i);
    vibrato.Advance(7.0, kSampleRate);
    wobble.Advance(Glide(9.0, 4.0, t / kLength), kSampleRate);
    const double humIncrement =
        hum.Advance(105.0 * (1.0 + 0.04 * SineWave(vibrato.Value())), kSampleRate);
    const double raw = SquareWave(hum.Value(), humIncrement, 0.35);
    // The cutoff swings between 350 and 1650 Hz. Both channels filter the same square wave, and
    // the 8% higher cutoff on the right is all that sets them apart in the hum.
    const double cutoff = 350.0 + 1300.0 * (0.5 + 0.5 * SineWave(wobble.Value()));
    const double humEnvelope = Ramp(0.0, 1.0, (t - 0.05) / 0.12) * EndFade(t, kLength, 0.4);
    double left = humEnvelope * 0.8 * filterLeft.LowPass(raw, cutoff, 3.0);
    double right = humEnvelope * 0.8 * filterRight.LowPass(raw, cutoff * 1.08, 3.0);
    // Strands shot out: three falling chirps, left, right, centre.
    for (std::size_t c = 0; c < kChirpStarts.size(); ++c) {
      const double s = t - kChirpStarts[c];
      // The chirp's closing ramp reaches zero at 0.09 s, so leaving it out after that makes no
      // step.
      if (s < 0.0 || s > 0.09) continue;
      chirp.Advance(Glide(2400.0, 450.0, s / 0.09), kSampleRate);
      const double value = 0.7 * SineWave(chirp.Value()) * Ramp(0.0, 1.0, s / 0.003) *
                           Ramp(1.0, 0.0, (s - 0.06) / 0.03);
      const PanGains gains(kChirpPans[c]);
      left += value * gains.left;
      right += value * gains.right;
    }
    out.Add(i, left, right);
  }
  return out;
}

StereoBuffer DronePop() {
  constexpr double kLength = 0.32;
  StereoBuffer out(kLength, false);
  Phase zap;
  Phase pop;
  Noise noise(0xD209);
  StateVariableFilter crackle;
  for (std::size_t i = 0; i < out.Frames(); ++i) {
    const double t = Seconds(i);
    const double zapIncrement = zap.Advance(Glide(1400.0, 280.0, t / 0.07), kSampleRate);
    const double zapTone = (SquareWave(zap.Value(), zapIncrement, 0.25) +
                            0.8 * crackle.BandPass(noise.Next(), 3500.0, 1.5)) *
                           Ramp(0.0, 1.0, t / 0.002) * Ramp(1.0, 0.0, (t - 0.06) / 0.02);
    const double sincePop = t - 0.07;
    // The pop's oscillator runs from the first sample, held at 950 Hz by the max until the pop is
    // due. It may be anywhere in its cycle at 0.07 s, so popTone rises over 1 ms to avoid a click.
    pop.Advance(Glide(950.0, 140.0, std::max(0.0, sincePop) / 0.035), kSampleRate);
    const double popTone =
        sincePop < 0.0
            ? 0.0
            : SineWave(pop.Value()) * Ramp(0.0, 1.0, sincePop / 0.001) * Decay(sincePop, 0.05);
    const double value = (0.45 * zapTone + 1.2 * popTone) * EndFade(t, kLength, 0.06);
    out.Add(i, value, value);
  }
  return out;
}

StereoBuffer PowerUp() {
  constexpr double kLength = 1.1;
  constexpr std::array<int, 6> kNotes{72, 76, 79, 84, 88, 91};  // C major, rising two octaves
  constexpr double kNoteSeconds = 0.065;
  StereoBuffer out(kLength, false);
  Phase tone;
  Phase shimmer;
  Phase vibrato;
  for (std::size_t i = 0; i < out.Frames(); ++i) {
    const double t = Seconds(i);
    // Capped at the last note, which holds from 0.325 s to the end. At 0.2 s the quotient is 3.07,
    // giving step 3, note 84, and an inNote of 5 ms.
    const std::size_t step =
        std::min<std::size_t>(kNotes.size() - 1, std::size_t(t / kNoteSeconds));
    const double hz = MidiToHz(kNotes[step]);
    vibrato.Advance(9.0, kSampleRate);
    // The phase runs on across note changes, so a new pitch continues the wave instead of
    // restarting it. Triangle and square read the same phase and stay locked together.
    const double toneIncrement = tone.Advance(hz, kSampleRate);
    shimmer.Advance(hz * 2.0 * (1.0 + 0.006 * SineWave(vibrato.Value())), kSampleRate);
    const double inNote = t - double(step) * kNoteSeconds;
    // Each note but the last drops from full level towards 0.55, which marks the steps; the last
    // stays at 1 until the decay that starts at 0.4 s.
    const double articulation = step + 1 < kNotes.size() ? 0.55 + 0.45 * Decay(inNote, 0.03) : 1.0;
    const double envelope = Ramp(0.0, 1.0, t / 0.003) * articulation *
                            (t < 0.4 ? 1.0 : Decay(t - 0.4, 0.22)) * EndFade(t, kLength, 0.1);
    const double value = envelope * (0.55 * TriangleWave(tone.Value()) +
                                     0.25 * SquareWave(tone.Value(), toneIncrement, 0.25) +
                                     0.3 * SineWave(shimmer.Value()));
    out.Add(i, value, value);
  }
  PingPongDelay(out, 0.09, 0.4, 0.45);
  return out;
}

StereoBuffer Teleport() {
  constexpr double kLength = 2.3;
  constexpr double kArrival = 1.25;
  StereoBuffer out(kLength, false);
  std::array<Phase, 3> voices;
  constexpr std::array<double, 3> kRatios{1.0, 1.5, 2.01};
  Phase tremolo;
  Phase boom;
  Noise noiseLeft(0x7E1E);
  Noise noiseRight(0x7E1F);
  Noise sparkleNoise(0x7E20);
  StateVariableFilter sweepLeft;
  StateVariableFilter sweepRight;
  std::array<Phase, 2> sparkle;
  double sparkleHz = 3000.0;
  // Negative means that no sparkle has begun yet.
  double sparkleStart = -1.0;
  for (std::size_t i = 0; i < out.Frames(); ++i) {
    const double t = Seconds(i);
    // The warp: a resonant noise sweep and a rising chord that flutters faster and faster.
    const double rise = t / kArrival;
    const double sweepHz = Glide(180.0, 6500.0, rise);
    double chord = 0.0;
    for (std::size_t k = 0; k < voices.size(); ++k) {
      voices[k].Advance(Glide(110.0, 880.0, rise) * kRatios[k], kSampleRate);
      chord += SineWave(voices[k].Value());
    }
    tremolo.Advance(Glide(8.0, 40.0, rise), kSampleRate);
    const double warpEnvelope = t < kArrival ? Ramp(0.0, 1.0, t / 0.6) : Decay(t - kArrival, 0.06);
    // Swings between 0.3 and 1. The right channel uses 1.3 minus this, so the chord moves from
    // side to side while the two gains keep a constant sum.
    const double flutter = 0.65 + 0.35 * SineWave(tremolo.Value());
    const double warpLeft =
        warpEnvelope *
        (1.3 * sweepLeft.BandPass(noiseLeft.Next(), sweepHz, 5.0) + 0.25 * chord * flutter);
    const double warpRight =
        warpEnvelope * (1.3 * sweepRight.BandPass(noiseRight.Next(), sweepHz * 1.05, 5.0) +
                        0.25 * chord * (1.3 - flutter));
    // The arrival: a low boom and a scatter of bright sparkles.
    const double since = t - kArrival;
    boom.Advance(Glide(95.0, 38.0, std::max(0.0, since) / 0.4), kSampleRate);
    const double boomTone = since < 0.0 ? 0.0
                                        : 1.3 * SineWave(boom.Value()) *
                                              Ramp(0.0, 1.0, since / 0.004) * Decay(since, 0.25);
    // At 0.0006 per sample, about 26 sparkles start each second on average. They share one voice,
    // so a new one cuts off the last. Testing since first leaves the generator untouched before
    // the arrival.
    if (since > 0.0 && sparkleNoise.Unit() < 0.0006) {
      sparkleHz = 2500.0 + 3000.0 * sparkleNoise.Unit();
      sparkleStart = t;
    }
    double sparkles = 0.0;
    if (sparkleStart >= 0.0) {
      sparkle[0].Advance(sparkleHz, kSampleRate);
      sparkle[1].Advance(sparkleHz * 1.5, kSampleRate);
      sparkles = 0.35 * (SineWave(sparkle[0].Value()) + 0.5 * SineWave(sparkle[1].Value())) *
                 Decay(t - sparkleStart, 0.05) * Decay(since, 0.5);
    }
    const double fade = EndFade(t, kLength, 0.3);
    out.Add(i, fade * (warpLeft + boomTone + sparkles),
            fade * (warpRight + boomTone - 0.6 * sparkles));
  }
  Reverb(out, 0.7, 0.3, 0.35);
  return out;
}

}  // namespace talvek::soundgen
