/*
 * Runs the game's forms without windows or sound, on events that a driver supplies. RunDriven
 * shows the main form, then takes one step at a time, waits until it is due and delivers it
 * through the dispatcher. Showing and hiding forms keeps `screens_` current, by which Present
 * passes on the top screen's frames only.
 */
#include "headless/headless_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/dispatcher.h"
#include "platform/form.h"

namespace talvek::headless {

using platform::Form;
using platform::FormKind;

constexpr std::chrono::milliseconds kIdleEvery{100};

void HeadlessHost::FormShown(Form& form) {
  if (form.Kind() == FormKind::Screen) screens_.Shown(form);
}

void HeadlessHost::FormHidden(Form& form) {
  if (form.Kind() == FormKind::Screen) screens_.Hidden(form);
}

void HeadlessHost::Present(Form& form, const render::FrameSurface& surface) {
  if (form.Kind() == FormKind::Screen && &form == screens_.Top() && OnFrameShown)
    OnFrameShown(form, surface);
}

std::unique_ptr<platform::MediaPlayer> HeadlessHost::OpenMediaPlayer(const std::string&,
                                                                     platform::SoundRole) {
  return std::make_unique<platform::SilentPlayer>();
}

void HeadlessHost::ReportError(std::string_view message) {
  // A string_view need not end in a null character, so its length is given as the precision.
  std::fprintf(stderr, "talvek: %.*s\n", static_cast<int>(message.size()), message.data());
}

bool HeadlessHost::RunDriven(const std::vector<Form*>& forms, render::Typeface&,
                             platform::EventDriver& driver) {
  platform::Dispatcher dispatcher(forms);
  dispatcher.OnDeliver = OnEvent;
  // The driver gets the dispatcher before the main form is shown and before its first step is
  // taken.
  driver.Attached(dispatcher);
  running_ = true;
  for (Form* f : forms)
    if (f->IsMainForm()) f->Show();
  // Due times count from here, after the main form is shown; a step already due is delivered
  // without sleeping.
  const auto start = std::chrono::steady_clock::now();
  const auto idle = [&] {
    if (OnIdle)
      OnIdle(std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::steady_clock::now() - start)
                 .count());
  };
  while (running_) {
    const platform::EventDriver::Step step = driver.Take();
    if (step.kind != platform::EventDriver::Step::Kind::Event) break;
    // The journal bounds every wait, so a hostile file cannot make this sleep for long; a long
    // one is slept in slices, so that the idle hook still runs every 100 ms.
    const auto due = start + std::chrono::microseconds(step.dueUs);
    while (std::chrono::steady_clock::now() < due) {
      // With 250 ms to wait, this wakes after about 100, 200 and 250 ms.
      std::this_thread::sleep_until(std::min(due, std::chrono::steady_clock::now() + kIdleEvery));
      idle();
    }
    dispatcher.Deliver(step.event);
    driver.Delivered();
    idle();
  }
  return true;
}

}  // namespace talvek::headless
