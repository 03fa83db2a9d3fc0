#include "render/frame_surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace talvek::render {

namespace {

// Every coordinate sum and difference is formed in 64 bits: the game may pass any int, and
// a line or box spanning the whole int range must still clip instead of overflowing.
using I64 = std::int64_t;
// The ellipse test multiplies squared box sizes, which exceeds 64 bits for boxes of 2^15
// pixels and more.
__extension__ typedef unsigned __int128 U128;
__extension__ typedef __int128 I128;

}  // namespace

// Spans are the bulk of every frame (the clear and one line per row), and a plain loop over
// 32-bit stores runs at a quarter of the memory's speed, so this stores 16-byte vectors.
void FillPixels(Pixel* target, std::int64_t n, Pixel pixel) {
  typedef Pixel Vector __attribute__((vector_size(16)));
  const Vector v = {pixel, pixel, pixel, pixel};
  I64 i = 0;
  for (; i + 16 <= n; i += 16) {
    std::memcpy(target + i, &v, sizeof v);
    std::memcpy(target + i + 4, &v, sizeof v);
    std::memcpy(target + i + 8, &v, sizeof v);
    std::memcpy(target + i + 12, &v, sizeof v);
  }
  for (; i + 4 <= n; i += 4) std::memcpy(target + i, &v, sizeof v);
  for (; i < n; ++i) target[i] = pixel;
}

namespace {

// Copies n pixels in place in kBytes-byte vectors, the last one overlapping the one before.
template <int kBytes>
__attribute__((always_inline)) inline void VectorCopy(Pixel* target, const Pixel* source, I64 n) {
  typedef Pixel Vector __attribute__((vector_size(kBytes)));
  constexpr I64 k = kBytes / sizeof(Pixel);
  if (n < k) {
    for (I64 i = 0; i < n; ++i) target[i] = source[i];
    return;
  }
  I64 i = 0;
  for (; i + 4 * k <= n; i += 4 * k) {
    Vector a, b, c, d;
    std::memcpy(&a, source + i, sizeof a);
    std::memcpy(&b, source + i + k, sizeof b);
    std::memcpy(&c, source + i + 2 * k, sizeof c);
    std::memcpy(&d, source + i + 3 * k, sizeof d);
    std::memcpy(target + i, &a, sizeof a);
    std::memcpy(target + i + k, &b, sizeof b);
    std::memcpy(target + i + 2 * k, &c, sizeof c);
    std::memcpy(target + i + 3 * k, &d, sizeof d);
  }
  for (; i + k <= n; i += k) {
    Vector a;
    std::memcpy(&a, source + i, sizeof a);
    std::memcpy(target + i, &a, sizeof a);
  }
  if (i < n) {
    Vector a;
    std::memcpy(&a, source + n - k, sizeof a);
    std::memcpy(target + n - k, &a, sizeof a);
  }
}

// A sprite's run, read in order from the packed run pixels. From 64 pixels on, memcpy is the
// fastest copy (up to a kilobyte it copies without a loop); a shorter run is cheaper in place
// than the call. The length must stay unbounded to the compiler: a memcpy of a length known to
// be small may be expanded into a string move, which is slower here than either.
inline void CopyRun(Pixel* target, const Pixel* source, I64 n) {
  if (n >= 64) {
    std::memcpy(target, source, static_cast<std::size_t>(n) * sizeof(Pixel));
  } else {
    VectorCopy<16>(target, source, n);
  }
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

// A half-open run of columns [left, right); empty when left >= right.
struct Span {
  I64 left = 0;
  I64 right = 0;
};

I64 Saturate(I64 v) {
  return std::clamp<I64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

// Smallest k with k * d >= a, for d > 0.
I128 CeilDiv(I128 a, I128 d) {
  return a >= 0 ? (a + d - 1) / d : -((-a) / d);
}

template <typename U>
std::uint64_t ISqrt(U q) {
  auto r = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(q)));
  while (r > 0 && static_cast<U128>(r) * r > q) --r;
  while (static_cast<U128>(r + 1) * (r + 1) <= q) ++r;
  return r;
}

// The columns of row `row` whose pixel centres lie inside or on the ellipse inscribed in
// [left, left + w) x [top, top + h). Works in doubled coordinates so that pixel centres and
// the ellipse's centre are whole numbers; a pixel is inside when D^2 h^2 + E^2 w^2 <= w^2 h^2
// for its doubled offsets D, E from the centre. With the parities of D, E, w and h equality
// never occurs, so no pixel depends on rounding.
template <typename U>
Span EllipseRow(I64 left, I64 top, I64 w, I64 h, I64 row) {
  if (row < top || row >= top + h) return {};
  const I64 e = 2 * row + 1 - (2 * top + h);
  const U uw = static_cast<U>(w);
  const U uh = static_cast<U>(h);
  const U ue = static_cast<U>(e < 0 ? -e : e);
  const U limit = uw * uw * (uh * uh - ue * ue) / (uh * uh);  // bound on D^2
  const auto dMax = static_cast<I64>(ISqrt(limit));
  const I64 sum = 2 * left + w;
  // |2i + 1 - sum| <= dMax
  return {(sum - dMax) >> 1, ((sum + dMax - 1) >> 1) + 1};
}

Span Intersect(Span a, Span b) {
  return {std::max(a.left, b.left), std::min(a.right, b.right)};
}

}  // namespace

