// The outro's pictures: the birds spying from their roof, the cage, the guard cats and the sleeping boss
// seen through the binoculars, the singing birds, the hamburgers, the boss's fall and the freed nestlings.
// Every character part is one "outro_part" picture whose shape fills its box (the boxes are placed in
// the manifest so that the parts of one character line up); the scenery has a recipe per layer kind.
#include <algorithm>
#include <cmath>
#include <string>

#include "pictures/picture_recipes.h"

namespace orvane::tools {
namespace {

// Channels run from 0 to 1 and a colour given without its fourth number is opaque, so C(0, 0, 0,
// 0.25) is black at quarter strength.
TRgba C(double r, double g, double b, double a = 1) { return TRgba{r, g, b, a}; }

// Also the tint DrawPart falls back to when a part names no "colour", so a part that shows up
// orange by surprise probably lacks that parameter.
const TRgba kOrange{1.0, 0.62, 0.14, 1};
const TRgba kInk{0.12, 0.1, 0.14, 1};
const TRgba kWhite{1, 1, 1, 1};

// Line weight that stays about the same on screen for small and large parts.
double Line(double w, double h) { return std::clamp(std::min(w, h) * 0.06, 1.6, 4.0); }

// Only traces the path; the caller fills it, clips to it or hands it to SoftShadow. For pinch from
// 0 to 1 the curve stays inside cx ± rx and cy ± ry, because all its control points do, so callers
// can reckon margins from the radii alone.
void Egg(cairo_t* cr, double cx, double cy, double rx, double ry, double pinch) {
  // An ellipse narrowed at the top by `pinch` (0 round .. 0.3 egg).
  cairo_move_to(cr, cx, cy - ry);
  // The widest point lies a little below the centre, at cy + 0.15 ry. The control points before
  // and after it share its x, which makes the outline vertical there and joins the two curves
  // without a kink. With rx 50 and pinch 0.2 the top handle is 40 long instead of 50, which
  // narrows the crown.
  cairo_curve_to(cr, cx + rx * (1 - pinch), cy - ry, cx + rx, cy - ry * 0.3, cx + rx, cy + ry * 0.15);
  cairo_curve_to(cr, cx + rx, cy + ry * 0.75, cx + rx * 0.6, cy + ry, cx, cy + ry);
  cairo_curve_to(cr, cx - rx * 0.6, cy + ry, cx - rx, cy + ry * 0.75, cx - rx, cy + ry * 0.15);
  cairo_curve_to(cr, cx - rx, cy - ry * 0.3, cx - rx * (1 - pinch), cy - ry, cx, cy - ry);
  cairo_close_path(cr);
}

// ----- Character shapes, each filling a w x h box -----

void BirdBody(cairo_t* cr, double w, double h, const TRgba& c, const TRecipeParams& p) {
  // The margin m leaves room for the outline inside the box, and the tuft takes its height off the
  // top of the body. For a 200 x 220 box Line gives 4, so lw is 5.2 and m is 7.2; the tuft is 22,
  // cy is 121 and ry 91.8. The body then runs from 29.2, which is tuft + m, to 212.8, which is h -
  // m.
  const double lw = Line(w, h) * 1.3, m = lw + 2;
  const double tuft = p.Number("tuft", 1) != 0 ? h * 0.1 : 0;
  const double cx = w / 2, cy = (h + tuft) / 2, rx = w / 2 - m, ry = (h - tuft) / 2 - m;
  // The shadow takes the shape as a callback that traces onto the context it is handed, so the
  // lambda must use s and not cr. Its egg has to match the one traced on the next line, or the
  // shadow would no longer follow the body.
  SoftShadow(cr, [&](cairo_t* s) { Egg(s, cx, cy, rx, ry, 0.2); }, 0, lw * 1.5, lw * 3, C(0, 0, 0, 0.25));
  Egg(cr, cx, cy, rx, ry, 0.2);
  CartoonFill(cr, c, cy - ry, cy + ry, lw);
  // Belly.
  const double bx = cx + rx * p.Number("belly", 0.15);
  // "belly" shifts the patch sideways in body radii, which makes the bird seem to turn: at 0.15 it
  // spans from cx - 0.4 rx to cx + 0.7 rx. Its lower end is at cy + 0.9 ry, still inside the body.
  EllipsePath(cr, bx, cy + ry * 0.42, rx * 0.55, ry * 0.48);
  FillVertical(cr, cy, cy + ry, Shade(c, 0.62), Shade(c, 0.4));
  // FillVertical leaves the path in place, which is what lets Outline ring the same shape
  // elsewhere. Here it has to be dropped, or the first tuft stroke would outline the belly as
  // well.
  cairo_new_path(cr);
  if (tuft > 0) {
    // Three strands start at -0.12, 0 and 0.12 rx from the middle. They begin one line width below
    // the crown so that they join its outline, and they all lean to the right; flipping the part
    // turns them the other way.
    for (int i = -1; i <= 1; ++i) {
      const double x = cx + i * rx * 0.12;
      cairo_move_to(cr, x, cy - ry + lw);
      cairo_curve_to(cr, x + i * rx * 0.1, cy - ry - tuft * 0.6, x + rx * 0.12, cy - ry - tuft, x + rx * 0.2,
                     cy - ry - tuft * 0.7);
      Outline(cr, Shade(c, -0.7), lw * 1.4);
    }
  }
  Gloss(cr, cx - rx * 0.4, cy - ry * 0.5, rx * 0.3, ry * 0.2, 0.7);
  // Small birds carry their face in the body picture: "face" 1 eyes (pupils towards "look"), "beakx" and
  // "beaky" a beak at that fraction of the box.
  if (p.Number("face", 0) != 0) {
    // Each eye sits 1.05 er from the face's centre, which leaves a gap of 0.1 er between the two:
    // with rx 100, er is 30, the eyes are at fx ± 31.5 and the gap is 3.
    const double fx = w * p.Number("facex", 0.5), fy = h * p.Number("facey", 0.32), er = rx * 0.3;
    for (double s : {-1.0, 1.0}) {
      const double ex = fx + s * er * 1.05;
      EllipsePath(cr, ex, fy, er, er * 1.15);
      FillVertical(cr, fy - er, fy + er, kWhite, C(0.84, 0.87, 0.95));
      Outline(cr, kInk, lw * 0.8);
      // "look" and "lookup" are meant for -1 to 1. A full sideways look moves the pupil 0.4 er,
      // and its own radius of 0.45 er then brings it to 0.85 er, still within the white. Positive
      // "lookup" is upwards, hence the minus on a y axis that grows downwards.
      EllipsePath(cr, ex + p.Number("look", 0) * er * 0.4, fy - p.Number("lookup", 0) * er * 0.4, er * 0.45,
                  er * 0.52);
      SetColour(cr, kInk);
      cairo_fill(cr);
    }
  }
  // Zero doubles as "no beak", so the beak is independent of "face" and can't be placed on the
  // box's left edge.
  const double beakX = p.Number("beakx", 0);
  if (beakX > 0) {
    const double bxc = w * beakX, byc = h * p.Number("beaky", 0.5), br = rx * 0.22;
    cairo_move_to(cr, bxc - br, byc - br * 0.4);
    cairo_line_to(cr, bxc + br, byc - br * 0.4);
    cairo_line_to(cr, bxc, byc + br * 0.9);
    cairo_close_path(cr);
    CartoonFill(cr, kOrange, byc - br, byc + br, lw * 0.8);
  }
}

void EyeShape(cairo_t* cr, double w, double h, const TRgba& c, const TRecipeParams& p) {
  const double lw = Line(w, h), m = lw;
  EllipsePath(cr, w / 2, h / 2, w / 2 - m, h / 2 - m);
  FillVertical(cr, m, h - m, kWhite, C(0.84, 0.87, 0.95));
  const double lid = p.Number("lid", 0);
  if (lid > 0) {
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_rectangle(cr, 0, 0, w, h * lid);
    SetColour(cr, p.Colour("lidcolour", c));
    cairo_fill(cr);
    cairo_restore(cr);
  }
  Outline(cr, kInk, lw);
}

// The highlight is placed in fractions of the box, up and to the left of the centre, so mirroring
// the part with "flip" moves the glint to the other side too.
void Pupil(cairo_t* cr, double w, double h, const TRgba& c) {
  const double m = 1;
  EllipsePath(cr, w / 2, h / 2, w / 2 - m, h / 2 - m);
  SetColour(cr, c);
  cairo_fill(cr);
  EllipsePath(cr, w * 0.36, h * 0.32, w * 0.16, h * 0.16);
  SetColour(cr, C(1, 1, 1, 0.95));
  cairo_fill(cr);
}

void Brow(cairo_t* cr, double w, double h, const TRgba& c, const TRecipeParams& p) {
  // The brow is one thick stroke that takes 45% of the box's height, and 0.6 of its width is kept
  // free at the edges for the stroke's own thickness. For h 20, lw is 9 and the line runs between
  // y0 = 14.6 (low) and y1 = 5.4 (high).
  const double lw = std::max(2.0, h * 0.45), bend = p.Number("bend", 0.5);
  const double y0 = h - lw * 0.6, y1 = lw * 0.6;
  // "rise" lifts the left end from low (0) to high (1), while "fall" drops the right end from high
  // (0) to low (1). With h 20 and the default fall of 0.3 the right end is at 5.4 + 9.2 * 0.3 =
  // 8.16. A larger "bend" pulls the first control point up, so the arch climbs sooner.
  cairo_move_to(cr, lw * 0.6, y0 - (y0 - y1) * p.Number("rise", 0));
  cairo_curve_to(cr, w * 0.3, y1 + (y0 - y1) * (1 - bend) * 0.5, w * 0.7, y1, w - lw * 0.6,
                 y1 + (y0 - y1) * p.Number("fall", 0.3));
  Outline(cr, c, lw);
}

void Beak(cairo_t* cr, double w, double h, const TRgba& c, const TRecipeParams& p) {
  // Upper beak: a rounded wedge with its base along the top and its tip towards "tip" (-1 left .. 1 right,
  // 0 down); lower beak ("lower" 1): a smaller rounded cup.
  const double lw = Line(w, h), m = lw + 1;
  const double tip = p.Number("tip", 0.5);
  // The lower half is a separate part that returns early, so a beak that opens needs two parts. It
  // follows "tip" less than the upper half does: at tip 1 its lowest point is at 0.7 w, while the
  // upper tip goes right to the margin.
  if (p.Number("lower", 0) != 0) {
    cairo_move_to(cr, m, m);
    cairo_line_to(cr, w - m, m);
    cairo_curve_to(cr, w - m, h * 0.6, w * (0.5 + tip * 0.3), h - m, w * (0.5 + tip * 0.2), h - m);
    cairo_curve_to(cr, w * 0.3, h - m, m, h * 0.6, m, m);
    cairo_close_path(cr);
    CartoonFill(cr, Shade(c, -0.1), m, h, lw);
    return;
  }
  // At the extremes 0.5 + tip * 0.5 would give 0 or w, on the very edge of the box. The clamp
  // pulls the tip in to the margin so that its outline isn't cut off.
  const double tx = std::clamp(w * (0.5 + tip * 0.5), m, w - m), ty = h - m;
  cairo_move_to(cr, m, h * 0.25);
  cairo_curve_to(cr, w * 0.2, m, w * 0.8, m, w - m, h * 0.25);
  cairo_curve_to(cr, w - m, h * 0.55, tx + w * 0.1, ty - h * 0.15, tx, ty);
  cairo_curve_to(cr, tx - w * 0.15, ty - h * 0.2, m, h * 0.6, m, h * 0.25);
  cairo_close_path(cr);
  CartoonFill(cr, c, m, h, lw);
  Gloss(cr, w * 0.4, h * 0.28, w * 0.2, h * 0.1, 0.8);
}

void Foot(cairo_t* cr, double w, double h, const TRgba& c) {
  // The leg and the toes are each stroked twice, a wide pass in the edge shade and a narrower one
  // in the colour itself. With w 40, lw is 3.6 and the passes are 5.4 and 3.24 wide, which leaves
  // a rim of about 1.1 on each side.
  const double lw = std::max(3.0, w * 0.09), cx = w / 2, toe = h - lw;
  cairo_move_to(cr, cx, lw);
  cairo_line_to(cr, cx, toe - h * 0.12);
  Outline(cr, Shade(c, -0.55), lw * 1.5);
  cairo_move_to(cr, cx, lw);
  cairo_line_to(cr, cx, toe - h * 0.12);
  Outline(cr, c, lw * 0.9);
  for (int i = -1; i <= 1; ++i) {
    cairo_move_to(cr, cx, toe - h * 0.12);
    cairo_line_to(cr, cx + i * (w / 2 - lw * 1.2), toe);
    Outline(cr, Shade(c, -0.55), lw * 1.5);
    cairo_move_to(cr, cx, toe - h * 0.12);
    cairo_line_to(cr, cx + i * (w / 2 - lw * 1.2), toe);
    Outline(cr, c, lw * 0.9);
  }
}

// The drawing has one handedness. A wing for the other side is this same shape mirrored, by "flip"
// in DrawFitted or by the negative x scale in DrawFinal.
void Wing(cairo_t* cr, double w, double h, const TRgba& c) {
  const double lw = Line(w, h) * 1.2, m = lw + 1;
  // A teardrop from the shoulder (top left) to three feather tips (bottom right).
  cairo_move_to(cr, w * 0.2, m);
  cairo_curve_to(cr, w * 0.75, m, w - m, h * 0.35, w - m, h * 0.62);
  cairo_curve_to(cr, w * 0.85, h * 0.7, w * 0.9, h * 0.85, w * 0.72, h - m);
  cairo_curve_to(cr, w * 0.6, h * 0.82, w * 0.55, h * 0.92, w * 0.4, h * 0.9);
  cairo_curve_to(cr, w * 0.32, h * 0.75, w * 0.2, h * 0.8, m, h * 0.55);
  cairo_curve_to(cr, m, h * 0.3, m, m, w * 0.2, m);
  cairo_close_path(cr);
  CartoonFill(cr, Shade(c, -0.08), m, h, lw);
  cairo_move_to(cr, w * 0.35, h * 0.3);
  cairo_curve_to(cr, w * 0.5, h * 0.45, w * 0.55, h * 0.6, w * 0.55, h * 0.75);
  Outline(cr, Shade(c, -0.5), lw * 0.6);
  Gloss(cr, w * 0.38, h * 0.25, w * 0.18, h * 0.1, 0.55);
}

void Hat(cairo_t* cr, double w, double h, const TRgba& c) {
  const double lw = Line(w, h) * 1.2, m = lw + 1;
  // The brim goes first because the crown, whose base lies on the brim's centre line at 0.8 h, has
  // to cover its back half. The band is a fixed red whatever the part's colour is.
  EllipsePath(cr, w / 2, h * 0.8, w / 2 - m, h * 0.18 - m * 0.3);
  CartoonFill(cr, Shade(c, -0.1), h * 0.62, h, lw);
  cairo_move_to(cr, w * 0.2, h * 0.8);
  cairo_curve_to(cr, w * 0.18, h * 0.3, w * 0.25, m, w * 0.5, m + h * 0.06);
  cairo_curve_to(cr, w * 0.75, m, w * 0.82, h * 0.3, w * 0.8, h * 0.8);
  cairo_close_path(cr);
  CartoonFill(cr, c, m, h * 0.8, lw);
  cairo_rectangle(cr, w * 0.2, h * 0.6, w * 0.6, h * 0.12);
  SetColour(cr, C(0.85, 0.2, 0.18));
  cairo_fill(cr);
  Gloss(cr, w * 0.38, h * 0.25, w * 0.1, h * 0.14, 0.6);
}

void Binoculars(cairo_t* cr, double w, double h, const TRgba& c) {
  const double lw = Line(w, h) * 1.2, r = std::min(w * 0.25, h * 0.45) - lw;
  // The bridge is painted before the barrels so that they cover its ends. r is limited by both the
  // width and the height, which keeps the lenses round in a box of any aspect.
  cairo_rectangle(cr, w * 0.3, h * 0.3, w * 0.4, h * 0.28);
  CartoonFill(cr, Shade(c, -0.2), h * 0.3, h * 0.6, lw);
  for (double cx : {w * 0.25, w * 0.75}) {
    EllipsePath(cr, cx, h / 2, r + lw * 1.6, r + lw * 1.6);
    CartoonFill(cr, c, h / 2 - r, h / 2 + r, lw);
    EllipsePath(cr, cx, h / 2, r, r);
    FillVertical(cr, h / 2 - r, h / 2 + r, C(0.62, 0.82, 0.95), C(0.2, 0.42, 0.62));
    Outline(cr, kInk, lw * 0.8);
    Gloss(cr, cx - r * 0.35, h / 2 - r * 0.4, r * 0.35, r * 0.22, 0.9);
  }
}

void Mouth(cairo_t* cr, double w, double h) {
  const double lw = Line(w, h), m = lw;
  EllipsePath(cr, w / 2, h / 2, w / 2 - m, h / 2 - m);
  FillVertical(cr, m, h - m, C(0.35, 0.05, 0.08), C(0.6, 0.12, 0.14));
  cairo_save(cr);
  cairo_clip_preserve(cr);
  EllipsePath(cr, w / 2, h * 0.95, w * 0.3, h * 0.3);
  SetColour(cr, C(0.95, 0.42, 0.45));
  cairo_fill(cr);
  cairo_restore(cr);
  Outline(cr, kInk, lw);
}

// A cat's head of radius r at (cx, cy) with its ears; "ear" is how far the ear tips reach above the
// centre, in radii.
void CatHead(cairo_t* cr, double cx, double cy, double r, const TRgba& c, double lw, double ear = 1.25) {
  // Ears come before the head so that the head's ellipse hides their bases. The pink inner ear
  // reaches a fixed 1.0 r above the centre, so "ear" must stay above 1 or the pink would stick out
  // of the tip.
  for (double s : {-1.0, 1.0}) {
    cairo_move_to(cr, cx + s * r * 0.85, cy - r * 0.2);
    cairo_line_to(cr, cx + s * r * 0.75, cy - r * ear);
    cairo_line_to(cr, cx + s * r * 0.2, cy - r * 0.8);
    cairo_close_path(cr);
    CartoonFill(cr, c, cy - r * 1.25, cy, lw);
    cairo_move_to(cr, cx + s * r * 0.7, cy - r * 0.45);
    cairo_line_to(cr, cx + s * r * 0.68, cy - r * 1.0);
    cairo_line_to(cr, cx + s * r * 0.38, cy - r * 0.75);
    cairo_close_path(cr);
    SetColour(cr, C(0.95, 0.62, 0.66));
    cairo_fill(cr);
  }
  EllipsePath(cr, cx, cy, r, r * 0.86);
  CartoonFill(cr, c, cy - r, cy + r, lw);
}

void SleepyEye(cairo_t* cr, double x, double y, double r, double lw, bool open) {
  if (open) {
    EllipsePath(cr, x, y, r, r * 0.7);
    FillVertical(cr, y - r, y + r, C(0.98, 0.95, 0.6), C(0.85, 0.75, 0.25));
    Outline(cr, kInk, lw * 0.8);
    EllipsePath(cr, x, y + r * 0.05, r * 0.22, r * 0.55);
    SetColour(cr, kInk);
    cairo_fill(cr);
    // Half-shut lid of a grumpy guard.
    cairo_save(cr);
    // The eye is traced again because the pupil's fill used up the path. The shade reaches from
    // above the eye down to y - 0.25 r; as the eye's top is at y - 0.7 r and its height 1.4 r,
    // roughly the upper third is darkened.
    EllipsePath(cr, x, y, r, r * 0.7);
    cairo_clip(cr);
    cairo_rectangle(cr, x - r, y - r, 2 * r, r * 0.75);
    SetColour(cr, C(0, 0, 0, 0.28));
    cairo_fill(cr);
    cairo_restore(cr);
  } else {
    cairo_move_to(cr, x - r, y);
    cairo_curve_to(cr, x - r * 0.4, y + r * 0.6, x + r * 0.4, y + r * 0.6, x + r, y);
    Outline(cr, kInk, lw);
  }
}

// A sitting cat: head at the top with its ears, body below. "face" 1 paints eyes and nose into the head
// (the guards have no separate eye parts); "stripes" darkens bands over the back.
void CatBody(cairo_t* cr, double w, double h, const TRgba& c, const TRecipeParams& p) {
  // The layout starts at the head and the body takes what is left. In a 200 x 300 box m is 7.6,
  // headR 64 and hy 90.8, so ears of 1.25 radii end at 10.8, inside the margin. bry is then 103.4
  // and bcy 189: the body runs from 85.6 to 292.4. It starts above the head's centre, so no gap
  // can show at the neck once the head is painted over it.
  const double lw = Line(w, h) * 1.4, m = lw + 2;
  const double headR = w * p.Number("head", 0.32), hx = w * p.Number("headx", 0.5), hy = headR * 1.3 + m;
  const double by0 = hy + headR * 0.4, bcx = w / 2;
  const double brx = w / 2 - m, bry = (h - by0) / 2 + headR * 0.3 - m;
  const double bcy = h - m - bry;
  SoftShadow(cr, [&](cairo_t* s) { Egg(s, bcx, bcy, brx, bry, 0.3); }, 0, lw * 2, lw * 3, C(0, 0, 0, 0.25));
  Egg(cr, bcx, bcy, brx, bry, 0.3);
  CartoonFill(cr, c, bcy - bry, bcy + bry, lw);
  if (p.Number("stripes", 1) != 0) {
    cairo_save(cr);
    // The clip is one line width smaller than the body, so the stripes can't paint over its
    // outline. It must be undone by the restore below, or the belly and the head would be cut to
    // the body's shape as well.
    Egg(cr, bcx, bcy, brx - lw, bry - lw, 0.3);
    cairo_clip(cr);
    for (int i = 0; i < 5; ++i) {
      // The five bands sit at -0.5, -0.15, 0.2, 0.55 and 0.9 bry from the middle, and the left and
      // right halves share one path and one stroke. They run in as far as 0.35 brx; the belly, 0.5
      // brx wide to each side and painted afterwards, hides the inner ends of those it reaches.
      const double y = bcy - bry * 0.5 + i * bry * 0.35;
      cairo_move_to(cr, bcx - brx, y);
      cairo_curve_to(cr, bcx - brx * 0.6, y + bry * 0.12, bcx - brx * 0.5, y - bry * 0.05, bcx - brx * 0.35,
                     y + bry * 0.08);
      cairo_move_to(cr, bcx + brx, y);
      cairo_curve_to(cr, bcx + brx * 0.6, y + bry * 0.12, bcx + brx * 0.5, y - bry * 0.05, bcx + brx * 0.35,
                     y + bry * 0.08);
      Outline(cr, Shade(c, -0.35), lw * 2);
    }
    cairo_restore(cr);
  }
  EllipsePath(cr, bcx, bcy + bry * 0.2, brx * 0.5, bry * 0.6);
  FillVertical(cr, bcy - bry * 0.4, bcy + bry, Shade(c, 0.5), Shade(c, 0.3));
  cairo_new_path(cr);
  CatHead(cr, hx, hy, headR, c, lw);
  EllipsePath(cr, hx, hy + headR * 0.35, headR * 0.55, headR * 0.4);
  FillVertical(cr, hy, hy + headR, Shade(c, 0.55), Shade(c, 0.35));
  cairo_new_path(cr);
  // The sign matters: a positive "face" gives open eyes, a negative one shut eyes with the same
  // nose, and 0 leaves the head bare for separate parts.
  const double face = p.Number("face", 1);
  if (face != 0) {
    const bool open = face > 0;
    for (double s : {-1.0, 1.0}) SleepyEye(cr, hx + s * headR * 0.4, hy - headR * 0.05, headR * 0.22, lw, open);
    cairo_move_to(cr, hx - headR * 0.1, hy + headR * 0.2);
    cairo_line_to(cr, hx + headR * 0.1, hy + headR * 0.2);
    cairo_line_to(cr, hx, hy + headR * 0.32);
    cairo_close_path(cr);
    SetColour(cr, C(0.9, 0.45, 0.5));
    cairo_fill_preserve(cr);
    Outline(cr, kInk, lw * 0.6);
  }
  Gloss(cr, hx - headR * 0.4, hy - headR * 0.5, headR * 0.3, headR * 0.18, 0.6);
}

// Declared ahead because BossBody paints its own paws and tail with them.
void Paw(cairo_t* cr, double w, double h, const TRgba& c);
void Tail(cairo_t* cr, double w, double h, const TRgba& c);

// The boss: a huge sitting cat whose belly grows with "fat" (0..1). "face" 0 leaves the face to its parts,
// 1 paints wide awake eyes, nose and whiskers (the full body that tips over).
void BossBody(cairo_t* cr, double w, double h, const TRgba& c, const TRecipeParams& p) {
  // "fat" doesn't widen the body, which already fills the box. It shrinks the head from 0.27 w to
  // 0.21 w, which also moves hy up and makes the body taller, and it rounds the egg from pinch
  // 0.35 to 0.10. In a box 400 wide the head's radius goes from 108 to 84. An explicit "head"
  // overrides this, and the size then stays put as "fat" changes.
  const double lw = Line(w, h) * 1.6, m = lw + 3, fat = p.Number("fat", 0);
  const double headR = w * p.Number("head", 0.27 - fat * 0.06), hx = w * p.Number("headx", 0.56), hy = headR * 1.25 + m;
  const double bcx = w / 2, brx = w / 2 - m, bry = (h - hy) * 0.55 - m, bcy = h - m - bry;
  SoftShadow(cr, [&](cairo_t* s) { Egg(s, bcx, bcy, brx, bry, 0.35 - fat * 0.25); }, 0, lw * 2, lw * 3,
             C(0, 0, 0, 0.25));
  Egg(cr, bcx, bcy, brx, bry, 0.35 - fat * 0.25);
  CartoonFill(cr, c, bcy - bry, bcy + bry, lw);
  cairo_save(cr);
  Egg(cr, bcx, bcy, brx - lw, bry - lw, 0.35 - fat * 0.25);
  cairo_clip(cr);
  for (int i = 0; i < 6; ++i) {
    // The six stripes would stand at ±0.17, ±0.5 and ±0.83 brx from the middle. The test below
    // drops the two inner ones, where the belly lies, so four are drawn, two on each flank.
    const double x = bcx - brx + (i + 0.5) * brx * 2 / 6;
    if (std::fabs(x - bcx) < brx * 0.45) continue;
    cairo_move_to(cr, x, bcy - bry);
    cairo_curve_to(cr, x + brx * 0.08, bcy - bry * 0.5, x - brx * 0.08, bcy - bry * 0.2, x, bcy + bry * 0.1);
    Outline(cr, Shade(c, -0.35), lw * 2.2);
  }
  cairo_restore(cr);
  EllipsePath(cr, bcx, bcy + bry * 0.15, brx * (0.5 + fat * 0.2), bry * (0.68 + fat * 0.1));
  FillVertical(cr, bcy - bry * 0.5, bcy + bry, Shade(c, 0.45), Shade(c, 0.25));
  cairo_new_path(cr);
  Gloss(cr, bcx - brx * 0.3, bcy - bry * 0.2, brx * 0.25 + fat * brx * 0.1, bry * 0.2, 0.5 + fat * 0.2);
  if (p.Number("limbs", 0) != 0) {
    // The full body that tips over carries its own paws, feet and tail (its parts are hidden by then).
    cairo_save(cr);
    cairo_translate(cr, bcx + brx * 0.55, h - m - bry * 0.45);
    Tail(cr, brx * 0.6, bry * 0.4, c);
    cairo_restore(cr);
    // Paw draws in a box whose origin is its top left corner, so each paw is moved back by half
    // its width (0.12 of 0.24 brx) to centre it. The feet start 0.3 bry above the body's bottom
    // line and are just as tall, so they stand on that line.
    for (double s : {-1.0, 1.0}) {
      cairo_save(cr);
      cairo_translate(cr, bcx + s * brx * 0.78 - brx * 0.12, bcy - bry * 0.35);
      Paw(cr, brx * 0.24, bry * 0.34, c);
      cairo_restore(cr);
      cairo_save(cr);
      cairo_translate(cr, bcx + s * brx * 0.45 - brx * 0.13, h - m - bry * 0.3);
      Paw(cr, brx * 0.26, bry * 0.3, c);
      cairo_restore(cr);
    }
  }
  CatHead(cr, hx, hy, headR, c, lw);
  // This face has its pupils shifted left by 0.3 er, so the boss looks to the left. The whiskers
  // fan out from beside the nose to 1.05 headR, just past the edge of the head.
  if (p.Number("face", 0) != 0) {
    for (double s : {-1.0, 1.0}) {
      const double ex = hx + s * headR * 0.38, ey = hy - headR * 0.12, er = headR * 0.24;
      EllipsePath(cr, ex, ey, er, er * 1.1);
      FillVertical(cr, ey - er, ey + er, C(1, 0.97, 0.7), C(0.9, 0.8, 0.3));
      Outline(cr, kInk, lw * 0.8);
      EllipsePath(cr, ex - er * 0.3, ey + er * 0.1, er * 0.35, er * 0.5);
      SetColour(cr, kInk);
      cairo_fill(cr);
    }
    cairo_move_to(cr, hx - headR * 0.12, hy + headR * 0.18);
    cairo_line_to(cr, hx + headR * 0.12, hy + headR * 0.18);
    cairo_line_to(cr, hx, hy + headR * 0.32);
    cairo_close_path(cr);
    SetColour(cr, C(0.92, 0.42, 0.5));
    cairo_fill(cr);
    EllipsePath(cr, hx, hy + headR * 0.55, headR * 0.22, headR * 0.16);
    SetColour(cr, C(0.4, 0.06, 0.1));
    cairo_fill(cr);
    for (double s : {-1.0, 1.0}) {
      for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, hx + s * headR * 0.2, hy + headR * 0.3);
        cairo_line_to(cr, hx + s * headR * 1.05, hy + headR * (0.22 + i * 0.14));
        Outline(cr, C(0.95, 0.95, 0.95), lw * 0.5);
      }
    }
  }
  Gloss(cr, hx - headR * 0.4, hy - headR * 0.5, headR * 0.3, headR * 0.16, 0.6);
}

