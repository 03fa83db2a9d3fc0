/*
 * Delivers hand-made events to a dialog and a play screen and checks what each does with them. The
 * observer and the handlers append to one shared log, so a single comparison proves both which
 * handler ran and that the observer came first. An event's form number is the form's position in
 * the list given to the Dispatcher: 0 is the dialog, 1 the screen. A second test covers the
 * limited room for text inside an event.
 */
#include "platform/dispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/widgets/dialog.h"
#include "tests/support/fake_host.h"

namespace talvek::platform {
namespace {

// A play screen that logs what reaches it.
class LoggingScreen : public ScreenForm {
 public:
  LoggingScreen(Host& host, std::vector<std::string>& log)
      : ScreenForm(host, "Screen", 30), log_(log) {
    // The handler keeps this, so the screen must stay at its address while the timer can fire.
    Timer1.OnTimer = [this] { log_.push_back("tick"); };
  }
  void Click(int x, int y) override {
    log_.push_back("click " + std::to_string(x) + "," + std::to_string(y));
  }
  void CloseRequest() override { log_.push_back("close"); }
  void PauseRequest() override { log_.push_back("pause"); }
  void FocusLost() override { log_.push_back("focus lost"); }
  void InputDeviceChanged(bool controller) override {
    log_.push_back(controller ? "controller" : "keyboard");
  }
  void VolumeStep(SoundRole role, int steps) override {
    log_.push_back((role == SoundRole::Music ? "music " : "effects ") + std::to_string(steps));
  }

 private:
  std::vector<std::string>& log_;
};

TEST(DispatcherTest, EachEventReachesItsFormsHandlerAndTheObserverFirst) {
  testing::FakeHost host;
  std::vector<std::string> log;
  DialogForm dialog(host, "Title", 300, 200, 100, true, render::colour::Black);
  // Covers 10 to 85 across and 10 to 35 down, so the mouse events at 20, 20 hit it. The Return key
  // reaches it through the focus set below.
  Button button(10, 10, 75, 25, "Start");
  dialog.AddControl(button);
  dialog.Focus(button);
  button.OnClick = [&] { log.push_back("button"); };
  LoggingScreen screen(host, log);
  Dispatcher dispatcher({&dialog, &screen});
  dispatcher.OnDeliver = [&](const GameEvent& e) {
    log.push_back("seen " + std::to_string(static_cast<int>(e.kind)) + "@" +
                  std::to_string(e.form));
  };
  using Kind = GameEvent::Kind;
  for (const GameEvent& e :
       {GameEvent::Make(Kind::Timer, 1), GameEvent::Make(Kind::Click, 1, 7, 9),
        GameEvent::Make(Kind::CloseRequest, 1), GameEvent::Make(Kind::ClientSize, 1, 640, 480),
        GameEvent::Make(Kind::Pause, 1),
        GameEvent::Make(Kind::Volume, 1, static_cast<int>(SoundRole::Effect), 0, -1),
        GameEvent::Make(Kind::FocusLost, 1),
        // a form without a pause takes a lost focus and does nothing
        GameEvent::Make(Kind::FocusLost, 0),
        GameEvent::Make(Kind::DialogKey, 0, 0, 0, static_cast<int>(DialogKey::Return)),
        GameEvent::Make(Kind::DialogKeyUp, 0, 0, 0, static_cast<int>(DialogKey::Return)),
        GameEvent::Make(Kind::MouseDown, 0, 20, 20), GameEvent::Make(Kind::MouseUp, 0, 20, 20),
        // dialog input for a play screen and events for no form are ignored
        GameEvent::Make(Kind::DialogKey, 1, 0, 0, static_cast<int>(DialogKey::Return)),
        GameEvent::Make(Kind::InputDevice, 1, 0, 0, 1), GameEvent::Make(Kind::Timer, 7)}) {
    dispatcher.Deliver(e);
  }
  // The numbers are raw GameEvent::Kind values, so renumbering the enum breaks this list. The
  // button clicks on release: "button" follows 14 (DialogKeyUp) and 4 (MouseUp), not 7 or 3.
  // Ignored events differ: the dialog key sent to the screen is still seen, as 7@1, while the
  // Timer for form 7 does not even reach the observer.
  EXPECT_EQ(log, (std::vector<std::string>{
                     "seen 0@1",   "tick",      "seen 1@1", "click 7,9", "seen 2@1",   "close",
                     "seen 9@1",   "seen 10@1", "pause",    "seen 11@1", "effects -1", "seen 12@1",
                     "focus lost", "seen 12@0", "seen 7@0", "seen 14@0", "button",     "seen 3@0",
                     "seen 4@0",   "button",    "seen 7@1", "seen 15@1", "controller"}));
  // ClientSize has no handler that logs, so its effect shows only here.
  EXPECT_EQ(screen.ClientWidth(), 640);
  EXPECT_EQ(screen.ClientHeight(), 480);
  EXPECT_EQ(dispatcher.IndexOf(screen), 1);
  // Forms are told apart by identity: this one has the same type and caption as the listed screen
  // and is still not found.
  EXPECT_EQ(dispatcher.IndexOf(LoggingScreen(host, log)), -1);
}

TEST(DispatcherTest, TextIsCutAtACharacterBoundary) {
  GameEvent e;
  e.SetText("short");
  EXPECT_EQ(e.Text(), "short");
  // 30 ASCII bytes and a two-byte character: 32 bytes do not fit in 31; the character goes.
  const std::string text = std::string(30, 'a') + "\xc3\xa9";
  // Replaces the earlier text entirely. A plain cut at 31 bytes would keep 0xC3 without its second
  // byte, which is not valid UTF-8, so 30 bytes remain.
  e.SetText(text);
  EXPECT_EQ(e.Text(), std::string(30, 'a'));
}

}  // namespace
}  // namespace talvek::platform
