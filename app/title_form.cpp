#include "app/title_form.h"

#include <string>
#include <vector>

#include "app/game.h"
#include "app/resets.h"
#include "app/texts.h"
#include "sound/channels.h"

namespace talvek::app {

namespace {
constexpr int kWatchdogInterval = 100;
constexpr int kFontPoints = 8;

std::vector<std::string> InstructionText() {
  return {kInstructionLines.begin(), kInstructionLines.end()};
}
}  // namespace

TForm1::TForm1(Game& game)
    : DialogForm(game.host, "Talvek", kClientWidth, kClientHeight, kWatchdogInterval, true,
                 render::colour::Black),
      Image4(0, 8, 393, 145),
      Memo1(16, 144, 361, 353, game.typeface.CellHeight(kFontPoints), InstructionText(),
            [&typeface = game.typeface](std::string_view text) {
              return typeface.TextWidth(kFontPoints, text);
            }),
      Button1(8, 504, 75, 25, "Start"),
      Button2(320, 504, 75, 25, "Exit"),
      game_(game) {
  for (std::size_t i = 0; i < players_.size(); ++i)
    players_[i] = game.host.OpenMediaPlayer(sound::kChannelFiles[i], sound::kChannelRoles[i]);

  // Painted in this order: the memo lies over the lowest rows of the logo. The tab order
  // runs Start, Exit, then the memo.
  AddControl(Image4);
  AddControl(Memo1);
  AddControl(Button1);
  AddControl(Button2);
  Focus(Button1);

  Button1.OnClick = [this] { Button1Click(); };
  Button2.OnClick = [this] { Button2Click(); };
  Timer1.OnTimer = [this] { Timer1Timer(); };
}

// Start: the title music plays on from where it is, and the intro opens. The start reset runs
// after the intro window is shown, so it reads the intro's full-screen client size.
void TForm1::Button1Click() {
  MediaPlayer1().Play();
  game_.Form2.Timer1.Enabled(true);
  game_.Form2.Show();
  Hide();
  StartReset(game_);
}

void TForm1::ControllersChanged(int count) {
  game_.controllersConnected = count;
}

void TForm1::VolumeStep(platform::SoundRole role, int steps) {
  StepVolume(game_, role, steps);
}

void TForm1::Button2Click() {
  Close();
}

// The title watchdog: whenever no screen is shown, the title comes back. The sprite store is
// never shown and does not count.
void TForm1::Timer1Timer() {
  if (!game_.Form6.Visible() && !game_.Form5.Visible() && !game_.Form4.Visible() &&
      !game_.Form2.Visible() && !Visible())
    Show();
}

}  // namespace talvek::app
