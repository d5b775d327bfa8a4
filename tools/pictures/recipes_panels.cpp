// The in-level panels, the task popup and the result panel: the popup's close and "?" buttons, the
// eggs, the clock with its glass, dial and hand, the score and bottom bars, the nests and nestlings,
// and the second task's panel with its icons.
#include <algorithm>
#include <cmath>
#include <string>

#include "pictures/picture_recipes.h"

namespace orvane::tools {
namespace {

// A wooden board with a lighter inlay: the bottom bar's tile, its left end, the score plate.
void DrawPlank(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const double w = frame.Width, h = frame.Height;
  const TRgba wood = params.Colour("colour", TRgba{0.62, 0.38, 0.18, 1});
  const double r = params.Number("radius", 14);
  // Any "tile" above zero picks the bar piece, and leaving it out gives the rounded board.
  const bool tile = params.Number("tile", 0) > 0;
  if (tile) {
    // The tile runs to both side edges with no margin or rounding, so copies set side by side join
    // up. The top quarter of the frame is left undrawn.
    cairo_rectangle(cr, 0, h * 0.25, w, h * 0.75);
    FillVertical(cr, h * 0.25, h, Shade(wood, 0.15), Shade(wood, -0.2));
    cairo_set_line_width(cr, 2);
    SetColour(cr, Shade(wood, -0.45));
    // The line is 2 wide and centred 1 below the board's top, so it covers the first 2 units of
    // the board and does not spill into the empty strip above.
    cairo_move_to(cr, 0, h * 0.25 + 1);
    cairo_line_to(cr, w, h * 0.25 + 1);
    cairo_stroke(cr);
    return;
  }
  RoundedRectPath(cr, 3, 3, w - 6, h - 6, r);
  CartoonFill(cr, wood, 3, h - 3, 3);
  // The inlay's corner is 8 tighter than the board's, with a floor of 2: radius 14 gives 6, while
  // radius 6 would give -2 and is held at 2.
  RoundedRectPath(cr, 12, 12, w - 24, h - 24, std::max(r - 8, 2.0));
  // At alpha 0.35 the wood still shows through, so the inlay follows whatever board colour was
  // passed.
  SetColour(cr, TRgba{1, 0.95, 0.82, 0.35});
  cairo_fill(cr);
}

// An egg, plain white, gold, or marked with a tick or a cross.
void DrawEgg(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const double w = frame.Width, h = frame.Height;
  const TRgba shell = params.Colour("colour", TRgba{0.97, 0.95, 0.9, 1});
  const std::string mark = params.Text("mark");
  // The egg sits slightly low: it spans 0.12 to 0.96 of the height and 0.14 to 0.86 of the width.
  // The marks below are placed in fractions of rx and ry, so they scale with it.
  const double cx = w / 2, cy = h * 0.54, rx = w * 0.36, ry = h * 0.42;
  // The shadow goes first so that the shell covers its middle. The lambda builds its path on the
  // context it is handed, not on cr.
  SoftShadow(cr, [&](cairo_t* c) { EllipsePath(c, cx, cy, rx, ry); }, 0, 2, 3, TRgba{0, 0, 0, 0.4});
  EllipsePath(cr, cx, cy, rx, ry);
  CartoonFill(cr, shell, cy - ry, cy + ry, 2.5);
  Gloss(cr, cx - rx * 0.3, cy - ry * 0.45, rx * 0.35, ry * 0.2, 0.7);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The mark's stroke is a tenth of the width but never under 2, so a 15 wide egg gets 2 instead
  // of 1.5. With an empty or unknown mark nothing is stroked and the egg stays plain.
  cairo_set_line_width(cr, std::max(w * 0.1, 2.0));
  if (mark == "tick") {
    cairo_move_to(cr, cx - rx * 0.5, cy);
    cairo_line_to(cr, cx - rx * 0.1, cy + ry * 0.35);
    cairo_line_to(cr, cx + rx * 0.55, cy - ry * 0.35);
    SetColour(cr, TRgba{0.2, 0.7, 0.15, 1});
    cairo_stroke(cr);
  } else if (mark == "cross") {
    cairo_move_to(cr, cx - rx * 0.45, cy - ry * 0.35);
    cairo_line_to(cr, cx + rx * 0.45, cy + ry * 0.35);
    cairo_move_to(cr, cx + rx * 0.45, cy - ry * 0.35);
    cairo_line_to(cr, cx - rx * 0.45, cy + ry * 0.35);
    SetColour(cr, TRgba{0.85, 0.15, 0.12, 1});
    cairo_stroke(cr);
  }
}

// A round badge with a symbol: the popup's close ("x") and help ("?") buttons and the task icons.
void DrawBadge(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const double w = frame.Width, h = frame.Height;
  const TRgba body = params.Colour("colour", TRgba{0.3, 0.6, 0.9, 1});
  const std::string symbol = params.Text("symbol", "x");
  // The smaller side sets the radius, so the badge stays round in an oblong frame: 40 by 30 gives
  // 15 - 3 = 12.
  const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 3;
  EllipsePath(cr, cx, cy, r, r);
  CartoonFill(cr, body, cy - r, cy + r, 2.5);
  // White, round caps and this width are the shared pen for the symbols below; the bird branch
  // replaces the colour and the width with its own.
  SetColour(cr, TRgba{1, 1, 1, 1});
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, r * 0.22);
  // Half the size of the symbol. The corners of the "x" lie about 0.64 r from the centre, well
  // inside the disc.
  const double s = r * 0.45;
  if (symbol == "x") {
    cairo_move_to(cr, cx - s, cy - s);
    cairo_line_to(cr, cx + s, cy + s);
    cairo_move_to(cr, cx + s, cy - s);
    cairo_line_to(cr, cx - s, cy + s);
    cairo_stroke(cr);
  } else if (symbol == "q") {
    // With y pointing down, the arc starts at the left, goes over the top and ends 54 degrees past
    // the right side. The line that follows bends back to the middle as the stem.
    cairo_arc(cr, cx, cy - s * 0.45, s * 0.6, M_PI, M_PI * 2.3);
    cairo_line_to(cr, cx, cy + s * 0.4);
    cairo_stroke(cr);
    EllipsePath(cr, cx, cy + s * 0.95, r * 0.12, r * 0.12);
    cairo_fill(cr);
  } else if (symbol == "clock") {
    cairo_arc(cr, cx, cy, s * 1.2, 0, 2 * M_PI);
    cairo_move_to(cr, cx, cy);
    // The hands show three o'clock: the long one points up, the one at 0.7 of its length points
    // right.
    cairo_line_to(cr, cx, cy - s);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + s * 0.7, cy);
    cairo_stroke(cr);
  } else if (symbol == "bird" || symbol == "chain") {
    const TRgba bird = params.Colour("bird", TRgba{1, 1, 1, 1});
    EllipsePath(cr, cx, cy + s * 0.1, s * 1.1, s * 0.95);
    SetColour(cr, bird);
    // The path is kept so that the same ellipse can take the thin dark outline after the fill.
    cairo_fill_preserve(cr);
    SetColour(cr, TRgba{0, 0, 0, 0.6});
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    EllipsePath(cr, cx + s * 0.35, cy - s * 0.15, s * 0.18, s * 0.18);
    SetColour(cr, TRgba{0, 0, 0, 1});
    cairo_fill(cr);
    if (symbol == "chain") {
      SetColour(cr, TRgba{1, 1, 1, 1});
      cairo_set_line_width(cr, r * 0.12);
      // Two links at the bird's lower left, 0.6 s apart with radii of 0.35 s, so they overlap by
      // 0.1 s. Each is stroked before the next arc is added, because cairo_arc would otherwise
      // draw a line from the first ring to the second.
      cairo_arc(cr, cx - s * 0.9, cy + s * 1.0, s * 0.35, 0, 2 * M_PI);
      cairo_stroke(cr);
      cairo_arc(cr, cx - s * 0.3, cy + s * 1.0, s * 0.35, 0, 2 * M_PI);
      cairo_stroke(cr);
    }
  } else {
    // A short word-like mark per icon: bars for moves, a brick for walls, a star for score and so on.
    const int32_t bars = static_cast<int32_t>(params.Number("bars", 3));
    // Any symbol not matched above ends up here. A count of zero or less skips the loop and leaves
    // a bare disc.
    for (int32_t i = 0; i < bars; ++i) {
      // Spreads the bars from cx - s to cx + s; three bars land at -s, 0 and +s. The max avoids
      // dividing by zero for a single bar, which then stands at the left end.
      const double x = cx - s + (2 * s) * i / std::max(bars - 1, 1);
      cairo_move_to(cr, x, cy + s);
      // Bars rise to the right: with three of them the heights are 0.8, 1.0 and 1.2 s. The factor
      // 0.6 makes the division floating point, so the steps are not cut to whole numbers.
      cairo_line_to(cr, x, cy + s - s * (0.8 + 0.6 * i / std::max(bars, 1)));
    }
    cairo_stroke(cr);
  }
}

