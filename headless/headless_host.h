#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/driven_host.h"
#include "platform/screen_stack.h"

namespace talvek::headless {

// The null backend: a host with no window and no sound, for a headless replay. A driven run
// delivers each event at its due time (or at once); the frames of the top play screen go to
// OnFrameShown.
class HeadlessHost final : public platform::DrivenHost {
 public:
  bool RunDriven(const std::vector<platform::Form*>& forms, render::Typeface& typeface,
                 platform::EventDriver& driver) override;

  std::int32_t TimeOfDayMs() override { return 0; }
  bool KeyDown(platform::Key) override { return false; }
  render::Point CursorPos() override { return {}; }
  void FormShown(platform::Form& form) override;
  void FormHidden(platform::Form& form) override;
  void Terminate() override { running_ = false; }
  void Present(platform::Form& form, const render::FrameSurface& surface) override;
  std::unique_ptr<platform::MediaPlayer> OpenMediaPlayer(const std::string& fileName,
                                                         platform::SoundRole role) override;
  void SetVolume(platform::SoundRole, int) override {}
  void PauseSound(bool) override {}
  void ReportError(std::string_view message) override;

 private:
  platform::ScreenStack screens_;
  bool running_ = false;
};

}  // namespace talvek::headless
