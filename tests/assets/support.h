#pragma once

#include <algorithm>
#include <cstdlib>

#include "assets/geometry.h"
#include "assets/pictures.h"
#include "render/picture.h"

namespace talvek::assets::testing {

// One store for the whole test program: decoding every picture once keeps the tests quick.
inline PictureStore& Store() {
  static PictureStore store;
  return store;
}

inline bool Solid(const render::Picture& picture, int x, int y) {
  return x >= 0 && y >= 0 && x < picture.Width() && y < picture.Height() &&
         picture.At(x, y) != picture.KeyPixel();
}

// The share of the box's inside (exclusive bounds) that is covered by the picture's object.
inline double SolidShare(const render::Picture& picture, Box box) {
  int solid = 0, total = 0;
  for (int y = box.y1 + 1; y < box.y2; ++y) {
    for (int x = box.x1 + 1; x < box.x2; ++x) {
      ++total;
      solid += Solid(picture, x, y);
    }
  }
  return total ? static_cast<double>(solid) / total : 0.0;
}

// Whether the point lies on the object or within `reach` pixels of it.
inline bool OnOrBeside(const render::Picture& picture, Offset p, int reach = 2) {
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      if (Solid(picture, p.x + dx, p.y + dy)) return true;
    }
  }
  return false;
}

}  // namespace talvek::assets::testing
