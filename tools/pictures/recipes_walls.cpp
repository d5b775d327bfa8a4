// Walls and gates of the board, and the pieces that fly when a wall breaks.
//
// A wall and a gate are drawn over a cell at the cell's corner less (3, 18), so on a 116 x 116 sheet
// the cell's face (62 x 58) is centred on (58, 73) and everything above it is the part that stands up.
#include <algorithm>
#include <cmath>
#include <string>

#include "pictures/picture_recipes.h"

namespace orvane::tools {
namespace {

constexpr double kFaceX = 58.0, kFaceY = 73.0;  // the cell face centre on a 116 x 116 sheet
constexpr double kFaceW = 62.0, kFaceH = 58.0;

// A few cracks from a point, for the weakened (strength 1) look; `seed` varies the pattern.
void Cracks(cairo_t* cr, double cx, double cy, double size, int seed, const TRgba& colour) {
  for (int i = 0; i < 4; ++i) {
    double a = (seed * 1.7 + i * 1.57 + 0.4) , x = cx, y = cy;
    cairo_move_to(cr, x, y);
    for (int j = 0; j < 3; ++j) {
      a += ((i + j + seed) % 2 == 0 ? 0.5 : -0.45);
      x += std::cos(a) * size * 0.22;
      y += std::sin(a) * size * 0.22;
      cairo_line_to(cr, x, y);
    }
  }
  Outline(cr, colour, std::max(1.2, size / 28));
}

// One block: the front face, a top face and, for the perspective kinds, a side face towards the
// board's centre. side: 0 none, +1 seen from the left (side face on the right), -1 the mirror.
void Block(cairo_t* cr, double x0, double y0, double w, double h, double depth, int side, const TRgba& base) {
  const double dx = side * depth * 0.6;
  // top face
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x0 + w, y0);
  cairo_line_to(cr, x0 + w + dx, y0 - depth);
  cairo_line_to(cr, x0 + dx, y0 - depth);
  cairo_close_path(cr);
  SetColour(cr, Shade(base, 0.35));
  cairo_fill_preserve(cr);
  Outline(cr, Shade(base, -0.6), 2.0);
  if (side != 0) {
    const double sx = side > 0 ? x0 + w : x0;
    cairo_move_to(cr, sx, y0);
    cairo_line_to(cr, sx + dx, y0 - depth);
    cairo_line_to(cr, sx + dx, y0 - depth + h);
    cairo_line_to(cr, sx, y0 + h);
    cairo_close_path(cr);
    SetColour(cr, Shade(base, -0.3));
    cairo_fill_preserve(cr);
    Outline(cr, Shade(base, -0.6), 2.0);
  }
  RoundedRectPath(cr, x0, y0, w, h, 3);
  CartoonFill(cr, base, y0, y0 + h, 2.0);
}

// Walls: "kind" 0 gives 2 patterns (strength 1, strength 2); kinds 1 and 2 give 4 (strength 1 left,
// strength 1 right, strength 2 left, strength 2 right), the left ones seen from the left.
// "style": stone, brick, wood, ice, hedge, hay; "colour" the material's base colour.
void DrawWall(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const int kind = static_cast<int>(params.Number("kind", 0));
  const std::string style = params.Text("style", "stone");
  const TRgba base = params.Colour("colour", TRgba{0.62, 0.6, 0.56, 1});
  const double k = frame.Width / 116.0;
  int strength = 2, side = 0;
  if (kind == 0) {
    strength = frame.Index == 0 ? 1 : 2;
  } else {
    strength = frame.Index < 2 ? 1 : 2;
    side = frame.Index % 2 == 0 ? 1 : -1;
  }
  cairo_scale(cr, k, k);
  const double w = kFaceW - 6, x0 = kFaceX - w / 2 - (side * 4);
  const double bottom = kFaceY + kFaceH / 2 - 4, top = kFaceY - kFaceH / 2 - 18;
  // shadow on the cell
  SoftShadow(cr, [&](cairo_t* c) { EllipsePath(c, kFaceX, bottom - 2, w * 0.6, 9); }, 0, 0, 4,
             TRgba{0, 0, 0, 0.35});

  const TRgba dark = Shade(base, -0.65);
  if (style == "hedge" || style == "hay") {
    // one soft lump, tufted
    const double cy = (top + bottom) / 2 + 4;
    for (int i = 0; i < 7; ++i) {
      const double a = i * 0.9;
      EllipsePath(cr, kFaceX + std::cos(a) * w * 0.28, cy + std::sin(a) * 12 - 6, w * 0.3, 17);
      CartoonFill(cr, Shade(base, (i % 3 - 1) * 0.08), cy - 30, cy + 20, 2.0);
    }
    EllipsePath(cr, kFaceX, cy, w * 0.48, 26);
    CartoonFill(cr, base, cy - 26, cy + 26, 2.4);
    Gloss(cr, kFaceX - w * 0.12, cy - 14, w * 0.18, 6, 0.35);
    if (strength == 1) Cracks(cr, kFaceX + 4, cy, 44, frame.Index, dark);
    return;
  }
  const double depth = 10;
  if (style == "wood") {
    // three planks standing, with a cross bar
    const double pw = w / 3;
    for (int i = 0; i < 3; ++i) {
      const double px = x0 + i * pw, py = top + depth + (i == 1 ? -4 : 0);
      Block(cr, px, py, pw - 1, bottom - py, depth * 0.6, side, Shade(base, (i - 1) * 0.06));
    }
    RoundedRectPath(cr, x0 - 2, top + 30, w + 4, 9, 2);
    CartoonFill(cr, Shade(base, -0.15), top + 30, top + 39, 2.0);
    if (strength == 1) Cracks(cr, kFaceX - 6, top + 50, 40, frame.Index, dark);
    return;
  }
  if (style == "ice") {
    cairo_move_to(cr, x0, bottom);
    cairo_line_to(cr, x0 + 4, top + 20);
    cairo_line_to(cr, x0 + w * 0.35, top + 4);
    cairo_line_to(cr, x0 + w * 0.7, top + 12);
    cairo_line_to(cr, x0 + w, top + 26);
    cairo_line_to(cr, x0 + w - 2, bottom);
    cairo_close_path(cr);
    FillVertical(cr, top, bottom, TRgba{0.92, 0.98, 1, 0.95}, Shade(base, -0.1));
    Outline(cr, dark, 2.2);
    cairo_move_to(cr, x0 + w * 0.3, top + 16);
    cairo_line_to(cr, x0 + w * 0.22, bottom - 10);
    Outline(cr, TRgba{1, 1, 1, 0.8}, 3);
    if (strength == 1) Cracks(cr, kFaceX + 2, (top + bottom) / 2, 46, frame.Index, dark);
    return;
  }
  // stone and brick: blocks in courses
  const int rows = 3;
  const double rh = (bottom - top - depth) / rows;
  for (int r = 0; r < rows; ++r) {
    const double y = top + depth + r * rh;
    const bool offset = style == "brick" ? r % 2 == 1 : r == 1;
    const int n = style == "brick" ? 3 : 2;
    const double bw = w / n;
    double x = x0;
    for (int i = 0; i < n + (offset ? 1 : 0); ++i) {
      double width = bw;
      if (offset && (i == 0 || i == n)) width = bw / 2;
      const double shade = ((r * 3 + i * 5) % 4 - 1.5) * 0.05;
      Block(cr, x, y, width - 1, rh - 1, r == 0 ? depth : 0, r == 0 ? side : 0, Shade(base, shade));
      x += width;
    }
  }
  if (side != 0) {
    // the side face of the lower courses
    const double sx = side > 0 ? x0 + w : x0, dx = side * depth * 0.6;
    cairo_move_to(cr, sx, top + depth + rh);
    cairo_line_to(cr, sx + dx, top + rh);
    cairo_line_to(cr, sx + dx, bottom - depth);
    cairo_line_to(cr, sx, bottom);
    cairo_close_path(cr);
    SetColour(cr, Shade(base, -0.3));
    cairo_fill_preserve(cr);
    Outline(cr, dark, 2.0);
  }
  if (strength == 1) Cracks(cr, kFaceX + 3, top + depth + rh * 1.4, 48, frame.Index, dark);
}

// A gate across a cell: two posts and a fence that rises out of the ground as it closes. Frames run
// from open (0) to closed (last); "progress" (0 open, 1 closed) sets a single picture. The countdown
// is drawn on the top bar, which sits 23.4 units higher when closed.
void DrawGate(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const double k = frame.Width / 116.0;
  const double t = frame.Count > 1 ? frame.Index / (frame.Count - 1.0) : params.Number("progress", 0);
  const TRgba wood = params.Colour("colour", TRgba{0.55, 0.36, 0.2, 1});
  const TRgba metal = params.Colour("metal", TRgba{0.45, 0.48, 0.55, 1});
  cairo_scale(cr, k, k);
  const double cx = 58, barY = 60 - 23.4 * t, ground = kFaceY + 18;
  const double left = cx - 30, right = cx + 30;
  // the slot in the ground
  RoundedRectPath(cr, left, ground - 5, right - left, 8, 3);
  SetColour(cr, TRgba{0.15, 0.1, 0.06, 0.7});
  cairo_fill(cr);
  // the fence: pickets from the ground up to the bar, clipped at the ground
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, 116, ground);
  cairo_clip(cr);
  for (int i = 0; i < 5; ++i) {
    const double px = left + 6 + i * 11;
    RoundedRectPath(cr, px, barY - 6, 7, ground - barY + 6, 2);
    CartoonFill(cr, Shade(wood, (i % 2) * 0.08), barY - 6, ground, 1.6);
  }
  cairo_restore(cr);
  // the top bar, where the countdown is shown
  RoundedRectPath(cr, left + 2, barY - 8, right - left - 4, 16, 4);
  CartoonFill(cr, metal, barY - 8, barY + 8, 2.0);
  Gloss(cr, cx - 10, barY - 4, 16, 2.5, 0.4);
  // the posts
  for (const double px : {left - 5, right - 5}) {
    RoundedRectPath(cr, px, 26, 10, ground - 24, 3);
    CartoonFill(cr, Shade(metal, -0.1), 26, ground + 2, 2.0);
    EllipsePath(cr, px + 5, 26, 7, 5);
    CartoonFill(cr, Shade(metal, 0.2), 21, 31, 1.6);
  }
}

