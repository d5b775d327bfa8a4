// A bitmap font: one picture holding the glyphs and a description of where each glyph lies in it,
// with the game's own text drawing on top (pen offsets "#{n}", markup tags, word wrap, extents).
// Positions handed in are design units (1920 x 1080); the font maps them to screen pixels through
// ScreenOffset and ScreenScale.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/text_records.h"
#include "platform/graphics_types.h"

namespace orvane {

class TAsphyreFonts;

// Two integers (the font's cell size).
struct TPoint2px {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const TPoint2px&, const TPoint2px&) = default;
};

// Where one glyph lies in the font picture and how far it moves the pen. A glyph narrower or lower
// than one pixel counts as absent.
struct TFontEntry {
  int32_t Top = 0;  // offset of the glyph's top below the line's top, font pixels
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Leading = 0;
  int32_t Trailing = 0;
  [[nodiscard]] bool Exists() const { return Width >= 1 && Height >= 1; }
};

// Kerning shifts between two character codes: a direct table for codes below 256, a searched list
// for the rest. The game defines no pairs, so every shift is 0 in play.
class TFontLetterGroups {
 public:
  TFontLetterGroups();
  // Stores the shift clamped to -128..127; a negative code stores nothing.
  void Spec(int32_t code1, int32_t code2, int32_t shift);
  void Spec(char16_t code1, char16_t code2, int32_t shift) {
    Spec(static_cast<int32_t>(code1), static_cast<int32_t>(code2), shift);
  }
  // 0 for a negative code or a pair never given.
  [[nodiscard]] int32_t GetShift(int32_t code1, int32_t code2) const;

 private:
  struct TExtraPair {
    int32_t First;
    int32_t Second;
    int8_t Shift;
  };
  std::vector<int8_t> FTable;  // 256 * 256, [first * 256 + second]
  std::vector<TExtraPair> FExtra;
};

// A markup tag: "<Name>" in a text pushes these colours, "</>" pops them.
struct TFontTag {
  std::string Name;
  TColor2 Colors{};
  uint32_t Style = 0;
};

class TAsphyreFont {
 public:
  static constexpr int32_t kGlyphCount = 65536;
  static constexpr int32_t kStyleDepth = 16;

  explicit TAsphyreFont(TAsphyreFonts* owner);
  TAsphyreFont(const TAsphyreFont&) = delete;
  TAsphyreFont& operator=(const TAsphyreFont&) = delete;

  // Reads the description named by a link "<archive file> | <record key>" (see TAsphyreFonts for how
  // the link resolves). False when the document cannot be read; the glyphs are then left as they were.
  bool ParseLink(std::string_view link);
  // Reads a description from bytes (UTF-8 XML). False when the document does not parse.
  bool ParseDescription(const void* data, std::size_t size);

  // One line at `pos` (design units), tinted from colours[0] at the cell's top to colours[1] at its
  // bottom, alpha 0..1. Centred: centred on pos both ways.
  void TextOut(const TPoint2& pos, std::u16string_view text, const TColor2& colors, float alpha,
               bool centered = false);
  // Several lines, line i at pos.y + leading * i.
  void TextOut(const TPoint2& pos, const TKMTextArray& lines, int32_t leading, const TColor2& colors,
               float alpha, bool centered = false);
  void TextMidF(const TPoint2& pos, std::u16string_view text, const TColor2& colors, float alpha);
  void TextMidF(const TPoint2& pos, const TKMTextArray& lines, int32_t leading, const TColor2& colors,
                float alpha);

  // The size of a line in screen pixels: the cell height times Scale.y times ScreenScale.y, and the
  // advance of every character times Scale.x times ScreenScale.x. Markup tags take no room; a pen
  // offset is measured as the characters it is written with.
  [[nodiscard]] TPoint2 TextExtent(std::u16string_view text) const;
  [[nodiscard]] float TextWidth(std::u16string_view text) const { return TextExtent(text).x; }
  [[nodiscard]] float TextHeight(std::u16string_view text) const { return TextExtent(text).y; }

  // Breaks `text` into lines no wider than width design units (at the current Scale), at blanks
  // only. Words that share a line are kept apart by two blanks, and a first word wider than the
  // limit comes after an empty line, which is what the text file's widths are tuned for.
  [[nodiscard]] TKMTextArray GetWordWrapedTextFromString(const std::u16string& text, int32_t width) const;

  [[nodiscard]] const TFontEntry& Entry(char16_t code) const { return FEntries[code]; }
  [[nodiscard]] bool HasGlyph(char16_t code) const { return FEntries[code].Exists(); }

  [[nodiscard]] TAsphyreFonts* Owner() const { return FOwner; }
  [[nodiscard]] TFontLetterGroups& Kernings() { return FKernings; }
  [[nodiscard]] const std::string& Name() const { return FName; }
  void SetName(std::string name) { FName = std::move(name); }
  [[nodiscard]] int32_t ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int32_t index) { FImageIndex = index; }
  [[nodiscard]] TPoint2px FontSize() const { return FFontSize; }
  void SetFontSize(TPoint2px size) { FFontSize = size; }
  [[nodiscard]] TPoint2 Scale() const { return FScale; }
  void SetScale(TPoint2 scale) { FScale = scale; }
  [[nodiscard]] float Kerning() const { return FKerning; }
  void SetKerning(float kerning) { FKerning = kerning; }
  [[nodiscard]] float Whitespace() const { return FWhitespace; }
  void SetWhitespace(float whitespace) { FWhitespace = whitespace; }
  [[nodiscard]] float Linespace() const { return FLinespace; }
  void SetLinespace(float linespace) { FLinespace = linespace; }
  [[nodiscard]] const std::u16string& DivSet() const { return FDivSet; }
  void SetDivSet(std::u16string set) { FDivSet = std::move(set); }
  [[nodiscard]] const std::u16string& ParaSet() const { return FParaSet; }
  void SetParaSet(std::u16string set) { FParaSet = std::move(set); }

 private:
  struct TStyle {
    TColor2 Colors{};
    uint32_t Style = 0;
  };

  // Draws one line with the pen starting at `start` (screen pixels) under the style stack.
  void DrawTextLine(TPoint2 start, std::u16string_view text, float alpha);
  void PushStyle(const TColor2& colors, uint32_t style);
  void PopStyle();
  void ClearStyles() { FStyleCount = 0; }
  // Why nothing can be drawn (empty when drawing works), for the one log line per font.
  [[nodiscard]] const char* DrawBlocker() const;

  TAsphyreFonts* FOwner;
  std::string FName;
  TFontLetterGroups FKernings;
  std::vector<TFontEntry> FEntries;  // kGlyphCount, indexed by character code
  int32_t FImageIndex = -1;
  std::array<TStyle, kStyleDepth> FStyleStack{};
  int32_t FStyleCount = 0;
  std::u16string FParaSet = u"\n";
  std::u16string FDivSet = u"\r \b";
  TPoint2px FFontSize;
  TPoint2 FScale{1.0f, 1.0f};
  float FKerning = -1.0f;
  float FWhitespace = 5.0f;
  float FLinespace = 2.0f;
  bool FReportedBlocker = false;
  bool FNull = false;  // a stand-in for a font that failed: draws nothing, measures 0

  friend class TAsphyreFonts;
};

// The colour a fraction t of the way from `from` to `to`, per channel x1 + round((x2 - x1) * t). t is
// clamped to 0..1 so a glyph reaching past its cell never pushes a channel out of its byte.
[[nodiscard]] uint32_t BlendTextColor(uint32_t from, uint32_t to, float t);

}  // namespace orvane
