#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/events.h"
#include "platform/host.h"

namespace talvek::render {
class FrameSurface;
class Typeface;
}  // namespace talvek::render

namespace talvek::platform {

class Dispatcher;

// Where a driven run takes its events instead of the devices (a journal played back): the
// host asks for each in turn, waits until it is due and hands it to the game.
class EventDriver {
 public:
  struct Step {
    enum class Kind {
      Event,     // hand `event` to the game at `dueUs`
      HandOver,  // the devices take over from here; a host without devices ends the run
      End,       // the run is over
    };
    Kind kind = Kind::End;
    GameEvent event;
    std::int64_t dueUs = 0;  // since the run began; 0 for at once
  };

  virtual ~EventDriver() = default;
  // The dispatcher every event of the run passes through, given before the first Take.
  virtual void Attached(Dispatcher& dispatcher) = 0;
  virtual Step Take() = 0;
  // The handler of the event taken last has returned.
  virtual void Delivered() = 0;
};

// A host that can run the forms on the events of a driver.
class DrivenHost : public Host {
 public:
  // Called with every event the host hands the game, before its handler runs (the journal
  // listens here). Set before the run.
  std::function<void(const GameEvent&)> OnEvent;
  // Runs between handlers, at least every 100 ms while the host waits, with the run's clock
  // in milliseconds.
  std::function<void(std::int64_t nowMs)> OnIdle;
  // Called with every frame of the top play screen as it is shown (--frame-hashes listens
  // here), in the order the screens show them.
  std::function<void(const Form& screen, const render::FrameSurface& frame)> OnFrameShown;
  // Keeps a run that a screen shows the end of, and tells where it stands (RunEnded). Unset,
  // no table is kept.
  std::function<std::optional<RunStanding>(const RunSummary& run)> OnRunEnded;

  std::optional<RunStanding> RunEnded(const RunSummary& run) override {
    return OnRunEnded ? OnRunEnded(run) : std::nullopt;
  }

  // Shows the main form and runs the events the driver gives, one handler at a time, until the
  // driver ends the run or the game closes its main form (true), or until the player stops
  // the run (false: Escape, or closing a window, where there are windows). While driven, the
  // play screens keep the client sizes the driver delivers.
  virtual bool RunDriven(const std::vector<Form*>& forms, render::Typeface& typeface,
                         EventDriver& driver) = 0;
};

}  // namespace talvek::platform
