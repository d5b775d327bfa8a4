// The intro's scenery: skies from noon to night, clouds, hills, the village with the birds' house, the
// framing trees, the inside of the birds' home, the roofs of the night scenes, smoke, stars, the moon and
// the small cats walking the wire. The characters are "video_part" pictures (recipes_video_common.cpp).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "pictures/picture_recipes.h"

namespace orvane::tools {
namespace {

// Paints the intro's scenery layers with cairo, one drawing function per layer, each registered by
// name at the end. A function takes the frame's size and the recipe's parameters, reads positions
// mostly as fractions of the frame, and paints back to front, so the order of its steps decides
// what covers what. Lists go through one number reader, and a list too short for its item means a
// default or nothing drawn. Scattered details come from a small seeded generator, so equal
// parameters give an equal picture. Of the layers, the walking cat alone depends on the frame
// index.
constexpr double kPi = 3.14159265358979323846;

// atof gives 0 for text that is not a number, so a bad entry keeps its place and the later values
// do not shift. An empty list gives an empty vector, which is why callers test the size before
// they index.
std::vector<double> Numbers(const TRecipeParams& p, const std::string& name) {
  std::vector<double> out;
  for (const std::string& s : p.List(name)) out.push_back(std::atof(s.c_str()));
  return out;
}

// A linear congruential generator; the unsigned arithmetic wraps at 2^32 by design. The state
// carries over from call to call, so adding or removing one Next() changes what is drawn after it.
struct TRandom {
  uint32_t Seed;
  double Next() {
    Seed = Seed * 1664525u + 1013904223u;
    // The low 8 bits of such a generator repeat quickly, so they are dropped and the next 24 are
    // divided by 2^24, giving 0 up to but not including 1. Seed 0 becomes 1013904223, shifted to
    // 3960563, and returns about 0.236.
    return static_cast<double>((Seed >> 8) & 0xFFFFFFu) / 16777216.0;
  }
};

// One percent of the shorter side, held between 2 and 4: a 300 x 500 box gives 3, a 1280 x 720 one
// would give 7.2 and gets 4.
double Line(double w, double h) { return std::clamp(std::min(w, h) * 0.01, 2.0, 4.0); }

// A sky: a vertical gradient top - middle - bottom, a glow ("sun" x, y, r in fractions, with "suncolour"),
// and "rays" for a dramatic sky.
void DrawSky(cairo_t* cr, const TRecipeFrame& f, const TRecipeParams& p) {
  const double w = f.Width, h = f.Height;
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  const TRgba top = p.Colour("top", TRgba{0.35, 0.62, 0.95, 1});
  const TRgba mid = p.Colour("mid", TRgba{0.6, 0.8, 1.0, 1});
  const TRgba bottom = p.Colour("bottom", TRgba{0.85, 0.93, 1.0, 1});
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 0.55, mid.r, mid.g, mid.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  // The context holds its own reference to a pattern set as its source, so this gives back just
  // the one from the create call. Without it the pattern would leak.
  cairo_pattern_destroy(g);
  const std::vector<double> sun = Numbers(p, "sun");
  if (sun.size() >= 3) {
    // The radius is a fraction of the width, not of both sides, so the disc stays round in a frame
    // of any proportions.
    const double x = sun[0] * w, y = sun[1] * h, r = sun[2] * w;
    const TRgba c = p.Colour("suncolour", TRgba{1, 0.95, 0.7, 1});
    if (p.Number("rays", 0) != 0) {
      // Wedges stand 20 degrees apart and are about 8 degrees wide (2 x 0.07 radians), leaving 12
      // degrees of plain sky between them. At two widths long they run past the far corner of a
      // landscape frame when the sun is inside it.
      for (int i = 0; i < 18; ++i) {
        const double a = 2 * kPi * i / 18;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + std::cos(a - 0.07) * w * 2, y + std::sin(a - 0.07) * w * 2);
        cairo_line_to(cr, x + std::cos(a + 0.07) * w * 2, y + std::sin(a + 0.07) * w * 2);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, 0.18);
        cairo_fill(cr);
      }
    }
    // A cairo gradient keeps its end colours beyond its circles: the centre stays at 0.9 and the
    // area past 3r stays transparent. That lets the whole frame be filled without a visible edge.
    // The glow goes over the rays and softens the point where they meet.
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, r * 0.2, x, y, r * 3);
    cairo_pattern_add_color_stop_rgba(glow, 0, c.r, c.g, c.b, 0.9);
    cairo_pattern_add_color_stop_rgba(glow, 1, c.r, c.g, c.b, 0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    if (p.Number("disc", 1) != 0) {
      EllipsePath(cr, x, y, r, r);
      SetColour(cr, Shade(c, 0.4));
      cairo_fill(cr);
    }
  }
}

// Replaces the current path with a closed one: left lobe, two humps, right lobe, then back along
// the flat base at 0.85 h. The control points lie within 0..w and 0..h, so the curve cannot leave
// that box.
void CloudPath(cairo_t* cr, double w, double h) {
  const double r = h * 0.32;
  cairo_new_path(cr);
  cairo_move_to(cr, w * 0.12, h * 0.85);
  cairo_curve_to(cr, 0, h * 0.85, 0, h * 0.5, w * 0.15, h * 0.5);
  cairo_curve_to(cr, w * 0.15, h * 0.15, w * 0.4, h * 0.05, w * 0.45, h * 0.3);
  cairo_curve_to(cr, w * 0.55, 0, w * 0.8, h * 0.05, w * 0.78, h * 0.4);
  cairo_curve_to(cr, w, h * 0.35, w, h * 0.85, w * 0.86, h * 0.85);
  cairo_close_path(cr);
  (void)r;
}

