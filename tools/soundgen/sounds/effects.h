#pragma once

#include "tools/soundgen/synth/stereo_buffer.h"

namespace talvek::soundgen {

// The effects, one function per sound file; each returns the raw mix, before loudness.

StereoBuffer MissileLaunch();   // canon.aif: a thump and the rocket's rising whoosh
StereoBuffer PainterBeam();     // painter.wav: a targeting beam powers up and hums
StereoBuffer Explosion();       // explo1.aif: a deep blast with debris crackle
StereoBuffer BombDetonation();  // laser1.wav: a falling zap into a metallic detonation
StereoBuffer EnergyWhip();      // Energy_Whip_2.wav: a whip-crack of charge and its sizzle
StereoBuffer Web();             // webber.wav: sticky strands shot out and a wobbling hum
StereoBuffer DronePop();        // dronepop.wav: a short electric zap and a pop
StereoBuffer PowerUp();         // powerup.wav: a bright rising arpeggio
StereoBuffer Teleport();        // teleport.wav: a warp sweep, an arrival boom and sparkle

}  // namespace talvek::soundgen
