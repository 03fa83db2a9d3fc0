/*
 * Turns journal records into bytes and back again. The encoder appends a tag byte and the fields
 * of a record to its buffer; the decoder gathers pieces of the stream, tries one record at a time
 * and moves on only when that record is whole. Both sides carry the last event time and the last
 * time of day, because records store only the change from them, so a stream has to be decoded in
 * order from its first byte. The fields each encoder method writes and those DecodeOne reads must
 * change together.
 */
#include "platform/journal/records.h"

#include <stdexcept>

namespace talvek::platform::journal {

namespace {

// Tag bytes. A key answer packs the key and its state into the tag itself: it is the most
// frequent record (nine reads every battle tick).
constexpr std::uint8_t kEvent = 0x01;
constexpr std::uint8_t kTimeOfDay = 0x02;
constexpr std::uint8_t kCursor = 0x03;
constexpr std::uint8_t kShown = 0x04;
constexpr std::uint8_t kHidden = 0x05;
constexpr std::uint8_t kEnd = 0x06;
constexpr std::uint8_t kCheckpoint = 0x07;
constexpr std::uint8_t kStanding = 0x08;
constexpr std::uint8_t kKeyBase = 0x40;  // 0x40 | key << 1 | down
// Decoding accepts key tags only up to F5, so a key numbered after it could be encoded but would
// be refused as a byte that starts no record.
constexpr int kKeyCount = static_cast<int>(Key::F5) + 1;

const char* KeyName(Key key) {
  switch (key) {
    case Key::Left:
      return "cursor left";
    case Key::Right:
      return "cursor right";
    case Key::Up:
      return "cursor up";
    case Key::Down:
      return "cursor down";
    case Key::F1:
      return "F1";
    case Key::F2:
      return "F2";
    case Key::F3:
      return "F3";
    case Key::F4:
      return "F4";
    case Key::F5:
      return "F5";
  }
  return "?";
}

// The bytes fed ran out inside a record: it is decoded again once more have come.
struct NeedMore {};

// Reads one record out of a buffer that begins at byte `base` of the stream. The start is kept
// apart from the moving position, so that an error names the byte where the record began, not the
// one where reading stopped.
class Decoder {
 public:
  Decoder(const std::vector<std::uint8_t>& s, std::size_t pos, std::size_t base)
      : s_(s), pos_(pos), base_(base), start_(pos) {}

  std::size_t Pos() const { return pos_; }
  std::size_t StreamPos() const { return base_ + pos_; }

  std::uint8_t Byte() {
    if (pos_ >= s_.size()) throw NeedMore{};
    return s_[pos_++];
  }
  // Seven bits a byte, lowest first, with the high bit set while more follow: 0xAC 0x02 gives 0x2C
  // + (2 << 7) = 300. Ten bytes are the most that are read; if the tenth still asks for more, the
  // record is damaged.
  std::uint64_t Unsigned() {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t b = Byte();
      v |= std::uint64_t{b & 0x7fu} << shift;
      if ((b & 0x80) == 0) return v;
    }
    Damaged("a number that does not end");
  }
  // Undoes the encoder's folding of the sign into the lowest bit: 4 gives 2, and 3 gives 1 ^ -1 =
  // -2.
  std::int64_t Signed() {
    const std::uint64_t u = Unsigned();
    return static_cast<std::int64_t>(u >> 1) ^ -static_cast<std::int64_t>(u & 1);
  }
  std::int32_t Int32() {
    const std::int64_t v = Signed();
    if (v < INT32_MIN || v > INT32_MAX) Damaged("a number out of range");
    return static_cast<std::int32_t>(v);
  }

  [[noreturn]] void Damaged(const std::string& what) const {
    throw std::runtime_error("is damaged: " + what + " in the record at byte " +
                             std::to_string(base_ + start_));
  }