// The mark of a row whose pixels hold what the frame shows; any other value is the colour that
// the whole visible row has, not yet written. Pixels have a clear top byte, so no colour
// equals it.
constexpr Pixel kRowWritten = 0xffffffffu;

// The pixels and the clip rectangle that a drawing operation writes to, and the rows whose
// pixels are not written yet (see FrameSurface::rowFill_).
struct Canvas {
  Pixel* pixels;
  I64 pitch;
  I64 clipLeft, clipTop, clipRight, clipBottom;
  Pixel* rowFill;
  I64 visibleWidth;

  // Writes out the colour a row holds only in rowFill, so that part of it can be drawn over.
  void Settle(I64 y) const {
    Pixel& fill = rowFill[y];
    if (fill == kRowWritten) return;
    FillPixels(pixels + y * pitch, visibleWidth, fill);
    fill = kRowWritten;
  }

  void SettleRows(I64 y1, I64 y2) const {
    y1 = std::max(y1, clipTop);
    y2 = std::min(y2, clipBottom);
    for (I64 y = y1; y < y2; ++y) Settle(y);
  }

  // Rows that a drawing covers whole are written by it; others first get their colour.
  void PrepareRows(I64 y1, I64 y2, bool coveredWhole) const {
    if (!coveredWhole) {
      SettleRows(y1, y2);
      return;
    }
    for (I64 y = std::max(y1, clipTop); y < std::min(y2, clipBottom); ++y) rowFill[y] = kRowWritten;
  }

  // A span across the whole visible row replaces everything on it: it is only noted.
  void FillSpan(I64 y, I64 x1, I64 x2, Pixel pixel) const {
    if (y < clipTop || y >= clipBottom) return;
    x1 = std::max(x1, clipLeft);
    x2 = std::min(x2, clipRight);
    if (x1 >= x2) return;
    if (x1 == 0 && x2 == visibleWidth) {
      rowFill[y] = pixel;
      return;
    }
    Settle(y);
    FillPixels(pixels + y * pitch + x1, x2 - x1, pixel);
  }

  void FillBox(I64 x1, I64 y1, I64 x2, I64 y2, Pixel pixel) const {
    y1 = std::max(y1, clipTop);
    y2 = std::min(y2, clipBottom);
    for (I64 y = y1; y < y2; ++y) FillSpan(y, x1, x2, pixel);
  }

  void SlantedLine(I64 x0, I64 y0, I64 dx, I64 dy, Pixel pixel) const;
};