void DrawCloud(cairo_t* cr, const TRecipeFrame& f, const TRecipeParams& p) {
  const double w = f.Width, h = f.Height, m = 6;
  // The margin leaves room for the half of the outline that falls outside the path; at the
  // picture's edge it would be cut.
  cairo_translate(cr, m, m);
  const double iw = w - 2 * m, ih = h - 2 * m;
  const TRgba c = p.Colour("colour", TRgba{1, 1, 1, 1});
  CloudPath(cr, iw, ih);
  FillVertical(cr, 0, ih, c, Shade(c, -0.15));
  cairo_new_path(cr);
  CloudPath(cr, iw, ih);
  Outline(cr, Shade(c, -0.35), 2.5);
  Gloss(cr, iw * 0.4, ih * 0.3, iw * 0.15, ih * 0.08, 0.6);
}

// Hills: the ground below a smooth top line through "pts" (x, y pairs in fractions), filled from "top"
// to "bottom" colour, with round bushes ("bushes" count) along the line and flowers when "flowers" is set.
void DrawHills(cairo_t* cr, const TRecipeFrame& f, const TRecipeParams& p) {
  const double w = f.Width, h = f.Height;
  // The numbers must form whole pairs with x rising from left to right: the right edge takes its
  // height from the very last number, and the bush search walks the x values in order. Fewer than
  // two points cannot make a curve, so a flat line replaces them.
  std::vector<double> pts = Numbers(p, "pts");
  if (pts.size() < 4) pts = {0, 0.2, 1, 0.2};
  // The closed shape starts and ends 4 pixels outside the frame, so its outline shows along the
  // hill line and not down the sides or along the bottom. It is built afresh for the fill, the
  // outline and the clip.
  auto path = [&] {
    cairo_move_to(cr, -4, h + 4);
    cairo_line_to(cr, pts[0] * w - 4, pts[1] * h);
    for (size_t i = 2; i + 1 < pts.size(); i += 2) {
      const double x0 = pts[i - 2] * w, y0 = pts[i - 1] * h, x1 = pts[i] * w, y1 = pts[i + 1] * h;
      // Both control points sit halfway across, at the heights of their own ends. The curve is
      // therefore level at each point and neighbouring pieces join without a corner.
      cairo_curve_to(cr, (x0 + x1) / 2, y0, (x0 + x1) / 2, y1, x1, y1);
    }
    cairo_line_to(cr, w + 4, pts[pts.size() - 1] * h);
    cairo_line_to(cr, w + 4, h + 4);
    cairo_close_path(cr);
  };
  const TRgba top = p.Colour("top", TRgba{0.5, 0.78, 0.3, 1}), bottom = p.Colour("bottom", TRgba{0.3, 0.55, 0.2, 1});
  path();
  double ymin = h;
  // The curve stays between the heights of its points, so the smallest y among them is the true
  // crest and the gradient can start there.
  for (size_t i = 1; i < pts.size(); i += 2) ymin = std::min(ymin, pts[i] * h);
  FillVertical(cr, ymin, h, top, bottom);
  cairo_new_path(cr);
  path();
  Outline(cr, Shade(top, -0.5), Line(w, h));
  // One generator serves stripes, flowers and bushes in that order. A stripe takes one number and
  // a flower two, so changing "fields" or "flowers" also changes the sizes of the bushes.
  TRandom rnd{static_cast<uint32_t>(p.Number("seed", 3))};
  // Stripes of fields.
  cairo_save(cr);
  path();
  // Stripes and flowers are placed by the crest's height, which in a valley lies above the ground.
  // The clip hides what would land in the sky, so fewer flowers than asked for may show.
  cairo_clip(cr);
  for (int i = 0; i < static_cast<int>(p.Number("fields", 0)); ++i) {
    const double y = ymin + (h - ymin) * (0.15 + 0.8 * rnd.Next());
    cairo_move_to(cr, -10, y);
    cairo_curve_to(cr, w * 0.3, y - h * 0.05, w * 0.7, y + h * 0.05, w + 10, y - h * 0.02);
    Outline(cr, Shade(top, (i % 2) ? 0.15 : -0.12), h * 0.05);
  }
  const int flowers = static_cast<int>(p.Number("flowers", 0));
  for (int i = 0; i < flowers; ++i) {
    const double x = rnd.Next() * w, y = ymin + (h - ymin) * (0.2 + 0.8 * rnd.Next());
    EllipsePath(cr, x, y, 4, 4);
    SetColour(cr, i % 3 == 0 ? TRgba{1, 0.9, 0.3, 1} : i % 3 == 1 ? TRgba{1, 1, 1, 1} : TRgba{0.95, 0.45, 0.5, 1});
    cairo_fill(cr);
  }
  // Lifts the clip before the bushes, which have to rise above the hill line.
  cairo_restore(cr);
  const int bushes = static_cast<int>(p.Number("bushes", 0));
  const TRgba bush = p.Colour("bush", Shade(top, -0.2));
  for (int i = 0; i < bushes; ++i) {
    // The middle of equal slots: four bushes stand at 0.125, 0.375, 0.625 and 0.875 of the width.
    const double t = (i + 0.5) / bushes;
    // k ends at the x of the first point at or right of t. If t lies past the last point, k runs
    // off the list; the min calls below then make both ends the last point, u becomes 0 and the
    // bush takes that point's height.
    size_t k = 2;
    while (k + 1 < pts.size() && pts[k] < t) k += 2;
    const double x0 = pts[k - 2], y0 = pts[k - 1], x1 = pts[std::min(k, pts.size() - 2)],
                 y1 = pts[std::min(k + 1, pts.size() - 1)];
    const double u = x1 > x0 ? (t - x0) / (x1 - x0) : 0;
    // The ease the curve's height follows, so a bush sits on or very near the line. With points
    // (0.5, 0.1) and (1, 0.3) and t = 0.625, u is 0.25, s is 0.156 and the height is 0.131 of the
    // frame.
    const double s = u * u * (3 - 2 * u);
    const double x = t * w, y = (y0 + (y1 - y0) * s) * h;
    const double r = h * p.Number("bushsize", 0.05) * (0.7 + 0.6 * rnd.Next());
    // The centre is half a radius above the line, so the lowest quarter of the bush dips into the
    // hill and it does not seem to float.
    EllipsePath(cr, x, y - r * 0.5, r * 1.2, r);
    CartoonFill(cr, bush, y - r * 1.5, y + r * 0.5, Line(w, h));
    Gloss(cr, x - r * 0.4, y - r * 1.0, r * 0.4, r * 0.2, 0.4);
  }
}

