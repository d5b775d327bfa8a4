// The cut-scenes' character parts and the film grain. A character is a handful of separate pictures
// (body, wings, eyes, pupils, brows, beaks, feet, paws ...) that the scene scripts wobble one by one, so
// one recipe, "video_part", draws every kind of part: its `shape` picks the kind and the shape fills the
// picture's box; colours, directions and the features baked into a body come from the manifest. The
// intro's manifest and the shared Video_0 pictures both use it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "pictures/picture_recipes.h"

namespace orvane::tools {
namespace {

// Manifest angles are in degrees and cairo wants radians, so angles read from the manifest are
// multiplied by kPi / 180 first. Cairo's y axis points down, so a positive angle turns clockwise
// on the picture.
constexpr double kPi = 3.14159265358979323846;
const TRgba kInk{0.13, 0.09, 0.12, 1};
const TRgba kWhite{1, 1, 1, 1};
const TRgba kBeak{1.0, 0.63, 0.12, 1};
const TRgba kMouth{0.55, 0.08, 0.1, 1};

// The stroke width that fits a box: 5.5% of its shorter side, held between 1.5 and 4.5 pixels. A
// 100 x 60 box gives 3.3, a 20 x 20 box the minimum 1.5 and anything from about 82 pixels up the
// maximum 4.5. Most parts derive their margin from it, so changing it also moves their shapes
// inwards or outwards.
double Line(double w, double h) { return std::clamp(std::min(w, h) * 0.055, 1.5, 4.5); }

// Reads a manifest list as numbers. Text that is no number becomes 0 through atof but keeps its
// place, so the entries after it do not shift. The length is whatever the manifest gives, which is
// why the callers check size() before indexing.
std::vector<double> Numbers(const TRecipeParams& p, const std::string& name) {
  std::vector<double> out;
  for (const std::string& s : p.List(name)) out.push_back(std::atof(s.c_str()));
  return out;
}

// An egg built from four curves, with its widest point a little below the centre, at cy + ry *
// 0.15. `pinch` pulls the two upper handles towards the axis: 0 gives a broad crown, 0.22 leaves
// handles of 0.78 rx, and 1 puts them on the axis for a pointed top.
void EggPath(cairo_t* cr, double cx, double cy, double rx, double ry, double pinch) {
  cairo_move_to(cr, cx, cy - ry);
  cairo_curve_to(cr, cx + rx * (1 - pinch), cy - ry, cx + rx, cy - ry * 0.3, cx + rx, cy + ry * 0.15);
  cairo_curve_to(cr, cx + rx, cy + ry * 0.75, cx + rx * 0.6, cy + ry, cx, cy + ry);
  cairo_curve_to(cr, cx - rx * 0.6, cy + ry, cx - rx, cy + ry * 0.75, cx - rx, cy + ry * 0.15);
  cairo_curve_to(cr, cx - rx, cy - ry * 0.3, cx - rx * (1 - pinch), cy - ry, cx, cy - ry);
  cairo_close_path(cr);
}

// Eyes baked into a body: "eyes" lists x, y, radius (fractions of the box; the radius of its width) and
// the state (0 shut, 1 open, 2 wide with tiny pupils); "look" moves the pupils (fractions of a radius).
void BakedEyes(cairo_t* cr, double w, double h, const TRecipeParams& p, double lw) {
  const std::vector<double> e = Numbers(p, "eyes");
  const std::vector<double> look = Numbers(p, "look");
  // Both numbers must be present; with fewer the pupils stay centred.
  const double lx = look.size() >= 2 ? look[0] : 0, ly = look.size() >= 2 ? look[1] : 0;
  // Four numbers make one eye, and an incomplete group at the end is ignored: six numbers draw one
  // eye and drop the last two.
  for (size_t i = 0; i + 3 < e.size(); i += 4) {
    // The radius is taken from the width alone, so an eye keeps its proportions when the box is
    // stretched in height.
    const double x = e[i] * w, y = e[i + 1] * h, r = e[i + 2] * w;
    // A shut eye is just a sagging lash line, so the white and the pupil are skipped. States other
    // than 0 and 2 fall through to the normal open eye.
    if (e[i + 3] == 0) {
      cairo_move_to(cr, x - r, y);
      cairo_curve_to(cr, x - r * 0.5, y + r * 0.6, x + r * 0.5, y + r * 0.6, x + r, y);
      Outline(cr, kInk, lw * 1.1);
      continue;
    }
    EllipsePath(cr, x, y, r, r * 1.12);
    FillVertical(cr, y - r, y + r, kWhite, TRgba{0.85, 0.88, 0.95, 1});
    Outline(cr, kInk, lw * 0.9);
    // With a radius of 20 the pupil measures 5.6 in a wide eye and 9.6 in an open one.
    const double pr = e[i + 3] == 2 ? r * 0.28 : r * 0.48;
    // A look of 1 along one axis shifts the pupil by 0.45 r. An open pupil then reaches 0.45 +
    // 0.48 = 0.93 r sideways and still lies inside the white; larger values push it over the rim.
    EllipsePath(cr, x + lx * r * 0.45, y + ly * r * 0.45, pr, pr * 1.1);
    SetColour(cr, kInk);
    cairo_fill(cr);
    EllipsePath(cr, x + lx * r * 0.45 - pr * 0.35, y + ly * r * 0.45 - pr * 0.4, pr * 0.3, pr * 0.3);
    SetColour(cr, kWhite);
    cairo_fill(cr);
  }
}

// A small beak baked into a body (nestlings, sleeping birds): "bakedbeak" x, y, size, direction in degrees.
void BakedBeak(cairo_t* cr, double w, double h, const TRecipeParams& p, double lw) {
  const std::vector<double> b = Numbers(p, "bakedbeak");
  // The beak is optional: a missing or short list draws nothing.
  if (b.size() < 4) return;
  // Position and size are fractions of the box, with the size taken from its width. The beak is
  // modelled pointing right, so direction 0 faces right, 90 down and 180 left.
  const double x = b[0] * w, y = b[1] * h, s = b[2] * w, a = b[3] * kPi / 180;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, a);
  cairo_move_to(cr, -s * 0.2, -s * 0.5);
  cairo_curve_to(cr, s * 0.4, -s * 0.45, s * 0.8, -s * 0.1, s, 0);
  cairo_curve_to(cr, s * 0.7, s * 0.2, s * 0.3, s * 0.5, -s * 0.2, s * 0.5);
  cairo_close_path(cr);
  // Cairo transforms points as they are added and restore leaves the path alone. The turned beak
  // therefore survives this line, while the fill below works in plain box coordinates, with its
  // gradient running from top to bottom whatever the direction.
  cairo_restore(cr);
  CartoonFill(cr, kBeak, y - s * 0.5, y + s * 0.5, lw);
}

// Layers go from back to front: shadow, egg, clipped belly, tuft, gloss, then the baked eyes and
// beak. Reordering them hides the features that belong on top.
void Body(cairo_t* cr, double w, double h, const TRgba& c, const TRecipeParams& p) {
  const double lw = Line(w, h) * 1.3, m = lw + 3;
  const double tilt = p.Number("tilt", 0) * kPi / 180;
  const double cx = w / 2, cy = h / 2;
  // The margin m leaves room for the outline and shadow, and a tilted egg shrinks further because
  // its turned ends reach out. In a 100 x 120 box lw is 5.85 and m 8.85, so rx is 41.15 upright
  // and 37.15 tilted. The reduction is the same for every tilt other than 0.
  const double rx = w / 2 - m - (tilt != 0 ? w * 0.04 : 0), ry = h / 2 - m - (tilt != 0 ? h * 0.04 : 0);
  const double pinch = p.Number("pinch", 0.22);
  // One outline serves the shadow, the fill and the belly's clip, so the three match exactly. The
  // save and restore confine the turn to building the path; each caller gets its own coordinates
  // back.
  auto shape = [&](cairo_t* s) {
    cairo_save(s);
    cairo_translate(s, cx, cy);
    cairo_rotate(s, tilt);
    EggPath(s, 0, 0, rx, ry, pinch);
    cairo_restore(s);
  };
  SoftShadow(cr, shape, 0, lw, lw * 2.5, TRgba{0, 0, 0, 0.22});
  shape(cr);
  CartoonFill(cr, c, cy - ry, cy + ry, lw);
  // The lighter belly, on the side the bird faces.
  cairo_save(cr);
  // The clip path must be built before the translate and rotate below, because the lambda applies
  // the same turn itself. Once set, the clip stays where it is on the picture while the
  // coordinates change.
  shape(cr);
  cairo_clip(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, tilt);
  // The belly's sideways shift in units of rx: positive moves it right, negative left, 0 centres
  // it. At the default 0.15 the ellipse reaches 0.73 rx on the right, and the clip trims whatever
  // would cross the egg's edge.
  const double bx = p.Number("belly", 0.15) * rx;
  EllipsePath(cr, bx, ry * 0.45, rx * 0.58, ry * 0.5);
  FillVertical(cr, 0, ry, Shade(c, 0.6), Shade(c, 0.38));
  // Restore brings back the clip and the turn but does not clear the path. Without this the belly
  // ellipse would join the next path and be stroked along with the tuft.
  cairo_new_path(cr);
  cairo_restore(cr);
  // A tuft of head feathers.
  if (p.Number("tuft", 1) != 0) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, tilt);
    // The tuft's sideways position along the crown, also in units of rx. Its middle feather starts
    // here and all three lean right.
    const double tx = p.Number("tuftx", 0.1) * rx;
    for (int i = -1; i <= 1; ++i) {
      // The roots start 2 * lw below the crown, on the body itself, so no gap shows between
      // feather and head.
      cairo_move_to(cr, tx + i * rx * 0.08, -ry + lw * 2);
      cairo_curve_to(cr, tx + i * rx * 0.15, -ry - ry * 0.08, tx + rx * 0.1 + i * rx * 0.1, -ry - ry * 0.12,
                     tx + rx * 0.18 + i * rx * 0.08, -ry - ry * 0.05);
      Outline(cr, Shade(c, -0.6), lw * 1.6);
    }
    cairo_restore(cr);
  }
  Gloss(cr, cx - rx * 0.35, cy - ry * 0.55, rx * 0.28, ry * 0.16, 0.75);
  // The turn has been undone by now, so eye and beak positions are fractions of the upright box.
  // Changing "tilt" does not carry them along; the manifest has to place them where the tilted
  // head ends up.
  BakedEyes(cr, w, h, p, lw);
  BakedBeak(cr, w, h, p, lw);
}

