// The level map's pictures: the landscape with the way painted along the game's own dots, the glowing
// dot, the nest and eggs, the hovered-level sign, the score panel and the bar ends, the water, the
// foliage layer over the way and the tileable clouds.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "pictures/picture_recipes.h"
#include "screens/level_map_way.h"

namespace orvane::tools {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A small deterministic hash for scattering trees and stones the same way on every build.
double Hash(int32_t a, int32_t b) {
  uint32_t h = static_cast<uint32_t>(a) * 374761393u + static_cast<uint32_t>(b) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<double>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0;
}

void Tree(cairo_t* cr, double x, double y, double r, const TRgba& leaf) {
  EllipsePath(cr, x + r * 0.25, y + r * 0.35, r, r * 0.8);
  SetColour(cr, TRgba{0.05, 0.15, 0.05, 0.35});
  cairo_fill(cr);
  EllipsePath(cr, x, y, r, r);
  CartoonFill(cr, leaf, y - r, y + r, 2);
  Gloss(cr, x - r * 0.3, y - r * 0.35, r * 0.4, r * 0.25, 0.35);
}

void WaterBody(cairo_t* cr, double w, double h, double phase) {
  EllipsePath(cr, w / 2, h / 2, w / 2 - 2, h / 2 - 2);
  FillVertical(cr, 0, h, TRgba{0.35, 0.70, 0.95, 1}, TRgba{0.15, 0.45, 0.80, 1});
  cairo_new_path(cr);
  // Ripples that drift with the frame, so the looped animation shimmers.
  cairo_save(cr);
  EllipsePath(cr, w / 2, h / 2, w / 2 - 2, h / 2 - 2);
  cairo_clip(cr);
  cairo_set_line_width(cr, 2);
  SetColour(cr, TRgba{1, 1, 1, 0.35});
  for (int i = 0; i < 5; ++i) {
    const double y = h * (0.2 + 0.15 * i);
    const double shift = std::sin(phase + i) * w * 0.08;
    cairo_move_to(cr, w * 0.2 + shift, y);
    cairo_curve_to(cr, w * 0.35 + shift, y - 4, w * 0.5 + shift, y + 4, w * 0.65 + shift, y);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// The painted landscape: meadows, the river from the bottom left to the top left, a lake, the snowy
// hills on the right, the village at the top, and the way itself as a sandy track through the dots.
void DrawMapBackground(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  (void)params;
  const double w = frame.Width, h = frame.Height;
  cairo_rectangle(cr, 0, 0, w, h);
  FillVertical(cr, 0, h, TRgba{0.52, 0.76, 0.34, 1}, TRgba{0.36, 0.62, 0.24, 1});
  cairo_new_path(cr);
  // Lighter meadow patches.
  for (int i = 0; i < 40; ++i) {
    EllipsePath(cr, Hash(i, 1) * w, Hash(i, 2) * h, 60 + Hash(i, 3) * 120, 40 + Hash(i, 4) * 70);
    SetColour(cr, TRgba{0.70, 0.86, 0.42, 0.25});
    cairo_fill(cr);
  }
  // Snowy hills behind the right part of the way.
  for (int i = 0; i < 5; ++i) {
    const double cx = 1250 + i * 130, cy = 240 + (i % 2) * 60;
    cairo_move_to(cr, cx - 170, cy + 160);
    cairo_line_to(cr, cx, cy - 120);
    cairo_line_to(cr, cx + 170, cy + 160);
    cairo_close_path(cr);
    CartoonFill(cr, TRgba{0.62, 0.62, 0.70, 1}, cy - 120, cy + 160, 2);
    cairo_move_to(cr, cx - 55, cy - 20);
    cairo_line_to(cr, cx, cy - 120);
    cairo_line_to(cr, cx + 55, cy - 20);
    cairo_curve_to(cr, cx + 20, cy - 5, cx - 20, cy - 35, cx - 55, cy - 20);
    SetColour(cr, TRgba{0.97, 0.98, 1.0, 1});
    cairo_fill(cr);
  }
  // The river: from the bottom left through the water places up the left edge.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  auto river = [&] {
    cairo_move_to(cr, 640, h + 20);
    cairo_curve_to(cr, 600, 930, 520, 900, 470, 930);
    cairo_curve_to(cr, 560, 780, 700, 720, 690, 690);
    cairo_curve_to(cr, 620, 640, 470, 640, 440, 610);
    cairo_curve_to(cr, 300, 520, 160, 380, 100, 330);
    cairo_curve_to(cr, 40, 260, 30, 150, 40, -20);
  };
  river();
  cairo_set_line_width(cr, 70);
  SetColour(cr, TRgba{0.20, 0.42, 0.70, 1});
  cairo_stroke(cr);
  river();
  cairo_set_line_width(cr, 56);
  SetColour(cr, TRgba{0.30, 0.62, 0.90, 1});
  cairo_stroke(cr);
  // The pond by the pool water.
  EllipsePath(cr, 690, 385, 120, 50);
  CartoonFill(cr, TRgba{0.30, 0.62, 0.90, 1}, 335, 435, 3);
  // Trees scattered away from the way.
  for (int i = 0; i < 160; ++i) {
    const double x = Hash(i, 11) * w, y = Hash(i, 12) * (h - 120);
    bool nearWay = false;
    for (const TPoint& d : MapWayDots)
      if (std::abs(d.x - x) < 60 && std::abs(d.y - y) < 60) nearWay = true;
    if (nearWay || (x > 1100 && y < 420)) continue;
    Tree(cr, x, y, 18 + Hash(i, 13) * 16, Hash(i, 14) < 0.5 ? TRgba{0.20, 0.55, 0.20, 1} : TRgba{0.28, 0.62, 0.18, 1});
  }
  // The village along the top, with the chimneys the smoke rises from.
  for (const double hx : {621.0, 1018.0, 700.0, 1100.0}) {
    const double hy = 40;
    cairo_rectangle(cr, hx - 35, hy, 70, 50);
    CartoonFill(cr, TRgba{0.95, 0.85, 0.65, 1}, hy, hy + 50, 2);
    cairo_move_to(cr, hx - 45, hy + 2);
    cairo_line_to(cr, hx, hy - 35);
    cairo_line_to(cr, hx + 45, hy + 2);
    cairo_close_path(cr);
    CartoonFill(cr, TRgba{0.80, 0.25, 0.20, 1}, hy - 35, hy + 2, 2);
    cairo_rectangle(cr, hx - 4, hy - 30, 12, 22);
    CartoonFill(cr, TRgba{0.55, 0.35, 0.30, 1}, hy - 30, hy - 8, 1.5);
  }
  // The railway and the train whose smoke rises at the station.
  cairo_set_line_width(cr, 8);
  SetColour(cr, TRgba{0.45, 0.33, 0.25, 1});
  cairo_move_to(cr, 620, 640);
  cairo_curve_to(cr, 700, 600, 760, 580, 860, 560);
  cairo_stroke(cr);
  RoundedRectPath(cr, 740, 555, 80, 50, 10);
  CartoonFill(cr, TRgba{0.25, 0.35, 0.70, 1}, 555, 605, 2);
  // The way: a sandy track through every dot, under the dots that glow on it.
  cairo_move_to(cr, MapWayDots[0].x + 30, MapWayDots[0].y);
  for (const TPoint& d : MapWayDots) cairo_line_to(cr, d.x, d.y);
  cairo_line_to(cr, MapWayDots[MapWayDotCount - 1].x + 20, MapWayDots[MapWayDotCount - 1].y - 15);
  cairo_set_line_width(cr, 26);
  SetColour(cr, TRgba{0.55, 0.40, 0.22, 1});
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 18);
  SetColour(cr, TRgba{0.93, 0.82, 0.55, 1});
  cairo_stroke(cr);
}

// A dot of the way: white, so the sprite's colour (yellow at rest, white when lit) tints it.
void DrawWayDot(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  (void)params;
  const double cx = frame.Width / 2, cy = frame.Height / 2;
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, frame.Width / 2);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 0.8);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, 1.0, frame.Height / frame.Width);
  cairo_translate(cr, -cx, -cy);
  cairo_arc(cr, cx, cy, frame.Width / 2, 0, 2 * kPi);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_pattern_destroy(g);
}

