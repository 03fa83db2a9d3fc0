/*
 * Passes record bytes from the game's thread to a compressing thread, and from there to memory and
 * a file. Commit moves the encoder's bytes to pending_; Run wakes and calls Compress, which turns
 * them into one zstd frame, keeps it and, while file_ is open, appends it. The threads share their
 * state under mutex_, but the compression itself runs outside it, so Commit does not wait for it.
 * Generation counters let Flush wait until its own records are through.
 */
#include "platform/journal/journal_writer.h"

#include <zstd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/os/paths.h"

namespace talvek::platform::journal {

namespace {

constexpr auto kCompressEvery = std::chrono::milliseconds(100);
constexpr std::size_t kBufferBytes = 256u << 10;

std::string_view Bytes(const std::uint8_t* data, std::size_t n) {
  return {reinterpret_cast<const char*>(data), n};
}

}  // namespace

JournalWriter::JournalWriter(JournalHeader header, Frames frames, std::size_t keepBytes)
    : header_(header.Encode()),
      frames_(frames),
      keepCapacity_(keepBytes),
      keep_(std::make_unique_for_overwrite<std::uint8_t[]>(keepBytes)) {
  pending_.reserve(kBufferBytes);
  work_.reserve(kBufferBytes);
  auto* context = ZSTD_createCCtx();
  if (!context) throw std::runtime_error("cannot start the journal's compressor");
  ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, 3);
  ZSTD_CCtx_setParameter(context, ZSTD_c_checksumFlag, 1);
  context_ = context;
  thread_ = std::thread([this] { Run(); });
}

JournalWriter::~JournalWriter() {
  {
    // The thread makes one more pass after seeing this, so committed records still go through
    // Compress before the join.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
  ZSTD_freeCCtx(static_cast<ZSTD_CCtx*>(context_));
}

void JournalWriter::RecordTo(const std::string& path) {
  os::File file(os::PathFromUtf8(path), os::File::Mode::Replace);
  const auto cannot = [&] {
    return std::runtime_error("cannot write the journal \"" + path + "\": " + os::LastError());
  };
  if (!file.IsOpen()) throw cannot();
  // Held across the copy and the handover of file_, so that no frame can be added to keep_ in
  // between and miss the file.
  std::lock_guard lock(mutex_);
  if (!file.Write(header_.data(), header_.size()) || !file.Write(keep_.get(), kept_.load()))
    throw cannot();
  file_ = std::move(file);
  recordPath_ = path;
  recorded_ = header_.size() + kept_.load();
  recordFailure_.clear();
}

void JournalWriter::Commit() {
  const std::vector<std::uint8_t>& bytes = encoder_.Bytes();
  if (bytes.empty()) return;
  {
    std::lock_guard lock(mutex_);
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    ++committedGeneration_;
  }
  encoder_.ClearBytes();
}

void JournalWriter::Flush() {
  Commit();
  std::unique_lock lock(mutex_);
  // A pass already under way may have taken only generation 7 when this Commit made 8; waiting for
  // 8 sits that pass out until the next one.
  const std::uint64_t target = committedGeneration_;
  flushRequested_ = true;
  wake_.notify_all();
  flushed_.wait(lock, [&] { return writtenGeneration_ >= target; });
}

void JournalWriter::Compress() {
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(mutex_);
    work_.clear();
    work_.swap(pending_);
    generation = committedGeneration_;
  }
  std::size_t frameBytes = 0;
  if (!work_.empty()) {
    frame_.resize(ZSTD_compressBound(work_.size()));
    const std::size_t n = ZSTD_compress2(static_cast<ZSTD_CCtx*>(context_), frame_.data(),
                                         frame_.size(), work_.data(), work_.size());
    // Compressing into a buffer of the bound cannot fail; a frame that did is dropped.
    if (!ZSTD_isError(n)) frameBytes = n;
  }
  std::lock_guard lock(mutex_);
  if (frameBytes > 0) {
    const std::size_t kept = kept_.load();
    // After one frame has not fitted, later smaller ones are refused too, since keep_ must not
    // have a gap.
    if (!overflowed_ && kept + frameBytes <= keepCapacity_) {
      std::memcpy(keep_.get() + kept, frame_.data(), frameBytes);
      // Stored after the bytes are in place: SaveFromSignal reads the count without the lock and
      // must find only whole frames.
      kept_.store(kept + frameBytes);
    } else {
      overflowed_ = true;
    }
    if (file_.IsOpen() && file_.Write(frame_.data(), frameBytes)) {
      recorded_ += frameBytes;
    } else if (file_.IsOpen()) {
      recordFailure_ = "cannot write the journal \"" + recordPath_ + "\": " + os::LastError() +
                       "; it holds the run up to there";
      // A frame written in part is taken back, so that the file ends with a whole one.
      file_.Truncate(recorded_);
      file_ = os::File();
    }
  }
  writtenGeneration_ = generation;
  flushed_.notify_all();
}

void JournalWriter::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    const auto asked = [&] { return stopping_ || flushRequested_; };
    if (frames_ == Frames::Timed) {
      wake_.wait_for(lock, kCompressEvery, asked);
    } else {
      wake_.wait(lock, asked);
    }
    // Read before Compress, so that the last pass is one that began after stopping_ was set.
    const bool last = stopping_;
    flushRequested_ = false;
    // Compress locks mutex_ itself, and a thread must not lock a std::mutex it already holds.
    lock.unlock();
    Compress();
    lock.lock();
    if (last) return;
  }
}

bool JournalWriter::SaveCopy(const std::string& path) {
  Flush();
  std::lock_guard lock(mutex_);
  if (overflowed_) return false;
  try {
    os::WriteFileAtomically(os::PathFromUtf8(path), {Bytes(header_.data(), header_.size()),
                                                     Bytes(keep_.get(), kept_.load())});
  } catch (const std::runtime_error&) {
    return false;
  }
  return true;
}

// Takes no lock, since the signal may strike while mutex_ is held and the wait would never end.
// The header does not change and keep_ does not move.
void JournalWriter::SaveFromSignal(os::NativeFile file) const {
  os::WriteAll(file, header_.data(), header_.size());
  os::WriteAll(file, keep_.get(), kept_.load());
}

}  // namespace talvek::platform::journal
