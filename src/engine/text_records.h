// The display-text records that the text file fills and the screens draw: lines with their layout
// (scale, offset, line step, centring), texts still to be wrapped, and the placeholder values.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/coords.h"
#include "platform/graphics_types.h"

namespace orvane {

// One display line per entry.
using TKMTextArray = std::vector<std::u16string>;
// Placeholder values: "%{0}" takes entry 0, "%{1}" entry 1 and so on.
using TKMTextVars = std::vector<std::u16string>;

// Lines ready to draw: the font takes `Scale`, line i sits `Leading` * i design units below the first.
struct TKMText {
  TKMTextArray Text;
  TPoint2 Scale;
  TPoint OffSet;
  int32_t Leading = 0;
  bool Centered = false;
};

struct TKMCreditText {
  std::u16string Title;
  TKMTextArray Names;
};

// A text that is wrapped at `Width` design units when its panel is built.
struct TWrapedKMText {
  std::u16string Text;
  int32_t Width = 0;
  TPoint2 Scale;
  TPoint OffSet;
  int32_t Leading = 0;
  bool Centered = false;
};

struct TDialogKMText {
  int32_t Character = 0;
  int32_t Voice = 0;
  float SpeakSpeed = 0.0f;
  uint8_t Direction = 0;
  TPoint Pos;
  TPoint Offset;
  std::u16string Text;
  int32_t Width = 0;
  TPoint2 Scale;
  int32_t Leading = 0;
  bool Centered = false;
};

struct TTutorialKMText {
  int32_t Template = 0;
  TPoint Pos;
  TPoint OffSet;
  std::u16string Text;
  int32_t Width = 0;
  TPoint2 Scale;
  int32_t Leading = 0;
  bool Centered = false;
};

struct TKMTextButton {
  TKMTextArray Text;
  TPoint2 Scale;
  TPoint OffSet;
  int32_t Leading = 0;
  bool Centered = false;
  bool ButtonExactSize = false;
  int32_t ButtonWidth = 0;
  TPoint2 ButtonScale;
  TPoint ButtonOffSet;
};

struct TKMTextMessage {
  std::u16string Text;
  TPoint2 Scale;
  TPoint OffSet;
  int32_t Leading = 0;
  bool Centered = false;
  int32_t Width = 0;
  int32_t PanelTemplate = 0;
  TPoint2 PanelScale;
};

// Replaces every placeholder "%{n}" (n a decimal integer) by Vars[n], or by nothing when n is outside
// Vars. A placeholder whose braces hold no number stays as it is. Scanning resumes after an inserted
// value, so a value that itself looks like a placeholder (a player called "x%{0}") is kept verbatim.
void ReplaceTextVars(std::u16string& text, const TKMTextVars& vars);
void ReplaceTextArrayVars(TKMTextArray& lines, const TKMTextVars& vars);
void CopyToTextArray(TKMTextArray& lines, const std::vector<std::u16string>& source);
[[nodiscard]] TKMTextVars MakeTextVars1(std::u16string a);
[[nodiscard]] TKMTextVars MakeTextVars2(std::u16string a, std::u16string b);

// Reads the decimal integer of a "%{n}" or "#{n}" code whose opening brace sits at `brace` (0-based):
// the characters after the brace up to the next "}" (or up to the last character but one when no
// brace closes it). On success gives n and the count of characters read between the braces.
[[nodiscard]] bool ReadBracedNumber(std::u16string_view text, std::size_t brace, int32_t& value,
                                    std::size_t& digitCount);

}  // namespace orvane
