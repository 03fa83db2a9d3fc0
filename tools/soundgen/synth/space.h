#pragma once

#include "tools/soundgen/synth/stereo_buffer.h"

namespace talvek::soundgen {

// Effects of space. On a looping buffer each runs twice around the circle and keeps the second
// pass, so the echoes of the end are heard at the start and the loop point is seamless.

// Echo that alternates between the sides; `seconds` between repeats.
void PingPongDelay(StereoBuffer& buffer, double seconds, double feedback, double wet);

// A small Schroeder-Moorer reverberator (parallel damped combs into series all-passes), with
// the two sides tuned apart for width. roomSize and damping in [0, 1].
void Reverb(StereoBuffer& buffer, double roomSize, double damping, double wet);

}  // namespace talvek::soundgen
