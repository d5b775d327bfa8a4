// The intro's scenes. Every object is a row of a builder table; its index among the rows of its kind is
// the number the rules use, named in the enums beside each table and checked by static_assert.
#include "cutscenes/intro_scenes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/numbers.h"
#include "engine/shared_routines.h"
#include "shell/sound_service.h"

namespace orvane {

namespace {

using K = TVideoObjectKind;

// Builds a row for a transform object; fields not named here keep the struct's defaults. The flags
// parameter comes before the scale, so a row at scale 1 must also spell out its template and
// flags, as the two tree rows of scene 2 do with 25, 0, 1.0f.
constexpr TVideoObjectRow T(const char* part, float x, float y, int32_t z, int32_t tmpl = kVideoTemplateRigid,
                            uint8_t flags = 0, float scale = 1.5f) {
  return TVideoObjectRow{.Kind = K::Transform, .Part = part, .X = x, .Y = y, .Z = z, .Template = tmpl,
                         .Scale = scale, .Flags = flags};
}
// Same as T but for an object whose corners the scene's own code sets. There is no flags parameter
// here, so the fifth and sixth arguments are template and scale, and swapping T for M in a row
// with flags would shift the scale.
constexpr TVideoObjectRow M(const char* part, float x, float y, int32_t z, int32_t tmpl = kVideoTemplateRigid,
                            float scale = 1.5f) {
  return TVideoObjectRow{.Kind = K::ManualTransform, .Part = part, .X = x, .Y = y, .Z = z, .Template = tmpl,
                         .Scale = scale};
}
// Simple objects take no template. The horizontal speed sits between flags and scale, so a
// drifting cloud at scale 1 is written 0, 0.45f, 1.0f at the end of its row.
constexpr TVideoObjectRow S(const char* part, float x, float y, int32_t z, uint8_t flags = 0, float speedX = 0.0f,
                            float scale = 1.5f) {
  return TVideoObjectRow{.Kind = K::Simple, .Part = part, .X = x, .Y = y, .Z = z, .Scale = scale, .Flags = flags,
                         .SpeedX = speedX};
}

// Counts the rows that get a number in one of the two index spaces. With transform true it counts
// both transform kinds, with false the simple and animated ones. Particle rows are left out of
// both, so the smoke emitter of scene 1 needs no enum entry and does not shift any index.
template <size_t N>
constexpr size_t CountKind(const std::array<TVideoObjectRow, N>& rows, bool transform) {
  size_t n = 0;
  for (const TVideoObjectRow& row : rows)
    if ((row.Kind == K::Transform || row.Kind == K::ManualTransform) == transform && row.Kind != K::Particle) ++n;
  return n;
}

// Short access by the enum numbers. Numbers run on across the groups a scene adds later, so those
// groups have to be added in the order of the enum, and a later group's numbers may only be used
// once it has been added.
TVideoTransformObject& t(int32_t i) { return VT(i); }
TVideoSimpleObject& s(int32_t i) { return VS(i); }

// Step approach: value moves by step while it lies beyond the limit in the step's direction.
float Approach(float value, float step, float limit) {
  // There is no clamp to the limit, so the last step can pass it by less than one step. Moving by
  // -22.5 from 745.5 towards 576 gives 588 after seven steps and 565.5 after eight, then stays
  // there. Callers therefore test with <= or >= and not for equality.
  if (step < 0.0f ? value > limit : value < limit) return value + step;
  return value;
}

// Both ends are included, and the range covers whatever the enum puts between them. A new part
// inserted inside a bird or cat is hidden along with it; one appended elsewhere is not.
void Hide(int32_t first, int32_t last) {
  for (int32_t i = first; i <= last; ++i) t(i).SetVisible(false);
}
void SetManual(int32_t first, int32_t last, bool manual) {
  for (int32_t i = first; i <= last; ++i) t(i).SetManualCalculate(manual);
}
void AttachTo(int32_t part, const TSprite& body, float dx, float dy) {
  PlaceVideoObject(t(part), body.X() + dx, body.Y() + dy);
}
// The unwobbled right and bottom edges of a transform object.
float RightEdge(const TVideoTransformObject& o) { return o.X() + static_cast<float>(o.PatternWidth()) * o.ScaleX(); }
float BottomEdge(const TVideoTransformObject& o) {
  return o.Y() + static_cast<float>(o.PatternHeight()) * o.ScaleY();
}

// Points a and c are the ends of a quadratic Bezier and b is its control point, which pulls the
// path without lying on it. For (1440, 321), (1072.5, 505.5), (775.5, 328.5) the middle of the
// flight is a quarter of a plus half of b plus a quarter of c, about (1090, 415).
void StartCurve(TVideoSimpleObject& cat, TPoint2 a, TPoint2 b, TPoint2 c) {
  cat.FStart = a;
  cat.FCenter = b;
  cat.FTarget = c;
  cat.FMoveTime = 0.0f;
  // The first heading of a curve is taken from its own start, not from wherever the cat stood.
  cat.FOffSet = a;
}

// One step of a curve flight; true in the tick the curve ends. The heading constants follow the picture.
struct TCatAngles {
  const char* Picture;
  double A, B;
};
// The two angles go to VideoCurveAngle for the picture the cat shows at that moment. A cat whose
// picture has no entry still moves along its curve but keeps its old angle, so a new wire picture
// needs a row here.
constexpr std::array<TCatAngles, 8> kCatAngles{{{"scene_2_catonwire1.image", 120, 40},
                                                {"scene_2_catonwire2.image", 60, 160},
                                                {"scene_2_catonwire3.image", 120, 40},
                                                {"scene_2_catonwire4.image", 60, 185},
                                                {"scene_2_catonwire5.image", 60, 260},
                                                {"scene_2_catonwire6.image", 120, 60},
                                                {"scene_2_catonwire7.image", 60, 300},
                                                {"scene_2_catonwire8.image", 120, 60}}};
bool PictureIs(const TSprite& sprite, std::string_view name) {
  const std::string& n = sprite.ImageName();
  // The size test must come first, because this form of std::equal reads as many characters from
  // name as n holds. Setting bit 0x20 folds ASCII letters to one case; digits and the dot already
  // carry that bit and stay unchanged.
  return n.size() == name.size() &&
         std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) { return (a | 0x20) == (b | 0x20); });
}
// The previous point is passed by value since FOffSet is overwritten before the function returns.
// yOffset shifts only the drawn position, so a camera pan does not disturb the heading. A finished
// curve keeps returning true on later calls, so callers check the picture or hide the cat before
// acting on the result.
bool CurveStep(TVideoSimpleObject& cat, float step, TPoint2 previous, float yOffset) {
  // Clamping to 1 makes the last point exactly the target. A step of 0.005 takes about 200 ticks,
  // 0.009 takes 112.
  if (cat.FMoveTime < 1.0f) cat.FMoveTime = std::min(1.0f, cat.FMoveTime + step);
  const TPoint2 point = QuadBezierPoint(cat.FStart, cat.FCenter, cat.FTarget, cat.FMoveTime);
  for (const TCatAngles& angles : kCatAngles)
    if (PictureIs(cat, angles.Picture)) cat.SetAngle(VideoCurveAngle(point, previous, angles.A, angles.B, cat.Angle()));
  cat.FOffSet = point;
  cat.WriteX(point.x);
  cat.WriteY(point.y + yOffset);
  return cat.FMoveTime >= 1.0f;
}

// A part that sits at its body plus a fixed offset each tick.
struct TFace {
  int32_t Part;
  float DX, DY;
};
void FollowFace(std::span<const TFace> face, const TSprite& body) {
  for (const TFace& f : face) AttachTo(f.Part, body, f.DX, f.DY);
}

// ===================================================================== Scene 0: village and logo