// Houses: "houses" lists x0, x1, top (fractions of the box) per house; each has a gable roof, a chimney
// on every other one and windows (lit at night). "birdhouse" x, w, top draws the birds' tall tree house.
void House(cairo_t* cr, double x0, double x1, double top, double bottom, const TRgba& wall, const TRgba& roof,
           bool night, bool chimney, double lw) {
  // The roof takes 45% of the width but at most 45% of the height, so a low, wide house keeps some
  // wall: 100 wide and 200 high gives 45, 100 wide and 60 high gives 27.
  const double wd = x1 - x0, roofH = std::min(wd * 0.45, (bottom - top) * 0.45);
  // Drawn first, because the roof painted later covers the chimney's foot, which ends inside the
  // gable.
  if (chimney) {
    cairo_rectangle(cr, x0 + wd * 0.68, top - roofH * 0.05, wd * 0.12, roofH * 0.7);
    CartoonFill(cr, Shade(roof, -0.15), top, top + roofH, lw);
  }
  cairo_rectangle(cr, x0 + wd * 0.06, top + roofH * 0.8, wd * 0.88, bottom - top);
  CartoonFill(cr, wall, top + roofH, bottom, lw);
  cairo_move_to(cr, x0 - wd * 0.02, top + roofH);
  cairo_line_to(cr, x0 + wd / 2, top);
  cairo_line_to(cr, x1 + wd * 0.02, top + roofH);
  cairo_close_path(cr);
  CartoonFill(cr, roof, top, top + roofH, lw);
  // One window column per full 36 pixels, at least one. A house 100 wide gets 2 columns with
  // windows 25 wide in slots of 30, so they start 22.5 and 52.5 from its left side.
  const int cols = std::max(1, static_cast<int>(wd / 36));
  const double ww = wd * 0.5 / cols;
  // A row is drawn if its windows end above bottom - 4, so none is cut off. The step grows from
  // the house's width, which must be above zero for the rows to advance.
  for (double y = top + roofH * 1.25; y + ww * 1.2 < bottom - 4; y += ww * 2.2) {
    for (int i = 0; i < cols; ++i) {
      const double x = x0 + wd * 0.2 + i * (wd * 0.6 / cols) + (wd * 0.6 / cols - ww) / 2;
      cairo_rectangle(cr, x, y, ww, ww * 1.2);
      // The window's position decides, without the generator, so a house in the same place keeps
      // the same lights. Remainders 0 to 2 are lit: x 10, y 10 gives 100, remainder 0, lit; x 12,
      // y 10 gives 114, remainder 4, dark.
      const bool lit = night && ((static_cast<int>(x * 7 + y * 3) % 5) < 3);
      SetColour(cr, night ? (lit ? TRgba{1.0, 0.82, 0.35, 1} : TRgba{0.12, 0.12, 0.22, 1}) : TRgba{0.55, 0.75, 0.92, 1});
      // Keeps the rectangle as the current path for the outline that follows.
      cairo_fill_preserve(cr);
      Outline(cr, Shade(wall, -0.55), lw * 0.7);
    }
  }
}

