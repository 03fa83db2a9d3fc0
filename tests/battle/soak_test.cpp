// Soak tests: the whole game played headless for a long time.
//
// PlaysThroughAllFiveLevelsIntoANewGame plays a scripted game through every level and
// transition. RandomInputKeepsTheRules plays as a restless player does: keys held and released
// at random (now and then all of them at once, F4 and F5 among them), clicks anywhere on every
// screen and on the battle's module icons, P and a lost focus, Escape, and Start again once the
// title is back, through all five levels and both result screens. The message loop is
// simulated on a clock of its own, so every timer ticks at its interval, and after every
// handler the battle's ranges and the screen flow's rules are checked.
//
// In the test suite the random run is short. A long run, under the sanitizers, from the
// repository's root after `cmake --build --preset asan`:
//
//   TALVEK_SOAK_TICKS=1000000 build-asan/tests/battle/battle_tests --gtest_filter=RandomSoak*
//
// TALVEK_SOAK_TICKS counts the ticks of the four play screens (the title watchdog's ticks come
// on top); TALVEK_SOAK_SEED picks another random game (the seed is printed on a failure, with
// the last handlers before it).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/resets.h"
#include "battle/hud.h"
#include "platform/timer.h"
#include "tests/support/game_fixture.h"

namespace talvek::testing {
namespace {

// Plays the whole game headless, the way the message loop runs it: every enabled screen
// timer ticks, the keys are a random hand on the cursor keys with the guns held often, and
// every result screen is clicked away. Each boss fights for 600 ticks, then falls to one hit
// blast, so the run passes through all five levels and wraps into a new game, exercising
// every weapon and every transition on the way.
class SoakTest : public GameTest {
 protected:
  void RandomHand(std::mt19937& rng) {
    host_.keysDown.clear();
    using platform::Key;
    for (Key key : {Key::Left, Key::Right, Key::Up, Key::Down})
      if (rng() % 3 == 0) host_.keysDown.insert(key);
    if (rng() % 4 != 0) host_.keysDown.insert(Key::F1);
    if (rng() % 50 == 0) host_.keysDown.insert(Key::F2);
    if (rng() % 50 == 0) host_.keysDown.insert(Key::F3);
  }
};

TEST_F(SoakTest, PlaysThroughAllFiveLevelsIntoANewGame) {
  std::mt19937 rng(20091207);
  G().Form1.Button1Click();
  int levelsWon = 0;
  int defeats = 0;
  bool wrapped = false;
  int bossTicks = 0;
  for (int step = 0; step < 20000 && !wrapped; ++step) {
    host_.timeOfDay = (host_.timeOfDay + 30) % 86'400'000;
    RandomHand(rng);
    // The ship survives, so the run goes on; each wave is two frigates long.
    S().PlayerStructure = 50;
    if (S().FrigatesLeft > 2) S().FrigatesLeft = 2;
    if (G().Form4.Timer1.Enabled() && S().FrigatesLeft == 0 && ++bossTicks == 600) {
      S().BossShield = 0;
      S().BossArmour = 0;
      S().BossStructure = 1;
      S().HitBlastAX = 500;
      S().HitBlastAY = 500;
      S().HitBlastAFrame = 0;
    }
    if (G().Form2.Timer1.Enabled()) {
      Tick(G().Form2);
      if (step % 40 == 0) G().Form2.Image1Click();
    }
    if (G().Form4.Timer1.Enabled()) Tick(G().Form4);
    if (G().Form5.Timer1.Enabled()) {
      Tick(G().Form5);
      ++defeats;
      G().Form5.Image1Click();
    }
    if (G().Form6.Timer1.Enabled()) {
      Tick(G().Form6);
      const int level = S().Level;
      ++levelsWon;
      G().Form6.Image1Click();
      wrapped = level == 5;
      bossTicks = 0;
    }
    if (step % 3 == 0) Tick(G().Form1);

    ASSERT_GE(S().Level, 1);
    ASSERT_LE(S().Level, 5);
    ASSERT_LE(S().PlayerShield, 100);
    ASSERT_GE(S().CapacitorLoad, 0);
    ASSERT_LE(S().CapacitorLoad, 100);
  }
  EXPECT_TRUE(wrapped) << levelsWon << " levels won, " << defeats << " defeats";
  EXPECT_EQ(defeats, 0);
  EXPECT_EQ(levelsWon, 5);
  EXPECT_EQ(S().Level, 1);
  EXPECT_EQ(S().FrigatesLeft, 12);  // a new game after the last level meets 12 frigates
  const auto plays = [&](const std::string& channel) {
    return std::count(host_.sounds.begin(), host_.sounds.end(), channel + ".Play");
  };
  EXPECT_EQ(plays("MediaPlayer11"), 5);  // every boss warped in
  EXPECT_GT(plays("MediaPlayer2"), 0);   // missiles flew
  EXPECT_TRUE(host_.errors.empty()) << host_.errors.front();
}

using battle::GameState;

// ---- The random player ------------------------------------------------------------------

long FromEnvironment(const char* name, long fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return *end == '\0' && value > 0 ? value : fallback;
}

// The forms by creation order; the sprite store, Form3, is never shown.
enum FormIndex { kTitle, kIntro, kStore, kBattle, kDefeat, kLevelComplete, kForms };
constexpr std::array<FormIndex, 4> kPlayScreens{kIntro, kBattle, kDefeat, kLevelComplete};

// What the player sees of the screen flow: which windows are shown, which timers run, which
// play screen lies on top, and the battle's speed.
struct Flow {
  std::array<bool, kForms> shown{};
  std::array<bool, kForms> running{};
  int top = -1;
  int battleInterval = 0;
  bool paused = false;
  friend bool operator==(const Flow&, const Flow&) = default;
};

enum class Handler {
  Watchdog,
  IntroTick,
  BattleTick,
  DefeatTick,
  LevelCompleteTick,
  Start,
  Click,
  Escape,
  Pause,
  FocusLoss
};

const char* NameOf(Handler h) {
  switch (h) {
    case Handler::Watchdog:
      return "title watchdog tick";
    case Handler::IntroTick:
      return "intro tick";
    case Handler::BattleTick:
      return "battle tick";
    case Handler::DefeatTick:
      return "defeat tick";
    case Handler::LevelCompleteTick:
      return "level-complete tick";
    case Handler::Start:
      return "Start";
    case Handler::Click:
      return "click";
    case Handler::Escape:
      return "Escape";
    case Handler::Pause:
      return "P";
    case Handler::FocusLoss:
      return "focus loss";
  }
  return "?";
}

class RandomSoakTest : public GameTest {
 protected:
  RandomSoakTest()
      : forms_{&G().Form1, &G().Form2, &G().Form3, &G().Form4, &G().Form5, &G().Form6},
        seed_(static_cast<std::uint32_t>(FromEnvironment("TALVEK_SOAK_SEED", 20091207))),
        rng_(seed_) {
    // Over a long run a record of every sound and frame would outgrow the memory.
    host_.recording = false;
    // An HD display: the rules hold at any size, and a million ticks under the sanitizers take
    // half the time they take at 1920 x 1080.
    host_.fullWidth = 1280;
    host_.fullHeight = 720;
    for (platform::Form* form : forms_) loop_.Add(form->Timer1);
  }