namespace i0 {
enum : int32_t { T_sky, T_land1, T_land2, T_house, T_land4, T_trees1, T_trees2, T_logo, T_count };
enum : int32_t { S_cloud1, S_cloud2, S_cloud3, S_cloud4, S_count };
// The scenery layers are manual because Zoom writes their corners itself each tick. The part names
// are complete here, since this scene is built with an empty prefix. The clouds drift at four
// different speeds, from 0.45 down to 0.225.
constexpr std::array kRows{
    M("scene_A_sky", 0, 0, -100, 1, 1.0f),        M("scene_A_landscape1", -1, 598, 0, 1, 1.0f),
    M("scene_A_landscape2", 724, 280, -2, 1, 1.0f), M("scene_A_house", -1, 103, -3, 1, 1.0f),
    M("scene_A_landscape4", -1, 490, -5, 1, 1.0f),  M("scene_A_Trees1", -1, -1, -1, 1, 1.0f),
    M("scene_A_Trees2", 1618, -1, -1, 1, 1.0f),     M("MM_MainMenu_Logotip", 580, 265, 1, 0, 1.0f),
    S("scene_A_Cloud1", 390, 28, -99, 0, 0.45f, 1.0f),   S("scene_A_Cloud2", 1063, -40, -98, 0, 0.375f, 1.0f),
    S("scene_A_Cloud3", 1332, 210, -97, 0, 0.3f, 1.0f),  S("scene_A_Cloud4", 1582, 87, -96, 0, 0.225f, 1.0f),
};
static_assert(CountKind(kRows, true) == T_count && CountKind(kRows, false) == S_count);

// The camera push: each layer's rectangle grows outwards at its own rate.
struct TZoom {
  int32_t Object;
  float Step;
  // Growth per unit of the object's counter: A moves the two top corners apart, B lifts the top
  // edge, D moves the two bottom corners apart and E lowers the bottom edge. D larger than A makes
  // the layer spread more at the bottom than at the top.
  float A, B, D, E;
  float DX;
};
// For the sky, a counter grown by 0.03 a tick from 0 reaches 3 after 100 ticks: top corners 6
// outwards and 3 up, bottom corners 12 outwards and 6 down. DX also slides the left landscape and
// trees to the left and the right ones to the right, so the view opens in the middle.
constexpr std::array<TZoom, 7> kZooms{{{T_sky, 0.03f, 2, 1, 4, 2, 0.0f},
                                       {T_land1, 0.09f, 2, 1, 4, 2, -0.45f},
                                       {T_land2, 0.09f, 2, 1, 4, 2, 0.45f},
                                       {T_house, 0.12f, 1, 1, 1, 1, 0.0f},
                                       {T_land4, 0.09f, 1, 1, 2, 2, 0.0f},
                                       {T_trees1, 0.3f, 1, 1, 1, 1, -0.45f},
                                       {T_trees2, 0.21f, 1, 1, 1, 1, 0.45f}}};
// The counter falls by 0.1 a tick, so the logo stands for about 100 ticks. From alpha 255 the fade
// by 3 then takes 85 more.
constexpr float kLogoHold = 10.0f;
constexpr int32_t kLogoFadeStep = 3;

void Prepare() { t(T_logo).FMotionCounter = kLogoHold; }

void Zoom() {
  for (const TZoom& z : kZooms) {
    TVideoTransformObject& o = t(z.Object);
    o.FMotionCounter += z.Step;
    if (z.DX != 0.0f) o.WriteX(o.X() + z.DX);
    o.Calculate4Coords();
    // The counter is the total growth, and it is applied to the plain rectangle from position and
    // scale, not to last tick's corners. Adding it to the corners already stretched would make the
    // zoom accelerate.
    const float c = o.FMotionCounter;
    const float r = RightEdge(o), b = BottomEdge(o);
    SetVideoCorners(o, o.X() - z.A * c, o.Y() - z.B * c, r + z.A * c, o.Y() - z.B * c, r + z.D * c, b + z.E * c,
                    o.X() - z.D * c, b + z.E * c);
  }
}

void Logo() {
  TVideoTransformObject& logo = t(T_logo);
  if (!logo.Visible()) return;
  logo.Calculate4Coords();
  logo.FMotionCounter -= 0.1f;
  if (logo.FMotionCounter > 0.0f) return;
  logo.WriteAlpha(logo.Alpha() - kLogoFadeStep);
  // The fade can step below zero when the alpha is not a multiple of 3, so it is pinned to 0.
  // Hiding the logo also stops this rule through the visibility test at its top.
  if (logo.Alpha() <= 0) {
    logo.WriteAlpha(0);
    logo.SetVisible(false);
  }
}

bool End() { return VideoTimeCounter > 20.0; }

constexpr std::array kRules{TVideoRule{.Fn = Logo}, TVideoRule{.Fn = Zoom}};
}  // namespace i0

// ===================================================================== Scene 1: the birds at home

namespace i1 {
// Rules and helpers address runs of these numbers, for example T_b2beak1 to T_b2hat or T_n2body to
// T_n2wing2. Keep the parts of one bird together and in this order, or a rule will drag along a
// part of another one.
enum : int32_t {
  T_branch,
  T_b1body, T_b1foot, T_b1wing1, T_b1wing2, T_b1beak, T_b1paper1, T_b1paper2, T_b1eye1, T_b1eye2, T_b1brow1,
  T_b1brow2, T_b1pupil1, T_b1pupil2,
  T_b2body, T_b2foot1, T_b2foot2, T_b2beak1, T_b2beak2, T_b2pipe, T_b2wing, T_b2hat,
  T_b3body, T_b3wing1, T_b3wing2, T_b3wing3, T_b3beak, T_b3worm, T_b3eye1, T_b3eye2, T_b3pupil1, T_b3pupil2,
  T_b3brow1, T_b3brow2,
  T_n1body, T_n1beak, T_n1wing1, T_n1wing2, T_n2body, T_n2beak, T_n2wing1, T_n2wing2,
  T_count
};
enum : int32_t { S_front, S_sky, S_cloud1, S_cloud2, S_count };
// Simple and transform rows may be mixed freely, since each kind is counted on its own; only the
// order within a kind has to match its enum. The part names get the prefix scene_0_ from the scene
// table.
constexpr std::array kRows{
    S("front", 0, 0, 0), S("sky", 0, 0, -50), S("cloud_1", -150, -7, -44, 0, 0.45f),
    S("cloud_2", 1083, 295, -45, 0, 0.225f),
    T("branch", 1404, 363, 1, 2),
    T("bird1_body", 63, 259, 10, 3), T("bird1_foot", 288, 607, 15, 4), T("bird1_wing1", 205, 511, 13, 4),
    T("bird1_wing2", 376, 483, 7, 4), T("bird1_beak", 352, 439, 15, 4), T("bird1_newspaper1", 327, 513, 12, 4),
    T("bird1_newspaper2", 391, 438, 8, 4), T("eye_1", 315, 394, 20, 4), T("eye_2", 388, 390, 20, 4),
    T("brow_1", 313, 388, 25, 4), T("brow_2", 385, 336, 24, 4), T("pupil_1", 358, 436, 21, 4),
    T("pupil_2", 406, 433, 21, 4),
    T("bird2_body", 1294, 634, 10, 5), T("bird2_foot1", 1396, 942, 10, 6), T("bird2_foot2", 1609, 948, 10, 7),
    T("bird2_beak1", 1437, 729, 15, 8), T("bird2_beak2", 1446, 771, 13, 9), T("bird2_pipe", 1483, 789, 14, 10),
    T("bird2_wing", 1287, 813, 11, 8), T("bird2_Hat", 1332, 571, 11, 11),
    T("bird3_body", 817.5, 16.5, -15, 12), T("bird3_wing1", 975, 36, -20, 13), T("bird3_wing2", 1059, 30, -10, 14),
    T("bird3_wing3", 720, 202.5, -20, 15), T("bird3_beak", 943.5, 193.5, -14),
    T("bird3_worm", 1084.5, 123, -11, 16), T("bird3_eye1", 880.5, 138, -14), T("bird3_eye2", 931.5, 114, -14),
    T("bird3_pupil1", 927, 174, -13), T("bird3_pupil2", 972, 154.5, -13), T("bird3_brow1", 867, 117, -14),
    T("bird3_brow2", 936, 103.5, -14),
    T("nestling1_body", 1005, 219, -5, 17), T("nestling1_beak", 1039.5, 196.5, -4, 18),
    T("nestling1_wing1", 963, 325.5, -6, 19), T("nestling1_wing2", 1068, 334.5, -6, 20),
    T("nestling2_body", 1207.5, 217.5, -5, 21), T("nestling2_beak", 1146, 187.5, -4, 22),
    T("nestling2_wing1", 1203, 330, -6, 23), T("nestling2_wing2", 1299, 252, -6, 24),
    TVideoObjectRow{.Kind = K::Particle, .Part = "video_intro_scene_1_smoke.xml", .X = 1624.5f, .Y = 849.0f,
                    .Z = 13, .Prewarm = 250},
};
static_assert(CountKind(kRows, true) == T_count && CountKind(kRows, false) == S_count);

constexpr float kLean = 9.0f;  // nestling 2's stretch per tick towards the worm

// The pupils swing 4.5 to each side of their start position, one full swing in about 180 ticks. X
// is worked out from FStartPos each time, so rounding does not make them wander.
void ReadingPupils() {
  for (int32_t i : {T_b1pupil1, T_b1pupil2}) {
    TVideoTransformObject& p = t(i);
    p.FMotionCounter += 0.035f;
    p.WriteX(p.FStartPos.x + std::sin(p.FMotionCounter) * 3.0f * 1.5f);
  }
}

// Pupils and brows follow the body with the factor 0.6, the same as the eyes in their Rig rule, so
// the face holds together. On top of that the pupils sway sideways by 0.75 and the brows move up
// and down by 1.75, one cycle in about 42 ticks.
void Bird3Face() {
  const TVideoTransformObject& body = t(T_b3body);
  for (int32_t i : {T_b3pupil1, T_b3pupil2}) {
    TVideoTransformObject& p = t(i);
    p.FMotionCounter += 0.15f;
    PlaceVideoObject(p, p.FStartPos.x + 0.6f * DispX(body, 2) + std::sin(p.FMotionCounter) * 0.75f,
                     p.FStartPos.y + 0.6f * DispY(body, 2));
  }
  for (int32_t i : {T_b3brow1, T_b3brow2}) {
    TVideoTransformObject& p = t(i);
    p.FMotionCounter += 0.15f;
    PlaceVideoObject(p, p.FStartPos.x + 0.6f * DispX(body, 2),
                     p.FStartPos.y + 0.6f * DispY(body, 2) + std::sin(p.FMotionCounter) * 1.75f);
  }
}

// The nestling goes to manual before the stage changes, so that its corners are left to
// MoveLeanCorners. The clock restarts at 0: the phases in Stage1 and the 5.0 in End count from
// here, not from the start of the scene.
void Stage0() {
  if (VideoTimeCounter <= 8.0) return;
  SetManual(T_n2body, T_n2wing2, true);
  VideoTimeCounter = 0.0;
  VideoSceneStage = 1;
}

// Moves the left edge, corners 1 and 4, by the same amount in X and Y while the right edge stays,
// so the body stretches instead of moving. The shift adds up tick after tick, unlike the motions
// built from FStartPos.
void MoveLeanCorners(float d) {
  TVideoTransformObject& n = t(T_n2body);
  n.SetX1(n.X1() + d);
  n.SetY1(n.Y1() + d);
  n.SetX4(n.X4() + d);
  n.SetY4(n.Y4() + d);
}

// Plays the worm's end in three phases of 1.0 each on the restarted clock: lean out, lean back,
// return to automatic movement. Bird3Face writes the same pupils, so this rule has to stay after
// it in the table for the fixed gaze to win.
void Stage1() {
  for (int32_t i : {T_b3pupil1, T_b3pupil2}) {
    TVideoTransformObject& p = t(i);
    p.WriteX(p.FStartPos.x + 1.0f);
    p.WriteY(p.FStartPos.y + 1.0f);
    p.Calculate4Coords();
  }
  TVideoTransformObject& beak = t(T_n2beak);
  const TVideoTransformObject& body = t(T_n2body);
  // This carries on the beak's Rig rule of stage 0 by hand, with the same factor 0.7. That rule
  // stops at stage 0, so without these lines the beak would stay behind while the body stretches.
  beak.WriteX(beak.FStartPos.x + 0.7f * DispX(body, 1));
  beak.WriteY(beak.FStartPos.y + 0.7f * DispY(body, 1));
  beak.Calculate4Coords();
  if (VideoTimeCounter < 1.0) {
    MoveLeanCorners(-kLean);
  } else if (VideoTimeCounter < 2.0) {
    // The turning point of the lean: bird 3 is frozen from body to brows, the nestling's beak
    // changes picture and the worm disappears. These calls repeat every tick of the phase and give
    // the same result each time.
    SetManual(T_b3body, T_b3brow2, true);
    MoveLeanCorners(kLean);
    beak.WriteImageName("scene_0_nestling2_beak2.image");
    t(T_b3worm).SetVisible(false);
  } else if (VideoTimeCounter < 3.0) {
    SetManual(T_n2body, T_n2wing2, false);
  }
}

bool End() { return VideoSceneStage == 1 && VideoTimeCounter > 5.0; }

// The order carries the movement outwards: body to wing 1, wing 1 to wing 2, wing 2 to the worm.
// Moving the worm's rules above those of wing 2 would make it follow an older position. The rules
// that end at stage 0 give way to Stage1, which hides the worm and drives nestling 2's beak
// itself.
constexpr std::array kRules{
    TVideoRule{.Fn = ReadingPupils},
    TVideoRule{.Kind = TVideoRuleKind::Rig, .First = T_b2beak1, .Last = T_b2hat, .Body = T_b2body, .Axes = kAxisY, .K = 0.4f},
    TVideoRule{.Kind = TVideoRuleKind::Rig, .First = T_b3wing1, .Last = T_b3beak, .Body = T_b3body, .Axes = kAxisX, .K = 0.4f},
    TVideoRule{.Kind = TVideoRuleKind::Rig, .First = T_b3beak, .Last = T_b3beak, .Body = T_b3body, .Axes = kAxisY, .K = 0.4f},
    TVideoRule{.Kind = TVideoRuleKind::Rig, .First = T_b3eye1, .Last = T_b3eye2, .Body = T_b3body, .K = 0.6f},
    TVideoRule{.Fn = Bird3Face},
    TVideoRule{.Kind = TVideoRuleKind::Rig, .First = T_b3wing2, .Last = T_b3wing2, .Body = T_b3wing1, .Axes = kAxisY, .K = 0.6f},
    TVideoRule{.Kind = TVideoRuleKind::Rig, .StageMax = 0, .First = T_b3worm, .Last = T_b3worm, .Body = T_b3wing2, .Corner = 3, .Axes = kAxisX, .K = 0.9f},
    TVideoRule{.Kind = TVideoRuleKind::Rig, .StageMax = 0, .First = T_b3worm, .Last = T_b3worm, .Body = T_b3wing2, .Corner = 3, .Axes = kAxisY, .K = 0.8f},
    TVideoRule{.Kind = TVideoRuleKind::Rig, .StageMax = 0, .First = T_n2beak, .Last = T_n2beak, .Body = T_n2body, .K = 0.7f},
    TVideoRule{.Kind = TVideoRuleKind::Rig, .First = T_n1beak, .Last = T_n1beak, .Body = T_n1body, .K = 0.7f},
    TVideoRule{.StageMax = 0, .Fn = Stage0},
    TVideoRule{.StageMin = 1, .StageMax = 1, .Fn = Stage1},
};
}  // namespace i1

