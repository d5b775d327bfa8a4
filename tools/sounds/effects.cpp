// The sound effects, mono. Effects the game loops (the drag loops, walking, the score counter) are made
// cyclic so that they repeat without a click.
#include <algorithm>

#include "sounds/recipes.h"
#include "sounds/sound_kit.h"

namespace orvane::sounds {

namespace {

using F = TFilter;
using W = TWave;

// The buffer has one channel. Pass cyclic as true for sounds that repeat; Done reads that flag
// back from the buffer to decide whether to treat the ends.
TBuffer Mono(double seconds, bool cyclic = false) { return TBuffer(1, seconds, cyclic); }

// The shared last stage of the recipes here. It works on its own copy of the buffer and returns
// that, so a caller has to use the result.
TBuffer Done(TBuffer b, float peak, float reverb = 0.0f) {
  // Reverb comes before the other two steps because it changes both the ends and the level of the
  // buffer.
  if (reverb > 0) Reverb(b, reverb, 0.4f, 0.5f);
  // A loop has no real start or end, so shaping its ends would be heard again at each repeat.
  if (!b.Cyclic) Edges(b);
  // Normalizing last makes peak the final level whatever was summed before. Gains inside a recipe
  // therefore set only the balance between its layers; to make a whole effect louder or softer,
  // change peak.
  b.Normalize(peak);
  return b;
}

// A few notes of a tune, for jingles: MIDI pitches and lengths in beats.
void Tune(TBuffer& b, TRng& rng, TInstrument instrument, double start, double beat, std::initializer_list<std::pair<double, double>> notes,
          float gain, int transpose = 0) {
  // Start is in seconds, while the note lengths are in beats and are scaled by beat.
  double at = start;
  for (auto [pitch, length] : notes) {
    // A pitch of 0 is a rest: nothing is played, but the time still moves on below. Notes sound
    // for 0.9 of their length so that repeated pitches stay apart. With beat 0.25, a note of
    // length 2 sounds for 0.45 s and the next one starts 0.5 s after it.
    if (pitch > 0) PlayNote(b, instrument, {at, length * beat * 0.9, pitch + transpose, gain, 0.0f}, rng);
    at += length * beat;
  }
}

// The pitches share one start and one length. Both are in seconds, not in beats as in Tune, so
// callers that follow a tune must multiply by its beat themselves.
void Chord(TBuffer& b, TRng& rng, TInstrument instrument, double at, double length, std::initializer_list<double> pitches, float gain) {
  for (double p : pitches) PlayNote(b, instrument, {at, length, p, gain, 0.0f}, rng);
}

// A match: two quick pops and a bright note of the given pitch set.
TBuffer BirdMatch(int n) {
  // n runs from 1 to 5, since it picks a row of sets below with n - 1 and is not checked. It also
  // shifts the seed, so the five variants get different noise.
  TRng rng(200 + n);
  TBuffer b = Mono(0.7);
  const double sets[5][3] = {{72, 76, 79}, {74, 77, 81}, {76, 79, 84}, {79, 83, 86}, {77, 81, 84}};
  for (int k = 0; k < 3; ++k) {
    const double at = k * 0.06;
    // The start of the pop climbs with both k and n, and the end stays at 400 Hz. For n = 1 the
    // three pops start at 960, 1110 and 1260 Hz; a higher n lifts them by 60 Hz a step.
    Sweep(b, at, 0.05, 900 + 150 * k + 60 * n, 400, 0.5f, W::Sine, 0.001, 0.015);
    PlayNote(b, TInstrument::Mallet, {at, 0.25, sets[n - 1][k], 0.45f, 0.0f}, rng);
  }
  // The bell falls where a fourth step would be (3 * 0.06 = 0.18 s) and repeats the top note an
  // octave up, so n = 1 ends on 79 + 12 = 91.
  PlayNote(b, TInstrument::Bell, {0.18, 0.3, sets[n - 1][2] + 12, 0.18f, 0.0f}, rng);
  return Done(b, 0.8f, 0.15f);
}

// A cat's meow: "m" closing to "ee-aa-oo" with a rising then falling pitch.
TBuffer Meow(uint64_t seed, double len, double pitch, double rise, float peak = 0.85f) {
  // The seed belongs to this meow alone, so a caller that mixes one into a larger effect keeps its
  // own random sequence unchanged.
  TRng rng(seed);
  TBuffer b = Mono(len + 0.05);
  Voice(b, rng, 0.0, len,
        [=](double t) {
          const double x = t / len;
          // The sine arch peaks at x = 0.36 and is back to zero at x = 0.71, where min holds it so
          // that it can't swing negative. The linear term then leaves a slow fall. With pitch 560
          // and rise 0.35 the voice starts at 560 Hz, peaks near 726 Hz and ends at 476 Hz.
          return pitch * (1 + rise * std::sin(kPi * std::min(1.0, x * 1.4)) - 0.15 * x);
        },
        [=](double t) {
          const double x = t / len;
          // The vowel position holds 4 up to x = 0.15, jumps to 2, slides to 0 at x = 0.4 and
          // climbs back to 4 just before the end. The factor 8 is 2 / 0.25 and 6.7 is about 4 /
          // 0.6, so they must change together with the break points.
          return x < 0.15 ? 4.0 : x < 0.4 ? 2.0 - (x - 0.15) * 8 : std::min(4.0, (x - 0.4) * 6.7);
        },
        0.5f, 0.0f, 0.08f);
  return Done(b, peak, 0.1f);
}

// Dialog babble: syllables with their own pitch and vowel.
TBuffer Babble(int n) {
  // n runs from 1 to 8, one for each entry of pitches, and is not checked.
  TRng rng(800 + n);
  const double pitches[8] = {300, 420, 520, 260, 620, 360, 480, 220};  // each speaker has a voice of their own
  // The length cycles with n % 4: speaker 3 gets 1.65 s, speaker 4 drops back to 1.2 s.
  const double len = 1.2 + 0.15 * (n % 4);
  TBuffer b = Mono(len + 0.1);
  double at = 0.02;
  const double base = pitches[n - 1];
  // A syllable starts before len - 0.12 and lasts at most 0.16 s, so the last one ends before len
  // + 0.04, inside the 0.1 s of spare buffer. Longer syllables would need a larger margin here.
  while (at < len - 0.12) {
    const double syl = rng.Range(0.08, 0.16);
    // Two vowel positions from 0 to 4; the syllable glides from the first to the second. They may
    // be equal, which gives a steady vowel.
    const double v0 = rng.Below(5), v1 = rng.Below(5);
    const double p0 = base * rng.Range(0.9, 1.25);
    // The pitch change over the whole syllable as a fraction of p0: at -0.4 a syllable that starts
    // at 300 Hz ends at 180 Hz.
    const double slope = rng.Range(-0.4, 0.3);
    Voice(b, rng, at, syl, [=](double t) { return p0 * (1 + slope * t / syl); }, [=](double t) { return v0 + (v1 - v0) * t / syl; }, 0.5f, 0.0f, 0.06f);
    at += syl + rng.Range(0.01, 0.06);
    // About one syllable in seven is followed by a longer gap, which breaks the babble into words.
    if (rng.Chance(0.15)) at += 0.08;
  }
  return Done(b, 0.75f, 0.05f);
}

TBuffer Click() {
  TRng rng(1);
  TBuffer b = Mono(0.09);
  NoiseBurst(b, rng, 0, 0.01, F::BandPass, 3500, 3500, 1.5, 0.6f, 0.0003, 0.002);
  // The main tone of the click. The next sweep sits an octave below it and starts 2 ms later at
  // half the gain, adding body without blurring the attack.
  Sweep(b, 0, 0.06, 1800, 1500, 0.6f, W::Sine, 0.0005, 0.012);
  Sweep(b, 0.002, 0.05, 900, 850, 0.3f, W::Triangle, 0.0005, 0.01);
  return Done(b, 0.55f);
}

TBuffer Over() {
  TBuffer b = Mono(0.14);
  Sweep(b, 0, 0.12, 880, 1320, 0.5f, W::Sine, 0.004, 0.04);
  // Both ends are twice those of the sweep above, so this stays an exact octave over it while the
  // two rise by a fifth. Change the pairs together.
  Sweep(b, 0, 0.12, 1760, 2640, 0.08f, W::Sine, 0.004, 0.02);
  return Done(b, 0.35f);
}

// Wing flaps: soft low noise thumps at a given rate.
void Flaps(TBuffer& b, TRng& rng, double start, double len, double rate, float gain) {
  // rate is in flaps per second and must be positive, as a negative one would step backwards and
  // never reach the end. len limits where flaps start, not where they end: a thump begun just
  // before the limit still runs for its 0.08 s.
  for (double at = start; at < start + len; at += 1.0 / rate) {
    NoiseBurst(b, rng, at, 0.08, F::LowPass, 900, 300, 0.8, gain, 0.01, 0.025);
  }
}

TBuffer StartGame() {
  TRng rng(2);
  TBuffer b = Mono(1.6);
  Flaps(b, rng, 0.0, 1.0, 9, 0.5f);
  // The slow attack of 0.5 s makes this a whoosh that swells under the flaps, with its band moving
  // from 400 up to 2500 Hz.
  NoiseBurst(b, rng, 0.0, 1.4, F::BandPass, 400, 2500, 1.0, 0.25f, 0.5, 0.4);
  for (int k = 0; k < 5; ++k) Chirp(b, 0.1 + k * 0.16, 0.09, 2800 + 150 * k, 4200 + 150 * k, 0.35f);
  return Done(b, 0.8f, 0.2f);
}

TBuffer BirdPick() {
  TRng rng(3);
  TBuffer b = Mono(0.28);
  Chirp(b, 0.0, 0.09, 2600, 3900, 0.6f);
  Chirp(b, 0.1, 0.12, 3000, 4600, 0.5f);
  // At 20 flaps a second, 0.1 s holds two flaps, at 0 and 0.05 s.
  Flaps(b, rng, 0.0, 0.1, 20, 0.3f);
  return Done(b, 0.7f, 0.1f);
}

TBuffer BirdPut() {
  TRng rng(4);
  TBuffer b = Mono(0.3);
  NoiseBurst(b, rng, 0, 0.1, F::LowPass, 700, 200, 0.8, 0.7f, 0.002, 0.03);
  Sweep(b, 0, 0.1, 160, 90, 0.5f, W::Sine, 0.002, 0.04);
  // This chirp falls from 3600 to 2600 Hz, where both chirps of BirdPick rise, so the two actions
  // can be told apart by ear.
  Chirp(b, 0.08, 0.12, 3600, 2600, 0.35f);
  return Done(b, 0.7f);
}

TBuffer BirdMove() {
  // Hopping feet: four light taps in a cyclic half second.
  TRng rng(5);
  // The length is 4 taps * 0.15 s, so the step from the last tap to the first one of the next pass
  // equals the others. A new tap count or spacing needs a new length.
  TBuffer b = Mono(0.6, true);
  for (int k = 0; k < 4; ++k) {
    // k % 2 alternates two band centres, 1700 and 1900 Hz, like a left and a right foot. The even
    // number of taps keeps them alternating across the loop point.
    NoiseBurst(b, rng, k * 0.15, 0.04, F::BandPass, 1700 + 200 * (k % 2), 1300, 1.5, 0.5f, 0.001, 0.01);
    Sweep(b, k * 0.15, 0.05, 300, 200, 0.2f, W::Sine, 0.001, 0.015);
  }
  return Done(b, 0.55f);
}

TBuffer BirdLoop() {
  // A bird held in the hand: a soft flutter with a little chirp once round the loop.
  TRng rng(6);
  TBuffer b = Mono(1.2, true);
  // Sixteen bursts 0.075 s apart fill the loop evenly. The 1e-9 margin stops rounding in the
  // running sum from letting in a seventeenth burst at about 1.2 s, which is the same point of the
  // loop as 0.
  for (double at = 0; at < 1.2 - 1e-9; at += 1.2 / 16) NoiseBurst(b, rng, at, 0.06, F::BandPass, 700, 500, 0.9, 0.25f, 0.01, 0.02);
  Chirp(b, 0.3, 0.08, 3200, 4100, 0.3f);
  Chirp(b, 0.85, 0.06, 3500, 3000, 0.2f);
  return Done(b, 0.45f);
}

TBuffer Unbound() {
  TRng rng(7);
  TBuffer b = Mono(0.75);
  NoiseBurst(b, rng, 0, 0.03, F::HighPass, 2500, 2500, 0.7, 0.6f, 0.0005, 0.008);
  Sweep(b, 0.0, 0.35, 220, 180, 0.35f, W::Saw, 0.001, 0.12);  // the rope's twang
  // The three chirps start 300 Hz higher one after another, so the release ends on a rise.
  for (int k = 0; k < 3; ++k) Chirp(b, 0.2 + k * 0.12, 0.1, 2800 + 300 * k, 4000 + 300 * k, 0.45f);
  return Done(b, 0.8f, 0.15f);
}

TBuffer Chain() {
  TRng rng(8);
  TBuffer b = Mono(0.5);
  // The hits get softer (0.5, 0.4, 0.3) and their gaps are uneven, 0.06 and then 0.07 s, which
  // keeps them from sounding like a steady rhythm.
  Metal(b, rng, 0.0, 1900, 0.5f, 0.05);
  Metal(b, rng, 0.06, 2300, 0.4f, 0.04);
  Metal(b, rng, 0.13, 1700, 0.3f, 0.05);
  return Done(b, 0.75f, 0.1f);
}

TBuffer NestlingOpen() {
  TRng rng(9);
  TBuffer b = Mono(1.0);
  Metal(b, rng, 0, 900, 0.6f, 0.15);
  Sweep(b, 0.08, 0.3, 500, 700, 0.12f, W::Saw, 0.05, 0.2);  // the creaking lid
  // The chirps wait until 0.35 s, when the lid is nearly done creaking, and alternate between 4200
  // and 4400 Hz.
  for (int k = 0; k < 4; ++k) Chirp(b, 0.35 + k * 0.12, 0.08, 4200 + 200 * (k % 2), 5200, 0.4f);
  return Done(b, 0.8f, 0.15f);
}

TBuffer KeyPick() {
  TRng rng(10);
  TBuffer b = Mono(0.4);
  for (int k = 0; k < 4; ++k) Metal(b, rng, k * 0.035, 2600 + 400 * k, 0.3f, 0.05);
  return Done(b, 0.7f, 0.1f);
}

TBuffer KeyPut() {
  TRng rng(11);
  TBuffer b = Mono(0.4);
  Metal(b, rng, 0, 2100, 0.5f, 0.06);
  Metal(b, rng, 0.05, 2900, 0.25f, 0.04);
  NoiseBurst(b, rng, 0, 0.05, F::LowPass, 600, 300, 0.8, 0.3f, 0.001, 0.02);
  return Done(b, 0.7f);
}

TBuffer KeyLoop() {
  TRng rng(12);
  TBuffer b = Mono(1.0, true);
  // The hits have even slots 1/6 s apart plus up to 0.05 s of jitter. The jitter is smaller than a
  // slot, so the hits keep their order and leave no long hole; the last one starts at 0.883 s at
  // the latest.
  for (int k = 0; k < 6; ++k) Metal(b, rng, k / 6.0 + rng.Range(0, 0.05), rng.Range(2800, 4200), 0.12f, 0.05);
  return Done(b, 0.35f);
}

TBuffer BombExp() {
  TRng rng(13);
  TBuffer b = Mono(1.4);
  Blast(b, rng, 0, 1.0, 0.9f);
  return Done(b, 0.85f, 0.2f);
}

TBuffer BombPick() {
  TRng rng(14);
  TBuffer b = Mono(0.45);
  Sweep(b, 0, 0.15, 130, 90, 0.6f, W::Sine, 0.002, 0.05);
  // The hiss starts while the thump is still sounding and lasts longer, so the pick leads towards
  // the sound of FuseLoop.
  NoiseBurst(b, rng, 0.05, 0.35, F::HighPass, 3000, 5000, 0.7, 0.3f, 0.02, 0.15);
  return Done(b, 0.75f);
}

TBuffer FuseLoop() {
  TRng rng(15);
  TBuffer b = Mono(1.0, true);
  // The noise is made longer than the loop by exactly the fold: 1.0 + 0.3 s. The extra length
  // here, the 1.3 below and the 0.3 given to FoldTailIntoHead must agree.
  TBuffer hiss = Mono(1.0 + 0.3);
  NoiseBurst(hiss, rng, 0, 1.3, F::HighPass, 4000, 4000, 0.7, 0.2f);
  // The crackles cover the whole 1.3 s, tail included, or the crossfade would thin them out at the
  // head. Steps average 0.03 s, which gives about 43 of them.
  for (double at = 0; at < 1.3; at += rng.Range(0.01, 0.05)) {
    NoiseBurst(hiss, rng, at, 0.006, F::BandPass, rng.Range(2000, 7000), 3000, 2.0, static_cast<float>(rng.Range(0.1, 0.5)), 0.0003, 0.002);
  }
  FoldTailIntoHead(hiss, 0.3);
  // The folded noise moves into a cyclic buffer because hiss itself isn't cyclic, and Done would
  // treat its ends and spoil the join just made.
  b.Mix(hiss, 0, 1.0f);
  return Done(b, 0.45f);
}

TBuffer BombBurn() {
  TRng rng(16);
  TBuffer b = Mono(0.7);
  NoiseBurst(b, rng, 0, 0.6, F::BandPass, 800, 3500, 0.9, 0.6f, 0.03, 0.25);
  NoiseBurst(b, rng, 0, 0.05, F::HighPass, 3000, 3000, 0.7, 0.4f, 0.001, 0.01);
  return Done(b, 0.75f);
}

TBuffer FireworksExp() {
  TRng rng(17);
  TBuffer b = Mono(1.3);
  Sweep(b, 0, 0.3, 140, 60, 0.6f, W::Sine, 0.001, 0.08);
  NoiseBurst(b, rng, 0, 0.25, F::LowPass, 3000, 400, 0.7, 0.6f, 0.001, 0.06);
  for (int k = 0; k < 40; ++k) {
    // Multiplying two random numbers crowds the crackles towards the start: they average 0.325 s,
    // and none starts later than 1.0 s. A single draw would spread them evenly instead of dying
    // away.
    const double at = 0.1 + rng.Range(0, 0.9) * rng.Uniform();
    NoiseBurst(b, rng, at, 0.01, F::HighPass, 4000, 4000, 0.7, static_cast<float>(rng.Range(0.1, 0.35)), 0.0003, 0.002);
  }
  // Six faint falling tones, entering 0.05 s apart, for the shimmer after the bang. The highest
  // goes from 5000 to 4000 Hz.
  for (int k = 0; k < 6; ++k) Sweep(b, 0.05 + k * 0.05, 0.3, 3000 + 400 * k, 2500 + 300 * k, 0.05f, W::Sine, 0.002, 0.1);
  return Done(b, 0.85f, 0.3f);
}

TBuffer Whistle(uint64_t seed, double len, double f0, double f1, bool pop) {
  TRng rng(seed);
  // The pop begins at len and lasts up to 0.2 s, so it needs the larger 0.25 s of extra buffer.
  TBuffer b = Mono(len + (pop ? 0.25 : 0.05));
  // The decay of 1e9 s is so long that the level doesn't fall within the whistle, which keeps its
  // strength until the pop.
  Sweep(b, 0, len, f0, f1, 0.3f, W::Sine, 0.02, 1e9);
  // The noise band follows the same f0 to f1 as the sine, so the breath stays around the tone as
  // it glides.
  NoiseBurst(b, rng, 0, len, F::BandPass, f0, f1, 4.0, 0.3f, 0.02, 1e9);
  if (pop) {
    Sweep(b, len, 0.15, 200, 80, 0.6f, W::Sine, 0.001, 0.04);
    NoiseBurst(b, rng, len, 0.2, F::LowPass, 3000, 500, 0.7, 0.5f, 0.001, 0.04);
  }
  return Done(b, 0.75f, 0.15f);
}

TBuffer SparklerLoop() {
  TRng rng(18);
  TBuffer tail = Mono(1.3);
  // About a hundred very short sparks, 0.012 s apart on average, over the loop and its 0.3 s tail.
  // As in FuseLoop, the folded result is 1.0 s long and goes into a cyclic buffer.
  for (double at = 0; at < 1.3; at += rng.Range(0.004, 0.02)) {
    Sweep(tail, at, 0.01, rng.Range(4000, 9000), 3000, static_cast<float>(rng.Range(0.05, 0.2)), W::Sine, 0.0003, 0.003);
  }
  NoiseBurst(tail, rng, 0, 1.3, F::HighPass, 6000, 6000, 0.7, 0.08f);
  FoldTailIntoHead(tail, 0.3);
  TBuffer b = Mono(1.0, true);
  b.Mix(tail, 0, 1.0f);
  return Done(b, 0.4f);
}

TBuffer Zap(uint64_t seed, double len, double base, float peak) {
  TRng rng(seed);
  TBuffer b = Mono(len + 0.05);
  // A buzzing saw whose pitch jumps about, with crackle.
  double phase = 0, f = base;
  TBiquad hp;
  // The cut-off lies above the drawn pitches when base is 180 (108 to 288 Hz), so the fundamental
  // is weakened and the buzzing upper partials stand out. The filter keeps its state from sample
  // to sample and must live outside the loop.
  hp.HighPass(300, 0.7);
  for (int64_t i = 0; i < static_cast<int64_t>(len * kRate); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The new pitch is drawn around base, not around the last value, so it jumps without drifting
    // away. The first pass draws too, so the sound need not open on base itself.
    if (i % 441 == 0) f = base * rng.Range(0.6, 1.6);
    // Summing the phase keeps the wave continuous when f jumps. Taking f * t instead would make
    // the phase leap at each change and add a click.
    phase += f / kRate;
    const float v = hp.Process(Saw(phase, f / kRate) * 0.5f + rng.Signed() * 0.4f);
    b.Add(i, v * Hit(t, 0.002, len * 0.35));
  }
  return Done(b, peak, 0.1f);
}

TBuffer Thunder(uint64_t seed, double len, float crack) {
  TRng rng(seed);
  TBuffer b = Mono(len);
  // crack scales this opening snap alone. Since the result is normalized, a lower value makes the
  // rumble stand out more, as in the long thunder with 0.3.
  NoiseBurst(b, rng, 0, 0.15, F::HighPass, 1500, 800, 0.7, crack, 0.001, 0.04);
  // The rumble follows the snap by 0.02 s and stops 0.03 s before the end of the buffer. Its decay
  // grows with len.
  NoiseBurst(b, rng, 0.02, len - 0.05, F::LowPass, 900, 80, 0.7, 0.9f, 0.05, len * 0.3);
  // Six rolls at random times in the first 0.6 of the length make the rumble uneven. The range
  // needs len above about 0.17 s to be in order.
  for (int k = 0; k < 6; ++k) NoiseBurst(b, rng, rng.Range(0.1, len * 0.6), 0.6, F::LowPass, 300, 100, 0.7, 0.4f, 0.05, 0.2);
  return Done(b, 0.85f, 0.3f);
}

TBuffer HumLoop() {
  TRng rng(19);
  // The loop is one second, so any whole number of Hz completes whole cycles in it. A tone of
  // 150.5 Hz would end half a cycle off and click at the join.
  TBuffer b = Mono(1.0, true);
  // 50 Hz and its partials fit the loop exactly, so the hum is cyclic by itself.
  for (int64_t i = 0; i < b.Frames(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Pulse and Saw also take the phase step per sample, frequency / kRate, so a new frequency has
    // to be written in both arguments.
    const float v = 0.5f * Sine(100 * t) + 0.25f * Pulse(150 * t, 150.0 / kRate, 0.5) + 0.1f * Saw(300 * t, 300.0 / kRate);
    // The throb at 3 Hz swings the level between 0.6 and 1.0, and it too fits the loop in whole
    // cycles.
    b.Add(i, v * (0.8f + 0.2f * Sine(3 * t)));
  }
  for (double at = 0; at < 1.0; at += rng.Range(0.05, 0.15)) NoiseBurst(b, rng, at, 0.01, F::HighPass, 3000, 3000, 0.7, 0.2f, 0.0005, 0.003);
  return Done(b, 0.4f);
}

TBuffer Splash(uint64_t seed, double len, float peak) {
  TRng rng(seed);
  TBuffer b = Mono(len + 0.1);
  NoiseBurst(b, rng, 0, len, F::BandPass, 2500, 400, 0.8, 0.8f, 0.002, len * 0.25);
  Sweep(b, 0, 0.1, 300, 120, 0.4f, W::Sine, 0.001, 0.03);
  // The number of drops follows the length, so short and long splashes are equally dense: 0.25 s
  // gets 5 drops.
  for (int k = 0; k < static_cast<int>(len * 20); ++k) {
    const double at = rng.Range(0.02, len * 0.8);
    const double f = rng.Range(800, 2200);
    // A drop rises to 1.7 times its start within 0.04 s; that quick upward glide is what makes it
    // sound like water.
    Sweep(b, at, 0.04, f, f * 1.7, static_cast<float>(rng.Range(0.05, 0.2)), W::Sine, 0.001, 0.01);
  }
  return Done(b, peak, 0.1f);
}

TBuffer SloshLoop() {
  TRng rng(20);
  // 1.5 s is the 1.0 s loop plus the 0.5 s fold, and the drops below must run through all of it
  // for an even join.
  TBuffer tail = Mono(1.5);
  NoiseBurst(tail, rng, 0, 1.5, F::BandPass, 700, 700, 1.5, 0.2f);
  for (double at = 0; at < 1.5; at += rng.Range(0.05, 0.15)) {
    const double f = rng.Range(400, 1200);
    Sweep(tail, at, 0.05, f, f * 1.5, 0.15f, W::Sine, 0.002, 0.015);
  }
  FoldTailIntoHead(tail, 0.5);
  TBuffer b = Mono(1.0, true);
  b.Mix(tail, 0, 1.0f);
  return Done(b, 0.4f);
}

TBuffer Crumble(uint64_t seed, double len, int pieces, float peak) {
  TRng rng(seed);
  TBuffer b = Mono(len + 0.1);
  NoiseBurst(b, rng, 0, 0.3, F::LowPass, 2000, 300, 0.7, 0.8f, 0.001, 0.08);
  Sweep(b, 0, 0.2, 110, 60, 0.5f, W::Sine, 0.001, 0.06);
  // The number of pieces is given apart from len, so a full collapse (18 in 0.7 s) and a small
  // break (6 in 0.4 s) can differ in density.
  for (int k = 0; k < pieces; ++k) {
    const double at = rng.Range(0.02, len * 0.8);
    NoiseBurst(b, rng, at, 0.05, F::BandPass, rng.Range(600, 2500), 500, 1.5, static_cast<float>(rng.Range(0.2, 0.5)), 0.001, 0.012);
  }
  return Done(b, peak, 0.1f);
}

TBuffer Gates() {
  TRng rng(21);
  TBuffer b = Mono(0.9);
  // A creak (a slow rasp of pitch pulses), then the clunk.
  double phase = 0;
  for (int64_t i = 0; i < static_cast<int64_t>(0.6 * kRate); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Between 10 and 70 pulses a second. Over the 0.6 s it goes from 40 up to 70 and then down to
    // about 14, so the creak quickens and then drags.
    const double rate = 40 + 30 * std::sin(t * 7);
    phase += rate / kRate;
    // The fraction of the current pulse that has passed. The rate changes all the time, so it has
    // to come from the summed phase.
    const double p = phase - std::floor(phase);
    // exp(-30p) starts at 1 with each pulse and is down to about 0.05 a tenth of the way through,
    // which gives separate rasps. The tone inside climbs from 900 to 1140 Hz, since the slope of
    // 900t + 200t² is 900 + 400t. The envelope's 0.5 s and 0.1 s release add up to the loop
    // length.
    b.Add(i, 0.4f * static_cast<float>(std::exp(-p * 30)) * Sine(900 * t + 200 * t * t) * Adsr(t, 0.5, 0.05, 0.1, 0.8, 0.1));
  }
  // The clunk starts at the moment the creak ends, so 0.6 here and in the loop above belong
  // together.
  Metal(b, rng, 0.6, 300, 0.6f, 0.08);
  Sweep(b, 0.6, 0.2, 120, 80, 0.5f, W::Sine, 0.001, 0.05);
  return Done(b, 0.75f, 0.15f);
}

TBuffer Message() {
  TRng rng(22);
  TBuffer b = Mono(0.8);
  PlayNote(b, TInstrument::Bell, {0, 0.15, 81, 0.5f, 0}, rng);
  // The second bell is seven semitones higher and comes in 0.03 s before the first is over, so the
  // two run into one signal.
  PlayNote(b, TInstrument::Bell, {0.12, 0.3, 88, 0.45f, 0}, rng);
  return Done(b, 0.65f, 0.2f);
}

TBuffer Bubble(bool up, double len, float peak) {
  TRng rng(up ? 23 : 24);
  TBuffer b = Mono(len + 0.05);
  // Opening and closing mirror each other: the tone and the noise band swap their start and end,
  // and up also picks the seed.
  Sweep(b, 0, len, up ? 400 : 1400, up ? 1400 : 400, 0.5f, W::Sine, 0.005, len * 0.6);
  NoiseBurst(b, rng, 0, len, F::BandPass, up ? 600 : 3000, up ? 3000 : 600, 1.2, 0.25f, len * 0.3, len * 0.4);
  return Done(b, peak);
}

TBuffer PopupCreate() {
  TRng rng(25);
  TBuffer b = Mono(0.4);
  Sweep(b, 0, 0.08, 300, 900, 0.6f, W::Sine, 0.001, 0.03);
  PlayNote(b, TInstrument::Mallet, {0.06, 0.2, 79, 0.4f, 0}, rng);
  PlayNote(b, TInstrument::Mallet, {0.12, 0.2, 84, 0.35f, 0}, rng);
  return Done(b, 0.6f, 0.1f);
}

TBuffer Paper(bool open) {
  TRng rng(open ? 26 : 27);
  TBuffer b = Mono(0.55);
  // The bursts last 0.05 s but start 0.03 s apart, so they overlap into one rustle. It ends at
  // 0.26 s, just as the bell comes in.
  for (int k = 0; k < 8; ++k) NoiseBurst(b, rng, k * 0.03, 0.05, F::BandPass, 3000 + 300 * (k % 3), 2500, 1.0, 0.25f, 0.003, 0.012);
  PlayNote(b, TInstrument::Bell, {0.25, 0.2, open ? 84.0 : 77.0, 0.25f, 0}, rng);
  return Done(b, 0.6f, 0.1f);
}

TBuffer Slide(bool left) {
  TRng rng(left ? 28 : 29);
  TBuffer b = Mono(0.4);
  // The buffer is mono, so the side is told by the glide alone: left falls from 1800 to 700 Hz,
  // right rises from 900 to 2000 Hz.
  NoiseBurst(b, rng, 0, 0.35, F::BandPass, left ? 1800 : 900, left ? 700 : 2000, 1.2, 0.7f, 0.1, 0.12);
  return Done(b, 0.55f);
}

TBuffer AwardNew() {
  TRng rng(30);
  TBuffer b = Mono(1.8);
  Tune(b, rng, TInstrument::Brass, 0, 0.12, {{72, 1}, {76, 1}, {79, 1}, {84, 4}}, 0.4f);
  // 0.36 s is three beats of 0.12, where the brass reaches its long top note; the bells and the
  // pad enter with it. A new beat needs new start times here and in the next line.
  Tune(b, rng, TInstrument::Bell, 0.36, 0.12, {{84, 1}, {88, 1}, {91, 4}}, 0.25f);
  Chord(b, rng, TInstrument::Pad, 0.36, 0.9, {60, 64, 67}, 0.2f);
  for (int k = 0; k < 10; ++k) Sweep(b, 0.4 + k * 0.07, 0.05, 5000 + 300 * (k % 4), 6000, 0.06f, W::Sine, 0.002, 0.02);
  return Done(b, 0.8f, 0.3f);
}

TBuffer BossEat() {
  TRng rng(31);
  TBuffer b = Mono(0.7);
  for (int k = 0; k < 3; ++k) {
    NoiseBurst(b, rng, k * 0.2, 0.12, F::LowPass, 1500, 400, 1.0, 0.7f, 0.005, 0.04);
    Voice(b, rng, k * 0.2 + 0.02, 0.1, [](double) { return 140.0; }, [](double) { return 3.0; }, 0.3f, 0.0f, 0.2f);
  }
  return Done(b, 0.8f);
}

TBuffer FallAsleep() {
  TRng rng(32);
  TBuffer b = Mono(2.8);
  // A long yawn, then two snores.
  Voice(b, rng, 0, 1.1, [](double t) { return 260 - 80 * t; }, [](double t) { return t < 0.5 ? 0.0 : 3.0 + t; }, 0.5f, 0.0f, 0.1f);
  // Each snore is rough low noise with a weak 90 Hz voice under it, both starting together. The
  // second ends at 2.6 s, which leaves some room for the reverb.
  for (double at : {1.4, 2.1}) {
    NoiseBurst(b, rng, at, 0.5, F::LowPass, 400, 250, 2.0, 0.6f, 0.15, 0.2);
    Voice(b, rng, at, 0.45, [](double) { return 90.0; }, [](double) { return 3.5; }, 0.2f, 0.0f, 0.4f);
  }
  return Done(b, 0.8f, 0.1f);
}

TBuffer HamburgerPick() {
  TRng rng(33);
  TBuffer b = Mono(0.35);
  NoiseBurst(b, rng, 0, 0.2, F::LowPass, 900, 400, 2.0, 0.6f, 0.01, 0.06);
  Sweep(b, 0.02, 0.2, 300, 600, 0.4f, W::Sine, 0.005, 0.08);
  return Done(b, 0.7f);
}

TBuffer CatDrop() {
  TRng rng(34);
  TBuffer b = Mono(0.7);
  NoiseBurst(b, rng, 0, 0.12, F::LowPass, 800, 200, 0.8, 0.8f, 0.002, 0.04);
  Sweep(b, 0, 0.12, 120, 70, 0.6f, W::Sine, 0.002, 0.05);
  // This meow has already been through Done, so it arrives with a peak of 0.85 and its own reverb.
  // The 0.6 below brings it to about 0.51 against the thump, and the mix is normalized again at
  // the end.
  TBuffer m = Meow(35, 0.35, 520, 0.35);
  b.Mix(m, static_cast<int64_t>(0.12 * kRate), 0.6f);
  return Done(b, 0.8f);
}

TBuffer CatJump() {
  TRng rng(36);
  TBuffer b = Mono(0.5);
  Sweep(b, 0, 0.3, 200, 700, 0.5f, W::Triangle, 0.005, 0.15);
  NoiseBurst(b, rng, 0, 0.15, F::BandPass, 600, 2000, 1.0, 0.3f, 0.02, 0.06);
  return Done(b, 0.7f);
}

TBuffer CatMove() {
  TRng rng(37);
  TBuffer b = Mono(0.7);
  for (int k = 0; k < 4; ++k) NoiseBurst(b, rng, k * 0.15, 0.06, F::LowPass, 700, 300, 1.0, 0.5f, 0.005, 0.02);
  return Done(b, 0.55f);
}

TBuffer GameOver() {
  TRng rng(38);
  TBuffer b = Mono(2.4);
  // The sad trombone: four falling notes, the last one wobbling down.
  Tune(b, rng, TInstrument::Brass, 0, 0.35, {{67, 1}, {66, 1}, {65, 1}}, 0.4f);
  // The last note is made by hand because its pitch slides, which the fixed notes of Tune can't
  // do.
  double phase = 0;
  for (int64_t i = 0; i < static_cast<int64_t>(1.2 * kRate); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The slide is 1.5 semitones a second, so over 1.2 s the note sinks from 64 to 62.2. The
    // wobble adds 2.5 percent either way, six times a second.
    const double f = MidiHz(64 - 1.5 * t) * (1 + 0.025 * std::sin(kTwoPi * 6 * t));
    phase += f / kRate;
    // 1.05 s is the length of the three notes above, 3 * 0.35. The envelope closes after 1.0 + 0.2
    // s, exactly when the loop ends, so the note doesn't break off.
    b.Add(static_cast<int64_t>(1.05 * kRate) + i, 0.35f * Saw(phase, f / kRate) * Adsr(t, 1.0, 0.05, 0.2, 0.8, 0.2));
  }
  return Done(b, 0.75f, 0.2f);
}

TBuffer GrowUp() {
  TRng rng(39);
  TBuffer b = Mono(0.8);
  for (int k = 0; k < 3; ++k) NoiseBurst(b, rng, k * 0.07, 0.03, F::BandPass, 2500 + 500 * k, 2000, 2.0, 0.5f, 0.0005, 0.006);
  Chirp(b, 0.3, 0.1, 4500, 5500, 0.4f);
  Chirp(b, 0.45, 0.12, 4800, 5800, 0.4f);
  return Done(b, 0.75f, 0.1f);
}

TBuffer NewObjects() {
  TRng rng(40);
  TBuffer b = Mono(0.6);
  // Six bells climbing in whole tones, from 84 to 94.
  for (int k = 0; k < 6; ++k) PlayNote(b, TInstrument::Bell, {k * 0.045, 0.1, 84.0 + 2 * k, 0.2f, 0}, rng);
  NoiseBurst(b, rng, 0, 0.4, F::HighPass, 5000, 8000, 0.7, 0.1f, 0.1, 0.15);
  return Done(b, 0.6f, 0.2f);
}

TBuffer ObjectMove() {
  // Something rolling over the cells: a cyclic rumble with a tick at each cell.
  TRng rng(41);
  // 0.8 s is the 0.6 s loop plus the 0.2 s fold.
  TBuffer tail = Mono(0.8);
  NoiseBurst(tail, rng, 0, 0.8, F::BandPass, 500, 500, 1.0, 0.3f);
  FoldTailIntoHead(tail, 0.2);
  TBuffer b = Mono(0.6, true);
  b.Mix(tail, 0, 1.0f);
  // The ticks go in after the fold, so the crossfade doesn't soften or double them. Three at 0.2 s
  // fill the 0.6 s loop evenly.
  for (int k = 0; k < 3; ++k) NoiseBurst(b, rng, k * 0.2, 0.03, F::BandPass, 1500, 1200, 1.5, 0.4f, 0.001, 0.008);
  return Done(b, 0.5f);
}

TBuffer ResultNestling() {
  TRng rng(42);
  TBuffer b = Mono(0.6);
  Chirp(b, 0, 0.1, 4000, 5200, 0.5f);
  PlayNote(b, TInstrument::Mallet, {0.08, 0.2, 88, 0.5f, 0}, rng);
  return Done(b, 0.7f, 0.15f);
}

TBuffer ResultScore() {
  // The counter: a cyclic run of ticks.
  TRng rng(43);
  TBuffer b = Mono(0.4, true);
  for (int k = 0; k < 6; ++k) {
    // Two pitches alternate, 2400 and 2700 Hz. The number of ticks must stay even, or two equal
    // ones would meet at the loop point.
    Sweep(b, k * (0.4 / 6), 0.03, 2400 + (k % 2) * 300, 2300, 0.4f, W::Sine, 0.0005, 0.008);
  }
  return Done(b, 0.45f);
}

TBuffer ResultString() {
  TRng rng(44);
  TBuffer b = Mono(0.45);
  NoiseBurst(b, rng, 0, 0.15, F::BandPass, 800, 3000, 1.0, 0.3f, 0.03, 0.05);
  PlayNote(b, TInstrument::Mallet, {0.05, 0.2, 79, 0.5f, 0}, rng);
  return Done(b, 0.6f, 0.1f);
}

TBuffer TaskFail() {
  TRng rng(45);
  TBuffer b = Mono(1.0);
  Tune(b, rng, TInstrument::EPiano, 0, 0.25, {{67, 1}, {63, 2}}, 0.5f);
  return Done(b, 0.6f, 0.2f);
}

TBuffer TaskWin() {
  TRng rng(46);
  TBuffer b = Mono(1.1);
  Tune(b, rng, TInstrument::Mallet, 0, 0.1, {{72, 1}, {76, 1}, {79, 1}, {84, 4}}, 0.5f);
  // The bell joins the fourth note, which starts at 3 * 0.1 = 0.3 s, an octave above its 84.
  PlayNote(b, TInstrument::Bell, {0.3, 0.4, 96, 0.15f, 0}, rng);
  return Done(b, 0.7f, 0.2f);
}

TBuffer Win() {
  TRng rng(47);
  TBuffer b = Mono(3.0);
  const double beat = 0.14;
  Tune(b, rng, TInstrument::Brass, 0, beat, {{67, 1}, {72, 1}, {76, 1}, {79, 2}, {76, 1}, {79, 6}}, 0.35f);
  // The mallets play the brass line an octave higher with the same lengths; edit both lists
  // together.
  Tune(b, rng, TInstrument::Mallet, 0, beat, {{79, 1}, {84, 1}, {88, 1}, {91, 2}, {88, 1}, {91, 6}}, 0.25f);
  Chord(b, rng, TInstrument::Pad, 5 * beat, 1.2, {60, 64, 67, 72}, 0.18f);
  PlayDrum(b, TDrum::Snare, 0, 0.2f, 0, rng);
  // The notes before the last one take 1 + 1 + 1 + 2 + 1 = 6 beats, so the kick and the tambourine
  // land on the final long note at 0.84 s.
  PlayDrum(b, TDrum::Kick, 6 * beat, 0.4f, 0, rng);
  PlayDrum(b, TDrum::Tambourine, 6 * beat, 0.3f, 0, rng);
  return Done(b, 0.8f, 0.3f);
}

// ----- Cut-scene cues: short scored scenes with their sounds -----

TBuffer IntroMorning() {  // the birds at home in the morning
  TRng rng(60);
  TBuffer b = Mono(9.0);
  const double beat = 0.5;
  Tune(b, rng, TInstrument::Flute, 0.5, beat, {{72, 1}, {74, 1}, {76, 2}, {79, 2}, {76, 1}, {74, 1}, {72, 4}}, 0.3f);
  // A bar of 2.0 s is four beats of 0.5 s. The lowest note alternates between 48 and 53 while the
  // upper two stay.
  for (int bar = 0; bar < 4; ++bar) Chord(b, rng, TInstrument::Pluck, bar * 2.0, 1.8, {48.0 + (bar % 2 ? 5 : 0), 55, 64}, 0.15f);
  for (double at = 0.3; at < 8.5; at += rng.Range(0.6, 1.3)) Chirp(b, at, 0.08, 3000, 4200, 0.12f);
  return Done(b, 0.75f, 0.25f);
}

TBuffer IntroScene3() {  // the day goes on
  TRng rng(61);
  TBuffer b = Mono(8.0);
  Tune(b, rng, TInstrument::Mallet, 0.2, 0.3, {{76, 1}, {79, 1}, {81, 1}, {79, 1}, {76, 2}, {72, 2}, {74, 1}, {76, 1}, {79, 4}}, 0.3f);
  // A bar of 1.8 s is six of the tune's 0.3 s beats; the tune itself starts 0.2 s later.
  for (int bar = 0; bar < 4; ++bar) Chord(b, rng, TInstrument::EPiano, bar * 1.8, 1.6, {53.0 + 2 * (bar % 2), 60, 65}, 0.12f);
  return Done(b, 0.75f, 0.25f);
}

TBuffer IntroNight() {  // two cats creep along a wire at night
  TRng rng(62);
  TBuffer b = Mono(10.0);
  const double beat = 0.42;
  // Tiptoe pizzicato in a minor key.
  const double line[] = {57, 60, 64, 60, 57, 60, 63, 60, 56, 59, 62, 59, 57, 60, 64, 69};
  for (int k = 0; k < 16; ++k) PlayNote(b, TInstrument::Pluck, {k * beat, beat * 0.4, line[k], 0.3f, 0}, rng);
  // The bass takes every fourth note of the line two octaves down, so 57 becomes 33, and follows
  // any change to the line.
  for (int k = 0; k < 16; k += 4) PlayNote(b, TInstrument::PluckBass, {k * beat, beat * 2, line[k] - 24, 0.35f, 0}, rng);
  Crickets(b, rng, 9.5, 3, 0.03f);
  TBuffer m = Meow(63, 0.5, 330, 0.2);
  // The pizzicato is over by 16 * 0.42 = 6.72 s, so the meow at 7.4 s is heard over the crickets
  // alone.
  b.Mix(m, static_cast<int64_t>(7.4 * kRate), 0.35f);
  return Done(b, 0.75f, 0.3f);
}

TBuffer IntroCry() {  // morning: the nest is empty and the parents cry out
  TRng rng(64);
  TBuffer b = Mono(7.0);
  Chord(b, rng, TInstrument::Strings, 0.0, 2.5, {57, 60, 64}, 0.2f);
  Chord(b, rng, TInstrument::Strings, 2.5, 3.0, {53, 57, 62}, 0.2f);
  // The pitch swings around 700 Hz and the swing dies away with exp(-t). The vowel switches at
  // once from 0 to 4 after 0.4 s. The second cry is lower and starts 0.3 s after this one ends.
  Voice(b, rng, 1.0, 1.0, [](double t) { return 700 + 300 * std::sin(t * 9) * std::exp(-t); }, [](double t) { return t < 0.4 ? 0.0 : 4.0; }, 0.35f);
  Voice(b, rng, 2.3, 1.2, [](double t) { return 600 + 250 * std::sin(t * 8) * std::exp(-t); }, [](double t) { return t < 0.5 ? 2.0 : 0.0; }, 0.35f);
  return Done(b, 0.75f, 0.3f);
}

TBuffer OutroLook() {  // looking through the binoculars
  TRng rng(70);
  TBuffer b = Mono(8.0);
  // The zeros are rests of one beat: the second note, 79, comes two beats after the first, at 1.1
  // s.
  Tune(b, rng, TInstrument::Bell, 0.3, 0.4, {{72, 1}, {0, 1}, {79, 1}, {0, 1}, {76, 1}, {77, 1}, {79, 4}}, 0.25f);
  Chord(b, rng, TInstrument::Pad, 0.0, 7.0, {48, 55, 64}, 0.15f);
  return Done(b, 0.7f, 0.3f);
}

TBuffer OutroSearch() {
  TRng rng(71);
  TBuffer b = Mono(8.0);
  const double beat = 0.3;
  // A 0 marks a silent step. The loop below skips the note but keeps its time, so the shaker beats
  // still line up.
  const double line[] = {62, 65, 69, 65, 62, 65, 70, 65, 64, 67, 70, 67, 69, 0, 69, 0};
  for (int k = 0; k < 16; ++k)
    if (line[k] > 0) PlayNote(b, TInstrument::Pluck, {k * beat, beat * 0.5, line[k], 0.3f, 0}, rng);
  for (int k = 0; k < 16; k += 2) PlayDrum(b, TDrum::Shaker, k * beat, 0.1f, 0, rng);
  return Done(b, 0.75f, 0.2f);
}

TBuffer OutroSong() {  // the birds gape and break into song
  TRng rng(72);
  TBuffer b = Mono(9.0);
  const double beat = 0.25;
  Tune(b, rng, TInstrument::Whistle, 0.5, beat, {{79, 2}, {81, 1}, {83, 1}, {84, 4}, {83, 2}, {81, 2}, {79, 4}, {76, 2}, {79, 2}, {84, 8}}, 0.3f);
  // The second voice uses the same note lengths as the first, 28 beats in both. Change a length in
  // one list and the two drift apart from there on.
  Tune(b, rng, TInstrument::Whistle, 0.5, beat, {{76, 2}, {77, 1}, {79, 1}, {79, 4}, {79, 2}, {77, 2}, {76, 4}, {72, 2}, {76, 2}, {79, 8}}, 0.2f);
  // A bar of 1.0 s is four beats of 0.25 s, and the chords start with the tune at 0.5 s, so the
  // eight bars reach a second beyond its end.
  for (int bar = 0; bar < 8; ++bar) Chord(b, rng, TInstrument::Pluck, 0.5 + bar * 1.0, 0.9, {bar % 2 ? 53.0 : 48.0, 60, 64}, 0.12f);
  return Done(b, 0.8f, 0.25f);
}

TBuffer OutroFinale() {  // hamburgers, the boss falls, the nestlings are free
  TRng rng(73);
  TBuffer b = Mono(11.0);
  for (double at : {0.5, 1.5, 2.5}) {
    Sweep(b, at, 0.3, 400, 900, 0.2f, W::Triangle, 0.01, 0.2);  // a throw
    NoiseBurst(b, rng, at + 0.35, 0.2, F::LowPass, 1500, 400, 1.0, 0.4f, 0.005, 0.05);  // a gulp
  }
  Sweep(b, 3.4, 1.0, 600, 120, 0.3f, W::Triangle, 0.02, 0.6);  // the fall
  // The times from here on form a chain: the fall takes 1.0 s from 3.4 s and meets this blast, the
  // metal follows at 5.0 s, the chirps from 5.3 s, and the music starts at 6.0 s under the last
  // chirp.
  Blast(b, rng, 4.4, 0.6, 0.5f);
  Metal(b, rng, 5.0, 700, 0.4f, 0.2);
  for (int k = 0; k < 6; ++k) Chirp(b, 5.3 + k * 0.15, 0.1, 4200, 5400, 0.25f);
  const double beat = 0.16;
  Tune(b, rng, TInstrument::Brass, 6.0, beat, {{67, 1}, {72, 1}, {76, 1}, {79, 3}, {76, 1}, {79, 1}, {84, 8}}, 0.35f);
  Chord(b, rng, TInstrument::Strings, 6.0, 3.5, {48, 55, 64, 72}, 0.15f);
  return Done(b, 0.8f, 0.3f);
}

}  // namespace

// Nothing is rendered here; the table receives functions that build the buffers when they are
// called.
void AddEffectRecipes(TRecipes& recipes) {
  // An entry is assigned by its name, so adding the same name twice keeps the later recipe.
  auto add = [&](const std::string& name, std::function<TBuffer()> make) { recipes[name + ".ogg"] = {std::move(make), 0.4f}; };
  add("sfx_button_click", Click);
  add("sfx_button_over", Over);
  add("sfx_start_game", StartGame);
  // The range 1 to 5 matches the five rows in BirdMatch. n is captured by value because the
  // function outlives the loop.
  for (int n = 1; n <= 5; ++n) add("sfx_bird_match_" + std::to_string(n), [n] { return BirdMatch(n); });
  add("sfx_bird_pick", BirdPick);
  add("sfx_bird_put", BirdPut);
  add("sfx_bird_move", BirdMove);
  add("sfx_bird_loop", BirdLoop);
  add("sfx_bird_unbound", Unbound);
  const double meows[4][3] = {{0.55, 560, 0.35}, {0.7, 480, 0.45}, {0.45, 640, 0.3}, {0.8, 420, 0.5}};
  for (int n = 1; n <= 4; ++n) {
    // meows is a local array, so the function takes a copy of it; a reference would be left
    // dangling after this function returns. The columns are length, pitch and rise.
    add("sfx_cat_match_" + std::to_string(n), [n, meows] { return Meow(100 + n, meows[n - 1][0], meows[n - 1][1], meows[n - 1][2]); });
  }
  add("sfx_nestling_chain", Chain);
  add("sfx_nestling_open", NestlingOpen);
  add("sfx_key_pick", KeyPick);
  add("sfx_key_put", KeyPut);
  add("sfx_key_loop", KeyLoop);
  add("sfx_bomba_exp", BombExp);
  add("sfx_bomba_pick", BombPick);
  add("sfx_bomba_loop", FuseLoop);
  add("sfx_bomba_burn", BombBurn);
  add("sfx_fireworks_exp", FireworksExp);
  add("sfx_fireworks_pick", [] { return Whistle(50, 0.25, 1200, 2400, false); });
  add("sfx_fireworks_loop", SparklerLoop);
  add("sfx_fireworks_target", [] { return Whistle(51, 0.45, 900, 3200, true); });
  add("sfx_lightning_exp", [] {
    TBuffer b = Zap(52, 0.35, 180, 0.8f);
    TBuffer t = Thunder(53, 1.2, 0.8f);
    TBuffer out = Mono(1.4);
    // The zap and the thunder are finished effects with reverb of their own, so this Done adds
    // none and just sets the level of the sum. The thunder comes 0.05 s after the zap and ends at
    // 1.25 s, inside the 1.4 s.
    out.Mix(b, 0, 0.8f);
    out.Mix(t, static_cast<int64_t>(0.05 * kRate), 0.7f);
    return Done(out, 0.8f);
  });
  add("sfx_lightning_pick", [] { return Zap(54, 0.25, 300, 0.6f); });
  add("sfx_lightning_loop", HumLoop);
  // Higher numbers are longer and higher: 0.35 s around 220 Hz for the first, 0.45 s around 360 Hz
  // for the third.
  for (int n = 1; n <= 3; ++n) add("sfx_lightning_target_" + std::to_string(n), [n] { return Zap(55 + n, 0.3 + 0.05 * n, 150.0 + 70 * n, 0.75f); });
  add("sfx_paint_exp", [] { return Splash(60, 0.7, 0.85f); });
  add("sfx_paint_pick", [] {
    TRng rng(61);
    TBuffer b = Mono(0.4);
    Metal(b, rng, 0, 600, 0.4f, 0.05);
    TBuffer s = Splash(62, 0.25, 0.5f);
    b.Mix(s, static_cast<int64_t>(0.05 * kRate), 0.6f);
    return Done(b, 0.7f);
  });
  add("sfx_paint_loop", SloshLoop);
  add("sfx_paint_drop", [] { return Splash(63, 0.25, 0.75f); });
  add("sfx_wall_destroy", [] { return Crumble(64, 0.7, 18, 0.85f); });
  add("sfx_wall_unblock", [] { return Crumble(65, 0.4, 6, 0.75f); });
  add("sfx_gates", Gates);
  add("sfx_message", Message);
  add("sfx_popup_create", PopupCreate);
  add("sfx_popup_open", [] { return Bubble(true, 0.25, 0.55f); });
  add("sfx_popup_close", [] { return Bubble(false, 0.25, 0.55f); });
  add("sfx_task_open", [] { return Paper(true); });
  add("sfx_task_close", [] { return Paper(false); });
  add("sfx_dialog_left", [] { return Slide(true); });
  add("sfx_dialog_right", [] { return Slide(false); });
  // The eight voices match the eight pitches in Babble; one more here would read past that array.
  for (int n = 1; n <= 8; ++n) add("sfx_dialog_voice_" + std::to_string(n), [n] { return Babble(n); });
  add("sfx_award_new", AwardNew);
  add("sfx_boss_eat", BossEat);
  add("sfx_boss_fallasleep", FallAsleep);
  add("sfx_hamburger_pick", HamburgerPick);
  add("sfx_cat_drop", CatDrop);
  add("sfx_cat_jump", CatJump);
  add("sfx_cat_move", CatMove);
  add("sfx_gameover", GameOver);
  add("sfx_growup", GrowUp);
  // The weak crack and the long 2.6 s rumble make this sound distant, unlike the short thunder
  // with a crack of 0.8 in sfx_lightning_exp.
  add("sfx_mm_lightning", [] { return Thunder(66, 2.6, 0.3f); });
  add("sfx_new_objects", NewObjects);
  add("sfx_object_move", ObjectMove);
  add("sfx_result_nestling", ResultNestling);
  add("sfx_result_score", ResultScore);
  add("sfx_result_string", ResultString);
  add("sfx_result_task_fail", TaskFail);
  add("sfx_result_task_win", TaskWin);
  add("sfx_win", Win);
  add("sfx_intro_1", IntroMorning);
  add("sfx_intro_3", IntroScene3);
  add("sfx_intro_4", IntroNight);
  add("sfx_intro_5", IntroCry);
  add("sfx_outro_1", OutroLook);
  add("sfx_outro_2", OutroSearch);
  add("sfx_outro_3", OutroSong);
  add("sfx_outro_4", OutroFinale);
}

}  // namespace orvane::sounds
