/*
 * Generates notes and drum hits sample by sample and reworks finished buffers in place. A note or
 * drum supplies a function of time to Render, which calls it once per frame in order and passes
 * the result through TBuffer::Add for panning and then AddStereo for wrapping or dropping.
 * Oscillators are plain functions of a phase in cycles that the caller advances, while filters and
 * delay lines remember earlier samples, so frames cannot be skipped or reordered. Noise and
 * starting phases come from the caller's TRng, which makes the order of notes part of the result.
 * Reverb, soft clipping and loop folding work on the whole buffer and belong after the notes they
 * should affect.
 */
#include "sounds/synth.h"

#include <algorithm>
#include <array>

namespace orvane::sounds {

TBuffer::TBuffer(int32_t channels, double seconds, bool cyclic) : Channels(channels), Cyclic(cyclic) {
  // At least one frame is made even for zero seconds, so the wrapping in AddStereo has a length to
  // divide by. R stays empty unless there are two channels, and loops over it then do nothing.
  const size_t frames = static_cast<size_t>(std::max(1.0, std::round(seconds * kRate)));
  L.assign(frames, 0.0f);
  if (channels == 2) R.assign(frames, 0.0f);
}

void TBuffer::AddStereo(int64_t i, float l, float r) {
  const int64_t n = Frames();
  if (i < 0 || i >= n) {
    if (!Cyclic) return;
    // The remainder keeps the sign of i, so a negative one needs n added: with 100 frames, 250
    // becomes 50, and -30 stays -30 until it is moved to 70.
    i %= n;
    if (i < 0) i += n;
  }
  if (Channels == 2) {
    L[static_cast<size_t>(i)] += l;
    R[static_cast<size_t>(i)] += r;
  } else {
    // Averaging means that equal left and right values reach a mono buffer at their own level.
    L[static_cast<size_t>(i)] += 0.5f * (l + r);
  }
}

void TBuffer::Add(int64_t i, float v, float pan) {
  if (Channels == 1) {
    // Pan has no effect in mono; passing v twice averages back to v.
    AddStereo(i, v, v);
    return;
  }
  // Constant-power pan.
  const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * kPi / 4.0;
  // The factor, the square root of 2, makes the centre come out at v on both sides. Hard left
  // gives 1.41 v on the left and nothing on the right, so a sample within full scale can exceed it
  // when panned.
  AddStereo(i, static_cast<float>(v * std::cos(angle) * 1.41421356), static_cast<float>(v * std::sin(angle) * 1.41421356));
}

void TBuffer::Scale(float g) {
  for (float& v : L) v *= g;
  for (float& v : R) v *= g;
}

float TBuffer::Peak() const {
  float peak = 0.0f;
  for (float v : L) peak = std::max(peak, std::fabs(v));
  for (float v : R) peak = std::max(peak, std::fabs(v));
  return peak;
}

// Scales so that the loudest sample of either channel reaches peak, keeping the balance between
// them: a peak of 0.5 raised to 0.9 multiplies everything by 1.8. A practically silent buffer is
// left alone rather than divided by almost nothing.
void TBuffer::Normalize(float peak) {
  const float p = Peak();
  if (p > 1e-9f) Scale(peak / p);
}

void TBuffer::Mix(const TBuffer& other, int64_t at, float gain, float pan) {
  for (int64_t i = 0; i < other.Frames(); ++i) {
    // A stereo source keeps its own image and ignores pan; only a mono source is placed by it.
    if (other.Channels == 2) {
      AddStereo(at + i, other.L[static_cast<size_t>(i)] * gain, other.R[static_cast<size_t>(i)] * gain);
    } else {
      Add(at + i, other.L[static_cast<size_t>(i)] * gain, pan);
    }
  }
}

// Correction for a jump at phase 0, nonzero only within one step dt on either side. It runs from 0
// to 1 just before the jump and from -1 back to 0 just after it.
float PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return static_cast<float>(t + t - t * t - 1.0);
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return static_cast<float>(t * t + t + t + 1.0);
  }
  return 0.0f;
}