// ===================================================================== Scene 2: night falls

namespace i2 {
enum : int32_t { T_trees1, T_trees2, T_night1, T_night2, T_count };
enum : int32_t {
  S_land1, S_land2, S_house, S_houseDay, S_sky, S_cloud1, S_cloud2, S_cloud3, S_cloud4, S_evening,
  S_night, S_nightHouse, S_smoke, S_stars, S_moon, S_count
};
// The layers are stacked so that each fade uncovers the next. The day sky and clouds lie at -100
// to -96, the evening picture at -101, and the night house and sky added later at -102 and -110.
// Fading the front layer out is enough to show the one behind.
constexpr std::array kRows{
    T("scene_A_Trees1", -10.5, -37.5, -1, 25, 0, 1.0f), T("scene_A_Trees2", 1627.5, -28.5, -1, 26, 0, 1.0f),
    S("scene_A_landscape1", -1.5, 598.5, 0, kRowHidden, 0, 1.0f),
    S("scene_A_landscape2", 724.5, 280.5, -2, kRowHidden, 0, 1.0f),
    S("scene_A_house", -1.5, 103.5, -3, kRowHidden, 0, 1.0f),
    S("scene_1_house_day", -1.5, 103.5, -5), S("scene_A_sky", 0, 0, -100, 0, 0, 1.0f),
    S("scene_A_Cloud1", 390, 28.5, -99, 0, 0.45f, 1.0f), S("scene_A_Cloud2", 1063.5, -40.5, -98, 0, 0.375f, 1.0f),
    S("scene_A_Cloud3", 1332, 210, -97, 0, 0.3f, 1.0f), S("scene_A_Cloud4", 1582.5, 87, -96, 0, 0.225f, 1.0f),
    S("scene_1_sky_1", 0, 0, -101),
};
// Added by Stage0 once the day sky is gone. These rows continue the numbering of kRows, as
// S_night, S_nightHouse, T_night1 and T_night2, so they must be added before kSkyRows.
constexpr std::array kNightRows{
    S("sky_2", 0, 0, -110), S("house", -1.5, 156, -102), T("Trees1", -10.5, -37.5, -2, 25),
    T("Trees2", 1627.5, -28.5, -2, 26),
};
constexpr std::array kSkyRows{
    S("smoke", 4.5, 825, -108, kRowAlpha0), S("stars", 270, 9, -107, kRowAlpha0), S("moon", 1398, 49.5, -106, kRowAlpha0),
};
static_assert(CountKind(kRows, true) + CountKind(kNightRows, true) == T_count);
static_assert(CountKind(kRows, false) + CountKind(kNightRows, false) + CountKind(kSkyRows, false) == S_count);

// In this scene the second counter is not a clock but the alpha of whatever is fading out, so it
// starts at 255.
void Prepare() { VideoTimeCounter2 = 255.0; }

void Stage0() {
  // From 255 the day sky takes 85 ticks to fade. The counter is then loaded with 255 again,
  // because Stages12 uses it for the next fade.
  VideoTimeCounter2 = std::max(0.0, VideoTimeCounter2 - 3.0);
  for (int32_t i = S_sky; i <= S_cloud4; ++i) SetVideoAlpha(s(i), VideoTimeCounter2);
  if (VideoTimeCounter2 > 0.0) return;
  VideoTimeCounter2 = 255.0;
  for (int32_t i = S_sky; i <= S_cloud4; ++i) s(i).SetVisible(false);
  AddVideoGroup({"scene_1_", kNightRows});
  SetVideoAlpha(t(T_night1), VideoTimeCounter2);
  SetVideoAlpha(t(T_night2), VideoTimeCounter2);
  VideoSceneStage = 1;
}

// Cross-fades evening into night over 170 ticks. The day layers get alpha v and the night trees
// the rest: at v = 150 the old trees are at 150 and the new ones at 105. The reference writes
// straight to VideoTimeCounter2, so the value carries over to the next tick.
void Stages12() {
  double& v = VideoTimeCounter2;
  v = std::max(0.0, v - 1.5);
  for (TSpriteEx* o : {static_cast<TSpriteEx*>(&s(S_evening)), static_cast<TSpriteEx*>(&s(S_houseDay)),
                       static_cast<TSpriteEx*>(&t(T_trees1)), static_cast<TSpriteEx*>(&t(T_trees2))})
    SetVideoAlpha(*o, v);
  SetVideoAlpha(t(T_night1), 255 - RoundEven(v));
  SetVideoAlpha(t(T_night2), 255 - RoundEven(v));
  // Smoke, stars and moon belong to the second half of the fade. Because v is at most 127 from
  // here on, 255 minus twice v stays positive. They are added at v = 126 and first shown at 124.5
  // with alpha 6, reaching 255 when v is 0.
  if (v > 127.0) return;
  if (VideoSceneStage == 1) {
    AddVideoGroup({"scene_1_", kSkyRows});
    VideoSceneStage = 2;
    return;
  }
  s(S_smoke).WriteY(static_cast<float>(288.0 + v));
  for (int32_t i = S_smoke; i <= S_moon; ++i) SetVideoAlpha(s(i), 255 - RoundEven(v * 2.0));
  TVideoSimpleObject& moon = s(S_moon);
  // The moon travels an arc with radius 300. Its first position is about 157 right of and 249
  // below its start position; at v = 0 it rests about 125 to the left at the start height. The
  // angle comes from v, so the arc ends with the fade.
  moon.WriteX(static_cast<float>(moon.FStartPos.x + std::cos(2.0 - v / 127.0) * 200.0 * 1.5));
  moon.WriteY(static_cast<float>(moon.FStartPos.y + std::sin(v / 127.0) * 200.0 * 1.5));
  if (v <= 0.0) VideoSceneStage = 3;
}

bool End() { return VideoSceneStage == 3 && VideoTimeCounter > 30.0; }

constexpr std::array kRules{TVideoRule{.StageMax = 0, .Fn = Stage0},
                            TVideoRule{.StageMin = 1, .StageMax = 2, .Fn = Stages12}};
}  // namespace i2

