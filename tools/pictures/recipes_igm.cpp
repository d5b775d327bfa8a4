// Pictures of the in-game overlays: the help entries' illustrations, one small board scene per entry
// (a row of birds, an egg hatching, a cat among birds, a wall, a bonus...), in the kit's cartoon style.
#include <algorithm>
#include <array>
#include <cmath>

#include "pictures/picture_recipes.h"

namespace orvane::tools {
namespace {

constexpr double kPi = 3.14159265358979323846;

const std::array<TRgba, 6> kBirdColours{{{0.90, 0.25, 0.20, 1},
                                         {0.25, 0.55, 0.95, 1},
                                         {0.30, 0.75, 0.25, 1},
                                         {0.98, 0.80, 0.15, 1},
                                         {0.65, 0.35, 0.85, 1},
                                         {0.98, 0.55, 0.15, 1}}};

void Bird(cairo_t* cr, double x, double y, double r, const TRgba& colour) {
  EllipsePath(cr, x, y, r, r * 0.92);
  CartoonFill(cr, colour, y - r, y + r, 2);
  Gloss(cr, x - r * 0.3, y - r * 0.4, r * 0.35, r * 0.22, 0.5);
  for (const double side : {-1.0, 1.0}) {
    EllipsePath(cr, x + side * r * 0.32, y - r * 0.15, r * 0.2, r * 0.24);
    SetColour(cr, TRgba{1, 1, 1, 1});
    cairo_fill(cr);
    EllipsePath(cr, x + side * r * 0.28, y - r * 0.12, r * 0.09, r * 0.11);
    SetColour(cr, TRgba{0.1, 0.1, 0.1, 1});
    cairo_fill(cr);
  }
  cairo_move_to(cr, x - r * 0.15, y + r * 0.12);
  cairo_line_to(cr, x + r * 0.15, y + r * 0.12);
  cairo_line_to(cr, x, y + r * 0.38);
  cairo_close_path(cr);
  SetColour(cr, TRgba{1.0, 0.65, 0.1, 1});
  cairo_fill(cr);
}

void Egg(cairo_t* cr, double x, double y, double r, const TRgba& colour) {
  EllipsePath(cr, x, y, r * 0.75, r);
  CartoonFill(cr, colour, y - r, y + r, 2);
  Gloss(cr, x - r * 0.2, y - r * 0.4, r * 0.2, r * 0.25, 0.6);
}

void Cat(cairo_t* cr, double x, double y, double r) {
  for (const double side : {-1.0, 1.0}) {
    cairo_move_to(cr, x + side * r * 0.8, y - r * 0.3);
    cairo_line_to(cr, x + side * r * 0.7, y - r * 1.15);
    cairo_line_to(cr, x + side * r * 0.2, y - r * 0.75);
    cairo_close_path(cr);
    CartoonFill(cr, TRgba{0.55, 0.55, 0.58, 1}, y - r * 1.15, y - r * 0.3, 2);
  }
  EllipsePath(cr, x, y, r, r * 0.85);
  CartoonFill(cr, TRgba{0.55, 0.55, 0.58, 1}, y - r, y + r, 2);
  for (const double side : {-1.0, 1.0}) {
    EllipsePath(cr, x + side * r * 0.35, y - r * 0.1, r * 0.16, r * 0.22);
    SetColour(cr, TRgba{0.85, 0.95, 0.25, 1});
    cairo_fill(cr);
  }
}

// "entry" 0..20 chooses the scene: the first entries show the basic moves, later ones the pieces that
// join the game as it goes on.
void DrawHelpPicture(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const int entry = static_cast<int>(params.Number("entry", 0));
  const double w = frame.Width, h = frame.Height;
  RoundedRectPath(cr, 6, 6, w - 12, h - 12, 22);
  CartoonFill(cr, TRgba{0.55, 0.78, 0.40, 1}, 6, h - 6, 3);
  // A board of 5 x 3 cells.
  const double cell = std::min((w - 40) / 5, (h - 40) / 3);
  const double ox = (w - cell * 5) / 2, oy = (h - cell * 3) / 2;
  for (int cx = 0; cx < 5; ++cx) {
    for (int cy = 0; cy < 3; ++cy) {
      RoundedRectPath(cr, ox + cx * cell + 2, oy + cy * cell + 2, cell - 4, cell - 4, 8);
      SetColour(cr, (cx + cy) % 2 == 0 ? TRgba{0.80, 0.90, 0.60, 1} : TRgba{0.72, 0.85, 0.52, 1});
      cairo_fill(cr);
    }
  }
  auto at = [&](int cx, int cy) { return std::array<double, 2>{ox + (cx + 0.5) * cell, oy + (cy + 0.5) * cell}; };
  const double r = cell * 0.36;
  const TRgba& main = kBirdColours[static_cast<size_t>(entry % 6)];
  // Every scene shows a row of three birds of one colour, the heart of the game.
  for (int i = 0; i < 3; ++i) {
    const auto p = at(1 + i, 1);
    Bird(cr, p[0], p[1], r, main);
  }
  const auto a = at(0, 0), b = at(4, 2), c = at(4, 0), d = at(0, 2);
  switch (entry % 7) {
    case 0:  // a bird moved along a path
      cairo_set_line_width(cr, 4);
      SetColour(cr, TRgba{1, 1, 1, 0.9});
      cairo_move_to(cr, a[0], a[1]);
      cairo_line_to(cr, at(2, 0)[0], a[1]);
      cairo_stroke(cr);
      Bird(cr, a[0], a[1], r, kBirdColours[static_cast<size_t>((entry + 1) % 6)]);
      break;
    case 1:  // new eggs
      Egg(cr, c[0], c[1], r, TRgba{0.97, 0.96, 0.90, 1});
      Egg(cr, d[0], d[1], r, TRgba{0.97, 0.96, 0.90, 1});
      break;
    case 2:  // a cat among the birds
      Cat(cr, b[0], b[1], r);
      break;
    case 3:  // a wall
      RoundedRectPath(cr, c[0] - r, c[1] - r, 2 * r, 2 * r, 4);
      CartoonFill(cr, TRgba{0.62, 0.45, 0.32, 1}, c[1] - r, c[1] + r, 2);
      break;
    case 4:  // a bonus star
      cairo_move_to(cr, b[0], b[1] - r);
      for (int k = 1; k < 10; ++k) {
        const double rr = k % 2 == 0 ? r : r * 0.45, ang = -kPi / 2 + k * kPi / 5;
        cairo_line_to(cr, b[0] + rr * std::cos(ang), b[1] + rr * std::sin(ang));
      }
      cairo_close_path(cr);
      CartoonFill(cr, TRgba{1.0, 0.85, 0.2, 1}, b[1] - r, b[1] + r, 2);
      break;
    case 5:  // a golden egg: the second task
      Egg(cr, a[0], a[1], r, TRgba{1.0, 0.80, 0.18, 1});
      break;
    default:  // a nestling in its nest
      EllipsePath(cr, d[0], d[1] + r * 0.4, r, r * 0.4);
      CartoonFill(cr, TRgba{0.62, 0.42, 0.20, 1}, d[1], d[1] + r * 0.8, 2);
      Bird(cr, d[0], d[1] - r * 0.1, r * 0.6, TRgba{1.0, 0.9, 0.5, 1});
      break;
  }
}

const TRecipeRegistration kHelpPicture("help_picture", DrawHelpPicture);

}  // namespace
}  // namespace orvane::tools
