// The INI dialect of Game.ini: sections and keys matched without regard to ASCII case, the first
// occurrence of a key winning, values trimmed, ";" comments; written as UTF-8 with CR LF. Unknown
// sections, keys and comments survive a read and a write.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

class TIniFile {
 public:
  struct TLine {
    std::string Key;    // empty for a comment line
    std::string Value;  // the value, or the whole comment line
  };
  struct TSection {
    std::string Name;  // empty for the lines before the first section header
    std::vector<TLine> Lines;
  };

  // Reads INI text (a UTF-8 BOM, LF, CR LF or CR line ends allowed). Lines that are neither a section header,
  // a comment nor "key=value" are dropped and counted in IgnoredLines(). Never fails.
  static TIniFile Parse(std::string_view text);

  // The value of the first occurrence of the key in the first section of that name, or nullopt.
  [[nodiscard]] std::optional<std::string> Read(std::string_view section, std::string_view key) const;
  // Replaces the first occurrence's value, or appends the key to the section (created at the end).
  // CR and LF in the key or value would split the line, so they are replaced with blanks.
  void Write(std::string_view section, std::string_view key, std::string_view value);

  // "[Name]" headers, "key=value" lines and comments, CR LF after each, a blank line between sections.
  [[nodiscard]] std::string ToText() const;

  [[nodiscard]] const std::vector<TSection>& Sections() const { return FSections; }
  std::vector<TSection>& Sections() { return FSections; }
  [[nodiscard]] int IgnoredLines() const { return FIgnoredLines; }

  [[nodiscard]] const TSection* FindSection(std::string_view name) const;
  TSection* FindSection(std::string_view name);

 private:
  std::vector<TSection> FSections;
  int FIgnoredLines = 0;
};

}  // namespace orvane
