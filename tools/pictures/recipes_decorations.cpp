// The main menu's living pieces, drawn to sit on the menu backgrounds: the floating title, the two
// trees in parts (trunks fixed at their foot, the liana at its top, leaf clusters that sway), the
// front leaves, the squirrel with its bark mask, the cat's walk and sit, repeating rain and clouds, the
// night lightning and the two perched birds. "time" = "night" gives the night copy in cold blues.
#include <cmath>
#include <string>

#include "pictures/picture_recipes.h"

namespace orvane::tools {
namespace {

// Draws the main menu's parts as separate pictures, each from the frame size and a few text or
// number parameters. Pieces with a night copy ask IsNight, where any "time" other than "night"
// means day, and then pick their colours from it. Only the walking cat and the perched bird read
// the frame index; the other recipes give the same picture for every frame. Nothing is kept
// between calls, and the functions are tied to their recipe names only by the registrations at the
// end.
bool IsNight(const TRecipeParams& params) { return params.Text("time", "day") == "night"; }

TRgba Bark(bool night) { return night ? TRgba{0.2, 0.2, 0.32, 1} : TRgba{0.52, 0.33, 0.18, 1}; }
TRgba Foliage(bool night, double shade) {
  const TRgba base = night ? TRgba{0.1, 0.26, 0.34, 1} : TRgba{0.3, 0.66, 0.22, 1};
  return Shade(base, shade);
}

// The margins are fixed pixels, so the frame must be wider than 40 and taller than 80. The letters
// are added as a path instead of being shown as text, which lets CartoonFill treat them like any
// other shape. The measured string and the drawn one must stay the same for the centring to hold.
void DrawTitle(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams&) {
  const double w = frame.Width, h = frame.Height;
  RoundedRectPath(cr, 20, 40, w - 40, h - 80, 60);
  CartoonFill(cr, TRgba{0.98, 0.78, 0.25, 1}, 40, h - 40, 8);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, h * 0.42);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, "Vantorel", &extents);
  cairo_move_to(cr, (w - extents.width) / 2 - extents.x_bearing, h * 0.62);
  cairo_text_path(cr, "Vantorel");
  CartoonFill(cr, TRgba{0.95, 0.35, 0.2, 1}, h * 0.25, h * 0.65, 6);
  Gloss(cr, w * 0.5, h * 0.3, w * 0.35, h * 0.08, 0.4);
}

// Trunks grow from the bottom edge of their picture; a liana hangs from the top edge.
void DrawTreePart(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const bool night = IsNight(params);
  const double w = frame.Width, h = frame.Height;
  const std::string part = params.Text("part", "trunk");
  if (part == "liana") {
    cairo_move_to(cr, w * 0.5, 0);
    // A sine sampled every 10 pixels, with a swing of 0.3 w and a period of about 251 pixels. It
    // starts at zero, so the liana meets the top edge at mid-width.
    for (double y = 0; y <= h; y += 10) cairo_line_to(cr, w * 0.5 + std::sin(y / 40.0) * w * 0.3, y);
    Outline(cr, night ? TRgba{0.15, 0.35, 0.4, 1} : TRgba{0.25, 0.5, 0.15, 1}, 7);
    for (double y = 40; y < h; y += 70) {
      // Repeats the sine of the line above to place each leaf beside the stem; a change to one
      // formula must be made in both.
      EllipsePath(cr, w * 0.5 + std::sin(y / 40.0) * w * 0.3 + 8, y, 12, 7);
      SetColour(cr, Foliage(night, 0.1));
      cairo_fill(cr);
    }
    return;
  }
  // Only the width at the bottom differs: a branch spans 0.325 w to 0.675 w there, a trunk 0.225 w
  // to 0.775 w. Any other part name is drawn as a trunk.
  const double foot = part == "branch" ? 0.35 : 0.55;
  cairo_move_to(cr, w * (0.5 - foot / 2), h);
  cairo_curve_to(cr, w * 0.38, h * 0.6, w * 0.45, h * 0.3, w * 0.42, 0);
  cairo_line_to(cr, w * 0.58, 0);
  cairo_curve_to(cr, w * 0.55, h * 0.3, w * 0.62, h * 0.6, w * (0.5 + foot / 2), h);
  cairo_close_path(cr);
  CartoonFill(cr, Bark(night), 0, h, 6);
  // Both start and step scale with the height, so there are five bark marks at any size, from 0.15
  // h to 0.87 h.
  for (double y = h * 0.15; y < h; y += h * 0.18) {
    cairo_move_to(cr, w * 0.47, y);
    cairo_curve_to(cr, w * 0.5, y + 10, w * 0.52, y + 20, w * 0.5, y + 34);
    Outline(cr, Shade(Bark(night), -0.4), 3);
  }
}

