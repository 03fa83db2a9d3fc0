// The keyboard and game controllers through SDL's own event queue: a virtual controller,
// plugged in and out while the game runs, and key events pushed as the window system sends
// them. Runs without a display on SDL's dummy video driver.

#include "sdl/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/transitions.h"
#include "platform/dispatcher.h"
#include "platform/widgets/dialog.h"
#include "sdl/sdl_video.h"
#include "tests/support/game_fixture.h"

namespace talvek::testing {
namespace {

using platform::GameEvent;
using platform::Key;
using Kind = GameEvent::Kind;

// These numbers are positions in the list of forms that NewGame builds, Form1 at 0 up to Form6 at
// 5, so kBattle is Form4. The input context, the events' form field and the dispatchers use the
// same numbering, and the order of those lists must not change without these.
constexpr int kTitle = 0;
constexpr int kIntro = 1;
constexpr int kBattle = 3;
constexpr int kDefeat = 4;
constexpr int kLevelComplete = 5;

// Clicks a game standing on its title window through the intro into the battle. It moves the game
// alone; the input learns of the new screen only through OnScreen.
void ToBattle(app::Application& g) {
  g.Form1.Button1Click();
  g.Form2.Image1Click();
}

// The fixture holds one SdlInput with a clock the tests move by hand. Key and controller changes
// go into SDL's queue, Pump turns them into GameEvents, and the battle also polls the held keys
// straight from the input. The tests must keep the context in step with the screen their game
// shows, since nothing here does it for them.
class SdlInputTest : public GameTest {
 protected:
  static void SetUpTestSuite() {
    // SDL picks its video driver during SDL_Init, so the hints have to be set before it.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // No window has the focus here; controller input must still count.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }

  SdlInputTest() {
    // The input and the video are made anew for each test, so no held key or half chord passes
    // from one test to the next; SDL itself stays up for the whole suite.
    input_ = std::make_unique<sdl::SdlInput>();
    // Time for the input is the counter nowMs_, not the real clock. The wait for a chord therefore
    // passes in Advance alone, however slowly a test runs.
    input_->UseClock([this] { return nowMs_; });
    video_ = std::make_unique<sdl::SdlVideo>();
    // The fixture's battle reads held keys through this pointer, so a key pushed into SDL's queue
    // can steer the ship without any event being delivered to the game.
    host_.keyState = &input_->Keys();
    OnScreen(kBattle, true);
  }
  ~SdlInputTest() override {
    // Unplugging comes before the input is reset, because Unplug pumps the removal through input_.
    // A controller left attached would still be there for the next test and spoil its count.
    if (joystick_) Unplug();
    input_.reset();
  }

  // Tells the input which play screen is on top, with -1 for none, as the message loop would. It
  // shows or hides no form, so a test whose game changes screens has to call it as well.
  void OnScreen(int form, bool pauses = false) {
    context_.titleForm = kTitle;
    context_.topScreen = form;
    context_.topPauses = pauses;
  }
  void OnTitle() { OnScreen(-1); }

  // Takes every pending SDL event through the input, as the message loop does. The changes of
  // the device in use are kept apart (devices_): their own test reads them.
  std::vector<GameEvent> Pump() {
    std::vector<GameEvent> events;
    // Changes made to the virtual controller become events when SDL updates its devices, so they
    // are gathered here before the queue is emptied.
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Take(input_->Translate(e, context_, *video_), events);
    return events;
  }
  void Take(const sdl::InputEvents& from, std::vector<GameEvent>& events) {
    for (const GameEvent& event : from)
      (event.kind == Kind::InputDevice ? devices_ : events).push_back(event);
  }
  // Time passing, and what the input does when it is asked, as the message loop asks before
  // every timer.
  std::vector<GameEvent> Advance(int ms) {
    // The clock moves before the input is asked, so a deadline that falls exactly on the new time
    // counts as reached: kChordMs - 1 and then 1 more ends the wait on the second call.
    nowMs_ += ms;
    std::vector<GameEvent> events;
    Take(input_->Due(context_), events);
    return events;
  }

  // Attaches a virtual controller with SDL's full set of axes and buttons. A failed assertion here
  // leaves this helper but not the test that called it, which then goes on without a controller.
  void PlugIn() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    // This type makes SDL treat the joystick as a game controller and give it a mapping; without
    // it the check below would fail and no controller events would come.
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Talvek test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(index));
    // The test's own handle, used to set the buttons and axes. SDL counts the openings of a
    // device, so closing this one does not close it for another holder.
    joystick_ = SDL_JoystickOpen(index);
    ASSERT_NE(joystick_, nullptr) << SDL_GetError();
    plugEvents_ = Pump();
  }
  void Unplug() {
    // The id must be read while the handle is still open, since it is what finds the device again
    // after the close.
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    // SDL detaches by device index, and an index can shift as devices come and go, so the device
    // is looked up by its instance id.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    plugEvents_ = Pump();
  }
  // Sets the button's state and returns what the input makes of the change. SDL reports changes of
  // state only, so setting a button to the state it already has brings no event.
  std::vector<GameEvent> Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    return Pump();
  }
  // SDL holds back a quick release of the guide button for a moment, and ignores a press
  // before it has sent it; waits for that release.
  void AwaitGuideReleased() {
    // This waits in real time, because the delay is SDL's own and does not follow nowMs_. It gives
    // up quietly after 1000 rounds of 10 ms, about ten seconds.
    for (int waited = 0; waited < 10000; waited += 10) {
      SDL_PumpEvents();
      SDL_Event e;
      bool released = false;
      while (SDL_PollEvent(&e)) {
        // The queue is emptied to its end even once the release is found, and each event still
        // goes through the input, so that its idea of the held buttons stays right.
        released |=
            e.type == SDL_CONTROLLERBUTTONUP && e.cbutton.button == SDL_CONTROLLER_BUTTON_GUIDE;
        input_->Translate(e, context_, *video_);
      }
      if (released) return;
      SDL_Delay(10);
    }
  }
  // Moves the left stick, with both axes in SDL's signed 16-bit range, up and left being negative.
  // The events are dropped; tests look at KeyDown afterwards, or at devices_, which Pump still
  // fills.
  void Stick(int x, int y) {
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x));
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y));
    Pump();
  }
  std::vector<GameEvent> KeyEvent(SDL_Scancode code, bool down, bool repeat = false,
                                  std::uint32_t window = 0) {
    // The event is made by hand and pushed, which leaves SDL's own keyboard state untouched. That
    // allows a repeat without a press before it, or a release for a window of the test's choosing.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = window;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    SDL_PushEvent(&e);
    return Pump();
  }
  // A press and its release as one input of a table, with the events of both.
  std::function<std::vector<GameEvent>()> Tap(SDL_Scancode code, bool repeat = false) {
    // The closure keeps its own copies of the arguments, so a table can hold it and run it later,
    // but it uses the fixture and must not outlive the test. The repeat flag marks the press
    // alone.
    return [=, this] {
      auto events = KeyEvent(code, true, repeat);
      for (const GameEvent& e : KeyEvent(code, false)) events.push_back(e);
      return events;
    };
  }
  std::function<std::vector<GameEvent>()> Tap(SDL_GameControllerButton button) {
    return [=, this] {
      auto events = Button(button, true);
      for (const GameEvent& e : Button(button, false)) events.push_back(e);
      return events;
    };
  }

  // Brings the fixture's own game to the battle. The context needs no change, as the constructor
  // has already set it to the battle.
  void EnterBattle() {
    G().Form1.Button1Click();
    G().Form2.Image1Click();
  }
  void TickBattle() {
    // The tick is ended after the battle has polled its keys. A button pressed and let go between
    // two ticks must still be seen by the next one, and be gone after it.
    Tick(G().Form4);
    input_->ScreenTickEnded();
  }
  // Goes through the keys that the battle polls, so a key left stuck by any device shows up here.
  bool AnyKeyDown() {
    for (Key k :
         {Key::Left, Key::Right, Key::Up, Key::Down, Key::F1, Key::F2, Key::F3, Key::F4, Key::F5})
      if (input_->KeyDown(k)) return true;
    return false;
  }

  // A game of its own, as at start-up, on a host of its own that reads this input's keys.
  struct OwnGame {
    // The host is declared before the application built on it, so the application is destroyed
    // first.
    FakeHost host;
    std::unique_ptr<app::Application> application;
    std::array<platform::Form*, 6> forms{};
  };
  // The game is made on the heap because the application is built on the address of its host,
  // which must stay the same when the game is handed to the caller.
  std::unique_ptr<OwnGame> NewGame() {
    auto own = std::make_unique<OwnGame>();
    own->host.keyState = &input_->Keys();
    own->application =
        std::make_unique<app::Application>(own->host, SharedTypeface(), SharedPictures());
    app::Application& g = *own->application;
    // The order gives each form its number, and Deliver hands its dispatcher the same order, so an
    // event for kIntro is meant for Form2.
    own->forms = {&g.Form1, &g.Form2, &g.Form3, &g.Form4, &g.Form5, &g.Form6};
    own->host.Attach({own->forms.begin(), own->forms.end()});
    g.Form1.Show();
    return own;
  }
  static void Deliver(OwnGame& own, const std::vector<GameEvent>& events) {
    // A new dispatcher serves each call, so nothing it might remember links one delivery to the
    // next.
    platform::Dispatcher dispatcher({own.forms.begin(), own.forms.end()});
    for (const GameEvent& e : events) dispatcher.Deliver(e);
  }

  std::unique_ptr<sdl::SdlInput> input_;
  std::unique_ptr<sdl::SdlVideo> video_;
  sdl::InputContext context_;
  // Milliseconds of the hand-moved clock that the input reads; Advance is what moves it.
  std::int64_t nowMs_ = 1000;
  std::vector<GameEvent> devices_;  // the InputDevice events, in order
  // Null while nothing is plugged in, which is how the destructor knows whether there is a
  // controller to take out.
  SDL_Joystick* joystick_ = nullptr;
  std::vector<GameEvent> plugEvents_;  // of the last PlugIn or Unplug
};

