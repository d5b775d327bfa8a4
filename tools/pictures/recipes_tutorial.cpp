// The tutorial's pictures: the reading panel (a dark board in a wooden frame, for the light text) and the pointing
// arrow, drawn pointing down ("kind" 3), left of its point aiming right (2) or right of it aiming left
// (4). All arrows share one size, so that every kind is placed the same way whichever picture it shows.
// The 16 frames make a soft glow swell and fade; the game plays them back and forth.
#include <cmath>

#include "pictures/picture_recipes.h"

namespace orvane::tools {
namespace {

const TRgba kFrame{0.62, 0.36, 0.14, 1};
const TRgba kArrow{1.0, 0.62, 0.12, 1};

void DrawPanel(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams&) {
  const double w = frame.Width, h = frame.Height;
  SoftShadow(cr, [&](cairo_t* c) { RoundedRectPath(c, 6, 6, w - 12, h - 14, 26); }, 0, 4, 5,
             TRgba{0.1, 0.05, 0, 0.5});
  RoundedRectPath(cr, 6, 6, w - 12, h - 14, 26);
  CartoonFill(cr, kFrame, 6, h - 8, 3);
  RoundedRectPath(cr, 16, 15, w - 32, h - 32, 18);
  FillVertical(cr, 15, h - 17, TRgba{0.36, 0.22, 0.12, 0.92}, TRgba{0.22, 0.13, 0.07, 0.92});
  Outline(cr, Shade(kFrame, -0.55), 1.5);
  Gloss(cr, w / 2, 11, w * 0.42, 3, 0.35);
  // Two small leaves on the frame's corners, the game's signature touch.
  for (const double x : {22.0, w - 22.0}) {
    EllipsePath(cr, x, 12, 9, 5);
    CartoonFill(cr, TRgba{0.42, 0.74, 0.20, 1}, 7, 17, 1.5);
  }
}

// The arrow outline pointing down, its tip at (cx, tip).
void ArrowDownPath(cairo_t* cr, double cx, double top, double tip, double half) {
  const double shaft = half * 0.45;
  const double neck = tip - half * 1.1;
  cairo_move_to(cr, cx - shaft, top);
  cairo_line_to(cr, cx + shaft, top);
  cairo_line_to(cr, cx + shaft, neck);
  cairo_line_to(cr, cx + half, neck);
  cairo_line_to(cr, cx, tip);
  cairo_line_to(cr, cx - half, neck);
  cairo_line_to(cr, cx - shaft, neck);
  cairo_close_path(cr);
}

void DrawArrow(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const double w = frame.Width, h = frame.Height;
  const int kind = static_cast<int>(params.Number("kind", 3));
  const double phase = frame.Count > 1 ? static_cast<double>(frame.Index) / (frame.Count - 1) : 0.0;
  // Turn the drawing so that the pointing-down arrow points where the kind needs; the tip always
  // touches the picture's edge, which is where the game puts the point.
  cairo_save(cr);
  cairo_translate(cr, w / 2, h / 2);
  if (kind == 2) cairo_rotate(cr, -M_PI / 2);  // tip on the right edge
  if (kind == 4) cairo_rotate(cr, M_PI / 2);   // tip on the left edge
  cairo_translate(cr, -w / 2, -h / 2);
  const double half = w * 0.34;
  // The glow swells with the frames.
  for (int ring = 3; ring >= 1; --ring) {
    ArrowDownPath(cr, w / 2, 6 - ring * 1.5, h - 3 + ring * 0.5, half + ring * (1.5 + 2.5 * phase));
    SetColour(cr, TRgba{1.0, 0.95, 0.55, 0.10 + 0.12 * phase});
    cairo_fill(cr);
  }
  ArrowDownPath(cr, w / 2, 8, h - 3, half);
  CartoonFill(cr, Shade(kArrow, 0.08 * phase), 8, h - 3, 3);
  Gloss(cr, w / 2 - half * 0.1, h * 0.3, half * 0.25, h * 0.16, 0.45 + 0.3 * phase);
  cairo_restore(cr);
}

const TRecipeRegistration kPanel("tutorial_panel", DrawPanel);
const TRecipeRegistration kArrowRecipe("tutorial_arrow", DrawArrow);

}  // namespace
}  // namespace orvane::tools
