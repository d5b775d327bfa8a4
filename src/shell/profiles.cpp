/*
 * Keeps the current player and the profile list, and moves profiles to and from .sav files. Saving
 * turns Player into a TProfileRecord, then into XML lines that are scrambled and written
 * atomically; loading runs the same path backwards, and LoadProfile replaces Player only after the
 * whole decode has succeeded. Between ResetLevelStats and FinishLevelCheckTask the level counters
 * in Player collect the play, which the latter judges, books and saves. Creating a profile,
 * loading one or deleting the current one also updates the last-profile options. LevelsList must
 * be filled first, since it fixes how many level statuses are kept.
 */
#include "shell/profiles.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/numbers.h"
#include "platform/files.h"
#include "platform/xml.h"
#include "shell/level_data.h"
#include "shell/log.h"
#include "shell/options.h"
#include "shell/text_file.h"

namespace orvane {

TPlayer Player;
TProfilesList ProfilesList;

namespace {

// Each hook is tested before its call. A missing action is skipped, and a missing count reads as 0
// through Count.
TProfileHooks Hooks;

// The marker and the two mixing values: no character the name filter admits, and no markup
// character, turns into CR, LF or NUL under either mask.
constexpr std::u16string_view kMarker = u"#PRF01#";
constexpr char16_t kMaskOdd = 0x0099;
constexpr char16_t kMaskEven = 0x00A6;
// A save file is under 1 KB for the shipped levels; anything far larger is not ours.
constexpr std::size_t kMaxProfileBytes = 1u << 20;
// The order must match the `totals` array in ApplyRecord and `r.Totals` in ProfileRecordOf, which
// share the index. The names are also the attributes in the files, so a renamed one no longer
// finds the value saved under the old name.
constexpr const char* kTotalNames[8] = {"CatsWereKilled", "BirdsWereBurned", "MaxCombo",       "BonusesActivated",
                                        "BirdsPainted",   "WallsDestroyed",  "BirdsUnbounded", "CrownsKilled"};

void ReportRefusal(const std::string& line) { Log("Profile: " + line); }

// Widens byte by byte, which is right for ASCII only; the callers pass digits and attribute names.
std::u16string Ascii(std::string_view text) { return std::u16string(text.begin(), text.end()); }
std::u16string Number(int32_t value) { return Ascii(std::to_string(value)); }
std::u16string Flag(bool value) { return value ? u"True" : u"False"; }

// A character that either mask turns into NUL, LF or CR would break its line in the file.
bool ScramblesToLineBreak(char16_t c) {
  // Both masks are tried because the character's final position in the line is not known here.
  // U+0093 with the odd mask gives 0x0A, and U+00AB with the even mask gives 0x0D.
  for (char16_t mask : {kMaskOdd, kMaskEven}) {
    const char16_t mixed = static_cast<char16_t>(c ^ mask);
    if (mixed == 0 || mixed == u'\n' || mixed == u'\r') return true;
  }
  return false;
}

// Names go into an attribute: the four markup characters become entities, and the few characters that
// could scramble into a line break become character references, so the writer never makes a file its
// reader refuses.
std::u16string EscapedName(std::u16string_view name) {
  std::u16string out;
  out.reserve(name.size());
  for (char16_t c : name) {
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"': out += u"&quot;"; break;
      default:
        if (ScramblesToLineBreak(c)) {
          // U+00AB is written as "&#171;", plain ASCII that neither mask turns into a line break;
          // the XML reader turns it back into the character.
          out += u"&#" + Ascii(std::to_string(static_cast<int>(c))) + u";";
        } else {
          out += c;
        }
    }
  }
  return out;
}

// Control codes never belong to a name (the name entry refuses them); a file that holds them is not
// trusted with them.
std::u16string WithoutControlCodes(std::u16string name) {
  const auto control = [](char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); };
  const std::size_t before = name.size();
  name.erase(std::remove_if(name.begin(), name.end(), control), name.end());
  if (name.size() != before) ReportRefusal("control codes removed from the player name");
  return name;
}