// A nestling: a round fluffy ball with a fluff tuft; its eyes and small wings are baked in where the
// manifest asks ("eyes", "bakedbeak"), and `offset` leaves room at the left (the carried pose).
void Nestling(cairo_t* cr, double w, double h, const TRgba& c, const TRecipeParams& p) {
  // `offset` reserves a strip at the left and the bird is built in the remaining width bw. With w
  // = 200 and an offset of 0.25, ox is 50, bw is 150 and the bird's centre lies at x = 125.
  const double ox = p.Number("offset", 0) * w, bw = w - ox;
  const double lw = Line(bw, h) * 1.2, m = lw + 3;
  // The bottom of the ball is at h - m and its top at 0.1 h + m. That free tenth of the height is
  // for the tuft, whose highest curve handle lands at m.
  const double cx = ox + bw / 2, cy = h * 0.55, rx = bw / 2 - m, ry = h * 0.45 - m;
  // Fluff: a ring of small bumps.
  cairo_new_path(cr);
  const int bumps = 14;
  // The loop runs one step past the last bump: with 14 bumps, point 14 falls on point 0 and closes
  // the ring. The first round just sets the starting point.
  for (int i = 0; i <= bumps; ++i) {
    const double a = 2 * kPi * i / bumps, a2 = 2 * kPi * (i + 0.5) / bumps;
    const double x = cx + std::cos(a) * rx, y = cy + std::sin(a) * ry;
    // The curve handles lie 8% outside the ring, which makes each piece bulge into a bump. A
    // larger factor gives rougher fluff and eats into the margin.
    const double qx = cx + std::cos(a2) * rx * 1.08, qy = cy + std::sin(a2) * ry * 1.08;
    if (i == 0) cairo_move_to(cr, x, y);
    else cairo_curve_to(cr, qx, qy, qx, qy, x, y);
  }
  cairo_close_path(cr);
  CartoonFill(cr, c, cy - ry, cy + ry, lw);
  for (int i = -1; i <= 1; ++i) {
    cairo_move_to(cr, cx + i * rx * 0.1, cy - ry + lw);
    cairo_curve_to(cr, cx + i * rx * 0.2, cy - ry - h * 0.08, cx + i * rx * 0.3, cy - ry - h * 0.1,
                   cx + i * rx * 0.35, cy - ry - h * 0.06);
    Outline(cr, Shade(c, -0.55), lw * 1.2);
  }
  Gloss(cr, cx - rx * 0.35, cy - ry * 0.45, rx * 0.25, ry * 0.15, 0.8);
  cairo_save(cr);
  // Moves the origin to the bird's own area, so eye and beak fractions refer to bw and not to the
  // whole picture. With the offset example above, an x of 0.5 becomes 75 + 50 = 125, the bird's
  // centre.
  cairo_translate(cr, ox, 0);
  BakedEyes(cr, bw, h, p, lw);
  BakedBeak(cr, bw, h, p, lw);
  cairo_restore(cr);
  // Startled: little wings flung up.
  if (p.Number("startled", 0) != 0) {
    // s mirrors one wing to both sides: every x is cx plus s times a distance, -1 for the left and
    // 1 for the right.
    for (double s : {-1.0, 1.0}) {
      cairo_move_to(cr, cx + s * rx * 0.85, cy);
      cairo_curve_to(cr, cx + s * rx * 1.05, cy - ry * 0.5, cx + s * rx * 1.0, cy - ry * 0.9, cx + s * rx * 0.9,
                     cy - ry * 0.95);
      cairo_curve_to(cr, cx + s * rx * 0.75, cy - ry * 0.6, cx + s * rx * 0.7, cy - ry * 0.3, cx + s * rx * 0.85, cy);
      CartoonFill(cr, Shade(c, -0.1), cy - ry, cy, lw * 0.8);
    }
  }
}

