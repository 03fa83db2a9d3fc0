#pragma once

#include "platform/form.h"

namespace talvek::app {

// The sprite store "GraphicDump": created at start-up and never shown. The pictures it holds
// live in the game's picture store.
class TForm3 : public platform::Form {
 public:
  explicit TForm3(platform::Host& host)
      : Form(host, platform::FormKind::Store, "GraphicDump", platform::kLaidOutWidth,
             platform::kLaidOutHeight, kIdleInterval, false) {}

 private:
  // Laid out as the play screens are, it has no timer of its own: the one that every form
  // carries stays stopped, so its interval plays no part.
  static constexpr int kIdleInterval = 1000;
};

}  // namespace talvek::app