float Saw(double phase, double dt) {
  const double p = phase - std::floor(phase);
  // Just before the wrap this gives 1 - 1 and just after it -1 + 1, so the saw passes through zero
  // instead of leaping from 1 to -1, which softens aliasing.
  return static_cast<float>(2.0 * p - 1.0) - PolyBlep(p, dt);
}

float Pulse(double phase, double dt, double width) {
  const double p = phase - std::floor(phase);
  float v = p < width ? 1.0f : -1.0f;
  v += PolyBlep(p, dt);
  // q is the phase measured from the falling edge at width: with width 0.3, a p of 0.1 gives -0.2,
  // wrapped to 0.8. The fall goes the other way from the rise at phase 0, so its correction is
  // subtracted.
  double q = p - width;
  q -= std::floor(q);
  v -= PolyBlep(q, dt);
  return v;
}

float Adsr(double t, double hold, double a, double d, double s, double r) {
  if (t < 0) return 0.0f;
  // Level while the note is held. A zero attack or decay never reaches its division, because the
  // comparison in front of it is then false.
  auto held = [&](double u) {
    if (u < a) return u / a;
    if (u < a + d) return 1.0 - (1.0 - s) * (u - a) / d;
    return s;
  };
  if (t < hold) return static_cast<float>(held(t));
  // The release starts from the level actually reached, so a short note does not jump: with an
  // attack of 0.35 s, letting go after 0.175 s releases from 0.5.
  const double level = held(hold);
  const double u = t - hold;
  // Checked before the division, so a release of zero simply gives silence.
  if (u >= r) return 0.0f;
  return static_cast<float>(level * (1.0 - u / r));
}

// Dividing by a0 once here spares Process a division per sample. The sample history is not
// touched, so a filter can be retuned in the middle of a sound.
void TBiquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
  B0 = b0 / a0;
  B1 = b1 / a0;
  B2 = b2 / a0;
  A1 = a1 / a0;
  A2 = a2 / a0;
}

