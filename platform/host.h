#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/keys.h"
#include "platform/media_player.h"
#include "platform/run_summary.h"
#include "render/frame_surface.h"

namespace talvek::platform {

class Form;

// What the game asks of the machine. The SDL layer implements it for the real program; tests
// implement it with a fixed clock, scripted keys and recorded frames, so every handler runs
// headless and the real binary is the same code.
class Host {
 public:
  virtual ~Host() = default;

  // Time of day of the system clock (UTC) in milliseconds since midnight.
  virtual std::int32_t TimeOfDayMs() = 0;
  // Whether the key is held down at the moment of the call.
  virtual bool KeyDown(Key key) = 0;
  // The mouse cursor's position on the screen.
  virtual render::Point CursorPos() = 0;

  // A form was shown or hidden; the host updates the windows at once, so that a shown play
  // screen reports its full-screen client size to the very next statement.
  virtual void FormShown(Form& form) = 0;
  virtual void FormHidden(Form& form) = 0;
  // The main form was closed: the application ends when the running handler returns.
  virtual void Terminate() = 0;

  // Where the form's next frame may be drawn in place, so that presenting it copies nothing:
  // the window's own buffer, valid until that frame is presented. None when the frame is to be
  // drawn in the surface's own memory (a host without such a buffer, a screen not on top).
  virtual std::optional<render::PixelTarget> PresentationBuffer(Form& /*form*/) {
    return std::nullopt;
  }
  // Copies a finished frame onto the form's window in one step.
  virtual void Present(Form& form, const render::FrameSurface& surface) = 0;

  // Opens a sound channel of the role on its file; throws std::runtime_error naming the file
  // and the reason when the file is missing, damaged or not sound the channel can play.
  virtual std::unique_ptr<MediaPlayer> OpenMediaPlayer(const std::string& fileName,
                                                       SoundRole role) = 0;
  // The volume of every channel of the role, in percent from 0 (silent) to 100 (the sound as
  // its file holds it, the level until this is called); values outside are clamped. Takes
  // effect within a few milliseconds, also on sounds that are playing.
  virtual void SetVolume(SoundRole role, int percent) = 0;
  // Pauses all sound, every channel holding its position, or resumes it: the channels that
  // were playing play on from exactly where they were. While paused, Play on a channel marks
  // it to start on resuming, Stop and Rewind take the mark away.
  virtual void PauseSound(bool paused) = 0;

  // Reports a failure that ended a tick early (the default handling of unhandled errors).
  virtual void ReportError(std::string_view message) = 0;

  // A run that a screen shows the end of has ended: the player's table of best runs takes it,
  // and the answer is where it stands among them. None where no table is kept.
  virtual std::optional<RunStanding> RunEnded(const RunSummary& /*run*/) { return std::nullopt; }
};

}  // namespace talvek::platform
