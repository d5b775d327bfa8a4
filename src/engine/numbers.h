// Numbers and texts at the edges: the one rounding rule for float-to-integer conversions, the one
// integer and one float reader for every text source (XML, Game.ini, profiles), and the ASCII and
// UTF-8/UTF-16 text helpers. Nothing here depends on the process locale.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// Nearest integer, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), computed with
// std::nearbyint in the default round-to-nearest mode. A value that is not a number gives 0; values past
// the int32 range (infinities included) saturate at INT32_MIN / INT32_MAX, so no conversion is undefined.
[[nodiscard]] int32_t RoundEven(double value);
// The same over int64, for sums that may pass 32 bits (angle counters).
[[nodiscard]] int64_t RoundEven64(double value);
// Truncation toward zero with the same guards (NaN gives 0, out of range saturates).
[[nodiscard]] int32_t TruncSafe(double value);

// The integer reader: ASCII blanks (space, tab, CR, LF) around the number are ignored, then an optional
// sign and decimal digits; with `allowHex` a "$" prefix after the sign reads hexadecimal digits instead
// (up to 32 bits, "$FFFFFFFF" reading as -1 in two's complement). The whole text must be consumed;
// anything else (empty, a fraction, a value out of the int32 range) gives nullopt.
[[nodiscard]] std::optional<int32_t> ParseInteger(std::string_view text, bool allowHex = false);
[[nodiscard]] int32_t ParseIntegerDef(std::string_view text, int32_t fallback, bool allowHex = false);
// Colours and other unsigned fields: decimal 0..4294967295 or, with `allowHex`, "$" and up to 8 hex digits.
[[nodiscard]] std::optional<uint32_t> ParseCardinal(std::string_view text, bool allowHex = false);

// The float reader: blanks around ignored, optional sign, digits with an optional '.' and fraction
// (".5" and "5." accepted, "." alone not), an optional exponent e/E with optional sign and digits.
// "inf", "nan", hex, a comma and any other character give nullopt, and so does a value whose magnitude
// does not fit a double (under- or overflow). The decimal separator is always '.'.
[[nodiscard]] std::optional<double> ParseFloat(std::string_view text);
[[nodiscard]] double ParseFloatDef(std::string_view text, double fallback);
// As ParseFloat, for Single fields: nullopt as well when the value does not fit a float.
[[nodiscard]] std::optional<float> ParseSingle(std::string_view text);
[[nodiscard]] float ParseSingleDef(std::string_view text, float fallback);

// Strips ASCII blanks (space, tab, CR, LF) from both ends.
[[nodiscard]] std::string_view TrimBlanks(std::string_view text);

// ASCII-only case helpers; bytes above 127 are left as they are.
[[nodiscard]] char LowerCaseChar(char c);
[[nodiscard]] std::string LowerCaseASCII(std::string_view text);
[[nodiscard]] bool SameTextCI(std::string_view a, std::string_view b);

// UTF-8 <-> UTF-16 at the edges (display texts are UTF-16). Malformed input (bad or overlong UTF-8,
// unpaired surrogates) becomes U+FFFD, so a bad file never breaks a text.
[[nodiscard]] std::u16string Utf8ToUtf16(std::string_view text);
[[nodiscard]] std::string Utf16ToUtf8(std::u16string_view text);
// The number of code points in a UTF-8 text, and the byte offset of code point `index` (the text's size
// when index >= the count). Malformed bytes count as one code point each.
[[nodiscard]] std::size_t Utf8Length(std::string_view text);
[[nodiscard]] std::size_t Utf8Offset(std::string_view text, std::size_t index);

}  // namespace orvane
