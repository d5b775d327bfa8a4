/*
 * Parses hex colours and draws cartoon-style shapes with Cairo. The path helpers append to the
 * current path and leave painting to others. FillVertical keeps that path and Outline consumes it,
 * which is how CartoonFill paints both from one shape. Gloss builds its own ellipse, and
 * SoftShadow takes a callback that builds the path, because it has to replay the shape into a
 * separate mask. SoftShadow also clears the current path, so a shadow goes first and the shape's
 * own path is built after it.
 */
#include "pictures/cairo_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace orvane::tools {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One horizontal then one vertical box pass over an A8 surface; three of them approximate a Gaussian.
void BoxBlur(std::vector<uint8_t>& pixels, int width, int height, int stride, int radius) {
  if (radius <= 0) return;
  // Results collect here because the window still needs the original values of pixels already
  // passed; writing in place would feed blurred values back into the sum.
  std::vector<uint8_t> line(static_cast<size_t>(std::max(width, height)));
  const int span = 2 * radius + 1;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = pixels.data() + static_cast<size_t>(y) * stride;
    // Running sum of the window, with edge pixels repeated beyond the border, so the cost per
    // pixel does not grow with the radius. With radius 1, the row 0, 0, 90, 0 becomes 0, 30, 30,
    // 30.
    int sum = 0;
    for (int x = -radius; x <= radius; ++x) sum += row[std::clamp(x, 0, width - 1)];
    for (int x = 0; x < width; ++x) {
      line[x] = static_cast<uint8_t>(sum / span);
      sum += row[std::min(x + radius + 1, width - 1)] - row[std::max(x - radius, 0)];
    }
    std::copy(line.begin(), line.begin() + width, row);
  }
  for (int x = 0; x < width; ++x) {
    int sum = 0;
    for (int y = -radius; y <= radius; ++y) sum += pixels[static_cast<size_t>(std::clamp(y, 0, height - 1)) * stride + x];
    for (int y = 0; y < height; ++y) {
      line[y] = static_cast<uint8_t>(sum / span);
      sum += pixels[static_cast<size_t>(std::min(y + radius + 1, height - 1)) * stride + x] -
             pixels[static_cast<size_t>(std::max(y - radius, 0)) * stride + x];
    }
    for (int y = 0; y < height; ++y) pixels[static_cast<size_t>(y) * stride + x] = line[y];
  }
}

}  // namespace

// Accepts # followed by six or eight hex digits; alpha is opaque when absent. "#FF800040" gives
// about 1, 0.502, 0 and 0.251. On failure out keeps its old value.
bool ParseColour(std::string_view text, TRgba& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  double parts[4] = {0, 0, 0, 255};
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return false;
    parts[i / 2] = hi * 16 + lo;
  }
  out = TRgba{parts[0] / 255.0, parts[1] / 255.0, parts[2] / 255.0, parts[3] / 255.0};
  return true;
}

// Moves each channel towards white for a positive amount, towards black for a negative one, and
// keeps alpha. A channel of 0.4 becomes 0.61 at 0.35 and 0.3 at -0.25.
TRgba Shade(const TRgba& colour, double amount) {
  const double target = amount > 0 ? 1.0 : 0.0;
  const double t = std::min(std::fabs(amount), 1.0);
  return TRgba{colour.r + (target - colour.r) * t, colour.g + (target - colour.g) * t,
               colour.b + (target - colour.b) * t, colour.a};
}

void SetColour(cairo_t* cr, const TRgba& colour) { cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a); }

void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius) {
  // Keeps opposite corners from overlapping: a 100 by 20 box asked for radius 15 gets 10.
  radius = std::min({radius, w / 2, h / 2});
  // Without a new sub-path, the first arc would be joined by a line to any existing current point.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
  cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
  cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // A zero scale would make the matrix singular and put the context into an error state.
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  // The path survives the restore, while the scale does not, so a later stroke keeps an even
  // width.
  cairo_restore(cr);
}

void FillVertical(cairo_t* cr, double y0, double y1, const TRgba& top, const TRgba& bottom) {
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(gradient, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr, gradient);
  // The path must outlive the fill for CartoonFill's outline.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(gradient);
}