void DrawVillage(cairo_t* cr, const TRecipeFrame& f, const TRecipeParams& p) {
  const double w = f.Width, h = f.Height, lw = Line(w, h);
  const bool night = p.Number("night", 0) != 0;
  // "night" changes the fallback colours; a "wall" or "roof" given in the recipe wins by day and
  // by night.
  const TRgba wall = p.Colour("wall", night ? TRgba{0.3, 0.3, 0.45, 1} : TRgba{0.96, 0.85, 0.65, 1});
  const TRgba roof = p.Colour("roof", night ? TRgba{0.35, 0.2, 0.3, 1} : TRgba{0.85, 0.35, 0.25, 1});
  const std::vector<double> bh = Numbers(p, "birdhouse");
  if (bh.size() >= 3) {
    // A big tree with the birds' house in its crown.
    const double x = bh[0] * w, bw = bh[1] * w, top = bh[2] * h;
    const TRgba bark = night ? TRgba{0.2, 0.15, 0.2, 1} : TRgba{0.5, 0.33, 0.2, 1};
    const TRgba leaf = night ? TRgba{0.12, 0.22, 0.25, 1} : TRgba{0.35, 0.65, 0.25, 1};
    cairo_move_to(cr, x - bw * 0.12, h + 4);
    cairo_curve_to(cr, x - bw * 0.08, h * 0.6, x - bw * 0.1, top + bw * 0.5, x - bw * 0.05, top + bw * 0.3);
    cairo_line_to(cr, x + bw * 0.05, top + bw * 0.3);
    cairo_curve_to(cr, x + bw * 0.1, top + bw * 0.5, x + bw * 0.08, h * 0.6, x + bw * 0.12, h + 4);
    cairo_close_path(cr);
    CartoonFill(cr, bark, top, h, lw);
    for (int i = 0; i < 7; ++i) {
      // The angles run from 162 to 378 degrees. With y pointing down, 270 is straight up, so the
      // seven clumps arch over the crown and the two at the ends hang slightly below its centre.
      const double a = kPi * (0.9 + 1.2 * i / 6.0);
      const double cx = x + std::cos(a) * bw * 0.42, cy = top + bw * 0.45 + std::sin(a) * bw * 0.3;
      EllipsePath(cr, cx, cy, bw * 0.28, bw * 0.22);
      CartoonFill(cr, Shade(leaf, (i % 2) * 0.1), cy - bw * 0.22, cy + bw * 0.22, lw);
    }
    // Painted after the leaves so that it stands in front of them. By day it has its own fixed
    // colours and ignores "wall" and "roof"; at night it shares them with the other houses.
    House(cr, x - bw * 0.22, x + bw * 0.22, top + bw * 0.18, top + bw * 0.62, night ? wall : TRgba{0.9, 0.7, 0.4, 1},
          night ? roof : TRgba{0.3, 0.55, 0.85, 1}, night, false, lw);
    EllipsePath(cr, x, top + bw * 0.48, bw * 0.06, bw * 0.06);
    SetColour(cr, night ? TRgba{1, 0.8, 0.3, 1} : TRgba{0.2, 0.12, 0.1, 1});
    cairo_fill(cr);
  }
  const std::vector<double> hs = Numbers(p, "houses");
  // An incomplete group of three at the end is skipped. The wall shade repeats every three houses
  // and the roof shade every two, so neighbours differ. The walls go down to h + 4, which puts
  // their lower edge out of sight.
  for (size_t i = 0; i + 2 < hs.size(); i += 3)
    House(cr, hs[i] * w, hs[i + 1] * w, hs[i + 2] * h, h + 4, Shade(wall, (i / 3 % 3) * 0.06 - 0.06),
          Shade(roof, (i / 3 % 2) * 0.1), night, (i / 3) % 2 == 0, lw);
  // A sagging wire between two poles: "wire" lists the start, the pull and the end (fractions).
  const std::vector<double> wi = Numbers(p, "wire");
  if (wi.size() >= 6) {
    for (int end = 0; end < 2; ++end) {
      // end * 4 picks numbers 0 and 1 for the first pole and 4 and 5 for the second, stepping over
      // the pull point at 2 and 3.
      const double x = wi[end * 4] * w, y = wi[end * 4 + 1] * h;
      cairo_rectangle(cr, x - 5, y - 12, 10, h - y + 14);
      CartoonFill(cr, TRgba{0.2, 0.16, 0.2, 1}, y, h, lw * 0.7);
    }
    // A dark stroke 4 wide, then a lighter one 1.5 wide on top, leaves a dark edge along both
    // sides of the wire.
    for (int pass = 0; pass < 2; ++pass) {
      cairo_move_to(cr, wi[0] * w, wi[1] * h);
      // Turns a curve with a single pull point into the two control points cairo needs, each two
      // thirds of the way from an end to the pull. The wire sags half as far as the pull point:
      // ends at 0.3 and a pull at 0.5 put its middle at 0.4.
      cairo_curve_to(cr, (wi[0] + 2 * wi[2]) / 3 * w, (wi[1] + 2 * wi[3]) / 3 * h, (wi[4] + 2 * wi[2]) / 3 * w,
                     (wi[5] + 2 * wi[3]) / 3 * h, wi[4] * w, wi[5] * h);
      Outline(cr, pass == 0 ? TRgba{0.05, 0.05, 0.08, 1} : TRgba{0.35, 0.35, 0.45, 1}, pass == 0 ? 4.0 : 1.5);
    }
  }
  // The ground the houses stand on.
  const double ground = p.Number("ground", 0.0);
  // Comes last so that it covers the feet of the tree, houses and poles. The value is the share of
  // the height counted from the bottom: 0.1 starts the ground at 0.9 h.
  if (ground > 0) {
    cairo_rectangle(cr, 0, h * (1 - ground), w, h * ground + 2);
    FillVertical(cr, h * (1 - ground), h, p.Colour("groundtop", TRgba{0.45, 0.72, 0.3, 1}),
                 p.Colour("groundbottom", TRgba{0.3, 0.55, 0.22, 1}));
    cairo_new_path(cr);
  }
}

