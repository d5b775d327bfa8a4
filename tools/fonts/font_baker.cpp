// font_baker: renders the game's two bitmap fonts with FreeType and writes Data/Fonts.dan.
//
//   font_baker --face FONTFILE --out Fonts.dan [--text Text.xml]... [--xml-dir DIR]
//
// Each font is a picture "<font>.image" (one pattern, white glyphs with their effect baked in, so that
// the text's vertex colours tint them) and a description "<font>.xml":
//   <font width=W height=H><item ascii|ucode=C top x y width height leading trailing/>...</font>
// The glyph set is ASCII 33..126, Latin-1 161..255, a few typographic marks, and every character of
// the given text files. The blank and the no-break space get no glyph: the game advances them by its
// whitespace width, which word wrap depends on.
//   WhizBangPow_Toon_32_1    white fill, dark outline (button captions)
//   WhizBangPow_Shadow_32_1  white fill, soft dark drop shadow (most texts)
// The em size starts at 32 px and shrinks until every glyph, accents and descenders included, fits a
// cell of at most 40 px, so 0 <= top and top + height <= the cell height hold for every item.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/archive.h"

namespace fs = std::filesystem;
using orvane::platform::TArchiveEncoding;
using orvane::platform::TArchiveWriter;

namespace {

constexpr int kMaxCell = 40;
constexpr int kStartPixels = 32;
constexpr int kGutter = 2;  // empty pixels around each glyph, so that linear filtering never bleeds
constexpr int kAtlasWidth = 512;

struct TStyle {
  const char* Name;
  float Outline;       // dark outline radius in pixels (0: none)
  uint8_t OutlineRgb;  // grey level of the outline
  int ShadowDx, ShadowDy;
  float ShadowBlur;    // 0: no shadow
  float ShadowAlpha;
  int Tracking;        // extra advance, so that outlines touch rather than overlap
};

const TStyle kStyles[] = {
    {"WhizBangPow_Toon_32_1", 2.0f, 0x1C, 0, 0, 0.0f, 0.0f, 2},
    {"WhizBangPow_Shadow_32_1", 0.8f, 0x20, 2, 2, 1.6f, 0.85f, 1},
};

// A grey-level coverage image with its offset from the pen (x right, y down from the baseline).
struct TCoverage {
  int Left = 0, Top = 0, Width = 0, Height = 0;  // Top: rows above the baseline (FreeType's bitmap_top)
  std::vector<float> Alpha;
  [[nodiscard]] float At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return 0.0f;
    return Alpha[static_cast<size_t>(y) * Width + x];
  }
};

TCoverage FromBitmap(const FT_BitmapGlyph glyph) {
  TCoverage c;
  c.Left = glyph->left;
  c.Top = glyph->top;
  c.Width = static_cast<int>(glyph->bitmap.width);
  c.Height = static_cast<int>(glyph->bitmap.rows);
  c.Alpha.resize(static_cast<size_t>(c.Width) * c.Height);
  for (int y = 0; y < c.Height; ++y)
    for (int x = 0; x < c.Width; ++x)
      c.Alpha[static_cast<size_t>(y) * c.Width + x] = glyph->bitmap.buffer[y * glyph->bitmap.pitch + x] / 255.0f;
  return c;
}

// One rendered glyph in straight-alpha RGBA with its placement relative to the pen and the baseline.
struct TGlyph {
  uint32_t Code = 0;
  int Left = 0;    // first column relative to the pen
  int Ascent = 0;  // rows above the baseline
  int Width = 0, Height = 0;
  int Advance = 0;
  int CoreAscent = 0, CoreDescent = 0;  // of fill and outline alone, without the shadow
  std::vector<uint8_t> Rgba;
  int AtlasX = 0, AtlasY = 0;
};

bool RenderCoverage(FT_Glyph source, FT_Stroker stroker, TCoverage& out) {
  FT_Glyph glyph = nullptr;
  if (FT_Glyph_Copy(source, &glyph) != 0) return false;
  if (stroker != nullptr && FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1) != 0) {
    FT_Done_Glyph(glyph);
    return false;
  }
  if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
    FT_Done_Glyph(glyph);
    return false;
  }
  out = FromBitmap(reinterpret_cast<FT_BitmapGlyph>(glyph));
  FT_Done_Glyph(glyph);
  return true;
}

