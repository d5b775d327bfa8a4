// Shared drawing helpers for the picture recipes, so every picture of the game has one cartoon style:
// soft vertical gradients, a dark outline of one weight, a blurred drop shadow and a glossy highlight.
#pragma once
#include <cairo.h>

#include <functional>
#include <string_view>

namespace orvane::tools {

// A colour with components 0..1, straight alpha.
struct TRgba {
  double r = 0.0, g = 0.0, b = 0.0, a = 1.0;
};

// "#RRGGBB" or "#RRGGBBAA"; false (and `out` unchanged) for anything else.
bool ParseColour(std::string_view text, TRgba& out);
// Mixes towards white (amount > 0) or black (amount < 0), amount in -1..1; alpha stays.
TRgba Shade(const TRgba& colour, double amount);
void SetColour(cairo_t* cr, const TRgba& colour);

// Path helpers (they only add to the current path).
void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);

// Fills the current path with a vertical gradient from `top` (at y0) to `bottom` (at y1), keeping the path.
void FillVertical(cairo_t* cr, double y0, double y1, const TRgba& top, const TRgba& bottom);
// Strokes the current path as the style's outline: round joins, width in pixels, then clears the path.
void Outline(cairo_t* cr, const TRgba& colour, double width);
// The style's body: gradient fill from a light top to a darker bottom of `base`, then the outline
// (a much darker `base`). Uses and clears the current path.
void CartoonFill(cairo_t* cr, const TRgba& base, double y0, double y1, double outlineWidth);
// A soft white highlight ellipse (the "gloss" of round bodies).
void Gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double strength);
// Draws a blurred shadow of the shape that `shape` adds to the path, offset by (dx, dy), with a blur
// radius in pixels, in `colour`. The current transformation applies to the shape.
void SoftShadow(cairo_t* cr, const std::function<void(cairo_t*)>& shape, double dx, double dy, double blur,
                const TRgba& colour);

}  // namespace orvane::tools
