/*
 * Builds the looping battle track bar by bar: the bar number picks a section, which decides who
 * plays, and its place in an eight-bar cycle picks the chord and the melody row. The sequencer
 * turns step strings into note events, and the voices and drums add them to a buffer. The lead has
 * a buffer of its own so that it alone passes through the delay; it must be folded into the mix
 * before the reverb, which then covers the echoes too.
 */
#include <array>
#include <vector>

#include "tools/soundgen/instruments/drums.h"
#include "tools/soundgen/instruments/voices.h"
#include "tools/soundgen/sounds/music.h"
#include "tools/soundgen/synth/mastering.h"
#include "tools/soundgen/synth/sequencer.h"
#include "tools/soundgen/synth/space.h"

namespace talvek::soundgen {

namespace {

// Seven turns of the eight-chord cycle, so the last bar lands on B and leads back to the Em of bar
// 0. Another length must stay a multiple of eight for that, and SectionOf's limits would have to
// move with it.
constexpr int kBars = 56;
constexpr int kStepsPerBar = 16;

// One chord per bar, a cycle of eight: Em Em C D Em Em C B.
struct BattleChord {
  // Semitones: -4 takes the figure's E2 down to C2, -2 to D2 and -5 to B1.
  int transpose;  // of the bass figure, written in E
  const char* pad;
  const char* stab;
  std::vector<int> arpeggio;
};

const std::array<BattleChord, 8>& Progression() {
  static const std::array<BattleChord, 8> kChords{{
      {0, "E3+G3+B3", "E4+G4+B4", {64, 67, 71, 76}},
      {0, "E3+G3+B3", "E4+G4+B4", {64, 67, 71, 76}},
      {-4, "E3+G3+C4", "E4+G4+C5", {64, 67, 72, 76}},
      {-2, "D3+F#3+A3", "D4+F#4+A4", {62, 66, 69, 74}},
      {0, "E3+G3+B3", "E4+G4+B4", {64, 67, 71, 76}},
      {0, "E3+G3+B3", "E4+G4+B4", {64, 67, 71, 76}},
      {-4, "E3+G3+C4", "E4+G4+C5", {64, 67, 72, 76}},
      {-5, "D#3+F#3+B3", "D#4+F#4+B4", {63, 66, 71, 75}},
  }};
  return kChords;
}

// One row per bar, sixteen steps in each. Rows are picked by bar % 8, not counted from the start
// of a section, so each stays over its own chord: the theme that enters at bar 4 begins with the
// fifth row.
constexpr std::array<const char*, 8> kThemeA{
    "E5 - - - B4 - E5 - G5 - - - F#5 - E5 -", "D5 - - - E5 - - - - - - - B4 - D5 -",
    "E5 - - - G5 - - - C6 - - - B5 - G5 -",   "A5 - - - - - F#5 - - - D5 - - - F#5 -",
    "G5 - - - F#5 - E5 - B4 - - - E5 - G5 -", "B5 - - - A5 - G5 - F#5 - - - E5 - - -",
    "C6 - - - B5 - A5 - G5 - - - E5 - G5 -",  "F#5 - - - - - - - D#5 - - - B4 - - -",
};

constexpr std::array<const char*, 8> kThemeB{
    "B5 - . B5 A5 - G5 - A5 - B5 - - - E5 -", "G5 - - - F#5 - - - E5 - - - - - - -",
    "C6 - . C6 B5 - A5 - B5 - C6 - - - G5 -", "A5 - - - F#5 - - - D5 - - - A5 - - -",
    "B5 - . B5 D6 - B5 - A5 - G5 - - - E5 -", "G5 - - - B5 - - - E6 - - - - - - -",
    "E6 - - - D6 - C6 - B5 - A5 - G5 - E5 -", "D#5 - - - F#5 - - - B5 - - - A5 - F#5 -",
};

constexpr const char* kBass = "E2 - E2 E2 E3 - E2 E2 E2 - E2 E2 E3 - D3 E3";
constexpr const char* kKick = "X . . . X . . . X . . x X . . .";
constexpr const char* kSnare = ". . . . X . . . . . . . X . . .";
constexpr const char* kFill = ". . . . X . . . X . x x X x X X";
constexpr const char* kHats = "x o X o x o X o x o X o x o X o";
constexpr const char* kStabs = ". . X . . . X . . . . . X . . .";

enum class Section { Intro, ThemeA, ThemeAWithArp, ThemeB, Breakdown, Outro };

Section SectionOf(int bar) {
  if (bar < 4) return Section::Intro;
  if (bar < 12) return Section::ThemeA;
  if (bar < 20) return Section::ThemeAWithArp;
  if (bar < 28) return Section::ThemeB;
  if (bar < 32) return Section::Breakdown;
  if (bar < 40) return Section::ThemeAWithArp;
  if (bar < 48) return Section::ThemeB;
  return Section::Outro;
}

// Breakdown bars 28 to 30 keep only the hats; bar 31 adds the snare fill that leads back into the
// full beat at bar 32.
void Drums(StereoBuffer& out, const StepSequencer& seq, int bar, Section section) {
  const bool lastOfPhrase = bar % 8 == 7 || bar == 31;
  if (section != Section::Breakdown) {
    for (const NoteEvent& hit : seq.Pattern(bar, kKick)) Kick(out, hit.start, 0.65 * hit.velocity);
  }
  if (section != Section::Intro && (section != Section::Breakdown || bar == 31)) {
    for (const NoteEvent& hit : seq.Pattern(bar, lastOfPhrase ? kFill : kSnare)) {
      Snare(out, hit.start, 0.45 * hit.velocity, static_cast<std::uint64_t>(hit.start * 1000.0));
    }
  }
  // At most sixteen hats take the seeds bar * 100 + 1 to + 16, so no two bars share one.
  std::uint64_t seed = static_cast<std::uint64_t>(bar) * 100;
  for (const NoteEvent& hit : seq.Pattern(bar, kHats, section == Section::Breakdown ? 0.5 : 1.0)) {
    const bool open = hit.velocity >= 0.99 && bar % 2 == 1 && hit.start > seq.BarStart(bar + 0.5);
    HiHat(out, hit.start, 0.26 * hit.velocity, open, 0.35, ++seed);
  }
  if (bar % 8 == 0 && section != Section::Breakdown)
    Crash(out, seq.BarStart(bar), 0.16, 2000 + bar);
  // Bar 32 also passes the test above, so the return from the breakdown gets two crashes; the
  // different seed bases keep them from using the same seed.
  if (bar == 32 || bar == 4) Crash(out, seq.BarStart(bar), 0.16, 3000 + bar);
}

}  // namespace

StereoBuffer BattleMusic() {
  const StepSequencer seq(140.0, 4);
  const double length = seq.BarStart(kBars);
  StereoBuffer mix(length, true);
  StereoBuffer lead(length, true);  // sent to the delay
  const std::vector<int> arpOrder{0, 1, 2, 3, 2, 1, 2, 3};
  for (int bar = 0; bar < kBars; ++bar) {
    const Section section = SectionOf(bar);
    const std::size_t phrase = static_cast<std::size_t>(bar % 8);
    const BattleChord& chord = Progression()[phrase];
    // The pads fill the middle, the more so where no melody plays.
    const double padLevel = section == Section::Breakdown                            ? 0.75
                            : section == Section::Intro || section == Section::Outro ? 0.5
                                                                                     : 0.35;
    for (const NoteEvent& note : seq.Pattern(bar, Held(chord.pad, kStepsPerBar), 0.8)) {
      Pad(mix, note, padLevel, 0.6);
    }
    if (section == Section::Breakdown) {
      for (const NoteEvent& note :
           seq.Pattern(bar, Held("E2", kStepsPerBar), 0.9, chord.transpose)) {
        SawBass(mix, note, 0.35, 0.2);
      }
    } else {
      // The bass opens up through the intro and stays bright after it.
      const double brightness = section == Section::Intro ? 0.2 + 0.15 * bar : 0.8;
      // Brightness climbs 0.2, 0.35, 0.5, 0.65 over bars 0 to 3, so the 0.8 of bar 4 is just the
      // next step.
      for (const NoteEvent& note : seq.Pattern(bar, kBass, 0.9, chord.transpose)) {
        SawBass(mix, note, 0.3, brightness);
      }
    }
    if (section == Section::ThemeA || section == Section::ThemeAWithArp) {
      for (const NoteEvent& note : seq.Pattern(bar, kThemeA[phrase], 0.9))
        Lead(lead, note, 0.65, 0.1);
    } else if (section == Section::ThemeB) {
      for (const NoteEvent& note : seq.Pattern(bar, kThemeB[phrase], 0.9))
        Lead(lead, note, 0.65, -0.1);
      for (const NoteEvent& note : seq.Pattern(bar, kStabs, 0.8)) {
        // The chord string goes through the sequencer just for its note numbers; start, length and
        // velocity come from the rhythm hit, so each hit sounds three stabs.
        for (const NoteEvent& tone : seq.Pattern(0, chord.stab, 0.8)) {
          Stab(mix, {note.start, note.length, tone.note, note.velocity}, 0.14, 0.3);
        }
      }
    }
    if (section == Section::ThemeAWithArp || section == Section::ThemeB ||
        section == Section::Outro) {
      for (const NoteEvent& note : seq.Arpeggio(bar, chord.arpeggio, arpOrder, 1, 0.7)) {
        // Even note numbers go left and odd ones right: in the Em chord, 64 and 76 against 67 and
        // 71.
        Pluck(mix, note, 0.14, (note.note % 2 == 0) ? -0.6 : 0.6);
      }
    }
    Drums(mix, seq, bar, section);
  }
  PingPongDelay(lead, 3.0 * seq.StepSeconds(), 0.3, 0.3);
  mix.Mix(lead, 0, 1.0);
  Reverb(mix, 0.45, 0.5, 0.2);
  ShapeTone(mix, {120.0, 4.0, 1500.0, 3.0});
  return mix;
}

}  // namespace talvek::soundgen
