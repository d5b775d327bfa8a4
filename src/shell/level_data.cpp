/*
 * Turns level and levels-list XML, from memory or an archive record, into plain data and repairs
 * or refuses bad values on the way. A level load clears its target, offers each child of the root
 * to the settings, map and objects readers, then removes pieces that cannot stay once the map is
 * known. Problems found while loading go through a sink that logs them and can also collect them.
 * The list has to be loaded before it is validated, because validation marks which entries can
 * start by loading each level file once. The authoring checks at the end are stricter: they report
 * what the loader tolerates and change nothing.
 */
#include "shell/level_data.h"

#include <algorithm>
#include <string>

#include "engine/numbers.h"
#include "platform/archive.h"
#include "platform/diagnostics.h"
#include "platform/xml.h"

namespace orvane {

// The loaders fill whatever object the caller passes. In this file only CanStartLevel reads
// LevelsList directly, and ResetLevelDataModule empties both globals.
TLevel_Data LevelData;
TLevelsList LevelsList;

namespace {

using platform::AttrCI;
using platform::ChildCI;
using platform::HasAttrCI;
using platform::TXMLNode;

// Collects and logs: every refused or repaired value is one log line.
class TProblemSink {
 public:
  // The file name is copied, so a temporary view will do. The problem list is borrowed and must
  // outlive the sink; nullptr means log only.
  TProblemSink(std::string_view file, TLevelProblems* out) : FFile(file), FOut(out) {}
  // The line is reported before it is moved into the list, since it is empty or unspecified
  // afterwards. With a file name "a.xml" a line reads "a.xml: cat Count 300 is outside 0..256,
  // using 256".
  void Add(const std::string& what) {
    std::string line = FFile.empty() ? what : FFile + ": " + what;
    platform::ReportLine(line);
    if (FOut != nullptr) FOut->push_back(std::move(line));
  }

