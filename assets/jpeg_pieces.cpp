#include "assets/jpeg_pieces.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "assets/decode.h"
#include "platform/os/memory.h"
#include "platform/os/process.h"

namespace talvek::assets {

JpegPieces::Memory::Memory(std::size_t pixels) : bytes_(pixels * sizeof(render::Pixel)) {
  pixels_ = static_cast<render::Pixel*>(os::AllocatePages(bytes_));
}

JpegPieces::Memory::~Memory() {
  os::FreePages(pixels_, bytes_);
}

JpegPieces::Memory::Memory(Memory&& other) noexcept
    : pixels_(std::exchange(other.pixels_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

JpegPieces::Memory& JpegPieces::Memory::operator=(Memory&& other) noexcept {
  if (this != &other) {
    os::FreePages(pixels_, bytes_);
    pixels_ = std::exchange(other.pixels_, nullptr);
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

JpegPieces::JpegPieces(std::span<const std::byte> file, bool held) : file_(file), held_(held) {
  const PictureSize size = ReadJpegSize(file);
  width_ = size.width;
  height_ = size.height;
  pieceCount_ = (width_ + kPieceWidth - 1) / kPieceWidth;
  slots_.resize(static_cast<std::size_t>(pieceCount_));
  drawPieces_.reserve(slots_.size());
  workerPieces_.reserve(slots_.size());
  {
    std::lock_guard lock(mutex_);
    QueueKeptLocked();
  }
  worker_ = std::thread([this] { Run(); });
}

JpegPieces::~JpegPieces() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  // Run looks at the flag only between decodes, so this waits for one under way to end.
  worker_.join();
}

int JpegPieces::PieceWidth(int index) const {
  return std::min(kPieceWidth, width_ - PieceLeft(index));
}

// The pieces of the widest view at the left end, one piece more on its right, and the same
// around the last view shown: while a view crosses a piece, the next one is decoded.
bool JpegPieces::KeptLocked(int index) const {
  if (!held_) return false;
  const int left = PieceLeft(index);
  const int right = left + PieceWidth(index);
  const bool atStart = left < viewWidth_ + kPieceWidth;
  const bool nearView =
      viewLeft_ < viewRight_ && right > viewLeft_ && left < viewRight_ + kPieceWidth;
  return atStart || nearView;
}

void JpegPieces::QueueKeptLocked() {
  if (broken_) return;
  bool queued = false;
  for (int i = 0; i < pieceCount_; ++i) {
    Slot& slot = slots_[static_cast<std::size_t>(i)];
    if (slot.state == State::Absent && KeptLocked(i)) {
      slot.state = State::Queued;
      queued = true;
    }
  }
  if (queued) changed_.notify_all();
}

// Decodes the whole run in one pass over the file, which is why callers join neighbours. It runs
// without the mutex: it reads only members fixed at construction and writes to the caller's own
// list, so each thread needs a separate one. After a throw the list may hold half-filled pieces.
void JpegPieces::DecodePieces(int first, int last, std::vector<Memory>& pieces) const {
  pieces.clear();
  for (int i = first; i <= last; ++i) {
    pieces.emplace_back(static_cast<std::size_t>(PieceWidth(i)) * height_);
  }
  const int left = PieceLeft(first);
  DecodeJpegColumns(file_, left, PieceLeft(last) + PieceWidth(last) - left,
                    [&](int y, const render::Pixel* row) {
                      for (int i = first; i <= last; ++i) {
                        const std::size_t w = static_cast<std::size_t>(PieceWidth(i));
                        std::memcpy(pieces[static_cast<std::size_t>(i - first)].Pixels() + y * w,
                                    row + (PieceLeft(i) - left), w * sizeof(render::Pixel));
                      }
                    });
}

void JpegPieces::PublishLocked(int first, int last, std::vector<Memory>& pieces) {
  for (int i = first; i <= last; ++i) {
    Slot& slot = slots_[static_cast<std::size_t>(i)];
    slot.memory = std::move(pieces[static_cast<std::size_t>(i - first)]);
    slot.state = State::Ready;
  }
  pieces.clear();
  changed_.notify_all();
}

void JpegPieces::Acquire(int left, int right) {
  const int first = PieceOf(left);
  const int last = PieceOf(right - 1);
  const auto state = [this](int i) { return slots_[static_cast<std::size_t>(i)].state; };
  std::unique_lock lock(mutex_);
  for (;;) {
    // Takes over every piece that no one is decoding, in runs of neighbours, one decode each.
    for (int i = first; i <= last; ++i) {
      // Queued pieces are taken too, not left to the worker. If four pieces are ready, queued,
      // absent and decoding, the middle two are decoded here in one go and the last is waited for.
      if (state(i) != State::Absent && state(i) != State::Queued) continue;
      int end = i + 1;
      while (end <= last && (state(end) == State::Absent || state(end) == State::Queued)) ++end;
      for (int j = i; j < end; ++j) slots_[static_cast<std::size_t>(j)].state = State::Decoding;
      lock.unlock();
      try {
        DecodePieces(i, end - 1, drawPieces_);
      } catch (...) {
        drawPieces_.clear();
        lock.lock();
        // Left as decoding, these pieces would keep a later Acquire waiting for good.
        for (int j = i; j < end; ++j) slots_[static_cast<std::size_t>(j)].state = State::Absent;
        changed_.notify_all();
        throw;
      }
      lock.lock();
      PublishLocked(i, end - 1, drawPieces_);
      // The loop's increment skips end, which is past the range or was ready or decoding when
      // tested. Should that have changed while the mutex was open, the outer loop looks again.
      i = end;
    }
    // The background thread may be on some of them: wait for it, then look again, since a
    // piece it failed on is back to absent and is decoded here.
    const auto decoding = [&] {
      for (int i = first; i <= last; ++i) {
        if (state(i) == State::Decoding) return true;
      }
      return false;
    };
    changed_.wait(lock, [&] { return !decoding(); });
    bool ready = true;
    for (int i = first; i <= last; ++i) ready = ready && state(i) == State::Ready;
    if (ready) return;
  }
}

// Takes no lock: the worker never touches the memory of a ready slot, so the pointer holds from
// Acquire until a Shown that no longer keeps the piece.
const render::Pixel* JpegPieces::Piece(int index) const {
  return slots_[static_cast<std::size_t>(index)].memory.Pixels();
}

void JpegPieces::Shown(int left, int right) {
  std::lock_guard lock(mutex_);
  viewWidth_ = std::max(viewWidth_, right - left);
  viewLeft_ = left;
  viewRight_ = right;
  bool retired = false;
  for (int i = 0; i < pieceCount_; ++i) {
    Slot& slot = slots_[static_cast<std::size_t>(i)];
    if (KeptLocked(i)) continue;
    // Cancels work not yet begun. A piece being decoded is left alone and, once ready, goes at a
    // later call if still unwanted.
    if (slot.state == State::Queued) slot.state = State::Absent;
    if (slot.state != State::Ready) continue;
    slot.retired = std::move(slot.memory);
    slot.state = State::Absent;
    retired = true;
  }
  if (retired) changed_.notify_all();
  QueueKeptLocked();
}

void JpegPieces::Hold(bool held) {
  std::lock_guard lock(mutex_);
  if (held == held_) return;
  held_ = held;
  if (held) {
    QueueKeptLocked();
    return;
  }
  for (Slot& slot : slots_) {
    if (slot.state == State::Queued) slot.state = State::Absent;
    if (slot.state != State::Ready) continue;
    slot.retired = std::move(slot.memory);
    slot.state = State::Absent;
  }
  changed_.notify_all();
}

void JpegPieces::ExpectViewWidth(int width) {
  std::lock_guard lock(mutex_);
  if (width <= viewWidth_) return;
  viewWidth_ = width;
  QueueKeptLocked();
}

bool JpegPieces::Resident(int index) const {
  std::lock_guard lock(mutex_);
  return slots_[static_cast<std::size_t>(index)].state == State::Ready;
}

void JpegPieces::WaitUntilIdle() const {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] {
    return !busy_ && std::none_of(slots_.begin(), slots_.end(), [](const Slot& s) {
      return s.state == State::Queued || s.retired.Pixels() != nullptr;
    });
  });
}

// Decodes queued pieces, those nearest the view first, and unmaps retired ones. The thread
// yields to the game's own: a piece is queued a whole piece's width before the view reaches
// it, seconds of play, while a frame held up by a decode is late at once. On a machine with
// cores to spare this changes nothing; on a busy one the decode waits for the CPU the frames
// leave, instead of taking it from them.
void JpegPieces::Run() {
  os::LowerThreadPriority();
  std::unique_lock lock(mutex_);
  for (;;) {
    const auto retired = std::find_if(slots_.begin(), slots_.end(),
                                      [](const Slot& s) { return s.retired.Pixels() != nullptr; });
    if (retired != slots_.end()) {
      Memory memory = std::move(retired->retired);
      lock.unlock();
      memory = Memory();
      lock.lock();
      changed_.notify_all();
      continue;
    }
    if (stopping_) return;
    int first = -1;
    const int viewPiece = viewLeft_ < viewRight_ ? PieceOf(std::max(viewLeft_, 0)) : 0;
    for (int i = 0; i < pieceCount_ && first < 0; ++i) {
      const int candidate = (viewPiece + i) % pieceCount_;
      if (slots_[static_cast<std::size_t>(candidate)].state == State::Queued) first = candidate;
    }
    if (first < 0) {
      changed_.wait(lock);
      continue;
    }
    int last = first;
    while (last + 1 < pieceCount_ &&
           slots_[static_cast<std::size_t>(last + 1)].state == State::Queued) {
      ++last;
    }
    for (int i = first; i <= last; ++i) slots_[static_cast<std::size_t>(i)].state = State::Decoding;
    busy_ = true;
    lock.unlock();
    bool failed = false;
    try {
      DecodePieces(first, last, workerPieces_);
    } catch (...) {
      failed = true;  // a draw that needs these pieces decodes them itself and reports why
      workerPieces_.clear();
    }
    lock.lock();
    busy_ = false;
    if (!failed) {
      PublishLocked(first, last, workerPieces_);
      continue;
    }
    broken_ = true;
    for (int i = first; i <= last; ++i) slots_[static_cast<std::size_t>(i)].state = State::Absent;
    changed_.notify_all();
  }
}

}  // namespace talvek::assets