// The framing trees at a screen edge ("side" left or right): trunks and a crown reaching into the picture.
void DrawTrees(cairo_t* cr, const TRecipeFrame& f, const TRecipeParams& p) {
  const double w = f.Width, h = f.Height, lw = Line(w, h) * 1.3;
  cairo_save(cr);
  if (p.Text("side", "left") == "right") {
    // Moves the origin to the right edge and flips x, so the code below draws a left-hand tree in
    // both cases. Text other than "right" counts as left.
    cairo_translate(cr, w, 0);
    cairo_scale(cr, -1, 1);
  }
  const TRgba bark = p.Colour("bark", TRgba{0.45, 0.3, 0.18, 1});
  const TRgba leaf = p.Colour("leaf", TRgba{0.25, 0.55, 0.2, 1});
  cairo_move_to(cr, -4, h + 4);
  cairo_line_to(cr, -4, 0);
  cairo_line_to(cr, w * 0.3, 0);
  cairo_curve_to(cr, w * 0.28, h * 0.4, w * 0.35, h * 0.8, w * 0.45, h + 4);
  cairo_close_path(cr);
  CartoonFill(cr, bark, 0, h, lw);
  // The branch is stroked twice along the same curve, first dark at 0.03 h and then in bark colour
  // at 0.018 h, which leaves a rim of 0.006 h on each side.
  cairo_move_to(cr, w * 0.3, h * 0.35);
  cairo_curve_to(cr, w * 0.5, h * 0.3, w * 0.7, h * 0.28, w * 0.85, h * 0.2);
  Outline(cr, Shade(bark, -0.6), h * 0.03);
  cairo_move_to(cr, w * 0.3, h * 0.35);
  cairo_curve_to(cr, w * 0.5, h * 0.3, w * 0.7, h * 0.28, w * 0.85, h * 0.2);
  Outline(cr, bark, h * 0.018);
  TRandom rnd{static_cast<uint32_t>(p.Number("seed", 5))};
  for (int i = 0; i < 14; ++i) {
    // Clumps further from the trunk are pulled up towards the top: at 0.8 of the width the height
    // is multiplied by 0.6. The centre stays within 0.85 of the width, which leaves room for a
    // leaf before the inner edge.
    const double cx = w * (0.05 + 0.8 * rnd.Next()), cy = h * (0.02 + 0.3 * rnd.Next()) * (1 - cx / w * 0.5);
    // The crown ends inside the picture on the side that faces the screen: a leaf cut by the picture's
    // edge would show as a straight line.
    const double r = std::min(w * (0.18 + 0.12 * rnd.Next()), w - cx - lw);
    EllipsePath(cr, cx, cy, r, r * 0.8);
    CartoonFill(cr, Shade(leaf, (rnd.Next() - 0.5) * 0.3), cy - r, cy + r, lw);
    Gloss(cr, cx - r * 0.3, cy - r * 0.4, r * 0.35, r * 0.15, 0.25);
  }
  cairo_restore(cr);
}

