/*
 * Routes each event to its form: the event's index picks the form, its kind picks the handler, and
 * the observer is called before either is used. Also handles the fixed-size text an event carries,
 * which SetText fills and Text reads back up to the first NUL.
 */
#include "platform/dispatcher.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace talvek::platform {

std::string_view GameEvent::Text() const {
  return {text.data(),
          static_cast<std::size_t>(std::find(text.begin(), text.end(), '\0') - text.begin())};
}

void GameEvent::SetText(std::string_view utf8) {
  // One byte is kept back for the closing NUL, so 31 fit. If byte 31 continues a character that
  // began at byte 30, n drops to 30 and that character is left out whole.
  std::size_t n = std::min(utf8.size(), text.size() - 1);
  // Never cut a multi-byte character in two: back off to the start of the last one.
  if (n < utf8.size()) {
    while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xc0) == 0x80) --n;
  }
  text.fill('\0');
  std::memcpy(text.data(), utf8.data(), n);
}

Dispatcher::Dispatcher(std::vector<Form*> forms) : forms_(std::move(forms)) {}

int Dispatcher::IndexOf(const Form& form) const {
  const auto it = std::find(forms_.begin(), forms_.end(), &form);
  return it == forms_.end() ? -1 : static_cast<int>(it - forms_.begin());
}

void Dispatcher::Deliver(const GameEvent& event) {
  // An index beyond the list is dropped before the observer hears of it.
  if (event.form >= forms_.size()) return;
  if (OnDeliver) OnDeliver(event);
  Form& form = *forms_[event.form];
  using Kind = GameEvent::Kind;
  switch (event.kind) {
    case Kind::Timer:
      // A form with no timer handler set lets the event pass.
      if (form.Timer1.OnTimer) form.Timer1.OnTimer();
      break;
    case Kind::Click:
      form.Click(event.x, event.y);
      break;
    case Kind::CloseRequest:
      form.CloseRequest();
      break;
    case Kind::Pause:
      form.PauseRequest();
      break;
    case Kind::Volume:
      form.VolumeStep(static_cast<SoundRole>(event.x), event.value);
      break;
    case Kind::FocusLost:
      form.FocusLost();
      break;
    case Kind::Controllers:
      form.ControllersChanged(event.value);
      break;
    case Kind::InputDevice:
      form.InputDeviceChanged(event.value != 0);
      break;
    case Kind::ClientSize:
      form.SetClientSize(event.x, event.y);
      break;
    case Kind::MouseDown:
    case Kind::MouseUp:
    case Kind::MouseMove:
    case Kind::Wheel:
    case Kind::DialogKey:
    case Kind::DialogKeyUp:
    case Kind::TextInput:
      form.DialogInput(event);
      break;
  }
}

}  // namespace talvek::platform