// The white of the eye without its pupil, which is a separate shape so that it can move on its
// own.
void Eye(cairo_t* cr, double w, double h, const TRgba& c, const TRecipeParams& p) {
  const double lw = Line(w, h), m = lw + 0.5;
  EllipsePath(cr, w / 2, h / 2, w / 2 - m, h / 2 - m);
  FillVertical(cr, m, h - m, kWhite, TRgba{0.84, 0.87, 0.95, 1});
  // A heavy lid over the top ("lid" fraction, in the body colour).
  const double lid = p.Number("lid", 0);
  if (lid > 0) {
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_rectangle(cr, 0, 0, w, h * lid);
    SetColour(cr, c);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  Outline(cr, kInk, lw);
  // Red veins of a shouting, bulging eye.
  if (p.Number("veins", 0) != 0) {
    for (int i = 0; i < 4; ++i) {
      // The four veins start at 36, 117, 198 and 279 degrees, uneven steps around the eye. Each
      // runs inwards from 0.42 to 0.28 of the box and bends by 0.2 radians, which keeps the middle
      // free for the pupil.
      const double a = kPi * (0.2 + 0.45 * i);
      cairo_move_to(cr, w / 2 + std::cos(a) * w * 0.42, h / 2 + std::sin(a) * h * 0.42);
      cairo_line_to(cr, w / 2 + std::cos(a + 0.2) * w * 0.28, h / 2 + std::sin(a + 0.2) * h * 0.28);
      Outline(cr, TRgba{0.85, 0.25, 0.25, 0.6}, lw * 0.5);
    }
  }
}

// Fills its box except for 0.8 pixels at each side, so the smooth edge is not cut off. The
// highlight sits at the upper left and is part of the picture, so it travels with the pupil.
void Pupil(cairo_t* cr, double w, double h) {
  EllipsePath(cr, w / 2, h / 2, w / 2 - 0.8, h / 2 - 0.8);
  SetColour(cr, kInk);
  cairo_fill(cr);
  EllipsePath(cr, w * 0.36, h * 0.32, w * 0.15, h * 0.15);
  SetColour(cr, TRgba{1, 1, 1, 0.95});
  cairo_fill(cr);
}

// A thick brow; "rise" lifts its left end, "fall" its right end (fractions of the box height).
void Brow(cairo_t* cr, double w, double h, const TRgba& c, const TRecipeParams& p) {
  // The brow is one thick stroke, not a filled shape: 42% of the box height, at least 2.5 pixels.
  const double lw = std::max(2.5, h * 0.42);
  // The ends and the arch are kept 0.6 lw from the edges, slightly more than half the stroke. With
  // h = 40, lw is 16.8 and the line moves between y = 10.1 and 29.9.
  const double top = lw * 0.6, bottom = h - lw * 0.6, span = bottom - top;
  // The two numbers run in opposite directions. "rise" 0 puts the left end at the bottom and 1 at
  // the top, while "fall" 0 puts the right end at the top and 1 at the bottom. With h = 40 the
  // defaults of 0.3 give yl = 24.0 and yr = 16.0, a brow climbing to the right.
  const double yl = bottom - span * p.Number("rise", 0.3), yr = bottom - span * (1 - p.Number("fall", 0.3));
  cairo_move_to(cr, lw * 0.6, yl);
  cairo_curve_to(cr, w * 0.35, top - span * 0.1, w * 0.65, top, w - lw * 0.6, yr);
  Outline(cr, c, lw);
}

// A beak: a rounded wedge from its base edge to its tip. "tip" x, y of the point (fractions); the base is
// the far side of the box. "worm" 1 draws a worm held in it.
void Beak(cairo_t* cr, double w, double h, const TRgba& c, const TRecipeParams& p) {
  const double lw = Line(w, h), m = lw + 1;
  const std::vector<double> t = Numbers(p, "tip");
  // Without a "tip" the beak points at the middle of the right edge. The clamp keeps the point and
  // its outline inside the picture; it needs a box of at least 2 * m each way, which holds from 5
  // pixels up.
  const double tx = std::clamp((t.size() >= 2 ? t[0] : 1.0) * w, m, w - m);
  const double ty = std::clamp((t.size() >= 2 ? t[1] : 0.5) * h, m, h - m);
  // The base is the box edge farthest from the tip, as a curve through the far corners.
  const double bx = w - tx, by = h - ty;
  // Compares how far the tip is off centre relative to each side, multiplied out to avoid
  // dividing. A tip at (1, 0.5) in a 100 x 50 box gives about 2312 against 0, so the beak is
  // horizontal and its base takes the left edge. A tie counts as horizontal.
  const bool horizontal = std::fabs(tx - w / 2) * h >= std::fabs(ty - h / 2) * w;
  // (ax, ay) and (cx2, cy2) are the two corners of the base, both on the edge opposite the tip.
  double ax, ay, cx2, cy2;
  if (horizontal) {
    ax = bx < w / 2 ? m : w - m, ay = m, cx2 = ax, cy2 = h - m;
  } else {
    ax = m, ay = by < h / 2 ? m : h - m, cx2 = w - m, cy2 = ay;
  }
  // The worm comes before the beak so that the beak covers its upper end. The wide dark stroke
  // under the narrower pink one leaves a rim of 0.6 lw on each side.
  if (p.Number("worm", 0) != 0) {
    cairo_move_to(cr, tx, ty);
    cairo_curve_to(cr, tx - w * 0.1, ty + h * 0.3, tx + w * 0.2, ty + h * 0.2, tx + w * 0.05, h - lw);
    Outline(cr, TRgba{0.55, 0.25, 0.28, 1}, lw * 3.2);
    cairo_move_to(cr, tx, ty);
    cairo_curve_to(cr, tx - w * 0.1, ty + h * 0.3, tx + w * 0.2, ty + h * 0.2, tx + w * 0.05, h - lw);
    Outline(cr, TRgba{0.95, 0.55, 0.6, 1}, lw * 2.0);
  }
  cairo_move_to(cr, ax, ay);
  cairo_curve_to(cr, (ax + tx) / 2, ay + (ty - ay) * 0.2, tx + (ax - tx) * 0.2, ty + (ay - ty) * 0.25, tx, ty);
  cairo_curve_to(cr, tx + (cx2 - tx) * 0.2, ty + (cy2 - ty) * 0.25, (cx2 + tx) / 2, cy2 + (ty - cy2) * 0.2, cx2, cy2);
  // The base is closed with a curve whose handles are pushed away from the tip, which rounds the
  // back of the beak.
  cairo_curve_to(cr, (ax + cx2) / 2 + (ax - tx) * 0.15, (ay + cy2) / 2 + (ay - ty) * 0.15,
                 (ax + cx2) / 2 + (ax - tx) * 0.15, (ay + cy2) / 2 + (ay - ty) * 0.15, ax, ay);
  cairo_close_path(cr);
  CartoonFill(cr, c, m, h - m, lw);
  // The line between the two halves of the beak lies on the axis from the middle of the base to
  // the tip, from 15% to 60% of the way. Because it is computed from the corners and the tip, it
  // follows any direction.
  cairo_move_to(cr, (ax + cx2) / 2 * 0.4 + tx * 0.6, (ay + cy2) / 2 * 0.4 + ty * 0.6);
  cairo_line_to(cr, (ax + cx2) / 2 * 0.85 + tx * 0.15, (ay + cy2) / 2 * 0.85 + ty * 0.15);
  Outline(cr, Shade(c, -0.45), lw * 0.6);
  Gloss(cr, w * 0.42, h * 0.3, w * 0.16, h * 0.1, 0.7);
}

// A wing: a feathered teardrop from the shoulder to three feather tips, turned by "angle" (degrees) and
// mirrored by "flip".
void Wing(cairo_t* cr, double w, double h, const TRgba& c, const TRecipeParams& p) {
  const double lw = Line(w, h) * 1.2, m = lw + 2;
  cairo_save(cr);
  cairo_translate(cr, w / 2, h / 2);
  // The mirror is set before the turn, so it acts on the already turned wing. A flipped wing with
  // the same angle is an exact mirror image, and left and right wings can share one angle.
  if (p.Number("flip", 0) != 0) cairo_scale(cr, -1, 1);
  const double a = p.Number("angle", 0) * kPi / 180;
  cairo_rotate(cr, a);
  // Keep the turned shape inside the box.
  const double ca = std::fabs(std::cos(a)), sa = std::fabs(std::sin(a));
  // A w x h shape turned by a needs w * ca + h * sa across and w * sa + h * ca down; fw is the
  // largest scale at which both fit between the margins. For 100 x 60 at 90 degrees the limits are
  // 1.47 and 0.48, so the wing is drawn at 48 x 29. The test for a tiny box avoids dividing by
  // almost nothing.
  const double fw = std::min(w, h) < 1 ? 1 : std::min((w - 2 * m) / (w * ca + h * sa), (h - 2 * m) / (w * sa + h * ca));
  // The floor of 0.3 keeps a wing visible, and its size positive, where the margins take up nearly
  // the whole box. Such a wing may reach past the margins.
  const double sw = w * std::max(fw, 0.3), sh = h * std::max(fw, 0.3);
  // Centres the scaled wing on the point it turns about; the curves below then run from 0 to sw
  // and from 0 to sh.
  cairo_translate(cr, -sw / 2, -sh / 2);
  cairo_move_to(cr, sw * 0.2, 0);
  cairo_curve_to(cr, sw * 0.75, 0, sw, sh * 0.35, sw, sh * 0.62);
  cairo_curve_to(cr, sw * 0.85, sh * 0.7, sw * 0.9, sh * 0.85, sw * 0.72, sh);
  cairo_curve_to(cr, sw * 0.6, sh * 0.82, sw * 0.55, sh * 0.92, sw * 0.4, sh * 0.9);
  cairo_curve_to(cr, sw * 0.32, sh * 0.75, sw * 0.2, sh * 0.8, 0, sh * 0.55);
  cairo_curve_to(cr, 0, sh * 0.3, 0, 0, sw * 0.2, 0);
  cairo_close_path(cr);
  // Filled before the restore, so the shading turns and mirrors together with the wing, unlike the
  // baked beak's.
  CartoonFill(cr, Shade(c, -0.08), 0, sh, lw);
  cairo_move_to(cr, sw * 0.35, sh * 0.3);
  cairo_curve_to(cr, sw * 0.5, sh * 0.45, sw * 0.55, sh * 0.6, sw * 0.55, sh * 0.78);
  Outline(cr, Shade(c, -0.5), lw * 0.6);
  cairo_move_to(cr, sw * 0.6, sh * 0.35);
  cairo_curve_to(cr, sw * 0.72, sh * 0.5, sw * 0.75, sh * 0.6, sw * 0.78, sh * 0.75);
  Outline(cr, Shade(c, -0.5), lw * 0.6);
  Gloss(cr, sw * 0.38, sh * 0.22, sw * 0.16, sh * 0.09, 0.5);
  cairo_restore(cr);
}

// A bird's foot: leg and three toes, the leg leaning by "angle" degrees.
void Foot(cairo_t* cr, double w, double h, const TRecipeParams& p) {
  const double lw = std::max(3.0, std::min(w, h) * 0.1);
  const double a = p.Number("angle", 0) * kPi / 180;
  const double toe = h - lw * 1.2, ankleX = w / 2, ankleY = toe - h * 0.15;
  // The top shifts sideways by the sine of the angle times the leg's height, while topY and the
  // toes stay put, so leaning the leg does not move the foot on the ground. In a 60 x 100 box 10
  // degrees shift it 12.5 pixels right. Nothing clamps the result, so wide angles leave the
  // picture.
  const double topX = ankleX + std::sin(a) * (ankleY - lw), topY = lw;
  // Draws one limb twice, dark and wide and then in the beak colour and narrower; with lw = 6 that
  // is 9 and 5.1 pixels. Each limb is finished before the next begins, so the toes' dark rims
  // cross the end of the leg.
  auto stroke = [&](double x0, double y0, double x1, double y1) {
    for (int pass = 0; pass < 2; ++pass) {
      cairo_move_to(cr, x0, y0);
      cairo_line_to(cr, x1, y1);
      Outline(cr, pass == 0 ? Shade(kBeak, -0.55) : kBeak, pass == 0 ? lw * 1.5 : lw * 0.85);
    }
  };
  stroke(topX, topY, ankleX, ankleY);
  // The outer toes end 1.3 lw short of the sides, which leaves room for the wide dark stroke.
  for (int i = -1; i <= 1; ++i) stroke(ankleX, ankleY, ankleX + i * (w / 2 - lw * 1.3), toe);
}

// The open mouth of a shouting bird: dark red with a tongue.
void Mouth(cairo_t* cr, double w, double h) {
  const double lw = Line(w, h), m = lw + 1;
  EllipsePath(cr, w / 2, h / 2, w / 2 - m, h / 2 - m);
  SetColour(cr, kMouth);
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  EllipsePath(cr, w / 2, h * 0.85, w * 0.3, h * 0.25);
  SetColour(cr, TRgba{0.92, 0.4, 0.45, 1});
  cairo_fill(cr);
  cairo_restore(cr);
  // The ellipse is built again for the outline, because cairo_fill has cleared the path and
  // restore does not bring it back.
  EllipsePath(cr, w / 2, h / 2, w / 2 - m, h / 2 - m);
  Outline(cr, kInk, lw);
}

// The brim is on the right and there is no parameter to mirror it. The button and the gloss come
// last because they lie on top of the cap.
void Hat(cairo_t* cr, double w, double h, const TRgba& c) {
  const double lw = Line(w, h) * 1.2, m = lw + 1;
  // A flat cap with its brim pulled low.
  cairo_move_to(cr, m, h * 0.75);
  cairo_curve_to(cr, w * 0.05, h * 0.1, w * 0.8, m, w * 0.85, h * 0.55);
  cairo_curve_to(cr, w - m, h * 0.6, w - m, h * 0.8, w * 0.8, h - m);
  cairo_curve_to(cr, w * 0.5, h * 0.85, w * 0.2, h * 0.9, m, h * 0.75);
  cairo_close_path(cr);
  CartoonFill(cr, c, m, h, lw);
  cairo_move_to(cr, w * 0.15, h * 0.7);
  cairo_curve_to(cr, w * 0.4, h * 0.62, w * 0.65, h * 0.6, w * 0.85, h * 0.62);
  Outline(cr, Shade(c, -0.5), lw * 0.7);
  EllipsePath(cr, w * 0.45, h * 0.12 + m, w * 0.06, h * 0.06);
  CartoonFill(cr, Shade(c, -0.2), 0, h * 0.25, lw * 0.6);
  Gloss(cr, w * 0.35, h * 0.3, w * 0.18, h * 0.08, 0.45);
}

// An open newspaper page: columns of text lines and a headline; "back" shades it as the far page.
void Newspaper(cairo_t* cr, double w, double h, const TRecipeParams& p) {
  const double lw = Line(w, h), m = lw + 1;
  const bool back = p.Number("back", 0) != 0;
  cairo_move_to(cr, m, m + h * 0.04);
  cairo_curve_to(cr, w * 0.4, m, w * 0.6, m + h * 0.06, w - m, m);
  cairo_line_to(cr, w - m, h - m);
  cairo_curve_to(cr, w * 0.6, h - m - h * 0.05, w * 0.4, h - m, m, h - m - h * 0.03);
  cairo_close_path(cr);
  const TRgba paper = back ? TRgba{0.86, 0.84, 0.76, 1} : TRgba{0.96, 0.94, 0.86, 1};
  CartoonFill(cr, paper, 0, h, lw);
  const TRgba text{0.35, 0.33, 0.32, 0.8};
  cairo_rectangle(cr, w * 0.1, h * 0.1, w * 0.8, h * 0.1);
  SetColour(cr, TRgba{0.2, 0.18, 0.2, 0.85});
  cairo_fill(cr);
  for (int col = 0; col < 2; ++col) {
    const double x0 = w * (0.1 + col * 0.42), x1 = x0 + w * 0.36;
    // Lines are spaced 6% of the height but at least 4 pixels, so a small page gets fewer lines
    // instead of a grey block.
    for (double y = h * 0.28; y < h * 0.88; y += std::max(4.0, h * 0.06)) {
      cairo_move_to(cr, x0, y);
      cairo_line_to(cr, x1 - (static_cast<int>(y) % 3) * w * 0.04, y);
      Outline(cr, text, std::max(1.5, h * 0.018));
    }
  }
  if (!back) {
    // The photograph lies over the upper part of the right column and must follow the text loop,
    // or the lines would be drawn across it. Being slightly transparent, it lets them show
    // faintly.
    cairo_rectangle(cr, w * 0.52, h * 0.28, w * 0.34, h * 0.22);
    SetColour(cr, TRgba{0.55, 0.6, 0.7, 0.8});
    cairo_fill(cr);
  }
}

// A pipe: a curved stem from the left end to a bowl at the right, its ember glowing.
void Pipe(cairo_t* cr, double w, double h) {
  const double lw = Line(w, h), m = lw + 1;
  const TRgba wood{0.45, 0.26, 0.14, 1};
  cairo_move_to(cr, m * 2, h * 0.85);
  cairo_curve_to(cr, w * 0.35, h * 0.9, w * 0.6, h * 0.85, w * 0.72, h * 0.6);
  // The stem is stroked dark at 16% of the height and then in wood at 10%, which leaves a rim of
  // 3% on each side. The path is rebuilt for each pass.
  for (int pass = 0; pass < 2; ++pass) {
    cairo_move_to(cr, m * 2, h * 0.85);
    cairo_curve_to(cr, w * 0.35, h * 0.9, w * 0.6, h * 0.85, w * 0.72, h * 0.6);
    Outline(cr, pass == 0 ? Shade(wood, -0.6) : wood, pass == 0 ? h * 0.16 : h * 0.1);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, w * 0.66, h * 0.2);
  cairo_line_to(cr, w - m, h * 0.2);
  cairo_curve_to(cr, w - m, h * 0.75, w * 0.95, h - m, w * 0.83, h - m);
  cairo_curve_to(cr, w * 0.7, h - m, w * 0.66, h * 0.75, w * 0.66, h * 0.2);
  cairo_close_path(cr);
  CartoonFill(cr, wood, h * 0.2, h, lw);
  // The ember is centred on the bowl's rim at 0.2 h and drawn after the bowl, so its lower half
  // covers the wood.
  EllipsePath(cr, w * 0.83 - m * 0.5, h * 0.2, w * 0.16 - m, h * 0.08);
  SetColour(cr, TRgba{1.0, 0.45, 0.1, 1});
  cairo_fill(cr);
  Gloss(cr, w * 0.76, h * 0.45, w * 0.03, h * 0.15, 0.6);
}

// A pink worm hanging from its top.
void Worm(cairo_t* cr, double w, double h) {
  // The worm's thickness follows the width, with a minimum of 4 pixels. Both ends stay 0.6 lw from
  // the box, a little more than half the stroke.
  const double lw = std::max(4.0, w * 0.35);
  for (int pass = 0; pass < 2; ++pass) {
    cairo_move_to(cr, w * 0.5, lw * 0.6);
    cairo_curve_to(cr, w * 0.1, h * 0.35, w * 0.9, h * 0.6, w * 0.45, h - lw * 0.6);
    Outline(cr, pass == 0 ? TRgba{0.5, 0.22, 0.26, 1} : TRgba{0.96, 0.58, 0.62, 1}, pass == 0 ? lw : lw * 0.7);
  }
  for (double t = 0.2; t < 0.9; t += 0.14) {
    const double y = h * t, x = w * (0.5 + 0.18 * std::sin(t * 7));
    cairo_move_to(cr, x - lw * 0.3, y);
    cairo_line_to(cr, x + lw * 0.3, y);
    Outline(cr, TRgba{0.75, 0.35, 0.42, 1}, 1.2);
  }
}

// ----- Cats -----

// A cat's head and shoulders rising from the bottom of the box: "head" x, y, r (fractions, r of the
// width); "mouth" x, y draws a small baked mouth; "stripes" 1 tabby stripes; "scar" 1 a stitched scar.
void CatBody(cairo_t* cr, double w, double h, const TRgba& c, const TRecipeParams& p) {
  const double lw = Line(w, h) * 1.3;
  const std::vector<double> hd = Numbers(p, "head");
  // "head" counts only when all three numbers are there; otherwise position and radius all take
  // their defaults.
  const double hx = (hd.size() >= 3 ? hd[0] : 0.5) * w, hy = (hd.size() >= 3 ? hd[1] : 0.35) * h;
  const double r = (hd.size() >= 3 ? hd[2] : 0.4) * w;
  const TRgba dark = Shade(c, -0.35);
  auto shape = [&](cairo_t* s) {
    // Shoulders.
    cairo_move_to(s, hx - r * 1.25, h + 2);
    // The shoulders start and end 2 pixels below the box, so the closing line at the bottom falls
    // outside and the cat seems to continue beyond the picture.
    cairo_curve_to(s, hx - r * 1.25, hy + r * 0.6, hx - r * 0.6, hy + r * 0.7, hx, hy + r * 0.8);
    cairo_curve_to(s, hx + r * 0.6, hy + r * 0.7, hx + r * 1.25, hy + r * 0.6, hx + r * 1.25, h + 2);
    cairo_close_path(s);
  };
  shape(cr);
  CartoonFill(cr, dark, hy, h, lw);
  // Head with two ears.
  for (double s : {-1.0, 1.0}) {
    // The ears come before the head so that its ellipse covers their lower corners. Their tips
    // stand 1.25 r above the head's centre: with r = 40 the manifest needs hy of at least 50 plus
    // the outline, or the ears are cut off.
    cairo_move_to(cr, hx + s * r * 0.85, hy - r * 0.3);
    cairo_line_to(cr, hx + s * r * 0.75, hy - r * 1.25);
    cairo_line_to(cr, hx + s * r * 0.2, hy - r * 0.8);
    cairo_close_path(cr);
    CartoonFill(cr, c, hy - r * 1.25, hy, lw);
    cairo_move_to(cr, hx + s * r * 0.72, hy - r * 0.45);
    cairo_line_to(cr, hx + s * r * 0.68, hy - r * 1.02);
    cairo_line_to(cr, hx + s * r * 0.35, hy - r * 0.75);
    cairo_close_path(cr);
    SetColour(cr, TRgba{0.92, 0.6, 0.62, 1});
    cairo_fill(cr);
  }
  EllipsePath(cr, hx, hy, r, r * 0.88);
  CartoonFill(cr, c, hy - r, hy + r, lw);
  // A pale muzzle.
  EllipsePath(cr, hx + r * p.Number("muzzlex", 0.1), hy + r * 0.38, r * 0.5, r * 0.36);
  FillVertical(cr, hy, hy + r * 0.8, Shade(c, 0.55), Shade(c, 0.35));
  // The muzzle has no outline; clearing its path keeps the next stroke, a stripe, scar or whisker,
  // from drawing one.
  cairo_new_path(cr);
  if (p.Number("stripes", 0) != 0) {
    for (int i = -1; i <= 1; ++i) {
      cairo_move_to(cr, hx + i * r * 0.25, hy - r * 0.86);
      cairo_line_to(cr, hx + i * r * 0.2, hy - r * 0.55);
      Outline(cr, Shade(c, -0.45), lw * 1.3);
    }
  }
  if (p.Number("scar", 0) != 0) {
    cairo_move_to(cr, hx - r * 0.75, hy + r * 0.05);
    cairo_line_to(cr, hx - r * 0.35, hy + r * 0.5);
    Outline(cr, Shade(c, -0.5), lw);
    for (double t = 0.2; t < 0.9; t += 0.25) {
      // The stitches repeat the scar's line as a formula: t = 0 is its upper end and t = 1 its
      // lower one, and t = 0.45 gives a point 0.57 r left of and 0.25 r below the centre. Move the
      // scar's ends and this line has to change with them.
      const double x = hx - r * (0.75 - 0.4 * t), y = hy + r * (0.05 + 0.45 * t);
      cairo_move_to(cr, x - r * 0.07, y + r * 0.06);
      cairo_line_to(cr, x + r * 0.07, y - r * 0.06);
      Outline(cr, Shade(c, -0.5), lw * 0.6);
    }
  }
  // Whiskers.
  for (double s : {-1.0, 1.0}) {
    // The roots are 0.1 r apart and the ends 0.18 r, so the whiskers fan out, ending 1.1 r from
    // the centre, beyond the edge of the head.
    for (int i = 0; i < 3; ++i) {
      cairo_move_to(cr, hx + s * r * 0.35, hy + r * (0.35 + i * 0.1));
      cairo_line_to(cr, hx + s * r * 1.1, hy + r * (0.2 + i * 0.18));
      Outline(cr, TRgba{0.15, 0.12, 0.12, 0.8}, std::max(1.0, lw * 0.45));
    }
  }
  // The mouth's position is a fraction of the box, not relative to the head, so moving "head"
  // leaves it behind. Its size does follow r. Without two numbers no mouth is drawn, which suits a
  // cat with a separate mouth picture.
  const std::vector<double> mo = Numbers(p, "mouth");
  if (mo.size() >= 2) {
    const double mx = mo[0] * w, my = mo[1] * h, mr = r * 0.18;
    cairo_move_to(cr, mx - mr, my);
    cairo_curve_to(cr, mx - mr * 0.5, my + mr * 0.7, mx, my + mr * 0.3, mx, my);
    cairo_curve_to(cr, mx, my + mr * 0.3, mx + mr * 0.5, my + mr * 0.7, mx + mr, my);
    Outline(cr, kInk, lw * 0.8);
  }
  Gloss(cr, hx - r * 0.4, hy - r * 0.5, r * 0.25, r * 0.12, 0.5);
}

// A paw on a foreleg: the leg runs from the box edge "from" (left, right, bottom, top) to the paw at the
// opposite side; "claws" 1 shows hooked claws (gripping or reaching).
void Paw(cairo_t* cr, double w, double h, const TRgba& c, const TRecipeParams& p) {
  const double lw = Line(w, h) * 1.2;
  const std::string from = p.Text("from", "bottom");
  // (x0, y0) is where the leg enters the box and (x1, y1) the centre of the paw, kept r + lw from
  // the far edge. From the left in a 100 x 60 box, r is 18, lw 3.96 and the paw sits at (78, 30).
  // An unknown "from" counts as bottom.
  double x0, y0, x1, y1, r = std::min(w, h) * 0.3;
  if (from == "left") x0 = 0, y0 = h * 0.55, x1 = w - r - lw, y1 = h * 0.5;
  else if (from == "right") x0 = w, y0 = h * 0.55, x1 = r + lw, y1 = h * 0.5;
  else if (from == "top") x0 = w * 0.5, y0 = 0, x1 = w * 0.5, y1 = h - r - lw;
  else if (from == "topright") x0 = w, y0 = 0, x1 = r + lw, y1 = h - r - lw;
  else x0 = w * 0.5, y0 = h, x1 = w * 0.5, y1 = r + lw;
  const double thick = r * 1.2;
  for (int pass = 0; pass < 2; ++pass) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Outline(cr, pass == 0 ? Shade(c, -0.6) : Shade(c, -0.1), pass == 0 ? thick + lw * 2 : thick);
  }
  EllipsePath(cr, x1, y1, r, r * 0.85);
  CartoonFill(cr, c, y1 - r, y1 + r, lw);
  // The direction of the leg as a unit vector, so toes and claws point onwards for every "from".
  // The minimum of 1 guards the division when the leg has almost no length.
  const double dx = x1 - x0, dy = y1 - y0, len = std::max(1.0, std::hypot(dx, dy));
  const double ux = dx / len, uy = dy / len;
  for (int i = -1; i <= 1; ++i) {
    // Each toe lies 0.55 r ahead of the paw's centre and i * 0.45 r to the side, along the
    // perpendicular (-uy, ux). For a leg from the bottom (ux, uy) is (0, -1), which puts the toes
    // side by side across the top of the paw.
    const double px = x1 + ux * r * 0.55 - uy * i * r * 0.45, py = y1 + uy * r * 0.55 + ux * i * r * 0.45;
    cairo_move_to(cr, px - ux * r * 0.3, py - uy * r * 0.3);
    cairo_line_to(cr, px, py);
    Outline(cr, Shade(c, -0.55), lw * 0.7);
    if (p.Number("claws", 0) != 0) {
      cairo_move_to(cr, px, py);
      // The claw continues the toe by 0.35 r and veers 0.1 r sideways. The sideways part does not
      // depend on i, so all three hook the same way.
      cairo_line_to(cr, px + ux * r * 0.35 + uy * r * 0.1, py + uy * r * 0.35 - ux * r * 0.1);
      Outline(cr, TRgba{0.95, 0.93, 0.88, 1}, lw * 0.7);
    }
  }
  Gloss(cr, x1 - r * 0.3, y1 - r * 0.35, r * 0.3, r * 0.15, 0.5);
}

