#include "engine/text_records.h"

#include <utility>

#include "engine/numbers.h"

namespace orvane {

bool ReadBracedNumber(std::u16string_view text, std::size_t brace, int32_t& value, std::size_t& digitCount) {
  const std::size_t length = text.size();
  const std::size_t first = brace + 1;
  if (first >= length) return false;
  std::size_t end = first;
  while (end + 1 < length && text[end] != u'}') ++end;
  // Drawn every frame: no allocation. No int32 needs more characters than this, blanks included.
  char digits[24];
  if (end - first > sizeof digits) return false;
  for (std::size_t i = first; i < end; ++i) {
    const char16_t c = text[i];
    if (c > 127) return false;
    digits[i - first] = static_cast<char>(c);
  }
  const std::optional<int32_t> parsed = ParseInteger(std::string_view(digits, end - first));
  if (!parsed) return false;
  value = *parsed;
  digitCount = end - first;
  return true;
}

void ReplaceTextVars(std::u16string& text, const TKMTextVars& vars) {
  std::size_t p = 0;
  while (p + 1 < text.size()) {
    int32_t n = 0;
    std::size_t digits = 0;
    if (text[p] != u'%' || text[p + 1] != u'{' || !ReadBracedNumber(text, p + 1, n, digits)) {
      ++p;
      continue;
    }
    text.erase(p, digits + 3);
    std::size_t inserted = 0;
    if (n >= 0 && static_cast<std::size_t>(n) < vars.size()) {
      text.insert(p, vars[static_cast<std::size_t>(n)]);
      inserted = vars[static_cast<std::size_t>(n)].size();
    }
    // Go on behind the inserted value: rescanning it could expand a placeholder inside a player's
    // name for ever. With nothing inserted the scan steps on by one, as it always has.
    p += inserted > 0 ? inserted : 1;
  }
}

void ReplaceTextArrayVars(TKMTextArray& lines, const TKMTextVars& vars) {
  for (std::u16string& line : lines) ReplaceTextVars(line, vars);
}

void CopyToTextArray(TKMTextArray& lines, const std::vector<std::u16string>& source) { lines = source; }

TKMTextVars MakeTextVars1(std::u16string a) { return TKMTextVars{std::move(a)}; }

TKMTextVars MakeTextVars2(std::u16string a, std::u16string b) {
  return TKMTextVars{std::move(a), std::move(b)};
}

}  // namespace orvane
