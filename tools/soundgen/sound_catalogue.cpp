#include "tools/soundgen/sound_catalogue.h"

#include "tools/soundgen/sounds/effects.h"
#include "tools/soundgen/sounds/music.h"
#include "tools/soundgen/synth/mastering.h"

namespace talvek::soundgen {

namespace {

// Every effect equally loud, so that none drowns another, and all of them a little below the
// music, which the play must leave room for: effects come in bursts and several at once, so a
// battle's effects together still sound above the music, but not over it. The true peaks stay
// below -1 dBTP, here with a tenth of a dB to spare for the rounding to 16 bits.
constexpr double kEffectLufs = -22.5;
constexpr double kMusicLufs = -20.0;
constexpr double kTruePeakCeilingDbtp = -1.1;

}  // namespace

const std::array<SoundFile, 11>& SoundCatalogue() {
  static const std::array<SoundFile, 11> kFiles{{
      {"talvektitle2.WAV", FileKind::Wave, TitleMusic, kMusicLufs},
      {"canon.aif", FileKind::Aiff, MissileLaunch, kEffectLufs},
      {"painter.wav", FileKind::Wave, PainterBeam, kEffectLufs},
      {"explo1.aif", FileKind::Aiff, Explosion, kEffectLufs},
      {"laser1.wav", FileKind::Wave, BombDetonation, kEffectLufs},
      {"Energy_Whip_2.wav", FileKind::Wave, EnergyWhip, kEffectLufs},
      {"webber.wav", FileKind::Wave, Web, kEffectLufs},
      {"dronepop.wav", FileKind::Wave, DronePop, kEffectLufs},
      {"talvektitle.WAV", FileKind::Wave, BattleMusic, kMusicLufs},
      {"powerup.wav", FileKind::Wave, PowerUp, kEffectLufs},
      {"teleport.wav", FileKind::Wave, Teleport, kEffectLufs},
  }};
  return kFiles;
}

StereoBuffer RenderFinished(const SoundFile& file) {
  StereoBuffer buffer = file.render();
  // Music loops and may be restarted after a short gap, effects are cut off by their next cue:
  // both must begin and end on silence.
  const double edge = buffer.Looping() ? 0.012 : 0.002;
  FadeEdges(buffer, edge);
  Master(buffer, file.loudnessLufs, kTruePeakCeilingDbtp, edge);
  return buffer;
}

}  // namespace talvek::soundgen