void CatNose(cairo_t* cr, double w, double h) {
  const double lw = Line(w, h);
  cairo_move_to(cr, lw, lw);
  cairo_line_to(cr, w - lw, lw);
  cairo_curve_to(cr, w - lw, h * 0.5, w * 0.6, h - lw, w / 2, h - lw);
  cairo_curve_to(cr, w * 0.4, h - lw, lw, h * 0.5, lw, lw);
  cairo_close_path(cr);
  CartoonFill(cr, TRgba{0.88, 0.42, 0.48, 1}, 0, h, lw);
  Gloss(cr, w * 0.4, h * 0.3, w * 0.15, h * 0.1, 0.8);
}

// A cat's mouth: a grin of teeth ("open" 1) or the closed w of a sly smile.
void CatMouth(cairo_t* cr, double w, double h, const TRecipeParams& p) {
  const double lw = Line(w, h);
  if (p.Number("open", 1) != 0) {
    cairo_move_to(cr, lw, lw * 2);
    cairo_curve_to(cr, w * 0.3, h * 0.2, w * 0.7, h * 0.2, w - lw, lw * 2);
    cairo_curve_to(cr, w * 0.8, h - lw, w * 0.2, h - lw, lw, lw * 2);
    cairo_close_path(cr);
    SetColour(cr, kMouth);
    cairo_fill_preserve(cr);
    Outline(cr, kInk, lw);
    // The two fangs follow the outline, and their bases at 0.22 h sit just below the curve of the
    // upper lip.
    for (double x : {0.3, 0.7}) {
      cairo_move_to(cr, w * x - w * 0.07, h * 0.22);
      cairo_line_to(cr, w * x, h * 0.55);
      cairo_line_to(cr, w * x + w * 0.07, h * 0.22);
      cairo_close_path(cr);
      SetColour(cr, kWhite);
      cairo_fill(cr);
    }
    return;
  }
  cairo_move_to(cr, lw, h * 0.3);
  cairo_curve_to(cr, w * 0.2, h * 0.9, w * 0.45, h * 0.8, w * 0.5, h * 0.4);
  cairo_curve_to(cr, w * 0.55, h * 0.8, w * 0.8, h * 0.9, w - lw, h * 0.3);
  Outline(cr, kInk, lw * 1.2);
}

