#pragma once

#include <sndfile.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace talvek::sound_test {

// A folder of its own per test process, removed at the end, for the files the tests write;
// ctest may run several processes of one test program at once.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Writes a file of a 440 Hz tone through libsndfile, in any of its formats (SF_FORMAT_...).
// The two channels differ, so a swap or a mix-up of them shows.
inline void WriteSound(const std::string& path, int format, std::size_t frames, int channels = 2,
                       int rate = 44100, double amplitude = 0.09) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) throw std::runtime_error(path + ": " + sf_strerror(nullptr));
  std::vector<double> samples(static_cast<std::size_t>(channels) * frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const double phase = 2.0 * 3.14159265 * 440.0 * double(i) / rate;
    for (int c = 0; c < channels; ++c) samples[i * channels + c] = amplitude * std::sin(phase + c);
  }
  sf_writef_double(file, samples.data(), static_cast<sf_count_t>(frames));
  sf_close(file);
}

// Writes a 16-bit stereo WAVE file of a quiet 440 Hz tone.
inline void WriteTone(const std::string& path, double seconds) {
  WriteSound(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, static_cast<std::size_t>(seconds * 44100));
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WaitMs(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace talvek::sound_test
