// The ambience loops. Each is made a little longer than its loop and the extra tail is crossfaded into
// the head (FoldTailIntoHead), so the noise beds and the scattered events join without a seam. Rhythmic
// loops (the train) use a length that is a whole number of their beats.
#include <algorithm>

#include "sounds/recipes.h"
#include "sounds/sound_kit.h"

namespace orvane::sounds {

namespace {

constexpr double kFold = 1.5;  // seconds crossfaded from the tail into the head

// A stereo bed of filtered noise with slow swells; each channel has its own noise.
void Bed(TBuffer& b, TRng& rng, TFilter filter, double hz, double q, float gain, double swellHz, float swellDepth) {
  TBiquad fl, fr;
  auto set = [&](TBiquad& f, double at) {
    if (filter == TFilter::LowPass) f.LowPass(at, q);
    if (filter == TFilter::HighPass) f.HighPass(at, q);
    if (filter == TFilter::BandPass) f.BandPass(at, q);
  };
  set(fl, hz);
  set(fr, hz * 1.03);
  const double p0 = rng.Uniform();
  for (int64_t i = 0; i < b.Frames(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float swell = 1.0f - swellDepth * 0.5f * (1.0f + static_cast<float>(std::sin(kTwoPi * (swellHz * t + p0))));
    b.AddStereo(i, gain * swell * fl.Process(rng.Signed()), gain * swell * fr.Process(rng.Signed()));
  }
}

// Wind: low-passed noise whose cutoff and level wander, plus a faint whistling resonance.
void Wind(TBuffer& b, TRng& rng, float gain, double howl) {
  TBiquad lpL, lpR, whistle;
  const double a = rng.Uniform(), c = rng.Uniform();
  for (int64_t i = 0; i < b.Frames(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double gust = 0.5 + 0.3 * std::sin(kTwoPi * (0.07 * t + a)) + 0.2 * std::sin(kTwoPi * (0.19 * t + c));
    if (i % 64 == 0) {
      lpL.LowPass(250 + 700 * gust, 0.8);
      lpR.LowPass(260 + 680 * gust, 0.8);
      whistle.BandPass(500 + 500 * gust, 18);
    }
    const float n = rng.Signed();
    const float w = static_cast<float>(howl * gust) * whistle.Process(n) * 3.0f;
    b.AddStereo(i, gain * static_cast<float>(gust) * (lpL.Process(n) + w), gain * static_cast<float>(gust) * (lpR.Process(rng.Signed()) + w));
  }
}

// One of several bird songs: a few chirps or a trill.
void BirdSong(TBuffer& b, TRng& rng, double at, float gain, float pan) {
  const double base = rng.Range(2200, 4200);
  switch (rng.Below(4)) {
    case 0:  // tweet-tweet-tweet
      for (int k = 0; k < 3 + rng.Below(3); ++k) Chirp(b, at + k * 0.13, 0.07, base, base * 1.5, gain, pan);
      break;
    case 1:  // a falling trill
      for (int k = 0; k < 8; ++k) Chirp(b, at + k * 0.055, 0.045, base * (1.3 - 0.04 * k), base * (1.1 - 0.04 * k), gain * 0.8f, pan);
      break;
    case 2:  // a two-note whistle
      Chirp(b, at, 0.22, base * 0.7, base * 0.72, gain, pan, 0);
      Chirp(b, at + 0.28, 0.3, base * 0.55, base * 0.52, gain, pan, 0);
      break;
    default:  // a warble
      Chirp(b, at, 0.5, base, base * 1.2, gain * 0.8f, pan, 24);
      break;
  }
}

TBuffer Make(double loopSeconds) { return TBuffer(2, loopSeconds + kFold); }

TBuffer Finish(TBuffer b, float peak) {
  FoldTailIntoHead(b, kFold);
  b.Normalize(peak);
  return b;
}

TBuffer Day() {
  TRng rng(1001);
  const double s = 20.0;
  TBuffer b = Make(s);
  Wind(b, rng, 0.15f, 0.0);
  for (double at = 0.3; at < s + kFold - 1; at += rng.Range(0.6, 1.6)) BirdSong(b, rng, at, static_cast<float>(rng.Range(0.05, 0.14)), rng.Signed() * 0.8f);
  Reverb(b, 0.3f, 0.5f, 0.4f);
  return Finish(b, 0.4f);
}

TBuffer Night() {
  TRng rng(1002);
  const double s = 20.0;
  TBuffer b = Make(s);
  Wind(b, rng, 0.08f, 0.0);
  Crickets(b, rng, s + kFold, 6, 0.05f);
  // An owl, twice in the loop.
  for (double at : {4.0, 13.5}) {
    for (int k = 0; k < 3; ++k) {
      const double f = k == 1 ? 420.0 : 380.0;
      Voice(b, rng, at + k * 0.45, k == 1 ? 0.5 : 0.3, [f](double t) { return f * (1 - 0.05 * t); }, [](double) { return 4.0; }, 0.12f, -0.5f, 0.1f);
    }
  }
  Reverb(b, 0.35f, 0.6f, 0.5f);
  return Finish(b, 0.38f);
}

TBuffer Water() {
  TRng rng(1003);
  const double s = 16.0;
  TBuffer b = Make(s);
  Bed(b, rng, TFilter::BandPass, 900, 0.6, 0.35f, 0.25, 0.3f);
  Bed(b, rng, TFilter::LowPass, 300, 0.7, 0.2f, 0.11, 0.4f);
  // Bubbles and little splashes of a brook.
  for (double at = 0; at < s + kFold; at += rng.Range(0.02, 0.12)) {
    const double f = rng.Range(500, 1800);
    Sweep(b, at, rng.Range(0.01, 0.03), f, f * rng.Range(1.3, 2.0), static_cast<float>(rng.Range(0.02, 0.07)), TWave::Sine, 0.001, 0.008, rng.Signed() * 0.7f);
  }
  for (double at = 1.0; at < s; at += rng.Range(2.0, 4.0)) BirdSong(b, rng, at, 0.05f, rng.Signed() * 0.8f);
  Reverb(b, 0.2f, 0.4f, 0.5f);
  return Finish(b, 0.4f);
}

TBuffer WindLoop() {
  TRng rng(1004);
  TBuffer b = Make(18.0);
  Wind(b, rng, 0.5f, 0.25);
  return Finish(b, 0.42f);
}

TBuffer MapLoop() {
  TRng rng(1005);
  const double s = 18.0;
  TBuffer b = Make(s);
  Wind(b, rng, 0.1f, 0.0);
  Bed(b, rng, TFilter::LowPass, 400, 0.7, 0.05f, 0.08, 0.6f);  // a far-off sea
  for (double at = 0.5; at < s + kFold - 1; at += rng.Range(1.5, 3.5)) BirdSong(b, rng, at, 0.05f, rng.Signed());
  Reverb(b, 0.4f, 0.6f, 0.4f);
  return Finish(b, 0.32f);
}

TBuffer City() {
  TRng rng(1006);
  const double s = 20.0;
  TBuffer b = Make(s);
  Bed(b, rng, TFilter::LowPass, 180, 0.7, 0.6f, 0.09, 0.3f);  // traffic rumble
  Bed(b, rng, TFilter::BandPass, 1200, 0.5, 0.05f, 0.2, 0.5f);
  // Cars going by, and now and then a horn far away.
  for (double at = 0.5; at < s + kFold - 3; at += rng.Range(2.0, 4.0)) {
    const bool leftToRight = rng.Chance(0.5);
    const double len = rng.Range(2.0, 3.0);
    TBuffer car(2, len);
    NoiseBurst(car, rng, 0, len, TFilter::BandPass, 500, 350, 0.9, 0.3f, len * 0.5, len * 0.2);
    for (int64_t i = 0; i < car.Frames(); ++i) {
      const double x = static_cast<double>(i) / car.Frames();
      const double pan = leftToRight ? x * 2 - 1 : 1 - x * 2;
      const float v = car.L[static_cast<size_t>(i)];
      car.L[static_cast<size_t>(i)] = v * static_cast<float>(0.5 * (1 - pan));
      car.R[static_cast<size_t>(i)] = v * static_cast<float>(0.5 * (1 + pan));
    }
    b.Mix(car, static_cast<int64_t>(at * kRate), 1.0f);
  }
  for (double at : {6.0, 15.0}) {
    Sweep(b, at, 0.25, 420, 420, 0.04f, TWave::Square, 0.01, 1e9, 0.6f);
    Sweep(b, at + 0.3, 0.35, 350, 350, 0.04f, TWave::Square, 0.01, 1e9, 0.6f);
  }
  // Pigeons.
  for (double at : {3.0, 11.0, 17.5}) {
    for (int k = 0; k < 3; ++k)
      Voice(b, rng, at + k * 0.35, 0.3, [](double t) { return 300 * (1 + 0.3 * std::sin(t * 20)); }, [](double) { return 4.0; }, 0.06f, 0.3f, 0.2f);
  }
  Reverb(b, 0.25f, 0.5f, 0.5f);
  return Finish(b, 0.38f);
}

TBuffer Station() {
  TRng rng(1007);
  const double s = 22.0;
  TBuffer b = Make(s);
  Bed(b, rng, TFilter::LowPass, 150, 0.7, 0.4f, 0.05, 0.3f);
  Bed(b, rng, TFilter::BandPass, 700, 0.4, 0.06f, 0.13, 0.6f);  // a murmuring crowd
  // Footsteps crossing the hall.
  for (double at = 0.2; at < s + kFold; at += rng.Range(0.4, 0.6)) {
    NoiseBurst(b, rng, at, 0.05, TFilter::BandPass, 2200, 1800, 1.5, 0.12f, 0.001, 0.012, rng.Signed() * 0.6f);
  }
  // The announcement chime, and a train's brakes squealing far away.
  const double chime[3] = {76, 72, 67};
  for (int k = 0; k < 3; ++k) PlayNote(b, TInstrument::Bell, {5.0 + k * 0.45, 0.4, chime[k], 0.1f, 0.0f}, rng);
  Sweep(b, 14.0, 2.5, 2900, 2600, 0.02f, TWave::Saw, 0.8, 1.0, -0.6f);
  Reverb(b, 0.6f, 0.85f, 0.3f);
  return Finish(b, 0.4f);
}

TBuffer Train() {
  // 16 beats of the rails, 0.95 s each: the loop is a whole number of them.
  TRng rng(1008);
  const double beat = 0.95;
  const double s = beat * 16;
  TBuffer b(2, s, true);
  TBuffer bed(2, s + kFold);
  Bed(bed, rng, TFilter::LowPass, 120, 0.8, 0.7f, 1.0 / s, 0.2f);
  Bed(bed, rng, TFilter::BandPass, 600, 0.5, 0.1f, 2.0 / s, 0.3f);
  FoldTailIntoHead(bed, kFold);
  b.Mix(bed, 0, 1.0f);
  for (int k = 0; k < 16; ++k) {
    // Clickety-clack: two wheels over the joint, then the next truck.
    for (double off : {0.0, 0.11, 0.45, 0.56}) {
      const double at = k * beat + off;
      NoiseBurst(b, rng, at, 0.06, TFilter::BandPass, 1800, 900, 1.2, 0.25f, 0.001, 0.015, -0.2f);
      Sweep(b, at, 0.08, 140, 90, 0.25f, TWave::Sine, 0.001, 0.03);
    }
  }
  Reverb(b, 0.15f, 0.3f, 0.6f);
  b.Normalize(0.42f);
  return b;
}

TBuffer Winter() {
  TRng rng(1009);
  const double s = 20.0;
  TBuffer b = Make(s);
  Wind(b, rng, 0.4f, 0.6);
  // Ice tinkling in the wind.
  for (double at = 0.5; at < s + kFold - 1; at += rng.Range(0.8, 2.2)) {
    PlayNote(b, TInstrument::Bell, {at, 0.1, 84.0 + rng.Below(12), 0.03f, rng.Signed() * 0.8f}, rng);
  }
  Reverb(b, 0.3f, 0.7f, 0.3f);
  return Finish(b, 0.4f);
}

TBuffer Rain() {
  TRng rng(1010);
  const double s = 18.0;
  TBuffer b = Make(s);
  Bed(b, rng, TFilter::HighPass, 1200, 0.5, 0.25f, 0.1, 0.2f);
  Bed(b, rng, TFilter::LowPass, 500, 0.7, 0.25f, 0.06, 0.3f);
  for (double at = 0; at < s + kFold; at += rng.Range(0.005, 0.04)) {
    NoiseBurst(b, rng, at, 0.012, TFilter::BandPass, rng.Range(2000, 6000), 2000, 2.0, static_cast<float>(rng.Range(0.02, 0.1)), 0.0005, 0.003, rng.Signed());
  }
  // Drips from the roof.
  for (double at = 0.3; at < s + kFold; at += rng.Range(0.5, 1.2)) {
    const double f = rng.Range(900, 1600);
    Sweep(b, at, 0.05, f, f * 1.8, 0.08f, TWave::Sine, 0.001, 0.015, rng.Signed() * 0.7f);
  }
  Reverb(b, 0.2f, 0.5f, 0.5f);
  return Finish(b, 0.42f);
}

}  // namespace

void AddAmbienceRecipes(TRecipes& recipes) {
  recipes["ambience_day.ogg"] = {Day, 0.3f};
  recipes["ambience_night.ogg"] = {Night, 0.3f};
  recipes["ambience_water.ogg"] = {Water, 0.3f};
  recipes["ambience_wind.ogg"] = {WindLoop, 0.3f};
  recipes["ambience_map.ogg"] = {MapLoop, 0.3f};
  recipes["ambience_city.ogg"] = {City, 0.3f};
  recipes["ambience_station.ogg"] = {Station, 0.3f};
  recipes["ambience_train.ogg"] = {Train, 0.3f};
  recipes["ambience_winter.ogg"] = {Winter, 0.3f};
  recipes["ambience_rain.ogg"] = {Rain, 0.3f};
}

}  // namespace orvane::sounds
