#pragma once

#include "render/frame_surface.h"

namespace talvek::render {

// Copies a frame's visible part into a window's pixels, every frame pixel as a scale x scale
// block, clipped to the target, in one pass: a row the frame still holds as one colour is
// written out as a fill where it lands, and at scale 2 each row is read once and both of its
// target rows written from it.
void CopyEnlarged(const FrameSurface& from, const PixelTarget& to, int scale);

// Whether this CPU runs AVX2 code, asked once.
bool CpuHasAvx2();

// Writes every one of `width` source pixels twice across, into row0 and row1 alike (2 * width
// pixels each), with AVX2 or with plain code.
void DoubleRow(const Pixel* source, int width, Pixel* row0, Pixel* row1, bool avx2);

}  // namespace talvek::render