// The clock: a round case with a dial; "closed" adds a lid over the dial.
void DrawClock(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const double w = frame.Width, h = frame.Height;
  const std::string part = params.Text("part", "case");
  // Fixed pixels, not fractions of the frame: the case has radius 62 and covers x 6 to 130 and y
  // 15 to 139, so a smaller frame cuts it off. The numbers and the glass below have fixed centres
  // of their own, to suit their own pictures.
  const double cx = 68, cy = 77, r = 46;
  if (part == "case" || part == "closed") {
    EllipsePath(cr, cx, cy, r + 16, r + 16);
    CartoonFill(cr, TRgba{0.75, 0.5, 0.2, 1}, cy - r - 16, cy + r + 16, 3);
    EllipsePath(cr, cx, cy, r + 2, r + 2);
    // The closed clock is the same disc in dark wood instead of cream; no separate lid shape is
    // drawn.
    SetColour(cr, part == "closed" ? TRgba{0.55, 0.33, 0.12, 1} : TRgba{0.98, 0.96, 0.88, 1});
    cairo_fill(cr);
    // The knob ends at y 18 while the case starts at y 15, so the two overlap without a gap.
    RoundedRectPath(cr, cx - 14, 2, 28, 16, 5);
    CartoonFill(cr, TRgba{0.75, 0.5, 0.2, 1}, 2, 18, 2);
    (void)w;
    (void)h;
  } else if (part == "numbers") {
    cairo_set_line_width(cr, 3);
    SetColour(cr, TRgba{0.3, 0.2, 0.1, 1});
    for (int32_t i = 0; i < 12; ++i) {
      // Twelve ticks 30 degrees apart, from radius 36 to 42. The first is at three o'clock, from
      // (90, 52) to (96, 52).
      const double a = i * M_PI / 6;
      cairo_move_to(cr, 54 + std::cos(a) * 36, 52 + std::sin(a) * 36);
      cairo_line_to(cr, 54 + std::cos(a) * 42, 52 + std::sin(a) * 42);
    }
    cairo_stroke(cr);
  } else if (part == "glass") {
    EllipsePath(cr, 59, 58, 48, 48);
    SetColour(cr, TRgba{1, 1, 1, 0.12});
    cairo_fill(cr);
    Gloss(cr, 44, 36, 22, 10, 0.8);
  } else if (part == "arrow") {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 4);
    SetColour(cr, TRgba{0.6, 0.1, 0.1, 1});
    // The hand points straight up from the frame's centre and the hub sits on that centre, so
    // turning the picture about its middle keeps the pivot in place.
    cairo_move_to(cr, frame.Width / 2, frame.Height / 2);
    cairo_line_to(cr, frame.Width / 2, 4);
    cairo_stroke(cr);
    EllipsePath(cr, frame.Width / 2, frame.Height / 2, 5, 5);
    cairo_fill(cr);
  }
}

