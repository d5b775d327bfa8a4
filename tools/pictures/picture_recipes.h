// Pictures drawn by code: recipes registered by name (in recipes_*.cpp), each drawing every frame of a
// piece from its parameters, and the sheets the packer makes of them or of SVG files.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "pictures/cairo_kit.h"

namespace orvane::tools {

// A recipe's parameters: the manifest attributes of its picture, by name (lower case).
class TRecipeParams {
 public:
  TRecipeParams() = default;
  explicit TRecipeParams(std::map<std::string, std::string> values) : FValues(std::move(values)) {}
  [[nodiscard]] std::string Text(const std::string& name, const std::string& fallback = {}) const;
  [[nodiscard]] double Number(const std::string& name, double fallback) const;
  [[nodiscard]] TRgba Colour(const std::string& name, const TRgba& fallback) const;
  // A comma-separated list ("#ff0000,#00ff00" or "1,0.5"); empty when the parameter is missing.
  [[nodiscard]] std::vector<std::string> List(const std::string& name) const;
  void Set(const std::string& name, std::string value) { FValues[name] = std::move(value); }
  // Names whose values could not be read, gathered so the packer can report them.
  [[nodiscard]] const std::vector<std::string>& Problems() const { return FProblems; }

 private:
  std::map<std::string, std::string> FValues;
  mutable std::vector<std::string> FProblems;
};

// The frame being drawn. The cairo context is translated to the pattern's top-left corner and clipped
// to its Width x Height, in pixels of the 1920 x 1080 design space.
struct TRecipeFrame {
  int32_t Index = 0;
  int32_t Count = 1;
  double Width = 0;
  double Height = 0;
};

using TRecipe = std::function<void(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params)>;

// Draws `draw` (given the box's width and height) in the frame less the margins "padleft", "padtop",
// "padright" and "padbottom" (fractions of the frame), so that a part can start at its anchor while its
// shape sits further in.
void DrawInPaddedBox(cairo_t* cr, const TRecipeFrame& frame, const TRecipeParams& params,
                     const std::function<void(double w, double h)>& draw);

// Registers at static initialisation: `static TRecipeRegistration reg("name", Draw);` in a recipes file.
struct TRecipeRegistration {
  TRecipeRegistration(const char* name, TRecipe recipe);
};
[[nodiscard]] const TRecipe* FindRecipe(const std::string& name);
[[nodiscard]] std::vector<std::string> RecipeNames();

// A finished sheet: straight-alpha RGBA, patterns tightly packed row-major from the top-left.
struct TSheet {
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t PatternWidth = 0;
  int32_t PatternHeight = 0;
  int32_t PatternCount = 0;
  std::vector<uint8_t> Rgba;
};

// The sheet layout for `count` patterns: `columns` per row, or when 0 as many as fit in 4096 pixels.
bool LayoutSheet(int32_t patternWidth, int32_t patternHeight, int32_t count, int32_t columns, TSheet& sheet,
                 std::string* error);
// Draws every frame of `recipe` into a sheet laid out by LayoutSheet.
bool DrawRecipeSheet(const TRecipe& recipe, const TRecipeParams& params, TSheet& sheet, std::string* error);
// Renders an SVG document stretched over the whole sheet laid out by LayoutSheet.
bool RenderSvgSheet(const std::filesystem::path& svg, TSheet& sheet, std::string* error);
// Cairo's premultiplied native-endian ARGB32 to straight RGBA8. Fully transparent pixels take the
// colour of an opaque neighbour, so filtered textures get no dark fringes at the edges.
void CairoToStraightRgba(cairo_surface_t* surface, std::vector<uint8_t>& rgba);

}  // namespace orvane::tools