  // ---- The loop ---------------------------------------------------------------------------

  // One step of the message loop: the player's input now and then, else the timer that is due
  // next. Returns the handler that ran.
  Handler Step() {
    loop_.Arm(now_);
    if (Handler input; PlayerActs(input)) return input;
    platform::Timer* due = loop_.Due(now_);
    if (due == nullptr) {
      now_ = std::max(now_, loop_.NextDue());
      due = loop_.Due(now_);
    }
    if (due == nullptr) {
      // The title watchdog runs throughout, so some timer is always due next.
      Expect(false, "the timer due next fires at its due time");
      return Handler::Watchdog;
    }
    host_.timeOfDay = static_cast<std::int32_t>((12 * 3600 * 1000 + now_) % 86'400'000);
    const Handler tick = TickOf(*due);
    if (tick == Handler::BattleTick) BeforeBattleTick();
    Run(tick, [&] { due->OnTimer(); });
    loop_.Fired(*due, now_);
    return tick;
  }

  Handler TickOf(const platform::Timer& timer) const {
    if (&timer == &forms_[kIntro]->Timer1) return Handler::IntroTick;
    if (&timer == &forms_[kBattle]->Timer1) return Handler::BattleTick;
    if (&timer == &forms_[kDefeat]->Timer1) return Handler::DefeatTick;
    if (&timer == &forms_[kLevelComplete]->Timer1) return Handler::LevelCompleteTick;
    return Handler::Watchdog;
  }

