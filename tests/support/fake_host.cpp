#include "tests/support/fake_host.h"

#include <algorithm>
#include <stdexcept>

namespace talvek::testing {

namespace {
class RecordingPlayer final : public platform::MediaPlayer {
 public:
  RecordingPlayer(std::vector<std::string>& log, std::string name)
      : log_(log), name_(std::move(name)) {}
  void Play() override { log_.push_back(name_ + ".Play"); }
  void Stop() override { log_.push_back(name_ + ".Stop"); }
  void Rewind() override { log_.push_back(name_ + ".Rewind"); }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};
}  // namespace

void FakeHost::FormShown(platform::Form& form) {
  if (form.Kind() != platform::FormKind::Screen) return;
  screens_.Shown(form);
  if (!laidOut_) {
    for (platform::Form* f : forms_)
      if (f->Kind() == platform::FormKind::Screen) f->SetClientSize(fullWidth, fullHeight);
    laidOut_ = true;
  }
}

void FakeHost::FormHidden(platform::Form& form) {
  if (form.Kind() == platform::FormKind::Screen) screens_.Hidden(form);
}

std::unique_ptr<platform::MediaPlayer> FakeHost::OpenMediaPlayer(const std::string& fileName,
                                                                 platform::SoundRole role) {
  if (std::find(failingFiles.begin(), failingFiles.end(), fileName) != failingFiles.end())
    throw std::runtime_error(fileName + ": cannot open");
  channels.push_back({fileName, role});
  ++channelsOpened_;
  return std::make_unique<RecordingPlayer>(sounds, "MediaPlayer" + std::to_string(channelsOpened_));
}

}  // namespace talvek::testing