// A cat's eye: yellow-green with a slit pupil left to its own picture.
void CatEye(cairo_t* cr, double w, double h, const TRecipeParams& p) {
  const double lw = Line(w, h), m = lw + 0.5;
  EllipsePath(cr, w / 2, h / 2, w / 2 - m, h / 2 - m);
  FillVertical(cr, m, h - m, TRgba{0.98, 0.95, 0.55, 1}, TRgba{0.75, 0.85, 0.3, 1});
  const double lid = p.Number("lid", 0.25);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  cairo_rectangle(cr, 0, 0, w, h * lid);
  SetColour(cr, p.Colour("colour", TRgba{0.5, 0.5, 0.5, 1}));
  cairo_fill(cr);
  cairo_restore(cr);
  Outline(cr, kInk, lw);
}

// A slit 56% of the box wide and nearly its full height, so the box sets how narrow it looks.
void CatPupil(cairo_t* cr, double w, double h) {
  EllipsePath(cr, w / 2, h / 2, w * 0.28, h / 2 - 0.8);
  SetColour(cr, kInk);
  cairo_fill(cr);
  EllipsePath(cr, w * 0.42, h * 0.3, w * 0.1, h * 0.08);
  SetColour(cr, kWhite);
  cairo_fill(cr);
}

// The bandage of a battered cat: two crossed strips of plaster.
void Bandage(cairo_t* cr, double w, double h) {
  const double lw = Line(w, h);
  for (double s : {-1.0, 1.0}) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, s * 0.45);
    RoundedRectPath(cr, -w * 0.45, -h * 0.16, w * 0.9, h * 0.32, h * 0.1);
    // The path keeps its turn after the restore, while the fill below shades from 0 to h in box
    // coordinates. Both strips get the same light from above although they lean opposite ways.
    cairo_restore(cr);
    CartoonFill(cr, TRgba{0.97, 0.93, 0.85, 1}, 0, h, lw);
  }
  for (double s : {-1.0, 1.0}) {
    // The two dots go down to the right, like the strip turned by +0.45 radians that was drawn
    // last and lies on top. They match its slope in a roughly square box.
    EllipsePath(cr, w / 2 + s * w * 0.2, h / 2 + s * h * 0.1, w * 0.03, w * 0.03);
    SetColour(cr, TRgba{0.7, 0.62, 0.5, 1});
    cairo_fill(cr);
  }
}

