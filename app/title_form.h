#pragma once

#include "game/sound_channels.h"
#include "platform/widgets/dialog.h"
#include "platform/widgets/memo.h"
#include "render/text.h"

namespace talvek::app {

struct Application;

// The title window: the second logo, the instruction text, Start and Exit. It owns the eleven
// sound channels, opened when it is created, and the title watchdog, which runs for the whole
// run and brings the title back whenever no screen is shown.
class TForm1 : public platform::DialogForm, public game::SoundChannels {
 public:
  static constexpr int kClientWidth = 404;
  static constexpr int kClientHeight = 536;

  // The game is still being created: the title window keeps it for its handlers.
  TForm1(platform::Host& host, render::Typeface& typeface, Application& application);

  platform::PictureView Image4;
  platform::Memo Memo1;
  platform::Button Button1;
  platform::Button Button2;

  void Button1Click();
  void Button2Click();
  void Timer1Timer();
  // The window manager's close button acts as Exit.
  void CloseRequest() override { Button2Click(); }
  // The volume keys of every screen come here, to the sound channels' owner.
  void VolumeStep(platform::SoundRole role, int steps) override;
  // The title window owns what the screens share: how many controllers are connected, and
  // whether the player uses one, for the words the screens use.
  void ControllersChanged(int count) override;
  void InputDeviceChanged(bool controller) override;

 private:
  Application& application_;
};

}  // namespace talvek::app