// The fallen boss lying on its back, head to the left (its face comes as parts).
void BossLying(cairo_t* cr, double w, double h, const TRgba& c) {
  // The head's centre is one radius plus the margin from the left edge, which leaves little room
  // for ears once the head is turned. With lw 6.4 and h 200, hr is 60 and hx 69.4, so the ear
  // length passed below is 65.2 / 60, about 1.09 radii instead of the usual 1.25.
  const double lw = Line(w, h) * 1.6, m = lw + 3;
  const double hr = h * 0.3, hx = hr + m, hy = h * 0.58;
  const double bcx = w * 0.58, bcy = h * 0.56, brx = w * 0.42 - m, bry = h * 0.44 - m;
  EllipsePath(cr, bcx, bcy, brx, bry);
  CartoonFill(cr, c, bcy - bry, bcy + bry, lw);
  EllipsePath(cr, bcx - brx * 0.05, bcy - bry * 0.05, brx * 0.65, bry * 0.62);
  FillVertical(cr, bcy - bry, bcy + bry, Shade(c, 0.45), Shade(c, 0.25));
  cairo_new_path(cr);
  Gloss(cr, bcx - brx * 0.2, bcy - bry * 0.4, brx * 0.3, bry * 0.2, 0.55);
  cairo_save(cr);
  cairo_translate(cr, hx, hy);
  // A quarter turn anticlockwise sends the head's "up" to the left, so the ears point at the left
  // edge and the muzzle faces the body. The origin has already moved to the head's centre, which
  // is why the head is drawn at 0, 0.
  cairo_rotate(cr, -M_PI / 2);
  // The head lies against the picture's left edge: shorter ears keep their tips inside it.
  CatHead(cr, 0, 0, hr, c, lw, (hx - 1 - lw / 2) / hr);
  EllipsePath(cr, 0, hr * 0.35, hr * 0.55, hr * 0.4);
  FillVertical(cr, 0, hr, Shade(c, 0.55), Shade(c, 0.35));
  cairo_new_path(cr);
  cairo_restore(cr);
}

