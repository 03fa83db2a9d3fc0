// Measures recordings of SDL's disk audio driver (32-bit float stereo at 44100 Hz, raw), from
// FROM to TO seconds, with libebur128 as a loudness meter reads them:
//   mix_meter loudness FILE FROM TO         integrated loudness (LUFS) and true peak (dBTP)
//   mix_meter slices EFFECTS FROM MUSIC FROM SECONDS
//                                           of two recordings of the same run, one with the
//                                           effects alone and one with the music alone, each
//                                           from its own FROM: the share of 100-ms slices in
//                                           which the effects are louder than the music, and
//                                           by more than 6 dB, and the median slice's margin of
//                                           the effects over the music in dB
//   mix_meter gap FILE FROM TO              the longest silence, in ms: a run of milliseconds
//                                           each below -60 dBFS
//   mix_meter onset FILE                    the second at which the recording first sounds,
//                                           above -120 dBFS
// Before loudness, slices or gap, "--high-pass HZ" measures the recordings as they come
// through a fourth-order high-pass at HZ: at 200 Hz, as a laptop's speakers play them.
// Each figure is printed as "name value" on a line of its own.

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/soundgen/synth/filters.h"

namespace {

constexpr int kRate = 44100;
// The filter settles on what comes before FROM, so that the part is measured as it is heard.
constexpr double kSettleSeconds = 0.1;

// The frames from `from` to `to` seconds, or to the end of the recording.
std::vector<float> ReadPart(const std::string& path, double from, double to) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw std::runtime_error(path + ": cannot be read");
  const auto recorded = static_cast<std::size_t>(in.tellg()) / 8;
  const auto first = std::min(recorded, static_cast<std::size_t>(std::max(0.0, from) * kRate));
  const auto last = std::min(recorded, static_cast<std::size_t>(std::max(0.0, to) * kRate));
  if (last <= first) throw std::runtime_error(path + ": nothing recorded in that part");
  std::vector<float> samples(2 * (last - first));
  in.seekg(static_cast<std::streamoff>(first * 8));
  in.read(reinterpret_cast<char*>(samples.data()),
          static_cast<std::streamsize>(samples.size() * sizeof(float)));
  if (!in) throw std::runtime_error(path + ": cannot be read");
  return samples;
}

// The part from `from` to `to`, through the high-pass at `highPassHz` unless that is 0.
std::vector<float> ReadHeard(const std::string& path, double from, double to, double highPassHz) {
  if (highPassHz <= 0.0) return ReadPart(path, from, to);
  const double settle = std::min(from, kSettleSeconds);
  std::vector<float> samples = ReadPart(path, from - settle, to);
  talvek::soundgen::FourthOrderHighPass left(highPassHz), right(highPassHz);
  for (std::size_t i = 0; i < samples.size(); i += 2) {
    samples[i] = static_cast<float>(left.Process(samples[i]));
    samples[i + 1] = static_cast<float>(right.Process(samples[i + 1]));
  }
  const auto settled = static_cast<std::ptrdiff_t>(2 * static_cast<std::size_t>(settle * kRate));
  samples.erase(samples.begin(),
                samples.begin() + std::min<std::ptrdiff_t>(settled, samples.size()));
  return samples;
}

void Loudness(const std::vector<float>& samples) {
  const std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> meter(
      ebur128_init(2, kRate, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK),
      [](ebur128_state* state) { ebur128_destroy(&state); });
  if (!meter) throw std::runtime_error("libebur128 cannot start a meter");
  ebur128_add_frames_float(meter.get(), samples.data(), samples.size() / 2);
  double lufs = 0.0;
  ebur128_loudness_global(meter.get(), &lufs);
  double peak = 0.0;
  for (unsigned side = 0; side < 2; ++side) {
    double sidePeak = 0.0;
    ebur128_true_peak(meter.get(), side, &sidePeak);
    peak = std::max(peak, sidePeak);
  }
  std::printf("seconds %.1f\nlufs %.2f\ntruepeak %.2f\n", double(samples.size() / 2) / kRate, lufs,
              20.0 * std::log10(peak));
}

