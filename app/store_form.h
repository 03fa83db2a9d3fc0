#pragma once

#include "platform/form.h"

namespace talvek::app {

// The sprite store "GraphicDump": created at start-up and never shown. The pictures it holds
// live in the game's picture store.
class TForm3 : public platform::Form {
 public:
  explicit TForm3(platform::Host& host)
      : Form(host, platform::FormKind::Store, "GraphicDump", 971, 536, 1000, false) {}
};

}  // namespace talvek::app