// Builds the file as five lines of XML. Awards count from 1 and slot 0 is not written, while
// Statuses[0] is written as lev_1, so DecodeProfile has to shift the levels by one but not the
// awards.
std::vector<std::u16string> PlainLines(const TProfileRecord& r) {
  std::vector<std::u16string> lines(5);
  lines[0] = u"<Profile Name=\"" + EscapedName(r.Name) + u"\" Score=\"" + Number(r.Score) + u"\" GameWasStarted=\"" +
             Flag(r.GameWasStarted) + u"\" GameWasCompleted=\"" + Flag(r.GameWasCompleted) + u"\">";
  lines[1] = u" <Awards";
  for (int32_t i = 1; i <= AwardCount; ++i) lines[1] += u" award_" + Number(i) + u"=\"" + Number(r.Awards[i]) + u"\"";
  lines[1] += u" />";
  lines[2] = u" <Levels";
  for (std::size_t i = 0; i < r.Statuses.size(); ++i) {
    lines[2] += u" lev_" + Number(static_cast<int32_t>(i + 1)) + u"=\"" + Number(r.Statuses[i]) + u"\"";
  }
  lines[2] += u" />";
  lines[3] = u" <Tasks";
  for (int32_t i = 0; i < 8; ++i) lines[3] += u" " + Ascii(kTotalNames[i]) + u"=\"" + Number(r.Totals[i]) + u"\"";
  lines[3] += u" />";
  lines[4] = u"</Profile>";
  return lines;
}

// Bytes to UTF-16 code units by the byte-order mark: FF FE little-endian, FE FF big-endian,
// EF BB BF UTF-8, none Latin-1. An odd UTF-16 payload is damaged.
std::optional<std::u16string> DecodeUnits(std::span<const uint8_t> bytes) {
  // The size is tested before the bytes, so an empty or one-byte file falls through to the plain
  // byte case at the end.
  if (bytes.size() >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
    const bool little = bytes[0] == 0xFF;
    if ((bytes.size() - 2) % 2 != 0) return std::nullopt;
    std::u16string units;
    units.reserve((bytes.size() - 2) / 2);
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      const uint16_t lo = little ? bytes[i] : bytes[i + 1];
      const uint16_t hi = little ? bytes[i + 1] : bytes[i];
      // The bytes 41 00 in little-endian order give 0x0041, and so do 00 41 in big-endian order.
      units.push_back(static_cast<char16_t>(lo | (hi << 8)));
    }
    return units;
  }
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    return Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()) + 3, bytes.size() - 3));
  }
  // Without a mark each byte becomes one code unit of the same value.
  return std::u16string(bytes.begin(), bytes.end());
}

