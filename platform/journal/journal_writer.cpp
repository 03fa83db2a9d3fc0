#include "platform/journal/journal_writer.h"

#include <fcntl.h>
#include <unistd.h>
#include <zstd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace talvek::platform::journal {

namespace {

constexpr auto kCompressEvery = std::chrono::milliseconds(100);
constexpr std::size_t kBufferBytes = 256u << 10;

// Writes all of it, retrying short writes; async-signal-safe.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, data, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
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
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
  ZSTD_freeCCtx(static_cast<ZSTD_CCtx*>(context_));
  if (fd_ >= 0) ::close(fd_);
}

void JournalWriter::RecordTo(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    throw std::runtime_error("cannot write the journal \"" + path + "\": " + std::strerror(errno));
  }
  std::lock_guard lock(mutex_);
  if (!WriteAll(fd, header_.data(), header_.size()) || !WriteAll(fd, keep_.get(), kept_.load())) {
    const int error = errno;
    ::close(fd);
    throw std::runtime_error("cannot write the journal \"" + path + "\": " + std::strerror(error));
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  recordPath_ = path;
  recorded_ = static_cast<off_t>(header_.size() + kept_.load());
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
    if (!overflowed_ && kept + frameBytes <= keepCapacity_) {
      std::memcpy(keep_.get() + kept, frame_.data(), frameBytes);
      kept_.store(kept + frameBytes);
    } else {
      overflowed_ = true;
    }
    if (fd_ >= 0 && WriteAll(fd_, frame_.data(), frameBytes)) {
      recorded_ += static_cast<off_t>(frameBytes);
    } else if (fd_ >= 0) {
      recordFailure_ = "cannot write the journal \"" + recordPath_ + "\": " + std::strerror(errno) +
                       "; it holds the run up to there";
      // A frame written in part is taken back, so that the file ends with a whole one.
      [[maybe_unused]] const int cut = ::ftruncate(fd_, recorded_);
      ::close(fd_);
      fd_ = -1;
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
    const bool last = stopping_;
    flushRequested_ = false;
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
  const std::string temporary = path + ".part";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, header_.data(), header_.size()) &&
                       WriteAll(fd, keep_.get(), kept_.load()) && ::fsync(fd) == 0;
  ::close(fd);
  std::error_code error;
  if (written) std::filesystem::rename(temporary, path, error);
  if (!written || error) {
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

void JournalWriter::SaveFromSignal(int fd) const {
  WriteAll(fd, header_.data(), header_.size());
  WriteAll(fd, keep_.get(), kept_.load());
}

}  // namespace talvek::platform::journal
