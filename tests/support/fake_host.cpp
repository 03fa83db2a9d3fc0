/*
 * Stands in for the platform without a window or audio device, turning the game's sound and screen
 * calls into data a test can read. Opened players write to the host's `plays` and `sounds` through
 * a reference, so they must not outlive it. The first show of a screen also sizes every attached
 * screen, so Attach has to come before it.
 */
#include "tests/support/fake_host.h"

#include <algorithm>
#include <stdexcept>

namespace talvek::testing {

namespace {
class RecordingPlayer final : public platform::MediaPlayer {
 public:
  RecordingPlayer(FakeHost& host, int channel)
      : host_(host), channel_(channel), name_("MediaPlayer" + std::to_string(channel)) {}
  void Play() override {
    // Counted even while recording is off; the array has room for channels up to 11.
    ++host_.plays[static_cast<std::size_t>(channel_)];
    Record(".Play");
  }
  void Stop() override { Record(".Stop"); }
  void Rewind() override { Record(".Rewind"); }

 private:
  void Record(const char* call) {
    if (host_.recording) host_.sounds.push_back(name_ + call);
  }

  FakeHost& host_;
  int channel_;
  std::string name_;
};
}  // namespace

void FakeHost::FormShown(platform::Form& form) {
  if (form.Kind() != platform::FormKind::Screen) return;
  screens_.Shown(form);
  if (!laidOut_) {
    for (platform::Form* f : forms_) {
      if (f->Kind() != platform::FormKind::Screen) continue;
      if (!dispatcher) {
        f->SetClientSize(fullWidth, fullHeight);
        continue;
      }
      platform::GameEvent size;
      size.kind = platform::GameEvent::Kind::ClientSize;
      size.form = static_cast<std::uint8_t>(dispatcher->IndexOf(*f));
      size.x = fullWidth;
      size.y = fullHeight;
      dispatcher->Deliver(size);
    }
    laidOut_ = true;
  }
}

void FakeHost::FormHidden(platform::Form& form) {
  if (form.Kind() == platform::FormKind::Screen) screens_.Hidden(form);
}

std::unique_ptr<platform::MediaPlayer> FakeHost::OpenMediaPlayer(const std::string& fileName,
                                                                 platform::SoundRole role) {
  // A listed file throws before anything is recorded, so it takes no channel number: after one
  // failure the first success is still MediaPlayer1.
  if (std::find(failingFiles.begin(), failingFiles.end(), fileName) != failingFiles.end())
    throw std::runtime_error(fileName + ": cannot open");
  channels.push_back({fileName, role});
  ++channelsOpened_;
  return std::make_unique<RecordingPlayer>(*this, channelsOpened_);
}

}  // namespace talvek::testing
