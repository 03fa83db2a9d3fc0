#include "platform/journal/replay.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/widgets/dialog.h"

namespace talvek::platform::journal {

namespace {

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
    default:
      return "something else";
  }
}

class SilentPlayer final : public MediaPlayer {
 public:
  void Play() override {}
  void Stop() override {}
  void Rewind() override {}
};

}  // namespace

ReplaySource::ReplaySource(Journal journal) : journal_(std::move(journal)) {}

std::string ReplaySource::Difference(const std::string& gameDid, bool taken) const {
  const std::size_t at = taken && next_ > 0 ? next_ - 1 : next_;
  std::string recorded = "the journal ends there";
  std::size_t offset = 0;
  if (at < journal_.records.size()) {
    recorded = "the journal holds " + journal_.records[at].Describe();
    offset = journal_.records[at].offset;
  } else if (!journal_.records.empty()) {
    offset = journal_.records.back().offset;
  }
  return "the replay went another way than the recorded run at record " + std::to_string(at + 1) +
         " (byte " + std::to_string(offset) + "): " + gameDid + ", but " + recorded;
}

void ReplaySource::Diverged(const std::string& gameDid, bool taken) const {
  throw ReplayError(Failed() ? failure_ : Difference(gameDid, taken));
}

void ReplaySource::Fail(const std::string& gameDid) {
  if (!Failed()) failure_ = Difference(gameDid, false);
}

const Record* ReplaySource::Expect(Record::Type type, const std::string& gameDid) {
  if (Failed()) return nullptr;
  if (next_ >= journal_.records.size() || journal_.records[next_].type != type) {
    Fail(gameDid);
    return nullptr;
  }
  return &journal_.records[next_];
}

std::int32_t ReplaySource::TimeOfDay() {
  const Record* r = Expect(Record::Type::TimeOfDay, "the game asked for the time of day");
  if (!r) return 0;
  ++next_;
  return r->value;
}

bool ReplaySource::KeyDown(Key key) {
  Record probe;
  probe.type = Record::Type::Key;
  probe.key = key;
  const std::string asked = "the game asked for " + probe.Describe();
  const Record* r = Expect(Record::Type::Key, asked);
  if (!r) return false;
  if (r->key != key) {
    Fail(asked);
    return false;
  }
  ++next_;
  return r->down;
}

render::Point ReplaySource::Cursor() {
  const Record* r = Expect(Record::Type::Cursor, "the game asked for the cursor position");
  if (!r) return {};
  ++next_;
  return {r->x, r->y};
}

void ReplaySource::Shown(int form) {
  const std::string did = "the game showed form " + std::to_string(form + 1);
  const Record* r = Expect(Record::Type::Shown, did);
  if (!r) return;
  if (r->form != form) return Fail(did);
  ++next_;
}

void ReplaySource::Hidden(int form) {
  const std::string did = "the game hid form " + std::to_string(form + 1);
  const Record* r = Expect(Record::Type::Hidden, did);
  if (!r) return;
  if (r->form != form) return Fail(did);
  ++next_;
}

const Record* ReplaySource::NextEvent() {
  if (Failed()) Diverged("");
  if (next_ >= journal_.records.size()) {
    throw ReplayError(
        "the journal ends before the end of the run (it was saved when the game failed, or "
        "cut short)");
  }
  const Record& r = journal_.records[next_];
  if (r.type == Record::Type::End) {
    ++next_;
    return nullptr;
  }
  if (r.type != Record::Type::Event) {
    Diverged(std::string("the game finished its handler without asking for ") + KindName(r.type));
  }
  ++next_;
  return &r;
}

const Record* ReplaySource::NextClientSize() {
  if (Failed() || next_ >= journal_.records.size()) return nullptr;
  const Record& r = journal_.records[next_];
  if (r.type != Record::Type::Event || r.event.kind != GameEvent::Kind::ClientSize) return nullptr;
  ++next_;
  return &r;
}

void ReplaySource::CheckTaken(const GameEvent& e, const std::vector<Form*>& forms) const {
  if (e.form >= forms.size()) Diverged("the game has no such form", true);
  if (e.kind == GameEvent::Kind::Timer && !forms[e.form]->Timer1.Enabled())
    Diverged("the timer of form " + std::to_string(e.form + 1) + " is stopped", true);
}

HeadlessReplayHost::HeadlessReplayHost(Journal journal, std::FILE* hashes, bool fast)
    : source_(std::move(journal)),
      printer_(hashes ? hashes : stdout),
      printHashes_(hashes),
      fast_(fast) {}

void HeadlessReplayHost::DeliverClientSizes() {
  while (const Record* r = source_.NextClientSize()) dispatcher_->Deliver(r->event);
}

void HeadlessReplayHost::FormShown(Form& form) {
  source_.Shown(dispatcher_->IndexOf(form));
  if (form.Kind() != FormKind::Screen) return;
  screens_.Shown(form);
  // The live host lays the play screens out when the first of them is shown.
  DeliverClientSizes();
}

void HeadlessReplayHost::FormHidden(Form& form) {
  source_.Hidden(dispatcher_->IndexOf(form));
  if (form.Kind() == FormKind::Screen) screens_.Hidden(form);
}

void HeadlessReplayHost::Present(Form& form, const render::FrameSurface& surface) {
  if (form.Kind() != FormKind::Screen || &form != screens_.Top()) return;
  if (printHashes_) {
    printer_.Presented(form.Caption().c_str(), surface);
  } else {
    printer_.Counted();
  }
}

std::unique_ptr<MediaPlayer> HeadlessReplayHost::OpenMediaPlayer(const std::string&, SoundRole) {
  return std::make_unique<SilentPlayer>();
}

void HeadlessReplayHost::ReportError(std::string_view message) {
  // A replay that went astray fails its tick; the difference is the message that counts.
  if (source_.Failed()) return;
  std::fprintf(stderr, "talvek: %.*s\n", static_cast<int>(message.size()), message.data());
}

void HeadlessReplayHost::Run(const std::vector<Form*>& forms) {
  dispatcher_ = std::make_unique<Dispatcher>(forms);
  running_ = true;
  for (Form* f : forms)
    if (f->IsMainForm()) f->Show();
  const auto start = std::chrono::steady_clock::now();
  while (const Record* r = source_.NextEvent()) {
    if (!fast_) std::this_thread::sleep_until(start + std::chrono::microseconds(r->timeUs));
    source_.CheckTaken(r->event, forms);
    dispatcher_->Deliver(r->event);
  }
  if (running_) source_.Diverged("the game went on running");
}

}  // namespace talvek::platform::journal
