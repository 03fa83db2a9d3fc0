#include "platform/journal/recording_host.h"

#include <algorithm>

#include "platform/dispatcher.h"
#include "platform/journal/frame_hash.h"

namespace talvek::platform::journal {

RecordingHost::RecordingHost(Host& inner, JournalWriter& writer) : inner_(inner), writer_(writer) {}

void RecordingHost::Record(const GameEvent& event) {
  const std::int64_t us = nowUs_ ? nowUs_()
                                 : std::chrono::duration_cast<std::chrono::microseconds>(
                                       std::chrono::steady_clock::now() - start_)
                                       .count();
  // An event delivered while the game shows or hides a form (the play screens' client sizes)
  // belongs to the handler that runs; any other starts a handler of its own, and the one
  // before is whole. Only whole handlers are committed, so that a journal saved by a fatal
  // signal never ends inside one, and always replays to its end.
  if (formCalls_ == 0) writer_.Commit();
  writer_.Records().Event(event, us);
}

void RecordingHost::Observe(Dispatcher& dispatcher) {
  Forms(dispatcher.Forms());
  // The callback keeps a bare pointer to this host, which must therefore still exist whenever the
  // dispatcher delivers.
  dispatcher.OnDeliver = [this](const GameEvent& event) { Record(event); };
}

void RecordingHost::Finish() {
  writer_.Records().End();
  writer_.Flush();
}

// Compares addresses. A form not handed over through Forms gives -1, and showing or hiding it is
// passed on without a record.
int RecordingHost::IndexOf(const Form& form) const {
  const auto it = std::find(forms_.begin(), forms_.end(), &form);
  return it == forms_.end() ? -1 : static_cast<int>(it - forms_.begin());
}

std::int32_t RecordingHost::TimeOfDayMs() {
  const std::int32_t ms = inner_.TimeOfDayMs();
  writer_.Records().TimeOfDay(ms);
  return ms;
}

bool RecordingHost::KeyDown(Key key) {
  const bool down = inner_.KeyDown(key);
  writer_.Records().Key(key, down);
  return down;
}

render::Point RecordingHost::CursorPos() {
  const render::Point p = inner_.CursorPos();
  writer_.Records().Cursor(p.x, p.y);
  return p;
}

void RecordingHost::FormShown(Form& form) {
  if (const int i = IndexOf(form); i >= 0) writer_.Records().Shown(i);
  if (form.Kind() == FormKind::Screen) screens_.Shown(form);
  ++formCalls_;
  inner_.FormShown(form);
  --formCalls_;
}

void RecordingHost::FormHidden(Form& form) {
  if (const int i = IndexOf(form); i >= 0) writer_.Records().Hidden(i);
  if (form.Kind() == FormKind::Screen) screens_.Hidden(form);
  ++formCalls_;
  inner_.FormHidden(form);
  --formCalls_;
}

void RecordingHost::Present(Form& form, const render::FrameSurface& surface) {
  if (form.Kind() == FormKind::Screen && &form == screens_.Top() &&
      ++frames_ % kCheckpointEvery == 0)
    writer_.Records().Checkpoint(frames_, FrameHash(surface));
  inner_.Present(form, surface);
}

std::optional<RunStanding> RecordingHost::RunEnded(const RunSummary& run) {
  const std::optional<RunStanding> standing = inner_.RunEnded(run);
  if (standing) writer_.Records().Standing(*standing);
  return standing;
}

void RecordingHost::ReportError(std::string_view message) {
  // Otherwise the failed handler's records would still wait in the encoder when the journal is
  // saved below.
  writer_.Commit();
  inner_.ReportError(message);
  if (crash_) {
    const std::string saved = crash_->SaveAfterFailure();
    if (!saved.empty()) inner_.ReportError(saved);
  }
}

}  // namespace talvek::platform::journal
