/*
 * Turns changes of held state into flags that keep a short tap readable until ScreenTickEnded.
 */
#include "platform/key_state.h"

namespace talvek::platform {

void KeyState::Set(Key key, bool held) {
  Entry& e = entries_[Index(key)];
  // A repeated press must not set unseen again, or its later release would read as a tap.
  if (held == e.held) return;
  e.held = held;
  if (held) {
    e.unseen = true;
  } else if (e.unseen) {
    e.tapped = true;
  }
}

void KeyState::ScreenTickEnded() {
  for (Entry& e : entries_) {
    e.unseen = false;
    e.tapped = false;
  }
}

}  // namespace talvek::platform