void DrawLeaves(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const bool night = IsNight(params);
  const double w = frame.Width, h = frame.Height;
  const double seed = params.Number("seed", 1);
  // The seed turns the starting angle, giving clusters of different shape that stay the same from
  // run to run. For seed 1 the first leaf has a = 1.7 and lands near (0.46 w, 0.72 h). The factor
  // 1.3 on the vertical angle keeps the leaves off a regular ring.
  for (int i = 0; i < 7; ++i) {
    const double a = seed * 1.7 + i * 0.9;
    const double cx = w * (0.5 + 0.3 * std::cos(a)), cy = h * (0.5 + 0.28 * std::sin(a * 1.3));
    EllipsePath(cr, cx, cy, w * 0.24, h * 0.24);
  }
  // Fills the middle that the scattered ellipses may leave open. All of them form one path, so a
  // single gradient runs over the whole cluster.
  EllipsePath(cr, w / 2, h / 2, w * 0.3, h * 0.3);
  CartoonFill(cr, Foliage(night, 0.0), h * 0.1, h * 0.9, 5);
  Gloss(cr, w * 0.42, h * 0.32, w * 0.18, h * 0.08, night ? 0.15 : 0.35);
}

// Large leaves in the foreground, pointing in from the edge given by "side".
void DrawFrontLeaf(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const bool night = IsNight(params);
  const double w = frame.Width, h = frame.Height;
  const bool right = params.Text("side", "left") == "right";
  for (int i = 0; i < 4; ++i) {
    cairo_save(cr);
    // Each leaf starts 0.22 h lower than the one before, on the chosen edge. The save and restore
    // around it keep the moves and turns from adding up.
    cairo_translate(cr, right ? w : 0, i * h * 0.22);
    // The right-hand angle is pi minus the left-hand one for every i. As the leaf is symmetric
    // about its own axis, the right side is an exact mirror of the left.
    cairo_rotate(cr, (right ? M_PI - 0.4 : 0.4) + i * (right ? -0.25 : 0.25));
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, w * 0.3, -h * 0.18, w * 0.7, -h * 0.12, w * 0.85, 0);
    cairo_curve_to(cr, w * 0.7, h * 0.12, w * 0.3, h * 0.18, 0, 0);
    CartoonFill(cr, Foliage(night, -0.1 - 0.08 * i), -h * 0.15, h * 0.15, 5);
    cairo_restore(cr);
  }
}

void DrawSquirrelPart(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const double w = frame.Width, h = frame.Height;
  const std::string part = params.Text("part", "body");
  const TRgba fur{0.85, 0.45, 0.15, 1};
  if (part == "mask") {
    // Opaque bark: the trunk's edge that the squirrel hides behind.
    cairo_rectangle(cr, 0, 0, w - 10, h);
    cairo_curve_to(cr, w, h * 0.3, w, h * 0.7, w - 10, h);
    // The mask takes the day bark whatever "time" says, as this function does not read that
    // parameter.
    CartoonFill(cr, Bark(false), 0, h, 4);
  } else if (part == "eyes") {
    for (double x : {w * 0.3, w * 0.75}) {
      // These are two sagging curves, shut lids, unlike the open dark ovals drawn with the body.
      cairo_move_to(cr, x - 6, h * 0.5);
      cairo_curve_to(cr, x - 3, h * 0.8, x + 3, h * 0.8, x + 6, h * 0.5);
      Outline(cr, TRgba{0.2, 0.1, 0.05, 1}, 3);
    }
  } else if (part == "feet") {
    EllipsePath(cr, w * 0.3, h * 0.5, w * 0.22, h * 0.4);
    EllipsePath(cr, w * 0.72, h * 0.5, w * 0.22, h * 0.4);
    CartoonFill(cr, fur, 0, h, 3);
  } else {
    EllipsePath(cr, w * 0.55, h * 0.62, w * 0.38, h * 0.34);
    EllipsePath(cr, w * 0.7, h * 0.32, w * 0.26, h * 0.22);
    CartoonFill(cr, fur, 0, h, 4);
    for (double ex : {w * 0.64, w * 0.8}) {
      EllipsePath(cr, ex, h * 0.3, 5, 6);
      SetColour(cr, TRgba{0.1, 0.05, 0.02, 1});
      cairo_fill(cr);
    }
  }
}