// Lines end at LF with one CR before it removed. The file must end with its terminator (a file cut
// short is damaged) and holds no empty line.
std::optional<std::vector<std::u16string>> SplitLines(std::u16string_view text) {
  if (text.empty() || text.back() != u'\n') return std::nullopt;
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    // Always finds an LF, because the text is known to end with one; `end` therefore cannot be
    // npos.
    const std::size_t end = text.find(u'\n', start);
    std::u16string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    if (line.empty()) return std::nullopt;
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

// A value that does not parse becomes 0, so a bad number does not make the whole profile
// unreadable.
int32_t ReadNumber(const platform::TXMLNode& node, std::string_view name) {
  return ParseIntegerDef(platform::AttrCI(node, name), 0);
}

// The writer puts "True" and "False"; lowering the case accepts other spellings of the word.
// Anything else, "1" included, is false.
bool ReadFlag(const platform::TXMLNode& node, std::string_view name) {
  const std::string text = LowerCaseASCII(platform::AttrCI(node, name));
  return text == "true" || text == "yes";
}

// Mends a value instead of refusing the file: an award of 5 with the range 0..3 is logged and
// becomes 3.
int32_t ClampValue(int32_t value, int32_t low, int32_t high, const std::string& what) {
  if (value >= low && value <= high) return value;
  const int32_t result = std::clamp(value, low, high);
  ReportRefusal(what + " " + std::to_string(value) + " is outside " + std::to_string(low) + ".." +
                std::to_string(high) + ", using " + std::to_string(result));
  return result;
}

// An unreadable file and a damaged one both give nullopt, so a caller that must tell a missing
// file apart tests for it first, as LoadProfile does.
std::optional<TProfileRecord> DecodeFile(const std::filesystem::path& path, std::size_t levelCount) {
  const auto bytes = platform::ReadWholeFile(path, kMaxProfileBytes);
  if (!bytes) return std::nullopt;
  return DecodeProfile(*bytes, levelCount);
}

void ApplyRecord(TPlayer& player, const TProfileRecord& r) {
  player.Name = r.Name;
  player.Score = r.Score;
  player.GameWasStarted = r.GameWasStarted;
  player.GameWasCompleted = r.GameWasCompleted;
  player.Awards = r.Awards;
  // Sized by LevelsList and not by the record: surplus statuses are dropped, and levels without
  // one stay as a fresh entry.
  player.Levels.assign(LevelsList.size(), TPlayerSavedLevel{});
  for (std::size_t i = 0; i < player.Levels.size() && i < r.Statuses.size(); ++i) player.Levels[i].FStatus = r.Statuses[i];
  int32_t* totals[8] = {&player.CatsWereKilled, &player.BirdsWereBurned, &player.MaxCombo, &player.BonusesActivated,
                        &player.BirdsPainted,   &player.WallsDestroyed,  &player.BirdsUnbounded, &player.CrownsKilled};
  for (int32_t i = 0; i < 8; ++i) *totals[i] = r.Totals[i];
}

void ClearNewAwards() {
  if (Hooks.ClearNewAwards) Hooks.ClearNewAwards();
}

void ShowLoadFailure(std::string_view key, const std::u16string& caption) {
  // With no caption given, the message falls back to the last profile name in the options.
  const std::u16string name = caption.empty() ? Utf8ToUtf16(GameOptions.LastProfileName) : caption;
  Log("Profile: " + std::string(key) + " for \"" + Utf16ToUtf8(name) + "\"");
  if (Hooks.ShowMessage) Hooks.ShowMessage(key, name);
}

int32_t Count(const std::function<int32_t()>& query) { return query ? query() : 0; }

// Exclusive creation: the file must not exist yet, so two profiles never share one.
bool CreateExclusively(const std::filesystem::path& path) {
  // The "x" makes fopen fail for an existing file, where a plain "wb" would empty it. The new file
  // stays empty and just holds the name until SaveProfile fills it.
  std::FILE* file = std::fopen(path.c_str(), "wbx");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

}  // namespace

// Kinds count from 1, so slot 0 is never read here. A kind outside 1..BirdKindCount gives 0, and
// CountMatchedBird ignores the same kinds.
int32_t LevelBirdsMatchedOf(const TPlayer& player, int32_t kind) {
  return kind >= 1 && kind <= BirdKindCount ? player.LevelBirdsMatched[static_cast<std::size_t>(kind)] : 0;
}

void CountMatchedBird(TPlayer& player, int32_t kind) {
  if (kind >= 1 && kind <= BirdKindCount) player.LevelBirdsMatched[static_cast<std::size_t>(kind)] += 1;
}

// Puts the marker in front and XORs each character with one of two masks, chosen by its position
// counted from 1 after the marker. "<P" becomes 0x00A5 0x00F6: 0x3C with the odd mask, 0x50 with
// the even one. XOR undoes itself, so UnscrambleLine applies the same masks at the same positions.
std::u16string ScrambleLine(std::u16string_view line) {
  std::u16string out(kMarker);
  out.reserve(kMarker.size() + line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    const std::size_t k = i + 1;
    out.push_back(static_cast<char16_t>(line[i] ^ (k % 2 == 1 ? kMaskOdd : kMaskEven)));
  }
  return out;
}

std::optional<std::u16string> UnscrambleLine(std::u16string_view line) {
  // A line without the marker is refused; a line that is only the marker gives an empty string,
  // which is not an error.
  if (line.size() < kMarker.size() || line.substr(0, kMarker.size()) != kMarker) return std::nullopt;
  std::u16string out;
  out.reserve(line.size() - kMarker.size());
  for (std::size_t i = kMarker.size(); i < line.size(); ++i) {
    // The marker's length is taken off so that the count starts at 1 as in ScrambleLine; otherwise
    // the masks could be swapped.
    const std::size_t k = i - kMarker.size() + 1;
    out.push_back(static_cast<char16_t>(line[i] ^ (k % 2 == 1 ? kMaskOdd : kMaskEven)));
  }
  return out;
}

std::vector<std::u16string> ScrambleLines(const std::vector<std::u16string>& lines) {
  std::vector<std::u16string> out;
  out.reserve(lines.size());
  for (const std::u16string& line : lines) out.push_back(ScrambleLine(line));
  return out;
}

std::vector<std::u16string> UnscrambleLines(const std::vector<std::u16string>& lines, int32_t& error) {
  std::vector<std::u16string> out;
  error = 0;
  for (const std::u16string& line : lines) {
    std::optional<std::u16string> plain = UnscrambleLine(line);
    if (!plain) {
      // Stops at the first bad line. The lines before it are still returned, so the caller must
      // test `error` before using them.
      error = 1;
      break;
    }
    out.push_back(std::move(*plain));
  }
  return out;
}

std::string EncodeProfile(const TProfileRecord& record) {
  // FF FE marks little-endian UTF-16, and the loop below writes the low byte of each unit first to
  // match. DecodeUnits chooses its byte order by this mark.
  std::string bytes = "\xFF\xFE";
  for (const std::u16string& line : ScrambleLines(PlainLines(record))) {
    // The line end is added after scrambling and stays readable, because SplitLines has to find it
    // before anything is unscrambled.
    for (char16_t c : line + u"\r\n") {
      bytes.push_back(static_cast<char>(c & 0xFF));
      bytes.push_back(static_cast<char>(c >> 8));
    }
  }
  return bytes;
}

// Checks in layers: byte order, line structure, marker, XML and root name, each of which can
// refuse the file. Past these, single values are mended and not refused. Player is not touched, so
// callers can use this to probe a file.
std::optional<TProfileRecord> DecodeProfile(std::span<const uint8_t> bytes, std::size_t levelCount) {
  const std::optional<std::u16string> units = DecodeUnits(bytes);
  if (!units) return std::nullopt;
  const std::optional<std::vector<std::u16string>> lines = SplitLines(*units);
  if (!lines) return std::nullopt;
  int32_t error = 0;
  const std::vector<std::u16string> plain = UnscrambleLines(*lines, error);
  if (error != 0) return std::nullopt;
  std::u16string joined;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    if (i > 0) joined += u"\r\n";
    joined += plain[i];
  }
  // The XML reader gets UTF-8, so its attribute values come back as UTF-8 and the name is
  // converted once more below.
  const std::string utf8 = Utf16ToUtf8(joined);
  platform::TXMLDocument doc;
  if (!doc.LoadFromMemory(utf8.data(), utf8.size())) return std::nullopt;
  const platform::TXMLNode root = doc.Root();
  if (LowerCaseASCII(root.name()) != "profile") return std::nullopt;

  // Everything the file lacks stays as a fresh profile has it, never the previous player's.
  TProfileRecord r;
  // The filter runs on the decoded attribute, so a control code written as a character reference
  // is removed too.
  r.Name = WithoutControlCodes(Utf8ToUtf16(platform::AttrCI(root, "Name")));
  r.Score = ClampValue(ReadNumber(root, "Score"), 0, std::numeric_limits<int32_t>::max(), "Score");
  r.GameWasStarted = ReadFlag(root, "GameWasStarted");
  r.GameWasCompleted = ReadFlag(root, "GameWasCompleted");
  if (const platform::TXMLNode awards = platform::ChildCI(root, "Awards")) {
    for (int32_t i = 1; i <= AwardCount; ++i) {
      const std::string key = "award_" + std::to_string(i);
      r.Awards[i] = ClampValue(ReadNumber(awards, key), 0, 3, key);
    }
  }
  // Sized by the caller's count, so a file that knows fewer levels gets 0 for the others and
  // attributes beyond the count are not read.
  r.Statuses.assign(levelCount, 0);
  if (const platform::TXMLNode levels = platform::ChildCI(root, "Levels")) {
    for (std::size_t i = 0; i < levelCount; ++i) {
      const std::string key = "lev_" + std::to_string(i + 1);
      r.Statuses[i] = ClampValue(ReadNumber(levels, key), 0, 2, key);
    }
  }
  if (const platform::TXMLNode tasks = platform::ChildCI(root, "Tasks")) {
    for (int32_t i = 0; i < 8; ++i) {
      r.Totals[i] = ClampValue(ReadNumber(tasks, kTotalNames[i]), 0, std::numeric_limits<int32_t>::max(), kTotalNames[i]);
    }
  }
  return r;
}

