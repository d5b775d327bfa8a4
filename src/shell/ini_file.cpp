#include "shell/ini_file.h"

#include "engine/numbers.h"

namespace orvane {
namespace {

std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return line;
}

// Only the blanks an INI line can carry; bytes above 127 belong to UTF-8 names and stay.
std::string_view TrimLine(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

}  // namespace

TIniFile TIniFile::Parse(std::string_view text) {
  TIniFile ini;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  TSection* current = nullptr;
  while (!text.empty()) {
    // A lone CR ends a line as well, so no value ever holds a line break that a write would have to mend.
    std::size_t end = text.find_first_of("\r\n");
    std::string_view raw = text.substr(0, end);
    text = (end == std::string_view::npos) ? std::string_view() : text.substr(end + 1);
    const std::string_view line = TrimLine(raw);
    if (line.empty()) continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      if (close == std::string_view::npos) {
        ++ini.FIgnoredLines;
        continue;
      }
      ini.FSections.push_back(TSection{std::string(TrimLine(line.substr(1, close - 1))), {}});
      current = &ini.FSections.back();
      continue;
    }
    if (current == nullptr) {
      ini.FSections.push_back(TSection{});
      current = &ini.FSections.back();
    }
    if (line.front() == ';') {
      current->Lines.push_back(TLine{"", std::string(line)});
      continue;
    }
    const std::size_t equals = line.find('=');
    const std::string_view key = (equals == std::string_view::npos) ? std::string_view() : TrimLine(line.substr(0, equals));
    if (key.empty()) {
      ++ini.FIgnoredLines;
      continue;
    }
    current->Lines.push_back(TLine{std::string(key), std::string(TrimLine(line.substr(equals + 1)))});
  }
  return ini;
}

const TIniFile::TSection* TIniFile::FindSection(std::string_view name) const {
  for (const TSection& section : FSections) {
    if (SameTextCI(section.Name, name)) return &section;
  }
  return nullptr;
}

TIniFile::TSection* TIniFile::FindSection(std::string_view name) {
  return const_cast<TSection*>(static_cast<const TIniFile*>(this)->FindSection(name));
}

std::optional<std::string> TIniFile::Read(std::string_view section, std::string_view key) const {
  const TSection* found = FindSection(section);
  if (found == nullptr) return std::nullopt;
  for (const TLine& line : found->Lines) {
    if (!line.Key.empty() && SameTextCI(line.Key, key)) return line.Value;
  }
  return std::nullopt;
}

void TIniFile::Write(std::string_view section, std::string_view key, std::string_view value) {
  TSection* found = FindSection(section);
  if (found == nullptr) {
    FSections.push_back(TSection{OneLine(section), {}});
    found = &FSections.back();
  }
  for (TLine& line : found->Lines) {
    if (!line.Key.empty() && SameTextCI(line.Key, key)) {
      line.Value = OneLine(value);
      return;
    }
  }
  found->Lines.push_back(TLine{OneLine(key), OneLine(value)});
}

std::string TIniFile::ToText() const {
  std::string text;
  for (const TSection& section : FSections) {
    if (section.Name.empty() && section.Lines.empty()) continue;
    // A nameless section after the first one came from a "[]" header and must keep it, or its keys
    // would join the section above when the file is read again.
    const bool first = &section == &FSections.front();
    if (!text.empty()) text += "\r\n";
    if (!section.Name.empty() || !first) text += "[" + section.Name + "]\r\n";
    for (const TLine& line : section.Lines) {
      text += line.Key.empty() ? line.Value : line.Key + "=" + line.Value;
      text += "\r\n";
    }
  }
  return text;
}

}  // namespace orvane
