// The player dialogs' own pieces: the round Back and Ok buttons, the list's row highlight and the
// scroll bar with its drag and arrow buttons. The panels themselves use the shared "ui_panel".
#include <algorithm>
#include <cmath>

#include "pictures/picture_recipes.h"

namespace orvane::tools {
namespace {

// A round glossy button with a symbol: "back" (a curved arrow) or "ok" (a tick).
void DrawRoundButton(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const TRgba body = params.Colour("colour", TRgba{0.95, 0.5, 0.2, 1});
  const std::string symbol = params.Text("symbol", "back");
  const double w = frame.Width, h = frame.Height;
  const double r = std::min(w, h) / 2 - 6, cx = w / 2, cy = h / 2 - 2;
  SoftShadow(cr, [&](cairo_t* c) { EllipsePath(c, cx, cy, r, r); }, 0, 3, 4, TRgba{0, 0, 0, 0.45});
  EllipsePath(cr, cx, cy, r, r);
  CartoonFill(cr, body, cy - r, cy + r, 3.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, r * 0.22);
  if (symbol == "ok") {
    cairo_move_to(cr, cx - r * 0.45, cy + r * 0.02);
    cairo_line_to(cr, cx - r * 0.1, cy + r * 0.35);
    cairo_line_to(cr, cx + r * 0.5, cy - r * 0.35);
  } else {
    cairo_arc(cr, cx + r * 0.05, cy + r * 0.08, r * 0.4, -M_PI * 0.9, M_PI * 0.5);
    cairo_move_to(cr, cx - r * 0.55, cy - r * 0.3);
    cairo_line_to(cr, cx - r * 0.33, cy + r * 0.05);
    cairo_move_to(cr, cx - r * 0.55, cy - r * 0.3);
    cairo_line_to(cr, cx - r * 0.15, cy - r * 0.38);
  }
  SetColour(cr, TRgba{1, 1, 1, 1});
  cairo_stroke(cr);
  Gloss(cr, cx - r * 0.2, cy - r * 0.55, r * 0.45, r * 0.18, 0.6);
}

// The row highlight (450 x 36), drawn additively: a soft warm band fading at both ends.
void DrawRowHighlight(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams&) {
  const double w = frame.Width, h = frame.Height;
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.85, 0.4, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.15, 1, 0.85, 0.4, 0.8);
  cairo_pattern_add_color_stop_rgba(p, 0.85, 1, 0.85, 0.4, 0.8);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.85, 0.4, 0);
  RoundedRectPath(cr, 2, 3, w - 4, h - 6, (h - 6) / 2);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// The scroll bar's groove (30 x 150).
void DrawScrollGroove(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams&) {
  const double w = frame.Width, h = frame.Height;
  RoundedRectPath(cr, 4, 2, w - 8, h - 4, (w - 8) / 2);
  FillVertical(cr, 0, h, TRgba{0.45, 0.26, 0.1, 1}, TRgba{0.6, 0.38, 0.16, 1});
  Outline(cr, TRgba{0.3, 0.16, 0.05, 1}, 2.5);
}

// The drag button (20 x 30): a glossy pill.
void DrawScrollDrag(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const TRgba body = params.Colour("colour", TRgba{0.98, 0.75, 0.2, 1});
  const double w = frame.Width, h = frame.Height;
  RoundedRectPath(cr, 2, 2, w - 4, h - 4, (w - 4) / 2);
  CartoonFill(cr, body, 2, h - 2, 2.5);
  Gloss(cr, w / 2, h * 0.3, w * 0.25, h * 0.12, 0.6);
}

// An arrow button (24 x 28), "up" or "down".
void DrawScrollArrow(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const TRgba body = params.Colour("colour", TRgba{0.98, 0.75, 0.2, 1});
  const bool up = params.Text("direction", "up") == "up";
  const double w = frame.Width, h = frame.Height;
  RoundedRectPath(cr, 2, 2, w - 4, h - 4, 7);
  CartoonFill(cr, body, 2, h - 2, 2.5);
  const double cx = w / 2, cy = h / 2, s = w * 0.22;
  cairo_move_to(cr, cx - s, cy + (up ? s * 0.5 : -s * 0.5));
  cairo_line_to(cr, cx, cy + (up ? -s * 0.6 : s * 0.6));
  cairo_line_to(cr, cx + s, cy + (up ? s * 0.5 : -s * 0.5));
  cairo_close_path(cr);
  SetColour(cr, TRgba{0.45, 0.24, 0.05, 1});
  cairo_fill(cr);
}

const TRecipeRegistration kRoundButton("dialog_round_button", DrawRoundButton);
const TRecipeRegistration kRowHighlight("dialog_row_highlight", DrawRowHighlight);
const TRecipeRegistration kScrollGroove("dialog_scroll_groove", DrawScrollGroove);
const TRecipeRegistration kScrollDrag("dialog_scroll_drag", DrawScrollDrag);
const TRecipeRegistration kScrollArrow("dialog_scroll_arrow", DrawScrollArrow);

}  // namespace
}  // namespace orvane::tools
