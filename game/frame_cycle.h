#pragma once

#include <exception>

#include "platform/form.h"

namespace talvek::game {

struct Context;

// The frame cycle that every tick of every play screen runs:
//   StretchClickTarget; [battle bookkeeping]; BeginFrame; [battle music]; Guarded(draw); EndFrame.

// A white surface over what the window shows, pen black, and the generator reseeded from the
// time of day. The frame is drawn in the window's own buffer where the host offers one.
void BeginFrame(Context& context, platform::Form& form);

// Runs the screen's drawing and updating. A failure skips the rest of the tick and is reported;
// the partly drawn frame is still shown by EndFrame, and the next tick starts afresh.
template <typename Draw>
void Guarded(Context& context, Draw&& draw);

// Copies the finished frame onto the form's window, with a volume level just stepped over it.
void EndFrame(Context& context, platform::Form& form);

void ReportTickFailure(Context& context, const char* what);

template <typename Draw>
void Guarded(Context& context, Draw&& draw) {
  try {
    draw();
  } catch (const std::exception& e) {
    ReportTickFailure(context, e.what());
  } catch (...) {
    ReportTickFailure(context, "unknown failure");
  }
}

// Pen black, one line across the width for every row from `first` to `last` inclusive.
void ClearRows(Context& context, const platform::Form& form, int first, int last);

}  // namespace talvek::game