  // ---- The player ---------------------------------------------------------------------------

  // Start once the title is back; clicks on the screen on top, anywhere or on a module icon;
  // Escape, P and a lost focus now and then, and P soon again in a paused battle. Keys change
  // between battle ticks (BeforeBattleTick).
  bool PlayerActs(Handler& input) {
    const Flow flow = Observe();
    if (flow.shown[kTitle]) {
      if (rng_() % 8 != 0) return false;
      input = Handler::Start;
      Run(input, [&] { G().Form1.Button1Click(); });
      return true;
    }
    if (flow.top < 0) return false;
    if (flow.paused && rng_() % 10 == 0) {
      input = Handler::Pause;
      Run(input, [&] { forms_[static_cast<std::size_t>(flow.top)]->PauseRequest(); });
      return true;
    }
    const unsigned roll = rng_() % 4000;
    if (roll < EscapeOdds(flow.top)) {
      input = Handler::Escape;
      Run(input, [&] { PressEscape(); });
      return true;
    }
    if (roll >= 3992) {
      input = roll < 3998 ? Handler::Pause : Handler::FocusLoss;
      platform::Form& top = *forms_[static_cast<std::size_t>(flow.top)];
      Run(input, [&] { input == Handler::Pause ? top.PauseRequest() : top.FocusLost(); });
      return true;
    }
    if (roll < EscapeOdds(flow.top) + ClickOdds(flow.top)) {
      input = Handler::Click;
      const render::Point at = ClickPoint(flow.top);
      host_.cursor = at;
      clickOnTarget_ = ClickTarget(flow.top).Contains(at.x, at.y);
      Run(input, [&] { forms_[flow.top]->Click(at.x, at.y); });
      return true;
    }
    return false;
  }

  // Per 4000 steps: the intro and the result screens are clicked away after a few seconds;
  // the battle is clicked often, mostly on its module icons.
  static unsigned ClickOdds(int top) { return top == kBattle ? 120 : 40; }
  // A result screen is left by Escape about one time in three, so that the run settles won and
  // lost battles that way too.
  static unsigned EscapeOdds(int top) { return top == kDefeat || top == kLevelComplete ? 20 : 4; }

  render::Point ClickPoint(int top) {
    const platform::Form& form = *forms_[top];
    if (top == kBattle && rng_() % 3 != 0) {
      // Inside an icon, on its box's outline or just outside it.
      const int module = static_cast<int>(rng_() % 3);
      const int x = battle::hud::kModuleIconX[static_cast<std::size_t>(module)];
      const int y = form.ClientHeight() - battle::hud::kModuleIconRise;
      return {x - 1 + static_cast<int>(rng_() % 67), y - 1 + static_cast<int>(rng_() % 67)};
    }
    return {static_cast<int>(rng_() % static_cast<unsigned>(form.ClientWidth())),
            static_cast<int>(rng_() % static_cast<unsigned>(form.ClientHeight()))};
  }

  // Keys are pressed and released at random; now and then every key is held at once, or
  // none. The F keys change less often than the cursor keys.
  void ChangeKeys() {
    using platform::Key;
    constexpr std::array<Key, 9> kKeys{Key::Left, Key::Right, Key::Up, Key::Down, Key::F1,
                                       Key::F2,   Key::F3,    Key::F4, Key::F5};
    const unsigned roll = rng_() % 400;
    if (roll == 0) {
      for (Key key : kKeys) host_.keysDown.insert(key);
      ++allKeysHeld_;
      return;
    }
    if (roll == 1) {
      host_.keysDown.clear();
      return;
    }
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
      if (rng_() % (i < 4 ? 12u : 40u) != 0) continue;
      if (host_.keysDown.count(kKeys[i]) != 0)
        host_.keysDown.erase(kKeys[i]);
      else
        host_.keysDown.insert(kKeys[i]);
    }
  }