// ===================================================================== Scene 3: the cats

namespace i3 {
enum : int32_t {
  S_sky, S_stars, S_moon, S_smoke, S_roof, S_land1, S_land2, S_land3, S_land4, S_b1brow1, S_b1brow2, S_cat1,
  S_cat2, S_count
};
// Parts are addressed in runs here too: T_b1body to T_b1wing1 in Stage0 and whole cats in Hide.
// The c1 and c2 entries come from groups added by WireCats, and cat 1's rows have to go in first.
enum : int32_t {
  T_b1body, T_b1beak, T_b1wing1, T_b1wing2, T_b1foot1, T_b1foot2,
  T_b2body, T_b2beak1, T_b2foot1, T_b2foot2, T_b2wing1, T_b2wing2,
  T_b3body, T_b3beak, T_b3brow1, T_b3brow2, T_b3wing,
  T_n1body, T_pillow1, T_n2body, T_n2beak1, T_pillow2, T_blanket, T_n2beak2, T_b2beak2,
  T_c1body, T_c1hand, T_c1eye1, T_c1eye2, T_c1pupil1, T_c1pupil2, T_c1brow1, T_c1brow2, T_c1nose, T_c1bandage,
  T_c2body, T_c2hand1, T_c2paw, T_c2nose, T_c2mouth, T_c2eye1, T_c2eye2, T_c2pupil1, T_c2pupil2, T_c2brow1,
  T_c2brow2,
  T_count
};
// A cat on the wire is an animated object but counts among the simple ones, so it is reached
// through s(). Cat 1 uses the pictures 1, 2, 5 and 6 in turn, cat 2 the pictures 3, 4, 7 and 8.
constexpr TVideoObjectRow Cat(const char* part, float x, float y, float speed) {
  return TVideoObjectRow{.Kind = K::Animated, .Part = part, .X = x, .Y = y, .Z = -54, .Flags = kRowRotated,
                         .AnimCount = 16, .AnimSpeed = speed};
}
constexpr std::array kRows{
    S("sky", 0, 0, -100), S("stars", 33, 22.5, -97), S("moon", 1488, 75, -98), S("smoke", -1.5, 145.5, -99),
    S("roof", 105, 597, 0), S("landscape1", 565.5, 199.5, -50), S("landscape2", -1.5, 301.5, -51),
    S("landscape3", 753, 405, -52), S("landscape4", -1.5, 256.5, -55), S("bird1_brow1", 1554, 685.5, 22),
    S("bird1_brow2", 1576.5, 780, 22), Cat("catonwire1", 1434, 316.5, 0.75f), Cat("catonwire3", 1500, 292.5, 0.8f),
    T("bird1_body", 1254, 612, 20, 27), T("bird1_beak1", 1489.5, 765, 21, 28), T("bird1_wing1", 1329, 607.5, 21, 28),
    T("bird1_wing2", 1372.5, 1242, 19), T("bird1_foot1", 1264.5, 1158, 19), T("bird1_foot2", 1240.5, 984, 19),
    T("bird2_body", 829.5, 777, 20, 29), T("bird2_beak1", 979.5, 709.5, 18), T("bird2_foot1", 808.5, 936, 21, 30),
    T("bird2_foot2", 999, 960, 21, 31), T("bird2_wing1", 765, 912, 19), T("bird2_wing2", 1074, 873, 19),
    T("bird3_body", 171, 271.5, 20, 34), T("bird3_beak2", 399, 114, 21), T("bird3_brow1", 309, 303, 21),
    T("bird3_brow2", 379.5, 288, 21), T("bird3_wing", 208.5, 496.5, 30, 35),
    T("nestling1_body", 342, 531, 25, 36), T("pillow1", 288, 687, 27, 37), T("nestling2_body", 471, 504, 25, 38),
    T("nestling2_beak1", 468, 483, 26), T("pillow2", 526.5, 565.5, 23, 39), T("blanked", 444, 631.5, 28, 40),
    T("nestling2_beak2", 468, 483, 27, kVideoTemplateRigid, kRowAlpha0),
    T("bird2_beak2", 979.5, 709.5, 19, kVideoTemplateRigid, kRowAlpha0),
};
constexpr std::array kCat1Rows{
    T("body", 300, 1045.5, -10), M("hand1", 391.5, 1324.5, -10), T("eye1", 357, 1165.5, -9),
    T("eye2", 429, 1117.5, -9), T("pupil1", 382.5, 1170, -8), T("pupil2", 439.5, 1128, -8),
    // The brow's own build position is not given; body + its face offset is where it first shows.
    T("brow1", 342, 1156.5, -7), T("brow2", 450, 1050, -7), T("nose", 450, 1050, -6),
    T("bandage", 450, 1050, -5, 41),
};
// The depths from -11 to -7 put the cat behind the roof at 0, so it can rise from behind it.
// T_c2paw is the row hand2; it starts automatic and becomes manual only for the reach.
constexpr std::array kCat2Rows{
    T("body", 334.5, 816, -10), T("hand1", 397.5, 1111.5, -10), T("hand2", 307.5, 744, -11, 42),
    T("nose", 474, 949.5, -9), T("mouth", 448.5, 994.5, -9, 43), T("eye1", 510, 957, -8), T("eye2", 450, 918, -8),
    T("pupil1", 517.5, 972, -7), T("pupil2", 460.5, 927, -7), T("brow1", 480, 894, -7, 44),
    T("brow2", 544.5, 939, -7, 45),
};
static_assert(CountKind(kRows, false) == S_count);
static_assert(CountKind(kRows, true) + kCat1Rows.size() + kCat2Rows.size() == T_count);

// The hand is not in this list because it first holds the roof while the body climbs, and joins
// the body later. Eyes, brows and the rest sit at fixed offsets: with the body at (0, 745.5), eye
// 1 is at (57, 865.5).
constexpr std::array<TFace, 8> kCat1Face{{{T_c1eye1, 57, 120}, {T_c1eye2, 129, 72}, {T_c1pupil1, 82.5, 124.5},
                                          {T_c1pupil2, 139.5, 82.5}, {T_c1brow1, 42, 111}, {T_c1brow2, 123, 51},
                                          {T_c1nose, 117, 115.5}, {T_c1bandage, 21, 57}}};
constexpr std::array<TFace, 9> kCat2Face{{{T_c2paw, -27, -72}, {T_c2nose, 139.5, 133.5}, {T_c2mouth, 114, 178.5},
                                          {T_c2eye1, 175.5, 144}, {T_c2eye2, 115.5, 102}, {T_c2pupil1, 183, 156},
                                          {T_c2pupil2, 126, 111}, {T_c2brow1, 145.5, 78}, {T_c2brow2, 210, 123}}};
constexpr TPoint2 kCat1Hand{70.5f, 46.5f};
// Nestling 1 hangs on the hand's position, nestling 2 on the paw's stretched corner 1, so the two
// offsets are measured from different points.
constexpr TPoint2 kNestling1OnHand{31.5f, -43.5f};
constexpr TPoint2 kNestling2OnPaw{-75.0f, -63.0f};

void Prepare() {
  VideoTimeCounter2 = 0.0;
  VideoTimeCounter3 = 1.0;
  StartCurve(s(S_cat1), {1440, 321}, {1072.5, 505.5}, {775.5, 328.5});
  StartCurve(s(S_cat2), {1500, 291}, {1072.5, 499.5}, {775.5, 322.5});
  // The overlay clears from the first tick of stage 1, after the one set-up tick of stage 0.
  VideoOpeningFade = false;
}

// Sets the lowered camera position for the first picture and starts the pan at its fastest. The
// roof's drop of 150 equals the pan that World computes while VideoTimeCounter3 is 1. The loop
// relies on the roof and the four landscapes being consecutive numbers.
void Stage0() {
  constexpr std::array<float, 5> kDrop{150, 75, 60, 45, 30};
  for (int32_t i = 0; i < 5; ++i) s(S_roof + i).WriteY(s(S_roof + i).FStartPos.y + kDrop[static_cast<size_t>(i)]);
  for (int32_t i = T_b1body; i <= T_b1wing1; ++i) t(i).WriteY(t(i).FStartPos.y + 150.0f);
  VideoMotionFactor = 0.7f;
  VideoSceneStage = 1;
  VideoOpeningFade = true;
}

void World() {
  if (VideoMotionFactor > 0.255f) VideoMotionFactor -= 0.005f;
  const double v1 = (VideoTimeCounter2 += 0.01);
  // The pan runs from 1 to 0 and slows down with the motion factor: about 0.0147 a tick at first,
  // about 0.0054 once the factor has sunk to its floor. At 0.5 the roof is 75 below its final
  // place. The clamp keeps it from overshooting.
  if (VideoTimeCounter3 > 0.0) VideoTimeCounter3 = std::max(0.0, VideoTimeCounter3 - 0.021 * VideoMotionFactor);
  const float p = static_cast<float>(100.0 * VideoTimeCounter3 * 1.5);
  SetVideoAlpha(s(S_stars), std::sin(v1 * 100.0) * 30.0 + 225.0);
  s(S_moon).WriteY(static_cast<float>(s(S_moon).FStartPos.y + std::sin(v1) * 5.0 * 1.5));
  s(S_smoke).WriteY(static_cast<float>(s(S_smoke).FStartPos.y + std::sin(v1 * 0.5) * 10.0 * 1.5));
  SetVideoAlpha(s(S_smoke), std::sin(v1 * 10.0) * 30.0 + 225.0);
  s(S_roof).WriteY(s(S_roof).FStartPos.y + p);

  // Bird 1 snores: the beak swaps with the direction of the breath.
  TVideoTransformObject& b1 = t(T_b1body);
  // The pan is taken out of the displacement because y0 below already contains it; otherwise each
  // part would get it twice. What is left is the breathing, which every part takes over with its
  // own factor, 0.86 for a wing but only 0.1 for a foot.
  float dy = DispY(b1, 2) - p;
  b1.WriteY(b1.FStartPos.y + p);
  const float y0 = b1.Y();
  TVideoTransformObject& beak = t(T_b1beak);
  const float target = y0 + 168.0f + 0.8f * dy;
  // The direction is read by comparing the new height with the one still stored in the beak, so
  // the picture must be chosen before WriteY. Moving up or standing still shows beak2, moving down
  // beak1.
  beak.WriteImageName(target <= beak.Y() ? "scene_2_bird1_beak2.image" : "scene_2_bird1_beak1.image");
  beak.WriteY(target);
  t(T_b1wing1).WriteY(y0 + 10.5f + 0.86f * dy);
  t(T_b1wing2).WriteY(y0 + 322.5f + 0.15f * dy);
  t(T_b1foot1).WriteY(y0 + 280.5f + 0.1f * dy);
  t(T_b1foot2).WriteY(y0 + 193.5f + 0.6f * dy);
  s(S_b1brow1).WriteY(y0 + 88.5f + 0.8f * dy);
  s(S_b1brow2).WriteY(y0 + 183.0f + 0.25f * dy);

  // Bird 2 breathes through its beak (the open beak fades in one way, out the other).
  TVideoTransformObject& b2 = t(T_b2body);
  dy = DispY(b2, 2) - p;
  b2.WriteY(b2.FStartPos.y + p);
  TVideoTransformObject& beak1 = t(T_b2beak1);
  TVideoTransformObject& beak2 = t(T_b2beak2);
  const float target2 = y0 + 112.5f + 0.6f * dy;
  SetVideoAlpha(beak2, beak2.Alpha() + (target2 > beak1.Y() ? 20 : -16));
  // The fading beak takes the position beak1 has before it is moved, so it trails by one tick. Its
  // alpha rises by 20 while the beak sinks and falls by 16 otherwise.
  beak2.WriteX(beak1.X());
  beak2.WriteY(beak1.Y());
  beak1.WriteY(target2);
  t(T_b2foot1).WriteY(y0 + 339.0f + 0.1f * dy);
  t(T_b2foot2).WriteY(y0 + 363.0f + 0.15f * dy);
  t(T_b2wing1).WriteY(y0 + 315.0f + 0.1f * dy);
  t(T_b2wing2).WriteY(y0 + 276.0f + 0.1f * dy);
  // The wings twitch twice in its sleep; the tests run in this order every tick.
  const double c = VideoTimeCounter;
  // The later tests do not exclude the earlier ones; the last copy made in a tick decides. At 40
  // the wings first get 32 and 33 and then 132, which stays. Sorting these lines differently would
  // change the result.
  if (c > 30.0) CopyVideoTemplate(t(T_b2wing1), 32), CopyVideoTemplate(t(T_b2wing2), 33);
  if (c > 33.0) CopyVideoTemplate(t(T_b2wing1), 132), CopyVideoTemplate(t(T_b2wing2), 132);
  if (c > 53.0) CopyVideoTemplate(t(T_b2wing1), 32), CopyVideoTemplate(t(T_b2wing2), 33);
  if (c > 55.0) CopyVideoTemplate(t(T_b2wing1), 132), CopyVideoTemplate(t(T_b2wing2), 132);

  TVideoTransformObject& b3 = t(T_b3body);
  dy = DispY(b3, 2) - p;
  const float dx = DispX(b3, 2);
  b3.WriteY(y0 - 325.5f);
  // The height hangs on bird 1's y0, so the face takes part in the pan, while X is worked out from
  // the part's own start position. The two factors set how strongly a part follows the body's
  // sway.
  auto face = [&](int32_t part, float oy, float ky, float kx) {
    TVideoTransformObject& o = t(part);
    o.WriteY(y0 + oy + ky * dy);
    o.WriteX(o.FStartPos.x + kx * dx);
  };
  face(T_b3beak, -241.5f, 0.6f, 0.8f);
  face(T_b3brow1, -294.0f, 0.4f, 0.7f);
  face(T_b3brow2, -309.0f, 0.4f, 0.6f);
  face(T_b3wing, -100.5f, 0.4f, 0.6f);

  // The bed rides on the roof; this runs before the carry rules, which move the nestlings on.
  PlaceVideoObject(t(T_n1body), t(T_n1body).X(), y0 - 66.0f);
  PlaceVideoObject(t(T_pillow1), t(T_pillow1).X(), y0 + 90.0f);
  PlaceVideoObject(t(T_pillow2), t(T_pillow2).X(), y0 - 31.5f);
  PlaceVideoObject(t(T_blanket), t(T_blanket).X(), y0 + 34.5f);
  PlaceVideoObject(t(T_n2body), t(T_n2body).X(), y0 - 93.0f);
  TVideoTransformObject& nb1 = t(T_n2beak1);
  TVideoTransformObject& nb2 = t(T_n2beak2);
  // The comparison on the next line needs the beak's old X, so the new one is kept aside until the
  // fade direction has been chosen. Here the second beak is placed after the move and lies exactly
  // on the first.
  const float beakX = nb1.FStartPos.x + DispX(t(T_n2body), 2);
  SetVideoAlpha(nb2, nb2.Alpha() + (beakX < nb1.X() ? 20 : -20));
  nb1.WriteX(beakX);
  nb1.WriteY(y0 - 114.0f);
  nb2.WriteX(nb1.X());
  nb2.WriteY(nb1.Y());

  // Each landscape hangs at a fixed height above the roof, plus its own share of the pan. Halfway
  // through, the first one is 75 + 40 = 115 below its final place and the fourth 75 + 10 = 85,
  // which gives the layers depth. The roof's Y must already be written for this tick.
  constexpr std::array<float, 4> kUp{398, 294, 191, 339};
  constexpr std::array<float, 4> kPan{80, 60, 40, 20};
  for (size_t i = 0; i < 4; ++i)
    s(S_land1 + static_cast<int32_t>(i))
        .WriteY(static_cast<float>(s(S_roof).Y() - kUp[i] + VideoTimeCounter3 * kPan[i]));
}

// Each cat flies along the wire and then, with its next picture, down to the roof. The picture
// test makes this change happen once: after the second curve CurveStep still returns true, but the
// picture no longer matches and the cat stays where it landed.
void WireCats() {
  const float pan = static_cast<float>(112.0 * VideoTimeCounter3 * 1.5);
  TVideoSimpleObject& c1 = s(S_cat1);
  if (CurveStep(c1, 0.005f, c1.FOffSet, pan) && PictureIs(c1, "scene_2_catonwire1.image")) {
    c1.WriteImageName("scene_2_catonwire2.image");
    StartCurve(c1, {754.5, 363}, {693, 520.5}, {624, 721.5});
  }
  TVideoSimpleObject& c2 = s(S_cat2);
  if (CurveStep(c2, 0.004f, c2.FOffSet, pan) && PictureIs(c2, "scene_2_catonwire3.image")) {
    c2.WriteImageName("scene_2_catonwire4.image");
    StartCurve(c2, {762, 363}, {700.5, 520.5}, {631.5, 721.5});
  }
  // The stage changes in the same tick as the groups are added. This rule is limited to stage 1,
  // so the cats cannot be added a second time.
  if (VideoTimeCounter > 38.0) {
    AddVideoGroup({"scene_2_cat1_", kCat1Rows});
    AddVideoGroup({"scene_2_cat2_", kCat2Rows});
    VideoSceneStage = 2;
  }
}

// The reaching paw of cat 1: its far corners stretch by the counter.
void StretchHand1(TVideoTransformObject& hand) {
  const float c = hand.FMotionCounter;
  const float r = RightEdge(hand), b = BottomEdge(hand);
  SetVideoCorners(hand, hand.X(), hand.Y(), r + 8 * c, hand.Y() - 2 * c, r + 6 * c, b - 2 * c, hand.X(), b);
}
void StretchPaw2(TVideoTransformObject& paw) {
  // The top edge is pulled left and down while the bottom edge stays fixed. With a counter of 3,
  // corner 1 moves 12 left and 15 down, corner 2 moves 12 left and 9 down.
  const float c = paw.FMotionCounter;
  const float r = RightEdge(paw), b = BottomEdge(paw);
  SetVideoCorners(paw, paw.X() - 4 * c, paw.Y() + 5 * c, r - 4 * c, paw.Y() + 3 * c, r, b, paw.X(), b);
}

// Two stage counters work in sequence. The hand's stages 0 and 1 reach up and settle on the roof,
// returning before the body is touched; then the body's stages 1 to 7 climb, look around, reach,
// grab, pull back, sink and vanish. World has already put the nestling back to bed height in this
// tick, so the carrying must come after it.
void Cat1() {
  TVideoTransformObject& body = t(T_c1body);
  TVideoTransformObject& hand = t(T_c1hand);
  TVideoTransformObject& nestling = t(T_n1body);
  auto handOnBody = [&] { PlaceVideoObject(hand, body.X() + kCat1Hand.x, body.Y() + kCat1Hand.y); };
  auto nestlingOnHand = [&] {
    PlaceVideoObject(nestling, hand.X() + kNestling1OnHand.x, hand.Y() + kNestling1OnHand.y);
  };
  switch (hand.FMotionStage) {
    case 0:
      // Both axes have 315 to go at 15 a tick, so the hand arrives in X and Y together after 21
      // ticks.
      PlaceVideoObject(hand, Approach(hand.X(), -15, 76.5f), Approach(hand.Y(), -15, 1009.5f));
      if (hand.Y() <= 1009.5f) {
        hand.FMotionStage = 1;
        // Depth 50 lifts the paw in front of the roof at 0, while the body stays behind it at -10.
        hand.WriteZ(50);
      }
      return;
    case 1:
      PlaceVideoObject(hand, Approach(hand.X(), 6, 91.5f), Approach(hand.Y(), 6, 1024.5f));
      if (hand.Y() >= 1024.5f) {
        hand.FMotionStage = 2;
        body.FMotionStage = 1;
      }
      return;
    default:
      break;
  }
  switch (body.FMotionStage) {
    case 1:
      PlaceVideoObject(body, Approach(body.X(), -15, 0), Approach(body.Y(), -15, 745.5f));
      hand.Calculate4Coords();
      if (body.Y() <= 745.5f) {
        body.FMotionStage = 2;
        body.FMotionCounter = 30.0f;
      }
      break;
    case 2:
      // The cat looks around: its pupils slide right, its brows rise.
      t(T_c1pupil1).WriteX(Approach(t(T_c1pupil1).X(), 0.525f, body.X() + 91.5f));
      t(T_c1pupil2).WriteX(Approach(t(T_c1pupil2).X(), 0.525f, body.X() + 145.5f));
      t(T_c1brow1).WriteY(Approach(t(T_c1brow1).Y(), -0.45f, body.Y() + 96.0f));
      t(T_c1brow2).WriteY(Approach(t(T_c1brow2).Y(), -0.6f, body.Y() + 36.0f));
      // The counter was set to 30 on arrival, so the look lasts 60 ticks.
      body.FMotionCounter -= 0.5f;
      if (body.FMotionCounter <= 0.0f) body.FMotionStage = 3;
      return;
    case 3:
      hand.WriteImageName("scene_2_cat1_hand2.image");
      handOnBody();
      body.FMotionStage = 4;
      break;
    case 4:
      PlaceVideoObject(body, Approach(body.X(), 4.5f, 42), Approach(body.Y(), -22.5f, 576));
      handOnBody();
      // The hand has just been placed anew, so it is stretched with the old counter first; the X2
      // test needs the stretched corner. The second call then shows the changed counter in this
      // same tick.
      StretchHand1(hand);
      if (hand.X2() <= 960.0f) hand.FMotionCounter += 1.5f;
      StretchHand1(hand);
      if (body.Y() <= 576.0f) {
        body.FMotionStage = 5;
        nestling.WriteImageName("scene_2_nestling1_body2.image");
      }
      break;
    case 5:
      PlaceVideoObject(body, Approach(body.X(), -4.5f, 0), Approach(body.Y(), 22.5f, 745.5f));
      handOnBody();
      StretchHand1(hand);
      nestlingOnHand();
      if (hand.X2() >= 792.0f) hand.FMotionCounter -= 1.5f;
      StretchHand1(hand);
      if (body.Y() >= 745.5f) {
        body.FMotionStage = 6;
        // The reach is over: the hand goes back to automatic corners, and hand and nestling drop
        // to -3 and -4. That is behind the roof but still in front of the cat's body and face, so
        // all of them sink out of sight together.
        hand.SetManualCalculate(false);
        hand.WriteZ(-3);
        nestling.WriteZ(-4);
      }
      break;
    case 6:
      PlaceVideoObject(body, Approach(body.X(), 3, 82.5f), Approach(body.Y(), 15, 1080));
      handOnBody();
      nestlingOnHand();
      if (body.Y() >= 1080.0f) body.FMotionStage = 7;
      break;
    case 7:
      Hide(T_c1body, T_c1bandage);
      nestling.SetVisible(false);
      return;
    default:
      return;
  }
  if (body.FMotionStage != 2) FollowFace(kCat1Face, body);
}

// Runs like Cat1, but with a separate paw: hand 1 keeps its hold on the roof until it is hidden,
// and the paw does the reaching. FollowFace moves the paw with the body, since it is part of
// kCat2Face. The last stage also starts the flight of both cats back along the wire.
void Cat2() {
  TVideoTransformObject& body = t(T_c2body);
  TVideoTransformObject& hand = t(T_c2hand1);
  TVideoTransformObject& paw = t(T_c2paw);
  TVideoTransformObject& nestling = t(T_n2body);
  auto nestlingOnPaw = [&] {
    PlaceVideoObject(nestling, paw.X1() + kNestling2OnPaw.x, paw.Y1() + kNestling2OnPaw.y);
  };
  switch (hand.FMotionStage) {
    case 0:
      PlaceVideoObject(hand, Approach(hand.X(), 13.5f, 712.5f), Approach(hand.Y(), -13.5f, 796.5f));
      if (hand.Y() <= 796.5f) {
        hand.FMotionStage = 1;
        hand.WriteZ(50);
      }
      return;
    case 1:
      PlaceVideoObject(hand, Approach(hand.X(), -6, 697.5f), Approach(hand.Y(), 6, 811.5f));
      if (hand.Y() >= 811.5f) {
        hand.FMotionStage = 2;
        body.FMotionStage = 1;
      }
      return;
    default:
      break;
  }
  switch (body.FMotionStage) {
    case 1:
      PlaceVideoObject(body, Approach(body.X(), 12, 634.5f), Approach(body.Y(), -12, 516));
      if (body.Y() <= 516.0f) {
        body.FMotionStage = 2;
        body.FMotionCounter = 40.0f;
      }
      break;
    case 2:
      t(T_c2pupil1).WriteX(Approach(t(T_c2pupil1).X(), -0.3f, body.X() + 177.0f));
      t(T_c2pupil1).WriteY(Approach(t(T_c2pupil1).Y(), 0.3f, body.Y() + 90.0f));
      t(T_c2pupil2).WriteX(Approach(t(T_c2pupil2).X(), -0.3f, body.X() + 120.0f));
      body.FMotionCounter -= 0.5f;
      if (body.FMotionCounter <= 0.0f) {
        // The paw must be manual before the next stage, where StretchPaw2 sets its corners.
        paw.SetManualCalculate(true);
        body.FMotionStage = 3;
      }
      return;
    case 3:
      // Placing the manual paw resets its corners; the reach is tested on the stretched ones.
      FollowFace(kCat2Face, body);
      StretchPaw2(paw);
      // With the body at rest the paw's left edge is at 607.5 and each counter unit moves it 4 to
      // the left. From 0 the counter grows to 21 in seven ticks, which puts the corner at 523.5;
      // the eighth tick finds it past 535.5 and grabs the nestling.
      if (paw.X1() >= 535.5f) {
        paw.FMotionCounter += 3.0f;
        StretchPaw2(paw);
      } else {
        nestling.WriteImageName("scene_2_nestling2_body2.image");
        t(T_n2beak1).SetVisible(false);
        t(T_n2beak2).SetVisible(false);
        // Two calls are needed because nestling 2's body and beak are numbered between the two
        // pillows and must not be switched with the bedding.
        SetManual(T_pillow1, T_pillow1, true);
        SetManual(T_pillow2, T_blanket, true);
        body.FMotionStage = 4;
      }
      nestlingOnPaw();
      return;
    case 4:
      FollowFace(kCat2Face, body);
      StretchPaw2(paw);
      // Draws the paw back by the same 3 a tick, so it takes as many ticks as the reach. Only at 0
      // does it turn automatic again, since its corners then match the plain rectangle.
      if (paw.FMotionCounter > 0.0f) {
        paw.FMotionCounter -= 3.0f;
        StretchPaw2(paw);
      } else {
        body.FMotionStage = 5;
        paw.SetManualCalculate(false);
        paw.WriteZ(-11);
        nestling.WriteZ(-10);
        hand.SetVisible(false);
      }
      nestlingOnPaw();
      return;
    case 5:
      PlaceVideoObject(body, Approach(body.X(), -12, 364.5f), Approach(body.Y(), 12, 786));
      FollowFace(kCat2Face, body);
      nestlingOnPaw();
      if (body.Y() >= 786.0f) body.FMotionStage = 6;
      return;
    // The wire cats from the start of the scene are used again with new pictures and faster
    // animation, on curves leading up from the roof. Changing the stage hands them to CatsLeave;
    // the body's stage 7 keeps this block from running twice.
    case 6: {
      Hide(T_c2body, T_c2brow2);
      TVideoSimpleObject& c1 = s(S_cat1);
      c1.SetVisible(true);
      c1.WriteImageName("scene_2_catonwire5.image");
      c1.SetAnimSpeed(1.2f);
      StartCurve(c1, {609, 691.5}, {678, 490.5}, {739.5, 333});
      TVideoSimpleObject& c2 = s(S_cat2);
      c2.SetVisible(true);
      c2.WriteImageName("scene_2_catonwire7.image");
      c2.SetAnimSpeed(1.0f);
      StartCurve(c2, {601.5, 691.5}, {670.5, 490.5}, {732, 333});
      body.FMotionStage = 7;
      VideoSceneStage = 3;
      return;
    }
    default:
      return;
  }
  FollowFace(kCat2Face, body);
}

// Each cat has two curves: up to the wire with the From picture, then off to the right with the To
// picture, after which it is hidden. A hidden cat is skipped, and the two cats do not wait for
// each other.
void CatsLeave() {
  struct TLeg {
    int32_t Cat;
    float Step;
    const char* From;
    const char* To;
    float Speed;
    TPoint2 A, B, C;
  };
  static constexpr std::array<TLeg, 2> kLegs{{
      {S_cat1, 0.009f, "scene_2_catonwire5.image", "scene_2_catonwire6.image", 1.5f, {775.5, 328.5}, {1072.5, 525}, {1500, 289.5}},
      {S_cat2, 0.007f, "scene_2_catonwire7.image", "scene_2_catonwire8.image", 1.25f, {775.5, 322.5}, {1072.5, 510}, {1500, 286.5}},
  }};
  for (const TLeg& leg : kLegs) {
    TVideoSimpleObject& cat = s(leg.Cat);
    if (!cat.Visible()) continue;
    if (!CurveStep(cat, leg.Step, TPoint2{cat.X(), cat.Y()}, 0.0f)) continue;
    if (PictureIs(cat, leg.From)) {
      cat.WriteImageName(leg.To);
      cat.SetAnimSpeed(leg.Speed);
      StartCurve(cat, leg.A, leg.B, leg.C);
    } else {
      cat.SetVisible(false);
    }
  }
}

bool End() { return VideoSceneStage == 3 && VideoTimeCounter > 74.0; }

// Cats still busy when the other ends the wire stage finish their moves in stage 3.
constexpr std::array kRules{
    TVideoRule{.StageMax = 0, .Fn = Stage0},     TVideoRule{.StageMin = 1, .Fn = World},
    TVideoRule{.StageMin = 1, .StageMax = 1, .Fn = WireCats}, TVideoRule{.StageMin = 2, .StageMax = 3, .Fn = Cat1},
    TVideoRule{.StageMin = 2, .StageMax = 3, .Fn = Cat2},     TVideoRule{.StageMin = 3, .StageMax = 3, .Fn = CatsLeave},
};
}  // namespace i3

