#pragma once

#include <algorithm>
#include <vector>

#include "platform/form.h"

namespace talvek::platform {

// The shown play screens in the order they were shown; the one shown last lies on top and is
// the one the play window shows.
class ScreenStack {
 public:
  void Shown(Form& form) {
    Hidden(form);
    shown_.push_back(&form);
  }
  void Hidden(Form& form) {
    shown_.erase(std::remove(shown_.begin(), shown_.end(), &form), shown_.end());
  }
  Form* Top() const { return shown_.empty() ? nullptr : shown_.back(); }
  bool Empty() const { return shown_.empty(); }

 private:
  std::vector<Form*> shown_;
};

}  // namespace talvek::platform
