// The bonus pieces and what they fire: the bomb, fireworks, chain lightning, paint bucket and hamburger
// lying on a cell (16 idle frames each), their explosions, the fireworks' rockets and the lightning bolt.
// A lying piece's cell centre is at (65, 93) of its 128 x 128 pattern, less the piece's own offset.
#include <algorithm>
#include <array>
#include <cmath>

#include "pictures/picture_recipes.h"

namespace orvane::tools {
namespace {

// Paints the frames of small sprites with cairo, from the back forwards, so that later shapes can
// hide the joints of earlier ones. A recipe turns the frame index into a progress, a pulse or a
// colour choice and draws from scratch; nothing is kept between frames, so they can be drawn in
// any order. The lying pieces share one recipe, which picks the drawing from a text parameter,
// while bursts, rockets and bolts have their own.
constexpr double kTau = 6.283185307179586;

// Runs from 0 on the first frame to 1 on the last, both included: with 16 frames, index 3 gives 3
// / 15 = 0.2. A lone frame gives 0 instead of dividing by zero.
double Phase(const TRecipeFrame& f) { return f.Count > 1 ? static_cast<double>(f.Index) / (f.Count - 1) : 0.0; }

// Only alpha falls off, reaching 0 at r, so the disc shows no rim. The arc would join on to an
// open path, so callers finish theirs first.
void Glow(cairo_t* cr, double cx, double cy, double r, const TRgba& c, double alpha) {
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
  cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, g);
  cairo_arc(cr, cx, cy, r, 0, kTau);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void Shadow(cairo_t* cr, double cx, double cy, double rx) {
  SoftShadow(cr, [&](cairo_t* c) { EllipsePath(c, cx, cy, rx, rx * 0.25); }, 0, 0, 4, TRgba{0, 0, 0, 0.3});
}

// The bomb's fuse ends where its spark effect sits, frame by frame.
constexpr std::array<std::array<double, 2>, 16> kFuse{{{100, 84}, {100, 84}, {101, 83}, {100, 84}, {101, 81}, {103, 81},
                                                      {103, 81}, {104, 79}, {104, 79}, {103, 79}, {103, 79}, {103, 79},
                                                      {103, 78}, {103, 78}, {104, 77}, {104, 77}}};

void Bomb(cairo_t* cr, const TRecipeFrame& f) {
  const double cx = 62, cy = 96, r = 27;
  Shadow(cr, cx, 121, 26);
  // The clamp keeps the lookup inside the 16 entries: a frame 20 would reuse the last point, (104,
  // 77).
  const auto& end = kFuse[static_cast<size_t>(std::clamp(f.Index, 0, 15))];
  cairo_move_to(cr, cx + 14, cy - 24);
  // The fuse comes before the cap, which then hides its root at (76, 72).
  cairo_curve_to(cr, cx + 24, cy - 36, end[0] - 12, end[1] + 2, end[0], end[1]);
  cairo_set_source_rgba(cr, 0.55, 0.4, 0.25, 1);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  RoundedRectPath(cr, cx + 6, cy - 33, 16, 12, 3);
  CartoonFill(cr, TRgba{0.45, 0.45, 0.5, 1}, cy - 33, cy - 21, 2.5);
  cairo_arc(cr, cx, cy, r, 0, kTau);
  CartoonFill(cr, TRgba{0.22, 0.22, 0.28, 1}, cy - r, cy + r, 3);
  Gloss(cr, cx - 9, cy - 11, 9, 6, 0.7);
  Glow(cr, end[0], end[1], 9, TRgba{1, 0.8, 0.3, 1}, 0.9);
}

void Fireworks(cairo_t* cr, const TRecipeFrame& f) {
  // Half a sine wave: the lift is 0 on the first and last frames and nearly 2 in the middle, so
  // the loop closes without a jump.
  const double bob = std::sin(Phase(f) * kTau / 2) * 2;
  Shadow(cr, 65, 122, 28);
  const std::array<TRgba, 3> colours{{{0.9, 0.25, 0.25, 1}, {0.25, 0.55, 0.95, 1}, {0.98, 0.8, 0.2, 1}}};
  const std::array<double, 3> xs{{44, 65, 86}};
  const std::array<double, 3> tops{{58, 46, 60}};
  for (size_t i = 0; i < 3; ++i) {
    // The middle rocket rises by the full bob, the outer two by half. Tube height is measured from
    // the fixed base at 112, so only the tops move.
    const double x = xs[i], top = tops[i] - bob * (i == 1 ? 1 : 0.5);
    cairo_rectangle(cr, x - 9, top, 18, 112 - top);
    CartoonFill(cr, colours[i], top, 112, 2.5);
    cairo_move_to(cr, x - 11, top + 1);
    cairo_line_to(cr, x, top - 16);
    cairo_line_to(cr, x + 11, top + 1);
    cairo_close_path(cr);
    CartoonFill(cr, Shade(colours[i], -0.25), top - 16, top, 2.5);
    cairo_rectangle(cr, x - 9, top + 14, 18, 5);
    SetColour(cr, TRgba{1, 1, 1, 0.8});
    cairo_fill(cr);
  }
  RoundedRectPath(cr, 32, 96, 66, 12, 4);
  CartoonFill(cr, TRgba{0.6, 0.4, 0.22, 1}, 96, 108, 2.5);
}

void Lightning(cairo_t* cr, const TRecipeFrame& f) {
  // Dividing by 16 instead of using Phase gives a 16-frame loop no doubled frame at its seam. The
  // pulse is 1 on frame 4 and 0 on frame 12, taking the glow's alpha from 0.6 to 0.35.
  const double cx = 64, cy = 80, pulse = 0.5 + 0.5 * std::sin(f.Index * kTau / 16);
  Shadow(cr, cx, 118, 24);
  Glow(cr, cx, cy, 46, TRgba{0.4, 0.7, 1, 1}, 0.35 + 0.25 * pulse);
  cairo_arc(cr, cx, cy, 24, 0, kTau);
  CartoonFill(cr, TRgba{0.35, 0.6, 0.98, 1}, cy - 24, cy + 24, 3);
  cairo_move_to(cr, cx + 4, cy - 19);
  cairo_line_to(cr, cx - 9, cy + 2);
  cairo_line_to(cr, cx + 1, cy + 2);
  cairo_line_to(cr, cx - 5, cy + 20);
  cairo_line_to(cr, cx + 11, cy - 4);
  cairo_line_to(cr, cx + 1, cy - 4);
  cairo_close_path(cr);
  CartoonFill(cr, TRgba{1, 0.95, 0.45, 1}, cy - 19, cy + 20, 2);
  Gloss(cr, cx - 8, cy - 10, 7, 5, 0.6);
}

void Paint(cairo_t* cr, const TRecipeFrame& f) {
  const std::array<TRgba, 6> colours{{{0.91, 0.27, 0.24, 1}, {0.24, 0.56, 0.91, 1}, {0.32, 0.76, 0.29, 1},
                                      {0.96, 0.78, 0.2, 1}, {0.64, 0.35, 0.84, 1}, {0.96, 0.54, 0.17, 1}}};
  // Integer division holds a colour for three frames: 0 to 2 take the first, 3 to 5 the second. In
  // a 16-frame run the sixth shows on frame 15 alone.
  const TRgba paint = colours[static_cast<size_t>((f.Index / 3) % 6)];
  Shadow(cr, 65, 121, 28);
  cairo_move_to(cr, 38, 72);
  cairo_line_to(cr, 92, 72);
  cairo_line_to(cr, 86, 116);
  cairo_line_to(cr, 44, 116);
  cairo_close_path(cr);
  CartoonFill(cr, TRgba{0.78, 0.8, 0.84, 1}, 72, 116, 3);
  EllipsePath(cr, 65, 72, 27, 8);
  CartoonFill(cr, paint, 64, 80, 2.5);
  cairo_move_to(cr, 48, 74);
  cairo_curve_to(cr, 46, 90, 54, 92, 54, 78);
  cairo_close_path(cr);
  SetColour(cr, paint);
  cairo_fill(cr);
  cairo_arc(cr, 65, 70, 30, 3.3, 6.1);
  cairo_set_source_rgba(cr, 0.3, 0.3, 0.35, 1);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  Gloss(cr, 52, 92, 5, 10, 0.5);
}

void Hamburger(cairo_t* cr, const TRecipeFrame& f) {
  const double squash = 1 + 0.03 * std::sin(Phase(f) * kTau / 2);
  Shadow(cr, 65, 118, 32);
  cairo_save(cr);
  // Scaling about y = 112, the burger's base, keeps it on the ground while the top stretches: at
  // 1.03 a point at y = 84 moves to 112 - 28 * 1.03 = 83.16.
  cairo_translate(cr, 65, 112);
  cairo_scale(cr, 1, squash);
  cairo_translate(cr, -65, -112);
  RoundedRectPath(cr, 33, 98, 64, 14, 7);
  CartoonFill(cr, TRgba{0.85, 0.6, 0.3, 1}, 98, 112, 2.5);
  RoundedRectPath(cr, 30, 88, 70, 12, 6);
  CartoonFill(cr, TRgba{0.45, 0.25, 0.15, 1}, 88, 100, 2.5);
  cairo_move_to(cr, 28, 86);
  for (int i = 0; i <= 7; ++i) cairo_line_to(cr, 28 + i * 10.5, i % 2 == 0 ? 86 : 93);
  cairo_line_to(cr, 102, 84);
  cairo_close_path(cr);
  CartoonFill(cr, TRgba{0.4, 0.78, 0.3, 1}, 84, 93, 2);
  cairo_move_to(cr, 32, 84);
  cairo_curve_to(cr, 32, 56, 98, 56, 98, 84);
  cairo_close_path(cr);
  CartoonFill(cr, TRgba{0.92, 0.66, 0.32, 1}, 60, 84, 3);
  for (const auto& s : {std::array<double, 2>{50, 72}, {62, 66}, {74, 70}, {84, 76}, {58, 78}}) {
    EllipsePath(cr, s[0], s[1], 2.5, 1.5);
    SetColour(cr, TRgba{1, 0.95, 0.8, 1});
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void DrawBonusIdle(cairo_t* cr, const TRecipeFrame& f, const TRecipeParams& params) {
  const std::string piece = params.Text("piece", "bomb");
  if (piece == "fireworks") return Fireworks(cr, f);
  if (piece == "lightning") return Lightning(cr, f);
  if (piece == "paint") return Paint(cr, f);
  if (piece == "hamburger") return Hamburger(cr, f);
  // Reached for an unknown piece name as well as for "bomb", so a misspelt name draws a bomb
  // without an error.
  Bomb(cr, f);
}

// A burst played once and drawn additively: a flash that widens and fades, with rays and sparks.
void DrawBonusBurst(cairo_t* cr, const TRecipeFrame& f, const TRecipeParams& params) {
  const TRgba colour = params.Colour("colour", TRgba{1, 0.7, 0.3, 1});
  const int rays = static_cast<int>(params.Number("rays", 12));
  const double w = f.Width, cx = w / 2, cy = f.Height / 2, t = Phase(f), fade = 1 - t;
  // The radius grows from 0.15 to 0.5 of the width, so the glow reaches the side edges just as its
  // alpha reaches 0.
  Glow(cr, cx, cy, w * (0.15 + 0.35 * t), colour, 0.95 * fade);
  Glow(cr, cx, cy, w * (0.06 + 0.1 * t), TRgba{1, 1, 0.95, 1}, fade);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < rays; ++i) {
    // Odd rays are turned a further 0.3 radians, so the gaps alternate: with 12 rays, about 47 and
    // 13 degrees.
    const double a = i * kTau / rays + 0.3 * (i % 2);
    // Rays move outwards and shrink: they span 0.06 to 0.18 of the width at first, and both ends
    // meet at 0.40 when fade is 0.
    const double r0 = w * (0.06 + 0.34 * t), r1 = r0 + w * 0.12 * fade;
    cairo_move_to(cr, cx + std::cos(a) * r0, cy + std::sin(a) * r0);
    cairo_line_to(cr, cx + std::cos(a) * r1, cy + std::sin(a) * r1);
    cairo_set_source_rgba(cr, std::min(1.0, colour.r + 0.3), std::min(1.0, colour.g + 0.3),
                          std::min(1.0, colour.b + 0.3), fade);
    cairo_set_line_width(cr, 4 * fade + 0.5);
    cairo_stroke(cr);
  }
  cairo_set_line_width(cr, 1);
}

// Six rockets, nose up, one colour each; the game shows one random frame rotated along the flight.
void DrawBonusRocket(cairo_t* cr, const TRecipeFrame& f, const TRecipeParams&) {
  const std::array<TRgba, 6> colours{{{0.91, 0.27, 0.24, 1}, {0.24, 0.56, 0.91, 1}, {0.32, 0.76, 0.29, 1},
                                      {0.96, 0.78, 0.2, 1}, {0.64, 0.35, 0.84, 1}, {0.96, 0.54, 0.17, 1}}};
  const TRgba c = colours[static_cast<size_t>(f.Index % 6)];
  const double w = f.Width, h = f.Height, cx = w / 2;
  Glow(cr, cx, h * 0.9, w * 0.45, TRgba{1, 0.8, 0.3, 1}, 0.8);
  cairo_rectangle(cr, cx - w * 0.2, h * 0.3, w * 0.4, h * 0.5);
  CartoonFill(cr, c, h * 0.3, h * 0.8, 2);
  // The nose's base at 0.31 lies just below the body's top at 0.30, so no gap opens between them.
  cairo_move_to(cr, cx - w * 0.24, h * 0.31);
  cairo_line_to(cr, cx, h * 0.06);
  cairo_line_to(cr, cx + w * 0.24, h * 0.31);
  cairo_close_path(cr);
  CartoonFill(cr, TRgba{0.95, 0.95, 0.95, 1}, h * 0.06, h * 0.31, 2);
  for (double side : {-1.0, 1.0}) {
    cairo_move_to(cr, cx + side * w * 0.2, h * 0.62);
    cairo_line_to(cr, cx + side * w * 0.42, h * 0.84);
    cairo_line_to(cr, cx + side * w * 0.2, h * 0.8);
    cairo_close_path(cr);
    CartoonFill(cr, Shade(c, -0.3), h * 0.62, h * 0.84, 1.5);
  }
}

// A bolt from its pivot (32, 15) straight down to the bottom edge, stretched by the game to the distance
// of two cells; each frame zigzags differently, and the game flickers between them.
void DrawBonusBolt(cairo_t* cr, const TRecipeFrame& f, const TRecipeParams&) {
  const double w = f.Width, h = f.Height;
  uint32_t seed = 2654435761u * static_cast<uint32_t>(f.Index + 1);
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    // Takes the upper 24 bits, as the low bits of such a generator repeat quickly, and yields 0 up
    // to but not including 1.
    return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24);
  };
  std::array<std::array<double, 2>, 9> points{};
  for (size_t i = 0; i < points.size(); ++i) {
    const double y = 15 + (h - 15) * static_cast<double>(i) / (points.size() - 1);
    // The two ends stay on the centre line, where the bolt meets its pivot and target; the seven
    // inner points stray up to 0.275 of the width, about 17.6 either way at 64.
    const double x = (i == 0 || i + 1 == points.size()) ? w / 2 : w / 2 + (next() - 0.5) * w * 0.55;
    points[i] = {x, y};
  }
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Three passes, from wide and faint to thin and solid, build a glow round a core. The comparison
  // adds 0.3 red to the thinnest alone, making it 0.7 + 0.3 = 1, pure white. The path is rebuilt
  // each time because cairo_stroke clears it.
  for (const auto& [width, alpha, g] : {std::array<double, 3>{14, 0.25, 0.7}, {7, 0.6, 0.85}, {2.5, 1, 1}}) {
    cairo_move_to(cr, points[0][0], points[0][1]);
    for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i][0], points[i][1]);
    cairo_set_source_rgba(cr, g * 0.7 + 0.3 * (width < 3), g, 1, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
  }
  cairo_set_line_width(cr, 1);
}

TRecipeRegistration regBonusIdle("bonus_idle", DrawBonusIdle);
TRecipeRegistration regBonusBurst("bonus_burst", DrawBonusBurst);
TRecipeRegistration regBonusRocket("bonus_rocket", DrawBonusRocket);
TRecipeRegistration regBonusBolt("bonus_bolt", DrawBonusBolt);

}  // namespace
}  // namespace orvane::tools
