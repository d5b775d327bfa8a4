// The cats: five kinds, each in every pose the board shows (standing idle, falling in, caught, flying off
// with the birds, and the walking cat's four directions), the shadow of a cat about to drop in and the
// caught cat's speech bubbles. Every cat is one body drawn by DrawCat, so all poses share one look.
// Frames are 128 x 128; the cell's centre lies at (65, 93) of the frame, so the paws rest near y 100.
#include <algorithm>
#include <cmath>
#include <string>

#include "pictures/picture_recipes.h"

namespace orvane::tools {
namespace {

// Turns a recipe's kind and pose into one cat frame. DrawCatPose looks up the colours by kind,
// fills a TCatPose from the frame's place in its run and passes both to DrawCat, which paints from
// back to front: ground shadow, tail, back legs, body, front paws, head, face. That order does the
// hiding, so moving a step changes what covers what. Lengths are pixels of a 128-wide frame times
// a scale k, and y grows downwards. The drop shadow and the speech bubble are recipes of their own
// that share no state with the body.
enum TCatView { cvFront, cvRight, cvBack, cvLeft };

// LookOf fills this by position, so reordering the members would shift its values. The belly
// colour also paints the paw tips and the muzzle, and the stripes colour counts only when striped
// is set.
struct TCatLook {
  TRgba fur;
  TRgba belly;
  TRgba stripes;
  bool striped = false;
  double size = 1.0;  // kind 1 is the big one
};

// The defaults are a calm cat facing the viewer, so a pose sets only what differs from that.
struct TCatPose {
  double bob = 0;        // body lift in pixels (negative is up)
  double squash = 0;     // + wider and shorter
  double tail = 0;       // -1..1 swing
  double blink = 0;      // 0 open .. 1 closed
  double mouth = 0;      // 0 closed .. 1 wide open
  double paws = 0;       // 0 down .. 1 raised over the head
  double spread = 0;     // 0 together .. 1 legs out (falling)
  double step = 0;       // walking -1..1
  // Pupil shift in units of 0.3 of the eye radius; positive looks right, and positive lookY looks
  // down.
  double lookX = 0;
  double lookY = 0;
  TCatView view = cvFront;
  bool shadow = true;
  // Takes precedence over blink in Eye.
  bool dizzy = false;
};

// Kind 5 has no case and lands in the default, which works because KindOf clamps to 1..5. A sixth
// kind needs both places changed.
TCatLook LookOf(int32_t kind) {
  switch (kind) {
    case 1: return {TRgba{0.58, 0.6, 0.64, 1}, TRgba{0.88, 0.89, 0.9, 1}, TRgba{0.36, 0.37, 0.42, 1}, true, 1.12};
    case 2: return {TRgba{0.95, 0.6, 0.25, 1}, TRgba{1.0, 0.9, 0.75, 1}, TRgba{0.78, 0.4, 0.12, 1}, true, 1.0};
    case 3: return {TRgba{0.22, 0.22, 0.28, 1}, TRgba{0.42, 0.42, 0.5, 1}, TRgba{0.15, 0.15, 0.2, 1}, false, 1.0};
    case 4: return {TRgba{0.55, 0.38, 0.24, 1}, TRgba{0.9, 0.78, 0.62, 1}, TRgba{0.38, 0.25, 0.14, 1}, true, 1.0};
    default: return {TRgba{0.96, 0.96, 0.94, 1}, TRgba{1.0, 1.0, 1.0, 1}, TRgba{0.8, 0.78, 0.74, 1}, false, 0.95};
  }
}

TRgba Darker(const TRgba& c, double k) { return TRgba{c.r * k, c.g * k, c.b * k, c.a}; }

// The point (x, y) lies near the ear's base and s is the scale. A dir of -1 mirrors the triangle
// for the left ear, so the tip leans outwards on both sides.
void Ear(cairo_t* cr, double x, double y, double s, double dir, const TCatLook& look, double lw) {
  cairo_move_to(cr, x - 11 * s * dir, y + 6 * s);
  cairo_line_to(cr, x + 2 * s * dir, y - 20 * s);
  cairo_line_to(cr, x + 12 * s * dir, y + 2 * s);
  cairo_close_path(cr);
  CartoonFill(cr, look.fur, y - 20 * s, y + 6 * s, lw);
  cairo_move_to(cr, x - 5 * s * dir, y + 3 * s);
  cairo_line_to(cr, x + 2 * s * dir, y - 12 * s);
  cairo_line_to(cr, x + 7 * s * dir, y + 1 * s);
  cairo_close_path(cr);
  SetColour(cr, TRgba{0.98, 0.65, 0.7, 1});
  cairo_fill(cr);
}

void Eye(cairo_t* cr, double x, double y, double r, const TCatPose& p, const TRgba& iris, double lw) {
  const TRgba line{0.1, 0.1, 0.12, 1};
  if (p.dizzy) {
    // The arc stops at 5.5 radians, short of a full turn of about 6.28, which leaves an open ring
    // instead of an eye.
    cairo_arc(cr, x, y, r * 0.8, 0, 5.5);
    Outline(cr, line, lw);
    return;
  }
  // Nearly shut eyes become a single lid curve. This also keeps the ellipse below from collapsing:
  // ry stays above 0.115 r for any blink under 0.9.
  if (p.blink >= 0.9) {
    cairo_move_to(cr, x - r, y);
    cairo_curve_to(cr, x - r * 0.4, y + r * 0.6, x + r * 0.4, y + r * 0.6, x + r, y);
    Outline(cr, line, lw);
    return;
  }
  // The iris flattens with the blink while its width stays: r = 6 and blink 0.5 give ry = 3.45.
  const double ry = r * 1.15 * (1 - p.blink);
  EllipsePath(cr, x, y, r, ry);
  SetColour(cr, iris);
  cairo_fill_preserve(cr);
  Outline(cr, line, lw * 0.8);
  EllipsePath(cr, x + p.lookX * r * 0.3, y + p.lookY * r * 0.3, r * 0.28, ry * 0.8);
  SetColour(cr, line);
  cairo_fill(cr);
  EllipsePath(cr, x - r * 0.35, y - ry * 0.4, r * 0.25, r * 0.25);
  SetColour(cr, TRgba{1, 1, 1, 0.9});
  cairo_fill(cr);
}

// Strokes one line twice, first wider by lw on both sides in the dark tone, then in fur, so the
// limb gets an outline without a shape of its own. The preserve call keeps the path for the second
// stroke. The paw is an ellipse at (x1, y1).
void Leg(cairo_t* cr, double x0, double y0, double x1, double y1, const TCatLook& look, double w, double lw) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, w + lw * 2);
  SetColour(cr, Darker(look.fur, 0.45));
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, w);
  SetColour(cr, look.fur);
  cairo_stroke(cr);
  EllipsePath(cr, x1, y1, w * 0.62, w * 0.5);
  SetColour(cr, look.belly);
  cairo_fill_preserve(cr);
  Outline(cr, Darker(look.fur, 0.45), lw * 0.8);
}