// The inside of the birds' home: warm planks all over, a window opening at the top centre ("opening"
// x0, x1, bottom in fractions) through which the sky shows, and the nest on its sill.
void DrawFront(cairo_t* cr, const TRecipeFrame& f, const TRecipeParams& p) {
  const double w = f.Width, h = f.Height, lw = 4;
  std::vector<double> o = Numbers(p, "opening");
  if (o.size() < 3) o = {0.36, 0.74, 0.44};
  const double x0 = o[0] * w, x1 = o[1] * w, bottom = o[2] * h, r = (x1 - x0) * 0.2;
  // The path begins above the frame, so the top edge of the opening is out of sight and its border
  // shows on the two sides and the sill.
  auto hole = [&](cairo_t* c) {
    cairo_move_to(c, x0, -10);
    cairo_line_to(c, x0, bottom - r);
    cairo_curve_to(c, x0, bottom, x0, bottom, x0 + r, bottom);
    cairo_line_to(c, x1 - r, bottom);
    cairo_curve_to(c, x1, bottom, x1, bottom, x1, bottom - r);
    cairo_line_to(c, x1, -10);
    cairo_close_path(c);
  };
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  hole(cr);
  // With this rule a point inside both the rectangle and the hole counts as outside, whichever way
  // the two paths run. Until the restore, painting therefore leaves the opening transparent for
  // the sky behind it.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  FillVertical(cr, 0, h, TRgba{0.82, 0.58, 0.36, 1}, TRgba{0.6, 0.38, 0.22, 1});
  cairo_new_path(cr);
  for (double x = 0; x < w; x += 64) {
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x, h);
    Outline(cr, TRgba{0.42, 0.25, 0.14, 0.7}, 3);
    // The first knot's height depends on the plank's x, so knots on neighbouring planks do not
    // line up: the plank at 0 starts at 40, at 64 at 84.8, at 128 at 129.6.
    for (double y = 40 + std::fmod(x * 0.7, 90); y < h; y += 170) {
      EllipsePath(cr, x + 32, y, 6, 3);
      SetColour(cr, TRgba{0.45, 0.28, 0.15, 0.5});
      cairo_fill(cr);
    }
  }
  // A shelf at the bottom and a cosy picture frame at the left.
  cairo_rectangle(cr, 0, h * 0.86, w, h * 0.14);
  CartoonFill(cr, TRgba{0.55, 0.33, 0.18, 1}, h * 0.86, h, lw);
  RoundedRectPath(cr, w * 0.06, h * 0.08, w * 0.14, h * 0.18, 6);
  CartoonFill(cr, TRgba{0.85, 0.65, 0.25, 1}, h * 0.08, h * 0.26, lw);
  cairo_rectangle(cr, w * 0.075, h * 0.105, w * 0.11, h * 0.13);
  SetColour(cr, TRgba{0.6, 0.82, 0.95, 1});
  cairo_fill(cr);
  EllipsePath(cr, w * 0.13, h * 0.19, w * 0.025, h * 0.03);
  SetColour(cr, TRgba{0.9, 0.3, 0.2, 1});
  cairo_fill(cr);
  // The border is centred on the opening's edge, so the clip has to go first or the half that lies
  // over the hole would be missing.
  cairo_restore(cr);
  // The frame of the opening.
  hole(cr);
  // 18 wide in dark brown, with 10 in lighter brown over it, leaves 4 pixels of dark edge on each
  // side.
  Outline(cr, TRgba{0.35, 0.2, 0.1, 1}, 18);
  hole(cr);
  Outline(cr, TRgba{0.62, 0.4, 0.22, 1}, 10);
  // The nest on the sill, in front of the nestlings.
  const std::vector<double> n = Numbers(p, "nest");
  if (n.size() >= 3) {
    const double nx = n[0] * w, ny = n[1] * h, nw = n[2] * w;
    cairo_move_to(cr, nx - nw / 2, ny - nw * 0.1);
    cairo_curve_to(cr, nx - nw * 0.45, ny + nw * 0.3, nx + nw * 0.45, ny + nw * 0.3, nx + nw / 2, ny - nw * 0.1);
    cairo_curve_to(cr, nx + nw * 0.2, ny, nx - nw * 0.2, ny, nx - nw / 2, ny - nw * 0.1);
    cairo_close_path(cr);
    CartoonFill(cr, TRgba{0.7, 0.52, 0.28, 1}, ny - nw * 0.1, ny + nw * 0.25, lw);
    // A fixed seed, so the straws lie the same way in every picture of the nest.
    TRandom rnd{11};
    for (int i = 0; i < 40; ++i) {
      const double t = rnd.Next(), x = nx - nw * 0.45 + nw * 0.9 * t, y = ny + nw * (0.02 + 0.15 * rnd.Next());
      cairo_move_to(cr, x - nw * 0.06, y);
      cairo_line_to(cr, x + nw * 0.06, y + nw * 0.02 * (rnd.Next() - 0.5));
      Outline(cr, TRgba{0.45, 0.3, 0.15, 0.8}, 2);
    }
  }
}

// A roof seen from above its ridge: rows of tiles below a ridge line at "ridge" (fraction), a chimney.
void DrawRoof(cairo_t* cr, const TRecipeFrame& f, const TRecipeParams& p) {
  const double w = f.Width, h = f.Height, lw = 3.5;
  const TRgba c = p.Colour("colour", TRgba{0.55, 0.25, 0.25, 1});
  const double ridge = p.Number("ridge", 0.1) * h;
  // "tilt" moves the left end of the ridge; the right end stays at "ridge". A positive value
  // lowers the left.
  const double tilt = p.Number("tilt", 0) * h;
  auto shape = [&] {
    cairo_move_to(cr, 0, ridge + tilt);
    cairo_line_to(cr, w, ridge);
    cairo_line_to(cr, w + 4, h + 4);
    cairo_line_to(cr, -4, h + 4);
    cairo_close_path(cr);
  };
  shape();
  FillVertical(cr, ridge, h, Shade(c, 0.15), Shade(c, -0.25));
  cairo_new_path(cr);
  cairo_save(cr);
  shape();
  cairo_clip(cr);
  // Both loops below advance by this size, so it must be above zero.
  const double tile = p.Number("tile", 40);
  // Rows are 0.6 of a tile apart. At size 40 that is 24 pixels, and each arc hangs 15 pixels at
  // its middle.
  for (double y = ridge; y < h + tile; y += tile * 0.6) {
    const int row = static_cast<int>((y - ridge) / (tile * 0.6));
    // Odd rows shift by half a tile, as on a real roof. Starting a whole tile to the left keeps
    // the left edge covered after the shift: at size 40 the rows begin at -40 or -20.
    for (double x = (row % 2) * tile / 2 - tile; x < w + tile; x += tile) {
      cairo_move_to(cr, x, y);
      cairo_curve_to(cr, x, y + tile * 0.5, x + tile, y + tile * 0.5, x + tile, y);
      Outline(cr, Shade(c, -0.45), 2.0);
    }
  }
  cairo_restore(cr);
  shape();
  Outline(cr, Shade(c, -0.6), lw);
  cairo_move_to(cr, 0, ridge + tilt);
  cairo_line_to(cr, w, ridge);
  Outline(cr, Shade(c, -0.3), lw * 3);
  const std::vector<double> ch = Numbers(p, "chimney");
  if (ch.size() >= 2) {
    const double x = ch[0] * w, cw = ch[1] * w;
    // The ridge's height at the chimney's left side, on the straight line between its ends: a tilt
    // of 30 pixels at a third of the width adds 20. The box reaches 0.4 of its width below that,
    // so it sits in the roof.
    const double y = ridge + tilt * (1 - x / w);
    cairo_rectangle(cr, x, y - cw * 1.2, cw, cw * 1.6);
    CartoonFill(cr, TRgba{0.6, 0.4, 0.35, 1}, y - cw * 1.2, y + cw * 0.4, lw);
  }
}

