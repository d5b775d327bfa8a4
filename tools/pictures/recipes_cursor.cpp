// The game's drawn cursor: a cartoon quill feather whose tip is the hot spot. The input code places the
// picture's top-left at the pointer minus the hot spot, so the manifest passes the tip ("tipx", "tipy")
// that it expects; the drag picture bends the feather as if it were carrying the piece under it.
#include <algorithm>
#include <cmath>

#include "pictures/picture_recipes.h"

namespace orvane::tools {
namespace {

// The vane's outline along the shaft (x from the tip, 0..length), half-width at its widest `w`;
// `bend` curls the far end sideways, as a feather under load does.
void VanePath(cairo_t* cr, double length, double w, double bend) {
  const double a = length * 0.12;  // where the vane starts behind the tip
  const double b = length * 0.86;  // where it ends before the quill
  cairo_move_to(cr, a, 0);
  cairo_curve_to(cr, length * 0.3, -w * 1.15, length * 0.7, -w * 1.05 + bend, b, -w * 0.2 + bend);
  cairo_curve_to(cr, b + 2, bend * 0.6, b + 2, w * 0.3 + bend * 0.6, b - 1, w * 0.5 + bend * 0.5);
  cairo_curve_to(cr, length * 0.65, w * 1.1 + bend * 0.4, length * 0.3, w * 0.95, a, 0);
  cairo_close_path(cr);
}

void DrawCursorFeather(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const double k = std::min(frame.Width, frame.Height) / 56.0;
  const double tipX = params.Number("tipx", 5), tipY = params.Number("tipy", 13);
  const double angle = params.Number("angle", 0.75);  // radians from +x, pointing the tip up-left
  const double bend = params.Number("bend", 0) * k;
  const double length = params.Number("length", 44) * k;
  const double w = 8.5 * k;
  const TRgba vane = params.Colour("colour", TRgba{1.0, 0.97, 0.88, 1});
  const TRgba line{0.28, 0.17, 0.08, 1};
  const TRgba quill{0.93, 0.66, 0.2, 1};

  cairo_save(cr);
  cairo_translate(cr, tipX, tipY);
  cairo_rotate(cr, angle);

  SoftShadow(
      cr, [&](cairo_t* c) { VanePath(c, length, w, bend); }, 2.5 * k, 2.5 * k, 2.5 * k, TRgba{0, 0, 0, 0.4});
  VanePath(cr, length, w, bend);
  FillVertical(cr, -w, w + bend, Shade(vane, 0.3), Shade(vane, -0.18));
  Outline(cr, line, 1.8 * k);

  // Barbs: a few notches and strokes so it reads as a feather even at 48 px.
  for (int i = 1; i <= 4; ++i) {
    const double x = length * (0.22 + 0.15 * i);
    const double t = x / length;
    const double side = w * (0.95 - 0.3 * t);
    cairo_move_to(cr, x - 3 * k, 0.2 * bend * t);
    cairo_line_to(cr, x + 2 * k, -side * 0.8 + bend * t * t);
    cairo_move_to(cr, x - 3 * k, 0.2 * bend * t);
    cairo_line_to(cr, x + 2.5 * k, side * 0.75 + bend * t * t * 0.6);
  }
  Outline(cr, Shade(vane, -0.45), 1.0 * k);

  // The shaft from the tip through the vane, and the bare quill behind it.
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, length * 0.4, 0, length * 0.8, bend * 0.5, length + 5 * k, bend * 0.75);
  Outline(cr, line, 3.6 * k);
  cairo_move_to(cr, 0.5 * k, 0);
  cairo_curve_to(cr, length * 0.4, 0, length * 0.8, bend * 0.5, length + 4 * k, bend * 0.75);
  Outline(cr, quill, 1.8 * k);

  // The sharp, dark nib that marks the hot spot.
  cairo_move_to(cr, -1.0 * k, 0);
  cairo_line_to(cr, 5 * k, -2.2 * k);
  cairo_line_to(cr, 5 * k, 2.2 * k);
  cairo_close_path(cr);
  SetColour(cr, line);
  cairo_fill(cr);
  Gloss(cr, length * 0.45, -w * 0.45, length * 0.16, w * 0.22, 0.55);
  cairo_restore(cr);

  if (params.Number("grip", 0) > 0) {
    // Two short motion strokes behind the carried feather.
    cairo_save(cr);
    cairo_translate(cr, tipX, tipY);
    for (int i = 0; i < 2; ++i) {
      const double y = (8 + 6 * i) * k;
      cairo_move_to(cr, (14 + 4 * i) * k, y);
      cairo_line_to(cr, (24 + 4 * i) * k, y + 2 * k);
    }
    Outline(cr, TRgba{1, 1, 1, 0.85}, 2.0 * k);
    cairo_restore(cr);
  }
}

TRecipeRegistration regCursorFeather("cursor_feather", DrawCursorFeather);

}  // namespace
}  // namespace orvane::tools