// Step k of n along the major axis lies at major0 + k * majorStep and at minor offset
// q(k) = floor((2k|dMinor| + |dMajor|) / (2|dMajor|)), the nearest whole offset. Clipping
// solves for the range of k inside the clip on both axes, so a line from far outside costs
// only its visible pixels.
void Canvas::SlantedLine(I64 x0, I64 y0, I64 dx, I64 dy, Pixel pixel) const {
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  const I64 major0 = xMajor ? x0 : y0;
  const I64 minor0 = xMajor ? y0 : x0;
  const I64 dMajor = xMajor ? dx : dy;
  const I64 dMinor = xMajor ? dy : dx;
  const I64 majorStep = dMajor > 0 ? 1 : -1;
  const I64 minorStep = dMinor > 0 ? 1 : -1;
  const I64 n = std::abs(dMajor);
  const I64 m = std::abs(dMinor);
  const I64 majorLo = xMajor ? clipLeft : clipTop;
  const I64 majorHi = xMajor ? clipRight : clipBottom;
  const I64 minorLo = xMajor ? clipTop : clipLeft;
  const I64 minorHi = xMajor ? clipBottom : clipRight;

  I64 kBegin = 0;
  I64 kEnd = n;
  if (majorStep > 0) {
    kBegin = std::max(kBegin, majorLo - major0);
    kEnd = std::min(kEnd, majorHi - major0);
  } else {
    kBegin = std::max(kBegin, major0 - majorHi + 1);
    kEnd = std::min(kEnd, major0 - majorLo + 1);
  }
  // Offsets q(k) that land inside the clip on the minor axis: [qLo, qHi).
  const I64 qLo = minorStep > 0 ? minorLo - minor0 : minor0 - minorHi + 1;
  const I64 qHi = minorStep > 0 ? minorHi - minor0 : minor0 - minorLo + 1;
  // The first k with q(k) >= q is ceil((2q - 1) n / 2m).
  const auto firstK = [n, m](I64 q) {
    const I128 k = CeilDiv((I128{2} * q - 1) * n, I128{2} * m);
    return static_cast<I64>(std::clamp<I128>(k, -1, I128{n} + 1));
  };
  kBegin = std::max(kBegin, firstK(qLo));
  kEnd = std::min(kEnd, firstK(qHi));
  if (kBegin >= kEnd) return;

  const I128 numerator = I128{2} * kBegin * m + n;
  I64 q = static_cast<I64>(numerator / (I128{2} * n));
  I64 remainder = static_cast<I64>(numerator % (I128{2} * n));
  I64 major = major0 + kBegin * majorStep;
  for (I64 k = kBegin; k < kEnd; ++k) {
    const I64 minor = minor0 + q * minorStep;
    const I64 px = xMajor ? major : minor;
    const I64 py = xMajor ? minor : major;
    pixels[py * pitch + px] = pixel;
    major += majorStep;
    remainder += 2 * m;
    if (remainder >= 2 * n) {
      remainder -= 2 * n;
      ++q;
    }
  }
}

