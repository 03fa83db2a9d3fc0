#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "render/colour.h"
#include "render/picture.h"
#include "render/text.h"

namespace talvek::render {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(Point, Point) = default;
};

enum class BrushStyle { Solid, Clear };

// What a drawing operation writes to: defined with the drawing code.
struct Canvas;

// Memory that a frame can be drawn into in place, such as a window's own framebuffer or a
// locked texture: rows `pitch` pixels apart, `width` x `height` of them usable.
struct PixelTarget {
  Pixel* pixels = nullptr;
  int pitch = 0;  // in pixels
  int width = 0;
  int height = 0;
};

// The off-screen surface that every animated tick paints its frame into before the frame is
// copied to the window in one step. One surface is kept and reset at the start of every tick
// (Begin) rather than created anew: each tick still starts white, with the default drawing
// state.
//
// The game's surface is at least kWidth x kHeight and as large as the client, so a client of
// any size shows every pixel drawn for it. Since drawing is clipped to what the window shows,
// the surface holds memory for that part only; it is allocated when that size changes, never
// per tick, and not at all while the frame is drawn in place into the window's own buffer.
//
// Drawing rules, relied on by every screen: a line leaves out its end point; an ellipse is
// inscribed in its box without the box's right column and bottom row; pictures are drawn
// unscaled, a keyed bitmap skipping exactly its key colour; text has no background with a
// clear brush; everything clips silently.
class FrameSurface {
 public:
  static constexpr int kWidth = 2000;
  static constexpr int kHeight = 3000;

  class PenState {
   public:
    Colour Color() const { return color_; }
    void Color(Colour c) { color_ = c; }

   private:
    friend class FrameSurface;
    Colour color_ = colour::Black;
  };

  class BrushState {
   public:
    Colour Color() const { return color_; }
    // Setting a colour makes a clear brush solid again.
    void Color(Colour c) {
      color_ = c;
      style_ = BrushStyle::Solid;
    }
    BrushStyle Style() const { return style_; }
    // Making the brush clear also sets its colour to white.
    void Style(BrushStyle s) {
      style_ = s;
      if (s == BrushStyle::Clear) color_ = colour::White;
    }

   private:
    friend class FrameSurface;
    Colour color_ = colour::White;
    BrushStyle style_ = BrushStyle::Solid;
  };

  class FontState {
   public:
    int Size() const { return size_; }
    void Size(int points) { size_ = points; }
    Colour Color() const { return color_; }
    void Color(Colour c) { color_ = c; }

   private:
    friend class FrameSurface;
    int size_ = 8;
    Colour color_ = colour::Black;
  };

  // The game's surface; it holds no memory until its first Begin.
  explicit FrameSurface(Typeface& typeface);
  // A surface of exactly width x height, white and all of it visible.
  FrameSurface(Typeface& typeface, int width, int height);

  // Starts a frame: white over the top-left visibleWidth x visibleHeight (clamped to the
  // surface; that is all the window can show), default pen, brush and font, pen position
  // (0, 0). Drawing is clipped to that visible part: what the window cannot show is never
  // drawn, so a 10000-pixel backdrop costs only the columns on screen.
  void Begin(int visibleWidth, int visibleHeight);
  // As Begin, with the frame drawn into the target instead of the surface's own memory, which
  // is left as it is; the visible part is also clamped to the target's size.
  void Begin(int visibleWidth, int visibleHeight, const PixelTarget& target);

  PenState Pen;
  BrushState Brush;
  FontState Font;

  void MoveTo(int x, int y);
  // A 1-pixel line in the pen colour from the pen position to (x, y), end point excluded;
  // the pen position becomes (x, y).
  void LineTo(int x, int y);
  Point PenPos() const { return penPos_; }

  // The ellipse inscribed in the box (x1, y1)-(x2, y2) without its right column and bottom
  // row: outline in the pen colour, filled with the brush colour unless the brush is clear.
  void Ellipse(int x1, int y1, int x2, int y2);

  // The text in the current font with the top-left corner of its first character cell at
  // (x, y); with a solid brush the text cell is filled first. The pen position becomes
  // (x + text width, y).
  void TextOut(int x, int y, std::string_view text);
  int TextWidth(std::string_view text) const;
  int TextHeight() const;

  // The picture unscaled with its top-left corner at (x, y).
  void Draw(int x, int y, const Picture& picture);

