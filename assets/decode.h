#pragma once

#include <cstddef>
#include <span>
#include <type_traits>

#include "render/picture.h"

namespace talvek::assets {

// A 24-bit uncompressed bitmap (bottom-up or top-down) as a keyed picture. Throws
// std::runtime_error for any other layout or a truncated file.
render::Picture DecodeBitmap(std::span<const std::byte> file);

// A JPEG as an opaque picture, decoded with libjpeg into XRGB. Throws std::runtime_error with
// libjpeg's message for data it cannot decode.
render::Picture DecodeJpeg(std::span<const std::byte> file);

struct PictureSize {
  int width = 0;
  int height = 0;
};

// The size a JPEG's header gives, without decoding it. Throws std::runtime_error with
// libjpeg's message for data it cannot read.
PictureSize ReadJpegSize(std::span<const std::byte> file);

// What DecodeJpegColumns hands each row to: any callable taking (int y, const Pixel* pixels),
// referred to, not copied, so that no row handler is ever allocated. The callable must outlive
// the call it is passed to, as a lambda written in the call's arguments does.
class RowHandler {
 public:
  template <typename F,
            typename = std::enable_if_t<!std::is_same_v<std::remove_cvref_t<F>, RowHandler>>>
  RowHandler(F&& f)  // implicit: made from the lambda written in the call
      : callable_(const_cast<void*>(static_cast<const void*>(&f))),
        call_([](void* callable, int y, const render::Pixel* pixels) {
          (*static_cast<std::remove_reference_t<F>*>(callable))(y, pixels);
        }) {}

  void operator()(int y, const render::Pixel* pixels) const { call_(callable_, y, pixels); }

 private:
  void* callable_;
  void (*call_)(void*, int, const render::Pixel*);
};

// Decodes only the columns [left, left + width) of every row of a JPEG (0 <= left, width >= 1,
// left + width <= the picture's width), handing the rows in order to `row`: its number and its
// `width` pixels, which are exactly those of the same columns of DecodeJpeg. Throws
// std::runtime_error with libjpeg's message for data it cannot decode, and std::out_of_range
// for columns outside the picture. Allocates nothing with new: the scanline comes from
// libjpeg's own pools, so the background decoding of a backdrop leaves the game's heap alone.
void DecodeJpegColumns(std::span<const std::byte> file, int left, int width, RowHandler row);

}  // namespace talvek::assets
