// The nestling mission's pieces: the fluffy nestling in its cage (idle and opening), the chains
// that hold a cage shut with their opening animations, the opened cage and the key.
#include <algorithm>
#include <cmath>

#include "pictures/picture_recipes.h"

namespace orvane::tools {
namespace {

// Paints the pieces of a cage rescue with cairo, one animation frame per call. The animated
// recipes turn the frame's index into a progress of 0 to 1 with Phase and pass it to the shared
// painters Nestling and Chain, while Cage takes a fixed opening and DrawKey works alone. Sizes are
// mostly fractions of the frame, and later shapes cover earlier ones, so the order of calls
// decides what lies in front. The registrations at the end tie each recipe name to its function.
const TRgba kFluff{1.0, 0.86, 0.35, 1};
const TRgba kBeak{1.0, 0.55, 0.1, 1};
const TRgba kLine{0.2, 0.13, 0.08, 1};
const TRgba kBars{0.55, 0.36, 0.18, 1};
const TRgba kIron{0.55, 0.58, 0.64, 1};
const TRgba kGold{0.98, 0.78, 0.22, 1};

// 0..1 over the run: a ping-pong run shows the whole cycle forwards and back, so half a wave is enough.
double Phase(const TRecipeFrame& f) { return f.Count > 1 ? static_cast<double>(f.Index) / (f.Count - 1) : 0.0; }

// Paints from back to front around the centre (cx, cy): shadow, wings, body, tuft, eyes and beak.
// Nearly every measure is a multiple of r, so one radius scales the whole bird; the line widths
// stay fixed.
void Nestling(cairo_t* cr, double cx, double cy, double r, double wing, double eyesOpen, double mouth) {
  SoftShadow(cr, [&](cairo_t* c) { EllipsePath(c, cx, cy + r * 0.95, r * 0.8, r * 0.18); }, 0, 0, 4,
             TRgba{0, 0, 0, 0.25});
  // Wings behind the body, raised by `wing`.
  for (int side : {-1, 1}) {
    cairo_save(cr);
    cairo_translate(cr, cx + side * r * 0.8, cy);
    // The turn runs from 0.3 radians at rest to 1.4 with `wing` at 1. Multiplying by side mirrors
    // it, so both wings swing outwards from their own shoulder.
    cairo_rotate(cr, side * (0.3 + wing * 1.1));
    EllipsePath(cr, 0, -r * 0.15, r * 0.28, r * 0.5);
    CartoonFill(cr, Shade(kFluff, -0.15), -r * 0.7, r * 0.4, 2.5);
    cairo_restore(cr);
  }
  EllipsePath(cr, cx, cy, r, r * 0.95);
  CartoonFill(cr, kFluff, cy - r, cy + r, 3);
  // A tuft of fluff on top.
  for (int i = -1; i <= 1; ++i) {
    cairo_move_to(cr, cx + i * r * 0.15, cy - r * 0.9);
    cairo_curve_to(cr, cx + i * r * 0.3, cy - r * 1.3, cx + i * r * 0.1, cy - r * 1.25, cx + i * r * 0.25, cy - r * 1.35);
    Outline(cr, Shade(kFluff, -0.5), 2.5);
  }
  Gloss(cr, cx - r * 0.35, cy - r * 0.45, r * 0.3, r * 0.18, 0.5);
  for (int side : {-1, 1}) {
    const double ex = cx + side * r * 0.35;
    const double ey = cy - r * 0.15;
    // eyesOpen works as a switch, not as a degree: above 0.5 a full eye is painted, otherwise a
    // single curved line.
    if (eyesOpen > 0.5) {
      EllipsePath(cr, ex, ey, r * 0.16, r * 0.2);
      SetColour(cr, TRgba{1, 1, 1, 1});
      cairo_fill_preserve(cr);
      Outline(cr, kLine, 2);
      EllipsePath(cr, ex + side * r * 0.03, ey + r * 0.03, r * 0.08, r * 0.1);
      SetColour(cr, kLine);
      cairo_fill(cr);
    } else {
      cairo_move_to(cr, ex - r * 0.15, ey);
      cairo_curve_to(cr, ex - r * 0.05, ey + r * 0.1, ex + r * 0.05, ey + r * 0.1, ex + r * 0.15, ey);
      Outline(cr, kLine, 2.5);
    }
  }
  // The beak, open by `mouth` (a chirp).
  const double by = cy + r * 0.15;
  cairo_move_to(cr, cx - r * 0.2, by);
  cairo_line_to(cr, cx + r * 0.2, by);
  cairo_line_to(cr, cx, by - r * 0.05 - r * 0.12);
  cairo_close_path(cr);
  CartoonFill(cr, kBeak, by - r * 0.2, by, 2);
  cairo_move_to(cr, cx - r * 0.17, by + 2);
  cairo_line_to(cr, cx + r * 0.17, by + 2);
  // The lower beak never closes to nothing: its tip hangs 0.08 r below the base at `mouth` 0 and
  // 0.26 r at `mouth` 1.
  cairo_line_to(cr, cx, by + 2 + r * (0.08 + mouth * 0.18));
  cairo_close_path(cr);
  CartoonFill(cr, Shade(kBeak, -0.2), by, by + r * 0.3, 2);
}

// The cage: a round base, bars and a domed top; `open` 0..1 swings the door (the front bars) aside.
void Cage(cairo_t* cr, double w, double h, double open, bool withBack) {
  const double cx = w / 2;
  const double left = w * 0.1;
  const double right = w * 0.9;
  const double top = h * 0.18;
  const double bottom = h * 0.88;
  if (withBack) {
    EllipsePath(cr, cx, bottom, (right - left) / 2, h * 0.07);
    CartoonFill(cr, kBars, bottom - h * 0.07, bottom + h * 0.07, 2.5);
  }
  const int bars = 7;
  for (int i = 0; i < bars; ++i) {
    const double t = static_cast<double>(i) / (bars - 1);
    const double x = left + (right - left) * t;
    const bool door = i >= 2 && i <= 4;
    cairo_save(cr);
    if (door && open > 0) {
      cairo_translate(cr, left, 0);
      // Squeezes the three door bars towards the left edge, which the two translations keep in
      // place. Fully open the factor is 0.15, so the middle bar moves from 0.5 w to 0.1 w + 0.4 w
      // * 0.15 = 0.16 w.
      cairo_scale(cr, 1.0 - open * 0.85, 1.0);
      cairo_translate(cr, -left, 0);
    }
    const double bulge = std::sin(t * 3.14159) * h * 0.08;
    cairo_move_to(cr, x, bottom);
    // The bars lean together into the dome: each ends at 30 percent of its distance from the
    // centre, so the leftmost one goes from 0.1 w at the foot to 0.38 w at the top.
    cairo_curve_to(cr, x, top + h * 0.1 - bulge, x, top, cx + (x - cx) * 0.3, top - bulge * 0.5);
    Outline(cr, Shade(kBars, -0.1), 4.5);
    cairo_restore(cr);
  }
  cairo_move_to(cr, left, top + h * 0.12);
  cairo_curve_to(cr, left, top - h * 0.12, right, top - h * 0.12, right, top + h * 0.12);
  Outline(cr, Shade(kBars, -0.25), 5);
  EllipsePath(cr, cx, top - h * 0.08, w * 0.05, h * 0.04);
  CartoonFill(cr, kGold, top - h * 0.12, top - h * 0.04, 2);
}

// The cage goes first, then the nestling, then three more bars, so that the bird stands inside. It
// blinks on frames 10, 21, 32 and so on, and the sine opens the beak during the first half of the
// run, while max keeps it shut in the second.
void DrawCaged(cairo_t* cr, const TRecipeFrame& f, const TRecipeParams&) {
  const double p = Phase(f);
  Cage(cr, f.Width, f.Height, 0, true);
  Nestling(cr, f.Width / 2, f.Height * 0.62 - p * 3, f.Width * 0.24, 0.1 + p * 0.25, f.Index % 11 == 10 ? 0 : 1,
           std::max(0.0, std::sin(p * 6.283)));
  // Front bars over the nestling.
  for (double t : {0.25, 0.5, 0.75}) {
    const double x = f.Width * (0.1 + 0.8 * t);
    cairo_move_to(cr, x, f.Height * 0.88);
    cairo_line_to(cr, x, f.Height * 0.25);
    Outline(cr, Shade(kBars, -0.1), 4.5);
  }
}

// Paints the bird without a cage. At progress 0 it sits where the first frame of DrawCaged has it,
// with the same size, then rises 12 units while the wings and beak open.
void DrawOpening(cairo_t* cr, const TRecipeFrame& f, const TRecipeParams&) {
  const double p = Phase(f);
  Nestling(cr, f.Width / 2, f.Height * 0.62 - p * 12, f.Width * 0.24, 0.2 + p * 0.8, 1, p);
}

void DrawCageOpened(cairo_t* cr, const TRecipeFrame& f, const TRecipeParams&) { Cage(cr, f.Width, f.Height, 1, true); }

// A hanging chain with a padlock; `chain` 1..3 varies its sag so that stacked chains read apart.
void Chain(cairo_t* cr, double w, double h, int chain, double open) {
  const double sag = 8.0 + chain * 4.0;
  const int links = 7;
  const double drop = open * h * 0.6;
  for (int i = 0; i < links; ++i) {
    // The half step centres the links in seven equal slots. The middle one has t = 0.5 exactly, so
    // when the chain opens it goes right with the last three, and the first three go left.
    const double t = (i + 0.5) / links;
    const double x = w * (0.05 + 0.9 * t);
    double y = h * 0.35 + std::sin(t * 3.14159) * sag;
    // Opening: the chain breaks in the middle and both halves fall away.
    if (open > 0) y += drop * std::abs(t - 0.5) * 2 + drop * 0.3;
    cairo_save(cr);
    cairo_translate(cr, x + (t < 0.5 ? -1 : 1) * open * w * 0.15, y);
    cairo_rotate(cr, i % 2 == 0 ? 0.2 : 1.6);
    EllipsePath(cr, 0, 0, w * 0.065, h * 0.085);
    Outline(cr, Shade(kIron, -0.5), 6);
    EllipsePath(cr, 0, 0, w * 0.065, h * 0.085);
    Outline(cr, kIron, 3);
    cairo_restore(cr);
  }
  const double lx = w / 2;
  const double ly = h * 0.55 + sag + drop;
  cairo_save(cr);
  cairo_translate(cr, lx, ly);
  cairo_rotate(cr, open * 0.8);
  cairo_arc(cr, 0, -h * 0.1, w * 0.07, 3.14159, 0);
  // The shackle's arc is already in the path, and cairo keeps path points where they were when
  // added. This shift therefore moves just the lock body and keyhole drawn next, which opens a gap
  // below the shackle.
  if (open > 0.2) cairo_translate(cr, 0, h * 0.05);
  Outline(cr, Shade(kIron, -0.3), 5);
  RoundedRectPath(cr, -w * 0.11, -h * 0.1, w * 0.22, h * 0.22, 5);
  CartoonFill(cr, kGold, -h * 0.1, h * 0.12, 2.5);
  EllipsePath(cr, 0, 0, w * 0.02, h * 0.03);
  SetColour(cr, kLine);
  cairo_fill(cr);
  cairo_restore(cr);
}

void DrawChain(cairo_t* cr, const TRecipeFrame& f, const TRecipeParams& params) {
  Chain(cr, f.Width, f.Height, static_cast<int>(params.Number("chain", 1)), 0);
}

void DrawChainOpen(cairo_t* cr, const TRecipeFrame& f, const TRecipeParams& params) {
  const double p = Phase(f);
  // The chain is painted into a group and faded as one image, down to 0.3 on the last frame.
  // Fading each stroke by itself would let overlapping links show through one another.
  cairo_push_group(cr);
  Chain(cr, f.Width, f.Height, static_cast<int>(params.Number("chain", 1)), p);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, 1.0 - p * 0.7);
}

// The key, its bow at the upper left and its bit at the lower right, around the point (65, 68).
void DrawKey(cairo_t* cr, const TRecipeFrame& f, const TRecipeParams&) {
  const double cx = f.Width / 2;
  const double cy = f.Height * 0.52;
  SoftShadow(cr, [&](cairo_t* c) { EllipsePath(c, cx, cy + f.Height * 0.3, f.Width * 0.3, f.Height * 0.06); }, 0, 0, 4,
             TRgba{0, 0, 0, 0.3});
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, -0.6);
  RoundedRectPath(cr, -f.Width * 0.05, -f.Height * 0.06, f.Width * 0.45, f.Height * 0.12, 4);
  CartoonFill(cr, kGold, -f.Height * 0.06, f.Height * 0.06, 3);
  for (double bx : {0.26, 0.34}) {
    cairo_rectangle(cr, f.Width * bx, f.Height * 0.04, f.Width * 0.05, f.Height * 0.12);
    CartoonFill(cr, kGold, f.Height * 0.04, f.Height * 0.16, 2.5);
  }
  cairo_arc(cr, -f.Width * 0.16, 0, f.Width * 0.17, 0, 6.2832);
  // Starts the hole as its own subpath; without it cairo would join the two circles with a line.
  // The even-odd rule then leaves the inner circle empty. The hole ends at -0.08 of the width and
  // the shaft starts at -0.05, so the shaft stays out of it.
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, -f.Width * 0.16, 0, f.Width * 0.08, 6.2832, 0);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  CartoonFill(cr, kGold, -f.Height * 0.17, f.Height * 0.17, 3);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  Gloss(cr, -f.Width * 0.2, -f.Height * 0.08, f.Width * 0.06, f.Height * 0.03, 0.8);
  cairo_restore(cr);
}

TRecipeRegistration regCaged("nestling_caged", DrawCaged);
TRecipeRegistration regOpening("nestling_opening", DrawOpening);
TRecipeRegistration regCage("cage_opened", DrawCageOpened);
TRecipeRegistration regChain("nestling_chain", DrawChain);
TRecipeRegistration regChainOpen("nestling_chain_open", DrawChainOpen);
TRecipeRegistration regKey("key", DrawKey);

}  // namespace
}  // namespace orvane::tools