void Paw(cairo_t* cr, double w, double h, const TRgba& c) {
  const double lw = Line(w, h) * 1.2, m = lw + 1;
  // Drawn from the box's own origin, so BossBody can reuse it after a translate. The margin is
  // subtracted twice from each side, so a very small box would leave no paw.
  Egg(cr, w / 2, h / 2, w / 2 - m, h / 2 - m, 0.1);
  CartoonFill(cr, c, m, h - m, lw);
  for (int i = -1; i <= 1; ++i) {
    cairo_move_to(cr, w / 2 + i * w * 0.15, h * 0.78);
    cairo_line_to(cr, w / 2 + i * w * 0.17, h - m * 1.5);
    Outline(cr, Shade(c, -0.6), lw * 0.8);
  }
  Gloss(cr, w * 0.38, h * 0.3, w * 0.18, h * 0.12, 0.5);
}

void Tail(cairo_t* cr, double w, double h, const TRgba& c) {
  const double lw = std::min(w, h) * 0.22;
  // The curve is kept in a lambda because it is traced afresh for each of the two strokes. In a
  // 100 x 150 box lw is 22 and the lower stroke is 30 wide, which leaves a rim of 4 along both
  // sides; the pale tip is a third, short stroke.
  auto path = [&] {
    cairo_move_to(cr, lw * 0.6, h - lw * 0.7);
    cairo_curve_to(cr, w * 0.7, h - lw * 0.5, w - lw * 0.7, h * 0.6, w - lw * 0.7, lw * 0.7);
  };
  path();
  Outline(cr, Shade(c, -0.7), lw + Line(w, h) * 2);
  path();
  Outline(cr, c, lw);
  cairo_move_to(cr, w - lw * 0.7, lw * 0.7);
  cairo_line_to(cr, w - lw * 0.7, lw * 1.2);
  Outline(cr, Shade(c, 0.4), lw * 0.8);
}