// The counterpart of ApplyRecord. The counters of the running level are not part of the record, so
// a save does not preserve a level in progress.
TProfileRecord ProfileRecordOf(const TPlayer& p) {
  TProfileRecord r;
  r.Name = p.Name;
  r.Score = p.Score;
  r.GameWasStarted = p.GameWasStarted;
  r.GameWasCompleted = p.GameWasCompleted;
  r.Awards = p.Awards;
  r.Statuses.reserve(LevelsList.size());
  // A level in LevelsList that the player has no entry for is recorded as 0, so the record always
  // covers the whole list.
  for (std::size_t i = 0; i < LevelsList.size(); ++i) r.Statuses.push_back(i < p.Levels.size() ? p.Levels[i].FStatus : 0);
  r.Totals = {p.CatsWereKilled, p.BirdsWereBurned, p.MaxCombo,       p.BonusesActivated,
              p.BirdsPainted,   p.WallsDestroyed,  p.BirdsUnbounded, p.CrownsKilled};
  return r;
}

void AddLevelScore(int32_t points) {
  // Added in 64 bits and clamped before narrowing, so neither end can wrap. Points may be
  // negative: 100 with -300 gives 0.
  const int64_t sum = static_cast<int64_t>(Player.LevelScore) + points;
  Player.LevelScore = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
  if (Hooks.RefreshTaskPanel) Hooks.RefreshTaskPanel(false);
}