void Nest(cairo_t* cr, double w, double h) {
  EllipsePath(cr, w / 2, h * 0.78, w * 0.46, h * 0.2);
  CartoonFill(cr, TRgba{0.62, 0.42, 0.20, 1}, h * 0.58, h * 0.98, 2);
  cairo_set_line_width(cr, 1.5);
  SetColour(cr, TRgba{0.85, 0.65, 0.35, 0.8});
  for (int i = 0; i < 5; ++i) {
    cairo_move_to(cr, w * 0.12 + i * w * 0.15, h * 0.7);
    cairo_line_to(cr, w * 0.25 + i * w * 0.15, h * 0.88);
    cairo_stroke(cr);
  }
}

// "status": nest (the nest alone), 0 the egg still to play, 1 a finished level, 2 finished with the
// second task (the gold egg).
void DrawMapEgg(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const double w = frame.Width, h = frame.Height;
  const std::string status = params.Text("status", "nest");
  Nest(cr, w, h);
  if (status == "nest") return;
  TRgba shell{0.97, 0.96, 0.90, 1};
  if (status == "2") shell = TRgba{1.0, 0.80, 0.18, 1};
  if (status == "0") shell = TRgba{0.70, 0.88, 1.0, 1};
  EllipsePath(cr, w / 2, h * 0.48, w * 0.3, h * 0.36);
  CartoonFill(cr, shell, h * 0.12, h * 0.84, 2);
  Gloss(cr, w * 0.42, h * 0.32, w * 0.09, h * 0.12, 0.7);
  if (status == "1" || status == "2") {
    // A tick on a finished level's egg.
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, status == "2" ? TRgba{0.55, 0.30, 0.0, 1} : TRgba{0.20, 0.55, 0.20, 1});
    cairo_move_to(cr, w * 0.36, h * 0.5);
    cairo_line_to(cr, w * 0.47, h * 0.6);
    cairo_line_to(cr, w * 0.66, h * 0.36);
    cairo_stroke(cr);
  }
}

