// The main menu by day and by night: a meadow under a big sky with rolling hills and a tree line, the
// wooden strip along the bottom edge, the hanging welcome sign, and the start button, a fat glossy
// egg-shaped badge with its own additive glow. Night is the same scene in deep blues with a moon, so the
// cross-fade between them reads as the light changing rather than as a cut.
#include <algorithm>
#include <array>
#include <cmath>

#include "pictures/picture_recipes.h"

namespace orvane::tools {
namespace {

bool IsNight(const TRecipeParams& params) { return params.Text("time", "day") == "night"; }

void HillPath(cairo_t* cr, double w, double h, double base, double amp, double phase, double waves) {
  cairo_move_to(cr, 0, h);
  for (double x = 0; x <= w + 8; x += 8)
    cairo_line_to(cr, x, base - amp * std::sin(phase + x / w * M_PI * waves));
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
}

void Cloud(cairo_t* cr, double cx, double cy, double s, const TRgba& colour) {
  const auto shape = [&](cairo_t* c) {
    EllipsePath(c, cx, cy, s * 1.1, s * 0.45);
    EllipsePath(c, cx - s * 0.5, cy - s * 0.15, s * 0.5, s * 0.42);
    EllipsePath(c, cx + s * 0.25, cy - s * 0.3, s * 0.6, s * 0.5);
  };
  shape(cr);
  SetColour(cr, colour);
  cairo_fill(cr);
  Gloss(cr, cx, cy - s * 0.35, s * 0.6, s * 0.15, 0.35);
}

// The whole scene, 1920 x 1080.
void DrawMenuBackground(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const bool night = IsNight(params);
  const double w = frame.Width, h = frame.Height;
  cairo_rectangle(cr, 0, 0, w, h);
  FillVertical(cr, 0, h * 0.7, night ? TRgba{0.05, 0.07, 0.2, 1} : TRgba{0.36, 0.7, 0.98, 1},
               night ? TRgba{0.2, 0.22, 0.45, 1} : TRgba{0.98, 0.9, 0.66, 1});
  cairo_new_path(cr);
  if (night) {
    for (int i = 0; i < 90; ++i) {
      const double x = std::fmod(i * 211.7, w), y = std::fmod(i * 97.3, h * 0.45);
      EllipsePath(cr, x, y, 1.6 + (i % 3), 1.6 + (i % 3));
    }
    SetColour(cr, TRgba{1, 1, 0.9, 0.8});
    cairo_fill(cr);
    EllipsePath(cr, w * 0.8, h * 0.16, 70, 70);
    CartoonFill(cr, TRgba{0.98, 0.95, 0.78, 1}, h * 0.16 - 70, h * 0.16 + 70, 4);
    Gloss(cr, w * 0.8 - 20, h * 0.16 - 30, 34, 14, 0.6);
  } else {
    EllipsePath(cr, w * 0.82, h * 0.15, 80, 80);
    SetColour(cr, TRgba{1, 0.95, 0.55, 0.35});
    cairo_fill(cr);
    EllipsePath(cr, w * 0.82, h * 0.15, 58, 58);
    CartoonFill(cr, TRgba{1, 0.86, 0.3, 1}, h * 0.15 - 58, h * 0.15 + 58, 4);
    for (const auto& c : {std::array<double, 3>{300, 160, 90}, {760, 110, 70}, {1280, 200, 100}})
      Cloud(cr, c[0], c[1], c[2], TRgba{1, 1, 1, 0.92});
  }
  const TRgba far = night ? TRgba{0.14, 0.2, 0.36, 1} : TRgba{0.5, 0.78, 0.42, 1};
  const TRgba mid = night ? TRgba{0.1, 0.18, 0.28, 1} : TRgba{0.42, 0.72, 0.25, 1};
  const TRgba near = night ? TRgba{0.07, 0.14, 0.2, 1} : TRgba{0.36, 0.64, 0.18, 1};
  HillPath(cr, w, h, h * 0.58, 40, 0.3, 3);
  CartoonFill(cr, far, h * 0.5, h, 4);
  // A tree line on the far hill: round crowns with the style's outline.
  for (int i = 0; i < 22; ++i) {
    const double x = 40 + i * 88.0 + (i % 3) * 17, y = h * 0.58 - 40 * std::sin(0.3 + x / w * M_PI * 3) - 22;
    EllipsePath(cr, x, y, 34 + (i % 4) * 6, 30 + (i % 3) * 5);
    CartoonFill(cr, Shade(far, night ? -0.1 : -0.2), y - 36, y + 30, 3);
  }
  HillPath(cr, w, h, h * 0.72, 55, 2.0, 2);
  CartoonFill(cr, mid, h * 0.62, h, 4);
  HillPath(cr, w, h, h * 0.86, 35, 4.1, 1.5);
  CartoonFill(cr, near, h * 0.8, h, 4);
  // Flowers dotted over the near meadow (fireflies at night).
  for (int i = 0; i < 60; ++i) {
    const double x = std::fmod(i * 137.9, w), y = h * 0.84 + std::fmod(i * 53.1, h * 0.14);
    EllipsePath(cr, x, y, 5, 5);
    const TRgba petal = night ? TRgba{0.95, 1, 0.5, 0.8}
                              : (i % 3 == 0 ? TRgba{1, 0.45, 0.5, 1} : i % 3 == 1 ? TRgba{1, 0.9, 0.3, 1} : TRgba{1, 1, 1, 1});
    SetColour(cr, petal);
    cairo_fill(cr);
  }
}

// The wooden strip along the bottom edge (1920 x 59), under the caption buttons.
void DrawBottomPanel(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const bool night = IsNight(params);
  const TRgba wood = night ? TRgba{0.25, 0.2, 0.3, 1} : TRgba{0.62, 0.38, 0.18, 1};
  const double w = frame.Width, h = frame.Height;
  RoundedRectPath(cr, -10, 4, w + 20, h + 10, 12);
  CartoonFill(cr, wood, 4, h, 4);
  for (int i = 1; i < 16; ++i) {
    cairo_move_to(cr, i * w / 16, 10);
    cairo_line_to(cr, i * w / 16 + 6, h);
  }
  SetColour(cr, Shade(wood, -0.35));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  Gloss(cr, w / 2, 12, w * 0.45, 4, 0.35);
}

// The welcome sign (390 x 240): a board hanging on two ropes from the top edge of the screen.
void DrawWelcomePanel(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const bool night = IsNight(params);
  const TRgba wood = night ? TRgba{0.28, 0.26, 0.45, 1} : TRgba{0.72, 0.45, 0.2, 1};
  const double w = frame.Width, h = frame.Height;
  cairo_set_line_width(cr, 6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (double x : {w * 0.2, w * 0.8}) {
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x, h * 0.3);
  }
  SetColour(cr, night ? TRgba{0.55, 0.55, 0.7, 1} : TRgba{0.85, 0.75, 0.5, 1});
  cairo_stroke(cr);
  const double x = 10, y = h * 0.25, bw = w - 20, bh = h * 0.7;
  SoftShadow(cr, [&](cairo_t* c) { RoundedRectPath(c, x, y, bw, bh, 26); }, 0, 6, 8, TRgba{0, 0, 0, 0.4});
  RoundedRectPath(cr, x, y, bw, bh, 26);
  CartoonFill(cr, wood, y, y + bh, 4);
  RoundedRectPath(cr, x + 12, y + 12, bw - 24, bh - 24, 18);
  FillVertical(cr, y, y + bh, Shade(wood, -0.15), Shade(wood, -0.35));
  Outline(cr, Shade(wood, -0.6), 2);
  for (double nx : {x + 22, x + bw - 22}) {
    EllipsePath(cr, nx, y + 22, 6, 6);
    CartoonFill(cr, TRgba{0.8, 0.8, 0.75, 1}, y + 16, y + 28, 1.5);
  }
  Gloss(cr, w * 0.35, y + 22, bw * 0.25, 6, 0.45);
}

// The start button (240 x 200): a wide rounded badge with the caption band at its middle.
void DrawStartButton(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const bool night = IsNight(params);
  const TRgba body = night ? TRgba{0.32, 0.35, 0.75, 1} : TRgba{0.98, 0.55, 0.16, 1};
  const double w = frame.Width, h = frame.Height;
  const double x = 14, y = 70, bw = w - 28, bh = h - 84;
  SoftShadow(cr, [&](cairo_t* c) { RoundedRectPath(c, x, y, bw, bh, bh / 2); }, 0, 8, 10, TRgba{0, 0, 0, 0.45});
  RoundedRectPath(cr, x, y, bw, bh, bh / 2);
  CartoonFill(cr, body, y, y + bh, 5);
  RoundedRectPath(cr, x + 12, y + 12, bw - 24, bh - 24, (bh - 24) / 2);
  FillVertical(cr, y, y + bh, Shade(body, 0.3), Shade(body, -0.15));
  Outline(cr, Shade(body, -0.5), 2);
  Gloss(cr, w / 2, y + 26, bw * 0.34, 10, 0.7);
  // A perch on the badge's top edge for the two birds that sit there.
  RoundedRectPath(cr, x + 10, y - 12, bw - 20, 18, 9);
  CartoonFill(cr, night ? TRgba{0.3, 0.28, 0.4, 1} : TRgba{0.55, 0.35, 0.16, 1}, y - 12, y + 6, 3);
}

// The glow laid over the start button's caption (172 x 80), drawn additively.
void DrawStartGlow(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams&) {
  const double w = frame.Width, h = frame.Height;
  cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.7, 0.9);
  cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 0.8, 0.4, 0.35);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.7, 0.3, 0);
  cairo_save(cr);
  cairo_scale(cr, 1, h / w);
  cairo_rectangle(cr, 0, 0, w, w);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_pattern_destroy(p);
}

const TRecipeRegistration kMenuBackground("mm_background", DrawMenuBackground);
const TRecipeRegistration kBottomPanel("mm_bottom_panel", DrawBottomPanel);
const TRecipeRegistration kWelcomePanel("mm_welcome_panel", DrawWelcomePanel);
const TRecipeRegistration kStartButton("mm_start_button", DrawStartButton);
const TRecipeRegistration kStartGlow("mm_start_glow", DrawStartGlow);

}  // namespace
}  // namespace orvane::tools