// A straw nest, and a nestling bobbing in it or flapping (frame by frame).
void DrawNest(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const double w = frame.Width, h = frame.Height;
  const std::string what = params.Text("what", "nest");
  // Dividing by Count, not Count - 1, keeps the last frame from repeating the first: four frames
  // give 0, 0.25, 0.5 and 0.75, which loops evenly. A single frame stays at 0.
  const double phase = frame.Count > 1 ? static_cast<double>(frame.Index) / frame.Count : 0.0;
  if (what == "nest") {
    EllipsePath(cr, w / 2, h * 0.62, w * 0.46, h * 0.3);
    CartoonFill(cr, TRgba{0.7, 0.5, 0.25, 1}, h * 0.32, h * 0.92, 2.5);
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, TRgba{0.45, 0.3, 0.12, 1});
    for (int32_t i = 0; i < 6; ++i) {
      cairo_move_to(cr, w * (0.1 + 0.13 * i), h * 0.55);
      cairo_curve_to(cr, w * (0.2 + 0.13 * i), h * 0.75, w * (0.25 + 0.13 * i), h * 0.6, w * (0.3 + 0.13 * i), h * 0.8);
    }
    cairo_stroke(cr);
    return;
  }
  const double bob = std::sin(phase * 2 * M_PI) * h * 0.05;
  const double cx = w / 2, cy = h * 0.55 + bob;
  if (what == "fly") {
    // Flap and bob share one sine with opposite effect: at phase 0.25 the body is 0.05 h lower
    // while the wing curves are pulled upwards, and at 0.75 it is the reverse.
    const double flap = std::sin(phase * 2 * M_PI) * h * 0.25;
    // The wings are painted before the body so that it hides where they meet.
    for (int side : {-1, 1}) {
      cairo_move_to(cr, cx, cy);
      cairo_curve_to(cr, cx + side * w * 0.25, cy - flap, cx + side * w * 0.45, cy - flap, cx + side * w * 0.48, cy);
      cairo_close_path(cr);
      SetColour(cr, TRgba{0.98, 0.85, 0.3, 1});
      cairo_fill(cr);
    }
  }
  EllipsePath(cr, cx, cy, w * 0.26, h * 0.26);
  CartoonFill(cr, TRgba{1, 0.88, 0.35, 1}, cy - h * 0.26, cy + h * 0.26, 2);
  // Both radii come from the width, so the eye stays round in a frame that is not square.
  EllipsePath(cr, cx + w * 0.08, cy - h * 0.06, w * 0.04, w * 0.04);
  SetColour(cr, TRgba{0, 0, 0, 1});
  cairo_fill(cr);
  // The beak is left open at its last point, since cairo_fill closes the triangle itself.
  cairo_move_to(cr, cx + w * 0.2, cy);
  cairo_line_to(cr, cx + w * 0.32, cy + h * 0.04);
  cairo_line_to(cr, cx + w * 0.2, cy + h * 0.08);
  SetColour(cr, TRgba{1, 0.5, 0.1, 1});
  cairo_fill(cr);
}

// Constructing these globals ties each recipe name to its function. The functions are local to
// this file and not called elsewhere in it, so changing a name here changes how the recipe has to
// be asked for.
TRecipeRegistration regPlank("hud_plank", DrawPlank);
TRecipeRegistration regEgg("hud_egg", DrawEgg);
TRecipeRegistration regBadge("hud_badge", DrawBadge);
TRecipeRegistration regClock("hud_clock", DrawClock);
TRecipeRegistration regNest("hud_nest", DrawNest);

}  // namespace
}  // namespace orvane::tools
