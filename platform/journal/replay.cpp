/*
 * Plays a recorded run again by giving the game the journal's events and answering its questions
 * from the records instead of from the real host. ReplaySource looks one record ahead and compares
 * it with what the game does; ReplayHost routes the calls there while it is replaying and to the
 * inner host otherwise. The game must ask for the same things in the same order as before. The
 * first difference is kept: questions then get neutral answers until the handler returns, and only
 * then is ReplayError thrown.
 */
#include "platform/journal/replay.h"

#include <cstdio>

namespace talvek::platform::journal {

namespace {

// Names the record that a handler left unasked for, in NextEvent's message. Events and the end
// record never get here, as NextEvent accepts both.
const char* KindName(Record::Type type) {
  switch (type) {
    case Record::Type::TimeOfDay:
      return "the time of day";
    case Record::Type::Key:
      return "a key state";
    case Record::Type::Cursor:
      return "the cursor position";
    case Record::Type::Shown:
      return "showing a window";
    case Record::Type::Hidden:
      return "hiding a window";
    case Record::Type::Checkpoint:
      return "a frame's checkpoint";
    case Record::Type::Standing:
      return "where a run stands";
    default:
      return "something else";
  }
}

constexpr const char* kSavedBeforeTheEnd =
    "the replay has reached the end of its journal, which was saved before its run ended";
constexpr const char* kYoursFromHere =
    "the replay has reached the end of its journal: the game is yours from here";

}  // namespace

ReplaySource::ReplaySource(const Journal& journal)
    : reader_(journal.path, journal.header.gameVersion) {}

// The record that comes next, without using it up: repeated calls return the same one until Take.
// A null, for the end of the journal or a failed read, is remembered as well, so the reader is not
// asked again.
const Record* ReplaySource::Due() {
  if (peeked_) return due_;
  peeked_ = true;
  try {
    due_ = reader_.Next();
  } catch (const std::runtime_error& e) {
    // The file changed since it was checked; the replay cannot go on.
    due_ = nullptr;
    if (!Failed()) failure_ = e.what();
  }
  return due_;
}

// Needs a record from Due. It is copied, because callers go on using it after the look-ahead is
// released, and Difference may still have to describe it.
void ReplaySource::Take() {
  taken_ = *due_;
  peeked_ = false;
  ++takenCount_;
}

std::string ReplaySource::Difference(const std::string& gameDid, bool taken) {
  // Messages count records from 1. After five records taken, a fault in the one just taken is
  // reported at record 5, and one in the record still waiting at record 6.
  const std::size_t at = taken && takenCount_ > 0 ? takenCount_ - 1 : takenCount_;
  std::string recorded = "the journal ends there";
  // Stands in when no record is due: the message then names the byte of the last record taken.
  std::size_t offset = taken_.offset;
  const Record* due = taken ? &taken_ : Due();
  if (due) {
    recorded = "the journal holds " + due->Describe();
    offset = due->offset;
  }
  return "the replay went another way than the recorded run at record " + std::to_string(at + 1) +
         " (byte " + std::to_string(offset) + "): " + gameDid + ", but " + recorded;
}

// Throws the first difference found, whatever is passed in, since later ones tend to follow from
// it. Once the source has failed, an empty text is enough to throw the stored message.
void ReplaySource::Diverged(const std::string& gameDid, bool taken) {
  if (!Failed()) failure_ = Difference(gameDid, taken);
  throw ReplayError(failure_);
}

// Notes the difference without throwing, for use while the game is inside a handler.
// ReplayHost::Delivered throws it afterwards.
void ReplaySource::Fail(const std::string& gameDid) {
  if (!Failed()) failure_ = Difference(gameDid, false);
}

// Null means that the source has failed, now or earlier, and the caller returns a neutral answer.
// The record is not taken yet, so the caller can still compare its details and have Fail describe
// it.
const Record* ReplaySource::Expect(Record::Type type, const std::string& gameDid) {
  if (Failed()) return nullptr;
  const Record* r = Due();
  if (!r || r->type != type) {
    Fail(gameDid);
    return nullptr;
  }
  return r;
}

std::int32_t ReplaySource::TimeOfDay() {
  const Record* r = Expect(Record::Type::TimeOfDay, "the game asked for the time of day");
  if (!r) return 0;
  Take();
  return taken_.value;
}

bool ReplaySource::KeyDown(Key key) {
  // A record made only for its description, so that the question is worded just as the journal's
  // own key records are.
  Record probe;
  probe.type = Record::Type::Key;
  probe.key = key;
  const std::string asked = "the game asked for " + probe.Describe();
  const Record* r = Expect(Record::Type::Key, asked);
  if (!r) return false;
  // A question about another key is a difference even though the type fits: the recorded state
  // says nothing about this key.
  if (r->key != key) {
    Fail(asked);
    return false;
  }
  Take();
  return taken_.down;
}

render::Point ReplaySource::Cursor() {
  const Record* r = Expect(Record::Type::Cursor, "the game asked for the cursor position");
  if (!r) return {};
  Take();
  return {taken_.x, taken_.y};
}

void ReplaySource::Shown(int form) {
  const std::string did = "the game showed form " + std::to_string(form + 1);
  const Record* r = Expect(Record::Type::Shown, did);
  if (!r) return;
  if (r->form != form) return Fail(did);
  Take();
}

void ReplaySource::Hidden(int form) {
  const std::string did = "the game hid form " + std::to_string(form + 1);
  const Record* r = Expect(Record::Type::Hidden, did);
  if (!r) return;
  if (r->form != form) return Fail(did);
  Take();
}

void ReplaySource::Checkpoint(std::int32_t frame, std::uint64_t hash) {
  const std::string did = "the game showed frame " + std::to_string(frame);
  const Record* r = Expect(Record::Type::Checkpoint, did);
  if (!r) return;
  // A checkpoint of another frame means that the two runs are out of step, which ends the replay.
  // A different hash only means that the frame looks different, and the replay goes on.
  if (r->value != frame) return Fail(did);
  ++checkpoints_;
  // Only the first differing frame is kept. Zero can mean none, because ReplayHost::Present checks
  // frames 100, 200 and so on, never frame 0.
  if (r->hash != hash && firstDifferent_ == 0) firstDifferent_ = frame;
  Take();
}

// A missing record is no difference here, since RecordingHost writes one only when there was a
// standing. The record that is due stays in place for whoever asks next.
std::optional<RunStanding> ReplaySource::Standing() {
  if (Failed()) return std::nullopt;
  const Record* r = Due();
  if (!r || r->type != Record::Type::Standing) return std::nullopt;
  Take();
  return RunStanding{taken_.value, taken_.x, taken_.y};
}

// Called between handlers, when the next record must be an event or the end. A null return means
// that the run ended normally; running out of records without an end record throws.
const Record* ReplaySource::NextEvent() {
  if (Failed()) Diverged("");
  const Record* r = Due();
  // Asked a second time because Due itself can fail while reading the file.
  if (Failed()) Diverged("");
  if (!r) {
    throw ReplayError(
        "the journal ends before the end of the run (it was saved when the game failed, or "
        "cut short)");
  }
  // An answer still waiting here means that the recorded handler asked for more than this one did,
  // for example one more key state.
  if (r->type != Record::Type::End && r->type != Record::Type::Event) {
    Diverged(std::string("the game finished its handler without asking for ") + KindName(r->type));
  }
  Take();
  return taken_.type == Record::Type::End ? nullptr : &taken_;
}

// Takes the next record only if it is a client size event, and leaves anything else for NextEvent
// or the game's next question.
const Record* ReplaySource::NextClientSize() {
  if (Failed()) return nullptr;
  const Record* r = Due();
  if (!r || r->type != Record::Type::Event || r->event.kind != GameEvent::Kind::ClientSize)
    return nullptr;
  Take();
  return &taken_;
}

void ReplaySource::CheckTaken(const GameEvent& e, const std::vector<Form*>& forms) {
  // Must come first: Diverged throws, so the timer check below never indexes past the forms. Both
  // pass true, because NextEvent has already taken the event.
  if (e.form >= forms.size()) Diverged("the game has no such form", true);
  if (e.kind == GameEvent::Kind::Timer && !forms[e.form]->Timer1.Enabled())
    Diverged("the timer of form " + std::to_string(e.form + 1) + " is stopped", true);
}

ReplayHost::ReplayHost(DrivenHost& inner, const Journal& journal, ReplayOptions options)
    : inner_(inner), source_(journal), options_(options) {
  // A journal of no records was saved before the first handler ran: the run ended before it
  // began, so nothing the game asks can be answered from it, and it is over (or handed over)
  // before the main form shows.
  handedOver_ = journal.recordCount == 0;
  // Left empty when the builds match, and so also serves as the flag for another build in the
  // messages below.
  if (journal.header.buildId != ThisBuildId()) otherBuild_ = Printable(journal.header.buildId);
}

void ReplayHost::Present(Form& form, const render::FrameSurface& surface) {
  // Counts as RecordingHost::Present does, only frames of the topmost screen, so that frame
  // numbers agree with the journal. The increment comes last in the condition: a frame that fails
  // an earlier test is not counted.
  if (Replaying() && form.Kind() == FormKind::Screen && &form == screens_.Top() &&
      ++frames_ % kCheckpointEvery == 0) {
    // Compared with the value after the check, so that the warning appears once, at the first
    // differing frame, and not at each one after it.
    const std::int32_t before = source_.FirstDifferentFrame();
    source_.Checkpoint(frames_, FrameHash(surface));
    if (before == 0 && source_.FirstDifferentFrame() != 0 && !options_.quiet) {
      std::fprintf(stderr,
                   "talvek: warning: frame %d is drawn otherwise than in the recorded run%s%s%s\n",
                   frames_, otherBuild_.empty() ? "" : " (recorded by another build, ",
                   otherBuild_.c_str(), otherBuild_.empty() ? "" : ")");
    }
  }
  inner_.Present(form, surface);
}

// Another build that draws every checkpoint alike plays the same game: worth a note.
void ReplayHost::ReportCheckpoints() const {
  if (options_.quiet || otherBuild_.empty() || source_.FirstDifferentFrame() != 0) return;
  std::fprintf(stderr,
               "talvek: note: the journal was recorded by another build (%s); its %d "
               "checkpoints so far are equal\n",
               otherBuild_.c_str(), source_.CheckpointsMet());
}

std::int32_t ReplayHost::TimeOfDayMs() {
  return Replaying() ? source_.TimeOfDay() : inner_.TimeOfDayMs();
}

std::optional<RunStanding> ReplayHost::RunEnded(const RunSummary& run) {
  return Replaying() ? source_.Standing() : inner_.RunEnded(run);
}

bool ReplayHost::KeyDown(Key key) {
  return Replaying() ? source_.KeyDown(key) : inner_.KeyDown(key);
}

render::Point ReplayHost::CursorPos() {
  return Replaying() ? source_.Cursor() : inner_.CursorPos();
}

void ReplayHost::FormShown(Form& form) {
  if (form.Kind() == FormKind::Screen) screens_.Shown(form);
  // Checked before the inner host is called, as the recorder writes this record before its own
  // inner call. The client sizes recorded during that call therefore come next in the journal.
  if (Replaying()) source_.Shown(dispatcher_->IndexOf(form));
  inner_.FormShown(form);
  if (!Replaying() || form.Kind() != FormKind::Screen) return;
  // The client sizes the recorded run's play screens were laid out with when this one was
  // shown; the window here may have another, and the frame is cut or left black around.
  while (const Record* r = source_.NextClientSize()) dispatcher_->Deliver(r->event);
}

void ReplayHost::FormHidden(Form& form) {
  if (form.Kind() == FormKind::Screen) screens_.Hidden(form);
  if (Replaying()) source_.Hidden(dispatcher_->IndexOf(form));
  inner_.FormHidden(form);
}

void ReplayHost::Terminate() {
  // Remembered so that Run can tell an end the game asked for from one it did not.
  terminated_ = true;
  inner_.Terminate();
}

void ReplayHost::ReportError(std::string_view message) {
  // A replay that went astray fails its tick; the difference is the message that counts.
  if (Replaying() && source_.Failed()) return;
  inner_.ReportError(message);
}

EventDriver::Step ReplayHost::Take() {
  EventDriver::Step step;
  // Running out of records is settled before NextEvent, which would throw. It hands control over,
  // whether or not the options ask for play to go on; they only choose the message here.
  if (source_.AtEnd()) {
    ReportCheckpoints();
    if (!options_.quiet)
      std::fprintf(stderr, "talvek: %s\n", options_.handOver ? kYoursFromHere : kSavedBeforeTheEnd);
    handedOver_ = true;
    step.kind = EventDriver::Step::Kind::HandOver;
    return step;
  }
  const Record* r = source_.NextEvent();
  // The end record was reached, so the step goes back as it was constructed, with no event.
  if (!r) return step;
  source_.CheckTaken(r->event, dispatcher_->Forms());
  step.kind = EventDriver::Step::Kind::Event;
  step.event = r->event;
  // A fast replay gives every event the due time 0 in place of its recorded time.
  step.dueUs = options_.fast ? 0 : r->timeUs;
  return step;
}

// Called after an event has been handled: a difference that was only noted during the handler is
// thrown here, before another event is taken.
void ReplayHost::Delivered() {
  if (Replaying() && source_.Failed()) source_.Diverged("");
}

bool ReplayHost::Run(const std::vector<Form*>& forms, render::Typeface& typeface) {
  const bool ended = inner_.RunDriven(forms, typeface, driver_);
  // The driven loop ended on the journal's end record although the game never called Terminate, so
  // the recorded run stopped where this one would have gone on.
  if (ended && !handedOver_ && !terminated_) source_.Diverged("the game went on running");
  // After a handover Take has already reported the checkpoints, so the note is not repeated.
  if (!handedOver_) ReportCheckpoints();
  return ended;
}

}  // namespace talvek::platform::journal
