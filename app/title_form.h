#pragma once

#include <array>
#include <memory>

#include "platform/media_player.h"
#include "platform/widgets/dialog.h"
#include "platform/widgets/memo.h"

namespace talvek::app {

struct Game;

// The title window: the second logo, the instruction text, Start and Exit. It owns the eleven
// sound channels, opened when it is created, and the title watchdog, which runs for the whole
// run and brings the title back whenever no screen is shown.
class TForm1 : public platform::DialogForm {
 public:
  static constexpr int kClientWidth = 404;
  static constexpr int kClientHeight = 536;

  explicit TForm1(Game& game);

  platform::PictureView Image4;
  platform::Memo Memo1;
  platform::Button Button1;
  platform::Button Button2;

  platform::MediaPlayer& MediaPlayer1() { return *players_[0]; }
  platform::MediaPlayer& MediaPlayer2() { return *players_[1]; }
  platform::MediaPlayer& MediaPlayer3() { return *players_[2]; }
  platform::MediaPlayer& MediaPlayer4() { return *players_[3]; }
  platform::MediaPlayer& MediaPlayer5() { return *players_[4]; }
  platform::MediaPlayer& MediaPlayer6() { return *players_[5]; }
  platform::MediaPlayer& MediaPlayer7() { return *players_[6]; }
  platform::MediaPlayer& MediaPlayer8() { return *players_[7]; }
  platform::MediaPlayer& MediaPlayer9() { return *players_[8]; }
  platform::MediaPlayer& MediaPlayer10() { return *players_[9]; }
  platform::MediaPlayer& MediaPlayer11() { return *players_[10]; }
  // MediaPlayer1 to MediaPlayer11 by number.
  platform::MediaPlayer& Channel(int number) { return *players_[number - 1]; }
  static constexpr int kChannelCount = 11;

  void Button1Click();
  void Button2Click();
  void Timer1Timer();
  // The window manager's close button acts as Exit.
  void CloseRequest() override { Button2Click(); }
  // The volume keys of every screen come here, to the sound channels' owner.
  void VolumeStep(platform::SoundRole role, int steps) override;
  // The title window owns what the screens share: how many controllers the pause card counts.
  void ControllersChanged(int count) override;

 private:
  Game& game_;
  std::array<std::unique_ptr<platform::MediaPlayer>, kChannelCount> players_;
};

}  // namespace talvek::app
