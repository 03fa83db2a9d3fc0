#pragma once

#include <cstdint>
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

// The off-screen surface that every animated tick paints its frame into before the frame is
// copied to the window in one step. One surface is kept allocated and reset at the start of
// every tick (Begin) rather than created anew: each tick still starts white, with the default
// drawing state.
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

  explicit FrameSurface(Typeface& typeface, int width = kWidth, int height = kHeight);

  // Starts a frame: white over the top-left visibleWidth x visibleHeight (clamped to the
  // surface; that is all the window can show), default pen, brush and font, pen position
  // (0, 0). Drawing is clipped to that visible part: what the window cannot show is never
  // drawn, so a 10000-pixel backdrop costs only the columns on screen.
  void Begin(int visibleWidth, int visibleHeight);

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
  // Halves the brightness of every pixel of [x1, x2) x [y1, y2), clipped as all drawing: a
  // finished picture dimmed to lie behind a message.
  void Dim(int x1, int y1, int x2, int y2);

  // Restricts drawing to [x1, x2) x [y1, y2) within the visible part until ClearClip.
  void ClipTo(int x1, int y1, int x2, int y2);
  void ClearClip();

  int Width() const { return width_; }
  int Height() const { return height_; }
  int VisibleWidth() const { return visibleWidth_; }
  int VisibleHeight() const { return visibleHeight_; }
  const Pixel* Pixels() const { return pixels_.data(); }
  int Pitch() const { return width_; }  // in pixels
  Pixel PixelAt(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

 private:
  Typeface& typeface_;
  int width_;
  int height_;
  int visibleWidth_ = 0;
  int visibleHeight_ = 0;
  int clipLeft_ = 0, clipTop_ = 0, clipRight_ = 0, clipBottom_ = 0;
  Point penPos_;
  std::vector<Pixel> pixels_;
};

// A line from (x1, y1) to (x2, y2): MoveTo the first point, LineTo the second, which is left
// out.
inline void Line(FrameSurface& surface, int x1, int y1, int x2, int y2) {
  surface.MoveTo(x1, y1);
  surface.LineTo(x2, y2);
}

}  // namespace talvek::render
