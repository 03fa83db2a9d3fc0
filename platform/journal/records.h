#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/keys.h"

namespace talvek::platform::journal {

// One entry of a journal: an event the platform handed the game, the answer to one of the
// game's questions, or a change of screen, in the order they happened.
struct Record {
  enum class Type : std::uint8_t {
    Event,      // `event`, handed to the game `timeUs` microseconds after the run began
    TimeOfDay,  // the answer `value` to TimeOfDayMs
    Cursor,     // the answer (`x`, `y`) to CursorPos
    Key,        // the answer `down` to KeyDown(`key`)
    Shown,      // the game showed form number `form`
    Hidden,     // the game hid form number `form`
    End,        // the run ended normally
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

// Parses a whole record stream. Throws std::runtime_error saying what is wrong and at which
// byte: a record cut short, or a byte that starts no record.
std::vector<Record> DecodeRecords(const std::vector<std::uint8_t>& stream);

}  // namespace talvek::platform::journal