 private:
  const std::vector<std::uint8_t>& s_;
  std::size_t pos_;
  std::size_t base_;
  std::size_t start_;
};

// The times of a stream so far, which each record continues.
struct Times {
  std::int64_t eventUs = 0;
  std::int32_t timeOfDay = 0;
};

void DecodeEvent(Decoder& d, Record& r, Times& times) {
  r.type = Record::Type::Event;
  const std::uint8_t kind = d.Byte();
  // Checked before the cast, so that the event never holds a kind outside the enumeration. The
  // form number is not checked here, since the forms are not known; ReplaySource::CheckTaken does
  // that.
  if (kind >= GameEvent::kKinds) d.Damaged("an unknown event kind");
  r.event.kind = static_cast<GameEvent::Kind>(kind);
  r.event.form = d.Byte();
  const std::int64_t gap = d.Signed();
  if (gap < 0) d.Damaged("a time before the event before it");
  if (gap > kLongestGapUs) d.Damaged("a wait of more than an hour between events");
  // Both are bounded, so the sum cannot overflow.
  if (times.eventUs + gap > kLatestEventUs) d.Damaged("a time too long after the start of the run");
  times.eventUs += gap;
  r.timeUs = times.eventUs;
  r.event.x = d.Int32();
  r.event.y = d.Int32();
  r.event.value = d.Int32();
  if (r.event.kind == GameEvent::Kind::TextInput) {
    const std::uint8_t n = d.Byte();
    // The length must stay below the size of the event's text array; a length equal to that size
    // is refused too.
    if (n >= r.event.text.size()) d.Damaged("a text too long");
    std::string text;
    for (int i = 0; i < n; ++i) text.push_back(static_cast<char>(d.Byte()));
    r.event.SetText(text);
  }
}

// One record from where the decoder stands; throws NeedMore when its bytes have not all come.
Record DecodeOne(Decoder& d, Times& times) {
  Record r;
  r.offset = d.StreamPos();
  const std::uint8_t tag = d.Byte();
  // Key tags are a range, not single values, so they are sorted out before the switch: 0x45 is
  // 0x40 + 5, which gives key number 5 >> 1 = 2, held down.
  if (tag >= kKeyBase && tag < kKeyBase + 2 * kKeyCount) {
    r.type = Record::Type::Key;
    r.key = static_cast<Key>((tag - kKeyBase) >> 1);
    r.down = (tag & 1) != 0;
    return r;
  }
  switch (tag) {
    case kEvent:
      DecodeEvent(d, r, times);
      break;
    case kTimeOfDay: {
      r.type = Record::Type::TimeOfDay;
      // The change may be negative: a clock that goes from 86399990 back to 10 is stored as
      // -86399980.
      const std::int64_t change = d.Signed();
      // A change beyond the range of a time of day is damage, and would overflow the sum.
      if (change < -std::int64_t{UINT32_MAX} || change > std::int64_t{UINT32_MAX})
        d.Damaged("a number out of range");
      // Added in 64 bits and checked before it is narrowed, so that a damaged change cannot wrap
      // round into a plausible time.
      const std::int64_t v = std::int64_t{times.timeOfDay} + change;
      if (v < INT32_MIN || v > INT32_MAX) d.Damaged("a number out of range");
      times.timeOfDay = static_cast<std::int32_t>(v);
      r.value = times.timeOfDay;
      break;
    }
    case kCursor:
      r.type = Record::Type::Cursor;
      r.x = d.Int32();
      r.y = d.Int32();
      break;
    case kShown:
    case kHidden:
      r.type = tag == kShown ? Record::Type::Shown : Record::Type::Hidden;
      r.form = d.Byte();
      break;
    case kEnd:
      r.type = Record::Type::End;
      break;
    case kCheckpoint:
      r.type = Record::Type::Checkpoint;
      r.value = d.Int32();
      // The hash has a fixed width of eight bytes, lowest first, since a value that uses all its
      // bits would take up to ten as a variable-length number.
      for (int i = 0; i < 8; ++i) r.hash |= std::uint64_t{d.Byte()} << (8 * i);
      break;
    case kStanding:
      r.type = Record::Type::Standing;
      r.value = d.Int32();
      r.x = d.Int32();
      r.y = d.Int32();
      // The rank may be zero or equal to the number of runs kept, but not above it: rank 3 of 2 is
      // damage.
      if (r.value < 0 || r.x < r.value) d.Damaged("a rank outside the runs kept");
      break;
    default:
      d.Damaged("a byte that starts no record");
  }
  return r;
}

}  // namespace

// Forms are counted from 1 in messages, so form index 0 reads as form 1. ReplaySource puts these
// words into its own messages, after "the journal holds" or "the game asked for".
std::string Record::Describe() const {
  switch (type) {
    case Type::Event:
      return "an event (kind " + std::to_string(static_cast<int>(event.kind)) + ") for form " +
             std::to_string(event.form + 1);
    case Type::TimeOfDay:
      return "the time of day";
    case Type::Cursor:
      return "the cursor position";
    case Type::Key:
      return std::string("the key state of ") + KeyName(key);
    case Type::Shown:
      return "showing form " + std::to_string(form + 1);
    case Type::Hidden:
      return "hiding form " + std::to_string(form + 1);
    case Type::End:
      return "the end of the run";
    case Type::Checkpoint:
      return "the checkpoint of frame " + std::to_string(value);
    case Type::Standing:
      return "where a run stands among the best";
  }
  return "?";
}

// A fresh RecordDecoder starts with both times at zero, so a new stream must too; otherwise its
// first event would be stored as a change from the stream before.
void RecordEncoder::Reset() {
  bytes_.clear();
  lastEventUs_ = 0;
  lastTimeOfDay_ = 0;
}