// Mean square of both sides over each slice of `slice` frames.
std::vector<double> SlicePowers(const std::vector<float>& samples, std::size_t slice) {
  std::vector<double> powers;
  for (std::size_t at = 0; at + 2 * slice <= samples.size(); at += 2 * slice) {
    double sum = 0.0;
    for (std::size_t i = at; i < at + 2 * slice; ++i) sum += double(samples[i]) * samples[i];
    powers.push_back(sum / (2 * slice));
  }
  return powers;
}

double PowerDb(double power) {
  return 10.0 * std::log10(std::max(power, 1e-20));
}

void Slices(const std::vector<float>& effects, const std::vector<float>& music) {
  const std::vector<double> e = SlicePowers(effects, kRate / 10);
  const std::vector<double> m = SlicePowers(music, kRate / 10);
  const std::size_t n = std::min(e.size(), m.size());
  if (n == 0) throw std::runtime_error("no whole slice to compare");
  std::size_t louder = 0, over6 = 0;
  std::vector<double> margins;
  for (std::size_t i = 0; i < n; ++i) {
    louder += e[i] > m[i];
    over6 += e[i] > m[i] * std::pow(10.0, 0.6);  // 6 dB in power
    margins.push_back(PowerDb(e[i]) - PowerDb(m[i]));
  }
  std::nth_element(margins.begin(), margins.begin() + n / 2, margins.end());
  std::printf("slices %zu\nlouder %.1f\nover6db %.1f\nmedian %.1f\n", n,
              100.0 * double(louder) / double(n), 100.0 * double(over6) / double(n),
              margins[n / 2]);
}

void Gap(const std::vector<float>& samples) {
  const std::vector<double> ms = SlicePowers(samples, kRate / 1000);
  std::size_t longest = 0, run = 0;
  for (double power : ms) {
    run = PowerDb(power) < -60.0 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  std::printf("gap %zu\n", longest);
}

void Onset(const std::string& path) {
  const std::vector<float> samples = ReadPart(path, 0.0, 3600.0);
  const auto first =
      std::find_if(samples.begin(), samples.end(), [](float s) { return std::abs(s) > 1e-6f; });
  if (first == samples.end()) throw std::runtime_error(path + ": silent");
  std::printf("onset %.4f\n", double((first - samples.begin()) / 2) / kRate);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    double highPassHz = 0.0;
    if (argc > 2 && std::string(argv[1]) == "--high-pass") {
      highPassHz = std::atof(argv[2]);
      if (!(highPassHz > 0.0)) throw std::runtime_error("--high-pass needs a frequency in Hz");
      argc -= 2;
      argv += 2;
    }
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "loudness" && argc == 5) {
      Loudness(ReadHeard(argv[2], std::atof(argv[3]), std::atof(argv[4]), highPassHz));
    } else if (what == "onset" && argc == 3 && highPassHz == 0.0) {
      Onset(argv[2]);
    } else if (what == "slices" && argc == 7) {
      const double effectsFrom = std::atof(argv[3]), musicFrom = std::atof(argv[5]);
      const double seconds = std::atof(argv[6]);
      Slices(ReadHeard(argv[2], effectsFrom, effectsFrom + seconds, highPassHz),
             ReadHeard(argv[4], musicFrom, musicFrom + seconds, highPassHz));
    } else if (what == "gap" && argc == 5) {
      Gap(ReadHeard(argv[2], std::atof(argv[3]), std::atof(argv[4]), highPassHz));
    } else {
      std::fprintf(stderr,
                   "usage: mix_meter [--high-pass HZ] loudness FILE FROM TO | slices EFFECTS FROM "
                   "MUSIC FROM SECONDS | gap FILE FROM TO | onset FILE\n");
      return 2;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "mix_meter: %s\n", error.what());
    return 1;
  }
  return 0;
}
