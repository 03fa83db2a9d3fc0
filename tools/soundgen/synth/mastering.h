#pragma once

#include "tools/soundgen/synth/stereo_buffer.h"

namespace talvek::soundgen {

// Loudness as a listener hears it (EBU R128, measured with libebur128): the gated integrated
// loudness and the true peak, the highest level between the samples as a converter rebuilds it.
struct Loudness {
  double integratedLufs;
  double truePeakDbtp;
};

// A sound shorter than the 400 ms gating block is measured as heard: followed by silence until
// the first block is complete.
Loudness MeasureLoudness(const StereoBuffer& buffer);

// Lowers the level wherever the true peak would pass `ceiling` (linear, 1 is full scale): both
// sides by the same gain, which dips ahead of a peak and recovers after it, so the limiting
// changes the level without bending the waveform. Peaks between the samples are estimated at
// four times the sample rate.
void LimitTruePeak(StereoBuffer& buffer, double ceiling);

// The tone of a music mix, so that it plays on a laptop's speakers, which lose what lies below
// about 200 Hz, as well as on large ones: the bass below `bassHz` turned down by `bassCutDb`,
// the middle around `presenceHz`, where the melody and the pads are, turned up by `presenceDb`
// over about two octaves, and rumble below 30 Hz, which no speaker plays, taken out.
struct Tone {
  double bassHz;
  double bassCutDb;
  double presenceHz;
  double presenceDb;
};
// On a looping buffer the filters go round the loop point as in an endless loop.
void ShapeTone(StereoBuffer& buffer, const Tone& tone);

// Brings the buffer to `targetLufs` integrated loudness with its true peak at or below
// `ceilingDbtp`, limiting where the two cannot both hold by gain alone, and removes the DC
// offset that the limiting leaves, tapering the correction over the first and last
// `edgeSeconds` so that faded, silent edges stay silent. Throws std::runtime_error when the
// targets cannot be met.
void Master(StereoBuffer& buffer, double targetLufs, double ceilingDbtp, double edgeSeconds);

}  // namespace talvek::soundgen
