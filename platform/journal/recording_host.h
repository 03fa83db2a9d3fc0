#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "platform/events.h"
#include "platform/host.h"
#include "platform/journal/crash_journal.h"
#include "platform/journal/journal_writer.h"
#include "platform/screen_stack.h"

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

  // The forms in creation order, which records name by index.
  void Forms(std::vector<Form*> forms) { forms_ = std::move(forms); }
  // Records an event that is about to be handed to the game, with its time.
  void Record(const GameEvent& event);
  // Records every event the dispatcher delivers from now on (and takes its forms).
  void Observe(Dispatcher& dispatcher);
  // A failed tick saves the journal there and says where.
  void SaveOnFailure(CrashJournal& crash) { crash_ = &crash; }
  // The clock that times the events, in microseconds; by default the time since this host
  // was made. A run driven by a simulated loop hands its own clock.
  void UseClock(std::function<std::int64_t()> nowUs) { nowUs_ = std::move(nowUs); }
  // The end of a normal run: the end record, and everything written out.
  void Finish();

  std::int32_t TimeOfDayMs() override;
  bool KeyDown(Key key) override;
  render::Point CursorPos() override;
  void FormShown(Form& form) override;
  void FormHidden(Form& form) override;
  void Terminate() override { inner_.Terminate(); }
  std::optional<render::PixelTarget> PresentationBuffer(Form& form) override {
    return inner_.PresentationBuffer(form);
  }
  // Every kCheckpointEvery play frame also leaves its hash in the journal.
  void Present(Form& form, const render::FrameSurface& surface) override;
  std::unique_ptr<MediaPlayer> OpenMediaPlayer(const std::string& fileName,
                                               SoundRole role) override {
    return inner_.OpenMediaPlayer(fileName, role);
  }
  void PauseSound(bool paused) override { inner_.PauseSound(paused); }
  void SetVolume(SoundRole role, int percent) override { inner_.SetVolume(role, percent); }
  void ReportError(std::string_view message) override;
  // Only a standing that there is goes into the journal, so that a run told none replays as
  // one recorded before there were standings.
  std::optional<RunStanding> RunEnded(const RunSummary& run) override;

 private:
  int IndexOf(const Form& form) const;

  Host& inner_;
  JournalWriter& writer_;
  std::vector<Form*> forms_;
  CrashJournal* crash_ = nullptr;
  int formCalls_ = 0;  // calls of FormShown and FormHidden under way
  ScreenStack screens_;
  std::int32_t frames_ = 0;  // play frames presented
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::function<std::int64_t()> nowUs_;
};

}  // namespace talvek::platform::journal