  // Fills [x1, x2) x [y1, y2) with a colour; used by the platform's widgets.
  void FillRect(int x1, int y1, int x2, int y2, Colour c);
  // Halves the brightness of every pixel of [x1, x2) x [y1, y2) `halvings` times over (each
  // channel shifted right), clipped as all drawing: a finished picture dimmed to lie behind a
  // message, or darkened to a plate behind a text.
  void Dim(int x1, int y1, int x2, int y2, int halvings = 1);

  // Restricts drawing to [x1, x2) x [y1, y2) within the visible part until ClearClip.
  void ClipTo(int x1, int y1, int x2, int y2);
  void ClearClip();

  // The extent of the surface: for the game's surface at least kWidth x kHeight and the
  // visible part.
  int Width() const;
  int Height() const;
  int VisibleWidth() const { return visibleWidth_; }
  int VisibleHeight() const { return visibleHeight_; }
  // The frame's pixels, in the surface's own memory or the target of the running frame, all
  // of the visible part written out.
  const Pixel* Pixels() const;
  // Visible row y as the frame holds it, writing nothing out: its pixels, or null where the
  // whole row is still one colour, which `fill` then holds (a copy writes such a row out as a
  // fill where it puts it).
  const Pixel* RowOrFill(int y, Pixel& fill) const;
  int Pitch() const { return pitch_; }  // in pixels
  Pixel PixelAt(int x, int y) const;
  // Whether the running frame is drawn into a target rather than the surface's own memory.
  bool InPlace() const { return pixels_ != nullptr && pixels_ != storage_.get(); }
  // Pixels of the surface's own memory (0 while the frame is drawn in place, or before the
  // game's surface first begins a frame).
  std::size_t HeldPixels() const {
    return static_cast<std::size_t>(storageWidth_) * static_cast<std::size_t>(storageHeight_);
  }

 private:
  Canvas MakeCanvas() const;
  void KeepOutside(int width, int height);
  void SettleAll() const;
  int VisibleLimit(int requested, int fixedExtent) const;
  void Hold(int width, int height);
  void Start(int visibleWidth, int visibleHeight);

  Typeface& typeface_;
  bool fixed_;  // a surface of a given size rather than the game's
  int fixedWidth_ = 0;
  int fixedHeight_ = 0;
  int visibleWidth_ = 0;
  int visibleHeight_ = 0;
  int clipLeft_ = 0, clipTop_ = 0, clipRight_ = 0, clipBottom_ = 0;
  Point penPos_;
  std::unique_ptr<Pixel[]> storage_;
  int storageWidth_ = 0;
  int storageHeight_ = 0;
  Pixel* pixels_ = nullptr;  // the running frame's rows: storage_ or a target
  int pitch_ = 0;
  // Per visible row, the colour the whole row has while its pixels are not written yet. The
  // screens paint layer over layer across the whole width (white, then a black line per row,
  // then an opaque backdrop); noting such fills and writing a row only when something draws
  // on part of it, or when the frame is read, keeps that to about one pass over the frame.
  mutable std::vector<Pixel> rowFill_;
};

// Sets n pixels from target on to one value.
void FillPixels(Pixel* target, std::int64_t n, Pixel pixel);

// A line from (x1, y1) to (x2, y2): MoveTo the first point, LineTo the second, which is left
// out.
inline void Line(FrameSurface& surface, int x1, int y1, int x2, int y2) {
  surface.MoveTo(x1, y1);
  surface.LineTo(x2, y2);
}

// Where a text's dark rim lies, as offsets from the text itself: a shadow one pixel right and
// down; or an outline one pixel all round whose lower right side is a shadow two pixels deep,
// so that thin strokes keep a dark ground even over bright gas.
inline constexpr std::array<Point, 1> kShadow{{{1, 1}}};
inline constexpr std::array<Point, 13> kShadowedOutline{{{-1, -1},
                                                         {0, -1},
                                                         {1, -1},
                                                         {-1, 0},
                                                         {1, 0},
                                                         {-1, 1},
                                                         {0, 1},
                                                         {1, 1},  // the outline
                                                         {2, 0},
                                                         {2, 1},
                                                         {2, 2},
                                                         {1, 2},
                                                         {0, 2}}};  // the shadow

// A text made readable over busy art by its own dark rim rather than by darkening the art: the
// text is drawn in `rim` at each offset first, then in the font colour at (x, y). The font
// colour and the pen position afterwards are those the one TextOut at (x, y) leaves, and so
// are the glyphs' fully covered pixels; only their edges blend with the rim.
void RimmedTextOut(FrameSurface& surface, int x, int y, std::string_view text,
                   std::span<const Point> offsets, Colour rim = colour::Black);

}  // namespace talvek::render