// Moves the shown score one step towards LevelScore per call: 2 up to a gap of 25, 8 up to 100, 16
// beyond. From 0 to 30 the first call shows 8; the gap is then 22, so later calls go 10, 12 and on
// to 30.
void UpdateDisplayedScore() {
  const int64_t gap = std::abs(static_cast<int64_t>(Player.LevelScore) - Player.TempScore);
  const double step = gap <= 25 ? 1.0 : (gap <= 100 ? 4.0 : 8.0);
  const int32_t shown = RoundEven(Player.FloatScore);
  if (Player.LevelScore > shown) {
    Player.FloatScore += step * 2.0;
    Player.TempScore = RoundEven(Player.FloatScore);
    // A step that passes the target is pulled back to it: with a target of 3 the score goes 2,
    // then 4, which becomes 3. Without this it would swing around an odd target.
    if (Player.FloatScore >= Player.LevelScore) {
      Player.FloatScore = Player.LevelScore;
      Player.TempScore = Player.LevelScore;
    }
  } else if (Player.LevelScore < shown) {
    Player.FloatScore -= step * 2.0;
    Player.TempScore = RoundEven(Player.FloatScore);
    if (Player.FloatScore <= Player.LevelScore) {
      Player.FloatScore = Player.LevelScore;
      Player.TempScore = Player.LevelScore;
    }
  } else {
    Player.TempScore = Player.LevelScore;
  }
}

void ResetLevelStats() {
  Player.TaskCompleted = false;
  Player.TempScore = 0;
  Player.FloatScore = 0.0;
  Player.LevelScore = 0;
  Player.LevelTime = 0;
  Player.LevelMoves = 0;
  Player.LevelBirdsGenerated = 0;
  Player.LevelAiMoves = 0;
  Player.LevelBirdsMatched.fill(0);
  Player.LevelBirdsCombos = TPlayerCombo{1, 0};
  Player.LevelBirdsAnyCombo = 0;
  Player.LevelCatsMatched = 0;
  Player.LevelBonusesUsed = 0;
  Player.NestlingsSaved = 0;
  Player.BossHealth = 0;
}

void ResetSavedLevels() { Player.Levels.assign(LevelsList.size(), TPlayerSavedLevel{}); }

