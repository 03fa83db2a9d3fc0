#pragma once

#include <chrono>

#include "platform/events.h"
#include "platform/host.h"
#include "platform/journal/journal_writer.h"

namespace talvek::platform {
class Dispatcher;
}

namespace talvek::platform::journal {

// A host that records the run into a journal as it passes every call on to the real host:
// each answer to the game's questions, each screen shown or hidden, and (through the
// dispatcher it observes) each event handed to the game, with its time.
class RecordingHost final : public Host {
 public:
  RecordingHost(Host& inner, JournalWriter& writer);

  // Records every event the dispatcher delivers from now on.
  void Observe(Dispatcher& dispatcher);
  // The end of a normal run: the end record, and everything written out.
  void Finish();

  std::int32_t TimeOfDayMs() override;
  bool KeyDown(Key key) override;
  render::Point CursorPos() override;
  void FormShown(Form& form) override;
  void FormHidden(Form& form) override;
  void Terminate() override { inner_.Terminate(); }
  void Present(Form& form, const render::FrameSurface& surface) override {
    inner_.Present(form, surface);
  }
  std::unique_ptr<MediaPlayer> OpenMediaPlayer(const std::string& fileName) override {
    return inner_.OpenMediaPlayer(fileName);
  }
  void ReportError(std::string_view message) override;

 private:
  int IndexOf(const Form& form) const;

  Host& inner_;
  JournalWriter& writer_;
  const Dispatcher* dispatcher_ = nullptr;
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace talvek::platform::journal