// One cat in a frame of w x h.
void DrawCat(cairo_t* cr, double w, const TCatLook& look, const TCatPose& p) {
  // The look's size goes into k but not into base or cx, so a bigger cat grows up and out from the
  // same ground line instead of sinking below it.
  const double k = w / 128.0 * look.size;
  const double cx = w / 2 + 1, base = 100 * w / 128.0;
  const double lw = 2.4 * k;
  const TRgba outline = Darker(look.fur, 0.45);
  if (p.shadow) {
    EllipsePath(cr, cx, base + 2 * k, 30 * k, 8 * k);
    SetColour(cr, TRgba{0, 0, 0, 0.22});
    cairo_fill(cr);
  }
  // With no bob or squash the body's lower edge sits exactly on base, since bry is 22 k too.
  const double bodyY = base - 22 * k + p.bob * k;
  const double brx = 25 * k * (1 + p.squash), bry = 22 * k * (1 - p.squash);
  const bool side = p.view == cvRight || p.view == cvLeft;
  const double dir = p.view == cvLeft ? -1 : 1;

  // The tail, behind the body.
  {
    // In the side views the tail leaves from the end opposite to where the cat faces; otherwise it
    // shows on the right.
    const double tx = side ? cx - dir * 22 * k : cx + 20 * k;
    const double sw = p.tail * 14 * k;
    cairo_move_to(cr, tx, bodyY + 8 * k);
    cairo_curve_to(cr, tx + (side ? -dir : 1) * 22 * k, bodyY + 4 * k, tx + (side ? -dir : 1) * 18 * k + sw,
                   bodyY - 30 * k, tx + (side ? -dir : 1) * 10 * k + sw * 1.4, bodyY - 42 * k);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 9 * k + lw * 2);
    SetColour(cr, outline);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 9 * k);
    SetColour(cr, look.fur);
    cairo_stroke(cr);
  }
  // Back legs (spread when falling, stepping when walking).
  const double legW = 9 * k;
  // The feet take only 0.3 of the bob, so a lifted body stretches the legs instead of carrying the
  // whole cat up.
  const double footY = base - 2 * k + p.bob * k * 0.3;
  const double spread = p.spread * 14 * k;
  // A positive step raises this foot by up to 5 k and a negative one raises the other, so one back
  // foot at a time leaves the ground.
  Leg(cr, cx - 12 * k, bodyY + 8 * k, cx - 16 * k - spread + p.step * 4 * k, footY - p.spread * 10 * k - std::max(0.0, p.step) * 5 * k, look, legW, lw);
  Leg(cr, cx + 12 * k, bodyY + 8 * k, cx + 16 * k + spread + p.step * 4 * k, footY - p.spread * 10 * k - std::max(0.0, -p.step) * 5 * k, look, legW, lw);

  // The body.
  EllipsePath(cr, cx, bodyY, brx, bry);
  CartoonFill(cr, look.fur, bodyY - bry, bodyY + bry, lw);
  if (p.view != cvBack) {
    EllipsePath(cr, cx + (side ? dir * 6 * k : 0), bodyY + 4 * k, brx * 0.55, bry * 0.7);
    SetColour(cr, look.belly);
    cairo_fill(cr);
  }
  if (look.striped) {
    for (int s = -1; s <= 1; ++s) {
      cairo_move_to(cr, cx + s * 12 * k - 4 * k, bodyY - bry * 0.9);
      cairo_curve_to(cr, cx + s * 12 * k, bodyY - bry * 0.5, cx + s * 12 * k - 2 * k, bodyY - bry * 0.2,
                     cx + s * 12 * k + 2 * k, bodyY);
      Outline(cr, look.stripes, 3 * k);
    }
  }
  // Front paws: down by the body, or raised over the head.
  {
    const double up = p.paws;
    const double shoulderY = bodyY - 8 * k;
    for (int s = -1; s <= 1; s += 2) {
      // Multiplying the step by s moves the two front paws in opposite directions.
      const double fx = cx + s * (14 * k + spread * 0.8) + (side ? dir * 6 * k : 0) - p.step * s * 3 * k;
      // Blends between the ground and a point 62 k above the body's centre. With k = 1, no bob and
      // no spread, footY is 98 and bodyY 78, so paws = 0.6 gives 98 * 0.4 + 16 * 0.6 = 48.8.
      const double fy = footY * (1 - up) + (bodyY - 62 * k) * up - p.spread * 12 * k;
      Leg(cr, cx + s * 10 * k, shoulderY, fx + s * up * 8 * k, fy, look, legW * 0.95, lw);
    }
  }
  // The head.
  const double hx = cx + (side ? dir * 8 * k : 0), hy = bodyY - 30 * k + p.bob * k * 0.2;
  const double hr = 24 * k;
  // Ears go first so that the head ellipse covers their bases.
  Ear(cr, hx - 15 * k, hy - 12 * k, k, -1, look, lw);
  Ear(cr, hx + 15 * k, hy - 12 * k, k, 1, look, lw);
  EllipsePath(cr, hx, hy, hr * 1.08, hr * 0.95);
  CartoonFill(cr, look.fur, hy - hr, hy + hr, lw);
  Gloss(cr, hx - 8 * k, hy - 12 * k, 9 * k, 5 * k, 0.35);
  if (look.striped) {
    for (int s = -1; s <= 1; ++s) {
      cairo_move_to(cr, hx + s * 6 * k, hy - hr * 0.92);
      cairo_line_to(cr, hx + s * 5 * k, hy - hr * 0.62);
      Outline(cr, look.stripes, 2.6 * k);
    }
  }
  // Seen from behind there is no face, so everything below may assume a front or side view.
  if (p.view == cvBack) return;
  const double ex = side ? dir * 6 * k : 0;
  // Of the five looks only kind 3 has a red part under 0.3, so it alone gets yellow eyes; the
  // others are green.
  const TRgba iris = look.fur.r < 0.3 ? TRgba{0.98, 0.85, 0.2, 1} : TRgba{0.45, 0.8, 0.35, 1};
  // The front view draws the first two eyes. A side view draws one of them plus the smaller third:
  // facing right they land at hx + 15 k and hx + 7 k, and facing left the positions are mirrored.
  if (!side || dir < 0) Eye(cr, hx - 9 * k + ex, hy - 2 * k, 6 * k, p, iris, lw);
  if (!side || dir > 0) Eye(cr, hx + 9 * k + ex, hy - 2 * k, 6 * k, p, iris, lw);
  if (side) Eye(cr, hx + dir * 1 * k + ex, hy - 2 * k, 5 * k, p, iris, lw);
  // Muzzle, nose and mouth.
  const double mx = hx + ex * 1.6, my = hy + 9 * k;
  EllipsePath(cr, mx, my, 10 * k, 7 * k);
  SetColour(cr, look.belly);
  cairo_fill(cr);
  cairo_move_to(cr, mx - 3 * k, my - 4 * k);
  cairo_line_to(cr, mx + 3 * k, my - 4 * k);
  cairo_line_to(cr, mx, my - 1 * k);
  cairo_close_path(cr);
  SetColour(cr, TRgba{0.9, 0.45, 0.5, 1});
  cairo_fill(cr);
  if (p.mouth > 0.05) {
    EllipsePath(cr, mx, my + 3 * k, 4 * k * (0.6 + p.mouth * 0.5), 4 * k * p.mouth);
    SetColour(cr, TRgba{0.45, 0.1, 0.15, 1});
    cairo_fill(cr);
  } else {
    cairo_move_to(cr, mx - 5 * k, my + 2 * k);
    cairo_curve_to(cr, mx - 2 * k, my + 5 * k, mx, my + 3 * k, mx, my - 1 * k);
    cairo_curve_to(cr, mx, my + 3 * k, mx + 2 * k, my + 5 * k, mx + 5 * k, my + 2 * k);
    Outline(cr, TRgba{0.15, 0.1, 0.1, 1}, 1.4 * k);
  }
  // Whiskers.
  for (int s = -1; s <= 1; s += 2) {
    for (int j = 0; j < 2; ++j) {
      cairo_move_to(cr, mx + s * 7 * k, my + j * 3 * k);
      cairo_line_to(cr, mx + s * 22 * k, my - 3 * k + j * 6 * k);
      Outline(cr, TRgba{0.15, 0.12, 0.12, 0.75}, 1.1 * k);
    }
  }
}

