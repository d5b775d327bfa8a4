// dan_pack: packs picture manifests and plain files into one archive (Data/<Name>.dan).
//
//   dan_pack --out FILE [--pictures DIR]... [--file PATH]... [--encoding lz4hc|lz4|zlib|png|stored]
//
// Records keep the order of the arguments; a manifest's pictures keep the manifest's order. A plain
// file's key is its file name. Keys must be unique without regard to case (the game's lookups ignore
// case, so a second record of a key could never be found).
//
// DIR/manifest.xml:
//   <pictures>
//     <picture key="blackpixel.image" recipe="solid" width="1" height="1" colour="#000000"/>
//     <picture key="Cursor_image.image" svg="cursor.svg" width="48" height="48"/>
//   </pictures>
// key       the record key
// recipe    a recipe registered in tools/pictures/recipes_*.cpp, or
// svg       an SVG file beside the manifest, stretched over the whole sheet
// width, height   the pattern (frame) size in pixels of the 1920 x 1080 design space
// frames    the pattern count (default 1)
// columns   patterns per sheet row (default: as many as fit in 4096 pixels)
// encoding  overrides --encoding for this picture
// Every other attribute is a parameter of the recipe (colours as #RRGGBB or #RRGGBBAA).
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "pictures/picture_recipes.h"
#include "platform/archive.h"
#include "platform/xml.h"

namespace fs = std::filesystem;
using namespace orvane;
using namespace orvane::tools;
using platform::TArchiveEncoding;