// ----- Bedding and branches -----

void Pillow(cairo_t* cr, double w, double h, const TRgba& c) {
  const double lw = Line(w, h) * 1.1, m = lw + 2;
  cairo_move_to(cr, m, h * 0.3);
  cairo_curve_to(cr, w * 0.3, m + h * 0.08, w * 0.7, m + h * 0.08, w - m, h * 0.3);
  // The side handles lie at twice the margin while the corners lie at m, which draws the sides in
  // and leaves the corners pointed.
  cairo_curve_to(cr, w - m * 2, h * 0.5, w - m * 2, h * 0.6, w - m, h * 0.75);
  cairo_curve_to(cr, w * 0.7, h - m, w * 0.3, h - m, m, h * 0.75);
  cairo_curve_to(cr, m * 2, h * 0.6, m * 2, h * 0.5, m, h * 0.3);
  cairo_close_path(cr);
  CartoonFill(cr, c, 0, h, lw);
  cairo_move_to(cr, w * 0.3, h * 0.5);
  cairo_curve_to(cr, w * 0.4, h * 0.45, w * 0.6, h * 0.45, w * 0.7, h * 0.5);
  Outline(cr, Shade(c, -0.3), lw * 0.6);
  Gloss(cr, w * 0.35, h * 0.35, w * 0.18, h * 0.08, 0.6);
}

