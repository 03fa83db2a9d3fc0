#pragma once

#include <functional>
#include <string>

#include "platform/events.h"
#include "platform/host.h"
#include "platform/timer.h"

namespace talvek::platform {

// The size the play screens report before their window is first shown (maximised).
inline constexpr int kLaidOutWidth = 971;
inline constexpr int kLaidOutHeight = 536;

enum class FormKind {
  Dialog,  // a fixed-size window of its own (the title window)
  Screen,  // a view of the one borderless full-screen play window
  Store,   // never shown; only holds pictures
};

// A window of the game. Visibility is plain state that the game sets and the platform reads;
// every form has a timer, enabled or not.
class Form {
 public:
  Form(Host& host, FormKind kind, std::string caption, int clientWidth, int clientHeight,
       int timerInterval, bool timerEnabled);
  virtual ~Form() = default;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  void Show();
  void Hide();
  bool Visible() const { return visible_; }
  // Closes the window; closing the main form ends the application.
  void Close();

  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  void SetClientSize(int width, int height) {
    clientWidth_ = width;
    clientHeight_ = height;
  }

  FormKind Kind() const { return kind_; }
  const std::string& Caption() const { return caption_; }
  void SetMainForm() { mainForm_ = true; }
  bool IsMainForm() const { return mainForm_; }

  Timer Timer1;

  // A mouse click at a client position.
  virtual void Click(int /*x*/, int /*y*/) {}
  // The window manager asked to close the window, or Escape was pressed on it.
  virtual void CloseRequest() {}
  // Whether the form takes pause requests; the platform then sends them rather than clicks
  // for a controller's start button.
  virtual bool Pausable() const { return false; }
  virtual void PauseRequest() {}
  // The player asked for the volume of a role `steps` steps up (or down, when negative).
  virtual void VolumeStep(SoundRole /*role*/, int /*steps*/) {}
  // The window lost the keyboard focus (another window raised, the desktop switched).
  virtual void FocusLost() {}
  // A game controller was connected or disconnected; `count` are connected now.
  virtual void ControllersChanged(int /*count*/) {}
  // The player's input now comes from a controller, or from the keyboard and the mouse.
  virtual void InputDeviceChanged(bool /*controller*/) {}
  // Input for a dialog's controls: the mouse, the dialog keys and typed text. A form without
  // controls has no use for it.
  virtual void DialogInput(const GameEvent& /*event*/) {}

 protected:
  Host& host_;

 private:
  FormKind kind_;
  std::string caption_;
  int clientWidth_;
  int clientHeight_;
  bool visible_ = false;
  bool mainForm_ = false;
};

// An image component used as a click target: it holds no picture and draws nothing.
struct Image {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  std::function<void()> OnClick;

  bool Contains(int x, int y) const {
    return x >= Left && x < Left + Width && y >= Top && y < Top + Height;
  }
};

// A play screen: every tick stretches its Image1 over the client area, so a click anywhere
// in the window reaches Image1's handler.
class ScreenForm : public Form {
 public:
  ScreenForm(Host& host, std::string caption, int timerInterval);

  Image Image1;

  void Click(int x, int y) override;
  void StretchClickTarget();
};

}  // namespace talvek::platform
