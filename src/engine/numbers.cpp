/*
 * Converts between doubles, number texts and UTF-8/UTF-16 texts, giving edge cases a defined
 * result. The rounding functions round first and then limit the range in Saturate. The integer
 * parsers share ReadIntegerParts for sign and magnitude and then apply their own range, while
 * ParseFloat checks the grammar before std::from_chars and ParseSingle narrows its result.
 * Utf8ToUtf16, Utf8Length and Utf8Offset all step with DecodeUtf8, so they agree on what counts as
 * one code point.
 */
#include "engine/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace orvane {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

template <typename Int>
Int Saturate(double value) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  // Compare in double against limits that are exactly representable (2^31, 2^63).
  constexpr double kHigh = -static_cast<double>(std::numeric_limits<Int>::min());
  constexpr double kLow = static_cast<double>(std::numeric_limits<Int>::min());
  // kHigh is one past the largest Int, hence >=: for int32, 2147483647.0 is cast and 2147483648.0
  // saturates. The int64 maximum itself has no exact double, so comparing with it would be
  // unreliable.
  if (value >= kHigh) return std::numeric_limits<Int>::max();
  // The minimum is exactly representable, so it passes this test and is cast normally.
  if (value < kLow) return std::numeric_limits<Int>::min();
  return static_cast<Int>(value);
}

// Sign and magnitude of an integer text; false when it is not one. The magnitude is capped well past
// 32 bits so that callers can range-check without overflow.
bool ReadIntegerParts(std::string_view text, bool allowHex, bool& negative, bool& hex, uint64_t& magnitude) {
  text = TrimBlanks(text);
  negative = false;
  hex = false;
  magnitude = 0;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (allowHex && i < text.size() && text[i] == '$') {
    hex = true;
    ++i;
  }
  // A blank text, a lone sign or a lone "$" ends here; past this point there is at least one
  // character to check.
  if (i >= text.size()) return false;
  constexpr uint64_t kCap = uint64_t{1} << 40;
  for (; i < text.size(); ++i) {
    // The sign must come before the "$": "-$5" is read, "$-5" is refused because '-' is no digit.
    const int digit = hex ? HexValue(text[i]) : (IsDigit(text[i]) ? text[i] - '0' : -1);
    if (digit < 0) return false;
    magnitude = magnitude * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
    // With at most 2^40 carried over, the next step stays below 2^45 even in hex, so uint64 cannot
    // overflow however long the text is. A capped value still exceeds every 32-bit limit and is
    // refused by the callers.
    if (magnitude > kCap) magnitude = kCap;
  }
  return true;
}

// True when `text` (already trimmed) has the form [+-]digits[.digits][e[+-]digits] with digits on at
// least one side of the point.
bool IsDecimalFloat(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++expDigits;
    // An exponent mark needs digits after it: "1e" and "1e+" are refused.
    if (expDigits == 0) return false;
  }
  // Leftover characters refuse the whole text, such as the 'f' in "1.5f".
  return i == text.size();
}

// Decodes one code point at `i`; malformed bytes give U+FFFD over one byte.
char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
  // The caller must ensure i < s.size(). The cast matters because char may be signed, which would
  // make bytes from 0x80 up negative and pass the ASCII test.
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int length = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if ((b0 & 0xE0) == 0xC0) {
    // minimum is the smallest code point that needs this length. It exposes overlong forms: C0 80
    // decodes to 0, which is below 0x80.
    length = 2, cp = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, cp = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, cp = b0 & 0x07, minimum = 0x10000;
  } else {
    // A stray continuation byte or F8..FF cannot start a sequence. Moving on one byte keeps the
    // callers' loops advancing.
    ++i;
    return 0xFFFD;
  }
  if (i + static_cast<std::size_t>(length) > s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) {
      // Only the lead byte is consumed, so valid text after it survives: E2 41 42 gives U+FFFD,
      // 'A', 'B'.
      ++i;
      return 0xFFFD;
    }
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += static_cast<std::size_t>(length);
  return cp;
}

// Appends to out without checking for surrogates or values past 0x10FFFF; Utf16ToUtf8 replaces
// unpaired surrogates before calling it.
void EncodeUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

int32_t RoundEven(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? 0 : Saturate<int32_t>(value);
  // Rounding comes before the range check, so 2147483647.5 becomes 2147483648 and then saturates
  // to the int32 maximum.
  return Saturate<int32_t>(std::nearbyint(value));
}

int64_t RoundEven64(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? 0 : Saturate<int64_t>(value);
  return Saturate<int64_t>(std::nearbyint(value));
}

int32_t TruncSafe(double value) { return Saturate<int32_t>(std::trunc(value)); }

