/*
 * Builds the title window and passes its events on to the shared application. The constructor
 * places the controls and ties the buttons and the timer to their handlers, which call the
 * screen-flow functions. Volume steps and controller changes are forwarded in the same way.
 */
#include "app/title_form.h"

#include <string>
#include <vector>

#include "app/application.h"
#include "app/texts.h"
#include "app/transitions.h"
#include "app/volume.h"

namespace talvek::app {

namespace {
constexpr int kWatchdogInterval = 100;
// Used for both the cell height and the text width, so the memo measures its lines in the size it
// is laid out for.
constexpr int kFontPoints = 8;

std::vector<std::string> InstructionText() {
  return {kInstructionLines.begin(), kInstructionLines.end()};
}
}  // namespace

TForm1::TForm1(platform::Host& host, render::Typeface& typeface, Application& application)
    : DialogForm(host, "Talvek", kClientWidth, kClientHeight, kWatchdogInterval, true,
                 render::colour::Black),
      SoundChannels(host),
      Image4(0, 8, 393, 145),
      Memo1(16, 144, 361, 353, typeface.CellHeight(kFontPoints), InstructionText(),
            [&typeface](std::string_view text) { return typeface.TextWidth(kFontPoints, text); }),
      Button1(8, 504, 75, 25, "Start"),
      Button2(320, 504, 75, 25, "Exit"),
      application_(application) {
  // Painted in this order: the memo lies over the lowest rows of the logo. The tab order
  // runs Start, Exit, then the memo.
  AddControl(Image4);
  // The logo's box ends at 8 + 145 = 153 and the memo starts at 144, so they share nine rows.
  AddControl(Memo1);
  AddControl(Button1);
  AddControl(Button2);
  Focus(Button1);

  // The handlers capture this, so the window must stay at the same address for as long as they can
  // be called.
  Button1.OnClick = [this] { Button1Click(); };
  Button2.OnClick = [this] { Button2Click(); };
  Timer1.OnTimer = [this] { Timer1Timer(); };
}

void TForm1::Button1Click() {
  StartGame(application_);
}

void TForm1::ControllersChanged(int count) {
  application_.controllersConnected = count;
}

void TForm1::InputDeviceChanged(bool controller) {
  application_.controllerInUse = controller;
}

void TForm1::VolumeStep(platform::SoundRole role, int steps) {
  StepVolume(application_, role, steps);
}

void TForm1::Button2Click() {
  ExitGame(application_);
}

// Also fires while a screen is visible; the call then changes nothing, so the timer never needs
// stopping.
void TForm1::Timer1Timer() {
  ShowTitleIfNoScreen(application_);
}

}  // namespace talvek::app