namespace {

// Each row's runs are copied from the packed run pixels; the clipped form is needed only for
// a picture that reaches past the left or right edge of the clip. The picture's tables are
// held in locals, which the copies cannot change, so that no row reloads them.
void DrawKeyed(const Canvas& canvas, I64 x, I64 y, const Picture& picture, I64 x0, I64 x1, I64 y0,
               I64 y1) {
  const Picture::Run* const runs = picture.Runs();
  const Pixel* const pixels = picture.Pixels();
  const Picture::KeyedRow* const firstRow = picture.KeyedRows() + (y0 - y);
  const Picture::KeyedRow* const lastRow = picture.KeyedRows() + (y1 - y);
  Pixel* target = canvas.pixels + y0 * canvas.pitch;
  if (x0 == x && x1 == x + picture.Width()) {
    for (const Picture::KeyedRow* row = firstRow; row != lastRow; ++row, target += canvas.pitch) {
      const Pixel* source = pixels + row[0].firstPixel;
      const Picture::Run* const end = runs + row[1].firstRun;
      for (const Picture::Run* run = runs + row[0].firstRun; run != end; ++run) {
        CopyRun(target + (x + run->start), source, run->length);
        source += run->length;
      }
    }
    return;
  }
  for (const Picture::KeyedRow* row = firstRow; row != lastRow; ++row, target += canvas.pitch) {
    const Pixel* source = pixels + row[0].firstPixel;
    const Picture::Run* const end = runs + row[1].firstRun;
    for (const Picture::Run* run = runs + row[0].firstRun; run != end;
         source += run->length, ++run) {
      const I64 runLeft = x + run->start;
      const I64 left = std::max(runLeft, x0);
      const I64 right = std::min(runLeft + run->length, x1);
      if (left >= x1) break;
      if (left < right) CopyRun(target + left, source + (left - runLeft), right - left);
    }
  }
}

// Row by row, a span from each piece in view: the frame is then written in order, which keeps
// its pages and cache lines in step with the hardware's prefetching, where strips a piece wide
// would touch every row's pages once per piece. The spans of up to kBatch pieces are worked
// out once per draw. Those many short copies from several places go fastest in place, faster
// than through memcpy: in 32-byte vectors where the machine has AVX2 (this function is built
// for it and for any x86-64), else in 16-byte ones.
template <bool kAvx2>
__attribute__((always_inline)) inline void DrawPiecedWith(const Canvas& canvas, I64 x, I64 y,
                                                          const Picture& picture, I64 x0, I64 x1,
                                                          I64 y0, I64 y1) {
  struct Span {
    const Pixel* source;  // at row y0
    I64 pitch;            // the piece's width
    I64 column;           // in the frame
    I64 pixels;
  };
  constexpr int kBatch = 32;
  Span spans[kBatch];
  PieceSource& source = picture.Source();
  const int left = static_cast<int>(x0 - x);
  const int right = static_cast<int>(x1 - x);
  source.Acquire(left, right);
  const int pieceWidth = picture.PieceWidth();
  const int lastPiece = (right - 1) / pieceWidth;
  for (int batch = left / pieceWidth; batch <= lastPiece; batch += kBatch) {
    int count = 0;
    for (int piece = batch; piece <= lastPiece && count < kBatch; ++piece) {
      const int pieceLeft = piece * pieceWidth;
      const int width = std::min(pieceWidth, picture.Width() - pieceLeft);
      const int from = std::max(left, pieceLeft);
      const int to = std::min(right, pieceLeft + width);
      spans[count++] = Span{source.Piece(piece) + (y0 - y) * width + (from - pieceLeft), width,
                            x + from, to - from};
    }
    Pixel* target = canvas.pixels + y0 * canvas.pitch;
    for (I64 row = 0; row < y1 - y0; ++row, target += canvas.pitch) {
      for (int i = 0; i < count; ++i) {
        VectorCopy<kAvx2 ? 32 : 16>(target + spans[i].column,
                                    spans[i].source + row * spans[i].pitch, spans[i].pixels);
      }
    }
  }
}

__attribute__((target("avx2"))) void DrawPiecedAvx2(const Canvas& canvas, I64 x, I64 y,
                                                    const Picture& picture, I64 x0, I64 x1, I64 y0,
                                                    I64 y1) {
  DrawPiecedWith<true>(canvas, x, y, picture, x0, x1, y0, y1);
}

void DrawPieced(const Canvas& canvas, I64 x, I64 y, const Picture& picture, I64 x0, I64 x1, I64 y0,
                I64 y1) {
  if (HasAvx2()) {
    DrawPiecedAvx2(canvas, x, y, picture, x0, x1, y0, y1);
  } else {
    DrawPiecedWith<false>(canvas, x, y, picture, x0, x1, y0, y1);
  }
}

}  // namespace

FrameSurface::FrameSurface(Typeface& typeface) : typeface_(typeface), fixed_(false) {
  ClearClip();
}