void Whiskers(cairo_t* cr, double w, double h, const TRgba& c, const TRecipeParams& p) {
  const double side = p.Number("side", 1), lw = std::max(1.5, h * 0.06);
  // "side" above 0 roots the whiskers at the left and fans them to the right; 0 or less mirrors
  // that. With w 100 the root is at x 10 or at x 90, and the hairs end one line width from the
  // opposite edge, at -0.42, 0 and 0.42 h from the middle.
  const double ox = side > 0 ? w * 0.1 : w * 0.9;
  EllipsePath(cr, ox, h / 2, w * 0.14, h * 0.3);
  FillVertical(cr, 0, h, Shade(c, 0.55), Shade(c, 0.3));
  cairo_new_path(cr);
  for (int i = -1; i <= 1; ++i) {
    cairo_move_to(cr, ox, h / 2);
    cairo_curve_to(cr, (ox + (side > 0 ? w : 0)) / 2, h / 2 + i * h * 0.2, (side > 0 ? w : 0) * 0.98 + 1,
                   h / 2 + i * h * 0.38, side > 0 ? w - lw : lw, h / 2 + i * h * 0.42);
    Outline(cr, C(0.97, 0.97, 0.95), lw);
  }
}

void Nose(cairo_t* cr, double w, double h) {
  const double lw = Line(w, h), m = lw;
  cairo_move_to(cr, m, m);
  cairo_curve_to(cr, w * 0.3, m * 0.5, w * 0.7, m * 0.5, w - m, m);
  cairo_curve_to(cr, w * 0.8, h * 0.5, w * 0.6, h - m, w / 2, h - m);
  cairo_curve_to(cr, w * 0.4, h - m, w * 0.2, h * 0.5, m, m);
  cairo_close_path(cr);
  CartoonFill(cr, C(0.95, 0.5, 0.58), 0, h, lw);
}

