/*
 * Keeps a window's visibility as a flag and reports it to the host. The flag is set before the
 * host is called, so the host already sees the new state.
 */
#include "platform/form.h"

#include <utility>

namespace talvek::platform {

Form::Form(Host& host, FormKind kind, std::string caption, int clientWidth, int clientHeight,
           int timerInterval, bool timerEnabled)
    : Timer1(timerInterval, timerEnabled),
      host_(host),
      kind_(kind),
      caption_(std::move(caption)),
      clientWidth_(clientWidth),
      clientHeight_(clientHeight) {}

void Form::Show() {
  if (kind_ == FormKind::Store) return;
  visible_ = true;
  host_.FormShown(*this);
}

void Form::Hide() {
  // A hidden form can be hidden again, or closed, without a second notice to the host.
  const bool wasVisible = visible_;
  visible_ = false;
  if (wasVisible) host_.FormHidden(*this);
}

void Form::Close() {
  Hide();
  if (mainForm_) host_.Terminate();
}

ScreenForm::ScreenForm(Host& host, std::string caption, int timerInterval)
    : Form(host, FormKind::Screen, std::move(caption), kLaidOutWidth, kLaidOutHeight, timerInterval,
           false) {}

void ScreenForm::Click(int x, int y) {
  // An unset OnClick is skipped, since calling an empty std::function throws.
  if (Image1.Contains(x, y) && Image1.OnClick) Image1.OnClick();
}

void ScreenForm::StretchClickTarget() {
  Image1.Top = 0;
  Image1.Left = 0;
  Image1.Width = ClientWidth();
  Image1.Height = ClientHeight();
}

}  // namespace talvek::platform