  // The fates of a battle, so that a run reaches every level and both result screens: the
  // waves are short, the bosses fall after a while, and most battles spare the player, while
  // the others play it as it comes and now and then leave the ship at its last structure
  // point. Every value set here lies within its range.
  void BeforeBattleTick() {
    ChangeKeys();
    GameState& s = S();
    if (!inBattle_) {
      inBattle_ = true;
      mortal_ = rng_() % 3 == 0;
      s.FrigatesLeft = std::min(s.FrigatesLeft, static_cast<battle::Int>(1 + rng_() % 2));
    }
    if (!mortal_) s.PlayerStructure = 50;
    if (mortal_ && rng_() % 100 == 0) LastStructurePoint();
    if (s.FrigatesLeft == 0 && rng_() % 200 == 0) {
      // The boss at its last point, and a blast of a hit that drains its shield.
      s.BossShield = 0;
      s.BossArmour = 0;
      s.BossStructure = 1;
      s.HitBlastAX = s.BossX + 200;
      s.HitBlastAY = s.BossY + 100;
      s.HitBlastAFrame = 0;
      if (mortal_ && rng_() % 2 == 0) LastStructurePoint();
    }
  }

  void LastStructurePoint() {
    S().PlayerShield = 0;
    S().PlayerArmour = 0;
    S().PlayerStructure = 1;
  }

  // ---- Escape -------------------------------------------------------------------------------
  // What Escape does and the rule it keeps stand here alone, so that a new meaning of Escape
  // changes only this section.

  // Escape, or the window manager's close button, on the play screen on top.
  void PressEscape() { forms_[static_cast<std::size_t>(Top())]->CloseRequest(); }

  // What Escape does: every play screen is hidden and its timer stopped, a pause is over, and
  // no sound starts (the title music is at most rewound); the title watchdog brings the title
  // back. A battle in progress keeps its state for the next Start; a decided one is settled
  // as its screen's click would settle it: a defeat (on top when both ships fell) retried, a
  // won level followed by the next, after the last one by a new game.
  void EscapeRules(const Flow& before, const Flow& after, const GameState& stateBefore,
                   const std::array<int, 12>& playsBefore) {
    Flow expected;
    expected.shown[kTitle] = before.shown[kTitle];
    expected.running[kTitle] = true;
    expected.battleInterval = before.battleInterval;
    Expect(after == expected, "Escape hides every play screen and stops every screen timer");
    Expect(host_.plays == playsBefore, "Escape plays no sound");
    const GameState& s = S();
    if (before.shown[kDefeat]) {
      Expect(s.Level == 1 && s.FrigatesLeft == 20 && s.Score == 0 && s.PlayerShield == 100 &&
                 s.PlayerArmour == 250 && s.PlayerStructure == 50 && BossOfLevel(1),
             "Escape from the defeat screen retries from level 1");
    } else if (before.shown[kLevelComplete]) {
      const battle::Int next = stateBefore.Level == 5 ? 1 : stateBefore.Level + 1;
      Expect(s.Level == next && s.FrigatesLeft == 2 * next + 10 && s.PlayerShield == 100 &&
                 s.CapacitorLoad == 0 && BossOfLevel(next),
             "Escape from the level-complete screen goes on with the next level");
    } else {
      Expect(s == stateBefore,
             "Escape from the intro or a battle in progress changes no game state");
    }
  }

  bool BossOfLevel(battle::Int level) const {
    const app::LevelRow& row = app::kLevelTable[static_cast<std::size_t>(level - 1)];
    const GameState& s = application_->state;
    return s.BossShieldMax == row.BossShieldMax && s.BossShield == row.BossShield &&
           s.BossArmour == row.BossArmour && s.BossStructure == row.BossStructure;
  }

  // ---- Pause --------------------------------------------------------------------------------

  // P pauses a running battle and resumes a paused one; a lost focus only pauses. Neither
  // changes the game state or plays a sound, and neither does anything on another screen.
  void PauseRules(Handler handler, const Flow& before, const Flow& after,
                  const GameState& stateBefore, const std::array<int, 12>& playsBefore) {
    Expect(S() == stateBefore, "P and a lost focus change no game state");
    Expect(host_.plays == playsBefore, "P and a lost focus play no sound");
    Flow expected = before;
    if (before.top == kBattle && before.paused && handler == Handler::Pause) {
      expected.paused = false;
      expected.running[kBattle] = true;
    } else if (before.top == kBattle && before.running[kBattle]) {
      expected.paused = true;
      expected.running[kBattle] = false;
    }
    Expect(after == expected,
           "P pauses or resumes the battle, a lost focus pauses it, elsewhere nothing changes");
    pauses_ += after.paused && !before.paused ? 1 : 0;
  }