 private:
  std::string FFile;
  TLevelProblems* FOut;
};

std::string Lower(std::string_view text) { return LowerCaseASCII(text); }

// The level files' integer: the one integer reader, with the field's default for a missing or
// unparsable text.
int32_t ReadInt(const TXMLNode& node, std::string_view name, int32_t fallback) {
  return ParseIntegerDef(AttrCI(node, name), fallback);
}

// The level files' own Boolean rule: yes/true and no/false in any case, anything else the default.
bool ReadLevelBool(const TXMLNode& node, std::string_view name, bool fallback) {
  // Blanks around the word are dropped first, so " Yes " counts as true. "1" and "0" are not
  // recognised and give the fallback.
  const std::string text = LowerCaseASCII(TrimBlanks(AttrCI(node, name)));
  if (text == "yes" || text == "true") return true;
  if (text == "no" || text == "false") return false;
  return fallback;
}

// Every maximal run of digits is one number, any other character separates (signs included);
// a run too large for 32 bits gives 0. At most `limit` numbers are kept, the rest are ignored.
std::vector<int32_t> DigitRuns(std::string_view text, std::size_t limit) {
  // Example: "3,-5 12" gives 3, 5, 12, the minus sign being just a separator. The limit is tested
  // before each run, so callers can use a position in the result as an index without checking it
  // again.
  std::vector<int32_t> numbers;
  std::size_t i = 0;
  while (i < text.size() && numbers.size() < limit) {
    if (text[i] < '0' || text[i] > '9') {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    // A number that fails to parse still takes its place as 0, so the numbers after it keep their
    // positions.
    numbers.push_back(ParseIntegerDef(text.substr(i, j - i), 0));
    i = j;
  }
  return numbers;
}

// Returns a value inside low..high unchanged and silently. Outside it the nearer bound is used and
// the repair is reported, so 300 for 0..256 becomes 256. low must not exceed high, as std::clamp
// requires.
int32_t Clamped(int32_t value, int32_t low, int32_t high, std::string_view what, TProblemSink& sink) {
  if (value >= low && value <= high) return value;
  const int32_t result = std::clamp(value, low, high);
  sink.Add(std::string(what) + " " + std::to_string(value) + " is outside " + std::to_string(low) + ".." +
           std::to_string(high) + ", using " + std::to_string(result));
  return result;
}

// 0 is a valid map code and means no cell. ReadLevelMap turns codes outside this range into plain
// cells.
bool IsMapCode(int32_t code) { return code >= 0 && code <= 49; }

// The accepted codes have gaps: 7, 8, 10, 17, 18 and 20, for example, are refused and their object
// is removed. A new object code must be added here, or ReadLevelObjects deletes it from each level
// that uses it.
bool IsObjectCode(int32_t code) {
  return (code >= 0 && code <= 6) || code == 9 || (code >= 11 && code <= 16) || code == 19 ||
         (code >= 21 && code <= 25) || (code >= 41 && code <= 45) || code == 51 || code == 52 ||
         (code >= 61 && code <= 63) || code == 71 || code == 98 || code == 99;
}

// The grid has 18 x 18 cells, and its outer ring, index 0 or 17, stays empty. The playable cells
// are therefore 1..16 in both directions, which lets neighbours of a playable cell be indexed
// without a bounds check.
bool IsBorder(int32_t x, int32_t y) {
  return x == 0 || y == 0 || x == LevelGridSize - 1 || y == LevelGridSize - 1;
}

std::string CellText(int32_t x, int32_t y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// A cat's landing cell: -1 (random) or a board cell; anything else would index past the board.
int32_t CatCoordinate(int32_t value, std::string_view what, TProblemSink& sink) {
  if (value == -1 || (value >= 0 && value < LevelGridSize)) return value;
  sink.Add(std::string(what) + " " + std::to_string(value) + " is off the board, the entry never drops");
  return 0;
}

// A missing element leaves the rule as it was, while an element that is present but lacks an
// attribute sets that number to 0.
void ReadRule(const TXMLNode& settings, std::string_view name, TGenerationRule& rule, TProblemSink& sink) {
  const TXMLNode node = ChildCI(settings, name);
  if (!node) return;
  const std::string label(name);
  rule.Probability = Clamped(ReadInt(node, "Probability", 0), 0, 100, label + " Probability", sink);
  rule.MaxAtOneTime = Clamped(ReadInt(node, "MaxAtOneTime", 0), 0, 256, label + " MaxAtOneTime", sink);
  rule.MaxAtLevel = Clamped(ReadInt(node, "MaxAtLevel", 0), 0, 256, label + " MaxAtLevel", sink);
}

// Reads one child of Cats. Each call adds one flag to CatHasKind and one to CatHasPos, in step
// with the entry the caller appends, so CheckLevelAuthoring can look up all three by the same
// index. An early return between the two pushes would shift the flags of later cats.
void ReadCat(const TXMLNode& node, TLevelData_Cat& cat, TProblemSink& sink, TLevelDocumentFacts& facts) {
  cat.Count = Clamped(ReadInt(node, "Count", 1), 0, 256, "cat Count", sink);
  cat.Droped = false;
  cat.Shadow = ReadLevelBool(node, "Shadow", true);
  cat.Infinite = ReadLevelBool(node, "Infinite", false);
  cat.Random = Clamped(ReadInt(node, "Random", 100), 0, 100, "cat Random", sink);
  // Recorded separately because a missing Kind and a written 0 both end up as 0 in the data.
  facts.CatHasKind.push_back(HasAttrCI(node, "Kind"));
  cat.Kind = ReadInt(node, "Kind", 0);
  if (cat.Kind < 0 || cat.Kind > 5) {
    sink.Add("cat Kind " + std::to_string(cat.Kind) + " is not a cat 1..5, using 0");
    cat.Kind = 0;
  }
  const TXMLNode pos = ChildCI(node, "Pos");
  facts.CatHasPos.push_back(static_cast<bool>(pos));
  if (pos) {
    // A Pos with only one coordinate gets -1 for the other. Without a Pos element the entry keeps
    // its default position, and only the fact flag shows that none was written.
    cat.Pos.x = CatCoordinate(ReadInt(pos, "X", -1), "cat Pos X", sink);
    cat.Pos.y = CatCoordinate(ReadInt(pos, "Y", -1), "cat Pos Y", sink);
  }
  if (const TXMLNode cond = ChildCI(node, "Conditions")) {
    cat.Cond_name = AttrCI(cond, "Name");
    cat.Cond_value = ReadInt(cond, "Value", -1);
  }
  if (const TXMLNode event = ChildCI(node, "Event")) {
    cat.Event_name = AttrCI(event, "Name");
    cat.Event_value = ReadInt(event, "Value", -1);
    // The bonus number picks a bonus code 41..45; any other number would index past the bonus table.
    if (cat.Event_name == "event_drop_bonus" && (cat.Event_value < 1 || cat.Event_value > 5)) {
      sink.Add("cat event_drop_bonus value " + std::to_string(cat.Event_value) + " is not a bonus 1..5, dropping nothing");
      // The event is replaced as a whole, name and value, so no reader meets a bonus event with a
      // number outside 1..5.
      cat.Event_name = "event_nil";
      cat.Event_value = 0;
    }
  }
  cat.Music_event.Index = 0;
  if (const TXMLNode music = ChildCI(node, "MusicEvent")) {
    cat.Music_event.Name = AttrCI(music, "Name");
    // Only the tracks Game_1..6 exist: another number switches to none (0 never switches).
    const int32_t index = ReadInt(music, "Index", 0);
    cat.Music_event.Index = index >= 0 && index <= 6 ? index : 0;
    if (index != cat.Music_event.Index) {
      sink.Add("cat MusicEvent Index " + std::to_string(index) + " is not a track 1..6, no music switch");
    }
    // A negative time becomes 0 before the flag is derived from it. Time 30 gives ReturnPrevMusic
    // true; Time 0 or -5 gives false.
    cat.Music_event.Time = std::max(0, ReadInt(music, "Time", 0));
    cat.Music_event.ReturnPrevMusic = cat.Music_event.Time != 0;
  }
}

// Called for every child of the root and ignores those that are not the settings section.
// Sub-elements that are absent leave the defaults of the cleared level, except Task, which gets
// its own default here.
void ReadLevelSettings(const TXMLNode& node, TLevel_Data& data, TProblemSink& sink, TLevelDocumentFacts& facts) {
  if (Lower(node.name()) != "settings") return;
  facts.HasSettings = true;

  if (const TXMLNode mission = ChildCI(node, "Mission")) {
    // Mission names are compared exactly, case included, unlike element names. An unknown one
    // keeps the default mission and leaves HasMission false, so the authoring check reports it as
    // well.
    const std::string name = AttrCI(mission, "name");
    if (name == "mission_nestlings") {
      data.Mission = mission_nestlings;
      facts.HasMission = true;
    } else if (name == "mission_boss_1") {
      data.Mission = mission_boss_1;
      facts.HasMission = true;
    } else {
      sink.Add("unknown mission \"" + name + "\"");
    }
  }

  // The two sets of defaults differ. Without a Task element the task is kind 1 with value 120 and
  // additional value 0; with an element that lacks attributes, each missing one becomes 1.
  if (const TXMLNode task = ChildCI(node, "Task")) {
    facts.HasTask = true;
    data.Task.Index = ReadInt(task, "Index", 1);
    data.Task.Value = ReadInt(task, "Value", 1);
    data.Task.AdditionalValue = ReadInt(task, "AdditionalValue", 1);
  } else {
    data.Task = TLevelTask{1, 120, 0};
  }
  // A task kind out of range is only reported; the number stays in the data as written.
  if (data.Task.Index < 1 || data.Task.Index > 12) {
    sink.Add("task kind " + std::to_string(data.Task.Index) + " is not 1..12, the task can never be done");
  }
  if ((data.Task.Index == 4 || data.Task.Index == 11) && TaskColour(data.Task) == 0) {
    sink.Add("task kind " + std::to_string(data.Task.Index) + " needs a bird colour 1..6, AdditionalValue is " +
             std::to_string(data.Task.AdditionalValue));
  }

  if (const TXMLNode music = ChildCI(node, "Music")) {
    // A Music element replaces the playlist even if none of its entries is usable.
    data.Music.Tracks.clear();
    // Entries are looked up by name, music_1, music_2 and so on, and the first missing number ends
    // the list: with music_1 and music_3 only music_1 is read. An entry with a refused track is
    // skipped, but the search goes on with the next number.
    for (int32_t n = 1;; ++n) {
      const TXMLNode entry = ChildCI(music, "music_" + std::to_string(n));
      if (!entry) break;
      TLevelTrack track{ReadInt(entry, "index", 1), ReadInt(entry, "duration", 0)};
      if (track.Track < 1 || track.Track > 6) {
        sink.Add("music_" + std::to_string(n) + " track " + std::to_string(track.Track) + " is not Game_1..6, skipped");
        continue;
      }
      // The playlist waits Duration seconds per entry; below one second it would switch every second.
      track.Duration = Clamped(track.Duration, 1, 24 * 3600, "music_" + std::to_string(n) + " duration", sink);
      data.Music.Tracks.push_back(track);
    }
    // Count has to match the tracks kept, not the entries written, since refused ones were never
    // appended.
    data.Music.Count = static_cast<int32_t>(data.Music.Tracks.size());
  }

  if (const TXMLNode birds = ChildCI(node, "Birds")) {
    facts.HasBirds = true;
    data.GenerateBirdsCount = Clamped(ReadInt(birds, "GenerateCount", 0), 0, 256, "Birds GenerateCount", sink);
    if (HasAttrCI(birds, "Kinds")) {
      facts.HasKinds = true;
      // The position in the text decides the colour, counted from 1: "10 0 5" sets Kinds[1] to 10,
      // Kinds[2] to 0 and Kinds[3] to 5. Colours beyond the end of a short list keep their value.
      // A zero for colour 7 or 8 is still stored, so Kinds must have elements up to index 8.
      const std::vector<int32_t> kinds = DigitRuns(AttrCI(birds, "Kinds"), 8);
      for (std::size_t i = 0; i < kinds.size(); ++i) {
        const int32_t colour = static_cast<int32_t>(i) + 1;
        // Colours 7 and 8 have no pictures; a weight there would let a random cell pick them.
        if (colour > 6 && kinds[i] != 0) {
          sink.Add("Kinds weight of colour " + std::to_string(colour) + " refused, there are only 6 colours");
          continue;
        }
        data.Kinds[colour] = Clamped(kinds[i], 0, 10000, "Kinds weight of colour " + std::to_string(colour), sink);
      }
    }
  }

  ReadRule(node, "BoundedBirds", data.BoundedBirds, sink);
  ReadRule(node, "Crows", data.Crows, sink);
  ReadRule(node, "Walls_1", data.Walls_1, sink);
  ReadRule(node, "Walls_2", data.Walls_2, sink);

  if (const TXMLNode boss = ChildCI(node, "Boss")) {
    data.Boss.Kind = ReadInt(boss, "Kind", 0);
    data.Boss.Pos = TCoord2{ReadInt(boss, "X", 1), ReadInt(boss, "Y", 1)};
    data.Boss.Health = ReadInt(boss, "Health", 1);
    if (data.Boss.Kind < 0 || data.Boss.Kind > 1) {
      // Kind 0 is what switches the boss off. The refused position stays in the data, so code that
      // uses Pos has to test Kind first.
      sink.Add("boss kind " + std::to_string(data.Boss.Kind) + " is not 0 or 1, no boss");
      data.Boss.Kind = 0;
    }
    // The boss covers Pos and the cell to its right, both inside the playable 1..16.
    if (data.Boss.Kind != 0 && (data.Boss.Pos.x < 1 || data.Boss.Pos.x > 15 || data.Boss.Pos.y < 1 ||
                                data.Boss.Pos.y > 16)) {
      sink.Add("boss cell " + CellText(data.Boss.Pos.x, data.Boss.Pos.y) + " is off the board, no boss");
      data.Boss.Kind = 0;
    }
    // The gauge divides by Health.
    data.Boss.Health = Clamped(data.Boss.Health, 1, 1000, "boss Health", sink);
  }

  if (const TXMLNode cats = ChildCI(node, "Cats")) {
    // Every child element counts as a cat entry, whatever its name.
    const std::vector<TXMLNode> children = platform::ChildElements(cats);
    data.Cats.clear();
    data.Cats.reserve(children.size());
    for (const TXMLNode& child : children) {
      TLevelData_Cat cat;
      ReadCat(child, cat, sink, facts);
      data.Cats.push_back(std::move(cat));
    }
    // This assigns the count, while ReadLevelObjects adds the cats standing on the board. With 3
    // entries here and 2 cats on the board the total is 5, but only if the settings section comes
    // first; in the other order this line overwrites the 2.
    data.CatsMaxCommon = static_cast<int32_t>(data.Cats.size());
  }
}

// One layer: rows "<prefix>0".."<prefix>17", each a Value text of 18 numbers, left to right.
void ReadLayer(const TXMLNode& node, std::string_view prefix, TLevelGrid& grid) {
  // Cells are addressed column first. A row m3 with the Value "0 1 1" sets grid[0][3] to 0 and
  // grid[1][3] and grid[2][3] to 1. Missing rows and the rest of a short row leave their cells
  // untouched, and the limit of 18 numbers keeps x inside the grid.
  for (int32_t y = 0; y < LevelGridSize; ++y) {
    const TXMLNode row = ChildCI(node, std::string(prefix) + std::to_string(y));
    if (!row) continue;
    const std::vector<int32_t> numbers = DigitRuns(AttrCI(row, "Value"), LevelGridSize);
    for (std::size_t x = 0; x < numbers.size(); ++x) grid[x][y] = numbers[x];
  }
}

// Reads the cells and then repairs them in place. The border is tested before the code, so an
// unknown code on the border is removed and not turned into a cell.
void ReadLevelMap(const TXMLNode& node, TLevel_Data& data, TProblemSink& sink, TLevelDocumentFacts& facts) {
  if (Lower(node.name()) != "map") return;
  facts.HasMap = true;
  ReadLayer(node, "m", data.Map);
  for (int32_t x = 0; x < LevelGridSize; ++x) {
    for (int32_t y = 0; y < LevelGridSize; ++y) {
      int32_t& code = data.Map[x][y];
      if (code == 0) continue;
      if (IsBorder(x, y)) {
        sink.Add("map cell " + CellText(x, y) + " is on the border, removed");
        code = 0;
      } else if (!IsMapCode(code)) {
        sink.Add("map code " + std::to_string(code) + " at " + CellText(x, y) + " is unknown, using a plain cell");
        // A plain cell, not a hole, because FinishLayers would remove the object standing on a
        // hole. Code 60 at (4, 5), for example, becomes 1 and its object stays.
        code = 1;
      }
    }
  }
}

void ReadLevelObjects(const TXMLNode& node, TLevel_Data& data, TProblemSink& sink, TLevelDocumentFacts& facts) {
  if (Lower(node.name()) != "objects") return;
  facts.HasObjects = true;
  // The facts are filled in document order, so HasSettings at this moment tells whether the
  // settings came earlier.
  if (facts.HasSettings) facts.SettingsBeforeObjects = true;
  ReadLayer(node, "b", data.Birds);
  int32_t nestlings = 0;
  for (int32_t x = 0; x < LevelGridSize; ++x) {
    for (int32_t y = 0; y < LevelGridSize; ++y) {
      int32_t& code = data.Birds[x][y];
      if (code == 0) continue;
      if (IsBorder(x, y)) {
        sink.Add("object " + std::to_string(code) + " at " + CellText(x, y) + " is on the border, removed");
        code = 0;
        continue;
      }
      if (!IsObjectCode(code)) {
        sink.Add("object code " + std::to_string(code) + " at " + CellText(x, y) + " is unknown, removed");
        code = 0;
        continue;
      }
      const bool nestling = code >= 61 && code <= 63;
      // Added to the number of cat entries that ReadLevelSettings stored, hence no reset here.
      // Only objects that passed the border and code tests reach this line.
      if (code >= 21 && code <= 25) data.CatsMaxCommon += 1;
      if (nestling) nestlings += 1;
    }
  }
  // Nestlings are counted from the whole layer and assigned. FinishLayers lowers this number again
  // for each nestling it removes.
  data.NestlingsMaxCommon = nestlings;
}

// Pieces standing on holes can never be reached (a nestling there makes the level unwinnable), and the
// nest row has room for ten nestlings. Runs after every section, since the map may follow the objects.
void FinishLayers(TLevel_Data& data, TProblemSink& sink) {
  // Counts the nestlings kept so far. The walk goes column by column from the left, so of too many
  // nestlings the ones met last, towards the right, are removed.
  int32_t nestlings = 0;
  for (int32_t x = 1; x < LevelGridSize - 1; ++x) {
    for (int32_t y = 1; y < LevelGridSize - 1; ++y) {
      int32_t& code = data.Birds[x][y];
      if (code == 0) continue;
      const bool cat = code >= 21 && code <= 25;
      const bool nestling = code >= 61 && code <= 63;
      if (data.Map[x][y] == 0) {
        sink.Add("object " + std::to_string(code) + " at " + CellText(x, y) + " stands on no cell, removed");
      } else if (nestling && nestlings >= MaxNestlingsPerLevel) {
        sink.Add("nestling at " + CellText(x, y) + " is one more than the " + std::to_string(MaxNestlingsPerLevel) +
                 " nests, removed");
      } else {
        nestlings += nestling ? 1 : 0;
        // Pieces that may stay leave the loop body here. Both refusal branches fall through to the
        // shared removal below, which corrects the counters before it clears the code.
        continue;
      }
      // The floor of 0 matters when settings follow objects: the stored count then holds only the
      // cat entries and can be smaller than the number of cats removed from the board.
      if (cat) data.CatsMaxCommon = std::max(0, data.CatsMaxCommon - 1);
      if (nestling) data.NestlingsMaxCommon -= 1;
      code = 0;
    }
  }
}

// Cuts at the last slash of either direction, so "a/b\c.xml" gives "c.xml". The result is a view
// into the caller's text and lives only as long as that text.
std::string_view BaseName(std::string_view name) {
  const std::size_t slash = name.find_last_of("/\\");
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

}  // namespace

// Assigning a fresh value returns every field to its default, including fields added later.
void ClearLevelData(TLevel_Data& data) { data = TLevel_Data{}; }

// Returns the colour 1..6 stored in AdditionalValue, or 0 for no valid colour. Task kinds 4 and 11
// need one; the kind itself is not tested here.
int32_t TaskColour(const TLevelTask& task) {
  return task.AdditionalValue >= 1 && task.AdditionalValue <= 6 ? task.AdditionalValue : 0;
}

// The target is cleared before parsing, so after any failure it holds an empty level and nothing
// of the previous one. True means that at least one of the three sections was found, not that all
// values were good; those repaired are listed in problems.
bool LoadLevelFromMemory(std::string_view name, std::span<const uint8_t> bytes, TLevel_Data& data,
                         TLevelProblems* problems, TLevelDocumentFacts* factsOut) {
  ClearLevelData(data);
  TLevelDocumentFacts localFacts;
  // The readers always need somewhere to write their facts, so a local object stands in when the
  // caller wants none. Facts from an earlier load are wiped before use.
  TLevelDocumentFacts& facts = factsOut != nullptr ? *factsOut : localFacts;
  facts = TLevelDocumentFacts{};
  TProblemSink sink(BaseName(name), problems);

  platform::TXMLDocument doc;
  if (!doc.LoadFromMemory(bytes.data(), bytes.size())) {
    sink.Add("not a readable XML document (" + doc.Error() + ")");
    return false;
  }
  const TXMLNode root = doc.Root();
  if (Lower(root.name()) != "level") {
    sink.Add("root element is \"" + std::string(root.name()) + "\", not \"level\"");
    return false;
  }
  data.FileName = std::string(BaseName(name));
  // Each reader checks the element's name itself, so a child is taken by at most one of them and
  // unknown elements are ignored. Sections are handled in the order the document has them.
  for (const TXMLNode& child : platform::ChildElements(root)) {
    ReadLevelSettings(child, data, sink, facts);
    ReadLevelMap(child, data, sink, facts);
    ReadLevelObjects(child, data, sink, facts);
  }
  // Has to wait until the loop is over, because removing objects that stand on holes needs the
  // finished map.
  if (facts.HasObjects) FinishLayers(data, sink);
  const bool read = facts.HasSettings || facts.HasMap || facts.HasObjects;
  if (!read) {
    sink.Add("no settings, map or objects section");
    ClearLevelData(data);
  }
  return read;
}

bool LoadLevelFromArchive(std::string_view name, const platform::TArchive& archive, TLevel_Data& data,
                          TLevelProblems* problems) {
  std::vector<uint8_t> record;
  std::string error;
  const int32_t index = archive.IndexOf(name);
  // A negative index means the name is not in the archive, and the short circuit then keeps it
  // away from ReadFile. The level is cleared on this path too, so both loaders leave the same
  // empty state behind on failure.
  if (index < 0 || !archive.ReadFile(index, record, &error)) {
    ClearLevelData(data);
    TProblemSink(BaseName(name), problems)
        .Add(index < 0 ? "level record is missing from the level archive" : "level record does not read: " + error);
    return false;
  }
  return LoadLevelFromMemory(name, record, data, problems);
}

// Unlike the level loader this one leaves the caller's list untouched when the document or its
// root is refused. On success the old content is replaced completely.
bool LoadLevelsListFromMemory(std::span<const uint8_t> bytes, TLevelsList& list, TLevelProblems* problems) {
  TProblemSink sink("Levels.xml", problems);
  platform::TXMLDocument doc;
  if (!doc.LoadFromMemory(bytes.data(), bytes.size())) {
    sink.Add("not a readable XML document (" + doc.Error() + ")");
    return false;
  }
  const TXMLNode root = doc.Root();
  if (Lower(root.name()) != "levels") {
    sink.Add("root element is \"" + std::string(root.name()) + "\", not \"levels\"");
    return false;
  }
  const std::vector<TXMLNode> children = platform::ChildElements(root);
  // One slot per child is made before any is read. A refused child leaves an empty slot, so the
  // entries after it keep their index and with it their level number.
  list.assign(children.size(), TLevelListElement{});
  for (std::size_t i = 0; i < children.size(); ++i) {
    const TXMLNode& child = children[i];
    // Only "Level" in exactly this case fills its entry; the index is kept either way.
    if (std::string_view(child.name()) != "Level") {
      sink.Add("entry " + std::to_string(i) + " is <" + std::string(child.name()) + ">, not <Level>, left empty");
      continue;
    }
    TLevelListElement& entry = list[i];
    // A missing Location becomes 0, which ValidateLevelsList refuses, since locations start at 1.
    entry.Location = ReadInt(child, "Location", 0);
    entry.FileName = AttrCI(child, "FileName");
    entry.MapCoord = TCoord2{ReadInt(child, "map_x", 0), ReadInt(child, "map_y", 0)};
  }
  return true;
}

int32_t LoadLevelsListFromArchive(std::string_view name, const platform::TArchive& archive, TLevelsList& list,
                                  TLevelProblems* problems) {
  std::vector<uint8_t> record;
  std::string error;
  // If the record is missing or does not read, the list stays as it was and the problem is
  // reported under the fixed name Levels.xml.
  const int32_t index = archive.IndexOf(name);
  if (index < 0 || !archive.ReadFile(index, record, &error)) {
    TProblemSink("Levels.xml", problems)
        .Add(index < 0 ? "levels list record is missing" : "levels list record does not read: " + error);
    return 0;
  }
  LoadLevelsListFromMemory(record, list, problems);
  return 0;
}

// Marks the entries that can be played and returns their number. An entry needs a location in
// range, a file name and a level file that loads; a level whose values were repaired still passes.
int32_t ValidateLevelsList(TLevelsList& list, const platform::TArchive& levels) {
  int32_t startable = 0;
  TLevel_Data scratch;
  for (std::size_t i = 0; i < list.size(); ++i) {
    TLevelListElement& entry = list[i];
    // Reset first, so that each early continue below leaves the entry marked as not startable,
    // even when the list is validated a second time.
    entry.Startable = false;
    const std::string label = "level " + std::to_string(i + 1);
    if (entry.Location < 1 || entry.Location > LocationCount) {
      platform::ReportLine(label + " cannot be played: location " + std::to_string(entry.Location) +
                           " is not 1.." + std::to_string(LocationCount));
      continue;
    }
    if (entry.FileName.empty()) {
      platform::ReportLine(label + " cannot be played: no level file named");
      continue;
    }
    // The list stores names without extension: "abc" is looked up as "abc.xml". The scratch level
    // is reused, because each load clears it.
    if (!LoadLevelFromArchive(entry.FileName + ".xml", levels, scratch)) {
      platform::ReportLine(label + " cannot be played: its level file \"" + entry.FileName + ".xml\" does not read");
      continue;
    }
    entry.Startable = true;
    ++startable;
  }
  // A wrong number of entries is only logged; it changes neither the marks nor the returned count.
  if (list.size() != static_cast<std::size_t>(CampaignLevelCount)) {
    platform::ReportLine("the levels list has " + std::to_string(list.size()) + " entries, the map knows " +
                         std::to_string(CampaignLevelCount));
  }
  return startable;
}

// index counts from 0, so the level logged as "level 1" is index 0. Negative and too large numbers
// give false, as does an entry that ValidateLevelsList did not mark.
bool CanStartLevel(int32_t index) {
  return index >= 0 && static_cast<std::size_t>(index) < LevelsList.size() &&
         LevelsList[static_cast<std::size_t>(index)].Startable;
}

// Expects data and facts from the same load, because the cat flags are matched to the cats by
// index. It sees the values after the loader's repairs, so its list complements the problems
// collected during loading. It only appends to problems and logs nothing.
void CheckLevelAuthoring(const TLevel_Data& data, const TLevelDocumentFacts& facts, TLevelProblems& problems) {
  auto add = [&](const std::string& what) { problems.push_back(data.FileName + ": " + what); };
  if (!facts.HasSettings || !facts.HasMap || !facts.HasObjects) add("needs settings, map and objects sections");
  if (facts.HasSettings && facts.HasObjects && !facts.SettingsBeforeObjects) {
    add("settings must come before objects, or the cats on the board are not counted");
  }
  if (!facts.HasMission) add("sets no mission");
  if (!facts.HasTask) add("sets no task");
  if (!facts.HasBirds || !facts.HasKinds) add("sets no Birds GenerateCount and Kinds");
  const TLevelTask& task = data.Task;
  if (task.Index < 1 || task.Index > 12) add("task kind is not 1..12");
  if ((task.Index == 4 || task.Index == 11) && TaskColour(task) == 0) add("task kinds 4 and 11 need a colour 1..6");
  if (task.Index == 9 && task.Value <= 0) add("task kind 9 needs a score above 0");
  if ((task.Index == 1 || task.Index == 7 || task.Index == 10 || task.Index == 11) && task.Value <= 0) {
    add("task value must be above 0");
  }
  // Only colours 1..6 are summed; at least one needs a weight above 0.
  int32_t weights = 0;
  for (int32_t c = 1; c <= 6; ++c) weights += data.Kinds[c];
  if (weights <= 0) add("no colour has a weight");
  for (std::size_t i = 0; i < data.Cats.size(); ++i) {
    const TLevelData_Cat& cat = data.Cats[i];
    const std::string label = "cat entry " + std::to_string(i + 1);
    if (i >= facts.CatHasKind.size() || !facts.CatHasKind[i] || cat.Kind < 1 || cat.Kind > 5) add(label + " needs Kind 1..5");
    if (i >= facts.CatHasPos.size() || !facts.CatHasPos[i]) add(label + " needs a Pos (-1, -1 for random)");
    // Random means that both coordinates are -1. A mixture such as -1 and 5 is neither random nor
    // on the board and is reported. onBoard also guards the map lookup below, which would index
    // outside the grid with -1.
    const bool random = cat.Pos.x == -1 && cat.Pos.y == -1;
    const bool onBoard = cat.Pos.x >= 1 && cat.Pos.x <= 16 && cat.Pos.y >= 1 && cat.Pos.y <= 16;
    if (!random && !onBoard) add(label + " lands off the playable board");
    if (onBoard && data.Map[cat.Pos.x][cat.Pos.y] == 0) add(label + " lands on a hole");
    static constexpr std::string_view kConditions[] = {
        "cond_start_level", "cond_less_then", "cond_nestlings_less_then_keys", "cond_wall_and_bombs_less_then",
        "cond_bombs_less_then", "cond_fireworks_less_then", "cond_chainlightnings_less_then",
        "cond_paints_less_then", "cond_hamburgers_less_then"};
    if (std::find(std::begin(kConditions), std::end(kConditions), cat.Cond_name) == std::end(kConditions)) {
      add(label + " has the unknown condition \"" + cat.Cond_name + "\"");
    }
    if (cat.Cond_name == "cond_start_level" && random) add(label + " starts the level but has no cell");
    if (cat.Event_name != "event_nil" && cat.Event_name != "event_drop_key" && cat.Event_name != "event_drop_bonus") {
      add(label + " has the unknown event \"" + cat.Event_name + "\"");
    }
    if (!cat.Music_event.Name.empty() && (cat.Music_event.Name != "music_event_drop" || cat.Music_event.Index < 1)) {
      add(label + " has a music event that never plays");
    }
  }
  // Every piece must be reachable: the cells form one region, side by side.
  {
    // A flood fill over the cells. Each cell not seen yet starts a region and pulls in everything
    // joined to it by an edge; diagonal contact does not count, so cells at (3, 3) and (4, 4)
    // alone are two regions. Marking a cell when it is pushed, not when it is popped, keeps it
    // from entering the stack twice. A map without cells gives 0 regions and is reported as well.
    std::array<std::array<bool, LevelGridSize>, LevelGridSize> seen{};
    int32_t regions = 0;
    for (int32_t x = 1; x <= 16; ++x) {
      for (int32_t y = 1; y <= 16; ++y) {
        if (data.Map[x][y] == 0 || seen[x][y]) continue;
        ++regions;
        std::vector<TCoord2> frontier{Coord2(x, y)};
        seen[x][y] = true;
        while (!frontier.empty()) {
          const TCoord2 c = frontier.back();
          frontier.pop_back();
          for (const TCoord2 d : {Coord2(0, -1), Coord2(1, 0), Coord2(0, 1), Coord2(-1, 0)}) {
            const TCoord2 n = c + d;
            if (n.x < 1 || n.x > 16 || n.y < 1 || n.y > 16 || data.Map[n.x][n.y] == 0 || seen[n.x][n.y]) continue;
            seen[n.x][n.y] = true;
            frontier.push_back(n);
          }
        }
      }
    }
    if (regions != 1) add("the cells form " + std::to_string(regions) + " separate regions");
  }
  int32_t nestlings = 0;
  int32_t keys = 0;
  for (int32_t x = 1; x <= 16; ++x) {
    for (int32_t y = 1; y <= 16; ++y) {
      const int32_t code = data.Birds[x][y];
      // A cage needs as many keys as its code lies above 60: codes 61 and 63 together need 1 + 3 =
      // 4. Despite its name the sum therefore counts chains, not cages.
      if (code >= 61 && code <= 63) nestlings += code - 60;
      if (code == 71) keys += 1;
    }
  }
  int32_t keyCats = 0;
  for (const TLevelData_Cat& cat : data.Cats) {
    // An endless key cat counts as 1000 keys, far above what ten cages of three chains can need. A
    // finite entry counts its Count, but at least 1.
    if (cat.Event_name == "event_drop_key") keyCats += cat.Infinite ? 1000 : std::max(cat.Count, 1);
  }
  if (data.Mission == mission_nestlings) {
    if (data.NestlingsMaxCommon < 1) add("a nestling mission needs a nestling");
    if (keys + keyCats < nestlings) add("fewer keys than the chains of the cages");
  }
  if (data.Mission == mission_boss_1) {
    if (data.Boss.Kind != 1) add("a boss mission needs boss kind 1");
    const TCoord2 p = data.Boss.Pos;
    // The limit of 15 for x keeps the lookup of the boss's second cell, p.x + 1, within the
    // playable 16 columns.
    if (data.Boss.Kind == 1 && p.x >= 1 && p.x <= 15 && p.y >= 1 && p.y <= 16 &&
        (data.Map[p.x][p.y] == 0 || data.Map[p.x + 1][p.y] == 0)) {
      add("the boss sits on a hole");
    }
    int32_t burgers = 0;
    for (int32_t x = 1; x <= 16; ++x) {
      for (int32_t y = 1; y <= 16; ++y) burgers += data.Birds[x][y] == 45 ? 1 : 0;
    }
    // Bonus 5 is the hamburger, code 45 on the board. One cat entry that drops it is enough to
    // pass, whatever its Count.
    bool burgerCats = false;
    for (const TLevelData_Cat& cat : data.Cats) {
      burgerCats = burgerCats || (cat.Event_name == "event_drop_bonus" && cat.Event_value == 5);
    }
    // Reckons one hamburger per health point: health 3 with two on the board is reported unless a
    // cat brings more.
    if (burgers < data.Boss.Health && !burgerCats) add("too few hamburgers for the boss");
  }
  if (data.Boss.Kind != 0 && data.Mission != mission_boss_1) add("a boss outside a boss mission");
}

void CheckLevelsListAuthoring(std::span<const uint8_t> bytes, TLevelProblems& problems) {
  TLevelsList list;
  // Loading problems are already in the list when this returns, so nothing is added for a document
  // that cannot be read.
  if (!LoadLevelsListFromMemory(bytes, list, &problems)) return;
  if (list.size() != static_cast<std::size_t>(CampaignLevelCount)) {
    problems.push_back("Levels.xml: " + std::to_string(list.size()) + " entries, the map, the dialogs and the awards know " +
                       std::to_string(CampaignLevelCount));
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const TLevelListElement& e = list[i];
    const std::string label = "Levels.xml: entry " + std::to_string(i + 1);
    if (e.Location < 1 || e.Location > LocationCount) problems.push_back(label + " has location " + std::to_string(e.Location));
    if (e.FileName.empty()) problems.push_back(label + " names no file");
    // Compares with earlier entries only, so a repeat is reported at the later one and no pair
    // twice. Names that differ only in case count as equal, and empty names are left to the check
    // above.
    for (std::size_t j = 0; j < i; ++j) {
      if (!e.FileName.empty() && SameTextCI(list[j].FileName, e.FileName)) problems.push_back(label + " repeats " + e.FileName);
    }
  }
}

void ResetLevelDataModule() {
  ClearLevelData(LevelData);
  LevelsList.clear();
}

}  // namespace orvane
