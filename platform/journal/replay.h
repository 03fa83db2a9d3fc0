#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dispatcher.h"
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

  JournalReader reader_;
  const Record* due_ = nullptr;
  bool peeked_ = false;
  Record taken_;  // the record taken last
  std::size_t takenCount_ = 0;
};

// A host with no window and no sound that plays a journal: the game runs exactly as it did
// when the journal was recorded, and the frames it would have shown are hashed.
class HeadlessReplayHost final : public Host {
 public:
  // hashes: where to print the frame hashes, or nullptr. fast: as fast as the machine goes,
  // rather than each event at its recorded time.
  HeadlessReplayHost(const Journal& journal, std::FILE* hashes, bool fast = true);

  // Plays the journal over the forms, given in creation order with the main form first.
  // Returns at the end of the run, or at the end of a journal saved before its run ended
  // (saying so on standard error); throws ReplayError when the replay goes astray.
  void Run(const std::vector<Form*>& forms);

  std::uint64_t FramesPresented() const { return printer_.Frames(); }

  std::int32_t TimeOfDayMs() override { return source_.TimeOfDay(); }
  bool KeyDown(Key key) override { return source_.KeyDown(key); }
  render::Point CursorPos() override { return source_.Cursor(); }
  void FormShown(Form& form) override;
  void FormHidden(Form& form) override;
  void Terminate() override { running_ = false; }
  void Present(Form& form, const render::FrameSurface& surface) override;
  std::unique_ptr<MediaPlayer> OpenMediaPlayer(const std::string& fileName,
                                               SoundRole role) override;
  void SetVolume(SoundRole, int) override {}
  void PauseSound(bool) override {}
  void ReportError(std::string_view message) override;

 private:
  void DeliverClientSizes();

  ReplaySource source_;
  std::unique_ptr<Dispatcher> dispatcher_;
  ScreenStack screens_;
  FrameHashPrinter printer_;
  bool printHashes_;
  bool fast_;
  bool running_ = false;
};

}  // namespace talvek::platform::journal