void ClosedEye(cairo_t* cr, double w, double h) {
  // The curve sags less than its control points suggest: with h 20, lw is 4.4 and the handles are
  // at 15.6, but the lowest point is 0.25 * 7 + 0.75 * 15.6 = 13.45. The thick stroke therefore
  // stays inside the box.
  const double lw = std::max(2.0, h * 0.22);
  cairo_move_to(cr, lw, h * 0.35);
  cairo_curve_to(cr, w * 0.3, h - lw, w * 0.7, h - lw, w - lw, h * 0.35);
  Outline(cr, kInk, lw);
}

void CatEye(cairo_t* cr, double w, double h) {
  const double lw = Line(w, h), m = lw;
  // No pupil is painted here; it is a part of its own, so the gaze can be changed without
  // redrawing the eye.
  EllipsePath(cr, w / 2, h / 2, w / 2 - m, h / 2 - m);
  FillVertical(cr, m, h - m, C(1, 0.96, 0.6), C(0.92, 0.76, 0.22));
  Outline(cr, kInk, lw);
}

void CatMouth(cairo_t* cr, double w, double h, bool open) {
  const double lw = std::max(2.0, h * 0.12);
  if (open) {
    EllipsePath(cr, w / 2, h / 2, w / 2 - lw, h / 2 - lw);
    FillVertical(cr, 0, h, C(0.35, 0.05, 0.08), C(0.65, 0.15, 0.18));
    Outline(cr, kInk, lw * 0.8);
    return;
  }
  // Shut, the mouth is two sagging arcs that meet at the middle in one continuous path, so the
  // cusp under the nose has no gap.
  cairo_move_to(cr, lw, h * 0.35);
  cairo_curve_to(cr, w * 0.2, h - lw, w * 0.45, h - lw, w / 2, h * 0.4);
  cairo_curve_to(cr, w * 0.55, h - lw, w * 0.8, h - lw, w - lw, h * 0.35);
  Outline(cr, kInk, lw);
}

void Bandage(cairo_t* cr, double w, double h) {
  const double lw = Line(w, h);
  cairo_save(cr);
  // With the origin at the centre, the strip, its weave and the stain are laid out symmetrically
  // and tilt together by a quarter radian, about 14 degrees anticlockwise. The tilted strip fits
  // the box's height as long as the box isn't much more than twice as wide as it is tall.
  cairo_translate(cr, w / 2, h / 2);
  cairo_rotate(cr, -0.25);
  RoundedRectPath(cr, -w * 0.45, -h * 0.28, w * 0.9, h * 0.56, h * 0.15);
  FillVertical(cr, -h * 0.3, h * 0.3, C(1, 0.97, 0.9), C(0.88, 0.84, 0.76));
  Outline(cr, C(0.45, 0.4, 0.35), lw);
  for (double x = -w * 0.35; x < w * 0.4; x += w * 0.12) {
    cairo_move_to(cr, x, -h * 0.26);
    cairo_line_to(cr, x + w * 0.04, h * 0.26);
    Outline(cr, C(0.8, 0.75, 0.66), lw * 0.6);
  }
  EllipsePath(cr, w * 0.12, 0, w * 0.07, h * 0.12);
  SetColour(cr, C(0.8, 0.2, 0.2, 0.55));
  cairo_fill(cr);
  cairo_restore(cr);
}

void Smile(cairo_t* cr, double w, double h) {
  const double lw = std::max(2.0, h * 0.18);
  cairo_move_to(cr, lw, h * 0.3);
  cairo_curve_to(cr, w * 0.3, h - lw, w * 0.7, h - lw, w - lw, h * 0.3);
  Outline(cr, kInk, lw);
}

void Hamburger(cairo_t* cr, double w, double h) {
  const double lw = Line(w, h) * 1.3, m = lw + 1;
  const TRgba bun{0.93, 0.62, 0.25, 1};
  // Layers go from the bottom up, each covering the upper or lower edge of its neighbour: bun,
  // patty, lettuce, then the top bun. The lettuce zigzags between 0.5 h and 0.58 h and the top bun
  // ends at 0.52 h, so just its lower points show.
  RoundedRectPath(cr, m, h * 0.66, w - 2 * m, h * 0.3 - m, h * 0.12);
  CartoonFill(cr, bun, h * 0.66, h, lw);
  RoundedRectPath(cr, m * 0.5, h * 0.52, w - m, h * 0.18, h * 0.08);
  CartoonFill(cr, C(0.45, 0.24, 0.14), h * 0.52, h * 0.7, lw);
  cairo_move_to(cr, m, h * 0.5);
  for (int i = 0; i <= 8; ++i) cairo_line_to(cr, m + i * (w - 2 * m) / 8, h * ((i % 2) != 0 ? 0.58 : 0.5));
  Outline(cr, C(0.35, 0.75, 0.25), lw * 1.6);
  cairo_move_to(cr, m, h * 0.52);
  cairo_curve_to(cr, m, h * 0.05, w - m, h * 0.05, w - m, h * 0.52);
  cairo_close_path(cr);
  CartoonFill(cr, bun, m, h * 0.52, lw);
  for (int i = 0; i < 6; ++i) {
    EllipsePath(cr, w * (0.25 + 0.1 * i), h * (0.22 + 0.06 * (i % 2)), w * 0.025, h * 0.018);
    SetColour(cr, C(1, 0.95, 0.8));
    cairo_fill(cr);
  }
  Gloss(cr, w * 0.35, h * 0.2, w * 0.15, h * 0.07, 0.7);
}

void Shadow(cairo_t* cr, double w, double h) {
  cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
  cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.4);
  cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
  cairo_save(cr);
  cairo_translate(cr, w / 2, h / 2);
  // The gradient is round, with radius w / 2. Squashing the axes by h / w about the centre turns
  // both the circle and its fade into an ellipse that fits the box. The source has to be set after
  // the scale, because cairo fixes a pattern to the axes in force at that moment.
  cairo_scale(cr, 1, h / w);
  cairo_translate(cr, -w / 2, -h / 2);
  cairo_arc(cr, w / 2, h / 2, w / 2, 0, 2 * M_PI);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_pattern_destroy(g);
}

// Draws one shape in a w x h box (no rotation).
void DrawShape(cairo_t* cr, const std::string& shape, double w, double h, const TRgba& c, const TRecipeParams& p) {
  // Names are matched exactly, and one that matches nothing draws nothing and reports nothing, so
  // a misspelt "shape" gives an empty picture. Shapes called without c, such as the nose, the
  // hamburger or the shadow, keep their own colours whatever "colour" says.
  if (shape == "bird_body") BirdBody(cr, w, h, c, p);
  else if (shape == "eye") EyeShape(cr, w, h, c, p);
  else if (shape == "pupil") Pupil(cr, w, h, c);
  else if (shape == "brow") Brow(cr, w, h, c, p);
  else if (shape == "beak") Beak(cr, w, h, c, p);
  else if (shape == "foot") Foot(cr, w, h, c);
  else if (shape == "wing") Wing(cr, w, h, c);
  else if (shape == "hat") Hat(cr, w, h, c);
  else if (shape == "binoculars") Binoculars(cr, w, h, c);
  else if (shape == "mouth") Mouth(cr, w, h);
  else if (shape == "cat_body") CatBody(cr, w, h, c, p);
  else if (shape == "boss_body") BossBody(cr, w, h, c, p);
  else if (shape == "boss_lying") BossLying(cr, w, h, c);
  else if (shape == "paw") Paw(cr, w, h, c);
  else if (shape == "tail") Tail(cr, w, h, c);
  else if (shape == "whiskers") Whiskers(cr, w, h, c, p);
  else if (shape == "nose") Nose(cr, w, h);
  else if (shape == "eye_closed") ClosedEye(cr, w, h);
  else if (shape == "cat_eye") CatEye(cr, w, h);
  else if (shape == "cat_mouth") CatMouth(cr, w, h, p.Number("open", 0) != 0);
  else if (shape == "bandage") Bandage(cr, w, h);
  else if (shape == "smile") Smile(cr, w, h);
  else if (shape == "hamburger") Hamburger(cr, w, h);
  else if (shape == "shadow") Shadow(cr, w, h);
}

// Rotates (degrees, "angle") and mirrors ("flip" 1) a shape inside its box, shrinking it so that the
// turned shape still fits.
void DrawFitted(cairo_t* cr, const std::string& shape, double w, double h, const TRgba& c, const TRecipeParams& p) {
  const double a = p.Number("angle", 0) * M_PI / 180, flip = p.Number("flip", 0);
  double sw = w, sh = h;
  if (a != 0) {
    // The largest w' x h' of the box's aspect whose turned bounds fit.
    const double cs = std::fabs(std::cos(a)), sn = std::fabs(std::sin(a));
    // A w x h box turned by the angle spans w * cs + h * sn across and w * sn + h * cs down; k is
    // the larger shrink that satisfies both. A 200 x 100 box turned by 90 degrees gives min(2,
    // 0.5) = 0.5, so the shape is drawn 100 x 50 and stands 50 x 100 on screen.
    const double k = std::min(w / (w * cs + h * sn), h / (w * sn + h * cs));
    const double aspect = p.Number("aspect", 0);
    // "aspect" has an effect only on a turned shape. For a 200 x 100 box, 30 degrees and aspect 3,
    // the limits are 64.6 from the width and 42.3 from the height, so the shape becomes about
    // 126.8 x 42.3.
    if (aspect > 0) {
      // A shape of its own aspect turned into the box (a long wing lying across a wide box).
      sh = std::min(w / (aspect * cs + sn), h / (aspect * sn + cs));
      sw = sh * aspect;
    } else {
      sw = w * k;
      sh = h * k;
    }
  }
  cairo_save(cr);
  cairo_translate(cr, w / 2, h / 2);
  // Cairo applies these to the shape from the last call to the first: it is centred, turned, then
  // mirrored. A flipped part is thus the exact mirror image of the unflipped one, and its angle
  // appears to run the other way. Swapping the two calls would break such left and right pairs.
  if (flip != 0) cairo_scale(cr, -1, 1);
  cairo_rotate(cr, a);
  cairo_translate(cr, -sw / 2, -sh / 2);
  // The shape is redrawn at its reduced size, not scaled down, so Line picks a weight for the size
  // it really has.
  DrawShape(cr, shape, sw, sh, c, p);
  cairo_restore(cr);
}