FrameSurface::FrameSurface(Typeface& typeface, int width, int height)
    : typeface_(typeface),
      fixed_(true),
      fixedWidth_(std::max(width, 0)),
      fixedHeight_(std::max(height, 0)) {
  Hold(fixedWidth_, fixedHeight_);
  pixels_ = storage_.get();
  pitch_ = fixedWidth_;
  Start(fixedWidth_, fixedHeight_);
}

int FrameSurface::Width() const {
  return fixed_ ? fixedWidth_ : std::max(kWidth, visibleWidth_);
}

int FrameSurface::Height() const {
  return fixed_ ? fixedHeight_ : std::max(kHeight, visibleHeight_);
}

// The contents are not kept: every frame starts by painting its visible part white.
void FrameSurface::Hold(int width, int height) {
  if (storage_ && width == storageWidth_ && height == storageHeight_) return;
  storage_.reset();
  const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (n > 0) storage_ = std::make_unique_for_overwrite<Pixel[]>(n);
  storageWidth_ = width;
  storageHeight_ = height;
}

// The game's surface grows with the client, so only a fixed surface limits the visible part.
int FrameSurface::VisibleLimit(int requested, int fixedExtent) const {
  return fixed_ ? std::clamp(requested, 0, fixedExtent) : std::max(requested, 0);
}

void FrameSurface::Begin(int visibleWidth, int visibleHeight) {
  const int width = VisibleLimit(visibleWidth, fixedWidth_);
  const int height = VisibleLimit(visibleHeight, fixedHeight_);
  if (fixed_) {
    KeepOutside(width, height);
  } else {
    Hold(width, height);
  }
  pixels_ = storage_.get();
  pitch_ = storageWidth_;
  Start(width, height);
}

void FrameSurface::Begin(int visibleWidth, int visibleHeight, const PixelTarget& target) {
  const int width = VisibleLimit(std::min(visibleWidth, target.width), fixedWidth_);
  const int height = VisibleLimit(std::min(visibleHeight, target.height), fixedHeight_);
  pixels_ = target.pixels;
  pitch_ = target.pitch;
  Start(width, height);
}

// On a fixed surface a frame smaller than the last leaves the rest as the last one drew it, so
// the last frame's rows are written out first. (The game's surface holds the visible part
// only, and a target's memory beyond the client is the window's.)
void FrameSurface::KeepOutside(int width, int height) {
  if (width < visibleWidth_ || height < visibleHeight_) SettleAll();
}

// The frame starts white; the rows are written when first drawn on in part, or read.
void FrameSurface::Start(int visibleWidth, int visibleHeight) {
  visibleWidth_ = visibleWidth;
  visibleHeight_ = visibleHeight;
  rowFill_.assign(static_cast<std::size_t>(visibleHeight_), ToPixel(colour::White));
  Pen = PenState{};
  Brush = BrushState{};
  Font = FontState{};
  penPos_ = Point{};
  ClearClip();
}

void FrameSurface::MoveTo(int x, int y) {
  penPos_ = Point{x, y};
}

void FrameSurface::LineTo(int x, int y) {
  const Point from = penPos_;
  penPos_ = Point{x, y};
  const Canvas canvas = MakeCanvas();
  const Pixel pixel = ToPixel(Pen.color_);
  const I64 dx = I64{x} - from.x;
  const I64 dy = I64{y} - from.y;
  if (dy == 0) {
    if (dx > 0) canvas.FillSpan(y, from.x, x, pixel);
    if (dx < 0) canvas.FillSpan(y, I64{x} + 1, I64{from.x} + 1, pixel);
    return;
  }
  if (dx == 0) {
    if (dy > 0) canvas.FillBox(x, from.y, I64{x} + 1, y, pixel);
    if (dy < 0) canvas.FillBox(x, I64{y} + 1, I64{x} + 1, I64{from.y} + 1, pixel);
    return;
  }
  canvas.SettleRows(std::min<I64>(from.y, y), std::max<I64>(from.y, y) + 1);
  canvas.SlantedLine(from.x, from.y, dx, dy, pixel);
}

