// The options panel's controls: the check box (empty or ticked), the volume bar's track, its two
// arrows and its drag knob (the Back button is the dialogs' round one). In the kit's cartoon style, sized so that the
// panel's layout constants fit them (the track is 304 wide with 10 units of margin each side).
#include <algorithm>
#include <cmath>

#include "pictures/picture_recipes.h"

namespace orvane::tools {
namespace {

const TRgba kWood{0.80, 0.50, 0.22, 1};
const TRgba kCream{1.0, 0.95, 0.82, 1};
const TRgba kLeaf{0.42, 0.74, 0.20, 1};

// "checked" 1 adds the green tick.
void DrawCheckBox(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const double w = frame.Width, h = frame.Height;
  const double m = w * 0.1;
  SoftShadow(cr, [&](cairo_t* c) { RoundedRectPath(c, m, m, w - 2 * m, h - 2 * m - 3, w * 0.2); }, 0, 3, 3,
             TRgba{0.1, 0.05, 0, 0.45});
  RoundedRectPath(cr, m, m, w - 2 * m, h - 2 * m - 3, w * 0.2);
  CartoonFill(cr, kWood, m, h - m - 3, 2.5);
  const double b = w * 0.2;
  RoundedRectPath(cr, b, b, w - 2 * b, h - 2 * b - 3, w * 0.12);
  FillVertical(cr, b, h - b - 3, Shade(kCream, -0.12), kCream);
  Outline(cr, Shade(kWood, -0.5), 1.5);
  if (params.Number("checked", 0) == 0) return;
  cairo_move_to(cr, w * 0.26, h * 0.48);
  cairo_line_to(cr, w * 0.45, h * 0.7);
  cairo_line_to(cr, w * 0.86, h * 0.12);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  Outline(cr, Shade(kLeaf, -0.55), w * 0.2);
  cairo_move_to(cr, w * 0.26, h * 0.48);
  cairo_line_to(cr, w * 0.45, h * 0.7);
  cairo_line_to(cr, w * 0.86, h * 0.12);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  Outline(cr, kLeaf, w * 0.12);
}

// The sunken groove the volume knob runs in.
void DrawBarTrack(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams&) {
  const double w = frame.Width, h = frame.Height;
  RoundedRectPath(cr, 2, 3, w - 4, h - 8, (h - 8) / 2);
  CartoonFill(cr, kWood, 3, h - 5, 2.5);
  RoundedRectPath(cr, 9, 9, w - 18, h - 20, (h - 20) / 2);
  FillVertical(cr, 9, h - 11, TRgba{0.30, 0.17, 0.07, 1}, TRgba{0.50, 0.32, 0.15, 1});
  Outline(cr, Shade(kWood, -0.6), 1.5);
  Gloss(cr, w / 2, 6, w * 0.4, 2, 0.4);
}

// "direction" left or right: a round green button with a fat triangle.
void DrawBarArrow(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const double w = frame.Width, h = frame.Height;
  const double cx = w / 2, cy = h / 2 - 1, r = std::min(w, h) / 2 - 3;
  SoftShadow(cr, [&](cairo_t* c) { EllipsePath(c, cx, cy, r, r); }, 0, 2, 2, TRgba{0.1, 0.05, 0, 0.45});
  EllipsePath(cr, cx, cy, r, r);
  CartoonFill(cr, kLeaf, cy - r, cy + r, 2.5);
  const double s = params.Text("direction", "right") == "left" ? -1.0 : 1.0;
  cairo_move_to(cr, cx + s * r * 0.5, cy);
  cairo_line_to(cr, cx - s * r * 0.3, cy - r * 0.48);
  cairo_line_to(cr, cx - s * r * 0.3, cy + r * 0.48);
  cairo_close_path(cr);
  FillVertical(cr, cy - r * 0.5, cy + r * 0.5, TRgba{1, 1, 1, 1}, kCream);
  Outline(cr, Shade(kLeaf, -0.6), 1.5);
  Gloss(cr, cx - r * 0.3, cy - r * 0.5, r * 0.35, r * 0.18, 0.6);
}

// The knob: a glossy golden pill.
void DrawBarDrag(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams&) {
  const double w = frame.Width, h = frame.Height;
  const TRgba gold{1.0, 0.78, 0.22, 1};
  SoftShadow(cr, [&](cairo_t* c) { RoundedRectPath(c, 3, 2, w - 6, h - 6, (h - 6) / 2); }, 0, 2, 2,
             TRgba{0.1, 0.05, 0, 0.5});
  RoundedRectPath(cr, 3, 2, w - 6, h - 6, (h - 6) / 2);
  CartoonFill(cr, gold, 2, h - 4, 2.5);
  for (const double dx : {-6.0, 0.0, 6.0}) {
    cairo_move_to(cr, w / 2 + dx, h * 0.3);
    cairo_line_to(cr, w / 2 + dx, h * 0.62);
    Outline(cr, Shade(gold, -0.45), 2);
  }
  Gloss(cr, w / 2, h * 0.25, w * 0.3, h * 0.1, 0.7);
}

const TRecipeRegistration kCheckBox("options_checkbox", DrawCheckBox);
const TRecipeRegistration kBarTrack("options_bar_track", DrawBarTrack);
const TRecipeRegistration kBarArrow("options_bar_arrow", DrawBarArrow);
const TRecipeRegistration kBarDrag("options_bar_drag", DrawBarDrag);

}  // namespace
}  // namespace orvane::tools
