#pragma once

#include <functional>
#include <vector>

#include "platform/events.h"
#include "platform/form.h"

namespace talvek::platform {

class DialogForm;

// Delivers game events to the forms' handlers. Every event a host hands the game passes
// through Deliver, so one observer sees the whole input of a run in order.
class Dispatcher {
 public:
  // The forms in creation order; an event names its form by index into this list.
  explicit Dispatcher(std::vector<Form*> forms);

  const std::vector<Form*>& Forms() const { return forms_; }
  // The index of a form of the list; -1 for any other.
  int IndexOf(const Form& form) const;

  // Runs the event's handler. An event for a form that is not in the list, or of a kind that
  // form does not take (dialog input for a play screen), is ignored.
  void Deliver(const GameEvent& event);

  // Called with every event before its handler runs.
  std::function<void(const GameEvent&)> OnDeliver;

 private:
  std::vector<Form*> forms_;
};

}  // namespace talvek::platform
