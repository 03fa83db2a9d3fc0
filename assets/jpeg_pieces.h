#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "render/picture.h"

namespace talvek::assets {

// A wide JPEG held compressed, as the executable embeds it, and decoded in pieces of whole
// columns as the view reaches them, so that only the columns near the view take memory. A
// background thread decodes the pieces that the next frames will show and lets go of the ones
// behind the view; a draw finds them ready and never waits for a decoder, unless the view
// jumps to where no frame has been (then the drawing thread decodes what it needs itself).
//
// The pieces of a view at the picture's left end stay in memory for good: a strip like the
// battle backdrop starts every battle there, and the first frame of a battle must find them
// ready even when the last battle ended far to the right.
class JpegPieces final : public render::PieceSource {
 public:
  // Columns per piece: a multiple of every JPEG block width. A piece of 1500 rows is 1.5 MB,
  // and at one column a tick a view crosses it in 256 ticks.
  static constexpr int kPieceWidth = 256;
  // The view width assumed until a wider one is announced or shown.
  static constexpr int kFirstViewWidth = 1920;

  // Reads the header of `file`, which must outlive this, and starts decoding the pieces of
  // the first view at the left end at once, off the calling thread, unless `held` is false.
  // Throws std::runtime_error for a header libjpeg cannot read.
  explicit JpegPieces(std::span<const std::byte> file, bool held = true);
  ~JpegPieces() override;
  JpegPieces(const JpegPieces&) = delete;
  JpegPieces& operator=(const JpegPieces&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }

  void Acquire(int left, int right) override;
  const render::Pixel* Piece(int index) const override;
  void Shown(int left, int right) override;

  // Views may be up to `width` columns wide: the pieces of such a view at the left end are
  // made ready in the background. Cheap when nothing changes, so it can be called every frame.
  void ExpectViewWidth(int width);

  // Whether pieces are kept between views: while not, none is (the screen that shows the
  // picture is not about), and a draw decodes what it needs itself. Let go of, every piece goes
  // back to the system; held again, the kept ones, at the left end and around the last view
  // shown, are made ready in the background.
  void Hold(bool held);

  // Whether piece `index` is in memory, and blocking until the background thread has nothing
  // left to do: for tests and benchmarks, which look at what is held.
  bool Resident(int index) const;
  void WaitUntilIdle() const;

 private:
  // Pixels of one piece, mapped on their own so that letting go of a piece gives its memory
  // back to the system at once, whatever the allocator would keep.
  class Memory {
   public:
    Memory() = default;
    explicit Memory(std::size_t pixels);
    ~Memory();
    Memory(Memory&& other) noexcept;
    Memory& operator=(Memory&& other) noexcept;
    render::Pixel* Pixels() const { return pixels_; }

   private:
    render::Pixel* pixels_ = nullptr;
    std::size_t bytes_ = 0;
  };

  enum class State : unsigned char { Absent, Queued, Decoding, Ready };

  struct Slot {
    State state = State::Absent;
    Memory memory;
    Memory retired;  // let go of by the drawing thread, unmapped by the background thread
  };

  int PieceLeft(int index) const { return index * kPieceWidth; }
  int PieceWidth(int index) const;
  int PieceOf(int column) const { return column / kPieceWidth; }

  bool KeptLocked(int index) const;
  void QueueKeptLocked();
  // Decodes pieces [first, last] into fresh memory, left in `pieces` in order. `pieces` has
  // room for every piece from the start, so that decoding allocates nothing with new.
  void DecodePieces(int first, int last, std::vector<Memory>& pieces) const;
  // Takes over pieces [first, last], which the caller holds as Decoding, from `pieces`.
  void PublishLocked(int first, int last, std::vector<Memory>& pieces);
  void Run();

  std::span<const std::byte> file_;
  int width_ = 0;
  int height_ = 0;
  int pieceCount_ = 0;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;  // a piece's state changed, or work came in
  std::vector<Slot> slots_;
  std::vector<Memory> drawPieces_;    // a draw's own decodes
  std::vector<Memory> workerPieces_;  // the background thread's
  int viewWidth_ = kFirstViewWidth;   // the widest view announced or shown
  int viewLeft_ = 0;                  // the last view shown, [viewLeft_, viewRight_)
  int viewRight_ = 0;
  bool held_ = true;     // pieces are kept between views
  bool busy_ = false;    // the background thread is decoding
  bool broken_ = false;  // a background decode failed; draws decode and report it themselves
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace talvek::assets