void FrameSurface::Ellipse(int x1, int y1, int x2, int y2) {
  const I64 left = std::min(x1, x2);
  const I64 top = std::min(y1, y2);
  const I64 w = std::abs(I64{x2} - x1);
  const I64 h = std::abs(I64{y2} - y1);
  if (w == 0 || h == 0) return;
  const bool small = w < (I64{1} << 15) && h < (I64{1} << 15);
  const auto rowSpan = [&](I64 row) {
    return small ? EllipseRow<std::uint64_t>(left, top, w, h, row)
                 : EllipseRow<U128>(left, top, w, h, row);
  };
  const Canvas canvas = MakeCanvas();
  const Pixel pen = ToPixel(Pen.color_);
  const Pixel brush = ToPixel(Brush.color_);
  const bool filled = Brush.style_ == BrushStyle::Solid;
  const I64 rowBegin = std::max<I64>(top, clipTop_);
  const I64 rowEnd = std::min<I64>(top + h, clipBottom_);
  if (rowBegin >= rowEnd) return;
  // A pixel of the ellipse is outline when one of its four neighbours lies outside it.
  Span above = rowSpan(rowBegin - 1);
  Span here = rowSpan(rowBegin);
  for (I64 row = rowBegin; row < rowEnd; ++row) {
    const Span below = rowSpan(row + 1);
    if (here.left < here.right) {
      Span inner = Intersect(Intersect(above, below), Span{here.left + 1, here.right - 1});
      if (inner.left >= inner.right) {
        canvas.FillSpan(row, here.left, here.right, pen);
      } else {
        if (filled) canvas.FillSpan(row, inner.left, inner.right, brush);
        canvas.FillSpan(row, here.left, inner.left, pen);
        canvas.FillSpan(row, inner.right, here.right, pen);
      }
    }
    above = here;
    here = below;
  }
}

void FrameSurface::TextOut(int x, int y, std::string_view text) {
  const Canvas canvas = MakeCanvas();
  const I64 cell = typeface_.CellHeight(Font.size_);
  if (Brush.style_ == BrushStyle::Solid) {
    canvas.FillBox(x, y, I64{x} + typeface_.TextWidth(Font.size_, text), I64{y} + cell,
                   ToPixel(Brush.color_));
  }
  // Glyphs blend with what lies under them, and may reach a little outside their cell.
  canvas.SettleRows(I64{y} - cell, I64{y} + 2 * cell);
  const int width = typeface_.DrawText(pixels_, pitch_, clipLeft_, clipTop_, clipRight_,
                                       clipBottom_, x, y, Font.size_, ToPixel(Font.color_), text);
  penPos_ = Point{static_cast<int>(Saturate(I64{x} + width)), y};
}

void RimmedTextOut(FrameSurface& surface, int x, int y, std::string_view text,
                   std::span<const Point> offsets, Colour rim) {
  const Colour ink = surface.Font.Color();
  surface.Font.Color(rim);
  for (const Point d : offsets) surface.TextOut(x + d.x, y + d.y, text);
  surface.Font.Color(ink);
  surface.TextOut(x, y, text);
}

int FrameSurface::TextWidth(std::string_view text) const {
  return typeface_.TextWidth(Font.size_, text);
}

int FrameSurface::TextHeight() const {
  return typeface_.CellHeight(Font.size_);
}

