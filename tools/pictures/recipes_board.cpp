// Board cells: one sheet per location of tiles 112 x 112 whose visible face is centred on (55, 55), as
// the location documents' centres say. The first "normal" patterns are plain tiles (the first half in
// "face", the second in "alt", for chess order), the four after them the arrows up, right, down, left.
// From "floating" on (when given) the plain tiles are rafts that float; "altfrom" moves the chess split.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "pictures/picture_recipes.h"

namespace orvane::tools {
namespace {

// A small deterministic scatter, so each pattern has its own tufts and pebbles.
double Hash(int32_t a, int32_t b) {
  uint32_t h = static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(b) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return (h & 0xFFFFu) / 65535.0;
}

void TilePath(cairo_t* cr, const std::string& shape, double cx, double cy, double w, double h) {
  if (shape == "round") {
    EllipsePath(cr, cx, cy, w / 2, h / 2);
  } else if (shape == "lily") {
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, w / 2, -M_PI / 2 + 0.35, -M_PI / 2 - 0.35 + 2 * M_PI);
    cairo_close_path(cr);
  } else {
    RoundedRectPath(cr, cx - w / 2, cy - h / 2, w, h, std::min(w, h) * 0.22);
  }
}

void Decorate(cairo_t* cr, const std::string& style, int32_t frame, double cx, double cy, const TRgba& face) {
  const TRgba dark = Shade(face, -0.35), light = Shade(face, 0.35);
  for (int i = 0; i < 4; ++i) {
    const double dx = (Hash(frame, i) - 0.5) * 40, dy = (Hash(frame, i + 9) - 0.5) * 34;
    const double x = cx + dx, y = cy + dy;
    if (style == "grass" || style == "moss") {
      for (int b = -1; b <= 1; ++b) {
        cairo_move_to(cr, x + b * 2.5, y + 3);
        cairo_line_to(cr, x + b * 3.5, y - 4 - std::fabs(b) * -1.5);
      }
      Outline(cr, dark, 1.6);
    } else if (style == "stone" || style == "slate" || style == "snow" || style == "sand") {
      EllipsePath(cr, x, y, 2.2 + Hash(frame, i + 3) * 2, 1.6 + Hash(frame, i + 5) * 1.4);
      SetColour(cr, i % 2 == 0 ? dark : light);
      cairo_fill(cr);
    } else if (style == "wood" || style == "hay" || style == "roof") {
      cairo_move_to(cr, cx - 24, cy - 14 + i * 10);
      cairo_line_to(cr, cx + 24, cy - 14 + i * 10);
      Outline(cr, TRgba{dark.r, dark.g, dark.b, 0.6}, 1.4);
    } else if (style == "leaves") {
      EllipsePath(cr, x, y, 4, 2.4);
      SetColour(cr, Shade(face, (i % 2 == 0 ? -0.3 : 0.25)));
      cairo_fill(cr);
    } else if (style == "lily") {
      cairo_move_to(cr, cx, cy);
      cairo_line_to(cr, cx + std::cos(i * 1.4 + 0.3) * 22, cy + std::sin(i * 1.4 + 0.3) * 18);
      Outline(cr, TRgba{dark.r, dark.g, dark.b, 0.5}, 1.2);
    }
  }
}

void Arrow(cairo_t* cr, int32_t direction, double cx, double cy) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, (direction - 1) * M_PI / 2);  // 1 up, 2 right, 3 down, 4 left
  cairo_move_to(cr, 0, -17);
  cairo_line_to(cr, 14, -1);
  cairo_line_to(cr, 6, -1);
  cairo_line_to(cr, 6, 15);
  cairo_line_to(cr, -6, 15);
  cairo_line_to(cr, -6, -1);
  cairo_line_to(cr, -14, -1);
  cairo_close_path(cr);
  CartoonFill(cr, TRgba{1.0, 0.86, 0.3, 1}, -17, 15, 2.4);
  cairo_restore(cr);
}

void DrawBoardCell(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const int32_t normal = static_cast<int32_t>(params.Number("normal", frame.Count - 4));
  const int32_t floating = static_cast<int32_t>(params.Number("floating", 1 << 20));
  const std::string style = params.Text("style", "grass");
  const std::string shape = params.Text("shape", "square");
  TRgba face = params.Colour("face", TRgba{0.55, 0.8, 0.35, 1});
  const TRgba alt = params.Colour("alt", Shade(face, -0.12));
  const double k = frame.Width / 112.0;
  cairo_scale(cr, k, k);
  const double cx = 55, cy = 55, w = params.Number("facew", 60), h = params.Number("faceh", 56);
  const int32_t i = frame.Index;
  const bool arrow = i >= normal;
  const bool raft = !arrow && i >= floating;
  // Chess order takes the first half of the plain tiles for one parity and the rest for the other.
  const int32_t altFrom = static_cast<int32_t>(params.Number("altfrom", std::max(1, normal / 2)));
  if (!arrow && !raft && i >= altFrom) face = alt;
  if (raft) face = params.Colour("raft", TRgba{0.72, 0.5, 0.28, 1});
  const std::string useStyle = raft ? "wood" : style;

  // A soft shadow and the tile's side (a lip below the face) give it depth.
  TilePath(cr, shape, cx + 1, cy + 6, w + 2, h + 2);
  SetColour(cr, TRgba{0, 0, 0, 0.22});
  cairo_fill(cr);
  TilePath(cr, shape, cx, cy + 4, w, h);
  SetColour(cr, Shade(face, -0.45));
  cairo_fill(cr);
  TilePath(cr, shape, cx, cy, w, h);
  CartoonFill(cr, face, cy - h / 2, cy + h / 2, 2.4);
  cairo_save(cr);
  TilePath(cr, shape, cx, cy, w - 4, h - 4);
  cairo_clip(cr);
  Decorate(cr, useStyle, i, cx, cy, face);
  cairo_restore(cr);
  Gloss(cr, cx - w * 0.22, cy - h * 0.28, w * 0.2, h * 0.1, 0.35);
  if (arrow) Arrow(cr, i - normal + 1, cx, cy);
}

TRecipeRegistration regCell("board_cell", DrawBoardCell);

}  // namespace
}  // namespace orvane::tools
