/*
 * Draws and measures single lines of text from a glyph picture whose XML description fills a table
 * indexed by character code. Design positions become screen pixels before the pen walks the text,
 * taking markup tags and pen offsets on the way and sending one textured quad per drawable glyph
 * to the canvas. Colours come from a style stack that is emptied and seeded with the caller's pair
 * for every line, so a line without a base style would show nothing. Centring and word wrap rest
 * on the measuring walk, whose glyph advances have to match those of the drawing walk.
 */
#include "engine/bitmap_font.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/colors.h"
#include "engine/font_list.h"
#include "engine/numbers.h"
#include "engine/screen_scale.h"
#include "platform/canvas.h"
#include "platform/diagnostics.h"
#include "platform/image_list.h"
#include "platform/xml.h"

namespace orvane {

// ---- kerning -------------------------------------------------------------------------------------

TFontLetterGroups::TFontLetterGroups() : FTable(256 * 256, 0) {}

// Pairs with both codes below 256 go straight into the table; others are searched for first, so
// giving a pair again replaces its shift instead of adding a second entry.
void TFontLetterGroups::Spec(int32_t code1, int32_t code2, int32_t shift) {
  if (code1 < 0 || code2 < 0) return;
  const auto clamped = static_cast<int8_t>(std::clamp(shift, -128, 127));
  if (code1 < 256 && code2 < 256) {
    FTable[static_cast<std::size_t>(code1) * 256 + static_cast<std::size_t>(code2)] = clamped;
    return;
  }
  for (TExtraPair& pair : FExtra) {
    if (pair.First == code1 && pair.Second == code2) {
      pair.Shift = clamped;
      return;
    }
  }
  FExtra.push_back(TExtraPair{code1, code2, clamped});
}

// The negative-code check also serves the text walks, which pass -1 as the previous code before
// the first glyph and so get no shift there.
int32_t TFontLetterGroups::GetShift(int32_t code1, int32_t code2) const {
  if (code1 < 0 || code2 < 0) return 0;
  if (code1 < 256 && code2 < 256)
    return FTable[static_cast<std::size_t>(code1) * 256 + static_cast<std::size_t>(code2)];
  for (const TExtraPair& pair : FExtra)
    if (pair.First == code1 && pair.Second == code2) return pair.Shift;
  return 0;
}

// ---- colours -------------------------------------------------------------------------------------

uint32_t BlendTextColor(uint32_t from, uint32_t to, float t) {
  if (!(t > 0.0f)) t = 0.0f;  // NaN as well
  if (t > 1.0f) t = 1.0f;
  uint32_t result = 0;
  // Works byte by byte, alpha included. The difference is signed because a channel may fall: from
  // 200 to 100 at t 0.25 gives 200 - 25 = 175.
  for (int shift = 0; shift < 32; shift += 8) {
    const int32_t x1 = static_cast<int32_t>((from >> shift) & 0xFFu);
    const int32_t x2 = static_cast<int32_t>((to >> shift) & 0xFFu);
    const int32_t channel = x1 + RoundEven(static_cast<float>(x2 - x1) * t);
    result |= (static_cast<uint32_t>(std::clamp(channel, 0, 255))) << shift;
  }
  return result;
}

namespace {

// Multiplies only the top byte and keeps the colour bytes. Expects alpha in 0..255; the division
// truncates, so 128 scaled by 128 gives 16384 / 255 = 64.
uint32_t ScaleAlpha(uint32_t color, int32_t alpha) {
  const uint32_t a = (color >> 24) * static_cast<uint32_t>(alpha) / 255u;
  return (color & 0x00FFFFFFu) | (a << 24);
}

// The start of a markup tag at p: '<' with a '>' somewhere after it. Gives the position of the '>'.
bool FindTag(std::u16string_view text, std::size_t p, std::size_t& close) {
  // A '<' that ends the text or has no '>' after it is no tag, and the callers then treat it as an
  // ordinary character.
  if (text[p] != u'<' || p + 1 >= text.size()) return false;
  close = text.find(u'>', p + 1);
  return close != std::u16string_view::npos;
}

}  // namespace

// ---- the font ------------------------------------------------------------------------------------

TAsphyreFont::TAsphyreFont(TAsphyreFonts* owner) : FOwner(owner), FEntries(kGlyphCount) {}

bool TAsphyreFont::ParseLink(std::string_view link) {
  std::vector<uint8_t> bytes;
  if (FOwner == nullptr || !FOwner->ReadLink(link, bytes)) return false;
  return ParseDescription(bytes.data(), bytes.size());
}

bool TAsphyreFont::ParseDescription(const void* data, std::size_t size) {
  platform::TXMLDocument doc;
  if (!doc.LoadFromMemory(data, size) || !doc.Root()) {
    platform::ReportLine("Font \"" + FName + "\": description unreadable: " + doc.Error());
    return false;
  }
  const platform::TXMLNode root = doc.Root();
  // Filled aside and swapped in at the end, so glyphs absent from the new description do not
  // survive from an earlier one. If a code occurs twice, the later item wins.
  std::vector<TFontEntry> entries(kGlyphCount);
  for (const platform::TXMLNode& item : platform::ChildElements(root, "item")) {
    int32_t code = -1;
    const std::optional<int32_t> ascii = ParseInteger(platform::AttrCI(item, "ascii"));
    // A usable "ascii" value takes precedence; when it is missing or outside 0..255 the item falls
    // back to "ucode", and without either it is skipped.
    if (ascii && *ascii >= 0 && *ascii <= 255) {
      code = *ascii;
    } else {
      const std::optional<int32_t> ucode = ParseInteger(platform::AttrCI(item, "ucode"));
      if (!ucode) continue;
      code = *ucode;
    }
    // A code outside the table would write outside it: such an item describes nothing we can show.
    if (code < 0 || code >= kGlyphCount) continue;
    // A missing or unreadable attribute counts as 0, so an item without a width or height ends up
    // as an absent glyph.
    const auto field = [&item](const char* name) {
      return ParseIntegerDef(platform::AttrCI(item, name), 0);
    };
    TFontEntry& entry = entries[static_cast<std::size_t>(code)];
    entry.Top = field("top");
    entry.X = field("x");
    entry.Y = field("y");
    entry.Width = field("width");
    entry.Height = field("height");
    entry.Leading = field("leading");
    entry.Trailing = field("trailing");
  }
  FEntries.swap(entries);
  FFontSize.x = ParseIntegerDef(platform::AttrCI(root, "width"), 0);
  FFontSize.y = ParseIntegerDef(platform::AttrCI(root, "height"), 0);
  // A new description may cure the old problem or bring another, so the next blocker gets its own
  // log line.
  FReportedBlocker = false;
  return true;
}

// Returns the first obstacle found, or null when drawing can go ahead. DrawTextLine relies on that
// null: it then uses owner, canvas and picture unchecked and divides by the picture size and the
// cell height.
const char* TAsphyreFont::DrawBlocker() const {
  if (FNull) return "the font failed to load";
  if (FOwner == nullptr || FOwner->Images() == nullptr || FOwner->Canvas() == nullptr)
    return "no picture list or canvas";
  const platform::TImage* image = FOwner->Images()->Item(FImageIndex);
  if (image == nullptr) return "its picture is missing";
  if (image->PatternWidth() <= 0 || image->PatternHeight() <= 0) return "its picture is empty";
  if (FFontSize.y <= 0) return "its cell height is not above 0";
  return nullptr;
}

void TAsphyreFont::PushStyle(const TColor2& colors, uint32_t style) {
  // Beyond the stack's depth a push only counts, so that its pop matches; nothing draws meanwhile.
  if (FStyleCount < kStyleDepth) FStyleStack[static_cast<std::size_t>(FStyleCount)] = TStyle{colors, style};
  // Stops at the largest value, since a signed overflow would be undefined.
  if (FStyleCount < INT32_MAX) ++FStyleCount;
}

void TAsphyreFont::PopStyle() {
  // A surplus "</>" on an empty stack is ignored, which keeps the count from going negative.
  if (FStyleCount > 0) --FStyleCount;
}

void TAsphyreFont::DrawTextLine(TPoint2 start, std::u16string_view text, float alpha) {
  if (const char* blocker = DrawBlocker()) {
    if (!FReportedBlocker) {
      FReportedBlocker = true;
      platform::ReportLine("Font \"" + FName + "\" draws nothing: " + blocker);
    }
    return;
  }
  platform::Canvas& canvas = *FOwner->Canvas();
  const platform::TImage* image = FOwner->Images()->Item(FImageIndex);
  const double pictureWidth = image->PatternWidth();
  const double pictureHeight = image->PatternHeight();
  const float cellHeight = static_cast<float>(FFontSize.y);
  const int32_t a = std::clamp(RoundEven(alpha * 255.0f), 0, 255);

  // No previous glyph yet. Tags and blanks leave prev alone, so kerning looks at the last
  // character that had a glyph.
  int32_t prev = -1;
  TPoint2 pen = start;
  const std::size_t length = text.size();
  std::size_t p = 0;
  while (p < length) {
    std::size_t close = 0;
    if (FindTag(text, p, close)) {
      const std::u16string_view name = text.substr(p + 1, close - p - 1);
      if (name == u"/") {
        PopStyle();
      } else if (const TFontTag* tag = FOwner->HasTags() ? FOwner->FindTag(Utf16ToUtf8(name)) : nullptr) {
        PushStyle(tag->Colors, tag->Style);
      }
      p = close + 1;
      continue;
    }
    if (text[p] == u'#' && p + 1 < length && text[p + 1] == u'{') {
      int32_t n = 0;
      std::size_t digits = 0;
      if (ReadBracedNumber(text, p + 1, n, digits)) {
        // The offset is in design units: it follows the screen scale but not the font's own scale.
        pen.x += static_cast<float>(n) * ScreenScale.x;
        // The 3 covers '#', '{' and '}', so "#{25}" with two digits moves on by five characters.
        // The text may end right there, hence the check before the next character is read.
        p += digits + 3;
        if (p >= length) break;
      }
    }
    const char16_t c = text[p];
    const TStyle* style =
        FStyleCount >= 1 && FStyleCount <= kStyleDepth ? &FStyleStack[static_cast<std::size_t>(FStyleCount - 1)]
                                                       : nullptr;
    // The table has 65536 entries, one for each char16_t value, so this index needs no range
    // check.
    const TFontEntry& e = FEntries[c];
    // Blanks usually have no glyph and just move the pen by the whitespace width. The same happens
    // to a character while the style stack is empty or deeper than its 16 slots.
    if (!e.Exists() || style == nullptr) {
      ++p;
      pen.x += FWhitespace * FScale.x * ScreenScale.x;
      continue;
    }
    pen.x += static_cast<float>(FKernings.GetShift(prev, c));
    prev = c;
    pen.x += static_cast<float>(e.Leading) * FScale.x * ScreenScale.x;
    const float left = pen.x;
    const float top = start.y + static_cast<float>(e.Top) * FScale.y * ScreenScale.y;
    const float right = left + static_cast<float>(e.Width) * FScale.x * ScreenScale.x;
    const float bottom = top + static_cast<float>(e.Height) * FScale.y * ScreenScale.y;
    // A glyph rectangle outside the picture would repeat the picture into the quad: skip drawing it.
    const bool inside = e.X >= 0 && e.Y >= 0 && int64_t{e.X} + e.Width <= image->PatternWidth() &&
                        int64_t{e.Y} + e.Height <= image->PatternHeight();
    // Only the drawing depends on this; the pen advances below either way, so the rest of the line
    // keeps its place.
    if (inside) {
      // The gradient spans the cell, not the glyph. With a cell height of 40, a glyph at Top 10
      // and 20 high runs from 0.25 to 0.75 of the way between the two colours.
      const float tTop = static_cast<float>(e.Top) / cellHeight;
      const float tBottom = static_cast<float>(int64_t{e.Top} + e.Height) / cellHeight;
      const uint32_t colorTop = ScaleAlpha(BlendTextColor(style->Colors[0], style->Colors[1], tTop), a);
      const uint32_t colorBottom = ScaleAlpha(BlendTextColor(style->Colors[0], style->Colors[1], tBottom), a);
      const TPoint4 quad{Point2(left, top), Point2(right, top), Point2(right, bottom), Point2(left, bottom)};
      canvas.TexMapUV(image, quad, e.X / pictureWidth, e.Y / pictureHeight, (e.X + e.Width) / pictureWidth,
                      (e.Y + e.Height) / pictureHeight, TColor4{colorTop, colorTop, colorBottom, colorBottom},
                      beNormal);
    }
    ++p;
    // Leading was added before the quad was placed, so only the rest of the advance follows here.
    pen.x += (static_cast<float>(e.Width) + static_cast<float>(e.Trailing) + FKerning) * FScale.x * ScreenScale.x;
  }
}

// The centred case ends in a call back to this method with centered false, so the two do not
// recurse further. Clearing before and after keeps a tag left open in one text from colouring the
// next.
void TAsphyreFont::TextOut(const TPoint2& pos, std::u16string_view text, const TColor2& colors, float alpha,
                           bool centered) {
  if (centered) {
    TextMidF(pos, text, colors, alpha);
    return;
  }
  ClearStyles();
  PushStyle(colors, 0);
  DrawTextLine(Point2((pos.x - ScreenOffset.x) * ScreenScale.x, (pos.y - ScreenOffset.y) * ScreenScale.y), text,
               alpha);
  ClearStyles();
}

void TAsphyreFont::TextOut(const TPoint2& pos, const TKMTextArray& lines, int32_t leading, const TColor2& colors,
                           float alpha, bool centered) {
  if (centered) {
    TextMidF(pos, lines, leading, colors, alpha);
    return;
  }
  // Each line is drawn as a text of its own, so a tag opened in one line does not carry over to
  // the next.
  for (std::size_t i = 0; i < lines.size(); ++i)
    TextOut(Point2(pos.x, pos.y + static_cast<float>(int64_t{leading} * static_cast<int64_t>(i))), lines[i],
            colors, alpha, false);
}

// The extent is in screen pixels while pos is in design units, so it is divided back first: 300
// pixels at scale 0.5 are 600 units, and the text starts 300 units left of pos.
void TAsphyreFont::TextMidF(const TPoint2& pos, std::u16string_view text, const TColor2& colors, float alpha) {
  const TPoint2 extent = TextExtent(text);
  // Before the first screen-scale computation the scale is 0; the text then has no extent to centre.
  const float ex = ScreenScale.x != 0.0f ? extent.x / ScreenScale.x : 0.0f;
  const float ey = ScreenScale.y != 0.0f ? extent.y / ScreenScale.y : 0.0f;
  TextOut(Point2(pos.x - static_cast<float>(RoundEven(ex * 0.5f)), pos.y - static_cast<float>(RoundEven(ey * 0.5f))),
          text, colors, alpha, false);
}

// Each line is centred on its own point, so pos.y is the middle of the first line, not of the
// whole block.
void TAsphyreFont::TextMidF(const TPoint2& pos, const TKMTextArray& lines, int32_t leading, const TColor2& colors,
                            float alpha) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    TextMidF(Point2(pos.x, pos.y + static_cast<float>(int64_t{leading} * static_cast<int64_t>(i))), lines[i],
             colors, alpha);
}