// ===================================================================== Scene 4: the empty nest

namespace i4 {
enum : int32_t { S_sky, S_cloud, S_roof, S_pillows, S_sky2, S_count };
// The numbers follow the order in which the groups arrive: kRows at the start, then bird 2, the
// shouting bird 2, bird 3 and the shouting bird 1, each added as the stage before it ends. Moving
// a group in time means moving its block here too.
enum : int32_t {
  T_branch, T_b1body, T_b1wing1, T_b1wing2, T_b1beak, T_b1brow1, T_b1brow2,
  T_b2body, T_b2wing1, T_b2wing2, T_b2beak, T_b2foot1, T_b2foot2, T_b2eye1, T_b2eye2, T_b2pupil1, T_b2pupil2,
  T_b2brow1, T_b2brow2,
  T_s2body, T_s2eye3, T_s2eye4, T_s2pupil3, T_s2pupil4, T_s2mouth, T_s2beak2, T_s2beak3, T_s2brow1, T_s2brow2,
  T_b3body, T_b3foot1, T_b3foot2, T_b3eye1, T_b3eye2, T_b3pupil1, T_b3pupil2, T_b3brow1, T_b3brow2, T_b3mouth,
  T_b3beak1, T_b3beak2,
  T_s1body, T_s1foot1, T_s1foot2, T_s1eye1, T_s1eye2, T_s1pupil1, T_s1pupil2, T_s1mouth, T_s1beak2, T_s1beak3,
  T_s1brow3, T_s1brow4,
  T_count
};
constexpr std::array kRows{
    S("sky", 0, 0, -100),
    TVideoObjectRow{.Kind = K::Simple, .Part = "cloud", .X = -249, .Y = 352.5f, .Z = -99, .SpeedX = 1.0f},
    S("roof", 0, 702, 0), S("pillows", 483, 634.5, 10), S("sky2", 0, 0, -98, kRowHidden | kRowAlpha0),
    T("branch", 1495.5, 744, 1, 2), T("bird1_body", 699, 121.5, 5, 46), T("bird1_wing1", 618, 358.5, 4, 47),
    T("bird1_wing2", 963, 583.5, 20, 48), T("bird1_beak", 981, 327, 8), T("bird1_brow1", 1186.5, 207, 8),
    T("bird1_brow2", 1023, 190.5, 8),
};
// The build positions are the body's place off the left edge plus the offsets in kBird2Parts: wing
// 1 at -712.5 is -750 + 37.5. Change both together, or the parts jump on the first tick of flight.
constexpr std::array kBird2Rows{
    T("body", -750, 0, 15), T("wing1", -712.5, 133.5, 16, 49), T("wing2", -177, 439.5, 14, 50),
    T("beak", -219, 423, 18, 51), T("foot1", -663, 555, 16, 52), T("foot2", -262.5, 637.5, 14, 52),
    T("eye1", -247.5, 303, 16, 53), T("eye2", -130.5, 349.5, 16, 53), T("pupil1", -190.5, 405, 17, 54),
    T("pupil2", -81, 435, 17, 55), T("brow1", -232.5, 168, 16, 56), T("brow2", -84, 205.5, 16, 56),
};
constexpr std::array kShout2Rows{
    T("body2", 0, 0, 15), T("eye3", 363, 259.5, 17), T("eye4", 529.5, 252, 16), T("pupil3", 483, 352.5, 18),
    T("pupil4", 589.5, 355.5, 17), T("mouth", 418.5, 427.5, 17), T("beak2", 513, 402, 18),
    T("beak3", 421.5, 682.5, 18), T("brow1", 415.5, 174, 18, 57), T("brow2", 570, 136.5, 18, 57),
};
constexpr std::array kBird3Rows{
    T("body", 1920, 42, 30), T("foot1", 2059.5, 775.5, 31, 58), T("foot2", 2922, 784.5, 31, 58),
    T("eye1", 2053.5, 292.5, 31), T("eye2", 2166, 282, 31), T("pupil1", 2136, 369, 32), T("pupil2", 2265, 364.5, 32),
    T("brow1", 2103, 264, 32, 57), T("brow2", 2235, 240, 32, 57), T("mouth", 2091, 481.5, 32),
    T("beak1", 1978.5, 400.5, 33), T("beak2", 2157, 627, 33),
};
constexpr std::array kShout1Rows{
    T("body2", 700.5, 9, 15), T("foot1", 771, 694.5, 16), T("foot2", 489, 612, 16), T("eye1", 847.5, 219, 16),
    T("eye2", 954, 138, 16), T("pupil1", 924, 295.5, 17), T("pupil2", 1054.5, 252, 17), T("mouth", 951, 379.5, 16),
    T("beak2", 931.5, 370.5, 17), T("beak3", 940.5, 598.5, 17), T("brow3", 825, 147, 17, 57),
    T("brow4", 988.5, 45, 17, 57),
};
static_assert(CountKind(kRows, false) == S_count);
static_assert(CountKind(kRows, true) + kBird2Rows.size() + kShout2Rows.size() + kBird3Rows.size() +
                  kShout1Rows.size() ==
              T_count);

constexpr std::array<TFace, 11> kBird2Parts{{{T_b2wing1, 37.5, 133.5}, {T_b2wing2, 573, 439.5}, {T_b2beak, 531, 423},
                                             {T_b2foot1, 87, 555}, {T_b2foot2, 487.5, 637.5}, {T_b2eye1, 502.5, 303},
                                             {T_b2eye2, 619.5, 349.5}, {T_b2pupil1, 559.5, 405},
                                             {T_b2pupil2, 669, 435}, {T_b2brow1, 517.5, 168}, {T_b2brow2, 666, 205.5}}};
// Bird 2 needs 8 ticks for its 750 and bird 3 needs 9 for the 855 from 1920 to 1065. The last step
// is clamped, so both land exactly.
constexpr float kFlyStep = 97.5f;

void Prepare() {
  VideoTimeCounter2 = 0.0;
  VideoTimeCounter3 = 1.0;
}

// Must stay the first rule, so that every movement in a tick uses the same value. The factors in
// the sines set the pace: 10 gives 0.1 radian a tick, a slow sway, and 125 gives 1.25, a tremble.
void Clock() { VideoTimeCounter2 += 0.01; }

// A pulsing eye, scaled about its centre.
void PulseEye(int32_t eye, const TSprite& body, float dx, float dy) {
  TVideoTransformObject& e = t(eye);
  // The scale runs between 1.5 and 1.62 and never below 1.5. Half of the added size is taken off
  // the position: a picture 100 wide at scale 1.6 is 160 instead of 150, so it moves 5 to the
  // left.
  const float scale = static_cast<float>(1.5 + std::fabs(std::sin(VideoTimeCounter2 * 22.0) * 0.12));
  e.SetScaleX(scale);
  e.SetScaleY(scale);
  AttachTo(eye, body, dx + static_cast<float>(e.PatternWidth()) * (1.5f - scale) / 2.0f,
           dy + static_cast<float>(e.PatternHeight()) * (1.5f - scale) / 2.0f);
}
// Squeezes the mouth's height from 1.5 down by at most the amplitude and returns the scale, so the
// caller can move the beak by the matching amount.
float Mouth(int32_t mouth, double factor, double amplitude) {
  const float y = static_cast<float>(1.5 - std::fabs(std::sin(VideoTimeCounter2 * factor) * amplitude));
  t(mouth).SetScaleY(y);
  return y;
}

void Stage0() {
  if (VideoTimeCounter < 8.0) return;
  AddVideoGroup({"scene_3_bird2_", kBird2Rows});
  VideoSceneStage = 1;
}

void Stage1() {
  TVideoTransformObject& body = t(T_b2body);
  body.WriteX(body.X() < 0.0f ? std::min(0.0f, body.X() + kFlyStep) : 0.0f);
  body.WriteY(static_cast<float>(body.FStartPos.y + std::sin(VideoTimeCounter2 * 10.0) * 15.0));
  FollowFace(kBird2Parts, body);
  // The flying bird is swapped for its shouting version as a whole: the old parts are hidden but
  // keep their numbers, so the indices of the new group stay valid.
  if (VideoTimeCounter < 14.5) return;
  VideoSceneStage = 2;
  Hide(T_b2body, T_b2brow2);
  AddVideoGroup({"scene_3_bird2_", kShout2Rows});
}

void Shout2() {
  TVideoTransformObject& body = t(T_s2body);
  PulseEye(T_s2eye3, body, 363, 259.5f);
  PulseEye(T_s2eye4, body, 529.5f, 252);
  const float ms = Mouth(T_s2mouth, 35.0, 0.2);
  body.WriteY(static_cast<float>(body.FStartPos.y + std::sin(VideoTimeCounter2 * 125.0) * 2.0));
  AttachTo(T_s2pupil3, body, 483, 352.5f);
  AttachTo(T_s2pupil4, body, 589.5f, 355.5f);
  AttachTo(T_s2mouth, body, 418.5f, 427.5f);
  AttachTo(T_s2beak2, body, 513, 402);
  // The lower beak rises as the mouth closes. At the smallest scale, 1.3, it is lifted by 0.2 *
  // 150 = 30.
  AttachTo(T_s2beak3, body, 421.5f, 667.5f - (1.5f - ms) * 150.0f);
  AttachTo(T_s2brow1, body, 415.5f, 174);
  AttachTo(T_s2brow2, body, 570, 136.5f);
  // This rule keeps running through the later stages so that bird 2 goes on shouting. The stage
  // test is what keeps bird 3 from being added again on each tick after 19.0.
  if (VideoSceneStage == 2 && VideoTimeCounter >= 19.0) {
    VideoSceneStage = 3;
    AddVideoGroup({"scene_3_bird3_", kBird3Rows});
  }
}

void Bird3() {
  TVideoTransformObject& body = t(T_b3body);
  body.WriteX(body.X() > 1065.0f ? std::max(1065.0f, body.X() - kFlyStep) : 1065.0f);
  body.WriteY(static_cast<float>(body.FStartPos.y + std::sin(VideoTimeCounter2 * 125.0) * 2.0));
  PulseEye(T_b3eye1, body, 133.5f, 250.5f);
  PulseEye(T_b3eye2, body, 246, 240);
  const float ms = Mouth(T_b3mouth, 50.0, 0.2);
  AttachTo(T_b3foot1, body, 139.5f, 733.5f);
  AttachTo(T_b3foot2, body, 501, 742.5f);
  AttachTo(T_b3pupil1, body, 216, 327);
  AttachTo(T_b3pupil2, body, 345, 322.5f);
  AttachTo(T_b3brow1, body, 183, 222);
  AttachTo(T_b3brow2, body, 315, 198);
  AttachTo(T_b3mouth, body, 171, 439.5f);
  AttachTo(T_b3beak1, body, 58.5f + (1.5f - ms) * 25.0f, 358.5f);
  AttachTo(T_b3beak2, body, 237, 585.0f - (1.5f - ms) * 150.0f);
  if (VideoSceneStage == 3 && VideoTimeCounter >= 23.0) {
    // The quiet bird 1 makes way for its shouting version, while the branch, numbered before it,
    // stays. The second sky was built hidden and with alpha 0; it is made visible here and Shout1
    // fades it in.
    VideoSceneStage = 4;
    Hide(T_b1body, T_b1brow2);
    AddVideoGroup({"scene_3_bird1_", kShout1Rows});
    s(S_sky2).SetVisible(true);
  }
}

void Shout1() {
  TVideoSimpleObject& roof = s(S_roof);
  // From 255 the roof is gone after 26 ticks, and the pillows copy its alpha so they vanish with
  // it. The new sky needs 51 ticks to become opaque. The limits hold the values at 0 and 255 while
  // the rule goes on running.
  roof.WriteAlpha(std::max(0, roof.Alpha() - 10));
  s(S_pillows).WriteAlpha(roof.Alpha());
  s(S_sky2).WriteAlpha(std::min(255, s(S_sky2).Alpha() + 5));
  TVideoTransformObject& body = t(T_s1body);
  PulseEye(T_s1eye1, body, 147, 210);
  PulseEye(T_s1eye2, body, 253.5f, 129);
  const float ms = Mouth(T_s1mouth, 42.0, 0.32);
  body.WriteY(static_cast<float>(body.FStartPos.y + std::sin(VideoTimeCounter2 * 145.0) * 3.5));
  AttachTo(T_s1foot1, body, 139.5f, 733.5f);
  AttachTo(T_s1foot2, body, 501, 742.5f);
  AttachTo(T_s1pupil1, body, 223.5f, 286.5f);
  AttachTo(T_s1pupil2, body, 354, 243);
  AttachTo(T_s1mouth, body, 250.5f, 370.5f);
  AttachTo(T_s1beak2, body, 231, 361.5f);
  AttachTo(T_s1beak3, body, 240, 589.5f - (1.5f - ms) * 170.0f);
}

bool End() { return VideoSceneStage == 4 && VideoTimeCounter > 33.0; }

// The shouting rules reach up to stage 5, the EndStage this scene has in kScenes, so the birds
// keep moving in that stage as well.
constexpr std::array kRules{
    TVideoRule{.Fn = Clock},
    TVideoRule{.Kind = TVideoRuleKind::Rig, .First = T_b1wing1, .Last = T_b1brow2, .Body = T_b1body, .Corner = 1, .Axes = kAxisX, .K = 0.8f},
    TVideoRule{.StageMax = 0, .Fn = Stage0},
    TVideoRule{.StageMin = 1, .StageMax = 1, .Fn = Stage1},
    TVideoRule{.StageMin = 2, .StageMax = 5, .Fn = Shout2},
    TVideoRule{.StageMin = 3, .StageMax = 5, .Fn = Bird3},
    TVideoRule{.StageMin = 4, .StageMax = 5, .Fn = Shout1},
};
}  // namespace i4