// 36 frames: 0..24 a walk cycle, 24..35 sitting down and washing.
void DrawCat(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams&) {
  const double w = frame.Width, h = frame.Height;
  const int i = frame.Index;
  const bool walking = i <= 24;
  // Two full swings over frames 0 to 24; frame 25 would equal frame 0, so the walk loops without a
  // jump. Frame 24 still belongs to the walk.
  const double step = walking ? std::sin(i / 25.0 * 4 * M_PI) : 0.0;
  // Sitting down takes five frames: 0.2 at frame 25, 0.4 at 26, and 1 from frame 29 onwards, where
  // the pose holds.
  const double sit = walking ? 0.0 : std::min(1.0, (i - 24) / 5.0);
  const TRgba fur{0.35, 0.35, 0.4, 1};
  for (double lx : {0.3, 0.45, 0.62, 0.75}) {
    // The two legs left of the middle swing together and against the two on the right. Sitting
    // also pulls the left pair's feet up, from 0.92 h to 0.77 h.
    const double swing = (lx < 0.5 ? step : -step) * 8;
    cairo_move_to(cr, w * lx, h * 0.6);
    cairo_line_to(cr, w * lx + swing, h * (0.92 - 0.15 * sit * (lx < 0.5 ? 1 : 0)));
    Outline(cr, Shade(fur, -0.2), 9);
  }
  EllipsePath(cr, w * 0.52, h * (0.55 + 0.08 * sit), w * 0.3, h * 0.2);
  EllipsePath(cr, w * 0.82, h * (0.35 + 0.05 * sit), w * 0.14, h * 0.16);
  CartoonFill(cr, fur, h * 0.2, h * 0.8, 4);
  cairo_move_to(cr, w * 0.22, h * 0.5);
  // The tail sways by the frame index alone, so it keeps moving while the cat sits.
  cairo_curve_to(cr, w * 0.05, h * 0.4, w * 0.08, h * (0.1 + 0.05 * std::sin(i * 0.5)), w * 0.15, h * 0.12);
  Outline(cr, Shade(fur, -0.2), 7);
  for (double ex : {0.78, 0.88}) {
    // The eyes sink by the same 0.05 h as the head; the two factors must match or the eyes slide
    // on the face.
    EllipsePath(cr, w * ex, h * (0.33 + 0.05 * sit), 3, 4);
    SetColour(cr, TRgba{0.95, 0.9, 0.3, 1});
    cairo_fill(cr);
  }
}

// Repeats on both axes: dark ground (additive, so it adds nothing) with bright slanted streaks.
void DrawRain(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams&) {
  const double w = frame.Width, h = frame.Height;
  cairo_rectangle(cr, 0, 0, w, h);
  SetColour(cr, TRgba{0, 0, 0, 1});
  cairo_fill(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 40; ++i) {
    // The remainders scatter the streaks in a fixed pattern, so the picture is the same each time.
    const double x = std::fmod(i * 67.3, w), y = std::fmod(i * 151.9, h);
    // Nine copies, one tile apart, make a streak cut by an edge continue on the opposite side. In
    // a 256 x 256 tile, streak 10 starts at y = 239 and ends at 267; its copy one tile up runs
    // from -17 to 11 and fills the gap at the top.
    for (double dx : {0.0, -w, w})
      for (double dy : {0.0, -h, h}) {
        cairo_move_to(cr, x + dx, y + dy);
        cairo_line_to(cr, x + dx - 6, y + dy + 28);
      }
    SetColour(cr, TRgba{0.75, 0.85, 1, 1});
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  }
}

void DrawCloudBand(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const bool night = IsNight(params);
  const double w = frame.Width, h = frame.Height;
  const TRgba colour = night ? TRgba{0.25, 0.27, 0.4, 0.95} : TRgba{1, 1, 1, 0.85};
  for (int i = 0; i < 9; ++i) {
    const double cx = (i + 0.5) * w / 9, cy = h * (night ? 0.35 : 0.45) + std::sin(i * 2.1) * h * 0.12;
    const double s = h * (night ? 0.4 : 0.22) * (1 + 0.3 * std::sin(i * 1.3));
    // Copies to the left and right only, so the band repeats sideways but not vertically. A
    // cloud's half-width, up to about 0.78 h at night, must stay below w for the seam to close.
    for (double dx : {0.0, -w, w}) {
      EllipsePath(cr, cx + dx, cy, s * 1.5, s * 0.5);
      EllipsePath(cr, cx + dx - s * 0.5, cy - s * 0.2, s * 0.6, s * 0.45);
      EllipsePath(cr, cx + dx + s * 0.4, cy - s * 0.35, s * 0.7, s * 0.55);
    }
    SetColour(cr, colour);
    // One fill for all puffs of a cloud: the colour is translucent, and separate fills would
    // darken or brighten the places where the puffs overlap.
    cairo_fill(cr);
  }
}