// "outro_part": one character part; "shape" picks it, "colour" tints it, "angle" and "flip" orient it.
// "padleft", "padtop", "padright", "padbottom" (fractions) keep part of the box empty, so a part can start
// at its anchor while its shape sits further in (a beak between two eyes).
void DrawPart(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  // w and h are what the padding leaves, not the frame's size, so the fitting and the line weights
  // both follow the inner box.
  DrawInPaddedBox(cr, frame, params, [&](double w, double h) {
    DrawFitted(cr, params.Text("shape"), w, h, params.Colour("colour", kOrange), params);
  });
}

// ----- Scenery -----

void Cloud(cairo_t* cr, double x, double y, double w, double h, double alpha) {
  auto path = [&](cairo_t* c) {
    const double r = h * 0.36;
    EllipsePath(c, x + w * 0.25, y + h * 0.6, w * 0.22, r);
    EllipsePath(c, x + w * 0.5, y + h * 0.42, w * 0.26, h * 0.4);
    EllipsePath(c, x + w * 0.75, y + h * 0.6, w * 0.22, r);
    RoundedRectPath(c, x + w * 0.08, y + h * 0.5, w * 0.84, h * 0.44, h * 0.22);
  };
  path(cr);
  // The puffs overlap within one path. The winding rule fills their union, where even-odd would
  // punch holes in the overlaps, and the single fill keeps a translucent cloud evenly see-through.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  FillVertical(cr, y, y + h, C(1, 1, 1, alpha), C(0.84, 0.9, 0.98, alpha));
  cairo_new_path(cr);
  Gloss(cr, x + w * 0.42, y + h * 0.3, w * 0.16, h * 0.1, 0.6 * alpha);
}

// "outro_cloud": a soft cartoon cloud filling its box.
void DrawCloud(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  Cloud(cr, 2, 2, frame.Width - 4, frame.Height - 4, params.Number("alpha", 1));
}

void Town(cairo_t* cr, double x0, double x1, double base, double height, const TRgba& c, int seed) {
  // A row of house fronts with pointed roofs and a few lit windows, as a flat distant silhouette.
  double x = x0;
  int i = seed;
  while (x < x1) {
    // Sizes come from remainders, so a seed gives the same row on every run. For seed 3 and height
    // 120 the first house is 60 + 41 = 101 wide and 120 * 0.94 = 112.8 tall, and the next one
    // starts 105 further on. Use seeds from 0 up: negative remainders would make the houses
    // narrower than the 60 meant as the minimum.
    const double hw = 60 + (i * 37) % 70, hh = height * (0.55 + ((i * 53) % 40) / 100.0);
    // The walls go on 400 below the base line, so no sky shows under the houses where the
    // foreground lies lower. The last house may run past x1, as just its left side is checked.
    cairo_rectangle(cr, x, base - hh, hw, hh + 400);
    cairo_move_to(cr, x - 6, base - hh);
    cairo_line_to(cr, x + hw / 2, base - hh - hw * 0.45);
    cairo_line_to(cr, x + hw + 6, base - hh);
    cairo_close_path(cr);
    FillVertical(cr, base - hh - hw * 0.45, base, Shade(c, 0.1), Shade(c, -0.1));
    cairo_new_path(cr);
    for (int wdw = 0; wdw < 2; ++wdw) {
      cairo_rectangle(cr, x + hw * (0.2 + wdw * 0.4), base - hh * 0.7, hw * 0.2, hh * 0.2);
      SetColour(cr, Shade(c, 0.28));
      cairo_fill(cr);
    }
    x += hw + 4 + (i % 3) * 10;
    ++i;
  }
}

// "outro_sky": a day sky (with "town" 1 a row of distant roofs at "horizon", a fraction of the height;
// "sun" the sun's x fraction, 0 none).
void DrawSky(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const double w = frame.Width, h = frame.Height;
  cairo_rectangle(cr, 0, 0, w, h);
  FillVertical(cr, 0, h, params.Colour("top", C(0.3, 0.58, 0.92)), params.Colour("bottom", C(0.78, 0.9, 0.98)));
  cairo_new_path(cr);
  const double sun = params.Number("sun", 0);
  if (sun > 0) {
    const double sx = w * sun, sy = h * 0.18, r = 46;
    // Four discs of radius 119.6 down to 64.4 lie on top of each other, each at 0.1 alpha. The
    // glow builds up in steps towards the sun, to about 0.34 at its rim.
    for (int i = 4; i >= 1; --i) {
      EllipsePath(cr, sx, sy, r * (1 + i * 0.4), r * (1 + i * 0.4));
      SetColour(cr, C(1, 0.95, 0.7, 0.1));
      cairo_fill(cr);
    }
    EllipsePath(cr, sx, sy, r, r);
    FillVertical(cr, sy - r, sy + r, C(1, 0.98, 0.7), C(1, 0.8, 0.3));
    cairo_new_path(cr);
  }
  for (int i = 0; i < static_cast<int>(params.Number("clouds", 0)); ++i) {
    // The remainder by w - cw keeps each cloud wholly within the width; clouds can be 279 wide, so
    // the picture has to be wider than that. With w 1000, cloud 1 is 231 wide at x 477 and cloud 2
    // is 182 wide at x 874 - 818 = 56.
    const double cw = 160 + (i * 71) % 120;
    Cloud(cr, std::fmod(i * 397.0 + 80, w - cw), h * (0.08 + ((i * 29) % 30) / 100.0), cw, cw * 0.42, 0.55);
  }
  if (params.Number("town", 0) != 0) {
    const double base = h * params.Number("horizon", 0.8);
    // The far row is painted first, in a paler colour and 60 units higher, and the nearer one
    // overlaps it. Different seeds keep the two rooflines from repeating each other.
    Town(cr, -20, w + 20, base + 30, 120, C(0.55, 0.66, 0.82), 3);
    Town(cr, -50, w + 20, base + 90, 150, C(0.42, 0.52, 0.7), 7);
  }
  // Unlike "horizon", which is a fraction, "rooftop" and "rooftopx" are in picture units, and a
  // "rooftop" of 0 means no roof.
  const double roofTop = params.Number("rooftop", 0);
  if (roofTop > 0) {
    // The flat roof the spies stand on, reaching to the bottom.
    const double x0 = params.Number("rooftopx", 0);
    cairo_rectangle(cr, x0, roofTop, w - x0, h - roofTop);
    FillVertical(cr, roofTop, h, C(0.62, 0.5, 0.46), C(0.42, 0.32, 0.3));
    cairo_new_path(cr);
    cairo_move_to(cr, x0, roofTop);
    cairo_line_to(cr, w, roofTop);
    Outline(cr, C(0.3, 0.2, 0.18), 4);
    // The gaps widen towards the viewer for a sense of depth: the lines fall 24, 58.8 and about
    // 100.6 below the edge, and so on.
    for (double y = roofTop + 24; y < h; y += 30 + (y - roofTop) * 0.2) {
      cairo_move_to(cr, x0, y);
      cairo_line_to(cr, w, y);
      Outline(cr, C(0.35, 0.25, 0.22, 0.35), 2);
    }
  }
}

void TileRows(cairo_t* cr, double x0, double y0, double x1, double y1, const TRgba& tile) {
  for (double y = y0; y < y1; y += 34) {
    // Every other row moves left by half a tile, 24 of 48, and starting at x0 - shift keeps the
    // left edge covered. Rows are 34 apart and the scallops hang 22.5 deep. The last ones may run
    // past x1 and y1, so the caller needs a picture edge or a cover there.
    const double shift = std::fmod((y - y0) / 34, 2) * 24;
    for (double x = x0 - shift; x < x1; x += 48) {
      cairo_move_to(cr, x, y);
      cairo_curve_to(cr, x, y + 30, x + 48, y + 30, x + 48, y);
      Outline(cr, Shade(tile, -0.35), 3);
    }
  }
}

