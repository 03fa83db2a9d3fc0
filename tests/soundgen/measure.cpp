/*
 * Loads finished sound files as 16-bit stereo and turns them into figures that tests can set
 * limits on. ReadFile gives a Pcm; Part and ThroughSmallSpeakers return changed copies of one, so
 * they can be put in front of any measurement. Measure leaves loudness and true peak to
 * libebur128, while PowerSpectrum runs Fft over the sound once, when constructed, and answers its
 * queries from the stored powers. A Pcm carries no sample rate: 44100 Hz is assumed throughout,
 * and 32768 is full scale.
 */
#include "tests/soundgen/measure.h"

#include <ebur128.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <stdexcept>

#include "tools/soundgen/synth/filters.h"

namespace talvek::soundgen {

namespace {

constexpr double kRate = 44100.0;
// Has to stay a power of two for Fft. Bins lie 44100 / 4096, about 10.8 Hz, apart, which limits
// how finely bands can be told apart.
constexpr std::size_t kBlock = 4096;

// In place, radix 2; the size is a power of two.
void Fft(std::vector<std::complex<double>>& values) {
  const std::size_t n = values.size();
  // Puts the values in bit-reversed order. j counts along with i but carries from the top bit
  // down: for n = 8 it runs 4, 2, 6, 1 and so on. Swapping only where i < j keeps a pair from
  // being swapped back.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(values[i], values[j]);
  }
  // Joins transforms of half the length into whole ones, from pairs up to n. The result is not
  // scaled by n.
  for (std::size_t length = 2; length <= n; length <<= 1) {
    const std::complex<double> step = std::polar(1.0, -2.0 * std::numbers::pi / double(length));
    for (std::size_t start = 0; start < n; start += length) {
      std::complex<double> twiddle = 1.0;
      for (std::size_t k = 0; k < length / 2; ++k) {
        // Kept aside because both halves need it; the upper half is written first, while the lower
        // still holds its old value.
        const std::complex<double> odd = twiddle * values[start + k + length / 2];
        values[start + k + length / 2] = values[start + k] - odd;
        values[start + k] += odd;
        twiddle *= step;
      }
    }
  }
}

}  // namespace

Pcm Pcm::Part(double from, double to) const {
  // Turns seconds into a frame: negative times give 0, times past the end give Frames().
  const auto at = [this](double seconds) {
    return std::min(Frames(), static_cast<std::size_t>(std::max(0.0, seconds) * kRate));
  };
  Pcm part;
  // Doubling the frame keeps left and right together. An end before the start gives an empty part.
  part.samples.assign(
      samples.begin() + static_cast<std::ptrdiff_t>(2 * at(from)),
      samples.begin() + static_cast<std::ptrdiff_t>(2 * std::max(at(from), at(to))));
  return part;
}

Pcm ReadFile(const std::string& name) {
  const std::string path = std::string(TALVEK_SOUND_DIR) + "/" + name;
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) ADD_FAILURE() << path << ": " << sf_strerror(nullptr);
  Pcm pcm;
  if (file == nullptr) return pcm;
  // Room for two samples a frame, so the file must be stereo.
  pcm.samples.resize(static_cast<std::size_t>(info.frames) * 2);
  sf_readf_short(file, pcm.samples.data(), info.frames);
  sf_close(file);
  return pcm;
}

// For amplitudes: 0.5 gives about -6 dB, and 0 gives minus infinity.
double Db(double ratio) {
  return 20.0 * std::log10(ratio);
}

// `last` is excluded and must be greater than `first`, or the division is by zero.
double Rms(const Pcm& pcm, std::size_t first, std::size_t last) {
  double sum = 0.0;
  for (std::size_t i = 2 * first; i < 2 * last; ++i) sum += double(pcm.samples[i]) * pcm.samples[i];
  return std::sqrt(sum / double(2 * (last - first))) / 32768.0;
}