void FrameSurface::Draw(int x, int y, const Picture& picture) {
  if (picture.Empty()) return;
  const I64 x0 = std::max<I64>(x, clipLeft_);
  const I64 x1 = std::min<I64>(I64{x} + picture.Width(), clipRight_);
  const I64 y0 = std::max<I64>(y, clipTop_);
  const I64 y1 = std::min<I64>(I64{y} + picture.Height(), clipBottom_);
  const bool visible = x0 < x1 && y0 < y1;
  const Canvas canvas = MakeCanvas();
  if (visible) canvas.PrepareRows(y0, y1, !picture.IsKeyed() && x0 == 0 && x1 == visibleWidth_);
  if (picture.IsPieced()) {
    if (visible) DrawPieced(canvas, x, y, picture, x0, x1, y0, y1);
    // Told even when nothing showed: a picture scrolled out of view need not be held.
    picture.Source().Shown(static_cast<int>(Saturate(I64{clipLeft_} - x)),
                           static_cast<int>(Saturate(I64{clipRight_} - x)));
    return;
  }
  if (!visible) return;
  if (picture.IsKeyed()) {
    DrawKeyed(canvas, x, y, picture, x0, x1, y0, y1);
    return;
  }
  for (I64 row = y0; row < y1; ++row) {
    std::memcpy(canvas.pixels + row * canvas.pitch + x0,
                picture.Row(static_cast<int>(row - y)) + (x0 - x),
                static_cast<std::size_t>(x1 - x0) * sizeof(Pixel));
  }
}

void FrameSurface::FillRect(int x1, int y1, int x2, int y2, Colour c) {
  MakeCanvas().FillBox(x1, y1, x2, y2, ToPixel(c));
}

void FrameSurface::Dim(int x1, int y1, int x2, int y2, int halvings) {
  const I64 left = std::max<I64>(x1, clipLeft_);
  const I64 right = std::min<I64>(x2, clipRight_);
  const I64 top = std::max<I64>(y1, clipTop_);
  const I64 bottom = std::min<I64>(y2, clipBottom_);
  const unsigned shift = static_cast<unsigned>(std::clamp(halvings, 0, 8));
  const Pixel keep = (0xffu >> shift) * 0x010101u;
  const auto dim = [shift, keep](Pixel p) { return (p >> shift) & keep; };
  const Canvas canvas = MakeCanvas();
  for (I64 y = top; y < bottom; ++y) {
    Pixel& fill = rowFill_[static_cast<std::size_t>(y)];
    // A row that is one colour across the whole width stays so.
    if (fill != kRowWritten && left == 0 && right == visibleWidth_) {
      fill = dim(fill);
      continue;
    }
    canvas.Settle(y);
    Pixel* row = pixels_ + y * pitch_;
    for (I64 x = left; x < right; ++x) row[x] = dim(row[x]);
  }
}

Canvas FrameSurface::MakeCanvas() const {
  return {pixels_,    pitch_,      clipLeft_,       clipTop_,
          clipRight_, clipBottom_, rowFill_.data(), visibleWidth_};
}

void FrameSurface::SettleAll() const {
  const Canvas canvas{pixels_,         pitch_,       0, 0, visibleWidth_, visibleHeight_,
                      rowFill_.data(), visibleWidth_};
  canvas.SettleRows(0, visibleHeight_);
}

const Pixel* FrameSurface::Pixels() const {
  SettleAll();
  return pixels_;
}

const Pixel* FrameSurface::RowOrFill(int y, Pixel& fill) const {
  const Pixel noted = rowFill_[static_cast<std::size_t>(y)];
  if (noted == kRowWritten) return pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_;
  fill = noted;
  return nullptr;
}

Pixel FrameSurface::PixelAt(int x, int y) const {
  if (x < visibleWidth_ && y < visibleHeight_ &&
      rowFill_[static_cast<std::size_t>(y)] != kRowWritten)
    return rowFill_[static_cast<std::size_t>(y)];
  return pixels_[static_cast<std::ptrdiff_t>(y) * pitch_ + x];
}

void FrameSurface::ClipTo(int x1, int y1, int x2, int y2) {
  clipLeft_ = std::clamp(x1, 0, visibleWidth_);
  clipTop_ = std::clamp(y1, 0, visibleHeight_);
  clipRight_ = std::clamp(x2, clipLeft_, visibleWidth_);
  clipBottom_ = std::clamp(y2, clipTop_, visibleHeight_);
}

void FrameSurface::ClearClip() {
  clipLeft_ = 0;
  clipTop_ = 0;
  clipRight_ = visibleWidth_;
  clipBottom_ = visibleHeight_;
}

}  // namespace talvek::render
