// Interface pieces: caption buttons, panels, the award medals with their emblems, the progress bar,
// the small medals and the tick. All in the kit's cartoon style: soft shadow, gradient body, one dark
// outline, a gloss on top.
#include <algorithm>
#include <cmath>

#include "pictures/picture_recipes.h"

namespace orvane::tools {
namespace {

// The medal colours by medal number: 0 none (a pale slate), 1 bronze, 2 silver, 3 gold.
TRgba MedalColour(int medal) {
  switch (medal) {
    case 1: return TRgba{0.80, 0.50, 0.25, 1};
    case 2: return TRgba{0.78, 0.82, 0.88, 1};
    case 3: return TRgba{1.00, 0.80, 0.20, 1};
    default: return TRgba{0.55, 0.58, 0.62, 1};
  }
}

// "colour" body; "shadow" 1 adds the drop shadow below; "grey" 1 draws the disabled variant. The body
// keeps the margins the buttons' collision rectangle leaves: 15 each side, 10 above, 18 below.
void DrawButton(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  TRgba base = params.Colour("colour", TRgba{0.95, 0.45, 0.15, 1});
  if (params.Number("grey", 0) != 0) {
    const double l = 0.3 * base.r + 0.59 * base.g + 0.11 * base.b;
    base = TRgba{l * 0.8, l * 0.8, l * 0.82, 1};
  }
  const double x = 12, y = 8, w = frame.Width - 24, h = frame.Height - 24;
  const double r = h / 2;
  if (params.Number("shadow", 0) != 0)
    SoftShadow(cr, [&](cairo_t* c) { RoundedRectPath(c, x, y, w, h, r); }, 0, 5, 5, TRgba{0.15, 0.05, 0, 0.45});
  RoundedRectPath(cr, x, y, w, h, r);
  CartoonFill(cr, base, y, y + h, 3);
  // A lighter inner rim and the long gloss of the upper half.
  RoundedRectPath(cr, x + 5, y + 5, w - 10, h - 10, r - 5);
  cairo_set_line_width(cr, 2);
  SetColour(cr, TRgba{1, 1, 1, 0.25});
  cairo_stroke(cr);
  RoundedRectPath(cr, x + r * 0.6, y + 5, w - r * 1.2, h * 0.38, h * 0.19);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y + 5, 0, y + 5 + h * 0.38);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.65);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.08);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// A panel: "colour" frame, "inner" face, "radius"; "band" > 0 adds a title band of that height.
void DrawPanel(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const TRgba frameColour = params.Colour("colour", TRgba{0.85, 0.52, 0.22, 1});
  const TRgba inner = params.Colour("inner", TRgba{1.0, 0.93, 0.76, 1});
  const double radius = params.Number("radius", 28);
  const double band = params.Number("band", 0);
  const double m = std::min(14.0, frame.Width / 20);
  const double x = m, y = m * 0.6, w = frame.Width - 2 * m, h = frame.Height - m * 1.8;
  SoftShadow(cr, [&](cairo_t* c) { RoundedRectPath(c, x, y, w, h, radius); }, 0, m * 0.35, m * 0.5,
             TRgba{0.1, 0.04, 0, 0.5});
  RoundedRectPath(cr, x, y, w, h, radius);
  CartoonFill(cr, frameColour, y, y + h, 3.5);
  const double b = std::max(6.0, std::min(w, h) * 0.045);
  RoundedRectPath(cr, x + b, y + b, w - 2 * b, h - 2 * b, std::max(4.0, radius - b));
  FillVertical(cr, y + b, y + h - b, Shade(inner, 0.35), inner);
  Outline(cr, Shade(frameColour, -0.45), 2);
  if (band > 0) {
    RoundedRectPath(cr, x + w * 0.25, y - m * 0.2, w * 0.5, band, band / 2);
    CartoonFill(cr, Shade(frameColour, 0.1), y, y + band, 3);
    Gloss(cr, x + w / 2, y + band * 0.3, w * 0.2, band * 0.18, 0.55);
  }
  Gloss(cr, x + w * 0.3, y + b + h * 0.06, w * 0.22, std::max(4.0, h * 0.035), 0.5);
}

