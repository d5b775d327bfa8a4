/*
 * Builds sounds out of short gestures, each added on top of whatever the buffer already holds.
 * Times come in seconds and are turned into a first frame and a frame count; a loop then makes one
 * sample per frame and hands it to TBuffer::Add, which pans it and deals with frames outside the
 * buffer. Metal, Blast and Crickets have no sample loop of their own and layer Sweep and
 * NoiseBurst instead. Random values are drawn from the caller's TRng as the loops run, so adding,
 * dropping or reordering a draw changes every sound made later from the same generator.
 */
#include "sounds/sound_kit.h"

#include <algorithm>
#include <array>

namespace orvane::sounds {

namespace {

int64_t FrameOf(double seconds) { return static_cast<int64_t>(std::llround(seconds * kRate)); }

// Phase counts cycles, not radians. The step dt matters only to Saw and Square, which use it to
// smooth their jumps.
float Wave(TWave wave, double phase, double dt) {
  switch (wave) {
    case TWave::Sine: return Sine(phase);
    case TWave::Triangle: return Triangle(phase);
    case TWave::Saw: return Saw(phase, dt);
    case TWave::Square: return Pulse(phase, dt, 0.5);
  }
  return 0.0f;
}

// Ramps the last 4 ms down to zero, so a sound still loud when its frames run out does not click.
// With 1 ms left the factor is 0.25.
float EndFade(double t, double dur) {
  const double left = dur - t;
  return left < 0.004 ? static_cast<float>(std::max(0.0, left / 0.004)) : 1.0f;
}

}  // namespace

void Sweep(TBuffer& b, double start, double dur, double f0, double f1, float gain, TWave wave, double attack,
           double decay, float pan) {
  double phase = 0;
  const int64_t first = FrameOf(start), count = FrameOf(dur);
  for (int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Equal times give equal pitch ratios: from 90 to 35 Hz the halfway pitch is about 56 Hz, not
    // 62.5. Both frequencies must be above zero, because they are divided and raised to a power.
    const double f = f0 * std::pow(f1 / f0, t / dur);
    // Summing the steps keeps the wave continuous while f changes; computing the phase as f * t
    // would bend the pitch.
    phase += f / kRate;
    b.Add(first + i, gain * Wave(wave, phase, f / kRate) * Hit(t, attack, decay) * EndFade(t, dur), pan);
  }
}

void NoiseBurst(TBuffer& b, TRng& rng, double start, double dur, TFilter filter, double f0, double f1, double q,
                float gain, double attack, double decay, float pan) {
  TBiquad bq;
  const int64_t first = FrameOf(start), count = FrameOf(dur);
  for (int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // New coefficients every 16 frames save trigonometry. Frame 0 is included, so the filter is
    // set before its first sample, and its history carries over each change.
    if (i % 16 == 0) {
      const double f = f0 * std::pow(f1 / f0, t / dur);
      if (filter == TFilter::LowPass) bq.LowPass(f, q);
      if (filter == TFilter::HighPass) bq.HighPass(f, q);
      if (filter == TFilter::BandPass) bq.BandPass(f, q);
    }
    b.Add(first + i, gain * bq.Process(rng.Signed()) * Hit(t, attack, decay) * EndFade(t, dur), pan);
  }
}

void Chirp(TBuffer& b, double start, double dur, double f0, double f1, float gain, float pan, double trill) {
  double phase = 0;
  const int64_t first = FrameOf(start), count = FrameOf(dur);
  for (int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double x = t / dur;
    // The smoothstep starts and ends the glide gently: a quarter of the way through, only about 16
    // percent of the pitch change is done.
    double f = f0 + (f1 - f0) * (x * x * (3 - 2 * x));
    if (trill > 0) f *= 1.0 + 0.06 * std::sin(kTwoPi * trill * t);
    phase += f / kRate;
    // Half a sine, squared below, is zero at both ends, so EndFade is not needed here.
    const float env = static_cast<float>(std::sin(kPi * x));
    b.Add(first + i, gain * (Sine(phase) + 0.1f * Sine(2 * phase)) * env * env, pan);
  }
}

void Voice(TBuffer& b, TRng& rng, double start, double dur, const std::function<double(double)>& pitch,
           const std::function<double(double)>& vowel, float gain, float pan, float breath) {
  // Formant frequencies of a, e, i, o, u (a small cartoon throat: a little higher than a grown-up's).
  static const double formants[5][3] = {
      {850, 1350, 2900}, {560, 2100, 2900}, {330, 2600, 3300}, {560, 950, 2800}, {380, 800, 2600}};
  static const double weights[3] = {1.0, 0.6, 0.25};
  std::array<TBiquad, 3> filters;
  double phase = 0;
  const int64_t first = FrameOf(start), count = FrameOf(dur);
  for (int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    if (i % 32 == 0) {
      const double v = std::clamp(vowel(t), 0.0, 4.0);
      // Capping at 3 keeps lo + 1 inside the table. A vowel of 4 gives lo 3 and frac 1, which is
      // pure u; 1.5 is half e and half i, so its first formant is 445 Hz before the 1.15 factor.
      const int lo = std::min(3, static_cast<int>(v));
      const double frac = v - lo;
      for (int k = 0; k < 3; ++k) {
        const double f = formants[lo][k] * (1 - frac) + formants[lo + 1][k] * frac;
        filters[static_cast<size_t>(k)].BandPass(f * 1.15, 6.0);
      }
    }
    const double f = pitch(t);
    phase += f / kRate;
    const float source = Saw(phase, f / kRate) + breath * rng.Signed();
    float v = 0;
    for (int k = 0; k < 3; ++k) v += static_cast<float>(weights[k]) * filters[static_cast<size_t>(k)].Process(source);
    const double x = t / dur;
    // Fades in over the first twelfth of the sound and out over the last sixth, whatever its
    // length.
    const float env = static_cast<float>(std::min(1.0, x * 12) * std::min(1.0, (1 - x) * 6));
    b.Add(first + i, gain * 2.2f * v * env, pan);
  }
}

void Metal(TBuffer& b, TRng& rng, double start, double base, float gain, double decay, float pan) {
  const double ratios[6] = {1.0, 2.76, 5.40, 8.93, 13.34, 18.64};
  for (int k = 0; k < 6; ++k) {
    // The detuning is drawn before the skip below, so the number of draws does not depend on base.
    const double f = base * ratios[k] * rng.Range(0.98, 1.02);
    // With a base of 1000 Hz the sixth partial lands near 18640 Hz and is left out even at its
    // lowest detuning.
    if (f > 18000) continue;
    // Higher partials are softer and die sooner: the sixth has a quarter of the gain and a third
    // of the decay time.
    Sweep(b, start, std::min(decay * 4, 3.0), f, f * 0.999, gain * static_cast<float>(1.0 / (1 + k * 0.6)),
          TWave::Sine, 0.0005, decay / (1 + k * 0.4), pan);
  }
  NoiseBurst(b, rng, start, 0.01, TFilter::HighPass, 3000, 3000, 0.7, gain * 0.5f, 0.0003, 0.002, pan);
}

void Blast(TBuffer& b, TRng& rng, double start, double size, float gain) {
  Sweep(b, start, 0.6 * size, 90, 35, gain * 0.9f, TWave::Sine, 0.002, 0.18 * size);
  NoiseBurst(b, rng, start, 1.2 * size, TFilter::LowPass, 4000, 150, 0.7, gain, 0.003, 0.25 * size);
  NoiseBurst(b, rng, start, 0.08, TFilter::HighPass, 2000, 2000, 0.7, gain * 0.6f, 0.0005, 0.02);
  // The crackle count grows with size and is cut to a whole number: size 0.5 gives 12 grains.
  for (int k = 0; k < static_cast<int>(25 * size); ++k) {
    const double at = start + rng.Range(0.02, 0.7 * size);
    NoiseBurst(b, rng, at, 0.01, TFilter::BandPass, 2500, 2500, 2.0, gain * 0.35f * static_cast<float>(rng.Uniform()),
               0.0003, 0.003);
  }
}

void Crickets(TBuffer& b, TRng& rng, double seconds, int count, float gain) {
  for (int c = 0; c < count; ++c) {
    const double hz = rng.Range(4200, 5200);
    const float pan = rng.Signed() * 0.8f;
    const double period = rng.Range(0.55, 0.9);
    const float g = gain * static_cast<float>(rng.Range(0.4, 1.0));
    // The 5 percent jitter on each step keeps the crickets from falling into lockstep. The step
    // also runs after a skipped chirp, so a skip leaves a gap in the rhythm.
    for (double at = rng.Range(0, period); at < seconds; at += period * rng.Range(0.95, 1.05)) {
      if (rng.Chance(0.1)) continue;
      // Pulses start 32 ms apart and last 20 ms, which leaves 12 ms of silence between them.
      for (int p = 0; p < 4; ++p) Sweep(b, at + p * 0.032, 0.02, hz, hz * 0.99, g, TWave::Sine, 0.003, 0.01, pan);
    }
  }
}

void Edges(TBuffer& b, double in, double out) {
  const int64_t n = b.Frames();
  // Limiting both fades to the buffer length keeps the indices valid in very short sounds, where
  // the two fades overlap and multiply. A length of zero skips its loop and so its division.
  const int64_t fin = std::min<int64_t>(n, FrameOf(in)), fout = std::min<int64_t>(n, FrameOf(out));
  auto apply = [&](std::vector<float>& ch) {
    for (int64_t i = 0; i < fin; ++i) ch[static_cast<size_t>(i)] *= static_cast<float>(i) / fin;
    for (int64_t i = 0; i < fout; ++i) ch[static_cast<size_t>(n - 1 - i)] *= static_cast<float>(i) / fout;
  };
  apply(b.L);
  if (b.Channels == 2) apply(b.R);
}

}  // namespace orvane::sounds