void DrawLightning(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const double w = frame.Width, h = frame.Height;
  const double seed = params.Number("seed", 1);
  double x = w * 0.5, y = 0;
  cairo_move_to(cr, x, y);
  for (int i = 1; i <= 9; ++i) {
    // The seed shifts the phase of the zigzag, which stays between 0.15 w and 0.85 w.
    x = w * (0.5 + 0.35 * std::sin(i * 1.9 + seed));
    y = h * i / 9.0;
    cairo_line_to(cr, x, y);
  }
  // Strokes the same path three times, 18, 11 and 4 pixels wide, from a faint blue glow to a solid
  // white core. The wide passes must come first or they would tint the core.
  for (int pass = 0; pass < 3; ++pass) {
    cairo_set_line_width(cr, 18 - pass * 7);
    SetColour(cr, pass == 2 ? TRgba{1, 1, 1, 1} : TRgba{0.7, 0.8, 1, 0.25 + pass * 0.2});
    cairo_stroke_preserve(cr);
  }
  // The preserving strokes leave the path in the context, so it is cleared here to stay out of the
  // next drawing.
  cairo_new_path(cr);
}

// 16 frames of a little bird bobbing on its perch, facing the button's middle.
void DrawPerchedBird(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const bool night = IsNight(params);
  const double w = frame.Width, h = frame.Height;
  const bool right = params.Text("side", "left") == "right";
  // Half a sine over 16 frames: the bird sinks from 0 to 4 pixels at frame 8 and rises again, so
  // frame 16 would match frame 0.
  const double bob = std::sin(frame.Index / 16.0 * M_PI) * 4;
  cairo_save(cr);
  if (right) {
    // Moving by w and then flipping maps x to w - x, so the beak tip at 0.97 w ends up at 0.03 w.
    // The rest is drawn once, for the left-hand bird.
    cairo_translate(cr, w, 0);
    cairo_scale(cr, -1, 1);
  }
  const TRgba body = night ? TRgba{0.35, 0.45, 0.75, 1} : TRgba{0.93, 0.3, 0.25, 1};
  EllipsePath(cr, w * 0.45, h * 0.6 + bob, w * 0.3, h * 0.26);
  EllipsePath(cr, w * 0.68, h * 0.38 + bob, w * 0.18, h * 0.17);
  CartoonFill(cr, body, h * 0.2, h * 0.85, 4);
  cairo_move_to(cr, w * 0.84, h * 0.38 + bob);
  cairo_line_to(cr, w * 0.97, h * 0.42 + bob);
  cairo_line_to(cr, w * 0.84, h * 0.46 + bob);
  cairo_close_path(cr);
  CartoonFill(cr, TRgba{1, 0.75, 0.2, 1}, h * 0.38, h * 0.46, 2);
  EllipsePath(cr, w * 0.72, h * 0.35 + bob, 5, 6);
  SetColour(cr, TRgba{0.05, 0.05, 0.05, 1});
  cairo_fill(cr);
  Gloss(cr, w * 0.4, h * 0.5 + bob, w * 0.14, h * 0.06, 0.4);
  cairo_restore(cr);
}

const TRecipeRegistration kTitle("mm_title", DrawTitle);
const TRecipeRegistration kTreePart("mm_tree_part", DrawTreePart);
const TRecipeRegistration kLeaves("mm_leaves", DrawLeaves);
const TRecipeRegistration kFrontLeaf("mm_front_leaf", DrawFrontLeaf);
const TRecipeRegistration kSquirrel("mm_squirrel", DrawSquirrelPart);
const TRecipeRegistration kCat("mm_cat", DrawCat);
const TRecipeRegistration kRain("mm_rain", DrawRain);
const TRecipeRegistration kClouds("mm_clouds", DrawCloudBand);
const TRecipeRegistration kLightning("mm_lightning", DrawLightning);
const TRecipeRegistration kPerchedBird("mm_perched_bird", DrawPerchedBird);

}  // namespace
}  // namespace orvane::tools