// 16 frames of a dust-and-sparks burst, drawn additively at 1.4 times over the wall.
void DrawWallBurst(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const TRgba colour = params.Colour("colour", TRgba{1, 0.85, 0.55, 1});
  const double w = frame.Width, h = frame.Height, cx = w / 2, cy = h / 2;
  const double t = frame.Index / std::max(1.0, frame.Count - 1.0);
  const double fade = 1 - t;
  cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, w * (0.2 + 0.3 * t));
  cairo_pattern_add_color_stop_rgba(glow, 0, colour.r, colour.g, colour.b, 0.9 * fade);
  cairo_pattern_add_color_stop_rgba(glow, 1, colour.r, colour.g, colour.b, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 10; ++i) {
    const double a = i * 0.628 + 0.2, r0 = w * (0.08 + 0.32 * t), r1 = r0 + w * 0.1 * fade;
    cairo_move_to(cr, cx + std::cos(a) * r0, cy + std::sin(a) * r0);
    cairo_line_to(cr, cx + std::cos(a) * r1, cy + std::sin(a) * r1);
    cairo_set_source_rgba(cr, 1, 1, 0.9, fade);
    cairo_set_line_width(cr, 3 * fade + 0.5);
    cairo_stroke(cr);
  }
  cairo_set_line_width(cr, 1);
}