// Call once per finished level: LevelScore is added to the total and not cleared here, so each
// further call would add it again. The result tells whether the task was met, not whether the save
// worked.
bool FinishLevelCheckTask() {
  Player.GameWasStarted = true;
  Player.Score = static_cast<int32_t>(
      std::min<int64_t>(static_cast<int64_t>(Player.Score) + Player.LevelScore, std::numeric_limits<int32_t>::max()));
  // A task already marked complete during play stays complete, whatever the counters say at the
  // end.
  bool done = Player.TaskCompleted;
  if (!done) {
    const TLevelTask& task = LevelData.Task;
    const int32_t v = task.Value;
    // Tasks 1, 2 and 4 set an upper limit, tasks 7, 9, 10 and 11 a goal to reach. With a value of
    // 20, task 2 passes at 20 moves and fails at 21.
    switch (task.Index) {
      case 1: done = Player.LevelTime <= v; break;
      case 2: done = Player.LevelMoves <= v; break;
      case 3: done = Player.LevelBirdsGenerated <= 0; break;
      case 4: done = LevelBirdsMatchedOf(Player, TaskColour(task)) <= v; break;
      // Without its hook the count is 0, which passes tasks 5, 6 and 12 but fails task 10 for any
      // positive value.
      case 5: done = Count(Hooks.CountWalls) == 0; break;
      case 6: done = Count(Hooks.CountBoundedBirds) == 0; break;
      case 7: done = Player.LevelCatsMatched >= v; break;
      case 8: done = Player.LevelBonusesUsed <= 0; break;
      case 9: done = Player.LevelScore >= v; break;
      case 10: done = Count(Hooks.GetClearPercent) >= v; break;
      // Colour 0 is excluded first, so it cannot match a combo that also has colour 0.
      case 11: done = TaskColour(task) != 0 && Player.LevelBirdsCombos.Color == TaskColour(task) &&
                      Player.LevelBirdsCombos.Count >= v; break;
      case 12: done = Count(Hooks.CountCrows) == 0; break;
      default: done = false;
    }
  }
  if (Player.Level >= 0 && static_cast<std::size_t>(Player.Level) < Player.Levels.size()) {
    // The status is 0 before the level is finished, 1 after it is finished without its task, and 2
    // with it. It only rises: failing a level again that is at 2 leaves it at 2.
    int32_t& status = Player.Levels[static_cast<std::size_t>(Player.Level)].FStatus;
    if (done) {
      status = 2;
    } else if (status == 0) {
      status = 1;
    }
  } else {
    Log("Profile: level " + std::to_string(Player.Level) + " is not in the levels list, no status booked");
  }
  if (Hooks.CheckAward) {
    // Runs after the score and status are booked and before SaveProfile, so the checks see the new
    // result and an award entered in Player reaches the file.
    Hooks.CheckAward(2);
    Hooks.CheckAward(1);
  }
  SaveProfile();
  return done;
}

int32_t FirstUnplayedLevel() {
  if (Player.Levels.empty()) return -1;
  for (std::size_t i = 0; i < Player.Levels.size(); ++i) {
    if (Player.Levels[i].FStatus == 0) return static_cast<int32_t>(i);
  }
  // With every level played, the last one is the answer; -1 is kept for an empty list.
  return static_cast<int32_t>(Player.Levels.size()) - 1;
}

int32_t FirstOpenLevel() {
  // Two passes, so a level never finished goes before one finished without its task: statuses 1,
  // 2, 0 give index 2, and 2, 1, 2 give index 1. An empty list and a list of completed levels both
  // give 0, so 0 does not prove that a level exists.
  for (int32_t wanted : {0, 1}) {
    for (std::size_t i = 0; i < Player.Levels.size(); ++i) {
      if (Player.Levels[i].FStatus == wanted) return static_cast<int32_t>(i);
    }
  }
  return 0;
}

int32_t CountCompletedLevels() {
  return static_cast<int32_t>(std::count_if(Player.Levels.begin(), Player.Levels.end(),
                                            [](const TPlayerSavedLevel& l) { return l.FStatus == 2; }));
}

std::filesystem::path ProfilesFolder() { return std::filesystem::path(GetUserDataPath()) / "Profiles"; }

// Limits a name to one entry directly inside the Profiles folder. Separators could lead elsewhere,
// "." and ".." name folders, and a NUL would end the path early in a C file call. An empty name is
// refused as well, which is how SaveProfile notices that no profile is current.
bool IsProfileFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