// A soft band of smoke across the box.
void DrawSmoke(cairo_t* cr, const TRecipeFrame& f, const TRecipeParams& p) {
  const double w = f.Width, h = f.Height;
  const TRgba c = p.Colour("colour", TRgba{0.75, 0.75, 0.85, 0.35});
  TRandom rnd{static_cast<uint32_t>(p.Number("seed", 9))};
  for (int i = 0; i < 40; ++i) {
    const double x = rnd.Next() * w, y = h * (0.3 + 0.4 * rnd.Next()), r = h * (0.15 + 0.2 * rnd.Next());
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_save(cr);
    // Moving to the puff's centre, stretching and moving back keeps that centre in place while the
    // puff becomes 2.5 times as wide. The save and restore stop the stretch from piling up over
    // the puffs.
    cairo_translate(cr, x, y);
    cairo_scale(cr, 2.5, 1);
    cairo_translate(cr, -x, -y);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    // Cairo ties a pattern to the coordinates in force at this call. It has to come after the
    // scale, or the gradient would stay round inside the stretched puff.
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(g);
  }
}

void DrawStars(cairo_t* cr, const TRecipeFrame& f, const TRecipeParams& p) {
  const double w = f.Width, h = f.Height;
  TRandom rnd{static_cast<uint32_t>(p.Number("seed", 21))};
  const int n = static_cast<int>(p.Number("count", 120));
  // A star takes five random numbers whatever its size, so a larger "count" keeps the earlier
  // stars and adds new ones after them.
  for (int i = 0; i < n; ++i) {
    // Multiplying two random numbers favours small results: stars gather towards the top of the
    // sky, and most radii stay near 0.8, with 3.0 as the limit.
    const double x = rnd.Next() * w, y = rnd.Next() * h * (0.3 + 0.7 * rnd.Next()), r = 0.8 + 2.2 * rnd.Next() * rnd.Next();
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r * 3);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.9, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.3, 1, 0.95, 0.8, 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.95, 0.8, 0);
    cairo_arc(cr, x, y, r * 3, 0, 2 * kPi);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Needs a product above about 0.64, which roughly 8 stars in 100 reach, so the cross of light
    // stays rare.
    if (r > 2.2) {
      cairo_move_to(cr, x - r * 4, y);
      cairo_line_to(cr, x + r * 4, y);
      cairo_move_to(cr, x, y - r * 4);
      cairo_line_to(cr, x, y + r * 4);
      Outline(cr, TRgba{1, 1, 0.9, 0.6}, 1);
    }
  }
}

void DrawMoon(cairo_t* cr, const TRecipeFrame& f, const TRecipeParams&) {
  const double w = f.Width, h = f.Height, cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.36;
  // The halo begins inside the disc, which is painted over it, so no gap shows at the rim. In a
  // 100 x 100 frame the disc's radius is 36 and the halo fades from 28.8 to nothing at 50, the
  // frame's edge.
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, r * 0.8, cx, cy, std::min(w, h) / 2);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.97, 0.8, 0.5);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.97, 0.8, 0);
  cairo_arc(cr, cx, cy, std::min(w, h) / 2, 0, 2 * kPi);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  EllipsePath(cr, cx, cy, r, r);
  FillVertical(cr, cy - r, cy + r, TRgba{1, 0.98, 0.85, 1}, TRgba{0.95, 0.85, 0.6, 1});
  cairo_new_path(cr);
  // Offsets and sizes are fractions of the moon's radius, and the three spots lie well inside the
  // disc. The first entry names the tuple type for the others.
  for (auto [dx, dy, rr] : {std::tuple{-0.3, -0.2, 0.18}, {0.25, 0.1, 0.22}, {-0.1, 0.4, 0.12}}) {
    EllipsePath(cr, cx + dx * r, cy + dy * r, rr * r, rr * r);
    SetColour(cr, TRgba{0.88, 0.78, 0.55, 0.7});
    cairo_fill(cr);
  }
}

