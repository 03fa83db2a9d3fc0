#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/keys.h"
#include "platform/run_summary.h"

namespace talvek::platform::journal {

// One entry of a journal: an event the platform handed the game, the answer to one of the
// game's questions, or a change of screen, in the order they happened.
struct Record {
  enum class Type : std::uint8_t {
    Event,       // `event`, handed to the game `timeUs` microseconds after the run began
    TimeOfDay,   // the answer `value` to TimeOfDayMs
    Cursor,      // the answer (`x`, `y`) to CursorPos
    Key,         // the answer `down` to KeyDown(`key`)
    Shown,       // the game showed form number `form`
    Hidden,      // the game hid form number `form`
    End,         // the run ended normally
    Checkpoint,  // the frame hash `hash` of play frame number `value` (every kCheckpointEvery)
    Standing,    // the answer to RunEnded: rank `value` of `x` kept runs, the best score `y`
  };

  Type type = Type::End;
  GameEvent event;
  std::int64_t timeUs = 0;
  std::int32_t value = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  Key key = Key::Left;
  bool down = false;
  int form = 0;
  std::uint64_t hash = 0;
  std::size_t offset = 0;  // where the record starts in the record stream, for messages

  // "the time of day", "the key state of F1", "a Timer event of form 4", ...
  std::string Describe() const;
};

// Writes records compactly into a byte buffer: a tag byte, then small numbers as
// variable-length integers. Times are stored as differences from the previous one.
class RecordEncoder {
 public:
  RecordEncoder() { bytes_.reserve(4096); }
  // Clears the buffer and forgets the previous times, for a new stream.
  void Reset();
  void Event(const GameEvent& event, std::int64_t timeUs);
  void TimeOfDay(std::int32_t ms);
  void Cursor(std::int32_t x, std::int32_t y);
  void Key(Key key, bool down);
  void Shown(int form);
  void Hidden(int form);
  void End();
  void Checkpoint(std::int32_t frame, std::uint64_t hash);
  void Standing(const RunStanding& standing);

  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  // Forgets the bytes written but keeps the times (and the buffer's storage), so that the
  // next bytes continue the stream.
  void ClearBytes() { bytes_.clear(); }

 private:
  void Unsigned(std::uint64_t v);
  void Signed(std::int64_t v);

  std::vector<std::uint8_t> bytes_;
  std::int64_t lastEventUs_ = 0;
  std::int32_t lastTimeOfDay_ = 0;
};

// How often the play frames' hashes are kept in the journal, so that a replay that draws
// otherwise is noticed.
inline constexpr int kCheckpointEvery = 100;

// The longest wait between two events a journal may hold, and the latest time of an event:
// a run is recorded on the monotonic clock, so a longer wait is damage, and a replay that
// keeps the recorded pace never sleeps longer than this on a file's word.
inline constexpr std::int64_t kLongestGapUs = 3'600'000'000;                // an hour
inline constexpr std::int64_t kLatestEventUs = 100LL * 24 * kLongestGapUs;  // 100 days

// Decodes a record stream as its bytes arrive, so that a stream is never held whole: Feed
// appends bytes, Next returns the records they complete. Throws std::runtime_error saying what
// is wrong and at which byte of the stream: a byte that starts no record, a number out of
// range, a wait longer than kLongestGapUs or a time past kLatestEventUs.
class RecordDecoder {
 public:
  void Feed(const std::uint8_t* bytes, std::size_t n);
  // The next complete record, or none when the bytes fed so far end before one does.
  std::optional<Record> Next();
  // Whether the bytes fed so far end inside a record.
  bool Partial() const { return pos_ < buffer_.size(); }
  // The stream's byte where the record left incomplete starts.
  std::size_t Offset() const { return base_ + pos_; }

 private:
  std::vector<std::uint8_t> buffer_;
  std::size_t pos_ = 0;   // the first byte not yet decoded
  std::size_t base_ = 0;  // where buffer_ starts in the stream
  std::int64_t eventUs_ = 0;
  std::int32_t timeOfDay_ = 0;
  bool ended_ = false;
};

// Parses a whole record stream; a stream that ends inside a record is cut short.
std::vector<Record> DecodeRecords(const std::vector<std::uint8_t>& stream);

}  // namespace talvek::platform::journal
