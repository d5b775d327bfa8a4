// The sound synthesiser's building blocks: buffers, a seeded random source, oscillators, envelopes,
// filters, a small reverb and the note instruments the music and the effects are made of.
#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvane::sounds {

inline constexpr int32_t kRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

// Float samples, one or two channels. With `Cyclic` set, everything written past the end wraps to the
// start, so a loop's tails (notes, echoes) ring on into its head and the seam never clicks.
struct TBuffer {
  int32_t Channels = 1;
  bool Cyclic = false;
  std::vector<float> L, R;
  TBuffer() = default;
  TBuffer(int32_t channels, double seconds, bool cyclic = false);
  [[nodiscard]] int64_t Frames() const { return static_cast<int64_t>(L.size()); }
  [[nodiscard]] double Seconds() const { return static_cast<double>(L.size()) / kRate; }
  // Adds one sample at frame i (wrapped or dropped outside the buffer) with a pan of -1..1.
  void Add(int64_t i, float v, float pan = 0.0f);
  void AddStereo(int64_t i, float l, float r);
  void Scale(float g);
  [[nodiscard]] float Peak() const;
  void Normalize(float peak);
  // Mixes `other` (mono or stereo) in from frame `at`.
  void Mix(const TBuffer& other, int64_t at, float gain, float pan = 0.0f);
};

// xorshift64*: the same seed makes the same sound on every machine.
class TRng {
 public:
  explicit TRng(uint64_t seed) : FState(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {
    if (FState == 0) FState = 1;
  }
  uint64_t Next() {
    FState ^= FState >> 12;
    FState ^= FState << 25;
    FState ^= FState >> 27;
    return FState * 0x2545F4914F6CDD1Dull;
  }
  double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  float Signed() { return static_cast<float>(Uniform() * 2.0 - 1.0); }
  int32_t Below(int32_t n) { return n <= 0 ? 0 : static_cast<int32_t>(Next() % static_cast<uint64_t>(n)); }
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  bool Chance(double p) { return Uniform() < p; }

 private:
  uint64_t FState;
};

inline double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Band-limited saw and pulse (polyBLEP) for phase in cycles [0, 1) and phase step dt.
float PolyBlep(double t, double dt);
float Saw(double phase, double dt);
float Pulse(double phase, double dt, double width);
inline float Sine(double phase) { return static_cast<float>(std::sin(kTwoPi * phase)); }
inline float Triangle(double phase) {
  const double p = phase - std::floor(phase);
  return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
}

// Attack-decay-sustain-release level at time t of a note held for `hold` seconds.
float Adsr(double t, double hold, double a, double d, double s, double r);
// A hit: linear attack, then exponential decay with the given time constant.
inline float Hit(double t, double attack, double decay) {
  if (t < 0) return 0.0f;
  if (t < attack) return static_cast<float>(t / attack);
  return static_cast<float>(std::exp(-(t - attack) / decay));
}

// RBJ biquad.
class TBiquad {
 public:
  void LowPass(double hz, double q);
  void HighPass(double hz, double q);
  void BandPass(double hz, double q);
  float Process(float x) {
    const double y = B0 * x + B1 * X1 + B2 * X2 - A1 * Y1 - A2 * Y2;
    X2 = X1;
    X1 = x;
    Y2 = Y1;
    Y1 = y;
    return static_cast<float>(y);
  }

 private:
  double B0 = 1, B1 = 0, B2 = 0, A1 = 0, A2 = 0;
  double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
  void Set(double b0, double b1, double b2, double a0, double a1, double a2);
};

class TOnePole {
 public:
  void LowPass(double hz) { A = 1.0 - std::exp(-kTwoPi * hz / kRate); }
  float Process(float x) {
    Y += A * (x - Y);
    return static_cast<float>(Y);
  }
  float HighPassOf(float x) { return x - Process(x); }

 private:
  double A = 1.0, Y = 0.0;
};

// A Schroeder-style stereo reverb. On a cyclic buffer it runs twice round the loop, so the echoes of
// the end are already present at the start.
void Reverb(TBuffer& buffer, float wet, float roomSize, float damping);

// Soft saturation of every sample (keeps dense mixes from clipping).
void SoftClip(TBuffer& buffer, float drive);

// Crossfades the last `seconds` of a non-cyclic buffer into its head and shortens it by that much, so
// that a loop of noise-like material joins without a seam.
void FoldTailIntoHead(TBuffer& buffer, double seconds);

// ---- Instruments: each adds one note to the buffer ----

enum class TInstrument {
  Pluck,     // plucked string (Karplus-Strong)
  Mallet,    // marimba-like
  EPiano,    // FM electric piano
  Bell,      // FM bell / celesta
  Flute,     // soft sine lead with vibrato and breath
  Square,    // bright pulse lead
  Pad,       // detuned saws through a low-pass
  Bass,      // round synth bass
  PluckBass, // plucked upright-ish bass
  Organ,     // drawbar organ
  Brass,     // swelling saw brass
  Strings,   // slow bowed strings
  Whistle,   // bird-like whistle lead
};

struct TNote {
  double Start = 0;   // seconds
  double Length = 0;  // seconds held
  double Pitch = 60;  // MIDI note (fractional allowed)
  float Gain = 1.0f;
  float Pan = 0.0f;
};

void PlayNote(TBuffer& buffer, TInstrument instrument, const TNote& note, TRng& rng);

// ---- Drums ----
enum class TDrum { Kick, Snare, Rim, HatClosed, HatOpen, Shaker, Clap, Tom, Tambourine };
void PlayDrum(TBuffer& buffer, TDrum drum, double start, float gain, float pan, TRng& rng);

}  // namespace orvane::sounds
