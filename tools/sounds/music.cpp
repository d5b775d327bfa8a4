// The music: each track is a small arrangement (melody, accompaniment, bass, drums) written out bar by
// bar from a plan of sections and chord degrees. Tracks are rendered as loops: the last bar leads back
// into the first and every tail rings on into the head.
#include <algorithm>
#include <array>

#include "sounds/recipes.h"

namespace orvane::sounds {

namespace {

using Scale = std::array<int, 7>;
// Semitone offsets of the seven scale steps above the tonic, looked up by Degree once it has taken
// out the octave. The values rise and stay below 12, so a higher degree is a higher pitch, also
// across an octave.
constexpr Scale Major = {0, 2, 4, 5, 7, 9, 11};
constexpr Scale Minor = {0, 2, 3, 5, 7, 8, 10};
constexpr Scale Dorian = {0, 2, 3, 5, 7, 9, 10};
constexpr Scale HarmonicMinor = {0, 2, 3, 5, 7, 8, 11};

enum class TComp { Arp, Offbeat, Strum, Block };
enum class TDrums { None, Light, Pop, Boss };

// The number of entries in Chords is the section's length in bars of four beats, and RenderTrack
// sums these to size the loop. Sec fills the fields by position, so the order here and there must
// agree.
struct TSection {
  std::vector<int> Chords;  // scale degree (0 = tonic) per bar
  int Theme = 0;            // sections of one theme share their melody; -1 none
  bool Drums = true;
  bool Pad = false;
  float Energy = 1.0f;      // overall level of the section
  bool Night = false;       // swaps to the night instruments of the track
};

struct TTrackPlan {
  double Bpm = 120;
  int Root = 60;  // tonic, MIDI
  Scale Mode = Major;
  std::vector<TSection> Form;
  TInstrument Lead = TInstrument::Mallet;
  TInstrument Comp = TInstrument::EPiano;
  TInstrument PadVoice = TInstrument::Pad;
  TInstrument BassVoice = TInstrument::Bass;
  TInstrument NightLead = TInstrument::Bell;
  TInstrument NightComp = TInstrument::EPiano;
  TComp CompStyle = TComp::Arp;
  TDrums DrumStyle = TDrums::Pop;
  double Swing = 0.0;  // share of an eighth the off-beats are late
  float Wet = 0.22f;
  // RenderTrack's one generator starts from this: another value writes other melodies over the
  // same chords, and the same value brings the same ones back.
  uint64_t Seed = 1;
};

// Turns a scale degree of either sign into a MIDI pitch. C++ division rounds towards zero, so
// negative degrees are shifted by 6 first to round down and keep step in 0..6: -1 gives octave -1
// and step 6, which in Major with Root 60 is 60 + 11 - 12 = 59.
int Degree(const TTrackPlan& plan, int degree) {
  const int octave = (degree >= 0 ? degree / 7 : (degree - 6) / 7);
  const int step = degree - octave * 7;
  return plan.Root + plan.Mode[static_cast<size_t>(step)] + 12 * octave;
}

struct TRhythmNote {
  int Step;    // eighth of the bar, 0..7
  int Length;  // in eighths
};
using TRhythm = std::vector<TRhythmNote>;

// One-bar patterns in rising order of Step, where a gap between the end of a note and the next
// Step is a rest. WriteMelody picks them by index, so adding, removing or reordering entries
// changes the tune a seed gives.
const std::vector<TRhythm>& Rhythms() {
  static const std::vector<TRhythm> rhythms = {
      {{0, 2}, {2, 2}, {4, 2}, {6, 2}},
      {{0, 3}, {3, 1}, {4, 4}},
      {{0, 1}, {1, 1}, {2, 2}, {4, 1}, {5, 1}, {6, 2}},
      {{0, 2}, {2, 1}, {3, 1}, {4, 2}, {6, 2}},
      {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 4}},
      {{0, 3}, {3, 3}, {6, 2}},
      {{0, 2}, {3, 1}, {4, 2}, {6, 1}, {7, 1}},
  };
  return rhythms;
}
// The last note of each pattern is held for six eighths, so the phrase comes to rest. WriteMelody
// draws one pattern and uses it for all the phrase ends of a melody.
const std::vector<TRhythm>& Endings() {
  static const std::vector<TRhythm> endings = {
      {{0, 6}},
      {{0, 2}, {2, 6}},
      {{0, 1}, {1, 1}, {2, 6}},
  };
  return endings;
}

// The pitch stays a scale degree until RenderTrack converts it, and Beat counts from the section's
// start, so one list can be replayed wherever its theme returns.
struct TMelodyNote {
  double Beat;    // from the start of the section, in quarter beats
  double Length;  // quarter beats
  int Degree;
};

// A melody over a section: four-bar phrases of rhythm A A' B ending, pitches moving by steps between
// chord tones on the strong beats, every phrase closing on a chord tone of its last bar.
std::vector<TMelodyNote> WriteMelody(const TSection& section, TRng& rng, int centre) {
  std::vector<TMelodyNote> notes;
  const auto& rhythms = Rhythms();
  // These draws settle the rhythm of the whole melody: a opens each phrase, b is its third bar,
  // and the second bar repeats a in odd phrases but takes c in even ones. The draws may coincide.
  const int a = rng.Below(static_cast<int>(rhythms.size()));
  const int b = rng.Below(static_cast<int>(rhythms.size()));
  const int c = rng.Below(static_cast<int>(rhythms.size()));
  const int ending = rng.Below(static_cast<int>(Endings().size()));
  int degree = centre;
  // The motif's first bar contour is kept and replayed on the bar's chord, which makes it sing.
  std::vector<int> motif;
  const int bars = static_cast<int>(section.Chords.size());
  for (int bar = 0; bar < bars; ++bar) {
    const int inPhrase = bar % 4;
    // A section whose length is not a multiple of four still closes properly, since its last bar
    // counts as a phrase end too.
    const bool lastOfPhrase = inPhrase == 3 || bar == bars - 1;
    const TRhythm& rhythm = lastOfPhrase ? Endings()[static_cast<size_t>(ending)]
                            : inPhrase == 0 ? rhythms[static_cast<size_t>(a)]
                            : inPhrase == 1 ? rhythms[static_cast<size_t>(bar % 8 == 1 ? a : c)]
                                            : rhythms[static_cast<size_t>(b)];
    const int chord = section.Chords[static_cast<size_t>(bar)];
    for (size_t k = 0; k < rhythm.size(); ++k) {
      const TRhythmNote& r = rhythm[k];
      const bool strong = r.Step == 0 || r.Step == 4;
      // The replayed bar has the same rhythm a as the bar before it, so k matches the motif note
      // for note. With chords 0 then 4, a motif of 9, 8, 7 is answered by 13, 12, 11.
      if (inPhrase == 1 && k < motif.size() && bar % 8 == 1) {
        // The answer: the motif again, moved to this bar's chord.
        degree = motif[k] + (chord - section.Chords[static_cast<size_t>(bar - 1)]);
      } else if (strong || (lastOfPhrase && k + 1 == rhythm.size())) {
        // Nearest chord tone (root, third, fifth in any octave), sometimes a leap to the next one.
        int best = degree;
        int bestDistance = 99;
        // The current degree is barred as a candidate, so the search picks a different one. From 7
        // over chord 0 the nearest tones are 9 (distance 2) and 4 (distance 3): 9 wins unless a
        // random handicap of up to 2 tips the choice.
        for (int octave = -2; octave <= 2; ++octave) {
          for (int tone : {0, 2, 4}) {
            const int candidate = chord + tone + 7 * octave;
            const int distance = std::abs(candidate - degree) + (rng.Chance(0.3) ? rng.Below(3) : 0);
            if (distance < bestDistance && candidate != degree) {
              bestDistance = distance;
              best = candidate;
            }
          }
        }
        degree = best;
        // The final note drops the search result for the chord's root: with centre 7, chord 0
        // closes on 7 and chord 4 on 4.
        if (lastOfPhrase && k + 1 == rhythm.size()) degree = chord + 7 * ((centre - chord) / 7);
      } else {
        // Weak notes wander by one degree 70% of the time, otherwise by two. More than three
        // degrees from the centre, a 60% chance turns the step back towards it without changing
        // its size.
        const int pull = degree > centre + 3 ? -1 : degree < centre - 3 ? 1 : 0;
        int step = rng.Chance(0.7) ? (rng.Chance(0.5) ? 1 : -1) : (rng.Chance(0.5) ? 2 : -2);
        if (pull != 0 && rng.Chance(0.6)) step = pull * std::abs(step);
        degree += step;
      }
      // With the centre of 7 that RenderTrack passes, the melody stays within degrees 2 to 14.
      // Clamping comes before the motif is stored, so the answer builds on the pitches really
      // played.
      degree = std::clamp(degree, centre - 5, centre + 7);
      if (inPhrase == 0) {
        if (k == 0) motif.clear();
        motif.push_back(degree);
      }
      notes.push_back({bar * 4.0 + r.Step * 0.5, r.Length * 0.5, degree});
    }
  }
  return notes;
}

// Lays the sections end to end: first the melody of a section, then accompaniment, pad, bass and
// drums bar by bar. Melody, chords and pads go to wet, which gets the reverb; bass and drums go to
// dry and stay without it. All calls share one generator, so adding or moving one can change
// everything after it.
TBuffer RenderTrack(const TTrackPlan& plan) {
  const double beat = 60.0 / plan.Bpm;
  int totalBars = 0;
  for (const auto& s : plan.Form) totalBars += static_cast<int>(s.Chords.size());
  const double seconds = totalBars * 4 * beat;
  TBuffer wet(2, seconds, true), dry(2, seconds, true);
  TRng rng(plan.Seed);
  std::map<int, std::vector<TMelodyNote>> themes;
  // Converts beats to seconds, delaying only positions that fall on an odd eighth. With Swing 0.3
  // at 96 beats a minute, beat 1.5 becomes 1.65 and moves from 0.9375 s to 1.03125 s. Sections
  // start on multiples of four beats, so odd eighths are the same in every bar.
  auto swing = [&](double beats) {
    const double frac = beats * 2 - std::floor(beats * 2);
    const bool offbeat = static_cast<int64_t>(std::floor(beats * 2)) % 2 == 1 && frac < 1e-9;
    return (beats + (offbeat ? plan.Swing * 0.5 : 0.0)) * beat;
  };
  double barStart = 0;  // in beats
  for (size_t si = 0; si < plan.Form.size(); ++si) {
    const TSection& section = plan.Form[si];
    const int bars = static_cast<int>(section.Chords.size());
    const float e = section.Energy;
    const TInstrument lead = section.Night ? plan.NightLead : plan.Lead;
    const TInstrument comp = section.Night ? plan.NightComp : plan.Comp;
    // Melody.
    if (section.Theme >= 0) {
      // The melody is written over the chords of the first section with this theme. Later ones
      // replay it without consulting their own chords, so the tune fits only if those begin the
      // same way.
      if (!themes.count(section.Theme)) {
        TSection shape = section;
        themes[section.Theme] = WriteMelody(shape, rng, 7);
      }
      for (const TMelodyNote& m : themes[section.Theme]) {
        // A shorter return of a theme plays just its opening: four bars of an eight-bar melody
        // keep the notes before beat 16, and the fourth bar is a phrase end, so the cut follows a
        // close.
        if (m.Beat >= bars * 4) continue;
        const double start = swing(barStart + m.Beat);
        const float accent = std::fmod(m.Beat, 2.0) < 1e-9 ? 1.0f : 0.82f;
        PlayNote(wet, lead, {start, m.Length * beat * 0.92, static_cast<double>(Degree(plan, m.Degree)), 0.30f * e * accent, 0.08f}, rng);
        if (section.Night) {
          // A soft echo an octave up at night.
          PlayNote(wet, TInstrument::Bell, {start + beat * 0.75, m.Length * beat * 0.5, Degree(plan, m.Degree) + 12.0, 0.06f * e, 0.5f}, rng);
        }
      }
    }
    for (int bar = 0; bar < bars; ++bar) {
      const int chord = section.Chords[static_cast<size_t>(bar)];
      // In the last bar the index wraps to this section's own first chord, and the bass lead-in
      // aims there.
      const int next = section.Chords[static_cast<size_t>((bar + 1) % bars)];
      const double b0 = barStart + bar * 4;
      // Root, third and fifth an octave down, then the root itself: chord 0 in Major with Root 60
      // gives 48, 52, 55 and 60. The pad and the three-note styles use the first three.
      const int tones[4] = {Degree(plan, chord - 7), Degree(plan, chord - 5), Degree(plan, chord - 3), Degree(plan, chord)};
      // Accompaniment.
      const TComp style = section.Night ? TComp::Arp : plan.CompStyle;
      switch (style) {
        case TComp::Arp: {
          const int order[8] = {0, 1, 2, 3, 2, 1, 2, 1};
          for (int s = 0; s < 8; ++s) {
            PlayNote(wet, comp, {swing(b0 + s * 0.5), beat * 0.6, static_cast<double>(tones[order[s]]), 0.13f * e, -0.35f}, rng);
          }
          break;
        }
        case TComp::Offbeat:
          for (int s = 1; s < 8; s += 2) {
            for (int k = 0; k < 3; ++k) {
              // Lifting the root an octave turns 48, 52, 55 into 60, 52, 55: a close chord, well
              // above the bass root at 36.
              PlayNote(wet, comp, {swing(b0 + s * 0.5), beat * 0.35, static_cast<double>(tones[k] + (k == 0 ? 12 : 0)), 0.07f * e, -0.3f}, rng);
            }
          }
          break;
        case TComp::Strum:
          for (double at : {0.0, 1.5, 2.0, 3.0}) {
            for (int k = 0; k < 4; ++k) {
              // The stagger is in seconds and added after the swing, so the four notes spread over
              // 36 ms at any tempo. The stroke at 1.5 is shorter because the next one follows half
              // a beat later.
              PlayNote(wet, comp, {swing(b0 + at) + k * 0.012, beat * (at == 1.5 ? 0.45 : 0.9), static_cast<double>(tones[k]), 0.075f * e, -0.3f + 0.15f * k}, rng);
            }
          }
          break;
        case TComp::Block:
          for (double at : {0.0, 2.0}) {
            for (int k = 0; k < 3; ++k) {
              PlayNote(wet, comp, {(b0 + at) * beat, beat * 1.8, static_cast<double>(tones[k]), 0.08f * e, -0.25f + 0.25f * k}, rng);
            }
          }
          break;
      }
      if (section.Pad || section.Night) {
        for (int k = 0; k < 3; ++k) {
          PlayNote(wet, plan.PadVoice, {b0 * beat, beat * 3.8, static_cast<double>(tones[k]), 0.06f * e, k == 0 ? -0.6f : k == 1 ? 0.6f : 0.0f}, rng);
        }
      }
      // Bass: root, fifth, and a step towards the next bar's root.
      const double root = Degree(plan, chord) - 24.0;
      const double fifth = Degree(plan, chord + 4) - 24.0;
      // Approaches the next root by one scale step from the side of the current chord: 0 to 4
      // passes through 3, and 4 to 0 through 1. A repeated chord takes the step above.
      const double lead_in = Degree(plan, next + (next > chord ? -1 : 1)) - 24.0;
      const float bg = 0.36f * e * (section.Night ? 0.7f : 1.0f);
      PlayNote(dry, plan.BassVoice, {b0 * beat, beat * 1.4, root, bg, 0.0f}, rng);
      PlayNote(dry, plan.BassVoice, {(b0 + 2) * beat, beat * 0.9, section.Night ? root : fifth, bg * 0.85f, 0.0f}, rng);
      if (!section.Night) PlayNote(dry, plan.BassVoice, {swing(b0 + 3.5), beat * 0.4, lead_in, bg * 0.7f, 0.0f}, rng);
      // Drums.
      if (!section.Drums || plan.DrumStyle == TDrums::None) continue;
      const bool fill = bar == bars - 1;
      switch (plan.DrumStyle) {
        case TDrums::Light:
          PlayDrum(dry, TDrum::Kick, b0 * beat, 0.35f * e, 0, rng);
          PlayDrum(dry, TDrum::Kick, swing(b0 + 2.5), 0.2f * e, 0, rng);
          PlayDrum(dry, TDrum::Rim, (b0 + 1) * beat, 0.18f * e, 0.2f, rng);
          PlayDrum(dry, TDrum::Rim, (b0 + 3) * beat, 0.18f * e, 0.2f, rng);
          for (int s = 0; s < 8; ++s) PlayDrum(dry, TDrum::Shaker, swing(b0 + s * 0.5), (s % 2 ? 0.07f : 0.1f) * e, 0.4f, rng);
          break;
        case TDrums::Pop:
          PlayDrum(dry, TDrum::Kick, b0 * beat, 0.5f * e, 0, rng);
          PlayDrum(dry, TDrum::Kick, swing(b0 + 1.5), 0.3f * e, 0, rng);
          PlayDrum(dry, TDrum::Kick, (b0 + 2) * beat, 0.45f * e, 0, rng);
          PlayDrum(dry, TDrum::Snare, (b0 + 1) * beat, 0.26f * e, -0.1f, rng);
          PlayDrum(dry, TDrum::Snare, (b0 + 3) * beat, 0.26f * e, -0.1f, rng);
          if (fill) PlayDrum(dry, TDrum::Snare, swing(b0 + 3.5), 0.18f * e, -0.1f, rng);
          for (int s = 0; s < 8; ++s) {
            const bool open = fill && s == 7;
            PlayDrum(dry, open ? TDrum::HatOpen : TDrum::HatClosed, swing(b0 + s * 0.5), (s % 2 ? 0.06f : 0.09f) * e, 0.35f, rng);
          }
          if (fill) PlayDrum(dry, TDrum::Tambourine, (b0 + 3) * beat, 0.1f * e, -0.4f, rng);
          break;
        case TDrums::Boss:
          for (int s = 0; s < 8; ++s) {
            // The kicks fall on beats 0, 1.5, 2 and 3. This style bypasses swing while the bass
            // lead-in does not, so it suits a plan with Swing 0, such as the one that uses it in
            // GamePlan.
            if (s == 0 || s == 3 || s == 4 || s == 6) PlayDrum(dry, TDrum::Kick, (b0 + s * 0.5) * beat, 0.45f * e, 0, rng);
            PlayDrum(dry, TDrum::HatClosed, (b0 + s * 0.5) * beat, 0.06f * e, 0.3f, rng);
          }
          PlayDrum(dry, TDrum::Clap, (b0 + 1) * beat, 0.22f * e, 0, rng);
          PlayDrum(dry, TDrum::Clap, (b0 + 3) * beat, 0.22f * e, 0, rng);
          if (fill) {
            for (int s = 0; s < 4; ++s) PlayDrum(dry, TDrum::Tom, (b0 + 2 + s * 0.5) * beat, 0.3f * e, -0.5f + s * 0.3f, rng);
          }
          break;
        case TDrums::None: break;
      }
    }
    barStart += bars * 4;
  }
  Reverb(wet, plan.Wet * 1.2f, 0.65f, 0.35f);
  TBuffer mix = dry;
  mix.Mix(wet, 0, 1.0f);
  // Levelling before SoftClip makes its drive act alike on quiet and loud plans; levelling again
  // afterwards sets the final peak, below the limit at which the encoder clips.
  mix.Normalize(1.0f);
  SoftClip(mix, 1.3f);
  mix.Normalize(0.82f);
  // The file starts a moment before the first downbeat, so the loop's seam falls between two notes
  // instead of on the attack of the first one.
  const auto lead = static_cast<std::ptrdiff_t>(0.02 * kRate);
  // Rotating through reverse iterators shifts the samples later and brings the last 20 ms to the
  // front, as a b c d becomes d a b c. The length is unchanged, and both channels must move by the
  // same amount. The buffer has to be at least that long.
  std::rotate(mix.L.rbegin(), mix.L.rbegin() + lead, mix.L.rend());
  std::rotate(mix.R.rbegin(), mix.R.rbegin() + lead, mix.R.rend());
  return mix;
}

TSection Sec(std::vector<int> chords, int theme, bool drums = true, bool pad = false, float energy = 1.0f, bool night = false) {
  return {std::move(chords), theme, drums, pad, energy, night};
}

TTrackPlan MainMenuPlan() {
  // 28 bars at 120 beats a minute: 56 s, the length of the main menu's day-and-night cycle. The first
  // half is the day (bright mallets and drums), the second the night (bells and pads, no drums).
  TTrackPlan p;
  p.Bpm = 120;
  p.Root = 65;  // F
  // Day is 2 + 8 + 4 bars and night 4 + 8 + 2, so each half lasts 28 s. Changing a chord list's
  // length or Bpm breaks the match with the menu's cycle. Theme 0 returns at night, cut to four
  // bars.
  p.Form = {Sec({0, 5}, -1, false, true, 0.8f),
            Sec({0, 4, 5, 3, 0, 4, 3, 4}, 0),
            Sec({3, 4, 2, 5}, 1, true, true),
            Sec({0, 4, 5, 3}, 0, false, true, 0.75f, true),
            Sec({3, 0, 1, 4, 3, 0, 1, 4}, 2, false, true, 0.7f, true),
            Sec({5, 4}, -1, false, true, 0.7f, true)};
  p.Lead = TInstrument::Mallet;
  p.Comp = TInstrument::Pluck;
  p.CompStyle = TComp::Strum;
  p.NightLead = TInstrument::Flute;
  p.NightComp = TInstrument::Bell;
  p.DrumStyle = TDrums::Light;
  p.Swing = 0.12;
  p.Seed = 11;
  return p;
}

TTrackPlan MapPlan() {
  TTrackPlan p;
  p.Bpm = 104;
  p.Root = 62;  // D
  p.Form = {Sec({0, 3}, -1, true, true, 0.8f), Sec({0, 3, 5, 4, 0, 3, 4, 0}, 0),
            Sec({1, 4, 0, 5, 1, 4, 3, 4}, 1, true, true), Sec({0, 3}, -1, true, true, 0.8f)};
  p.Lead = TInstrument::Flute;
  p.Comp = TInstrument::Pluck;
  p.CompStyle = TComp::Arp;
  p.DrumStyle = TDrums::Light;
  p.Seed = 23;
  return p;
}

// Fields a case leaves alone keep the defaults of TTrackPlan, such as Major and no swing. The
// forms have 22 to 32 bars, fitted to the tempo so that each loop lasts about a minute: 24 bars at
// 96 make 60 s, 32 bars at 124 about 62 s.
TTrackPlan GamePlan(int n) {
  TTrackPlan p;
  switch (n) {
    case 1:  // sunny and busy
      p.Bpm = 112, p.Root = 60, p.Seed = 101;
      p.Form = {Sec({0, 4}, -1, true), Sec({0, 5, 3, 4, 0, 5, 3, 4}, 0), Sec({3, 4, 0, 5, 3, 4, 1, 4}, 1, true, true),
                Sec({0, 5, 3, 4, 0, 5, 3, 4}, 0), Sec({3, 4}, -1, true, true)};
      p.Lead = TInstrument::Mallet, p.Comp = TInstrument::EPiano, p.CompStyle = TComp::Offbeat;
      p.DrumStyle = TDrums::Pop;
      break;
    case 2:  // easy-going, swung
      p.Bpm = 96, p.Root = 67, p.Seed = 202, p.Swing = 0.3;
      p.Form = {Sec({0, 3, 0, 4}, -1, true), Sec({0, 3, 5, 4, 0, 3, 4, 0}, 0), Sec({3, 3, 0, 5, 1, 4, 0, 4}, 1, true, true),
                Sec({0, 3, 5, 4}, 0)};
      p.Lead = TInstrument::Whistle, p.Comp = TInstrument::Pluck, p.CompStyle = TComp::Strum;
      p.DrumStyle = TDrums::Light;
      break;
    case 3:  // bouncy
      p.Bpm = 124, p.Root = 69, p.Seed = 303;
      p.Form = {Sec({0, 0, 4, 4}, -1, true), Sec({0, 4, 5, 3, 0, 4, 3, 4}, 0), Sec({5, 3, 0, 4, 5, 3, 1, 4}, 1),
                Sec({0, 4, 5, 3, 0, 4, 3, 4}, 0), Sec({3, 4, 0, 0}, 2, true, true)};
      p.Lead = TInstrument::Square, p.Comp = TInstrument::Organ, p.CompStyle = TComp::Offbeat;
      p.DrumStyle = TDrums::Pop;
      break;
    case 4:  // a mellow night
      // Dorian differs from Minor only in its sixth step, 9 instead of 8. That makes chord 3
      // major: its third is 64 + 9 = 73, not 72.
      p.Bpm = 90, p.Root = 64, p.Mode = Dorian, p.Seed = 404, p.Swing = 0.15, p.Wet = 0.32f;
      p.Form = {Sec({0, 3}, -1, false, true, 0.8f), Sec({0, 3, 0, 3, 5, 4, 0, 0}, 0, true, true),
                Sec({2, 3, 4, 3, 2, 3, 6, 6}, 1, true, true), Sec({0, 3, 0, 3}, 0, false, true, 0.85f)};
      p.Lead = TInstrument::Flute, p.Comp = TInstrument::EPiano, p.CompStyle = TComp::Arp;
      p.DrumStyle = TDrums::Light;
      break;
    case 5:  // playful
      p.Bpm = 116, p.Root = 58, p.Seed = 505, p.Swing = 0.1;
      p.Form = {Sec({0, 4}, -1), Sec({0, 3, 4, 0, 5, 3, 1, 4}, 0), Sec({3, 0, 3, 4, 5, 1, 3, 4}, 1, true, true),
                Sec({0, 3, 4, 0, 5, 3, 1, 4}, 0), Sec({0, 4}, -1, true, true)};
      p.Lead = TInstrument::Pluck, p.Comp = TInstrument::Mallet, p.CompStyle = TComp::Arp;
      p.DrumStyle = TDrums::Pop;
      break;
    default:  // tense: the big cat
      p.Bpm = 132, p.Root = 62, p.Mode = HarmonicMinor, p.Seed = 606, p.Wet = 0.18f;
      p.Form = {Sec({0, 0, 5, 4}, -1, true, true), Sec({0, 5, 3, 4, 0, 5, 1, 4}, 0, true, true),
                Sec({5, 3, 0, 4, 5, 3, 4, 4}, 1, true, true), Sec({0, 5, 3, 4, 0, 5, 1, 4}, 0, true, true),
                Sec({0, 0, 4, 4}, -1, true, true)};
      p.Lead = TInstrument::Brass, p.Comp = TInstrument::Strings, p.CompStyle = TComp::Block;
      p.PadVoice = TInstrument::Strings, p.BassVoice = TInstrument::PluckBass;
      p.DrumStyle = TDrums::Boss;
      break;
  }
  return p;
}

}  // namespace

// Only stores the closures; a track is rendered when its Make is called. An entry already stored
// under the same name is replaced.
void AddMusicRecipes(TRecipes& recipes) {
  recipes["MainMenu.ogg"] = {[] { return RenderTrack(MainMenuPlan()); }, 0.3f};
  recipes["Map.ogg"] = {[] { return RenderTrack(MapPlan()); }, 0.3f};
  for (int n = 1; n <= 6; ++n) {
    // n is captured by value because the closure outlives the loop. The 6 reaches GamePlan's
    // default case.
    recipes["Game_" + std::to_string(n) + ".ogg"] = {[n] { return RenderTrack(GamePlan(n)); }, 0.3f};
  }
}

}  // namespace orvane::sounds