  // ---- Observing ----------------------------------------------------------------------------

  int Top() const {
    for (int i = 0; i < kForms; ++i)
      if (forms_[static_cast<std::size_t>(i)] == host_.TopScreen()) return i;
    return -1;
  }

  Flow Observe() const {
    Flow f;
    for (std::size_t i = 0; i < forms_.size(); ++i) {
      f.shown[i] = forms_[i]->Visible();
      f.running[i] = forms_[i]->Timer1.Enabled();
    }
    f.top = Top();
    f.battleInterval = forms_[kBattle]->Timer1.Interval();
    f.paused = application_->Form4.Paused();
    return f;
  }

  // Runs one handler and checks the rules after it. The game state is copied only for the
  // handlers whose rules compare it with the state before.
  template <typename Handle>
  void Run(Handler handler, Handle handle) {
    const Flow before = Observe();
    const bool comparesState = handler == Handler::Watchdog || handler == Handler::Escape ||
                               handler == Handler::Pause || handler == Handler::FocusLoss ||
                               (handler == Handler::Click && before.top == kBattle);
    if (comparesState) stateBefore_ = S();
    const std::array<int, 12> playsBefore = host_.plays;
    const battle::Int levelBefore = S().Level;
    handle();
    const Flow after = Observe();
    Log(handler, before.top);
    Count(handler, before, after);
    RangeRules();
    FlowRules(after);
    switch (handler) {
      case Handler::Watchdog:
        WatchdogRules(before, after);
        break;
      case Handler::Start:
        StartRules(after);
        break;
      case Handler::Click:
        ClickRules(before, after, levelBefore);
        break;
      case Handler::Escape:
        EscapeRules(before, after, stateBefore_, playsBefore);
        break;
      case Handler::Pause:
      case Handler::FocusLoss:
        PauseRules(handler, before, after, stateBefore_, playsBefore);
        break;
      case Handler::BattleTick:
        PositionRules();
        BattleTickRules(before, after);
        break;
      case Handler::IntroTick:
      case Handler::DefeatTick:
      case Handler::LevelCompleteTick:
        Expect(after == before, "an intro or result tick changes no screen and no timer");
        break;
    }
    if (handler != Handler::Watchdog)
      Expect(!after.shown[kTitle] || before.shown[kTitle],
             "only the title watchdog shows the title");
    if (handler != Handler::BattleTick)
      Expect(after.battleInterval == before.battleInterval, "only a battle tick changes its speed");
  }

  // ---- The rules ----------------------------------------------------------------------------

  void Expect(bool holds, const char* rule) {
    if (!holds && broken_ == nullptr) broken_ = rule;
  }

  // The battle's variables within their ranges, between any two handlers.
  void RangeRules() {
    const GameState& s = S();
    const auto within = [](battle::Int v, battle::Int lo, battle::Int hi) {
      return lo <= v && v <= hi;
    };
    Expect(within(s.Level, 1, 5), "Level is 1 to 5");
    Expect(s.FrigatesLeft >= 0, "FrigatesLeft is never negative");
    Expect(within(s.PlayerShield, 0, 100), "PlayerShield is 0 to 100");
    Expect(within(s.PlayerArmour, 0, 250), "PlayerArmour is 0 to 250");
    Expect(s.PlayerStructure <= 50, "PlayerStructure is at most 50");
    Expect(within(s.CapacitorLoad, 0, 100), "CapacitorLoad is 0 to 100");
    Expect(within(s.GunCycle, 0, 100), "GunCycle is 0 to 100");
    Expect(within(s.RepairerCycle, 0, 25), "RepairerCycle is 0 to 25");
    Expect(within(s.AfterburnerCycle, 0, 50), "AfterburnerCycle is 0 to 50");
    Expect(s.MusicSwitch == 1 || s.MusicSwitch == -1, "MusicSwitch is 1 or -1");
    Expect(within(s.MusicKeyDelay, 0, 20), "MusicKeyDelay is 0 to 20");
    Expect(within(s.SpeedKeyDelay, 0, 20), "SpeedKeyDelay is 0 to 20");
    Expect(within(s.TickPhase, 0, 20), "TickPhase is 0 to 20");
    Expect(within(s.BlinkPhase, 0, 1), "BlinkPhase is 0 or 1");
    // The afterburner's limit of 13 either way, less friction, never more.
    Expect(within(s.PlayerVelX, -13, 13) && within(s.PlayerVelY, -13, 13),
           "the ship's velocity is within 13 either way");
  }

