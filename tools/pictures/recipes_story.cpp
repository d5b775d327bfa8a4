// The story dialogs' pictures: the speech panel and the parts the speaking characters are put
// together from (bodies, feet, wings, eyes, pupils, brows, beaks, mouths, the old bird's hat and pipe,
// the boss cat's paws and tail). One recipe draws every part by its "shape"; each part fills its own
// frame, so the offsets of the character tables place them.
#include <algorithm>
#include <cmath>
#include <string>

#include "pictures/picture_recipes.h"

namespace orvane::tools {
namespace {

// The shared outline colour, also the default for brows. The beak and foot colours below are only
// defaults that a "colour" parameter replaces.
const TRgba kInk{0.16, 0.08, 0.04, 1};
const TRgba kBeak{1.0, 0.64, 0.12, 1};
const TRgba kFoot{0.98, 0.56, 0.12, 1};

// Gives -1 only when the parameter equals the given word exactly; a missing or misspelt value
// gives +1. Multiplying horizontal offsets by the result mirrors a part, so parts face or point
// right unless told "left".
double Sign(const TRecipeParams& p, const char* name, const char* negative) {
  return p.Text(name, "") == negative ? -1.0 : 1.0;
}

void Body(cairo_t* cr, double w, double h, const TRecipeParams& p) {
  const TRgba colour = p.Colour("colour", TRgba{0.9, 0.3, 0.2, 1});
  // Without its own colour the belly takes a shade of the body's, so setting "colour" alone still
  // gives a matching bird.
  const TRgba belly = p.Colour("belly", Shade(colour, 0.55));
  const double face = Sign(p, "face", "left");
  const double cx = w / 2, cy = h * 0.52, rx = w / 2 - 6, ry = h * 0.46;
  SoftShadow(cr, [&](cairo_t* c) { EllipsePath(c, cx, cy, rx, ry); }, 0, 5, 6, TRgba{0.1, 0.04, 0, 0.4});
  EllipsePath(cr, cx, cy, rx, ry);
  CartoonFill(cr, colour, cy - ry, cy + ry, 3.5);
  // The belly is moved 0.22 rx towards the side the bird faces, which makes the round body look
  // turned.
  EllipsePath(cr, cx + face * rx * 0.22, cy + ry * 0.3, rx * 0.55, ry * 0.5);
  FillVertical(cr, cy, cy + ry, Shade(belly, 0.3), belly);
  // FillVertical leaves its path in place, which is what lets Eye outline the shape afterwards.
  // Here the belly ellipse has to be dropped, or it would join the first feather's path and be
  // painted over in the body colour.
  cairo_new_path(cr);
  // A tuft of head feathers.
  for (int i = -1; i <= 1; ++i) {
    // Three feathers 0.16 rx apart, set back 0.1 rx from the face. Facing right, they stand at
    // -0.26, -0.1 and 0.06 rx from the centre.
    const double tx = cx + i * rx * 0.16 - face * rx * 0.1;
    cairo_move_to(cr, tx - rx * 0.08, cy - ry * 0.92);
    // The highest control point is 1.12 ry above the centre, about 0.005 h from the top edge, so a
    // taller tuft would be cut off by the frame.
    cairo_curve_to(cr, tx - rx * 0.05, cy - ry * 1.1, tx + rx * 0.08, cy - ry * 1.12, tx + rx * 0.1, cy - ry * 1.05);
    cairo_curve_to(cr, tx + rx * 0.02, cy - ry, tx + rx * 0.04, cy - ry * 0.95, tx + rx * 0.06, cy - ry * 0.9);
    cairo_close_path(cr);
    CartoonFill(cr, colour, cy - ry * 1.12, cy - ry * 0.9, 2.5);
  }
  // An eye painted into the body, for the bird whose only moving part of the eye is its pupil.
  const double er = p.Number("eye_r", 0);
  // The radius defaults to 0, so a bird has no painted eye unless "eye_r" is given.
  if (er > 0) {
    // The eye's position is in the frame's own units, not in fractions, so it must be changed
    // along with the picture's size. Without it the eye lands at the body's centre.
    const double ex = p.Number("eye_x", cx), ey = p.Number("eye_y", cy);
    EllipsePath(cr, ex, ey, er, er * 1.1);
    FillVertical(cr, ey - er, ey + er, TRgba{1, 1, 1, 1}, TRgba{0.86, 0.9, 0.96, 1});
    Outline(cr, kInk, 2.5);
    // The heavy lid of an old bird.
    cairo_arc(cr, ex, ey, er, M_PI * 1.05, M_PI * 1.95);
    // The arc runs over the top of the eye from 189 to 351 degrees. Closing it draws a straight
    // lower edge about 0.16 er above the eye's middle, so the lid hides most of the upper half.
    cairo_close_path(cr);
    CartoonFill(cr, Shade(colour, -0.1), ey - er, ey, 2.5);
  }
  // The shine goes on the side away from the face, opposite the shifted belly.
  Gloss(cr, cx - face * rx * 0.35, cy - ry * 0.55, rx * 0.3, ry * 0.14, 0.6);
}

void Foot(cairo_t* cr, double w, double h, const TRecipeParams& p) {
  const TRgba colour = p.Colour("colour", kFoot);
  const double cx = w / 2;
  // The leg widens from 6 at the top to 8 where the toes begin.
  cairo_move_to(cr, cx - 3, 2);
  cairo_line_to(cr, cx + 3, 2);
  cairo_line_to(cr, cx + 4, h * 0.6);
  cairo_line_to(cr, cx - 4, h * 0.6);
  cairo_close_path(cr);
  CartoonFill(cr, colour, 0, h * 0.6, 2);
  // Three toes fan out by about 46 degrees to each side of the middle one.
  for (const double a : {-0.9, 0.0, 0.9}) {
    cairo_save(cr);
    cairo_translate(cr, cx, h * 0.62);
    cairo_rotate(cr, a * 0.9);
    // The toe starts 0.1 h above the pivot, so it overlaps the end of the leg, and the middle toe
    // reaches exactly to the bottom, 0.62 + 0.14 + 0.24 = 1.
    EllipsePath(cr, 0, h * 0.14, w * 0.1, h * 0.24);
    // Restoring does not undo the path: the toe keeps its rotation, while the fill that follows
    // measures its top and bottom in the upright frame. Filling before the restore would turn the
    // shading with each toe.
    cairo_restore(cr);
    CartoonFill(cr, colour, h * 0.5, h, 2);
  }
}

void Wing(cairo_t* cr, double w, double h, const TRecipeParams& p) {
  // The wing is shaded a little away from the given colour, so it still stands out on a body of
  // the same colour.
  const TRgba colour = Shade(p.Colour("colour", TRgba{0.9, 0.3, 0.2, 1}), -0.12);
  const double s = Sign(p, "point", "left");
  // Root and tip swap sides with the direction: in a 60 wide frame they are 4 and 56 pointing
  // right, 56 and 4 pointing left. Every x below is a fraction of the way from root to tip, so one
  // set of curves serves both.
  const double root = s > 0 ? 4 : w - 4, tip = s > 0 ? w - 4 : 4;
  auto path = [&](cairo_t* c) {
    cairo_move_to(c, root, h * 0.15);
    cairo_curve_to(c, root + (tip - root) * 0.6, 0, tip, h * 0.5, tip, h * 0.85);
    cairo_curve_to(c, root + (tip - root) * 0.6, h * 0.9, root, h - 4, root, h * 0.7);
    cairo_close_path(c);
  };
  path(cr);
  CartoonFill(cr, colour, 0, h, 3);
  // Two feather lines, starting at 0.48 h and 0.66 h and ending 0.72 and 0.94 of the way to the
  // tip.
  for (int i = 1; i <= 2; ++i) {
    const double t = 0.3 + 0.22 * i;
    cairo_move_to(cr, root + (tip - root) * 0.15, h * (0.3 + 0.18 * i));
    cairo_curve_to(cr, root + (tip - root) * 0.5, h * (0.25 + 0.18 * i), root + (tip - root) * t, h * 0.7,
                   root + (tip - root) * (t + 0.2), h * 0.8);
    Outline(cr, Shade(colour, -0.45), 2);
  }
}

void Eye(cairo_t* cr, double w, double h, const TRecipeParams& p) {
  // The inset leaves room for the outer half of the outline, which would otherwise be cut off at
  // the frame's edge.
  EllipsePath(cr, w / 2, h / 2, w / 2 - 2.5, h / 2 - 2.5);
  FillVertical(cr, 2, h - 2, TRgba{1, 1, 1, 1}, p.Colour("shade", TRgba{0.85, 0.89, 0.96, 1}));
  Outline(cr, kInk, 2.5);
}

void Pupil(cairo_t* cr, double w, double h, const TRecipeParams& p) {
  const bool slit = p.Text("slit", "") == "1";
  // A slit narrows only the width and keeps the height: a 20 wide pupil has a half-width of 5.6
  // instead of 9.
  const double rx = slit ? w * 0.28 : w / 2 - 1, ry = h / 2 - 1;
  EllipsePath(cr, w / 2, h / 2, rx, ry);
  FillVertical(cr, 0, h, TRgba{0.25, 0.18, 0.12, 1}, TRgba{0.05, 0.03, 0.02, 1});
  // Drops the pupil's ellipse, which would otherwise be filled white together with the highlight.
  cairo_new_path(cr);
  // The floor of 1.2 keeps the glint visible in tiny pupils: at width 8 the fraction gives only
  // 1.12.
  EllipsePath(cr, w * 0.38, h * 0.32, std::max(1.2, w * 0.14), std::max(1.2, h * 0.12));
  SetColour(cr, TRgba{1, 1, 1, 0.95});
  cairo_fill(cr);
}

void Brow(cairo_t* cr, double w, double h, const TRecipeParams& p) {
  const double tilt = p.Number("tilt", 0);  // -1..1: the inner end lower or higher
  // A positive tilt lowers the left end and raises the right: height 20 and tilt 1 put them at 15
  // and 5. The value is not clamped, so anything beyond -1..1 moves the ends further towards or
  // past the frame's edges.
  cairo_move_to(cr, 4, h / 2 + tilt * h * 0.25);
  cairo_curve_to(cr, w * 0.35, 2, w * 0.65, 2, w - 4, h / 2 - tilt * h * 0.25);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The brow is a single thick stroke, not a filled shape, so its weight follows the height, with
  // at least 3 for flat frames.
  Outline(cr, p.Colour("colour", kInk), std::max(3.0, h * 0.42));
}

void Mouth(cairo_t* cr, double w, double h, const TRecipeParams& p) {
  EllipsePath(cr, w / 2, h / 2, w / 2 - 2, h / 2 - 2);
  FillVertical(cr, 0, h, TRgba{0.55, 0.08, 0.1, 1}, TRgba{0.3, 0.02, 0.05, 1});
  Outline(cr, kInk, 2);
  // The tongue lies in the lower half and is painted after the mouth's outline.
  EllipsePath(cr, w / 2, h * 0.72, w * 0.25, h * 0.16);
  SetColour(cr, TRgba{0.95, 0.45, 0.5, 1});
  cairo_fill(cr);
  if (p.Text("teeth", "") == "1") {
    // Two fangs hang at 30 and 70 percent of the width, their points at 0.45 h, above the tongue's
    // top at 0.56 h.
    for (const double x : {0.3, 0.7}) {
      cairo_move_to(cr, w * x - w * 0.08, h * 0.15);
      cairo_line_to(cr, w * x + w * 0.08, h * 0.15);
      cairo_line_to(cr, w * x, h * 0.45);
      cairo_close_path(cr);
      SetColour(cr, TRgba{1, 1, 1, 1});
      // The fill must keep the path, because the outline on the next line is drawn from it.
      cairo_fill_preserve(cr);
      Outline(cr, kInk, 1);
    }
  }
}

// "half" upper or lower; "point" left or right.
void Beak(cairo_t* cr, double w, double h, const TRecipeParams& p) {
  const TRgba colour = p.Colour("colour", kBeak);
  const double s = Sign(p, "point", "left");
  // Only the exact word "upper", or no value, gives the upper half; any other text draws the lower
  // one.
  const bool upper = p.Text("half", "upper") == "upper";
  // Mirrored by swapping the ends, as in Wing.
  const double base = s > 0 ? 3 : w - 3, tip = s > 0 ? w - 3 : 3;
  // The upper half is flat along its bottom and the lower half flat along its top, so the two meet
  // on a straight edge when one is placed below the other.
  if (upper) {
    cairo_move_to(cr, base, 3);
    cairo_curve_to(cr, base + (tip - base) * 0.6, 2, tip, h * 0.4, tip, h - 3);
    cairo_line_to(cr, base, h - 3);
  } else {
    cairo_move_to(cr, base, 3);
    cairo_line_to(cr, tip, 3);
    cairo_curve_to(cr, base + (tip - base) * 0.7, h * 0.7, base + (tip - base) * 0.3, h - 3, base, h - 3);
  }
  cairo_close_path(cr);
  CartoonFill(cr, colour, 0, h, 2.5);
  if (upper) Gloss(cr, base + (tip - base) * 0.35, h * 0.3, w * 0.18, h * 0.12, 0.6);
}

void Hat(cairo_t* cr, double w, double h, const TRecipeParams& p) {
  const TRgba colour = p.Colour("colour", TRgba{0.2, 0.2, 0.26, 1});
  cairo_save(cr);
  // Moving the origin to the centre and back makes the 0.18 radian tilt, about 10 degrees, turn
  // the hat in place. Everything up to the restore tilts with it, shading and gloss included.
  cairo_translate(cr, w / 2, h / 2);
  cairo_rotate(cr, 0.18);
  cairo_translate(cr, -w / 2, -h / 2);
  RoundedRectPath(cr, w * 0.22, 4, w * 0.56, h * 0.7, 6);
  CartoonFill(cr, colour, 4, h * 0.74, 3);
  cairo_rectangle(cr, w * 0.22, h * 0.5, w * 0.56, h * 0.12);
  SetColour(cr, TRgba{0.75, 0.2, 0.2, 1});
  cairo_fill(cr);
  // The brim comes after the crown so that it covers the crown's lower edge.
  EllipsePath(cr, w / 2, h * 0.78, w / 2 - 4, h * 0.12);
  CartoonFill(cr, colour, h * 0.66, h * 0.9, 3);
  Gloss(cr, w * 0.38, h * 0.2, w * 0.08, h * 0.15, 0.4);
  cairo_restore(cr);
}

void Pipe(cairo_t* cr, double w, double h, const TRecipeParams&) {
  const TRgba wood{0.55, 0.3, 0.14, 1};
  cairo_move_to(cr, w * 0.3, h * 0.55);
  cairo_curve_to(cr, w * 0.55, h * 0.7, w * 0.8, h * 0.45, w - 4, h * 0.3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The stem is stroked twice along one curve: 9 wide in ink, then 5 wide in wood, which leaves a
  // 2 wide dark border on each side.
  Outline(cr, kInk, 9);
  cairo_move_to(cr, w * 0.3, h * 0.55);
  cairo_curve_to(cr, w * 0.55, h * 0.7, w * 0.8, h * 0.45, w - 4, h * 0.3);
  Outline(cr, Shade(wood, -0.2), 5);
  // The bowl is painted over the start of the stem, so the joint at 0.3 w is hidden.
  RoundedRectPath(cr, 4, h * 0.28, w * 0.34, h * 0.64, 8);
  CartoonFill(cr, wood, h * 0.28, h * 0.92, 2.5);
  EllipsePath(cr, 4 + w * 0.17, h * 0.3, w * 0.15, h * 0.07);
  SetColour(cr, TRgba{0.15, 0.08, 0.03, 1});
  cairo_fill(cr);
  // Three puffs climb from 0.18 h to 0.04 h, each a little larger and fainter, with alpha 0.45,
  // 0.35 and 0.25.
  for (int i = 0; i < 3; ++i) {
    EllipsePath(cr, 4 + w * (0.14 + 0.05 * i), h * (0.18 - 0.07 * i), 4 + i, 3 + i);
    SetColour(cr, TRgba{1, 1, 1, 0.45 - 0.1 * i});
    cairo_fill(cr);
  }
}

// The boss: a fat cat sitting up, the head on top with ears and muzzle; the eyes, brows and mouth are
// parts of their own.
void CatBody(cairo_t* cr, double w, double h, const TRecipeParams& p) {
  const TRgba colour = p.Colour("colour", TRgba{0.62, 0.6, 0.62, 1});
  const TRgba light = Shade(colour, 0.55);
  // The head's centre height follows the frame's height but its radius follows the width, and the
  // ear tips reach 1.2 hr above the centre. A 180 by 300 frame puts them at 81 - 73.4 = 7.6; a
  // much wider one would push them out at the top.
  const double hx = w * 0.5, hy = h * 0.27, hr = w * 0.34;
  SoftShadow(cr, [&](cairo_t* c) { EllipsePath(c, w / 2, h * 0.66, w / 2 - 6, h * 0.33); }, 0, 6, 7,
             TRgba{0.1, 0.04, 0, 0.4});
  EllipsePath(cr, w / 2, h * 0.66, w / 2 - 6, h * 0.33);
  CartoonFill(cr, colour, h * 0.33, h - 4, 3.5);
  EllipsePath(cr, w / 2, h * 0.72, w * 0.28, h * 0.22);
  FillVertical(cr, h * 0.5, h * 0.95, light, Shade(light, -0.1));
  cairo_new_path(cr);
  // The ears are painted before the head, which then covers their bases.
  for (const double s : {-1.0, 1.0}) {
    cairo_move_to(cr, hx + s * hr * 0.35, hy - hr * 0.8);
    cairo_line_to(cr, hx + s * hr * 0.95, hy - hr * 1.2);
    cairo_line_to(cr, hx + s * hr * 0.95, hy - hr * 0.25);
    cairo_close_path(cr);
    CartoonFill(cr, colour, hy - hr * 1.2, hy, 3);
    cairo_move_to(cr, hx + s * hr * 0.5, hy - hr * 0.75);
    cairo_line_to(cr, hx + s * hr * 0.85, hy - hr * 1.0);
    cairo_line_to(cr, hx + s * hr * 0.85, hy - hr * 0.45);
    cairo_close_path(cr);
    SetColour(cr, TRgba{0.95, 0.6, 0.65, 1});
    cairo_fill(cr);
  }
  EllipsePath(cr, hx, hy, hr, hr * 0.85);
  CartoonFill(cr, colour, hy - hr, hy + hr, 3.5);
  // Stripes across the brow and the muzzle below the eyes.
  for (const double dx : {-0.25, 0.0, 0.25}) {
    // The outer stripes lean inwards, from 0.25 hr at the top to 0.2 hr at the bottom.
    cairo_move_to(cr, hx + dx * hr, hy - hr * 0.82);
    cairo_line_to(cr, hx + dx * hr * 0.8, hy - hr * 0.55);
    Outline(cr, Shade(colour, -0.45), 4);
  }
  // Muzzle and nose share the same small shift of 0.05 hr to the right, so they have to be moved
  // together.
  EllipsePath(cr, hx + hr * 0.05, hy + hr * 0.48, hr * 0.5, hr * 0.3);
  FillVertical(cr, hy + hr * 0.2, hy + hr * 0.8, light, Shade(light, -0.1));
  cairo_new_path(cr);
  EllipsePath(cr, hx + hr * 0.05, hy + hr * 0.28, hr * 0.11, hr * 0.07);
  CartoonFill(cr, TRgba{0.9, 0.4, 0.5, 1}, hy + hr * 0.2, hy + hr * 0.36, 2);
  for (const double s : {-1.0, 1.0})
    for (const double dy : {0.42, 0.55}) {
      cairo_move_to(cr, hx + s * hr * 0.45, hy + hr * dy);
      // The last term spreads the whiskers: the upper one, from 0.42, ends higher at 0.34, and the
      // lower one, from 0.55, ends lower at about 0.63.
      cairo_line_to(cr, hx + s * hr * 1.15, hy + hr * (dy - 0.08 + 0.12 * (dy - 0.42) * 10));
      Outline(cr, kInk, 1.5);
    }
  Gloss(cr, hx - hr * 0.4, hy - hr * 0.55, hr * 0.25, hr * 0.1, 0.5);
}

void Paw(cairo_t* cr, double w, double h, const TRecipeParams& p) {
  const TRgba colour = p.Colour("colour", TRgba{0.62, 0.6, 0.62, 1});
  EllipsePath(cr, w / 2, h / 2, w / 2 - 4, h / 2 - 4);
  CartoonFill(cr, colour, 4, h - 4, 3);
  // Three short lines near the lower edge divide the paw into toes.
  for (const double x : {0.32, 0.5, 0.68}) {
    cairo_move_to(cr, w * x, h * 0.7);
    cairo_line_to(cr, w * x, h * 0.9);
    Outline(cr, Shade(colour, -0.5), 2);
  }
}

void Tail(cairo_t* cr, double w, double h, const TRecipeParams& p) {
  const TRgba colour = p.Colour("colour", TRgba{0.62, 0.6, 0.62, 1});
  auto path = [&](cairo_t* c) {
    cairo_move_to(c, 6, h * 0.75);
    cairo_curve_to(c, w * 0.45, h * 0.95, w * 0.8, h * 0.85, w - 10, h * 0.15);
  };
  path(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // As with the pipe's stem, a wide dark stroke lies under a narrower one: at height 100 they are
  // 36 and 28 wide, leaving a border of 4 on each side.
  Outline(cr, Shade(colour, -0.6), h * 0.36);
  path(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  Outline(cr, colour, h * 0.28);
  // The dark tip is a disc near the curve's end. Its radius of 0.13 h is just under the tail's
  // half-width of 0.14 h, so the border stays visible around it.
  EllipsePath(cr, w - 12, h * 0.18, h * 0.13, h * 0.13);
  SetColour(cr, Shade(colour, -0.35));
  cairo_fill(cr);
}

void DrawPart(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  // No "shape" means a body, while an unknown one matches nothing below and leaves the picture
  // empty without an error.
  const std::string shape = params.Text("shape", "body");
  const double w = frame.Width, h = frame.Height;
  if (shape == "body") Body(cr, w, h, params);
  else if (shape == "foot") Foot(cr, w, h, params);
  else if (shape == "wing") Wing(cr, w, h, params);
  else if (shape == "eye") Eye(cr, w, h, params);
  else if (shape == "pupil") Pupil(cr, w, h, params);
  else if (shape == "brow") Brow(cr, w, h, params);
  else if (shape == "mouth") Mouth(cr, w, h, params);
  else if (shape == "beak") Beak(cr, w, h, params);
  else if (shape == "hat") Hat(cr, w, h, params);
  else if (shape == "pipe") Pipe(cr, w, h, params);
  else if (shape == "cat_body") CatBody(cr, w, h, params);
  else if (shape == "paw") Paw(cr, w, h, params);
  else if (shape == "tail") Tail(cr, w, h, params);
}

// The speech panel: a cream board in a wooden frame with a small gloss.
void DrawSpeechPanel(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const TRgba wood = params.Colour("colour", TRgba{0.78, 0.5, 0.24, 1});
  const TRgba cream = params.Colour("inner", TRgba{1.0, 0.97, 0.88, 1});
  // The board keeps 10 clear on each side and 4 more at the bottom, where the shadow falls: a 300
  // by 120 frame gives a board of 280 by 96 with 14 below it.
  const double m = 10, w = frame.Width - 2 * m, h = frame.Height - 2 * m - 4;
  SoftShadow(cr, [&](cairo_t* c) { RoundedRectPath(c, m, m, w, h, 40); }, 0, 5, 6, TRgba{0.1, 0.04, 0, 0.45});
  RoundedRectPath(cr, m, m, w, h, 40);
  CartoonFill(cr, wood, m, m + h, 3.5);
  // Inset by 10 with the radius cut from 40 to 30, so both corners share a centre and the wooden
  // rim keeps an even width around them.
  RoundedRectPath(cr, m + 10, m + 10, w - 20, h - 20, 30);
  FillVertical(cr, m + 10, m + h - 10, Shade(cream, 0.4), cream);
  Outline(cr, Shade(wood, -0.45), 2);
  Gloss(cr, m + w * 0.3, m + 20, w * 0.2, 6, 0.5);
}

// These two names are the only way to the functions above, which are local to this file. A new
// body part needs a branch in DrawPart, not a registration of its own.
const TRecipeRegistration kDialogPart("story_part", DrawPart);
const TRecipeRegistration kSpeechPanel("story_panel", DrawSpeechPanel);

}  // namespace
}  // namespace orvane::tools