// 4 frames, each a different splinter of the wall's material.
void DrawWallDebris(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const TRgba base = params.Colour("colour", TRgba{0.6, 0.58, 0.54, 1});
  const double w = frame.Width, h = frame.Height;
  static const double kShapes[4][5][2] = {
      {{0.2, 0.3}, {0.7, 0.15}, {0.85, 0.6}, {0.45, 0.85}, {0.15, 0.65}},
      {{0.3, 0.15}, {0.8, 0.35}, {0.7, 0.8}, {0.25, 0.75}, {0.2, 0.4}},
      {{0.1, 0.45}, {0.5, 0.2}, {0.9, 0.4}, {0.75, 0.7}, {0.3, 0.8}},
      {{0.35, 0.1}, {0.65, 0.25}, {0.7, 0.9}, {0.4, 0.85}, {0.3, 0.5}}};
  const int s = frame.Index % 4;
  cairo_move_to(cr, kShapes[s][0][0] * w, kShapes[s][0][1] * h);
  for (int i = 1; i < 5; ++i) cairo_line_to(cr, kShapes[s][i][0] * w, kShapes[s][i][1] * h);
  cairo_close_path(cr);
  CartoonFill(cr, base, 0.1 * h, 0.9 * h, std::max(1.0, w / 16));
}

TRecipeRegistration regWall("wall", DrawWall);
TRecipeRegistration regGate("gate", DrawGate);
TRecipeRegistration regWallBurst("wall_burst", DrawWallBurst);
TRecipeRegistration regWallDebris("wall_debris", DrawWallDebris);

}  // namespace
}  // namespace orvane::tools