// The part of the ship's state that steering changes, taken after one tick so that the three ways
// of steering can be compared as a whole.
struct Motion {
  int velX, velY, x, y;
  bool operator==(const Motion&) const = default;
};

// Lets a failed comparison print the speeds and the place instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Motion& m) {
  return out << "vel " << m.velX << "," << m.velY << " at " << m.x << "," << m.y;
}

TEST_F(SdlInputTest, TheStickAndTheDpadSteerExactlyAsTheCursorKeysInOneTick) {
  EnterBattle();
  PlugIn();
  // The stick runs to 32767, so 30000 is about 92 % of its travel and 8000 about 24 %, one well
  // outside and the other inside a dead zone of 30 %.
  constexpr int kFar = 30000;
  constexpr int kInsideDeadZone = 8000;  // below 30 % of the travel
  struct Direction {
    const char* name;
    std::vector<SDL_Scancode> keys;
    std::vector<SDL_GameControllerButton> dpad;
    int stickX, stickY;
  };
  const std::vector<Direction> directions = {
      {"left", {SDL_SCANCODE_LEFT}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT}, -kFar, 0},
      {"right", {SDL_SCANCODE_RIGHT}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT}, kFar, 0},
      {"up", {SDL_SCANCODE_UP}, {SDL_CONTROLLER_BUTTON_DPAD_UP}, 0, -kFar},
      {"down", {SDL_SCANCODE_DOWN}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN}, 0, kFar},
      {"up and left",
       {SDL_SCANCODE_UP, SDL_SCANCODE_LEFT},
       {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
       -kFar,
       -kFar},
      {"down and right",
       {SDL_SCANCODE_DOWN, SDL_SCANCODE_RIGHT},
       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
       kFar,
       kFar},
      {"nothing, the stick inside its dead zone", {}, {}, -kInsideDeadZone, kInsideDeadZone},
  };
  // One tick from the same ship state; everything is released and seen released afterwards.
  const auto steer = [&](const std::function<void(bool)>& hold) {
    // Place, speed and afterburner are put back before each run, so two runs can differ through
    // the input alone.
    S().PlayerX = 300;
    S().PlayerY = 400;
    S().PlayerVelX = 0;
    S().PlayerVelY = 0;
    S().AfterburnerCycle = 0;
    hold(true);
    TickBattle();
    // The motion is read before the release, since the tick that follows moves the ship on.
    const Motion m{S().PlayerVelX, S().PlayerVelY, S().PlayerX, S().PlayerY};
    hold(false);
    TickBattle();
    EXPECT_FALSE(AnyKeyDown());
    return m;
  };
  // A tick with nothing held is the measure for whether a direction does anything.
  const Motion still = steer([](bool) {});
  for (const Direction& d : directions) {
    const Motion byKeys = steer([&](bool down) {
      for (SDL_Scancode k : d.keys) KeyEvent(k, down);
    });
    const Motion byDpad = steer([&](bool down) {
      for (SDL_GameControllerButton b : d.dpad) Button(b, down);
    });
    const Motion byStick =
        steer([&](bool down) { Stick(down ? d.stickX : 0, down ? d.stickY : 0); });
    // The cursor keys must move the ship exactly when the row names some. Without this, three
    // inputs that all did nothing would agree with each other and pass.
    EXPECT_EQ(byKeys == still, d.keys.empty()) << d.name << ": " << byKeys;
    EXPECT_EQ(byDpad, byKeys) << d.name;
    EXPECT_EQ(byStick, byKeys) << d.name;
  }
}