void Blanket(cairo_t* cr, double w, double h, const TRgba& c) {
  const double lw = Line(w, h) * 1.1, m = lw + 2;
  cairo_move_to(cr, m, h * 0.25);
  cairo_curve_to(cr, w * 0.35, m, w * 0.65, h * 0.15, w - m, m + h * 0.05);
  cairo_curve_to(cr, w - m * 3, h * 0.5, w - m, h * 0.8, w - m * 2, h - m);
  cairo_curve_to(cr, w * 0.6, h * 0.9, w * 0.4, h - m, m * 2, h * 0.9);
  cairo_curve_to(cr, m, h * 0.7, m * 3, h * 0.45, m, h * 0.25);
  cairo_close_path(cr);
  CartoonFill(cr, c, 0, h, lw);
  // A patchwork of squares.
  cairo_save(cr);
  // The same outline again, now as the clip for the patches. Both copies must stay equal: if just
  // one is changed, the squares spill over the edge or stop short of it.
  cairo_move_to(cr, m, h * 0.25);
  cairo_curve_to(cr, w * 0.35, m, w * 0.65, h * 0.15, w - m, m + h * 0.05);
  cairo_curve_to(cr, w - m * 3, h * 0.5, w - m, h * 0.8, w - m * 2, h - m);
  cairo_curve_to(cr, w * 0.6, h * 0.9, w * 0.4, h - m, m * 2, h * 0.9);
  cairo_curve_to(cr, m, h * 0.7, m * 3, h * 0.45, m, h * 0.25);
  cairo_clip(cr);
  // Squares are 30% of the height, at least 12 pixels: h = 100 gives cells of 30. Every second one
  // is lightened with thin white, so the pattern works on any blanket colour.
  const double cell = std::max(12.0, h * 0.3);
  for (int i = 0; i * cell < w; ++i)
    for (int j = 0; j * cell < h; ++j)
      if ((i + j) % 2 == 0) {
        cairo_rectangle(cr, i * cell, j * cell, cell, cell);
        SetColour(cr, TRgba{1, 1, 1, 0.18});
        cairo_fill(cr);
      }
  cairo_restore(cr);
  Gloss(cr, w * 0.4, h * 0.25, w * 0.2, h * 0.08, 0.4);
}

