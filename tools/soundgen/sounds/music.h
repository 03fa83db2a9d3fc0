#pragma once

#include "tools/soundgen/synth/stereo_buffer.h"

namespace talvek::soundgen {

// The two music loops, rendered on a circle so that the last bar flows into the first.

// talvektitle2.WAV: calm and wide, D minor, 84 beats per minute, 32 bars: pads and a rippling
// arpeggio, a bell melody over soft drums, thinning out again towards the loop point.
StereoBuffer TitleMusic();

// talvektitle.WAV: driving, E minor, 140 beats per minute, 56 bars: four-on-the-floor drums,
// a sixteenth-note bass and a saw lead with two themes, a breakdown in the middle.
StereoBuffer BattleMusic();

}  // namespace talvek::soundgen