void Outline(cairo_t* cr, const TRgba& colour, double width) {
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, width);
  SetColour(cr, colour);
  cairo_stroke(cr);
}

void CartoonFill(cairo_t* cr, const TRgba& base, double y0, double y1, double outlineWidth) {
  FillVertical(cr, y0, y1, Shade(base, 0.35), Shade(base, -0.25));
  Outline(cr, Shade(base, -0.7), outlineWidth);
}

// Expects an empty current path, since anything pending would be filled too. The fade reaches zero
// at the longer radius only: with radii 20 and 10 and strength 0.6, the short edge still has alpha
// 0.3.
void Gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double strength) {
  cairo_pattern_t* gradient = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(rx, ry));
  cairo_pattern_add_color_stop_rgba(gradient, 0, 1, 1, 1, strength);
  cairo_pattern_add_color_stop_rgba(gradient, 1, 1, 1, 1, 0);
  EllipsePath(cr, cx, cy, rx, ry);
  cairo_set_source(cr, gradient);
  cairo_fill(cr);
  cairo_pattern_destroy(gradient);
}

// The callback runs twice, to measure and then to draw the mask, so it should only build a path.
// The offset follows the context's transform, but blur counts device pixels.
void SoftShadow(cairo_t* cr, const std::function<void(cairo_t*)>& shape, double dx, double dy, double blur,
                const TRgba& colour) {
  // The shape's extent in device space, grown by the blur, bounds the mask.
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_translate(cr, dx, dy);
  shape(cr);
  double x0, y0, x1, y1;
  cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
  cairo_user_to_device(cr, &x0, &y0);
  cairo_user_to_device(cr, &x1, &y1);
  // Taken before the restore, so that it still includes the shadow's offset.
  const cairo_matrix_t userMatrix = [&] { cairo_matrix_t m; cairo_get_matrix(cr, &m); return m; }();
  // Save and restore do not cover the path, so the measured shape must be dropped by hand.
  cairo_new_path(cr);
  cairo_restore(cr);
  // Room for the blur to spread: blur 5 gives radius 2, three passes reach 6 pixels, and the pad
  // is 7.
  const int pad = static_cast<int>(std::ceil(blur)) + 2;
  const int left = static_cast<int>(std::floor(std::min(x0, x1))) - pad;
  const int top = static_cast<int>(std::floor(std::min(y0, y1))) - pad;
  const int width = static_cast<int>(std::ceil(std::max(x0, x1))) + pad - left;
  const int height = static_cast<int>(std::ceil(std::max(y0, y1))) + pad - top;
  // An oversized mask means no shadow is drawn, without an error.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return;

  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  cairo_t* mc = cairo_create(mask);
  // Shapes pass through the user matrix first and this shift second, so device column 100 with
  // left at 90 lands on mask column 10.
  cairo_translate(mc, -left, -top);
  cairo_transform(mc, &userMatrix);
  shape(mc);
  cairo_set_source_rgba(mc, 0, 0, 0, 1);
  cairo_fill(mc);
  cairo_destroy(mc);
  // Cairo requires a flush before direct pixel access and a dirty mark after writing.
  cairo_surface_flush(mask);
  const int stride = cairo_image_surface_get_stride(mask);
  std::vector<uint8_t> pixels(cairo_image_surface_get_data(mask), cairo_image_surface_get_data(mask) + static_cast<size_t>(stride) * height);
  const int radius = std::max(1, static_cast<int>(std::lround(blur / 3)));
  for (int pass = 0; pass < 3; ++pass) BoxBlur(pixels, width, height, stride, radius);
  std::copy(pixels.begin(), pixels.end(), cairo_image_surface_get_data(mask));
  cairo_surface_mark_dirty(mask);

  cairo_save(cr);
  // left and top are already device pixels, so the caller's transform must not apply again.
  cairo_identity_matrix(cr);
  SetColour(cr, colour);
  cairo_mask_surface(cr, mask, left, top);
  cairo_restore(cr);
  cairo_surface_destroy(mask);
}

}  // namespace orvane::tools
