/*
 * Encodes records with RecordEncoder, decodes the bytes with DecodeRecords and compares the two,
 * then feeds the decoder spoiled streams. The encoder carries state between records: times go out
 * as changes from the time before, so a record's bytes depend on those ahead of it. Damaged
 * streams are mostly good encoder output that is then cut, overwritten or extended. The decoder
 * names the byte where the bad record starts, so those tests work out each record's offset
 * beforehand.
 */
#include "platform/journal/records.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace talvek::platform::journal {
namespace {

// Every kind of record, with the extremes of its numbers, comes back as it went in.
TEST(RecordsTest, EveryRecordRoundTrips) {
  RecordEncoder out;
  GameEvent text = GameEvent::Make(GameEvent::Kind::TextInput, 0, 0, 0, 0);
  text.SetText("h\xc3\xa9");
  out.Event(GameEvent::Make(GameEvent::Kind::Timer, 3, 0, 0, 0), 30'000);
  out.Event(GameEvent::Make(GameEvent::Kind::Click, 3, INT32_MIN, INT32_MAX, -1), 30'017);
  // This wait is exactly kLongestGapUs, the longest the decoder accepts.
  out.Event(text, 30'017 + kLongestGapUs);
  out.TimeOfDay(86'399'999);
  // From the last millisecond of the day back to midnight, a change of -86,399,999: a time of day
  // may fall, while an event's time may not.
  out.TimeOfDay(0);
  out.Cursor(-5, 1080);
  out.Key(Key::Left, true);
  out.Key(Key::F5, false);
  out.Shown(3);
  out.Hidden(1);
  out.Standing({3, 10, INT32_MAX});
  out.End();

  const std::vector<Record> in = DecodeRecords(out.Bytes());
  // An ASSERT, because the lines below index up to in[11] and would read past the end of a shorter
  // result.
  ASSERT_EQ(in.size(), 12u);
  EXPECT_EQ(in[0].type, Record::Type::Event);
  EXPECT_EQ(in[0].event.kind, GameEvent::Kind::Timer);
  EXPECT_EQ(in[0].event.form, 3);
  EXPECT_EQ(in[0].timeUs, 30'000);
  EXPECT_EQ(in[1].timeUs, 30'017);
  EXPECT_EQ(in[1].event.x, INT32_MIN);
  EXPECT_EQ(in[1].event.y, INT32_MAX);
  EXPECT_EQ(in[1].event.value, -1);
  EXPECT_EQ(in[2].timeUs, 30'017 + kLongestGapUs);
  EXPECT_EQ(in[2].event.Text(), "h\xc3\xa9");
  EXPECT_EQ(in[3].value, 86'399'999);
  EXPECT_EQ(in[4].value, 0);
  EXPECT_EQ(in[5].type, Record::Type::Cursor);
  EXPECT_EQ(in[5].x, -5);
  EXPECT_EQ(in[5].y, 1080);
  EXPECT_EQ(in[6].key, Key::Left);
  EXPECT_TRUE(in[6].down);
  EXPECT_EQ(in[7].key, Key::F5);
  EXPECT_FALSE(in[7].down);
  EXPECT_EQ(in[8].type, Record::Type::Shown);
  EXPECT_EQ(in[8].form, 3);
  EXPECT_EQ(in[9].type, Record::Type::Hidden);
  EXPECT_EQ(in[10].type, Record::Type::Standing);
  // A standing comes back in the general fields: its three numbers are in value, x and y, in the
  // order Standing took them.
  EXPECT_EQ(in[10].value, 3);
  EXPECT_EQ(in[10].x, 10);
  EXPECT_EQ(in[10].y, INT32_MAX);
  EXPECT_EQ(in[11].type, Record::Type::End);
  EXPECT_EQ(in[0].offset, 0u);
  EXPECT_LT(in[0].offset, in[1].offset);
}

// A battle tick's records (an event, the time, nine key reads) take a few bytes.
TEST(RecordsTest, ATickIsAFewBytes) {
  RecordEncoder out;
  out.Event(GameEvent::Make(GameEvent::Kind::Timer, 3, 0, 0, 0), 0);
  // Drops the first event's bytes, so that the size below is that of one tick.
  out.ClearBytes();
  out.Event(GameEvent::Make(GameEvent::Kind::Timer, 3, 0, 0, 0), 30'000);
  // The encoder's first time of day costs its full size, not that of a small change: 45,000,030
  // doubles to 90,000,060 in zigzag form, which needs 27 bits and so four bytes of seven.
  out.TimeOfDay(45'000'030);
  for (int k = 0; k < 9; ++k) out.Key(static_cast<Key>(k), false);
  // Key reads of two bytes each would break this bound: nine take 18, the time of day five with
  // its tag, and the one byte left cannot hold the event.
  EXPECT_LE(out.Bytes().size(), 24u);
}

TEST(RecordsTest, DamagedStreamsSayWhereAndWhat) {
  RecordEncoder good;
  good.TimeOfDay(1000);
  good.Event(GameEvent::Make(GameEvent::Kind::Click, 3, 100, 200, 0), 5);
  const std::vector<std::uint8_t> bytes = good.Bytes();
  // 1000 becomes 2000 in zigzag form, 11 bits, hence the two bytes; the first record fills bytes 0
  // to 2.
  const std::size_t eventAt = 3;  // tag and a two-byte number come first

  struct Case {
    const char* name;
    std::vector<std::uint8_t> stream;
    std::string message;
  };
  // The time of day before the event stays whole, so the error has to name byte 3, not the start
  // or the end of the stream.
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 1);
  std::vector<std::uint8_t> unknownTag = bytes;
  unknownTag[eventAt] = 0x7e;
  std::vector<std::uint8_t> unknownKind = bytes;
  // The event's kind follows its tag.
  unknownKind[eventAt + 1] = 0xf0;
  // An end is its tag alone, so the next record starts at byte 1. That one is a well-formed time
  // of day with no change, refused only for its place.
  std::vector<std::uint8_t> afterEnd = {0x06, 0x02, 0x00};
  // Times from a hostile file: sums that would overflow, a wait longer than the longest.
  const auto events = [](std::int64_t first, std::int64_t second) {
    RecordEncoder e;
    e.Event(GameEvent::Make(GameEvent::Kind::Timer, 3, 0, 0, 0), first);
    e.Event(GameEvent::Make(GameEvent::Kind::Timer, 3, 0, 0, 0), second);
    return e.Bytes();
  };
  // Each stream made by events below also starts with a Timer at time 0, so its second record
  // begins at this same byte, however long that record is.
  const std::size_t secondAt = events(0, 0).size() / 2;  // two records of the same length
  RecordEncoder day;
  day.TimeOfDay(INT32_MAX);
  std::vector<std::uint8_t> dayOverflow = day.Bytes();
  // The first record is valid even at INT32_MAX, so the error must name the byte after it. Adding
  // the change below to it would pass the 64-bit range, so the decoder cannot simply add and then
  // test the sum.
  const std::size_t dayAt = dayOverflow.size();
  // A change of INT64_MAX: its zigzag form, all ones but the lowest bit, in ten bytes.
  dayOverflow.insert(dayOverflow.end(),
                     {0x02, 0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01});
  RecordEncoder outside;
  // Rank 11 of 10.
  outside.Standing({11, 10, 0});
  const Case cases[] = {
      {"a rank past the runs kept", outside.Bytes(),
       "is damaged: a rank outside the runs kept in the record at byte 0"},
      {"cut inside the last record", cut, "is cut short: the record at byte 3 is incomplete"},
      {"a byte that starts no record", unknownTag,
       "is damaged: a byte that starts no record in the record at byte 3"},
      {"an unknown event kind", unknownKind,
       "is damaged: an unknown event kind in the record at byte 3"},
      {"a record after the end", afterEnd,
       "is damaged: a record after the end of the run in the record at byte 1"},
      {"a wait that overflows", events(0, INT64_MAX),
       ("is damaged: a wait of more than an hour between events in the record at byte " +
        std::to_string(secondAt))},
      {"a time that overflows backwards", events(0, INT64_MIN),
       ("is damaged: a time before the event before it in the record at byte " +
        std::to_string(secondAt))},
      {"23 days between events", events(0, 23 * 24 * kLongestGapUs),
       ("is damaged: a wait of more than an hour between events in the record at byte " +
        std::to_string(secondAt))},
      {"a time of day that overflows", dayOverflow,
       "is damaged: a number out of range in the record at byte " + std::to_string(dayAt)},
  };
  for (const Case& c : cases) {
    try {
      DecodeRecords(c.stream);
      // ADD_FAILURE does not throw, so the remaining cases still run.
      ADD_FAILURE() << c.name << ": no error";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), c.message) << c.name;
    }
  }
}

}  // namespace
}  // namespace talvek::platform::journal
