// The maker's logo of the splash, in layers: a light background (the logo tints it dark), the box, its
// three soft glows (drawn additively over it), and the lettering "K", "estrom", "labs" and "GD" that
// slide and fade in one after another. Every layer is white or near white so that tints and additive
// blending keep their colour.
#include <cmath>
#include <string>

#include "pictures/picture_recipes.h"

namespace orvane::tools {
namespace {

void Text(cairo_t* cr, const std::string& text, double x, double baseline, double size, bool bold) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, x, baseline);
  cairo_text_path(cr, text.c_str());
}

// A glow: the box outline blurred by drawing it many times, wider and fainter each time.
void Glow(cairo_t* cr, double w, double h, double inset, const TRgba& colour) {
  for (int i = 0; i < 12; ++i) {
    const double spread = inset * (1.0 - i / 12.0);
    RoundedRectPath(cr, spread, spread, w - 2 * spread, h - 2 * spread, 26 + spread);
    SetColour(cr, TRgba{colour.r, colour.g, colour.b, 0.06 + 0.02 * i});
    cairo_set_line_width(cr, 4 + spread);
    cairo_stroke(cr);
  }
}

void DrawSplashLayer(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const std::string part = params.Text("part", "box");
  const double w = frame.Width, h = frame.Height;
  if (part == "background") {
    // A white field with a faint radial sheen: tinted, it becomes a deep warm dark.
    cairo_rectangle(cr, 0, 0, w, h);
    SetColour(cr, TRgba{1, 1, 1, 1});
    cairo_fill(cr);
    cairo_pattern_t* sheen = cairo_pattern_create_radial(w / 2, h / 2, 50, w / 2, h / 2, w * 0.6);
    cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(sheen, 1, 0.55, 0.55, 0.6, 0.6);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, sheen);
    cairo_fill(cr);
    cairo_pattern_destroy(sheen);
  } else if (part == "box") {
    RoundedRectPath(cr, 4, 4, w - 8, h - 8, 28);
    FillVertical(cr, 0, h, TRgba{0.98, 0.84, 0.42, 1}, TRgba{0.86, 0.5, 0.16, 1});
    SetColour(cr, TRgba{1, 0.97, 0.85, 1});
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    RoundedRectPath(cr, 18, 18, w - 36, h * 0.38, 20);
    SetColour(cr, TRgba{1, 1, 1, 0.22});
    cairo_fill(cr);
  } else if (part == "glow") {
    Glow(cr, w, h, params.Number("inset", 8), params.Colour("colour", TRgba{1, 0.85, 0.5, 1}));
  } else if (part == "k") {
    Text(cr, "K", 10, h - 22, h * 0.95, true);
    SetColour(cr, TRgba{0.25, 0.1, 0.05, 1});
    cairo_fill_preserve(cr);
    SetColour(cr, TRgba{1, 0.95, 0.8, 1});
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  } else {
    const std::string text = params.Text("text", "labs");
    Text(cr, text, 4, h * 0.78, h * params.Number("size", 0.8), params.Number("bold", 0) > 0);
    SetColour(cr, params.Colour("colour", TRgba{0.25, 0.1, 0.05, 1}));
    cairo_fill(cr);
  }
}

const TRecipeRegistration kSplashLayer("splash_layer", DrawSplashLayer);

}  // namespace
}  // namespace orvane::tools
