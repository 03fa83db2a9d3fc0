#pragma once

#include <initializer_list>
#include <memory>
#include <string_view>

#include "render/picture.h"

namespace talvek::assets {

// Every picture of the catalogue, ready to draw, built from the files embedded in the
// executable. The bitmaps are decoded when the store is made; the JPEGs are decoded on
// background threads from then on, the largest first, so that the screens that need the big
// backdrops find them ready and no tick waits for a decoder. A JPEG as wide as the battle
// backdrop is never held whole: it is decoded in pieces of columns as the view moves along it
// (JpegPieces); one whose screen is not about can be let go of whole and held again ahead of
// that screen.
class PictureStore {
 public:
  // Decodes the bitmaps; starts decoding the JPEGs off the calling thread at once, but for the
  // pieced ones named in `heldLater`, which take no memory until held, and returns without
  // waiting for them.
  explicit PictureStore(std::initializer_list<std::string_view> heldLater = {});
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

  // A pieced picture held, or let go of (JpegPieces::Hold); other pictures are always held.
  void Hold(std::string_view name, bool held);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace talvek::assets