// The hovered level's sign: a round plate whose number sits at (+49, +56).
void DrawLevelPanel(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  (void)params;
  const double w = frame.Width, h = frame.Height;
  EllipsePath(cr, w / 2, h * 0.6, w / 2 - 4, h * 0.36);
  CartoonFill(cr, TRgba{0.45, 0.30, 0.70, 1}, h * 0.24, h * 0.96, 3);
  Gloss(cr, w * 0.4, h * 0.42, w * 0.2, h * 0.08, 0.5);
  // The little tail pointing at the egg on the left.
  cairo_move_to(cr, 6, h * 0.2);
  cairo_line_to(cr, w * 0.28, h * 0.36);
  cairo_line_to(cr, w * 0.16, h * 0.48);
  cairo_close_path(cr);
  CartoonFill(cr, TRgba{0.45, 0.30, 0.70, 1}, h * 0.2, h * 0.48, 2);
}

// The score plate in the top right: the score is centred at (+231, +34).
void DrawMapScorePanel(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  (void)params;
  const double w = frame.Width, h = frame.Height;
  RoundedRectPath(cr, 8, 6, w - 16, h - 14, (h - 14) / 2);
  CartoonFill(cr, TRgba{0.85, 0.52, 0.22, 1}, 6, h - 8, 3);
  RoundedRectPath(cr, 150, 14, w - 170, h - 30, (h - 30) / 2);
  CartoonFill(cr, TRgba{0.40, 0.24, 0.12, 1}, 14, h - 16, 2);
  // A golden egg as the plate's emblem.
  EllipsePath(cr, 80, h / 2, 24, 30);
  CartoonFill(cr, TRgba{1.0, 0.80, 0.18, 1}, h / 2 - 30, h / 2 + 30, 2);
  Gloss(cr, 72, h / 2 - 10, 7, 10, 0.7);
}

// The ends of the bottom bar: "side" left or right.
void DrawBarEnd(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const double w = frame.Width, h = frame.Height;
  const bool left = params.Text("side", "left") == "left";
  cairo_save(cr);
  if (!left) {
    cairo_translate(cr, w, 0);
    cairo_scale(cr, -1, 1);
  }
  cairo_move_to(cr, w, h * 0.2);
  cairo_curve_to(cr, w * 0.3, h * 0.1, 4, h * 0.4, 6, h - 2);
  cairo_line_to(cr, w, h - 2);
  cairo_close_path(cr);
  CartoonFill(cr, TRgba{0.55, 0.36, 0.18, 1}, h * 0.1, h, 3);
  Tree(cr, w * 0.45, h * 0.42, std::min(w, h) * 0.28, TRgba{0.25, 0.58, 0.20, 1});
  cairo_restore(cr);
}

// Animated water: 16 frames of drifting ripples.
void DrawMapWater(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  (void)params;
  WaterBody(cr, frame.Width, frame.Height, 2 * kPi * frame.Index / std::max(1, frame.Count));
}

// Leaves that hang over the way where it passes under the big trees.
void DrawAlphaLayer(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  (void)params;
  for (int i = 0; i < 9; ++i) {
    const double x = frame.Width * (0.1 + 0.8 * Hash(i, 31)), y = frame.Height * (0.15 + 0.7 * Hash(i, 32));
    EllipsePath(cr, x, y, 30 + 20 * Hash(i, 33), 24 + 14 * Hash(i, 34));
    SetColour(cr, TRgba{0.18, 0.48, 0.16, 0.55});
    cairo_fill(cr);
  }
}

// Soft clouds that tile in both directions: every blob is drawn again one tile away on each side.
void DrawClouds(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  (void)params;
  const double w = frame.Width, h = frame.Height;
  for (int i = 0; i < 10; ++i) {
    const double cx = Hash(i, 41) * w, cy = Hash(i, 42) * h, r = 24 + Hash(i, 43) * 34;
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        const double x = cx + dx * w, y = cy + dy * h;
        cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.35);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
      }
    }
  }
}

const TRecipeRegistration kBackground("map_background", DrawMapBackground);
const TRecipeRegistration kWayDot("map_way_dot", DrawWayDot);
const TRecipeRegistration kEgg("map_egg", DrawMapEgg);
const TRecipeRegistration kLevelPanel("map_level_panel", DrawLevelPanel);
const TRecipeRegistration kScore("map_score_panel", DrawMapScorePanel);
const TRecipeRegistration kBarEnd("map_bar_end", DrawBarEnd);
const TRecipeRegistration kWater("map_water", DrawMapWater);
const TRecipeRegistration kAlpha("map_alpha_layer", DrawAlphaLayer);
const TRecipeRegistration kClouds("map_clouds", DrawClouds);

}  // namespace
}  // namespace orvane::tools
