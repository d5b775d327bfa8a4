// The loading screen: an evening meadow behind everything, the trough the progress bar runs in, and the
// bar itself. The bar is drawn cropped from the left (40 to 470 pixels of it show), so its picture is one
// continuous tube with a round cap at the left end and no right end of its own.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "pictures/picture_recipes.h"

namespace orvane::tools {
namespace {

// The trough: a dark rounded slot with the style's outline and a little inner shadow at the top, so the
// bar seems to lie inside it.
void DrawLoadingPanel(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const TRgba base = params.Colour("colour", TRgba{0.23, 0.16, 0.32, 1});
  const double w = frame.Width, h = frame.Height;
  const double line = std::max(1.5, h / 14);
  const double r = h / 2 - line / 2;
  RoundedRectPath(cr, line / 2, line / 2, w - line, h - line, r);
  FillVertical(cr, 0, h, Shade(base, -0.45), Shade(base, 0.1));
  cairo_new_path(cr);
  // Inner shadow along the top edge.
  RoundedRectPath(cr, line * 1.5, line * 1.2, w - line * 3, h * 0.35, h * 0.17);
  SetColour(cr, TRgba{0, 0, 0, 0.25});
  cairo_fill(cr);
  RoundedRectPath(cr, line / 2, line / 2, w - line, h - line, r);
  Outline(cr, Shade(base, -0.75), line);
  // A pale rim at the bottom, light catching the lip of the slot.
  cairo_move_to(cr, r, h - line * 1.6);
  cairo_line_to(cr, w - r, h - line * 1.6);
  SetColour(cr, TRgba{1, 1, 1, 0.18});
  cairo_set_line_width(cr, line * 0.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// The bar: a glossy candy tube with diagonal stripes, its left end round (the part that always shows).
void DrawLoadingProgress(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const TRgba base = params.Colour("colour", TRgba{0.98, 0.72, 0.18, 1});
  const TRgba stripe = params.Colour("stripe", TRgba{1.0, 0.52, 0.2, 1});
  const double w = frame.Width, h = frame.Height;
  const double line = std::max(1.5, h / 14);
  const double r = h / 2 - line / 2;
  const auto tube = [&](cairo_t* c) {
    // Round on the left, running past the right edge so the crop never shows an end.
    cairo_new_sub_path(c);
    cairo_arc(c, line / 2 + r, h / 2, r, M_PI / 2, 3 * M_PI / 2);
    cairo_line_to(c, w + line * 2, line / 2);
    cairo_line_to(c, w + line * 2, h - line / 2);
    cairo_close_path(c);
  };
  tube(cr);
  FillVertical(cr, 0, h, Shade(base, 0.35), Shade(base, -0.2));
  cairo_save(cr);
  cairo_clip(cr);
  const double pitch = h * 0.9;
  for (double x = -h; x < w + h; x += pitch) {
    cairo_move_to(cr, x, h);
    cairo_line_to(cr, x + pitch * 0.45, h);
    cairo_line_to(cr, x + pitch * 0.45 + h * 0.6, 0);
    cairo_line_to(cr, x + h * 0.6, 0);
    cairo_close_path(cr);
  }
  SetColour(cr, TRgba{stripe.r, stripe.g, stripe.b, 0.55});
  cairo_fill(cr);
  // Gloss band along the top third.
  RoundedRectPath(cr, line * 2, h * 0.14, w + line * 4, h * 0.26, h * 0.13);
  SetColour(cr, TRgba{1, 1, 1, 0.45});
  cairo_fill(cr);
  cairo_restore(cr);
  tube(cr);
  Outline(cr, Shade(base, -0.7), line);
  Gloss(cr, line + r * 0.8, h * 0.36, r * 0.45, h * 0.12, 0.8);
}

// One soft round cloud of overlapping puffs.
void Cloud(cairo_t* cr, double cx, double cy, double size, const TRgba& colour) {
  const double puffs[][3] = {{-0.9, 0.15, 0.45}, {-0.35, -0.2, 0.6}, {0.3, -0.1, 0.55}, {0.85, 0.15, 0.42},
                             {0.0, 0.25, 0.5}};
  for (const auto& p : puffs) EllipsePath(cr, cx + p[0] * size, cy + p[1] * size, p[2] * size, p[2] * size * 0.8);
  SetColour(cr, colour);
  cairo_fill(cr);
}

// A little round bird in the game's style, sitting (seen from the side, facing `facing`).
void SittingBird(cairo_t* cr, double cx, double cy, double size, const TRgba& body, double facing) {
  const double line = std::max(1.5, size / 9);
  SoftShadow(cr, [&](cairo_t* c) { EllipsePath(c, cx, cy + size * 0.9, size * 0.7, size * 0.12); }, 0, 0, size / 5,
             TRgba{0, 0, 0, 0.3});
  // Tail.
  cairo_move_to(cr, cx - facing * size * 0.7, cy + size * 0.1);
  cairo_line_to(cr, cx - facing * size * 1.35, cy - size * 0.25);
  cairo_line_to(cr, cx - facing * size * 1.2, cy + size * 0.35);
  cairo_close_path(cr);
  CartoonFill(cr, Shade(body, -0.15), cy - size * 0.3, cy + size * 0.4, line);
  EllipsePath(cr, cx, cy, size, size * 0.88);
  CartoonFill(cr, body, cy - size, cy + size, line);
  Gloss(cr, cx - facing * size * 0.3, cy - size * 0.45, size * 0.35, size * 0.2, 0.6);
  // Belly.
  EllipsePath(cr, cx + facing * size * 0.25, cy + size * 0.3, size * 0.5, size * 0.4);
  SetColour(cr, TRgba{1, 1, 1, 0.35});
  cairo_fill(cr);
  // Beak.
  cairo_move_to(cr, cx + facing * size * 0.85, cy - size * 0.2);
  cairo_line_to(cr, cx + facing * size * 1.35, cy - size * 0.05);
  cairo_line_to(cr, cx + facing * size * 0.85, cy + size * 0.12);
  cairo_close_path(cr);
  CartoonFill(cr, TRgba{1.0, 0.68, 0.15, 1}, cy - size * 0.2, cy + size * 0.12, line * 0.8);
  // Eye.
  const double ex = cx + facing * size * 0.45, ey = cy - size * 0.3;
  EllipsePath(cr, ex, ey, size * 0.22, size * 0.26);
  FillVertical(cr, ey - size * 0.26, ey + size * 0.26, TRgba{1, 1, 1, 1}, TRgba{0.85, 0.88, 0.95, 1});
  Outline(cr, Shade(body, -0.7), line * 0.7);
  EllipsePath(cr, ex + facing * size * 0.06, ey + size * 0.03, size * 0.1, size * 0.13);
  SetColour(cr, TRgba{0.1, 0.1, 0.15, 1});
  cairo_fill(cr);
  EllipsePath(cr, ex + facing * size * 0.03, ey - size * 0.05, size * 0.04, size * 0.05);
  SetColour(cr, TRgba{1, 1, 1, 0.95});
  cairo_fill(cr);
}

// The whole 1920 x 1080 backdrop: a dusk sky with a moon, stars and clouds, rolling hills, a branch with
// three sleepy birds on the right, and a dark meadow along the bottom where the bar, the hint and the
// "click" line are drawn, so the texts always read.
void DrawLoadingBackground(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams&) {
  const double w = frame.Width, h = frame.Height;
  const double sx = w / 1920.0, sy = h / 1080.0;
  cairo_save(cr);
  cairo_scale(cr, sx, sy);

  // Sky.
  cairo_rectangle(cr, 0, 0, 1920, 1080);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 700);
  cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.10, 0.12, 0.32);
  cairo_pattern_add_color_stop_rgb(sky, 0.55, 0.36, 0.26, 0.55);
  cairo_pattern_add_color_stop_rgb(sky, 0.85, 0.93, 0.55, 0.45);
  cairo_pattern_add_color_stop_rgb(sky, 1.0, 1.0, 0.78, 0.5);
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);

