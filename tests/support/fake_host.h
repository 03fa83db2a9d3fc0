#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dispatcher.h"
#include "platform/form.h"
#include "platform/host.h"
#include "platform/key_state.h"
#include "platform/screen_stack.h"

namespace talvek::testing {

// The keys held down. Changing it never allocates, so a test may press and release keys
// between ticks while it counts the game's allocations.
class KeySet {
 public:
  KeySet() = default;
  KeySet(std::initializer_list<platform::Key> keys) {
    for (platform::Key key : keys) insert(key);
  }
  void insert(platform::Key key) { bits_ |= Bit(key); }
  void erase(platform::Key key) { bits_ &= ~Bit(key); }
  void clear() { bits_ = 0; }
  std::size_t count(platform::Key key) const { return (bits_ & Bit(key)) != 0 ? 1 : 0; }
  std::size_t size() const { return static_cast<std::size_t>(std::popcount(bits_)); }

 private:
  static std::uint64_t Bit(platform::Key key) {
    return std::uint64_t{1} << static_cast<unsigned>(key);
  }
  std::uint64_t bits_ = 0;
};

// A host for headless runs: a clock and keys the test sets, a record of every sound call and
// presented frame, and the play screens' full-screen size applied at their first show, as the
// real play window does.
class FakeHost final : public platform::Host {
 public:
  std::int32_t timeOfDay = 12 * 3600 * 1000;
  KeySet keysDown;
  // When set, the keys come from this state, fed with presses and releases as the platform
  // feeds it, instead of from keysDown.
  const platform::KeyState* keyState = nullptr;
  render::Point cursor;
  int fullWidth = 1920;
  int fullHeight = 1080;

  std::vector<std::string> sounds;  // "MediaPlayer1.Play", ..., "PauseSound(true)"
  struct OpenedChannel {
    std::string fileName;
    platform::SoundRole role;
  };
  std::vector<OpenedChannel> channels;  // in the order they were opened
  bool soundPaused = false;             // as PauseSound left it
  std::vector<std::string> errors;
  std::vector<std::pair<platform::SoundRole, int>> volumes;  // every SetVolume call
  std::vector<const platform::Form*> presented;
  // Off: sound calls and frames are only counted below, not recorded, so that the host
  // allocates nothing while the game runs.
  bool recording = true;
  std::array<int, 12> plays{};  // Play calls per channel, MediaPlayer1 at index 1
  int framesPresented = 0;
  std::vector<std::string> failingFiles;  // OpenMediaPlayer throws for these
  bool terminated = false;
  // Every run the game told the end of, and the standing it is told back (none: no table).
  std::vector<platform::RunSummary> runsEnded;
  std::optional<platform::RunStanding> standing;

  // The forms whose client size the first show of a play screen sets.
  void Attach(std::vector<platform::Form*> forms) { forms_ = std::move(forms); }
  // Where the size goes, as a game event, when a dispatcher is set (as the real host does);
  // otherwise it is set on the forms directly.
  platform::Dispatcher* dispatcher = nullptr;
  const platform::Form* TopScreen() const { return screens_.Top(); }

  std::int32_t TimeOfDayMs() override { return timeOfDay; }
  bool KeyDown(platform::Key key) override {
    return keyState ? keyState->Down(key) : keysDown.count(key) != 0;
  }
  render::Point CursorPos() override { return cursor; }
  void FormShown(platform::Form& form) override;
  void FormHidden(platform::Form& form) override;
  void Terminate() override { terminated = true; }
  void Present(platform::Form& form, const render::FrameSurface&) override {
    ++framesPresented;
    if (recording) presented.push_back(&form);
  }
  std::unique_ptr<platform::MediaPlayer> OpenMediaPlayer(const std::string& fileName,
                                                         platform::SoundRole role) override;
  void SetVolume(platform::SoundRole role, int percent) override {
    volumes.emplace_back(role, percent);
  }
  void PauseSound(bool paused) override {
    soundPaused = paused;
    if (recording) sounds.push_back(paused ? "PauseSound(true)" : "PauseSound(false)");
  }
  void ReportError(std::string_view message) override { errors.emplace_back(message); }
  std::optional<platform::RunStanding> RunEnded(const platform::RunSummary& run) override {
    runsEnded.push_back(run);
    return standing;
  }

 private:
  std::vector<platform::Form*> forms_;
  platform::ScreenStack screens_;
  bool laidOut_ = false;
  int channelsOpened_ = 0;
};

}  // namespace talvek::testing
