#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/form.h"
#include "render/frame_surface.h"
#include "render/picture.h"

namespace talvek::platform {

// The system's default window colours.
namespace system_colour {
inline constexpr render::Colour Face = 0xc8d0d4;       // button face
inline constexpr render::Colour Highlight = 0xffffff;  // bevel light
inline constexpr render::Colour Light = 0xe0e0e0;
inline constexpr render::Colour Shadow = 0x808080;
inline constexpr render::Colour DarkShadow = 0x404040;
inline constexpr render::Colour Window = 0xffffff;  // edit background
inline constexpr render::Colour WindowText = 0x000000;
inline constexpr render::Colour ScrollTrack = 0xe8ecee;
}  // namespace system_colour

// A control of a dialog, placed in client pixels.
class Control {
 public:
  Control(int left, int top, int width, int height)
      : Left(left), Top(top), Width(width), Height(height) {}
  virtual ~Control() = default;

  int Left, Top, Width, Height;

  bool Contains(int x, int y) const {
    return x >= Left && x < Left + Width && y >= Top && y < Top + Height;
  }
  virtual bool Focusable() const { return true; }
  virtual bool IsButton() const { return false; }
  virtual void Paint(render::FrameSurface& surface, bool focused) const = 0;
  // Each returns whether the control used the input.
  virtual bool KeyPress(DialogKey /*key*/) { return false; }
  virtual void KeyRelease(DialogKey /*key*/) {}
  // The focus went to another control.
  virtual void FocusLeft() {}
  // A controller's press: a button clicks at once.
  virtual void Press() {}
  virtual void TextInput(std::string_view /*utf8*/) {}
  virtual void MouseDown(int /*x*/, int /*y*/) {}
  virtual void MouseMove(int /*x*/, int /*y*/) {}
  virtual void MouseUp(int /*x*/, int /*y*/) {}
  virtual void Wheel(int /*notches*/) {}
};

// A picture shown unscaled from the control's top-left corner, clipped to the control.
class PictureView : public Control {
 public:
  using Control::Control;
  const render::Picture* Picture = nullptr;

  bool Focusable() const override { return false; }
  void Paint(render::FrameSurface& surface, bool focused) const override;
};

// A push button. A click presses it, and so do Return and Space while it has the focus: the
// key pushes it down and letting it go clicks it, as the mouse button does, so that a key held
// down clicks once, and only when it is let go (its repeats, and a key still held once the
// window is gone, click nothing).
class Button : public Control {
 public:
  Button(int left, int top, int width, int height, std::string caption)
      : Control(left, top, width, height), Caption(std::move(caption)) {}

  std::string Caption;
  std::function<void()> OnClick;

  bool IsButton() const override { return true; }
  void Paint(render::FrameSurface& surface, bool focused) const override;
  bool KeyPress(DialogKey key) override;
  void KeyRelease(DialogKey key) override;
  void FocusLeft() override { keyDown_ = false; }
  void Press() override;
  void MouseDown(int x, int y) override;
  void MouseMove(int x, int y) override;
  void MouseUp(int x, int y) override;

 private:
  bool pressed_ = false;
  bool pressedInside_ = false;
  bool keyDown_ = false;  // pushed down by Return or Space
};

// A fixed-size window with controls in tab order; the first focusable control holds the focus
// when it opens, and Tab and Shift+Tab move it.
class DialogForm : public Form {
 public:
  DialogForm(Host& host, std::string caption, int clientWidth, int clientHeight, int timerInterval,
             bool timerEnabled, render::Colour colour);

  // Controls in tab order; painted in this order, so later ones lie on top.
  void AddControl(Control& control) { controls_.push_back(&control); }
  const Control* Focused() const { return focus_ < 0 ? nullptr : controls_[focus_]; }
  void Focus(const Control& control);

  void Paint(render::FrameSurface& surface) const;

  // The mouse, the dialog keys and typed text, from the dispatcher.
  void DialogInput(const GameEvent& event) override;

  void KeyPress(DialogKey key);
  void KeyRelease(DialogKey key);
  void TextInput(std::string_view utf8);
  void MouseDown(int x, int y);
  void MouseMove(int x, int y);
  void MouseUp(int x, int y);
  void Wheel(int x, int y, int notches);

 private:
  void SetFocus(int at);
  void MoveFocus(int step, bool buttonsOnly = false);
  Control* ControlAt(int x, int y) const;

  render::Colour colour_;
  std::vector<Control*> controls_;
  int focus_ = -1;
  Control* captured_ = nullptr;
};

}  // namespace talvek::platform