TPoint2 TAsphyreFont::TextExtent(std::u16string_view text) const {
  if (FNull) return TPoint2{};
  TPoint2 result;
  // The height does not depend on the characters; an empty text still measures one cell high.
  result.y = static_cast<float>(FFontSize.y) * FScale.y * ScreenScale.y;
  int32_t prev = -1;
  bool anyGlyph = false;
  std::size_t p = 0;
  while (p < text.size()) {
    std::size_t close = 0;
    if (FindTag(text, p, close)) {
      p = close + 1;
      continue;
    }
    const char16_t c = text[p];
    const TFontEntry& e = FEntries[c];
    if (e.Exists()) {
      result.x += static_cast<float>(FKernings.GetShift(prev, c));
      prev = c;
      result.x += (static_cast<float>(e.Leading) + static_cast<float>(e.Width) + static_cast<float>(e.Trailing) +
                   FKerning) *
                  FScale.x * ScreenScale.x;
      anyGlyph = true;
    } else {
      result.x += FWhitespace * FScale.x * ScreenScale.x;
    }
    ++p;
  }
  // Kerning belongs between glyphs, so the one added after the last is taken back. Two glyphs 10
  // wide with kerning -1 and no leading or trailing sum to 18, and the result is 19.
  if (anyGlyph) result.x -= FKerning * FScale.x * ScreenScale.x;
  return result;
}