int32_t KindOf(const TRecipeParams& params) { return std::clamp(static_cast<int32_t>(params.Number("kind", 1)), 1, 5); }

void DrawCatPose(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const TCatLook look = LookOf(KindOf(params));
  const std::string pose = params.Text("pose", "idle");
  // For indices below Count, t stays under 1, so the sine's last frame leads back into frame 0
  // without a repeat. The lower bound of 1 prevents a division by zero.
  const double t = frame.Index / std::max(1.0, static_cast<double>(frame.Count));
  const double wave = std::sin(t * 2 * M_PI);
  TCatPose p;
  if (pose == "idle") {
    // Breathing and a tail swish; kind 5's run doubles as crouch (0-1) and flight (4..0) frames.
    p.squash = 0.03 * wave;
    p.tail = wave;
    // A blink over three frames: half shut at 10, shut at 11, half shut at 12. A run shorter than
    // that does not complete it.
    p.blink = frame.Index == 11 ? 1.0 : (frame.Index == 10 || frame.Index == 12 ? 0.5 : 0.0);
    // Replaces the breathing in kind 5's first five frames, while the tail keeps its swing. Frames
    // 0 and 1 press the body down by 4 with squash 0.12 and 0.18; frames 2, 3 and 4 lift it by 2,
    // 4 and 6 with spread 0.2, 0.4 and 0.6.
    if (KindOf(params) == 5 && frame.Index <= 4) {
      p.squash = frame.Index <= 1 ? 0.12 + 0.06 * frame.Index : 0.0;
      p.bob = frame.Index <= 1 ? 4 : -2.0 * (frame.Index - 1);
      p.spread = frame.Index >= 2 ? 0.2 * (frame.Index - 1) : 0;
      p.blink = 0;
    }
  } else if (pose == "drop") {
    p.spread = 1.0;
    p.mouth = 0.8;
    p.paws = 0.35;
    p.tail = 0.8;
    p.lookY = -1;
    p.shadow = false;
  } else if (pose == "match") {
    // Surprise grows into a dizzy, open-mouthed look.
    p.mouth = std::min(1.0, t * 2);
    p.squash = -0.06 * std::min(1.0, t * 3);
    p.paws = std::min(0.6, t * 1.2);
    p.dizzy = t > 0.6;
    p.tail = wave * 0.5;
  } else if (pose == "fly") {
    p.paws = 1.0;
    p.spread = 0.6 + 0.2 * wave;
    p.bob = -4 * wave;
    p.mouth = 0.5 + 0.3 * wave;
    p.tail = wave;
    p.shadow = false;
    p.lookY = 1;
  } else {
    // Also the fallback: an unknown pose name walks facing the viewer.
    p.step = wave;
    // The absolute value lifts the body twice per cycle, once for each step.
    p.bob = -2 * std::fabs(wave);
    p.tail = wave * 0.6;
    if (pose == "move_right") p.view = cvRight;
    if (pose == "move_left") p.view = cvLeft;
    if (pose == "move_up") p.view = cvBack;
    if (pose == "move_down") p.view = cvFront;
  }
  DrawCat(cr, frame.Width, look, p);
  if (KindOf(params) == 3 && pose == "idle") {
    // A faint glow around kind 3, whose sparkles are an effect of their own.
    cairo_pattern_t* glow = cairo_pattern_create_radial(frame.Width / 2, frame.Height * 0.55, 0, frame.Width / 2,
                                                        frame.Height * 0.55, frame.Width * 0.5);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.9, 0.4, 0.0);
    // The glow is painted over the finished cat, so its middle is fully transparent and only a
    // ring shows, pulsing between 0.04 and 0.12 alpha.
    cairo_pattern_add_color_stop_rgba(glow, 0.7, 1, 0.9, 0.4, 0.08 + 0.04 * wave);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.9, 0.4, 0.0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
  }
}

