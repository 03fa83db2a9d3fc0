#pragma once

#include <array>
#include <cstddef>

#include "platform/keys.h"

namespace talvek::platform {

// The state of the battle's keys as the game reads it, fed with every change of a key's held
// state (from the keyboard or a controller) as the message loop takes it.
//
// Taps: a key pressed and released with no play-screen tick in between reads as down
// throughout the next tick of the play screen on top, and not after it. On the battle screen
// that is the next battle tick, whether or not the tick reads that key: a tap of F4 while the
// music key's delay runs is not seen, as a held F4 is not, and never comes back to life in a
// later tick. Several taps between two ticks read as one. A key that is held when a tick runs
// has been seen by it: its release later is no tap. Ticks of the title window do not count.
class KeyState {
 public:
  void Set(Key key, bool held);
  bool Down(Key key) const {
    const Entry& e = entries_[Index(key)];
    return e.held || e.tapped;
  }
  // The key's press meant something else after all (a chord): it is released, and a press
  // that no tick has seen leaves no tap behind.
  void Withdraw(Key key) { entries_[Index(key)] = Entry{}; }
  // A play screen's tick has run: what it could see has been seen.
  void ScreenTickEnded();

 private:
  struct Entry {
    bool held = false;
    bool unseen = false;  // pressed since the last play-screen tick
    bool tapped = false;  // pressed and released since then
  };
  static constexpr std::size_t Index(Key key) { return static_cast<std::size_t>(key); }

  std::array<Entry, kKeyCount> entries_{};
};

}  // namespace talvek::platform
