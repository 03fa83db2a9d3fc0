#pragma once

#include <memory>
#include <string_view>

#include "render/picture.h"

namespace talvek::assets {

// Every picture of the catalogue, ready to draw, built from the files embedded in the
// executable. The bitmaps are decoded when the store is made; the JPEGs are decoded on
// background threads from then on, the largest first, so that the screens that need the big
// backdrops find them ready and no tick waits for a decoder. A JPEG as wide as the battle
// backdrop is never held whole: it is decoded in pieces of columns as the view moves along it
// (JpegPieces).
class PictureStore {
 public:
  // Decodes the bitmaps; starts decoding the JPEGs off the calling thread at once and returns
  // without waiting for them.
  PictureStore();
  // Waits for the background decoding to stop.
  ~PictureStore();
  PictureStore(const PictureStore&) = delete;
  PictureStore& operator=(const PictureStore&) = delete;

  // The picture by catalogue name ("Form4.Image21"); waits for its decoding if that is still
  // running, and decodes it on the spot if no background thread has started it yet. Safe to
  // call from any thread. Throws std::out_of_range naming the picture for an unknown name.
  const render::Picture& Get(std::string_view name);

  // Views may be up to `width` pixels wide: the pieced pictures get the pieces of such a view
  // ready before it is first drawn. Cheap when the width is not new; safe from any thread.
  void ExpectViewWidth(int width);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace talvek::assets