bool CreateNewProfile(const std::u16string& name) {
  const std::filesystem::path folder = ProfilesFolder();
  platform::CreateFolders(folder);
  // Profiles created within one time stamp share the stem, so the tries run stem.sav, stem_1.sav
  // and so on up to stem_999.sav.
  const std::string stem = DateTimeText(1);
  for (int32_t n = 0; n < 1000; ++n) {
    const std::string fileName = stem + (n == 0 ? "" : "_" + std::to_string(n)) + ".sav";
    if (!CreateExclusively(folder / fileName)) {
      // If the file exists the name was merely taken and the next one is tried. If it does not,
      // creation itself failed and other names would not help.
      if (platform::FileExists(folder / fileName)) continue;
      Log("Profile: cannot create \"" + platform::PathText(folder / fileName) + "\"");
      return false;
    }
    // Set before InitProfile, which carries Player.Level over into the new player.
    Player.Level = 0;
    InitProfile(name, fileName);
    return true;
  }
  Log("Profile: no free file name for " + stem);
  return false;
}

void InitProfile(const std::u16string& name, const std::string& fileName) {
  // Done before Player is replaced, so awards still waiting for the former player do not reach the
  // new one.
  ClearNewAwards();
  const int32_t level = Player.Level;
  Player = TPlayer{};
  Player.Level = level;
  ResetLevelStats();
  // Must be set before SaveProfile, which refuses an empty file name. The saved levels are reset
  // before that call too, so the first file is complete.
  Player.FileName = fileName;
  Log("Creating new Profile: \"" + Utf16ToUtf8(name) + "\" , File: [" + fileName + "]");
  Player.Name = name;
  ResetSavedLevels();
  SaveProfile();
  GameOptions.LastProfileFile = fileName;
  GameOptions.LastProfileName = Utf16ToUtf8(name);
  SaveOptions();
}

bool LoadProfile(const std::string& fileName, const std::u16string& caption) {
  // The "?" only lets the path be built for a refused name; the test below returns before that
  // path is used.
  const std::filesystem::path path = ProfilesFolder() / (IsProfileFileName(fileName) ? fileName : std::string("?"));
  if (!IsProfileFileName(fileName) || !platform::FileExists(path)) {
    ShowLoadFailure("msg_profilenotfound", caption);
    return false;
  }
  // Decoded before anything changes, so a damaged file leaves Player and the options as they were.
  const std::optional<TProfileRecord> record = DecodeFile(path, LevelsList.size());
  if (!record) {
    Log("Profile: \"" + fileName + "\" is damaged");
    ShowLoadFailure("msg_badprofile", caption);
    return false;
  }
  ClearNewAwards();
  // Built apart from Player, so whatever the record does not carry has its fresh value. That
  // includes Level, which InitProfile keeps instead.
  TPlayer loaded;
  loaded.FileName = fileName;
  ApplyRecord(loaded, *record);
  Player = std::move(loaded);
  ResetLevelStats();
  GameOptions.LastProfileFile = fileName;
  // The name comes from the file, which may differ from the caption the caller passed.
  GameOptions.LastProfileName = Utf16ToUtf8(Player.Name);
  SaveOptions();
  return true;
}

bool SaveProfile() {
  // The file name is empty when no profile is current, for example after DeleteProfileFile removed
  // it. The save is then skipped without a log line.
  if (!IsProfileFileName(Player.FileName)) return false;
  const std::filesystem::path folder = ProfilesFolder();
  if (!platform::CreateFolders(folder)) return false;
  if (!platform::WriteFileAtomic(folder / Player.FileName, EncodeProfile(ProfileRecordOf(Player)))) {
    Log("Profile: \"" + Player.FileName + "\" was not saved");
    return false;
  }
  return true;
}

// Decodes the whole file to get the name. An empty result stands for a refused file name, an
// unreadable file or a profile without a name, and the callers here use it as the test for a valid
// profile.
std::u16string ReadProfileName(const std::string& fileName) {
  if (!IsProfileFileName(fileName)) return {};
  const std::optional<TProfileRecord> record = DecodeFile(ProfilesFolder() / fileName, LevelsList.size());
  return record ? record->Name : std::u16string();
}

void ScanProfiles(TProfilesList& list) {
  const std::filesystem::path folder = ProfilesFolder();
  platform::CreateFolders(folder);
  list.clear();
  // The listing is sorted by name; the names are creation times, so reversed the newest comes first.
  for (const platform::TFolderEntry& entry : platform::ListFolder(folder)) {
    // The length is tested before the subtraction, which would wrap for names under 4 characters.
    // The extension is matched in either case.
    if (entry.IsFolder || entry.Name.size() < 4 || !SameTextCI(entry.Name.substr(entry.Name.size() - 4), ".sav")) continue;
    std::u16string name = ReadProfileName(entry.Name);
    // A file that yields no name is left out, so a damaged profile does not show up in the list.
    if (!name.empty()) list.push_back(TProfileCaption{std::move(name), entry.Name});
  }
  ReverseProfilesList(list);
}

