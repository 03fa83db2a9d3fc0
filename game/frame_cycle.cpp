/*
 * Brackets each tick's drawing: BeginFrame sets up the shared surface for the form, the screen
 * draws, and EndFrame adds the volume overlay and presents the result. One surface serves all the
 * screens, so both calls must get the same form.
 */
#include "game/frame_cycle.h"

#include <string>

#include "game/context.h"

namespace talvek::game {

void BeginFrame(Context& context, platform::Form& form) {
  // The intro shows the play window's width before the first battle frame needs the
  // backdrop's left end that wide.
  context.pictures.ExpectViewWidth(form.ClientWidth());
  if (const auto buffer = context.host.PresentationBuffer(form)) {
    context.FrameSurface.Begin(form.ClientWidth(), form.ClientHeight(), *buffer);
  } else {
    context.FrameSurface.Begin(form.ClientWidth(), form.ClientHeight());
  }
  context.framePainter = &form;
  context.FrameSurface.Pen.Color(render::colour::Black);
  // Reseeding on every frame makes a tick's random sequence follow from the clock reading, not
  // from earlier ticks.
  context.random.Seed(static_cast<std::uint32_t>(context.host.TimeOfDayMs()));
}

void EndFrame(Context& context, platform::Form& form) {
  DrawVolumeLevel(context, form);
  context.host.Present(form, context.FrameSurface);
}

void ReportTickFailure(Context& context, const char* what) {
  context.host.ReportError(what);
}

void ClearRows(Context& context, const platform::Form& form, int first, int last) {
  render::FrameSurface& surface = context.FrameSurface;
  surface.Pen.Color(render::colour::Black);
  for (int y = first; y <= last; ++y) {
    surface.MoveTo(0, y);
    surface.LineTo(form.ClientWidth(), y);
  }
}

}  // namespace talvek::game
