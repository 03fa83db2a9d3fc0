#pragma once

#include <cstdint>

#include "tools/soundgen/synth/stereo_buffer.h"

namespace talvek::soundgen {

// Drum voices. Each adds one hit at `start` seconds with a loudness `gain`; the noisy ones take
// a seed so that every hit is a little different yet every build the same.

// Sine with a falling pitch and a short click; punch scales the pitch drop.
void Kick(StereoBuffer& out, double start, double gain, double punch = 1.0);
void Snare(StereoBuffer& out, double start, double gain, std::uint64_t seed);
// A metallic hat from six detuned square waves; open hats ring longer.
void HiHat(StereoBuffer& out, double start, double gain, bool open, double pan, std::uint64_t seed);
void Shaker(StereoBuffer& out, double start, double gain, double pan, std::uint64_t seed);
void Rim(StereoBuffer& out, double start, double gain, double pan);
void Crash(StereoBuffer& out, double start, double gain, std::uint64_t seed);

}  // namespace talvek::soundgen