TKMTextArray TAsphyreFont::GetWordWrapedTextFromString(const std::u16string& text, int32_t width) const {
  // TextWidth answers in screen pixels, so the limit is brought to the same unit.
  const float limit = static_cast<float>(width) * ScreenScale.x;
  if (width <= 0 || TextWidth(text) <= limit) return TKMTextArray{text};
  TKMTextArray result;
  std::u16string line;
  std::u16string word;
  for (std::size_t i = 0; i < text.size(); ++i) {
    word.push_back(text[i]);
    const bool last = i + 1 == text.size();
    // A word runs up to and including its blank, or to the end of the text; there is no other
    // place to break, so an overlong word stays whole.
    if (text[i] != u' ' && !last) continue;
    std::u16string candidate = line + word;
    if (TextWidth(candidate) <= limit) {
      if (last) {
        result.push_back(std::move(candidate));
        // Emptied so that the check after the loop does not add the last line a second time.
        line.clear();
      } else {
        line = std::move(candidate);
        line.push_back(u' ');
      }
    } else {
      // Cuts off the extra blank appended below or above, leaving the one the word itself carried:
      // "ab" and two blanks is stored as "ab" and one.
      result.push_back(line.empty() ? std::u16string() : line.substr(0, line.size() - 1));
      line = word;
      line.push_back(u' ');
    }
    word.clear();
  }
  // Reached with text left when the last word did not fit and began a line of its own; that line
  // keeps its appended blank.
  if (!line.empty()) result.push_back(std::move(line));
  return result;
}

}  // namespace orvane
