// The outro's scenes. Every object is a row of a builder table; its index among the rows of its kind is
// the number the rules use, named in the enums beside each table and checked by static_assert. Motions no
// rule kind covers are the small functions beside each table.
#include "cutscenes/outro_scenes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/angle_tables.h"
#include "engine/numbers.h"
#include "engine/shared_routines.h"
#include "shell/sound_service.h"

// Describes the outro as four scenes, each with a table of picture rows, a list of rules and an
// end test; kScenes gathers them and RegisterOutroScenes hands them to the runtime. Rules run each
// tick in list order, so a rule works on what earlier ones have just placed. Rules reach one
// another through VideoSceneStage, through VideoTimeCounter2 and VideoTimeCounter3, whose meaning
// changes from scene to scene, and through the FMotionStage of single parts, which one rule sets
// to start another's motion. Most motions are computed from FStartPos plus an offset, so errors do
// not add up over the ticks.
#define OA "outro_scene_A_"
// The digits belong to the picture names and are not scene numbers: O0 names the pictures of
// scenes 1 and 3, O1 those of scene 2, and O2 the ones scene 3 adds. The string literals join at
// compile time, so a row holds the full name and its group needs no prefix.
#define O0 "outro_scene_0_"
#define O1 "outro_scene_1_"
#define O2 "outro_scene_2_"