void TBiquad::LowPass(double hz, double q) {
  // Keeps the frequency between 10 and 19845 Hz, below half the sample rate, so that the sine and
  // alpha stay positive for a positive q. The other two designs rely on the same limits.
  hz = std::clamp(hz, 10.0, kRate * 0.45);
  const double w = kTwoPi * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
  // The b terms add up to the same as the a terms, so a constant input passes at gain 1.
  Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void TBiquad::HighPass(double hz, double q) {
  hz = std::clamp(hz, 10.0, kRate * 0.45);
  const double w = kTwoPi * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
  // The b terms add up to zero, so a constant offset is removed completely.
  Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void TBiquad::BandPass(double hz, double q) {
  hz = std::clamp(hz, 10.0, kRate * 0.45);
  const double w = kTwoPi * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
  // The gain is 1 at hz whatever q is. A higher q narrows the band, so noise through it gets
  // quieter.
  Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

namespace {

// An echo that repeats every Line.size() samples. Line must be sized before the first Process
// call, since Pos indexes it at once.
struct TComb {
  std::vector<float> Line;
  size_t Pos = 0;
  float Store = 0;
  float Process(float x, float feedback, float damp) {
    const float out = Line[Pos];
    // Smooths what is fed back, so high frequencies die faster than low ones on each trip; a damp
    // of 0 turns the smoothing off.
    Store = out * (1 - damp) + Store * damp;
    Line[Pos] = x + Store * feedback;
    if (++Pos == Line.size()) Pos = 0;
    return out;
  }
};

// Thickens the echoes: each input comes out at once inverted, then again after the line's length,
// with later repeats halved by the feedback of 0.5.
struct TAllpass {
  std::vector<float> Line;
  size_t Pos = 0;
  float Process(float x) {
    const float delayed = Line[Pos];
    const float out = -x + delayed;
    Line[Pos] = x + delayed * 0.5f;
    if (++Pos == Line.size()) Pos = 0;
    return out;
  }
};

struct TReverbChannel {
  std::array<TComb, 8> Combs;
  std::array<TAllpass, 4> Allpasses;
  // Lengthens every delay line by spread samples. Giving the two sides different spreads makes
  // their echoes differ, which is what spreads the reverb in stereo.
  explicit TReverbChannel(int32_t spread) {
    const int32_t combs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const int32_t passes[4] = {556, 441, 341, 225};
    for (int i = 0; i < 8; ++i) Combs[i].Line.assign(static_cast<size_t>(combs[i] + spread), 0.0f);
    for (int i = 0; i < 4; ++i) Allpasses[i].Line.assign(static_cast<size_t>(passes[i] + spread), 0.0f);
  }
  float Process(float x, float feedback, float damp) {
    float out = 0;
    // The combs run side by side on the same input and are summed; the allpasses then work one
    // after another on that sum.
    for (auto& c : Combs) out += c.Process(x, feedback, damp);
    for (auto& a : Allpasses) out = a.Process(out);
    return out;
  }
};

}  // namespace

void Reverb(TBuffer& buffer, float wet, float roomSize, float damping) {
  TReverbChannel left(0), right(23);
  // A roomSize of 0 to 1 gives a feedback of 0.7 to 0.98. It has to stay below 1, or the echoes
  // would grow instead of dying away.
  const float feedback = 0.7f + 0.28f * roomSize;
  const int64_t n = buffer.Frames();
  // In a loop the first pass fills the delay lines with the echoes of the end, and the second
  // overwrites the output with those echoes included.
  const int passes = buffer.Cyclic ? 2 : 1;
  std::vector<float> outL(static_cast<size_t>(n)), outR(static_cast<size_t>(n));
  for (int pass = 0; pass < passes; ++pass) {
    for (int64_t i = 0; i < n; ++i) {
      const float l = buffer.L[static_cast<size_t>(i)];
      const float r = buffer.Channels == 2 ? buffer.R[static_cast<size_t>(i)] : l;
      const float in = (l + r) * 0.015f;
      outL[static_cast<size_t>(i)] = left.Process(in, feedback, damping);
      outR[static_cast<size_t>(i)] = right.Process(in, feedback, damping);
    }
  }
  // The wet signal is added only after all passes, because the second pass reads the dry samples
  // again. Echoes beyond the last frame of a non-cyclic buffer are dropped, so it needs room for
  // its tail.
  for (int64_t i = 0; i < n; ++i) {
    buffer.L[static_cast<size_t>(i)] += wet * (buffer.Channels == 2 ? outL[static_cast<size_t>(i)]
                                                                    : 0.5f * (outL[static_cast<size_t>(i)] + outR[static_cast<size_t>(i)]));
    if (buffer.Channels == 2) buffer.R[static_cast<size_t>(i)] += wet * outR[static_cast<size_t>(i)];
  }
}

void SoftClip(TBuffer& buffer, float drive) {
  // Scales so that an input of 1 still gives 1. With a drive of 2, 0.5 rises to about 0.79, and no
  // input, however large, gets beyond about 1.04. Drive must not be zero.
  const float norm = 1.0f / std::tanh(drive);
  for (float& v : buffer.L) v = std::tanh(v * drive) * norm;
  for (float& v : buffer.R) v = std::tanh(v * drive) * norm;
}

void FoldTailIntoHead(TBuffer& buffer, double seconds) {
  const int64_t fold = static_cast<int64_t>(seconds * kRate);
  // The new length is worked out once, up front: Frames() follows L, which is already shorter by
  // the time R is folded.
  const int64_t n = buffer.Frames() - fold;
  // Leaves the buffer unchanged unless it is more than twice as long as the fold, so head and tail
  // never overlap.
  if (fold <= 0 || n <= fold) return;
  auto foldChannel = [&](std::vector<float>& ch) {
    for (int64_t i = 0; i < fold; ++i) {
      const double x = (i + 0.5) / fold;
      // The squares of the two gains add up to 1, which keeps the loudness of unrelated material
      // such as noise steady through the crossfade.
      const double in = std::sin(x * kPi / 2), out = std::cos(x * kPi / 2);
      // Frame 0 becomes almost purely old frame n, the one that followed the new last frame n - 1,
      // so the loop runs on across the seam.
      ch[static_cast<size_t>(i)] = static_cast<float>(ch[static_cast<size_t>(i)] * in + ch[static_cast<size_t>(n + i)] * out);
    }
    ch.resize(static_cast<size_t>(n));
  };
  foldChannel(buffer.L);
  if (buffer.Channels == 2) foldChannel(buffer.R);
}

// ---------------------------------------------------------------------------------------------------

namespace {

int64_t FrameOf(double seconds) { return static_cast<int64_t>(std::llround(seconds * kRate)); }

// Runs `sample(t)` for every frame of a note of `total` seconds from `start`.
template <class F>
void Render(TBuffer& buffer, double start, double total, float gain, float pan, F&& sample) {
  const int64_t first = FrameOf(start);
  const int64_t count = FrameOf(total);
  // t counts from the start of the note, not of the buffer. The in-order calls are what let the
  // callers advance their phases and filters inside the function they pass.
  for (int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    buffer.Add(first + i, gain * sample(t), pan);
  }
}

// Plucks a string by sending a burst of noise round a delay line about one period long, where each
// trip dulls and weakens it.
void KarplusStrong(TBuffer& buffer, const TNote& n, TRng& rng, double damping, double brightness, double release,
                   float bodyGain) {
  const double hz = MidiHz(n.Pitch);
  const double period = kRate / hz;
  const size_t size = static_cast<size_t>(period) + 2;
  std::vector<float> line(size);
  TOnePole tone;
  tone.LowPass(brightness);
  // The starting noise is low-passed, so a lower brightness gives a duller pluck. One random value
  // is drawn per slot, so low notes use up more of the generator.
  for (auto& v : line) v = tone.Process(rng.Signed());
  double readPos = 0;
  // Writing starts a whole period ahead of reading: at 440 Hz a sample written now is heard again
  // 100 frames later.
  size_t write = static_cast<size_t>(period);
  float last = 0;
  const double total = n.Length + release;
  double phase = 0;
  Render(buffer, n.Start, total, n.Gain, n.Pan, [&](double t) {
    const size_t i0 = static_cast<size_t>(readPos) % size;
    const size_t i1 = (i0 + 1) % size;
    const float frac = static_cast<float>(readPos - std::floor(readPos));
    const float y = line[i0] * (1 - frac) + line[i1] * frac;
    // After the held length the sound fades with a time constant of 0.3 times release, down to
    // about 4 percent at the end of the release.
    const float off = t > n.Length ? static_cast<float>(std::exp(-(t - n.Length) / (release * 0.3))) : 1.0f;
    // Averaging neighbouring samples takes away high frequencies on every trip, as in a real
    // string, while damping sets the overall loss.
    const float next = static_cast<float>(damping) * 0.5f * (y + last) * (t > n.Length ? 0.995f : 1.0f);
    last = y;
    line[write % size] = next;
    ++write;
    readPos += 1.0;
    phase += hz / kRate;
    // A short sine at the note's pitch adds weight to the attack; a bodyGain of 0 leaves it out.
    const float body = bodyGain * Sine(phase) * Hit(t, 0.002, 0.25);
    return (y + body) * off;
  });
}

}  // namespace

void PlayNote(TBuffer& buffer, TInstrument instrument, const TNote& n, TRng& rng) {
  const double hz = MidiHz(n.Pitch);
  const double dt = hz / kRate;
  // A random starting phase keeps notes struck together from lining up their waves. The draw is
  // made for every instrument, including those that do not use it.
  double phase = rng.Uniform();
  switch (instrument) {
    case TInstrument::Pluck:
      KarplusStrong(buffer, n, rng, 0.996, 6000, 0.25, 0.0f);
      break;
    case TInstrument::PluckBass:
      KarplusStrong(buffer, n, rng, 0.993, 1500, 0.12, 0.5f);
      break;
    case TInstrument::Mallet: {
      // Low notes ring longer: 220 Hz gives 2.0, 440 Hz gives 1.0, and from 1100 Hz upwards it
      // stays at 0.4.
      const double scale = std::clamp(440.0 / hz, 0.4, 2.0);
      const double ratios[3] = {1.0, 3.99, 9.14};
      const double amps[3] = {1.0, 0.3, 0.1};
      const double decays[3] = {0.45 * scale, 0.1 * scale, 0.03 * scale};
      double ph[3] = {0, 0, 0};
      Render(buffer, n.Start, std::min(n.Length + 0.1, 1.6 * scale), n.Gain, n.Pan, [&](double t) {
        float v = 0;
        for (int k = 0; k < 3; ++k) {
          // Leaves out partials too close to half the sample rate: at 2000 Hz the third would be
          // at 18280 Hz.
          if (hz * ratios[k] > 16000) continue;
          ph[k] += hz * ratios[k] / kRate;
          v += static_cast<float>(amps[k]) * Sine(ph[k]) * Hit(t, 0.0015, decays[k]);
        }
        // With no decay and a sustain of 1, Adsr only closes the note on release; the shape of the
        // strike comes from Hit.
        return v * Adsr(t, n.Length + 0.05, 0.001, 0.0, 1.0, 0.06);
      });
      break;
    }
    case TInstrument::EPiano: {
      double mod = 0, tine = 0;
      Render(buffer, n.Start, n.Length + 0.4, n.Gain, n.Pan, [&](double t) {
        phase += dt;
        mod += dt;
        tine += dt * 14.0;
        // The modulation depth falls from 1.85 towards 0.25, so the note starts bright and mellows
        // as it rings.
        const double index = 1.6 * std::exp(-t / 0.35) + 0.25;
        float v = static_cast<float>(std::sin(kTwoPi * phase + index * std::sin(kTwoPi * mod)));
        if (hz * 14 < 18000) v += 0.12f * Sine(tine) * Hit(t, 0.0005, 0.015);
        return v * Hit(t, 0.002, 1.4) * Adsr(t, n.Length, 0.001, 0.0, 1.0, 0.3);
      });
      break;
    }
    case TInstrument::Bell: {
      double mod = 0;
      Render(buffer, n.Start, n.Length + 1.8, n.Gain, n.Pan, [&](double t) {
        phase += dt;
        // A modulator at 3.5 times the pitch puts overtones between the harmonics, which gives the
        // bell its metallic colour. Length decides only how long it is rendered, not how fast it
        // decays.
        mod += dt * 3.5;
        const double index = 2.2 * std::exp(-t / 0.6);
        return static_cast<float>(std::sin(kTwoPi * phase + index * std::sin(kTwoPi * mod))) * Hit(t, 0.001, 0.9);
      });
      break;
    }
    case TInstrument::Flute: {
      TOnePole breath;
      breath.LowPass(3000);
      Render(buffer, n.Start, n.Length + 0.15, n.Gain, n.Pan, [&](double t) {
        // The vibrato waits 0.15 s and reaches its full depth at 0.4 s, so short notes stay
        // straight.
        const double vib = 1.0 + 0.005 * std::sin(kTwoPi * 5.2 * t) * std::min(1.0, std::max(0.0, (t - 0.15) * 4));
        phase += dt * vib;
        float v = Sine(phase) + 0.22f * Sine(2 * phase) + 0.06f * Sine(3 * phase);
        v += 0.05f * breath.HighPassOf(rng.Signed());
        return v * Adsr(t, n.Length, 0.045, 0.1, 0.85, 0.12);
      });
      break;
    }
    case TInstrument::Whistle: {
      Render(buffer, n.Start, n.Length + 0.08, n.Gain, n.Pan, [&](double t) {
        // Starts a semitone below the pitch and slides up to it with a time constant of 30 ms.
        const double slide = std::pow(2.0, -1.0 / 12.0 * std::exp(-t / 0.03));
        const double vib = 1.0 + 0.012 * std::sin(kTwoPi * 6.5 * t);
        phase += dt * slide * vib;
        return (Sine(phase) + 0.08f * Sine(2 * phase)) * Adsr(t, n.Length, 0.015, 0.05, 0.85, 0.06);
      });
      break;
    }
    case TInstrument::Square: {
      TOnePole lp;
      lp.LowPass(3500);
      Render(buffer, n.Start, n.Length + 0.1, n.Gain, n.Pan, [&](double t) {
        const double vib = 1.0 + 0.004 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t * 3);
        phase += dt * vib;
        // Pulse gets the plain dt although the phase step includes vibrato; the two differ by at
        // most 0.4 percent, which hardly changes the edge smoothing.
        return lp.Process(Pulse(phase, dt, 0.3)) * 0.6f * Adsr(t, n.Length, 0.004, 0.12, 0.65, 0.08);
      });
      break;
    }
    case TInstrument::Pad: {
      double p2 = rng.Uniform(), p3 = rng.Uniform();
      TBiquad lp;
      lp.LowPass(std::min(1500.0, hz * 5), 0.7);
      Render(buffer, n.Start, n.Length + 0.7, n.Gain, n.Pan, [&](double t) {
        phase += dt;
        // The outer saws sit 0.4 percent above and below the pitch: at 440 Hz each beats against
        // the middle one about 1.8 times a second.
        p2 += dt * 1.004;
        p3 += dt * 0.996;
        const float v = (Saw(phase, dt) + Saw(p2, dt) + Saw(p3, dt)) * 0.33f;
        return lp.Process(v) * Adsr(t, n.Length, 0.35, 0.4, 0.8, 0.6);
      });
      break;
    }
    case TInstrument::Strings: {
      double p2 = rng.Uniform();
      TBiquad lp;
      lp.LowPass(std::min(3000.0, hz * 6), 0.6);
      Render(buffer, n.Start, n.Length + 0.45, n.Gain, n.Pan, [&](double t) {
        const double vib = 1.0 + 0.004 * std::sin(kTwoPi * 5.0 * t + 1.0);
        phase += dt * vib;
        // Both saws share the vibrato, so their detuning ratio stays fixed while the pitch sways.
        p2 += dt * vib * 1.003;
        return lp.Process((Saw(phase, dt) + Saw(p2, dt)) * 0.5f) * Adsr(t, n.Length, 0.22, 0.3, 0.9, 0.4);
      });
      break;
    }
    case TInstrument::Bass: {
      TOnePole lp;
      lp.LowPass(700);
      Render(buffer, n.Start, n.Length + 0.08, n.Gain, n.Pan, [&](double t) {
        phase += dt;
        // The sine carries the pitch unfiltered, and the softened saw adds just enough overtones
        // to make it audible on small speakers.
        const float v = Sine(phase) + 0.35f * lp.Process(Saw(phase, dt));
        return v * Adsr(t, n.Length, 0.004, 0.25, 0.6, 0.07);
      });
      break;
    }
    case TInstrument::Organ: {
      const double bars[5] = {1.0, 0.6, 0.35, 0.25, 0.1};
      const double ratio[5] = {1.0, 2.0, 3.0, 4.0, 8.0};
      Render(buffer, n.Start, n.Length + 0.08, n.Gain, n.Pan, [&](double t) {
        phase += dt;
        float v = 0;
        // One shared phase keeps the partials locked together. Those at 15 kHz or above are left
        // out: at 2000 Hz the eighth harmonic is dropped.
        for (int k = 0; k < 5; ++k)
          if (hz * ratio[k] < 15000) v += static_cast<float>(bars[k]) * Sine(phase * ratio[k]);
        const float trem = 1.0f + 0.08f * Sine(6.0 * t);
        return v * 0.45f * trem * Adsr(t, n.Length, 0.008, 0.05, 0.9, 0.07);
      });
      break;
    }
    case TInstrument::Brass: {
      TBiquad lp;
      Render(buffer, n.Start, n.Length + 0.15, n.Gain, n.Pan, [&](double t) {
        phase += dt;
        // The cutoff opens from 500 Hz to about 2800 Hz in 80 ms and then settles towards 2250 Hz,
        // which makes the swell. Low notes are held to eight times their pitch, such as 880 Hz at
        // 110 Hz.
        const double cutoff = 500 + 2500 * std::min(1.0, t / 0.08) * (0.7 + 0.3 * std::exp(-t / 0.3));
        lp.LowPass(std::min(cutoff, hz * 8), 0.8);
        return lp.Process(Saw(phase, dt)) * Adsr(t, n.Length, 0.05, 0.15, 0.8, 0.12);
      });
      break;
    }
  }
}

void PlayDrum(TBuffer& buffer, TDrum drum, double start, float gain, float pan, TRng& rng) {
  double phase = 0;
  switch (drum) {
    case TDrum::Kick:
      Render(buffer, start, 0.45, gain, pan, [&](double t) {
        // The pitch drops from 158 Hz towards 48 Hz within a few hundredths of a second; that fall
        // is the punch of the drum.
        phase += (48 + 110 * std::exp(-t / 0.035)) / kRate;
        // An attack of 0 is allowed in Hit, since its division is reached only when t is smaller
        // than the attack.
        return Sine(phase) * Hit(t, 0.001, 0.18) + 0.3f * rng.Signed() * Hit(t, 0.0, 0.002);
      });
      break;
    case TDrum::Snare: {
      TBiquad hp;
      hp.HighPass(1400, 0.7);
      Render(buffer, start, 0.3, gain, pan, [&](double t) {
        phase += 190.0 / kRate;
        return 0.45f * Sine(phase) * Hit(t, 0.001, 0.045) + 0.7f * hp.Process(rng.Signed()) * Hit(t, 0.001, 0.09);
      });
      break;
    }
    case TDrum::Rim:
      Render(buffer, start, 0.06, gain, pan, [&](double t) {
        phase += 1750.0 / kRate;
        return 0.7f * Sine(phase) * Hit(t, 0.0005, 0.008) + 0.3f * rng.Signed() * Hit(t, 0.0, 0.003);
      });
      break;
    case TDrum::HatClosed:
    case TDrum::HatOpen: {
      TBiquad hp;
      hp.HighPass(7500, 0.7);
      const double decay = drum == TDrum::HatClosed ? 0.025 : 0.16;
      // Five decay times bring the noise below 1 percent, so the cut at the end is hardly heard:
      // 0.125 s closed, 0.8 s open.
      Render(buffer, start, decay * 5, gain, pan, [&](double t) { return hp.Process(rng.Signed()) * Hit(t, 0.0008, decay); });
      break;
    }
    case TDrum::Shaker: {
      TBiquad bp;
      bp.BandPass(6500, 1.2);
      Render(buffer, start, 0.12, gain, pan, [&](double t) { return 1.6f * bp.Process(rng.Signed()) * Hit(t, 0.02, 0.03); });
      break;
    }
    case TDrum::Clap: {
      TBiquad bp;
      bp.BandPass(1300, 0.9);
      Render(buffer, start, 0.3, gain, pan, [&](double t) {
        float env = 0;
        // Three quick hits 11 ms apart, then a longer tail from 30 ms. Hit is zero before its own
        // start, so later hits stay silent until due, and taking the largest instead of the sum
        // keeps the envelope within 1.
        for (double at : {0.0, 0.011, 0.022}) env = std::max(env, Hit(t - at, 0.0005, 0.006));
        env = std::max(env, 0.7f * Hit(t - 0.03, 0.001, 0.08));
        return 1.5f * bp.Process(rng.Signed()) * env;
      });
      break;
    }
    case TDrum::Tom:
      Render(buffer, start, 0.5, gain, pan, [&](double t) {
        phase += (105 + 40 * std::exp(-t / 0.05)) / kRate;
        return Sine(phase) * Hit(t, 0.001, 0.16);
      });
      break;
    case TDrum::Tambourine: {
      TBiquad bp;
      bp.BandPass(9000, 1.0);
      double j1 = 0, j2 = 0;
      Render(buffer, start, 0.25, gain, pan, [&](double t) {
        // Two steady tones with no simple ratio between them ring like small jingles under the
        // filtered noise.
        j1 += 7100.0 / kRate;
        j2 += 8300.0 / kRate;
        return (bp.Process(rng.Signed()) * 1.3f + 0.15f * (Sine(j1) + Sine(j2))) * Hit(t, 0.002, 0.06);
      });
      break;
    }
  }
}

}  // namespace orvane::sounds
