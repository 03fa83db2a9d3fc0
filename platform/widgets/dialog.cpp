/*
 * Runs a dialog's picture, button and focus behaviour. DialogInput sorts each event: keys and text
 * go to the focused control, while a mouse press captures the topmost control under the pointer,
 * which then gets the moves and the release. Controls react by changing their own state, and Paint
 * draws that state in tab order. The form keeps plain pointers to its controls, so they must
 * outlive its use of them.
 */
#include "platform/widgets/dialog.h"

#include <algorithm>

#include "platform/widgets/control_paint.h"

namespace talvek::platform {

namespace sc = system_colour;
using render::FrameSurface;

namespace {
constexpr int kFontPoints = 8;
}  // namespace

void PictureView::Paint(FrameSurface& surface, bool) const {
  if (!Picture) return;
  // The picture is drawn unscaled, so a larger one would otherwise cover its neighbours.
  surface.ClipTo(Left, Top, Left + Width, Top + Height);
  surface.Draw(Left, Top, *Picture);
  surface.ClearClip();
}

void Button::Paint(FrameSurface& s, bool focused) const {
  // Dragging the held mouse off the button shows it raised again; a held key keeps it down.
  const bool down = (pressed_ && pressedInside_) || keyDown_;
  s.FillRect(Left, Top, Left + Width, Top + Height, sc::Face);
  int l = Left, t = Top, w = Width, h = Height;
  if (focused) {
    // The default button of a focused dialog carries a black frame outside its bevel.
    s.FillRect(l, t, l + w, t + 1, sc::WindowText);
    s.FillRect(l, t + h - 1, l + w, t + h, sc::WindowText);
    s.FillRect(l, t, l + 1, t + h, sc::WindowText);
    s.FillRect(l + w - 1, t, l + w, t + h, sc::WindowText);
    // The frame takes one pixel from each side, so the bevel moves inside it: a width of 75 leaves
    // 73.
    ++l, ++t, w -= 2, h -= 2;
  }
  if (down) {
    s.FillRect(l, t, l + w, t + 1, sc::Shadow);
    s.FillRect(l, t + h - 1, l + w, t + h, sc::Shadow);
    s.FillRect(l, t, l + 1, t + h, sc::Shadow);
    s.FillRect(l + w - 1, t, l + w, t + h, sc::Shadow);
  } else {
    paint::Bevel(s, l, t, w, h, true);
  }
  s.Brush.Style(render::BrushStyle::Clear);
  s.Font.Size(kFontPoints);
  s.Font.Color(sc::WindowText);
  const int tw = s.TextWidth(Caption);
  const int th = s.TextHeight();
  const int shift = down ? 1 : 0;
  // Centred on the full control, not the shrunken box, so the caption stays put when the focus
  // comes or goes.
  const int tx = Left + (Width - tw) / 2 + shift;
  const int ty = Top + (Height - th) / 2 + shift;
  s.TextOut(tx, ty, Caption);
  if (focused) paint::DottedRect(s, Left + 4, Top + 4, Left + Width - 4, Top + Height - 4);
}

bool Button::KeyPress(DialogKey key) {
  if (key != DialogKey::Return && key != DialogKey::Space) return false;
  keyDown_ = true;
  return true;
}

void Button::KeyRelease(DialogKey key) {
  // A release counts only after a press this button received and kept; FocusLeft cancels it, so
  // tabbing away with the key held clicks nothing.
  if (!keyDown_ || (key != DialogKey::Return && key != DialogKey::Space)) return;
  keyDown_ = false;
  Press();
}

void Button::Press() {
  if (OnClick) OnClick();
}

void Button::MouseDown(int x, int y) {
  pressed_ = true;
  pressedInside_ = Contains(x, y);
}

void Button::MouseMove(int x, int y) {
  if (pressed_) pressedInside_ = Contains(x, y);
}

void Button::MouseUp(int x, int y) {
  // Decided before the flags are reset, and the handler runs last, when the button is already up.
  const bool click = pressed_ && Contains(x, y);
  pressed_ = false;
  pressedInside_ = false;
  if (click && OnClick) OnClick();
}

DialogForm::DialogForm(Host& host, std::string caption, int clientWidth, int clientHeight,
                       int timerInterval, bool timerEnabled, render::Colour colour)
    : Form(host, FormKind::Dialog, std::move(caption), clientWidth, clientHeight, timerInterval,
           timerEnabled),
      colour_(colour) {}

// A control that is not in the form, or cannot take the focus, leaves the focus as it was.
void DialogForm::Focus(const Control& control) {
  for (int i = 0; i < static_cast<int>(controls_.size()); ++i)
    if (controls_[i] == &control && control.Focusable()) SetFocus(i);
}

void DialogForm::SetFocus(int at) {
  // The old control hears of the loss first; focusing the same control again does not disturb a
  // key it holds down.
  if (focus_ >= 0 && focus_ != at) controls_[focus_]->FocusLeft();
  focus_ = at;
}

void DialogForm::Paint(FrameSurface& surface) const {
  surface.FillRect(0, 0, ClientWidth(), ClientHeight(), colour_);
  for (int i = 0; i < static_cast<int>(controls_.size()); ++i)
    controls_[i]->Paint(surface, i == focus_);
}

void DialogForm::MoveFocus(int step, bool buttonsOnly) {
  const int count = static_cast<int>(controls_.size());
  for (int tried = 0, at = focus_; tried < count; ++tried) {
    // The second modulo keeps a backward step in range: with 5 controls, -1 from 0 gives 4. After
    // one full round without a match the focus stays where it is.
    at = ((at + step) % count + count) % count;
    if (controls_[at]->Focusable() && (!buttonsOnly || controls_[at]->IsButton())) {
      SetFocus(at);
      return;
    }
  }
}

void DialogForm::DialogInput(const GameEvent& event) {
  using Kind = GameEvent::Kind;
  // The value field holds the notches for a wheel event and a DialogKey for the key events.
  switch (event.kind) {
    case Kind::MouseDown:
      MouseDown(event.x, event.y);
      break;
    case Kind::MouseUp:
      MouseUp(event.x, event.y);
      break;
    case Kind::MouseMove:
      MouseMove(event.x, event.y);
      break;
    case Kind::Wheel:
      Wheel(event.x, event.y, event.value);
      break;
    case Kind::DialogKey:
      KeyPress(static_cast<DialogKey>(event.value));
      break;
    case Kind::DialogKeyUp:
      KeyRelease(static_cast<DialogKey>(event.value));
      break;
    case Kind::TextInput:
      TextInput(event.Text());
      break;
    default:
      break;
  }
}

void DialogForm::KeyPress(DialogKey key) {
  // With no focus yet, the first focusable control gets it before the key is acted on, so a Tab
  // then goes on to the next.
  if (focus_ < 0) MoveFocus(1);
  if (key == DialogKey::Tab) return MoveFocus(1);
  if (key == DialogKey::ShiftTab) return MoveFocus(-1);
  if (key == DialogKey::NextButton) return MoveFocus(1, true);
  if (key == DialogKey::PreviousButton) return MoveFocus(-1, true);
  if (key == DialogKey::PressButton) {
    // A controller press clicks straight away, without the down and release steps of KeyPress and
    // KeyRelease.
    if (focus_ >= 0 && controls_[focus_]->IsButton()) controls_[focus_]->Press();
    return;
  }
  if (focus_ >= 0) controls_[focus_]->KeyPress(key);
}

void DialogForm::KeyRelease(DialogKey key) {
  if (focus_ >= 0) controls_[focus_]->KeyRelease(key);
}

void DialogForm::TextInput(std::string_view utf8) {
  if (focus_ >= 0) controls_[focus_]->TextInput(utf8);
}

Control* DialogForm::ControlAt(int x, int y) const {
  // The control painted last lies on top.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    if ((*it)->Contains(x, y)) return *it;
  return nullptr;
}

void DialogForm::MouseDown(int x, int y) {
  // Capturing lets a button follow the pointer outside its bounds and see the release there. A
  // press on empty ground captures nothing and keeps the focus.
  captured_ = ControlAt(x, y);
  if (!captured_) return;
  if (captured_->Focusable()) Focus(*captured_);
  captured_->MouseDown(x, y);
}

void DialogForm::MouseMove(int x, int y) {
  if (captured_) captured_->MouseMove(x, y);
}

void DialogForm::MouseUp(int x, int y) {
  Control* target = captured_;
  // Released before the call, because MouseUp may run a click handler, which should not find the
  // old capture.
  captured_ = nullptr;
  if (target) target->MouseUp(x, y);
}

void DialogForm::Wheel(int x, int y, int notches) {
  Control* target = ControlAt(x, y);
  // The focused control gets the wheel only when no control lies under the pointer.
  if (!target && focus_ >= 0) target = controls_[focus_];
  if (target) target->Wheel(notches);
}

}  // namespace talvek::platform
