#include "game/frame_cycle.h"

#include <string>

#include "game/context.h"

namespace talvek::game {

void BeginFrame(Context& game, platform::Form& form) {
  // The intro shows the play window's width before the first battle frame needs the
  // backdrop's left end that wide.
  game.pictures.ExpectViewWidth(form.ClientWidth());
  if (const auto buffer = game.host.PresentationBuffer(form)) {
    game.FrameSurface.Begin(form.ClientWidth(), form.ClientHeight(), *buffer);
  } else {
    game.FrameSurface.Begin(form.ClientWidth(), form.ClientHeight());
  }
  game.framePainter = &form;
  game.FrameSurface.Pen.Color(render::colour::Black);
  game.random.Seed(static_cast<std::uint32_t>(game.host.TimeOfDayMs()));
}

void EndFrame(Context& game, platform::Form& form) {
  DrawVolumeLevel(game, form);
  game.host.Present(form, game.FrameSurface);
}

void ReportTickFailure(Context& game, const char* what) {
  game.host.ReportError(what);
}

void ClearRows(Context& game, const platform::Form& form, int first, int last) {
  render::FrameSurface& surface = game.FrameSurface;
  surface.Pen.Color(render::colour::Black);
  for (int y = first; y <= last; ++y) {
    surface.MoveTo(0, y);
    surface.LineTo(form.ClientWidth(), y);
  }
}

}  // namespace talvek::game