namespace orvane {

namespace {

using K = TVideoObjectKind;

constexpr TVideoObjectRow T(const char* part, float x, float y, int32_t z, int32_t tmpl = kVideoTemplateRigid,
                            uint8_t flags = 0, float scale = 1.5f, float scaleY = 0.0f) {
  return TVideoObjectRow{.Kind = K::Transform, .Part = part, .X = x, .Y = y, .Z = z, .Template = tmpl,
                         .Scale = scale, .ScaleY = scaleY, .Flags = flags};
}
constexpr TVideoObjectRow S(const char* part, float x, float y, int32_t z, uint8_t flags = 0, float scale = 1.5f) {
  return TVideoObjectRow{.Kind = K::Simple, .Part = part, .X = x, .Y = y, .Z = z, .Scale = scale, .Flags = flags};
}

// Counts the rows that will land in one of the two numbered lists: transform parts for true,
// simple and animated pictures for false. Particles have their own list and count for neither. The
// static_asserts below compare the result with the enums, so a row added without its enum entry
// stops the build.
template <size_t N>
constexpr size_t CountKind(const std::array<TVideoObjectRow, N>& rows, bool transform) {
  size_t n = 0;
  for (const TVideoObjectRow& row : rows)
    if ((row.Kind == K::Transform || row.Kind == K::ManualTransform) == transform && row.Kind != K::Particle) ++n;
  return n;
}

TVideoTransformObject& t(int32_t i) { return VT(i); }
TVideoSimpleObject& s(int32_t i) { return VS(i); }

// SinStep256 takes a byte: a turn and more wraps round.
double Sin256(double argument) { return SinStep256(RoundEven(argument) & 255); }

// Both ends are included, here and in ShowRange, so a call relies on the enum order: parts that
// freeze or vanish together must keep neighbouring numbers.
void SetManual(int32_t first, int32_t last, bool manual) {
  for (int32_t i = first; i <= last; ++i) t(i).SetManualCalculate(manual);
}
void ShowRange(int32_t first, int32_t last, bool visible) {
  for (int32_t i = first; i <= last; ++i) t(i).SetVisible(visible);
}
// SetVideoAlpha clamps to 0..255, which lets callers test for exactly reached ends: from 0 in
// steps of 30 the alpha runs 30, 60 .. 240, 255 and a fade takes 9 ticks.
void AddAlpha(TSpriteEx& sprite, int32_t delta) { SetVideoAlpha(sprite, sprite.Alpha() + delta); }
// These go through PlaceVideoObject and not WriteX or WriteY, because a part that does not wobble
// needs its corners recomputed or its picture would stay behind.
void PlaceX(int32_t i, float x) { PlaceVideoObject(t(i), x, t(i).Y()); }
void PlaceY(int32_t i, float y) { PlaceVideoObject(t(i), t(i).X(), y); }
void AttachTo(int32_t part, const TSprite& body, float dx, float dy) {
  PlaceVideoObject(t(part), body.X() + dx, body.Y() + dy);
}

// A breathing mouth (rule 7): while the driver moved left since the last tick the open picture gains 20
// alpha, otherwise it loses 16; the closed picture shows the rest.
void Breathe(int32_t open, int32_t closed, int32_t driver) {
  // The driver's FPrevPos is both read and rewritten here, so two calls in one tick with the same
  // driver would leave the second without a movement to see. A driver that stands still counts as
  // not moving left: the open picture then fades from 255 to 0 in 16 ticks.
  TVideoTransformObject& d = t(driver);
  AddAlpha(t(open), d.X() < d.FPrevPos.x ? 20 : -16);
  SetVideoAlpha(t(closed), 255 - t(open).Alpha());
  d.FPrevPos = TPoint2{d.X(), d.Y()};
}

// The scene stage as it stood when the tick began: a stage set by a rule first runs in the next tick.
int32_t TickStage = 0;
// Must stand first in a rule list. The stage functions switch on TickStage and write
// VideoSceneStage, so two stages cannot run in the same tick even when their rules follow one
// another.
void LatchStage() { TickStage = VideoSceneStage; }

// Builds a rig that writes x alone, which leaves y free for script motions of the same parts. With
// k 0.8 a body corner 10 pixels right of its rest pose moves the part 8 pixels right of its own
// start. The offset is for scenes that also slide the body, so that k scales the wobble and not
// the slide.
constexpr TVideoRule RigX(int32_t first, int32_t last, int32_t body, float k, int32_t corner = 2,
                          float (*offset)() = nullptr, int32_t stageMax = 1000) {
  return TVideoRule{.Kind = TVideoRuleKind::Rig, .StageMax = stageMax, .First = first, .Last = last, .Body = body,
                    .Corner = corner, .Axes = kAxisX, .K = k, .Offset = offset};
}

// ===================================================================== Scene 0: spies on the roof

namespace a0 {
enum : int32_t { S_bg, S_roof, S_antenna, S_cloud1, S_cloud2, S_count };
// Only the numbers the rules need are named; the jumps (1 to 12, 14 to 23, 25 to 35) stand for
// rows in between. The count check notices a missing row but not two swapped ones.
enum : int32_t { T_b1body = 0, T_b1beak1, T_b1wing = 12, T_b2body = 13, T_b2beak, T_b2wing2 = 23, T_b3body = 24,
                 T_b3beak, T_b3wing2 = 35, T_count };
constexpr std::array kRows{
    S(OA "bg", 0, 0, -100), S(OA "Roof", 331.5f, 0, -95), S(OA "Antenna", 114, 0, -90),
    S(OA "cloud1", 940.5f, 147, -99), S(OA "cloud2", 37.5f, 127.5f, -99),
    // Bird 1 at the front, with its hat.
    T(OA "Bird1_body", 427.5f, 198, 300, 59), T(OA "Bird1_beak1", 715.5f, 346.5f, 306, 60),
    T(OA "Bird1_beak2", 726, 414, 305, 61), T(OA "Bird1_brow1", 702, 247.5f, 301), T(OA "Bird1_brow2", 792, 276, 301),
    T(OA "Bird1_eye1", 672, 283.5f, 302, 62), T(OA "Bird1_eye2", 765, 298.5f, 301, 62),
    T(OA "Bird1_foot1", 579, 763.5f, 301, 65), T(OA "Bird1_foot2", 742.5f, 759, 301, 65),
    T(OA "Bird1_hat", 652.5f, 79.5f, 299), T(OA "Bird1_pupil1", 714, 342, 303, 63),
    T(OA "Bird1_pupil2", 823.5f, 330, 303, 63), T(OA "Bird1_wing", 415.5f, 402, 301, 64),
    // Bird 2 in the middle, binoculars at its eyes.
    T(OA "Bird2_body", 780, 144, 200, 66), T(OA "Bird2_beak", 1146, 448.5f, 201, 71),
    T(OA "Bird2_binoculars", 1027.5f, 321, 209), T(OA "Bird2_brow1", 1072.5f, 294, 201, 69),
    T(OA "Bird2_brow2", 1177.5f, 303, 201, 69), T(OA "Bird2_foot1", 999, 739.5f, 201, 70),
    T(OA "Bird2_foot2", 1152, 724.5f, 201, 70), T(OA "Bird2_pupil1", 1126.5f, 402, 215, 67),
    T(OA "Bird2_pupil2", 1252.5f, 400.5f, 215, 67), T(OA "Bird2_wing1", 930, 318, 210, 68),
    T(OA "Bird2_wing2", 1197, 385.5f, 199),
    // Bird 3 at the back.
    T(OA "Bird3_body", 1066.5f, 196.5f, 100, 72), T(OA "Bird3_beak", 1458, 429, 101),
    T(OA "Bird3_brow1", 1398, 273, 101), T(OA "Bird3_brow2", 1467, 274.5f, 101),
    T(OA "Bird3_eye1", 1390.5f, 330, 109, 74), T(OA "Bird3_eye2", 1455, 336, 108, 74),
    T(OA "Bird3_foot1", 1305, 708, 101, 73), T(OA "Bird3_foot2", 1375.5f, 694.5f, 101, 73),
    T(OA "Bird3_pupil1", 1450.5f, 381, 110, 75), T(OA "Bird3_pupil2", 1489.5f, 379.5f, 110, 75),
    T(OA "Bird3_wing1", 1435.5f, 252, 115, 76), T(OA "Bird3_wing2", 1468.5f, 325.5f, 99),
};
// The rules address parts by number, so the table and the enums have to stay in step.
static_assert(CountKind(kRows, true) == T_count && CountKind(kRows, false) == S_count);

void Clouds() {
  s(S_cloud1).WriteX(s(S_cloud1).X() + 0.5f);
  s(S_cloud2).WriteX(s(S_cloud2).X() + 0.75f);
}

// The view tilts up once: the sky sinks while the roof, the antenna and the birds rise into the picture.
void Tilt() {
  // The tick that reaches 1 still places everything; after it y is left alone for the rest of the
  // scene.
  if (VideoTimeCounter2 >= 1.0) return;
  // Eases out: each step is a 35th of what remains. The added 0.003 makes it arrive instead of
  // creeping up to 1; from 0 that takes 82 ticks.
  VideoTimeCounter2 += (1.0 - VideoTimeCounter2) / 35.0 + 0.003;
  if (VideoTimeCounter2 >= 1.0) VideoTimeCounter2 = 1.0;
  const double v = VideoTimeCounter2;
  const float sky = static_cast<float>(-88.0 * v * 1.5);
  s(S_bg).WriteY(sky);
  // The row's y of 0 is replaced from the first tick on. By the formula the roof goes from 733 x
  // 1.5 = 1099.5 at v = 0 to 1033.5 - 132 = 901.5 at v = 1.
  s(S_roof).WriteY(static_cast<float>((733.0 - 44.0 * v) * 1.5 + sky));
  s(S_antenna).WriteY(static_cast<float>((313.0 - 22.0 * v) * 1.5 + sky));
  s(S_cloud1).WriteY(sky + 285.0f);
  s(S_cloud2).WriteY(sky + 265.5f);
  const float lift = static_cast<float>((114.0 - 22.0 * v) * 1.5);
  // Birds start 171 below their rows and end at -132 + 138 = 6 below them. Starting from FStartPos
  // keeps this repeatable, and the rigs that follow change only x.
  for (int32_t i = 0; i < T_count; ++i) PlaceY(i, sky + t(i).FStartPos.y + lift);
}

// The clock gains 0.1 per tick, so this holds after about 180 ticks.
bool End() { return VideoTimeCounter > 18.0; }

// The rig ranges leave out the feet (7 and 8, 18 and 19, 30 and 31), which stay planted while the
// rest of a bird sways. Tilt comes before the rigs, so bodies and parts already have their y when
// x is set.
constexpr std::array kRules{
    TVideoRule{.Fn = Clouds},
    TVideoRule{.Fn = Tilt},
    RigX(1, 6, T_b1body, 0.8f),  RigX(9, 12, T_b1body, 0.8f),  RigX(14, 17, T_b2body, 0.8f),
    RigX(20, 23, T_b2body, 0.8f), RigX(25, 29, T_b3body, 0.8f), RigX(32, 35, T_b3body, 0.8f),
};
}  // namespace a0

// ===================================================================== Scenes 1 and 3: the cats' roof

// The nestlings, the guards and the sleeping boss: built alike in scenes 1 and 3 (scene 3 changes a few Z
// and one pupil), so both tables take them from here.
#define OUTRO_CAGED_NESTLINGS_AND_CATS                                                                        \
  T(O0 "nestling1_body", 967.5f, 672, 10, 77), T(O0 "nestling1_beak", 1023, 633, 11, 78),                      \
      T(O0 "nestling1_foot1", 952.5f, 813, 11, 81), T(O0 "nestling1_foot2", 994.5f, 814.5f, 11, 82),           \
      T(O0 "nestling1_wing1", 952.5f, 760.5f, 9, 79), T(O0 "nestling1_wing2", 1005, 765, 9, 80),               \
      T(O0 "nestling2_body", 895.5f, 669, 5, 83), T(O0 "nestling2_beak", 880.5f, 664.5f, 6, 84),               \
      T(O0 "nestling2_foot1", 940.5f, 816, 6, 87), T(O0 "nestling2_foot2", 981, 808.5f, 6, 88),                \
      T(O0 "nestling2_wing1", 903, 772.5f, 4, 85), T(O0 "nestling2_wing2", 973.5f, 744, 4, 86),                \
      T(O0 "cat1_body", 1467, 618, 20, 89), T(O0 "cat1_bandage", 1500, 711, 21, 90),                           \
      T(O0 "cat1_hand1", 1491, 754.5f, 21, 91), T(O0 "cat1_hand2", 1662, 729, 21, 92),                         \
      T(O0 "cat1_brow1", 1557, 687, 21, 93), T(O0 "cat1_brow2", 1608, 676.5f, 21, 94),                         \
      T(O0 "cat2_body", 1666.5f, 646.5f, 10, 89), T(O0 "cat2_hand1", 1689, 774, 11, 98),                       \
      T(O0 "cat2_hand2", 1825.5f, 775.5f, 11, 99), T(O0 "cat2_brow1", 1734, 700.5f, 11, 95),                   \
      T(O0 "cat2_brow2", 1786.5f, 697.5f, 11, 96), T(O0 "cat2_mouth1", 1797, 766.5f, 11, 97),                  \
      T(O0 "cat2_mouth2", 1779, 765, 11, kVideoTemplateRigid, kRowAlpha0)

// Starts with the boss's fourth part: a table must write body, tail and first hand right before
// it, since the enum below counts them in that order. Those three rows stay outside because their
// Z differs between the scenes. Open eyes, pupils and the second mouth are built with alpha 0 and
// come in by fading.
#define OUTRO_BOSS_FACE(pupil2X)                                                                               \
  T(O0 "boss_hand2", 1084.5f, 354, 51, 102), T(O0 "boss_foot1", 753, 534, 51, 103),                            \
      T(O0 "boss_foot2", 958.5f, 520.5f, 51, 104), T(O0 "boss_brow1", 906, 246, 55, 106),                      \
      T(O0 "boss_brow2", 961.5f, 274.5f, 55, 107), T(O0 "boss_mustache1", 832.5f, 286.5f, 51),                 \
      T(O0 "boss_mustache2", 972, 328.5f, 51), T(O0 "boss_nose", 939, 316.5f, 51),                             \
      T(O0 "boss_eye_closed1", 913.5f, 282, 51), T(O0 "boss_eye_closed2", 973.5f, 298.5f, 51),                 \
      T(O0 "boss_eye_opened1", 904.5f, 262.5f, 52, kVideoTemplateRigid, kRowAlpha0),                           \
      T(O0 "boss_eye_opened2", 961.5f, 276, 52, kVideoTemplateRigid, kRowAlpha0),                              \
      T(O0 "boss_pupil1", 918, 283.5f, 53, kVideoTemplateRigid, kRowAlpha0),                                   \
      T(O0 "boss_pupil2", pupil2X, 297, 53, kVideoTemplateRigid, kRowAlpha0), T(O0 "boss_mouth1", 931.5f, 343.5f, 51), \
      T(O0 "boss_mouth2", 930, 334.5f, 52, kVideoTemplateRigid, kRowAlpha0)

// Shared object numbers of the cats' roof (scenes 1 and 3).
enum : int32_t {
  // The order is the row order of the two macros with the three boss rows between them. Several
  // rules take whole ranges from it, such as T_bbody to T_bpupil2, which leaves out the two
  // mouths.
  T_n1body = 0, T_n1beak, T_n1foot1, T_n1foot2, T_n1wing1, T_n1wing2,
  T_n2body, T_n2beak, T_n2foot1, T_n2foot2, T_n2wing1, T_n2wing2,
  T_c1body, T_c1bandage, T_c1hand1, T_c1hand2, T_c1brow1, T_c1brow2,
  T_c2body, T_c2hand1, T_c2hand2, T_c2brow1, T_c2brow2, T_c2mouth1, T_c2mouth2,
  T_bbody, T_btail, T_bhand1, T_bhand2, T_bfoot1, T_bfoot2, T_bbrow1, T_bbrow2, T_bmustache1, T_bmustache2,
  T_bnose, T_beyeclosed1, T_beyeclosed2, T_beyeopened1, T_beyeopened2, T_bpupil1, T_bpupil2, T_bmouth1, T_bmouth2,
  T_roof_count
};
// The numbers also exist in the scene headers' namespaces; a few fixed points and the count tie
// the two lists together at compile time.
static_assert(T_bbody == int32_t{o1::T_boss_body} && T_bpupil1 == int32_t{o1::T_pupil1} &&
              T_roof_count == int32_t{o1::T_count});

// The boss's rig from its body's corner 3: tail, paws and feet swing with the body's wobble.
struct TBossRig {
  int32_t Part;
  float K;
};
// A negative K swings against the body: with corner 3 moved 10 to the right, the tail goes 7 right
// and the first foot 8 left. The two mouths share one K so that they stay on top of each other
// while one fades into the other.
constexpr std::array<TBossRig, 7> kBossRig{{{T_btail, 0.7f}, {T_bhand1, -0.3f}, {T_bhand2, 0.3f},
                                            {T_bfoot1, -0.8f}, {T_bfoot2, 0.8f}, {T_bmouth1, 0.1f},
                                            {T_bmouth2, 0.1f}}};

// ===================================================================== Scene 1: through the binoculars

namespace b1 {
using namespace o1;
constexpr std::array kRows{
    S(O0 "bg", 0, 0, -100), S(O0 "roof", 124.5f, 16.5f, -90), S(O0 "cloud1", 1170, 69, -95),
    S(O0 "cloud2", 504, 172.5f, -95), S(O0 "cloud3", 42, 45, -95), S(O0 "binoculars", -3, -3, 1000),
    S(O0 "cage_top", 874.5f, 591, 20), S(O0 "cage_back", 844.5f, 598.5f, -20), S(O0 "cage_front", 838.5f, 592.5f, 19),
    S(O0 "alphalayer1", 1392, 868.5f, 900),
    OUTRO_CAGED_NESTLINGS_AND_CATS,
    T(O0 "boss_body1", 777, 196.5f, 50, 100), T(O0 "boss_tail", 1041, 535.5f, 49, 105),
    T(O0 "boss_hand1", 727.5f, 345, 49, 101),
    OUTRO_BOSS_FACE(967.5f),
};
static_assert(CountKind(kRows, true) == T_count && CountKind(kRows, false) == S_count);

// The foreground layer's distance while the view pans in: far to the right at 0, in place at 1.
float ForegroundOffset() { return static_cast<float>((1.0 - VideoTimeCounter2) * 5000.0 * 1.5); }

// Places everything afresh from v, so whatever shifts a part sideways must run after this rule or
// be overwritten. At v = 1 the background stands at -1803, the x with which scene 3 builds it.
void Pan() {
  const double v = VideoTimeCounter2, clouds = VideoTimeCounter3;
  const float p = ForegroundOffset();
  s(S_bg).WriteX(static_cast<float>(-1202.0 * v * 1.5));
  for (int32_t i : {S_roof, S_cage_top, S_cage_back, S_cage_front, S_alphalayer}) s(i).WriteX(s(i).FStartPos.x + p);
  // The clouds travel less than the foreground and so look farther away: at v = 0 they are 2700,
  // 2250 and 1950 out against its 7500. The drift counter is weighted 1, 2 and 4, which gives each
  // cloud its own speed.
  s(S_cloud1).WriteX(static_cast<float>(s(S_cloud1).FStartPos.x + ((1.0 - v) * 1800.0 + clouds) * 1.5));
  s(S_cloud2).WriteX(static_cast<float>(s(S_cloud2).FStartPos.x + ((1.0 - v) * 1500.0 + 2.0 * clouds) * 1.5));
  s(S_cloud3).WriteX(static_cast<float>(s(S_cloud3).FStartPos.x + ((1.0 - v) * 1300.0 + 4.0 * clouds) * 1.5));
  for (int32_t i = 0; i < T_count; ++i) PlaceX(i, t(i).FStartPos.x + p);
}

// Stage 0 holds the view on the sky; stage 1 sweeps in past the mark, stage 2 settles and wakes the boss.
void Stage0() {
  // CloudClock pushes the same counter by 0.1 per tick, so it gains 0.12 in all and passes 4 in
  // the 35th tick, counted from 0. Both counters are then cleared, and from stage 1 on
  // VideoTimeCounter3 carries the cloud drift alone.
  if (VideoTimeCounter3 < 4.0) VideoTimeCounter3 += 0.02;
  if (VideoTimeCounter3 >= 4.0) {
    VideoTimeCounter3 = 0.0;
    VideoTimeCounter2 = 0.0;
    VideoSceneStage = 1;
  }
}
void Stage1() {
  // Eases towards 1.05 and not 1 to swing past the mark: there the foreground offset is -0.05 x
  // 7500 = -375 pixels. The constant 0.0002 makes the ease arrive, after 231 ticks from 0.
  if (VideoTimeCounter2 < 1.05) VideoTimeCounter2 += (1.05 - VideoTimeCounter2) / 50.0 + 0.0002;
  if (VideoTimeCounter2 >= 1.05) {
    VideoTimeCounter2 = 1.05;
    VideoSceneStage = 2;
  }
}
void Stage2() {
  // Comes back from 1.05 with a fifth of the excess per tick and lands on 1 after 18 ticks.
  // Setting exactly 1 afterwards makes ForegroundOffset 0, so the parts rest on their row
  // positions.
  if (VideoTimeCounter2 > 1.0) VideoTimeCounter2 += (1.0 - VideoTimeCounter2) / 5.0 - 0.0002;
  if (VideoTimeCounter2 <= 1.0) {
    VideoTimeCounter2 = 1.0;
    // This starts BossWakes, which does nothing while the body's stage is 0.
    t(T_bbody).FMotionStage = 1;
    VideoSceneStage = 3;
  }
}
void Stages() {
  switch (TickStage) {
    case 0: Stage0(); break;
    case 1: Stage1(); break;
    case 2: Stage2(); break;
    default: break;
  }
}
// Runs in all stages, so the clouds keep drifting after the view has settled.
void CloudClock() { VideoTimeCounter3 += 0.1; }

// Has to follow the rigs: they set the x of the cat's mouth and of the boss's foot, which Breathe
// compares with the previous tick. For the cat the closed mouth is its own driver.
void Breathing() {
  Breathe(T_c2mouth2, T_c2mouth1, T_c2mouth1);
  // The boss breathes only while it sleeps: its frozen foot stops the mouth.
  if (!t(T_bfoot2).ManualCalculate()) Breathe(T_bmouth1, T_bmouth2, T_bfoot2);
}

void BossRig() {
  // The corner's displacement holds the pan as well as the wobble. Taking p out before scaling and
  // adding it back whole keeps the part with the body: with p = -375 and a displacement of -365
  // the wobble is 10, and the tail goes to its start - 375 + 7.
  const TVideoTransformObject& body = t(T_bbody);
  const float p = ForegroundOffset();
  for (const TBossRig& r : kBossRig) PlaceX(r.Part, t(r.Part).FStartPos.x + r.K * (DispX(body, 3) - p) + p);
}

// The pupil's look: right, hold, back, hold, left, hold, back, then a wait (stage, first and last c).
struct TLook {
  // From and To are values of the pupil's motion counter; while Moves is set they are also the
  // sine angle, where 64 is a quarter turn and 256 a whole one.
  int32_t Stage;
  float From, To;
  bool Moves;
};
// The entries must run without gaps from stage 3, as BossWakes indexes with stage - 3. At 2 per
// tick the first look right takes 32 ticks and a hold of 40 takes 20.
constexpr std::array<TLook, 8> kLooks{{{3, 0, 64, true}, {4, 0, 40, false}, {5, 64, 128, true},
                                       {6, 0, 40, false}, {7, 128, 196, true}, {8, 0, 40, false},
                                       {9, 196, 256, true}, {10, 0, 40, false}}};
// The angle at which a hold keeps the pupil: 64 puts it 7.5 pixels to the right, 128 back at rest,
// 196 about 7.5 to the left. Entries of moving stages are not read.
constexpr std::array<float, 8> kHeldAt{0, 64, 0, 128, 0, 196, 0, 0};
constexpr float kLookStep = 2.0f;

void BossWakes() {
  TVideoTransformObject& body = t(T_bbody);
  TVideoTransformObject& eye = t(T_beyeopened1);
  TVideoTransformObject& pupil = t(T_bpupil1);
  // Read once, so a stage set below starts its branch in the next tick.
  const int32_t stage = body.FMotionStage;
  if (stage == 1) {
    body.FMotionCounter += 0.1f;
    if (body.FMotionCounter >= 10.0f) {
      // After about 100 ticks the boss holds its breath: body and face freeze except for the
      // pupil, and the mouths are set by hand because Breathing skips the boss while its foot is
      // frozen. The range ends before the mouths.
      SetManual(T_bbody, T_bpupil2, true);
      pupil.SetManualCalculate(false);
      body.FMotionCounter = 0.0f;
      SetVideoAlpha(t(T_bmouth2), 0);
      SetVideoAlpha(t(T_bmouth1), 255);
      body.FMotionStage = 2;
    }
  } else if (stage == 2) {
    // One eye opens, and the pupil copies its alpha so that the two cannot drift apart.
    AddAlpha(eye, 30);
    SetVideoAlpha(pupil, eye.Alpha());
    if (eye.Alpha() >= 255) {
      pupil.FMotionCounter = 0.0f;
      body.FMotionStage = 3;
    }
  } else if (stage >= 3 && stage <= 10) {
    const TLook& look = kLooks[static_cast<size_t>(stage - 3)];
    pupil.FMotionCounter += kLookStep;
    // In a hold the counter measures time alone and the angle comes from kHeldAt; otherwise the
    // counter is the angle itself.
    const float c = look.Moves ? pupil.FMotionCounter : kHeldAt[static_cast<size_t>(stage - 3)];
    // The last wait needs no placing, since Pan has already put the pupil at its rest position in
    // this tick. In the other stages this line overrides what Pan wrote.
    if (stage != 10) {
      PlaceX(T_bpupil1, static_cast<float>(pupil.FStartPos.x + ForegroundOffset() + Sin256(c) * 5.0 * 1.5));
    }
    if (pupil.FMotionCounter >= look.To) {
      body.FMotionStage = stage + 1;
      // Index stage - 2 is the entry of the next stage, whose From becomes the new counter:
      // leaving stage 4 gives 64. Stage 10 has no successor in the table, and without the test the
      // index would be 8, one past the end.
      if (stage < 10) pupil.FMotionCounter = kLooks[static_cast<size_t>(stage - 2)].From;
    }
  } else if (stage == 11) {
    AddAlpha(eye, -30);
    SetVideoAlpha(pupil, eye.Alpha());
    if (eye.Alpha() <= 0) {
      // Gives the wobble back to the whole boss, mouths included. With the foot moving again,
      // Breathing takes over the mouths.
      SetManual(T_bbody, T_bmouth2, false);
      SetVideoAlpha(eye, 0);
      body.FMotionStage = 12;
    }
  }
}

bool End() { return VideoTimeCounter > 105.0; }

// Pan stands before the rigs, BossWakes and BossRig because it puts every transform part at its
// plain position; they then add the sway or the look. Breathing comes last and sees the final x.
constexpr std::array kRules{
    TVideoRule{.Fn = LatchStage},
    TVideoRule{.Fn = Pan},
    // Before the stage rules, so the wake-up set by the settling stage first runs in the next tick.
    TVideoRule{.Fn = BossWakes},
    TVideoRule{.Fn = Stages},
    TVideoRule{.Fn = CloudClock},
    RigX(T_n1beak, T_n1beak, T_n1body, 0.8f, 2, ForegroundOffset),
    RigX(T_n1wing1, T_n1wing2, T_n1body, 0.45f, 2, ForegroundOffset),
    RigX(T_n2beak, T_n2beak, T_n2body, 0.8f, 2, ForegroundOffset),
    RigX(T_n2wing1, T_n2wing2, T_n2body, 0.45f, 2, ForegroundOffset),
    RigX(T_c1bandage, T_c1bandage, T_c1body, 0.9f, 2, ForegroundOffset),
    RigX(T_c1hand1, T_c1brow2, T_c1body, 0.8f, 2, ForegroundOffset),
    RigX(T_c2hand1, T_c2mouth2, T_c2body, 0.8f, 2, ForegroundOffset),
    TVideoRule{.Fn = BossRig},
    TVideoRule{.Fn = Breathing},
};
}  // namespace b1

// ===================================================================== Scene 2: the birds react

namespace c2 {
enum : int32_t { S_bg, S_cloud1, S_cloud2, S_antenna, S_count };
enum : int32_t {
  T_b1body = 0, T_b1beak1, T_b1beak2, T_b1brow1, T_b1brow2, T_b1eye1, T_b1eye2, T_b1foot1, T_b1foot2, T_b1hat,
  T_b1pupil1, T_b1pupil2, T_b1wing, T_b1mouth,
  T_b2body, T_b2binoculars, T_b2brow1, T_b2brow2, T_b2foot1, T_b2foot2, T_b2eye1, T_b2eye2, T_b2pupil1, T_b2pupil2,
  T_b2pupil3, T_b2pupil4, T_b2wing1, T_b2wing2,
  T_b3body, T_b3beak1, T_b3beak2, T_b3brow1, T_b3brow2, T_b3eye1, T_b3eye2, T_b3foot1, T_b3foot2, T_b3pupil1,
  T_b3pupil2, T_b3wing1, T_b3mouth, T_count,
  // The singers added in stage 3.
  T_s2body = T_count, T_s2beak3 = T_count + 7, T_s2mouth = T_count + 5,
  // The offsets count through the three singer tables in the order in which Stage3 adds them: 10
  // rows for bird 2, then 12 for bird 4, then 12 for bird 1. The mouth of bird 4 is row 9 of its
  // table, hence 10 + 9 = 19. The asserts check the totals, so a row moved inside a table needs
  // its offset changed by hand.
  T_s4body = T_count + 10, T_s4mouth = T_count + 19, T_s4beak2 = T_count + 21,
  T_s1body = T_count + 22, T_s1mouth = T_count + 29, T_s1beak3 = T_count + 31, T_all = T_count + 34
};
static_assert(T_count == int32_t{o2::T_count} && T_b1beak2 == int32_t{o2::T_b1beak2} &&
              T_b3beak2 == int32_t{o2::T_b3beak2} && T_all == int32_t{o2::T_singers_count});

constexpr std::array kRows{
    S(OA "bg", 0, 0, -100), S(OA "cloud1", 75, 87, -99), S(OA "cloud2", 910.5f, 187.5f, -99),
    S(O1 "Antenna", -1.5f, 243, -90),
    T(O1 "Bird1_body", 132, 100.5f, 300, 59), T(O1 "Bird1_beak1", 565.5f, 321, 306, 60),
    T(O1 "Bird1_beak2", 573, 459, 305, 61), T(O1 "Bird1_brow1", 501, 150, 301), T(O1 "Bird1_brow2", 660, 165, 301),
    T(O1 "Bird1_eye1", 490.5f, 225, 302, 62), T(O1 "Bird1_eye2", 625.5f, 250.5f, 301, 62),
    T(O1 "Bird1_foot1", 354, 921, 301, 65), T(O1 "Bird1_foot2", 591, 916.5f, 301, 65),
    T(O1 "Bird1_hat", 462, -66, 299), T(O1 "Bird1_pupil1", 576, 309, 303, 63), T(O1 "Bird1_pupil2", 681, 297, 303, 63),
    T(O1 "Bird1_wing", 117, 396, 301, 64), T(O1 "Bird1_mouth", 570, 406.5f, 304, kVideoTemplateRigid, 0, 1.5f, 0.9f),
    T(O1 "Bird2_body", 646.5f, 24, 200, 66), T(O1 "Bird2_binoculars", 1008, 252, 209),
    T(O1 "Bird2_brow1", 1047, 153, 201, 69), T(O1 "Bird2_brow2", 1182, 166.5f, 201, 69),
    T(O1 "Bird2_foot1", 966, 889.5f, 201, 70), T(O1 "Bird2_foot2", 1188, 865.5f, 201, 70),
    T(O1 "Bird2_eye1", 1038, 277.5f, 207), T(O1 "Bird2_eye2", 1165.5f, 295.5f, 206),
    T(O1 "Bird2_pupil1", 1153.5f, 370.5f, 215), T(O1 "Bird2_pupil2", 1335, 366, 215),
    T(O1 "Bird2_pupil3", 1120.5f, 352.5f, 208), T(O1 "Bird2_pupil4", 1215, 354, 208),
    T(O1 "Bird2_wing1", 858, 240, 210, 68), T(O1 "Bird2_wing2", 1254, 346.5f, 199),
    T(O1 "Bird3_body", 1063.5f, 96, 100, 72), T(O1 "Bird3_beak1", 1630.5f, 436.5f, 103),
    T(O1 "Bird3_beak2", 1630.5f, 447, 102), T(O1 "Bird3_brow1", 1534.5f, 184.5f, 101),
    T(O1 "Bird3_brow2", 1645.5f, 180, 101), T(O1 "Bird3_eye1", 1539, 295.5f, 109, 74),
    T(O1 "Bird3_eye2", 1632, 298.5f, 108, 74), T(O1 "Bird3_foot1", 1411.5f, 843, 101, 73),
    T(O1 "Bird3_foot2", 1513.5f, 819, 101, 73), T(O1 "Bird3_pupil1", 1594.5f, 367.5f, 110, 75),
    T(O1 "Bird3_pupil2", 1671, 351, 110, 75), T(O1 "Bird3_wing1", 1615.5f, 429, 99, 76),
    T(O1 "Bird3_mouth", 1630.5f, 454.5f, 101, kVideoTemplateRigid, 0, 1.5f, 0.9f),
};
static_assert(CountKind(kRows, true) == T_count && CountKind(kRows, false) == S_count);

// The singers: bird 2 and bird 1 in their shouting poses (shared with the intro), and bird 4.
constexpr std::array kSinger2Rows{
    T("body2", 583.5f, 45, 15),          T("eye3", 946.5f, 304.5f, 17, 110), T("eye4", 1113, 297, 16, 110),
    T("pupil3", 1066.5f, 397.5f, 18, 109), T("pupil4", 1173, 400.5f, 17, 109), T("mouth", 1002, 472.5f, 17),
    T("beak2", 1096.5f, 447, 18),        T("beak3", 1005, 727.5f, 18),       T("brow1", 999, 219, 18, 57),
    T("brow2", 1153.5f, 181.5f, 18, 57),
};
// Part holds only the end of the picture name here; the prefix comes with the group when Stage3
// adds it.
constexpr std::array kSinger4Rows{
    T("body", 75, 45, 30),             T("foot1", 616.5f, 778.5f, 31, 108), T("foot2", 177, 787.5f, 31, 108),
    T("eye1", 636, 295.5f, 31, 110),   T("eye2", 442.5f, 285, 31, 110),     T("pupil1", 688.5f, 372, 32, 109),
    T("pupil2", 549, 367.5f, 32, 109), T("brow1", 651, 267, 32, 57),        T("brow2", 514.5f, 243, 32, 57),
    T("mouth", 444, 484.5f, 32),       T("beak1", 507, 403.5f, 33),         T("beak2", 441, 630, 33),
};
constexpr std::array kSinger1Rows{
    T("body2", 1149, 4.5f, 15),          T("foot1", 1219.5f, 690, 16, 111), T("foot2", 1537.5f, 607.5f, 16, 111),
    T("eye1", 1296, 214.5f, 16, 110),    T("eye2", 1402.5f, 133.5f, 16, 110), T("pupil1", 1372.5f, 291, 17, 109),
    T("pupil2", 1503, 247.5f, 17, 109),  T("mouth", 1399.5f, 375, 16),      T("beak2", 1380, 366, 17),
    T("beak3", 1389, 594, 17),           T("brow3", 1273.5f, 142.5f, 17, 57), T("brow4", 1437, 40.5f, 17, 57),
};
// 41 built parts and 34 singers give 75, the end of the numbering.
static_assert(kSinger2Rows.size() == 10 && kSinger4Rows.size() == 12 && kSinger1Rows.size() == 12 &&
              T_count + kSinger2Rows.size() + kSinger4Rows.size() + kSinger1Rows.size() == T_all);

void Clouds() {
  s(S_cloud1).WriteX(s(S_cloud1).X() + 0.5f);
  s(S_cloud2).WriteX(s(S_cloud2).X() + 0.75f);
}

// After clock 5 the birds freeze but for the parts that move: bird 2's binoculars, brows and wings and the
// two lower beaks with their mouths.
void Stage0() {
  // Until the clock passes 5 the birds just sway.
  if (VideoTimeCounter <= 5.0) return;
  VideoTimeCounter2 = 0.0;
  VideoTimeCounter3 = 0.0;
  // Freezes everything first and then releases the named parts. The rigs go on in stages 1 and 2,
  // but they write only x and so do not disturb the vertical moves below.
  SetManual(0, T_count - 1, true);
  for (int32_t i : {T_b2binoculars, T_b2brow1, T_b2brow2, T_b2wing1, T_b2wing2, T_b1beak2, T_b1mouth, T_b3beak2,
                    T_b3mouth})
    t(i).SetManualCalculate(false);
  // Starts Jaws, which stands after Stages in the list and so takes up the drop in this same tick.
  t(T_b1beak2).FMotionStage = 1;
  t(T_b3beak2).FMotionStage = 1;
  VideoSceneStage = 1;
}

// Bird 2 lowers the binoculars: its eyes show and the pupils in the lenses fade.
void Stage1() {
  VideoTimeCounter2 += 1.0;
  // Reaches 1 in about 40 ticks. The value is clamped before the parts are placed, so the last
  // step lands exactly on the end positions.
  VideoTimeCounter3 += 0.025;
  if (VideoTimeCounter3 >= 1.0) {
    VideoTimeCounter3 = 1.0;
    VideoSceneStage = 2;
  }
  const double v = VideoTimeCounter3;
  // At v = 1 the binoculars and wings are 135 pixels below their start, the brows 15 above, and
  // the pupils in the lenses have alpha 0.
  for (int32_t i : {T_b2binoculars, T_b2wing1, T_b2wing2})
    PlaceY(i, static_cast<float>(t(i).FStartPos.y + 90.0 * v * 1.5));
  for (int32_t i : {T_b2brow1, T_b2brow2}) PlaceY(i, static_cast<float>(t(i).FStartPos.y - 10.0 * v * 1.5));
  for (int32_t i : {T_b2pupil1, T_b2pupil2}) SetVideoAlpha(t(i), (1.0 - v) * 255.0);
}

// The jaws drop: each lower beak sinks and its mouth stretches.
struct TJaw {
  int32_t Beak, Mouth;
  float Step, Drop;
};
// Bird 1's beak sinks 75 x 1.5 = 112.5 pixels in about 25 ticks, bird 3's 37.5 in about 32. Both
// are done well before stage 3 hides the birds.
constexpr std::array<TJaw, 2> kJaws{{{T_b1beak2, T_b1mouth, 0.04f, 75.0f}, {T_b3beak2, T_b3mouth, 0.032f, 25.0f}}};

void Jaws() {
  for (const TJaw& jaw : kJaws) {
    TVideoTransformObject& beak = t(jaw.Beak);
    if (beak.FMotionStage == 1) {
      // The one step from 1 to 2 resets the counter, so setting the stage to 1 is enough to start
      // a jaw.
      beak.FMotionCounter = 0.0f;
      beak.FMotionStage = 2;
    } else if (beak.FMotionStage == 2) {
      beak.FMotionCounter += jaw.Step;
      if (beak.FMotionCounter >= 1.0f) {
        beak.FMotionCounter = 1.0f;
        beak.FMotionStage = 3;
      }
      const float c = beak.FMotionCounter;
      PlaceY(jaw.Beak, beak.FStartPos.y + jaw.Drop * c * 1.5f);
      // The stretch runs from 1.0 to 1.5 on the same counter as the drop, so the mouth opens along
      // with the beak.
      t(jaw.Mouth).SetScaleY(1.0f + 0.5f * c);
    }
  }
}

void Stage2() {
  // Nothing moves by this counter now; running from 1 back to 0 is a pause of 29 ticks before the
  // change of pictures.
  VideoTimeCounter3 -= 0.035;
  if (VideoTimeCounter3 <= 0.0) {
    VideoTimeCounter3 = 0.0;
    VideoSceneStage = 3;
  }
}

void Stage3() {
  // The old parts are hidden and not removed: they keep their numbers, so the singers are appended
  // from T_count on, where the enum expects them.
  for (int32_t i = 0; i < T_count; ++i) {
    t(i).SetManualCalculate(true);
    t(i).SetVisible(false);
  }
  // The order of the three groups is part of the numbering. This stage may run only once, which
  // the move to stage 4 ensures; a second run would append the singers again.
  AddVideoGroup({"scene_3_bird2_", kSinger2Rows});
  AddVideoGroup({O1 "bird4_", kSinger4Rows});
  AddVideoGroup({"scene_3_bird1_", kSinger1Rows});
  VideoSceneStage = 4;
}

// The song: the bodies bob, the lower beaks open and shut, the mouths stretch with them.
void Sing() {
  // The phase advances fast: 62.5 of 256 steps per tick for the bodies and 50 for beaks and
  // mouths, so a bob takes about 4 ticks and a bite about 5.
  VideoTimeCounter2 += 0.5;
  const double v = VideoTimeCounter2;
  for (int32_t i : {T_s2body, T_s4body, T_s1body}) PlaceY(i, static_cast<float>(t(i).FStartPos.y + Sin256(v * 125.0) * 3.0));
  // The beak moves between its start and 40 pixels above it. It shares its sine with the mouth: at
  // the top of the sine the beak is at its start and the mouth at scale 1.5, at the bottom 40
  // higher and 1.3.
  for (int32_t i : {T_s2beak3, T_s4beak2, T_s1beak3})
    PlaceY(i, static_cast<float>(t(i).FStartPos.y + Sin256(v * 100.0) * 20.0 - 20.0));
  for (int32_t i : {T_s2mouth, T_s4mouth, T_s1mouth}) t(i).SetScaleY(static_cast<float>(Sin256(v * 100.0) * 0.1 + 1.4));
}

// Stages 2 to 4 are handled by LaterStages, after Jaws. TickStage is the same for both, so the
// split does not let two stages run in one tick.
void Stages() {
  switch (TickStage) {
    case 0: Stage0(); break;
    case 1: Stage1(); break;
    default: break;
  }
}
void LaterStages() {
  switch (TickStage) {
    case 2: Stage2(); break;
    case 3: Stage3(); break;
    case 4: Sing(); break;
    default: break;
  }
}

// The singers come in shortly after clock 12, which leaves them roughly 70 ticks.
bool End() { return VideoTimeCounter > 19.0; }

// The rigs end with stage 2, because in stage 3 their bodies and parts are hidden. As before, the
// ranges skip the feet.
constexpr std::array kRules{
    TVideoRule{.Fn = LatchStage},
    TVideoRule{.Fn = Clouds},
    RigX(1, 6, T_b1body, 0.8f, 2, nullptr, 2),    RigX(9, 13, T_b1body, 0.8f, 2, nullptr, 2),
    RigX(15, 17, T_b2body, 0.8f, 2, nullptr, 2),  RigX(20, 27, T_b2body, 0.8f, 2, nullptr, 2),
    RigX(29, 34, T_b3body, 0.8f, 2, nullptr, 2),  RigX(37, 40, T_b3body, 0.8f, 2, nullptr, 2),
    TVideoRule{.Fn = Stages},
    TVideoRule{.Fn = Jaws},
    TVideoRule{.Fn = LaterStages},
};
}  // namespace c2

// ===================================================================== Scene 3: the hamburgers

namespace d3 {
using namespace o3;
enum : int32_t {
  T_b2beak = 45, T_b2brow1, T_b2brow2, T_b2eye1, T_b2eye2, T_b2pupil1, T_b2pupil2,
  // The freed nestlings' parts.
  T_f1beak = 77, T_f1wing1, T_f1wing2, T_f1foot1, T_f1foot2,
  T_f2beak = 83, T_f2wing1, T_f2wing2, T_f2foot1, T_f2foot2,
};
// The number ranges used for showing and hiding depend on these neighbours: the freed nestlings'
// parts end right before the next object, and bird 2 begins right after the boss's mouths.
static_assert(T_f1foot2 + 1 == T_nestling2 && T_f2foot2 + 1 == T_smile && T_bmouth2 + 1 == T_bird2_body);
// The background is built at -1803, where the pan of scene 1 left it. Bird 2 has a Z below the
// roof's -90, so the roof covers it until it rises; the final picture lies above everything else
// but starts hidden at alpha 0.
constexpr std::array kRows{
    S(O0 "bg", -1803, 0, -1000), S(O0 "roof", 124.5f, 16.5f, -90), S(O0 "cloud1", 1170, 69, -95),
    S(O0 "cloud2", 504, 172.5f, -95), S(O0 "cloud3", 42, 45, -95), S(O0 "cage_top", 979.5f, 619.5f, 20, kRowRotated),
    S(O0 "cage_back", 844.5f, 598.5f, -20), S(O0 "cage_front", 838.5f, 592.5f, 19),
    S(O0 "alphalayer1", 1392, 868.5f, 900), S(O2 "final", -1.5f, 0, 1100, kRowHidden | kRowAlpha0, 3.0f),
    OUTRO_CAGED_NESTLINGS_AND_CATS,
    T(O0 "boss_body1", 777, 196.5f, 45, 100), T(O0 "boss_tail", 1041, 535.5f, 40, 105),
    T(O0 "boss_hand1", 727.5f, 345, 40, 101),
    OUTRO_BOSS_FACE(975.0f),
    // Bird 2 behind the ledge with the hamburger.
    T(O2 "Bird2_body", 555, 720, -110, 106), T(O2 "Bird2_beak", 633, 850.5f, -109, 106),
    T(O2 "Bird2_brow1", 619.5f, 802.5f, -107, 106), T(O2 "Bird2_brow2", 658.5f, 802.5f, -107, 106),
    T(O2 "Bird2_eye1", 610.5f, 805.5f, -109, 106), T(O2 "Bird2_eye2", 655.5f, 811.5f, -109, 106),
    T(O2 "Bird2_pupil1", 631.5f, 826.5f, -108, 106), T(O2 "Bird2_pupil2", 678, 826.5f, -108, 106),
    T(O2 "Bird2_wing", 511.5f, 778.5f, -112, 106), T(O2 "hamburger", 511.5f, 778.5f, -106, 106, 0, 0.7f),
    // The boss's mouth and bodies as it eats.
    T(O0 "boss_mouth3", 913.5f, 330, 53, kVideoTemplateRigid, kRowAlpha0),
    T(O2 "boss_body2", 762, 196.5f, 46, 100, kRowAlpha0), T(O2 "boss_body3", 748.5f, 196.5f, 47, 100, kRowAlpha0),
    T(O2 "boss_body4", 735, 196.5f, 48, 100, kRowAlpha0),
    T(O2 "boss_body4_full", 688.5f, 195, 60, kVideoTemplateRigid, kRowAlpha0),
    // The fallen boss.
    T(O2 "boss_body5", 367.5f, 438, 60, kVideoTemplateRigid, kRowHidden),
    T(O2 "boss_brow1", 387, 621, 61, 112, kRowHidden), T(O2 "boss_brow2", 402, 696, 61, 113, kRowHidden),
    T(O2 "boss_eye1", 421.5f, 613.5f, 61, 114, kRowHidden), T(O2 "boss_eye2", 433.5f, 669, 61, 115, kRowHidden),
    T(O2 "boss_pupil1", 456, 621, 62, 116, kRowHidden), T(O2 "boss_pupil2", 466.5f, 682.5f, 62, 117, kRowHidden),
    T(O2 "boss_mustache1", 459, 564, 61, 118, kRowHidden),
    T(O2 "boss_mustache2", 502.5f, 685.5f, 61, 119, kRowHidden),
    T(O2 "boss_foot1", 688.5f, 438, 61, 120, kRowHidden), T(O2 "boss_foot2", 684, 643.5f, 61, 121, kRowHidden),
    T(O2 "boss_hand1", 510, 381, 59, 122, kRowHidden), T(O2 "boss_hand2", 559.5f, 646.5f, 61, 123, kRowHidden),
    T(O2 "boss_mouth", 519, 643.5f, 61, kVideoTemplateRigid, kRowHidden),
    T(O2 "boss_nose", 489, 649.5f, 61, kVideoTemplateRigid, kRowHidden),
    T(O2 "boss_tail", 724.5f, 673.5f, 59, 124, kRowHidden),
    T(O2 "boss_shadow", 381, 801, 58, kVideoTemplateRigid, kRowHidden),
    // The freed nestlings.
    T(O2 "Nestling1_body", 855, 522, 80, kVideoTemplateRigid, kRowHidden),
    T(O2 "Nestling1_beak", 796.5f, 541.5f, 81, 125, kRowHidden),
    T(O2 "Nestling1_wing1", 955.5f, 547.5f, 79, 126, kRowHidden), T(O2 "Nestling1_wing2", 909, 600, 79, 127, kRowHidden),
    T(O2 "Nestling1_foot1", 996, 588, 79, 128, kRowHidden), T(O2 "Nestling1_foot2", 967.5f, 627, 79, 129, kRowHidden),
    T(O2 "Nestling2_body", 874.5f, 519, 90, kVideoTemplateRigid, kRowHidden),
    T(O2 "Nestling2_beak", 834, 531, 91, 125, kRowHidden), T(O2 "Nestling2_wing1", 951, 591, 89, 131, kRowHidden),
    T(O2 "Nestling2_wing2", 996, 532.5f, 89, 130, kRowHidden),
    T(O2 "Nestling2_foot1", 1017, 616.5f, 89, 128, kRowHidden),
    T(O2 "Nestling2_foot2", 1033.5f, 589.5f, 89, 129, kRowHidden),
    T(O2 "Nestling2_smile", 891, 519, 91, kVideoTemplateRigid, kRowHidden),
};
static_assert(CountKind(kRows, true) == T_count && CountKind(kRows, false) == S_count);

// The bird's parts follow its body in y while it rises.
struct TFollow {
  int32_t Part;
  float DY;
};
// Distances from the body's row, such as 850.5 - 720 = 130.5 for the beak. The wing's 208.5 is 150
// more than in its row, so it is kept low during the rise; Throws later moves it from its row
// position.
constexpr std::array<TFollow, 8> kBird2Face{{{T_b2beak, 130.5f}, {T_b2brow1, 82.5f}, {T_b2brow2, 82.5f},
                                             {T_b2eye1, 85.5f}, {T_b2eye2, 91.5f}, {T_b2pupil1, 106.5f},
                                             {T_b2pupil2, 106.5f}, {T_bird2_wing, 208.5f}}};

void Bird2Rises() {
  TVideoTransformObject& body = t(T_bird2_body);
  // The first tick starts the boss's own sequence beside the bird's, so BossLooks counts its 5
  // units while the bird climbs.
  if (body.FMotionStage == 0) {
    body.FMotionCounter = 0.0f;
    body.FMotionStage = 1;
    t(T_bbody).FMotionStage = 1;
  } else if (body.FMotionStage == 1) {
    body.FMotionCounter = std::min(1.0f, body.FMotionCounter + 0.02f);
    if (body.FMotionCounter >= 1.0f) {
      body.FMotionStage = 2;
      VideoSceneStage = 1;
    }
    // The climb takes about 50 ticks, from y 660 to 560, and does not use the row's 720.
    PlaceY(T_bird2_body, (1.0f - body.FMotionCounter) * 100.0f + 560.0f);
  }
  if (VideoSceneStage == 0)
    for (const TFollow& f : kBird2Face) PlaceY(f.Part, body.Y() + f.DY);
}

// The boss notices the bird: it freezes, opens both eyes and watches the hamburger.
void BossLooks() {
  TVideoTransformObject& body = t(T_bbody);
  TVideoTransformObject& eye = t(T_beyeopened1);
  TVideoTransformObject& pupil1 = t(T_bpupil1);
  // Idle at 0 until Bird2Rises sets 1, and idle again from 4 on, when the boss only waits to be
  // fed.
  switch (body.FMotionStage) {
    case 1:
      body.FMotionCounter = std::min(5.0f, body.FMotionCounter + 0.1f);
      if (body.FMotionCounter >= 5.0f) {
        // Freezes the whole boss including the mouths, then lets the two pupils wobble again.
        SetManual(T_bbody, T_bmouth2, true);
        SetManual(T_bpupil1, T_bpupil2, false);
        body.FMotionCounter = 0.0f;
        body.FMotionStage = 2;
      }
      break;
    case 2:
      AddAlpha(eye, 30);
      for (int32_t i : {T_beyeopened2, T_bpupil1, T_bpupil2}) SetVideoAlpha(t(i), eye.Alpha());
      if (eye.Alpha() >= 255) {
        body.FMotionStage = 3;
        // The first wait of Throws begins only now, with both eyes fully open.
        t(T_bird2_wing).FMotionStage = 1;
      }
      break;
    case 3: {
      // In about 67 ticks pupil 1 moves 5 left and 2 down, pupil 2 moves 7.5 left and 3 down.
      // FStartPos is not changed, so BossGrows can place the pupils from the same origin later.
      pupil1.FMotionCounter = std::min(1.0f, pupil1.FMotionCounter + 0.015f);
      const float c = pupil1.FMotionCounter;
      PlaceVideoObject(pupil1, pupil1.FStartPos.x - 5.0f * c, pupil1.FStartPos.y + 2.0f * c);
      TVideoTransformObject& pupil2 = t(T_bpupil2);
      PlaceVideoObject(pupil2, pupil2.FStartPos.x - 5.0f * c * 1.5f, pupil2.FStartPos.y + 2.0f * c * 1.5f);
      if (c >= 1.0f) {
        pupil1.FMotionStage = 4;
        body.FMotionStage = 4;
      }
      break;
    }
    default:
      break;
  }
}

// The height of the hamburger above the wing while the wing swings up.
constexpr float kHamburgerAbove = 52.5f;

void Throws() {
  TVideoTransformObject& wing = t(T_bird2_wing);
  TVideoTransformObject& burger = t(T_hamburger);
  // The wing's stage packs two things: the tens count the throws (0, 10, 20) and the units are the
  // step, 1 wait, 2 swing, 3 lower. Stage 23 is thus the lowering after the third throw, and the
  // other values leave the wing alone.
  const int32_t stage = wing.FMotionStage;
  if (stage > 33 || stage < 1) return;
  const int32_t step = stage % 10;
  // Stage 31 is set once the boss is full and must not start a fourth throw. The first wait takes
  // about 50 ticks; later ones begin with the counter at 1, left over from the swing, and take
  // about 40.
  if (step == 1 && stage != 31) {
    wing.FMotionCounter = std::min(5.0f, wing.FMotionCounter + 0.1f);
    if (wing.FMotionCounter >= 5.0f) {
      wing.FMotionCounter = 0.0f;
      wing.FMotionStage = stage + 1;
      PlaceY(T_bird2_wing, wing.FStartPos.y);
      PlaceVideoObject(burger, wing.X(), wing.Y());
      // Back to the Z behind the roof, since the previous flight has raised it to 60.
      burger.WriteZ(-106);
      burger.SetVisible(true);
    }
  } else if (step == 2) {
    wing.FMotionCounter = std::min(1.0f, wing.FMotionCounter + 0.2f);
    const float c = wing.FMotionCounter;
    PlaceY(T_bird2_wing, wing.FStartPos.y - 105.0f * c * 1.5f);
    PlaceVideoObject(burger, wing.X(), wing.Y() - kHamburgerAbove);
    // The swing is over after 5 ticks, 157.5 pixels up. The release point becomes the start of the
    // curve, and the hamburger and the open mouth are set off together; both rules come later in
    // the list and begin in this tick.
    if (c >= 1.0f) {
      wing.FMotionStage = stage + 1;
      burger.FStartPos = TPoint2{burger.X(), burger.Y()};
      burger.FMotionStage = 1;
      t(T_mouth3).FMotionStage = 1;
    }
  } else if (step == 3) {
    // Sinks 7.5 per tick and is down in about 21 ticks. The wing then stays in this step until
    // BossGrows or BossFalls gives it a new stage, and HamburgerFlight relies on that.
    if (wing.Y() < wing.FStartPos.y) PlaceY(T_bird2_wing, std::min(wing.FStartPos.y, wing.Y() + 7.5f));
  }
}

// The hamburger arcs into the open mouth; its landing makes the next body grow in.
void HamburgerFlight() {
  TVideoTransformObject& burger = t(T_hamburger);
  if (burger.FMotionStage == 1) {
    burger.FMotionCounter = 0.0f;
    burger.FMotionStage = 2;
  } else if (burger.FMotionStage == 2) {
    burger.FMotionCounter = std::min(1.0f, burger.FMotionCounter + 0.035f);
    const float u = burger.FMotionCounter;
    const TPoint2 a = burger.FStartPos;
    // The curve rises steeply and drops into the mouth: halfway the hamburger is 157.5 right of
    // and about 369 above the release point, at the end 330 right and 277.5 above. It takes 29
    // ticks.
    const TPoint2 point = QuadBezierPoint(a, TPoint2{a.x + 150.0f, a.y - 600.0f}, TPoint2{a.x + 330.0f, a.y - 277.5f}, u);
    PlaceVideoObject(burger, point.x, point.y);
    // Brings it in front of the boss, whose bodies lie at 45 to 48 and whose open mouth lies at
    // 53.
    burger.WriteZ(60);
    burger.SetScaleX(0.7f + 0.2f * u);
    burger.SetScaleY(0.7f + 0.2f * u);
    if (u >= 1.0f) {
      burger.FMotionStage = 3;
      burger.SetVisible(false);
      SetVideoAlpha(t(T_mouth3), 0);
      // The wing still shows which throw this was: 3 makes body 2 appear, 13 body 3 and 23 the
      // full body. Changing the wing's stage before the landing would stop the story here.
      const int32_t wingStage = t(T_bird2_wing).FMotionStage;
      if (wingStage == 3) t(T_body2).FMotionStage = 1;
      else if (wingStage == 13) t(T_body3).FMotionStage = 1;
      else if (wingStage == 23) t(T_body4_full).FMotionStage = 1;
    }
  }
}

void OpenMouth() {
  TVideoTransformObject& mouth = t(T_mouth3);
  // Fades in within 9 ticks, well ahead of the landing, which sets the alpha back to 0 for the
  // next throw.
  if (mouth.FMotionStage == 1) {
    mouth.FMotionStage = 2;
  } else if (mouth.FMotionStage == 2) {
    AddAlpha(mouth, 30);
    if (mouth.Alpha() >= 255) mouth.FMotionStage = 3;
  }
}

// Bodies 2 and 3 fade in over the thinner one, which then goes; the pupils settle a little further in.
struct TGrowth {
  int32_t Body, Previous, NextWait;
  float PupilDX, PupilDY;
};
// The wait that follows is 11 after body 2 and 21 after body 3. The full body has no entry;
// BossFalls handles it.
constexpr std::array<TGrowth, 2> kGrowths{{{T_body2, T_bbody, 11, -4.5f, 2.25f}, {T_body3, T_body2, 21, -3.0f, 1.5f}}};

void BossGrows() {
  for (const TGrowth& g : kGrowths) {
    TVideoTransformObject& body = t(g.Body);
    if (body.FMotionStage == 1) {
      body.FMotionStage = 2;
    } else if (body.FMotionStage == 2) {
      AddAlpha(body, 30);
      // The thinner body goes only when the new one covers it completely, so no gap shows. Setting
      // the wing's stage here is what makes the next throw wait for the meal.
      if (body.Alpha() >= 255) {
        t(g.Previous).SetVisible(false);
        body.FMotionStage = 3;
        t(T_bird2_wing).FMotionStage = g.NextWait;
        for (int32_t i : {T_bpupil1, T_bpupil2})
          PlaceVideoObject(t(i), t(i).FStartPos.x + g.PupilDX, t(i).FStartPos.y + g.PupilDY);
      }
    }
  }
}

// The full body: it fades in, tips left about its centre and falls; then the fallen boss, the lid and
// the nestlings take over.
void BossFalls() {
  TVideoTransformObject& full = t(T_body4_full);
  switch (full.FMotionStage) {
    case 1:
      full.FMotionStage = 2;
      break;
    case 2:
      AddAlpha(full, 30);
      if (full.Alpha() >= 255) {
        // From here the full body stands for the whole boss; body 2 was already hidden when body 3
        // had grown.
        ShowRange(T_bbody, T_bmouth2, false);
        t(T_body3).SetVisible(false);
        full.FMotionStage = 3;
        t(T_bird2_wing).FMotionStage = 31;
      }
      break;
    case 3:
      // Draw mode 1 turns the picture about its centre, so the position is moved by half the
      // scaled size to keep the picture from jumping. FStartPos then holds the centre.
      full.WriteDrawMode(1);
      full.WriteX(full.X() + static_cast<float>(full.PatternWidth()) * full.ScaleX() / 2.0f);
      full.WriteY(full.Y() + static_cast<float>(full.PatternHeight()) * full.ScaleY() / 2.0f);
      full.FStartPos = TPoint2{full.X(), full.Y()};
      full.FMotionSpeed.x = 0.0f;
      full.FMotionCounter = 0.0f;
      full.FMotionStage = 4;
      break;
    case 4:
      // FMotionSpeed.x is the progress per tick here, not a drift in pixels. It grows from 0 to
      // about 0.03, so the boss starts to tip slowly; at the end it is 210 pixels to the left with
      // angle -1.
      if (full.FMotionSpeed.x < 0.03f) full.FMotionSpeed.x += 0.001f;
      full.FMotionCounter = std::min(1.0f, full.FMotionCounter + full.FMotionSpeed.x);
      full.WriteX(full.FStartPos.x - full.FMotionCounter * 140.0f * 1.5f);
      full.SetAngle(-full.FMotionCounter);
      if (full.FMotionCounter >= 1.0f) full.FMotionStage = 5;
      break;
    case 5:
      full.FMotionCounter = 0.0f;
      // The fall needs the tipped position as its new origin; with the old one the body would jump
      // back 210 pixels. FMotionSpeed.y takes over as the progress per tick.
      full.FStartPos = TPoint2{full.X(), full.Y()};
      full.FMotionSpeed.y = 0.03f;
      full.FMotionStage = 6;
      break;
    case 6:
      // Faster than the tipping: about 15 ticks for 97.5 pixels left and 225 down.
      if (full.FMotionSpeed.y < 0.1f) full.FMotionSpeed.y += 0.005f;
      full.FMotionCounter = std::min(1.0f, full.FMotionCounter + full.FMotionSpeed.y);
      full.WriteX(full.FStartPos.x - full.FMotionCounter * 65.0f * 1.5f);
      full.WriteY(full.FStartPos.y + full.FMotionCounter * 150.0f * 1.5f);
      if (full.FMotionCounter >= 1.0f) full.FMotionStage = 7;
      break;
    case 7:
      // All in one tick, so that the tipping picture is replaced without an empty frame. Lid and
      // Nestlings come later in the rule list and start in this tick too.
      ShowRange(T_bird2_body, T_hamburger, false);
      full.SetVisible(false);
      ShowRange(T_fallen_first, T_fallen_last, true);
      s(S_cage_top).FMotionStage = 1;
      t(T_nestling1).FMotionStage = 1;
      t(T_nestling2).FMotionStage = 1;
      full.FMotionStage = 8;
      break;
    default:
      break;
  }
}

// The sideways shift of the foreground: 7.5 pixels for each 0.001 of VideoTimeCounter2, and 0
// before the pan starts.
float PanAway() { return static_cast<float>(5000.0 * VideoTimeCounter2 * 1.5); }

// The lid flies off turning over, then rides along with the sliding world.
void Lid() {
  TVideoSimpleObject& lid = s(S_cage_top);
  switch (lid.FMotionStage) {
    case 1:
      lid.FMotionCounter = 0.0f;
      lid.FMotionStage = 2;
      break;
    case 2: {
      lid.FMotionCounter = std::min(1.0f, lid.FMotionCounter + 0.035f);
      const float u = lid.FMotionCounter;
      const TPoint2 a = lid.FStartPos;
      const TPoint2 point = QuadBezierPoint(a, TPoint2{a.x + 150.0f, a.y - 600.0f}, TPoint2{a.x + 255.0f, a.y + 225.0f}, u);
      // The pan starts while the lid is still in the air, since the nestlings wait only about 10
      // ticks and the flight takes 29. Without the added shift the lid would hang still over a
      // moving world.
      lid.WriteX(point.x + PanAway());
      lid.WriteY(point.y);
      lid.SetAngle(3.14f * u);
      if (u >= 1.0f) lid.FMotionStage = 3;
      break;
    }
    case 3:
      lid.FMotionCounter = 0.0f;
      // Takes the shift out again, so that adding it in stage 4 carries on from where the lid is
      // now.
      lid.FStartPos = TPoint2{lid.X() - PanAway(), lid.Y()};
      lid.FMotionStage = 4;
      break;
    case 4:
      lid.WriteX(lid.FStartPos.x + PanAway());
      break;
    default:
      break;
  }
}

// A freed nestling: a pause, the jump out of the cage along a curve, then hopping on the spot.
struct TJumper {
  int32_t Body, CagedFirst, CagedLast, FreedLast;
  float Rise, Land;        // the curve's control and end above the start
  float HopSign, HopScale;  // nestling 1 hops up, nestling 2 down and larger
  float SmileAt;           // counter at which the smile replaces the beak; 0 never
};
// A positive HopSign moves downwards first, as y grows towards the bottom. The smile at 75 comes
// after 375 hop ticks, because the counter gains 0.2 per tick.
constexpr std::array<TJumper, 2> kJumpers{{{T_nestling1, T_n1body, T_n1wing2, T_f1foot2, 300, 75, -1, 10, 0},
                                           {T_nestling2, T_n2body, T_n2wing2, T_f2foot2, 450, 150, 1, 15, 75}}};
struct TPartAt {
  int32_t Part;
  float DX, DY;
};
// Distances of the parts from their body in the rows, such as 796.5 - 855 = -58.5 for the first
// beak. A body moved in the table needs its parts here checked too.
constexpr std::array<TPartAt, 11> kFreedParts{{{T_f1beak, -58.5f, 19.5f},
                                               {T_f1wing1, 100.5f, 25.5f},
                                               {T_f1wing2, 54, 78},
                                               {T_f1foot1, 141, 66},
                                               {T_f1foot2, 112.5f, 105},
                                               {T_f2beak, -40.5f, 12},
                                               {T_f2wing1, 76.5f, 72},
                                               {T_f2wing2, 121.5f, 13.5f},
                                               {T_f2foot1, 142.5f, 97.5f},
                                               {T_f2foot2, 159, 70.5f},
                                               {T_smile, 18, 0}}};

void StartPanAway() {
  // Clouds has moved them away from their rows, and PanStage computes from FStartPos; without the
  // new start they would jump back.
  for (int32_t i : {S_cloud1, S_cloud2, S_cloud3}) s(i).FStartPos = TPoint2{s(i).X(), s(i).Y()};
  VideoTimeCounter2 = 0.0;
  VideoSceneStage = 2;
}

void Hop(TVideoTransformObject& body, const TJumper& j) {
  body.FMotionCounter += 0.2f;
  // FOffSet is the landing point and stays fixed, so the hop swings around it instead of wandering
  // off. At 2 steps per tick one hop cycle takes 128 ticks.
  PlaceY(j.Body, static_cast<float>(body.FOffSet.y + j.HopSign * Sin256(body.FMotionCounter * 10.0) * j.HopScale));
}

void Nestlings() {
  for (const TJumper& j : kJumpers) {
    TVideoTransformObject& body = t(j.Body);
    switch (body.FMotionStage) {
      case 1:
        body.FMotionCounter = 0.0f;
        body.FMotionStage = 2;
        break;
      case 2:
        body.FMotionCounter += 0.1f;
        if (body.FMotionCounter >= 1.0f) {
          // Tied to one nestling so that the pan is started once; a second start would put the
          // shift back to 0.
          if (j.Body == T_nestling2) StartPanAway();
          body.FMotionCounter = 0.0f;
          body.FMotionStage = 3;
          body.FStartPos = TPoint2{body.X(), body.Y()};
          body.FOffSet = body.FStartPos;
          ShowRange(j.CagedFirst, j.CagedLast, false);
          // The range ends at the second foot, so the smile, which has the next number, stays
          // hidden until stage 6.
          ShowRange(j.Body, j.FreedLast, true);
        }
        break;
      case 3: {
        body.FMotionCounter = std::min(1.0f, body.FMotionCounter + 0.01f);
        const TPoint2 a = body.FStartPos;
        // The jump goes above its landing height and settles. Nestling 1 is 150 + 18.75 = 168.75
        // above its start halfway and ends 75 above it. It takes about 100 ticks.
        const TPoint2 point = QuadBezierPoint(a, TPoint2{a.x, a.y - j.Rise}, TPoint2{a.x, a.y - j.Land}, body.FMotionCounter);
        PlaceVideoObject(body, point.x, point.y);
        body.FOffSet = point;
        if (body.FMotionCounter >= 1.0f) body.FMotionStage = 4;
        break;
      }
      case 4:
        body.FMotionCounter = 0.0f;
        body.FMotionStage = 5;
        break;
      case 5:
        Hop(body, j);
        if (j.SmileAt > 0 && body.FMotionCounter >= j.SmileAt) body.FMotionStage = 6;
        break;
      case 6:
        t(T_smile).SetVisible(true);
        t(T_f2beak).SetVisible(false);
        body.FMotionStage = 7;
        break;
      case 7:
        Hop(body, j);
        break;
      default:
        break;
    }
  }
  // Runs every tick after both bodies have moved, also for hidden parts, so they are in place when
  // shown. Comparing with T_nestling2 picks the body and depends on nestling 1's parts having
  // lower numbers.
  for (const TPartAt& p : kFreedParts) AttachTo(p.Part, t(p.Part < T_nestling2 ? T_nestling1 : T_nestling2), p.DX, p.DY);
}

// The resting scale of the final picture; its position formula is built around it.
constexpr float kFinalScale = 1.52f;

// The world slides right while the nestlings hop; the family picture zooms down to fill the screen.
void PanStage() {
  // Tests the latched stage, so in the tick in which Nestlings starts the pan nothing slides yet.
  if (TickStage != 2) return;
  VideoTimeCounter2 += 0.001;
  bool restart = false;
  if (VideoTimeCounter2 >= 1.0) {
    VideoTimeCounter2 = 0.0;
    VideoSceneStage = 3;
    restart = true;
  }
  const double v = VideoTimeCounter2;
  const float shift = PanAway();
  // Far layers move less: at v = 0.1 the background has gone 180.3, the clouds 240 and the
  // foreground 750 pixels.
  s(S_bg).WriteX(static_cast<float>(s(S_bg).FStartPos.x + 1202.0 * v * 1.5));
  for (int32_t i : {S_roof, S_cage_back, S_cage_front, S_alphalayer}) s(i).WriteX(s(i).FStartPos.x + shift);
  for (int32_t i = T_fallen_first; i <= T_fallen_last; ++i) PlaceX(i, t(i).FStartPos.x + shift);
  // Covers both cats with bodies and parts in one go, which is why their rigs end with stage 1.
  // The rigs run later in the tick and would pull the parts back to a fraction of the shift.
  for (int32_t i = T_c1body; i <= T_c2mouth2; ++i) PlaceX(i, t(i).FStartPos.x + shift);
  for (int32_t i : {S_cloud1, S_cloud2, S_cloud3})
    s(i).WriteX(static_cast<float>(s(i).FStartPos.x + 1600.0 * v * 1.5));
  // The final picture waits for about 300 ticks of panning.
  if (restart || v <= 0.3) return;
  TVideoSimpleObject& picture = s(S_final);
  picture.SetVisible(true);
  AddAlpha(picture, 1);
  // From the row's scale 3.0 the zoom ends after 98 ticks, while the fade at 1 per tick goes on to
  // tick 255.
  const float scale = std::max(kFinalScale, picture.ScaleX() - 0.0152f);
  picture.SetScaleX(scale);
  picture.SetScaleY(scale);
  // Half of the extra size is taken off on each axis, so the picture shrinks about its centre and
  // ends exactly on its row position.
  picture.WriteX(picture.FStartPos.x - static_cast<float>(picture.PatternWidth()) * (scale - kFinalScale) / 2.0f);
  picture.WriteY(picture.FStartPos.y - static_cast<float>(picture.PatternHeight()) * (scale - kFinalScale) / 2.0f);
}

// BossRig follows this rule, so the boss's foot is still where the last tick put it and his mouth
// answers one tick after the body. The frozen foot stands still, which lets the open picture fade
// out.
void Breathing() {
  Breathe(T_c2mouth2, T_c2mouth1, T_c2mouth1);
  Breathe(T_bmouth1, T_bmouth2, T_bfoot2);
}

void BossRig() {
  // No offset is needed as in scene 1: the boss is hidden before the world begins to slide.
  const TVideoTransformObject& body = t(T_bbody);
  for (const TBossRig& r : kBossRig) PlaceX(r.Part, t(r.Part).FStartPos.x + r.K * DispX(body, 3));
}

void Clouds() {
  s(S_cloud1).WriteX(s(S_cloud1).X() + 0.15f);
  s(S_cloud2).WriteX(s(S_cloud2).X() + 0.225f);
  s(S_cloud3).WriteX(s(S_cloud3).X() + 0.3f);
}

bool End() { return VideoTimeCounter > 100.0; }

// The order follows the chain of events: bird, boss, throw, flight, mouth, growth, fall, lid and
// nestlings, so a stage set by one rule is often taken up by the next in the same tick. Clouds
// stops after stage 1, when PanStage takes over the clouds.
constexpr std::array kRules{
    TVideoRule{.Fn = LatchStage},
    TVideoRule{.Fn = Bird2Rises},
    TVideoRule{.Fn = BossLooks},
    TVideoRule{.Fn = Throws},
    TVideoRule{.Fn = HamburgerFlight},
    TVideoRule{.Fn = OpenMouth},
    TVideoRule{.Fn = BossGrows},
    TVideoRule{.Fn = BossFalls},
    TVideoRule{.Fn = Lid},
    TVideoRule{.Fn = Nestlings},
    TVideoRule{.Fn = PanStage},
    RigX(T_n1beak, T_n1beak, T_n1body, 0.8f),
    RigX(T_n1wing1, T_n1wing2, T_n1body, 0.45f),
    RigX(T_n2beak, T_n2beak, T_n2body, 0.8f),
    RigX(T_n2wing1, T_n2wing2, T_n2body, 0.45f),
    RigX(T_c1bandage, T_c1bandage, T_c1body, 0.9f, 2, nullptr, 1),
    RigX(T_c1hand1, T_c1brow2, T_c1body, 0.8f, 2, nullptr, 1),
    RigX(T_c2hand1, T_c2mouth2, T_c2body, 0.8f, 2, nullptr, 1),
    TVideoRule{.Fn = Breathing},
    TVideoRule{.Fn = BossRig},
    TVideoRule{.StageMin = 0, .StageMax = 1, .Fn = Clouds},
};
}  // namespace d3

// The index is the scene number. Sound keeps the address of the catalogue index, so the value is
// looked up when it is used and not when this table is set up. The first scene opens without a
// fade; the last starts the scene change once the picture is black.
const std::array<TVideoSceneScript, kOutroSceneCount> kScenes{{
    {.Build = {"", a0::kRows}, .Sound = &sfx_outro_1, .Rules = a0::kRules, .OpeningFade = false,
     .EndCondition = a0::End},
    {.Build = {"", b1::kRows}, .Sound = &sfx_outro_2, .Rules = b1::kRules, .EndCondition = b1::End},
    {.Build = {"", c2::kRows}, .Sound = &sfx_outro_3, .Rules = c2::kRules, .EndCondition = c2::End},
    {.Build = {"", d3::kRows}, .Sound = &sfx_outro_4, .Rules = d3::kRules, .EndCondition = d3::End,
     .End = TVideoSceneEnd::ChangeAtBlack},
}};

}  // namespace

// A view of the static table above, so it stays valid for the whole run.
std::span<const TVideoSceneScript> OutroScenes() { return kScenes; }

// Has to be called before the outro is built, as the runtime finds the scenes through this
// registration.
void RegisterOutroScenes() { SetVideoScripts(kVideoOutro, OutroScenes()); }

}  // namespace orvane

#undef OUTRO_CAGED_NESTLINGS_AND_CATS
#undef OUTRO_BOSS_FACE
#undef OA
#undef O0
#undef O1
#undef O2