// The growing shadow of a cat about to drop: a soft dark ellipse.
void DrawCatShadow(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams&) {
  const double w = frame.Width, h = frame.Height;
  cairo_save(cr);
  cairo_translate(cr, w / 2, h / 2);
  // Scaling a unit circle turns the round gradient into an ellipse that fades out exactly at its
  // rim. The frame index plays no part, so each frame of a run is the same.
  cairo_scale(cr, w * 0.45, h * 0.4);
  cairo_pattern_t* pat = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(pat, 0, 0, 0, 0, 0.75);
  cairo_pattern_add_color_stop_rgba(pat, 0.7, 0, 0, 0, 0.5);
  cairo_pattern_add_color_stop_rgba(pat, 1, 0, 0, 0, 0);
  cairo_set_source(cr, pat);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(pat);
  cairo_restore(cr);
}

// The caught cat's speech bubble: 1 "!", 2 "?!", 3 a scribble of grumbling.
void DrawCatBubble(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params) {
  const double w = frame.Width, h = frame.Height;
  const int32_t n = std::clamp(static_cast<int32_t>(params.Number("index", 1)), 1, 3);
  const TRgba line{0.15, 0.15, 0.2, 1};
  RoundedRectPath(cr, w * 0.08, h * 0.1, w * 0.84, h * 0.6, h * 0.22);
  // The grumbling bubble has its tail on the right with the tip at 0.84 w; the other two point
  // left, to 0.18 w.
  const double tailX = n == 3 ? w * 0.72 : w * 0.3;
  cairo_move_to(cr, tailX - w * 0.08, h * 0.66);
  cairo_line_to(cr, tailX + (n == 3 ? w * 0.12 : -w * 0.12), h * 0.9);
  cairo_line_to(cr, tailX + w * 0.08, h * 0.66);
  FillVertical(cr, h * 0.1, h * 0.9, TRgba{1, 1, 1, 1}, TRgba{0.9, 0.92, 0.97, 1});
  RoundedRectPath(cr, w * 0.08, h * 0.1, w * 0.84, h * 0.6, h * 0.22);
  Outline(cr, line, 3);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, h * 0.42);
  const char* text = n == 1 ? "!" : (n == 2 ? "?!" : "#@%!");
  // The longer text needs a smaller font, and the size must be set before the text is measured
  // below.
  if (n == 3) cairo_set_font_size(cr, h * 0.3);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text, &ext);
  // Subtracting the bearings centres the visible ink, not the text origin, on (w / 2, 0.4 h), the
  // middle of the box.
  cairo_move_to(cr, w / 2 - ext.width / 2 - ext.x_bearing, h * 0.4 - ext.height / 2 - ext.y_bearing);
  SetColour(cr, n == 3 ? TRgba{0.85, 0.2, 0.2, 1} : line);
  cairo_show_text(cr, text);
}

// The strings are the recipe names by which these functions are registered, so renaming one breaks
// whatever asks for it by that name.
TRecipeRegistration regCat("cat", DrawCatPose);
TRecipeRegistration regCatShadow("cat_shadow", DrawCatShadow);
TRecipeRegistration regCatBubble("cat_bubble", DrawCatBubble);

}  // namespace
}  // namespace orvane::tools
