#pragma once

#include <string>

#include "render/frame_surface.h"

// Drawing and text helpers shared by the dialog controls.
namespace talvek::platform::paint {

// A two-pixel bevel: raised draws light on the top-left, sunken the other way round.
void Bevel(render::FrameSurface& s, int left, int top, int width, int height, bool raised);
// The dotted focus rectangle [left, right) x [top, bottom).
void DottedRect(render::FrameSurface& s, int left, int top, int right, int bottom);
// A small solid triangle pointing up or down, centred on (cx, cy).
void Arrow(render::FrameSurface& s, int cx, int cy, bool up);

// Byte offsets of the code point boundaries before and after `at` in UTF-8 text.
int PrevBoundary(const std::string& text, int at);
int NextBoundary(const std::string& text, int at);

}  // namespace talvek::platform::paint
