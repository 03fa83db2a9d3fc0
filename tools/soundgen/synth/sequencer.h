#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talvek::soundgen {

// One note to play: start and held length in seconds, a MIDI note number (0 for a drum hit)
// and a velocity in [0, 1].
struct NoteEvent {
  double start;
  double length;
  int note;
  double velocity;
};

// A step sequencer on a fixed grid of bars, beats and steps. Patterns are written one token per
// step, separated by spaces:
//   "A4", "C#5", "Bb2"  a note;  "D3+F3+A3" a chord;
//   "X" "x" "o"         a hit, loud, normal or soft (note 0);
//   "-"                 holds the previous note or chord one step longer;
//   "."                 a rest.
class StepSequencer {
 public:
  StepSequencer(double beatsPerMinute, int stepsPerBeat, int beatsPerBar = 4);

  double StepSeconds() const { return stepSeconds_; }
  double BarSeconds() const { return stepSeconds_ * stepsPerBeat_ * beatsPerBar_; }
  double BarStart(double bar) const { return bar * BarSeconds(); }

  // The events of one pattern starting at `bar`, transposed by `transpose` semitones.
  std::vector<NoteEvent> Pattern(double bar, std::string_view steps, double velocity = 1.0,
                                 int transpose = 0) const;

  // One bar of an arpeggio: tones[order[k]] on every `stepsPerNote`-th step, each held for
  // that many steps; the order repeats to fill the bar.
  std::vector<NoteEvent> Arpeggio(double bar, const std::vector<int>& tones,
                                  const std::vector<int>& order, int stepsPerNote,
                                  double velocity) const;

 private:
  double stepSeconds_;
  int stepsPerBeat_;
  int beatsPerBar_;
};

// A pattern that strikes `token` once and holds it for `steps` steps.
std::string Held(std::string_view token, int steps);

// The MIDI number of a note name such as "C4" (60), "F#3" or "Bb2"; throws on anything else.
int ParseNoteName(std::string_view name);

}  // namespace talvek::soundgen