// The buttons are tried in one running battle, first as quick taps and then, for back and start,
// held against the clock. Most effects are read from the battle's state, as these buttons are
// polled and make no event.
TEST_F(SdlInputTest, FaceButtonsBackAndStartDriveTheModulesTheMusicTheSpeedAndThePause) {
  EnterBattle();
  PlugIn();
  struct Case {
    const char* name;
    SDL_GameControllerButton button;
    std::function<bool()> started;
  };
  // Back stands last because it leaves the timer at 100, and the part after the table starts from
  // that slower speed.
  const std::vector<Case> cases = {
      {"a: guns", SDL_CONTROLLER_BUTTON_A, [&] { return S().GunCycle > 0; }},
      {"b: repairer", SDL_CONTROLLER_BUTTON_B, [&] { return S().RepairerCycle > 0; }},
      {"x: afterburner", SDL_CONTROLLER_BUTTON_X, [&] { return S().AfterburnerCycle > 0; }},
      {"y: music", SDL_CONTROLLER_BUTTON_Y, [&] { return S().MusicSwitch == -1; }},
      {"back: speed", SDL_CONTROLLER_BUTTON_BACK,
       [&] { return G().Form4.Timer1.Interval() == 100; }},
  };
  for (const Case& c : cases) {
    TickBattle();
    // Checked before the press as well, so that the change seen afterwards is due to this button.
    EXPECT_FALSE(c.started()) << c.name;
    EXPECT_TRUE(Button(c.button, true).empty()) << c.name;  // held, polled by the battle
    Button(c.button, false);                                // released before the tick: a tap
    TickBattle();
    EXPECT_TRUE(c.started()) << c.name;
  }

  // Back and start wait a moment for the other half of their chord before they act alone: as
  // soon as they are let go, or once the chord's time has passed while they are held.
  for (int i = 0; i < 25; ++i) TickBattle();  // the speed key's delay runs out
  // Back is held to 1 ms short of the chord's time, where a tick must leave the interval at 100.
  // One more millisecond completes the wait, and the next tick reads the key and switches to 30.
  // No event comes at either point, because the speed is polled.
  EXPECT_TRUE(Button(SDL_CONTROLLER_BUTTON_BACK, true).empty());
  EXPECT_TRUE(Advance(sdl::SdlInput::kChordMs - 1).empty());
  TickBattle();
  EXPECT_EQ(G().Form4.Timer1.Interval(), 100) << "the speed switched before its time";
  EXPECT_TRUE(Advance(1).empty());
  TickBattle();
  EXPECT_EQ(G().Form4.Timer1.Interval(), 30) << "back held: the speed switches back";
  Button(SDL_CONTROLLER_BUTTON_BACK, false);
  // Start makes its pause event at the release when let go early, and from Advance when held for
  // the full time. The press itself makes none in either case.
  for (const bool held : {false, true}) {
    auto start = Button(SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_TRUE(start.empty());
    start = held ? Advance(sdl::SdlInput::kChordMs) : Button(SDL_CONTROLLER_BUTTON_START, false);
    ASSERT_EQ(start.size(), 1u) << (held ? "held" : "let go");
    EXPECT_EQ(start[0].kind, Kind::Pause);
    EXPECT_EQ(start[0].form, kBattle);
    if (held) Button(SDL_CONTROLLER_BUTTON_START, false);
  }
}

TEST_F(SdlInputTest, AControllerUnpluggedMidBattleLeavesNoKeyStuck) {
  EnterBattle();
  // Pulled out for real, and removed with no release of its buttons before.
  for (const bool cleanly : {true, false}) {
    // A new controller is plugged in for each round, as the round before took the last one away.
    PlugIn();
    // Three sources are held at once, the d-pad for left, a button for the guns and the stick for
    // down, so each kind of held state has to be cleared by the removal.
    Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    Button(SDL_CONTROLLER_BUTTON_A, true);
    Stick(0, 30000);
    TickBattle();
    ASSERT_TRUE(input_->KeyDown(Key::Left) && input_->KeyDown(Key::F1) &&
                input_->KeyDown(Key::Down));
    if (cleanly) {
      Unplug();
    } else {
      // Here the input hears of the removal while the virtual controller is still attached with
      // its buttons down, so no release can come first. The real removal follows, and must bring
      // no key back either.
      SDL_Event removed{};
      removed.type = SDL_CONTROLLERDEVICEREMOVED;
      removed.cdevice.which = SDL_JoystickInstanceID(joystick_);
      SDL_PushEvent(&removed);
      Pump();
      EXPECT_FALSE(AnyKeyDown());
      Unplug();
    }
    EXPECT_FALSE(AnyKeyDown()) << (cleanly ? "unplugged" : "removed");
    // Left makes the speed negative, and friction alone takes it towards zero, so over the two
    // ticks it may rise or stay but not fall.
    const int velX = S().PlayerVelX;
    TickBattle();
    TickBattle();
    EXPECT_FALSE(AnyKeyDown());
    EXPECT_GE(S().PlayerVelX, velX);  // friction only: nothing pushes left any more
  }
}

// One row of the table: the screen on top, an input to play, and the single event it should make.
// An empty expectation means that neither the press nor the release makes any.
struct Translation {
  const char* name;
  int screen;  // the play screen on top, or -1 for the title window
  std::function<std::vector<GameEvent>()> input;
  std::optional<GameEvent> expected;
};

// Builds an event from the four fields that the table compares. For a volume event x is the sound
// role and value the step; for a dialog key value is the key.
GameEvent Expect(Kind kind, int form, int x = 0, int value = 0) {
  GameEvent e;
  e.kind = kind;
  e.form = static_cast<std::uint8_t>(form);
  e.x = x;
  e.value = value;
  return e;
}

TEST_F(SdlInputTest, KeysAndButtonsMakeTheCommandsOfTheScreenOnTop) {
  PlugIn();
  const int effect = static_cast<int>(platform::SoundRole::Effect);
  const int music = static_cast<int>(platform::SoundRole::Music);
  const auto key = [this](SDL_Scancode code, bool repeat = false) { return Tap(code, repeat); };
  const auto button = [this](SDL_GameControllerButton b) { return Tap(b); };
  // Dialog keys are addressed to the title window, which is the form on top when no play screen
  // shows.
  const auto dialog = [](platform::DialogKey k) {
    return Expect(Kind::DialogKey, kTitle, 0, static_cast<int>(k));
  };
  // The play window loses the keyboard focus.
  const auto focusLost = [this] {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    return Pump();
  };
  // Volume events go to the title window even with the battle or the intro on top, while leaving,
  // pausing and moving on go to the screen itself.
  const std::vector<Translation> cases = {
      {"Escape leaves the battle", kBattle, key(SDL_SCANCODE_ESCAPE),
       Expect(Kind::CloseRequest, kBattle)},
      {"P pauses the battle", kBattle, key(SDL_SCANCODE_P), Expect(Kind::Pause, kBattle)},
      {"Pause pauses the battle", kBattle, key(SDL_SCANCODE_PAUSE), Expect(Kind::Pause, kBattle)},
      {"P does nothing on the intro", kIntro, key(SDL_SCANCODE_P), std::nullopt},
      {"a lost focus reaches the battle", kBattle, focusLost, Expect(Kind::FocusLost, kBattle)},
      {"and any screen on top", kIntro, focusLost, Expect(Kind::FocusLost, kIntro)},
      {"but no screen when none shows", -1, focusLost, std::nullopt},
      {"a repeated P does nothing", kBattle, key(SDL_SCANCODE_P, true), std::nullopt},
      {"- lowers the effects", kBattle, key(SDL_SCANCODE_MINUS),
       Expect(Kind::Volume, kTitle, effect, -1)},
      {"a held = raises them again and again", kIntro, key(SDL_SCANCODE_EQUALS, true),
       Expect(Kind::Volume, kTitle, effect, +1)},
      {"keypad + raises the effects", kBattle, key(SDL_SCANCODE_KP_PLUS),
       Expect(Kind::Volume, kTitle, effect, +1)},
      {"[ lowers the music", kBattle, key(SDL_SCANCODE_LEFTBRACKET),
       Expect(Kind::Volume, kTitle, music, -1)},
      {"] raises the music", kBattle, key(SDL_SCANCODE_RIGHTBRACKET),
       Expect(Kind::Volume, kTitle, music, +1)},
      {"F1 is polled, not sent", kBattle, key(SDL_SCANCODE_F1), std::nullopt},
      {"start moves on from the intro", kIntro, button(SDL_CONTROLLER_BUTTON_START),
       Expect(Kind::Click, kIntro)},
      {"start moves on from a result screen", 5, button(SDL_CONTROLLER_BUTTON_START),
       Expect(Kind::Click, 5)},
      {"the d-pad moves the title's focus on", -1, button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
       dialog(platform::DialogKey::NextButton)},
      {"and back", -1, button(SDL_CONTROLLER_BUTTON_DPAD_UP),
       dialog(platform::DialogKey::PreviousButton)},
      {"a presses the title's button", -1, button(SDL_CONTROLLER_BUTTON_A),
       dialog(platform::DialogKey::PressButton)},
      {"y presses it too", -1, button(SDL_CONTROLLER_BUTTON_Y),
       dialog(platform::DialogKey::PressButton)},
      {"start does not press it", -1, button(SDL_CONTROLLER_BUTTON_START), std::nullopt},
  };
  for (const Translation& c : cases) {
    OnScreen(c.screen, c.screen == kBattle);
    const std::vector<GameEvent> events = c.input();
    if (!c.expected) {
      EXPECT_TRUE(events.empty()) << c.name;
      continue;
    }
    // The taps return the events of press and release together, so one event in total also proves
    // that the other half of the tap made none.
    ASSERT_EQ(events.size(), 1u) << c.name;
    EXPECT_EQ(events[0].kind, c.expected->kind) << c.name;
    EXPECT_EQ(events[0].form, c.expected->form) << c.name;
    EXPECT_EQ(events[0].x, c.expected->x) << c.name;
    EXPECT_EQ(events[0].value, c.expected->value) << c.name;
  }
}

TEST_F(SdlInputTest, KeysOfYourOwnReplaceTheDesignsKeys) {
  platform::Bindings bindings = platform::Bindings::Defaults();
  // Assigning the list replaces the default keys rather than adding to them, which is why F1 and a
  // must stop working below.
  bindings.keys[platform::Index(platform::Action::Guns)] = {SDL_SCANCODE_SPACE};
  bindings.buttons[platform::Index(platform::Action::Guns)] = {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER};
  bindings.keys[platform::Index(platform::Action::Leave)] = {SDL_SCANCODE_Q};
  input_->Bind(bindings);
  PlugIn();
  // F1 and a stay held for the rest of the test, so each later check of the guns also shows that
  // the old bindings do not count.
  KeyEvent(SDL_SCANCODE_F1, true);
  Button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_FALSE(input_->KeyDown(Key::F1));
  KeyEvent(SDL_SCANCODE_SPACE, true);
  EXPECT_TRUE(input_->KeyDown(Key::F1));
  KeyEvent(SDL_SCANCODE_SPACE, false);
  // A key let go still counts until the tick ends. Ending it here makes sure that the next check
  // sees the shoulder button and not the rest of the Space tap.
  input_->ScreenTickEnded();
  Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
  EXPECT_TRUE(input_->KeyDown(Key::F1));
  EXPECT_TRUE(KeyEvent(SDL_SCANCODE_ESCAPE, true).empty());
  const auto leave = KeyEvent(SDL_SCANCODE_Q, true);
  ASSERT_EQ(leave.size(), 1u);
  EXPECT_EQ(leave[0].kind, Kind::CloseRequest);
}

// What a screen change leaves behind: the screens, their timers, the sounds and the state.
struct Outcome {
  // Sounds are kept in the order they were asked for, so two ways of moving on must also play the
  // same sounds in the same order.
  ScreenFlags shown, running;
  std::vector<std::string> sounds;
  battle::GameState state;
  bool operator==(const Outcome&) const = default;
};

// For each screen a mouse click is played first in a new game, and its outcome is the standard
// that each key and button must meet in a new game of its own.
TEST_F(SdlInputTest, EveryMoveOnInputActsOnEachScreenAsItsClickDoes) {
  PlugIn();
  struct Screen {
    const char* name;
    int form;
    std::function<void(app::Application&)> arrange;  // brings a new game to the screen
  };
  // The parts of each arrangement run from left to right, so the level is set before the screen
  // that follows it is shown.
  const std::vector<Screen> screens = {
      {"intro", kIntro, [](app::Application& g) { g.Form1.Button1Click(); }},
      {"defeat", kDefeat, [](app::Application& g) { ToBattle(g), app::ShowDefeat(g); }},
      {"level 2 complete", kLevelComplete,
       [](app::Application& g) { ToBattle(g), g.state.Level = 2, app::ShowLevelComplete(g); }},
      {"level 5 complete", kLevelComplete,
       [](app::Application& g) { ToBattle(g), g.state.Level = 5, app::ShowLevelComplete(g); }},
  };
  const auto key = [this](SDL_Scancode code) { return Tap(code); };
  const auto button = [this](SDL_GameControllerButton b) { return Tap(b); };
  struct Input {
    const char* name;
    std::function<std::vector<GameEvent>()> events;
  };
  const std::vector<Input> inputs = {
      {"Return", key(SDL_SCANCODE_RETURN)},           {"Space", key(SDL_SCANCODE_SPACE)},
      {"keypad Enter", key(SDL_SCANCODE_KP_ENTER)},   {"a", button(SDL_CONTROLLER_BUTTON_A)},
      {"start", button(SDL_CONTROLLER_BUTTON_START)},
  };
  // The sounds are cleared after the screen is arranged, so those of getting there do not count.
  // Press and release are both translated before anything is delivered, so both are read with the
  // same screen on top.
  const auto run = [&](const Screen& screen, const std::function<std::vector<GameEvent>()>& act) {
    const auto own = NewGame();
    OnScreen(screen.form);
    screen.arrange(*own->application);
    Tick(*own->forms[static_cast<std::size_t>(screen.form)]);  // the click target stretched
    own->host.sounds.clear();
    Deliver(*own, act());
    const app::Application& g = *own->application;
    return Outcome{Shown(g), Running(g), own->host.sounds, g.state};
  };
  for (const Screen& screen : screens) {
    const Outcome clicked = run(screen, [&] {
      return std::vector<GameEvent>{GameEvent::Make(Kind::Click, screen.form, 700, 400)};
    });
    // The flags have no place for Form3, so forms after it move down by one: the defeat screen,
    // form 4, has flag 3, and level complete, form 5, has flag 4. The intro keeps 1.
    const std::size_t flag = screen.form == kIntro ? 1 : static_cast<std::size_t>(screen.form - 1);
    // If the click itself did nothing, inputs that did nothing would match it, so the click must
    // first be seen to leave the screen.
    ASSERT_FALSE(clicked.shown[flag]) << screen.name << ": the click moves on";
    for (const Input& input : inputs) {
      const Outcome moved = run(screen, input.events);
      EXPECT_EQ(moved.shown, clicked.shown) << screen.name << ", " << input.name;
      EXPECT_EQ(moved.running, clicked.running) << screen.name << ", " << input.name;
      EXPECT_EQ(moved.sounds, clicked.sounds) << screen.name << ", " << input.name;
      EXPECT_TRUE(moved.state == clicked.state) << screen.name << ", " << input.name;
    }
  }
}

TEST_F(SdlInputTest, AMoveOnKeyHeldIntoTheBattleIsNoBattleKeyUntilLetGo) {
  platform::Bindings bindings = platform::Bindings::Defaults();
  // Return now both moves on from the intro and fires the guns, which is the overlap this test
  // needs; a has it by default.
  bindings.keys[platform::Index(platform::Action::Guns)] = {SDL_SCANCODE_RETURN};
  input_->Bind(bindings);
  PlugIn();
  struct Case {
    const char* name;
    std::function<std::vector<GameEvent>(bool)> hold;
  };
  const std::vector<Case> cases = {
      {"Return, bound to the guns as well",
       [&](bool down) { return KeyEvent(SDL_SCANCODE_RETURN, down); }},
      {"a, the guns' button", [&](bool down) { return Button(SDL_CONTROLLER_BUTTON_A, down); }},
  };
  platform::Dispatcher dispatcher(
      {&G().Form1, &G().Form2, &G().Form3, &G().Form4, &G().Form5, &G().Form6});
  for (const Case& c : cases) {
    // The first case comes from the title. The second finds the battle still showing from the
    // first and reaches the intro again by way of a defeat.
    if (G().Form4.Visible()) {
      app::ShowDefeat(G());
      G().Form5.Image1Click();  // a retry, through the intro
    } else {
      G().Form1.Button1Click();
    }
    OnScreen(kIntro);
    Tick(G().Form2);
    S().GunCycle = 0;  // ready, whatever the case before left
    for (const GameEvent& e : c.hold(true)) dispatcher.Deliver(e);
    ASSERT_TRUE(G().Form4.Visible()) << c.name << ": moved on";
    // The battle comes on top while the key is still down, so the input has to remember by itself
    // that this press was already used to move on.
    OnScreen(kBattle, true);
    // Three ticks give a held key several chances to start the guns, which would show as a cycle
    // above 0.
    for (int i = 0; i < 3; ++i) TickBattle();
    EXPECT_EQ(S().GunCycle, 0) << c.name;
    EXPECT_FALSE(input_->KeyDown(Key::F1)) << c.name;
    EXPECT_TRUE(c.hold(false).empty()) << c.name;
    EXPECT_TRUE(c.hold(true).empty()) << c.name;  // pressed anew in the battle: the guns
    TickBattle();
    EXPECT_GT(S().GunCycle, 0) << c.name;
    // Let go before the next case, so this press does not reach into it.
    c.hold(false);
  }
}

TEST_F(SdlInputTest, BackWithStartOrTheGuideButtonLeavesFromEveryPlayScreen) {
  PlugIn();
  struct Case {
    const char* name;
    std::vector<SDL_GameControllerButton> press;  // in this order, held
  };
  const std::vector<Case> cases = {
      {"back, then start", {SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_START}},
      {"start, then back", {SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_BACK}},
      {"guide", {SDL_CONTROLLER_BUTTON_GUIDE}},
  };
  for (const int screen : {kIntro, kBattle, kDefeat, kLevelComplete}) {
    for (const Case& c : cases) {
      OnScreen(screen, screen == kBattle);
      std::vector<GameEvent> events;
      // Each press replaces the events of the one before, so what is checked is the press that
      // completes the chord.
      for (SDL_GameControllerButton b : c.press) events = Button(b, true);
      ASSERT_EQ(events.size(), 1u) << screen << ": " << c.name;
      EXPECT_EQ(events[0].kind, Kind::CloseRequest) << screen << ": " << c.name;
      EXPECT_EQ(events[0].form, screen) << screen << ": " << c.name;
      // Nothing of the chord is held for the battle: back would switch the speed.
      EXPECT_FALSE(AnyKeyDown()) << screen << ": " << c.name;
      for (SDL_GameControllerButton b : c.press) Button(b, false);
      if (c.press.front() == SDL_CONTROLLER_BUTTON_GUIDE) AwaitGuideReleased();
      // Clears what the released buttons may have left for the next tick, so each case starts with
      // no key down.
      input_->ScreenTickEnded();
    }
  }
}

TEST_F(SdlInputTest, AControllerComingOrGoingIsToldToTheTitleWindowWithTheCount) {
  // The controller comes and goes twice, over the title and over the battle, so the count must go
  // 1, 0, 1, 0 and the news must reach the title window in both places.
  for (const int screen : {-1, kBattle}) {
    OnScreen(screen, screen == kBattle);
    for (const bool plugging : {true, false}) {
      if (plugging) {
        PlugIn();
      } else {
        Unplug();
      }
      // SDL announces a device both as a joystick and as a controller, yet the game must be told
      // once.
      ASSERT_EQ(plugEvents_.size(), 1u) << screen << (plugging ? ": plugged in" : ": unplugged");
      EXPECT_EQ(plugEvents_[0].kind, Kind::Controllers);
      EXPECT_EQ(plugEvents_[0].form, kTitle);
      EXPECT_EQ(plugEvents_[0].value, plugging ? 1 : 0);
    }
  }
}

// Back with start leaves as Escape does, whichever comes first and up to the chord's time
// apart, while the battle ticks on between the two: the speed, the pause and everything else
// stay as Escape leaves them. Each run is a new game on this input, the battle a few ticks in.
TEST_F(SdlInputTest, BackWithStartLeavesExactlyAsEscapeInEitherOrderAndWithinTheChordsTime) {
  PlugIn();
  constexpr int kTickMs = 30;
  struct Left {
    Outcome outcome;
    // Kept beside the outcome because a changed battle speed shows in the timer's interval, not in
    // the flags of which timers run.
    int battleInterval;
  };
  // Runs the battle `gap` ticks after `first`, then `second`, then a few ticks more of every
  // running timer and the release of the buttons; what the game was left with.
  const auto run = [&](const std::function<std::vector<GameEvent>()>& first,
                       const std::function<std::vector<GameEvent>()>& second, int gap) {
    const auto own = NewGame();
    app::Application& g = *own->application;
    ToBattle(g);
    OnScreen(kBattle, true);
    // One turn of the game: time passes and the input is asked first, then each enabled timer
    // fires, then the tick ends. This is the order the input is made for, so a chord's wait can
    // run out just before the battle polls.
    const auto tick = [&] {
      Deliver(*own, Advance(kTickMs));
      for (platform::Form* f : own->forms)
        if (f->Timer1.Enabled() && f->Timer1.OnTimer) Tick(*f);
      input_->ScreenTickEnded();
    };
    for (int i = 0; i < 5; ++i) tick();
    own->host.sounds.clear();
    Deliver(*own, first());
    for (int i = 0; i < gap; ++i) tick();
    Deliver(*own, second());
    // Once the battle is gone the input must be told, or it would go on reading the buttons as
    // battle input.
    if (!g.Form4.Visible()) OnTitle();
    // The buttons stay held through these ticks, so a pause or a change of speed that came late
    // would still show in the result.
    for (int i = 0; i < 12; ++i) tick();
    for (SDL_GameControllerButton b : {SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_START})
      Deliver(*own, Button(b, false));
    tick();
    return Left{{Shown(g), Running(g), own->host.sounds, g.state}, g.Form4.Timer1.Interval()};
  };
  const auto press = [this](SDL_GameControllerButton b) {
    return [=, this] { return Button(b, true); };
  };
  // The Escape run waits through the same gap with nothing pressed, so both games have had the
  // same number of ticks when they leave.
  const auto nothing = [] { return std::vector<GameEvent>{}; };
  const auto back = press(SDL_CONTROLLER_BUTTON_BACK);
  const auto start = press(SDL_CONTROLLER_BUTTON_START);
  for (const int gap : {0, 1, 9}) {
    // The longest gap is 9 ticks of 30 ms, or 270 ms. It must stay below the chord's time, or the
    // first button would rightly act alone and the comparison would mean nothing.
    ASSERT_LT(gap * kTickMs, sdl::SdlInput::kChordMs);
    const Left escape = run(nothing, Tap(SDL_SCANCODE_ESCAPE), gap);
    // Flag 0 is the title and flag 2 the battle, so this proves that Escape really left before it
    // serves as the standard.
    ASSERT_TRUE(escape.outcome.shown[0] && !escape.outcome.shown[2]) << "Escape left the battle";
    EXPECT_EQ(escape.battleInterval, battle::TForm4::kInterval);
    for (const bool backFirst : {true, false}) {
      const Left chord = backFirst ? run(back, start, gap) : run(start, back, gap);
      const std::string name =
          std::string(backFirst ? "back, then start, " : "start, then back, ") +
          std::to_string(gap) + " ticks apart";
      EXPECT_EQ(chord.outcome.shown, escape.outcome.shown) << name;
      EXPECT_EQ(chord.outcome.running, escape.outcome.running) << name;
      EXPECT_EQ(chord.outcome.sounds, escape.outcome.sounds) << name;
      EXPECT_TRUE(chord.outcome.state == escape.outcome.state) << name;
      EXPECT_EQ(chord.battleInterval, escape.battleInterval) << name << ": the speed";
    }
  }
}

// On the title window Return and Space press the focused button as they are let go: a key held
// down presses it once, and no repeat does; a release that SDL makes up as the keyboard focus
// leaves presses nothing.
TEST_F(SdlInputTest, AKeyHeldOnTheTitlePressesItsButtonOnceAsItIsLetGo) {
  // The number itself does not matter, as long as the context and the key events use the same one
  // and it is not 0, which stands for no focused window below.
  constexpr std::uint32_t kTitleWindow = 7;
  context_.titleWindow = kTitleWindow;
  OnTitle();
  for (const SDL_Scancode key : {SDL_SCANCODE_RETURN, SDL_SCANCODE_SPACE, SDL_SCANCODE_KP_ENTER}) {
    for (const bool focusStays : {true, false}) {
      // A new game for each run, since a press that works leaves the title window.
      const auto own = NewGame();
      context_.focusWindow = kTitleWindow;
      Deliver(*own, KeyEvent(key, true, false, kTitleWindow));
      // Twenty repeats stand for a key held down; had any of them pressed the button, the title
      // would already be hidden.
      for (int i = 0; i < 20; ++i) Deliver(*own, KeyEvent(key, true, true, kTitleWindow));
      EXPECT_TRUE(own->application->Form1.Visible()) << key << ": pressed before it was let go";
      // The focus is gone before the release arrives, which is how the input can tell a made-up
      // release from a real one.
      if (!focusStays) context_.focusWindow = 0;
      Deliver(*own, KeyEvent(key, false, false, kTitleWindow));
      EXPECT_EQ(own->application->Form2.Visible(), focusStays) << key;
      EXPECT_EQ(own->application->Form1.Visible(), !focusStays) << key;
    }
  }
}

// A key's repeats never move on: only a fresh press does.
TEST_F(SdlInputTest, KeyRepeatsNeverMoveOnFromTheIntroOrAResultScreen) {
  // The clicks are looked at but not delivered, so the screen on top stays the same for the three
  // keys.
  for (const int screen : {kIntro, kDefeat, kLevelComplete}) {
    OnScreen(screen);
    for (const SDL_Scancode key :
         {SDL_SCANCODE_RETURN, SDL_SCANCODE_SPACE, SDL_SCANCODE_KP_ENTER}) {
      // This repeat comes with no press before it, as when a key is held over from an earlier
      // screen. The same key must still work when pressed afresh, and fall silent again while
      // held.
      EXPECT_TRUE(KeyEvent(key, true, true).empty()) << screen << ": a repeat of " << key;
      const auto fresh = KeyEvent(key, true);
      ASSERT_EQ(fresh.size(), 1u) << screen << ": " << key;
      EXPECT_EQ(fresh[0].kind, Kind::Click);
      EXPECT_TRUE(KeyEvent(key, true, true).empty()) << screen << ": held on, " << key;
      KeyEvent(key, false);
    }
  }
}

// The game hears of the device in use when it changes, before the input that changed it: a
// controller's button or its stick beyond the dead zone, then a key or a mouse button.
TEST_F(SdlInputTest, TheDeviceInUseIsToldWhenItChanges) {
  PlugIn();
  OnScreen(kIntro);
  // The value is 0 for keyboard or mouse and 1 for a controller; -1 is this test's own sign that
  // nothing has been told yet.
  const auto lastDevice = [this] { return devices_.empty() ? -1 : devices_.back().value; };
  struct Step {
    const char* name;
    std::function<void()> input;
    int device;  // -1: none told yet
    std::size_t told;
  };
  // The steps build on each other, and told is the running total: it rises only where the device
  // differs from the step before. Moving the stick out and back adds 1, and the button after it
  // adds none.
  const std::vector<Step> steps = {
      {"a key", [&] { Tap(SDL_SCANCODE_F4)(); }, -1, 0},  // the keyboard, as at start-up
      {"the stick inside its dead zone", [&] { Stick(8000, 0); }, -1, 0},
      {"the stick beyond it", [&] { Stick(30000, 0), Stick(0, 0); }, 1, 1},
      {"a button", [&] { Tap(SDL_CONTROLLER_BUTTON_X)(); }, 1, 1},
      {"a key again", [&] { Tap(SDL_SCANCODE_F4)(); }, 0, 2},
      {"a key's repeat", [&] { KeyEvent(SDL_SCANCODE_F4, true, true); }, 0, 2},
      {"a button again", [&] { Tap(SDL_CONTROLLER_BUTTON_DPAD_UP)(); }, 1, 3},
      {"a mouse button",
       [&] {
         // A mouse button counts as the same device as the keyboard, so after the d-pad it brings
         // the value back to 0 and the total to 4.
         SDL_Event e{};
         e.type = SDL_MOUSEBUTTONDOWN;
         e.button.button = SDL_BUTTON_RIGHT;
         SDL_PushEvent(&e);
         Pump();
       },
       0, 4},
  };
  for (const Step& step : steps) {
    step.input();
    EXPECT_EQ(devices_.size(), step.told) << step.name;
    EXPECT_EQ(lastDevice(), step.device) << step.name;
  }
  for (const GameEvent& e : devices_) EXPECT_EQ(e.form, kTitle);
  // The change comes first, then what the input does.
  devices_.clear();
  // The button is set without the helper, because Pump sorts device events into a list of their
  // own and the order between the two kinds would be lost. The last step left the mouse in use, so
  // this press changes the device and also moves on from the intro.
  SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_PumpEvents();
  SDL_Event e;
  std::vector<GameEvent> all;
  while (SDL_PollEvent(&e))
    for (const GameEvent& event : input_->Translate(e, context_, *video_)) all.push_back(event);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].kind, Kind::InputDevice);
  EXPECT_EQ(all[1].kind, Kind::Click);
  Button(SDL_CONTROLLER_BUTTON_A, false);
}

}  // namespace
}  // namespace talvek::testing
