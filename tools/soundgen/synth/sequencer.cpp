/*
 * Turns text patterns and index lists into timed note events. Pattern splits its text at spaces
 * and tries each token as a rest, a hold, a hit and last as note names, so anything unrecognised
 * reaches ParseNoteName, which throws. Start times come from the bar number and one step length
 * fixed at construction. Nothing is kept between calls, so patterns can be built in any order.
 * Held writes text in the notation that Pattern reads.
 */
#include "tools/soundgen/synth/sequencer.h"

#include <stdexcept>
#include <string>

namespace talvek::soundgen {

// At 120 beats per minute and 4 steps per beat, a step lasts 60 / 120 / 4 = 0.125 s.
StepSequencer::StepSequencer(double beatsPerMinute, int stepsPerBeat, int beatsPerBar)
    : stepSeconds_(60.0 / beatsPerMinute / stepsPerBeat),
      stepsPerBeat_(stepsPerBeat),
      beatsPerBar_(beatsPerBar) {}

int ParseNoteName(std::string_view name) {
  static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
    throw std::invalid_argument("not a note name: " + std::string(name));
  }
  int semitone = kSemitones[name[0] - 'A'];
  std::size_t i = 1;
  if (name[i] == '#') {
    ++semitone;
    ++i;
  } else if (name[i] == 'b') {
    --semitone;
    ++i;
  }
  // Exactly one digit must remain, so octaves run from 0 to 9. The length is tested first, which
  // keeps "C#" from being read past its end.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') {
    throw std::invalid_argument("not a note name: " + std::string(name));
  }
  // C4 gives 12 * 5 + 0 = 60 and Bb2 gives 12 * 3 + 10 = 46.
  return 12 * (name[i] - '0' + 1) + semitone;
}

namespace {

std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) tokens.push_back(text.substr(start, i - start));
  }
  return tokens;
}

double HitVelocity(std::string_view token) {
  if (token == "X") return 1.0;
  if (token == "x") return 0.7;
  if (token == "o") return 0.4;
  return -1.0;
}

}  // namespace

std::vector<NoteEvent> StepSequencer::Pattern(double bar, std::string_view steps, double velocity,
                                              int transpose) const {
  std::vector<NoteEvent> events;
  std::size_t chordStart = 0;  // first event of the notes that a "-" would hold
  const double barStart = BarStart(bar);
  const auto tokens = Tokens(steps);
  for (std::size_t step = 0; step < tokens.size(); ++step) {
    const std::string_view token = tokens[step];
    const double start = barStart + static_cast<double>(step) * stepSeconds_;
    if (token == ".") {
      // With chordStart past the last event, a "-" after a rest finds nothing to lengthen.
      chordStart = events.size();
      continue;
    }
    if (token == "-") {
      for (std::size_t e = chordStart; e < events.size(); ++e) events[e].length += stepSeconds_;
      continue;
    }
    chordStart = events.size();
    if (const double hit = HitVelocity(token); hit >= 0.0) {
      events.push_back({start, stepSeconds_, 0, hit * velocity});
      continue;
    }
    std::size_t from = 0;
    // The <= lets a trailing "+" yield an empty name, so "A4+" throws instead of passing as "A4".
    while (from <= token.size()) {
      std::size_t plus = token.find('+', from);
      if (plus == std::string_view::npos) plus = token.size();
      events.push_back({start, stepSeconds_,
                        ParseNoteName(token.substr(from, plus - from)) + transpose, velocity});
      from = plus + 1;
    }
  }
  return events;
}

std::vector<NoteEvent> StepSequencer::Arpeggio(double bar, const std::vector<int>& tones,
                                               const std::vector<int>& order, int stepsPerNote,
                                               double velocity) const {
  std::vector<NoteEvent> events;
  const int stepsPerBar = stepsPerBeat_ * beatsPerBar_;
  // A last note that does not fit runs over the bar line: with 16 steps and 3 per note, the sixth
  // starts at step 15 and ends at 18.
  for (int step = 0, k = 0; step < stepsPerBar; step += stepsPerNote, ++k) {
    const int tone =
        tones[static_cast<std::size_t>(order[static_cast<std::size_t>(k) % order.size()]) %
              tones.size()];
    events.push_back(
        {BarStart(bar) + step * stepSeconds_, stepsPerNote * stepSeconds_, tone, velocity});
  }
  return events;
}

std::string Held(std::string_view token, int steps) {
  std::string pattern(token);
  for (int i = 1; i < steps; ++i) pattern += " -";
  return pattern;
}

}  // namespace talvek::soundgen