  // The bounds end every battle tick's movement; a reset may place the ship outside them (at
  // y = 600 on a low window) until the next tick. On a window below 355 rows the lower bound
  // wins.
  void PositionRules() {
    const GameState& s = S();
    const int bottom = G().Form4.ClientHeight() - 250;
    Expect(5 <= s.PlayerX && s.PlayerX <= 500, "PlayerX is 5 to 500 after the bounds");
    Expect(std::min(105, bottom) <= s.PlayerY && s.PlayerY <= bottom,
           "PlayerY is 105 to ClientHeight - 250 after the bounds");
  }

  // What holds between any two handlers.
  void FlowRules(const Flow& f) {
    Expect(f.running[kTitle], "the title watchdog runs throughout");
    Expect(!f.shown[kStore], "the sprite store is never shown");
    Expect(!f.running[kStore], "the sprite store has no timer running");
    int running = 0;
    for (FormIndex i : kPlayScreens) {
      if (!f.running[i]) continue;
      ++running;
      Expect(f.shown[i], "a screen whose timer runs is shown");
    }
    const bool bothResults = f.running[kDefeat] && f.running[kLevelComplete];
    Expect(running <= 1 || (running == 2 && bothResults),
           "at most one screen timer runs, or both result screens' after a tick that destroyed "
           "both ships");
    if (bothResults) {
      Expect(f.top == kDefeat, "with both result screens open the defeat screen lies on top");
    } else if (running == 1) {
      Expect(f.top >= 0 && f.running[static_cast<std::size_t>(f.top)],
             "the screen whose timer runs lies on top");
    }
    bool anyPlayScreen = false;
    for (FormIndex i : kPlayScreens) anyPlayScreen = anyPlayScreen || f.shown[i];
    Expect(!(f.shown[kTitle] && anyPlayScreen), "the title shows only while no play screen does");
    Expect(!f.paused || (f.top == kBattle && running == 0),
           "a paused battle lies on top, and no screen timer runs");
    Expect(f.battleInterval == 30 || f.battleInterval == 100,
           "the battle ticks every 30 or 100 ms");
  }

  void WatchdogRules(const Flow& before, const Flow& after) {
    Expect(after.running == before.running, "the watchdog changes no timer");
    Expect(S() == stateBefore_, "the watchdog changes no game state");
    bool anyShown = false;
    for (FormIndex i : {kTitle, kIntro, kBattle, kDefeat, kLevelComplete})
      anyShown = anyShown || before.shown[i];
    Flow expected = before;
    if (!anyShown) expected.shown[kTitle] = true;
    Expect(after.shown == expected.shown,
           "the watchdog shows the title when no screen is shown, else changes nothing");
  }

  // From the title to the intro, with only its timer and the watchdog's running.
  void StartRules(const Flow& after) {
    Expect(!after.shown[kTitle], "Start hides the title");
    Expect(after.shown[kIntro] && after.top == kIntro, "Start shows the intro on top");
    Expect(after.running == Running({kTitle, kIntro}), "after Start only the intro's timer runs");
    Expect(S().PlayerStructure >= 1 && S().BossStructure >= 1,
           "Start never leads into a battle already won or lost");
  }

  // A screen's click target, Image1, is stretched over the window by the screen's ticks.
  const platform::Image& ClickTarget(int screen) {
    switch (screen) {
      case kIntro:
        return G().Form2.Image1;
      case kBattle:
        return G().Form4.Image1;
      case kDefeat:
        return G().Form5.Image1;
      default:
        return G().Form6.Image1;
    }
  }

