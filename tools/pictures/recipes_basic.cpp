// The simplest recipes, and one sample piece in the game's cartoon style that shows how the kit is used.
#include <cmath>

#include "pictures/picture_recipes.h"

namespace orvane::tools {
namespace {

// Every frame one flat colour: "colour" (default opaque black). blackpixel.image is one of these.
void DrawSolid(cairo_t* cr, const TRecipeFrame&, const TRecipeParams& params) {
  SetColour(cr, params.Colour("colour", TRgba{0, 0, 0, 1}));
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
}

// Frame i: a rectangle of colours[i] at alphas[i] (default 1), inset by "inset" pixels (default 0)
// and left transparent around. Makes pictures whose every pattern can be told apart in tests.
void DrawTestPatterns(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const std::vector<std::string> colours = params.List("colours");
  const std::vector<std::string> alphas = params.List("alphas");
  TRgba colour{1, 1, 1, 1};
  if (!colours.empty()) {
    TRecipeParams one;
    one.Set("c", colours[frame.Index % colours.size()]);
    colour = one.Colour("c", colour);
  }
  if (!alphas.empty()) {
    TRecipeParams one;
    one.Set("a", alphas[frame.Index % alphas.size()]);
    colour.a = one.Number("a", 1.0);
  }
  const double inset = params.Number("inset", 0);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_rectangle(cr, inset, inset, frame.Width - 2 * inset, frame.Height - 2 * inset);
  SetColour(cr, colour);
  cairo_fill(cr);
}

// A round cartoon creature that bobs and blinks over its frames: "colour" for the body, "eye" for
// the iris. Used by the archive benchmark as realistic content and as an example of the style.
void DrawCartoonBlob(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const TRgba body = params.Colour("colour", TRgba{0.9, 0.3, 0.25, 1});
  const TRgba iris = params.Colour("eye", TRgba{0.15, 0.3, 0.7, 1});
  const double w = frame.Width, h = frame.Height;
  const double phase = 2 * M_PI * frame.Index / std::max(1, frame.Count);
  const double bob = std::sin(phase) * h * 0.04;
  const double cx = w / 2, cy = h * 0.52 + bob;
  const double rx = w * 0.36 * (1 + 0.03 * std::cos(phase)), ry = h * 0.33 * (1 - 0.03 * std::cos(phase));
  const double line = std::max(1.0, w / 32);

  SoftShadow(cr, [&](cairo_t* c) { EllipsePath(c, cx, h * 0.9, rx * 0.8, h * 0.05); }, 0, 0, w / 24,
             TRgba{0, 0, 0, 0.35});
  EllipsePath(cr, cx, cy, rx, ry);
  CartoonFill(cr, body, cy - ry, cy + ry, line);
  Gloss(cr, cx - rx * 0.35, cy - ry * 0.45, rx * 0.35, ry * 0.22, 0.7);

  const bool blink = frame.Index % 8 == 7;
  for (const double side : {-1.0, 1.0}) {
    const double ex = cx + side * rx * 0.38, ey = cy - ry * 0.15;
    if (blink) {
      cairo_move_to(cr, ex - rx * 0.18, ey);
      cairo_line_to(cr, ex + rx * 0.18, ey);
      Outline(cr, Shade(body, -0.7), line);
      continue;
    }
    EllipsePath(cr, ex, ey, rx * 0.2, ry * 0.26);
    FillVertical(cr, ey - ry * 0.26, ey + ry * 0.26, TRgba{1, 1, 1, 1}, TRgba{0.85, 0.88, 0.95, 1});
    Outline(cr, Shade(body, -0.7), line * 0.75);
    EllipsePath(cr, ex + side * rx * 0.04, ey + ry * 0.05, rx * 0.1, ry * 0.13);
    FillVertical(cr, ey - ry * 0.1, ey + ry * 0.2, Shade(iris, 0.3), Shade(iris, -0.4));
    cairo_new_path(cr);
    EllipsePath(cr, ex + side * rx * 0.02, ey - ry * 0.04, rx * 0.035, ry * 0.045);
    SetColour(cr, TRgba{1, 1, 1, 0.9});
    cairo_fill(cr);
  }
  cairo_move_to(cr, cx - rx * 0.25, cy + ry * 0.35);
  cairo_curve_to(cr, cx - rx * 0.1, cy + ry * 0.5, cx + rx * 0.1, cy + ry * 0.5, cx + rx * 0.25, cy + ry * 0.35);
  Outline(cr, Shade(body, -0.7), line);
}

const TRecipeRegistration kSolid("solid", DrawSolid);
const TRecipeRegistration kTestPatterns("test_patterns", DrawTestPatterns);
const TRecipeRegistration kCartoonBlob("cartoon_blob", DrawCartoonBlob);

}  // namespace
}  // namespace orvane::tools
