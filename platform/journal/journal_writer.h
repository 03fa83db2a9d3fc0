#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/journal/journal_file.h"
#include "platform/os/files.h"

namespace talvek::platform::journal {

// Keeps the journal of a run: the game's thread appends record bytes to a buffer, which costs
// it a copy of a few bytes; a thread of the writer's own compresses the buffer every tenth of
// a second into a zstd frame, keeps the frames in memory (for a crash journal) and, when
// recording, appends them to the file.
class JournalWriter {
 public:
  // When the buffer becomes a frame: every tenth of a second, so that a crash loses little, or
  // only at a Flush and at the end, so that the same records always give the same bytes (a
  // recorded fixture, whose run is not paced by the clock).
  enum class Frames { Timed, AtFlush };

  // keepBytes: the most compressed bytes kept in memory; reserved at once but touched only as
  // it fills. A run that outgrows it keeps recording to its file but can no longer be saved
  // whole after a crash.
  explicit JournalWriter(JournalHeader header, Frames frames = Frames::Timed,
                         std::size_t keepBytes = 32u << 20);
  ~JournalWriter();
  JournalWriter(const JournalWriter&) = delete;
  JournalWriter& operator=(const JournalWriter&) = delete;

  // Writes the journal to the file from now on, starting with everything kept so far. Throws
  // std::runtime_error naming the file when it cannot be created.
  void RecordTo(const std::string& path);

  // The encoder to write records with; its bytes are taken at the next Commit.
  RecordEncoder& Records() { return encoder_; }
  // Hands the records written since the last call to the compressing thread. Cheap: call it
  // once per handler.
  void Commit();

  // Compresses everything committed and waits until it is kept and written.
  void Flush();

  // Writes the header and everything kept to a new file at path (not signal-safe: flushes
  // first). Returns false when the file cannot be written.
  bool SaveCopy(const std::string& path);
  // For a fatal signal: writes the header and the frames kept so far to an open file.
  // Async-signal-safe; the last tenth of a second may be missing.
  void SaveFromSignal(os::NativeFile file) const;

  // Bytes kept so far (compressed), for tests and figures.
  std::size_t KeptBytes() const { return kept_.load(); }
  // Why writing to the recording's file failed (a full disk, say), as a sentence naming the
  // file; empty while it has not. The file is then cut back to its last whole frame, so that
  // it reads as a journal of the run up to there.
  std::string RecordFailure() {
    std::lock_guard lock(mutex_);
    return recordFailure_;
  }

 private:
  void Compress();
  void Run();

  const std::vector<std::uint8_t> header_;
  const Frames frames_;
  RecordEncoder encoder_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable flushed_;
  std::vector<std::uint8_t> pending_;  // committed, not yet compressed
  std::uint64_t committedGeneration_ = 0;
  std::uint64_t writtenGeneration_ = 0;
  bool stopping_ = false;
  bool flushRequested_ = false;
  os::File file_;  // the recording's
  std::string recordPath_;
  std::uint64_t recorded_ = 0;  // the file's bytes up to its last whole frame
  std::string recordFailure_;   // the file could not be written to; the journal is still kept

  // The compressing thread's own buffers.
  std::vector<std::uint8_t> work_;
  std::vector<std::uint8_t> frame_;
  void* context_ = nullptr;  // ZSTD_CCtx

  const std::size_t keepCapacity_;
  std::unique_ptr<std::uint8_t[]> keep_;
  std::atomic<std::size_t> kept_{0};
  bool overflowed_ = false;

  std::thread thread_;
};

}  // namespace talvek::platform::journal
