/*
 * Keeps the name-to-recipe map, reads recipe parameters and turns drawings into sheets of
 * straight-alpha pixels. LayoutSheet has to fill in the sheet's sizes first, because
 * DrawRecipeSheet and RenderSvgSheet create their surfaces from them and do not check them again.
 * Both then draw with cairo and end in CairoToStraightRgba, which writes the sheet's pixels.
 * Failures come back as false plus a message, while unreadable parameters fall back to a default
 * and are only noted in the parameter object.
 */
#include "pictures/picture_recipes.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orvane::tools {
namespace {

// The map is built on first use, so registrations run by static initialisers in other source files
// find it ready whatever their order.
std::map<std::string, TRecipe>& Registry() {
  static std::map<std::string, TRecipe> registry;
  return registry;
}

// Callers may pass a null `error`; the constant false lets them report and return in one
// statement.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// Spreads colour into fully transparent pixels from their neighbours, a few pixels deep; alpha stays 0.
void BleedColour(std::vector<uint8_t>& rgba, int width, int height) {
  std::vector<uint8_t> known(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < known.size(); ++i) known[i] = rgba[i * 4 + 3] != 0;
  // Pixels filled in a pass are marked only in `next`, so they become sources in the following
  // pass. Marking them in `known` at once would smear colour right and down along the scan within
  // a single pass.
  std::vector<uint8_t> next = known;
  for (int pass = 0; pass < 3; ++pass) {
    bool changed = false;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const size_t i = static_cast<size_t>(y) * width + x;
        if (known[i]) continue;
        int sum[3] = {0, 0, 0}, n = 0;
        for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          const size_t j = static_cast<size_t>(ny) * width + nx;
          if (!known[j]) continue;
          for (int c = 0; c < 3; ++c) sum[c] += rgba[j * 4 + c];
          ++n;
        }
        if (n == 0) continue;
        for (int c = 0; c < 3; ++c) rgba[i * 4 + c] = static_cast<uint8_t>(sum[c] / n);
        next[i] = 1;
        changed = true;
      }
    }
    known = next;
    if (!changed) break;
  }
}

}  // namespace

std::string TRecipeParams::Text(const std::string& name, const std::string& fallback) const {
  const auto it = FValues.find(name);
  return it == FValues.end() ? fallback : it->second;
}

double TRecipeParams::Number(const std::string& name, double fallback) const {
  const auto it = FValues.find(name);
  if (it == FValues.end()) return fallback;
  double value = 0;
  const char* begin = it->second.data();
  const char* end = begin + it->second.size();
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  // The whole text must be one finite number: "12px" stops before `end`, and "inf" parses but is
  // refused. Each failed read adds an entry, so a recipe that reads a bad value in every frame
  // adds one per frame.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
    FProblems.push_back(name + "=\"" + it->second + "\" is not a number");
    return fallback;
  }
  return value;
}

TRgba TRecipeParams::Colour(const std::string& name, const TRgba& fallback) const {
  const auto it = FValues.find(name);
  if (it == FValues.end()) return fallback;
  TRgba colour;
  if (!ParseColour(it->second, colour)) {
    FProblems.push_back(name + "=\"" + it->second + "\" is not a colour (#RRGGBB or #RRGGBBAA)");
    return fallback;
  }
  return colour;
}

// Spaces around items are trimmed and empty items in the middle are kept, so positions still
// match: "a, ,b" gives "a", "" and "b". A trailing comma adds no item.
std::vector<std::string> TRecipeParams::List(const std::string& name) const {
  std::vector<std::string> items;
  const std::string text = Text(name);
  size_t start = 0;
  while (start < text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    std::string item = text.substr(start, comma - start);
    item.erase(0, item.find_first_not_of(' '));
    // For an item that is now empty the search returns npos, and npos + 1 wraps to 0, so the erase
    // is harmless.
    item.erase(item.find_last_not_of(' ') + 1);
    items.push_back(item);
    start = comma + 1;
  }
  return items;
}

// Registering a name again replaces the earlier recipe.
TRecipeRegistration::TRecipeRegistration(const char* name, TRecipe recipe) { Registry()[name] = std::move(recipe); }

void DrawInPaddedBox(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params,
                     const std::function<void(double w, double h)>& draw) {
  // With a 200 pixel wide frame, padleft 0.1 and padright 0.2, the origin moves 20 pixels right
  // and `draw` gets a width of 140. No clip is added here, so `draw` can still paint into the
  // margins.
  const double left = params.Number("padleft", 0), top = params.Number("padtop", 0);
  const double w = frame.Width * (1 - left - params.Number("padright", 0));
  const double h = frame.Height * (1 - top - params.Number("padbottom", 0));
  cairo_save(cr);
  cairo_translate(cr, frame.Width * left, frame.Height * top);
  draw(w, h);
  cairo_restore(cr);
}

// The pointer refers to the map's own element; it stays valid when other names are added, and is
// null for an unknown name.
const TRecipe* FindRecipe(const std::string& name) {
  const auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : &it->second;
}

std::vector<std::string> RecipeNames() {
  std::vector<std::string> names;
  for (const auto& [name, recipe] : Registry()) names.push_back(name);
  return names;
}