namespace {

std::optional<TArchiveEncoding> EncodingByName(std::string_view name) {
  if (name == "lz4hc") return TArchiveEncoding::Lz4High;
  if (name == "lz4") return TArchiveEncoding::Lz4;
  if (name == "zlib") return TArchiveEncoding::Zlib;
  if (name == "png") return TArchiveEncoding::Png;
  if (name == "stored") return TArchiveEncoding::Stored;
  return std::nullopt;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return text;
}

bool ReadInt(const std::string& text, int32_t fallback, int32_t& out) {
  if (text.empty()) {
    out = fallback;
    return true;
  }
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

class TPacker {
 public:
  explicit TPacker(TArchiveEncoding encoding) : FEncoding(encoding) {}

  bool AddManifest(const fs::path& dir) {
    const fs::path manifest = dir / "manifest.xml";
    platform::TXMLDocument doc;
    if (!doc.LoadFromFile(manifest)) return Error(manifest.string() + ": " + doc.Error());
    for (const platform::TXMLNode& node : platform::ChildElements(doc.Root(), "picture")) {
      if (!AddPicture(dir, manifest, node)) return false;
    }
    return true;
  }

  bool AddFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error(path.string() + ": cannot read");
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string key = path.filename().string();
    if (!NewKey(key, path.string())) return false;
    std::string error;
    const TArchiveEncoding encoding = FEncoding == TArchiveEncoding::Png ? TArchiveEncoding::Lz4High : FEncoding;
    if (!FWriter.AddFile(key, bytes, encoding, &error)) return Error(path.string() + ": " + error);
    return true;
  }

  bool Save(const fs::path& out) {
    std::string error;
    std::error_code ec;
    if (out.has_parent_path()) fs::create_directories(out.parent_path(), ec);
    if (!FWriter.Save(out, &error)) return Error(error);
    return true;
  }

  [[nodiscard]] int32_t Count() const { return FWriter.Count(); }

 private:
  platform::TArchiveWriter FWriter;
  TArchiveEncoding FEncoding;
  std::map<std::string, std::string> FKeys;  // lower-cased key -> where it came from

  static bool Error(const std::string& text) {
    std::fprintf(stderr, "dan_pack: %s\n", text.c_str());
    return false;
  }

  bool NewKey(const std::string& key, const std::string& where) {
    const auto [it, inserted] = FKeys.emplace(Lower(key), where);
    if (!inserted) return Error(where + ": key \"" + key + "\" already comes from " + it->second);
    return true;
  }

  bool AddPicture(const fs::path& dir, const fs::path& manifest, const platform::TXMLNode& node) {
    std::map<std::string, std::string> attributes;
    for (const pugi::xml_attribute& attribute : node.attributes()) {
      attributes[Lower(attribute.name())] = attribute.value();
    }
    const std::string key = attributes["key"];
    const std::string where = manifest.string() + ": picture \"" + key + "\"";
    if (key.empty()) return Error(manifest.string() + ": a picture without a key");
    int32_t width = 0, height = 0, frames = 1, columns = 0;
    if (!ReadInt(attributes["width"], 0, width) || !ReadInt(attributes["height"], 0, height) ||
        !ReadInt(attributes["frames"], 1, frames) || !ReadInt(attributes["columns"], 0, columns)) {
      return Error(where + ": width, height, frames and columns must be whole numbers");
    }
    TArchiveEncoding encoding = FEncoding;
    if (!attributes["encoding"].empty()) {
      const auto named = EncodingByName(attributes["encoding"]);
      if (!named) return Error(where + ": unknown encoding \"" + attributes["encoding"] + "\"");
      encoding = *named;
    }
    if (!NewKey(key, where)) return false;

    TSheet sheet;
    std::string error;
    if (!LayoutSheet(width, height, frames, columns, sheet, &error)) return Error(where + ": " + error);
    const std::string recipeName = attributes["recipe"], svg = attributes["svg"];
    if (recipeName.empty() == svg.empty()) return Error(where + ": give exactly one of recipe and svg");
    if (!svg.empty()) {
      if (!RenderSvgSheet(dir / svg, sheet, &error)) return Error(where + ": " + error);
    } else {
      const TRecipe* recipe = FindRecipe(recipeName);
      if (!recipe) {
        std::string known;
        for (const std::string& name : RecipeNames()) known += " " + name;
        return Error(where + ": no recipe \"" + recipeName + "\" (known:" + known + ")");
      }
      for (const char* name : {"key", "recipe", "svg", "width", "height", "frames", "columns", "encoding"}) {
        attributes.erase(name);
      }
      const TRecipeParams params(std::move(attributes));
      if (!DrawRecipeSheet(*recipe, params, sheet, &error)) return Error(where + ": " + error);
      if (!params.Problems().empty()) return Error(where + ": " + params.Problems().front());
    }
    if (!FWriter.AddPicture(key, sheet.Rgba, sheet.Width, sheet.Height, sheet.PatternWidth, sheet.PatternHeight,
                            sheet.PatternCount, encoding, &error)) {
      return Error(where + ": " + error);
    }
    return true;
  }
};

int Usage() {
  std::fprintf(stderr,
               "usage: dan_pack --out FILE [--encoding lz4hc|lz4|zlib|png|stored] [--pictures DIR]... [--file PATH]...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  fs::path out;
  TArchiveEncoding encoding = TArchiveEncoding::Lz4High;
  // A first pass for the options that apply to every record.
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "--out") out = args[i + 1];
    if (args[i] == "--encoding") {
      const auto named = EncodingByName(args[i + 1]);
      if (!named) return Usage();
      encoding = *named;
    }
  }
  if (out.empty()) return Usage();
  TPacker packer(encoding);
  for (size_t i = 0; i < args.size(); ++i) {
    if (i + 1 >= args.size()) return Usage();
    const std::string& option = args[i];
    const std::string& value = args[++i];
    bool ok = true;
    if (option == "--pictures") {
      ok = packer.AddManifest(value);
    } else if (option == "--file") {
      ok = packer.AddFile(value);
    } else if (option != "--out" && option != "--encoding") {
      return Usage();
    }
    if (!ok) return 1;
  }
  if (!packer.Save(out)) return 1;
  return 0;
}
