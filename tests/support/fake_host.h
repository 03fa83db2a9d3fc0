#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/form.h"
#include "platform/host.h"
#include "platform/key_state.h"
#include "platform/screen_stack.h"

namespace talvek::testing {

// A host for headless runs: a clock and keys the test sets, a record of every sound call and
// presented frame, and the play screens' full-screen size applied at their first show, as the
// real play window does.
class FakeHost final : public platform::Host {
 public:
  std::int32_t timeOfDay = 12 * 3600 * 1000;
  std::set<platform::Key> keysDown;
  // When set, the keys come from this state, fed with presses and releases as the platform
  // feeds it, instead of from keysDown.
  const platform::KeyState* keyState = nullptr;
  render::Point cursor;
  int fullWidth = 1920;
  int fullHeight = 1080;

  std::vector<std::string> sounds;  // "MediaPlayer1.Play", ...
  struct OpenedChannel {
    std::string fileName;
    platform::SoundRole role;
  };
  std::vector<OpenedChannel> channels;  // in the order they were opened
  bool soundPaused = false;             // as PauseSound left it
  std::vector<std::string> errors;
  std::vector<std::pair<platform::SoundRole, int>> volumes;  // every SetVolume call
  std::vector<const platform::Form*> presented;
  std::vector<std::string> failingFiles;  // OpenMediaPlayer throws for these
  bool terminated = false;

  // The forms whose client size the first show of a play screen sets.
  void Attach(std::vector<platform::Form*> forms) { forms_ = std::move(forms); }
  const platform::Form* TopScreen() const { return screens_.Top(); }

  std::int32_t TimeOfDayMs() override { return timeOfDay; }
  bool KeyDown(platform::Key key) override {
    return keyState ? keyState->Down(key) : keysDown.count(key) != 0;
  }
  render::Point CursorPos() override { return cursor; }
  void FormShown(platform::Form& form) override;
  void FormHidden(platform::Form& form) override;
  void Terminate() override { terminated = true; }
  void Present(platform::Form& form, const render::FrameSurface&) override {
    presented.push_back(&form);
  }
  std::unique_ptr<platform::MediaPlayer> OpenMediaPlayer(const std::string& fileName,
                                                         platform::SoundRole role) override;
  void SetVolume(platform::SoundRole role, int percent) override {
    volumes.emplace_back(role, percent);
  }
  void PauseSound(bool paused) override { soundPaused = paused; }
  void ReportError(std::string_view message) override { errors.emplace_back(message); }

 private:
  std::vector<platform::Form*> forms_;
  platform::ScreenStack screens_;
  bool laidOut_ = false;
  int channelsOpened_ = 0;
};

}  // namespace talvek::testing