// A small cat walking, one pattern per step of a 16-step cycle. "facing" left or right; "turn" degrees
// turns the whole cat (a climbing cat), and "prerotate" is added for the angle the scene turns it by.
void DrawCatWalk(cairo_t* cr, const TRecipeFrame& f, const TRecipeParams& p) {
  const double w = f.Width, h = f.Height, lw = 2.2;
  const TRgba c = p.Colour("colour", TRgba{0.35, 0.33, 0.38, 1});
  // The step after the last would be a full turn, the same as step 0, so the walk loops without a
  // jump. The max avoids dividing by zero when there is no count.
  const double phase = 2 * kPi * f.Index / std::max(1, f.Count);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_translate(cr, w / 2, h / 2);
  // Cairo applies the transform called last to the points first: the cat is scaled and mirrored,
  // and then turned. The direction of the turn is thus the same for both facings.
  cairo_rotate(cr, (p.Number("turn", 0) + p.Number("prerotate", 0)) * kPi / 180);
  // Just "turn" makes the cat smaller; "prerotate" alone leaves its size as it is.
  if (p.Number("turn", 0) != 0) cairo_scale(cr, 0.72, 0.72);
  if (p.Text("facing", "left") == "right") cairo_scale(cr, -1, 1);
  // Drawn facing left about the centre; feet at +h/2.
  const double s = h / 64;
  // From here on a unit is 1/64 of the height, measured from the centre, so the frame reaches from
  // -32 to 32 vertically.
  cairo_scale(cr, s, s);
  // Twice the phase makes the body rise and fall two times in a cycle.
  const double bob = std::sin(phase * 2) * 1.2;
  // Legs.
  for (int i = 0; i < 4; ++i) {
    const double x = i < 2 ? -18 + i * 6 : 12 + (i - 2) * 6;
    // The legs of a pair swing in opposition, half a cycle apart, and the hind pair runs a quarter
    // cycle ahead of the front. At phase 0 the front legs hang straight while the hind ones are at
    // +0.45 and -0.45 radians.
    const double a = std::sin(phase + (i % 2 ? kPi : 0) + (i >= 2 ? kPi / 2 : 0)) * 0.45;
    cairo_move_to(cr, x, 8 + bob);
    // Sine and cosine of the same angle keep the leg 20 units long: at 0.45 radians the foot is
    // 8.7 to the side and 18 down.
    cairo_line_to(cr, x + std::sin(a) * 20, 8 + bob + std::cos(a) * 20);
    Outline(cr, Shade(c, -0.6), 7);
    cairo_move_to(cr, x, 8 + bob);
    cairo_line_to(cr, x + std::sin(a) * 20, 8 + bob + std::cos(a) * 20);
    Outline(cr, Shade(c, -0.1), 4);
  }
  // Tail up and swinging.
  const double tail = std::sin(phase) * 6;
  cairo_move_to(cr, 22, 0 + bob);
  // The root stays on the body and the upper part sways by up to 6 units, once per cycle.
  cairo_curve_to(cr, 34, -4, 34 + tail, -18, 30 + tail, -26);
  Outline(cr, Shade(c, -0.6), 7);
  cairo_move_to(cr, 22, 0 + bob);
  cairo_curve_to(cr, 34, -4, 34 + tail, -18, 30 + tail, -26);
  Outline(cr, c, 4);
  // Body and head.
  EllipsePath(cr, 0, 2 + bob, 26, 11);
  // Painted over the legs and tail to hide where they join.
  CartoonFill(cr, c, -10, 14, lw);
  for (double e : {-1.0, 1.0}) {
    // Ears and eyes use e to mirror one shape. The ears come before the head, which covers their
    // base.
    cairo_move_to(cr, -30 + e * 5, -12 + bob);
    cairo_line_to(cr, -30 + e * 7, -24 + bob);
    cairo_line_to(cr, -30 + e * 1, -16 + bob);
    cairo_close_path(cr);
    CartoonFill(cr, c, -24, -10, lw);
  }
  EllipsePath(cr, -30, -8 + bob, 11, 10);
  CartoonFill(cr, c, -18, 2, lw);
  // Eyes that shine in the dark.
  for (double e : {-1.0, 1.0}) {
    // The pair is centred on -33 while the head is centred on -30, so the face looks the way the
    // cat walks.
    EllipsePath(cr, -33 + e * 4, -9 + bob, 2.4, 2.0);
    SetColour(cr, TRgba{1, 0.95, 0.4, 1});
    cairo_fill(cr);
  }
}

// The drawing functions have no other use in this namespace and cannot be seen outside it, so a
// new picture needs an entry here to be reachable by name.
const TRecipeRegistration kSky("intro_sky", DrawSky);
const TRecipeRegistration kCloud("intro_cloud", DrawCloud);
const TRecipeRegistration kHills("intro_hills", DrawHills);
const TRecipeRegistration kVillage("intro_village", DrawVillage);
const TRecipeRegistration kTrees("intro_trees", DrawTrees);
const TRecipeRegistration kFront("intro_front", DrawFront);
const TRecipeRegistration kRoof("intro_roof", DrawRoof);
const TRecipeRegistration kSmoke("intro_smoke", DrawSmoke);
const TRecipeRegistration kStars("intro_stars", DrawStars);
const TRecipeRegistration kMoon("intro_moon", DrawMoon);
const TRecipeRegistration kCatWalk("intro_cat_walk", DrawCatWalk);

}  // namespace
}  // namespace orvane::tools