bool LayoutSheet(int32_t patternWidth, int32_t patternHeight, int32_t count, int32_t columns, TSheet& sheet,
                 std::string* error) {
  if (patternWidth < 1 || patternHeight < 1 || patternWidth > 16384 || patternHeight > 16384) {
    return Fail(error, "pattern size must be 1..16384");
  }
  if (count < 1 || count > 65536) return Fail(error, "frames must be 1..65536");
  // For 20 patterns 300 wide, 4096 / 300 gives 13 columns, and the rounded-up division below gives
  // 2 rows, a sheet 3900 wide. A pattern wider than 4096 would give 0, hence the lower bound of 1.
  if (columns <= 0) columns = std::clamp(4096 / patternWidth, 1, count);
  columns = std::min(columns, count);
  const int32_t rows = (count + columns - 1) / columns;
  if (int64_t{columns} * patternWidth > 16384 || int64_t{rows} * patternHeight > 16384) {
    return Fail(error, "the sheet would exceed 16384 pixels; choose other columns");
  }
  // The sheet is written only after all checks pass, so a failed call leaves it unchanged.
  sheet.PatternWidth = patternWidth;
  sheet.PatternHeight = patternHeight;
  sheet.PatternCount = count;
  sheet.Width = columns * patternWidth;
  sheet.Height = rows * patternHeight;
  return true;
}

void CairoToStraightRgba(cairo_surface_t* surface, std::vector<uint8_t>& rgba) {
  // Cairo requires a flush before the pixel memory is read directly, so that pending drawing has
  // reached it.
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const uint8_t* data = cairo_image_surface_get_data(surface);
  rgba.resize(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    // Rows are found by stride, which may exceed width * 4.
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const uint32_t v = row[x];
      const uint32_t a = v >> 24;
      uint8_t* out = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      for (int c = 0; c < 3; ++c) {
        const uint32_t premultiplied = (v >> (16 - 8 * c)) & 0xFF;
        // Undoes the premultiplication, with a / 2 added to round to nearest: a component of 64 at
        // alpha 128 becomes (16320 + 64) / 128 = 128. Alpha 0 must be handled apart to avoid
        // dividing by zero.
        out[c] = a == 0 ? 0 : static_cast<uint8_t>(std::min<uint32_t>(255, (premultiplied * 255 + a / 2) / a));
      }
      out[3] = static_cast<uint8_t>(a);
    }
  }
  // Has to come last, since the loop above sets the colour of transparent pixels to 0.
  BleedColour(rgba, width, height);
}

bool DrawRecipeSheet(const TRecipe& recipe, const TRecipeParams& params, TSheet& sheet, std::string* error) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sheet.Width, sheet.Height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return Fail(error, "cannot create a cairo surface");
  }
  cairo_t* cr = cairo_create(surface);
  const int32_t columns = sheet.Width / sheet.PatternWidth;
  for (int32_t i = 0; i < sheet.PatternCount; ++i) {
    // Save and restore confine the offset, the clip and any state the recipe sets, such as its
    // operator, to this frame. With 5 columns, frame 7 lands in column 2 of row 1, counted from 0.
    cairo_save(cr);
    cairo_translate(cr, (i % columns) * sheet.PatternWidth, (i / columns) * sheet.PatternHeight);
    cairo_rectangle(cr, 0, 0, sheet.PatternWidth, sheet.PatternHeight);
    cairo_clip(cr);
    recipe(cr, TRecipeFrame{i, sheet.PatternCount, double(sheet.PatternWidth), double(sheet.PatternHeight)}, params);
    cairo_restore(cr);
  }
  // A cairo context keeps its first error and ignores later drawing, so one check after the loop
  // covers all frames. It must be read before the context is destroyed.
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return Fail(error, std::string("cairo: ") + cairo_status_to_string(status));
  }
  CairoToStraightRgba(surface, sheet.Rgba);
  cairo_surface_destroy(surface);
  return true;
}

bool RenderSvgSheet(const std::filesystem::path& svg, TSheet& sheet, std::string* error) {
  GError* gerror = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(svg.c_str(), &gerror);
  if (!handle) {
    std::string message = "SVG \"" + svg.string() + "\": " + (gerror ? gerror->message : "cannot read");
    if (gerror) g_error_free(gerror);
    return Fail(error, message);
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sheet.Width, sheet.Height);
  cairo_t* cr = cairo_create(surface);
  const RsvgRectangle viewport{0, 0, double(sheet.Width), double(sheet.Height)};
  // The document is drawn once across the sheet, without a clip or offset per pattern, so its own
  // artwork has to line up with the pattern grid.
  const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &gerror);
  cairo_destroy(cr);
  g_object_unref(handle);
  if (!ok) {
    std::string message = "SVG \"" + svg.string() + "\": " + (gerror ? gerror->message : "cannot render");
    if (gerror) g_error_free(gerror);
    cairo_surface_destroy(surface);
    return Fail(error, message);
  }
  CairoToStraightRgba(surface, sheet.Rgba);
  cairo_surface_destroy(surface);
  return true;
}

}  // namespace orvane::tools