// The narrowing keeps the low seven bits with the high bit set: 300 is 0x12C and writes 0xAC, then
// 0x02. Zero still writes one byte.
void RecordEncoder::Unsigned(std::uint64_t v) {
  while (v >= 0x80) {
    bytes_.push_back(static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  bytes_.push_back(static_cast<std::uint8_t>(v));
}

// Keeps small negative numbers short by alternating the signs: 0, -1, 1, -2 become 0, 1, 2, 3.
// Without this, -1 would take ten bytes. The left shift is done unsigned, so that it cannot
// overflow.
void RecordEncoder::Signed(std::int64_t v) {
  Unsigned((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
}

void RecordEncoder::Event(const GameEvent& event, std::int64_t timeUs) {
  bytes_.push_back(kEvent);
  bytes_.push_back(static_cast<std::uint8_t>(event.kind));
  bytes_.push_back(event.form);
  // The times passed in must not go backwards, and may not be more than kLongestGapUs apart: such
  // a difference is written all the same, but the decoder refuses it.
  Signed(timeUs - lastEventUs_);
  lastEventUs_ = timeUs;
  Signed(event.x);
  Signed(event.y);
  Signed(event.value);
  if (event.kind == GameEvent::Kind::TextInput) {
    const std::string_view text = event.Text();
    bytes_.push_back(static_cast<std::uint8_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
  }
}

void RecordEncoder::TimeOfDay(std::int32_t ms) {
  bytes_.push_back(kTimeOfDay);
  // Widened before subtracting, because two 32-bit times can differ by more than 32 bits signed
  // can hold.
  Signed(std::int64_t{ms} - lastTimeOfDay_);
  lastTimeOfDay_ = ms;
}

void RecordEncoder::Cursor(std::int32_t x, std::int32_t y) {
  bytes_.push_back(kCursor);
  Signed(x);
  Signed(y);
}

void RecordEncoder::Key(platform::Key key, bool down) {
  // Key number 2 held down becomes 0x40 | 4 | 1 = 0x45, and released 0x44.
  bytes_.push_back(
      static_cast<std::uint8_t>(kKeyBase | static_cast<int>(key) << 1 | (down ? 1 : 0)));
}

void RecordEncoder::Shown(int form) {
  bytes_.push_back(kShown);
  bytes_.push_back(static_cast<std::uint8_t>(form));
}

void RecordEncoder::Hidden(int form) {
  bytes_.push_back(kHidden);
  bytes_.push_back(static_cast<std::uint8_t>(form));
}

void RecordEncoder::End() {
  bytes_.push_back(kEnd);
}

void RecordEncoder::Checkpoint(std::int32_t frame, std::uint64_t hash) {
  bytes_.push_back(kCheckpoint);
  Signed(frame);
  for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<std::uint8_t>(hash >> (8 * i)));
}

void RecordEncoder::Standing(const RunStanding& standing) {
  bytes_.push_back(kStanding);
  Signed(standing.rank);
  Signed(standing.kept);
  Signed(standing.best);
}

void RecordDecoder::Feed(const std::uint8_t* bytes, std::size_t n) {
  // What is decoded is dropped once it is most of the buffer, so the buffer stays about as
  // large as one piece fed.
  if (pos_ > 0 && pos_ * 2 >= buffer_.size()) {
    // With 60 of 100 bytes decoded, the 40 left move to the front, base_ grows by 60 and pos_
    // becomes 0. The sum base_ + pos_, the place in the stream, stays the same.
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(pos_));
    base_ += pos_;
    pos_ = 0;
  }
  buffer_.insert(buffer_.end(), bytes, bytes + n);
}

// Works on copies of the position and the times and stores them only after a whole record. A
// record cut off in the middle therefore leaves no trace and is read again from its tag after the
// next Feed; a damaged one throws again at each call.
std::optional<Record> RecordDecoder::Next() {
  if (pos_ >= buffer_.size()) return std::nullopt;
  Decoder d(buffer_, pos_, base_);
  // Reached only when bytes are left, so a stream that stops right after its end record simply
  // yields no more records.
  if (ended_) d.Damaged("a record after the end of the run");
  Times times{eventUs_, timeOfDay_};
  try {
    Record r = DecodeOne(d, times);
    pos_ = d.Pos();
    eventUs_ = times.eventUs;
    timeOfDay_ = times.timeOfDay;
    ended_ = r.type == Record::Type::End;
    return r;
  } catch (const NeedMore&) {
    return std::nullopt;
  }
}

std::vector<Record> DecodeRecords(const std::vector<std::uint8_t>& stream) {
  RecordDecoder decoder;
  decoder.Feed(stream.data(), stream.size());
  std::vector<Record> records;
  while (std::optional<Record> r = decoder.Next()) records.push_back(*r);
  // Bytes left over once Next has no more to give belong to an unfinished record. A stream without
  // an end record is accepted as long as its last record is whole.
  if (decoder.Partial()) {
    throw std::runtime_error("is cut short: the record at byte " +
                             std::to_string(decoder.Offset()) + " is incomplete");
  }
  return records;
}

}  // namespace talvek::platform::journal