void StarPath(cairo_t* cr, double cx, double cy, double ro, double ri, int points) {
  for (int i = 0; i < points * 2; ++i) {
    const double a = -M_PI / 2 + i * M_PI / points;
    const double r = i % 2 == 0 ? ro : ri;
    if (i == 0)
      cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

// The emblem of each award, drawn in a box of size s centred at (cx, cy).
void DrawEmblem(cairo_t* cr, int award, double cx, double cy, double s, const TRgba& ink) {
  const double line = std::max(1.5, s / 18);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  switch (award) {
    case 1:  // a flag: levels finished
      cairo_move_to(cr, -s * 0.28, s * 0.4);
      cairo_line_to(cr, -s * 0.28, -s * 0.4);
      Outline(cr, ink, line * 1.4);
      cairo_move_to(cr, -s * 0.26, -s * 0.4);
      cairo_curve_to(cr, 0, -s * 0.5, s * 0.1, -s * 0.2, s * 0.36, -s * 0.3);
      cairo_line_to(cr, s * 0.36, s * 0.02);
      cairo_curve_to(cr, s * 0.1, s * 0.1, 0, -s * 0.15, -s * 0.26, -s * 0.06);
      cairo_close_path(cr);
      CartoonFill(cr, TRgba{0.9, 0.2, 0.2, 1}, -s * 0.4, 0, line);
      break;
    case 2:  // a star: score
      StarPath(cr, 0, 0, s * 0.45, s * 0.2, 5);
      CartoonFill(cr, TRgba{1, 0.85, 0.2, 1}, -s * 0.45, s * 0.4, line);
      break;
    case 3:  // a flame: birds burned
      cairo_move_to(cr, 0, -s * 0.45);
      cairo_curve_to(cr, s * 0.45, -s * 0.05, s * 0.38, s * 0.42, 0, s * 0.42);
      cairo_curve_to(cr, -s * 0.38, s * 0.42, -s * 0.42, 0, -s * 0.12, -s * 0.18);
      cairo_curve_to(cr, -s * 0.1, 0, 0, -s * 0.2, 0, -s * 0.45);
      CartoonFill(cr, TRgba{1, 0.5, 0.1, 1}, -s * 0.45, s * 0.42, line);
      break;
    case 4:  // a paw: cats caught
      EllipsePath(cr, 0, s * 0.15, s * 0.24, s * 0.2);
      CartoonFill(cr, TRgba{0.55, 0.4, 0.3, 1}, -s * 0.05, s * 0.35, line);
      for (int i = 0; i < 4; ++i) {
        const double a = M_PI * (1.15 + i * 0.233);
        EllipsePath(cr, s * 0.33 * std::cos(a), s * 0.33 * std::sin(a) + s * 0.02, s * 0.09, s * 0.11);
        CartoonFill(cr, TRgba{0.55, 0.4, 0.3, 1}, -s * 0.4, 0, line * 0.8);
      }
      break;
    case 5:  // a bolt: combos
      cairo_move_to(cr, s * 0.1, -s * 0.46);
      cairo_line_to(cr, -s * 0.26, s * 0.06);
      cairo_line_to(cr, -s * 0.02, s * 0.06);
      cairo_line_to(cr, -s * 0.12, s * 0.46);
      cairo_line_to(cr, s * 0.28, -s * 0.08);
      cairo_line_to(cr, s * 0.04, -s * 0.08);
      cairo_close_path(cr);
      CartoonFill(cr, TRgba{1, 0.95, 0.3, 1}, -s * 0.46, s * 0.46, line);
      break;
    case 6:  // a bomb: bonuses used
      EllipsePath(cr, -s * 0.04, s * 0.08, s * 0.32, s * 0.32);
      CartoonFill(cr, TRgba{0.25, 0.25, 0.35, 1}, -s * 0.24, s * 0.4, line);
      Gloss(cr, -s * 0.14, -s * 0.04, s * 0.1, s * 0.06, 0.7);
      cairo_move_to(cr, s * 0.16, -s * 0.18);
      cairo_curve_to(cr, s * 0.25, -s * 0.35, s * 0.35, -s * 0.3, s * 0.36, -s * 0.42);
      Outline(cr, TRgba{0.5, 0.3, 0.1, 1}, line * 1.2);
      StarPath(cr, s * 0.37, -s * 0.43, s * 0.1, s * 0.04, 6);
      CartoonFill(cr, TRgba{1, 0.7, 0.1, 1}, -s * 0.5, -s * 0.33, line * 0.6);
      break;
    case 7:  // a paint drop: birds painted
      cairo_move_to(cr, 0, -s * 0.45);
      cairo_curve_to(cr, s * 0.2, -s * 0.15, s * 0.32, 0, s * 0.32, s * 0.14);
      cairo_arc(cr, 0, s * 0.14, s * 0.32, 0, M_PI);
      cairo_curve_to(cr, -s * 0.32, 0, -s * 0.2, -s * 0.15, 0, -s * 0.45);
      CartoonFill(cr, TRgba{0.3, 0.55, 1, 1}, -s * 0.45, s * 0.46, line);
      Gloss(cr, -s * 0.1, s * 0.08, s * 0.07, s * 0.12, 0.7);
      break;
    case 8:  // bricks: walls destroyed
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col) {
          const double ox = (row % 2 == 0 ? -s * 0.4 : -s * 0.22) + col * s * 0.4;
          RoundedRectPath(cr, ox, -s * 0.36 + row * s * 0.25, s * 0.36, s * 0.21, s * 0.04);
          CartoonFill(cr, TRgba{0.8, 0.35, 0.2, 1}, -s * 0.4, s * 0.4, line * 0.8);
        }
      break;
    case 9:  // an open ring: birds freed
      cairo_arc(cr, 0, 0, s * 0.32, M_PI * 0.35, M_PI * 1.95);
      Outline(cr, Shade(ink, 0.1), line * 3.2);
      cairo_arc(cr, 0, 0, s * 0.32, M_PI * 0.35, M_PI * 1.95);
      Outline(cr, TRgba{0.75, 0.78, 0.85, 1}, line * 1.6);
      break;
    default:  // a feather: crows sent off
      cairo_move_to(cr, -s * 0.3, s * 0.42);
      cairo_curve_to(cr, -s * 0.35, 0, 0, -s * 0.4, s * 0.35, -s * 0.45);
      cairo_curve_to(cr, s * 0.3, -s * 0.1, 0, s * 0.25, -s * 0.3, s * 0.42);
      CartoonFill(cr, TRgba{0.3, 0.3, 0.4, 1}, -s * 0.45, s * 0.42, line);
      cairo_move_to(cr, -s * 0.3, s * 0.42);
      cairo_curve_to(cr, -s * 0.1, s * 0.05, s * 0.1, -s * 0.2, s * 0.33, -s * 0.43);
      Outline(cr, TRgba{0.85, 0.85, 0.9, 1}, line * 0.8);
      break;
  }
  cairo_restore(cr);
}

// A medal: a ribbon and a disc in the medal's colour with the award's emblem; "award" 1..10, "medal"
// 0..3 (0: not earned yet, pale).
void DrawAwardMedal(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const int award = static_cast<int>(params.Number("award", 1));
  const int medal = static_cast<int>(params.Number("medal", 1));
  const double w = frame.Width, h = frame.Height;
  const double cx = w / 2, cy = h * 0.56, r = std::min(w, h) * 0.38;
  const TRgba disc = MedalColour(medal);
  // The ribbon behind the disc.
  for (const double side : {-1.0, 1.0}) {
    cairo_move_to(cr, cx + side * r * 0.15, cy - r * 0.4);
    cairo_line_to(cr, cx + side * r * 0.75, h * 0.02);
    cairo_line_to(cr, cx + side * r * 0.3, h * 0.02);
    cairo_line_to(cr, cx - side * r * 0.1, cy - r * 0.5);
    cairo_close_path(cr);
    CartoonFill(cr, medal == 0 ? TRgba{0.6, 0.6, 0.65, 1} : (side < 0 ? TRgba{0.85, 0.2, 0.25, 1} : TRgba{0.2, 0.4, 0.85, 1}),
                0, cy, 2);
  }
  SoftShadow(cr, [&](cairo_t* c) { EllipsePath(c, cx, cy, r, r); }, 0, r * 0.08, r * 0.12, TRgba{0, 0, 0, 0.4});
  EllipsePath(cr, cx, cy, r, r);
  CartoonFill(cr, disc, cy - r, cy + r, std::max(2.0, r / 14));
  EllipsePath(cr, cx, cy, r * 0.78, r * 0.78);
  FillVertical(cr, cy - r, cy + r, Shade(disc, -0.15), Shade(disc, 0.25));
  Outline(cr, Shade(disc, -0.4), std::max(1.0, r / 24));
  DrawEmblem(cr, award, cx, cy, r * 1.25, Shade(disc, -0.6));
  if (medal == 0) {
    EllipsePath(cr, cx, cy, r, r);
    SetColour(cr, TRgba{0.9, 0.92, 0.95, 0.45});
    cairo_fill(cr);
  }
  Gloss(cr, cx - r * 0.35, cy - r * 0.5, r * 0.35, r * 0.18, 0.6);
}

// A plain medal disc of "medal" 1..3 (the bar's markers and the description's list).
void DrawSmallMedal(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const int medal = static_cast<int>(params.Number("medal", 1));
  const double w = frame.Width, h = frame.Height, r = std::min(w, h) * 0.4;
  const TRgba disc = MedalColour(medal);
  EllipsePath(cr, w / 2, h / 2, r, r);
  CartoonFill(cr, disc, h / 2 - r, h / 2 + r, std::max(1.5, r / 8));
  StarPath(cr, w / 2, h / 2, r * 0.55, r * 0.25, 5);
  SetColour(cr, Shade(disc, -0.35));
  cairo_fill(cr);
  Gloss(cr, w / 2 - r * 0.3, h / 2 - r * 0.45, r * 0.35, r * 0.18, 0.7);
}

// A green tick on a white disc.
void DrawTick(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams&) {
  const double w = frame.Width, h = frame.Height, s = std::min(w, h);
  EllipsePath(cr, w / 2, h / 2, s * 0.4, s * 0.4);
  CartoonFill(cr, TRgba{0.95, 0.97, 0.9, 1}, h / 2 - s * 0.4, h / 2 + s * 0.4, std::max(1.5, s / 16));
  cairo_move_to(cr, w * 0.3, h * 0.52);
  cairo_line_to(cr, w * 0.45, h * 0.67);
  cairo_line_to(cr, w * 0.72, h * 0.34);
  Outline(cr, TRgba{0.15, 0.55, 0.15, 1}, std::max(2.0, s / 7));
}

// A bar: "fill" 0 draws the empty trough, 1 the glossy filling strip (tiled by the game only up to
// its own width, so it stays one even gradient along its length).
void DrawBar(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const double w = frame.Width, h = frame.Height;
  if (params.Number("fill", 0) != 0) {
    const TRgba c = params.Colour("colour", TRgba{0.45, 0.85, 0.25, 1});
    cairo_rectangle(cr, 0, 3, w, h - 6);
    FillVertical(cr, 3, h - 3, Shade(c, 0.35), Shade(c, -0.2));
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 4, w, (h - 8) * 0.4);
    SetColour(cr, TRgba{1, 1, 1, 0.35});
    cairo_fill(cr);
    return;
  }
  RoundedRectPath(cr, 1.5, 1.5, w - 3, h - 3, (h - 3) / 2);
  FillVertical(cr, 1.5, h - 1.5, TRgba{0.35, 0.2, 0.1, 0.85}, TRgba{0.55, 0.35, 0.2, 0.85});
  Outline(cr, TRgba{0.3, 0.15, 0.05, 1}, 2);
}

TRecipeRegistration regButton("ui_button", DrawButton);
TRecipeRegistration regPanel("ui_panel", DrawPanel);
TRecipeRegistration regMedal("ui_award_medal", DrawAwardMedal);
TRecipeRegistration regSmallMedal("ui_small_medal", DrawSmallMedal);
TRecipeRegistration regTick("ui_tick", DrawTick);
TRecipeRegistration regBar("ui_bar", DrawBar);

}  // namespace
}  // namespace orvane::tools