// "outro_roof_front": the near edge of the spies' roof: a tiled slope with a gutter along its top.
void DrawRoofFront(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const double w = frame.Width, h = frame.Height;
  const TRgba tile = params.Colour("colour", C(0.78, 0.33, 0.22));
  cairo_rectangle(cr, 0, 14, w, h - 14);
  FillVertical(cr, 14, h, Shade(tile, 0.15), Shade(tile, -0.3));
  cairo_new_path(cr);
  TileRows(cr, 0, 26, w, h, tile);
  // The gutter comes last because it hides the tile's upper edge at 14; the scallops start at 26,
  // just below it. It reaches 10 beyond the picture on both sides, so its rounded ends aren't
  // seen.
  RoundedRectPath(cr, -10, 2, w + 20, 22, 8);
  CartoonFill(cr, C(0.62, 0.64, 0.7), 2, 24, 3);
  Gloss(cr, w * 0.3, 9, w * 0.25, 4, 0.6);
}

// "outro_antenna": a rooftop aerial on a chimney, filling its box.
void DrawAntenna(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams&) {
  const double w = frame.Width, h = frame.Height, cx = w * 0.5;
  const TRgba metal{0.62, 0.64, 0.7, 1}, brick{0.68, 0.32, 0.24, 1};
  // The chimney goes 10 below the box so that its lower rounded corners fall outside and it seems
  // to rise out of the roof.
  RoundedRectPath(cr, cx - w * 0.2, h * 0.55, w * 0.4, h * 0.45 + 10, 6);
  CartoonFill(cr, brick, h * 0.55, h, 3.5);
  for (double y = h * 0.6; y < h; y += 18) {
    cairo_move_to(cr, cx - w * 0.2, y);
    cairo_line_to(cr, cx + w * 0.2, y);
    Outline(cr, Shade(brick, -0.35), 2);
  }
  RoundedRectPath(cr, cx - w * 0.24, h * 0.53, w * 0.48, 16, 5);
  CartoonFill(cr, C(0.5, 0.48, 0.48), h * 0.53, h * 0.53 + 16, 3);
  auto rod = [&](double x0, double y0, double x1, double y1, double lw) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    Outline(cr, Shade(metal, -0.6), lw + 3);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    Outline(cr, metal, lw);
  };
  rod(cx, h * 0.53, cx, 8, 5);
  for (int i = 0; i < 4; ++i) {
    // The crossbars shorten downwards, with half lengths of 0.45, 0.38, 0.31 and 0.24 w. They are
    // drawn after the mast, so they lie in front of it.
    const double y = 16 + i * h * 0.1, half = w * (0.45 - i * 0.07);
    rod(cx - half, y, cx + half, y, 3.5);
  }
}

// "outro_rooftop": the big flat roof of the cats' house seen through the binoculars: a raised ledge at
// the left behind which the hamburger bird hides, a chimney, and the roof floor where cage and cats stand.
void DrawRooftop(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const double w = frame.Width, h = frame.Height;
  // These three are in picture units, so they don't follow the frame when its size changes. Things
  // are painted from back to front: the floor hides the chimney's foot, and the ledge, whose top
  // is 60 above the floor by default, hides part of the floor.
  const double floorY = params.Number("floor", 520), ledgeX = params.Number("ledgex", 420),
               ledgeY = params.Number("ledge", 460);
  const TRgba wall{0.74, 0.6, 0.5, 1}, top{0.52, 0.44, 0.42, 1};
  // Chimney at the back right.
  RoundedRectPath(cr, w * 0.72, floorY - 250, 90, 260, 6);
  CartoonFill(cr, C(0.66, 0.3, 0.22), floorY - 250, floorY, 3.5);
  RoundedRectPath(cr, w * 0.72 - 10, floorY - 262, 110, 22, 6);
  CartoonFill(cr, C(0.5, 0.46, 0.46), floorY - 262, floorY - 240, 3);
  // Roof floor.
  cairo_rectangle(cr, 0, floorY, w, h - floorY);
  FillVertical(cr, floorY, h, Shade(top, 0.1), Shade(top, -0.35));
  cairo_new_path(cr);
  for (double y = floorY + 20; y < h; y += 26 + (y - floorY) * 0.25) {
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, w, y);
    Outline(cr, C(0.25, 0.2, 0.2, 0.3), 2);
  }
  cairo_move_to(cr, 0, floorY);
  cairo_line_to(cr, w, floorY);
  Outline(cr, Shade(top, -0.6), 4);
  // The ledge at the left (a parapet wall with a coping).
  cairo_rectangle(cr, 0, ledgeY, ledgeX, h - ledgeY);
  FillVertical(cr, ledgeY, h, wall, Shade(wall, -0.35));
  cairo_new_path(cr);
  for (double y = ledgeY + 26; y < h; y += 26) {
    // Courses are 26 tall and the upright joints 60 apart. The shift alternates between 30 and 0,
    // starting with 30 in the top course, so joints never line up between neighbouring courses.
    const double shift = std::fmod((y - ledgeY) / 26, 2) * 30;
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, ledgeX, y);
    for (double x = shift; x < ledgeX; x += 60) {
      cairo_move_to(cr, x, y - 26);
      cairo_line_to(cr, x, y);
    }
    Outline(cr, Shade(wall, -0.4), 2);
  }
  RoundedRectPath(cr, -10, ledgeY - 10, ledgeX + 20, 22, 6);
  CartoonFill(cr, C(0.82, 0.78, 0.74), ledgeY - 10, ledgeY + 12, 3.5);
  cairo_move_to(cr, ledgeX + 10, ledgeY + 10);
  cairo_line_to(cr, ledgeX + 10, h);
  Outline(cr, Shade(wall, -0.7), 4);
}

// "outro_cage": part "back" (the far bars and floor), "front" (the near bars and frame) or "top" (the lid).
void DrawCage(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const double w = frame.Width, h = frame.Height;
  const std::string part = params.Text("part", "front");
  const TRgba wood{0.62, 0.4, 0.22, 1}, metal{0.72, 0.74, 0.8, 1};
  // The lid returns before the bars. Anything other than "top" and "back" is drawn as the front, a
  // misspelt part included.
  if (part == "top") {
    cairo_move_to(cr, 4, h - 4);
    cairo_curve_to(cr, 10, 6, w - 10, 6, w - 4, h - 4);
    cairo_close_path(cr);
    CartoonFill(cr, wood, 4, h, 3);
    EllipsePath(cr, w / 2, 12, 12, 8);
    Outline(cr, Shade(metal, -0.4), 4);
    Gloss(cr, w * 0.35, h * 0.4, w * 0.2, h * 0.12, 0.6);
    return;
  }
  const bool back = part == "back";
  const double top = back ? 10 : 16, bottom = h - 8;
  if (back) {
    RoundedRectPath(cr, 6, bottom - 30, w - 12, 30, 8);
    CartoonFill(cr, Shade(wood, -0.3), bottom - 30, bottom, 3);
    RoundedRectPath(cr, 10, top, w - 20, bottom - top - 20, 10);
    SetColour(cr, C(0.2, 0.15, 0.15, 0.25));
    cairo_fill(cr);
  }
  const int bars = back ? 5 : 7;
  for (int b = 0; b < bars; ++b) {
    // Bars are spread evenly from 14 to w - 14. In a cage 220 wide the 5 far bars are 48 apart and
    // the 7 near ones 32, so most far bars show between the near ones.
    const double x = 14 + b * (w - 28) / (bars - 1);
    for (int pass = 0; pass < 2; ++pass) {
      cairo_move_to(cr, x, top);
      cairo_line_to(cr, x, bottom - 8);
      Outline(cr, pass == 0 ? Shade(metal, -0.6) : (back ? Shade(metal, -0.25) : metal), pass == 0 ? 8 : 4.5);
    }
  }
  if (!back) {
    // The rails are painted after the bars to cover their ends, which stop at bottom - 8, inside
    // the lower rail, and start at 16, inside the upper one.
    RoundedRectPath(cr, 2, bottom - 22, w - 4, 22, 6);
    CartoonFill(cr, wood, bottom - 22, bottom, 3);
    RoundedRectPath(cr, 2, top - 6, w - 4, 18, 6);
    CartoonFill(cr, wood, top - 6, top + 12, 3);
    // A padlock on the front.
    RoundedRectPath(cr, w / 2 - 14, h * 0.45, 28, 24, 5);
    CartoonFill(cr, C(0.95, 0.75, 0.25), h * 0.45, h * 0.45 + 24, 2.5);
    cairo_arc(cr, w / 2, h * 0.45, 9, M_PI, 2 * M_PI);
    Outline(cr, Shade(metal, -0.5), 4);
  }
}

