// The birds: six colours and the crow in every pose the board shows (idle, dragged, walking in four
// directions, flying off, bound in a cage, burnt), their eggs, the explosion and the unbinding burst.
// Every bird is one round body drawn by DrawBird, so all poses share one look.
#include <algorithm>
#include <cmath>

#include "pictures/picture_recipes.h"

namespace orvane::tools {
namespace {

// Paints sprite frames with cairo from a frame's index and size plus named parameters. For birds,
// DrawBirdPose and DrawBoundBird turn these into a TBirdPose and a TBirdLook, and DrawBird paints
// them back to front, so later shapes cover earlier ones. The egg, the bursts and the feather are
// painted straight from the frame. Outside the feather, shapes are sized in multiples of k, the
// frame width over 128. Nothing is remembered between frames, so they can be drawn in any order.
// The registrations at the end tie the draw functions to their recipe names.
enum TView { vFront, vRight, vBack, vLeft };

// DrawBird builds temporary poses for Eye by listing values in field order as far as dazed, so
// moving or inserting a field before view would silently shift those values. The defaults describe
// a bird standing still, and pose code sets only what differs.
struct TBirdPose {
  double bob = 0;       // body lift in pixels (negative is up)
  double squash = 0;    // + wider and shorter
  double wing = 0;      // 0 folded .. 1 raised high
  double lookX = 0;     // pupils -1..1
  double lookY = 0;
  bool blink = false;
  bool surprised = false;
  bool dazed = false;
  TView view = vFront;
  double step = 0;      // walking: -1..1, which foot is up
  double tilt = 0;      // radians
  double soot = 0;      // 0 clean .. 1 charred
  bool shadow = true;
};

// crow is independent of body: it picks the belly shade, the yellower beak and the angry brow,
// whatever colour body holds.
struct TBirdLook {
  TRgba body;
  bool crow = false;
};

const TRgba kBeak{1.0, 0.62, 0.12, 1};
const TRgba kFeet{0.95, 0.5, 0.1, 1};

// Blends alpha as well as colour. t isn't clamped, so callers must keep it within 0..1.
TRgba Mix(const TRgba& a, const TRgba& b, double t) {
  return TRgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// blink is tested before dazed, and both return early, so the angry brow appears only over an open
// eye. The brow drops towards larger x, which must be the beak side; DrawBird mirrors the other
// front eye to keep that true.
void Eye(cairo_t* cr, double x, double y, double r, const TBirdPose& p, const TRgba& line, double lw, bool angry) {
  if (p.blink) {
    cairo_move_to(cr, x - r, y + r * 0.1);
    cairo_curve_to(cr, x - r * 0.4, y + r * 0.6, x + r * 0.4, y + r * 0.6, x + r, y + r * 0.1);
    Outline(cr, line, lw);
    return;
  }
  if (p.dazed) {
    cairo_move_to(cr, x - r * 0.6, y - r * 0.6);
    cairo_line_to(cr, x + r * 0.6, y + r * 0.6);
    cairo_move_to(cr, x + r * 0.6, y - r * 0.6);
    cairo_line_to(cr, x - r * 0.6, y + r * 0.6);
    Outline(cr, line, lw * 1.2);
    return;
  }
  const double ry = p.surprised ? r * 1.2 : r * 1.05;
  EllipsePath(cr, x, y, r, ry);
  FillVertical(cr, y - ry, y + ry, TRgba{1, 1, 1, 1}, TRgba{0.86, 0.89, 0.96, 1});
  Outline(cr, line, lw * 0.8);
  const double pr = p.surprised ? r * 0.38 : r * 0.5;
  // At lookX 1 the pupil's centre moves 0.35 r and its half-width is 0.5 r, so its edge reaches
  // 0.85 r and stays inside the white.
  const double px = x + p.lookX * r * 0.35, py = y + p.lookY * r * 0.35 + r * 0.1;
  EllipsePath(cr, px, py, pr, pr * 1.1);
  SetColour(cr, TRgba{0.1, 0.1, 0.14, 1});
  cairo_fill(cr);
  EllipsePath(cr, px - pr * 0.35, py - pr * 0.4, pr * 0.35, pr * 0.35);
  SetColour(cr, TRgba{1, 1, 1, 0.95});
  cairo_fill(cr);
  if (angry) {
    cairo_move_to(cr, x - r * 1.1, y - r * 1.35);
    cairo_line_to(cr, x + r * 0.9, y - r * 0.9);
    Outline(cr, line, lw * 1.3);
  }
}

// One bird in a frame of w x h (designed for 128 x 128: the body about 64 px wide, feet near y 100).
void DrawBird(cairo_t* cr, double w, double h, const TBirdLook& look, const TBirdPose& p) {
  // Width alone sets the scale, while h only places the body and shadow. At 128 x 128 the body
  // centre is at y 71.68, and a bob of -6 lifts it to 65.68.
  const double k = w / 128.0;
  const double cx = w / 2, cy = h * 0.56 + p.bob * k;
  // One radius grows as the other shrinks, so the bird seems to keep its volume: a squash of 0.05
  // turns 31 x 28 into 32.55 x 26.6.
  const double rx = 31 * k * (1 + p.squash), ry = 28 * k * (1 - p.squash);
  const double lw = 2.6 * k;
  TRgba body = look.body;
  // The 0.8 leaves a fifth of the bird's own colour at full soot, so charred birds can still be
  // told apart. The outline and belly shades are taken from body after this step and darken with
  // it.
  if (p.soot > 0) body = Mix(body, TRgba{0.16, 0.13, 0.12, 1}, p.soot * 0.8);
  const TRgba line = Shade(body, -0.72);
  const TRgba belly = look.crow ? Shade(body, 0.25) : Shade(body, 0.62);
  const bool side = p.view == vRight || p.view == vLeft;

  // Drawn before the transform and placed from h rather than cy, so the shadow stays on the ground
  // while the body bobs, tilts or flips.
  if (p.shadow) {
    EllipsePath(cr, cx, h * 0.82, 25 * k, 5.5 * k);
    SetColour(cr, TRgba{0, 0, 0, 0.22});
    cairo_fill(cr);
  }
  // Cairo applies the last of these calls to a point first: centre to origin, mirror, rotate, move
  // back. Both turns therefore pivot on the body centre, and the left view is the right view
  // flipped, so the side-view code below only draws a bird facing right.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, p.tilt);
  if (p.view == vLeft) cairo_scale(cr, -1, 1);
  cairo_translate(cr, -cx, -cy);

  // Feet.
  for (int side_i = -1; side_i <= 1; side_i += 2) {
    // The two feet get opposite signs and the negative one is cut to 0 below, so one foot rises at
    // a time: step 1 lifts the foot at larger x by 5 px and leaves the other down.
    const double lift = p.step * side_i * 5 * k;
    const double fx = cx + side_i * (side ? 6 : 11) * k, fy = cy + ry * 0.92 - std::max(lift, 0.0);
    cairo_move_to(cr, fx, fy - 6 * k);
    cairo_line_to(cr, fx, fy + 4 * k);
    cairo_move_to(cr, fx - 5 * k, fy + 5 * k);
    cairo_line_to(cr, fx, fy + 3 * k);
    cairo_line_to(cr, fx + 5 * k, fy + 5 * k);
    Outline(cr, Shade(kFeet, -0.3), lw * 1.4);
  }
  // Tail behind the body.
  if (p.view != vFront) {
    const double tx = side ? cx - rx * 0.95 : cx, ty = side ? cy - ry * 0.1 : cy + ry * 0.55;
    cairo_move_to(cr, tx, ty - 8 * k);
    // The ternaries hold two triangles. From the side the tip lies 16 px behind the root and 14
    // above it; from behind, subtracting -12 puts both lower corners 12 px below, 9 to either
    // side.
    cairo_line_to(cr, tx - (side ? 16 : 0) * k - (side ? 0 : 9) * k, ty - (side ? 14 : -12) * k);
    cairo_line_to(cr, tx + (side ? -10 : 9) * k, ty + (side ? 6 : 12) * k);
    cairo_close_path(cr);
    CartoonFill(cr, Shade(body, -0.15), ty - 14 * k, ty + 12 * k, lw);
  }
  // Back wing (side views) under the body.
  auto wingPath = [&](double sign, double raise) {
    const double wx = cx + sign * rx * 0.82, wy = cy - ry * 0.05;
    cairo_save(cr);
    cairo_translate(cr, wx, wy);
    // sign mirrors the turn for the other wing. A folded wing sits 0.3 rad above level; raise 1
    // gives 1.9 rad, a little past upright.
    cairo_rotate(cr, sign * (-0.3 - raise * 1.6));
    EllipsePath(cr, sign * 9 * k, 0, 14 * k, 9 * k);
    // The path isn't part of cairo's saved state, so it survives the restore. The caller fills the
    // turned ellipse, but with gradient and line width in the bird's own coordinates.
    cairo_restore(cr);
  };
  if (side) {
    wingPath(-1, p.wing);
    CartoonFill(cr, Shade(body, -0.2), cy - ry, cy + ry * 0.3, lw);
  }
  // Body.
  EllipsePath(cr, cx, cy, rx, ry);
  CartoonFill(cr, body, cy - ry, cy + ry, lw);
  if (p.view != vBack) {
    const double bx = side ? cx + rx * 0.25 : cx;
    EllipsePath(cr, bx, cy + ry * 0.35, rx * (side ? 0.5 : 0.62), ry * 0.55);
    FillVertical(cr, cy, cy + ry, belly, Shade(belly, -0.12));
    // FillVertical leaves the path in place, as Eye relies on for its outline. Without this the
    // tuft's first stroke would also outline the belly.
    cairo_new_path(cr);
  }
  // Head tuft.
  for (int i = -1; i <= 1; ++i) {
    const double hx = cx + i * 5 * k - (side ? 4 * k : 0);
    cairo_move_to(cr, hx, cy - ry + 2 * k);
    cairo_curve_to(cr, hx + i * 3 * k, cy - ry - 8 * k, hx + 6 * k, cy - ry - 12 * k, hx + 8 * k + i * 2 * k,
                   cy - ry - 9 * k);
    Outline(cr, line, lw * 1.2);
  }
  // Front wings.
  if (side) {
    wingPath(1, p.wing);
    CartoonFill(cr, Shade(body, -0.08), cy - ry, cy + ry * 0.4, lw);
  } else {
    for (double sign : {-1.0, 1.0}) {
      wingPath(sign, p.wing);
      CartoonFill(cr, Shade(body, -0.1), cy - ry, cy + ry * 0.4, lw);
    }
  }
  Gloss(cr, cx - rx * 0.38, cy - ry * 0.55, rx * 0.32, ry * 0.2, p.soot > 0 ? 0.3 : 0.75);

  // Face.
  if (p.view == vFront) {
    Eye(cr, cx - 10.5 * k, cy - 7 * k, 8.5 * k, p, line, lw, look.crow);
    // Mirrors about this eye's own centre, so the eye stays in place while its brow slopes
    // inwards.
    cairo_save(cr);
    cairo_translate(cr, cx + 10.5 * k, 0);
    cairo_scale(cr, -1, 1);
    cairo_translate(cr, -(cx + 10.5 * k), 0);
    // The mirror would also flip the gaze, so lookX is negated first: 0.6 is passed as -0.6 and
    // shows as 0.6, and both pupils look the same way.
    Eye(cr, cx + 10.5 * k, cy - 7 * k, 8.5 * k, TBirdPose{p.bob, p.squash, p.wing, -p.lookX, p.lookY, p.blink,
                                                           p.surprised, p.dazed},
        line, lw, look.crow);
    cairo_restore(cr);
    cairo_move_to(cr, cx - 6 * k, cy + 2 * k);
    cairo_line_to(cr, cx + 6 * k, cy + 2 * k);
    cairo_line_to(cr, cx, cy + (p.surprised ? 13 : 10) * k);
    cairo_close_path(cr);
    CartoonFill(cr, look.crow ? TRgba{1, 0.82, 0.2, 1} : kBeak, cy, cy + 10 * k, lw * 0.8);
  } else if (side) {
    // In side views the pupil is fixed at 0.7 towards the beak and p.lookX is ignored.
    Eye(cr, cx + rx * 0.45, cy - 8 * k, 8 * k, TBirdPose{0, 0, 0, 0.7, p.lookY, p.blink, p.surprised, p.dazed}, line, lw,
        look.crow);
    const double bx = cx + rx * 0.9;
    cairo_move_to(cr, bx - 2 * k, cy - 4 * k);
    cairo_line_to(cr, bx + 12 * k, cy + 1 * k);
    cairo_line_to(cr, bx - 2 * k, cy + 6 * k);
    cairo_close_path(cr);
    CartoonFill(cr, look.crow ? TRgba{1, 0.82, 0.2, 1} : kBeak, cy - 4 * k, cy + 6 * k, lw * 0.8);
  }
  if (p.soot > 0.3) {
    // Soot smudges.
    for (int i = 0; i < 4; ++i) {
      EllipsePath(cr, cx + (i * 13 - 20) * k, cy + ((i % 2) * 12 - 6) * k, 5 * k, 3.5 * k);
      SetColour(cr, TRgba{0.05, 0.05, 0.05, 0.35 * p.soot});
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
}

// A "colours" entry overrides the crow's dark body too, but the crow flag and the features it
// drives remain.
TBirdLook LookOf(const TRecipeFrame& frame, const TRecipeParams& params, int32_t framesPerColour) {
  const std::vector<std::string> colours = params.List("colours");
  TBirdLook look;
  look.crow = params.Number("crow", 0) != 0;
  look.body = look.crow ? TRgba{0.24, 0.26, 0.32, 1} : TRgba{0.9, 0.25, 0.2, 1};
  if (!colours.empty()) {
    TRecipeParams one;
    // Frame 35 at 16 frames a colour gives entry 2; past the end the list starts again. The max
    // avoids division by zero, and the empty test above keeps the modulo valid.
    const size_t index = static_cast<size_t>(frame.Index / std::max(1, framesPerColour)) % colours.size();
    // Passing the name through a temporary parameter set reuses the normal colour reading, with
    // the default body as the fallback.
    one.Set("c", colours[index]);
    look.body = one.Colour("c", look.body);
  }
  return look;
}

// Frame 4 of 16 gives a quarter turn. The full turn is never reached, so the last frame isn't a
// copy of the first and the loop runs evenly. framesPerRun must not be 0.
double Phase(const TRecipeFrame& frame, int32_t framesPerRun) {
  return 2 * M_PI * (frame.Index % framesPerRun) / framesPerRun;
}

// "pose": idle (16 frames a colour; "colours" gives one colour per run of 16), drag, move (64: up, right,
// down, left), fly, burn. "crow" 1 draws the crow.
void DrawBirdPose(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  // A name that matches no branch below leaves the pose at its defaults.
  const std::string pose = params.Text("pose", "idle");
  const double t = Phase(frame, 16);
  const int32_t i = frame.Index % 16;
  TBirdPose p;
  if (pose == "idle") {
    p.bob = -std::sin(t) * 1.5;
    p.squash = 0.03 * std::cos(t);
    p.wing = 0.05 + 0.05 * std::sin(t);
    // Half speed makes the gaze swing out and back to one side once per run. It hasn't quite
    // returned by frame 15, but the blink on the last two frames hides the jump.
    p.lookX = std::sin(t * 0.5) * 0.6;
    p.blink = i == 15 || i == 14;
  } else if (pose == "drag") {
    p.bob = -6 + std::sin(t * 2) * 2;
    p.wing = 0.55 + 0.4 * std::sin(t * 2);
    p.surprised = true;
    p.lookY = -0.5;
    p.shadow = false;
  } else if (pose == "move") {
    // The sheet's direction order differs from TView's, so the run number can't be cast directly.
    // Frames past 63 are clamped to the left view.
    p.view = static_cast<TView>(std::clamp(frame.Index / 16, 0, 3) == 0   ? vBack
                                : std::clamp(frame.Index / 16, 0, 3) == 1 ? vRight
                                : std::clamp(frame.Index / 16, 0, 3) == 2 ? vFront
                                                                            : vLeft);
    // The absolute value gives two hops per run, while step keeps its sign, so each hop lifts a
    // different foot.
    p.bob = -std::fabs(std::sin(t)) * 7;
    p.squash = 0.05 * std::cos(2 * t);
    p.step = std::sin(t);
    p.wing = 0.15 + 0.1 * std::fabs(std::sin(t));
    p.lookY = p.view == vFront ? 0.4 : 0;
  } else if (pose == "fly") {
    p.bob = -8;
    p.wing = 0.5 + 0.5 * std::sin(t);
    p.tilt = -0.15;
    p.shadow = false;
    p.lookY = -0.4;
  } else if (pose == "burn") {
    // Starts at 0.35, already above DrawBird's smudge threshold of 0.3, and reaches full soot at
    // frame 8.
    p.soot = std::min(1.0, 0.35 + i / 12.0);
    p.dazed = i > 3;
    p.bob = std::sin(t * 3) * 1.2;
    p.squash = 0.04 * std::sin(t * 4);
    p.wing = 0.3;
  }
  // The 16 applies to every pose, so a "move" sheet given several colours would change colour with
  // each direction.
  DrawBird(cr, frame.Width, frame.Height, LookOf(frame, params, 16), p);
  if (pose == "burn") {
    // Smoke rising from the charred bird.
    const double k = frame.Width / 128.0;
    for (int j = 0; j < 3; ++j) {
      // The puffs are a third of a cycle apart. Sixteen frames of 3 px make exactly 48, so the
      // smoke loops without a jump, and the alpha below nears 0 before a puff wraps.
      const double rise = std::fmod(i * 3.0 + j * 16.0, 48.0);
      EllipsePath(cr, frame.Width / 2 + (j - 1) * 14 * k, 30 * k - rise * 0.5 * k, (5 + rise * 0.15) * k,
                  (4 + rise * 0.12) * k);
      SetColour(cr, TRgba{0.35, 0.33, 0.33, 0.55 * (1 - rise / 48.0)});
      cairo_fill(cr);
    }
  }
}

// Paints the cage at once rather than leaving a path. Heights also come from w, so it fits the
// bird only in a square frame.
void CagePath(cairo_t* cr, double w, const TRgba& wood) {
  const double k = w / 128.0;
  const double left = 26 * k, right = 102 * k, top = 30 * k, bottom = 108 * k;
  const TRgba metal{0.72, 0.74, 0.8, 1};
  for (int b = 0; b < 6; ++b) {
    // The bars run from x 32 to 96 in steps of 12.8. Each is stroked dark and wide, then in metal,
    // then with a thin glint, so the dark edge shows on both sides.
    const double x = left + 6 * k + b * (right - left - 12 * k) / 5;
    cairo_move_to(cr, x, top + 6 * k);
    cairo_line_to(cr, x, bottom - 6 * k);
    Outline(cr, Shade(metal, -0.6), 5.5 * k);
    cairo_move_to(cr, x, top + 6 * k);
    cairo_line_to(cr, x, bottom - 6 * k);
    Outline(cr, metal, 3 * k);
    cairo_move_to(cr, x - 0.8 * k, top + 10 * k);
    cairo_line_to(cr, x - 0.8 * k, bottom - 16 * k);
    Outline(cr, TRgba{1, 1, 1, 0.7}, 1 * k);
  }
  // The rails come after the bars to cover their ends.
  RoundedRectPath(cr, left - 3 * k, top, right - left + 6 * k, 11 * k, 5 * k);
  CartoonFill(cr, wood, top, top + 11 * k, 2.4 * k);
  RoundedRectPath(cr, left - 3 * k, bottom - 11 * k, right - left + 6 * k, 11 * k, 5 * k);
  CartoonFill(cr, wood, bottom - 11 * k, bottom, 2.4 * k);
  EllipsePath(cr, w / 2, top - 5 * k, 8 * k, 7 * k);
  cairo_set_line_width(cr, 3 * k);
  SetColour(cr, Shade(metal, -0.5));
  cairo_stroke(cr);
}

// A bird in a cage ("colours" one colour, or "crow" 1).
void DrawBoundBird(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  TBirdPose p;
  p.lookY = -0.3;
  p.surprised = true;
  // One frame per colour here, unlike the 16 of DrawBirdPose. The bird must come before the cage
  // so that the bars cross it.
  DrawBird(cr, frame.Width, frame.Height, LookOf(frame, params, 1), p);
  CagePath(cr, frame.Width, TRgba{0.66, 0.42, 0.22, 1});
}

// rh is exact only at the top. The lower curve's control points lie at cy + rh, but the curve
// itself stops near cy + 0.84 rh.
void EggPath(cairo_t* cr, double cx, double cy, double rw, double rh) {
  cairo_move_to(cr, cx, cy - rh);
  cairo_curve_to(cr, cx + rw * 0.85, cy - rh, cx + rw * 1.05, cy + rh * 0.25, cx + rw, cy + rh * 0.35);
  cairo_curve_to(cr, cx + rw * 0.9, cy + rh * 1.0, cx - rw * 0.9, cy + rh * 1.0, cx - rw, cy + rh * 0.35);
  cairo_curve_to(cr, cx - rw * 1.05, cy + rh * 0.25, cx - rw * 0.85, cy - rh, cx, cy - rh);
  cairo_close_path(cr);
}

// Leaves an open path for the caller to stroke. The teeth are rw / 4 apart, with even points 4 px
// below y and odd ones 5 px above.
void ZigzagPath(cairo_t* cr, double cx, double y, double rw, double k) {
  cairo_move_to(cr, cx - rw * 1.1, y);
  for (int z = 0; z <= 8; ++z) cairo_line_to(cr, cx - rw + z * rw / 4, y + ((z % 2) != 0 ? -5 : 4) * k);
  cairo_line_to(cr, cx + rw * 1.1, y);
}

// 16 frames: 0 whole, 1 cracked, then the top of the shell lifts off and tumbles away. "colour" tints
// the spots.
void DrawEgg(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const double w = frame.Width, h = frame.Height, k = w / 128.0;
  const TRgba spots = params.Colour("colour", TRgba{0.9, 0.3, 0.2, 1});
  const TRgba shell{0.99, 0.95, 0.84, 1};
  const double cx = w / 2, cy = h * 0.58, rw = 24 * k, rh = 32 * k;
  const int32_t i = frame.Index;
  // Frame 2 gives 1/14 and frame 15 gives 1, so the lid already moves on its first open frame.
  const double open = i < 2 ? 0.0 : (i - 1) / 14.0;
  EllipsePath(cr, cx, h * 0.82, 22 * k, 5 * k);
  SetColour(cr, TRgba{0, 0, 0, 0.2});
  cairo_fill(cr);

  auto decorate = [&] {
    for (int s = 0; s < 5; ++s) {
      // The modulo scatter is fixed, so both calls place the same spots and the pattern matches
      // across the two pieces of shell.
      EllipsePath(cr, cx + ((s * 37) % 30 - 15) * k, cy + ((s * 23) % 40 - 22) * k, 4.5 * k, 3.5 * k);
      SetColour(cr, Mix(spots, shell, 0.25));
      cairo_fill(cr);
    }
    Gloss(cr, cx - rw * 0.35, cy - rh * 0.45, rw * 0.3, rh * 0.2, 0.8);
  };
  const double crackY = cy - 2 * k;
  // Bottom half (clipped below the crack line).
  cairo_save(cr);
  cairo_rectangle(cr, 0, crackY + (open > 0 ? 0 : -h), w, h);
  cairo_clip(cr);
  EggPath(cr, cx, cy, rw, rh);
  CartoonFill(cr, shell, cy - rh, cy + rh, 2.6 * k);
  decorate();
  cairo_restore(cr);
  if (open > 0) {
    ZigzagPath(cr, cx, crackY, rw, k);
    Outline(cr, Shade(shell, -0.7), 2.6 * k);
    // The top flies up and turns, fading out.
    cairo_save(cr);
    // The lid is drawn opaque in a group and faded as one picture, so its spots and outline don't
    // show through each other. Popping the group also undoes the transform and clip set inside it.
    cairo_push_group(cr);
    cairo_translate(cr, cx + open * 26 * k, crackY - open * 40 * k);
    cairo_rotate(cr, open * 1.4);
    cairo_translate(cr, -cx, -crackY);
    // Set after the transform, so the cut turns with the lid. It keeps 4 px below the crack line.
    cairo_rectangle(cr, 0, 0, w, crackY + 4 * k);
    cairo_clip(cr);
    EggPath(cr, cx, cy, rw, rh);
    CartoonFill(cr, shell, cy - rh, cy + rh, 2.6 * k);
    decorate();
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, std::max(0.0, 1.0 - open * 0.9));
    cairo_restore(cr);
  } else if (i == 1) {
    ZigzagPath(cr, cx, crackY, rw * 0.8, k);
    Outline(cr, Shade(shell, -0.7), 2.2 * k);
  }
}

// 16 frames: a flash, then a ring of soft puffs and stars that spreads and fades.
void DrawPuffBurst(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const double w = frame.Width, h = frame.Height, k = w / 128.0;
  // Runs from 0 on the first frame to 1 on the last; the max lets a single-frame sheet give 0
  // instead of dividing by zero.
  const double t = frame.Index / std::max(1.0, frame.Count - 1.0);
  const TRgba puff = params.Colour("colour", TRgba{1, 0.93, 0.75, 1});
  const double cx = w / 2, cy = h / 2;
  // The flash alpha falls to 0 at the same 0.35, so it ends without a pop. With 16 frames it
  // covers frames 0 to 5.
  if (t < 0.35) {
    EllipsePath(cr, cx, cy, (20 + 60 * t) * k, (20 + 60 * t) * k);
    SetColour(cr, TRgba{1, 1, 0.85, 0.9 * (1 - t / 0.35)});
    cairo_fill(cr);
  }
  // The square root makes the ring burst out fast and then slow: 12 px at t 0, 32 at 0.25, 52 at
  // 1. Alpha stays high until late and is 0 on the last frame.
  const double r = (12 + 40 * std::sqrt(t)) * k, alpha = 1 - t * t;
  for (int j = 0; j < 8; ++j) {
    const double a = j * M_PI / 4 + t * 0.6;
    const double pr = (13 - 6 * t) * k;
    EllipsePath(cr, cx + std::cos(a) * r, cy + std::sin(a) * r, pr, pr);
    // The gradient spans the whole ring, not one puff, so upper puffs are light and lower ones
    // darker.
    FillVertical(cr, cy - r - pr, cy + r + pr, TRgba{puff.r, puff.g, puff.b, alpha},
                 TRgba{puff.r * 0.8, puff.g * 0.75, puff.b * 0.7, alpha});
    Outline(cr, TRgba{0.45, 0.3, 0.2, alpha * 0.8}, 2 * k);
  }
  for (int j = 0; j < 5; ++j) {
    const double a = j * 2 * M_PI / 5 + 0.3;
    // Stars ride outside the puffs and shrink to nothing at t 1. Tips at 2 s and notches at 0.6 s
    // give four points.
    const double sr = r * 1.3, sx = cx + std::cos(a) * sr, sy = cy + std::sin(a) * sr, s = 5 * k * (1 - t);
    cairo_move_to(cr, sx, sy - s * 2);
    cairo_line_to(cr, sx + s * 0.6, sy - s * 0.6);
    cairo_line_to(cr, sx + s * 2, sy);
    cairo_line_to(cr, sx + s * 0.6, sy + s * 0.6);
    cairo_line_to(cr, sx, sy + s * 2);
    cairo_line_to(cr, sx - s * 0.6, sy + s * 0.6);
    cairo_line_to(cr, sx - s * 2, sy);
    cairo_line_to(cr, sx - s * 0.6, sy - s * 0.6);
    cairo_close_path(cr);
    SetColour(cr, TRgba{1, 0.85, 0.2, alpha});
    cairo_fill(cr);
  }
}

// 16 frames: the cage's bars burst outward, spinning and fading.
void DrawCageBurst(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams&) {
  const double w = frame.Width, k = w / 128.0;
  const double t = frame.Index / std::max(1.0, frame.Count - 1.0);
  const double cx = w / 2, cy = frame.Height / 2 + 6 * k;
  for (int b = 0; b < 6; ++b) {
    // Fans the bars about straight up, from -1.125 to 1.125 rad, the outer ones leaning most.
    const double a = -M_PI / 2 + (b - 2.5) * 0.45;
    const double d = t * 50 * k;
    cairo_save(cr);
    // At t 0 the bars stand 12 px apart around y 70, close to where CagePath draws them, so the
    // burst follows on from the cage. The t * t term pulls them down like gravity.
    cairo_translate(cr, cx + std::cos(a) * d + (b - 2.5) * 12 * k, cy + std::sin(a) * d + t * t * 30 * k);
    cairo_rotate(cr, (b - 2.5) * t * 1.2);
    cairo_move_to(cr, 0, -28 * k);
    cairo_line_to(cr, 0, 28 * k);
    Outline(cr, TRgba{0.3, 0.32, 0.38, 1 - t}, 5 * k);
    cairo_move_to(cr, 0, -28 * k);
    cairo_line_to(cr, 0, 28 * k);
    Outline(cr, TRgba{0.8, 0.82, 0.88, 1 - t}, 2.6 * k);
    cairo_restore(cr);
  }
  for (int s = 0; s < 6; ++s) {
    const double a = s * M_PI / 3 + t;
    const double r = (10 + 40 * t) * k;
    EllipsePath(cr, cx + std::cos(a) * r, cy + std::sin(a) * r, 3 * k * (1 - t), 3 * k * (1 - t));
    SetColour(cr, TRgba{1, 1, 0.7, 1 - t});
    cairo_fill(cr);
  }
}

// A white feather (tinted by the particle colour).
void DrawFeather(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams&) {
  const double w = frame.Width, h = frame.Height;
  cairo_save(cr);
  cairo_translate(cr, w / 2, h / 2);
  cairo_rotate(cr, 0.6);
  EllipsePath(cr, 0, 0, w * 0.16, h * 0.42);
  FillVertical(cr, -h * 0.42, h * 0.42, TRgba{1, 1, 1, 1}, TRgba{0.85, 0.85, 0.9, 1});
  // The minimum of 1 px keeps the outline visible on very small frames.
  Outline(cr, TRgba{0.6, 0.6, 0.68, 1}, std::max(1.0, w / 24));
  cairo_move_to(cr, 0, -h * 0.4);
  cairo_line_to(cr, 0, h * 0.48);
  Outline(cr, TRgba{0.6, 0.6, 0.68, 1}, std::max(1.0, w / 32));
  cairo_restore(cr);
}

// Constructing these objects registers the functions during start-up. Nothing here calls a recipe
// directly, so a changed name must also change wherever the recipe is requested.
TRecipeRegistration regBird("bird", DrawBirdPose);
TRecipeRegistration regBound("bird_bound", DrawBoundBird);
TRecipeRegistration regEgg("bird_egg", DrawEgg);
TRecipeRegistration regPuff("puff_burst", DrawPuffBurst);
TRecipeRegistration regCage("cage_burst", DrawCageBurst);
TRecipeRegistration regFeather("feather", DrawFeather);

}  // namespace
}  // namespace orvane::tools
