// Any bytes as a sound file: the first byte picks the name (".wav", ".WAV" or ".aif"), the rest
// is the file. Opening either checks it or refuses it with std::runtime_error, and every frame
// an accepted file declares can be read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "sound/sound_file.h"

namespace {

// A folder of this process's own, removed with everything in it by the same static that names
// it, so that the removal can never outlive the name.
class OwnFolder {
 public:
  OwnFolder() {
    std::string dir = (std::filesystem::temp_directory_path() / "talvek-fuzz-XXXXXX").string();
    if (!::mkdtemp(dir.data())) std::abort();
    path_ = dir;
  }
  ~OwnFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  OwnFolder(const OwnFolder&) = delete;
  OwnFolder& operator=(const OwnFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The files are written to a folder of this process's own.
const std::filesystem::path& Folder() {
  static const OwnFolder folder;
  return folder.Path();
}

void Read(const talvek::sound::SoundFile& sound) {
  constexpr std::size_t kFrames = 256;
  std::vector<std::uint8_t> out(kFrames * static_cast<std::size_t>(sound.Format().FrameBytes()));
  const std::uint64_t last = sound.Frames() > kFrames ? sound.Frames() - kFrames : 0;
  for (const std::uint64_t first : {std::uint64_t{0}, last}) {
    const std::size_t expected =
        static_cast<std::size_t>(std::min<std::uint64_t>(kFrames, sound.Frames() - first));
    if (sound.ReadFrames(first, kFrames, out.data()) != expected) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char* const kNames[] = {"sound.wav", "sound.WAV", "sound.aif"};
  const std::filesystem::path path = Folder() / kNames[data[0] % std::size(kNames)];
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  try {
    const talvek::sound::SoundFile sound(path.string());
    Read(sound);
  } catch (const std::runtime_error&) {
    // a refusal, as it should be
  }
  return 0;
}
