// Gestures the effects and the ambience loops are made of: sweeps, filtered noise bursts, bird chirps,
// voiced syllables (cats, dialog voices), metal hits and explosions.
#pragma once
#include <functional>

#include "sounds/synth.h"

namespace orvane::sounds {

enum class TWave { Sine, Triangle, Saw, Square };
enum class TFilter { LowPass, HighPass, BandPass };

// A tone whose pitch glides exponentially from f0 to f1 over `dur`, with a hit envelope.
void Sweep(TBuffer& b, double start, double dur, double f0, double f1, float gain, TWave wave = TWave::Sine,
           double attack = 0.003, double decay = 1e9, float pan = 0.0f);
// Noise through a filter whose frequency glides from f0 to f1.
void NoiseBurst(TBuffer& b, TRng& rng, double start, double dur, TFilter filter, double f0, double f1, double q,
                float gain, double attack = 0.002, double decay = 1e9, float pan = 0.0f);
// A bird's chirp: a fast glide with a little trill.
void Chirp(TBuffer& b, double start, double dur, double f0, double f1, float gain, float pan = 0.0f, double trill = 0.0);
// A voiced sound: a buzzy source at a pitch contour through three formants that follow a vowel contour.
// `vowel(t)` gives 0..4 for the vowels a, e, i, o, u (fractions blend).
void Voice(TBuffer& b, TRng& rng, double start, double dur, const std::function<double(double)>& pitch,
           const std::function<double(double)>& vowel, float gain, float pan = 0.0f, float breath = 0.05f);
// An inharmonic metal hit (keys, chains, cages, bells of a gate).
void Metal(TBuffer& b, TRng& rng, double start, double base, float gain, double decay, float pan = 0.0f);
// A blast: thump, a noise body closing down, and crackle.
void Blast(TBuffer& b, TRng& rng, double start, double size, float gain);
// `count` crickets chirping in pulses of four across `seconds`.
void Crickets(TBuffer& b, TRng& rng, double seconds, int count, float gain);
// A short fade at both ends (effects must not click at their start or end).
void Edges(TBuffer& b, double in = 0.002, double out = 0.02);

}  // namespace orvane::sounds
