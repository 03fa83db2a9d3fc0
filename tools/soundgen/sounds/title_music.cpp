/*
 * Renders a 32-bar looping piece from text patterns and a repeating chord table. For each bar a
 * step sequencer turns the patterns into timed note events, which the instruments add to one of
 * two looping buffers. Pads, bass and drums go straight to the mix, while arpeggio and bell
 * collect in a second buffer so that the delay reaches them alone. The order after the loop
 * matters: echo first, then the merge, then reverb and tone shaping over the whole.
 */
#include <array>
#include <string>
#include <vector>

#include "tools/soundgen/instruments/drums.h"
#include "tools/soundgen/instruments/voices.h"
#include "tools/soundgen/sounds/music.h"
#include "tools/soundgen/synth/mastering.h"
#include "tools/soundgen/synth/sequencer.h"
#include "tools/soundgen/synth/space.h"

namespace talvek::soundgen {

namespace {

constexpr int kBars = 32;
// Must agree with the sequencer's grid in TitleMusic, 4 steps per beat times its default 4 beats
// per bar; the pad lengths are counted from it.
constexpr int kStepsPerBar = 16;

// One chord per bar, a cycle of eight: Dm9, Bbmaj9, Gm9, Asus4 resolving to A.
struct TitleChord {
  // Pad and bass are pattern tokens, pasted into step strings; the arpeggio holds MIDI numbers (62
  // is D4) and needs four tones, since the playing order indexes up to 3.
  const char* pad;
  const char* bass;
  std::vector<int> arpeggio;
};

const std::array<TitleChord, 8>& Progression() {
  static const std::array<TitleChord, 8> kChords{{
      {"D3+F3+A3+E4", "D2", {62, 65, 69, 76}},
      {"D3+F3+A3+E4", "D2", {62, 65, 69, 76}},
      {"D3+F3+A3+C4", "Bb1", {62, 65, 69, 72}},
      {"D3+F3+A3+C4", "Bb1", {62, 65, 69, 72}},
      {"F3+A3+Bb3+D4", "G1", {58, 62, 65, 69}},
      {"F3+A3+Bb3+D4", "G1", {58, 62, 65, 69}},
      {"E3+A3+D4+E4", "A1", {57, 62, 64, 69}},
      {"E3+A3+C#4+E4", "A1", {57, 61, 64, 69}},
  }};
  return kChords;
}

// The theme, heard in bars 8 to 15 and again, softer, in bars 24 to 31.
constexpr std::array<const char*, 8> kThemeA{
    "A4 - - - - - D5 - - - E5 - F5 - - -",  "E5 - - - - - - - D5 - - - A4 - - -",
    "F5 - - - - - E5 - - - D5 - - - C5 -",  "D5 - - - - - - - - - - - . . . .",
    "Bb4 - - - - - A4 - - - G4 - - - A4 -", "D5 - - - - - - - C5 - - - Bb4 - - -",
    "A4 - - - - - - - E5 - - - - - - -",    "C#5 - - - - - - - - - - - . . . .",
};

// Its answer, higher, in bars 16 to 23.
constexpr std::array<const char*, 8> kThemeB{
    "D5 - - - F5 - - - A5 - - - - - G5 -",  "F5 - - - - - E5 - - - - - D5 - E5 -",
    "F5 - - - - - - - C6 - - - A5 - - -",   "G5 - - - - - F5 - - - - - E5 - - -",
    "D5 - - - - - Bb4 - - - D5 - G5 - - -", "F5 - - - - - - - E5 - - - D5 - - -",
    "E5 - - - - - A4 - - - D5 - E5 - - -",  "C#5 - - - E5 - - - A5 - - - - - - -",
};

constexpr const char* kKick = "X . . . . . . . . . x . . . . .";
constexpr const char* kRim = ". . . . . . . . x . . . . . . .";
constexpr const char* kShaker = "x o o o x o o o x o o o x o o o";

void Drums(StereoBuffer& out, const StepSequencer& seq, int bar) {
  // The kick drops out for the last four bars, 28 to 31, which thins the end before the loop
  // returns to the drumless bars 0 to 3.
  const bool full = bar >= 8 && bar < 28;
  if (bar >= 4) {
    for (const NoteEvent& hit : seq.Pattern(bar, kShaker)) {
      // The start in milliseconds seeds the noise, so hits differ from one another yet repeat
      // exactly on every run.
      const auto seed = static_cast<std::uint64_t>(hit.start * 1000.0);
      Shaker(out, hit.start, 0.16 * hit.velocity, 0.4, seed);
    }
  }
  if (bar >= 8) {
    for (const NoteEvent& hit : seq.Pattern(bar, kRim)) Rim(out, hit.start, 0.16, -0.3);
  }
  if (full) {
    for (const NoteEvent& hit : seq.Pattern(bar, kKick))
      Kick(out, hit.start, 0.4 * hit.velocity, 0.6);
  }
  if (bar == 8 || bar == 16 || bar == 24) Crash(out, seq.BarStart(bar), 0.07, 1000 + bar);
}

}  // namespace

StereoBuffer TitleMusic() {
  const StepSequencer seq(84.0, 4);
  const double length = seq.BarStart(kBars);
  StereoBuffer mix(length, true);
  StereoBuffer echoes(length, true);  // the arpeggio and the bell, sent to the delay
  const std::vector<int> arpOrder{0, 2, 1, 3, 2, 1, 3, 2};
  for (int bar = 0; bar < kBars; ++bar) {
    const TitleChord& chord = Progression()[static_cast<std::size_t>(bar % 8)];
    // Adding 7 steps back one bar without going negative: bar 0 gives 7, where bar - 1 would turn
    // into a huge index.
    const TitleChord& previous = Progression()[static_cast<std::size_t>((bar + 7) % 8)];
    // A chord that the previous bar already holds is not struck again.
    const bool strike = bar % 8 == 0 || std::string(chord.pad) != previous.pad;
    if (strike) {
      // Looks one bar ahead, so a pad may stay the same for at most two bars in the table. Bars 0,
      // 2 and 4 of a cycle hold for 32 steps, bars 6 and 7 for 16 each.
      const bool twoBars =
          std::string(Progression()[static_cast<std::size_t>((bar + 1) % 8)].pad) == chord.pad;
      for (const NoteEvent& note :
           seq.Pattern(bar, Held(chord.pad, twoBars ? 2 * kStepsPerBar : kStepsPerBar), 0.8)) {
        const bool middle = bar >= 8 && bar < 24;
        Pad(mix, note, middle ? 0.45 : 0.55, middle ? 0.6 : 0.45);
      }
    }
    // Fills the bar exactly: 12 held steps, 1 rest, then a second strike held for 3.
    for (const NoteEvent& note :
         seq.Pattern(bar, Held(chord.bass, 12) + " . " + chord.bass + " - -", 1.0)) {
      SubBass(mix, note, 0.3);
    }
    // Fades the arpeggio in from 0.75 in bar 0 to 0.9375 in bar 3, reaching 1.0 at bar 4.
    const double arpLevel = bar < 4 ? 0.75 + 0.0625 * bar : 1.0;
    // Eight order entries at two steps each make up the 16-step bar, so the order starts afresh
    // with each chord.
    for (const NoteEvent& note : seq.Arpeggio(bar, chord.arpeggio, arpOrder, 2, 0.8 * arpLevel)) {
      Pluck(echoes, note, 0.22, (note.note % 2 == 0) ? -0.5 : 0.5);
    }
    const int phrase = bar % 8;
    if (bar >= 8 && bar < 16) {
      for (const NoteEvent& note : seq.Pattern(bar, kThemeA[phrase], 0.9))
        Bell(echoes, note, 0.5, 0.15);
    } else if (bar >= 16 && bar < 24) {
      for (const NoteEvent& note : seq.Pattern(bar, kThemeB[phrase], 0.9))
        Bell(echoes, note, 0.5, -0.15);
    } else if (bar >= 24) {
      for (const NoteEvent& note : seq.Pattern(bar, kThemeA[phrase], 0.55))
        Bell(echoes, note, 0.5, 0.0);
    }
    Drums(mix, seq, bar);
  }
  // A dotted-eighth echo makes the arpeggio ripple between the sides.
  PingPongDelay(echoes, 3.0 * seq.StepSeconds(), 0.45, 0.5);
  mix.Mix(echoes, 0, 1.0);
  Reverb(mix, 0.85, 0.4, 0.45);
  ShapeTone(mix, {120.0, 4.0, 1500.0, 2.0});
  return mix;
}

}  // namespace talvek::soundgen
