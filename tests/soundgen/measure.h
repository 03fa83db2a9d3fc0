#pragma once

// Reading and measuring the sound files the build wrote, as a listener's ears and meters
// would: loudness, the spectrum, and the steps between samples.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace talvek::soundgen {

struct Pcm {
  std::vector<std::int16_t> samples;  // interleaved stereo
  std::size_t Frames() const { return samples.size() / 2; }
  // Frames `from` to `to` seconds, clamped to the sound.
  Pcm Part(double from, double to) const;
};

// A file of the build directory; a failure to read it fails the test and gives no frames.
Pcm ReadFile(const std::string& name);

double Db(double ratio);
// Root mean square of both sides over frames first to last, against full scale.
double Rms(const Pcm& pcm, std::size_t first, std::size_t last);

struct Measured {
  double integratedLufs;
  double truePeakDbtp;
  double dcDbfs;  // the larger of the two sides' mean, against full scale
};

// A file as a loudness meter reads it; a sound shorter than the meter's 400 ms block is
// followed by silence until the block is full, as it is heard.
Measured Measure(const Pcm& pcm);

// The sound through a 200 Hz fourth-order high-pass, as a laptop's speakers play it.
Pcm ThroughSmallSpeakers(const Pcm& pcm);

// The largest step from one sample to the next on either side, against full scale: what a
// listener hears as a spit or a click when it is large.
double LargestStep(const Pcm& pcm);

// The mean power spectrum of both sides, from Hann-windowed blocks of 4096 frames that overlap
// by half (a shorter sound is one block, padded with silence).
class PowerSpectrum {
 public:
  explicit PowerSpectrum(const Pcm& pcm);
  // The share of the energy from `fromHz` up to `toHz`, in [0, 1].
  double Share(double fromHz, double toHz) const;
  // The mean power of a block from `fromHz` up to `toHz`, in dB: for comparing the bands of
  // parts of a sound, of one length.
  double LevelDb(double fromHz, double toHz) const;
  // The power-weighted mean frequency.
  double CentroidHz() const;

 private:
  double BinHz(std::size_t bin) const;
  std::vector<double> power_;  // bins 0 to half the block
};

}  // namespace talvek::soundgen