  void ClickRules(const Flow& before, const Flow& after, battle::Int levelBefore) {
    if (!clickOnTarget_) {
      // Before a screen's first tick its click target does not cover the window yet.
      Expect(after == before, "a click beside the screen's click target changes nothing");
      return;
    }
    switch (before.top) {
      case kIntro:
        Expect(after.shown[kBattle] && after.top == kBattle && !after.shown[kIntro],
               "a click on the intro shows the battle in its place");
        Expect(after.running == Running({kTitle, kBattle}),
               "a click on the intro starts the battle's timer alone");
        break;
      case kBattle:
        Expect(after == before, "a click on the battle changes no screen");
        ModuleClickRules();
        break;
      case kDefeat:
        Expect(after.shown[kIntro] && after.top == kIntro && !after.shown[kDefeat] &&
                   !after.shown[kLevelComplete],
               "a click on the defeat screen closes both result screens and shows the intro");
        Expect(after.running == Running({kTitle, kIntro}),
               "a click on the defeat screen starts the intro's timer alone");
        Expect(S().Level == 1, "a retry starts from level 1");
        break;
      case kLevelComplete:
        Expect(after.shown[kBattle] && after.top == kBattle && after.shown[kIntro] &&
                   !after.shown[kDefeat] && !after.shown[kLevelComplete],
               "a click on the level-complete screen shows the battle over the still intro");
        Expect(after.running == Running({kTitle, kBattle}),
               "a click on the level-complete screen starts the battle's timer alone");
        Expect(S().Level == (levelBefore == 5 ? 1 : levelBefore + 1),
               "the next level follows, after the last level the first");
        break;
      default:
        break;
    }
  }

  // A click on the battle starts at most the modules whose icons it hits, each only when
  // ready, and changes nothing but the module cycles and the capacitor.
  void ModuleClickRules() {
    const GameState& s = S();
    GameState rest = s;
    rest.GunCycle = stateBefore_.GunCycle;
    rest.RepairerCycle = stateBefore_.RepairerCycle;
    rest.AfterburnerCycle = stateBefore_.AfterburnerCycle;
    rest.CapacitorLoad = stateBefore_.CapacitorLoad;
    Expect(rest == stateBefore_,
           "a click on the battle changes only the module cycles and the capacitor");
    int cost = 0;
    const auto started = [&](battle::Int before, battle::Int after, battle::Int cycle, int price) {
      if (after == before) return;
      Expect(before < 1 && after == cycle,
             "a click starts a module only when it is ready, for its whole cycle");
      cost += price;
    };
    started(stateBefore_.GunCycle, s.GunCycle, 100, 5);
    started(stateBefore_.RepairerCycle, s.RepairerCycle, 25, 10);
    started(stateBefore_.AfterburnerCycle, s.AfterburnerCycle, 50, 10);
    Expect(s.CapacitorLoad == stateBefore_.CapacitorLoad + cost,
           "a started module costs its capacitor share");
    moduleClicks_ += cost > 0 ? 1 : 0;
  }

  // A battle tick either leaves the screens alone or ends the battle: the battle hidden and
  // stopped, and the result of each ship destroyed shown and running, the defeat on top.
  void BattleTickRules(const Flow& before, const Flow& after) {
    if (after.running[kBattle]) {
      Flow expected = before;
      expected.battleInterval = after.battleInterval;
      Expect(after == expected, "a battle tick that ends nothing changes no screen and no timer");
      return;
    }
    inBattle_ = false;
    const bool won = after.running[kLevelComplete];
    const bool lost = after.running[kDefeat];
    Expect(!after.shown[kBattle], "a battle that ends hides the battle");
    Expect(won || lost, "a battle that ends opens a result screen");
    Expect(!won || (S().BossStructure < 1 && after.shown[kLevelComplete]),
           "the level-complete screen opens when the boss is destroyed");
    Expect(!lost || (S().PlayerStructure < 1 && after.shown[kDefeat]),
           "the defeat screen opens when the player's ship is destroyed");
    Expect(after.top == (lost ? kDefeat : kLevelComplete),
           "the result screen opened last lies on top");
  }

  static std::array<bool, kForms> Running(std::initializer_list<FormIndex> forms) {
    std::array<bool, kForms> running{};
    for (FormIndex i : forms) running[i] = true;
    return running;
  }

  // ---- What the run went through ------------------------------------------------------------