std::optional<int32_t> ParseInteger(std::string_view text, bool allowHex) {
  bool negative = false, hex = false;
  uint64_t magnitude = 0;
  if (!ReadIntegerParts(text, allowHex, negative, hex, magnitude)) return std::nullopt;
  if (hex) {
    // Hex texts are bit patterns: $80000000..$FFFFFFFF read as negative numbers.
    if (magnitude > 0xFFFFFFFFull) return std::nullopt;
    const auto bits = static_cast<uint32_t>(magnitude);
    // Negation is done unsigned, where it wraps: "-$1" gives 0xFFFFFFFF, returned as -1. Negating
    // the int32 minimum as a signed value would overflow.
    const uint32_t value = negative ? 0u - bits : bits;
    return static_cast<int32_t>(value);
  }
  if (negative) {
    // The negative side reaches one further than the positive: "-2147483648" is valid. The
    // magnitude is widened to int64 before negation because 2^31 does not fit int32.
    if (magnitude > 0x80000000ull) return std::nullopt;
    return static_cast<int32_t>(-static_cast<int64_t>(magnitude));
  }
  if (magnitude > 0x7FFFFFFFull) return std::nullopt;
  return static_cast<int32_t>(magnitude);
}

int32_t ParseIntegerDef(std::string_view text, int32_t fallback, bool allowHex) {
  return ParseInteger(text, allowHex).value_or(fallback);
}

std::optional<uint32_t> ParseCardinal(std::string_view text, bool allowHex) {
  bool negative = false, hex = false;
  uint64_t magnitude = 0;
  if (!ReadIntegerParts(text, allowHex, negative, hex, magnitude)) return std::nullopt;
  // "-0" is accepted as 0, while "-1" is refused.
  if (negative && magnitude != 0) return std::nullopt;
  if (magnitude > 0xFFFFFFFFull) return std::nullopt;
  return static_cast<uint32_t>(magnitude);
}

std::optional<double> ParseFloat(std::string_view text) {
  text = TrimBlanks(text);
  if (!IsDecimalFloat(text)) return std::nullopt;
  // from_chars takes no '+'; the grammar was checked above, so what remains is plain decimal.
  std::string_view body = text;
  // front() is valid here because the grammar check has already refused an empty text.
  if (body.front() == '+') body.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value,
                                            std::chars_format::general);
  if (error != std::errc() || end != body.data() + body.size()) return std::nullopt;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

double ParseFloatDef(std::string_view text, double fallback) { return ParseFloat(text).value_or(fallback); }

std::optional<float> ParseSingle(std::string_view text) {
  const std::optional<double> value = ParseFloat(text);
  // The range is checked as a double, since casting a value beyond the float range is undefined;
  // "1e39" gives nullopt.
  if (!value || std::fabs(*value) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(*value);
}

float ParseSingleDef(std::string_view text, float fallback) { return ParseSingle(text).value_or(fallback); }

// The result is a view into the caller's text, so it must not outlive that text. An all-blank
// input gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

char LowerCaseChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerCaseASCII(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowerCaseChar(c);
  return out;
}

bool SameTextCI(std::string_view a, std::string_view b) {
  // Lowercasing maps one byte to one byte, so texts of different length can never match.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerCaseChar(a[i]) != LowerCaseChar(b[i])) return false;
  }
  return true;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // The byte count is an upper bound for the UTF-16 units: one byte gives at most one unit, and
  // four bytes give two.
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char32_t cp = DecodeUtf8(text, i);
    if (cp >= 0x10000) {
      // Splits the code point into a surrogate pair: U+1F600 leaves 0xF600, giving D83D and DE00.
      const char32_t v = cp - 0x10000;
      out += static_cast<char16_t>(0xD800 + (v >> 10));
      out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    char32_t cp = u;
    if (u >= 0xD800 && u <= 0xDBFF) {
      // A high surrogate pairs only with a low one right after it. Otherwise the next unit is left
      // for its own turn: D800 0041 gives U+FFFD and 'A'.
      if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        // Skips the low half, which would otherwise be read again as unpaired.
        ++i;
      } else {
        cp = 0xFFFD;
      }
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      cp = 0xFFFD;
    }
    EncodeUtf8(cp, out);
  }
  return out;
}

std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    DecodeUtf8(text, i);
    ++count;
  }
  return count;
}

std::size_t Utf8Offset(std::string_view text, std::size_t index) {
  std::size_t i = 0;
  // Stops at the end of the text. For the bytes 61 C3 A9, index 1 gives offset 1, and index 2 or
  // more gives 3.
  for (std::size_t k = 0; k < index && i < text.size(); ++k) DecodeUtf8(text, i);
  return i;
}

}  // namespace orvane