std::vector<float> Blur(const std::vector<float>& src, int w, int h, float sigma) {
  if (sigma <= 0.0f) return src;
  const int radius = static_cast<int>(std::ceil(sigma * 2.5f));
  std::vector<float> kernel(static_cast<size_t>(radius) * 2 + 1);
  float sum = 0.0f;
  for (int i = -radius; i <= radius; ++i) sum += kernel[static_cast<size_t>(i + radius)] = std::exp(-(i * i) / (2 * sigma * sigma));
  for (float& k : kernel) k /= sum;
  std::vector<float> tmp(src.size()), dst(src.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float v = 0.0f;
      for (int i = -radius; i <= radius; ++i) {
        const int xx = x + i;
        if (xx >= 0 && xx < w) v += src[static_cast<size_t>(y) * w + xx] * kernel[static_cast<size_t>(i + radius)];
      }
      tmp[static_cast<size_t>(y) * w + x] = v;
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float v = 0.0f;
      for (int i = -radius; i <= radius; ++i) {
        const int yy = y + i;
        if (yy >= 0 && yy < h) v += tmp[static_cast<size_t>(yy) * w + x] * kernel[static_cast<size_t>(i + radius)];
      }
      dst[static_cast<size_t>(y) * w + x] = v;
    }
  return dst;
}

// Composes fill, outline and shadow of one glyph. False when the face has no glyph for the code.
bool RenderGlyph(FT_Face face, FT_Library library, const TStyle& style, uint32_t code, TGlyph& out) {
  const FT_UInt index = FT_Get_Char_Index(face, code);
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0) return false;
  FT_Glyph glyph = nullptr;
  if (FT_Get_Glyph(face->glyph, &glyph) != 0) return false;
  TCoverage fill;
  TCoverage outline;
  bool ok = RenderCoverage(glyph, nullptr, fill);
  if (ok && style.Outline > 0.0f) {
    FT_Stroker stroker = nullptr;
    FT_Stroker_New(library, &stroker);
    FT_Stroker_Set(stroker, static_cast<FT_Fixed>(style.Outline * 64.0f), FT_STROKER_LINECAP_ROUND,
                   FT_STROKER_LINEJOIN_ROUND, 0);
    ok = RenderCoverage(glyph, stroker, outline);
    FT_Stroker_Done(stroker);
  }
  out.Code = code;
  out.Advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
  FT_Done_Glyph(glyph);
  if (!ok || fill.Width == 0 || fill.Height == 0) return false;
  if (outline.Width == 0) outline = fill;  // no outline: the shadow follows the fill

  // The box holding fill, outline and shadow, in pen coordinates (y up = positive ascent).
  const int pad = style.ShadowBlur > 0.0f ? static_cast<int>(std::ceil(style.ShadowBlur * 2.5f)) : 0;
  int left = std::min(fill.Left, outline.Left);
  int right = std::max(fill.Left + fill.Width, outline.Left + outline.Width);
  int top = std::max(fill.Top, outline.Top);
  int bottom = std::min(fill.Top - fill.Height, outline.Top - outline.Height);
  out.CoreAscent = top;
  out.CoreDescent = -bottom;
  if (style.ShadowBlur > 0.0f) {
    right = std::max(right, outline.Left + outline.Width + style.ShadowDx + pad);
    bottom = std::min(bottom, outline.Top - outline.Height - style.ShadowDy - pad);
    left = std::min(left, outline.Left + style.ShadowDx - pad);
    top = std::max(top, outline.Top - style.ShadowDy + pad);
  }
  const int w = right - left;
  const int h = top - bottom;
  const auto cover = [&](const TCoverage& c, int x, int y, int dx, int dy) {
    const int cx = x + left - c.Left - dx;
    const int cy = y - (top - c.Top) - dy;
    return c.At(cx, cy);
  };
  std::vector<float> shadow(static_cast<size_t>(w) * h, 0.0f);
  if (style.ShadowBlur > 0.0f) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) shadow[static_cast<size_t>(y) * w + x] = cover(outline, x, y, style.ShadowDx, style.ShadowDy);
    shadow = Blur(shadow, w, h, style.ShadowBlur);
  }
  out.Left = left;
  out.Ascent = top;
  out.Width = w;
  out.Height = h;
  out.Rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  const float outlineGrey = style.OutlineRgb / 255.0f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Premultiplied "over", from the back: shadow (black), outline (dark grey), fill (white).
      float r = 0.0f;
      float a = std::min(1.0f, shadow[static_cast<size_t>(y) * w + x] * style.ShadowAlpha);
      if (style.Outline > 0.0f) {
        const float o = cover(outline, x, y, 0, 0);
        r = outlineGrey * o + r * (1.0f - o);
        a = o + a * (1.0f - o);
      }
      const float f = cover(fill, x, y, 0, 0);
      r = 1.0f * f + r * (1.0f - f);
      a = f + a * (1.0f - f);
      const size_t i = (static_cast<size_t>(y) * w + x) * 4;
      const float straight = a > 0.0f ? r / a : 0.0f;
      const auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
      out.Rgba[i] = out.Rgba[i + 1] = out.Rgba[i + 2] = byte(straight);
      out.Rgba[i + 3] = byte(a);
    }
  return true;
}

