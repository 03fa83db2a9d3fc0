#include "tools/soundgen/sound_catalogue.h"

#include "tools/soundgen/sounds/effects.h"
#include "tools/soundgen/sounds/music.h"

namespace talvek::soundgen {

namespace {

constexpr double kEffectRms = 0.13;  // about -17.7 dBFS
constexpr double kMusicRms = 0.09;   // about -20.9 dBFS
constexpr double kPeakCeiling = 0.93;

}  // namespace

const std::array<SoundFile, 11>& SoundCatalogue() {
  static const std::array<SoundFile, 11> kFiles{{
      {"talvektitle2.WAV", FileKind::Wave, TitleMusic, kMusicRms},
      {"canon.aif", FileKind::Aiff, MissileLaunch, kEffectRms},
      {"painter.wav", FileKind::Wave, PainterBeam, kEffectRms},
      {"explo1.aif", FileKind::Aiff, Explosion, kEffectRms},
      {"laser1.wav", FileKind::Wave, BombDetonation, kEffectRms},
      {"Energy_Whip_2.wav", FileKind::Wave, EnergyWhip, kEffectRms},
      {"webber.wav", FileKind::Wave, Web, kEffectRms},
      {"dronepop.wav", FileKind::Wave, DronePop, kEffectRms},
      {"talvektitle.WAV", FileKind::Wave, BattleMusic, kMusicRms},
      {"powerup.wav", FileKind::Wave, PowerUp, kEffectRms},
      {"teleport.wav", FileKind::Wave, Teleport, kEffectRms},
  }};
  return kFiles;
}

StereoBuffer RenderFinished(const SoundFile& file) {
  StereoBuffer buffer = file.render();
  RemoveDc(buffer);
  NormaliseLoudness(buffer, file.targetRms, kPeakCeiling);
  // Music loops and may be restarted after a short gap, effects are cut off by their next cue:
  // both must begin and end on silence.
  FadeEdges(buffer, buffer.Looping() ? 0.012 : 0.002);
  return buffer;
}

}  // namespace talvek::soundgen