Measured Measure(const Pcm& pcm) {
  // ebur128_destroy takes the address of the pointer, hence the lambda as deleter.
  const std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> meter(
      ebur128_init(2, 44100, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK),
      [](ebur128_state* state) { ebur128_destroy(&state); });
  if (!meter) throw std::runtime_error("libebur128 cannot start a meter");
  std::vector<std::int16_t> samples = pcm.samples;
  // 17640 frames are 0.4 s; with less the meter has no full block to rate.
  samples.resize(std::max<std::size_t>(samples.size(), 2 * 17640), 0);
  ebur128_add_frames_short(meter.get(), samples.data(), samples.size() / 2);
  Measured m{};
  ebur128_loudness_global(meter.get(), &m.integratedLufs);
  double peak = 0.0;
  for (unsigned side = 0; side < 2; ++side) {
    double sidePeak = 0.0;
    ebur128_true_peak(meter.get(), side, &sidePeak);
    peak = std::max(peak, sidePeak);
  }
  m.truePeakDbtp = Db(peak);
  double dc = 0.0;
  for (std::size_t side = 0; side < 2; ++side) {
    double sum = 0.0;
    // Reads the unpadded sound, so added silence cannot dilute the mean.
    for (std::size_t i = side; i < pcm.samples.size(); i += 2) sum += pcm.samples[i];
    dc = std::max(dc, std::fabs(sum / double(pcm.Frames())) / 32768.0);
  }
  m.dcDbfs = Db(dc);
  return m;
}

Pcm ThroughSmallSpeakers(const Pcm& pcm) {
  // A filter for each side, so neither runs through the other's samples.
  FourthOrderHighPass left(200.0), right(200.0);
  Pcm out = pcm;
  for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
    const double y = (i % 2 == 0 ? left : right).Process(pcm.samples[i] / 32768.0);
    // The upper limit is one step below full scale: 1.0 would round to 32768, which does not fit
    // 16 bits.
    out.samples[i] =
        static_cast<std::int16_t>(std::lround(std::clamp(y, -1.0, 32767.0 / 32768.0) * 32768.0));
  }
  return out;
}

double LargestStep(const Pcm& pcm) {
  int largest = 0;
  // Two samples back is the same side. A jump across the whole range gives almost 2.0.
  for (std::size_t i = 2; i < pcm.samples.size(); ++i)
    largest = std::max(largest, std::abs(pcm.samples[i] - pcm.samples[i - 2]));
  return largest / 32768.0;
}

PowerSpectrum::PowerSpectrum(const Pcm& pcm) : power_(kBlock / 2 + 1, 0.0) {
  std::vector<double> window(kBlock);
  for (std::size_t i = 0; i < kBlock; ++i)
    window[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(kBlock));
  std::vector<std::complex<double>> block(kBlock);
  const std::size_t frames = pcm.Frames();
  std::size_t blocks = 0;
  // The first block runs even if the sound is shorter. Later ones must fit whole: 10000 frames
  // give blocks at 0, 2048 and 4096, and the rest is left out.
  for (std::size_t start = 0; start == 0 || start + kBlock <= frames; start += kBlock / 2) {
    ++blocks;
    for (std::size_t side = 0; side < 2; ++side) {
      for (std::size_t i = 0; i < kBlock; ++i) {
        const std::size_t frame = start + i;
        block[i] = frame < frames ? window[i] * pcm.samples[2 * frame + side] / 32768.0 : 0.0;
      }
      Fft(block);
      // Real input mirrors its upper half, so bins 0 to 2048 suffice.
      for (std::size_t bin = 0; bin < power_.size(); ++bin) power_[bin] += std::norm(block[bin]);
    }
  }
  for (double& power : power_) power /= double(blocks);
}

double PowerSpectrum::BinHz(std::size_t bin) const {
  return double(bin) * kRate / double(kBlock);
}

double PowerSpectrum::Share(double fromHz, double toHz) const {
  double all = 0.0, within = 0.0;
  for (std::size_t bin = 0; bin < power_.size(); ++bin) {
    all += power_[bin];
    // The upper bound is excluded, so adjoining bands share no bin.
    if (BinHz(bin) >= fromHz && BinHz(bin) < toHz) within += power_[bin];
  }
  return all > 0.0 ? within / all : 0.0;
}

double PowerSpectrum::LevelDb(double fromHz, double toHz) const {
  double within = 0.0;
  for (std::size_t bin = 0; bin < power_.size(); ++bin)
    if (BinHz(bin) >= fromHz && BinHz(bin) < toHz) within += power_[bin];
  // The floor makes an empty band -300 dB instead of minus infinity.
  return 10.0 * std::log10(std::max(within, 1e-30));
}

double PowerSpectrum::CentroidHz() const {
  double all = 0.0, weighted = 0.0;
  for (std::size_t bin = 0; bin < power_.size(); ++bin) {
    all += power_[bin];
    weighted += BinHz(bin) * power_[bin];
  }
  return all > 0.0 ? weighted / all : 0.0;
}

}  // namespace talvek::soundgen