// "outro_binocular_mask": black with two round lenses; the lenses' rims darken softly inwards.
void DrawBinocularMask(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams&) {
  const double w = frame.Width, h = frame.Height, r = h * 0.47;
  // The centres are 1.64 r apart, less than two radii, so the lenses overlap in the middle. With h
  // 600, r is 282 and the centres are about 231 to either side of the picture's middle.
  const double cxs[2] = {w / 2 - r * 0.82, w / 2 + r * 0.82};
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_rectangle(cr, 0, 0, w, h);
  // Starts the lens outline on its own; otherwise cairo would join the rectangle to the arc's
  // first point with a line.
  cairo_new_sub_path(cr);
  // The union of both lenses as one outline, so even-odd cuts it out once.
  const double half = std::acos(0.82);
  // The circles cross where the angle from a centre has cosine 0.82, about 35 degrees. The left
  // arc goes the long way round from the lower crossing to the upper one, and the right arc, which
  // begins there, returns to the lower one. Together they make one closed outline, and even-odd
  // leaves it open in the black.
  cairo_arc(cr, cxs[0], h / 2, r, half, 2 * M_PI - half);
  cairo_arc(cr, cxs[1], h / 2, r, M_PI + half, M_PI - half + 2 * M_PI);
  cairo_close_path(cr);
  SetColour(cr, C(0, 0, 0, 1));
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  for (int side = 0; side < 2; ++side) {
    // Each lens darkens towards its own rim only, on its own side of the bridge.
    const double cx = cxs[side];
    cairo_save(cr);
    cairo_rectangle(cr, side == 0 ? 0 : w / 2, 0, w / 2, h);
    cairo_clip(cr);
    // The shade is clear up to 0.8 r and reaches 0.75 black at the rim. The pattern is made anew
    // for each lens because its centre differs, and it must be destroyed each time, as cairo keeps
    // a reference of its own.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, h / 2, r * 0.8, cx, h / 2, r);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.75);
    cairo_arc(cr, cx, h / 2, r, 0, 2 * M_PI);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
  }
}

// "outro_foreground": leaves of a near tree branch in the lower right corner, soft and dark.
void DrawForeground(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams&) {
  const double w = frame.Width, h = frame.Height;
  cairo_move_to(cr, w * 0.1, h + 10);
  cairo_curve_to(cr, w * 0.4, h * 0.6, w * 0.7, h * 0.5, w + 10, h * 0.35);
  Outline(cr, C(0.3, 0.2, 0.12), 14);
  for (int i = 0; i < 14; ++i) {
    const double t = i / 13.0;
    // Leaves follow the branch from the lower left to the upper right, alternately 26 above and 22
    // below the line. Each is drawn around its own origin, so the blade and its vein turn
    // together.
    const double x = w * (0.15 + 0.85 * t), y = h * (0.95 - 0.6 * t) + ((i % 2) != 0 ? -26 : 22);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, (i % 2) != 0 ? -0.7 : 0.6);
    EllipsePath(cr, 0, 0, 42, 17);
    CartoonFill(cr, (i % 3) != 0 ? C(0.25, 0.5, 0.2) : C(0.32, 0.6, 0.24), -17, 17, 3);
    cairo_move_to(cr, -38, 0);
    cairo_line_to(cr, 38, 0);
    Outline(cr, C(0.15, 0.32, 0.12), 2);
    cairo_restore(cr);
  }
}

// "outro_final": the family together on the roof at sunset: the three birds and the two nestlings.
void DrawFinal(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams&) {
  const double w = frame.Width, h = frame.Height;
  cairo_rectangle(cr, 0, 0, w, h);
  FillVertical(cr, 0, h, C(0.98, 0.62, 0.36), C(1, 0.88, 0.6));
  cairo_new_path(cr);
  const double sx = w * 0.5, sy = h * 0.5, r = 120;
  for (int i = 5; i >= 1; --i) {
    EllipsePath(cr, sx, sy, r * (1 + i * 0.45), r * (1 + i * 0.45));
    SetColour(cr, C(1, 0.95, 0.7, 0.12));
    cairo_fill(cr);
  }
  EllipsePath(cr, sx, sy, r, r);
  FillVertical(cr, sy - r, sy + r, C(1, 0.97, 0.7), C(1, 0.75, 0.35));
  cairo_new_path(cr);
  Town(cr, -20, w + 20, h * 0.72, 120, C(0.75, 0.45, 0.4), 5);
  cairo_move_to(cr, -10, h * 0.78);
  cairo_curve_to(cr, w * 0.3, h * 0.7, w * 0.7, h * 0.7, w + 10, h * 0.78);
  cairo_line_to(cr, w + 10, h + 10);
  cairo_line_to(cr, -10, h + 10);
  cairo_close_path(cr);
  CartoonFill(cr, C(0.78, 0.33, 0.22), h * 0.7, h, 4);
  TileRows(cr, 0, h * 0.8, w, h, C(0.78, 0.33, 0.22));
  // An empty parameter set, so the shared shapes use their defaults. BirdBody then paints a tuft
  // but neither eyes nor beak, and the lambda below adds the face from the single parts.
  TRecipeParams none;
  auto bird = [&](double x, double y, double bw, const TRgba& c, double look, bool hat) {
    const double bh = bw * 1.1;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The feet are painted before the body, so that it covers the tops of the legs.
    for (double fx : {0.35, 0.62}) {
      cairo_save(cr);
      cairo_translate(cr, bw * fx - bw * 0.06, bh * 0.9);
      Foot(cr, bw * 0.14, bh * 0.16, kOrange);
      cairo_restore(cr);
    }
    BirdBody(cr, bw, bh, c, none);
    for (double ex : {0.33, 0.58}) {
      cairo_save(cr);
      cairo_translate(cr, bw * ex, bh * 0.26);
      EyeShape(cr, bw * 0.2, bw * 0.22, c, none);
      // This translate adds to the one above, so the pupil is placed from the eye's corner. For a
      // bird 300 wide the eye is 60 wide and the pupil 24, which is centred at an offset of 18;
      // look 0.5 makes that 24 and turns the gaze right.
      cairo_translate(cr, bw * (0.06 + look * 0.04), bw * 0.07);
      Pupil(cr, bw * 0.08, bw * 0.09, kInk);
      cairo_restore(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, bw * 0.4, bh * 0.44);
    Beak(cr, bw * 0.24, bw * 0.16, kOrange, none);
    cairo_translate(cr, bw * 0.06, bw * 0.15);
    Smile(cr, bw * 0.12, bw * 0.06);
    cairo_restore(cr);
    if (hat) {
      cairo_save(cr);
      // The hat's box starts above the bird's and reaches 0.12 bh into it, enough to cover the
      // tuft, which is 0.1 bh tall.
      cairo_translate(cr, bw * 0.25, -bh * 0.22);
      Hat(cr, bw * 0.5, bh * 0.34, C(0.35, 0.28, 0.24));
      cairo_restore(cr);
    }
    for (double s : {-1.0, 1.0}) {
      cairo_save(cr);
      cairo_translate(cr, s < 0 ? -bw * 0.08 : bw * 0.82, bh * 0.42);
      if (s < 0) {
        // The left wing is mirrored about its box's edge, so it first moves by its own width. It
        // then fills the same place, from -0.08 to 0.18 bw, as an unmirrored wing would.
        cairo_translate(cr, bw * 0.26, 0);
        cairo_scale(cr, -1, 1);
      }
      Wing(cr, bw * 0.26, bh * 0.36, c);
      cairo_restore(cr);
    }
    cairo_restore(cr);
  };
  // Positions and sizes are fixed picture units, while the sky, sun and roof follow the frame, so
  // a new frame size means moving the birds by hand. The nestlings come last to stand in front,
  // and the birds at the sides look inwards.
  bird(120, 250, 300, C(0.88, 0.3, 0.22), 0.5, true);
  bird(860, 250, 300, C(0.95, 0.75, 0.18), -0.5, false);
  bird(470, 150, 340, C(0.24, 0.55, 0.9), 0, false);
  bird(400, 470, 150, C(0.98, 0.62, 0.42), 0.5, false);
  bird(720, 470, 150, C(0.55, 0.82, 0.95), -0.5, false);
  // Hearts over the family.
  for (int i = 0; i < 3; ++i) {
    const double hx = 500 + i * 140, hy = 90 + (i % 2) * 30, s = 22;
    cairo_move_to(cr, hx, hy + s);
    // Each heart is two curves from the bottom point to the notch and back, with the left lobe
    // first. The middle one hangs 30 lower than the others.
    cairo_curve_to(cr, hx - s * 1.6, hy - s * 0.2, hx - s * 0.6, hy - s * 1.2, hx, hy - s * 0.3);
    cairo_curve_to(cr, hx + s * 0.6, hy - s * 1.2, hx + s * 1.6, hy - s * 0.2, hx, hy + s);
    cairo_close_path(cr);
    CartoonFill(cr, C(0.95, 0.3, 0.4), hy - s, hy + s, 3);
  }
}

// These objects tie the recipe names to their functions as they are constructed, during static
// initialisation. Nothing else here refers to the objects or calls these functions directly, so a
// recipe without its line can't be found by name, and pictures that use a name have to spell it
// just as it is here.
TRecipeRegistration regPart("outro_part", DrawPart);
TRecipeRegistration regCloud("outro_cloud", DrawCloud);
TRecipeRegistration regSky("outro_sky", DrawSky);
TRecipeRegistration regRoofFront("outro_roof_front", DrawRoofFront);
TRecipeRegistration regAntenna("outro_antenna", DrawAntenna);
TRecipeRegistration regRooftop("outro_rooftop", DrawRooftop);
TRecipeRegistration regCage("outro_cage", DrawCage);
TRecipeRegistration regMask("outro_binocular_mask", DrawBinocularMask);
TRecipeRegistration regForeground("outro_foreground", DrawForeground);
TRecipeRegistration regFinal("outro_final", DrawFinal);

}  // namespace
}  // namespace orvane::tools