void ReverseProfilesList(TProfilesList& list) { std::reverse(list.begin(), list.end()); }

int32_t FirstValidProfile() {
  for (std::size_t i = 0; i < ProfilesList.size(); ++i) {
    // The file is read again because it may have changed or gone since the list was built.
    if (!ReadProfileName(ProfilesList[i].FileName).empty()) return static_cast<int32_t>(i);
  }
  return -1;
}

// Takes the first readable entry of ProfilesList, not GameOptions.LastProfileFile. ScanProfiles
// puts the newest first, so after a scan this is the newest valid profile.
void LoadLastProfile() {
  const int32_t index = FirstValidProfile();
  if (index >= 0) {
    // A copy, so the strings stay valid even if a hook called during the load rebuilds
    // ProfilesList.
    const TProfileCaption entry = ProfilesList[static_cast<std::size_t>(index)];
    LoadProfile(entry.FileName, entry.Caption);
    return;
  }
  if (Hooks.NoValidProfile) Hooks.NoValidProfile();
}

// Trailing spaces do not count, but leading spaces and case do: "Ann " equals "Ann", while " Ann"
// and "ann" do not.
bool SameName(std::u16string_view a, std::u16string_view b) {
  while (!a.empty() && a.back() == u' ') a.remove_suffix(1);
  while (!b.empty() && b.back() == u' ') b.remove_suffix(1);
  return a == b;
}

bool ProfileNameExists(std::u16string_view name) {
  return std::any_of(ProfilesList.begin(), ProfilesList.end(),
                     [&](const TProfileCaption& entry) { return SameName(entry.Caption, name); });
}

std::u16string MakeUniqueProfileName() {
  const std::u16string base = Default_Player_Name;
  if (!ProfileNameExists(base)) return base;
  // Tries the base name with 1, 2, 3 and so on. It ends because the list is finite and each number
  // gives a different name.
  for (int32_t n = 1;; ++n) {
    std::u16string candidate = base + u" " + Ascii(std::to_string(n));
    if (!ProfileNameExists(candidate)) return candidate;
  }
}

std::u16string TrimLeadingSpaces(std::u16string_view text) {
  const std::size_t first = text.find_first_not_of(u' ');
  // Text made of spaces alone, like empty text, gives an empty string.
  return first == std::u16string_view::npos ? std::u16string() : std::u16string(text.substr(first));
}

bool DeleteProfileFile(const std::string& fileName) {
  if (!IsProfileFileName(fileName)) return false;
  // Only the current profile needs this; deleting another one leaves Player and the options alone.
  if (fileName == Player.FileName) {
    // Nothing may write this file back: no queued award pop-up, no save, no last-profile option.
    ClearNewAwards();
    Player.FileName.clear();
    GameOptions.LastProfileFile.clear();
    GameOptions.LastProfileName.clear();
    SaveOptions();
  }
  Log("Deleting profile [" + fileName + "]");
  // The result concerns the file only: the options above are cleared even if the deletion then
  // fails.
  return platform::DeleteFile(ProfilesFolder() / fileName);
}

// The first scan takes the deleted entry out of the list before LoadLastProfile chooses from it.
// The second picks up changes made by the load or by the NoValidProfile hook. A profile is loaded
// even when the deleted one was not current, so Player can change either way.
void DeleteProfileAndReload(const std::string& fileName) {
  DeleteProfileFile(fileName);
  ScanProfiles(ProfilesList);
  LoadLastProfile();
  ScanProfiles(ProfilesList);
}

// Replaces the whole set, so a hook left empty in `hooks` is removed and does not keep its former
// function.
void SetProfileHooks(TProfileHooks hooks) { Hooks = std::move(hooks); }

void ResetProfilesState() {
  Player = TPlayer{};
  ProfilesList.clear();
  Hooks = TProfileHooks{};
}

}  // namespace orvane
