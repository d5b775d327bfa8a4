// The twelve locations' scenery in the 1920 x 1080 design space: one background per "scene" (meadow,
// forest, lake, autumn, snow, night, town, farm, beach, mountains, garden, castle), drawn so that the
// board's area (about x 460..1460, y 70..1010) stays calm and the scenery lives around it; and the small
// background objects the location documents animate (a cloud strip, a glint, a wagon, hay bales).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "pictures/picture_recipes.h"

namespace orvane::tools {
namespace {

// The design space that the absolute coordinates below are written in. DrawBackground and
// DrawWagon scale the frame to it before they draw, so a picture of another size needs no change
// to the numbers. DrawCloudStrip, DrawGlow and DrawHayBale do not scale and work in the frame's
// own pixels.
constexpr double kW = 1920, kH = 1080;

TRgba C(double r, double g, double b, double a = 1) { return TRgba{r, g, b, a}; }

// Covers the whole picture, which is why each scene calls it first: anything drawn earlier would
// be lost. The gradient is spread over the top 70% only, down to y 756, since the ground hides
// most of what lies lower.
void Sky(cairo_t* cr, const TRgba& top, const TRgba& bottom) {
  cairo_rectangle(cr, 0, 0, kW, kH);
  FillVertical(cr, 0, kH * 0.7, top, bottom);
  // FillVertical leaves its path in place, so it has to be dropped here or the next shape would be
  // added to the full-screen rectangle.
  cairo_new_path(cr);
}

// The halo is four faint discs drawn from the largest inward, at 2.4, 2.05, 1.7 and 1.35 times r.
// Their 0.08 alphas pile up towards the middle, reaching about 0.28 next to the disc, which gives
// a stepped glow without a gradient. The night scene uses the same method with a pale colour for
// its moon.
void Sun(cairo_t* cr, double x, double y, double r, const TRgba& colour) {
  for (int i = 4; i >= 1; --i) {
    EllipsePath(cr, x, y, r * (1 + i * 0.35), r * (1 + i * 0.35));
    SetColour(cr, TRgba{colour.r, colour.g, colour.b, 0.08});
    cairo_fill(cr);
  }
  EllipsePath(cr, x, y, r, r);
  CartoonFill(cr, colour, y - r, y + r, 0);
  cairo_new_path(cr);
}

// A rolling silhouette from y = base, filled down to the bottom.
void Hills(cairo_t* cr, double base, double amplitude, double waves, double phase, const TRgba& colour) {
  cairo_move_to(cr, 0, kH);
  // 1920 divides evenly by 16, so the last sample falls exactly on the right edge and the
  // silhouette closes without a notch. Keep that true if the step changes.
  for (double x = 0; x <= kW; x += 16) {
    // The weights 0.6 and 0.4 add up to 1, so the crest stays within base plus or minus amplitude,
    // and the gradient below can start at base - amplitude. `waves` counts half periods of the
    // main wave: 2 gives one full swell across the picture. The second wave's factor of 2.3 keeps
    // the outline from looking regular.
    cairo_line_to(cr, x, base - amplitude * (0.6 * std::sin(x / kW * waves * M_PI + phase) +
                                             0.4 * std::sin(x / kW * waves * 2.3 * M_PI + phase * 1.7)));
  }
  cairo_line_to(cr, kW, kH);
  cairo_close_path(cr);
  // The fill runs to the bottom edge and covers what was there, so scenes must draw their hills
  // from far to near, and put trees on a hill only after it.
  FillVertical(cr, base - amplitude, kH, Shade(colour, 0.12), Shade(colour, -0.2));
  cairo_new_path(cr);
}

// The summits are fixed in design coordinates and drawn left to right, each overlapping the one
// before. `base` has to be below the lowest summit, at y 420, because the snow cap divides by the
// height of the peak.
void Mountains(cairo_t* cr, double base, const TRgba& rock, bool snow) {
  const double peaks[][3] = {{120, 380, 260}, {420, 300, 300}, {760, 420, 240}, {1150, 280, 320},
                             {1500, 360, 260}, {1820, 320, 280}};
  for (const auto& p : peaks) {
    const double x = p[0], top = p[1], half = p[2];
    cairo_move_to(cr, x - half, base);
    cairo_line_to(cr, x, top);
    cairo_line_to(cr, x + half, base);
    cairo_close_path(cr);
    CartoonFill(cr, rock, top, base, 4);
    if (snow) {
      // The cap takes the top 28% of the peak, and its outer corners are placed on the slopes by
      // similar triangles. For the peak at x 420 with base 640 the height is 340, so s is 95.2 and
      // the corners lie 84 to either side of the summit. The three inner points make the ragged
      // lower edge.
      const double s = (base - top) * 0.28;
      cairo_move_to(cr, x - half * s / (base - top), top + s);
      cairo_line_to(cr, x, top);
      cairo_line_to(cr, x + half * s / (base - top), top + s);
      cairo_line_to(cr, x + half * s / (base - top) * 0.4, top + s * 0.8);
      cairo_line_to(cr, x, top + s * 1.1);
      cairo_line_to(cr, x - half * s / (base - top) * 0.5, top + s * 0.85);
      cairo_close_path(cr);
      SetColour(cr, C(0.97, 0.98, 1));
      cairo_fill(cr);
    }
  }
}

// (x, y) is the foot of the trunk and `s` scales the shape, though not the outline widths. The
// crown is three ellipses with the middle one raised by 40 * s, so the tree stands about 196 * s
// tall.
void RoundTree(cairo_t* cr, double x, double y, double s, const TRgba& leaves) {
  cairo_rectangle(cr, x - 10 * s, y - 70 * s, 20 * s, 70 * s);
  CartoonFill(cr, C(0.5, 0.33, 0.2), y - 70 * s, y, 3);
  for (int i = 0; i < 3; ++i) {
    const double dx = (i - 1) * 34 * s, dy = (i == 1 ? -40 : 0) * s;
    EllipsePath(cr, x + dx, y - 110 * s + dy, 52 * s, 46 * s);
    // All three ellipses share one gradient span instead of each using its own, so the crown is
    // shaded as a single mass.
    CartoonFill(cr, leaves, y - 160 * s, y - 60 * s, 3.5);
  }
  Gloss(cr, x - 30 * s, y - 160 * s, 26 * s, 12 * s, 0.4);
}

void Pine(cairo_t* cr, double x, double y, double s, const TRgba& needles, bool snowy) {
  cairo_rectangle(cr, x - 8 * s, y - 30 * s, 16 * s, 30 * s);
  CartoonFill(cr, C(0.45, 0.3, 0.2), y - 30 * s, y, 3);
  for (int i = 0; i < 3; ++i) {
    // Tiers are drawn from the bottom up, each 55 * s higher and 16 * s narrower per side than the
    // last. As a tier is 80 * s tall, it overlaps the one below by 25 * s and no gap shows between
    // them.
    const double top = y - (90 + i * 55) * s, wide = (70 - i * 16) * s;
    cairo_move_to(cr, x - wide, top + 80 * s);
    cairo_line_to(cr, x, top);
    cairo_line_to(cr, x + wide, top + 80 * s);
    cairo_close_path(cr);
    CartoonFill(cr, needles, top, top + 80 * s, 3.5);
    if (snowy) {
      // 28 / 80 equals 0.35, the same share as the width, so the snow's lower corners lie exactly
      // on the sides of the tier. Change both numbers together.
      cairo_move_to(cr, x - wide * 0.35, top + 28 * s);
      cairo_line_to(cr, x, top);
      cairo_line_to(cr, x + wide * 0.35, top + 28 * s);
      cairo_close_path(cr);
      SetColour(cr, C(0.97, 0.98, 1));
      cairo_fill(cr);
    }
  }
}

// (x, y) is the lower left corner of the wall, and the house grows upwards from it. The roof adds
// 0.55 * w above `h` and hangs over by 12% of `w` on each side, so allow for both when placing
// one.
void House(cairo_t* cr, double x, double y, double w, double h, const TRgba& wall, const TRgba& roof, bool lit) {
  cairo_rectangle(cr, x, y - h, w, h);
  CartoonFill(cr, wall, y - h, y, 3.5);
  cairo_move_to(cr, x - w * 0.12, y - h);
  cairo_line_to(cr, x + w / 2, y - h - w * 0.55);
  cairo_line_to(cr, x + w * 1.12, y - h);
  cairo_close_path(cr);
  CartoonFill(cr, roof, y - h - w * 0.55, y - h, 3.5);
  // The chimney is drawn over the roof and its foot is set below the slope line, so it seems to
  // rise out of the tiles. Its top stays a little lower than the ridge.
  cairo_rectangle(cr, x + w * 0.62, y - h - w * 0.5, w * 0.14, w * 0.3);
  CartoonFill(cr, Shade(wall, -0.3), y - h - w * 0.5, y - h - w * 0.2, 3);
  for (int i = 0; i < 2; ++i) {
    RoundedRectPath(cr, x + w * (0.15 + i * 0.45), y - h * 0.75, w * 0.25, h * 0.3, 4);
    CartoonFill(cr, lit ? C(1, 0.85, 0.4) : C(0.55, 0.75, 0.9), y - h * 0.75, y - h * 0.45, 3);
  }
}

void Tower(cairo_t* cr, double x, double y, double w, double h, const TRgba& stone, const TRgba& roof) {
  cairo_rectangle(cr, x, y - h, w, h);
  CartoonFill(cr, stone, y - h, y, 4);
  for (int i = 0; i < 4; ++i) {
    // Four teeth of w / 7 with starts w / 3.5 apart leave gaps as wide as the teeth, and the last
    // one ends flush with the wall: 3 / 3.5 + 1 / 7 = 1. The roof then rests on top of them.
    cairo_rectangle(cr, x + i * w / 3.5, y - h - 22, w / 7, 22);
    CartoonFill(cr, stone, y - h - 22, y - h, 3);
  }
  cairo_move_to(cr, x - 12, y - h - 22);
  cairo_line_to(cr, x + w / 2, y - h - 22 - w * 0.9);
  cairo_line_to(cr, x + w + 12, y - h - 22);
  cairo_close_path(cr);
  CartoonFill(cr, roof, y - h - 22 - w * 0.9, y - h - 22, 4);
  RoundedRectPath(cr, x + w * 0.35, y - h * 0.7, w * 0.3, h * 0.18, w * 0.15);
  CartoonFill(cr, C(0.2, 0.18, 0.25), y - h * 0.7, y - h * 0.52, 3);
}

void Flowers(cairo_t* cr, double x0, double x1, double y0, double y1, int count, int seed) {
  const TRgba colours[] = {C(1, 0.4, 0.5), C(1, 0.9, 0.3), C(0.7, 0.5, 1), C(1, 1, 1)};
  for (int i = 0; i < count; ++i) {
    // A hash made from a sine stands in for a random generator, so the same seed gives the same
    // flowers on every run. fmod keeps the sign of its argument, hence the fabs below to bring the
    // result into 0..1. The ranges bound the flower centres; petals reach 11 further out.
    const double u = std::fmod(std::sin(i * 12.9898 + seed) * 43758.5453, 1.0);
    const double v = std::fmod(std::sin(i * 78.233 + seed) * 12345.678, 1.0);
    const double x = x0 + std::fabs(u) * (x1 - x0), y = y0 + std::fabs(v) * (y1 - y0);
    for (int p = 0; p < 5; ++p) {
      // 1.256 is close to a fifth of a full turn in radians, so the five petals are evenly spaced
      // around the centre, which is drawn last to cover where they meet.
      EllipsePath(cr, x + std::cos(p * 1.256) * 6, y + std::sin(p * 1.256) * 6, 5, 5);
      SetColour(cr, colours[i % 4]);
      cairo_fill(cr);
    }
    EllipsePath(cr, x, y, 3.5, 3.5);
    SetColour(cr, C(1, 0.75, 0.2));
    cairo_fill(cr);
  }
}

void Water(cairo_t* cr, double y0, double y1, const TRgba& top, const TRgba& bottom) {
  cairo_rectangle(cr, 0, y0, kW, y1 - y0);
  FillVertical(cr, y0, y1, top, bottom);
  cairo_new_path(cr);
  for (int row = 0; row < 14; ++row) {
    const double y = y0 + 20 + row * (y1 - y0 - 40) / 14;
    // The start shifts by 137 a row, wrapped at the 240 spacing: 0, 137, 34, 171 and so on.
    // Without it the ripples would line up in columns.
    for (double x = std::fmod(row * 137.0, 240.0); x < kW; x += 240) {
      cairo_move_to(cr, x, y);
      cairo_curve_to(cr, x + 15, y - 7, x + 30, y - 7, x + 45, y);
      Outline(cr, C(1, 1, 1, 0.35), 3);
    }
  }
}

// Where the board lies on the background (its location's cell pitch decides it); the manifest gives it
// per picture, the default fits the narrow boards.
struct TBoardArea {
  double Left = 440, Top = 55, Right = 1480, Bottom = 1030;
};
// Shared by the whole file: DrawBackground sets it anew for each picture and BoardBacking reads
// it. Backgrounds must therefore be drawn one at a time.
TBoardArea BoardArea;

// The area under the board: a soft panel of the ground's colour so that tiles and birds read clearly.
void BoardBacking(cairo_t* cr, const TRgba& colour, double alpha) {
  const TBoardArea& a = BoardArea;
  RoundedRectPath(cr, a.Left, a.Top, a.Right - a.Left, a.Bottom - a.Top, 60);
  // The alpha of `colour` is ignored in favour of the argument. The panel tints what is already on
  // the picture, so scenery meant to be muted under the board has to be drawn before this call.
  SetColour(cr, TRgba{colour.r, colour.g, colour.b, alpha});
  cairo_fill(cr);
}

void Stars(cairo_t* cr, int count) {
  for (int i = 0; i < count; ++i) {
    const double x = std::fabs(std::fmod(std::sin(i * 91.7) * 9173.1, 1.0)) * kW;
    // Stars stay in the top 55% of the picture, down to y 594. That reaches below the night hills'
    // crest, so the hills have to be drawn after them.
    const double y = std::fabs(std::fmod(std::sin(i * 17.3) * 3121.7, 1.0)) * kH * 0.55;
    EllipsePath(cr, x, y, 1.5 + (i % 3), 1.5 + (i % 3));
    SetColour(cr, C(1, 1, 0.9, 0.6 + 0.1 * (i % 4)));
    cairo_fill(cr);
  }
}

void Fence(cairo_t* cr, double x0, double x1, double y) {
  for (double x = x0; x <= x1; x += 46) {
    RoundedRectPath(cr, x, y - 70, 18, 76, 6);
    CartoonFill(cr, C(0.85, 0.7, 0.5), y - 70, y + 6, 3);
  }
  for (const double rail : {y - 50, y - 22}) {
    // The rails are drawn after the posts so they pass in front. They start 6 before x0 and end 24
    // past x1, enough to cover the 18 wide post that may stand at x1 itself.
    cairo_rectangle(cr, x0 - 6, rail, x1 - x0 + 30, 10);
    CartoonFill(cr, C(0.78, 0.62, 0.42), rail, rail + 10, 3);
  }
}

void Palm(cairo_t* cr, double x, double y, double s) {
  cairo_move_to(cr, x - 10 * s, y);
  cairo_curve_to(cr, x - 5 * s, y - 120 * s, x + 30 * s, y - 220 * s, x + 40 * s, y - 260 * s);
  cairo_line_to(cr, x + 58 * s, y - 258 * s);
  cairo_curve_to(cr, x + 48 * s, y - 210 * s, x + 18 * s, y - 120 * s, x + 12 * s, y);
  cairo_close_path(cr);
  CartoonFill(cr, C(0.7, 0.5, 0.3), y - 260 * s, y, 3.5);
  for (int i = 0; i < 5; ++i) {
    // The angles fan out around straight up in steps of 0.65 radians. Each frond's tip is then
    // lowered by 70 * s, which makes it droop: the outermost ones end about 40 * s below the
    // crown, while the middle one stays 40 * s above it.
    const double a = -M_PI / 2 + (i - 2) * 0.65;
    const double tx = x + 48 * s, ty = y - 262 * s;
    cairo_move_to(cr, tx, ty);
    cairo_curve_to(cr, tx + std::cos(a - 0.3) * 80 * s, ty + std::sin(a - 0.3) * 80 * s,
                   tx + std::cos(a) * 140 * s, ty + std::sin(a) * 100 * s + 40 * s, tx + std::cos(a) * 150 * s,
                   ty + std::sin(a) * 110 * s + 70 * s);
    cairo_curve_to(cr, tx + std::cos(a) * 100 * s, ty + std::sin(a) * 70 * s + 20 * s,
                   tx + std::cos(a + 0.3) * 60 * s, ty + std::sin(a + 0.3) * 60 * s, tx, ty);
    CartoonFill(cr, C(0.3, 0.7, 0.3), ty - 120 * s, ty + 80 * s, 3);
  }
}

void DrawBackground(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  // There is no save and restore here, so the design-space scale is still in force on the context
  // when this returns.
  cairo_scale(cr, frame.Width / kW, frame.Height / kH);
  const std::string scene = params.Text("scene", "meadow");
  const TBoardArea narrow;
  // Must be set before a scene reaches BoardBacking. Each side falls back separately, so a picture
  // may give only the sides that differ from the narrow board.
  BoardArea = TBoardArea{params.Number("board_left", narrow.Left), params.Number("board_top", narrow.Top),
                         params.Number("board_right", narrow.Right), params.Number("board_bottom", narrow.Bottom)};
  if (scene == "meadow") {
    Sky(cr, C(0.45, 0.72, 0.98), C(0.85, 0.95, 1));
    Sun(cr, 1700, 150, 80, C(1, 0.9, 0.4));
    Hills(cr, 420, 60, 2, 0.4, C(0.55, 0.8, 0.4));
    Hills(cr, 560, 50, 3, 1.3, C(0.42, 0.72, 0.3));
    RoundTree(cr, 180, 760, 1.3, C(0.35, 0.7, 0.3));
    RoundTree(cr, 1730, 820, 1.5, C(0.32, 0.66, 0.28));
    Flowers(cr, 20, 420, 850, 1060, 40, 1);
    Flowers(cr, 1500, 1900, 880, 1060, 40, 2);
    BoardBacking(cr, C(0.25, 0.5, 0.2), 0.35);
  } else if (scene == "forest") {
    Sky(cr, C(0.4, 0.65, 0.7), C(0.78, 0.9, 0.85));
    Hills(cr, 380, 70, 3, 0.2, C(0.25, 0.5, 0.35));
    for (const double x : {70.0, 250.0, 400.0, 1540.0, 1690.0, 1860.0}) Pine(cr, x, 540, 1.0, C(0.2, 0.45, 0.3), false);
    Hills(cr, 600, 40, 2, 2.0, C(0.3, 0.55, 0.3));
    Pine(cr, 150, 1000, 1.8, C(0.16, 0.42, 0.25), false);
    Pine(cr, 330, 1060, 1.3, C(0.2, 0.48, 0.28), false);
    Pine(cr, 1640, 1010, 1.9, C(0.16, 0.42, 0.25), false);
    Pine(cr, 1820, 1070, 1.4, C(0.2, 0.48, 0.28), false);
    BoardBacking(cr, C(0.15, 0.32, 0.18), 0.4);
  } else if (scene == "lake") {
    Sky(cr, C(0.5, 0.75, 1), C(0.9, 0.96, 1));
    Sun(cr, 260, 140, 70, C(1, 0.92, 0.5));
    Hills(cr, 330, 50, 2, 1.0, C(0.5, 0.75, 0.5));
    // The water starts at 320, inside the 280 to 380 range of the hills' crest, and so cuts them
    // off at a straight shoreline.
    Water(cr, 320, 1080, C(0.35, 0.65, 0.85), C(0.15, 0.4, 0.65));
    for (const double x : {140.0, 1790.0}) {
      for (int i = 0; i < 5; ++i) {
        // Stems start 14 apart at the bottom edge and end 22 apart at their tips, so each clump
        // spreads as it rises.
        cairo_move_to(cr, x + i * 14 - 28, 1080);
        cairo_curve_to(cr, x + i * 14 - 28, 950, x + i * 20 - 40, 900, x + i * 22 - 44, 860 + i * 10);
        Outline(cr, C(0.3, 0.55, 0.25), 8);
      }
    }
  } else if (scene == "autumn") {
    Sky(cr, C(0.98, 0.7, 0.45), C(1, 0.9, 0.7));
    Sun(cr, 1600, 220, 90, C(1, 0.7, 0.3));
    Hills(cr, 430, 60, 2, 0.9, C(0.8, 0.55, 0.3));
    Hills(cr, 580, 40, 3, 0.1, C(0.7, 0.45, 0.25));
    RoundTree(cr, 170, 800, 1.4, C(0.95, 0.45, 0.15));
    RoundTree(cr, 330, 1000, 1.0, C(0.9, 0.7, 0.2));
    RoundTree(cr, 1720, 860, 1.5, C(0.85, 0.3, 0.15));
    Flowers(cr, 1500, 1900, 950, 1070, 25, 7);
    BoardBacking(cr, C(0.45, 0.28, 0.15), 0.35);
  } else if (scene == "snow") {
    Sky(cr, C(0.7, 0.8, 0.95), C(0.95, 0.97, 1));
    Hills(cr, 420, 70, 2, 0.5, C(0.92, 0.95, 1));
    Hills(cr, 580, 40, 3, 1.8, C(0.97, 0.98, 1));
    Pine(cr, 170, 900, 1.6, C(0.2, 0.45, 0.4), true);
    Pine(cr, 1760, 940, 1.7, C(0.2, 0.45, 0.4), true);
    // Flakes use the same sine hash as the flowers and are drawn before the backing, so those
    // behind the board are dimmed with the rest of the scenery.
    for (int i = 0; i < 90; ++i) {
      EllipsePath(cr, std::fabs(std::fmod(std::sin(i * 3.7) * 7777.0, 1.0)) * kW,
                  std::fabs(std::fmod(std::sin(i * 1.3) * 5555.0, 1.0)) * kH, 4, 4);
      SetColour(cr, C(1, 1, 1, 0.85));
      cairo_fill(cr);
    }
    BoardBacking(cr, C(0.55, 0.65, 0.8), 0.35);
  } else if (scene == "night") {
    Sky(cr, C(0.05, 0.08, 0.25), C(0.2, 0.25, 0.5));
    Stars(cr, 140);
    Sun(cr, 1650, 170, 70, C(0.98, 0.97, 0.85));
    Hills(cr, 450, 60, 2, 0.7, C(0.12, 0.2, 0.3));
    House(cr, 80, 900, 260, 200, C(0.35, 0.3, 0.4), C(0.3, 0.15, 0.2), true);
    House(cr, 1580, 960, 280, 220, C(0.3, 0.3, 0.42), C(0.25, 0.15, 0.25), true);
    BoardBacking(cr, C(0.1, 0.12, 0.25), 0.45);
  } else if (scene == "town") {
    Sky(cr, C(0.98, 0.6, 0.5), C(1, 0.85, 0.65));
    Sun(cr, 960, 130, 60, C(1, 0.85, 0.5));
    for (int i = 0; i < 9; ++i) {
      // The remainder varies the heights without a random source: 160, 213, 266, 199, 252 and so
      // on. The row runs from -40 to 1990, so houses are cut by both edges and the street seems to
      // continue.
      const double x = -40 + i * 230, h = 160 + (i * 53) % 120;
      House(cr, x, 520, 190, h, C(0.85, 0.75, 0.62), C(0.7, 0.3, 0.25), false);
    }
    cairo_rectangle(cr, 0, 520, kW, kH - 520);
    FillVertical(cr, 520, kH, C(0.75, 0.35, 0.28), C(0.55, 0.22, 0.18));
    cairo_new_path(cr);
    for (int row = 0; row < 12; ++row) {
      // Odd rows move by 40, half the tile width, to give the bond of roof tiles. With y pointing
      // down, the arc from 0 to pi is the lower half of the circle, the rounded end of a tile.
      for (double x = (row % 2) * 40.0; x < kW; x += 80) {
        cairo_arc(cr, x + 40, 540 + row * 46, 40, 0, M_PI);
        Outline(cr, C(0.45, 0.18, 0.14, 0.6), 3);
      }
    }
    BoardBacking(cr, C(0.35, 0.15, 0.12), 0.35);
  } else if (scene == "farm") {
    Sky(cr, C(0.55, 0.78, 1), C(0.92, 0.97, 1));
    Sun(cr, 1700, 150, 75, C(1, 0.9, 0.45));
    Hills(cr, 430, 40, 2, 0.3, C(0.75, 0.8, 0.35));
    for (int i = 0; i < 8; ++i) {
      cairo_move_to(cr, 0, 470 + i * 30);
      // The right ends are spaced 34 apart against 30 on the left, so the furrows fan slightly:
      // the first climbs by 30 across the field and the last by only 2.
      cairo_line_to(cr, kW, 440 + i * 34);
      Outline(cr, C(0.6, 0.65, 0.25, 0.5), 6);
    }
    House(cr, 40, 760, 300, 240, C(0.8, 0.25, 0.2), C(0.45, 0.3, 0.25), false);
    Fence(cr, 1520, 1900, 980);
    Hills(cr, 1000, 20, 4, 0.6, C(0.5, 0.72, 0.3));
  } else if (scene == "beach") {
    Sky(cr, C(0.35, 0.7, 1), C(0.85, 0.95, 1));
    Sun(cr, 300, 130, 70, C(1, 0.95, 0.55));
    Water(cr, 300, 520, C(0.25, 0.7, 0.85), C(0.15, 0.55, 0.75));
    cairo_move_to(cr, 0, 520);
    // The waterline moves between 488 and 512, above the water's lower edge at 520, so the sand
    // overlaps the sea all the way and no sky shows through.
    for (double x = 0; x <= kW; x += 20) cairo_line_to(cr, x, 500 + 12 * std::sin(x / 90));
    cairo_line_to(cr, kW, kH);
    cairo_line_to(cr, 0, kH);
    cairo_close_path(cr);
    FillVertical(cr, 490, kH, C(1, 0.92, 0.7), C(0.93, 0.78, 0.5));
    cairo_new_path(cr);
    Palm(cr, 160, 1000, 1.5);
    Palm(cr, 1740, 960, 1.4);
    BoardBacking(cr, C(0.75, 0.6, 0.35), 0.3);
  } else if (scene == "mountains") {
    Sky(cr, C(0.5, 0.7, 0.95), C(0.88, 0.94, 1));
    Mountains(cr, 640, C(0.55, 0.55, 0.65), true);
    Hills(cr, 700, 50, 2, 2.2, C(0.5, 0.62, 0.4));
    Pine(cr, 180, 980, 1.4, C(0.2, 0.45, 0.3), false);
    Pine(cr, 1760, 1000, 1.5, C(0.2, 0.45, 0.3), false);
    BoardBacking(cr, C(0.3, 0.32, 0.3), 0.4);
  } else if (scene == "garden") {
    Sky(cr, C(0.55, 0.8, 1), C(0.95, 0.98, 1));
    Sun(cr, 1680, 140, 70, C(1, 0.9, 0.45));
    cairo_rectangle(cr, 0, 380, kW, kH - 380);
    FillVertical(cr, 380, kH, C(0.5, 0.8, 0.4), C(0.35, 0.6, 0.3));
    cairo_new_path(cr);
    for (int i = 0; i < 8; ++i) {
      RoundedRectPath(cr, i * 250 - 20, 300, 220, 110, 50);
      CartoonFill(cr, C(0.25, 0.55, 0.25), 300, 410, 3.5);
    }
    for (const double x : {60.0, 1560.0}) {
      RoundedRectPath(cr, x, 600, 300, 420, 30);
      CartoonFill(cr, C(0.5, 0.35, 0.25), 600, 1020, 4);
      // The bed's x serves as the seed, so the two beds get different scatters.
      Flowers(cr, x + 20, x + 280, 620, 1000, 45, static_cast<int>(x));
    }
    BoardBacking(cr, C(0.82, 0.75, 0.6), 0.55);
  } else {  // castle
    // Reached for "castle" and for any scene name not matched above; a missing parameter gives the
    // meadow instead.
    Sky(cr, C(0.45, 0.6, 0.9), C(0.85, 0.9, 1));
    Hills(cr, 560, 30, 2, 0.4, C(0.5, 0.65, 0.4));
    cairo_rectangle(cr, 0, 260, kW, 320);
    CartoonFill(cr, C(0.7, 0.68, 0.65), 260, 580, 4);
    for (double x = 0; x < kW; x += 80) {
      cairo_rectangle(cr, x, 230, 44, 32);
      CartoonFill(cr, C(0.7, 0.68, 0.65), 230, 262, 3);
    }
    // The towers' feet are at 900, but the courtyard drawn next covers everything from 580 down,
    // so they appear to stand behind it. Keep this order.
    Tower(cr, 40, 900, 220, 640, C(0.72, 0.7, 0.66), C(0.35, 0.35, 0.65));
    Tower(cr, 1660, 900, 220, 640, C(0.72, 0.7, 0.66), C(0.65, 0.25, 0.3));
    cairo_rectangle(cr, 0, 580, kW, kH - 580);
    FillVertical(cr, 580, kH, C(0.62, 0.6, 0.56), C(0.45, 0.43, 0.4));
    cairo_new_path(cr);
    BoardBacking(cr, C(0.3, 0.3, 0.32), 0.35);
  }
}

// A strip of soft clouds that repeats left to right (scrolled by a texOffset object).
void DrawCloudStrip(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const TRgba colour = params.Colour("colour", C(1, 1, 1, 0.9));
  const double w = frame.Width, h = frame.Height;
  for (int i = 0; i < 3; ++i) {
    // Centres fall at 0.18, 0.5 and 0.82 of the width and the puffs reach 0.1275 to either side,
    // so the clouds stay between about 0.05 and 0.95. Nothing touches the side edges, which is
    // what lets the strip repeat without a seam.
    const double cx = w * (0.18 + i * 0.32), cy = h * (0.45 + 0.12 * (i % 2));
    for (int p = 0; p < 4; ++p) {
      EllipsePath(cr, cx + (p - 1.5) * w * 0.045, cy - (p % 2) * h * 0.12, w * 0.06, h * 0.22);
      SetColour(cr, colour);
      cairo_fill(cr);
    }
  }
}

// A round glow (sun glint, lamp, star), additive in the documents.
void DrawGlow(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const TRgba colour = params.Colour("colour", C(1, 0.95, 0.7));
  const double w = frame.Width, h = frame.Height;
  // The radius comes from the width alone, so the glow is always a circle. In a frame lower than
  // it is wide, the top and bottom edges cut it before it has faded out. Only the colour's red,
  // green and blue are used; the stops set the alpha.
  cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
  cairo_pattern_add_color_stop_rgba(glow, 0, colour.r, colour.g, colour.b, 0.9);
  cairo_pattern_add_color_stop_rgba(glow, 0.4, colour.r, colour.g, colour.b, 0.35);
  cairo_pattern_add_color_stop_rgba(glow, 1, colour.r, colour.g, colour.b, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
}

// The farm's hay wagon, drawn in place over the whole 1920 x 1080 picture so that the board rides on it.
void DrawWagon(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams&) {
  cairo_scale(cr, frame.Width / kW, frame.Height / kH);
  // The bed spans 420 to 1500 and 40 to 1040, a little more than the default board area on every
  // side, so its rim stays visible around the board.
  RoundedRectPath(cr, 420, 40, 1080, 1000, 40);
  CartoonFill(cr, C(0.78, 0.55, 0.3), 40, 1040, 6);
  for (int i = 1; i < 10; ++i) {
    cairo_move_to(cr, 430, 40 + i * 100);
    cairo_line_to(cr, 1490, 40 + i * 100);
    Outline(cr, C(0.55, 0.36, 0.2, 0.7), 4);
  }
  // The hay is half transparent, so it has to come after the plank lines for them to show through.
  RoundedRectPath(cr, 455, 70, 1010, 945, 30);
  SetColour(cr, C(0.95, 0.82, 0.45, 0.5));
  cairo_fill(cr);
  for (const double x : {520.0, 1400.0}) {
    EllipsePath(cr, x, 1040, 60, 60);
    CartoonFill(cr, C(0.45, 0.3, 0.2), 980, 1100, 6);
    EllipsePath(cr, x, 1040, 18, 18);
    CartoonFill(cr, C(0.7, 0.6, 0.3), 1022, 1058, 4);
  }
}

void DrawHayBale(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams&) {
  const double w = frame.Width, h = frame.Height;
  // The margins are fixed pixels, so the frame must be wider than 12 and taller than 16 for the
  // bale to have any size.
  RoundedRectPath(cr, 6, 10, w - 12, h - 16, 18);
  CartoonFill(cr, C(0.98, 0.85, 0.4), 10, h - 6, 4);
  for (int i = 1; i < 5; ++i) {
    // Four lines split the bale into five equal bands, each line dropping 4 pixels to the right so
    // the straw looks less ruled. With h at 116 they start at 30, 50, 70 and 90.
    cairo_move_to(cr, 14, 10 + i * (h - 16) / 5);
    cairo_line_to(cr, w - 14, 10 + i * (h - 16) / 5 + 4);
    Outline(cr, C(0.8, 0.62, 0.25, 0.8), 2.5);
  }
  cairo_rectangle(cr, w * 0.3, 10, 10, h - 16);
  cairo_rectangle(cr, w * 0.65, 10, 10, h - 16);
  SetColour(cr, C(0.6, 0.35, 0.2));
  cairo_fill(cr);
}

// These objects register the recipes from their constructors, during static initialisation. The
// strings are the names the recipes are registered under, so renaming one means changing whatever
// asks for it by that name.
TRecipeRegistration regBackground("location_background", DrawBackground);
TRecipeRegistration regClouds("cloud_strip", DrawCloudStrip);
TRecipeRegistration regGlow("glow", DrawGlow);
TRecipeRegistration regWagon("hay_wagon", DrawWagon);
TRecipeRegistration regHay("hay_bale", DrawHayBale);

}  // namespace
}  // namespace orvane::tools
