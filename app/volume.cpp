#include "app/volume.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string_view>

#include "app/game.h"
#include "render/colour.h"

namespace talvek::app {

namespace {

using platform::SoundRole;

constexpr int kFontPoints = 18;
constexpr int kTop = 36;
constexpr int kMargin = 6;

int& Level(Volumes& v, SoundRole role) {
  return role == SoundRole::Music ? v.music : v.effects;
}

}  // namespace

void StepVolume(Game& game, SoundRole role, int steps) {
  Volumes& v = game.volumes;
  int& level = Level(v, role);
  level = std::clamp(level + steps * Volumes::kStep, 0, platform::SoundSettings::kMaxVolume);
  game.host.SetVolume(role, level);
  v.shown = role;
  v.shownSwitch = nullptr;
  v.shownMsLeft = Volumes::kShownMs;
}

void PrepareOverlay(render::Typeface& typeface) {
  for (const char* text :
       {kMusicOnText, kMusicOffText, kSlowSpeedText, kNormalSpeedText, "Effects 0123456789%"})
    typeface.TextWidth(kFontPoints, text);
}

void ShowSwitch(Game& game, const char* text) {
  game.volumes.shownSwitch = text;
  game.volumes.shownMsLeft = Volumes::kShownMs;
}

namespace {

// Formatted in place: this runs in every tick while the level shows.
std::string_view LevelText(Volumes& v, std::array<char, 16>& text) {
  const std::string_view name = v.shown == SoundRole::Music ? "Music " : "Effects ";
  std::memcpy(text.data(), name.data(), name.size());
  char* end =
      std::to_chars(text.data() + name.size(), text.data() + text.size() - 1, Level(v, v.shown))
          .ptr;
  *end++ = '%';
  return std::string_view(text.data(), static_cast<std::size_t>(end - text.data()));
}

}  // namespace

void DrawVolumeLevel(Game& game, const platform::Form& form) {
  Volumes& v = game.volumes;
  if (v.shownMsLeft <= 0) return;
  v.shownMsLeft -= form.Timer1.Interval();

  std::array<char, 16> text{};
  const std::string_view label = v.shownSwitch ? v.shownSwitch : LevelText(v, text);

  render::FrameSurface& surface = game.FrameSurface;
  surface.Font.Size(kFontPoints);
  surface.Font.Color(render::colour::White);
  surface.Brush.Style(render::BrushStyle::Clear);
  const int width = surface.TextWidth(label);
  const int x = form.ClientWidth() / 2 - width / 2;
  surface.FillRect(x - kMargin, kTop - kMargin, x + width + kMargin,
                   kTop + surface.TextHeight() + kMargin, render::colour::Black);
  surface.TextOut(x, kTop, label);
}

void ApplySoundSettings(Game& game, const platform::SoundSettings& sound) {
  game.volumes.music = std::clamp(sound.musicVolume, 0, platform::SoundSettings::kMaxVolume);
  game.volumes.effects = std::clamp(sound.effectsVolume, 0, platform::SoundSettings::kMaxVolume);
  game.host.SetVolume(SoundRole::Music, game.volumes.music);
  game.host.SetVolume(SoundRole::Effect, game.volumes.effects);
  game.state.MusicSwitch = sound.battleMusic.value_or(true) ? 1 : -1;
}

platform::SoundSettings CurrentSoundSettings(const Game& game) {
  platform::SoundSettings sound;
  sound.musicVolume = game.volumes.music;
  sound.effectsVolume = game.volumes.effects;
  sound.battleMusic = game.state.MusicSwitch == 1;
  return sound;
}

}  // namespace talvek::app
