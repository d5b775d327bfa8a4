// Particle pictures: small, white or lightly tinted shapes with soft edges, so that the effects' vertex
// colours tint them and additive blending builds glows where they overlap.
#include <algorithm>
#include <cmath>

#include "pictures/picture_recipes.h"

namespace orvane::tools {
namespace {

// A round glow: full at the centre, falling to nothing at the edge. "colour" (default white),
// "core" the radius fraction that stays at full strength (default 0.1).
void DrawGlow(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const TRgba colour = params.Colour("colour", TRgba{1, 1, 1, 1});
  const double core = std::clamp(params.Number("core", 0.1), 0.0, 0.95);
  const double cx = frame.Width / 2, cy = frame.Height / 2, r = std::min(cx, cy);
  cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(glow, 0, colour.r, colour.g, colour.b, colour.a);
  cairo_pattern_add_color_stop_rgba(glow, core, colour.r, colour.g, colour.b, colour.a);
  cairo_pattern_add_color_stop_rgba(glow, core + (1 - core) * 0.45, colour.r, colour.g, colour.b, colour.a * 0.35);
  cairo_pattern_add_color_stop_rgba(glow, 1, colour.r, colour.g, colour.b, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
}

// A four-pointed twinkle whose arms grow and shrink over the frames, on a faint glow.
void DrawStar(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const TRgba colour = params.Colour("colour", TRgba{1, 1, 1, 1});
  const double cx = frame.Width / 2, cy = frame.Height / 2, r = std::min(cx, cy);
  const double phase = frame.Count > 1 ? static_cast<double>(frame.Index) / (frame.Count - 1) : 1.0;
  const double arm = r * (0.55 + 0.45 * std::sin(phase * M_PI));
  const double waist = r * 0.12;

  cairo_pattern_t* halo = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r * 0.6);
  cairo_pattern_add_color_stop_rgba(halo, 0, colour.r, colour.g, colour.b, 0.5 * colour.a);
  cairo_pattern_add_color_stop_rgba(halo, 1, colour.r, colour.g, colour.b, 0);
  cairo_set_source(cr, halo);
  cairo_paint(cr);
  cairo_pattern_destroy(halo);

  cairo_move_to(cr, cx, cy - arm);
  cairo_curve_to(cr, cx + waist * 0.3, cy - waist, cx + waist, cy - waist * 0.3, cx + arm, cy);
  cairo_curve_to(cr, cx + waist, cy + waist * 0.3, cx + waist * 0.3, cy + waist, cx, cy + arm);
  cairo_curve_to(cr, cx - waist * 0.3, cy + waist, cx - waist, cy + waist * 0.3, cx - arm, cy);
  cairo_curve_to(cr, cx - waist, cy - waist * 0.3, cx - waist * 0.3, cy - waist, cx, cy - arm);
  cairo_close_path(cr);
  SetColour(cr, colour);
  cairo_fill(cr);
}

// A soft, lumpy smoke puff: a few overlapping blurred discs, a little different in every frame.
void DrawSmoke(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const TRgba colour = params.Colour("colour", TRgba{0.92, 0.92, 0.95, 1});
  const double w = frame.Width, h = frame.Height;
  const double turn = 2 * M_PI * frame.Index / std::max(1, frame.Count);
  struct Lump {
    double x, y, r;
  };
  const Lump lumps[] = {{0.5, 0.55, 0.34}, {0.36, 0.45, 0.22}, {0.64, 0.42, 0.24}, {0.5, 0.35, 0.2}};
  for (size_t i = 0; i < std::size(lumps); ++i) {
    const double wobble = 0.04 * std::sin(turn + static_cast<double>(i) * 1.7);
    const double x = (lumps[i].x + wobble) * w, y = (lumps[i].y - wobble) * h, r = lumps[i].r * std::min(w, h);
    cairo_pattern_t* puff = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(puff, 0, colour.r, colour.g, colour.b, 0.55 * colour.a);
    cairo_pattern_add_color_stop_rgba(puff, 0.6, colour.r, colour.g, colour.b, 0.3 * colour.a);
    cairo_pattern_add_color_stop_rgba(puff, 1, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, puff);
    cairo_paint(cr);
    cairo_pattern_destroy(puff);
  }
}

const TRecipeRegistration kGlow("particle_glow", DrawGlow);
const TRecipeRegistration kStar("particle_star", DrawStar);
const TRecipeRegistration kSmoke("particle_smoke", DrawSmoke);

}  // namespace
}  // namespace orvane::tools
