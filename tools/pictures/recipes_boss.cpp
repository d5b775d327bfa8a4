// The boss cat: a big round cat sitting across two cells, idle, eating, falling asleep and asleep; the
// hamburger in its mouth as it is eaten; and the hunger gauge beside it (frame and fill).
#include <algorithm>
#include <cmath>

#include "pictures/picture_recipes.h"

namespace orvane::tools {
namespace {

// Paints a cat whose animation is held in one small pose. The idle, eating, falling asleep and
// sleeping recipes turn the frame index into a progress from 0 to 1, fill in a fresh pose and hand
// it to Boss, which paints from the shadow and tail forwards to the face and paws. The burger and
// the two gauge parts are recipes that draw directly. No state passes between frames, so sequences
// join smoothly only where their end poses agree.
const TRgba kFur{0.62, 0.6, 0.66, 1};
const TRgba kLine{0.16, 0.13, 0.16, 1};
const TRgba kPink{0.98, 0.62, 0.7, 1};
const TRgba kBun{0.9, 0.62, 0.28, 1};
const TRgba kMeat{0.45, 0.24, 0.14, 1};
const TRgba kLettuce{0.4, 0.78, 0.3, 1};

double Phase(const TRecipeFrame& f) { return f.Count > 1 ? static_cast<double>(f.Index) / (f.Count - 1) : 0.0; }

// The defaults are a cat awake with its mouth shut and head up, so a recipe sets just what
// differs.
struct TBossPose {
  double breathe = 0;  // body swell 0..1
  double eyes = 1;     // 1 open .. 0 shut
  double mouth = 0;    // 0 shut .. 1 wide
  double droop = 0;    // head sinking 0..1
  bool zzz = false;
  double zPhase = 0;
};

void Boss(cairo_t* cr, double w, double h, const TBossPose& p) {
  const double cx = w * 0.45;
  const double by = h * 0.68;
  const double bw = w * 0.36 * (1 + p.breathe * 0.02);
  const double bh = h * 0.3 * (1 + p.breathe * 0.03);
  SoftShadow(cr, [&](cairo_t* c) { EllipsePath(c, cx, h * 0.95, bw * 1.05, h * 0.05); }, 0, 0, 6, TRgba{0, 0, 0, 0.3});
  // Tail curling round the right.
  cairo_move_to(cr, cx + bw * 0.8, by + bh * 0.6);
  // The same curve is stroked 18 wide in the line colour and then 12 wide in fur, which leaves a
  // 3-pixel outline on each side; change both curves together.
  cairo_curve_to(cr, cx + bw * 1.35, by + bh * 0.6, cx + bw * 1.4, by - bh * 0.3, cx + bw * 1.15, by - bh * 0.6);
  Outline(cr, kLine, 18);
  cairo_move_to(cr, cx + bw * 0.8, by + bh * 0.6);
  cairo_curve_to(cr, cx + bw * 1.35, by + bh * 0.6, cx + bw * 1.4, by - bh * 0.3, cx + bw * 1.15, by - bh * 0.6);
  Outline(cr, kFur, 12);
  EllipsePath(cr, cx, by, bw, bh);
  CartoonFill(cr, kFur, by - bh, by + bh, 4);
  EllipsePath(cr, cx, by + bh * 0.2, bw * 0.55, bh * 0.65);
  FillVertical(cr, by - bh * 0.4, by + bh, TRgba{0.9, 0.9, 0.92, 1}, TRgba{0.78, 0.78, 0.82, 1});
  cairo_new_path(cr);
  // Head.
  const double hx = cx;
  const double hy = h * 0.36 + p.droop * h * 0.1;
  const double hr = w * 0.2;
  for (int side : {-1, 1}) {
    cairo_move_to(cr, hx + side * hr * 0.9, hy - hr * 0.2);
    // The ear's two base points lie inside the head's ellipse, so the head, painted later, hides
    // the joint. Full droop lowers the tip on top of the head's own fall.
    cairo_line_to(cr, hx + side * hr * 0.75, hy - hr * 1.15 + p.droop * hr * 0.3);
    cairo_line_to(cr, hx + side * hr * 0.25, hy - hr * 0.75);
    cairo_close_path(cr);
    CartoonFill(cr, kFur, hy - hr * 1.2, hy, 4);
    cairo_move_to(cr, hx + side * hr * 0.75, hy - hr * 0.35);
    cairo_line_to(cr, hx + side * hr * 0.7, hy - hr * 0.9 + p.droop * hr * 0.3);
    cairo_line_to(cr, hx + side * hr * 0.4, hy - hr * 0.65);
    cairo_close_path(cr);
    SetColour(cr, kPink);
    cairo_fill(cr);
  }
  EllipsePath(cr, hx, hy, hr, hr * 0.85);
  CartoonFill(cr, kFur, hy - hr, hy + hr, 4);
  Gloss(cr, hx - hr * 0.4, hy - hr * 0.45, hr * 0.3, hr * 0.15, 0.35);
  for (int side : {-1, 1}) {
    const double ex = hx + side * hr * 0.4;
    const double ey = hy - hr * 0.1;
    if (p.eyes > 0.15) {
      EllipsePath(cr, ex, ey, hr * 0.2, hr * 0.2 * p.eyes);
      SetColour(cr, TRgba{0.95, 0.92, 0.4, 1});
      cairo_fill_preserve(cr);
      Outline(cr, kLine, 3);
      EllipsePath(cr, ex, ey, hr * 0.05, hr * 0.16 * p.eyes);
      SetColour(cr, kLine);
      cairo_fill(cr);
    } else {
      cairo_move_to(cr, ex - hr * 0.18, ey);
      cairo_curve_to(cr, ex - hr * 0.06, ey + hr * 0.12, ex + hr * 0.06, ey + hr * 0.12, ex + hr * 0.18, ey);
      Outline(cr, kLine, 3.5);
    }
    for (int k = -1; k <= 1; ++k) {
      cairo_move_to(cr, hx + side * hr * 0.3, hy + hr * 0.3 + k * 4);
      cairo_line_to(cr, hx + side * hr * 1.15, hy + hr * 0.25 + k * 10);
      Outline(cr, kLine, 1.5);
    }
  }
  EllipsePath(cr, hx, hy + hr * 0.18, hr * 0.09, hr * 0.06);
  SetColour(cr, kPink);
  cairo_fill(cr);
  const double my = hy + hr * 0.38;
  if (p.mouth > 0.05) {
    EllipsePath(cr, hx, my, hr * 0.3, hr * 0.25 * p.mouth);
    CartoonFill(cr, TRgba{0.55, 0.12, 0.2, 1}, my - hr * 0.25, my + hr * 0.25, 3);
  } else {
    cairo_move_to(cr, hx - hr * 0.22, my - 3);
    cairo_curve_to(cr, hx - hr * 0.1, my + 5, hx, my + 2, hx, my - 3);
    cairo_curve_to(cr, hx, my + 2, hx + hr * 0.1, my + 5, hx + hr * 0.22, my - 3);
    Outline(cr, kLine, 3);
  }
  // Front paws.
  for (int side : {-1, 1}) {
    EllipsePath(cr, cx + side * bw * 0.35, by + bh * 0.9, bw * 0.2, bh * 0.16);
    CartoonFill(cr, Shade(kFur, 0.2), by + bh * 0.75, by + bh * 1.05, 3);
  }
  if (p.zzz) {
    for (int i = 0; i < 3; ++i) {
      // The three letters run a third of a cycle apart; the remainder sends one that reaches the
      // end back to the start, where it is small and opaque.
      const double t = std::fmod(p.zPhase + i / 3.0, 1.0);
      const double s = 10 + 10 * t;
      const double zx = hx + hr * (0.9 + t * 0.8);
      const double zy = hy - hr * (0.6 + t * 1.2);
      cairo_move_to(cr, zx, zy);
      cairo_line_to(cr, zx + s, zy);
      cairo_line_to(cr, zx, zy + s);
      cairo_line_to(cr, zx + s, zy + s);
      Outline(cr, TRgba{0.3, 0.4, 0.9, 1.0 - t * 0.6}, 3);
    }
  }
}

void DrawIdle(cairo_t* cr, const TRecipeFrame& f, const TRecipeParams&) {
  TBossPose p;
  p.breathe = Phase(f);
  // A blink: the eyes are half shut on frame 8 alone, so a sequence under nine frames has none.
  p.eyes = f.Index == 8 ? 0.5 : 1;
  Boss(cr, f.Width, f.Height, p);
}

void DrawEat(cairo_t* cr, const TRecipeFrame& f, const TRecipeParams&) {
  TBossPose p;
  // The absolute value turns one sine wave into two bites: the mouth is at 0.2 on progress 0, 0.5
  // and 1, and fully open at 0.25 and 0.75.
  p.mouth = 0.2 + 0.8 * std::abs(std::sin(Phase(f) * 3.14159 * 2));
  p.eyes = 0.6;
  Boss(cr, f.Width, f.Height, p);
}

void DrawFallAsleep(cairo_t* cr, const TRecipeFrame& f, const TRecipeParams&) {
  TBossPose p;
  const double t = Phase(f);
  // The eyes close ahead of the head: they reach 0 at about t = 0.77, while droop ends at t = 1.
  // The last pose thus matches the first of DrawSleep, apart from the letters.
  p.eyes = std::max(0.0, 1.0 - t * 1.3);
  p.droop = t;
  p.mouth = t > 0.3 && t < 0.6 ? (0.5 - std::abs(t - 0.45)) * 3 : 0;  // a yawn
  Boss(cr, f.Width, f.Height, p);
}

void DrawSleep(cairo_t* cr, const TRecipeFrame& f, const TRecipeParams&) {
  TBossPose p;
  p.eyes = 0;
  p.droop = 1;
  p.breathe = Phase(f);
  p.zzz = true;
  // A third of a cycle per run is enough, since each letter ends where the next began: positions
  // 0, 1/3, 2/3 become 1/3, 2/3, 0, so the letters loop without a jump.
  p.zPhase = Phase(f) / 3.0;
  Boss(cr, f.Width, f.Height, p);
}

// The hamburger, bitten smaller frame by frame.
void DrawHamburger(cairo_t* cr, const TRecipeFrame& f, const TRecipeParams&) {
  const double left = 1.0 - Phase(f) * 0.85;
  const double cx = f.Width / 2;
  const double w = f.Width * 0.42;
  const double cy = f.Height * 0.55;
  cairo_save(cr);
  // The clip is pinned at the left and loses width from the right. Progress 0.5 leaves 0.575 of
  // 2.4 w, so the cut stands 0.18 w right of the centre; the last frame keeps 0.15.
  cairo_rectangle(cr, cx - w * 1.2, 0, w * 2.4 * left, f.Height);
  cairo_clip(cr);
  EllipsePath(cr, cx, cy + f.Height * 0.15, w, f.Height * 0.1);
  CartoonFill(cr, kBun, cy + f.Height * 0.05, cy + f.Height * 0.25, 2.5);
  RoundedRectPath(cr, cx - w * 1.02, cy - f.Height * 0.02, w * 2.04, f.Height * 0.12, 6);
  CartoonFill(cr, kMeat, cy - f.Height * 0.02, cy + f.Height * 0.1, 2.5);
  cairo_move_to(cr, cx - w * 1.05, cy - f.Height * 0.02);
  for (int i = 0; i <= 8; ++i) cairo_line_to(cr, cx - w * 1.05 + i * w * 0.2625, cy - f.Height * (i % 2 ? 0.08 : 0.0));
  Outline(cr, kLettuce, 5);
  // With the end angle below the start, cairo adds a full turn, so the arc runs over the top and
  // closes into a dome.
  cairo_arc(cr, cx, cy - f.Height * 0.05, w, 3.14159, 0);
  cairo_close_path(cr);
  CartoonFill(cr, kBun, cy - f.Height * 0.05 - w, cy - f.Height * 0.05, 2.5);
  for (int i = 0; i < 5; ++i) {
    EllipsePath(cr, cx - w * 0.5 + i * w * 0.25, cy - f.Height * 0.2 - (i % 2) * 6, 3, 1.8);
    SetColour(cr, TRgba{1, 0.97, 0.85, 1});
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// The gauge's frame: a rounded tube with a clear window the fill shows through.
void DrawIndicatorPanel(cairo_t* cr, const TRecipeFrame& f, const TRecipeParams&) {
  RoundedRectPath(cr, 1, 1, f.Width - 2, f.Height - 2, f.Width * 0.45);
  RoundedRectPath(cr, 8, 8, f.Width - 16, f.Height - 16, (f.Width - 16) * 0.45);
  // Even-odd filling leaves the inner rectangle as a hole; it is reset afterwards because the rule
  // stays in the context. The width must exceed 16 for a window to remain.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  CartoonFill(cr, TRgba{0.55, 0.38, 0.22, 1}, 0, f.Height, 3);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  Gloss(cr, f.Width * 0.3, f.Height * 0.2, 3, f.Height * 0.12, 0.6);
}

// The gauge's fill: transparent on its first 25 columns, so that a fill drawn 17 left of the frame
// stands in the frame's window; warm at the top, calm at the bottom.
void DrawIndicatorFill(cairo_t* cr, const TRecipeFrame& f, const TRecipeParams&) {
  // Column 25 less the shift of 17 lands on 8, the window's left edge in the frame. The right end,
  // Width - 7, lands on Width - 24, which meets the window's right edge when the fill is 16 wider
  // than the frame.
  cairo_rectangle(cr, 25, 0, f.Width - 32, f.Height);
  FillVertical(cr, 0, f.Height, TRgba{0.98, 0.45, 0.25, 1}, TRgba{0.99, 0.85, 0.3, 1});
  cairo_new_path(cr);
  cairo_rectangle(cr, 28, 0, 5, f.Height);
  SetColour(cr, TRgba{1, 1, 1, 0.35});
  cairo_fill(cr);
}

TRecipeRegistration regIdle("boss_idle", DrawIdle);
TRecipeRegistration regEat("boss_eat", DrawEat);
TRecipeRegistration regFallAsleep("boss_fallasleep", DrawFallAsleep);
TRecipeRegistration regSleep("boss_sleep", DrawSleep);
TRecipeRegistration regBurger("boss_hamburger", DrawHamburger);
TRecipeRegistration regPanel("boss_indicator_panel", DrawIndicatorPanel);
TRecipeRegistration regFill("boss_indicator_fill", DrawIndicatorFill);

}  // namespace
}  // namespace orvane::tools