// A branch with leaves across the box, from the edge "from" (right or left).
void Branch(cairo_t* cr, double w, double h, const TRecipeParams& p) {
  const double lw = Line(w, h);
  // The branch is modelled entering from the right; any other text mirrors the drawing about the
  // middle of the box.
  const bool right = p.Text("from", "right") == "right";
  cairo_save(cr);
  if (!right) {
    cairo_translate(cr, w, 0);
    cairo_scale(cr, -1, 1);
  }
  const TRgba bark{0.45, 0.3, 0.18, 1};
  for (int pass = 0; pass < 2; ++pass) {
    // The stroke begins 4 pixels outside the box, so its end is cut off and the branch seems to
    // grow in from beyond the picture.
    cairo_move_to(cr, w + 4, h * 0.55);
    cairo_curve_to(cr, w * 0.7, h * 0.5, w * 0.4, h * 0.7, w * 0.05, h * 0.45);
    Outline(cr, pass == 0 ? Shade(bark, -0.6) : bark, pass == 0 ? h * 0.2 : h * 0.13);
  }
  const TRgba leaf{0.38, 0.68, 0.22, 1};
  for (int i = 0; i < 7; ++i) {
    // Leaves go from the entering end to the tip, alternately above and below. The sine only
    // roughly follows the branch, so changing the curve above means adjusting it here too. For i =
    // 0, t is 0.1, x is 0.9 w and y about 0.44 h, above the wood.
    const double t = 0.1 + i * 0.13, x = w * (1 - t), y = h * (0.55 + 0.12 * std::sin(t * 6)) + (i % 2 ? 1 : -1) * h * 0.18;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, (i % 2 ? 0.6 : -0.6) + t);
    EllipsePath(cr, 0, 0, h * 0.18, h * 0.09);
    // Ends the leaf's own turn but keeps its path, so the fill below can use y, the leaf's centre
    // in the branch's coordinates.
    cairo_restore(cr);
    CartoonFill(cr, Shade(leaf, (i % 3) * 0.08), y - h * 0.1, y + h * 0.1, lw * 0.8);
  }
  cairo_restore(cr);
}

void DrawShape(cairo_t* cr, double w, double h, const TRecipeParams& p) {
  const std::string shape = p.Text("shape", "body");
  const TRgba c = p.Colour("colour", TRgba{0.9, 0.3, 0.2, 1});
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  if (shape == "body") Body(cr, w, h, c, p);
  else if (shape == "nestling") Nestling(cr, w, h, c, p);
  else if (shape == "eye") Eye(cr, w, h, c, p);
  else if (shape == "pupil") Pupil(cr, w, h);
  else if (shape == "brow") Brow(cr, w, h, c, p);
  else if (shape == "beak") Beak(cr, w, h, p.Colour("colour", kBeak), p);
  else if (shape == "wing") Wing(cr, w, h, c, p);
  else if (shape == "foot") Foot(cr, w, h, p);
  else if (shape == "mouth") Mouth(cr, w, h);
  else if (shape == "hat") Hat(cr, w, h, c);
  else if (shape == "newspaper") Newspaper(cr, w, h, p);
  else if (shape == "pipe") Pipe(cr, w, h);
  else if (shape == "worm") Worm(cr, w, h);
  else if (shape == "cat") CatBody(cr, w, h, c, p);
  else if (shape == "paw") Paw(cr, w, h, c, p);
  else if (shape == "catnose") CatNose(cr, w, h);
  else if (shape == "catmouth") CatMouth(cr, w, h, p);
  else if (shape == "cateye") CatEye(cr, w, h, p);
  else if (shape == "catpupil") CatPupil(cr, w, h);
  else if (shape == "bandage") Bandage(cr, w, h);
  else if (shape == "pillow") Pillow(cr, w, h, c);
  else if (shape == "blanket") Blanket(cr, w, h, c);
  else if (shape == "branch") Branch(cr, w, h, p);
}

// "video_part": one character part; "shape" picks it. "padleft", "padtop", "padright", "padbottom"
// (fractions) keep part of the box empty (a beak drawn lower, on the face below the anchor).
void DrawPart(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& p) {
  DrawInPaddedBox(cr, frame, p, [&](double w, double h) { DrawShape(cr, w, h, p); });
}

// The film grain: one tile that repeats seamlessly (every speck and scratch wraps at the edges). It is
// drawn additively at a low alpha, so black adds nothing and the specks lighten the picture a little.
void DrawGrain(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& p) {
  // The tile is built in whole pixels, so a fractional size is cut down. Both sides must be at
  // least 1, since the random positions are taken modulo the width and height.
  const int w = static_cast<int>(frame.Width), h = static_cast<int>(frame.Height);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  // The same seed gives the same tile on every run. All random draws share this one sequence, so
  // adding or removing one changes everything drawn after it.
  uint32_t seed = static_cast<uint32_t>(p.Number("seed", 7));
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    // The unsigned product wraps at 32 bits by design. The lowest 8 bits are dropped because in
    // such a generator they repeat after very few steps.
    return (seed >> 8) & 0xFFFFu;
  };
  // Cairo requires a flush before the pixels are touched directly, and the mark_dirty call once
  // they have been written.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  // A row may take more bytes than its pixels need, so rows are addressed by the stride and not by
  // w * 4.
  const int stride = cairo_image_surface_get_stride(surface);
  std::vector<int> value(static_cast<size_t>(w) * static_cast<size_t>(h));
  // The base noise, from 0 to 89, leaves room for the specks and scratches to stand out.
  for (int& v : value) v = static_cast<int>(next() % 90);
  // Blobs of brighter grain and a few dust specks, wrapped.
  for (int i = 0; i < w * h / 180; ++i) {
    const int x = static_cast<int>(next() % static_cast<unsigned>(w)), y = static_cast<int>(next() % static_cast<unsigned>(h));
    const int r = 1 + static_cast<int>(next() % 2);
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        // Adding h and w before the modulo keeps the index from going negative: with h = 256, y =
        // 0 and dy = -2 the row is 254. A speck cut by one edge thus continues at the opposite
        // one.
        int& v = value[static_cast<size_t>((y + dy + h) % h) * static_cast<size_t>(w) + static_cast<size_t>((x + dx + w) % w)];
        v = std::min(255, v + 90 - 25 * (std::abs(dx) + std::abs(dy)));
      }
  }
  // Two thin vertical scratches of old film.
  for (int s = 0; s < 2; ++s) {
    int x = static_cast<int>(next() % static_cast<unsigned>(w));
    for (int y = 0; y < h; ++y) {
      // In about one row of nine the scratch shifts by a pixel, one time in three to the right and
      // otherwise to the left. Adding w - 1 modulo w is a step left that also works at the edge:
      // from 0 in a tile 256 wide it goes to 255.
      if (next() % 9 == 0) x = (x + (next() % 3 == 0 ? 1 : w - 1) * 1) % w;
      int& v = value[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
      v = std::min(255, v + 120);
    }
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const auto v = static_cast<uint32_t>(value[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]);
      // The stride counts bytes, so the row is found on the byte pointer and x is added after the
      // cast, in whole pixels.
      auto* px = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride) + x;
      *px = 0xFF000000u | (v << 16) | (v << 8) | v;
    }
  cairo_surface_mark_dirty(surface);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_paint(cr);
  // Releases the reference taken at creation. The context holds its own for as long as the surface
  // is its source, so this is correct right after painting.
  cairo_surface_destroy(surface);
}

// These objects exist for their constructors, which receive the recipe's name and its drawing
// function when the program starts. Nothing else here refers to them, and the names must match
// those the manifests use.
const TRecipeRegistration kPart("video_part", DrawPart);
const TRecipeRegistration kGrain("video_grain", DrawGrain);

}  // namespace
}  // namespace orvane::tools