  // Stars: a fixed scatter (a small linear congruential sequence keeps the picture the same every build).
  uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<double>((seed >> 8) & 0xFFFF) / 65535.0;
  };
  for (int i = 0; i < 90; ++i) {
    const double x = next() * 1920, y = next() * 380, r = 1.2 + next() * 2.2;
    EllipsePath(cr, x, y, r, r);
    SetColour(cr, TRgba{1, 0.97, 0.85, 0.35 + 0.5 * next()});
    cairo_fill(cr);
  }

  // Moon with a soft glow.
  cairo_pattern_t* glow = cairo_pattern_create_radial(1500, 190, 40, 1500, 190, 220);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.75, 0.45);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.95, 0.75, 0);
  cairo_arc(cr, 1500, 190, 220, 0, 2 * M_PI);
  cairo_set_source(cr, glow);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  EllipsePath(cr, 1500, 190, 78, 78);
  CartoonFill(cr, TRgba{1.0, 0.93, 0.7, 1}, 112, 268, 5);
  for (const auto& c : {std::array<double, 3>{1475, 170, 14}, {1525, 215, 10}, {1510, 160, 7}}) {
    EllipsePath(cr, c[0], c[1], c[2], c[2]);
    SetColour(cr, TRgba{0.85, 0.72, 0.45, 0.5});
    cairo_fill(cr);
  }

  Cloud(cr, 360, 250, 95, TRgba{0.98, 0.8, 0.85, 0.55});
  Cloud(cr, 820, 150, 70, TRgba{0.9, 0.75, 0.9, 0.45});
  Cloud(cr, 1180, 330, 85, TRgba{1.0, 0.82, 0.7, 0.5});

  // Far hills, then near hills, each a smooth wave.
  const auto hills = [cr](double base, double amplitude, double phase, double period, const TRgba& top,
                          const TRgba& bottom, double line) {
    cairo_move_to(cr, -20, 1100);
    for (double x = -20; x <= 1940; x += 20) {
      const double y = base - amplitude * (0.6 * std::sin(x / period + phase) + 0.4 * std::sin(x / (period * 0.43) + phase * 2));
      cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, 1940, 1100);
    cairo_close_path(cr);
    FillVertical(cr, base - amplitude, 1080, top, bottom);
    if (line > 0) {
      Outline(cr, Shade(bottom, -0.5), line);
    } else {
      cairo_new_path(cr);
    }
  };
  hills(560, 60, 0.7, 260, TRgba{0.45, 0.42, 0.62, 1}, TRgba{0.3, 0.3, 0.5, 1}, 0);
  hills(640, 55, 2.1, 210, TRgba{0.3, 0.55, 0.42, 1}, TRgba{0.16, 0.33, 0.3, 1}, 5);

  // A tree on the right with a branch for the birds.
  cairo_move_to(cr, 1660, 760);
  cairo_curve_to(cr, 1650, 650, 1690, 560, 1680, 430);
  cairo_line_to(cr, 1740, 430);
  cairo_curve_to(cr, 1735, 560, 1770, 650, 1770, 760);
  cairo_close_path(cr);
  CartoonFill(cr, TRgba{0.45, 0.3, 0.2, 1}, 430, 760, 6);
  cairo_move_to(cr, 1690, 520);
  cairo_curve_to(cr, 1560, 505, 1450, 520, 1330, 500);
  cairo_line_to(cr, 1330, 520);
  cairo_curve_to(cr, 1450, 545, 1560, 530, 1690, 550);
  cairo_close_path(cr);
  CartoonFill(cr, TRgba{0.45, 0.3, 0.2, 1}, 500, 550, 5);
  for (const auto& c : {std::array<double, 3>{1710, 360, 150}, {1600, 400, 110}, {1820, 420, 120}}) {
    EllipsePath(cr, c[0], c[1], c[2], c[2] * 0.8);
    CartoonFill(cr, TRgba{0.25, 0.55, 0.3, 1}, c[1] - c[2], c[1] + c[2], 6);
  }
  SittingBird(cr, 1400, 470, 34, TRgba{0.9, 0.25, 0.22, 1}, -1);
  SittingBird(cr, 1480, 478, 30, TRgba{0.25, 0.55, 0.9, 1}, -1);
  SittingBird(cr, 1560, 482, 32, TRgba{0.98, 0.82, 0.2, 1}, 1);

  // The meadow along the bottom, dark enough for the texts.
  hills(735, 22, 0.3, 300, TRgba{0.12, 0.27, 0.22, 1}, TRgba{0.05, 0.08, 0.14, 1}, 5);
  // Grass tufts along the meadow's crest.
  for (double x = 20; x < 1920; x += 64) {
    const double y = 742 - 22 * (0.6 * std::sin(x / 300 + 0.3) + 0.4 * std::sin(x / 129 + 0.6));
    cairo_move_to(cr, x - 12, y + 6);
    cairo_line_to(cr, x - 4, y - 18);
    cairo_line_to(cr, x, y + 2);
    cairo_line_to(cr, x + 6, y - 22);
    cairo_line_to(cr, x + 12, y + 6);
    cairo_close_path(cr);
    SetColour(cr, TRgba{0.18, 0.38, 0.28, 1});
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

const TRecipeRegistration kLoadingPanel("loading_panel", DrawLoadingPanel);
const TRecipeRegistration kLoadingProgress("loading_progress", DrawLoadingProgress);
const TRecipeRegistration kLoadingBackground("loading_background", DrawLoadingBackground);

}  // namespace
}  // namespace orvane::tools
