#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dispatcher.h"
#include "platform/driven_host.h"
#include "platform/host.h"
#include "platform/journal/frame_hash.h"
#include "platform/journal/journal_file.h"
#include "platform/screen_stack.h"

namespace talvek::platform::journal {

// The replay went another way than the recorded run, or the journal ended before the run did.
class ReplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A journal read back in order: the answers to the game's questions and the events to hand
// it. Every call checks that the game asks what the recorded game asked at the same point.
// The first difference is kept (a handler catches what it throws, so none is thrown there);
// from then on the answers are neutral, and the host ends the replay when the handler returns.
class ReplaySource {
 public:
  // Reads the checked journal's records anew, as they are due.
  explicit ReplaySource(const Journal& journal);

  std::int32_t TimeOfDay();
  bool KeyDown(Key key);
  render::Point Cursor();
  void Shown(int form);
  void Hidden(int form);
  // A play frame at a checkpoint: its number and hash against the recorded one.
  void Checkpoint(std::int32_t frame, std::uint64_t hash);
  // Where a run stands, when the recorded run was told it here; none when it was not.
  std::optional<RunStanding> Standing();
  // The checkpoints met so far, and the frame of the first whose hash differed (0: none).
  int CheckpointsMet() const { return checkpoints_; }
  std::int32_t FirstDifferentFrame() const { return firstDifferent_; }

  // The next record is an event: it is taken and returned; nullptr at the end of the run.
  // Throws ReplayError when the replay has gone astray, or a question of the game's is due
  // instead of an event (the game did not ask it).
  const Record* NextEvent();
  // Takes the client-size events due now, which a host delivers where the live run did (when
  // a play screen is first shown, and between handlers).
  const Record* NextClientSize();
  // Every record is taken: the journal was saved before its run ended (a crash journal, or a
  // copy), and the run can be handed over to the player here.
  bool AtEnd() {
    const Record* due = Due();
    return !due && !Failed();
  }

  // The event just taken, against the forms it goes to: one for a form the game does not
  // have, or a tick of a timer the game has stopped, ends the replay.
  void CheckTaken(const GameEvent& event, const std::vector<Form*>& forms);

  // Ends the replay: what the game did does not match the record due (or, with `taken`, the
  // record just taken).
  [[noreturn]] void Diverged(const std::string& gameDid, bool taken = false);
  bool Failed() const { return !failure_.empty(); }

 private:
  std::string Difference(const std::string& gameDid, bool taken);
  // The record due if it is of the type, else nullptr with the difference kept.
  const Record* Expect(Record::Type type, const std::string& gameDid);
  void Fail(const std::string& gameDid);

  // The record due, nullptr after the last (or when the file fails to read, which is kept as
  // the difference); Take moves on to the next.
  const Record* Due();
  void Take();

  std::string failure_;
  int checkpoints_ = 0;
  std::int32_t firstDifferent_ = 0;

  JournalReader reader_;
  const Record* due_ = nullptr;
  bool peeked_ = false;
  Record taken_;  // the record taken last
  std::size_t takenCount_ = 0;
};

// How a replay runs: each event at its recorded time or at once, and whether the host it
// wraps hands the game over to the player where a journal saved before its run ended stops.
struct ReplayOptions {
  bool fast = false;
  bool handOver = true;
  bool quiet = false;  // no word on standard error of the journal's end or its checkpoints
};

// A host that plays a journal over another host: the game's questions are answered and its
// events handed to it from the journal, while what it draws and plays goes to the host it
// wraps, which runs the events as the journal gives them. The game cannot tell it from a live
// run. At the end of a journal saved before its run ended, the wrapped host's devices take
// over (or, headless, the run ends there).
class ReplayHost final : public Host {
 public:
  ReplayHost(DrivenHost& inner, const Journal& journal, ReplayOptions options);

  // Plays the journal over the forms, given in creation order with the main form first.
  // Returns true at the end of the run, or of the play after a hand-over; false when the
  // player stopped the replay. Throws ReplayError when the replay goes astray.
  bool Run(const std::vector<Form*>& forms, render::Typeface& typeface);

  std::int32_t TimeOfDayMs() override;
  bool KeyDown(Key key) override;
  render::Point CursorPos() override;
  void FormShown(Form& form) override;
  void FormHidden(Form& form) override;
  void Terminate() override;
  std::optional<render::PixelTarget> PresentationBuffer(Form& form) override {
    return inner_.PresentationBuffer(form);
  }
  void Present(Form& form, const render::FrameSurface& surface) override;
  std::unique_ptr<MediaPlayer> OpenMediaPlayer(const std::string& fileName,
                                               SoundRole role) override {
    return inner_.OpenMediaPlayer(fileName, role);
  }
  void SetVolume(SoundRole role, int percent) override { inner_.SetVolume(role, percent); }
  void PauseSound(bool paused) override { inner_.PauseSound(paused); }
  void ReportError(std::string_view message) override;
  std::optional<RunStanding> RunEnded(const RunSummary& run) override;

 private:
  // The journal's events, as the wrapped host takes them. A member, not a second base of the
  // replay host: a call through a second base goes through a thunk that adjusts `this`, and
  // gcc 12 at -O3 turned a devirtualised call of Take through that thunk, which returns the
  // step, into a copy of bytes of the replay host.
  class Driver final : public EventDriver {
   public:
    explicit Driver(ReplayHost& replay) : replay_(replay) {}
    void Attached(Dispatcher& dispatcher) override { replay_.dispatcher_ = &dispatcher; }
    Step Take() override { return replay_.Take(); }
    void Delivered() override { replay_.Delivered(); }

   private:
    ReplayHost& replay_;
  };

  EventDriver::Step Take();
  void Delivered();
  bool Replaying() const { return !handedOver_; }
  void ReportCheckpoints() const;

  DrivenHost& inner_;
  ReplaySource source_;
  ReplayOptions options_;
  Dispatcher* dispatcher_ = nullptr;
  bool handedOver_ = false;
  bool terminated_ = false;
  std::string otherBuild_;  // the build that recorded the journal, when it is not this one
  ScreenStack screens_;
  std::int32_t frames_ = 0;  // play frames presented
  Driver driver_{*this};
};

}  // namespace talvek::platform::journal