// One entry per scene, in the order of the namespaces. The prefix completes the part names, so
// scene_2_ and catonwire1 belong to the picture name that PictureIs looks for. Prefix numbers run
// one behind the namespaces: i1 uses scene_0_, i3 uses scene_2_. A Prepare that sets counters is
// needed where the rules do not start from zero.
const std::array<TVideoSceneScript, kIntroSceneCount> kScenes{{
    {.Build = {"", i0::kRows}, .Sound = &sfx_intro_1, .Prepare = i0::Prepare, .Rules = i0::kRules,
     .OpeningFade = false, .ClosingStep = 10.0f, .EndCondition = i0::End},
    {.Build = {"scene_0_", i1::kRows}, .Rules = i1::kRules, .OpeningFade = true, .ClosingStep = 7.0f,
     .ResetOverlayToZero = true, .EndCondition = i1::End},
    {.Build = {"", i2::kRows}, .Sound = &sfx_intro_3, .Prepare = i2::Prepare, .Rules = i2::kRules,
     .OpeningFade = false, .ClosingStep = 10.0f, .EndCondition = i2::End},
    {.Build = {"scene_2_", i3::kRows}, .Sound = &sfx_intro_4, .Prepare = i3::Prepare, .Rules = i3::kRules,
     .OpeningFade = true, .ClosingStep = 7.0f, .EndCondition = i3::End},
    {.Build = {"scene_3_", i4::kRows}, .Sound = &sfx_intro_5, .Prepare = i4::Prepare, .Rules = i4::kRules,
     .OpeningFade = true, .EndCondition = i4::End, .End = TVideoSceneEnd::ChangeAtEnd, .EndStage = 5},
}};

}  // namespace

// Hands out a view of the table, not a copy. The table has static storage, so the view stays
// usable after the call.
std::span<const TVideoSceneScript> IntroScenes() { return kScenes; }

}  // namespace orvane