// Decodes UTF-8 (invalid bytes skipped).
void CollectCodes(const std::string& text, std::set<uint32_t>& codes) {
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    uint32_t cp = 0;
    int extra = 0;
    if (b < 0x80) { cp = b; } else if ((b & 0xE0) == 0xC0) { cp = b & 0x1F; extra = 1; }
    else if ((b & 0xF0) == 0xE0) { cp = b & 0x0F; extra = 2; } else if ((b & 0xF8) == 0xF0) { cp = b & 0x07; extra = 3; }
    else { ++i; continue; }
    bool good = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) { good = false; break; }
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    if (!good) { ++i; continue; }
    i += static_cast<size_t>(extra) + 1;
    if (cp > 32 && cp != 160 && cp < 0x10000 && cp != 127 && !(cp >= 128 && cp < 160)) codes.insert(cp);
  }
}

struct TBaked {
  std::vector<uint8_t> Rgba;
  int Width = 0, Height = 0;
  std::string Xml;
};

bool Bake(FT_Library library, FT_Face face, const TStyle& style, const std::set<uint32_t>& codes, TBaked& baked) {
  std::vector<TGlyph> glyphs;
  int pixels = kStartPixels;
  int ascent = 0, descent = 0;
  for (;; --pixels) {
    if (pixels < 8) {
      std::fprintf(stderr, "font_baker: %s does not fit a %d px cell\n", style.Name, kMaxCell);
      return false;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
    glyphs.clear();
    ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    for (uint32_t code : codes) {
      TGlyph g;
      if (!RenderGlyph(face, library, style, code, g)) continue;
      ascent = std::max(ascent, g.CoreAscent);
      descent = std::max(descent, g.CoreDescent);
      glyphs.push_back(std::move(g));
    }
    if (ascent + descent <= kMaxCell) break;
  }
  // The shadow gets what room is left below; the faint ends of a blur that reach past the cell are
  // cut off, so every glyph lies inside its cell.
  const int shadowRoom = style.ShadowBlur > 0.0f ? style.ShadowDy + static_cast<int>(std::ceil(style.ShadowBlur * 2.5f)) : 0;
  const int cellHeight = std::min(kMaxCell, ascent + descent + shadowRoom);
  for (TGlyph& g : glyphs) {
    const int cellTop = ascent - g.Ascent;
    const int cutTop = std::max(0, -cellTop);
    const int cutBottom = std::max(0, cellTop + g.Height - cellHeight);
    if (cutTop == 0 && cutBottom == 0) continue;
    const int rows = g.Height - cutTop - cutBottom;
    std::vector<uint8_t> kept(g.Rgba.begin() + static_cast<long>(cutTop) * g.Width * 4,
                              g.Rgba.begin() + static_cast<long>(cutTop + rows) * g.Width * 4);
    g.Rgba.swap(kept);
    g.Ascent -= cutTop;
    g.Height = rows;
  }
  for (uint32_t code : codes)
    if (std::none_of(glyphs.begin(), glyphs.end(), [code](const TGlyph& g) { return g.Code == code; }))
      std::fprintf(stderr, "font_baker: %s: the face has no glyph for U+%04X\n", style.Name, code);

  // Shelf packing, tallest first, into a fixed width; the height rounds up to a power of two.
  std::vector<TGlyph*> order;
  for (TGlyph& g : glyphs) order.push_back(&g);
  std::sort(order.begin(), order.end(), [](const TGlyph* a, const TGlyph* b) {
    return a->Height != b->Height ? a->Height > b->Height : a->Code < b->Code;
  });
  int x = kGutter, y = kGutter, shelf = 0;
  for (TGlyph* g : order) {
    if (x + g->Width + kGutter > kAtlasWidth) {
      x = kGutter;
      y += shelf + kGutter;
      shelf = 0;
    }
    g->AtlasX = x;
    g->AtlasY = y;
    x += g->Width + kGutter;
    shelf = std::max(shelf, g->Height);
  }
  int height = 64;
  while (height < y + shelf + kGutter) height *= 2;
  baked.Width = kAtlasWidth;
  baked.Height = height;
  baked.Rgba.assign(static_cast<size_t>(kAtlasWidth) * height * 4, 0);
  // Fully transparent pixels keep white, so filtering at glyph edges never darkens the fill.
  for (size_t i = 0; i < baked.Rgba.size(); i += 4) baked.Rgba[i] = baked.Rgba[i + 1] = baked.Rgba[i + 2] = 255;
  int maxAdvance = 0;
  std::string items;
  for (const TGlyph& g : glyphs) {
    for (int row = 0; row < g.Height; ++row)
      std::copy_n(g.Rgba.begin() + static_cast<long>(row) * g.Width * 4, g.Width * 4,
                  baked.Rgba.begin() + ((static_cast<long>(g.AtlasY) + row) * kAtlasWidth + g.AtlasX) * 4);
    const int top = ascent - g.Ascent;
    // The pen moves by the face's own advance plus the tracking; a shadow reaching past it gives a
    // negative trailing space and lies under the next glyph.
    const int leading = g.Left;
    const int trailing = g.Advance - g.Left - g.Width + style.Tracking;
    maxAdvance = std::max(maxAdvance, leading + g.Width + trailing);
    std::string codeAttr = g.Code <= 255 ? "ascii=\"" : "ucode=\"";
    codeAttr.append(std::to_string(g.Code)).append("\"");
    items += "  <item " + codeAttr + " top=\"" + std::to_string(top) + "\" x=\"" + std::to_string(g.AtlasX) +
             "\" y=\"" + std::to_string(g.AtlasY) + "\" width=\"" + std::to_string(g.Width) + "\" height=\"" +
             std::to_string(g.Height) + "\" leading=\"" + std::to_string(leading) + "\" trailing=\"" +
             std::to_string(trailing) + "\"/>\n";
  }
  baked.Xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<font name=\"" + std::string(style.Name) + "\" width=\"" +
              std::to_string(maxAdvance) + "\" height=\"" + std::to_string(cellHeight) + "\">\n" + items + "</font>\n";
  std::printf("font_baker: %s: %zu glyphs, %d px em, cell %d px, atlas %dx%d\n", style.Name, glyphs.size(), pixels,
              cellHeight, kAtlasWidth, height);
  return true;
}

int Usage() {
  std::fprintf(stderr, "usage: font_baker --face FONTFILE --out Fonts.dan [--text Text.xml]... [--xml-dir DIR]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string face;
  std::string out;
  std::string xmlDir;
  std::vector<std::string> texts;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return Usage();
    if (arg == "--face") face = argv[++i];
    else if (arg == "--out") out = argv[++i];
    else if (arg == "--text") texts.push_back(argv[++i]);
    else if (arg == "--xml-dir") xmlDir = argv[++i];
    else return Usage();
  }
  if (face.empty() || out.empty()) return Usage();

  std::set<uint32_t> codes;
  for (uint32_t c = 33; c <= 126; ++c) codes.insert(c);
  for (uint32_t c = 161; c <= 255; ++c) codes.insert(c);
  // Typographic marks a text may use: quotes, dashes, ellipsis, bullet, euro, trade mark.
  for (uint32_t c : {0x2018u, 0x2019u, 0x201Au, 0x201Cu, 0x201Du, 0x201Eu, 0x2013u, 0x2014u, 0x2026u, 0x2022u,
                     0x20ACu, 0x2122u, 0x2039u, 0x203Au})
    codes.insert(c);
  for (const std::string& text : texts) {
    std::ifstream in(text, std::ios::binary);
    if (!in) continue;  // the texts may not exist yet; the basic set still covers every typed name
    CollectCodes(std::string(std::istreambuf_iterator<char>(in), {}), codes);
  }

  FT_Library library = nullptr;
  FT_Face ftFace = nullptr;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, face.c_str(), 0, &ftFace) != 0) {
    std::fprintf(stderr, "font_baker: cannot open the face %s\n", face.c_str());
    return 1;
  }
  TArchiveWriter writer;
  std::string error;
  int status = 0;
  for (const TStyle& style : kStyles) {
    TBaked baked;
    if (!Bake(library, ftFace, style, codes, baked)) {
      status = 1;
      break;
    }
    const std::string name = style.Name;
    if (!writer.AddPicture(name + ".image", baked.Rgba, baked.Width, baked.Height, baked.Width, baked.Height, 1,
                           TArchiveEncoding::Lz4High, &error) ||
        !writer.AddFile(name + ".xml",
                        std::span(reinterpret_cast<const uint8_t*>(baked.Xml.data()), baked.Xml.size()),
                        TArchiveEncoding::Lz4High, &error)) {
      std::fprintf(stderr, "font_baker: %s\n", error.c_str());
      status = 1;
      break;
    }
    if (!xmlDir.empty()) std::ofstream(fs::path(xmlDir) / (name + ".xml"), std::ios::binary) << baked.Xml;
  }
  FT_Done_Face(ftFace);
  FT_Done_FreeType(library);
  if (status == 0 && !writer.Save(out, &error)) {
    std::fprintf(stderr, "font_baker: %s\n", error.c_str());
    status = 1;
  }
  return status;
}
