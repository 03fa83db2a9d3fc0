#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "render/colour.h"

namespace talvek::render {

// Where the pixels of a wide opaque picture come from when it is held in pieces of whole
// columns (piece i holds columns [i * pieceWidth, (i + 1) * pieceWidth), the last one what is
// left), of which only the pieces near the view need be in memory. One thread draws and reads
// a picture at a time.
class PieceSource {
 public:
  virtual ~PieceSource() = default;

  // Makes every piece that holds a column of [left, right) ready, with 0 <= left < right <=
  // the picture's width. A piece not in memory yet is decoded on the calling thread, so this
  // can take as long as a decode; throws what the decoder throws.
  virtual void Acquire(int left, int right) = 0;

  // The pixels of a piece that the last Acquire covering it made ready, row after row,
  // as many pixels a row as the piece is wide. Valid until the next call of Shown.
  virtual const Pixel* Piece(int index) const = 0;

  // A frame has shown the columns [left, right) of the picture (clipped to the frame, so the
  // span may reach past either end of the picture): the source may now get ready the pieces
  // that the next frames will show and let go of the others.
  virtual void Shown(int left, int right) = 0;
};

// A picture ready to draw, in the surface's format. Three kinds:
// - opaque (a JPEG): every pixel drawn, held whole, row after row;
// - keyed (a bitmap): the runs of opaque pixels of each row, worked out once, and only the
//   pixels of those runs, packed run after run, so that drawing copies runs without testing
//   any pixel and reads no key-coloured pixel;
// - pieced: an opaque picture held by a PieceSource in pieces of whole columns.
class Picture {
 public:
  struct Run {
    std::int32_t start;   // first column of the run
    std::int32_t length;  // number of opaque pixels
  };
  // Where the runs of a row of a keyed picture and their pixels begin.
  struct KeyedRow {
    std::uint32_t firstRun;
    std::uint32_t firstPixel;
  };

  Picture() = default;

  static Picture Opaque(int width, int height, std::vector<Pixel> pixels);

  // The colour of the bottom-left pixel is the key colour, and every pixel of exactly that
  // colour is left out, wherever it lies in the picture.
  static Picture Keyed(int width, int height, std::vector<Pixel> pixels);

  static Picture Pieced(int width, int height, int pieceWidth, std::shared_ptr<PieceSource> source);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  bool IsKeyed() const { return keyed_; }
  bool IsPieced() const { return source_ != nullptr; }
  Pixel KeyPixel() const { return key_; }

  // The pixel at (x, y), 0 <= x < width, 0 <= y < height, whatever the kind: a left-out
  // pixel of a keyed picture reads as the key pixel. For a pieced picture this may decode.
  Pixel At(int x, int y) const;

  // Row y of an opaque picture.
  const Pixel* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }

  // Opaque runs of row y of a keyed picture, in increasing column order, and the pixels of
  // those runs, run after run.
  const Run* RunsBegin(int y) const { return runs_.data() + rows_[y].firstRun; }
  const Run* RunsEnd(int y) const { return runs_.data() + rows_[y + 1].firstRun; }
  const Pixel* RunPixels(int y) const { return pixels_.data() + rows_[y].firstPixel; }
  // The same for the drawing loop: every run, every run pixel, and height + 1 rows, the last
  // marking the end.
  const Run* Runs() const { return runs_.data(); }
  const Pixel* Pixels() const { return pixels_.data(); }
  const KeyedRow* KeyedRows() const { return rows_.data(); }

  // The pieces of a pieced picture.
  int PieceWidth() const { return pieceWidth_; }
  PieceSource& Source() const { return *source_; }

 private:
  int width_ = 0;
  int height_ = 0;
  bool keyed_ = false;
  Pixel key_ = 0;
  std::vector<Pixel> pixels_;
  std::vector<Run> runs_;
  std::vector<KeyedRow> rows_;  // height + 1 entries
  int pieceWidth_ = 0;
  std::shared_ptr<PieceSource> source_;
};

}  // namespace talvek::render
