/*
 * Checks how written notes become timed events. ParseNoteName must give MIDI numbers and throw on
 * malformed names. StepSequencer turns a bar number and a pattern or chord into events in seconds,
 * so the expected times follow from tempo and steps per beat.
 */
#include "tools/soundgen/synth/sequencer.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace talvek::soundgen {
namespace {

TEST(NoteName, MapsToMidiNumbers) {
  EXPECT_EQ(ParseNoteName("C4"), 60);
  EXPECT_EQ(ParseNoteName("A4"), 69);
  EXPECT_EQ(ParseNoteName("F#3"), 54);
  EXPECT_EQ(ParseNoteName("Bb2"), 46);
  EXPECT_EQ(ParseNoteName("C#5"), 73);
  for (const char* bad : {"H4", "C", "C#", "c4", "C44", "Cx4"}) {
    EXPECT_THROW(ParseNoteName(bad), std::invalid_argument) << bad;
  }
}

TEST(StepSequencerPattern, HoldsRestsChordsAndHitsLandOnTheGrid) {
  const StepSequencer seq(120.0, 4);  // a step is an eighth of a second, a bar two seconds
  // The chord sits on step 3, so it starts at 2 + 3 * 0.125 = 2.375, and its two holds stretch it
  // to three steps, 0.375.
  const auto events = seq.Pattern(1, "C4 - . D4+F4 - - X o", 0.5, 2);
  ASSERT_EQ(events.size(), 5u);
  EXPECT_DOUBLE_EQ(events[0].start, 2.0);
  EXPECT_DOUBLE_EQ(events[0].length, 0.25);
  EXPECT_EQ(events[0].note, 62);  // transposed by 2
  for (int k : {1, 2}) {
    EXPECT_DOUBLE_EQ(events[k].start, 2.375);
    EXPECT_DOUBLE_EQ(events[k].length, 0.375);
  }
  EXPECT_EQ(events[1].note, 64);
  EXPECT_EQ(events[2].note, 67);
  EXPECT_EQ(events[3].note, 0);
  EXPECT_DOUBLE_EQ(events[3].velocity, 0.5);  // a loud hit at the pattern's velocity
  EXPECT_DOUBLE_EQ(events[4].start, 2.875);
  EXPECT_DOUBLE_EQ(events[4].velocity, 0.2);
}

TEST(StepSequencerArpeggio, CyclesTheOrderThroughTheBar) {
  const StepSequencer seq(120.0, 4);
  // Four notes share the two-second bar, 0.5 s each; the fourth wraps round to the first entry of
  // the order.
  const auto events = seq.Arpeggio(0, {60, 64, 67}, {0, 2, 1}, 4, 1.0);
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].note, 60);
  EXPECT_EQ(events[1].note, 67);
  EXPECT_EQ(events[2].note, 64);
  EXPECT_EQ(events[3].note, 60);
  EXPECT_DOUBLE_EQ(events[3].start, 1.5);
  EXPECT_DOUBLE_EQ(events[3].length, 0.5);
}

}  // namespace
}  // namespace talvek::soundgen