  void Count(Handler handler, const Flow& before, const Flow& after) {
    if (handler == Handler::Start) ++starts_;
    if (handler == Handler::Escape) ++escapes_;
    if (handler == Handler::Escape && (before.top == kDefeat || before.top == kLevelComplete))
      ++settledByEscape_;
    if (handler == Handler::IntroTick || handler == Handler::BattleTick ||
        handler == Handler::DefeatTick || handler == Handler::LevelCompleteTick)
      ++ticks_;
    if (handler == Handler::BattleTick && !after.running[kBattle]) {
      if (after.running[kLevelComplete]) ++wins_[static_cast<std::size_t>(S().Level)];
      if (after.running[kDefeat]) ++defeats_;
      if (after.running[kLevelComplete] && after.running[kDefeat]) ++bothDestroyed_;
    }
    if (handler == Handler::Click && before.top == kDefeat) ++retries_;
    if (handler == Handler::Click && before.top == kLevelComplete) ++nextLevels_;
  }

  struct Logged {
    long step = 0;
    Handler handler = Handler::Watchdog;
    int top = -1;
  };

  void Log(Handler handler, int top) {
    log_[static_cast<std::size_t>(step_ % static_cast<long>(log_.size()))] = {step_, handler, top};
    ++step_;
  }

  std::string History() const {
    std::string text = "seed " + std::to_string(seed_) + ", the last handlers:";
    for (long k = std::max(0L, step_ - static_cast<long>(log_.size())); k < step_; ++k) {
      const Logged& entry = log_[static_cast<std::size_t>(k % static_cast<long>(log_.size()))];
      text += "\n  " + std::to_string(entry.step) + ": " + NameOf(entry.handler) + ", on top: " +
              (entry.top < 0 ? std::string("no screen") : "Form" + std::to_string(entry.top + 1));
    }
    return text;
  }

  std::array<platform::Form*, kForms> forms_;
  std::uint32_t seed_;
  std::mt19937 rng_;
  platform::TimerQueue loop_;
  std::int64_t now_ = 0;
  GameState stateBefore_;
  const char* broken_ = nullptr;
  std::array<Logged, 24> log_{};
  long step_ = 0;

  bool inBattle_ = false;
  bool mortal_ = false;
  bool clickOnTarget_ = false;
  long ticks_ = 0;
  int starts_ = 0;
  int escapes_ = 0;
  int pauses_ = 0;
  int settledByEscape_ = 0;
  int allKeysHeld_ = 0;
  int moduleClicks_ = 0;
  std::array<int, 6> wins_{};  // by level
  int defeats_ = 0;
  int bothDestroyed_ = 0;
  int retries_ = 0;
  int nextLevels_ = 0;
};

TEST_F(RandomSoakTest, RandomInputKeepsTheRules) {
  const long ticks = FromEnvironment("TALVEK_SOAK_TICKS", 10000);
  // A run takes about two handlers per play-screen tick (the watchdog's ticks and the player's
  // input come between); many more mean a screen timer that never comes due, and end the run
  // in seconds rather than let it spin.
  const long maxSteps = 10 * ticks + 10000;
  while (ticks_ < ticks) {
    Step();
    ASSERT_EQ(broken_, nullptr) << "broken: " << broken_ << "\n" << History();
    ASSERT_LT(step_, maxSteps) << step_ << " handlers ran for " << ticks_
                               << " play-screen ticks: a screen's timer never came due\n"
                               << History();
  }
  ASSERT_TRUE(host_.errors.empty()) << host_.errors.front();
  // The run went everywhere: every level won, the game begun anew, the retry, Escape, pauses.
  for (int level = 1; level <= 5; ++level)
    EXPECT_GT(wins_[static_cast<std::size_t>(level)], 0) << "level " << level;
  EXPECT_GT(nextLevels_, 5);
  EXPECT_GT(defeats_, 0);
  EXPECT_GT(retries_, 0);
  EXPECT_GT(escapes_, 0);
  EXPECT_GT(pauses_, 0);
  EXPECT_GT(settledByEscape_, 0);
  EXPECT_GT(starts_, 1);
  EXPECT_GT(allKeysHeld_, 0);
  EXPECT_GT(moduleClicks_, 0);
  std::printf(
      "%ld ticks: %d starts, %d escapes (%d from a result), %d pauses, wins by level %d %d %d %d "
      "%d, %d defeats (%d with the "
      "boss), %d retries\n",
      ticks_, starts_, escapes_, settledByEscape_, pauses_, wins_[1], wins_[2], wins_[3], wins_[4],
      wins_[5], defeats_, bothDestroyed_, retries_);
}

}  // namespace
}  // namespace talvek::testing
