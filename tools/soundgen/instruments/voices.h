#pragma once

#include "tools/soundgen/synth/sequencer.h"
#include "tools/soundgen/synth/stereo_buffer.h"

namespace talvek::soundgen {

// Pitched voices. Each renders one sequencer event, scaled by its velocity and by `gain`.

// Deep sine with a touch of triangle: the floor of the calm music.
void SubBass(StereoBuffer& out, const NoteEvent& note, double gain);
// Two detuned saws and a sub square through a resonant low-pass that opens on every note;
// `brightness` in [0, 1] sets how far.
void SawBass(StereoBuffer& out, const NoteEvent& note, double gain, double brightness);
// Detuned saws with delayed vibrato: the melody of the battle.
void Lead(StereoBuffer& out, const NoteEvent& note, double gain, double pan);
// Four detuned saws per note spread across the stereo field, slow to rise and to fade, under
// a low-pass that breathes.
void Pad(StereoBuffer& out, const NoteEvent& note, double gain, double brightness);
// A short bright note with a falling filter, for arpeggios.
void Pluck(StereoBuffer& out, const NoteEvent& note, double gain, double pan);
// Frequency-modulated bell with inharmonic partials: the melody of the title.
void Bell(StereoBuffer& out, const NoteEvent& note, double gain, double pan);
// A chord hit of filtered saws, short and accented.
void Stab(StereoBuffer& out, const NoteEvent& note, double gain, double pan);

}  // namespace talvek::soundgen
